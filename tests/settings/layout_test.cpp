// Every tab laid out as a tidy dialog: no control clipped by its parent or squeezed
// below the room it needs, no two controls on top of one another. With
// QLR_SCREENSHOT_DIR set, each tab is also saved as a picture to look at.

#include "options_fixture.h"

#include "lang/texts.h"
#include "settings/hovertip_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace {

bool Is_Control(const QWidget* w) {
  // The line edit inside an editable combo box belongs to the box and would be reported for the
  // room the box gives it.
  if (qobject_cast<const QComboBox*>(w->parentWidget())) return false;  // its own line edit
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QLineEdit*>(w) || qobject_cast<const QLabel*>(w) || qobject_cast<const QGroupBox*>(w);
}

// The problems found among the visible controls under root.
QStringList Layout_Problems(QWidget* root) {
  QStringList problems;
  const auto name = [](const QWidget* w) {
    QString text;
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
    if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) text = g->title();
    return QStringLiteral("%1 '%2'").arg(QString::fromLatin1(w->metaObject()->className()), text.left(30));
  };
  const QList<QWidget*> all = root->findChildren<QWidget*>();
  for (QWidget* w : all) {
    // isVisibleTo leaves out controls on the pages of other tabs, so a tab has to be current when
    // it is checked.
    if (!w->isVisibleTo(root) || !Is_Control(w) || !w->parentWidget()) continue;
    // geometry() is in the parent's coordinates, so it compares directly with the parent's rect,
    // which starts at 0,0.
    const QRect inParent = w->geometry();
    if (!w->parentWidget()->rect().contains(inParent))
      problems << name(w) + QStringLiteral(" sticks out of its parent");
    const QSize need = w->minimumSizeHint();
    // An invalid hint means the widget has no minimum of its own, and there is nothing to compare.
    if (need.isValid() && (w->width() < need.width() || w->height() < need.height()))
      problems << name(w) + QStringLiteral(" is squeezed (%1x%2 < %3x%4)").arg(w->width()).arg(w->height()).arg(need.width()).arg(need.height());
    for (QWidget* other : all) {
      // Comparing the pointers reports a pair once and keeps a control from meeting itself. Other
      // parents are passed over because their children's geometry is in other coordinates.
      if (other <= w || other->parentWidget() != w->parentWidget() || !other->isVisibleTo(root) ||
          !Is_Control(other))
        continue;
      if (inParent.intersects(other->geometry()))
        problems << name(w) + QStringLiteral(" overlaps ") + name(other);
    }
  }
  return problems;
}

void Save(QWidget* w, const QString& file) {
  // Without a folder in the environment the checks run and no picture is written.
  const QString folder = qEnvironmentVariable("QLR_SCREENSHOT_DIR");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  w->grab().save(QDir(folder).filePath(file));
}

}  // namespace

TEST_F(OptionsTest, EveryTabIsLaidOutCleanly) {
  waypoints = {{QStringLiteral("Origin"), QString(), -23.5, -45.5}};
  for (const char* language : {"en", "pt"}) {
    // The texts are loaded before the dialog opens, so that it is built and laid out with the
    // longer or shorter words of that language.
    if (QByteArray(language) == "pt") Load_Portuguese_Texts();
    options& d = Open();
    for (int tab = 0; tab < d.TabStrip1->count(); ++tab) {
      SCOPED_TRACE(std::string(language) + " " + d.TabStrip1->tabText(tab).toStdString());
      d.TabStrip1->setCurrentIndex(tab);
      // Handles the pending layout events; without this the sizes measured below could be those
      // from before the tab change.
      QApplication::processEvents();
      EXPECT_EQ(Layout_Problems(&d), QStringList());
      // File numbers count from 1, so tab index 0 in English gives options_en_1.png.
      Save(&d, QStringLiteral("options_%1_%2.png").arg(QLatin1String(language)).arg(tab + 1));
    }
  }
  // The texts are shared by the whole process, so later tests need the English ones back.
  Load_English_Texts();
}

TEST_F(OptionsTest, HoverTipWindowIsLaidOutCleanly) {
  confdica w;
  w.show();
  QApplication::processEvents();
  EXPECT_EQ(Layout_Problems(&w), QStringList());
  Save(&w, QStringLiteral("hovertips.png"));
}
