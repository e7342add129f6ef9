// The dispatchers behind the real main window, offscreen: the command line opens a native
// file, the caption and the recent files follow, Save As writes a compressed copy.

#include "fixture.h"

#include "files/native_file.h"
#include "mainwindow/mainform.h"
#include "mainwindow/seams.h"
#include "platform/app/registry.h"
#include "settings/services.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QTimer>

#include "files/batch_conversion.h"

namespace {

// Adds the real main window and a settings folder of its own to the base fixture.
class Window : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    qputenv("QLR_CONFIG_DIR", config.path().toUtf8());
    // Closed after the variable is set, so that registries opened from now on look in this test's
    // folder, not at what an earlier test had open.
    registry::closeAll();
    settings::resetServices();
    Load_Language();
    Load_Settings();
    Reset_Services();  // the program's own seams: the real dispatchers
    Install_Main_Window_Hooks();
    Set_Command_Line({});
  }
  void TearDown() override {
    // The form goes first, while the dialogs, formats and folders of the base fixture still exist.
    // Deleting a null pointer does nothing, so a test without a form is fine too.
    delete MainFormRef;
    settings::resetServices();
    Set_Command_Line({});
    DispatchTest::TearDown();
  }
  static void settle() {
    // Handling one event can post another, so a single round may not be enough for the startup to
    // finish.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  QTemporaryDir config;
};

TEST_F(Window, CommandLineOpenThenSaveAsCompressed) {
  buildDocument();
  CurrentFileName = path("trip.qlr");
  ASSERT_TRUE(Write_Native_File());
  const QString original = Snapshot();
  // Empties the store so that the snapshot below can match only if the command line really loaded
  // the file.
  Reset_Store();

  Set_Command_Line({path("trip.qlr")});
  MainForm* form = Create_Main_Form();
  Show_Main_Form();
  settle();
  ASSERT_TRUE(form->StartupFinished());
  EXPECT_EQ(Snapshot(), original);
  EXPECT_EQ(CurrentFileName, path("trip.qlr"));
  EXPECT_EQ(form->windowTitle(), path("trip.qlr") + " - GPS Quillorant");
  EXPECT_EQ(form->Menu("file1")->text(), "&1 " + path("trip.qlr"));
  EXPECT_TRUE(form->Menu("file1")->isVisible());
  EXPECT_EQ(DataModified, 0);
  EXPECT_EQ(messages(), QStringList{});

  // Save As: the dialog proposes the file's base name.
  DataModified = -1;
  // Ends the name with a NUL character; the dialog must still be offered plain "trip".
  CurrentFileName += QChar(0);
  dialogs.Answer_File(chosen({path("copy.qlz")}, 2));
  EXPECT_TRUE(Services().saveDataFile());
  EXPECT_EQ(dialogs.shown().back().file.fileName, "trip");
  EXPECT_EQ(CurrentFileName, path("copy.qlz"));
  EXPECT_EQ(DataModified, 0);
  EXPECT_EQ(form->Menu("file1")->text(), "&1 " + path("copy.qlz"));
  EXPECT_EQ(form->Menu("file2")->text(), "&2 " + path("trip.qlr"));

  // A recent-file entry reopens it.
  Reset_Store();
  // The entry's text goes in whole, "&2 " included, and openDataFile must still find trip.qlr.
  CurrentFileName = form->Menu("file2")->text();
  Services().openDataFile(-1);
  EXPECT_EQ(Snapshot(), original);
  EXPECT_EQ(form->Menu("file2")->text(), "&2 " + path("copy.qlz")) << "the entries change places";
  // After the swap the second entry is the compressed copy, so this opening proves that it holds
  // the same document.
  CurrentFileName = form->Menu("file2")->text();
  Services().openDataFile(-1);
  EXPECT_EQ(Snapshot(), original);
  EXPECT_EQ(form->windowTitle(), path("copy.qlz") + " - GPS Quillorant");
}

TEST_F(Window, MenuCommandsReachTheDispatchersAndTheBatchWindow) {
  buildDocument();
  CurrentFileName = path("menu.qlr");
  ASSERT_TRUE(Write_Native_File());
  const QString original = Snapshot();
  Reset_Store();
  MainForm* form = Create_Main_Form();
  Show_Main_Form();
  settle();

  dialogs.Answer_File(chosen({path("menu.qlr")}));
  form->Dispatch("openfile");
  EXPECT_EQ(Snapshot(), original);
  EXPECT_EQ(form->windowTitle(), path("menu.qlr") + " - GPS Quillorant");

  // Convert files...: the window converts the folder and leaves a new document.
  QDir().mkpath(path("out"));
  QStringList listed;
  // Queued before Dispatch because the window's event loop runs inside that call; the timer fires
  // there, fills the window and closes it. Capturing by reference works since Dispatch returns
  // before the locals end.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* c = qobject_cast<convfiles*>(w)) {
        c->OriginFolder = dir.path() + "/";
        c->OriginExtension = "qlr";
        c->TargetFolder = path("out");
        c->TargetExtension = "gz";
        c->Convert_Files();
        // The lines are copied out before the window closes, since its list may not outlive it.
        for (int i = 0; i < c->List1->count(); ++i) listed << c->List1->item(i)->text();
        c->close();
      }
  });
  DataModified = 0;
  form->Dispatch("mnu_convertfiles");
  // One line for one file: its number, the source name and the target extension.
  EXPECT_EQ(listed, QStringList{"1 : menu.qlr -> gz"});
  EXPECT_TRUE(QFileInfo::exists(path("out/menu.gz")));
  EXPECT_EQ(BatchConversionMode, 0);
  EXPECT_EQ(PointCount, 0);
  EXPECT_EQ(CurrentFileName, QString());
}

}  // namespace
