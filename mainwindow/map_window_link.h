#pragma once
// The map drawn on the main window: the window's side of render/map_window.h, for the
// assembly to install, and the redraw of the window's map area.

#include <cstdint>

#include "render/map_window.h"

render::MapWindow& Main_Form_Map();

// How long a redraw runs before it lets events run and shows its progress (150 ms; tests
// choose).
void Set_Redraw_Quiet_Time(int ms);

// flag: 0 full redraw, 1 the quick replay of the recorded picture.
void Draw_On_Main_Window(std::uint8_t flag);
