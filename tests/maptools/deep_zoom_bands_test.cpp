// The rubber bands at the deepest zoom, on the real window offscreen: a pixel there is far
// less than the step of a Single longitude, so a band erased from the rounded pointer would
// leave a trail of every band before it. Only the last band may show, and a band taken away
// leaves the picture as it was.

#include <cmath>

#include "fixture.h"
#include "maptools/figures.h"
#include "maptools/mouse.h"
#include "maptools/tools.h"
#include "maptools/window.h"

namespace {

class DeepZoomBands : public MapToolsTest {
 protected:
  MainForm* form = nullptr;

  void SetUp() override {
    MapToolsTest::SetUp();
    form = start(false);
    form->Map->setFixedSize(700, 500);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    // About 50 metres across 700 pixels, where a Single longitude steps by some 6 pixels.
    ViewLonMin = -86.9652f;
    ViewLonMax = -86.9647f;
    ViewLatMin = 36.0890f;
    ViewLatMax = 36.0894f;
    render::Map_View().Redraw(render::RedrawKind::Full);
    SnapMode = 0;
    MagnifyMode = 0;
    ToolArmed = 0;
  }

  // A map position of a pixel, between the positions a Single can hold.
  static QPointF at(double px, double py) {
    double x = 0, y = 0;
    maptools::Pixel_To_Form(px, py, x, y);
    return {x, y};
  }
  static QPointF pixel(QPointF p) {
    double px = 0, py = 0;
    maptools::Form_To_Pixel(p.x(), p.y(), px, py);
    return {px, py};
  }
  static double distance(QPointF p, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double len2 = d.x() * d.x() + d.y() * d.y();
    double t = len2 > 0 ? ((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF q = a + t * d - p;
    return std::sqrt(q.x() * q.x() + q.y() * q.y());
  }
  // Pixels changed from the clean picture, and those of them off the given segments.
  struct Changes {
    int changed = 0, stray = 0;
  };
  Changes changes(const QImage& clean, const std::vector<std::pair<QPointF, QPointF>>& segments) const {
    const QImage now = form->Map->shown();
    Changes c;
    for (int y = 0; y < now.height(); ++y)
      for (int x = 0; x < now.width(); ++x) {
        if (now.pixel(x, y) == clean.pixel(x, y)) continue;
        ++c.changed;
        double nearest = 1e9;
        for (const auto& [a, b] : segments) nearest = std::min(nearest, distance(QPointF(x, y), pixel(a), pixel(b)));
        if (nearest > 1.5) ++c.stray;
      }
    return c;
  }
  static std::vector<std::pair<QPointF, QPointF>> box(QPointF a, QPointF b) {
    const QPointF c(b.x(), a.y()), d(a.x(), b.y());
    return {{a, c}, {c, b}, {b, d}, {d, a}};
  }
  // Five pointer positions on the way from the press, none of them a Single position.
  static std::vector<QPointF> path(double px, double py) {
    std::vector<QPointF> out;
    for (int k = 1; k <= 5; ++k) out.push_back(at(px + k * 9.37, py + k * 6.71));
    return out;
  }
};

TEST_F(DeepZoomBands, ZoomWindowShowsOnlyItsLastRectangle) {
  const QImage clean = form->Map->shown();
  MagnifyMode = -1;
  const QPointF press = at(200.43, 150.29);
  Map_MouseDown(1, 0, press.x(), press.y());
  for (const QPointF& p : path(200.43, 150.29)) Map_MouseMove(1, 0, p.x(), p.y());
  const Changes during = changes(clean, box(press, path(200.43, 150.29).back()));
  EXPECT_GT(during.changed, 100) << "the rectangle shows";
  EXPECT_EQ(during.stray, 0) << "pixels left by earlier rectangles";
  // Back near the press and released there: a click, and the rectangle goes.
  const QPointF near = at(203.61, 152.17);
  Map_MouseMove(1, 0, near.x(), near.y());
  EXPECT_EQ(changes(clean, box(press, near)).stray, 0);
  Map_MouseUp(1, 0, near.x(), near.y());
  EXPECT_EQ(changes(clean, {}).changed, 0) << "the click leaves no rectangle";
  MagnifyMode = 0;
}

TEST_F(DeepZoomBands, PencilAndLineShowOnlyTheirLastBand) {
  ToolArmed = -1;
  for (const std::uint8_t tool : {std::uint8_t(0), std::uint8_t(1)}) {
    SCOPED_TRACE(tool == 0 ? "pencil" : "continuous line");
    render::Map_View().Redraw(render::RedrawKind::Full);
    const QImage clean = form->Map->shown();
    CurrentTool = Tool(tool);
    const QPointF press = at(300.21, 250.83);
    Map_MouseDown(1, 0, press.x(), press.y());
    if (tool == 1) Map_MouseUp(1, 0, press.x(), press.y());
    const std::int16_t button = tool == 0 ? 1 : 0;
    for (const QPointF& p : path(300.21, 250.83)) Map_MouseMove(button, 0, p.x(), p.y());
    const Changes during = changes(clean, {{press, path(300.21, 250.83).back()}});
    EXPECT_GT(during.changed, 30) << "the band shows";
    EXPECT_EQ(during.stray, 0) << "pixels left by earlier bands, or a band off the press";
    const QPointF end = path(300.21, 250.83).back();
    if (tool == 1) {
      // The right button, where the pointer stopped, ends the line and takes its band away.
      Map_MouseDown(2, 0, end.x(), end.y());
      Map_MouseUp(2, 0, end.x(), end.y());
      EXPECT_EQ(ToolPointCount, 0);
      EXPECT_EQ(changes(clean, {}).changed, 0) << "the ended line leaves no band";
    } else {
      Map_MouseUp(1, 0, end.x(), end.y());
    }
  }
  ToolArmed = 0;
}

}  // namespace
