#pragma once
// The vector maps loaded in the library, read by the redraw, the commands and the navigation.

#include <array>
#include <cstdint>

// Number of vector maps loaded by the current project or by single map files, 0 = none.
extern std::int16_t LoadedMapCount;

// The clipping tool's rectangle: east, north, west, south in degrees of the current datum;
// the tool starts from it and leaves the corners typed.
extern std::array<double, 4> ClipRectangle;
