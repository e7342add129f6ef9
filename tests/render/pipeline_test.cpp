// The grid as the redraw draws it on the window's image: after the scale bar, on full and
// quick redraws alike, and not at all with the grid switched off.

#include "grid_fixture.h"

#include "core/data.h"
#include "core/program_state.h"
#include "render/map_view.h"
#include "render/redraw.h"

namespace {

class GridInRedraw : public GridTest {
 protected:
  QImage image{900, 600, QImage::Format_RGB32};

  void SetUp() override {
    GridTest::SetUp();
    map->windowSurface.reset();  // the real window test
    WaypointCount = PointCount = TrackCount = 0;
    ShowScaleBar = 0;
    TrueGridOption = 0;
    ZoneExtrapolation = 10;
    SemiMajorAxis = 6378137;
    InverseFlattening = 298.257223563;
    MapBackColor = Rgb(255, 255, 255);
    image.fill(Qt::white);
    render::Set_Window_Image(&image);
    render::MapSurface = render::Window_Surface();
  }
  void TearDown() override {
    render::Set_Window_Image(nullptr);
    render::MapSurface = nullptr;
    ShowGrid = 0;
    GridTest::TearDown();
  }
  int Count(QRgb c) {
    render::Window_Surface()->flush();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == c;
    return n;
  }
};

TEST_F(GridInRedraw, FullAndQuickRedrawsDrawTheGridOnTheWindow) {
  ShowGrid = -1;
  ViewLatMin = 40; ViewLatMax = 44; ViewLonMin = 4; ViewLonMax = 8;
  render::Map_View().Redraw(render::RedrawKind::Full);
  image.save(QStringLiteral(QLR_BIN_DIR "/../grid-pictures/redraw.png"));
  EXPECT_GT(Count(qRgb(0, 0, 255)), 1000);  // the metric grid
  EXPECT_GT(Count(qRgb(255, 0, 0)), 100);   // the boundary at 6 degrees
  image.fill(Qt::white);
  Draw(1);
  // Outside grid mode a quick redraw keeps the zone lines and leaves the metric grid out.
  EXPECT_LT(Count(qRgb(0, 0, 255)), 50);
  EXPECT_GT(Count(qRgb(255, 0, 0)), 100);
}

TEST_F(GridInRedraw, NothingWithTheGridSwitchedOff) {
  ShowGrid = 0;
  ViewLatMin = 40; ViewLatMax = 44; ViewLonMin = 4; ViewLonMax = 8;
  render::Map_View().Redraw(render::RedrawKind::Full);
  EXPECT_EQ(Count(qRgb(0, 0, 255)), 0);
  EXPECT_EQ(Count(qRgb(255, 0, 0)), 0);
}

}  // namespace
