/*
 * Translates waypoint symbols to point shapes and back through one table searched in both
 * directions, and pen and brush patterns to track styles and back through fixed ranges. The
 * functions keep no state and accept any number, so an unknown code ends in a fallback instead of
 * an error. The reading and writing halves mirror each other, so a change to one usually needs the
 * same change in the other.
 */
#include "formats/gis/mif/mif_symbols.h"

#include <array>

namespace {

struct SymbolRow {
  std::int16_t code, shape;
  std::int32_t colour;
};

constexpr std::int32_t kGreen = 32768, kOlive = 8421376, kBlue = 255, kCyan = 65535, kRed = 16711680, kBlack = 0,
                       kSilver = 12632256, kGrey = 8421504, kPink = 16744576;

// The codes are all different, and so are the shapes, so the same rows serve both directions. Of
// the shapes 31 to 67 only 34 and 41 have no row.
constexpr std::array<SymbolRow, 35> kSymbols{{
    {1, 52, kGreen},   {6, 57, kOlive},   {19, 55, kBlue},   {21, 44, kCyan},   {23, 58, kBlue},
    {24, 64, kBlue},   {25, 56, kRed},    {31, 60, kOlive},  {42, 40, kBlack},  {44, 63, kOlive},
    {52, 59, kCyan},   {60, 65, kCyan},   {78, 61, kRed},    {90, 35, kCyan},   {91, 38, kBlack},
    {101, 67, kRed},   {102, 31, kBlack}, {107, 48, kRed},   {112, 47, kRed},   {116, 54, kGreen},
    {118, 42, kBlack}, {122, 46, kRed},   {127, 36, kRed},   {131, 50, kBlack}, {132, 49, kBlack},
    {142, 62, kRed},   {148, 53, kOlive}, {152, 32, kSilver}, {180, 51, kBlack}, {186, 33, kRed},
    {188, 39, kBlack}, {190, 66, kGrey},  {193, 45, kCyan},  {194, 37, kPink},  {195, 43, kBlack},
}};

constexpr std::int16_t kPlainWaypoint = 48, kFallbackShape = 34;

}  // namespace

std::int16_t MifSymbolHelper(std::int16_t direction, std::int16_t code, std::int32_t& colour) {
  if (direction == 0) {
    for (const SymbolRow& r : kSymbols)
      if (r.code == code) {
        colour = r.colour;
        return r.shape;
      }
    colour = kCyan;
    return kFallbackShape;
  }
  // Shape 41 is a second city symbol; 34, the fallback above, reads as the plain waypoint.
  if (code == 41) return 90;
  for (const SymbolRow& r : kSymbols)
    if (r.shape == code) return r.code;
  // Symbol 48 has no row, so it is written as shape 34, and 34 has none either, so it comes back
  // as 48.
  return kPlainWaypoint;
}

namespace mif {

// Many patterns fall into one style, while Line_Pen writes one pattern for each. Style 4 goes out
// as 75 and returns as 4, but style 0 goes out as 73 and also returns as 4.
std::int16_t Pen_Style(std::int32_t width, std::int32_t pattern, std::int16_t style) {
  if (pattern == 2) return width > 1 ? 2 : 1;
  if (pattern == 63 || pattern == 64 || pattern == 68 || pattern == 69) return 3;
  if (pattern >= 70 && pattern <= 77) return 4;
  if (pattern == 65 || pattern == 66) return 5;
  if ((pattern >= 26 && pattern <= 35) || (pattern >= 38 && pattern <= 40)) return 6;
  if (pattern == 7 || pattern == 8 || pattern == 12 || pattern == 13) return 7;
  if ((pattern >= 3 && pattern <= 6) || (pattern >= 9 && pattern <= 11)) return 8;
  if (pattern >= 14 && pattern <= 25) return 9;
  return style;
}

std::int16_t Brush_Style(std::int32_t pattern) {
  if (pattern == 1) return 1;
  if (pattern == 3 || (pattern >= 19 && pattern <= 23)) return 21;
  if (pattern == 4 || (pattern >= 24 && pattern <= 28)) return 23;
  if (pattern == 5 || (pattern >= 29 && pattern <= 33)) return 27;
  if (pattern == 6 || (pattern >= 34 && pattern <= 38)) return 25;
  if (pattern == 7 || (pattern >= 39 && pattern <= 43)) return 29;
  if (pattern == 8 || (pattern >= 44 && pattern <= 47)) return 31;
  return 17;
}

PenOf Line_Pen(std::int16_t style) {
  switch (style) {
    case 0: return {1, 73};
    case 2: return {2, 2};
    case 3: return {1, 63};
    case 4: return {1, 75};
    case 5: return {1, 66};
    case 6: return {1, 26};
    case 7: return {1, 7};
    case 8: return {1, 5};
    case 9: return {1, 14};
    default: return {1, 2};
  }
}

// Each odd style and the even one after it share a fill: 25 and 26 both give (style - 21) / 2 = 2,
// hence brush 6, which Brush_Style turns back into 25.
std::int32_t Area_Brush(std::int16_t style) {
  if (style <= 20) return 2;
  switch ((style - 21) / 2) {
    case 0: return 3;
    case 1: return 4;
    case 2: return 6;
    case 3: return 5;
    case 4: return 7;
    default: return 8;
  }
}

PenOf Area_Pen(std::int16_t style) {
  if (style == 18 || style == 20) return {1, 2, true};
  if (style <= 20) return {1, 2};
  // From 21 on the odd styles have no border, the even ones a solid one.
  return style % 2 ? PenOf{0, 1} : PenOf{1, 2};
}

std::int32_t Symbol_Size(std::int16_t shape) {
  switch (shape) {
    case 34: return 6;
    case 47: case 48: case 53: case 54: case 55: case 60: case 64: case 65: case 67: return 16;
    case 52: case 58: return 12;
    default: return 10;
  }
}

}  // namespace mif
