#pragma once
// The element under the pointer: a vertex or a point of a segment to snap to, a segment to
// highlight, a waypoint, or an element of the vector background map. The hover variables of
// core/map_tools_state.h hold what was found until the pointer leaves it.

#include <cstdint>

// shift: the mouse event's Shift/Ctrl/Alt bits (1 alone: route points); lon, lat: the
// pointer's position in degrees; x, y: the same in form units (grid metres in grid mode).
void Find_Element(std::int16_t shift, float lon, float lat, double x, double y);
// The foot of the perpendicular from the point to the line of the segment (fx, fy) and
// whether the point lies on the segment within 1/70 of the view's latitude span.
bool Dist_Point_Segment(double px, double py, double x1, double y1, double x2, double y2, double& fx, double& fy);
// The angle of segment p - 1..p in tenths of a degree, counter-clockwise from east.
std::int16_t Segment_Angle(std::int32_t p);
// Takes the red highlight of the segment under the pointer off the map.
void Remove_Segment_Highlight();
// The longest wait for the library's element search, milliseconds.
extern int ElementSearchTimeoutMs;
