#include "geodesy/datum_table.h"
#include "geodesy/internal.h"
#include "geodesy/qlrmain.h"

#include <cmath>

namespace qlrgeo {

SystemVariables g_sys;

}  // namespace qlrgeo

using qlrgeo::g_sys;

namespace {

// Values are cut to the variable's width: the low 8 or 16 bits.
std::uint8_t low8(std::int32_t value) { return std::uint8_t(std::uint32_t(value) & 0xFFu); }
std::int16_t low16(std::int32_t value) { return std::int16_t(std::uint16_t(std::uint32_t(value) & 0xFFFFu)); }

}  // namespace

QLRMAIN_API std::int32_t LoadSystemVars(std::int16_t number, std::int32_t value) {
  switch (number) {
    case 0:
      // The temporary datum (305) can never become current.
      if (value < 0 || value > qlrgeo::kUserDatum) return 1;
      g_sys.datum = std::int16_t(value);
      g_sys.ellipsoid = qlrgeo::g_datums[value].ellipsoid;
      return 0;
    case 1: g_sys.ellipsoid = low16(value); return 0;
    case 2: g_sys.gridMode = low8(value); return 0;
    case 3: g_sys.orientation = low8(value); return 0;
    case 4: g_sys.preview = low8(value); return 0;
    case 5: g_sys.printing = low8(value); return 0;
    case 6: g_sys.drawDc = value; return 0;
    case 7: g_sys.dark = low8(value); return 0;
    case 8: g_sys.grey = low8(value); return 0;
    case 9: {
      const std::uint8_t width = low8(value);
      g_sys.lineWidth = width == 0 ? 1 : width;
      return 0;
    }
    case 10: g_sys.grid = low16(value); return 0;
    case 11: g_sys.clipDivisor = low16(value); return 0;
    case 12: g_sys.sizeFactor = float(value) / 100.0f; return 0;
    case 13: g_sys.recordDc = value; return 0;
    default: return 0;
  }
}

QLRMAIN_API std::int32_t GetSystemVars(std::int16_t number) {
  switch (number) {
    case 0: return g_sys.datum;
    case 1: return g_sys.ellipsoid;
    case 2: return g_sys.gridMode;
    case 3: return g_sys.orientation;
    case 4: return g_sys.preview;
    case 5: return g_sys.printing;
    case 6: return g_sys.drawDc;
    case 7: return g_sys.dark;
    case 8: return g_sys.grey;
    case 9: return g_sys.lineWidth;
    case 10: return g_sys.grid;
    case 11: return g_sys.clipDivisor;
    case 12: {
      // float(INT32_MAX) / 100 * 100 rounds up to 2^31, which no int32 holds.
      const float scaled = g_sys.sizeFactor * 100.0f;
      if (!(scaled > -2147483648.0f)) return INT32_MIN;
      if (!(scaled < 2147483648.0f)) return INT32_MAX;
      return std::int32_t(scaled);
    }
    case 13: return g_sys.recordDc;
    default: return 0;
  }
}
