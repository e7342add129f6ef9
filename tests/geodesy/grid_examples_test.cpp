// Known grid values of every grid, the zone and band rules, the refusals and the
// catalogue exports.

#include <cmath>
#include <limits>

#include "grid_test_util.h"

using namespace gridtest;

namespace {

// NaN cannot be mistaken for a real coordinate such as 0. It never equals itself, so the tests
// have to ask std::isnan.
constexpr double kAny = std::numeric_limits<double>::quiet_NaN();  // value not checked
// The expected values are printed to three decimals, so a correct result may be off by up to half
// a millimetre.
constexpr double kMm = 0.0005;

// The fields follow the order of the forward conversion: latitude and longitude go in, northing
// and easting come out. InverseCase has easting first.
struct ForwardCase {
  int grid, ellipsoid;
  double lat, lon;
  const char* zone;  // trimmed zone text
  double northing, easting;
};

// The UTM rows sit on the edges. An exact edge goes to the zone or band nearer to 0: longitude 12
// gives zone 32 and -12 gives 29, latitude 72 gives W and -72 gives D. The exceptions are covered
// too: 60 N 5 E belongs to 32V, and 75 N 12 E to 33X. 84 degrees is still accepted, 84.1 is not.
const ForwardCase kForward[] = {
    {0, kWgs84, 45, 10, "32T", 4983436.769, 578815.303},
    {0, kWgs84, -23.5, -46.6, "23K", 7400218.860, 336625.132},
    {0, kWgs84, 45, 12, "32T", kAny, 736446.026},
    {0, kWgs84, 45, 18, "33T", kAny, 736446.026},
    {0, kWgs84, 45, -180, "1T", kAny, 263553.974},
    {0, kWgs84, 60, 5, "32V", kAny, 276979.926},
    {0, kWgs84, 75, 20, "33X", kAny, 644293.433},
    {0, kWgs84, 75, 12, "33X", kAny, 413362.962},
    {0, kWgs84, 75, 18, "33X", kAny, 586637.038},
    {0, kWgs84, 84, 5, "31X", kAny, kAny},
    {0, kWgs84, 72, 50, "39W", kAny, kAny},
    {0, kWgs84, 72, 20, "33X", kAny, kAny},
    {0, kWgs84, 8, 10, "32N", kAny, kAny},
    {0, kWgs84, 0, 0, "31N", kAny, kAny},
    {0, kWgs84, -8, -12, "29M", kAny, kAny},
    {0, kWgs84, -72, 6, "31D", kAny, kAny},
    {0, kWgs84, 10, 180, "60P", kAny, kAny},
    {0, kWgs84, 84.1, 5, "---", kAny, kAny},
    {0, kWgs84, -80.1, 5, "---", kAny, kAny},
    {4, kBessel, 60, 15, "SWD", 6653651.601, 1454904.108},
    {7, kBessel, 50, 10, "003", 5540758.788, 571686.387},
    {7, kBessel, 50, 16.5, "---", kAny, kAny},
    {7, kBessel, 50, -1.5, "000", kAny, kAny},
    {11, kIntl, 0, -80, "001", 491447.146, 674894.715},
    {11, kIntl, 4.6, -74.08, "003", 1000105.351, 1000101.720},
    {11, kIntl, 4.6, -63.5809166666667, "---", kAny, kAny},
    {9, kWgs84, 45, 10, "095N", 4985406.014, 478846.447},
    {9, kWgs84, -30, -50.5, "065S", 1679797.951, 448243.207},
    {9, kWgs84, 45, -180, "000N", kAny, kAny},
    {10, kWgs84, 45, 10.3, "191N", 4984938.915, 184230.712},
    {10, kWgs84, -30, -50.5, "130S", 1679903.203, 200000},
    {10, kWgs84, 45, 180, "360N", kAny, kAny},
    {8, kIntl, 60, 25, "KKJ", 6655915.401, 3388405.741},
    {8, kIntl, 57.9, 25, "---", kAny, kAny},
    {13, kIntl, 24, 121.5, "T67", 2655148.646, 300873.356},
    {5, kAiry, 51.5, -0.1, "TQ", 79660.720, 31866.130},
    {12, kAiry, 51.5, -0.1, "BNG", 179660.720, 531866.130},
    {5, kAiry, 54, -3, "SD", kAny, kAny},
    {5, kAiry, 60, -1, "HU", kAny, kAny},
    {5, kAiry, 49.9, -6.3, "SV", kAny, kAny},
    {5, kAiry, 57, -7, "NF", kAny, kAny},
    {5, kAiry, 48.9, -1, "---", kAny, kAny},
    {6, kModAiry, 53.35, -6.26, "IO", 34719.820, 15855.479},
    {6, kModAiry, 52, -9, "IW", kAny, kAny},
    {6, kModAiry, 55, -7.5, "IC", kAny, kAny},
    {6, kModAiry, 56.1, -7.5, "---", kAny, kAny},
    {2, kWgs84, -41, 174, "NZG", 6022667.139, 2594130.457},
    {2, kWgs84, -19.9, 174, "---", kAny, kAny},
    {3, kBessel, 46.95, 7.44, "SWS", 199732.605, 600031.716},
    {3, kBessel, 46, 8, "SWS", 94292.149, 643412.065},
    {14, kWgs84, 52, 5, "RDG", 445806.276, 128409.900},
    {14, kWgs84, 53, 6, "RDG", 557178.858, 196139.254},
    {14, kWgs84, 47.9, 6, "---", kAny, kAny},
};

}  // namespace

// The conversions work on the current grid and ellipsoid in the library's shared state, so use has
// to run before forward or inverse.
class GridExamples : public GridContext {};

TEST_F(GridExamples, ForwardValuesAndZones) {
  for (const ForwardCase& c : kForward) {
    SCOPED_TRACE(testing::Message() << "grid " << c.grid << " at " << c.lat << ", " << c.lon);
    use(c.grid, c.ellipsoid);
    const GridValue v = forward(c.lat, c.lon);
    EXPECT_EQ(trimmed(v.zone), c.zone);
    // A refusal is reported through the zone text, and the inputs stay in place. A caller that
    // ignores the zone would take degrees for metres.
    if (std::string(c.zone) == "---") {
      EXPECT_EQ(v.first, c.lat);
      EXPECT_EQ(v.second, c.lon);
    }
    if (!std::isnan(c.northing)) {
      EXPECT_NEAR(v.first, c.northing, kMm);
    }
    if (!std::isnan(c.easting)) {
      EXPECT_NEAR(v.second, c.easting, kMm);
    }
  }
}

TEST_F(GridExamples, UserGrid) {
  // The values are the central meridian, false easting, false northing and scale.
  setUserGrid(12, 500000, 0, 0.9996);
  use(1, kWgs84);
  GridValue v = forward(10, 10);
  EXPECT_EQ(v.zone, "USER");
  EXPECT_NEAR(v.second, 280766.861, kMm);
  EXPECT_NEAR(v.first, 1106077.130, kMm);
  // This point lies 18.1 degrees from the central meridian at 12, too far for the projection.
  EXPECT_EQ(forward(10, 30.1).zone, "--- ");
  EXPECT_EQ(GetOriginY(), 0.0);

  // Slot 4 is the scale, and a stored 0 works as 1. The expected easting takes the distance from
  // the false easting, 219233.139 m, and divides the old scale out of it.
  LoadUserGridVars(4, 0);
  GetOriginY();
  v = forward(10, 10);
  EXPECT_NEAR(v.second, 500000 - (500000 - 280766.861) / 0.9996, 0.002);  // scale 1 now

  // A false northing moves the origin latitude.
  setUserGrid(12, 0, -5000000, 1);
  const double originLat = GetOriginY();
  // The origin lies where the meridian arc from the equator reaches 5000000 m, a little over 45
  // degrees.
  EXPECT_NEAR(originLat, 45.1, 0.2);
  // GetOriginY also stores its result in the user grid's slots, and CentralPoint below reports
  // that same latitude.
  EXPECT_EQ(qlrgeo::g_userGrid[1], originLat);
  double lon = 0, lat = 0;
  char zone[] = "    ";
  CentralPoint(1, &lon, &lat, zone);
  EXPECT_EQ(lon, 12);
  EXPECT_EQ(lat, originLat);
  // CentralPoint names the user grid by its code "USR", while the forward conversion writes
  // "USER".
  EXPECT_STREQ(zone, "USR ");
}

TEST_F(GridExamples, TransverseMercatorCore) {
  // Both values are replaced in place: latitude becomes northing, longitude becomes the distance
  // from the central meridian, counted positive to the west. So 10 E seen from 9 E gives
  // -78815.303, and the UTM easting is 500000 + 78815.303.
  double first = 45, second = 10;
  GaussKruger(&first, &second, 9, 0.9996);
  EXPECT_NEAR(first, 4983436.769, kMm);
  EXPECT_NEAR(second, -78815.303, kMm);
  // The way back takes the westward distance first and the northing second, and returns longitude
  // before latitude. That is the reverse of the order GaussKruger uses.
  first = -78815.3029167333;
  second = 4983436.768600989;
  GaussKrugerDeg(&first, &second, 9, 0.9996);
  // The footpoint series is not the exact inverse of the truncated meridian arc: they
  // part by 1.3e-9 degree at 45 degrees.
  EXPECT_NEAR(first, 10, 1e-9);
  EXPECT_NEAR(second, 45, 2e-9);

  // A scale factor of 0 is taken as 1.
  double a = 45, b = 10, c = 45, d = 10;
  GaussKruger(&a, &b, 9, 0);
  GaussKruger(&c, &d, 9, 1);
  EXPECT_EQ(a, c);
  EXPECT_EQ(b, d);
}

// Easting comes before northing and longitude before latitude, as in the inverse conversion and
// opposite to ForwardCase.
struct InverseCase {
  int grid, ellipsoid;
  double easting, northing;
  const char* zone;
  double lon, lat;
};

TEST_F(GridExamples, InverseValues) {
  // The band letter decides the hemisphere: northing 5000000 in 32C is counted from the southern
  // false origin and gives latitude -45.15. The zone number gives the meridian, 6 * 38 - 183 = 45.
  // Blanks around the parts are accepted, and grid 12 needs no zone text as its coordinates are
  // complete.
  const InverseCase cases[] = {
      {0, kWgs84, 578815.303, 4983436.769, "32T ", 10, 45},
      {0, kWgs84, 500000, 5000000, "32C", 9, -45.153477182},
      {0, kWgs84, 500000, 8000000, "38X", 45, kAny},
      {0, kWgs84, 500000, 4000000, " 5 N", -153, kAny},
      {0, kWgs84, 336625.132, 7400218.860, "23K", -46.6, -23.5},
      {4, kBessel, 1454904.108, 6653651.601, "SWD", 15, 60},
      {7, kBessel, 571686.387, 5540758.788, "3", 10, 50},
      {7, kBessel, 571686.387, 5540758.788, "003", 10, 50},
      {11, kIntl, 674894.715, 491447.146, "001", -80, 0},
      {11, kIntl, 1000101.720, 1000105.351, "003", -74.08, 4.6},
      {9, kWgs84, 448243.207, 1679797.951, "065S", -50.5, -30},
      {10, kWgs84, 184230.712, 4984938.915, "191N", 10.3, 45},
      {8, kIntl, 3388405.741, 6655915.401, "KKJ", 25, 60},
      {13, kIntl, 300873.356, 2655148.646, "T67", 121.5, 24},
      {5, kAiry, 31866.130, 79660.720, "TQ", -0.1, 51.5},
      {12, kAiry, 531866.130, 179660.720, "   ", -0.1, 51.5},
      {6, kModAiry, 15855.479, 34719.820, "IO", -6.26, 53.35},
      {2, kWgs84, 2594130.457, 6022667.139, "NZG", 174, -41},
      {3, kBessel, 600031.716, 199732.605, "SWS", 7.44, 46.95},
      {3, kBessel, 643412.065, 94292.149, "SWS", 8, 46},
      {14, kWgs84, 128409.900, 445806.276, "RDG", 5, 52},
      {14, kWgs84, 196139.254, 557178.858, "RDG", 6, 53},
  };
  for (const InverseCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "grid " << c.grid << " zone '" << c.zone << "'");
    use(c.grid, c.ellipsoid);
    const GridValue v = inverse(c.easting, c.northing, c.zone);
    // The grid values are given to the millimetre: 1e-8 degree is about 1 mm.
    const double tol = c.grid == 14 ? 1e-7 : 2e-8;
    EXPECT_NEAR(v.first, c.lon, tol);
    if (!std::isnan(c.lat)) {
      EXPECT_NEAR(v.second, c.lat, tol);
    }
    EXPECT_NE(trimmed(v.zone), "---");
  }
  use(12, kAiry);
  // An accepted zone text is written back in its standard form and padded to its old length:
  // blanks become "BNG", and " 5 N" becomes "5N".
  EXPECT_EQ(inverse(531866.130, 179660.720, "     ").zone, "BNG  ");
  use(0, kWgs84);
  EXPECT_EQ(inverse(578815.303, 4983436.769, "32T ").zone, "32T ");
  EXPECT_EQ(inverse(500000, 4000000, " 5 N").zone, "5N  ");
}

TEST_F(GridExamples, InverseRefusalsLeaveThePositionAlone) {
  struct Refusal {
    int grid;
    const char* zone;
  };
  const Refusal cases[] = {
      {0, "32X"},  {0, "34X"}, {0, "36X"}, {0, "31I"}, {0, "31O"},  {0, "61N"}, {0, "123N"},
      {0, "5n"},   {0, "5B"},  {0, "5Y"},  {0, "--- "}, {0, "    "}, {9, "000N"}, {9, "181N"},
      {9, "N"},    {10, "361S"}, {10, "000S"}, {7, "6"},  {7, "-1"},  {11, "0.5"},
      {11, "7"},   {11, "nan"}, {7, "1e999"}, {5, "TI"},  {5, "T"},   {5, "1Q"},
      {6, "XO"},   {6, "II"},  {6, "I"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(testing::Message() << "grid " << c.grid << " zone '" << c.zone << "'");
    use(c.grid, c.grid == 5 ? kAiry : c.grid == 6 ? kModAiry : kWgs84);
    // 5000, 6000 lies inside a 100 km square, so for the lettered grids the refusal comes from the
    // zone text and not from the numbers.
    const GridValue v = inverse(5000, 6000, c.zone);
    EXPECT_EQ(v.first, 5000);
    EXPECT_EQ(v.second, 6000);
    // The answer keeps the length of the text: "123N" becomes three dashes and a blank. A text of
    // one or two letters has no room for the dashes and stays as it was.
    const std::string z = c.zone;
    if (z.size() > 2) EXPECT_EQ(v.zone, "---" + std::string(z.size() - 3, ' '));
    else EXPECT_EQ(v.zone, z);  // too short to receive the answer
  }
}

TEST_F(GridExamples, ZoneBufferHandling) {
  use(0, kWgs84);
  // "---" alone stops at once; with a blank after it the grid decides.
  GridValue v = inverse(5000, 6000, "---");
  EXPECT_EQ(v.first, 5000);
  EXPECT_EQ(v.zone, "---");
  use(4, kBessel);
  v = inverse(1454904.108, 6653651.601, "--- ");
  EXPECT_NEAR(v.first, 15, 1e-8);
  EXPECT_EQ(v.zone, "--- ");

  // A longer buffer is blank-padded; no terminator is written, a zero-length buffer
  // gets nothing and the grid still converts.
  use(0, kWgs84);
  // The array has zeros behind the eight letters, so byte 8 ends the room and byte 9 can serve as
  // a sentinel.
  char buf[12] = "xxxxxxxx";
  buf[9] = 'Z';
  double a = 45, b = 10;
  ConvGeoRect(&a, &b, buf);
  EXPECT_EQ(std::string(buf, 8), "32T     ");
  EXPECT_EQ(buf[8], '\0');
  EXPECT_EQ(buf[9], 'Z');
  char empty[2] = {'\0', 'Q'};
  a = 45, b = 10;
  ConvGeoRect(&a, &b, empty);
  EXPECT_NEAR(a, 4983436.769, kMm);
  EXPECT_EQ(empty[1], 'Q');
  // Without a zone text the UTM inverse cannot tell the meridian, so unlike the forward direction
  // it leaves the position alone.
  a = 500000, b = 4000000;
  ConvRectGeo(&a, &b, empty);
  EXPECT_EQ(a, 500000);
  EXPECT_EQ(empty[1], 'Q');
  // Three bytes are too few for a UTM zone text, so the buffer is not touched, not even with a
  // shortened zone.
  char three[] = "   ";
  a = 45, b = 10;
  ConvGeoRect(&a, &b, three);
  EXPECT_STREQ(three, "   ");
  ConvGeoRect(&a, &b, nullptr);
  ConvRectGeo(&a, &b, nullptr);

  // No grid: both directions leave the position alone; the forward zone is blank.
  qlrgeo::g_sys.grid = 20;
  v = forward(45, 10);
  EXPECT_EQ(v.first, 45);
  EXPECT_EQ(v.second, 10);
  EXPECT_EQ(v.zone, "    ");
  v = inverse(500000, 4000000, "32T ");
  EXPECT_EQ(v.first, 500000);
  EXPECT_EQ(v.zone, "32T ");
  qlrgeo::g_sys.grid = -3;
  EXPECT_EQ(forward(45, 10).first, 45);
}

TEST_F(GridExamples, UnusableEllipsoidRefuses) {
  // 27 is the user ellipsoid with no axis loaded, 29 is one past the table, and the others are far
  // outside. All must be refused before the series divide by the axis.
  for (int el : {27, 29, -1, 300}) {
    SCOPED_TRACE(el);
    use(0, el);
    const GridValue v = forward(45, 10);
    EXPECT_EQ(v.zone, "--- ");
    EXPECT_EQ(v.first, 45);
    EXPECT_EQ(inverse(578815.303, 4983436.769, "32T ").zone, "--- ");
    double a = 45, b = 10;
    // The core has no zone text to report a refusal in, so unchanged values are the only sign.
    GaussKruger(&a, &b, 9, 1);
    EXPECT_EQ(a, 45);
  }
}

TEST_F(GridExamples, BritishAndIrishReferences) {
  use(5, kAiry);
  struct Case {
    double e, n;
    const char* ref;
    bool accepted;
  };
  // With a last argument of 0 the numbers count from the corner of the lettered square. They must
  // be at least 0 and below 100000, so exactly 100000 is refused. Small letters are accepted and
  // handed back as they were.
  const Case british[] = {
      {31866.130, 79660.720, "TQ", true}, {31866.130, 79660.720, "tq", true},
      {31866.130, 79660.720, "TI", false}, {100000, 79660.720, "TQ", false},
      {31866.130, -1, "TQ", false},        {31866.130, 79660.720, "T", false},
      {31866.130, 79660.720, "", false},
  };
  for (const Case& c : british) {
    SCOPED_TRACE(c.ref);
    std::string ref = c.ref;
    double e = c.e, n = c.n;
    BngDeg(&e, &n, ref.data(), 0);
    if (c.accepted) {
      EXPECT_NEAR(e, -0.1, 2e-8);
      EXPECT_NEAR(n, 51.5, 2e-8);
      EXPECT_EQ(ref, c.ref);
    } else {
      EXPECT_EQ(e, c.e);
      EXPECT_EQ(n, c.n);
      // Here a short text does get as many dashes as fit, so "T" becomes "-". Through ConvRectGeo
      // the same text stays unchanged.
      EXPECT_EQ(ref, std::string("---").substr(0, ref.size()));
    }
  }
  std::string ref = "    ";
  double e = 531866.130, n = 179660.720;
  // With a last argument of 1 the numbers are complete. Square TQ starts at 500000, 100000, so
  // 531866.130, 179660.720 is the same point as above, and the blank text receives the grid's
  // code.
  BngDeg(&e, &n, ref.data(), 1);
  EXPECT_NEAR(e, -0.1, 2e-8);
  EXPECT_EQ(ref, "BNG ");

  use(6, kModAiry);
  const Case irish[] = {
      {15855.479, 34719.820, "IO", true}, {15855.479, 34719.820, "io", true},
      {15855.479, 34719.820, "XO", false}, {15855.479, 34719.820, "II", false},
      {15855.479, 100000, "IO", false},    {15855.479, 34719.820, "I", false},
  };
  for (const Case& c : irish) {
    SCOPED_TRACE(c.ref);
    std::string r = c.ref;
    double x = c.e, y = c.n;
    IrishDeg(&x, &y, r.data(), 0);
    if (c.accepted) {
      EXPECT_NEAR(x, -6.26, 2e-8);
      EXPECT_NEAR(y, 53.35, 2e-8);
    } else {
      EXPECT_EQ(x, c.e);
      EXPECT_EQ(r, std::string("---").substr(0, r.size()));
    }
  }
  ref = "    ";
  // Square IO starts at 300000, 200000, so these complete numbers name the point of the first
  // Irish row.
  e = 315855.479, n = 234719.820;
  IrishDeg(&e, &n, ref.data(), 1);
  EXPECT_NEAR(e, -6.26, 2e-8);
  EXPECT_NEAR(n, 53.35, 2e-8);
  EXPECT_EQ(ref, "IRH ");
}

TEST_F(GridExamples, IrishSquareEdgeNamesARealLetter) {
  // Just short of 500 km east the column would step past the row's last letter.
  use(6, kModAiry);
  double lat = 53, lon = -8;
  // The easting grows with longitude between these bounds, so halving closes in on the wanted
  // value. 80 steps use up the precision of a double.
  double lo = -8, hi = -2.5;
  for (int i = 0; i < 80; ++i) {  // bisect for easting 499999.99
    const double mid = (lo + hi) / 2;
    // GaussKruger overwrites its arguments, so each step needs fresh copies. The easting is 200000
    // - w because w counts westwards.
    double n = lat, w = mid;
    GaussKruger(&n, &w, -8, 1.000035);
    (200000 - w < 499999.99 ? lo : hi) = mid;
  }
  lon = hi;
  // The point may be refused or named, but a named one must carry a capital letter in its second
  // place.
  const GridValue v = forward(lat, lon);
  if (v.zone != "--- ") {
    EXPECT_GE(v.zone[1], 'A');
    EXPECT_LE(v.zone[1], 'Z');
  }
}

TEST_F(GridExamples, GridName) {
  char code[] = "RDG";
  // Mode 1 turns a code into its grid number, mode 0 writes the code of the current grid and
  // returns 0.
  EXPECT_EQ(GridName(1, code), 14);
  // The match is exact: small letters and a trailing blank both fail. A failure overwrites the
  // first three bytes with dashes and keeps the rest.
  for (const char* text : {"rdg", "UTM "}) {
    std::string c = text;
    EXPECT_EQ(GridName(1, c.data()), -1);
    EXPECT_EQ(c.substr(0, 3), "---");
    EXPECT_EQ(c.substr(3), std::string(text).substr(3));
  }
  char shortCode[] = "U";
  EXPECT_EQ(GridName(1, shortCode), -1);
  EXPECT_STREQ(shortCode, "U");
  const char* codes[] = {"UTM", "USR", "NZG", "SWS", "SWD", "BNG", "ING", "GER",
                         "KKJ", "RTM", "LTM", "CLB", "BNU", "TWN", "RDG"};
  // The position in the list is the grid number, so the loop checks both directions of the same
  // table.
  for (int g = 0; g < 15; ++g) {
    std::string c = codes[g];
    EXPECT_EQ(GridName(1, c.data()), g);
    qlrgeo::g_sys.grid = int16_t(g);
    std::string out = "   ";
    EXPECT_EQ(GridName(0, out.data()), 0);
    EXPECT_EQ(out, codes[g]);
  }
  qlrgeo::g_sys.grid = 7;
  std::string out = "     ";
  GridName(0, out.data());
  EXPECT_EQ(out, "GER  ");
  qlrgeo::g_sys.grid = 20;
  out = "   ";
  GridName(0, out.data());
  EXPECT_EQ(out, "---");
  char none[] = "";
  EXPECT_EQ(GridName(0, none), 0);
  EXPECT_EQ(GridName(1, none), -1);
}

TEST_F(GridExamples, DatumForGrid) {
  struct Case {
    int grid, datum, expected;
  };
  // 0 means the given datum can stay, either because it suits the grid, like 154 for grid 5, or
  // because the grid asks for none. Otherwise the result is the datum to switch to: 217 on grid 5
  // gives 153. The last row is cut to 16 bits by the cast and so becomes 153.
  const Case cases[] = {
      {5, 154, 0},   {5, 217, 153}, {0, 5, 0},     {14, 251, 0},  {14, 217, 220}, {12, 151, 0},
      {12, 156, 153}, {2, 72, 0},   {2, 217, 72},  {3, 217, 224}, {4, 223, 0},    {4, 217, 258},
      {6, 90, 0},    {6, 217, 90},  {7, 232, 0},   {7, 217, 222}, {8, 217, 288},  {13, 217, 0},
      {-1, 3, 0},    {5, 153 + 65536, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DatumForGrid(int16_t(c.grid), int16_t(c.datum)), c.expected) << c.grid << " " << c.datum;
}

TEST_F(GridExamples, DetectGrid) {
  setUserGrid(9, 500000, 0, 0.9996);
  // Bit n + 1 stands for grid n, so UTM is 2 and the user grid 4. The mask can name several grids,
  // because the same numbers may fit more than one.
  auto bits = [](std::initializer_list<int> list) {
    int32_t m = 0;
    for (int b : list) m |= 1 << b;
    return m;
  };
  EXPECT_EQ(DetectGrid(500000, 5000000, 600000, 5100000), bits({1, 2, 8}));
  EXPECT_EQ(DetectGrid(-10, 50, 10, 60), bits({0, 2, 13}));
  EXPECT_EQ(DetectGrid(0, 0, 0, 0), bits({0, 2, 6, 7, 12, 13}));
  // UTM needs the two points close enough together.
  EXPECT_FALSE(DetectGrid(110000, 100, 790000, 200) & 2);
  EXPECT_TRUE(DetectGrid(110000, 100, 770000, 200) & 2);
  // The user grid row follows the slots at the moment of the call.
  setUserGrid(9, 5000000, 0, 1);
  // With a false easting of 5000000 the easting 0 no longer fits the user grid, though it did a
  // few lines earlier.
  EXPECT_FALSE(DetectGrid(0, 0, 0, 0) & 4);
  EXPECT_EQ(DetectGrid(NAN, 0, 0, 0), 0);
}

TEST_F(GridExamples, ExtrapolationK) {
  const int expected[15] = {30, 20, 30, 20, 9, 20, 20, 30, 20, 30, 50, 50, 20, 20, 30};
  for (int g = 0; g < 15; ++g) {
    qlrgeo::g_sys.grid = int16_t(g);
    // The call also stores its result here. The 1 put in first makes sure that a missing store is
    // noticed.
    qlrgeo::g_sys.clipDivisor = 1;
    EXPECT_EQ(ExtrapolationK(), expected[g]) << g;
    EXPECT_EQ(qlrgeo::g_sys.clipDivisor, expected[g]);
  }
  qlrgeo::g_sys.grid = 20;
  EXPECT_EQ(ExtrapolationK(), 30);
}

TEST_F(GridExamples, CentralPoint) {
  double lon = 1, lat = 2;
  char zone[] = "     ";
  // The grid is passed as a number, and the current grid plays no part. Longitude is returned
  // before latitude.
  CentralPoint(6, &lon, &lat, zone);
  EXPECT_EQ(lon, -7.2);
  EXPECT_EQ(lat, 53.4);
  EXPECT_STREQ(zone, "IN   ");
  CentralPoint(-1, &lon, &lat, zone);
  EXPECT_EQ(lon, 0);
  EXPECT_STREQ(zone, "GEO  ");
  CentralPoint(0, &lon, &lat, zone);
  EXPECT_EQ(lon, -15);
  EXPECT_EQ(lat, -4);
  EXPECT_STREQ(zone, "28P  ");
  CentralPoint(14, &lon, &lat, zone);
  EXPECT_EQ(lon, 5.3871978);
  EXPECT_STREQ(zone, "RDG  ");
  lon = 1, lat = 2;
  // 15 is past the last grid: the position stays, but the old text is blanked, so "RDG" does not
  // remain.
  CentralPoint(15, &lon, &lat, zone);
  EXPECT_EQ(lon, 1);
  EXPECT_EQ(lat, 2);
  EXPECT_STREQ(zone, "     ");
  // Three bytes are too few for the text, which stays as it was. The position is still returned.
  char small[] = "   ";
  CentralPoint(5, &lon, &lat, small);
  EXPECT_STREQ(small, "   ");
  EXPECT_EQ(lon, -1.3);
  // Each sample lies inside its grid.
  for (int g = 0; g < 15; ++g) {
    // The user grid has no fixed sample, since its centre follows from the loaded slots.
    if (g == 1) continue;
    CentralPoint(int16_t(g), &lon, &lat, zone);
    // Indexed by grid number: each grid is tried on its own ellipsoid, as in kForward.
    const int el[15] = {23, 23, 18, 5, 5, 1, 2, 5, 18, 23, 23, 18, 1, 18, 23};
    use(g, el[g]);
    const GridValue v = forward(lat, lon);
    EXPECT_NE(v.zone, "--- ") << g;
  }
}

TEST_F(GridExamples, DutchGridShiftsFromTheCurrentDatum) {
  use(14, kWgs84);
  for (int datum : {220, 251, 153}) {
    SCOPED_TRACE(datum);
    double lat = 52, lon = 5;
    // Does the shift to WGS 84 by hand and then converts with WGS 84 as the current datum. The
    // grid has to reach the same result when it finds the other datum current and shifts by
    // itself.
    ConvDatum(&lat, &lon, int16_t(datum), 217);
    qlrgeo::g_sys.datum = 217;
    const GridValue expected = forward(lat, lon);
    qlrgeo::g_sys.datum = int16_t(datum);
    const GridValue got = forward(52, 5);
    EXPECT_EQ(got.zone, "RDG ");
    EXPECT_NEAR(got.first, expected.first, 1e-6);
    EXPECT_NEAR(got.second, expected.second, 1e-6);
    // 445806.276 and 128409.900 are the values without a shift. Staying at least 1 m away from
    // them proves that the shift took place.
    EXPECT_GT(std::fabs(got.first - 445806.276) + std::fabs(got.second - 128409.900), 1.0);
    // The shift there and back is not exactly reversible: a few centimetres.
    const GridValue back = inverse(got.second, got.first, "RDG");
    EXPECT_NEAR(back.first, 5, 1e-6);
    EXPECT_NEAR(back.second, 52, 1e-6);
  }
}

TEST_F(GridExamples, GarbledValuesAreRefusedOrFinite) {
  const double inf = std::numeric_limits<double>::infinity();
  const double bad[] = {kAny, inf, -inf, 1e300, -1e300};
  const char* zones[] = {"32T", "USER", "NZG", "SWS", "SWD", "TQ", "IO", "003",
                         "KKJ", "095N", "191N", "003", "BNG", "T67", "RDG"};
  const int ellipsoid[15] = {23, 23, 18, 5, 5, 1, 2, 5, 18, 23, 23, 18, 1, 18, 23};
  // Loaded first, so grid 1 is tested with a real scale and meridian.
  setUserGrid(12, 500000, 0, 0.9996);
  for (int g = 0; g < 15; ++g) {
    use(g, ellipsoid[g]);
    for (double x : bad) {
      // Pairs each bad value with itself and with two ordinary numbers, one like a degree and one
      // like a metre value. A check on only one of the two inputs would thus be noticed.
      for (double y : {x, 50.0, 500000.0}) {
        SCOPED_TRACE(testing::Message() << "grid " << g << " values " << x << ", " << y);
        const GridValue f = forward(x, y);
        // Refusing is allowed and so is a finite result. Only an accepted NaN or infinity fails.
        if (f.zone != "--- ") {
          EXPECT_TRUE(std::isfinite(f.first) && std::isfinite(f.second));
        }
        // The two blanks give short texts such as "TQ" enough room for the dashes, without which a
        // refusal could not be seen.
        const GridValue i = inverse(x, y, std::string(zones[g]) + "  ");
        if (trimmed(i.zone) != "---") {
          EXPECT_TRUE(std::isfinite(i.first) && std::isfinite(i.second));
        }
      }
    }
  }
  // At the pole the series divide by cos(latitude) of the truncated pi: finite values.
  double n = 90, w = 10;
  GaussKruger(&n, &w, 9, 1);
  EXPECT_TRUE(std::isfinite(n) && std::isfinite(w));
}
