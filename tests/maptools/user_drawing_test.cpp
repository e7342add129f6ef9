// Drawing as a user does it: the real window on an X display (Xvfb), the tools chosen on
// the drawing toolbar and the gestures made with xdotool's pointer and keys. The parent
// test starts the display and runs this program again as the child that owns the window.

#include <QDir>
#include <QTest>
#include <QProcess>
#include <QStandardPaths>
#include <QToolButton>

#include "fixture.h"
#include "maptools/drawing.h"
#include "maptools/figures.h"
#include "render/map_view.h"
#include "support/wait_until.h"

namespace {

TEST(UserDrawingOnADisplay, LineRouteAndShapeThroughTheRealPointer) {
  if (!Have_Display_Tools()) GTEST_SKIP() << "Xvfb or xdotool missing";
  toolsApp();
  Run_Child_On_Xvfb("QLR_X11_DRAW_CHILD", "UserDrawChild.*");
}

class UserDrawChild : public MapToolsTest {
 protected:
  MainForm* f_ = nullptr;

  QPoint screen(double lon, double lat) {
    double px = 0, py = 0;
    maptools::Form_To_Pixel(lon, lat, px, py);
    return f_->Map->mapToGlobal(QPoint(int(px), int(py)));
  }
  void moveTo(double lon, double lat) {
    const QPoint p = screen(lon, lat);
    xdo({"mousemove", QString::number(p.x()), QString::number(p.y())});
    settle(40);
  }
  // Lets the pointer's events in for a while.
  void settle(int ms = 150) { QTest::qWait(ms); }
  void tool(const char* key) {
    const int p = f_->Toolbar4->positionOf(key);
    ASSERT_GT(p, 0) << key;
    f_->Toolbar4->button(p).widget->click();
    settle();
  }
  void undo() {
    xdo({"key", "ctrl+z"});
    settle();
  }
};

TEST_F(UserDrawChild, DrawAndUndo) {
  if (qEnvironmentVariableIsEmpty("QLR_X11_DRAW_CHILD")) GTEST_SKIP() << "runs as the child of UserDrawingOnADisplay";
  Doc::waypoint("West", -23.5, -46.7);
  Doc::waypoint("East", -23.5, -46.3);
  f_ = start();
  DrawRotate = 0;  // shapes are stored at the release, without the turning phase
  DrawOpenWindow = 0;
  f_->move(0, 0);
  f_->raise();
  f_->activateWindow();
  f_->Hide_Splash();
  settle();
  render::Map_View().Redraw(render::RedrawKind::Full);
  settle();

  // A line with the pencil, then undone.
  tool("bt_pencil");
  moveTo(-46.6, -23.3);
  xdo({"mousedown", "1"});
  moveTo(-46.5, -23.3);
  moveTo(-46.4, -23.3);
  xdo({"mouseup", "1"});
  ASSERT_TRUE(Wait_Until([] { return TrackCount == 1 && PointCount == 2; })) << "pencil line " << PointCount << " armed " << ToolArmed << " tool " << int(CurrentTool)
      << " messages " << dialogs_.shown().size() << " waypoints " << WaypointCount << " span " << ViewLonMax - ViewLonMin;
  undo();
  ASSERT_TRUE(Wait_Until([] { return TrackCount == 0 && PointCount == 0; })) << "undo of the line";

  // A route from one waypoint to the other.
  tool("bt_rota");
  moveTo(-46.7, -23.5);
  ASSERT_TRUE(Wait_Until([] { return WptUnder != 0; })) << "first stop";
  xdo({"mousedown", "1"});
  moveTo(-46.5, -23.5);
  moveTo(-46.3, -23.5);
  ASSERT_TRUE(Wait_Until([] { return WptUnder != 0; })) << "second stop";
  xdo({"mouseup", "1"});
  ASSERT_TRUE(Wait_Until([] { return PointCount == 2 && PointOwner[1] == RouteOwnerBase + 1; })) << "route";
  EXPECT_EQ(RouteStops[1].Name, "West");
  EXPECT_EQ(RouteStops[2].Name, "East");
  undo();
  ASSERT_TRUE(Wait_Until([] { return PointCount == 0; })) << "undo of the route";

  // A rectangle.
  tool("bt_rect");
  moveTo(-46.62, -23.62);
  xdo({"mousedown", "1"});
  moveTo(-46.5, -23.7);
  moveTo(-46.4, -23.8);
  xdo({"mouseup", "1"});
  ASSERT_TRUE(Wait_Until([] { return TrackCount == 1 && PointCount == 5; })) << "rectangle " << PointCount;
  undo();
  ASSERT_TRUE(Wait_Until([] { return PointCount == 0; })) << "undo of the rectangle";

}

}  // namespace
