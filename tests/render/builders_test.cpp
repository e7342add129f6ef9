/*
 * Runs the builders that turn stored track points into pixel lists, and checks both the pixels and
 * the bookkeeping around them. Draw_TrackPolyline and Draw_Areas read from a 1-based start index,
 * move it on to where the next call must begin, fill TrackPixels from 0 and return how many
 * entries count. On screen they also append point numbers to VisiblePoints, which is 1-based and
 * keeps growing from call to call. Lines are cut at a clip rectangle larger than the surface, here
 * from -1000 to 2000 both ways. Globals such as PrintingInProgress and ViewRotated change the
 * result, so tests that set them put them back.
 */
#include "doc_fixture.h"

namespace {

// With this scale x is longitude times 1000 and y is 1000 minus latitude times 1000, so latitude
// 0.4, longitude 0.4 lands on 400, 600.
class Builders : public RenderDoc {
 protected:
  // Pixels per degree of the 1000 x 1000 surface over a one-degree view.
  double a = 1000, b = 1000;
};

// The pieces cover points 1-702, 702-1403 and 1403-2000. Each later piece starts on the last point
// of the one before, so the drawn line has no gap. The zigzag of 0.02 degrees puts neighbours 20
// pixels apart, which keeps them from being merged.
TEST_F(Builders, LongTrackIsBuiltInThreePiecesSharingTheirEnds) {
  std::vector<LatLon> pts;
  for (int i = 0; i < 2000; ++i) pts.push_back({0.5 + (i % 2) * 0.02, 0.1 + i * 0.0004});
  Add_Track(pts);
  std::int32_t start = 1;
  std::vector<std::int32_t> starts, counts;
  while (start <= PointCount) {
    starts.push_back(start);
    // start is passed by reference; the loop ends because the call moves it forward, finally to
    // 2001.
    counts.push_back(Draw_TrackPolyline(start, a, b));
  }
  EXPECT_EQ(starts, (std::vector<std::int32_t>{1, 702, 1403}));
  EXPECT_EQ(counts, (std::vector<std::int32_t>{702, 702, 598}));
  EXPECT_EQ(start, 2001);
  // Every drawn point but the first of each piece is listed, ascending.
  EXPECT_EQ(VisiblePointCount, 701 + 701 + 597);
  EXPECT_EQ(VisiblePoints[1], 2);
  EXPECT_EQ(VisiblePoints[702], 703);
}

// A track of one point still gives one pixel, and two equal points still give two: merging does
// not swallow a track's last point.
TEST_F(Builders, OnePointAndTwoEqualPoints) {
  Add_Track({{0.5, 0.5}});
  Add_Track({{0.4, 0.4}, {0.4, 0.4}});
  std::int32_t start = 1;
  EXPECT_EQ(Draw_TrackPolyline(start, a, b), 1);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(Draw_TrackPolyline(start, a, b), 2);
  EXPECT_EQ(TrackPixels[0], TrackPixels[1]);
  EXPECT_EQ(TrackPixels[0], (render::Px{400, 600}));
}

// Points 2 and 3 lie about 0.01 and 0.02 pixels from the first in each direction, so points 1 and
// 4 remain.
TEST_F(Builders, CloseTrackPointsMergeUnlessPrinting) {
  Add_Track({{0.5, 0.5}, {0.50001, 0.50001}, {0.50002, 0.50002}, {0.7, 0.7}});
  std::int32_t start = 1;
  EXPECT_EQ(Draw_TrackPolyline(start, a, b), 2);
  EXPECT_EQ(VisiblePointCount, 1);
  EXPECT_EQ(VisiblePoints[1], 4);
  // The printer keeps points a pixel or so apart that the screen merges; only the one on
  // the pixel of the point before adds nothing.
  Reset_Data_Arrays();
  // The counters go back to zero so that the next track is again stored from point 1.
  TrackCount = PointCount = 0;
  // Point 2 falls on the pixel of point 1, while points 3 and 4 are each 1.2 pixels from the one
  // before. The screen keeps 2 points, the printer 4, and the call that asks for every vertex 5.
  Add_Track({{0.5, 0.5}, {0.49999, 0.50001}, {0.5012, 0.5}, {0.5012, 0.5012}, {0.7, 0.7}});
  start = 1;
  EXPECT_EQ(Draw_TrackPolyline(start, a, b), 2);
  PrintingInProgress = -1;
  VisiblePointCount = 0;
  start = 1;
  EXPECT_EQ(Draw_TrackPolyline(start, a, b), 4);
  EXPECT_EQ(VisiblePointCount, 0);
  start = 1;
  EXPECT_EQ(Draw_TrackPolyline(start, a, b, true), 5) << "every point when the vertices matter";
  PrintingInProgress = 0;
}

// At 10 pixels per degree, longitude 179 is (179+180)*10 = 3590 and -179 is 10. The line runs back
// across the whole map instead of leaving over the edge.
TEST_F(Builders, NoWrapAroundAtTheDateLine) {
  Set_View(-10, -180, 10, 180, 3600, 200);
  Add_Track({{0, 179}, {0, -179}});
  std::int32_t start = 1;
  ASSERT_EQ(Draw_TrackPolyline(start, 10, 10), 2);
  EXPECT_EQ(TrackPixels[0].x, 3590);
  EXPECT_EQ(TrackPixels[1].x, 10);
}

// Point 2 would be at x 5000, so the first line is cut at 2000. start stays on point 2, because
// the next call needs it as the outer end of the segment that comes back in.
TEST_F(Builders, LeavingAndComingBackMakesTwoPolylines) {
  Add_Track({{0.5, 0.5}, {0.5, 5.0}, {0.6, 0.6}});
  std::int32_t start = 1;
  ASSERT_EQ(Draw_TrackPolyline(start, a, b), 2);
  EXPECT_EQ(TrackPixels[0], (render::Px{500, 500}));
  EXPECT_EQ(TrackPixels[1], (render::Px{2000, 500}));  // on the clip rectangle's east edge
  EXPECT_EQ(start, 2);
  ASSERT_EQ(Draw_TrackPolyline(start, a, b), 2);
  EXPECT_EQ(TrackPixels[0].x, 2000);
  EXPECT_EQ(TrackPixels[1], (render::Px{600, 400}));
  EXPECT_EQ(start, 4);
}

// A result of 0 does not mean the end of the data: start has moved to 3, the first point of the
// next track.
TEST_F(Builders, PieceOutsideTheClipRectangleGivesNothing) {
  Add_Track({{10, 10}, {10.5, 10.5}});
  Add_Track({{0.5, 0.5}, {0.6, 0.6}});
  std::int32_t start = 1;
  EXPECT_EQ(Draw_TrackPolyline(start, a, b), 0);
  EXPECT_EQ(start, 3);
}

// A turned view takes both coordinates from 1000: the first point, normally at 125, 750, comes out
// at 875, 250.
TEST_F(Builders, TurnedViewMirrorsThePixels) {
  ViewRotated = 1;
  Add_Track({{0.25, 0.125}, {0.75, 0.875}});
  std::int32_t start = 1;
  ASSERT_EQ(Draw_TrackPolyline(start, a, b), 2);
  EXPECT_EQ(TrackPixels[0], (render::Px{875, 250}));
  EXPECT_EQ(TrackPixels[1], (render::Px{125, 750}));
  ViewRotated = 0;
}

TEST_F(Builders, SquareRingClosesWithOrWithoutItsRepeatedPoint) {
  Add_Track({{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}, {0.2, 0.8}, {0.2, 0.2}}, 17);
  Add_Track({{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}, {0.2, 0.8}}, 17);
  std::int32_t start = 1;
  EXPECT_EQ(Draw_Areas(start, a, b), 5);
  EXPECT_EQ(start, 6);
  EXPECT_EQ(TrackPixels[0], TrackPixels[4]);
  // The second call adds to the count instead of starting over, so its share is taken as a
  // difference.
  const std::int32_t listed = VisiblePointCount;
  EXPECT_EQ(Draw_Areas(start, a, b), 5);
  EXPECT_EQ(TrackPixels[0], TrackPixels[4]);
  EXPECT_EQ(VisiblePointCount - listed, 3);  // the closing vertex is never listed
}

// The ring's vertices lie about 10000 pixels out on every side and none is inside the clip
// rectangle, yet the area must still be filled.
TEST_F(Builders, HugeRingBecomesTheClipRectangle) {
  Add_Track({{11, -10}, {11, 11}, {-10, 11}, {-10, -10}}, 17);
  std::int32_t start = 1;
  std::int32_t n = Draw_Areas(start, a, b);
  // Entries from n onwards do not belong to this ring, so only the first n are copied.
  std::vector<render::Px> got(TrackPixels.begin(), TrackPixels.begin() + n);
  const render::Px NW{-1000, -1000}, NE{2000, -1000}, SE{2000, 2000}, SW{-1000, 2000};
  ASSERT_GE(n, 4);
  // The four corners in ring order (whichever one comes first), closed.
  std::vector<render::Px> corners;
  // Drops repeats that follow each other, so a corner given twice in a row counts once.
  for (const auto& p : got)
    if (corners.empty() || !(corners.back() == p)) corners.push_back(p);
  EXPECT_TRUE(std::find(corners.begin(), corners.end(), NW) != corners.end());
  EXPECT_TRUE(std::find(corners.begin(), corners.end(), NE) != corners.end());
  EXPECT_TRUE(std::find(corners.begin(), corners.end(), SE) != corners.end());
  EXPECT_TRUE(std::find(corners.begin(), corners.end(), SW) != corners.end());
  for (const auto& p : got) EXPECT_TRUE(p == NW || p == NE || p == SE || p == SW) << p.x << "," << p.y;
}

// The outer edge runs from 500, -4000 to 5000, 500. At x 2000 it is at y -2500, above the
// rectangle, so it passes the corner without touching it. Without the added corner the fill would
// cut straight from 500, -1000 to 2000, 500.
TEST_F(Builders, RingAroundOneCornerGainsThatCorner) {
  // Leaves north, comes back from the east: passes outside around the north-east corner.
  Add_Track({{0.5, 0.5}, {5.0, 0.5}, {0.5, 5.0}}, 17);
  std::int32_t start = 1;
  std::int32_t n = Draw_Areas(start, a, b);
  std::vector<render::Px> got(TrackPixels.begin(), TrackPixels.begin() + n);
  const render::Px NE{2000, -1000};
  EXPECT_EQ(std::count(got.begin(), got.end(), NE), 1);
  auto at = std::find(got.begin(), got.end(), NE);
  // The entries before and after the corner are read below, so it must be found and must not be
  // the first.
  ASSERT_NE(at, got.end());
  ASSERT_NE(at, got.begin());
  EXPECT_EQ((at - 1)->y, -1000);  // exit on the north edge
  EXPECT_EQ((at + 1)->x, 2000);   // re-entry on the east edge
}

// The first area is skipped with 0 and start moves past its three points to 4. The triangle then
// gives 4 pixels, its three vertices and the closing one.
TEST_F(Builders, AreaOutsideGivesNothingAndPrintingListsNothing) {
  Add_Track({{10, 10}, {10.5, 10}, {10.5, 10.5}}, 18);
  Add_Track({{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}}, 18);
  std::int32_t start = 1;
  EXPECT_EQ(Draw_Areas(start, a, b), 0);
  EXPECT_EQ(start, 4);
  PrintingInProgress = -1;
  EXPECT_EQ(Draw_Areas(start, a, b), 4);
  EXPECT_EQ(VisiblePointCount, 0);
  PrintingInProgress = 0;
}

}  // namespace
