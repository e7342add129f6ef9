#pragma once
// Helpers of the grid tests: the geodetic context set and restored around each test, and
// the two conversions with their zone texts as strings.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "geodesy/grid_internal.h"
#include "geodesy/internal.h"
#include "geodesy/qlrmain.h"

namespace gridtest {

inline constexpr int kWgs84 = 23, kAiry = 1, kModAiry = 2, kBessel = 5, kIntl = 18;

class GridContext : public ::testing::Test {
 protected:
  void SetUp() override {
    savedSys_ = qlrgeo::g_sys;
    std::memcpy(savedUser_, qlrgeo::g_userGrid, sizeof savedUser_);
    qlrgeo::g_sys.datum = 217;
    qlrgeo::g_sys.ellipsoid = kWgs84;
  }
  void TearDown() override {
    qlrgeo::g_sys = savedSys_;
    std::memcpy(qlrgeo::g_userGrid, savedUser_, sizeof savedUser_);
  }
  static void use(int grid, int ellipsoid) {
    qlrgeo::g_sys.grid = int16_t(grid);
    qlrgeo::g_sys.ellipsoid = int16_t(ellipsoid);
  }
  static void setUserGrid(double meridian, double fe, double fn, double k0) {
    LoadUserGridVars(0, meridian);
    LoadUserGridVars(2, fe);
    LoadUserGridVars(3, fn);
    LoadUserGridVars(4, k0);
  }

 private:
  qlrgeo::SystemVariables savedSys_;
  double savedUser_[5];
};

struct GridValue {
  double first, second;
  std::string zone;
};

// ConvGeoRect with a buffer of `room` blanks; the zone comes back as the whole buffer.
inline GridValue forward(double lat, double lon, int room = 4) {
  std::string buf(room, ' ');
  GridValue v{lat, lon, {}};
  ConvGeoRect(&v.first, &v.second, buf.data());
  v.zone = buf;
  return v;
}

inline GridValue inverse(double easting, double northing, const std::string& zone) {
  std::string buf = zone;
  GridValue v{easting, northing, {}};
  ConvRectGeo(&v.first, &v.second, buf.data());
  v.zone = buf;
  return v;
}

inline std::string trimmed(const std::string& s) {
  size_t end = s.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

}  // namespace gridtest
