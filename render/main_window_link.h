#pragma once
// The redraw of the main window's map area (the main window's draw seam).

#include <cstdint>

void Draw_On_Main_Window(std::uint8_t flag);

// Puts what was drawn on the window's back buffer on the screen (after a redraw that did
// not come through Draw_On_Main_Window).
void Show_Window_Picture();
