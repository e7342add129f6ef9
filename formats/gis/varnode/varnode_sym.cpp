/*
 * Translates both ways between varnode type codes and the program's symbols, styles and colours by
 * scanning small fixed tables, where a value not found gives a fallback instead of an error.
 */
#include "formats/gis/varnode/varnode_sym.h"

#include <array>
#include <cstddef>

namespace {

struct SymbolRow {
  std::int32_t code;
  std::int16_t symbol;
};
struct StyleRow {
  std::int32_t code;
  std::int16_t style;
  std::int32_t colour;
};

constexpr std::array<SymbolRow, 13> kPoints{{{0x2C04, 48}, {0x2B01, 19}, {0x2B03, 6}, {0x2F04, 1}, {0x2C0A, 60},
                                             {0x3002, 25}, {0x2F09, 23}, {0x2C02, 21}, {0x2E00, 148}, {0x2D06, 31},
                                             {0x2F00, 101}, {0x3001, 122}, {0x2D09, 44}}};
constexpr std::array<SymbolRow, 4> kPlaces{{{1, 90}, {4, 31}, {8, 102}, {13, 132}}};
constexpr std::array<StyleRow, 7> kLines{{{1, 2, 0x0000FF}, {2, 1, 0x0080FF}, {6, 1, 0xC8C8C8}, {20, 6, 0x000000},
                                          {24, 1, 0xFF0000}, {28, 4, 0x808080}, {31, 2, 0xFF8000}}};
constexpr std::array<StyleRow, 6> kAreas{{{1, 17, 0xC0C0FF}, {10, 17, 0xC8C8C8}, {60, 17, 0xFF8080}, {80, 25, 0x00C000},
                                          {74, 17, 0x80FF80}, {75, 17, 0xE6FFFF}}};

template <std::size_t N>
std::int16_t symbolOf(const std::array<SymbolRow, N>& t, std::int32_t code, std::int16_t fallback) {
  for (const SymbolRow& r : t)
    if (r.code == code) return r.symbol;
  return fallback;
}
// The first row with the symbol wins. A new row that repeats a symbol already in its table would
// therefore write back as the earlier code; 31 may stand in both point tables because each is
// searched alone.
template <std::size_t N>
std::int32_t codeOfSymbol(const std::array<SymbolRow, N>& t, std::int32_t symbol, std::int32_t fallback) {
  for (const SymbolRow& r : t)
    if (r.symbol == symbol) return r.code;
  return fallback;
}

}  // namespace

// Any mode but 1 runs from symbol to code, and any kind but 1, 2 and 3 is taken as a point.
std::int16_t Varnode_Sym(std::int32_t mode, std::int32_t code, std::int32_t& style, std::int32_t& colour, std::int32_t kind) {
  const bool lines = kind == 2;
  if (kind == 2 || kind == 3) {
    const StyleRow* begin = lines ? kLines.data() : kAreas.data();
    const StyleRow* end = begin + (lines ? kLines.size() : kAreas.size());
    if (mode == 1) {
      style = lines ? 1 : 17;
      colour = lines ? 0x404040 : 0xC0C0FF;
      for (const StyleRow* r = begin; r != end; ++r)
        if (r->code == code) {
          style = r->style;
          colour = r->colour;
        }
      return 0;
    }
    // Style and colour must both match, and only the low 16 bits of the style count. Style 17 with
    // 0x80FF80 gives 74, while style 25 with that colour matches no area and falls back to 1.
    for (const StyleRow* r = begin; r != end; ++r)
      if (r->style == (style & 0xFFFF) && r->colour == colour) return std::int16_t(r->code);
    return lines ? 2 : 1;
  }
  if (mode == 1) return kind == 1 ? symbolOf(kPlaces, code, 102) : symbolOf(kPoints, code, 48);
  return std::int16_t(kind == 1 ? codeOfSymbol(kPlaces, code, 8) : codeOfSymbol(kPoints, code, 0x2C04));
}
