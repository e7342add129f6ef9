// The transverse Mercator series shared by every transverse Mercator grid, the British
// and Irish grids, and the GaussKruger exports.

#include <charconv>
#include <cmath>
#include <limits>

#include "geodesy/grid_internal.h"
#include "geodesy/qlrmain.h"

namespace qlrgeo {

// Derives the series constants from the selected ellipsoid: an inverse flattening of 300 gives f =
// 0.0033333 and e2 = 2f - f*f = 0.0066556. The tests are written as !(x > 0) so that NaN fails
// too, and out stays untouched when the answer is false.
bool currentTmEllipsoid(TmEllipsoid& out) {
  const int index = g_sys.ellipsoid;
  if (index < 0 || index >= kEllipsoidCount) return false;
  const Ellipsoid& el = g_ellipsoids[index];
  if (!(el.a > 0) || !(el.invf > 0) || !std::isfinite(el.a) || !std::isfinite(el.invf)) return false;
  const double f = 1.0 / el.invf;
  out.a = el.a;
  out.e2 = 2 * f - f * f;
  out.ep2 = out.e2 / (1 - out.e2);
  return true;
}

// The northing is the meridian arc m plus even powers of the longitude difference; the offset
// takes the odd powers. Latitude and longitude arrive by value, so a caller may pass the same
// variables as outputs, as GaussKruger does.
void tmForward(const TmEllipsoid& el, double latDeg, double lonDeg, double lon0Deg, double k0,
               double& northing, double& westOffset) {
  // A scale of 0 counts as 1. tmInverse keeps the same rule, since it divides by k0.
  if (k0 == 0) k0 = 1;
  const double e2 = el.e2, e4 = e2 * e2, e6 = e4 * e2, ep2 = el.ep2;
  const double phi = latDeg * kDegToRad;
  const double s = std::sin(phi), c = std::cos(phi);
  const double n = el.a / std::sqrt(1 - e2 * s * s);
  const double tanPhi = s / c;
  const double t = tanPhi * tanPhi;
  const double cc = ep2 * c * c;
  // Meridian minus longitude, so offsets are positive to the west: longitude 8 under meridian 9
  // gives +1 degree, in radians, times the cosine of the latitude.
  const double a1 = (lon0Deg * kDegToRad - lonDeg * kDegToRad) * c;
  // sin 2φ, sin 4φ, sin 6φ from one sine and cosine.
  const double s2 = 2 * s * c, c2 = c * c - s * s;
  const double s4 = 2 * s2 * c2, c4 = c2 * c2 - s2 * s2;
  const double s6 = s4 * c2 + c4 * s2;
  const double m = el.a * ((1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256) * phi -
                           (3 * e2 / 8 + 3 * e4 / 32 + 45 * e6 / 1024) * s2 +
                           (15 * e4 / 256 + 45 * e6 / 1024) * s4 - (35 * e6 / 3072) * s6);
  const double a2 = a1 * a1, a3 = a2 * a1, a4 = a2 * a2, a5 = a4 * a1, a6 = a4 * a2;
  northing = k0 * (m + n * tanPhi *
                           (a2 / 2 + (5 - t + 9 * cc + 4 * cc * cc) * a4 / 24 +
                            (61 - 58 * t + t * t + 600 * cc - 330 * ep2) * a6 / 720));
  westOffset = k0 * n *
               (a1 + (1 - t + cc) * a3 / 6 + (5 - 18 * t + t * t + 72 * cc - 58 * ep2) * a5 / 120);
}

void tmInverse(const TmEllipsoid& el, double westOffset, double northing, double lon0Deg,
               double k0, double& lonDeg, double& latDeg) {
  if (k0 == 0) k0 = 1;
  const double e2 = el.e2, e4 = e2 * e2, e6 = e4 * e2, ep2 = el.ep2;
  const double m = northing / k0;
  // The divisor repeats the factor on phi in tmForward's m; the two must stay alike or a round
  // trip drifts.
  const double mu = m / (el.a * (1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256));
  const double r = std::sqrt(1 - e2);
  const double e1 = (1 - r) / (1 + r);
  const double e1_2 = e1 * e1, e1_3 = e1_2 * e1, e1_4 = e1_2 * e1_2;
  // The latitude whose meridian arc alone equals m. The terms in d below correct it for the
  // distance from the meridian.
  const double phi1 = mu + (3 * e1 / 2 - 27 * e1_3 / 32) * std::sin(2 * mu) +
                      (21 * e1_2 / 16 - 55 * e1_4 / 32) * std::sin(4 * mu) +
                      (151 * e1_3 / 96) * std::sin(6 * mu) + (1097 * e1_4 / 512) * std::sin(8 * mu);
  const double s = std::sin(phi1), c = std::cos(phi1);
  const double w = 1 - e2 * s * s;
  const double n1 = el.a / std::sqrt(w);
  const double tanPhi = s / c;
  const double t1 = tanPhi * tanPhi;
  const double c1 = ep2 * c * c;
  const double r1 = el.a * (1 - e2) / (w * std::sqrt(w));
  const double d = westOffset / (n1 * k0);
  const double d2 = d * d, d3 = d2 * d, d4 = d2 * d2, d5 = d4 * d, d6 = d4 * d2;
  const double lon = lon0Deg * kDegToRad -
                     (d - (1 + 2 * t1 + c1) * d3 / 6 +
                      (5 - 2 * c1 + 28 * t1 - 3 * c1 * c1 + 8 * ep2 + 24 * t1 * t1) * d5 / 120) /
                         c;
  const double lat =
      phi1 - (n1 * tanPhi / r1) *
                 (d2 / 2 - (5 + 3 * t1 + 10 * c1 - 4 * c1 * c1 - 9 * ep2) * d4 / 24 +
                  (61 + 90 * t1 + 298 * c1 + 45 * t1 * t1 - 252 * ep2 - 3 * c1 * c1) * d6 / 720);
  lonDeg = lon * kRadToDeg;
  latDeg = lat * kRadToDeg;
}

// Reading stops at the first character that is no digit, so "031N" gives 31 and text without
// leading digits gives 0.
long long leadingInteger(std::string_view s) {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  long long v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    if (v < 1000000000000LL) v = v * 10 + (s[i] - '0');  // saturates far above any zone
  }
  return negative ? -v : v;
}

double leadingNumber(std::string_view s) {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // The number starts after the sign because std::from_chars accepts no leading plus.
  const size_t start = i;
  size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  // Digits on both sides of the point are counted, so ".5" is 0.5 while "." is 0.
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    // The exponent is taken only when a digit follows it, so "2e+" still reads as 2.
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
      while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
      i = j;
    }
  }
  double v = 0;
  const auto res = std::from_chars(s.data() + start, s.data() + i, v);
  // std::from_chars leaves v at 0 for a number such as 1e999; infinity makes the callers' range
  // tests refuse it.
  if (res.ec == std::errc::result_out_of_range) v = std::numeric_limits<double>::infinity();
  return negative ? -v : v;
}

// Writes the outputs only after both results prove finite, so a caller that gets false still holds
// its old values.
bool project(double lat, double lon, double lon0, double k0, double& northing, double& offset) {
  TmEllipsoid el;
  if (!currentTmEllipsoid(el)) return false;
  double n, w;
  tmForward(el, lat, lon, lon0, k0, n, w);
  if (!std::isfinite(n) || !std::isfinite(w)) return false;
  northing = n;
  offset = w;
  return true;
}

bool unproject(double offset, double northing, double lon0, double k0, double& lon, double& lat) {
  TmEllipsoid el;
  if (!currentTmEllipsoid(el)) return false;
  double x, y;
  tmInverse(el, offset, northing, lon0, k0, x, y);
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  lon = x;
  lat = y;
  return true;
}

}  // namespace qlrgeo

using namespace qlrgeo;

// Works in place: latitude and longitude become northing and west offset. Nothing changes on a
// null pointer or an unusable ellipsoid.
QLRMAIN_API void GaussKruger(double* first, double* second, double centralMeridian, double k0) {
  TmEllipsoid el;
  if (!first || !second || !currentTmEllipsoid(el)) return;
  tmForward(el, *first, *second, centralMeridian, k0, *first, *second);
}

// Takes the offset in first and the northing in second, the reverse of what GaussKruger leaves
// there, so a round trip must swap them. The results are longitude, then latitude.
QLRMAIN_API void GaussKrugerDeg(double* first, double* second, double centralMeridian, double k0) {
  TmEllipsoid el;
  if (!first || !second || !currentTmEllipsoid(el)) return;
  double lon, lat;
  tmInverse(el, *first, *second, centralMeridian, k0, lon, lat);
  *first = lon;
  *second = lat;
}
