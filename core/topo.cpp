/*
 * Measures the line between two positions in a plane projection, then carries its length and
 * bearing back to the ellipsoid and to the given height; two small tables at the end sort display
 * limits into classes. Positions that share a UTM zone are worked in UTM, others in a Gauss-Kruger
 * strip round one meridian, and both paths fill the same variables for the shared reduction in the
 * middle. That reduction has to come before position 2 is moved, because the move uses the reduced
 * distance.
 */
#include "core/topo.h"

#include "core/coordinates.h"
#include "core/geodesic.h"
#include "core/gridzones.h"
#include "core/library.h"
#include "core/plane.h"
#include "core/variables.h"

#include <QString>
#include <cmath>

namespace {

constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;

// Lends the global CoordinateFormat another value for one block; the destructor puts the old one
// back on every way out. Copying is deleted because a copy would restore the value a second time.
class FormatScope {
 public:
  explicit FormatScope(const QString& format) : saved_(CoordinateFormat) { CoordinateFormat = format; }
  ~FormatScope() { CoordinateFormat = saved_; }
  FormatScope(const FormatScope&) = delete;
  FormatScope& operator=(const FormatScope&) = delete;

 private:
  QString saved_;
};

// Bearing in degrees clockwise from grid north: (1, -1) gives beta 45 and so 135, (-1, 1) gives
// 315, (-1, -1) gives 225. A north difference under 0.0001 counts as 90 so that the division never
// meets zero.
double quadrant(double dX, double dN) {
  const double beta = std::fabs(dN) < 0.0001 ? 90.0 : std::atan(std::fabs(dX) / std::fabs(dN)) * kRadToDeg;
  if (dX >= 0 && dN < 0) return 180 - beta;
  if (dX < 0 && dN >= 0) return 360 - beta;
  if (dX < 0 && dN <= 0) return beta + 180;
  return beta;
}

// The reduction of the ellipsoid distance D to height h on a sphere of radius R: the
// distance s with s (1 - h / R) = D, the limit that a stepwise search would creep towards.
double reduce(double D, double h, double R) {
  const double q = 1 - h / R;
  // Written as a negation so that a NaN ratio is caught together with a height at or above R.
  if (!(q > 0) || !std::isfinite(D)) return 0;
  return D / q;
}

}  // namespace

double Convert_Grid_Coordinates(double lon1, double lat1, double& lon2, double& lat2,
                                double height, double& azimuth, double& centralMeridian) {
  UtmScope utm;
  const double a = SemiMajorAxis, f = 1 / InverseFlattening;
  const double e2 = 2 * f - f * f, ep2 = e2 / (1 - e2);

  bool utmMethod = false;
  double E1 = 0, N1 = 0, E2 = 0, N2 = 0;
  QString zone2;
  if (centralMeridian == kAutoMeridian) {
    // The conversions overwrite their arguments, hence the copies. Latitude goes first on the way
    // to the grid, but easting goes first on the way back.
    double n1 = lat1, e1 = lon1, n2 = lat2, e2g = lon2;
    QString zone1;
    Convert_Geo_To_Grid(n1, e1, zone1);
    Convert_Geo_To_Grid(n2, e2g, zone2);
    if (zone1 == QLatin1String("---") || zone2 == QLatin1String("---"))
      return Sphere_Distance(lon1, lat1, lon2, lat2);
    if (zone1 != zone2) {
      centralMeridian = (lon1 + lon2) / 2;
    } else {
      utmMethod = true;
      E1 = e1;
      N1 = n1;
      E2 = e2g;
      N2 = n2;
    }
  }

  double D0, lonM, latM, k, X1, X2;
  if (utmMethod) {
    D0 = std::hypot(E2 - E1, N2 - N1);
    double em = (E1 + E2) / 2, nm = (N1 + N2) / 2;
    Convert_Grid_To_Geo(em, nm, zone2);
    lonM = em;
    latM = nm;
    k = Compute_UTM(latM, lonM, 0, kAutoMeridian, 0.9996);
    X1 = Compute_UTM(lat1, lon1, 1, kAutoMeridian, 0.9996);
    X2 = Compute_UTM(lat2, lon2, 1, kAutoMeridian, 0.9996);
  } else {
    // The library gives the offset positive west; east is taken as positive here so that
    // bearings and the arc-to-chord term have the same sense as in the UTM method.
    double n1 = lat1, w1 = lon1, n2 = lat2, w2 = lon2;
    qlrlib::GaussKruger(&n1, &w1, centralMeridian, 1);
    qlrlib::GaussKruger(&n2, &w2, centralMeridian, 1);
    X1 = -w1;
    X2 = -w2;
    N1 = n1;
    N2 = n2;
    D0 = std::hypot(X2 - X1, N2 - N1);
    double wm = -(X1 + X2) / 2, nm = (N1 + N2) / 2;
    qlrlib::GaussKrugerDeg(&wm, &nm, centralMeridian, 1);
    lonM = wm;
    latM = nm;
    k = Compute_UTM(latM, lonM, 0, centralMeridian, 1);
  }

  // D0 is a grid length; dividing by the scale factor at the midpoint gives the length on the
  // ellipsoid.
  const double D = D0 / k;
  const double sinM = std::sin(latM * kDegToRad), cosM = std::cos(latM * kDegToRad);
  const double nu = a / std::sqrt(1 - e2 * sinM * sinM);
  const double rho = a * (1 - e2) / std::pow(1 - e2 * sinM * sinM, 1.5);
  const double R = std::sqrt(rho * nu);
  const double s = reduce(D, height, R);

  // (1 + ep2 cos^2) / nu^2 equals 1 / (rho nu), so the correction follows the curvature at the
  // midpoint.
  double c = 1e-8 * 1e12 * (1 + ep2 * cosM * cosM) / (2 * nu * nu) * 6.8755;
  double result;
  if (utmMethod) {
    c /= 0.9996 * 0.9996;
    const double gamma = Compute_UTM(lat1, lon1, 2, kAutoMeridian, 0.9996);
    const double arcToChord = (2 * X1 + X2) * (N2 - N1) * c / 3600;
    double beta;
    {
      // The inner block limits the changed format to this one call; the user's format is back
      // before the next conversion runs.
      FormatScope grid(QStringLiteral("UTM"));
      std::uint8_t flag = 0;
      double ignored = 0;
      beta = Distance_And_Azimuth(lon1, lat1, lon2, lat2, flag, ignored);
    }
    result = gamma + beta + arcToChord;
    double e = E1 + s * std::sin(result * kDegToRad), n = N1 + s * std::cos(result * kDegToRad);
    Convert_Grid_To_Geo(e, n, zone2);
    lon2 = e;
    lat2 = n;
  } else {
    const double gamma = Compute_UTM(lat1, lon1, 2, centralMeridian, 1);
    const double arcToChord = (2 * X1 + X2) * (N2 - N1) * c / 3600;
    result = gamma + quadrant(X2 - X1, N2 - N1) + arcToChord;
    double w = -(X1 + s * std::sin(result * kDegToRad)), n = N1 + s * std::cos(result * kDegToRad);
    qlrlib::GaussKrugerDeg(&w, &n, centralMeridian, 1);
    lon2 = w;
    lat2 = n;
  }
  azimuth = result;
  return s;
}

std::int16_t Get_Scale_Level(float limit) {
  // Each threshold lies a little under the matching display limit, so classes 1 to 12 survive a
  // round trip: class 2 gives 1000, and 1000 >= 950 gives 2 again. The order must stay descending
  // because the first match wins.
  static const float kThresholds[] = {4950, 1950, 950, 450, 240, 90, 65, 25, 8, 1.5f, 0.4f, 0.2f, 0.05f};
  for (std::int16_t i = 0; i < 13; ++i)
    if (limit >= kThresholds[i]) return i;
  return 13;
}

float Get_Scale_Step(std::int32_t level) {
  static const float kLimits[] = {0, 2000, 1000, 500, 250, 100, 70, 30, 10, 2, 0.5f, 0.3f, 0.1f};
  return level >= 1 && level <= 12 ? kLimits[level] : 0.0f;
}
