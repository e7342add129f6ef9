#pragma once
// Moving the view by a step, a third or a whole view, from the arrow keys of the map and of
// the print preview.

#include <cstdint>

// 0 west, 1 east, 2 north, 3 south by a step; 4/5 north/south by a third; 6..9 by the whole
// view. A move whose centre would leave the world is dropped. With redraw set (and no redraw
// going on) the live trail is committed and the window drawn again.
void Pan_View(uint8_t direction, bool& redraw);
