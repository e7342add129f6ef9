#pragma once
// Values of the tracker server that the main window and the map reset or read.

#include <cstdint>

// Seconds since the last map draw or mouse movement over the map; the periodic redraw of
// the tracker server waits for GprsScreen of them.
extern std::int16_t ServerRedrawTicks;
