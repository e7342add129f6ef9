#pragma once
// Waypoint symbols and the point shapes of MapInfo interchange files (31..67), and the
// pen and brush patterns against track styles, both ways.

#include <cstdint>

// direction 0: program symbol to shape, colour receives the shape's colour (red * 65536 +
// green * 256 + blue); any other direction: shape to symbol, colour untouched.
std::int16_t MifSymbolHelper(std::int16_t direction, std::int16_t code, std::int32_t& colour);

namespace mif {

// The track style a pen pattern gives (the width picks 1 or 2 for the solid pen); the
// style unchanged for a pattern the table does not know.
std::int16_t Pen_Style(std::int32_t width, std::int32_t pattern, std::int16_t style);
// The area style a fill pattern gives before the border flag is added (1 for no fill).
std::int16_t Brush_Style(std::int32_t pattern);

// What a track of the style is written with.
struct PenOf {
  std::int32_t width, pattern;
  bool blackPen = false;  // the border of styles 18 and 20 is drawn in black
};
PenOf Line_Pen(std::int16_t style);  // lines and routes (a route counts as style 0)
std::int32_t Area_Brush(std::int16_t style);
PenOf Area_Pen(std::int16_t style);

// Colours are kept with red in the low byte; the files hold red in the high byte.
inline std::int32_t Swap_Red_Blue(std::int32_t c) {
  const std::uint32_t u = std::uint32_t(c);
  return std::int32_t((u & 0xFF00FF00u) | ((u & 0xFFu) << 16) | ((u >> 16) & 0xFFu));
}

// The symbol size written for a shape.
std::int32_t Symbol_Size(std::int16_t shape);

}  // namespace mif
