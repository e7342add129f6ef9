// The map as a user meets it: the real window on an X display (Xvfb), driven by xdotool's
// pointer, wheel and keys. The parent test starts the display and runs this program again
// as the child that owns the window; the child saves its grabs when QLR_SHOTS names a folder.

#include <QCursor>
#include <QDir>
#include <QTest>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "fixture.h"
#include "maptools/figures.h"
#include "maptools/tip.h"
#include "render/map_view.h"
#include "support/wait_until.h"

namespace {

TEST(UserOnADisplay, GesturesThroughTheRealPointer) {
  if (!Have_Display_Tools()) GTEST_SKIP() << "Xvfb or xdotool missing";
  toolsApp();
  Run_Child_On_Xvfb("QLR_X11_CHILD", "UserChild.*");
}

class UserChild : public MapToolsTest {
 protected:
  QString window_;
  MainForm* f_ = nullptr;

  // Pixels of the map to the screen, and the pointer moved there.
  QPoint screen(double lon, double lat) {
    double px = 0, py = 0;
    maptools::Form_To_Pixel(lon, lat, px, py);
    return f_->Map->mapToGlobal(QPoint(int(px), int(py)));
  }
  void moveTo(double lon, double lat) {
    const QPoint p = screen(lon, lat);
    xdo({"mousemove", QString::number(p.x()), QString::number(p.y())});
  }
  // Lets the pointer's events in for a while.
  void settle() { QTest::qWait(150); }
  void grab(const char* name) {
    const QString dir = qEnvironmentVariable("QLR_SHOTS");
    if (!dir.isEmpty()) f_->grab().save(QDir(dir).filePath(QString::fromLatin1(name) + ".png"));
  }
};

TEST_F(UserChild, Gestures) {
  if (qEnvironmentVariableIsEmpty("QLR_X11_CHILD")) GTEST_SKIP() << "runs as the child of UserOnADisplay";
  HoverTipFlags = 1 | (1 << 2) | (1 << 3);
  WheelZoom = -1;
  Doc::track({{-23.5, -46.8}, {-23.5, -46.2}}, "Road");
  Doc::waypoint("Spring", -23.45, -46.5);
  f_ = start();
  f_->move(0, 0);
  f_->raise();
  f_->activateWindow();
  f_->Hide_Splash();  // the start-up picture would take the pointer's events
  settle();
  render::Map_View().Redraw(render::RedrawKind::Full);
  settle();
  // Over the track: the red highlight, then the tip half a second later.
  moveTo(-46.5, -23.5);
  const QPoint target = screen(-46.5, -23.5);
  ASSERT_TRUE(Wait_Until([] { return SegmentUnder != 0; })) << "no highlight at " << target.x() << "," << target.y()
                                                       << " pointer " << QCursor::pos().x() << "," << QCursor::pos().y()
                                                       << " visible " << VisiblePointCount;
  ASSERT_TRUE(Wait_Until([] { return Tip_Visible(); })) << "no tip";
  EXPECT_TRUE(Tip_State().text.startsWith("Road | T#=1"));
  grab("highlight-and-tip");
  // A click selects the segment and draws its marker.
  xdo({"click", "1"});
  ASSERT_TRUE(Wait_Until([] { return SelectedPointCount == 1; }));
  grab("marker");
  // Esc empties the selection.
  xdo({"key", "Escape"});
  ASSERT_TRUE(Wait_Until([] { return SelectedPointCount == 0; })) << "Esc";
  // A rectangle round the waypoint selects it.
  moveTo(-46.6, -23.4);
  settle();
  xdo({"mousedown", "1"});
  moveTo(-46.55, -23.43);
  moveTo(-46.4, -23.48);
  xdo({"mouseup", "1"});
  ASSERT_TRUE(Wait_Until([] { return SelectedWaypointCount == 1; })) << "rectangle";
  // Dragged by its symbol, the selected waypoint moves south by about a tenth of a degree.
  moveTo(-46.5, -23.45);
  ASSERT_TRUE(Wait_Until([] { return WptUnder != 0; })) << "waypoint under the pointer";
  xdo({"mousedown", "1"});
  moveTo(-46.5, -23.5);
  moveTo(-46.5, -23.55);
  xdo({"mouseup", "1"});
  ASSERT_TRUE(Wait_Until([] { return std::fabs(WaypointLat[1] + 23.55) < 0.02; })) << WaypointLat[1];
  // The wheel turned away from the user zooms in about the pointer.
  const float span = ViewLonMax - ViewLonMin;
  xdo({"click", "4"});
  ASSERT_TRUE(Wait_Until([span] { return ViewLonMax - ViewLonMin < span * 0.8f; })) << "wheel";
  grab("after-gestures");
}

}  // namespace
