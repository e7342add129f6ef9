#pragma once
// A live track in progress while a download runs: trail entries the tick collected and not
// yet committed, and the owners of the track points as a list to compare.

#include <vector>

#include "core/data.h"
#include "core/live_state.h"
#include "core/variables.h"
#include "navigation/live_trail.h"

// n trail entries from (lat, 30) northwards, the vehicle standing on the last.
inline void Pending_Live_Trail(int n, double lat) {
  NavTrackMode = 3;
  LiveTrailPoints.assign(LiveTrailSlots, LiveTrailPoint{});
  for (int i = 1; i <= n; ++i) LiveTrailPoints[size_t(i)] = {lat + i * 1e-3, 30, 900000000 + i, 0};
  LiveTrailCount = n;
  PreviousLiveLat = LivePositionLat = lat + n * 1e-3;
  PreviousLiveLon = LivePositionLon = 30;
  LiveShownTime = 900000000 + n;
}

inline std::vector<std::int32_t> Point_Owners() {
  std::vector<std::int32_t> owners;
  for (std::int32_t i = 1; i <= PointCount; ++i) owners.push_back(PointOwner[size_t(i)]);
  return owners;
}
