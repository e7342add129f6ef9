// Topographic distance and azimuth, and the display-limit classes.

#include "core/geodesic.h"
#include "core/gridzones.h"
#include "core/topo.h"
#include "geometry_fixture.h"

#include <cmath>

namespace {

class Topographic : public GeometryTest {};

struct Segment {
  double lon1, lat1, lon2, lat2;
};

TEST_F(Topographic, HeightZeroGivesTheEllipsoidDistanceAndTrueAzimuth) {
  const Segment segments[] = {
      {9.2, 45.1, 9.3, 45.15},       // one UTM zone
      {-46.6, -23.5, -46.5, -23.6},  // south
      {11.95, 45, 12.05, 45.02},     // across zones 32 and 33: the Gauss-Kruger method
      {-12.02, 10, -11.97, 9.99},    // across zones 28 and 29, west
  };
  for (const Segment& s : segments) {
    // The second position and the meridian are passed by reference and may be changed, so each
    // segment works on copies and begins with kAutoMeridian again.
    double lon2 = s.lon2, lat2 = s.lat2, azimuth = 0, meridian = kAutoMeridian;
    const double d = Convert_Grid_Coordinates(s.lon1, s.lat1, lon2, lat2, 0, azimuth, meridian);
    double geodesic = 0;
    const double trueAzimuth = Solve_Geodesic_Inverse(s.lon1, s.lat1, s.lon2, s.lat2, geodesic);
    EXPECT_NEAR(d, geodesic, 0.01) << s.lon1;
    // The azimuth may come back negative; adding 360 and taking the remainder brings -10 to 350,
    // the range of the geodesic result.
    EXPECT_NEAR(std::fmod(azimuth + 360, 360), trueAzimuth, 0.001) << s.lon1;
    EXPECT_EQ(CurrentGrid, 0);
  }
}

// Across a zone border the automatic meridian is replaced by the mean of the two longitudes, here
// 12. Passing that value on to the next call must give exactly the same distance and azimuth.
TEST_F(Topographic, ZonesDifferThenTheMeanMeridianIsKept) {
  double lon2 = 12.05, lat2 = 45.02, azimuth = 0, meridian = kAutoMeridian;
  const double first = Convert_Grid_Coordinates(11.95, 45, lon2, lat2, 0, azimuth, meridian);
  EXPECT_DOUBLE_EQ(meridian, (11.95 + 12.05) / 2);
  double lon3 = 12.05, lat3 = 45.02, azimuth2 = 0;
  const double second = Convert_Grid_Coordinates(11.95, 45, lon3, lat3, 0, azimuth2, meridian);
  EXPECT_DOUBLE_EQ(second, first);
  EXPECT_DOUBLE_EQ(azimuth2, azimuth);
}

TEST_F(Topographic, HeightLengthensInClosedForm) {
  // A long segment high up: the stepwise search of old gave up (0) here.
  double geodesic = 0;
  Solve_Geodesic_Inverse(9.1, 45, 9.6, 45.3, geodesic);
  double lon2 = 9.6, lat2 = 45.3, azimuth = 0, meridian = kAutoMeridian;
  const double high = Convert_Grid_Coordinates(9.1, 45, lon2, lat2, 1000, azimuth, meridian);
  const double R = 6.37e6;
  EXPECT_GT(geodesic, 40000);
  // At height h the distance grows by R / (R - h). For 1000 m that adds about 0.016 percent, over
  // 6 m on 40 km, which is why the check for more than 5 m below holds. The tolerance is 5 percent
  // of the added length, not of the distance.
  EXPECT_NEAR(high, geodesic * R / (R - 1000), 0.05 * geodesic * 1000 / R);
  EXPECT_GT(high - geodesic, 5);

  // Under the ellipsoid the distance shortens.
  lon2 = 9.6, lat2 = 45.3, meridian = kAutoMeridian;
  const double low = Convert_Grid_Coordinates(9.1, 45, lon2, lat2, -400, azimuth, meridian);
  EXPECT_LT(low, geodesic);
  EXPECT_NEAR(geodesic - low, geodesic * 400 / R, 0.05 * geodesic * 400 / R);
}

// The height is greater than the radius of the earth, so R - h is negative and no reduction
// exists. The result 0 comes with the second position moved onto the first.
TEST_F(Topographic, NoReductionMovesPositionTwoOntoOne) {
  double lon2 = 9.6, lat2 = 45.3, azimuth = 0, meridian = kAutoMeridian;
  EXPECT_EQ(Convert_Grid_Coordinates(9.1, 45, lon2, lat2, 7e6, azimuth, meridian), 0);
  EXPECT_NEAR(lon2, 9.1, 1e-7);
  EXPECT_NEAR(lat2, 45, 1e-7);
}

// Latitudes 85 and 86 lie north of the UTM limit of 84 degrees, so the plain distance on the
// sphere is returned. Height plays no part, and azimuth, position and meridian keep the values
// passed in.
TEST_F(Topographic, OutsideUtmTheSphere) {
  // A grid other than 0, so that putting it back after the call can be seen.
  useGrid(7);
  double lon2 = 20, lat2 = 86, azimuth = 123, meridian = kAutoMeridian;
  const double d = Convert_Grid_Coordinates(10, 85, lon2, lat2, 100, azimuth, meridian);
  EXPECT_DOUBLE_EQ(d, Sphere_Distance(10, 85, 20, 86));
  EXPECT_EQ(azimuth, 123);
  EXPECT_EQ(lon2, 20);
  EXPECT_EQ(lat2, 86);
  EXPECT_EQ(meridian, kAutoMeridian);
  EXPECT_EQ(CurrentGrid, 7);  // the grid comes back
  EXPECT_EQ(qlrlib::GetSystemVars(10), 7);
}

// Larger limits have lower levels, and a value slightly under a step still belongs to it: 1950 is
// classed with 2000. Below the smallest step, and for zero or negative limits, the level is 13.
TEST(ScaleClasses, LevelsAndSteps) {
  struct Case {
    float limit;
    std::int16_t level;
  } cases[] = {{5000, 0}, {4950, 0}, {2000, 1}, {1950, 1}, {2, 9}, {0, 13}, {0.05f, 12}, {0.04f, 13}, {-3, 13}};
  for (const Case& c : cases) EXPECT_EQ(Get_Scale_Level(c.limit), c.level) << c.limit;
  EXPECT_EQ(Get_Scale_Step(1), 2000);
  EXPECT_EQ(Get_Scale_Step(0), 0);
  EXPECT_EQ(Get_Scale_Step(13), 0);
  EXPECT_EQ(Get_Scale_Step(-1), 0);
  // Levels 1 to 12 have a step and lead back to themselves; the ones outside give step 0.
  for (std::int32_t level = 1; level <= 12; ++level) EXPECT_EQ(Get_Scale_Level(Get_Scale_Step(level)), level);
}

}  // namespace

#include "store_fixture.h"

namespace {

TEST(NearestElement, PairsAndDistance) {
  Reset_Store();
  Add_Waypoint(QStringLiteral("a"), -23.5, -46.6);
  // Coordinates of -9999 stand for no position, and both numbers of its pair become the largest
  // 32-bit integer.
  Add_Waypoint(QStringLiteral("b"), -9999, -9999);
  Add_Waypoint(QStringLiteral("c"), 90, 180);
  const std::vector<std::int32_t> pairs = Nearest_Element_Pairs(1, 1, 3);
  ASSERT_EQ(pairs.size(), 6u);
  // Each pair holds longitude first, the reverse of Add_Waypoint. The factor is 2^30 / 360, so 180
  // degrees become 2^29 = 536870912 and 90 degrees 2^28. floor rounds negative values down, where
  // a plain cast would round towards zero.
  EXPECT_EQ(pairs[0], std::int32_t(std::floor(-46.6 * 2982616.17777778)));
  EXPECT_EQ(pairs[1], std::int32_t(std::floor(-23.5 * 2982616.17777778)));
  EXPECT_EQ(pairs[2], 2147483647);
  EXPECT_EQ(pairs[3], 2147483647);
  EXPECT_EQ(pairs[4], 536870912);
  EXPECT_EQ(pairs[5], 268435456);
  EXPECT_EQ(Nearest_Element_Pairs(2, 1, 1), (std::vector<std::int32_t>{2147483647, 2147483647}));

  ImperialUnits = 0;
  EXPECT_EQ(Nearest_Element_Distance(100), 100);
  ImperialUnits = -1;
  // In imperial units the 100 is taken as yards: 91.44 m, given as 91.
  EXPECT_EQ(Nearest_Element_Distance(100), 91);
  // The unit setting is global, so it goes back to metric for the tests that follow.
  ImperialUnits = 0;
}

}  // namespace
