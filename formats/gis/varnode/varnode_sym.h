#pragma once
// Varnode type codes against the program's waypoint symbols, track styles and colours.
//
// mode 1: code to symbol (points, kind 0, and places, kind 1: the result), or to style and
// colour (lines, kind 2, and areas, kind 3: written to style and colour, result 0).
// mode 0: the other way; the result is the type code. Colours are COLORREF (red low).
//
// Points (kind 0)          Places (kind 1)        Lines (kind 2)             Areas (kind 3)
// code    symbol           code symbol            code style colour          code style colour
// 0x2C04  48 waypoint      1    90 capital        1    2     0x0000FF red   1    17    0xC0C0FF town
// 0x2B01  19 hotel         4    31 residence      2    1     0x0080FF       10   17    0xC8C8C8 grey
// 0x2B03   6 campground    8   102 blank          6    1     0xC8C8C8 grey  60   17    0xFF8080 water
// 0x2F04   1 airport       13  132 cross          20   6     0x000000 rail  80   25    0x00C000 wood
// 0x2C0A  60 church                               24   1     0xFF0000 water 74   17    0x80FF80 border
// 0x3002  25 hospital                             28   4     0x808080 bound 75   17    0xE6FFFF background
// 0x2F09  23 marina                               31   2     0xFF8000 river
// 0x2C02  21 information
// 0x2E00 148 school
// 0x2D06  31 residence
// 0x2F00 101 pin
// 0x3001 122 stop
// 0x2D09  44 tower
//
// Codes missing from a table read as symbol 48 (points), 102 (places), style 1 in 0x404040
// (lines) and style 17 in 0xC0C0FF (areas); symbols, styles and colours missing from it
// write as 0x2C04, 8, 2 and 1. Every code of a table maps out and back to itself.

#include <cstdint>

std::int16_t Varnode_Sym(std::int32_t mode, std::int32_t code, std::int32_t& style, std::int32_t& colour, std::int32_t kind);

namespace varnode {
inline constexpr std::int32_t BackgroundColour = 0xE6FFFF, BorderColour = 0x80FF80, GreyColour = 0xC8C8C8;
inline constexpr std::int32_t BorderType = 74, BackgroundType = 75;
}  // namespace varnode
