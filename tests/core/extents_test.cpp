// Data extents and view fitting: start areas by grid, the aspect rules, the margins and
// the true-grid decision.

#include "core/extents.h"
#include "core/geodesic.h"
#include "core/library.h"
#include "core/map_values.h"
#include "core/program_state.h"
#include "geometry_fixture.h"
#include "store_fixture.h"
#include "support/absent_window.h"
#include "tests/geodesy/vectormap/map_writer.h"

#include <QTemporaryDir>

#include <cmath>

namespace {

// Fixture for tests that fit the global view. It starts each one with an empty store, hidden
// images and no current map project, and the tests set the window's answers through aspect_ and
// bars_.
class ViewFit : public GeometryTest {
 protected:
  void SetUp() override {
    GeometryTest::SetUp();
    Reset_Store();
    ShowMapImages = 0;
    CurrentMapProject = 0;
    // Taken before a test can change them, so that TearDown can put the same three values back.
    saved_ = {TrueGridOption, PrintCorrectionY, ZoneExtrapolation};
  }
  void TearDown() override {
    GridMode = 0;
    GridZoneText.clear();
    TrueGridOption = saved_.trueGrid;
    PrintCorrectionY = saved_.printY;
    ZoneExtrapolation = saved_.zoneWidth;
    GeometryTest::TearDown();
  }
  static void view(float south, float north, float west, float east) {
    ViewLatMin = south;
    ViewLatMax = north;
    ViewLonMin = west;
    ViewLonMax = east;
  }
  // Both limits are floats. Widening them before the subtraction keeps the difference from being
  // rounded to float again.
  static double latSpan() { return double(ViewLatMax) - double(ViewLatMin); }
  static double lonSpan() { return double(ViewLonMax) - double(ViewLonMin); }
  // Width over height on the ground: the width is measured along the middle latitude, the height
  // along the middle longitude. It reads the current view, so its value changes after every fit.
  static double groundRatio() {
    const double midLon = (double(ViewLonMin) + ViewLonMax) / 2, midLat = (double(ViewLatMin) + ViewLatMax) / 2;
    return Sphere_Distance(ViewLonMin, midLat, ViewLonMax, midLat) / Sphere_Distance(midLon, ViewLatMax, midLon, ViewLatMin);
  }
  AbsentWindow window_;  // its answers: the map area's shape and the bars shown
  // These references must stay below window_, because members are initialised in the order they
  // are declared.
  double& aspect_ = window_.aspect;
  int& bars_ = window_.bars;

 private:
  struct {
    std::int16_t trueGrid;
    std::uint8_t printY;
    float zoneWidth;
  } saved_{};
};

TEST_F(ViewFit, NoDataStartAreas) {
  useGrid(0);
  Fit_View_To_Data();  // the world, widened by the degree rule and clamped by the margin
  // Exact comparison works here because the margin stops at the fixed limits of 100 and 200
  // degrees.
  EXPECT_EQ(ViewLatMin, -100);
  EXPECT_EQ(ViewLatMax, 100);
  EXPECT_EQ(ViewLonMin, -200);
  EXPECT_EQ(ViewLonMax, 200);

  useGrid(3);
  Fit_View_To_Data();
  EXPECT_EQ(ViewLatMin, 45.58681f);
  EXPECT_EQ(ViewLatMax, 48.44052f);
  EXPECT_EQ(ViewLonMin, 5.467873f);
  EXPECT_EQ(ViewLonMax, 11.03521f);

  useGrid(12);
  Fit_View_To_Data();
  EXPECT_EQ(ViewLonMax, 18.4472f);

  // The user grid: 18 degrees about its origin, then shaped and widened.
  useGrid(1);
  UserGridOrigin = 10;
  UserGridOriginY = 0;
  Fit_View_To_Data();
  EXPECT_NEAR((double(ViewLonMin) + ViewLonMax) / 2, 10, 1e-4);
  // 18 degrees to each side of the origin make 36, so anything above that comes from shaping and
  // widening.
  EXPECT_GT(lonSpan(), 36);

  // A current vector map project keeps the view as it is (shaped and widened only).
  useGrid(3);
  CurrentMapProject = 2;
  view(10, 11, 20, 21);
  Fit_View_To_Data();
  EXPECT_NEAR((double(ViewLatMin) + ViewLatMax) / 2, 10.5, 1e-4);
  EXPECT_NEAR((double(ViewLonMin) + ViewLonMax) / 2, 20.5, 1e-4);
}

TEST_F(ViewFit, SingleWaypoint) {
  Add_Waypoint(QStringLiteral("a"), 10, 20);
  Fit_View_To_Data();
  // One point has no extent of its own, so the view gets a smallest span, centred on it: 0.00025
  // degrees to either side of latitude 10.
  EXPECT_NEAR(latSpan(), 0.0005, 2e-6);
  EXPECT_NEAR(lonSpan(), 0.0005, 2e-6);
  EXPECT_NEAR(ViewLatMin, 10 - 0.00025, 2e-6);

  WaypointLon[1] = 150;
  Fit_View_To_Data();
  // Floats near 150 lie about 1.5e-5 apart, against 1.9e-6 near 20, so the tolerance has to be ten
  // times wider than above.
  EXPECT_NEAR(latSpan(), 0.0005, 2e-5);
  EXPECT_NEAR(lonSpan(), 0.002, 2e-5);
}

TEST_F(ViewFit, WaypointsWithoutPositionAreLeftOut) {
  Add_Waypoint(QStringLiteral("a"), 10, 20);
  // -9999 stands for no position. If it were counted, south and west would both become -9999.
  Add_Waypoint(QStringLiteral("none"), -9999, -9999);
  Add_Waypoint(QStringLiteral("b"), 12, 23);
  double e = 0, w = 0, n = 0, s = 0;
  Get_Data_Extents(e, w, n, s);
  EXPECT_EQ(s, 10);
  EXPECT_EQ(w, 20);
  EXPECT_EQ(n, 12);
  EXPECT_EQ(e, 23);
  Fit_View_To_Data();
  EXPECT_GT(ViewLatMin, 9);
  EXPECT_GT(ViewLonMin, 19);

  Reset_Store();
  Get_Data_Extents(e, w, n, s);
  // The variables still hold 23 and 10 from the call above, so the zeros show that an empty store
  // writes its results too.
  EXPECT_EQ(e, 0);
  EXPECT_EQ(s, 0);
}

TEST_F(ViewFit, ExtentsOverImagesWaypointsAndPoints) {
  Add_Track(3, -20);  // -19.999 .. -19.997, lon -44.999 .. -44.997
  ImageCount = 1;
  ImageWest[1] = -50;
  ImageNorth[1] = -10;
  ImageWidth[1] = 2;
  ImageHeight[1] = 1;
  double e = 0, w = 0, n = 0, s = 0;
  Get_Data_Extents(e, w, n, s);
  EXPECT_NEAR(w, -44.999, 1e-9);  // images count only while they are shown
  ShowMapImages = -1;
  Get_Data_Extents(e, w, n, s);
  // The image now sets west and north. South and east remain the track's, because the image ends
  // well inside them.
  EXPECT_EQ(w, -50);
  EXPECT_EQ(n, -10);
  EXPECT_NEAR(s, -19.999, 1e-9);
  EXPECT_NEAR(e, -44.997, 1e-9);
  ShowMapImages = 0;
}

TEST_F(ViewFit, AspectRatioOfATrack) {
  // East-west, ground ratio about 3, window 1.5 times wider than high: the latitude span
  // doubles, then the margin of 0.1 on each side.
  aspect_ = 1.5;
  Add_Track(2, 0);
  PointLat[1] = 0, PointLon[1] = 0;
  PointLat[2] = 1, PointLon[2] = 3;
  view(0, 1, 0, 3);
  // Taken before the fit, which changes the view that groundRatio reads.
  const double r = groundRatio();
  Fit_View_To_Data();
  EXPECT_NEAR(lonSpan(), 3 * 1.2, 1e-5);
  EXPECT_NEAR(latSpan(), 1 * r / 1.5 * 1.2, 1e-5);
  EXPECT_NEAR(latSpan(), 2.4, 0.01);

  // A ratio of 20 counts as 1.
  PointLon[2] = 20;
  Fit_View_To_Data();
  // With the ratio taken as 1, the latitudes keep their span of 1 and the longitudes grow by the
  // window's 1.5, from 20 to 30. The margin then makes these 1.2 and 36.
  EXPECT_NEAR(latSpan(), 1.2, 1e-5);
  EXPECT_NEAR(lonSpan(), 20 * 1.5 * 1.2, 1e-4);
}

// The margin is a fraction of the span, added on each side, and grows with the number of bars
// shown. With three bars, latitudes 10 to 12 start at 10 - 2 * 0.24 = 9.52.
TEST_F(ViewFit, MarginByBars) {
  const double fractions[] = {0.1, 0.16, 0.19, 0.24};
  for (int shown = 0; shown <= 3; ++shown) {
    bars_ = shown;
    view(10, 12, 20, 24);
    Add_View_Margin();
    EXPECT_NEAR(ViewLatMin, 10 - 2 * fractions[shown], 1e-5) << shown;
    EXPECT_NEAR(ViewLonMax, 24 + 4 * fractions[shown], 1e-5) << shown;
  }
  // bars_ is still 3 after the loop, so the margin alone would reach about -140.6 and 281.2. Both
  // are cut off at the limits.
  view(-95, 95, -190, 190);
  Add_View_Margin();
  EXPECT_EQ(ViewLatMin, -100);
  EXPECT_EQ(ViewLonMax, 200);
}

TEST_F(ViewFit, AspectForTheSurface) {
  view(45, 46, 9, 10);
  Fit_View_Aspect(1.6f, false, 0);
  // The longitudes stay fixed and the latitudes give way. At 45.5 degrees the view is about 0.7
  // times as wide as high, so its latitude span must shrink from 1 to about 0.44 to reach 1.6.
  EXPECT_NEAR(groundRatio(), 1.6, 1e-3);
  EXPECT_EQ(ViewLonMin, 9);
  EXPECT_EQ(ViewLonMax, 10);
  EXPECT_EQ(GridMode, 0);

  // Printing with no correction: the factor is aspect / 0.95.
  PrintCorrectionY = 50;
  view(45, 46, 9, 10);
  Fit_View_Aspect(1.6f, false, 1);
  EXPECT_NEAR(groundRatio(), 1.6 / 0.95, 1e-3);

  // Polar views take the degree rule and never the true grid.
  CoordinateFormat = QStringLiteral("UTM");
  TrueGridOption = 1;
  ZoneExtrapolation = 30;
  view(85, 89, 0, 8);
  Fit_View_Aspect(2, true, 0);
  EXPECT_EQ(GridMode, 0);
  // The degree rule ignores how meridians close in near the pole: 8 degrees of longitude over an
  // aspect of 2 give 4 degrees of latitude.
  EXPECT_NEAR(latSpan(), 4, 1e-5);
  EXPECT_EQ(qlrlib::GetSystemVars(2), 0);
}

// The true grid needs the caller's permission and a view inside one UTM zone. Zone 32 runs from 6
// to 12 degrees east, so 9 to 9.8 fits and 11.5 to 12.5 does not. System variable 2 has to follow
// GridMode each time.
TEST_F(ViewFit, TrueGridWithinOneZone) {
  CoordinateFormat = QStringLiteral("UTM");
  TrueGridOption = 1;
  ZoneExtrapolation = 30;
  view(45, 45.5f, 9, 9.8f);
  Fit_View_Aspect(1.3f, true, 0);
  EXPECT_EQ(GridMode, 1);
  EXPECT_EQ(GridZoneText, "32T");
  EXPECT_EQ(qlrlib::GetSystemVars(2), 1);

  view(45, 45.5f, 11.5f, 12.5f);  // across zones 32 and 33
  Fit_View_Aspect(1.3f, true, 0);
  EXPECT_EQ(GridMode, 0);
  // The zone text from the first fit must not outlive the true grid.
  EXPECT_TRUE(GridZoneText.isEmpty());
  EXPECT_EQ(qlrlib::GetSystemVars(2), 0);

  view(45, 45.5f, 9, 9.8f);  // not allowed by the caller
  Fit_View_Aspect(1.3f, false, 0);
  EXPECT_EQ(GridMode, 0);
}

TEST_F(ViewFit, VectorMapLimitsWhenNothingElseIsShown) {
  // One vector map loaded in the library, over (-22, -42) .. (-20, -40).
  QTemporaryDir dir;
  testmap::WMap map;
  map.fixedExtent = true;
  map.west = testmap::units(-42), map.south = testmap::units(-22);
  map.east = testmap::units(-40), map.north = testmap::units(-20);
  map.layers.push_back(testmap::WLayer{0, {}, {}, {testmap::WPoint{testmap::units(-41), testmap::units(-21), 1, 0, 0, "Mid"}}});
  const QString file = dir.filePath("a.map");
  ASSERT_TRUE(testmap::writeFile(file, testmap::buildMap(map)));
  // The loader takes writable character pointers, so both texts live in strings of their own, and
  // name offers 40 characters of room.
  std::string path = file.toStdString(), name(40, ' ');
  std::uint8_t reserved = 9, show = 0, hide = 0;
  ASSERT_EQ(qlrlib::LoadSingleMetaMap(path.data(), name.data(), &reserved, &show, &hide), 1);
  // The test sets this count itself after loading, and clears it straight after the fit, before
  // any check.
  LoadedMapCount = 1;
  Fit_View_To_Data();
  LoadedMapCount = 0;
  char none[] = "";
  qlrlib::LoadBackMapCatalog(none);
  EXPECT_NEAR((double(ViewLonMin) + ViewLonMax) / 2, -41, 1e-4);
  EXPECT_NEAR((double(ViewLatMin) + ViewLatMax) / 2, -21, 1e-4);
  // The map is 2 degrees high, so a larger span shows that its limits were widened as data extents
  // are.
  EXPECT_GT(latSpan(), 2);
}

}  // namespace
