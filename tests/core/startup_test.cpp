#include "core/library.h"
#include "core/new_project.h"
#include "core/recorded_drawings.h"
#include "settings/startup.h"
#include "core/platform_routines.h"
#include "lang/texts.h"
#include "platform/app/registry.h"
#include "store_fixture.h"
#include "support/absent_window.h"
#include "support/installed_while_alive.h"
#include "support/absent_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QDir>
#include <QTemporaryDir>

namespace {

// The window of the start-up test: what is loaded when it opens.
class OpeningWindow final : public AbsentWindow {
 public:
  std::vector<QString> calls;
  void Open() override {
    // The text is taken at the moment of opening, so it shows what was loaded by then. The size
    // check gives an empty text instead of reading past the end if the texts are not there yet.
    calls.push_back(QString("window styles=%1 text6=%2").arg(WaypointStyleCount).arg(UIText.size() > 6 ? UIText[6] : ""));
  }
};

// What clearing the document asks of the window and of the drawing layer, in order.
class ClearingWindow final : public AbsentWindow, public RecordedDrawings {
 public:
  std::vector<QString> calls;
  // Routes the drawing calls to this object while it lives. Members are destroyed in reverse
  // order, so this hook ends before calls, the list it writes to, is gone.
  InstalledWhileAlive<RecordedDrawings, Install_Recorded_Drawings> drawing{this};
  void Delete_Metafile(std::int32_t handle) override { calls.push_back(QString("delete %1").arg(handle)); }
  void Set_Caption(const QString& c) override { calls.push_back("caption " + c); }
  void Set_Panel_Visible(int, bool v) override { calls.push_back(QString("panel %1").arg(v)); }
  void Enable_Image_Tools(bool on) override { calls.push_back(QString("tools %1").arg(on)); }
  void Set_Back_Colour(std::int32_t c) override { calls.push_back(QString("back %1").arg(c)); }
};

// The registry is closed after the variables are set and again before they are unset, so nothing
// opened under one configuration directory is carried over to another.
class StartUp : public testing::Test {
 protected:
  QTemporaryDir config, home;
  AbsentStore store_;  // no main window is made
  void SetUp() override {
    Ensure_App();
    qputenv("QLR_CONFIG_DIR", config.path().toUtf8());
    qputenv("QLR_HOME", home.path().toUtf8());
    registry::closeAll();
  }
  void TearDown() override {
    registry::closeAll();
    qunsetenv("QLR_CONFIG_DIR");
    qunsetenv("QLR_HOME");
  }
};

TEST_F(StartUp, StartStateAndOrder) {
  OpeningWindow window;
  std::vector<QString>& calls = window.calls;
  // Values that a fresh start must not keep; both are expected to be 0 afterwards.
  WaypointCount = 9;
  ViewRotated = 1;
  Start_Program();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], "window styles=4 text6=Track");  // texts and settings before the window
  EXPECT_EQ(WaypointCount, 0);
  EXPECT_EQ(ViewRotated, 0);
  EXPECT_EQ(SymbolSize, 16);
  EXPECT_EQ(qlrlib::GetSystemVars(3), 0);
  // The bounds lie below the last usable index, leaving room before the arrays must grow: 470
  // against 500 for waypoints, 970 against 1000 for points, 45 against 50 for tracks. The sizes
  // are one larger than those indexes because entry 0 is counted too.
  EXPECT_EQ(WaypointGrowBound, 470);
  EXPECT_EQ(PointGrowBound, 970);
  EXPECT_EQ(TrackGrowBound, 45);
  EXPECT_EQ(WaypointLat.size(), 501u);
  EXPECT_EQ(RouteStops.size(), 1001u);
  EXPECT_EQ(TrackName.size(), 51u);
  EXPECT_EQ(CatalogCapacity, 25);
  EXPECT_EQ(CatalogWest.size(), 31u);
  EXPECT_EQ(ImageCapacity, 10);
  EXPECT_EQ(ImageWest.size(), 11u);
  EXPECT_EQ(Stored_Language_Choice(), 0);  // no stored value: automatic
  EXPECT_EQ(CurrentLanguage, 1);           // chosen from the system language
  EXPECT_GE(WindowsVersion, 4);
  EXPECT_EQ(UndoState, 0);
  ImageCount = 11;
  Grow_Image_Arrays();
  EXPECT_EQ(ImagePicture.size(), 24u);
  ImageCount = 0;
  EXPECT_STORE_OK();
}

TEST_F(StartUp, StoredLanguageChoice) {
  // The leading whole number of the stored text counts, so 3abc gives 3 and 2.5 gives 2. Text
  // without a number, or a number out of range such as 300 or -2, falls back to 0, the automatic
  // choice.
  struct Case { const char* stored; int want; } cases[] = {{"1", 1}, {"3abc", 3}, {"abc", 0}, {"300", 0}, {"-2", 0}, {"2.5", 2}};
  for (const auto& c : cases) {
    ASSERT_TRUE(SaveSetting("Quillorant", "Startup", "Current_Language", c.stored));
    EXPECT_EQ(Stored_Language_Choice(), c.want) << c.stored;
  }
}

// TempFolder ends in a slash, while TempMapPath is the beginning of a file name such as
// tmp_map1.tmp. Both are cleared afterwards because the directory they name is deleted with the
// fixture.
class NewProject : public testing::Test {
 protected:
  QTemporaryDir temp;
  void SetUp() override {
    Reset_Store();
    TempFolder = temp.path() + "/";
    TempMapPath = temp.path() + "/tmp_map";
  }
  void TearDown() override {
    TempFolder.clear();
    TempMapPath.clear();
  }
};

TEST_F(NewProject, EmptiesTheStoreAndResetsTheLook) {
  // 600 waypoints and 1200 points exceed the starting room of 500 and 1000, so the sizes checked
  // later show that the arrays really shrank.
  for (int i = 0; i < 600; ++i) Add_Waypoint("w", 1, 1);
  Add_Track(1200, 3);
  Add_Route(5, "R");
  // These follow the four default styles as numbers 5 to 7 with text colours 1 to 3. Clearing
  // keeps them, hence the count of 7 and colour 2 in style 6, but puts the altered default style 2
  // back.
  for (int i = 0; i < 3; ++i) {
    WaypointStyle s;
    s.TextColour = i + 1;
    Add_Text_Style(s, true);
  }
  WaypointStyles[2].TextColour = 77;
  ImageCount = 12;
  Grow_Image_Arrays();
  CurrentFileName = "/data/x.qlr";
  DataModified = -1;
  DarkBackground = 1;
  MapBackColor = 0;
  // The lock guards MapZoomToShow against the first clearing; the second runs unlocked and sets it
  // to 0.
  MapLockParameters = 1;
  MapZoomToShow = 4;
  CatalogCount = 2;
  Save_Waypoint_Undo(3, 1, 5);
  CachedMetafile = 42;
  QFile f(temp.path() + "/tmp_map1.tmp");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  QFile lock(temp.path() + "/instance.lock");
  ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
  lock.close();
  ClearingWindow window;
  std::vector<QString>& calls = window.calls;

  Clear_All_Data();
  EXPECT_EQ(WaypointCount, 0);
  EXPECT_EQ(PointCount, 0);
  EXPECT_EQ(TrackCount, 0);
  EXPECT_EQ(WaypointLat.size(), 501u);
  EXPECT_EQ(PointOwner.size(), 1001u);
  EXPECT_EQ(PointGrowBound, 970);
  EXPECT_EQ(ImageCapacity, 10);
  EXPECT_EQ(ImageWest.size(), 14u);
  EXPECT_EQ(CurrentFileName, "");
  EXPECT_EQ(DataModified, 0);
  EXPECT_EQ(UndoState, 0);
  EXPECT_EQ(DarkBackground, 0);
  EXPECT_EQ(MapBackColor, 0xFFFFFF);
  EXPECT_EQ(qlrlib::GetSystemVars(7), 0);
  EXPECT_EQ(MapZoomToShow, 4);  // locked parameters survive
  // Reset_Store had put 9 in this entry, so the 5 comes from clearing.
  EXPECT_EQ(TrackColourTable[8], 5);
  EXPECT_EQ(WaypointStyleCount, 7);
  EXPECT_EQ(WaypointStyles[2].TextColour, 0);
  EXPECT_EQ(WaypointStyles[6].TextColour, 2);
  EXPECT_EQ(CachedMetafile, 0);
  EXPECT_FALSE(QFile::exists(temp.path() + "/tmp_map1.tmp"));
  EXPECT_TRUE(QFile::exists(temp.path() + "/instance.lock"));
  // The whole list is compared, so an extra call or another order fails. 42 is the cached metafile
  // handle, which is released once and then zeroed, and 16777215 is 0xFFFFFF, the new background.
  // No panel call appears because the catalog still has two entries.
  EXPECT_EQ(calls, (std::vector<QString>{"caption GPS Quillorant", "tools 0", "delete 42", "back 16777215"}));
  EXPECT_STORE_OK();

  // The eleventh image grows the arrays to 0..23; with no catalog the panel hides.
  ImageCount = 11;
  Grow_Image_Arrays();
  EXPECT_EQ(ImageWest.size(), 24u);
  CatalogCount = 0;
  MapLockParameters = 0;
  calls.clear();
  Clear_All_Data();
  EXPECT_EQ(MapZoomToShow, 0);
  EXPECT_EQ(calls[1], "panel 0");
}

// With an empty TempFolder a path built from it would be relative and reach into the current
// directory. The test makes a scratch directory current and checks that its file survives.
TEST_F(NewProject, WithoutATemporaryFolderNothingElseIsDeleted) {
  TempFolder.clear();
  QTemporaryDir cwd;
  const QString old = QDir::currentPath();
  QDir::setCurrent(cwd.path());
  QFile f(cwd.path() + "/keep.txt");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  AbsentWindow window;
  Clear_All_Data();
  EXPECT_TRUE(QFile::exists(cwd.path() + "/keep.txt"));
  // Goes back before cwd is deleted, so the process is not left in a directory that no longer
  // exists.
  QDir::setCurrent(old);
}

}  // namespace
