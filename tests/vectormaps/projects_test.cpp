// The project register in the settings, the library's catalogs and single maps, and the
// drawing of the loaded maps on a real picture.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/data.h"
#include "core/library.h"
#include "core/program_state.h"
#include "formats/exchange/winaprs_file.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"
#include "platform/app/registry.h"
#include "render/render_state.h"
#include "render/map_view.h"
#include "render/surface.h"
#include "support/absent_map.h"
#include "support/absent_window.h"
#include "settings/store.h"
#include "core/variables.h"
#include "support/fake_desktop.h"
#include "tests/geodesy/vectormap/map_writer.h"
#include "vectormaps/projects.h"
#include "support/absent_window.h"

using namespace testmap;

namespace {

// QApplication keeps references to argc and argv for its whole life, so both are static. The first
// call creates the application; later calls find the instance and do nothing, so every case in the
// process shares one.
void Ensure_App() {
  static int argc = 1;
  static char name[] = "test_vectormaps";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// One map of one filled area over (0.2..0.8, 0.2..0.8) degrees, in red.
QByteArray areaMap(const std::string& name) {
  WMap m;
  m.name = name;
  // Red sits in the low byte of this colour, so 0x0000FF comes out as qRgb(255, 0, 0), the exact
  // value the drawing cases look for.
  m.pens = {WPen{128, 0x0000FF}};
  WLayer l;
  l.level = 0;
  // Five points for four corners: the first corner is repeated at the end to close the ring.
  l.areas.push_back(polyline({{units(0.2), units(0.2)}, {units(0.8), units(0.2)}, {units(0.8), units(0.8)},
                              {units(0.2), units(0.8)}, {units(0.2), units(0.2)}}, 0, {}, 255));
  m.layers.push_back(l);
  return buildMap(m);
}

// Each case gets a fresh fixture with its own temporary folders, but the project list, the loaded
// maps and the view are program-wide variables that outlive it, so SetUp has to put them back by
// hand.
class Projects : public testing::Test {
 protected:
  AbsentWindow absentWindow_;  // the settings and the data reach the window through its link
  AbsentMap absentMap_;
  QTemporaryDir dir, home, config;
  ScriptedDialogs dialogs;
  std::unique_ptr<ScopedDialogs> scope;

  void SetUp() override {
    Ensure_App();
    Load_English_Texts();
    qputenv("QLR_HOME", home.path().toUtf8());
    // Each case its own settings file: other test programs write theirs at the same time.
    qputenv("QLR_CONFIG_DIR", config.path().toUtf8());
    // Settings still open from an earlier case are closed after the folder variables change and
    // before the first access below, so that DeleteSetting works on this case's own file.
    registry::closeAll();
    DeleteSetting(settings::kApplication, QStringLiteral("Maps"));
    MapProjectCount = CurrentMapProject = 0;
    LoadedMapCount = 0;
    MapLockParameters = 0;
    CurrentDatum = 217;
    qlrlib::LoadSystemVars(0, 217);
    char empty[] = "";
    qlrlib::LoadBackMapCatalog(empty);
    scope = std::make_unique<ScopedDialogs>(dialogs);
  }
  // Runs before the members are destroyed, so the catalog and the settings are let go while the
  // temporary folders still exist.
  void TearDown() override {
    scope.reset();
    char empty[] = "";
    qlrlib::LoadBackMapCatalog(empty);
    LoadedMapCount = 0;
    qunsetenv("QLR_HOME");
    registry::closeAll();
  }
  // A project folder with its maps and catalog.
  QString project(const QString& folder, int maps) {
    // Writes m0.map, m1.map and so on beside their Index.pjc and returns the catalog's path. Each
    // catalog entry is made from the same bytes as its map file, so the two agree.
    QDir(dir.path()).mkpath(folder);
    std::vector<WCatalogEntry> entries;
    for (int i = 0; i < maps; ++i) {
      const std::string stem = "m" + std::to_string(i);
      const QByteArray bytes = areaMap(stem);
      // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
      // function returns a string.
      EXPECT_TRUE(writeFile(dir.filePath(folder + "/" + QString::fromStdString(stem) + ".map"), bytes));
      entries.push_back(entryFor(stem, bytes));
    }
    const QString catalog = dir.filePath(folder + "/Index.pjc");
    EXPECT_TRUE(writeFile(catalog, buildCatalog(entries)));
    return catalog;
  }
  // The text is an index into UIText and may be just a part of the message shown. An empty table
  // entry would match every message, so the texts must be loaded first.
  bool messageShown(int text) const {
    for (const auto& s : dialogs.shown())
      if (s.kind == ScriptedDialogs::Shown::Kind::Message && s.message.text.contains(UIText[size_t(text)])) return true;
    return false;
  }
};

TEST_F(Projects, CatalogsRegisterAreChosenLockedAndRemoved) {
  // The folders hold one, two and three maps, so LoadedMapCount alone tells which project is
  // loaded.
  const QString a = project("a", 1), b = project("b", 2), c = project("c", 3);
  ASSERT_TRUE(Register_Map_Catalog(a, false, false, false));
  // The answer is queued before the call that asks for the name.
  dialogs.Answer_Input(QStringLiteral("Second"));
  ASSERT_TRUE(Register_Map_Catalog(b, true, false, false));
  ASSERT_TRUE(Register_Map_Catalog(c, false, false, true));
  EXPECT_EQ(MapProjectCount, 3);
  EXPECT_EQ(GetSetting(settings::kApplication, "Maps", "000NumProjects"), "3");
  EXPECT_EQ(Project_Name(2), "Second");
  EXPECT_EQ(CurrentMapProject, 3);
  EXPECT_EQ(LoadedMapCount, 3);

  QComboBox combo;
  Fill_Map_Project_List(combo);
  // Three projects and one more entry ahead of them, so an item's index here equals its project
  // number: item 2 is project 2.
  ASSERT_EQ(combo.count(), 4);
  EXPECT_EQ(combo.itemText(2), "Second");
  EXPECT_EQ(combo.currentData().toInt(), 3);
  // Choosing from the list loads that project.
  CurrentMapProject = std::int16_t(combo.itemData(2).toInt());
  // Takes the project from CurrentMapProject, which therefore has to be set first, and writes the
  // choice to the settings.
  Activate_Map_Project();
  EXPECT_EQ(LoadedMapCount, 2);
  EXPECT_EQ(GetSetting(settings::kApplication, "Maps", "000CurrentIndex"), "2");

  Set_Project_Lock(2, true);
  EXPECT_EQ(GetSetting(settings::kApplication, "Maps", "002_Lock"), "1");
  EXPECT_TRUE(Project_Locked(2));

  // The later projects move down one place with their name, lock and path: 2 becomes 1 and 3
  // becomes 2. The current project was 2 and follows to 1, and the settings of the vacated third
  // place are emptied.
  Remove_Map_Project(1);
  EXPECT_EQ(MapProjectCount, 2);
  EXPECT_EQ(Project_Name(1), "Second");
  EXPECT_TRUE(Project_Locked(1));
  EXPECT_EQ(Project_Path(2), QFileInfo(c).absoluteFilePath());
  EXPECT_EQ(CurrentMapProject, 1);
  EXPECT_EQ(GetSetting(settings::kApplication, "Maps", "003_Name"), "");

  // Not a catalog: message 10 and nothing registered.
  ASSERT_TRUE(writeFile(dir.filePath("bad.pjc"), "not a catalog"));
  EXPECT_FALSE(Register_Map_Catalog(dir.filePath("bad.pjc"), false, false, false));
  EXPECT_TRUE(messageShown(898));
  EXPECT_EQ(MapProjectCount, 2);
}

TEST_F(Projects, DefaultNameComesFromTheTextTable) {
  const QString a = project("a", 1);
  UIText[115].clear();
  // Without a given name the project is called by text 115 and its number. The entry was emptied
  // above, so this also shows that it is filled again; SetUp reloads the texts for the next case.
  Map_Project_Add(QString(), a);
  EXPECT_EQ(UIText[115], "Project");
  EXPECT_EQ(Project_Name(1), "Project 1");
}

TEST_F(Projects, MigrationTakesOnlyFoldersWithACatalog) {
  QDir maps(home.path() + "/maps");
  for (const char* f : {"one", "two", "three"}) maps.mkpath(f);
  ASSERT_TRUE(writeFile(maps.filePath("one/index.pjc"), buildCatalog({WCatalogEntry{"x"}})));
  ASSERT_TRUE(writeFile(maps.filePath("three/INDEX.PJC"), buildCatalog({WCatalogEntry{"x"}})));
  // This catalog lies where ".." leads from the maps folder, so the list below names a folder that
  // has a catalog and must still be passed over.
  ASSERT_TRUE(writeFile(home.filePath("index.pjc"), buildCatalog({WCatalogEntry{"x"}})));
  // "two" has no catalog and "four" does not exist; "three" counts although its catalog's name is
  // in capitals.
  EXPECT_TRUE(Migrate_Map_Folders("two|one|..|three|four"));
  ASSERT_EQ(MapProjectCount, 2);
  EXPECT_EQ(Project_Name(1), "one");
  EXPECT_EQ(Project_Name(2), "three");
  EXPECT_EQ(CurrentMapProject, 1);
  EXPECT_EQ(GetSetting(settings::kApplication, "Maps", "000CurrentIndex"), "1");
  EXPECT_FALSE(Migrate_Map_Folders("two|"));
}

TEST_F(Projects, SingleMapsOpenAndDrawTheirAreas) {
  const QString file = dir.filePath("single.map");
  ASSERT_TRUE(writeFile(file, areaMap("Single")));
  ASSERT_TRUE(Open_Vector_Map_File(file));
  EXPECT_EQ(LoadedMapCount, 1);
  EXPECT_EQ(VectorMapName, "Single");
  EXPECT_TRUE(Is_Program_Map_File(file));

  QImage image(100, 100, QImage::Format_RGB32);
  // The view is one degree wide on 100 pixels, 0.01 degree each, so with west at 0 the area from
  // 0.2 to 0.8 spans about x = 20 to 80.
  auto draw = [&](double west) {
    image.fill(Qt::white);
    render::PainterSurface surface(&image);
    render::MapSurface = &surface;
    ViewLonMin = float(west), ViewLonMax = float(west + 1), ViewLatMin = 0, ViewLatMax = 1;
    ScaleLevel = 100;
    PrinterLineWidth = 1;
    Draw_Vector_Maps();
    // Flushed before the pixels are read, and the global pointer is cleared before the local
    // surface goes out of scope.
    surface.flush();
    render::MapSurface = nullptr;
  };
  auto red = [&](int x, int y) { return image.pixel(x, y) == qRgb(255, 0, 0); };
  auto leftEdge = [&] {
    for (int x = 0; x < 100; ++x)
      if (red(x, 50)) return x;
    return -1;
  };
  draw(0);
  EXPECT_TRUE(red(50, 50));
  EXPECT_FALSE(red(5, 50));
  const int edge = leftEdge();
  EXPECT_NEAR(edge, 20, 1);
  // One pixel of view to the west: the area shows one pixel over.
  draw(-0.01);
  // Compared with the measured edge and not with a fixed 21, so the rounding allowed above cannot
  // upset it.
  EXPECT_EQ(leftEdge(), edge + 1);

  // Five bytes are enough to be taken for a map; a change in the first or the last of them, or a
  // shorter file, is refused.
  struct Case {
    QByteArray bytes;
    bool map;
  } cases[] = {{QByteArray::fromHex("420b00000a"), true},
               {QByteArray::fromHex("420b000009"), false},
               {QByteArray::fromHex("430b00000a"), false},
               {"abc", false}};
  for (const Case& c : cases) {
    ASSERT_TRUE(writeFile(file, c.bytes));
    EXPECT_EQ(Is_Program_Map_File(file), c.map) << c.bytes.toHex().toStdString();
  }
}

}  // namespace

namespace {

// The full redraw draws the project's areas and keeps them for the quick redraw, which
// shows them moved with a one-pixel drag.
TEST_F(Projects, QuickRedrawShowsTheAreasMovedWithTheDrag) {
  ASSERT_TRUE(Register_Map_Catalog(project("p", 1), false, false, true));
  ASSERT_EQ(LoadedMapCount, 1);
  AbsentWindow window;
  MapWithVectorMaps map;
  // With 128 pixels to one degree a pixel is 0.0078125 degree, a power of two that a float holds
  // exactly.
  QImage image(128, 128, QImage::Format_RGB32);
  render::Set_Window_Image(&image);
  render::MapSurface = render::Window_Surface();
  // The other layers are off, so that red pixels can come only from the area.
  ShowWaypoints = ShowTracks = ShowRoutes = ShowGrid = ShowScaleBar = 0;
  ShowMapImages = 0;
  WaypointCount = PointCount = 0;
  CoordinateFormat = QStringLiteral("dd.ddddd");
  SemiMajorAxis = 6378137;
  TrueGridOption = 0;
  ViewLonMin = 0, ViewLonMax = 1, ViewLatMin = 0, ViewLatMax = 1;
  auto clear = [&] {
    // Painting still pending would otherwise land on the freshly whitened image.
    render::Window_Surface()->flush();
    image.fill(Qt::white);
  };
  auto leftEdge = [&] {
    render::Window_Surface()->flush();
    for (int x = 0; x < 128; ++x)
      if (image.pixel(x, 64) == qRgb(255, 0, 0)) return x;
    return -1;
  };
  clear();
  render::Map_View().Redraw(render::RedrawKind::Full);
  const int edge = leftEdge();
  // The edge is expected near 0.2 * 128 = 25.6; -1 would mean that nothing red was drawn.
  ASSERT_GE(edge, 20);
  ASSERT_NE(CachedMetafile, 0);
  // The view as the full redraw left it, recorded before the shift below: the drag is the
  // difference between the two.
  PanStartLonMin = ViewLonMin;
  PanStartLatMax = ViewLatMax;
  PanStartLonSpan = ViewLonMax - ViewLonMin;
  PanStartLatSpan = ViewLatMax - ViewLatMin;
  // One pixel of the 128-pixel window, exactly.
  ViewLonMin -= 1.0f / 128;
  ViewLonMax -= 1.0f / 128;
  // Wipes the full redraw's picture, so the edge found next was painted by the quick one.
  clear();
  render::Map_View().Redraw(render::RedrawKind::Quick);
  EXPECT_EQ(leftEdge(), edge + 1);
  render::MapSurface = nullptr;
  render::Set_Window_Image(nullptr);
}

}  // namespace

namespace {

// Line width, greyscale and the output size factor reach the library before each drawing:
// the preview's picture over the printer's width (over 11904 without a printer), the
// printer's resolution over the screen's while printing, else 1.
TEST_F(Projects, DrawingHandsTheLibraryItsSystemVariables) {
  const QString file = dir.filePath("v.map");
  ASSERT_TRUE(writeFile(file, areaMap("V")));
  ASSERT_TRUE(Open_Vector_Map_File(file));
  QImage image(50, 50, QImage::Format_RGB32);
  render::PainterSurface surface(&image);
  render::MapSurface = &surface;
  FakeDesktop desktop;  // 96 dpi
  // Preview with a printer: 2976 / 5952 = 0.5, so 50. Without one the page width is ignored: 2976
  // / 11904 = 0.25, so 25. Printing: 600 / 96 dpi = 6.25, so 625. Neither: 100, whatever the
  // printer's resolution.
  struct Case {
    std::int16_t preview, printing, printer;
    double pictureWidth, pageWidth;
    int dpi;
    std::int32_t factor;  // system variable 12, hundredths
  } cases[] = {{0, 0, 0, 0, 0, 600, 100},          {-1, 0, -1, 2976, 5952, 600, 50},
               {-1, 0, 0, 2976, 5952, 600, 25},    {0, -1, -1, 0, 0, 600, 625}};
  for (const Case& c : cases) {
    PreviewDrawing = c.preview;
    PrintingInProgress = c.printing;
    PrinterAvailable = c.printer;
    PreviewPictureWidth = c.pictureWidth;
    PrinterPageWidth = c.pageWidth;
    PrinterDpiY = c.dpi;
    PrinterLineWidth = 3;
    MapGrayScale = 1;
    Draw_Vector_Maps();
    EXPECT_EQ(qlrlib::GetSystemVars(12), c.factor) << c.preview << c.printing << c.printer;
    EXPECT_EQ(qlrlib::GetSystemVars(9), 3);
    EXPECT_EQ(qlrlib::GetSystemVars(8), 1);
  }
  // SetUp does not reset these variables, so they are put back here for the cases that follow.
  PreviewDrawing = PrintingInProgress = 0;
  MapGrayScale = 0;
  PrinterLineWidth = 1;
  render::MapSurface = nullptr;
}

}  // namespace
