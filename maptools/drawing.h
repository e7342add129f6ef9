#pragma once
// The drawing tools: Tool_Mouse follows a gesture of the armed tool (rubber bands and
// outlines in XOR over the picture, read-outs in status panel 2) and hands the finished
// gesture to a commit, which changes the data as one undo step and renumbers the owners.
// The gesture fields live in core/map_tools_state.h.

#include <QString>
#include <cstdint>
#include <vector>

#include "core/map_tools_state.h"

// The hand-free stroke: entries 1..StrokeCount of latitude and longitude. Room for
// kStrokeLimit recorded points and the snapped end behind them.
struct StrokePoint {
  double lat = 0, lon = 0;
};
inline constexpr std::int32_t kStrokeLimit = 3000;
extern std::vector<StrokePoint> StrokePoints;
extern std::int32_t StrokeCount;

// A press has x, y in form units, a move lon, lat the mouse's position, a release x, y in
// degrees and lon, lat the form units of the release. Buttons 1 left, 2 right.
void Tool_Mouse(std::int16_t& button, std::int16_t shift, double x, double y, double lon, double lat,
                MouseEvent event);

// The commits; each reads and clears the gesture fields.
void Commit_Drawn_Segment();
void Commit_Route_Segment(std::int32_t& routeToDraw);
void Commit_Freehand_Stroke();
void Commit_Vertex_Drag();
void Commit_Shape(std::int32_t shape);

// A vertex into the segment ending at point i, projected onto it, with altitude and time
// interpolated; the altitude comes back through the argument.
void Insert_Track_Point(double lon, double lat, std::int32_t i, float& altitude);
void Join_Tracks_End_To_End();

// Owners renumbered densely: tracks 1..n, routes from 2500001.
void Renumber_Owners();
