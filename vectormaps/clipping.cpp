// Cutting the data to a rectangle, from the undo snapshot that the clipping command took.

#include "core/data.h"
#include "core/map_values.h"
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

namespace {

struct Vertex {
  double lat, lon;
  std::int32_t time;
  float altitude;
  std::int32_t record = 0;  // a route point's record in the route records, 0 for a cut at an edge
};

// The pieces of a polyline inside the box, cut at its edges.
std::vector<std::vector<Vertex>> piecesInside(const std::vector<Vertex>& line, const Box& box) {
  std::vector<std::vector<Vertex>> out;
  std::vector<Vertex> piece;
  auto lerp = [](const Vertex& a, const Vertex& b, double t) {
    return Vertex{a.lat + (b.lat - a.lat) * t, a.lon + (b.lon - a.lon) * t, t < 1 ? a.time : b.time,
                  float(a.altitude + (b.altitude - a.altitude) * t), t == 0 ? a.record : t == 1 ? b.record : 0};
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
  const std::int32_t trackPoints = Track_Point_Count();
  // The selected lines by owner: tracklogs by number, routes after them.
  std::vector<bool> chosenTrack(size_t(std::max(TrackCount, 0)) + 1, false);
  std::vector<bool> chosenRoute;
  for (std::int32_t k = 1; k <= SelectedPointCount && size_t(k) < SelectedPoints.size(); ++k) {
    const std::int32_t p = SelectedPoints[size_t(k)];
    if (p < 1 || p > PointCount) continue;
    const std::int32_t o = PointOwner[size_t(p)];
    if (o >= 1 && o <= TrackCount) chosenTrack[size_t(o)] = true;
    if (o > kRouteBase && o - kRouteBase <= PointCount) {
      if (chosenRoute.size() <= size_t(o - kRouteBase)) chosenRoute.resize(size_t(o - kRouteBase) + 1, false);
      chosenRoute[size_t(o - kRouteBase)] = true;
    }
  }
  // The lines in their order, each either kept or replaced by its pieces in the cells.
  struct Line {
    std::int32_t from;  // a tracklog's number, a route's first record
    std::vector<Vertex> points;
  };
  std::vector<Line> tracks, routes;
  const double w = (east - west) / columns, h = (north - south) / rows;
  auto cut = [&](std::int32_t owner, std::vector<Vertex>& line, bool chosen, std::vector<Line>& out) {
    if (!chosen) {
      out.push_back({owner, std::move(line)});
      return;
    }
    for (std::int32_t r = 0; r < rows; ++r)
      for (std::int32_t c = 0; c < columns; ++c) {
        const Box cell{west + c * w, north - (r + 1) * h, west + (c + 1) * w, north - r * h};
        for (auto& piece : piecesInside(line, cell)) out.push_back({owner, std::move(piece)});
      }
  };
  for (std::int32_t p = 1; p <= PointCount;) {
    const std::int32_t o = PointOwner[size_t(p)];
    const bool route = p > trackPoints;
    if (route ? o <= kRouteBase : (o < 1 || o > TrackCount)) return false;
    std::vector<Vertex> line;
    for (; p <= PointCount && PointOwner[size_t(p)] == o; ++p)
      line.push_back({PointLat[size_t(p)], PointLon[size_t(p)], PointTime[size_t(p)], PointAltitude[size_t(p)],
                      route ? p - trackPoints : 0});
    if (route)
      cut(line.front().record, line, size_t(o - kRouteBase) < chosenRoute.size() && chosenRoute[size_t(o - kRouteBase)], routes);
    else
      cut(o, line, chosenTrack[size_t(o)], tracks);
  }
  // Headers, points and route records anew; routes are numbered again in their order.
  const std::vector<QString> names = TrackName;
  const std::vector<std::int32_t> colours = TrackColour;
  const std::vector<std::int16_t> styles = TrackStyle;
  const std::vector<float> limits = TrackDisplayLimit;
  const ChunkedTable<RouteStopInfo> records = RouteStops;
  std::int32_t total = 0, routeTotal = 0;
  for (const Line& t : tracks) total += std::int32_t(t.points.size());
  for (const Line& r : routes) routeTotal += std::int32_t(r.points.size());
  TrackCount = 0;
  Grow_Data_Arrays_To(WaypointCount, total + routeTotal);
  if (RouteStops.size() < size_t(routeTotal) + 2) RouteStops.resize(size_t(routeTotal) + 2);
  PointCount = 0;
  auto put = [](const Vertex& v, std::int32_t owner) {
    PointCount += 1;
    const size_t k = size_t(PointCount);
    PointLat[k] = v.lat, PointLon[k] = v.lon, PointTime[k] = v.time, PointAltitude[k] = v.altitude, PointOwner[k] = owner;
  };
  for (const Line& t : tracks) {
    TrackCount += 1;
    Grow_Track_Arrays();
    const size_t n = size_t(TrackCount), f = size_t(t.from);
    TrackName[n] = names[f], TrackColour[n] = colours[f], TrackStyle[n] = styles[f], TrackDisplayLimit[n] = limits[f];
    for (const Vertex& v : t.points) put(v, TrackCount);
  }
  std::int32_t routeNumber = 0;
  for (const Line& r : routes) {
    routeNumber += 1;
    // A point cut at a cell's edge is a stop without a name of the same route.
    const QString routeName = size_t(r.from) < records.size() ? records[size_t(r.from)].RouteName : QString();
    for (const Vertex& v : r.points) {
      put(v, kRouteBase + routeNumber);
      RouteStopInfo stop;
      if (v.record > 0 && size_t(v.record) < records.size()) stop = records[size_t(v.record)];
      else stop.RouteName = routeName;
      RouteStops[size_t(PointCount - total)] = stop;
    }
  }
  if (size_t(PointCount) + 1 < PointOwner.size()) PointOwner[size_t(PointCount) + 1] = 0;
  SelectedPointCount = 0;
  return true;
}

namespace {

class VectorMapClipping final : public DataClipping {
 public:
  bool Clip_Selected_Data(std::int32_t columns, std::int32_t rows) override { return ::Clip_Selected_Data(columns, rows); }
  std::int32_t Clip_Data_To_Rectangle(double west, double south, double east, double north,
                                      std::int16_t clear) override {
    return ::Clip_Data_To_Rectangle(west, south, east, north, clear);
  }
};

}  // namespace

DataClipping& Vector_Map_Clipping() {
  static VectorMapClipping clipping;
  return clipping;
}
