// The grids against PROJ's cs2cs: UTM and every other transverse Mercator grid with the
// grid's own constants, the New Zealand Map Grid and the Swiss oblique projection.

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <cmath>
#include <utility>
#include <vector>

#include "grid_test_util.h"

using namespace gridtest;

namespace {

using Points = std::vector<std::pair<double, double>>;  // (longitude, latitude) or (x, y)

// QCoreApplication keeps references to argc and argv, so they are static and outlive this call. Qt
// allows one application object per process, so an existing one is used as it is; a new one lives
// until the process ends.
void ensureApp() {
  static int argc = 1;
  static char name[] = "test_geodesy";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

QString cs2csPath() { return QStandardPaths::findExecutable("cs2cs"); }

// Geographic degrees on the given ellipsoid to the projection `target`, one batch.
Points proj(const QString& target, int ellipsoid, const Points& in) {
  ensureApp();
  const qlrgeo::Ellipsoid& el = qlrgeo::g_ellipsoids[ellipsoid];
  // The axis and inverse flattening come from the library's own table, so both sides compute on
  // the same figure.
  const QString ellps = QString("+a=%1 +rf=%2").arg(el.a, 0, 'f', 4).arg(el.invf, 0, 'f', 10);
  QStringList args = {"-f", "%.6f"};
  // The split turns every +key=value into its own argument, so `target` must use single spaces; a
  // double one would leave an empty argument.
  args += QString("+proj=longlat %1 +no_defs +to %2 %1 +no_defs").arg(ellps, target).split(' ');
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LC_ALL", "C");
  p.setProcessEnvironment(env);
  p.start(cs2csPath(), args);
  // A wait of -1 has no time limit. A failed start returns an empty list, which the callers' size
  // check turns into a test failure.
  if (!p.waitForStarted(-1)) return {};
  QByteArray input;
  for (const auto& [lon, lat] : in) input += QByteArray::number(lon, 'f', 10) + ' ' + QByteArray::number(lat, 'f', 10) + '\n';
  p.write(input);
  // cs2cs reads until its input ends. Without this close it would keep waiting for points, and the
  // unlimited wait below would not return.
  p.closeWriteChannel();
  if (!p.waitForFinished(-1)) return {};
  Points out;
  const QList<QByteArray> lines = p.readAllStandardOutput().split('\n');
  for (const QByteArray& line : lines) {
    const QList<QByteArray> f = line.simplified().split(' ');
    if (f.size() < 2) continue;
    out.emplace_back(f[0].toDouble(), f[1].toDouble());
  }
  return out;
}

class GridAgainstProj : public GridContext {
 protected:
  void SetUp() override {
    // The base must save the globals before the skip: TearDown runs for a skipped test too and
    // would otherwise write unset values back.
    GridContext::SetUp();
    if (cs2csPath().isEmpty()) GTEST_SKIP() << "cs2cs not installed";
  }

  // Our grid against PROJ on the same points: forward within `metres`, and our inverse
  // of PROJ's values back at the start within `degrees`.
  void compare(const char* name, int grid, int ellipsoid, const QString& target, const Points& pts,
               double metres, double degrees = 1e-7, double inverseMetres = 0) {
    if (inverseMetres == 0) inverseMetres = metres;
    SCOPED_TRACE(name);
    use(grid, ellipsoid);
    const Points ref = proj(target, ellipsoid, pts);
    ASSERT_EQ(ref.size(), pts.size()) << target.toStdString();
    for (size_t i = 0; i < pts.size(); ++i) {
      const auto [lon, lat] = pts[i];
      // The axes change places here: forward takes latitude, longitude and returns northing in
      // `first`, easting in `second`, while PROJ's pairs are easting, northing. inverse takes
      // easting first and returns longitude, then latitude.
      const GridValue g = forward(lat, lon, 6);
      ASSERT_NE(trimmed(g.zone), "---") << lat << ", " << lon;
      EXPECT_NEAR(g.second, ref[i].first, metres) << lat << ", " << lon;
      EXPECT_NEAR(g.first, ref[i].second, metres) << lat << ", " << lon;
      // Feeding in PROJ's coordinates instead of ours keeps an error in forward from being
      // cancelled by the same error in inverse.
      const GridValue back = inverse(ref[i].first, ref[i].second, g.zone);
      EXPECT_NEAR(back.first, lon, degrees) << lat << ", " << lon;
      EXPECT_NEAR(back.second, lat, degrees) << lat << ", " << lon;
      // A degree of longitude shrinks with the cosine of latitude: 1e-6 degree is 0.11 m at the
      // equator but 0.02 m at 80 degrees. The distance in metres therefore gives a bound that
      // means the same at both.
      const double ground = std::hypot((back.second - lat) * 111320,
                                       (back.first - lon) * 111320 * std::cos(lat * qlrgeo::kDegToRad));
      EXPECT_LE(ground, inverseMetres) << lat << ", " << lon;
    }
  }
};

// A lattice of n x n points in a box.
Points lattice(double lat0, double lat1, double lon0, double lon1, int n = 8) {
  // Dividing by n - 1 puts points on both edges of the box, so n must be at least 2. With 72.5 to
  // 83.5 and n = 6 the rows lie 2.2 degrees apart.
  Points pts;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      pts.emplace_back(lon0 + (lon1 - lon0) * j / (n - 1), lat0 + (lat1 - lat0) * i / (n - 1));
  return pts;
}

// The origin latitude is fixed at 0, so y0 is the northing of the equator on the central meridian.
// A grid with its origin elsewhere carries the offset there, such as -5527064 for BNU.
QString tmerc(double lon0, double k0, double x0, double y0) {
  return QString("+proj=tmerc +lat_0=0 +lon_0=%1 +k=%2 +x_0=%3 +y_0=%4")
      .arg(lon0, 0, 'f', 13).arg(k0, 0, 'f', 10).arg(x0, 0, 'f', 3).arg(y0, 0, 'f', 3);
}

}  // namespace

TEST_F(GridAgainstProj, UtmInsideItsZones) {
  // A few hundred points spread over zones, bands and both hemispheres, Norway and
  // Svalbard included, each compared in the zone our zone text names.
  struct ZoneBatch {
    int zone;
    bool south;
    Points pts;
  };
  std::vector<ZoneBatch> batches;
  use(0, kWgs84);
  int total = 0;
  for (double lat = -79.5; lat <= 83.5; lat += 5.25) {
    for (double lon = -178.7; lon < 180; lon += 13.1) {
      const GridValue g = forward(lat, lon);
      // atoi reads the leading digits and stops at the first other character. A text without a
      // leading number gives 0, which the assertion catches.
      const int zone = std::atoi(g.zone.c_str());
      ASSERT_GT(zone, 0);
      auto it = std::find_if(batches.begin(), batches.end(),
                             [&](const ZoneBatch& b) { return b.zone == zone && b.south == (lat < 0); });
      if (it == batches.end()) it = batches.insert(batches.end(), {zone, lat < 0, {}});
      it->pts.emplace_back(lon, lat);
      ++total;
    }
  }
  // In these two boxes UTM zones depart from the regular 6 degree strips. At 56.5 N, 3.5 E the
  // plain rule gives zone 31, but the standard assigns 32, with its meridian 5.5 degrees away at 9
  // E. So the zone is read from the text, not computed from the longitude.
  for (const Points& special : {lattice(56.5, 63.5, 3.5, 11.5, 4), lattice(72.5, 83.5, 0.5, 41.5, 6)}) {
    for (const auto& [lon, lat] : special) {
      const int zone = std::atoi(forward(lat, lon).zone.c_str());
      auto it = std::find_if(batches.begin(), batches.end(),
                             [&](const ZoneBatch& b) { return b.zone == zone && !b.south; });
      if (it == batches.end()) it = batches.insert(batches.end(), {zone, false, {}});
      it->pts.emplace_back(lon, lat);
      ++total;
    }
  }
  // The loops give 32 * 28 + 16 + 36 = 948 points; the floor fails the test if they ever shrink to
  // a handful.
  EXPECT_GT(total, 300);
  for (const ZoneBatch& b : batches) {
    // PROJ adds the 10,000,000 m false northing only with +south, so the hemispheres need separate
    // batches.
    const QString target = QString("+proj=utm +zone=%1%2").arg(b.zone).arg(b.south ? " +south" : "");
    // Norway and Svalbard reach 6 degrees from the meridian, where the inverse series
    // come back within 3 cm (1e-6 degree of longitude), the forward still within 1 cm.
    compare("UTM", 0, kWgs84, target, b.pts, 0.01, 1e-6, 0.03);
  }
}

TEST_F(GridAgainstProj, TransverseMercatorGrids) {
  // Grid 1 takes its constants from here, so this must come before its compare. The argument order
  // differs from tmerc: the scale is last here and second there.
  setUserGrid(12, 500000, 0, 0.9996);
  compare("USR", 1, kWgs84, tmerc(12, 0.9996, 500000, 0), lattice(-79, 83, 9, 15), 0.01);
  compare("SWD", 4, kBessel, tmerc(15.80828333, 1, 1500000, 0), lattice(54, 72, 12.81, 18.8), 0.01);
  // The PROJ target has one fixed meridian, so the box must stay inside the strip around it: 7.5
  // to 10.49 for meridian 9. The RTM, LTM and CLB boxes are narrow for the same reason.
  compare("GER", 7, kBessel, tmerc(9, 1, 500000, 0), lattice(41, 61, 7.5, 10.49), 0.01);
  compare("KKJ", 8, kIntl, tmerc(27, 1, 3500000, 0), lattice(58, 72, 24, 30), 0.01);
  compare("RTM", 9, kWgs84, tmerc(9, 0.999995, 400000, 0), lattice(0, 84, 8.01, 10), 0.01);
  compare("RTM south", 9, kWgs84, tmerc(-51, 0.999995, 400000, 5000000), lattice(-45, -0.5, -51.99, -50), 0.01);
  compare("LTM", 10, kWgs84, tmerc(10.5, 0.999995, 200000, 0), lattice(0, 84, 10.01, 10.99), 0.01);
  compare("CLB", 11, kIntl, tmerc(-74.0809166666667, 1, 1000000, 491447.146),
          lattice(-8, 18, -75.58, -72.59), 0.01);
  compare("TWN", 13, kIntl, tmerc(121, 0.9999, 250000, 0), lattice(14, 34, 118, 124), 0.01);
  compare("BNU", 12, kAiry, tmerc(-2, 0.9996012717, 400000, -5527064), lattice(49, 62, -5, 1), 0.01);
}

TEST_F(GridAgainstProj, LetterGridsSquaresAgree) {
  // The lettered forms are the digit grids cut into 100 km squares.
  const Points pts = lattice(51.3, 55.4, -10.4, -5.6, 6);
  use(6, kModAiry);
  const Points ref = proj(tmerc(-8, 1.000035, 200000, -5679822), kModAiry, pts);
  ASSERT_EQ(ref.size(), pts.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    const GridValue g = forward(pts[i].second, pts[i].first);
    ASSERT_EQ(g.zone[0], 'I');
    // The remainder is the position inside the square: an easting of 215000 becomes 15000. fmod
    // keeps the sign, so the box must give positive coordinates.
    EXPECT_NEAR(g.second, std::fmod(ref[i].first, 100000), 0.01);
    EXPECT_NEAR(g.first, std::fmod(ref[i].second, 100000), 0.01);
    double e = g.second, n = g.first;
    std::string r = g.zone;
    // IrishDeg works in place: metres within the square go in, longitude and latitude in degrees
    // come out. The square's letters travel in `r`, a writable copy.
    IrishDeg(&e, &n, r.data(), 0);
    EXPECT_NEAR(e, pts[i].first, 1e-7);
    EXPECT_NEAR(n, pts[i].second, 1e-7);
  }
}

TEST_F(GridAgainstProj, NewZealandMapGrid) {
  // The same published method: the transcribed coefficients must agree to the millimetre.
  const Points pts = lattice(-47.5, -34.5, 166.5, 178.5, 10);
  use(2, kIntl);
  const Points ref = proj("+proj=nzmg +lat_0=-41 +lon_0=173 +x_0=2510000 +y_0=6023150", kIntl, pts);
  ASSERT_EQ(ref.size(), pts.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    const GridValue g = forward(pts[i].second, pts[i].first);
    EXPECT_NEAR(g.second, ref[i].first, 0.001);
    EXPECT_NEAR(g.first, ref[i].second, 0.001);
  }
}

TEST_F(GridAgainstProj, SwissObliqueMercator) {
  const Points pts = lattice(45.8, 47.8, 5.9, 10.5, 8);
  compare("SWS", 3, kBessel,
          "+proj=somerc +lat_0=46.95240555555556 +lon_0=7.439583333333333 +k_0=1 +x_0=600000 +y_0=200000",
          pts, 0.001, 1e-9);
}
