// Vector map projects and geocoded pictures opened through the dispatcher behind the real
// main window, offscreen: the project joins the search bar's map list and is chosen there.

#include "window_fixture.h"

#include "commands/commands.h"
#include "formats/importfile.h"
#include "mainwindow/keyedtoolbar.h"
#include "mainwindow/mainform.h"
#include "core/data.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "files/open_dispatch.h"
#include "tests/geodesy/vectormap/map_writer.h"
#include "vectormaps/projects.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>

namespace {

// Each test writes its input files to disk, builds the main form, opens a file through
// Open_Data_File and checks the global map or image state along with the form's controls. Answers
// to dialogs are set up before the open that needs them. The map catalog and its count are globals
// that outlive a test, so TearDown resets them once the form is gone.
class MapsWindow : public WindowTest {
 protected:
  void TearDown() override {
    delete MainFormRef;
    char empty[] = "";
    qlrlib::LoadBackMapCatalog(empty);
    LoadedMapCount = 0;
    WindowTest::TearDown();
  }
};

TEST_F(MapsWindow, CatalogOpensAsAProjectChosenFromTheMapList) {
  using namespace testmap;
  WMap m;
  m.pens = {WPen{1, 0x0000FF}};
  WLayer l;
  l.lines.push_back(polyline({{units(0.1), units(0.5)}, {units(0.9), units(0.5)}}, 0, {}, 255));
  m.layers.push_back(l);
  const QByteArray map = buildMap(m);
  ASSERT_TRUE(writeFile(path("roads.map"), map));
  // The catalog entry is made from the map's finished bytes, so the map is built first and the
  // same bytes go to disk.
  ASSERT_TRUE(writeFile(path("Index.pjc"), buildCatalog({entryFor("roads", map)})));

  MainForm* form = Create_Program_Window();
  Show_Main_Form();
  settle();
  ASSERT_EQ(form->Combo2->count(), 1);  // no project yet
  dialogs.Answer_Input(QStringLiteral("Roads"));
  Open_Data_File(OpenRequest{{path("Index.pjc")}, true}, true);
  settle();
  EXPECT_EQ(MapProjectCount, 1);
  EXPECT_EQ(CurrentMapProject, 1);
  EXPECT_EQ(LoadedMapCount, 1);
  ASSERT_EQ(form->Combo2->count(), 2);
  EXPECT_EQ(form->Combo2->itemText(1), "Roads");
  EXPECT_EQ(form->Combo2->currentIndex(), 1);
  // The list's first entry: no project.
  form->Combo2->setCurrentIndex(0);
  // The handler works from the index just set: entry 0 clears the current project and unloads its
  // map.
  Combo2_Click();
  EXPECT_EQ(CurrentMapProject, 0);
  EXPECT_EQ(LoadedMapCount, 0);
  form->Combo2->setCurrentIndex(1);
  Combo2_Click();
  EXPECT_EQ(LoadedMapCount, 1);
}

TEST_F(MapsWindow, GeocodedPictureOpensUnderTheData) {
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(path("scan.jpg"), "jpg"));
  QFile world(path("scan.jgw"));
  ASSERT_TRUE(world.open(QIODevice::WriteOnly));
  // World file order: pixel width, two rotation terms, negative pixel height, then the centre of
  // the upper-left pixel.
  world.write("0.05\n0\n0\n-0.05\n-45.025\n-22.025\n");
  world.close();
  dialogs.Drive_Windows_Of<importfile>([](importfile& w) { w.Command1_Click(); });
  MainForm* form = Create_Program_Window();
  Show_Main_Form();
  settle();
  Open_Data_File(OpenRequest{{path("scan.jpg")}, true}, true);
  settle();
  ASSERT_EQ(ImageCount, 1) << messages().join(" | ").toStdString();
  // The edge lies half a pixel out from that centre: -45.025 - 0.025 = -45.05, and -22.025 + 0.025
  // = -22.
  EXPECT_NEAR(ImageWest[1], -45.05, 1e-5);
  EXPECT_NEAR(ImageNorth[1], -22.0, 1e-5);
  // 20 rows of 0.05 degrees give 1, and 40 columns give 2.
  EXPECT_NEAR(ImageHeight[1], 1, 1e-5);
  EXPECT_NEAR(ImageWidth[1], 2, 1e-5);
  EXPECT_TRUE(ShowMapImages);
  EXPECT_TRUE(form->Toolbar3->value(29));  // the image tools are on
}

}  // namespace
