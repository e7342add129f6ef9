// The real Qt dialogs, offscreen: a numbered message shows a QMessageBox with its text,
// caption, buttons and default, and the button pressed comes back as its answer.

#include "core/file_filters.h"
#include "files/format_table.h"
#include "lang/messages.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"
#include "support/pick_file.h"
#include "support/wait_until.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QTemporaryDir>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "test_lang";
  static char* argv[] = {name, nullptr};
  static QApplication* app = qApp ? nullptr : new QApplication(argc, argv);
  return app ? *app : *static_cast<QApplication*>(qApp);
}

// Runs act on the first modal dialog of type T once it is shown.
template <class T>
void When_Shown(std::function<void(T*)> act) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget()); w && w->isVisible()) {
      timer->stop();
      timer->deleteLater();
      act(w);
    }
  });
  timer->start(10);
}

class QtDialogsOffscreen : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    Load_Language();
  }
};

// A one-word text still gives a box wide enough for the whole title and the title bar's
// buttons beside it.
TEST_F(QtDialogsOffscreen, MessageBoxIsWideEnoughForItsTitle) {
  for (const QString& title : {Product_Title(), QStringLiteral("GPS Quillorant - Waypoint Properties")}) {
    SCOPED_TRACE(title.toStdString());
    int width = 0, needed = 0;
    When_Shown<QMessageBox>([&](QMessageBox* box) {
      QFont bold = box->font();
      bold.setBold(true);
      needed = QFontMetrics(bold).horizontalAdvance(title) + 120;
      width = box->width();
      box->button(QMessageBox::Ok)->click();
    });
    Msg_Box(QStringLiteral("OK?"), 0, title);
    EXPECT_GE(width, needed);
  }
}

TEST_F(QtDialogsOffscreen, MessageBoxShowsItsTextButtonsAndDefault) {
  QString text, title;
  QList<QMessageBox::StandardButton> buttons;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  When_Shown<QMessageBox>([&](QMessageBox* box) {
    text = box->text();
    title = box->windowTitle();
    icon = box->icon();
    for (QAbstractButton* b : box->buttons()) buttons << box->standardButton(b);
    defaultButton = box->standardButton(box->defaultButton());
    box->button(QMessageBox::Yes)->click();
  });
  EXPECT_EQ(Show_Message(40, "trip.gpx"), 6);
  EXPECT_EQ(text,
            "Importing trip.gpx\nDo you want to add the parameters of Symbol, Zoom\nand Style to the Waypoint "
            "Comments and Tracklog Names?");
  EXPECT_EQ(title, "GPS Quillorant");
  EXPECT_EQ(icon, QMessageBox::Question);
  EXPECT_TRUE(buttons.contains(QMessageBox::Yes));
  EXPECT_TRUE(buttons.contains(QMessageBox::No));
  EXPECT_EQ(buttons.size(), 2);
  EXPECT_EQ(defaultButton, QMessageBox::No);

  // Enter presses the default button; Esc on a Yes/No box does nothing.
  When_Shown<QMessageBox>([](QMessageBox* box) {
    QTest::keyClick(box, Qt::Key_Escape);
    QTest::keyClick(box, Qt::Key_Return);
  });
  EXPECT_EQ(Show_Message(40, "trip.gpx"), 7);

  // Esc on a Yes/No/Cancel box is Cancel; an extra text that looks like markup stays text.
  Qt::TextFormat format = Qt::AutoText;
  When_Shown<QMessageBox>([&](QMessageBox* box) {
    text = box->text();
    format = box->textFormat();
    QTest::keyClick(box, Qt::Key_Escape);
  });
  EXPECT_EQ(Show_Message(20, "<b>trip</b>"), 2);
  EXPECT_EQ(text, "<b>trip</b>\nSave current File?");
  EXPECT_EQ(format, Qt::PlainText);
}

TEST_F(QtDialogsOffscreen, InputBoxGivesTheTypedNumber) {
  QString label;
  When_Shown<QInputDialog>([&](QInputDialog* dlg) {
    label = dlg->labelText();
    dlg->setTextValue("3.5");
    dlg->accept();
  });
  EXPECT_EQ(Show_Message(16, QString()), 4);
  EXPECT_EQ(label, "Type the number of rows:");

  When_Shown<QInputDialog>([](QInputDialog* dlg) { dlg->reject(); });
  EXPECT_EQ(Show_Message(16, QString()), 0);
}

// A prompt may name data: it shows as it stands.
TEST_F(QtDialogsOffscreen, InputBoxPromptShowsAsItStands) {
  const QString prompt = QStringLiteral("<b>x</b><img src=\"y.png\"> rows:");
  QString label;
  Qt::TextFormat format = Qt::AutoText;
  When_Shown<QInputDialog>([&](QInputDialog* dlg) {
    if (const QLabel* l = dlg->findChild<QLabel*>()) {
      label = l->text();
      format = l->textFormat();
    }
    dlg->reject();
  });
  QtDialogs().Input_Box({Product_Title(), prompt, QString()});
  EXPECT_EQ(label, prompt);
  EXPECT_EQ(format, Qt::PlainText);
}

TEST_F(QtDialogsOffscreen, SaveDialogListsTheDescriptionsAndGivesTheChosenType) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QStringList shownTypes, filters;
  QString preselected, preselectedShown;
  When_Shown<QFileDialog>([&](QFileDialog* dlg) {
    if (auto* combo = dlg->findChild<QComboBox*>("fileTypeCombo")) {
      for (int i = 0; i < combo->count(); ++i) shownTypes << combo->itemText(i);
      preselectedShown = combo->currentText();
    }
    preselected = dlg->selectedNameFilter();
    filters = dlg->nameFilters();
    dlg->selectNameFilter(dlg->nameFilters().at(4));
    Pick_File(dlg, dir.filePath("out.txt"));
    QMetaObject::invokeMethod(dlg, "accept");
  });
  FileDialogRequest request;
  request.mode = FileDialogRequest::Mode::Save;
  request.title = UIText[293];
  request.folder = dir.path();
  request.filter = Save_File_Filter();
  request.filterIndex = 8;
  const FileDialogResult result = Current_Dialogs().File_Dialog(request);
  ASSERT_TRUE(result.accepted);
  EXPECT_EQ(result.files, QStringList{dir.filePath("out.txt")});
  EXPECT_EQ(result.filterIndex, 5);
  // Entry 8 is chosen when the dialog opens, shown by its description. Qt reports it by that
  // description (Qt 6.4) or as the filter it was given (Qt 6.8).
  EXPECT_EQ(preselectedShown, FileDialogTexts[57]);
  ASSERT_GE(filters.size(), 8);
  EXPECT_TRUE(preselected == FileDialogTexts[57] || preselected == filters[7]) << preselected.toStdString();
  ASSERT_EQ(shownTypes.size(), 19);
  EXPECT_EQ(shownTypes[0], FileDialogTexts[5]);  // the description as it stands
  EXPECT_EQ(shownTypes[14], FileDialogTexts[59]);
}

TEST_F(QtDialogsOffscreen, SaveDialogAddsTheChosenTypesExtension) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Typed without an extension, the name takes the type chosen last, not the preselected one.
  for (int type : {8, 6}) {
    When_Shown<QFileDialog>([&](QFileDialog* dlg) {
      if (type == 6) dlg->selectNameFilter(dlg->nameFilters().at(5));
      // Typed as a user types it, into the name box.
      auto* edit = dlg->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(edit, nullptr);
      edit->clear();
      QTest::keyClicks(edit, "trip");
      QMetaObject::invokeMethod(dlg, "accept");
    });
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Save;
    request.folder = dir.path();
    request.filter = Save_File_Filter();
    request.filterIndex = 8;
    request.overwritePrompt = true;
    const FileDialogResult result = Current_Dialogs().File_Dialog(request);
    ASSERT_TRUE(result.accepted);
    EXPECT_EQ(result.files, QStringList{dir.filePath(type == 8 ? "trip.gpx" : "trip.kml")});
    EXPECT_EQ(result.filterIndex, type);
  }
  EXPECT_EQ(Filter_Extension(Save_File_Filter(), 15), "upt");
  EXPECT_EQ(Filter_Extension(Save_File_Filter(), 3), "gz");
  EXPECT_EQ(Filter_Extension(Open_File_Filter(), 19), "");  // all files
  EXPECT_EQ(Filter_Extension(Save_File_Filter(), 20), "");
}

// The open dialog comes up large enough for its columns: the size, type and date of a file
// are shown whole, and a long name too in the rest of the row.
TEST_F(QtDialogsOffscreen, FileDialogShowsItsColumnsWhole) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  {
    QFile f(dir.filePath("a day of driving around the lakes.qlr"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(152 * 1024, 'x'));
  }
  std::vector<std::pair<int, int>> columns;  // width given and width wanted, name to date
  When_Shown<QFileDialog>([&](QFileDialog* dlg) {
    auto* list = dlg->findChild<QTreeView*>("treeView");
    ASSERT_NE(list, nullptr);
    Wait_Until([&] { return list->model()->rowCount(list->rootIndex()) == 1; });
    QApplication::processEvents();
    auto* view = static_cast<QAbstractItemView*>(list);
    for (int c = 0; c < list->header()->count(); ++c)
      if (!list->header()->isSectionHidden(c)) columns.emplace_back(list->header()->sectionSize(c), view->sizeHintForColumn(c));
    QMetaObject::invokeMethod(dlg, "reject");
  });
  FileDialogRequest request;
  request.mode = FileDialogRequest::Mode::Open;
  request.folder = dir.path();
  request.filter = Open_File_Filter();
  request.fileMustExist = true;
  EXPECT_FALSE(Current_Dialogs().File_Dialog(request).accepted);
  ASSERT_EQ(columns.size(), 4u);
  for (size_t c = 0; c < columns.size(); ++c) EXPECT_GE(columns[c].first, columns[c].second) << "column " << c;
}

// With Portuguese chosen, Qt's own texts of a file dialog are Portuguese too; back in
// English they are English again.
TEST_F(QtDialogsOffscreen, FileDialogSpeaksTheChosenLanguage) {
  QTemporaryDir dir;
  struct Texts {
    QString lookIn, fileName, fileType, accept, cancel;
  };
  auto shown = [&] {
    Texts t;
    When_Shown<QFileDialog>([&](QFileDialog* dlg) {
      auto label = [&](const char* name) {
        auto* l = dlg->findChild<QLabel*>(name);
        return l ? l->text() : QString("<none>");
      };
      t.lookIn = label("lookInLabel");
      t.fileName = label("fileNameLabel");
      t.fileType = label("fileTypeLabel");
      if (auto* box = dlg->findChild<QDialogButtonBox*>("buttonBox")) {
        if (auto* b = box->button(QDialogButtonBox::Open)) t.accept = b->text();
        if (auto* b = box->button(QDialogButtonBox::Cancel)) t.cancel = b->text();
      }
      QMetaObject::invokeMethod(dlg, "reject");
    });
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Open;
    request.title = UIText[291];
    request.folder = dir.path();
    request.filter = Open_File_Filter();
    request.fileMustExist = true;
    EXPECT_FALSE(Current_Dialogs().File_Dialog(request).accepted);
    return t;
  };
  const std::uint8_t before = CurrentLanguage;
  CurrentLanguage = 2;
  Load_Language();
  const Texts pt = shown();
  EXPECT_EQ(pt.lookIn, "Procurar em:");
  EXPECT_EQ(pt.fileName, "&Nome do arquivo:") << pt.fileName.toStdString();
  EXPECT_EQ(pt.fileType, "Arquivos do tipo:") << pt.fileType.toStdString();
  EXPECT_EQ(pt.accept, "&Abrir") << pt.accept.toStdString();
  EXPECT_EQ(pt.cancel, "Cancelar") << pt.cancel.toStdString();
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Sim");
  CurrentLanguage = 1;
  Load_Language();
  const Texts en = shown();
  EXPECT_EQ(en.lookIn, "Look in:");
  EXPECT_EQ(en.cancel, "Cancel");
  CurrentLanguage = before;
  Load_Language();
}

}  // namespace
