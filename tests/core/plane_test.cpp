// Plane geometry: crossings, feet of perpendiculars, clipping, clamping, image rectangles,
// screen angles and rotation.

#include "core/plane.h"
#include "core/variables.h"

#include <gtest/gtest.h>

namespace {

class Plane : public ::testing::Test {
 protected:
  void SetUp() override { setView(-10, 10, -10, 10); }
  static void setView(float west, float east, float south, float north) {
    ViewLonMin = west;
    ViewLonMax = east;
    ViewLatMin = south;
    ViewLatMax = north;
  }
};

TEST_F(Plane, IntersectModes) {
  double x = 7, y = 7;
  std::int16_t mode = 3;
  Intersect_Segments(0, 0, 1, 1, 0, 1, 1, 0, x, y, mode);
  EXPECT_EQ(mode, 1);
  EXPECT_DOUBLE_EQ(x, 0.5);
  EXPECT_DOUBLE_EQ(y, 0.5);

  // Mode 1 finds the crossing inside the view and segment 1; a negative mode is its magnitude.
  x = y = 7;
  mode = -1;
  Intersect_Segments(0, 0, 1, 1, 0, 1, 1, 0, x, y, mode);
  EXPECT_EQ(mode, 0);
  EXPECT_DOUBLE_EQ(x, 0.5);

  // Outside the map view the crossing is not found, even on both segments.
  setView(2, 3, 2, 3);
  x = y = 7;
  mode = 1;
  Intersect_Segments(0, 0, 1, 1, 0, 1, 1, 0, x, y, mode);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(x, 7);

  // Mode 0 does nothing; other modes compute but write nothing.
  mode = 0;
  Intersect_Segments(0, 0, 1, 1, 0, 1, 1, 0, x, y, mode);
  EXPECT_EQ(mode, 0);
  mode = 2;
  Intersect_Segments(0, 0, 1, 1, 0, 1, 1, 0, x, y, mode);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(x, 7);
}

TEST_F(Plane, IntersectDegenerateLines) {
  double x = 0, y = 0;
  struct Case {
    double x1, y1, x2, y2, x3, y3, x4, y4;
  } cases[] = {
      {0, 5, 10, 5, 3, 5, 3, 9},                    // horizontal segment 1, segment 2 starts on it
      {0, 0, 0, 1, 2, 0, 2, 1},                     // both vertical
      {0, 0, 1, 1, 0, 1, 1, 2},                     // parallel
      {1, 0, 1 + 1e-13, 1, 1, 3, 1 - 1e-13, 4},     // both vertical after the 1e-12 snap
  };
  for (const Case& c : cases) {
    std::int16_t mode = 3;
    Intersect_Segments(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, x, y, mode);
    EXPECT_EQ(mode, -1) << c.x1 << " " << c.y2;
  }
  // One vertical line: the crossing is on it.
  std::int16_t mode = 3;
  Intersect_Segments(0, 0, 4, 2, 2, -5, 2, 5, x, y, mode);
  EXPECT_EQ(mode, 1);
  EXPECT_DOUBLE_EQ(x, 2);
  EXPECT_DOUBLE_EQ(y, 1);
}

TEST_F(Plane, DistanceToLine) {
  double px = 1, py = 1;
  EXPECT_DOUBLE_EQ(Distance_To_Line(px, py, 0, 0, 2, 0), 1);
  EXPECT_DOUBLE_EQ(px, 1);
  EXPECT_DOUBLE_EQ(py, 0);

  px = 0, py = 2;  // the diagonal y = x: foot (1, 1)
  EXPECT_NEAR(Distance_To_Line(px, py, 0, 0, 3, 3), std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(px, 1, 1e-12);
  EXPECT_NEAR(py, 1, 1e-12);

  px = 5, py = 3;  // vertical line, and a zero-length line measures to (x1, py)
  EXPECT_DOUBLE_EQ(Distance_To_Line(px, py, 2, 0, 2, 9), 3);
  EXPECT_EQ(px, 2);
  EXPECT_EQ(py, 3);
}

TEST_F(Plane, ClipToView) {
  double w = 999, e = 999, s = 999, n = 999;
  double x1 = -20, y1 = 0, x2 = -15, y2 = 5;  // both west
  EXPECT_FALSE(Clip_Segment_To_View(x1, y1, x2, y2, w, e, s, n));
  EXPECT_EQ(x1, -20);
  EXPECT_EQ(w, -10);  // the view edges are handed back
  EXPECT_EQ(n, 10);

  x1 = 0, y1 = 0, x2 = 20, y2 = 0;  // one end inside
  w = e = s = n = 999;
  EXPECT_TRUE(Clip_Segment_To_View(x1, y1, x2, y2, w, e, s, n));
  EXPECT_EQ(x1, 0);
  EXPECT_DOUBLE_EQ(x2, 10);
  EXPECT_DOUBLE_EQ(y2, 0);

  x1 = -20, y1 = -20, x2 = 20, y2 = 20;  // through the view, both ends outside
  w = e = s = n = 999;
  EXPECT_TRUE(Clip_Segment_To_View(x1, y1, x2, y2, w, e, s, n));
  EXPECT_DOUBLE_EQ(x1, -10);
  EXPECT_DOUBLE_EQ(y1, -10);
  EXPECT_DOUBLE_EQ(x2, 10);
  EXPECT_DOUBLE_EQ(y2, 10);

  x1 = -20, y1 = 5, x2 = 5, y2 = 20;  // passes the corner outside
  w = e = s = n = 999;
  EXPECT_FALSE(Clip_Segment_To_View(x1, y1, x2, y2, w, e, s, n));
  EXPECT_EQ(x1, -20);
}

TEST_F(Plane, ClipToOwnRectangleAwayFromTheView) {
  // The rectangle lies wholly outside the map view; the crossing is still found.
  double w = 100, e = 110, s = 40, n = 50;
  double x1 = 105, y1 = 45, x2 = 120, y2 = 45;
  EXPECT_TRUE(Clip_Segment_To_View(x1, y1, x2, y2, w, e, s, n));
  EXPECT_EQ(x1, 105);
  EXPECT_DOUBLE_EQ(x2, 110);
  EXPECT_DOUBLE_EQ(y2, 45);
}

TEST_F(Plane, Clamp) {
  double lon = 1e-14, lat = -200;
  Clamp_Coordinates(lon, lat);
  EXPECT_EQ(lon, 0);
  EXPECT_EQ(lat, -90);
  lon = -200, lat = 1e-14;
  Clamp_Coordinates(lon, lat);
  EXPECT_EQ(lon, -180);
  EXPECT_EQ(lat, 0);
  lon = 180.5, lat = 45;
  Clamp_Coordinates(lon, lat);
  EXPECT_EQ(lon, 180);
  EXPECT_EQ(lat, 45);
}

TEST_F(Plane, ImageRectangle) {
  struct Case {
    double w, n, e, s;
    std::int16_t message;
  } cases[] = {
      {10, 1, 9, 0, 14}, {0, 0, 1, 1, 13},         {0, 5, 1, 0, 31},
      {0, 1, 7, 0, 32},  {0, 0.00005, 0.00005, 0, 33}, {0, 0.00007, 0.0001, 0, 34},
  };
  for (const Case& c : cases) {
    std::int16_t message = 0;
    EXPECT_FALSE(Validate_Image_Rectangle(c.w, c.n, c.e, c.s, message));
    EXPECT_EQ(message, c.message);
  }
  std::int16_t message = 99;
  EXPECT_TRUE(Validate_Image_Rectangle(0, 1, 1, 0, message));
  EXPECT_EQ(message, 99);
}

TEST_F(Plane, SegmentAngle) {
  struct Case {
    int x2, y2;
    float angle;
  } cases[] = {{10, 0, 0}, {0, 10, -900}, {0, -10, 900}, {-10, 0, -1800}, {10, -10, 450},
               {10, 10, -451}, {-10, -10, 1349}, {-10, 10, -1350}};
  for (const Case& c : cases) EXPECT_EQ(Get_Segment_Angle(0, 0, c.x2, c.y2), c.angle) << c.x2 << "," << c.y2;
  EXPECT_EQ(Get_Segment_Angle(3, 3, 3, 3), -900);
}

TEST_F(Plane, RotatePoint) {
  double x = 0, y = 1;
  Rotate_Point(90, 0, 0, x, y);
  EXPECT_NEAR(x, 1, 1e-12);
  EXPECT_NEAR(y, 0, 1e-12);
  x = 0, y = 1;
  Rotate_Point(0.00005f, 0, 0, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 1);
  x = 3, y = 2;  // about another centre, by -90: from east of the centre to north of it
  Rotate_Point(-90, 1, 2, x, y);
  EXPECT_NEAR(x, 1, 1e-12);
  EXPECT_NEAR(y, 4, 1e-12);
}

}  // namespace
