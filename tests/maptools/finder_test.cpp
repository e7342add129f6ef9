// The element under the pointer: the segment test and the segment angle, snapping to
// vertices and points of segments, the highlight, waypoints and lists that do not match the
// data.

#include "fixture.h"
#include "maptools/finder.h"
#include "maptools/markers.h"
#include "render/map_view.h"

namespace {

class Finder : public MapToolsTest {};

TEST_F(Finder, PointToSegmentTable) {
  // The view's latitude span is 1: the segment tolerance is 1/70.
  const double T = 1.0 / 70;
  struct Case {
    const char* what;
    double px, py, x1, y1, x2, y2;
    bool on;
    double fx, fy;
  };
  const Case cases[] = {
      {"vertical", 0.005, 0.5, 0, 0, 1e-14, 1, true, 0, 0.5},
      {"vertical, too far", T * 1.01, 0.5, 0, 0, 0, 1, false, 0, 0.5},
      {"horizontal", 0.5, 0.01, 0, 0, 1, 0, true, 0.5, 0},
      {"oblique", 0.5, 0.5 + 0.005, 0, 0, 1, 1, true, 0.5025, 0.5025},
      {"oblique beyond the far end", 1.5, 1.5, 0, 0, 1, 1, false, 1.5, 1.5},
      {"a short segment, the foot just beyond its end", 0.004, 0.0, 0, 0, 0.002, 0, true, 0.004, 0},
      {"a long segment, the foot beyond its end", 0.6, 0.0, 0, 0, 0.5, 0, false, 0.6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double fx = -1, fy = -1;
    EXPECT_EQ(Dist_Point_Segment(c.px, c.py, c.x1, c.y1, c.x2, c.y2, fx, fy), c.on);
    EXPECT_NEAR(fx, c.fx, 1e-9);
    EXPECT_NEAR(fy, c.fy, 1e-9);
  }
}

TEST_F(Finder, SegmentAngleTable) {
  Doc::track({{0, 0}, {1, 1}});         // north-east
  Doc::track({{1, 1}, {0, 0}});         // the same going back
  Doc::track({{0, 0}, {1, 0}});         // north
  Doc::track({{1, 0}, {0, 0}});         // south
  Doc::track({{0, 0}, {0, 0}});         // no length
  Doc::track({{0, 0}, {0, 1}});         // east
  Doc::track({{0, 1}, {0, 0}});         // west
  EXPECT_EQ(Segment_Angle(2), 450);
  EXPECT_EQ(Segment_Angle(4), 450);
  EXPECT_EQ(Segment_Angle(6), 900);
  EXPECT_EQ(Segment_Angle(8), -900);
  EXPECT_EQ(Segment_Angle(10), 0);
  EXPECT_EQ(Segment_Angle(12), 0);
  EXPECT_EQ(Segment_Angle(14), 0);
  EXPECT_EQ(Segment_Angle(0), 0);
  EXPECT_EQ(Segment_Angle(99), 0);
}

// A longitude span of 0.78125 degree makes the vertex tolerance (2^-7)^2, exact in binary.
TEST_F(Finder, SnapsOfAnArmedTool) {
  start(true);
  ViewLonMin = -46.875f;
  ViewLonMax = -46.09375f;
  Doc::track({{-23.5, -46.5}, {-23.5, -46.25}, {-23.5, -46.125}}, "A");
  Doc::route({{-23.25, -46.5}, {-23.25, -46.25}});
  for (std::int32_t p : {2, 3, 5}) VisiblePoints[size_t(++VisiblePointCount)] = p;
  ToolArmed = -1;
  CurrentTool = Tool::Pencil;
  auto at = [](std::int16_t shift, double lon, double lat) { Find_Element(shift, float(lon), float(lat), lon, lat); };
  at(0, -46.25, -23.4921875);  // exactly at the tolerance: taken
  EXPECT_EQ(PointUnder, -1);
  EXPECT_EQ(UnderIndex, 2);
  EXPECT_EQ(UnderKind, SnapKind::TrackVertex);
  at(0, -46.255, -23.5);  // held while within it
  EXPECT_EQ(PointUnder, -1);
  at(0, -46.4, -23.4);
  EXPECT_EQ(PointUnder, 0);
  at(0, -46.5, -23.5);  // the first point of a track, through its second point's entry
  EXPECT_EQ(UnderIndex, 1);
  at(0, -46.4, -23.4);
  at(0, -46.25, -23.25);  // a route point without Shift: not taken
  EXPECT_EQ(PointUnder, 0);
  EXPECT_EQ(UnderIndex, 0);
  at(1, -46.25, -23.25);
  EXPECT_EQ(PointUnder, -1);
  EXPECT_EQ(UnderIndex, 5);
  EXPECT_EQ(UnderKind, SnapKind::RouteVertex);
  at(1, -46.4, -23.4);
  EXPECT_EQ(PointUnder, 0);
  // A point inside a segment with "Detect points in segments", released at 1/200 of the span.
  DrawSnap = -1;
  at(0, -46.1875, -23.503);
  EXPECT_EQ(UnderKind, SnapKind::SegmentPoint);
  EXPECT_EQ(UnderIndex, 3);
  EXPECT_NEAR(SnapLat, -23.5, 1e-9);
  EXPECT_NEAR(SnapLon, -46.1875, 1e-6);
  at(0, -46.1875, -23.5035);
  EXPECT_EQ(PointUnder, -1);
  at(0, -46.1875, -23.5045);
  EXPECT_EQ(PointUnder, 0);
  DrawSnap = 0;
  // After points went and before the next redraw only a search with Shift runs; a stale
  // entry past the points is passed over.
  VisiblePointCount = PointCount + 1;
  VisiblePoints[size_t(VisiblePointCount)] = PointCount + 40;
  at(0, -46.25, -23.5);
  EXPECT_EQ(PointUnder, 0);
  at(1, -46.5, -23.25);
  EXPECT_EQ(PointUnder, -1);
  EXPECT_EQ(UnderIndex, 4);
  EXPECT_EQ(Invariants(), "");
}

TEST_F(Finder, HighlightComesAndGoesWithoutATrace) {
  MainForm* f = start();
  Doc::track({{-23.5, -46.8}, {-23.5, -46.2}}, "A");
  render::Map_View().Redraw(render::RedrawKind::Full);
  ASSERT_GE(VisiblePointCount, 1);
  const QImage before = f->Map->shown(), map = f->Map->surface().copy();
  Find_Element(0, -46.5f, -23.505f, -46.5, -23.505);
  EXPECT_EQ(SegmentUnder, -1);
  EXPECT_EQ(UnderIndex, 2);
  EXPECT_FLOAT_EQ(HitSegment[0], -46.8f);
  EXPECT_NE(f->Map->shown(), before) << "the red line is drawn";
  EXPECT_EQ(f->Map->surface(), map) << "over the map, not on it";
  Find_Element(0, -46.5f, -23.3f, -46.5, -23.3);
  EXPECT_EQ(SegmentUnder, 0);
  EXPECT_EQ(HitSegment[0], 0);
  EXPECT_EQ(f->Map->shown(), before) << "drawn twice, nothing is left";
  // With the view turned nothing is found.
  ViewRotated = 1;
  Find_Element(0, -46.5f, -23.5f, -46.5, -23.5);
  EXPECT_EQ(SegmentUnder, 0);
  ViewRotated = 0;
}

TEST_F(Finder, WaypointsAndBadEntries) {
  start();
  Doc::waypoint("Good", -23.5, -46.5);
  Doc::waypoint("Nowhere", -9999, -9999);
  Doc::waypoint("Garbled", -23.6, -46.6);
  WaypointStyleIndex[3] = 30000;
  render::Map_View().Redraw(render::RedrawKind::Full);
  // Whatever the redraw listed, add entries that do not match the data.
  VisibleWaypoints[1] = 1;
  VisibleWaypoints[2] = 2;
  VisibleWaypoints[3] = 3;
  VisibleWaypoints[4] = 77;
  VisibleWaypointCount = 4;
  Find_Element(0, -46.6f, -23.6f, -46.6, -23.6);
  EXPECT_EQ(WptUnder, 0) << "a garbled style index is passed over";
  Find_Element(0, -46.5f, -23.5f, -46.5, -23.5);
  EXPECT_EQ(WptUnder, -1);
  EXPECT_EQ(UnderWaypointIndex, 1);
  EXPECT_EQ(UnderKind, SnapKind::Waypoint);
  EXPECT_TRUE(maptools::Marker_Visible(1));
  EXPECT_EQ(maptools::Marker_Box(1).width, 16);
  Find_Element(0, -46.3f, -23.3f, -46.3, -23.3);
  EXPECT_EQ(WptUnder, 0);
  EXPECT_FALSE(maptools::Marker_Visible(1));
  EXPECT_EQ(WaypointLat[2], -9999);
}

}  // namespace
