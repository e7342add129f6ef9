#pragma once
// The live trail: the positions the tick records collect in LiveTrailPoints and move into the
// point arrays as the live track (after the last track point, before the route points, in
// UTC). Every full redraw during navigation commits first, because a redraw draws the live
// track only from the point arrays.

#include <cstdint>

// Commits the pending entries; keeps the current position as the one anchor entry. Returns
// the number of points added to the point arrays.
std::int32_t Commit_Live_Trail();
// Before a command redraws the map in full or changes the data: commits while a live source
// runs (1 to 5).
void Commit_Live_Trail_Before_Redraw();
// Zooms the map on the live position (commits the trail first unless noCommit).
void Zoom_On_Position(bool noCommit);
// The track number of the live track at the first tick: the number after the last track
// point's owner (1 with no track points).
std::int32_t First_Live_Track_Number();
// After tracks were added behind the live track (a download): the live track goes on under
// the number after them.
void Number_Live_Track_After_Tracks();
// Gives the live track a new number, unless nothing was committed under the current one.
void Next_Live_Track();
