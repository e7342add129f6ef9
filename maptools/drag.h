#pragma once
// Dragging the selection (with no tool: press on a selected waypoint or segment and move),
// and the marker of a clicked segment.

#include <cstdint>
#include <vector>

#include "core/map_tools_state.h"

// A move previews for the mouse at (lon, lat); a release moves the data by the last preview.
void Drag_Selection(float lon, float lat, MouseEvent event);
// The entries of the selection lists the preview draws: waypoints (every step-th) and
// segments (strided, plus the hundred around the pressed one).
std::vector<std::int32_t> Drag_Preview_Waypoints(std::int32_t count);
std::vector<std::int32_t> Drag_Preview_Segments(std::int32_t count, std::int32_t pressedSlot);

// mode -1: p was added to the selection, 0: removed.
void Mark_Point_Selection(std::int16_t mode, std::int32_t p);
// The colour that covers a removed marker from the three colours around it (negative:
// outside the map) and the background.
std::int64_t Cover_Colour(std::int64_t c1, std::int64_t c2, std::int64_t c3, std::int64_t background);
