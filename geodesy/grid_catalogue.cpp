// The grid catalogue and the dispatch in front of the grids: codes, sample positions,
// datums required, value ranges and clip margins, and ConvGeoRect / ConvRectGeo.

#include <cmath>
#include <cstring>

#include "geodesy/grid_internal.h"
#include "geodesy/qlrmain.h"

namespace qlrgeo {
namespace {

struct GridEntry {
  const char* code;
  GridForward forward;
  GridInverse inverse;
};

// The position in this table is the grid number held in g_sys.grid and returned by GridName, so
// the order must not change.
const GridEntry kGrids[kGridCount] = {
    {"UTM", utmForward, utmInverse},
    {"USR", userForward, userInverse},
    {"NZG", newZealandForward, newZealandInverse},
    {"SWS", swissForward, swissInverse},
    {"SWD", swedishForward, swedishInverse},
    {"BNG", britishLetterForward, britishLetterInverse},
    {"ING", irishForward, irishInverse},
    {"GER", germanForward, germanInverse},
    {"KKJ", finnishForward, finnishInverse},
    {"RTM", rtmForward, rtmInverse},
    {"LTM", ltmForward, ltmInverse},
    {"CLB", colombiaForward, colombiaInverse},
    {"BNU", britishDigitForward, britishDigitInverse},
    {"TWN", taiwanForward, taiwanInverse},
    {"RDG", dutchForward, dutchInverse},
};

// Null for a number outside the table, including -1 for geographic; the conversions then leave the
// coordinates alone.
const GridEntry* currentGrid() {
  const int g = g_sys.grid;
  return g >= 0 && g < kGridCount ? &kGrids[g] : nullptr;
}

struct CentralSample {
  double lon, lat;
  const char* zone;
};

// Grids -1 (geographic) to 14; the user grid's position is read from its slots.
const CentralSample kCentral[kGridCount + 1] = {
    {0, 0, "GEO"},          {-15, -4, "28P"},   {0, 0, "USR"},         {173, -40, "NZG"},
    {8, 47, "SWS"},         {15, 62, "SWD"},    {-1.3, 52.9, "SK"},    {-7.2, 53.4, "IN"},
    {12, 52, "004"},        {27, 64, "KKJ"},    {1, 42, "091N"},       {0.5, 42, "181N"},
    {-74.08, 4.59, "003"},  {-1.3, 52.9, "BNG"}, {121, 24, "T67"},     {5.3871978, 52.1551739, "RDG"},
};

struct Range {
  double lo, hi;
  bool loIncl, hiIncl;
  // A NaN fails every comparison and so lies in no range. With {0, 100000, true, false}, 0 is
  // inside and 100000 is not.
  bool holds(double v) const { return (loIncl ? v >= lo : v > lo) && (hiIncl ? v <= hi : v < hi); }
};

// One row may set several bits when grids share the same value range.
struct DetectRow {
  int mask;
  Range x, y;
};

// Bits 3 and up; bit 0, 1 and 2 have conditions of their own.
const DetectRow kDetect[] = {
    {1 << 3, {775000, 4500000, false, false}, {3850000, 8500000, false, false}},
    {1 << 4, {176000, 1111000, false, false}, {57000, 890000, false, false}},
    {1 << 5, {670000, 2300000, false, false}, {6060000, 8030000, false, false}},
    {(1 << 6) | (1 << 7), {0, 100000, true, false}, {0, 100000, true, false}},
    {1 << 8, {373800, 626000, true, false}, {4541800, 6766500, true, false}},
    {1 << 9, {3057000, 3943000, true, false}, {6456000, 8008500, true, false}},
    {1 << 10, {288000, 512000, true, false}, {0, 10000000, true, false}},
    {1 << 11, {144000, 256000, true, false}, {0, 10000000, true, false}},
    {1 << 12, {0, 2400000, true, false}, {-40000, 2400000, true, false}},
    {1 << 13, {-255000, 831000, false, false}, {-60000, 1370000, false, false}},
    {1 << 14, {-834200, 1175600, false, false}, {1571000, 3809000, false, false}},
    {1 << 15, {-118870, 567400, false, false}, {22500, 899400, false, false}},
};

}  // namespace
}  // namespace qlrgeo

using namespace qlrgeo;

QLRMAIN_API void ConvGeoRect(double* first, double* second, char* zone) {
  ZoneText work;
  // Starting from blanks means that a call without a usable grid clears the caller's zone text.
  work.set("        ");
  const GridEntry* grid = currentGrid();
  if (grid && first && second) grid->forward(*first, *second, work);
  // The zone's present length is its room, and at least four characters are needed. An
  // eight-character buffer receives "32U" followed by five blanks.
  if (zone && std::strlen(zone) > 3) writePaddedBuffer(zone, work.view());
}

QLRMAIN_API void ConvRectGeo(double* first, double* second, char* zone) {
  const std::string_view given = readTextBuffer(zone);
  if (given == "---") return;
  char compact[6] = {};
  size_t n = 0;
  for (char c : given) {
    // Blanks are dropped and at most five other characters kept, so "181 N" reaches the inverse as
    // "181N".
    if (c == ' ') continue;
    if (n == 5) break;
    compact[n++] = c;
  }
  ZoneText work;
  work.set(std::string_view(compact, n));
  const GridEntry* grid = currentGrid();
  if (grid && first && second) grid->inverse(*first, *second, work);
  // The zone is rewritten even when no grid ran, which leaves the compacted text padded with
  // blanks.
  if (zone && given.size() > 2) writePaddedBuffer(zone, work.view());
}

QLRMAIN_API int16_t GridName(uint8_t toNumber, char* code) {
  const std::string_view text = readTextBuffer(code);
  // A nonzero `toNumber` looks the code up: "SWS" gives 3, an unknown code -1. Otherwise the
  // current grid's code is written over the buffer, which must already hold three characters, and
  // the result is 0.
  if (toNumber) {
    for (int g = 0; g < kGridCount; ++g)
      if (text == kGrids[g].code) return int16_t(g);
    if (text.size() >= 3) writeTextBuffer(code, "---");
    return -1;
  }
  if (text.size() >= 3) {
    const GridEntry* grid = currentGrid();
    writeTextBuffer(code, grid ? grid->code : "---");
  }
  return 0;
}

QLRMAIN_API void CentralPoint(int16_t grid, double* longitude, double* latitude, char* zone) {
  const bool wide = zone && std::strlen(zone) > 3;
  // An invalid grid blanks the zone but leaves longitude and latitude unwritten.
  if (grid < -1 || grid >= kGridCount) {
    if (wide) writePaddedBuffer(zone, "");
    return;
  }
  // Row 0 belongs to grid -1, hence the offset: grid 3 reads row 4, 8 east and 47 north.
  const CentralSample& s = kCentral[grid + 1];
  const bool user = grid == 1;
  if (longitude) *longitude = user ? g_userGrid[0] : s.lon;
  if (latitude) *latitude = user ? g_userGrid[1] : s.lat;
  if (wide) writePaddedBuffer(zone, s.zone);
}

QLRMAIN_API int16_t DatumForGrid(int16_t grid, int16_t datum) {
  // The result is the datum to change to, or 0 when the given one is acceptable or the grid asks
  // for none. Grid 3 with datum 217 gives 224, and with 224 gives 0. Grids 5 and 12 accept 151 to
  // 155 and otherwise propose 153.
  switch (grid) {
    case 2: return datum == 72 ? 0 : 72;
    case 3: return datum == 224 ? 0 : 224;
    case 4: return datum == 258 || datum == 223 ? 0 : 258;
    case 5:
    case 12: return datum >= 151 && datum <= 155 ? 0 : 153;
    case 6: return datum == 90 ? 0 : 90;
    case 7: return datum == 222 || datum == 232 ? 0 : 222;
    case 8: return datum == 288 ? 0 : 288;
    case 14: return datum == 220 || datum == 251 ? 0 : 220;
    default: return 0;
  }
}

QLRMAIN_API int32_t DetectGrid(double x1, double y1, double x2, double y2) {
  // Both corners must lie in a range for its bit to be set, and several bits can be set at once.
  // Corners (5, 50) and (6, 51) match bits 0, 6, 7, 12 and 13, and bit 2 if the user grid's
  // offsets allow it.
  auto both = [&](const Range& rx, const Range& ry) {
    return rx.holds(x1) && rx.holds(x2) && ry.holds(y1) && ry.holds(y2);
  };
  int32_t mask = 0;
  if (both({-180, 180, true, true}, {-90, 90, true, true})) mask |= 1;
  // Northing has no finite lower limit here; the limits on the distance between the corners narrow
  // the match instead.
  if (both({100000, 850000, false, false}, {-HUGE_VAL, 10000000, false, false}) &&
      std::fabs(x1 - x2) < 670000 && std::fabs(y1 - y2) < 900000)
    mask |= 1 << 1;
  // The window follows the loaded user grid: a false easting of 500000 admits x between -1500000
  // and 2500000, ends excluded.
  const double fe = g_userGrid[2], fn = g_userGrid[3];
  if (both({fe - 2000000, fe + 2000000, false, false}, {fn - 10000000, fn + 10000000, false, false}))
    mask |= 1 << 2;
  for (const DetectRow& row : kDetect)
    if (both(row.x, row.y)) mask |= row.mask;
  return mask;
}

QLRMAIN_API int16_t ExtrapolationK() {
  int16_t k;
  switch (g_sys.grid) {
    case 1: case 3: case 5: case 6: case 8: case 12: case 13: k = 20; break;
    case 4: k = 9; break;
    case 10: case 11: k = 50; break;
    default: k = 30; break;
  }
  // The value is stored as well as returned, so after a change of grid the stored divisor stays
  // old until this is called again.
  g_sys.clipDivisor = k;
  return k;
}
