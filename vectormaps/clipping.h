#pragma once
// Cutting the data to rectangles for the rectangular clipping command.

#include <cstdint>

#include "editing/data_clipping.h"

// With clear 0: appends the part of the undo snapshot (waypoints, tracklogs) inside the
// rectangle, tracklogs cut at its edges becoming new tracklogs; with clear set it first takes
// the snapshot and empties the data. 0 when the rectangle or the data do not allow it.
std::int32_t Clip_Data_To_Rectangle(double west, double south, double east, double north, std::int16_t& clear);

// Replaces the selected tracklogs and routes by their pieces in the cells of ClipRectangle
// divided into columns x rows (a route's pieces become routes, numbered again in order);
// the other lines stay. False, changing nothing, for a
// rectangle or a division that cannot be used.
bool Clip_Selected_Data(std::int32_t columns, std::int32_t rows);

// The two cuts as the homogenize command asks for them.
DataClipping& Vector_Map_Clipping();
