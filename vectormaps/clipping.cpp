// Cutting the data to a rectangle, from the undo snapshot that the clipping command took.

#include "core/data.h"
#include "core/undo.h"
#include "vectormaps/clipping.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t kRouteBase = 2500000;

struct Box {
  double west, south, east, north;
  bool holds(double lat, double lon) const { return lon >= west && lon <= east && lat >= south && lat <= north; }
};

// The part of the segment inside the box (Liang-Barsky), as fractions t0 <= t1 of it.
bool clipSegment(const Box& b, double lat0, double lon0, double lat1, double lon1, double& t0, double& t1) {
  t0 = 0, t1 = 1;
  const double dx = lon1 - lon0, dy = lat1 - lat0;
  const double p[4] = {-dx, dx, -dy, dy}, q[4] = {lon0 - b.west, b.east - lon0, lat0 - b.south, b.north - lat0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
    if (t0 > t1) return false;
  }
  return true;
}

std::int32_t newTrack(std::int32_t from) {
  std::int32_t t = 0;
  Add_Track_Header(t);
  t = TrackCount;  // appended
  if (UndoTrackName.has(from)) {
    TrackName[size_t(t)] = UndoTrackName[from];
    TrackColour[size_t(t)] = UndoTrackColour[from];
    TrackStyle[size_t(t)] = UndoTrackStyle[from];
    TrackDisplayLimit[size_t(t)] = UndoTrackDisplayLimit[from];
  }
  return t;
}

void addPoint(std::int32_t owner, double lat, double lon, std::int32_t time, float altitude) {
  PointCount += 1;
  Grow_Data_Arrays();
  const size_t k = size_t(PointCount);
  PointLat[k] = lat, PointLon[k] = lon, PointTime[k] = time, PointAltitude[k] = altitude, PointOwner[k] = owner;
}

}  // namespace

std::int32_t Clip_Data_To_Rectangle(double west, double south, double east, double north, std::int16_t& clear) {
  if (!(east > west) || !(north > south)) return 0;
  if (clear) {
    Save_All_Undo();
    WaypointCount = PointCount = TrackCount = 0;
    SelectedWaypointCount = SelectedPointCount = 0;
  }
  // Tracklogs are appended: route points after them would break the order of the points.
  if (PointCount > 0 && PointOwner[size_t(PointCount)] > kRouteBase) return 0;
  const Box box{west, south, east, north};
  if ((UndoState == 1 || UndoState == 3) && UndoWaypointLat.has(UndoWaypointFirst))
    for (std::int32_t i = std::max(1, UndoWaypointFirst); i <= UndoWaypointLast && UndoWaypointLat.has(i); ++i) {
      if (!box.holds(UndoWaypointLat[i], UndoWaypointLon[i])) continue;
      WaypointCount += 1;
      Grow_Data_Arrays();
      const size_t k = size_t(WaypointCount);
      WaypointLat[k] = UndoWaypointLat[i], WaypointLon[k] = UndoWaypointLon[i], WaypointTime[k] = UndoWaypointTime[i];
      WaypointIcon[k] = UndoWaypointIcon[i], WaypointStyleIndex[k] = UndoWaypointStyleIndex[i];
      WaypointTextAngle[k] = UndoWaypointTextAngle[i], WaypointAltitude[k] = UndoWaypointAltitude[i];
      WaypointName[k] = UndoWaypointName[i], WaypointComment[k] = UndoWaypointComment[i];
    }
  if (!(UndoState == 2 || UndoState == 3) || UndoTrackKind != 4) return 1;
  std::int32_t current = 0;  // the track being filled, 0 = none
  for (std::int32_t p = std::max(1, UndoPointFirst); p <= UndoPointLast && UndoPointLat.has(p); ++p) {
    const std::int32_t owner = UndoPointOwner[p];
    if (owner < 1 || owner > kRouteBase) {
      current = 0;
      continue;
    }
    const bool first = p == UndoPointFirst || !UndoPointLat.has(p - 1) || UndoPointOwner[p - 1] != owner;
    if (first) {
      current = 0;
      if (box.holds(UndoPointLat[p], UndoPointLon[p])) {
        current = newTrack(owner);
        addPoint(current, UndoPointLat[p], UndoPointLon[p], UndoPointTime[p], UndoPointAltitude[p]);
      }
      continue;
    }
    const double lat0 = UndoPointLat[p - 1], lon0 = UndoPointLon[p - 1], lat1 = UndoPointLat[p], lon1 = UndoPointLon[p];
    double t0, t1;
    if (!clipSegment(box, lat0, lon0, lat1, lon1, t0, t1)) {
      current = 0;
      continue;
    }
    const float a0 = UndoPointAltitude[p - 1], a1 = UndoPointAltitude[p];
    if (!current || t0 > 0) {
      // The segment enters the box: a new tracklog starts at the edge.
      current = newTrack(owner);
      addPoint(current, lat0 + (lat1 - lat0) * t0, lon0 + (lon1 - lon0) * t0, UndoPointTime[p - 1], float(a0 + (a1 - a0) * t0));
    }
    addPoint(current, lat0 + (lat1 - lat0) * t1, lon0 + (lon1 - lon0) * t1, t1 < 1 ? UndoPointTime[p - 1] : UndoPointTime[p],
             float(a0 + (a1 - a0) * t1));
    if (t1 < 1) current = 0;  // it leaves the box
  }
  return 1;
}
