#pragma once
// The vector maps loaded in the library, read by the redraw, the commands and the navigation.

#include <cstdint>

// Number of vector maps loaded by the current project or by single map files, 0 = none.
extern std::int16_t LoadedMapCount;
