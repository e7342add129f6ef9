#pragma once
// Repeated waypoints (selected, renamed, named from comments or by index, with the case and
// accents of their texts) and repeated tracklogs and routes (selected, so that the copies
// can be deleted).

#include <cstdint>

void Apply_Repeated_Waypoint_Tool();
// Sorts the waypoints by name and makes repeats unique within DialogValue letters (6 or 10).
void Modify_Repeated_Names();
void Names_From_Comments(bool tenLetters);
void Select_Repeated_Tracks();
