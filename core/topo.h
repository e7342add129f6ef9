#pragma once
// Topographic distance, display-limit classes and the hand-over to the library's
// nearest-element search.

#include <cstdint>
#include <vector>

// The straight line from position 1 to position 2 reduced to the local surface at the
// height (metres): the topographic distance, with the true azimuth of the line and
// position 2 moved to that distance along it. centralMeridian kAutoMeridian (-999) takes
// the UTM zones of the two positions; when they differ it becomes their mean longitude,
// which callers keep for the following segments. 0 when no reduction exists (position 2
// then moves onto position 1); outside UTM the spherical distance, nothing else changed.
double Convert_Grid_Coordinates(double lon1, double lat1, double& lon2, double& lat2,
                                double height, double& azimuth, double& centralMeridian);

// Class 0..13 of a display limit in kilometres.
std::int16_t Get_Scale_Level(float limit);
// Display limit of a class; 0 outside 1..12.
float Get_Scale_Step(std::int32_t level);

// The positions of waypoints (kind 1) or track points (kind 2) first..last as MapUnit
// pairs x, y, x, y ...; positions out of range give the ignore pair (2147483647, 2147483647).
std::vector<std::int32_t> Nearest_Element_Pairs(std::int16_t kind, std::int32_t first, std::int32_t last);

// The search distance handed to the library, in metres: the setting is in yards when
// ImperialUnits is set.
std::int32_t Nearest_Element_Distance(std::int32_t distance);

// Hands waypoints (kind 1) or track points (kind 2) first..last to the library's
// nearest-element search within distance (the user's length unit); the results are read
// with GetNearestElement(n, ...), n = 1 for first. Gives the number of elements found.
// The library takes at most 32767 positions a call: a longer run is cut there.
std::int32_t Find_Nearest_Map_Element(std::int32_t distance, std::int16_t kind, std::int32_t first, std::int32_t last);
