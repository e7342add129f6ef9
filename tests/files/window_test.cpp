// The dispatchers behind the real main window, offscreen: the command line opens a native
// file, the caption and the recent files follow, Save As writes a compressed copy.

#include "window_fixture.h"

#include "files/native_file.h"
#include "lang/messages.h"
#include "mainwindow/mainform.h"
#include "core/program_state.h"
#include "files/open_dispatch.h"
#include "files/save_dispatch.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QTimer>

#include "files/batch_conversion.h"

namespace {

using Window = WindowTest;

// Drives opening, saving, the menu and batch conversion through a real main window, then compares
// the store, the file name, the unsaved mark, the caption and the recent files. A snapshot of the
// store serves as the reference: it is taken before the store is emptied or the action runs, and
// must match afterwards. The command line has to be set before the window is created, and dialog
// answers before the call that asks for them. Events are processed after the window is shown so
// that startup can finish.
TEST_F(Window, CommandLineOpenThenSaveAsCompressed) {
  buildDocument();
  ASSERT_TRUE(Write_Native_File(path("trip.qlr")));
  const QString original = Snapshot();
  Reset_Store();

  Set_Command_Line({path("trip.qlr")});
  MainForm* form = Create_Program_Window();
  Show_Main_Form();
  settle();
  ASSERT_TRUE(form->StartupFinished());
  EXPECT_EQ(Snapshot(), original);
  EXPECT_EQ(CurrentFileName, path("trip.qlr"));
  EXPECT_EQ(form->windowTitle(), "GPS Quillorant - " + path("trip.qlr"));
  EXPECT_EQ(form->Menu("file1")->text(), "&1 " + path("trip.qlr"));
  EXPECT_TRUE(form->Menu("file1")->isVisible());
  EXPECT_EQ(DataModified, 0);
  EXPECT_EQ(messages(), QStringList{});

  // Save As: the dialog proposes the file's base name.
  DataModified = -1;
  dialogs.Answer_File(chosen({path("copy.qlz")}, 2));
  EXPECT_TRUE(Save_Data_File(true, SaveMode::AskName));
  EXPECT_EQ(dialogs.shown().back().file.fileName, "trip");
  EXPECT_EQ(CurrentFileName, path("copy.qlz"));
  EXPECT_EQ(DataModified, 0);
  EXPECT_EQ(form->Menu("file1")->text(), "&1 " + path("copy.qlz"));
  EXPECT_EQ(form->Menu("file2")->text(), "&2 " + path("trip.qlr"));

  // A recent-file entry reopens it.
  Reset_Store();
  ASSERT_TRUE(Is_Recent_File_Caption(form->Menu("file2")->text()));
  // Three characters, the & with its digit and the space, come before the path in the caption. The
  // true in the request replaces the document, where false merges into it.
  Open_Data_File(OpenRequest{{form->Menu("file2")->text().mid(3)}, true}, true);
  EXPECT_EQ(Snapshot(), original);
  EXPECT_EQ(form->Menu("file2")->text(), "&2 " + path("copy.qlz")) << "the entries change places";
  // The entries have changed places, so the second one is now the compressed copy. Opening it is
  // what checks that copy's contents against the original.
  ASSERT_TRUE(Is_Recent_File_Caption(form->Menu("file2")->text()));
  Open_Data_File(OpenRequest{{form->Menu("file2")->text().mid(3)}, true}, true);
  EXPECT_EQ(Snapshot(), original);
  EXPECT_EQ(form->windowTitle(), "GPS Quillorant - " + path("copy.qlz"));
}

TEST_F(Window, MenuCommandsReachTheDispatchersAndTheBatchWindow) {
  buildDocument();
  ASSERT_TRUE(Write_Native_File(path("menu.qlr")));
  const QString original = Snapshot();
  Reset_Store();
  MainForm* form = Create_Program_Window();
  Show_Main_Form();
  settle();

  dialogs.Answer_File(chosen({path("menu.qlr")}));
  form->Dispatch("openfile");
  EXPECT_EQ(Snapshot(), original);
  EXPECT_EQ(form->windowTitle(), "GPS Quillorant - " + path("menu.qlr"));

  // Convert files...: the window converts the folder and leaves a new document.
  QDir().mkpath(path("out"));
  QStringList listed;
  // Dispatch returns only after the conversion window is closed, so the work has to be queued
  // beforehand and run from the window's own event loop. The list is read before close, and
  // closing lets the test go on.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* c = qobject_cast<convfiles*>(w)) {
        c->OriginFolder = dir.path() + "/";
        c->OriginExtension = "qlr";
        c->TargetFolder = path("out");
        c->TargetExtension = "gz";
        c->Convert_Files();
        for (int i = 0; i < c->List1->count(); ++i) listed << c->List1->item(i)->text();
        c->close();
      }
  });
  // With no unsaved changes there is no save question, for which no answer has been prepared.
  DataModified = 0;
  form->Dispatch("mnu_convertfiles");
  EXPECT_EQ(listed, QStringList{"1 : menu.qlr -> gz"});
  EXPECT_TRUE(QFileInfo::exists(path("out/menu.gz")));
  EXPECT_EQ(BatchConversionMode, 0);
  EXPECT_EQ(PointCount, 0);
  EXPECT_EQ(CurrentFileName, QString());
}

// Convert Files on changed data asks first, as Open does: Cancel keeps everything and shows
// no window; No goes on to the window and the data make way for the conversion.
TEST_F(Window, ConvertFilesAsksBeforeChangedDataAreLost) {
  MainForm* form = Create_Program_Window();
  Show_Main_Form();
  settle();
  for (int answer : {MsgAnswer::Cancel, MsgAnswer::No}) {
    SCOPED_TRACE(answer);
    Reset_Store();
    buildDocument();
    CurrentFileName = path("changed.qlr");
    DataModified = -1;
    const QString data = Snapshot();
    // Drops the messages of the previous round, so that the count of one below belongs to this
    // answer alone.
    dialogs.Clear();
    dialogs.Answer_Message(answer);
    bool windowShown = false;
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<convfiles*>(w); c && c->isVisible()) {
          windowShown = true;
          c->close();
        }
    });
    form->Dispatch("mnu_convertfiles");
    // After Cancel no window runs an event loop, so the timer may still be waiting. It has to fire
    // here, before windowShown is checked and while the variables it captured by reference still
    // exist.
    settle();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], path("changed.qlr") + "\rSave current File?");
    EXPECT_EQ(windowShown, answer == MsgAnswer::No);
    if (answer == MsgAnswer::Cancel) {
      EXPECT_EQ(Snapshot(), data);
      EXPECT_EQ(DataModified, -1);
      EXPECT_EQ(CurrentFileName, path("changed.qlr"));
    } else {
      EXPECT_EQ(WaypointCount, 0);
      EXPECT_EQ(PointCount, 0);
    }
  }
}

// Bad input through the real window: each case gives its message and leaves the data, the
// files and the caption as they were.
TEST_F(Window, BadInputIsSaidAndChangesNothing) {
  QByteArray noise;
  // The bytes come from a formula, so each run gets the same ones: i = 0 gives 13, and i = 1 gives
  // 7932 % 251 + 1 = 152. The largest possible value, 251, still fits a byte. Each line feed is
  // then followed by a control byte, so no line of the noise after the first starts like text.
  for (int i = 0; i < 600; ++i) noise += char((i * 7919 + 13) % 251 + (i % 37 == 0 ? 0 : 1));
  noise.replace('\n', "\n\x01");
  writeBytes(path("noise.txt"), noise + "\r\nmore\r\nlines\r\n");
  QDir().mkpath(path("folder.qlr"));
  writeBytes(path("locked.qlr"), "precious");
  QFile::setPermissions(path("locked.qlr"), QFile::ReadOwner | QFile::ReadGroup);

  enum class How { CommandLine, Merge, SaveAs };
  struct Case {
    const char* what;
    How how;
    QString target;
    QString message;  // a part of the message shown
  } cases[] = {
      {"missing file on the command line", How::CommandLine, path("nowhere.qlr"), "not found!"},
      {"folder on the command line", How::CommandLine, path("folder.qlr"), "Invalid File!"},
      {"random bytes merged", How::Merge, path("noise.txt"), "Invalid File!"},
      {"folder merged", How::Merge, path("folder.qlr"), "Invalid File!"},
      {"Save As over a read-only file", How::SaveAs, path("locked.qlr"), "read-only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    delete MainFormRef;
    Reset_Store();
    dialogs.Clear();
    CurrentFileName.clear();
    DataModified = 0;
    Set_Command_Line(c.how == How::CommandLine ? QStringList{c.target} : QStringList{});
    MainForm* form = Create_Program_Window();
    Show_Main_Form();
    settle();
    // The document is built only after startup has settled. As its name is assigned directly, the
    // caption has to be set by hand too. The command line cases keep an empty store and no name.
    if (c.how != How::CommandLine) {
      buildDocument();
      ASSERT_TRUE(Write_Native_File(path("doc.qlr")));
      CurrentFileName = path("doc.qlr");
      DataModified = -1;
      Main_Window().Set_Caption(Product_Title() + " - " + CurrentFileName);
    }
    const QString data = Snapshot(), name = CurrentFileName;
    const QByteArray docBytes = bytesOf(path("doc.qlr"));
    switch (c.how) {
      case How::CommandLine: break;
      case How::Merge:
        dialogs.Answer_File(chosen({c.target}));
        // The empty file list makes the call ask for a file, which the prepared answer supplies;
        // false asks for a merge.
        EXPECT_FALSE(Open_Data_File(OpenRequest{{}, false}, true));
        break;
      case How::SaveAs:
        dialogs.Answer_File(chosen({c.target}, 1));
        EXPECT_FALSE(Save_Data_File(true, SaveMode::AskName));
        break;
    }
    settle();
    // Exactly one message: a second one, or a question before it, would fail the case.
    ASSERT_EQ(messages().size(), 1) << messages().join(" | ").toStdString();
    EXPECT_TRUE(messages()[0].contains(c.message)) << messages()[0].toStdString();
    EXPECT_EQ(Snapshot(), data);
    // The window writes its caption in its own order; it still names the document only.
    EXPECT_TRUE(form->windowTitle().contains(name.isEmpty() ? Product_Title() : name)) << form->windowTitle().toStdString();
    EXPECT_FALSE(form->windowTitle().contains(QFileInfo(c.target).fileName()));
    EXPECT_EQ(CurrentFileName, name);
    EXPECT_EQ(bytesOf(path("doc.qlr")), docBytes);
    EXPECT_EQ(bytesOf(path("locked.qlr")), "precious");
    EXPECT_TRUE(QFileInfo(path("folder.qlr")).isDir());
    // A failed merge or save must not clear the unsaved mark, or the changes could later be
    // dropped without a question.
    EXPECT_EQ(DataModified, c.how == How::CommandLine ? 0 : -1);
  }
}

}  // namespace
