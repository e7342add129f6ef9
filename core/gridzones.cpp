/*
 * Works out transverse Mercator quantities and central meridians at a point, and turns the zone or
 * lettered square holding a point into the user grid. Expand_Grid_Zone takes the projection values
 * from zoneOf, which for lettered grids finds the square by converting the point and reading the
 * letters of its zone text. The grid choice is held twice, in CurrentGrid and in library system
 * variable 10, and each change here sets both, including the temporary switch made by UtmScope.
 */
#include "core/gridzones.h"

#include "core/coordinates.h"
#include "core/library.h"
#include "core/plane.h"
#include "core/variables.h"
#include "lang/messages.h"

#include <QString>
#include <cmath>

namespace {

constexpr double kDegToRad = kPi / 180.0;
constexpr double kSinSquaredArcSecond = 2.35044305389137E-11;

struct Zone {
  double meridian, falseEasting, falseNorthing, scale;
};

// Offsets in kilometres of the south-west corner of a 100 km square on the 5 x 5 letter
// grid without I (rows from the top: A-E, F-K, L-P, Q-U, V-Z).
bool squareOffset(QChar letter, int aColumn, int fColumn, int jColumn, int lColumn, int qColumn,
                  int vColumn, int step, int top, double& east, double& north) {
  const int c = letter.unicode();
  if (c >= 'A' && c <= 'E') { north = top; east = (c - aColumn) * step; }
  else if (c >= 'F' && c <= 'H') { north = top - step; east = (c - fColumn) * step; }
  else if (c == 'J' || c == 'K') { north = top - step; east = (c - jColumn) * step; }
  else if (c >= 'L' && c <= 'P') { north = top - 2 * step; east = (c - lColumn) * step; }
  else if (c >= 'Q' && c <= 'U') { north = top - 3 * step; east = (c - qColumn) * step; }
  else if (c >= 'V' && c <= 'Z') { north = top - 4 * step; east = (c - vColumn) * step; }
  else return false;
  return true;
}

bool hundredKm(QChar letter, double& east, double& north) {
  return squareOffset(letter, 'A', 'F', 'G', 'L', 'Q', 'V', 100, 400, east, north);
}

// Offsets count from square S, so squares west or south of it are negative: V gives -1000 east and
// -500 north.
bool fiveHundredKm(QChar letter, double& east, double& north) {
  return squareOffset(letter, 'C', 'H', 'I', 'N', 'S', 'X', 500, 1500, east, north);
}

// The south-west corner (metres) of the lettered square the point lies in.
bool squareCorner(std::int16_t grid, double lon, double lat, double& east, double& north) {
  // The grid is selected before converting and stays selected on return; Expand_Grid_Zone sets the
  // final grid on both of its paths.
  CurrentGrid = grid;
  qlrlib::LoadSystemVars(10, grid);
  double n = lat, e = lon;
  QString zone;
  Convert_Geo_To_Grid(n, e, zone);
  zone = zone.trimmed().toUpper();
  if (zone.isEmpty() || zone == QLatin1String("---")) return false;
  const QChar first = zone.front(), last = zone.back();
  auto isLetter = [](QChar c) { return c >= u'A' && c <= u'Z'; };
  if (!isLetter(last)) return false;
  double e2 = 0, n2 = 0;
  if (grid == 5) {
    if (!isLetter(first) || first == u'I' || last == u'I') return false;
    double e1 = 0, n1 = 0;
    if (!fiveHundredKm(first, e1, n1) || !hundredKm(last, e2, n2)) return false;
    east = (e1 + e2) * 1000;
    north = (n1 + n2) * 1000;
    return true;
  }
  if (first != u'I' || last == u'I' || !hundredKm(last, e2, n2)) return false;
  east = e2 * 1000;
  north = n2 * 1000;
  return true;
}

bool zoneOf(std::int16_t grid, double lon, double lat, Zone& z) {
  auto within = [&](double s, double n, double w, double e) {
    return lat >= s && lat <= n && lon >= w && lon <= e;
  };
  switch (grid) {
    case 0:
      if (!within(-80, 84, -180, 180)) return false;
      z = {UTM_Central_Meridian(lat, lon), 500000, lat >= 0 ? 0.0 : 10000000.0, 0.9996};
      return true;
    case 5: {
      if (!within(49, 62, -11, 4)) return false;
      double e, n;
      if (!squareCorner(grid, lon, lat, e, n)) return false;
      // Moves the origin to the corner of the square, so that coordinates count from there. For
      // the letters T and Q the corner is 500000, 100000, which gives a false easting of -100000.
      z = {-2, 400000 - e, -(n + 5527064), 0.9996012717};
      return true;
    }
    case 6: {
      if (!within(50.5, 56, -12, -2.5)) return false;
      double e, n;
      if (!squareCorner(grid, lon, lat, e, n)) return false;
      z = {-8, 200000 - e, -(n + 5679822), 1.000035};
      return true;
    }
    case 7: {
      if (!within(41, 61, -1.5, 16.5)) return false;
      const double m = lon < 1.5 ? 0 : lon < 4.5 ? 3 : lon < 7.5 ? 6 : lon < 10.5 ? 9 : lon < 13.5 ? 12 : 15;
      z = {m, 500000, 0, 1};
      return true;
    }
    case 9: {
      if (!within(-45, 84, -180, 180)) return false;
      // A boundary meridian goes to the strip west of it: longitude 10 gives d = 95 and meridian
      // 9, while 10.5 gives 96 and 11.
      const double d = std::fmin(180 - std::floor((180 - lon) / 2), 180);
      z = {2 * (d - 91) + 1, 400000, lat >= 0 ? 0.0 : 5000000.0, 0.999995};
      return true;
    }
    case 10: {
      if (!within(-45, 84, -180, 180)) return false;
      // Here a boundary goes to the strip east of it: longitude 10 gives d = 191 and meridian
      // 10.5. The cap keeps 180 itself in the last strip, at 179.5.
      const double d = std::fmin(std::floor(lon + 181), 360);
      z = {d - 181 + 0.5, 200000, lat >= 0 ? 0.0 : 5000000.0, 0.999995};
      return true;
    }
    case 11: {
      if (!within(-8, 18, -81.5809166666667, -63.5809166666667)) return false;
      const double m = lon < -75.5809166666667   ? -77.0809166666667
                       : lon < -72.5809166666667 ? -74.0809166666667
                       : lon < -69.5809166666667 ? -71.0809166666667
                                                 : -68.0809166666667;
      z = {m, 1000000, 491447.146, 1};
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

double UTM_Central_Meridian(double latitude, double longitude) {
  // The irregular northern zones are tested first because the regular formula ignores them: at
  // latitude 60, longitude 5 it would give 3 where 9 applies.
  if (latitude >= 72 && longitude >= 0 && longitude < 42)
    return longitude < 9 ? 3 : longitude < 21 ? 15 : longitude < 33 ? 27 : 39;
  if (latitude > 56 && latitude <= 64 && longitude >= 0 && longitude < 12)
    return longitude < 3 ? 3 : 9;
  // A boundary meridian belongs to the western zone from 6 degrees east on and to the
  // eastern zone west of that, as in the grid itself; 180 is zone 60.
  const double zone = longitude >= 6 ? 60 - std::floor((180 - longitude) / 6)
                                     : 1 + std::floor((longitude + 180) / 6);
  return 6 * zone - 183;
}

double Compute_UTM(double latitude, double longitude, std::uint8_t quantity,
                   double centralMeridian, double k0) {
  if (latitude < -80 || latitude > 84 || longitude < -180 || longitude > 180) return 1;
  const double meridian =
      centralMeridian == kAutoMeridian ? UTM_Central_Meridian(latitude, longitude) : centralMeridian;
  const double f = 1 / InverseFlattening;
  const double e2 = 2 * f - f * f, ep2 = e2 / (1 - e2);
  const double phi = latitude * kDegToRad, lambda = longitude * kDegToRad;
  const double sinPhi = std::sin(phi), cosPhi = std::cos(phi), tanPhi = std::tan(phi);
  const double N = SemiMajorAxis / std::sqrt(1 - e2 * sinPhi * sinPhi);
  const double T = tanPhi * tanPhi, C = ep2 * cosPhi * cosPhi;
  // The series run in powers of A, so they suit points near the meridian; on it A is 0, the scale
  // is exactly k0 and the easting 0.
  const double A = (lambda - meridian * kDegToRad) * cosPhi;
  const double A2 = A * A;
  switch (quantity) {
    case 0:
      return k0 * (1 + (1 + C) * A2 / 2 + (5 - 4 * T + 42 * C + 13 * C * C - 28 * ep2) * A2 * A2 / 24 +
                   (61 - 148 * T + 16 * T * T) * A2 * A2 * A2 / 720);
    case 1:
      return k0 * N * (A + (1 - T + C) * A2 * A / 6 +
                       (5 - 18 * T + T * T + 72 * C - 58 * ep2) * A2 * A2 * A / 120);
    case 2: {
      // p is the offset from the meridian in units of 10000 arc seconds, positive to the west; its
      // sign is dropped below and set again by side and hemisphere. At latitude 60, one degree
      // east of the meridian, p is -0.36 and the result about +0.866.
      const double p = 0.0001 * (meridian - longitude) * 3600;
      const double s = std::sin(kPi / 648000);
      const double s4 = s * s * s * s;
      const double c2 = cosPhi * cosPhi;
      const double I = 1e4 * sinPhi;
      const double II = 1e12 * kSinSquaredArcSecond * sinPhi * c2 * (1 + 3 * ep2 * c2 + 2 * ep2 * ep2 * c2 * c2) / 3;
      const double III = 1e20 * s4 * sinPhi * c2 * c2 * (2 - T) / 15;
      const double magnitude = std::fabs(I * p + II * p * p * p + III * p * p * p * p * p) / 3600;
      const bool negative = latitude >= 0 ? longitude < meridian : longitude > meridian;
      return negative ? -magnitude : magnitude;
    }
    default:
      return 0;
  }
}

void Load_Grid_System() {
  if (CurrentGrid == 0) return;
  if (CoordinateFormat != QLatin1String("UTM")) {
    CurrentGrid = 0;
    qlrlib::LoadSystemVars(10, 0);
  }
}

bool Expand_Grid_Zone(float longitude, float latitude) {
  const std::int16_t grid = CurrentGrid;
  Zone z{};
  const bool found = CoordinateFormat == QLatin1String("UTM") && zoneOf(grid, longitude, latitude, z);
  if (!found) {
    // Looking up a lettered square may have reselected the grid, so failure puts both settings
    // back. The user grid (1) has no case in zoneOf, so expanding a second time ends here too.
    CurrentGrid = grid;
    qlrlib::LoadSystemVars(10, grid);
    Show_Message(96, QString());
    return false;
  }
  UserGridOrigin = z.meridian;
  UserGridFalseEasting = z.falseEasting;
  UserGridFalseNorthing = z.falseNorthing;
  UserGridScale = z.scale;
  qlrlib::LoadUserGridVars(0, z.meridian);
  qlrlib::LoadUserGridVars(2, z.falseEasting);
  qlrlib::LoadUserGridVars(3, z.falseNorthing);
  qlrlib::LoadUserGridVars(4, z.scale);
  UserGridOriginY = qlrlib::GetOriginY();
  CurrentGrid = 1;
  qlrlib::LoadSystemVars(10, 1);
  return true;
}

// Only the low byte of the grid number is kept, so it must lie in 0 to 255 to come back unchanged.
// Scopes may nest: an inner one saves and restores 0, and the outer one brings back the earlier
// grid.
UtmScope::UtmScope() : saved_(std::int16_t(CurrentGrid & 0xFF)) {
  CurrentGrid = 0;
  qlrlib::LoadSystemVars(10, 0);
}

UtmScope::~UtmScope() {
  CurrentGrid = saved_;
  qlrlib::LoadSystemVars(10, saved_);
}
