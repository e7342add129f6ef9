// Dragging the selection and the marker of a clicked segment.

#include "fixture.h"
#include <QLabel>

#include "maptools/drag.h"
#include "render/map_view.h"

namespace {

// Checks the drag of a selection from preview to commit: which elements a preview thins out, how a
// release moves points and waypoints and is undone, and how a preview is drawn over the map and
// taken away. The tests set the press and pointer positions, the selection and the drag state in
// globals, then call the drag functions directly, so each test must set the state its call reads.
class Drag : public MapToolsTest {};

TEST_F(Drag, PreviewStrides) {
  // 120 waypoints are taken at every second index, 1, 3 up to 119, which makes 60; 50 are all
  // kept.
  const auto w = Drag_Preview_Waypoints(120);
  ASSERT_EQ(w.size(), 60u);
  EXPECT_EQ(w[0], 1);
  EXPECT_EQ(w[1], 3);
  EXPECT_EQ(w.back(), 119);
  EXPECT_EQ(Drag_Preview_Waypoints(50).size(), 50u);
  const auto s = Drag_Preview_Segments(1000, 20);
  std::vector<std::int32_t> expected;
  for (int k = 1; k <= 100; ++k) expected.push_back(k);
  for (int k = 111; k <= 991; k += 10) expected.push_back(k);
  EXPECT_EQ(s, expected);
  const auto end = Drag_Preview_Segments(1000, 990);
  EXPECT_EQ(end.back(), 1000);
  // 901 is also a step of ten from 1 (1 + 90 × 10), so it could be listed twice; a segment drawn
  // twice would cancel itself in the preview.
  EXPECT_EQ(std::count(end.begin(), end.end(), 901), 1);
  EXPECT_EQ(Drag_Preview_Segments(80, 5).size(), 80u);
}

TEST_F(Drag, ApplyMovesEveryPointOnceAndUndoRestores) {
  start(true);
  Doc::track({{-23.5, -46.5}, {-23.5, -46.4}, {-23.5, -46.3}, {-23.5, -46.2}}, "A");
  Doc::waypoint("W", -23.4, -46.4);
  Doc::waypoint("Nowhere", -9999, -9999);
  Doc::waypoint("East", -23.4, 179.95);
  // A selected point stands for the segment that ends at it: 2 and 3 select segments 1-2 and 2-3,
  // so points 1 to 3 move and point 4 stays.
  Doc::selectPoints({2, 3});
  Doc::selectWaypoints({1, 2, 3});
  const std::vector<double> lat(PointLat.begin(), PointLat.begin() + 6), lon(PointLon.begin(), PointLon.begin() + 6);
  MouseDownLon = -46.45f, MouseDownLat = -23.45f;
  MouseLon = -46.35f, MouseLat = -23.55f;
  DataModified = 0;
  DragState = DragKind::Selection;
  // The release takes its shift from the press and pointer globals, here about +0.1 and -0.1
  // degrees, not from the zeros passed in.
  Drag_Selection(0, 0, MouseEvent::Release);
  // The difference is taken from the stored floats, as near 46 degrees their steps of about
  // 0.000004 are far coarser than the 1e-9 tolerance.
  const double dlon = double(MouseLon) - MouseDownLon, dlat = double(MouseLat) - MouseDownLat;
  for (int i = 1; i <= 3; ++i) {
    EXPECT_NEAR(PointLon[size_t(i)], lon[size_t(i)] + dlon, 1e-9) << i;  // point 2 is shared: moved once
    EXPECT_NEAR(PointLat[size_t(i)], lat[size_t(i)] + dlat, 1e-9) << i;
  }
  EXPECT_EQ(PointLon[4], -46.2);
  EXPECT_NEAR(WaypointLon[1], -46.4 + dlon, 1e-9);
  EXPECT_EQ(WaypointLat[2], -9999) << "a waypoint without a position keeps its mark";
  EXPECT_EQ(WaypointLon[3], 180) << "clamped at 180";
  EXPECT_EQ(DataModified, -1);
  EXPECT_EQ(calls_, QStringList{"draw 0"});
  EXPECT_EQ(Invariants(), "");
  Undo_Last_Edit();
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(PointLon[size_t(i)], lon[size_t(i)]);
    EXPECT_EQ(PointLat[size_t(i)], lat[size_t(i)]);
  }
  EXPECT_EQ(WaypointLon[1], -46.4);
  EXPECT_EQ(WaypointLon[3], 179.95);
}

TEST_F(Drag, PreviewDrawnTwiceLeavesThePictureAsItWas) {
  MainForm* f = start();
  Doc::track({{-23.5, -46.8}, {-23.4, -46.6}, {-23.6, -46.4}}, "A");
  Doc::waypoint("W", -23.45, -46.5);
  Doc::selectPoints({2, 3});
  Doc::selectWaypoints({1});
  render::Map_View().Redraw(render::RedrawKind::Full);
  const QImage before = f->Map->shown(), map = f->Map->surface().copy();
  MouseDownLon = -46.5f, MouseDownLat = -23.5f;
  MouseLon = MouseDownLon, MouseLat = MouseDownLat;
  DragPointSlot = 1;
  DragState = DragKind::None;
  Drag_Selection(-46.45f, -23.52f, MouseEvent::Move);
  EXPECT_EQ(DragState, DragKind::Selection);
  EXPECT_NE(f->Map->shown(), before);
  EXPECT_EQ(f->Map->surface(), map) << "the preview lies over the map, not on it";
  EXPECT_TRUE(f->Panels[2]->text().startsWith("DX= "));
  // With the state back at None the same move draws the same preview again, and the second drawing
  // cancels the first.
  DragState = DragKind::None;
  Drag_Selection(-46.45f, -23.52f, MouseEvent::Move);
  EXPECT_EQ(f->Map->shown(), before);
}

TEST_F(Drag, CoverColourAndMarkers) {
  struct Case {
    std::int64_t c1, c2, c3, expected;
  };
  // Two equal colours win, and three different ones give the fallback 9. A pair of -1 yields to a
  // third value only in last place: -1, -1, 5 gives 5, but 5, -1, -1 gives 9.
  const Case cases[] = {{1, 2, 2, 2}, {3, 3, 4, 3}, {1, 2, 3, 9}, {-1, -1, -1, 9}, {-1, -1, 5, 5}, {5, -1, -1, 9}};
  for (const Case& c : cases) EXPECT_EQ(Cover_Colour(c.c1, c.c2, c.c3, 9), c.expected);
  MainForm* f = start();
  Doc::track({{-23.5, -46.8}, {-23.5, -46.2}, {-20, -40}}, "A");
  render::Map_View().Redraw(render::RedrawKind::Full);
  const QImage before = f->Map->surface().copy();
  Mark_Point_Selection(-1, 3);  // its segment leaves the view: clipped, a marker at the visible middle
  // Indexes 0 and 99 lie outside the three points and must be tolerated.
  Mark_Point_Selection(-1, 0);
  Mark_Point_Selection(-1, 99);
  // A hit on segment 1-2 is set up so that its clearing shows: 999 is no longitude and marks the
  // segment as empty.
  SegmentUnder = -1;
  HitSegment = {-46.8f, -23.5f, -46.2f, -23.5f};
  Mark_Point_Selection(-1, 2);
  EXPECT_EQ(HitSegment[0], 999);
  EXPECT_EQ(SegmentUnder, 0);
  EXPECT_NE(f->Map->surface(), before);
}

}  // namespace
