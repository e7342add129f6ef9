// The map drawn in the real main window, offscreen: the redraw seam paints the window's map
// area, fills the read-outs and reacts to the View-menu switches.

#include <QAction>
#include <QLabel>
#include <QTemporaryDir>

#include "doc_fixture.h"
#include "mainwindow/mainform.h"
#include "mainwindow/seams.h"
#include "platform/app/registry.h"
#include "settings/services.h"

namespace {

class Window : public ::testing::Test {
 protected:
  QTemporaryDir config_, home_;
  void SetUp() override {
    Ensure_App();
    qputenv("QLR_CONFIG_DIR", config_.path().toUtf8());
    qputenv("QLR_HOME", home_.path().toUtf8());
    registry::closeAll();
    settings::resetServices();
    Load_Language();
    Load_Settings();
    Reset_Services();
    WaypointCount = PointCount = TrackCount = 0;
    Reset_Data_Arrays();
    Create_Default_Styles();
    CoordinateFormat = QStringLiteral("dd.ddddd");
    DefaultFontName = QStringLiteral("DejaVu Sans");
  }
  void TearDown() override {
    render::Set_Window_Image(nullptr);
    render::MapSurface = nullptr;
    delete MainFormRef;
    settings::resetServices();
  }
};

TEST_F(Window, RedrawPaintsTheMapAreaAndTheReadouts) {
  auto* form = new MainForm();
  form->resize(900, 700);
  form->show();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  MapBackColor = Rgb(255, 255, 255);
  RenderDoc::Add_Track({{0.5, 0.0}, {0.5, 1.0}}, 2, Rgb(255, 0, 0), "Road");
  RenderDoc::Add_Wpt("Spring", 0.3, 0.3);
  ViewLatMin = 0; ViewLatMax = 1; ViewLonMin = 0; ViewLonMax = 1;
  ShowTracks = ShowWaypoints = -1;
  form->Descongela();
  const QImage& img = form->Map->surface();
  ASSERT_FALSE(img.isNull());
  // The track runs across the middle of the map, whatever the fitted latitude span.
  const int y = int(std::floor((ViewLatMax - 0.5) / (ViewLatMax - ViewLatMin) * img.height()));
  bool red = false;
  for (int dy = -2; dy <= 2; ++dy) red = red || img.pixel(img.width() / 2, y + dy) == qRgb(255, 0, 0);
  EXPECT_TRUE(red);
  EXPECT_EQ(img.pixel(img.width() / 2, 2), qRgb(255, 255, 255));
  EXPECT_EQ(form->Panels[6]->text(), "1 Wpts");
  EXPECT_EQ(form->Panels[8]->text(), "2 Points");
  EXPECT_EQ(form->Panels[1]->text(), "dd.ddddd");
  EXPECT_EQ(VisibleWaypointCount, 1);
  // Hiding the tracks from the View menu redraws without them.
  Services().command(QStringLiteral("vtrack"));
  EXPECT_EQ(ShowTracks, 0);
  bool still = false;
  for (int dy = -2; dy <= 2; ++dy) still = still || img.pixel(img.width() / 2, y + dy) == qRgb(255, 0, 0);
  EXPECT_FALSE(still);
  EXPECT_FALSE(form->Menu(QStringLiteral("vtrack"))->isChecked());
}

}  // namespace
