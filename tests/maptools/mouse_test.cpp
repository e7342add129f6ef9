// Press, move and release on the map: rectangle selection inside and outside, click versus
// drag, the zoom window, the pan and its release, the click toggle and the double click.

#include "fixture.h"
#include "maptools/mouse.h"
#include "maptools/zoom.h"

namespace {

class Mouse : public MapToolsTest {
 protected:
  // The document: a track inside the rectangle, one crossing it, one hidden by its display
  // limit, a route inside; waypoints inside (listed as drawn or not), outside, without place.
  void build() {
    Doc::track({{-23.6, -46.6}, {-23.5, -46.5}}, "in");
    Doc::track({{-23.5, -46.5}, {-23.1, -46.1}}, "across");
    Doc::track({{-23.6, -46.6}, {-23.55, -46.55}}, "far");
    TrackDisplayLimit[3] = 5;
    ScaleLevel = 10;
    Doc::route({{-23.6, -46.5}, {-23.5, -46.6}});
    Doc::waypoint("in drawn", -23.5, -46.5);
    Doc::waypoint("in hidden", -23.55, -46.55);
    Doc::waypoint("out", -23.1, -46.1);
    Doc::waypoint("nowhere", -9999, -9999);
    VisibleWaypoints[1] = 1;
    VisibleWaypoints[2] = 3;
    VisibleWaypointCount = 2;
  }
  static void drag(std::int16_t button, std::int16_t shift, double x1, double y1, double x2, double y2) {
    Map_MouseDown(button, shift, x1, y1);
    Map_MouseMove(button, shift, (x1 + x2) / 2, (y1 + y2) / 2);
    Map_MouseMove(button, shift, x2, y2);
    Map_MouseUp(button, shift, x2, y2);
  }
  static std::vector<std::int32_t> points() {
    return std::vector<std::int32_t>(SelectedPoints.begin() + 1, SelectedPoints.begin() + 1 + SelectedPointCount);
  }
  static std::vector<std::int32_t> waypoints() {
    return std::vector<std::int32_t>(SelectedWaypoints.begin() + 1, SelectedWaypoints.begin() + 1 + SelectedWaypointCount);
  }
};

// A release the window does not act on (its toolbars are off while a receiver window is
// open) still ends the press, so that the zoom entries work again afterwards.
TEST_F(Mouse, EveryReleaseEndsThePress) {
  MainForm* form = start(true);
  form->Toolbar1->setEnabled(false);
  Map_MouseDown(1, 0, -46.5, -23.5);
  EXPECT_NE(MouseIsDown, 0);
  Map_MouseUp(1, 0, -46.5, -23.5);
  EXPECT_EQ(MouseIsDown, 0);
  form->Toolbar1->setEnabled(true);
  const float span = ViewLonMax - ViewLonMin;
  zi_Click();
  EXPECT_LT(ViewLonMax - ViewLonMin, span * 0.9f);
}

// "Expand Zone" is offered by the magnifier's pop-up of the View menu alone.
TEST_F(Mouse, OnlyTheMagnifiersPopupOffersExpandZone) {
  MainForm* form = start(true);
  QAction* expand = form->Menu("mnu_expandzone1");
  EXPECT_FALSE(expand->isVisible());
  QStringList popups;
  popup_->script = [&](QMenu* m, QPoint) { popups << m->objectName() + (expand->isVisible() ? " with" : " without"); };
  MagnifyMode = -1;
  Map_MouseDown(1, 0, -46.5, -23.5);
  Map_MouseUp(1, 0, -46.5, -23.5);
  MagnifyMode = 0;
  EXPECT_EQ(popups, QStringList{"mnuview with"});
  EXPECT_FALSE(expand->isVisible());
}

TEST_F(Mouse, RectangleSelectsInsideOrWithAModifierOutside) {
  start(true);
  build();
  struct Case {
    std::int16_t shift;
    std::vector<std::int32_t> points, waypoints;
  };
  const Case cases[] = {{0, {2, 8}, {1}}, {2, {4}, {3}}, {1, {4}, {3}}, {4, {4}, {3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shift);
    calls_.clear();
    drag(1, c.shift, -46.7, -23.4, -46.45, -23.65);  // dragged from north-west to south-east
    EXPECT_EQ(points(), c.points);
    EXPECT_EQ(waypoints(), c.waypoints);
    EXPECT_EQ(calls_, QStringList{"draw 0"});
    EXPECT_FLOAT_EQ(MouseDownLat, -23.65f) << "the corners end south-west / north-east";
    EXPECT_FLOAT_EQ(MouseLon, -46.45f);
    EXPECT_EQ(Invariants(), "");
  }
}

TEST_F(Mouse, ClickOrDragByTheTolerance) {
  start(true);
  build();
  // 1/50 of the latitude span (0.02) and 1/70 of the longitude span (about 0.0143).
  struct Case {
    double dlon, dlat;
    bool rectangle;
  };
  const Case cases[] = {{0.5, 0.019, false}, {0.013, 0.5, false}, {0.015, 0.021, true}, {0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dlon) + " " + std::to_string(c.dlat));
    Doc::selectWaypoints({3});
    drag(1, 0, -46.51, -23.51, -46.51 + c.dlon, -23.51 + c.dlat);
    // A click on empty ground empties the selection; a rectangle selects what it holds.
    EXPECT_EQ(waypoints(), c.rectangle ? std::vector<std::int32_t>{1} : std::vector<std::int32_t>{});
    EXPECT_EQ(calls_.filter("draw 0").size(), 1);
    calls_.clear();
  }
}

TEST_F(Mouse, ZoomWindowAndItsSmallestSize) {
  start(true);
  MagnifyMode = -1;
  drag(1, 0, -46.8, -23.8, -46.6, -23.5);
  EXPECT_FLOAT_EQ(ViewLonMin, -46.8f);
  EXPECT_FLOAT_EQ(ViewLonMax, -46.6f);
  EXPECT_FLOAT_EQ(ViewLatMin, -23.8f);
  EXPECT_FLOAT_EQ(ViewLatMax, -23.5f);
  // Less than 0.0005 degree high: a square of 0.0005 around its middle in that axis.
  ViewLonMin = -46.5f, ViewLonMax = -46.486f, ViewLatMin = -23.5f, ViewLatMax = -23.49f;
  drag(1, 0, -46.499, -23.499, -46.498, -23.49855);
  EXPECT_NEAR(ViewLatMax - ViewLatMin, 0.0005, 1e-5);
  EXPECT_NEAR((ViewLatMax + ViewLatMin) / 2, (-23.499 - 23.49855) / 2, 1e-5);
  EXPECT_NEAR(ViewLonMax - ViewLonMin, 0.001, 1e-5);
  // A click in the zoom-window mode opens the View menu, the next click only closes it.
  setView();
  calls_.clear();
  drag(1, 0, -46.5, -23.5, -46.5, -23.5);
  EXPECT_EQ(calls_.filter("popup").size(), 1);
  drag(1, 0, -46.5, -23.5, -46.5, -23.5);
  EXPECT_EQ(calls_.filter("popup").size(), 1);
  MagnifyMode = 0;
}

TEST_F(Mouse, PanMovesTheViewAndTheReleaseBringsItBack) {
  start(true);
  Map_MouseDown(2, 0, -46.5, -23.5);
  EXPECT_FLOAT_EQ(PanStartLonMin, -47);
  Map_MouseMove(2, 0, -46.4, -23.4);
  EXPECT_EQ(DragState, DragKind::Pan);
  EXPECT_NEAR(ViewLonMin, -47.1, 1e-5) << "the press point stays under the pointer";
  EXPECT_NEAR(ViewLatMax, -23.1, 1e-5);
  EXPECT_EQ(calls_.filter("draw 1").size(), 1);
  // Released far beyond the world: at most 45 per cent of the span lies beyond it.
  ViewLatMin = -95.5f, ViewLatMax = -94.5f;
  ViewLonMin = 180.8f, ViewLonMax = 181.8f;
  Map_MouseUp(2, 0, -46.4, -23.4);
  EXPECT_NEAR(ViewLatMin, -90.45, 1e-4);
  EXPECT_NEAR(ViewLatMax, -89.45, 1e-4);
  EXPECT_NEAR(ViewLonMax, 180.45, 1e-4);
  EXPECT_NEAR(ViewLonMin, 179.45, 1e-4);
  EXPECT_EQ(DragState, DragKind::None);
  EXPECT_EQ(MouseIsDown, 0);
}

TEST_F(Mouse, ClickTogglesTheSegmentAndDoubleClickTakesTheTrack) {
  start(true);
  Doc::track({{-23.6, -46.6}, {-23.5, -46.5}, {-23.4, -46.4}, {-23.3, -46.3}}, "A");
  Doc::track({{-23.2, -46.2}, {-23.1, -46.1}}, "B");
  Doc::selectPoints({6, 3});
  SegmentUnder = -1;
  UnderIndex = 3;
  Map_MouseDown(1, 0, -46.45, -23.45);
  Map_MouseUp(1, 0, -46.45, -23.45);
  EXPECT_EQ(points(), std::vector<std::int32_t>({6}));
  SegmentUnder = -1;
  Map_MouseDown(1, 0, -46.45, -23.45);
  Map_MouseUp(1, 0, -46.45, -23.45);
  EXPECT_EQ(points(), std::vector<std::int32_t>({6, 3}));
  // The double click replaces the track's own segments by all of them.
  SegmentUnder = -1;
  Map_DblClick();
  EXPECT_EQ(points(), std::vector<std::int32_t>({6, 2, 3, 4}));
  EXPECT_EQ(Invariants(), "");
}

}  // namespace
