/*
 * Starts with no vector map and an all-zero clipping rectangle.
 */
#include "core/map_values.h"

std::int16_t LoadedMapCount = 0;
std::array<double, 4> ClipRectangle{};
