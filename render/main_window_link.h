#pragma once
// The redraw of the main window's map area (the main window's draw seam).

#include <cstdint>

void Draw_On_Main_Window(std::uint8_t flag);
