// The program's pictures: every number its sources ask for is in its set, and the windows
// whose buttons take their pictures from tables, and the status bar's panel 2, find theirs.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <set>

#include "app/assembly.h"
#include "core/long_operation.h"
#include "lang/texts.h"
#include "mainwindow/mainform.h"
#include "maptools/tools.h"
#include "navigation/painel.h"
#include "platform/app/registry.h"
#include "platform/app/resource_picture.h"
#include "profile/profile_window.h"
#include "settings/store.h"
#include "support/absent_store.h"
#include "support/absent_window.h"
#include "table/table_window.h"

namespace {

QApplication* App() {
  static int argc = 1;
  static char name[] = "test_pictures";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
  return static_cast<QApplication*>(QApplication::instance());
}

// The program's source folders, as layers.txt lists them.
QStringList Source_Folders(const QDir& root) {
  QFile f(root.filePath(QStringLiteral("layers.txt")));
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList folders;
  for (const QByteArray& line : f.readAll().split('\n')) {
    const QString name = QString::fromUtf8(line).section(u'#', 0, 0).trimmed();
    if (!name.isEmpty()) folders << name;
  }
  return folders;
}

// The numbers in the arguments of every call that asks for a picture by its number.
std::set<int> Numbers_Asked_For(const QDir& root, QStringList& where) {
  static const QRegularExpression call(QStringLiteral("\\b(Resource_Picture|Set_Panel_Picture)\\s*\\("));
  static const QRegularExpression number(QStringLiteral("\\b(\\d{4})\\b"));
  std::set<int> numbers;
  for (const QString& folder : Source_Folders(root)) {
    QDirIterator it(root.filePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile f(it.next());
      if (!f.open(QIODevice::ReadOnly)) continue;
      const QString text = QString::fromUtf8(f.readAll());
      for (auto m = call.globalMatch(text); m.hasNext();) {
        const auto found = m.next();
        // The arguments: up to the parenthesis that closes the call.
        qsizetype i = found.capturedEnd(), depth = 1;
        const qsizetype from = i;
        for (; i < text.size() && depth > 0; ++i) depth += text[i] == u'(' ? 1 : text[i] == u')' ? -1 : 0;
        QString args = text.mid(from, i - from);
        if (found.captured(1) == QLatin1String("Set_Panel_Picture")) args = args.mid(args.indexOf(u',') + 1);
        for (auto n = number.globalMatch(args); n.hasNext();) {
          const int value = n.next().captured(1).toInt();
          if (numbers.insert(value).second) where << QStringLiteral("%1 in %2").arg(value).arg(root.relativeFilePath(f.fileName()));
        }
      }
    }
  }
  return numbers;
}

// What Qt says of a picture file of the set that is missing when a window asks for it.
QStringList& Missing() {
  static QStringList said;
  return said;
}
void Listen(QtMsgType, const QMessageLogContext&, const QString& text) {
  if (text.contains(QLatin1String(":/pictures/"))) Missing() << text;
}

class Pictures : public ::testing::Test {
 protected:
  AbsentWindow absentWindow_;
  AbsentStore store_;
  QTemporaryDir config_, home_;
  MainForm* form_ = nullptr;
  QtMessageHandler before_ = nullptr;
  void SetUp() override {
    App();
    setenv("QLR_LIBRARY_DIR", QLR_BIN_DIR, 1);
    qputenv("QLR_CONFIG_DIR", config_.path().toUtf8());
    qputenv("QLR_HOME", home_.path().toUtf8());
    registry::closeAll();
    Load_Language();
    Load_Settings();
    Missing().clear();
    before_ = qInstallMessageHandler(Listen);
  }
  void TearDown() override {
    qInstallMessageHandler(before_);
    delete form_;
  }
};

TEST_F(Pictures, EveryNumberTheSourcesAskForIsInTheSet) {
  const QDir root(QStringLiteral(QLR_TEST_DATA_DIR "/../.."));
  QStringList where;
  const std::set<int> numbers = Numbers_Asked_For(root, where);
  ASSERT_GT(numbers.size(), 20u) << "the sources were not found under " << root.absolutePath().toStdString();
  for (int n : numbers) EXPECT_FALSE(Resource_Picture(n).isNull()) << where.filter(QStringLiteral("%1 ").arg(n)).join(u' ').toStdString();
  EXPECT_TRUE(Missing().isEmpty()) << Missing().join(u'\n').toStdString();
}

TEST_F(Pictures, TheWindowsAndTheStatusBarFindTheirPictures) {
  Assemble_Program();
  form_ = Create_Program_Window();
  Show_Main_Form();
  auto panelPicture = [this] {
    auto* p = form_->Panels[2]->findChild<QLabel*>(QStringLiteral("PanelPicture"), Qt::FindDirectChildrenOnly);
    return p && p->isVisibleTo(form_) && !p->pixmap().isNull() ? p->property("resource").toInt() : 0;
  };
  // Status panel 2: the busy picture of a long command, then the map tool's picture.
  Long_Operation().Long_Run(true);
  EXPECT_EQ(panelPicture(), 2002);
  Long_Operation().Long_Run(false);
  MostraMouse();
  EXPECT_EQ(panelPicture(), 2003);

  // The table sheet's toolbar: a picture on every button, no text among them.
  TableWindow sheet(form_);
  sheet.show();
  int buttons = 0;
  for (QAction* a : sheet.Toolbar1->actions()) {
    if (a->isSeparator() || a->objectName().isEmpty()) continue;
    ++buttons;
    EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
    EXPECT_TRUE(a->text().isEmpty()) << a->objectName().toStdString();
  }
  EXPECT_EQ(buttons, 11);
  // The profile window's command buttons and the navigation console's toolbar.
  Show_Profile_Window(form_);
  painel console(form_);
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() && w != &console) continue;
    for (QToolButton* b : w->findChildren<QToolButton*>()) {
      if (b->defaultAction() || b->objectName().startsWith(QLatin1String("qt_"))) continue;
      if (b->text().isEmpty()) {
        EXPECT_FALSE(b->icon().isNull()) << w->objectName().toStdString() << " " << b->toolTip().toStdString();
      }
    }
  }
  EXPECT_TRUE(Missing().isEmpty()) << Missing().join(u'\n').toStdString();
}

}  // namespace
