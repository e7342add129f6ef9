#pragma once
// The map's mouse: press, move, release and double click, in form units (degrees, or grid
// metres in grid mode). Buttons 1 left, 2 right, 4 middle; shift bits 1 Shift, 2 Ctrl, 4 Alt.

#include <cstdint>

#include "core/map_tools_state.h"

void Map_MouseDown(std::int16_t button, std::int16_t shift, double x, double y);
void Map_MouseMove(std::int16_t button, std::int16_t shift, double x, double y);
void Map_MouseUp(std::int16_t button, std::int16_t shift, double x, double y);
void Map_DblClick();
// The red cross-hair of the image adjust mode at the pointer (event 1: a move).
void Draw_Image_Crosshair(double x, double y, float lon, float lat, MouseEvent event);
