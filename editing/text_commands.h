#pragma once
// Commands that change many items at once: the letter case of waypoint texts or tracklog
// names, accents out of names, one altitude for whole tracklogs (a contour line), and the
// clipping of the data to a rectangle or a grid of rectangles around the selection.

#include <cstdint>

// dataType 1 waypoints, 2 tracklogs; changeTextTo 0 lower, 1 upper, 2 proper case.
void ChangeTextCases(std::int16_t dataType, std::int16_t changeTextTo);
// The "Remove Accents" entries: 0 waypoints, 1 tracklogs, 2 routes.
void Remove_Accents(std::int16_t entry);
void Apply_Contour_Altitude();
void Start_Rectangular_Clipping();
