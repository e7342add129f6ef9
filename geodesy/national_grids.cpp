// The national grids with their own methods or reference forms: British (letters and
// digits), Irish, New Zealand Map Grid, Swiss and Dutch RD.

#include <cmath>
#include <complex>

#include "geodesy/grid_internal.h"
#include "geodesy/qlrmain.h"

namespace qlrgeo {

namespace {

constexpr double kBngMeridian = -2, kBngK0 = 0.9996012717, kBngFalseEasting = 400000,
                 kBngNorthShift = 5527064;
constexpr double kIrishMeridian = -8, kIrishK0 = 1.000035, kIrishFalseEasting = 200000,
                 kIrishNorthShift = 5679822;

bool britishProject(double lat, double lon, double& e, double& n) {
  if (!within(lat, 49, 62) || !within(lon, -11, 4)) return false;
  double northing, offset;
  if (!project(lat, lon, kBngMeridian, kBngK0, northing, offset)) return false;
  e = kBngFalseEasting - offset;
  n = northing - kBngNorthShift;
  return true;
}

// Row letter of a 500 km or 100 km square by its northward position in squares of size.
char squareRow(double v, double size, bool pastH) {
  if (v < size - 0.0002) return 'V';
  if (v < 2 * size - 0.0002) return 'Q';
  if (v < 3 * size - 0.0002) return 'L';
  if (v < 4 * size - 0.0002) return pastH ? 'G' : 'F';
  if (v < 5 * size - 0.0002) return 'A';
  return 0;
}

// Metres inside the 100 km square.
double insideSquare(double v) {
  double r = v - 100000 * std::trunc((v + 0.3) / 100000);
  if (r >= -0.3 && r <= 0) r = 0;
  else if (r < -0.3) r += 100000;
  return r;
}

// Square letter (second letter of the British reference, the Irish letter): its base
// letter and the kilometres north of the row.
bool squareBase(char letter, char& base, double& north) {
  if (letter >= 'A' && letter <= 'E') base = 'A', north = 400;
  else if (letter >= 'F' && letter <= 'H') base = 'F', north = 300;
  else if (letter >= 'J' && letter <= 'K') base = 'G', north = 300;
  else if (letter >= 'L' && letter <= 'P') base = 'L', north = 200;
  else if (letter >= 'Q' && letter <= 'U') base = 'Q', north = 100;
  else if (letter >= 'V' && letter <= 'Z') base = 'V', north = 0;
  else return false;
  return true;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

enum class RefResult { Done, Refused };

// The British inverse; `reference` is read only with numeric 0.
RefResult britishInverse(double& first, double& second, std::string_view reference, bool numeric) {
  double e = first, n = second;
  if (!numeric) {
    if (!(e >= 0 && e < 100000 && n >= 0 && n < 100000) || reference.size() < 2) return RefResult::Refused;
    const char l1 = upper(reference[0]), l2 = upper(reference[1]);
    if (l1 < 'A' || l1 > 'Z' || l2 < 'A' || l2 > 'Z' || l1 == 'I' || l2 == 'I') return RefResult::Refused;
    char b1;
    double n1;
    if (l1 <= 'E') b1 = 'C', n1 = 1500;
    else if (l1 <= 'H') b1 = 'H', n1 = 1000;
    else if (l1 <= 'K') b1 = 'I', n1 = 1000;
    else if (l1 <= 'P') b1 = 'N', n1 = 500;
    else if (l1 <= 'U') b1 = 'S', n1 = 0;
    else b1 = 'X', n1 = -500;
    char b2 = 'A';
    double n2 = 0;
    squareBase(l2, b2, n2);
    n += 1000 * (n1 + n2);
    e += 1000 * (500.0 * (l1 - b1) + 100.0 * (l2 - b2));
  }
  double lon, lat;
  if (!unproject(kBngFalseEasting - e, n + kBngNorthShift, kBngMeridian, kBngK0, lon, lat))
    return RefResult::Refused;
  first = lon;
  second = lat;
  return RefResult::Done;
}

RefResult irishInverseCore(double& first, double& second, std::string_view reference, bool numeric) {
  double e = first, n = second;
  if (!numeric) {
    if (!(e >= 0 && e < 100000 && n >= 0 && n < 100000) || reference.size() < 2) return RefResult::Refused;
    const char l1 = upper(reference[0]), l2 = upper(reference[1]);
    char base;
    double north;
    if (l1 != 'I' || l2 == 'I' || !squareBase(l2, base, north)) return RefResult::Refused;
    n += 1000 * north;
    e += 100000.0 * (l2 - base);
  }
  double lon, lat;
  if (!unproject(kIrishFalseEasting - e, n + kIrishNorthShift, kIrishMeridian, kIrishK0, lon, lat))
    return RefResult::Refused;
  first = lon;
  second = lat;
  return RefResult::Done;
}

// New Zealand Map Grid, published coefficients.
constexpr double kNzA[10] = {0.6399175073, -0.1358797613, 0.063294409, -0.02526853, 0.0117879,
                             -0.0055161,   0.0026906,     -0.001333,   0.00067,     -0.00034};
const std::complex<double> kNzB[6] = {{0.7557853228, 0.0},        {0.249204646, 0.003371507},
                                      {-0.001541739, 0.041058560}, {-0.10162907, 0.01727609},
                                      {-0.26623489, -0.36249218},  {-0.6870983, -1.1651967}};
const std::complex<double> kNzC[6] = {{1.3231270439, 0.0},         {-0.577245789, -0.007809598},
                                      {0.508307513, -0.112208952}, {-0.15094762, 0.18200602},
                                      {1.01418179, 1.64497696},    {1.9660549, 2.5127645}};
constexpr double kNzD[9] = {1.5627014243, 0.5185406398, -0.03333098, -0.1052906, -0.0368594,
                            0.007317,     0.01220,      0.00394,     -0.0013};
constexpr double kNzRadius = 6378388, kNzFalseNorthing = 6023150, kNzFalseEasting = 2510000;

// Swiss projection constants on the current ellipsoid.
constexpr double kSwissPhi0 = 0.8194740686761217, kSwissLambda0 = 0.12984522414316127;
constexpr double kQuarterPi = 0.7853981633974475, kHalfPi = 1.570796326794895;

double swissAsin(double x) { return std::atan(x / std::sqrt(1 - x * x)); }

struct SwissConstants {
  double e2, e, r, alpha, b0, k;
};

bool swissConstants(SwissConstants& s) {
  TmEllipsoid el;
  if (!currentTmEllipsoid(el)) return false;
  s.e2 = el.e2;
  s.e = std::sqrt(el.e2);
  const double sin0 = std::sin(kSwissPhi0), cos0 = std::cos(kSwissPhi0);
  s.r = el.a * std::sqrt(1 - s.e2) / (1 - s.e2 * sin0 * sin0);
  s.alpha = std::sqrt(1 + s.e2 / (1 - s.e2) * cos0 * cos0 * cos0 * cos0);
  s.b0 = swissAsin(sin0 / s.alpha);
  s.k = std::log(std::tan(kQuarterPi + s.b0 / 2)) - s.alpha * std::log(std::tan(kQuarterPi + kSwissPhi0 / 2)) +
        (s.alpha * s.e / 2) * std::log((1 + s.e * sin0) / (1 - s.e * sin0));
  return true;
}

// Dutch RD polynomials: coefficient, power of the first variable, power of the second.
struct RdTerm {
  double c;
  int p, q;
};
constexpr RdTerm kRdR[] = {{190094.945, 0, 1}, {-11832.228, 1, 1}, {-114.221, 2, 1},
                           {-32.391, 0, 3},    {-0.705, 1, 0},     {-2.340, 3, 1},
                           {-0.608, 1, 3},     {-0.008, 0, 2},     {-0.148, 2, 3}};
constexpr RdTerm kRdS[] = {{309056.544, 1, 0}, {3638.893, 0, 2}, {73.077, 2, 0}, {-157.984, 1, 2},
                           {59.788, 3, 0},     {0.433, 0, 1},    {-6.439, 2, 2}, {-0.032, 1, 1},
                           {0.092, 0, 4},      {-0.054, 1, 4}};
constexpr RdTerm kRdK[] = {{3235.65389, 0, 1}, {-32.58297, 2, 0}, {-0.24750, 0, 2}, {-0.84978, 2, 1},
                           {-0.06550, 0, 3},   {-0.01709, 2, 2},  {-0.00738, 1, 0}, {0.00530, 4, 0},
                           {-0.00039, 2, 3},   {0.00033, 4, 1},   {-0.00012, 1, 1}};
constexpr RdTerm kRdL[] = {{5260.52916, 1, 0}, {105.94684, 1, 1}, {2.45656, 1, 2}, {-0.81885, 3, 0},
                           {0.05594, 1, 3},    {-0.05607, 3, 1},  {0.01199, 0, 1}, {-0.00256, 3, 2},
                           {0.00128, 1, 4},    {0.00022, 0, 2},   {-0.00022, 2, 0}, {0.00026, 5, 0}};
constexpr double kRdLat0 = 52.1551744, kRdLon0 = 5.38720621;
constexpr double kRdFalseEasting = 155000, kRdFalseNorthing = 463000;
constexpr int kWgs84Datum = 217;

template <size_t N>
double rdSum(const RdTerm (&terms)[N], double u, double v) {
  double sum = 0;
  for (const RdTerm& t : terms) {
    double term = t.c;
    for (int i = 0; i < t.p; ++i) term *= u;
    for (int i = 0; i < t.q; ++i) term *= v;
    sum += term;
  }
  return sum;
}

}  // namespace

void britishDigitForward(double& first, double& second, ZoneText& zone) {
  double e, n;
  if (!britishProject(first, second, e, n)) return zone.refuse();
  first = n;
  second = e;
  zone.set("BNG");
}

void britishLetterForward(double& first, double& second, ZoneText& zone) {
  double e, n;
  if (!britishProject(first, second, e, n)) return zone.refuse();
  const double x = e / 1000 + 1000, y = n / 1000 + 500;
  const double col1 = std::trunc((x + 0.0003) / 500);
  const char row1 = squareRow(y, 500, col1 > 2);
  if (!row1 || !(std::fabs(std::floor(x / 500)) < 5) || !(col1 >= 0 && col1 < 5)) return zone.refuse();
  const double xs = x - 500 * col1, ys = y - 500 * std::trunc((y + 0.0003) / 500);
  const double col2 = std::trunc((xs + 0.0003) / 100);
  const char row2 = squareRow(ys, 100, col2 > 2);
  if (!row2 || !(std::fabs(std::trunc(xs / 100)) < 5) || !(col2 >= 0 && col2 < 5)) return zone.refuse();
  const char letters[3] = {char(row1 + int(col1)), char(row2 + int(col2)), 0};
  zone.set(letters);
  first = insideSquare(n);
  second = insideSquare(e);
}

void britishLetterInverse(double& first, double& second, ZoneText& zone) {
  if (britishInverse(first, second, zone.view(), false) == RefResult::Refused) zone.refuse();
}

void britishDigitInverse(double& first, double& second, ZoneText& zone) {
  if (britishInverse(first, second, {}, true) == RefResult::Refused) return zone.refuse();
  zone.set("BNG");
}

void irishForward(double& first, double& second, ZoneText& zone) {
  const double lat = first, lon = second;
  if (!within(lat, 50.5, 56) || !within(lon, -12, -2.5)) return zone.refuse();
  double northing, offset;
  if (!project(lat, lon, kIrishMeridian, kIrishK0, northing, offset)) return zone.refuse();
  const double e = kIrishFalseEasting - offset;
  const double n = northing - kIrishNorthShift;
  if (e < 0 || n < 0) return zone.refuse();
  const double x = e / 1000 + 0.00002;
  const double col = std::trunc(x / 100);
  const char row = squareRow(n / 1000, 100, col > 2);
  // A column of 5 would name a letter past the row's end.
  if (!row || !(std::fabs(std::trunc(e / 100000)) < 5) || !(col < 5)) return zone.refuse();
  const char text[3] = {'I', char(row + int(col)), 0};
  zone.set(text);
  first = n - 100000 * std::trunc((n + 0.02) / 100000);
  second = e - 100000 * std::trunc((e + 0.02) / 100000);
}

void irishInverse(double& first, double& second, ZoneText& zone) {
  if (irishInverseCore(first, second, zone.view(), false) == RefResult::Refused) zone.refuse();
}

void newZealandForward(double& first, double& second, ZoneText& zone) {
  const double lat = first, lon = second;
  if (!within(lat, -60, -20) || !within(lon, 155, 190)) return zone.refuse();
  const double dphi = 0.036 * (lat + 41);
  double dpsi = 0, p = 1;
  for (int i = 0; i < 10; ++i) {
    p *= dphi;
    dpsi += kNzA[i] * p;
  }
  const std::complex<double> z(dpsi, (lon - 173) * kPi / 180);
  std::complex<double> w = 0, zn = 1;
  for (int i = 0; i < 6; ++i) {
    zn *= z;
    w += kNzB[i] * zn;
  }
  first = kNzFalseNorthing + kNzRadius * w.real();
  second = kNzFalseEasting + kNzRadius * w.imag();
  zone.set("NZG");
}

void newZealandInverse(double& first, double& second, ZoneText& zone) {
  const std::complex<double> z((second - kNzFalseNorthing) / kNzRadius, (first - kNzFalseEasting) / kNzRadius);
  std::complex<double> zeta = 0, zn = 1;
  for (int i = 0; i < 6; ++i) {
    zn *= z;
    zeta += kNzC[i] * zn;
  }
  for (int step = 0; step < 2; ++step) {
    std::complex<double> num = z, den = 0, pw = 1;  // pw = zeta^(n-1)
    for (int i = 0; i < 6; ++i) {
      const int n = i + 1;
      den += double(n) * kNzB[i] * pw;
      pw *= zeta;
      num += double(n - 1) * kNzB[i] * pw;
    }
    zeta = num / den;
  }
  double dphi = 0, p = 1;
  for (int i = 0; i < 9; ++i) {
    p *= zeta.real();
    dphi += kNzD[i] * p;
  }
  const double lat = dphi / 0.036 - 41, lon = 173 + zeta.imag() * 180 / kPi;
  if (!std::isfinite(lat) || !std::isfinite(lon)) return zone.refuse();
  first = lon;
  second = lat;
}

void swissForward(double& first, double& second, ZoneText& zone) {
  const double latDeg = first, lonDeg = second;
  SwissConstants s;
  if (!within(latDeg, 45.5, 53) || !within(lonDeg, 2, 14) || !swissConstants(s)) return zone.refuse();
  const double phi = latDeg * kDegToRad, lambda = lonDeg * kDegToRad;
  const double sp = std::sin(phi);
  const double S = s.alpha * std::log(std::tan(kQuarterPi + phi / 2)) -
                   (s.alpha * s.e / 2) * std::log((1 + s.e * sp) / (1 - s.e * sp)) + s.k;
  const double b = 2 * (std::atan(std::exp(S)) - kQuarterPi);
  const double l = s.alpha * (lambda - kSwissLambda0);
  const double sinb0 = std::sin(s.b0), cosb0 = std::cos(s.b0);
  const double bb = swissAsin(cosb0 * std::sin(b) - sinb0 * std::cos(b) * std::cos(l));
  const double lb = std::atan(std::sin(l) / (sinb0 * std::tan(b) + cosb0 * std::cos(l)));
  const double sbb = std::sin(bb);
  const double easting = s.r * lb + 600000;
  const double northing = (s.r / 2) * std::log((1 + sbb) / (1 - sbb)) + 200000;
  if (!std::isfinite(easting) || !std::isfinite(northing)) return zone.refuse();
  first = northing;
  second = easting;
  zone.set("SWS");
}

void swissInverse(double& first, double& second, ZoneText& zone) {
  SwissConstants s;
  if (!swissConstants(s)) return zone.refuse();
  const double lb = (first - 600000) / s.r;
  const double bb = 2 * (std::atan(std::exp((second - 200000) / s.r)) - kQuarterPi);
  const double sinb0 = std::sin(s.b0), cosb0 = std::cos(s.b0);
  const double b = swissAsin(cosb0 * std::sin(bb) + sinb0 * std::cos(bb) * std::cos(lb));
  const double l = std::atan(std::sin(lb) / (cosb0 * std::cos(lb) - sinb0 * std::tan(bb)));
  const double lon = (kSwissLambda0 + l / s.alpha) * kRadToDeg;
  const double base = (std::log(std::tan(kQuarterPi + b / 2)) - s.k) / s.alpha;
  double phi = b;
  for (int i = 0; i < 50; ++i) {
    const double next =
        2 * std::atan(std::exp(base + s.e * std::log(std::tan(kQuarterPi + swissAsin(s.e * std::sin(phi)) / 2)))) -
        kHalfPi;
    const bool same = next == phi;
    phi = next;
    if (same) break;
  }
  const double lat = phi * kRadToDeg;
  if (!std::isfinite(lat) || !std::isfinite(lon)) return zone.refuse();
  first = lon;
  second = lat;
}

void dutchForward(double& first, double& second, ZoneText& zone) {
  double lat = first, lon = second;
  if (!within(lat, 48, 56) || !within(lon, 1, 12)) return zone.refuse();
  if (g_sys.datum != kWgs84Datum) shiftDatum(lat, lon, g_sys.datum, kWgs84Datum);
  const double u = 0.36 * (lat - kRdLat0), v = 0.36 * (lon - kRdLon0);
  const double easting = kRdFalseEasting + rdSum(kRdR, u, v);
  const double northing = kRdFalseNorthing + rdSum(kRdS, u, v);
  if (!std::isfinite(easting) || !std::isfinite(northing)) return zone.refuse();
  first = northing;
  second = easting;
  zone.set("RDG");
}

void dutchInverse(double& first, double& second, ZoneText& zone) {
  const double dx = (first - kRdFalseEasting) * 1e-5, dy = (second - kRdFalseNorthing) * 1e-5;
  double lat = kRdLat0 + rdSum(kRdK, dx, dy) / 3600;
  double lon = kRdLon0 + rdSum(kRdL, dx, dy) / 3600;
  if (g_sys.datum != kWgs84Datum) shiftDatum(lat, lon, kWgs84Datum, g_sys.datum);
  if (!std::isfinite(lat) || !std::isfinite(lon)) return zone.refuse();
  first = lon;
  second = lat;
}

}  // namespace qlrgeo

using namespace qlrgeo;

QLRMAIN_API void BngDeg(double* first, double* second, char* reference, uint8_t numeric) {
  if (!first || !second) return;
  const std::string_view ref = readTextBuffer(reference);
  if (britishInverse(*first, *second, ref, numeric != 0) == RefResult::Refused) {
    if (!numeric) writeTextBuffer(reference, "---");
    return;
  }
  if (numeric) writeTextBuffer(reference, "BNG");
}

QLRMAIN_API void IrishDeg(double* first, double* second, char* reference, uint8_t numeric) {
  if (!first || !second) return;
  const std::string_view ref = readTextBuffer(reference);
  if (irishInverseCore(*first, *second, ref, numeric != 0) == RefResult::Refused) {
    if (!numeric) writeTextBuffer(reference, "---");
    return;
  }
  if (numeric) writeTextBuffer(reference, "IRH");
}
