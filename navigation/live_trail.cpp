/*
 * Moves collected trail positions into the point arrays and keeps the live track's number.
 * Commit_Live_Trail drops repeats, inserts the rest before the route points and leaves one anchor
 * entry. LiveTrackPointsCommitted carries over between calls: it tells whether the track already
 * holds the anchor and whether Next_Live_Track has to move on. Trail entries and points count from
 * 1.
 */
#include "navigation/live_trail.h"

#include <algorithm>
#include <cmath>

#include "core/colours.h"
#include "core/data.h"
#include "core/live_state.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "navigation/navigation_link.h"

namespace {

// Owners above this number mark route points, which stand behind the track points.
constexpr std::int32_t kRouteBase = 2500000;

bool Walking_Selection() { return SimulationMode && SelectedPointCount > 2; }

// Moves entries from..to up by the given number of places, backwards because the ranges may
// overlap. The vector must already reach to + by.
template <typename T>
void Shift_Up(std::vector<T>& v, std::int32_t from, std::int32_t to, std::int32_t by) {
  std::move_backward(v.begin() + from, v.begin() + to + 1, v.begin() + to + 1 + by);
}

}  // namespace

std::int32_t Commit_Live_Trail() {
  if (Walking_Selection() || LiveTrailCount <= 0) return 0;
  if (LiveTrailPoints.size() < size_t(LiveTrailSlots)) LiveTrailPoints.resize(LiveTrailSlots);
  // The cap leaves room for one more entry: the increment below reaches at most LiveTrailSlots -
  // 1, the last slot.
  int n = std::min<int>(LiveTrailCount, LiveTrailSlots - 2);
  const LiveTrailPoint& last = LiveTrailPoints[size_t(n)];
  // A position beyond a jump of over 160 degrees of longitude or 80 of latitude is not added, so
  // this track ends before the jump.
  if (std::fabs(LivePositionLon - PreviousLiveLon) <= 160 && std::fabs(LivePositionLat - PreviousLiveLat) <= 80 &&
      (LivePositionLat != last.lat || LivePositionLon != last.lon) && LivePositionLon > -180 &&
      LivePositionLon <= 180 && LivePositionLat >= -90 && LivePositionLat <= 90 && NavTrackMode != 0 &&
      LiveShownTime != 0) {
    ++n;
    LiveTrailPoints[size_t(n)] = {LivePositionLat, LivePositionLon, LiveShownTime, LiveShownAltitude};
  }
  int count = 2;
  std::int32_t added = 0;
  // The seed after a commit repeats the anchor, which this track already holds: only a new
  // track starts with it.
  int first = 2;
  if (LiveTrackPointsCommitted > 0 && n >= 2 && float(LiveTrailPoints[2].lat) == float(LiveTrailPoints[1].lat) &&
      float(LiveTrailPoints[2].lon) == float(LiveTrailPoints[1].lon)) {
    first = 3;
  }
  if (n >= 3) {
    // Repeats (equal as single precision to the entry before, as it was) go.
    for (int i = 3; i <= n; ++i) {
      const LiveTrailPoint& p = LiveTrailPoints[size_t(i)];
      const LiveTrailPoint& q = LiveTrailPoints[size_t(i - 1)];
      const bool repeat = float(p.lon) == float(q.lon) && float(p.lat) == float(q.lat);
      if (!repeat) LiveTrailPoints[size_t(++count)] = p;
    }
    // Compacting in place never overwrites slot i - 1 before entry i is compared with it.
  }
  // A lone seed entry holds nothing new; past the anchor's repeat every entry is new.
  if (count - first + 1 >= (first == 2 ? 2 : 1)) {
    // With count = 4, a new track (first = 2) stores 3 points and a continued one (first = 3)
    // stores 2.
    const std::int32_t k = count - first + 1;
    const std::int32_t old = PointCount;
    std::int32_t t = old;
    if (PointOwner.size() > 0) PointOwner[0] = 0;
    while (t > 0 && PointOwner[size_t(t)] > kRouteBase) --t;
    Grow_Data_Arrays_To(0, old + k);
    PointCount = old + k;
    // With 10 points, the last 3 of them route points, t is 7; for k = 2 the route points move
    // from 8..10 to 10..12 and the new ones fill 8 and 9.
    if (t < old) {
      Shift_Up(PointLon, t + 1, old, k);
      Shift_Up(PointLat, t + 1, old, k);
      Shift_Up(PointTime, t + 1, old, k);
      Shift_Up(PointOwner, t + 1, old, k);
      Shift_Up(PointAltitude, t + 1, old, k);
    }
    for (int j = first; j <= count; ++j) {
      const LiveTrailPoint& e = LiveTrailPoints[size_t(j)];
      const size_t at = size_t(t + j - first + 1);
      PointLon[at] = e.lon;
      PointLat[at] = e.lat;
      PointAltitude[at] = e.altitude;
      PointOwner[at] = LiveTrackNumber;
      // Local time becomes UTC, so an offset of 180 minutes adds 10800 seconds; an unknown time
      // stays 0.
      PointTime[at] = e.time == 0 ? 0 : e.time + UtcOffsetMinutes * 60;
    }
    // Every owner keeps a header (a number that ran ahead gets the headers between).
    while (LiveTrackNumber > TrackCount) {
      std::int32_t position = 0;
      Add_Track_Header(position);
    }
    const size_t h = size_t(LiveTrackNumber);
    TrackStyle[h] = 2;
    TrackColour[h] = Palette_Colour(TrackColourTable[size_t(LiveTrackNumber % 10)]);
    TrackDisplayLimit[h] = 0;
    added = k;
    LiveTrackPointsCommitted += k;
    DataModified = -1;
    TrackListChanged = -1;
  }
  // This runs even when nothing was stored, so the next line starts at the present position.
  LiveTrailCount = 1;
  LiveTrailPoints[1] = {LivePositionLat, LivePositionLon, LiveShownTime, LiveShownAltitude};
  return added;
}

void Commit_Live_Trail_Before_Redraw() {
  if (LiveSource >= 1 && LiveSource <= 5) Commit_Live_Trail();
}

void Zoom_On_Position(bool noCommit) {
  if (!noCommit) Commit_Live_Trail();
  const float lat = float(LivePositionLat), lon = float(LivePositionLon);
  float halfLat = 0.01f, halfLon = 0.01f;
  if (ShowMapImages) {
    // The last image that holds the position wins. A quarter of its size goes to each side, so an
    // image 2 degrees high gives a view of 1 degree.
    for (int i = ImageCount; i >= 1; --i) {
      const size_t s = size_t(i);
      if (s >= ImageWest.size()) continue;
      if (lon > ImageWest[s] && lon < ImageWest[s] + ImageWidth[s] && lat > ImageNorth[s] - ImageHeight[s] &&
          lat < ImageNorth[s]) {
        halfLat = ImageHeight[s] / 4;
        halfLon = ImageWidth[s] / 4;
        break;
      }
    }
  }
  ViewLatMin = lat - halfLat;
  ViewLatMax = lat + halfLat;
  ViewLonMin = lon - halfLon;
  ViewLonMax = lon + halfLon;
  Navigation_Map().Zoom_In();
}

std::int32_t First_Live_Track_Number() {
  std::int32_t i = PointCount;
  while (i > 0 && PointOwner[size_t(i)] > kRouteBase) --i;
  if (i <= 0) return 1;
  const std::int32_t number = PointOwner[size_t(i)] + 1;
  // An owner of exactly 2500000 would lead to a route's number, so numbering falls back to 1.
  return number > kRouteBase ? 1 : number;
}

void Number_Live_Track_After_Tracks() {
  LiveTrackNumber = First_Live_Track_Number();
  LiveTrackPointsCommitted = 0;  // nothing is under the new number yet
}

void Next_Live_Track() {
  if (LiveTrackPointsCommitted > 0) ++LiveTrackNumber;
  LiveTrackPointsCommitted = 0;
}
