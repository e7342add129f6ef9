#pragma once
// The Arc/Info export import: the coordinate system asked of the user, arcs as tracks,
// polygons as filled tracks made of their arcs (the arcs they use then go), annotation
// texts as waypoints, and the areas moved in front of the lines.

#include <QString>
#include <cstdint>

// Reads path; lastTrack receives the last track number.
bool Read_E00_File(const QString& path, std::int32_t& lastTrack);
