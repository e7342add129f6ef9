// Datum and ellipsoid look-ups, the user and temporary entries, and the datum shift.

#include "geodesy/datum_table.h"
#include "geodesy/internal.h"
#include "geodesy/qlrmain.h"

#include <cmath>
#include <cstring>
#include <string>

namespace qlrgeo {
namespace {

// Accepts 0 to 305, the rows of g_datums. Functions that index the table with a caller's number
// rely on this test having run first.
bool validDatum(int datum) { return datum >= 0 && datum < kDatumCount; }
bool validEllipsoid(int ellipsoid) { return ellipsoid >= 0 && ellipsoid < kEllipsoidCount; }

// The datum record a shift stage uses, or null when the stage is left out: WGS 84 itself,
// a number outside the table, or an ellipsoid not loaded yet (a = 0 would give NaN).
const DatumRecord* stageDatum(int datum, const Ellipsoid*& ellipsoid) {
  // On a null return `ellipsoid` is left as it was, so a caller may use it only inside the branch
  // that received a record.
  if (datum == kWgs84Datum || datum == kWgs84DatumAlias || !validDatum(datum)) return nullptr;
  const DatumRecord& d = g_datums[datum];
  if (!validEllipsoid(d.ellipsoid)) return nullptr;
  const Ellipsoid& e = g_ellipsoids[d.ellipsoid];
  // Written as !(x > 0) so that a NaN is rejected along with zero and negative values.
  if (!(e.a > 0.0) || !(e.invf > 0.0) || !std::isfinite(e.a) || !std::isfinite(e.invf)) return nullptr;
  ellipsoid = &e;
  return &d;
}

// WGS 84 for 1/f = 298.257223563, written out as the shift has always used them.
constexpr double kWgsA = 6378137.0;
constexpr double kWgsF = 0.0033528106647474805;
constexpr double kWgsE2 = 0.0066943799901413165;
constexpr double kWgsOneMinusE2 = 0.9933056200098587;
constexpr double kWgsOneMinusF = 0.9966471893352525;

// At a pole the longitude increment has no value; the longitude is kept.
double longitudeIncrement(double numerator, double n, double cosPhi) {
  // The cosine of 90 degrees comes out near 6e-17 in double, not 0, so an exact test for zero
  // would miss the pole and divide by almost nothing.
  if (std::fabs(cosPhi) < 1e-12) return 0.0;
  return numerator / (n * cosPhi);
}

// Standard (full) Molodensky at height zero, through WGS 84; phi and lambda in radians.
void shiftRadians(double& phi, double& lambda, int from, int to) {
  // Up to two stages run, `from` to WGS 84 and WGS 84 to `to`, each adding its increments in
  // place. Starting from datum 217 or 0 leaves out the first, ending at one of them the second.
  const Ellipsoid* e = nullptr;
  if (const DatumRecord* d = stageDatum(from, e)) {
    const double dx = d->dx, dy = d->dy, dz = d->dz;
    const double a = e->a;
    const double f = 1.0 / e->invf;
    const double e2 = 2.0 * f - f * f;
    // Sines and cosines are taken before phi or lambda moves, so both increments refer to the same
    // starting position.
    const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
    const double sinLam = std::sin(lambda), cosLam = std::cos(lambda);
    const double w = 1.0 - e2 * sinPhi * sinPhi;
    // n is the radius of curvature in the prime vertical and m the one in the meridian; dividing
    // by them turns metres on the ground into radians.
    const double n = a / std::sqrt(w);
    const double m = a * (1.0 - e2) / (w * std::sqrt(w));
    const double dPhi = (dz * cosPhi - (dx * sinPhi * cosLam + dy * sinPhi * sinLam) +
                         (n * e2 * sinPhi * cosPhi / a) * (kWgsA - a) +
                         (m / (1.0 - f) + n * (1.0 - f)) * (kWgsF - f) * sinPhi * cosPhi) /
                        m;
    const double dLam = longitudeIncrement(dy * cosLam - dx * sinLam, n, cosPhi);
    phi += dPhi;
    lambda += dLam;
  }
  // This stage starts from the position the first one left, so the trigonometric values have to be
  // computed again.
  if (const DatumRecord* d = stageDatum(to, e)) {
    // The table holds shifts towards WGS 84, so leaving it needs the opposite signs: a stored dx
    // of -87 is applied as +87. The radii now come from the WGS 84 constants, and the target's a
    // and f enter only as differences.
    const double dx = -double(d->dx), dy = -double(d->dy), dz = -double(d->dz);
    const double a = e->a;
    const double f = 1.0 / e->invf;
    const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
    const double sinLam = std::sin(lambda), cosLam = std::cos(lambda);
    const double w = 1.0 - kWgsE2 * sinPhi * sinPhi;
    const double n = kWgsA / std::sqrt(w);
    const double m = kWgsOneMinusE2 * kWgsA / (w * std::sqrt(w));
    const double dPhi = (dz * cosPhi - (dx * sinPhi * cosLam + dy * sinPhi * sinLam) +
                         (n * kWgsE2 * sinPhi * cosPhi / kWgsA) * (a - kWgsA) +
                         (f - kWgsF) * (m / kWgsOneMinusF + n * kWgsOneMinusF) * sinPhi * cosPhi) /
                        m;
    const double dLam = longitudeIncrement(dy * cosLam - dx * sinLam, n, cosPhi);
    phi += dPhi;
    lambda += dLam;
  }
}

// This is 2^30 / 360, so a full circle is 1073741824 units and 45 degrees is 134217728.
constexpr double kMapUnitsPerDegree = 2982616.17777778;

std::int32_t mapUnitFromRadians(double value, std::int32_t unchanged) {
  const double units = value * 180.0 / kPi * kMapUnitsPerDegree;
  // Converting a double outside the int32 range is undefined, so such a value, or a NaN, returns
  // `unchanged`. The lower limit is one below the smallest int32 because the cut goes toward zero:
  // -2147483648.5 still fits.
  if (!(units > -2147483649.0 && units < 2147483648.0)) return unchanged;
  return std::int32_t(units);  // cut toward zero
}

// The datum number is not checked here; the caller must have passed it through validDatum.
std::string datumNameText(int datum, std::string_view word1, std::string_view word2) {
  std::string text;
  for (const char* p = g_datums[datum].name; *p; ++p) {
    if (*p == kWord1) text += word1;
    else if (*p == kWord2) text += word2;
    else text += *p;
  }
  // The caller's words can have any length, so the limit is applied to the joined text.
  if (text.size() > size_t(kDatumNameRoom)) text.resize(kDatumNameRoom);
  return text;
}

}  // namespace

void shiftDatum(double& lat, double& lon, int from, int to) {
  // Equal numbers leave before the trip through radians, so the coordinates keep their exact bits.
  if (std::int16_t(from) == std::int16_t(to)) return;
  double phi = lat * kPi / 180.0;
  double lambda = lon * kPi / 180.0;
  shiftRadians(phi, lambda, from, to);
  lat = phi * 180.0 / kPi;
  lon = lambda * 180.0 / kPi;
}

}  // namespace qlrgeo

using namespace qlrgeo;

QLRMAIN_API std::int16_t GetDatumName(std::int16_t datum, char* name, const char* word1,
                                      const char* word2, std::int16_t* length) {
  // `name` is both input and output: its current text length tells how much room there is, so an
  // empty string is refused. On refusal `length` is not written.
  if (!name || std::strlen(name) == 0 || !validDatum(datum)) return 0;
  const std::string text = datumNameText(datum, readTextBuffer(word1), readTextBuffer(word2));
  const int written = writeTextBuffer(name, text);
  int bar = 0;
  // Only the written characters are searched, and the last bar wins. With "AB|CD" fully written
  // the result is 2 and the length 5; 0 means no bar or one at the very start.
  for (int i = 0; i < written; ++i)
    if (text[size_t(i)] == '|') bar = i;
  if (length) *length = std::int16_t(written);
  return std::int16_t(bar);
}

QLRMAIN_API void GetDatumParameters(std::int16_t datum, std::int16_t* ellipsoid, float* dx,
                                    float* dy, float* dz) {
  // A number outside the table selects the current datum instead. If that is invalid too, the
  // outputs keep their values.
  int number = validDatum(datum) ? datum : g_sys.datum;
  if (!validDatum(number)) return;
  const DatumRecord& d = g_datums[number];
  if (ellipsoid) *ellipsoid = d.ellipsoid;
  if (dx) *dx = d.dx;
  if (dy) *dy = d.dy;
  if (dz) *dz = d.dz;
}

QLRMAIN_API std::int16_t GetEllipsoidName(std::int16_t ellipsoid, char* name) {
  if (!name || std::strlen(name) == 0 || !validEllipsoid(ellipsoid)) return 0;
  return std::int16_t(writeTextBuffer(name, g_ellipsoids[ellipsoid].name));
}

QLRMAIN_API std::int16_t GetEllipsoidParameters(std::int16_t ellipsoid, double* semiMajorAxis,
                                                double* inverseFlattening) {
  // Variable 1 is stored unchecked; a number outside the table leaves the values alone.
  const int number = validEllipsoid(ellipsoid) ? ellipsoid : g_sys.ellipsoid;
  if (validEllipsoid(number)) {
    if (semiMajorAxis) *semiMajorAxis = g_ellipsoids[number].a;
    if (inverseFlattening) *inverseFlattening = g_ellipsoids[number].invf;
  }
  // The result is the current datum's ellipsoid, not the one whose values were just delivered; the
  // two can differ after ChangeEllipsoid.
  return validDatum(g_sys.datum) ? std::int16_t(g_datums[g_sys.datum].ellipsoid) : std::int16_t(0);
}

QLRMAIN_API std::int16_t GetNumMaxParameters(std::int16_t kind) {
  // Only the low byte counts, so 256 is treated like 0. For datums the answer is 304, the user
  // entry, which leaves out the temporary entry at 305.
  switch (std::uint16_t(kind) & 0xFFu) {
    case 0: return kUserDatum;
    case 1: return kUserEllipsoid;
    case 2: return 14;
    default: return 0;
  }
}

QLRMAIN_API void LoadUserDatumVars(std::int16_t slot, double value) {
  DatumRecord& user = g_datums[kUserDatum];
  DatumRecord& temporary = g_datums[kTemporaryDatum];
  Ellipsoid& userEllipsoid = g_ellipsoids[kUserEllipsoid];
  Ellipsoid& temporaryEllipsoid = g_ellipsoids[kTemporaryEllipsoid];
  // Each call ties both records to their own ellipsoid rows, even when the slot is unknown. Until
  // both a and invf are loaded, stageDatum leaves such a datum out of a shift.
  user.ellipsoid = kUserEllipsoid;
  temporary.ellipsoid = kTemporaryEllipsoid;
  switch (slot) {
    case 0: user.dx = float(value); break;
    case 1: user.dy = float(value); break;
    case 2: user.dz = float(value); break;
    case 3: userEllipsoid.a = value; break;
    case 4: userEllipsoid.invf = value; break;
    case 5: temporary.dx = float(value); break;
    case 6: temporary.dy = float(value); break;
    case 7: temporary.dz = float(value); break;
    case 8: temporaryEllipsoid.a = value; break;
    case 9: temporaryEllipsoid.invf = value; break;
    // Slot 10 ignores `value` and copies the temporary set over the user set, so slots 5 to 9 must
    // be loaded beforehand.
    case 10:
      user.dx = temporary.dx;
      user.dy = temporary.dy;
      user.dz = temporary.dz;
      userEllipsoid.a = temporaryEllipsoid.a;
      userEllipsoid.invf = temporaryEllipsoid.invf;
      break;
    default: break;
  }
}

QLRMAIN_API std::int16_t ChangeEllipsoid(std::int16_t datum) {
  // Only the ellipsoid changes; the current datum stays, which is what lets RestoreEllipsoid find
  // the way back.
  if (validDatum(datum)) g_sys.ellipsoid = g_datums[datum].ellipsoid;
  return g_sys.datum;
}

QLRMAIN_API void RestoreEllipsoid() {
  if (validDatum(g_sys.datum)) g_sys.ellipsoid = g_datums[g_sys.datum].ellipsoid;
}

QLRMAIN_API void ConvDatum(double* latitude, double* longitude, std::int16_t from, std::int16_t to) {
  if (!latitude || !longitude) return;
  shiftDatum(*latitude, *longitude, from, to);
}

QLRMAIN_API void ConvDatumLong(std::int32_t* latitude, std::int32_t* longitude, std::int16_t from,
                               std::int16_t to) {
  // Equal datums return early because the way back cuts to whole units and could move a coordinate
  // that needs no shift.
  if (!latitude || !longitude || from == to) return;
  double phi = *latitude / kMapUnitsPerDegree * kPi / 180.0;
  double lambda = *longitude / kMapUnitsPerDegree * kPi / 180.0;
  shiftRadians(phi, lambda, from, to);
  *latitude = mapUnitFromRadians(phi, *latitude);
  *longitude = mapUnitFromRadians(lambda, *longitude);
}
