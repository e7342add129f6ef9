#pragma once
// Operations that cut, move, reorder and measure the runs of points that make tracks and
// routes, and the selection-wide operations built on them. Each keeps the invariants of
// the data store (core/data.h). Lengths come out in the user's length unit.

#include <QString>
#include <cstdint>
#include <vector>

// Kinds of item for the deletions.
inline constexpr std::uint8_t kWaypointItems = 0, kTrackPointItems = 1, kRoutePointItems = 2;

// Deletes items first..last of the kind, inside one track or route (or one whole one).
void Delete_Point_Range(std::int32_t first, std::int32_t last, std::uint8_t kind);

// Deletes the distinct indices list[1..count] of the kind, all in one track or route.
void Delete_Selected_Points(const std::vector<std::int32_t>& list, std::int32_t count, std::uint8_t kind);

// Removes points and waypoints outside +-90 / +-180 (waypoints without a position too)
// and tracks or routes left with one point; true when something was removed.
bool Remove_Invalid_Points();

// Moves the track starting at first (with byGroup, the consecutive tracks of its style)
// in front of the track starting at target (PointCount + 1: after the last track) and
// renumbers the tracks in their new order. first receives the index that followed the run.
// Other code knows it as Split_Track.
void Move_Track(std::int32_t& first, std::int32_t target, bool byGroup);

// Reverses the track or route holding the point, in place.
void Reverse_Track(std::int32_t index);

// Widens SelectedPoints to the whole tracks and routes it touches (from their second
// point, or their first with withFirst); tracks first, then routes, ascending.
void Extend_Selection_To_Tracks(bool withFirst);

// Sorts SelectedPoints, trims it to the track or route of its first entry, and measures
// the selected stretch and the whole track.
void Sort_Selected_Points(double& selectionLength, double& trackLength, bool withAltitude, bool topographic);

// Mean position of the selected waypoints and points (in 0 / 0 out when nothing with a
// position is selected); with addWaypoint a waypoint there becomes the only selection.
void Compute_Selection_Centre(double& longitude, double& latitude, bool addWaypoint);

// Converts every position from one datum to another and shows the new datum's region.
void Convert_Data_Datum(std::int16_t fromDatum, std::int16_t toDatum);

// Accents out of the names (mode 0 waypoints, 1 tracks, 2 routes), with undo.
void Normalise_Names(std::int16_t mode);

// True when a track has more than limit segments; with colour those tracks turn magenta.
bool Mark_Long_Tracks(std::int16_t limit, bool colour);

// The main window's side of these operations; each may stay empty.
// The topographic parameters dialog: in, the mean altitude; out, 999 cancelled, 0 one
// reference altitude (left in altitude), 1 each segment at the mean of its ends.
std::int16_t Ask_Topographic_Parameters(float& altitude);
