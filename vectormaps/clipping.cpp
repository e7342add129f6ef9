// Cutting the data to a rectangle, from the undo snapshot that the clipping command took.

#include "core/data.h"
#include "core/undo.h"
#include "vectormaps/clipform.h"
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

namespace {

struct Vertex {
  double lat, lon;
  std::int32_t time;
  float altitude;
};

// The pieces of a polyline inside the box, cut at its edges.
std::vector<std::vector<Vertex>> piecesInside(const std::vector<Vertex>& line, const Box& box) {
  std::vector<std::vector<Vertex>> out;
  std::vector<Vertex> piece;
  auto lerp = [](const Vertex& a, const Vertex& b, double t) {
    return Vertex{a.lat + (b.lat - a.lat) * t, a.lon + (b.lon - a.lon) * t, t < 1 ? a.time : b.time,
                  float(a.altitude + (b.altitude - a.altitude) * t)};
  };
  if (line.size() == 1 && box.holds(line[0].lat, line[0].lon)) out.push_back(line);
  for (size_t i = 1; i < line.size(); ++i) {
    double t0, t1;
    if (!clipSegment(box, line[i - 1].lat, line[i - 1].lon, line[i].lat, line[i].lon, t0, t1)) {
      if (!piece.empty()) out.push_back(std::move(piece)), piece.clear();
      continue;
    }
    if (piece.empty() || t0 > 0) {
      if (!piece.empty()) out.push_back(std::move(piece)), piece.clear();
      piece.push_back(lerp(line[i - 1], line[i], t0));
    }
    piece.push_back(lerp(line[i - 1], line[i], t1));
    if (t1 < 1) out.push_back(std::move(piece)), piece.clear();
  }
  if (!piece.empty()) out.push_back(std::move(piece));
  return out;
}

}  // namespace

bool Clip_Selected_Data(std::int32_t columns, std::int32_t rows) {
  const double east = ClipRectangle[0], north = ClipRectangle[1], west = ClipRectangle[2], south = ClipRectangle[3];
  if (columns < 1 || rows < 1 || columns > 100 || rows > 100 || !(east > west) || !(north > south)) return false;
  std::vector<bool> chosen(size_t(std::max(TrackCount, 0)) + 1, false);
  for (std::int32_t k = 1; k <= SelectedPointCount && size_t(k) < SelectedPoints.size(); ++k) {
    const std::int32_t p = SelectedPoints[size_t(k)];
    if (p < 1 || p > PointCount) continue;
    const std::int32_t o = PointOwner[size_t(p)];
    if (o >= 1 && o <= TrackCount) chosen[size_t(o)] = true;
  }
  // The tracklogs in their order, each either kept or replaced by its pieces in the cells.
  struct Track {
    std::int32_t from;
    std::vector<Vertex> points;
  };
  std::vector<Track> result;
  std::int32_t p = 1;
  const std::int32_t trackPoints = Track_Point_Count();
  while (p <= trackPoints) {
    const std::int32_t o = PointOwner[size_t(p)];
    std::vector<Vertex> line;
    for (; p <= trackPoints && PointOwner[size_t(p)] == o; ++p)
      line.push_back({PointLat[size_t(p)], PointLon[size_t(p)], PointTime[size_t(p)], PointAltitude[size_t(p)]});
    if (o < 1 || o > TrackCount) return false;
    if (!chosen[size_t(o)]) {
      result.push_back({o, std::move(line)});
      continue;
    }
    const double w = (east - west) / columns, h = (north - south) / rows;
    for (std::int32_t r = 0; r < rows; ++r)
      for (std::int32_t c = 0; c < columns; ++c) {
        const Box cell{west + c * w, north - (r + 1) * h, west + (c + 1) * w, north - r * h};
        for (auto& piece : piecesInside(line, cell)) result.push_back({o, std::move(piece)});
      }
  }
  // Headers and points anew; the route points keep their place after the tracklogs.
  const std::vector<QString> names = TrackName;
  const std::vector<std::int32_t> colours = TrackColour;
  const std::vector<std::int16_t> styles = TrackStyle;
  const std::vector<float> limits = TrackDisplayLimit;
  std::vector<Vertex> routes;
  std::vector<std::int32_t> routeOwners;
  for (std::int32_t q = trackPoints + 1; q <= PointCount; ++q) {
    routes.push_back({PointLat[size_t(q)], PointLon[size_t(q)], PointTime[size_t(q)], PointAltitude[size_t(q)]});
    routeOwners.push_back(PointOwner[size_t(q)]);
  }
  std::int32_t total = std::int32_t(routes.size());
  for (const Track& t : result) total += std::int32_t(t.points.size());
  TrackCount = 0;
  Grow_Data_Arrays_To(WaypointCount, total);
  PointCount = 0;
  for (const Track& t : result) {
    TrackCount += 1;
    Grow_Track_Arrays();
    const size_t n = size_t(TrackCount), f = size_t(t.from);
    TrackName[n] = names[f], TrackColour[n] = colours[f], TrackStyle[n] = styles[f], TrackDisplayLimit[n] = limits[f];
    for (const Vertex& v : t.points) {
      PointCount += 1;
      const size_t k = size_t(PointCount);
      PointLat[k] = v.lat, PointLon[k] = v.lon, PointTime[k] = v.time, PointAltitude[k] = v.altitude, PointOwner[k] = TrackCount;
    }
  }
  for (size_t i = 0; i < routes.size(); ++i) {
    PointCount += 1;
    const size_t k = size_t(PointCount);
    PointLat[k] = routes[i].lat, PointLon[k] = routes[i].lon, PointTime[k] = routes[i].time;
    PointAltitude[k] = routes[i].altitude, PointOwner[k] = routeOwners[i];
  }
  if (size_t(PointCount) + 1 < PointOwner.size()) PointOwner[size_t(PointCount) + 1] = 0;
  SelectedPointCount = 0;
  return true;
}
