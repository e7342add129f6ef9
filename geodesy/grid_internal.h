#pragma once
// What the grid modules share: the transverse Mercator core, the zone work area and the
// per-grid conversions behind ConvGeoRect and ConvRectGeo.

#include <cstdint>
#include <string_view>

#include "geodesy/internal.h"

namespace qlrgeo {

inline constexpr int kGridCount = 15;

// The current ellipsoid as the transverse Mercator series want it.
struct TmEllipsoid {
  double a = 0;
  double e2 = 0;   // first eccentricity squared
  double ep2 = 0;  // second eccentricity squared
};

// False when system variable 1 names no ellipsoid with usable values (out of the
// table, or the user ellipsoid before it was loaded).
bool currentTmEllipsoid(TmEllipsoid& out);

// The series core. Northing from the equator; the across-meridian distance comes out
// as a westward offset (positive west of the central meridian).
void tmForward(const TmEllipsoid& el, double latDeg, double lonDeg, double lon0Deg, double k0,
               double& northing, double& westOffset);
void tmInverse(const TmEllipsoid& el, double westOffset, double northing, double lon0Deg,
               double k0, double& lonDeg, double& latDeg);

// The same on the current ellipsoid; false (and nothing written) when the ellipsoid is
// unusable or the series give no finite values.
bool project(double lat, double lon, double lon0, double k0, double& northing, double& offset);
bool unproject(double offset, double northing, double lon0, double k0, double& lon, double& lat);

// The 8-byte zone work area, zero-terminated.
struct ZoneText {
  char text[9] = {};
  void set(std::string_view s) {
    size_t n = s.size() < 8 ? s.size() : 8;
    for (size_t i = 0; i < 9; ++i) text[i] = i < n ? s[i] : '\0';
  }
  void refuse() { set("---"); }
  std::string_view view() const { return std::string_view(text); }
};

// One grid's conversions. Forward: latitude, longitude in; northing, easting out.
// Inverse: easting, northing in; longitude, latitude out; the zone holds the compacted
// zone text on entry. Both leave the variables alone and put "---" in the zone on refusal.
using GridForward = void (*)(double& first, double& second, ZoneText& zone);
using GridInverse = void (*)(double& first, double& second, ZoneText& zone);

// Transverse Mercator family.
void utmForward(double& first, double& second, ZoneText& zone);
void utmInverse(double& first, double& second, ZoneText& zone);
void userForward(double& first, double& second, ZoneText& zone);
void userInverse(double& first, double& second, ZoneText& zone);
void swedishForward(double& first, double& second, ZoneText& zone);
void swedishInverse(double& first, double& second, ZoneText& zone);
void germanForward(double& first, double& second, ZoneText& zone);
void germanInverse(double& first, double& second, ZoneText& zone);
void finnishForward(double& first, double& second, ZoneText& zone);
void finnishInverse(double& first, double& second, ZoneText& zone);
void rtmForward(double& first, double& second, ZoneText& zone);
void rtmInverse(double& first, double& second, ZoneText& zone);
void ltmForward(double& first, double& second, ZoneText& zone);
void ltmInverse(double& first, double& second, ZoneText& zone);
void colombiaForward(double& first, double& second, ZoneText& zone);
void colombiaInverse(double& first, double& second, ZoneText& zone);
void taiwanForward(double& first, double& second, ZoneText& zone);
void taiwanInverse(double& first, double& second, ZoneText& zone);

// National grids.
void britishLetterForward(double& first, double& second, ZoneText& zone);
void britishLetterInverse(double& first, double& second, ZoneText& zone);
void britishDigitForward(double& first, double& second, ZoneText& zone);
void britishDigitInverse(double& first, double& second, ZoneText& zone);
void irishForward(double& first, double& second, ZoneText& zone);
void irishInverse(double& first, double& second, ZoneText& zone);
void newZealandForward(double& first, double& second, ZoneText& zone);
void newZealandInverse(double& first, double& second, ZoneText& zone);
void swissForward(double& first, double& second, ZoneText& zone);
void swissInverse(double& first, double& second, ZoneText& zone);
void dutchForward(double& first, double& second, ZoneText& zone);
void dutchInverse(double& first, double& second, ZoneText& zone);

// User grid slots: central meridian, origin latitude, false easting, false northing, k0.
extern double g_userGrid[5];

// Zone texts read the way the standard text-to-number conversions read them: the
// leading integer (atoi) or the leading decimal number (atof); 0 when there is none.
long long leadingInteger(std::string_view s);
double leadingNumber(std::string_view s);

// Writes text into a caller buffer and blanks after it, up to the buffer's room.
inline void writePaddedBuffer(char* buffer, std::string_view text) {
  if (!buffer) return;
  const size_t room = std::strlen(buffer);
  for (size_t i = 0; i < room; ++i) {
    const char c = i < text.size() ? text[i] : ' ';
    buffer[i] = c == '\0' ? ' ' : c;
  }
}

// Inclusive range test that a NaN fails.
inline bool within(double v, double lo, double hi) { return v >= lo && v <= hi; }

}  // namespace qlrgeo
