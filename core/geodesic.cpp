/*
 * Measures distances and azimuths between two positions and finds the position at a given distance
 * and azimuth. Nearby positions in a geographic display are solved on the ellipsoid; a grid
 * display uses plane geometry when both ends convert into the same zone. Where neither applies,
 * the distance falls back to UTM, and from there to pieces across zones or to the sphere. The
 * shared ellipsoid, CoordinateFormat and current grid are read at the moment of each call, so
 * results follow those settings.
 */
#include "core/geodesic.h"

#include "core/coordinates.h"
#include "core/gridzones.h"
#include "core/library.h"
#include "core/plane.h"
#include "core/variables.h"

#include <QString>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;

struct Ellipsoid {
  double a, f, b;
};

// An InverseFlattening of 0 stands for a sphere: f becomes 0 and b equals a, without a division by
// zero.
Ellipsoid current() {
  const double a = SemiMajorAxis;
  const double f = InverseFlattening != 0 ? 1.0 / InverseFlattening : 0.0;
  return {a, f, (1 - f) * a};
}

bool gridDisplay() { return CoordinateFormat == QLatin1String("UTM"); }

double planar(double e1, double n1, double e2, double n2) {
  return std::sqrt((e2 - e1) * (e2 - e1) + (n2 - n1) * (n2 - n1));
}

// The A and B series of Vincenty's formulae for u squared.
void series(double u2, double& A, double& B) {
  // For a sphere, or a line along the equator, u2 is 0, which gives A = 1 and B = 0, so the length
  // is simply b times the angle.
  A = 1 + u2 / 16384 * (4096 + u2 * (-768 + u2 * (320 - 175 * u2)));
  B = u2 / 1024 * (256 + u2 * (-128 + u2 * (74 - 47 * u2)));
}

double deltaSigma(double B, double sinS, double cosS, double cos2Sm) {
  return B * sinS *
         (cos2Sm + B / 4 *
                       (cosS * (2 * cos2Sm * cos2Sm - 1) -
                        B / 6 * cos2Sm * (4 * sinS * sinS - 3) * (4 * cos2Sm * cos2Sm - 3)));
}

// Quadrant rule shared by the grid bearings: beta is the angle off the north-south axis.
double quadrant(double dE, double dN, double beta) {
  // beta alone covers only 0 to 90. Due west (dE = -5, dN = 0) comes with beta 90 and is caught by
  // the second test: 360 - 90 = 270.
  if (dE >= 0 && dN < 0) return 180 - beta;
  if (dE < 0 && dN >= 0) return 360 - beta;
  if (dE < 0 && dN <= 0) return beta + 180;
  return beta;
}

struct GridPosition {
  double easting, northing;
  QString zone;
};

// The conversion works in place: the fields go in as degrees and come back as grid metres, with
// the zone filled in. It uses the grid selected at that moment, so two results compare only if the
// grid did not change between them.
GridPosition toGrid(double lon, double lat) {
  GridPosition p{lon, lat, QString()};
  Convert_Geo_To_Grid(p.northing, p.easting, p.zone);
  return p;
}

// The line measured across UTM zones in pieces of at most 3 degrees of longitude, each
// projected on its own central meridian.
double piecewise(double lon1, double lat1, double lon2, double lat2) {
  if (lon1 >= lon2) {
    std::swap(lon1, lon2);
    std::swap(lat1, lat2);
  }
  auto latitudeAt = [&](double x) {
    double ix = x, iy = 0;
    std::int16_t mode = 3;
    Intersect_Segments(lon1, lat1, lon2, lat2, x, -90, x, 90, ix, iy, mode);
    return iy;
  };
  double sum = 0;
  double x = lon1;
  while (true) {
    const double x2 = std::min(x + 3.0, lon2);
    // Both ends of a piece need the same meridian, or their eastings would not share an origin.
    // From 5 to 12 degrees the pieces are 5-8, 8-11 and 11-12, on meridians 6.5, 9.5 and 11.5.
    const double meridian = (x + x2) / 2;
    double n1 = latitudeAt(x), w1 = x;
    double n2 = latitudeAt(x2), w2 = x2;
    qlrlib::GaussKruger(&n1, &w1, meridian, 1);
    qlrlib::GaussKruger(&n2, &w2, meridian, 1);
    sum += planar(w1, n1, w2, n2);
    if (x2 == lon2) break;
    x = x2;
  }
  return sum;
}

// The spherical course of the haversine distance; false on an arithmetic failure.
bool sphericalCourse(double lon1, double lat1, double lon2, double lat2, double& azimuth) {
  // On one meridian the course is only north or south; settling it here also keeps coincident
  // points out of the 0 / 0 below.
  if (std::fabs(lon1 - lon2) < 1e-8) {
    azimuth = lat1 > lat2 ? 180 : 0;
    return true;
  }
  const double p1 = lat1 * kDegToRad, p2 = lat2 * kDegToRad;
  const double l1 = lon1 * kDegToRad, l2 = lon2 * kDegToRad;
  const double sp = std::sin((p1 - p2) / 2), sl = std::sin((l1 - l2) / 2);
  const double d = 2 * std::asin(std::min(1.0, std::sqrt(sp * sp + std::cos(p1) * std::cos(p2) * sl * sl)));
  const double q = (std::sin(p2) - std::sin(p1) * std::cos(d)) / (std::sin(d) * std::cos(p1));
  if (!std::isfinite(q)) return false;
  const double A = std::acos(std::clamp(q, -1.0, 1.0));
  // acos gives only 0 to 180, so a destination to the west takes the mirrored angle. From 0, 0 to
  // 10 degrees west on the equator A is 90 and the course 270.
  const double result = std::sin(l1 - l2) >= 0 ? kTwoPi - A : A;
  azimuth = result * kRadToDeg;
  return std::isfinite(azimuth);
}

}  // namespace

double Sphere_Distance(double lon1, double lat1, double lon2, double lat2) {
  // The cosine below repeats every 360 degrees, so a difference of 361 would measure like 1
  // degree; more than a full turn gets a fixed length instead.
  if (std::fabs(lon1 - lon2) > 360) return 40075000;
  if (std::fabs(lat1 - lat2) >= 180) return 20037500;
  // One great circle over the whole longitude difference: summing 90-degree steps between
  // the end latitudes would be right only for differences that are multiples of 90.
  const double p1 = lat1 * kDegToRad, p2 = lat2 * kDegToRad;
  const double t = std::sin(p2) * std::sin(p1) +
                   std::cos(p2) * std::cos(p1) * std::cos((lon1 - lon2) * kDegToRad);
  if (std::fabs(t - 1) <= 1e-13) return 0;
  return SemiMajorAxis * std::acos(std::clamp(t, -1.0, 1.0));
}

void Point_Distance(double lon1, double lat1, double lon2, double lat2, double& distance) {
  if (!gridDisplay() && std::fabs(lat2 - lat1) <= 6 && std::fabs(lon2 - lon1) <= 6) {
    Solve_Geodesic_Inverse(lon1, lat1, lon2, lat2, distance);
    return;
  }
  {
    const GridPosition g1 = toGrid(lon1, lat1), g2 = toGrid(lon2, lat2);
    if (g1.zone == g2.zone && g2.zone != QLatin1String("---")) {
      distance = planar(g1.easting, g1.northing, g2.easting, g2.northing);
      return;
    }
  }
  // The same positions are converted again, now in UTM, and the scope restores the grid on return.
  // Equal longitudes skip piecewise, whose cutting meridians would run parallel to the line and
  // have no single crossing with it.
  UtmScope utm;
  const GridPosition g1 = toGrid(lon1, lat1), g2 = toGrid(lon2, lat2);
  if (g1.zone == QLatin1String("---") || g2.zone == QLatin1String("---"))
    distance = Sphere_Distance(lon1, lat1, lon2, lat2);
  else if (g1.zone == g2.zone)
    distance = planar(g1.easting, g1.northing, g2.easting, g2.northing);
  else if (std::fabs(lon1 - lon2) > 1e-12)
    distance = piecewise(lon1, lat1, lon2, lat2);
  else
    distance = Sphere_Distance(lon1, lat1, lon2, lat2);
}

double Distance_And_Azimuth(double lon1, double lat1, double lon2, double lat2,
                            std::uint8_t& gridFlag, double& distance) {
  if (gridDisplay()) {
    const GridPosition g1 = toGrid(lon1, lat1), g2 = toGrid(lon2, lat2);
    if (g1.zone == g2.zone && g2.zone != QLatin1String("---")) {
      double dE = g2.easting - g1.easting, dN = g2.northing - g1.northing;
      distance = std::sqrt(dE * dE + dN * dN);
      const double beta =
          std::fabs(dN) >= 0.0001 ? std::atan(std::fabs(dE) / std::fabs(dN)) * kRadToDeg : 90.0;
      // Differences under 0.1 mm are treated as noise that could flip the quadrant: with dE =
      // -0.00005 and dN = 100 the bearing stays near 0 instead of jumping to nearly 360.
      if (std::fabs(dE) < 0.0001) dE = 0;
      if (std::fabs(dN) < 0.0001) dN = 0;
      gridFlag = 1;
      return quadrant(dE, dN, beta);
    }
  }
  gridFlag = 0;
  if (std::fabs(lat2 - lat1) <= 6 && std::fabs(lon2 - lon1) <= 6)
    return Solve_Geodesic_Inverse(lon1, lat1, lon2, lat2, distance);
  Point_Distance(lon1, lat1, lon2, lat2, distance);
  double azimuth = 0;
  if (!sphericalCourse(lon1, lat1, lon2, lat2, azimuth)) return 0;
  return azimuth;
}

bool Point_At_Distance(double& longitude, double& latitude, double distance, double azimuth) {
  if (!gridDisplay()) {
    if (!Solve_Geodesic_Direct(longitude, latitude, distance, azimuth)) return false;
  } else {
    const GridPosition start = toGrid(longitude, latitude);
    double theta = 0, t = azimuth;
    double lon = longitude, lat = latitude;
    bool direct = start.zone == QLatin1String("---");
    for (int pass = 0; !direct && pass < 50;) {
      // Halves the remaining bearing error on each pass. t starts equal to azimuth, so the first
      // trial goes to grid north; for azimuth 90 the trial bearings are 0, 45, 67.5 and so on,
      // until the measured one agrees within 1e-11 or 50 passes are done.
      theta += (azimuth - t) / 2;
      double e = start.easting + distance * std::sin(theta * kDegToRad);
      double n = start.northing + distance * std::cos(theta * kDegToRad);
      Convert_Grid_To_Geo(e, n, start.zone);
      const GridPosition trial = toGrid(e, n);
      // Coordinates in another zone cannot be compared with the start's, so the ellipsoid takes
      // over from the untouched start position.
      if (trial.zone != start.zone) {
        direct = true;
        break;
      }
      lon = e;
      lat = n;
      std::uint8_t flag = 0;
      double d = 0;
      t = Distance_And_Azimuth(longitude, latitude, lon, lat, flag, d);
      ++pass;
      if (std::fabs(azimuth - t) < 1e-11) break;
    }
    if (direct) {
      lon = longitude;
      lat = latitude;
      if (!Solve_Geodesic_Direct(lon, lat, distance, azimuth)) return false;
    }
    longitude = lon;
    latitude = lat;
  }
  Clamp_Coordinates(longitude, latitude);
  return true;
}

double Solve_Geodesic_Inverse(double lon1, double lat1, double lon2, double lat2,
                              double& distance) {
  if (std::fabs(lat1 - lat2) < 1e-13 && std::fabs(lon1 - lon2) < 1e-13) {
    distance = 0;
    return 0;
  }
  const Ellipsoid el = current();
  const double f = el.f, a = el.a, b = el.b;
  const double p1 = lat1 * kDegToRad, p2 = lat2 * kDegToRad;
  const double l1 = lon1 * kDegToRad, l2 = lon2 * kDegToRad;
  const double L = l2 - l1;
  const double U1 = std::atan((1 - f) * std::tan(p1)), U2 = std::atan((1 - f) * std::tan(p2));
  const double sinU1 = std::sin(U1), cosU1 = std::cos(U1);
  const double sinU2 = std::sin(U2), cosU2 = std::cos(U2);

  double lambda = L, lambdaNext = L;
  double sinS = 0, cosS = 0, sigma = 0, cos2a = 0, cos2Sm = 0;
  for (int evaluation = 1;; ++evaluation) {
    const double sinL = std::sin(lambda), cosL = std::cos(lambda);
    const double x = cosU2 * sinL, y = cosU1 * sinU2 - sinU1 * cosU2 * cosL;
    sinS = std::sqrt(x * x + y * y);
    cosS = sinU1 * sinU2 + cosU1 * cosU2 * cosL;
    sigma = std::atan2(sinS, cosS);
    const double sinA = sinS != 0 ? cosU1 * cosU2 * sinL / sinS : 0;
    cos2a = 1 - sinA * sinA;
    // Along the equator cos2a is 0 and the quotient undefined, so 0 is used. One degree there
    // gives sigma = L / (1 - f) and a distance of a * L, about 111319 m for a = 6378137.
    cos2Sm = cos2a != 0 ? cosS - 2 * sinU1 * sinU2 / cos2a : 0;
    const double C = f / 16 * cos2a * (4 + f * (4 - 3 * cos2a));
    lambdaNext = L + (1 - C) * f * sinA *
                         (sigma + C * sinS * (cos2Sm + C * cosS * (2 * cos2Sm * cos2Sm - 1)));
    if (std::fabs(lambdaNext - lambda) < 1e-13 || evaluation >= 21) break;
    lambda = lambdaNext;
  }
  const double u2 = cos2a * (a * a - b * b) / (b * b);
  double A, B;
  series(u2, A, B);
  distance = b * A * (sigma - deltaSigma(B, sinS, cosS, cos2Sm));

  // On a shared meridian the azimuth is set exactly, so rounding in atan2 cannot turn north into a
  // value just under 360.
  if (std::fabs(l1 - l2) < 1e-13) return p2 > p1 ? 0.0 : (p2 < p1 ? 180.0 : 0.0);
  double azimuth = std::atan2(cosU2 * std::sin(lambdaNext),
                              cosU1 * sinU2 - sinU1 * cosU2 * std::cos(lambdaNext)) * kRadToDeg;
  if (azimuth < 0) azimuth += 360;
  return azimuth;
}

bool Solve_Geodesic_Direct(double& longitude, double& latitude, double distance, double azimuth) {
  const Ellipsoid el = current();
  const double f = el.f, a = el.a, b = el.b;
  const double p1 = latitude * kDegToRad, l1 = longitude * kDegToRad;
  const double a1 = azimuth * kDegToRad;
  const double sinA1 = std::sin(a1), cosA1 = std::cos(a1);
  const double tanU1 = (1 - f) * std::tan(p1);
  const double U1 = std::atan(tanU1);
  const double sinU1 = std::sin(U1), cosU1 = std::cos(U1);
  const double sigma1 = std::atan2(tanU1, cosA1);
  const double sinA = cosU1 * sinA1;
  const double cos2a = 1 - sinA * sinA;
  const double u2 = cos2a * (a * a - b * b) / (b * b);
  double A, B;
  series(u2, A, B);

  double sigma = distance / (b * A), sigmaNext = sigma, cos2Sm = 0;
  for (int evaluation = 1;; ++evaluation) {
    cos2Sm = std::cos(2 * sigma1 + sigma);
    sigmaNext = distance / (b * A) + deltaSigma(B, std::sin(sigma), std::cos(sigma), cos2Sm);
    if (std::fabs(sigmaNext - sigma) < 1e-13 || evaluation >= 21) break;
    sigma = sigmaNext;
  }
  sigma = sigmaNext;
  const double sinS = std::sin(sigma), cosS = std::cos(sigma);
  const double P = sinU1 * cosS + cosU1 * sinS * cosA1;
  const double w = sinU1 * sinS - cosU1 * cosS * cosA1;
  const double Q = (1 - f) * std::sqrt(sinA * sinA + w * w);
  // The outputs are written only after this test, which is what leaves the position unchanged on
  // failure.
  if (Q == 0 || !std::isfinite(P / Q)) return false;
  const double p2 = std::atan(P / Q);
  const double lambda = std::atan2(sinS * sinA1, cosU1 * cosS - sinU1 * sinS * cosA1);
  const double C = f / 16 * cos2a * (4 + f * (4 - 3 * cos2a));
  const double L = lambda - (1 - C) * f * sinA *
                                (sigma + C * sinS * (cos2Sm + C * cosS * (2 * cos2Sm * cos2Sm - 1)));
  // The longitude is not reduced here: starting at 179 and moving 2 degrees east gives 181.
  // Point_At_Distance passes its result through Clamp_Coordinates.
  longitude = (l1 + L) * kRadToDeg;
  latitude = p2 * kRadToDeg;
  return true;
}
