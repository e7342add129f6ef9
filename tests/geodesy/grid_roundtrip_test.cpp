// Forward then inverse over a lattice inside each grid's area comes back to the start.

#include <algorithm>
#include <cmath>

#include "grid_test_util.h"

using namespace gridtest;

namespace {

struct Area {
  const char* name;
  int grid, ellipsoid;
  double lat0, lat1, lon0, lon1;
  double tolerance;  // degrees
};

// The transverse Mercator series part by more than 1e-7 degree far from the meridian,
// so the wide areas are taken within 3 degrees of it.
const Area kAreas[] = {
    {"UTM", 0, kWgs84, -80, 84, -180, 180, 1e-7},
    {"USR", 1, kWgs84, -80, 84, 9, 15, 1e-7},
    {"NZG", 2, kIntl, -47.5, -34, 166, 179, 1e-7},
    {"SWS", 3, kBessel, 45.5, 48, 5.5, 11, 1e-9},
    {"SWD", 4, kBessel, 54, 72, 12.8, 18.8, 1e-7},
    {"BNG", 5, kAiry, 49.5, 61, -5, 1, 1e-7},
    {"ING", 6, kModAiry, 51.3, 55.5, -10.5, -5.5, 1e-7},
    {"GER", 7, kBessel, 41, 61, -1.5, 16.4, 1e-7},
    {"KKJ", 8, kIntl, 58, 72, 24, 30, 1e-7},
    {"RTM", 9, kWgs84, -45, 84, -179.9, 180, 1e-7},
    {"LTM", 10, kWgs84, -45, 84, -179.9, 180, 1e-7},
    {"CLB", 11, kIntl, -8, 18, -81.5, -63.6, 1e-7},
    {"BNU", 12, kAiry, 49, 62, -5, 1, 1e-7},
    {"TWN", 13, kIntl, 14, 34, 118, 124, 1e-7},
    {"RDG", 14, kWgs84, 51.5, 53, 4.3, 6.5, 1e-7},
    // The RD polynomials are approximations: across the whole country they part by
    // some centimetres.
    {"RDG", 14, kWgs84, 50.7, 53.6, 3.3, 7.3, 1e-6},
};

}  // namespace

class GridRoundTrip : public GridContext {};

TEST_F(GridRoundTrip, ForwardThenInverseComesBack) {
  setUserGrid(12, 500000, 0, 0.9996);
  for (const Area& area : kAreas) {
    SCOPED_TRACE(area.name);
    use(area.grid, area.ellipsoid);
    const int steps = 24;
    double worst = 0;
    int converted = 0;
    for (int i = 0; i <= steps; ++i) {
      for (int j = 0; j <= steps; ++j) {
        const double lat = area.lat0 + (area.lat1 - area.lat0) * i / steps;
        const double lon = area.lon0 + (area.lon1 - area.lon0) * j / steps;
        const GridValue g = forward(lat, lon, 6);
        ASSERT_NE(trimmed(g.zone), "---") << lat << ", " << lon;
        const GridValue p = inverse(g.second, g.first, g.zone);
        ASSERT_NE(trimmed(p.zone), "---") << lat << ", " << lon;
        worst = std::max({worst, std::fabs(p.first - lon), std::fabs(p.second - lat)});
        ++converted;
      }
    }
    EXPECT_LE(worst, area.tolerance);
    RecordProperty(std::string(area.name) + "_worst", std::to_string(worst));
    EXPECT_EQ(converted, (steps + 1) * (steps + 1));
  }
}
