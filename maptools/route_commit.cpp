// The route segment: a new route between two stops, a stop added at an end of a route, or
// two routes united. Every route point keeps its stop record in step.

#include <QString>
#include <algorithm>
#include <cmath>

#include "core/data.h"
#include "core/program_state.h"
#include "core/trackops.h"
#include "core/undo.h"
#include "core/dialog_slots.h"
#include "editing/reverse_reorder.h"
#include "lang/messages.h"
#include "platform/app/dialogs.h"
#include "lang/texts.h"
#include "maptools/drawing.h"
#include "core/map_tools_state.h"
#include "maptools/window.h"
#include "core/variables.h"
#include "maptools/point_runs.h"

using namespace point_runs;

namespace {


// One end of the drawn segment, held by value: the stop record plus the time and altitude for the
// point arrays. The position is passed separately, because it comes from the pointer or from an
// existing point.
struct Stop {
  RouteStopInfo record;
  std::int32_t time = 0;
  float alt = 0;
};

std::int32_t tracks() { return Track_Point_Count(); }
// RouteStops is indexed by the point's index less the number of track points: behind 100 track
// points, point 103 has record 3. The table grows here on demand, so a reference from one call
// should not be kept across another that may resize it. An index among the tracks falls on record
// 0.
RouteStopInfo& recordOf(std::int32_t i) {
  const std::int32_t r = i - tracks();
  if (std::int32_t(RouteStops.size()) <= std::max(r, PointCount - tracks()) + 1)
    RouteStops.resize(size_t(std::max(r, PointCount - tracks())) + 32);
  return RouteStops[size_t(std::max(r, 0))];
}

// Overwrites a slot that must already exist, so openRouteGap comes first. The five point arrays
// and the stop record are written together; timeZero drops the stop's own time.
void setPoint(std::int32_t i, double lat, double lon, const Stop& s, std::int32_t owner, bool timeZero) {
  PointLat[size_t(i)] = lat;
  PointLon[size_t(i)] = lon;
  PointTime[size_t(i)] = timeZero ? 0 : s.time;
  PointAltitude[size_t(i)] = s.alt;
  PointOwner[size_t(i)] = owner;
  recordOf(i) = s.record;
}

// Opens one slot at index at among the routes (or behind them), records moving along.
void openRouteGap(std::int32_t at) {
  const std::int32_t t = tracks();
  const std::int32_t routes = PointCount - t;
  if (PointCount + 1 > PointGrowBound) Grow_Data_Arrays_To(WaypointCount, PointCount + 1);
  if (std::int32_t(RouteStops.size()) <= routes + 2) RouteStops.resize(size_t(routes) + 32);
  // Elements move from the back, so none is overwritten before it has been copied. With at equal
  // to PointCount + 1 the range is empty and the gap is a plain append.
  auto shift = [&](auto& v) { std::move_backward(v.begin() + at, v.begin() + PointCount + 1, v.begin() + PointCount + 2); };
  shift(PointLat);
  shift(PointLon);
  shift(PointTime);
  shift(PointAltitude);
  shift(PointOwner);
  const std::int32_t r = at - t;
  if (r >= 1) std::move_backward(RouteStops.begin() + r, RouteStops.begin() + routes + 1, RouteStops.begin() + routes + 2);
  ++PointCount;
  // The slot behind the last point gets owner 0, so no old owner lingers there after the shift.
  PointOwner[size_t(PointCount) + 1] = 0;
  // VisiblePoints holds point indexes, so they must follow the shift: with a gap at 8, an entry 8
  // becomes 9 and an entry 7 stays.
  for (std::int32_t k = 1; k <= VisiblePointCount && size_t(k) < VisiblePoints.size(); ++k)
    if (VisiblePoints[size_t(k)] >= at) VisiblePoints[size_t(k)] += 1;
}

// Adds a two-point route behind all points. Its owner is one above that of the last point, or
// RouteOwnerBase + 1 if that point belongs to no route; this relies on the last route having the
// highest owner.
std::int32_t appendNewRoute(double latA, double lonA, const Stop& a, double latB, double lonB, const Stop& b) {
  const std::int32_t before = ownerAt(PointCount);
  const std::int32_t owner = before > RouteOwnerBase ? before + 1 : RouteOwnerBase + 1;
  openRouteGap(PointCount + 1);
  setPoint(PointCount, latA, lonA, a, owner, false);
  openRouteGap(PointCount + 1);
  setPoint(PointCount, latB, lonB, b, owner, false);
  if (DrawOpenWindow) {
    DialogIndex = 1;
    DialogValue2 = PointCount;
    maptools::Map_Tools_Window().Open_Track(PointCount);
  }
  return owner;
}

void reverseInPlace(std::int32_t inRoute) {
  if (inRoute >= 1) Reverse_Track(inRoute);
}

}  // namespace

// Both ends are first copied into Stops, then their kinds are reduced step by step until one case
// fits: a new route, a point added to the start's route, a point added to the end's route, or a
// union. The order matters, since each step relies on the kinds and indexes the former ones have
// changed. The union leaves routeToDraw as it was.
void Commit_Route_Segment(std::int32_t& routeToDraw) {
  TrackListChanged = -1;
  DataModified = -1;
  // A segment shorter than 1/150 of the view's width is taken for a click: in a view 30 degrees
  // wide, anything below 0.2 degrees.
  const double span = ViewLonMax - ViewLonMin;
  if (std::hypot(EndLon - StartLon, EndLat - StartLat) < span / 150) return;
  if (!ShowRoutes) {
    Show_Message(56, QString());
    return;
  }
  const std::int32_t t = tracks();
  // Saved before any point moves, and over all route points, because a gap or a union shifts
  // indexes far from the segment itself.
  Save_Track_Undo(4, std::max(t + 1, 1), PointCount);

  // A last owner of 2500003 gives number 4; with no route at the end of the points the result is
  // held at 1.
  const std::int32_t newNumber = std::max(ownerAt(PointCount) - 2499999, 1);
  const QString newName = UIText[9] + QStringLiteral("  ") + QString::number(newNumber);
  // A new stop takes the name of the route it is joined to, and the name for a new route if the
  // other end is no route vertex.
  auto routeNameOf = [&](SnapKind otherKind, std::int32_t otherIndex) {
    return otherKind == SnapKind::RouteVertex && otherIndex >= 1 && otherIndex <= PointCount ? recordOf(otherIndex).RouteName : newName;
  };
  // Copies the values instead of keeping the index, which would point elsewhere once a gap has
  // been opened.
  auto build = [&](SnapKind kind, std::int32_t index, SnapKind otherKind, std::int32_t otherIndex,
                   const QString& text, std::int16_t style) {
    Stop s;
    if ((kind == SnapKind::Waypoint || kind == SnapKind::RouteStop) && index >= 1 && index <= WaypointCount) {
      s.record.RouteName = routeNameOf(otherKind, otherIndex);
      s.record.Name = WaypointName[size_t(index)];
      s.record.Comment = WaypointComment[size_t(index)];
      s.record.Symbol = WaypointIcon[size_t(index)];
      const std::int16_t st = WaypointStyleIndex[size_t(index)];
      s.record.Display = st < 256 ? st : 3;
      s.time = WaypointTime[size_t(index)];
      s.alt = WaypointAltitude[size_t(index)];
    } else if (kind == SnapKind::RouteVertex && index >= 1 && index <= PointCount) {
      s.record = recordOf(index);
      s.time = PointTime[size_t(index)];
      s.alt = PointAltitude[size_t(index)];
    } else {
      s.record.RouteName = routeNameOf(otherKind, otherIndex);
      s.record.Name = s.record.Comment = text;
      s.record.Symbol = style;
      s.record.Display = 3;
    }
    return s;
  };
  Stop a = build(StartKind, StartIndex, UnderKind, UnderIndex, StartElemText, StartElemStyle);
  Stop b = build(UnderKind, UnderIndex, StartKind, StartIndex, MapElemText, MapElemStyle);

  SnapKind ka = StartKind, kb = UnderKind;
  std::int32_t ia = StartIndex, ib = UnderIndex;
  // An inner vertex cannot be extended, so it counts as a stop and a separate route starts there.
  // Its record was already copied into b and goes along.
  if ((ka == SnapKind::Waypoint || ka == SnapKind::RouteStop) && kb == SnapKind::RouteVertex && isInner(ib)) kb = SnapKind::RouteStop;
  if (ka == SnapKind::MapElement) ka = SnapKind::RouteStop;
  if (kb == SnapKind::MapElement) kb = SnapKind::RouteStop;
  const bool stopA = ka == SnapKind::RouteStop || ka == SnapKind::Waypoint, stopB = kb == SnapKind::RouteStop || kb == SnapKind::Waypoint;
  if ((ka == SnapKind::RouteStop && kb == SnapKind::RouteStop) || (ka == SnapKind::Waypoint && kb == SnapKind::RouteStop) || (ka == SnapKind::RouteStop && kb == SnapKind::Waypoint)) {
    routeToDraw = appendNewRoute(StartLat, StartLon, a, EndLat, EndLon, b);
    return;
  }
  bool unite = false;
  if (ka == SnapKind::RouteVertex && kb == SnapKind::RouteVertex && ownerAt(ia) != ownerAt(ib)) {
    if (isInner(ib)) unite = false;
    else if (AskTrackUnion) unite = Show_Message(53, QString()) == MsgAnswer::Yes;
    else unite = true;
  }
  // From here an index of 0 means that this end has no route vertex to extend or unite.
  if (stopA) ia = 0;
  if (stopB) ib = 0;
  // Without a union, or within one route, the end vertex serves as a plain stop: a copy of it is
  // added to the start's route, which is how a loop gets closed.
  if (ka == SnapKind::RouteVertex && kb == SnapKind::RouteVertex && (!unite || ownerAt(ia) == ownerAt(ib))) ib = 0, kb = SnapKind::RouteStop;

  if (ka == SnapKind::RouteVertex && ia && !ib && kb != SnapKind::Free && kb != SnapKind::TrackVertex) {
    const std::int32_t s = ia, owner = ownerAt(s);
    // In a route at 10..12, a start at 12 puts the new point at 13; a start at 10 gives it index
    // 10 and moves the old first point to 11. An inner vertex starts a new route from a copy of
    // itself.
    if (s == PointCount) {
      openRouteGap(PointCount + 1);
      setPoint(PointCount, EndLat, EndLon, b, owner, false);
    } else if (isLast(s) && !isFirst(s)) {
      openRouteGap(s + 1);
      setPoint(s + 1, EndLat, EndLon, b, owner, true);
    } else if (isFirst(s)) {
      openRouteGap(s);
      setPoint(s, EndLat, EndLon, b, owner, false);
    } else {
      routeToDraw = appendNewRoute(PointLat[size_t(s)], PointLon[size_t(s)], a, EndLat, EndLon, b);
      return;
    }
    routeToDraw = owner;
    return;
  }
  // A union needs two ends. An inner start vertex is therefore treated as a stop, and its copy is
  // added to the end's route.
  if (ka == SnapKind::RouteVertex && ia && ib && isInner(ia)) ia = 0, ka = SnapKind::RouteStop;
  if (!ia && ib && kb == SnapKind::RouteVertex) {
    const std::int32_t e = ib, owner = ownerAt(e);
    if (e == PointCount) {
      Stop s = a;
      // Here the new point takes the altitude of the vertex it is joined to, not that of the stop.
      s.alt = PointAltitude[size_t(e)];
      openRouteGap(PointCount + 1);
      setPoint(PointCount, StartLat, StartLon, s, owner, true);
      return;
    }
    if (!isLast(e)) {
      openRouteGap(e);
      setPoint(e, StartLat, StartLon, a, owner, true);
    } else {
      openRouteGap(e + 1);
      setPoint(e + 1, StartLat, StartLon, a, owner, true);
    }
    routeToDraw = owner;
    return;
  }
  if (!(unite && ia && ib)) return;

  // Union of two routes at their ends; S the end with the lower index.
  std::int32_t s = ia, e = ib;
  // Each route is one unbroken run, so after the swap the whole route of s lies in front of the
  // route of e.
  if (s > e) std::swap(s, e);
  const std::int32_t d = ownerAt(s), f = ownerAt(e);
  const QString name = recordOf(s).RouteName;
  // A route of a single point is both first and last; here it counts as last.
  const bool sFirst = isFirst(s) && !isLast(s), eFirst = isFirst(e) && !isLast(e);
  const std::int32_t sStart = firstOf(s), sEnd = lastOf(s), eStart = firstOf(e), eEnd = lastOf(e);
  auto rename = [&](std::int32_t from, std::int32_t to, std::int32_t owner) {
    for (std::int32_t i = from; i <= to; ++i) {
      PointOwner[size_t(i)] = owner;
      recordOf(i).RouteName = name;
    }
  };
  std::int32_t merged = d;
  const std::int32_t tp = Track_Point_Count();
  // Called for its growth alone: the rotations below need a record for each route point.
  recordOf(PointCount);
  if (sFirst && !eFirst) {
    // S's route moves behind E: along F to E, then S's route from S.
    const std::int32_t length = sEnd - sStart + 1;
    // With S's route at 5..7, another at 8..9 and F's at 10..12, joined at 5 and 12, the rotation
    // gives the other route 5..6, F 7..9 and S 10..12. The offset turns point indexes into record
    // indexes for RouteStops.
    auto place = [&](auto& v, std::int32_t offset) {
      std::rotate(v.begin() + (sStart - offset), v.begin() + (sEnd + 1 - offset), v.begin() + (eEnd + 1 - offset));
    };
    place(PointLat, 0);
    place(PointLon, 0);
    place(PointTime, 0);
    place(PointAltitude, 0);
    place(PointOwner, 0);
    place(RouteStops, tp);
    rename(eEnd - length + 1, eEnd, f);
    merged = f;
  } else if (sFirst && eFirst) {
    // F's route turned end for end in front of S, each point taking D.
    const std::int32_t length = eEnd - eStart + 1;
    // With S's route at 5..7 and F's at 10..12, joined at 5 and 10, the rotation brings F to 5..7
    // and the reversal puts its old point 10 at 7, next to S's first point, now at 8.
    auto place = [&](auto& v, std::int32_t offset) {
      std::rotate(v.begin() + (s - offset), v.begin() + (eStart - offset), v.begin() + (eEnd - offset) + 1);
      std::reverse(v.begin() + (s - offset), v.begin() + (s - offset) + length);
    };
    place(PointLat, 0);
    place(PointLon, 0);
    place(PointTime, 0);
    place(PointAltitude, 0);
    place(PointOwner, 0);
    place(RouteStops, tp);
    rename(s, s + length - 1, d);
  } else if (!sFirst && eFirst) {
    if (f - d > 1) reverseInPlace(s);
    rename(eStart, eEnd, d);
    // point_runs sees a route as one unbroken run of equal owners, so the new owner is written
    // before the blocks are sorted.
    Sort_Route_Blocks();
  } else {
    if (f - d > 1) reverseInPlace(s);
    Reverse_Track(e);
    rename(eStart, eEnd, d);
    Sort_Route_Blocks();
  }
  // The united route keeps the name of s even where it took the owner of e, so the points that
  // were not renamed above get it here.
  for (std::int32_t i = Track_Point_Count() + 1; i <= PointCount; ++i)
    if (PointOwner[size_t(i)] == merged) recordOf(i).RouteName = name;
}
