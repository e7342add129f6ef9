// What a user sees while drawing: the real window on an X display (Xvfb), gestures made with
// xdotool, and the window's pixels taken from the X server during and after each drag. The
// rubber bands of the pencil and the continuous line follow the pointer and leave nothing
// behind, the drawn track shows at once, and the rectangle tool's outline and the zoom
// window's rectangle leave no trail of the ones before them.

#include <QTest>
#include <QProcess>
#include <QScreen>
#include <QToolButton>

#include "fixture.h"
#include "maptools/figures.h"
#include "render/redraw.h"
#include "render/map_view.h"
#include "support/wait_until.h"

namespace {

TEST(UserBandsOnADisplay, PencilBandTrackAndZoomRectangle) {
  if (!Have_Display_Tools()) GTEST_SKIP() << "Xvfb or xdotool missing";
  toolsApp();
  Run_Child_On_Xvfb("QLR_X11_BANDS_CHILD", "UserBandsChild.*");
}

class UserBandsChild : public MapToolsTest {
 protected:
  MainForm* f_ = nullptr;

  // Lets the pointer's events in for a while.
  void settle(int ms = 150) { QTest::qWait(ms); }
  // A map position as a pixel of the map widget.
  static QPoint pixel(double lon, double lat) {
    double px = 0, py = 0;
    maptools::Form_To_Pixel(lon, lat, px, py);
    return {int(std::lround(px)), int(std::lround(py))};
  }
  void moveTo(double lon, double lat) {
    const QPoint p = f_->Map->mapToGlobal(pixel(lon, lat));
    xdo({"mousemove", QString::number(p.x()), QString::number(p.y())});
    settle(60);
  }
  // The map area as the X server shows it.
  QImage shown() {
    settle(100);
    const QPoint origin = f_->Map->mapToGlobal(QPoint(0, 0));
    return f_->screen()->grabWindow(0, origin.x(), origin.y(), f_->Map->width(), f_->Map->height()).toImage();
  }
  // Of 17 places on the straight line between two map positions (ends left out), those
  // where a pixel within one of the place differs from the same pixel of another picture.
  static int changedAlong(const QImage& now, const QImage& before, QPointF a, QPointF b) {
    const QPoint p = pixel(a.x(), a.y()), q = pixel(b.x(), b.y());
    int changed = 0;
    for (int k = 2; k <= 18; ++k) {
      const QPoint at = p + (q - p) * k / 20;
      bool differs = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const QPoint n = at + QPoint(dx, dy);
          if (now.valid(n) && before.valid(n) && now.pixel(n) != before.pixel(n)) differs = true;
        }
      changed += differs;
    }
    return changed;
  }
  void tool(const char* key) {
    const int p = f_->Toolbar4->positionOf(key);
    ASSERT_GT(p, 0) << key;
    f_->Toolbar4->button(p).widget->click();
    settle();
  }
};

TEST_F(UserBandsChild, DragsOnTheRealWindow) {
  if (qEnvironmentVariableIsEmpty("QLR_X11_BANDS_CHILD")) GTEST_SKIP() << "runs as the child of UserBandsOnADisplay";
  MapBackColor = 0xC8E6C8;  // light green: no track colour and no band matches it
  ShowGrid = 0;
  ShowScaleBar = 0;
  f_ = start();
  recording_.reset();
  DrawOpenWindow = 0;
  DrawRotate = 0;  // shapes are stored at the release, without the turning phase
  f_->move(0, 0);
  f_->raise();
  f_->activateWindow();
  f_->Hide_Splash();
  settle();
  render::Map_View().Redraw(render::RedrawKind::Full);
  const QImage empty = shown();

  // The pencil: press at A, pass by B, stop at C. The band shows from A to C only.
  const QPointF a(-46.8, -23.35), b(-46.5, -23.25), c(-46.3, -23.6);
  tool("bt_pencil");
  moveTo(a.x(), a.y());
  xdo({"mousedown", "1"});
  moveTo((a.x() + b.x()) / 2, (a.y() + b.y()) / 2);
  moveTo(b.x(), b.y());
  moveTo(c.x(), c.y());
  const QImage during = shown();
  EXPECT_GE(changedAlong(during, empty, a, c), 15) << "the band from the press to the pointer";
  EXPECT_EQ(changedAlong(during, empty, a, b), 0) << "the band to an earlier pointer position is gone";
  // The map under the band is not touched: only what the window shows carries it.
  EXPECT_EQ(changedAlong(f_->Map->surface(), empty, a, c), 0) << "the band lies on the overlay";
  xdo({"mouseup", "1"});
  ASSERT_TRUE(Wait_Until([] { return TrackCount == 1 && PointCount == 2; })) << "the pencil's track";
  const QImage after = shown();
  EXPECT_GE(changedAlong(after, empty, a, c), 15) << "the new track shows at once";
  EXPECT_GE(changedAlong(f_->Map->surface(), empty, a, c), 15) << "the track is drawn on the map itself";
  EXPECT_EQ(f_->Map->shown(), f_->Map->surface()) << "no band is left over the map";

  xdo({"key", "ctrl+z"});
  ASSERT_TRUE(Wait_Until([] { return PointCount == 0; }));

  // The continuous line: a click at A, then the band follows the pointer past B to C; the
  // right button ends the line and takes the band away.
  const QImage undone = shown();
  tool("bt_line");
  moveTo(a.x(), a.y());
  xdo({"click", "1"});
  ASSERT_TRUE(Wait_Until([] { return ToolPointCount > 0; })) << "the line's first vertex";
  moveTo(b.x(), b.y());
  moveTo(c.x(), c.y());
  const QImage lineBand = shown();
  EXPECT_GE(changedAlong(lineBand, undone, a, c), 15) << "the line's band";
  EXPECT_EQ(changedAlong(lineBand, undone, a, b), 0) << "the line's earlier band is gone";
  xdo({"click", "3"});
  ASSERT_TRUE(Wait_Until([] { return ToolPointCount == 0; })) << "the line ended";
  EXPECT_EQ(changedAlong(shown(), undone, a, c), 0) << "no band is left";
  EXPECT_EQ(PointCount, 0);

  // The rectangle tool and the zoom window: press at P, drag through Q1 and Q2 to Q3. Only
  // the last outline shows.
  const QPointF p(-46.9, -23.25), q1(-46.7, -23.35), q2(-46.5, -23.5), q3(-46.3, -23.65);
  auto onlyTheLast = [&](const QImage& now, const QImage& clean, const char* what) {
    for (const QPointF& q : {q1, q2}) {
      // The right and bottom edges of an earlier outline, away from the last one's edges.
      EXPECT_EQ(changedAlong(now, clean, QPointF(q.x(), p.y() - 0.05), q), 0) << what << ": right edge at " << q.x();
      EXPECT_EQ(changedAlong(now, clean, QPointF(p.x() + 0.05, q.y()), q), 0) << what << ": bottom edge at " << q.y();
    }
    EXPECT_GE(changedAlong(now, clean, QPointF(q3.x(), p.y()), q3), 15) << what << ": the last right edge";
    EXPECT_GE(changedAlong(now, clean, QPointF(p.x(), q3.y()), q3), 15) << what << ": the last bottom edge";
  };
  tool("bt_rect");
  moveTo(p.x(), p.y());
  xdo({"mousedown", "1"});
  for (const QPointF& q : {q1, q2, q3}) moveTo(q.x(), q.y());
  onlyTheLast(shown(), undone, "rectangle");
  xdo({"mouseup", "1"});
  ASSERT_TRUE(Wait_Until([] { return TrackCount == 1 && PointCount == 5; })) << "the rectangle " << PointCount;
  EXPECT_EQ(f_->Map->shown(), f_->Map->surface()) << "no outline is left over the map";
  xdo({"key", "ctrl+z"});
  ASSERT_TRUE(Wait_Until([] { return PointCount == 0; }));
  tool("bt_seta");
  f_->Menu("lupa")->trigger();
  ASSERT_NE(MagnifyMode, 0);
  render::Map_View().Redraw(render::RedrawKind::Full);
  const QImage clean = shown();
  moveTo(p.x(), p.y());
  xdo({"mousedown", "1"});
  for (const QPointF& q : {q1, q2, q3}) moveTo(q.x(), q.y());
  onlyTheLast(shown(), clean, "zoom window");
  xdo({"mouseup", "1"});
  ASSERT_TRUE(Wait_Until([&] { return ViewLonMin > p.x() - 0.05 && ViewLonMax < q3.x() + 0.3; })) << "zoomed to the window";

  // A track drawn alone, away from any gesture (as after a dialog), reaches the screen.
  f_->Menu("lupa")->trigger();
  const QImage before = shown();
  const double w = ViewLonMin, e = ViewLonMax, s = ViewLatMin, n = ViewLatMax;
  const QPointF from(w + (e - w) * 0.2, s + (n - s) * 0.3), to(w + (e - w) * 0.8, s + (n - s) * 0.6);
  const std::int32_t track = Doc::track({{from.y(), from.x()}, {to.y(), to.x()}});
  Draw_One_Track(track);
  EXPECT_GE(changedAlong(shown(), before, from, to), 15) << "the track drawn alone";
}

}  // namespace
