// The commits of the drawing tools: segments, route segments, hand-free strokes, drags and
// shapes. Each takes one undo snapshot before its change and ends with the owners renumbered.

#include <QString>
#include <algorithm>
#include <cmath>

#include "core/data.h"
#include "core/coordinates.h"
#include "core/dates.h"
#include "core/plane.h"
#include "core/program_state.h"
#include "core/trackops.h"
#include "core/undo.h"
#include "core/dialog_slots.h"
#include "editing/reverse_reorder.h"
#include "editing/trackprop.h"
#include "lang/messages.h"
#include "platform/app/dialogs.h"
#include "lang/texts.h"
#include "maptools/drawing.h"
#include "maptools/figures.h"
#include "maptools/markers.h"
#include "core/map_tools_state.h"
#include "maptools/tools.h"
#include "maptools/window.h"
#include "render/layers.h"
#include "render/render_state.h"
#include "render/surface.h"
#include "core/variables.h"
#include "maptools/point_runs.h"

using namespace maptools;

using namespace point_runs;

namespace {

bool isWaypointKind(SnapKind k) { return k == SnapKind::Waypoint || k == SnapKind::RouteStop; }
bool validWaypoint(std::int32_t w) { return w >= 1 && w <= WaypointCount; }
bool validPoint(std::int32_t p) { return p >= 1 && p <= PointCount; }

// Owner 0 in front of the first point and behind the last keeps a comparison with the neighbour
// from matching at either end. Whatever changes PointCount has to call this again.
void closeEnd() {
  PointOwner[0] = 0;
  PointOwner[size_t(PointCount) + 1] = 0;
}

void ensureRoom(std::int32_t more) {
  if (PointCount + more > PointGrowBound) Grow_Data_Arrays_To(WaypointCount, PointCount + more);
}
// Route records count from 1, so n route points need n + 1 elements; the resize leaves some spare.
void ensureRecords(std::int32_t routePoints) {
  if (std::int32_t(RouteStops.size()) <= routePoints + 1) RouteStops.resize(size_t(routePoints) + 32);
}

// Opens n empty slots at index at (points at and behind it move up). Route records move with
// their points only when the gap lies between route points: the slots right behind the last
// track point are track points, and the records, counted from the first route point, stay.
void openGap(std::int32_t at, std::int32_t n) {
  // Counted before PointCount changes. Track points fill 1 to tracks and route points follow, so
  // record r belongs to point tracks + r.
  const std::int32_t tracks = Track_Point_Count();
  const std::int32_t routes = PointCount - tracks;
  ensureRoom(n);
  auto shift = [&](auto& v) {
    // Backward, because source and target overlap. The n slots of the gap keep their old values
    // until the caller fills them with setPoint, owner included.
    std::move_backward(v.begin() + at, v.begin() + PointCount + 1, v.begin() + PointCount + 1 + n);
  };
  shift(PointLat);
  shift(PointLon);
  shift(PointTime);
  shift(PointAltitude);
  shift(PointOwner);
  if (at > tracks + 1 && routes > 0) {
    ensureRecords(routes + n);
    // With 10 track points, 4 route points, at = 13 and n = 1, r is 3, and records 3 and 4 move to
    // 4 and 5.
    const std::int32_t r = at - tracks;
    std::move_backward(RouteStops.begin() + r, RouteStops.begin() + routes + 1, RouteStops.begin() + routes + 1 + n);
  }
  PointCount += n;
  closeEnd();
  // Points behind the gap keep being found where they now are.
  for (std::int32_t k = 1; k <= VisiblePointCount && size_t(k) < VisiblePoints.size(); ++k)
    if (VisiblePoints[size_t(k)] >= at) VisiblePoints[size_t(k)] += n;
}

void setPoint(std::int32_t i, double lat, double lon, std::int32_t time, float alt, std::int32_t owner) {
  PointLat[size_t(i)] = lat;
  PointLon[size_t(i)] = lon;
  PointTime[size_t(i)] = time;
  PointAltitude[size_t(i)] = alt;
  PointOwner[size_t(i)] = owner;
}

// Snapshot of the points from first to the end, taken before a change. Without tracks
// Track_Point_Count gives 0, which is raised to point 1.
void saveFrom(std::int32_t first) { Save_Track_Undo(4, std::max(first, 1), PointCount); }

// The new header is the last one, so the new points must stand behind those of the other tracks
// for Renumber_Owners to give them the matching number.
void newHeader() {
  std::int32_t at = 0;
  Add_Track_Header(at);
  if (DefaultTrackLock && TrackCount >= 1) {
    TrackColour[size_t(TrackCount)] = DefaultTrackColor;
    TrackStyle[size_t(TrackCount)] = DefaultTrackStyle;
  }
}

// A number outside 1 to TrackCount on either side leaves the headers as they are.
void copyHeader(std::int32_t to, std::int32_t from) {
  if (from < 1 || from > TrackCount || to < 1 || to > TrackCount) return;
  TrackName[size_t(to)] = TrackName[size_t(from)];
  TrackColour[size_t(to)] = TrackColour[size_t(from)];
  TrackStyle[size_t(to)] = TrackStyle[size_t(from)];
  TrackDisplayLimit[size_t(to)] = TrackDisplayLimit[size_t(from)];
}

// A new two-point track behind the last track point; index of its second point.
std::int32_t newTwoPointTrack(double latA, double lonA, float altA, double latB, double lonB, float altB) {
  // The pair goes between the last track point and the first route point. Its owner is one above
  // the last track's, or 1 when there is none, which keeps it apart from its neighbour until the
  // owners are renumbered.
  const std::int32_t last = Track_Point_Count();
  const std::int32_t number = ownerAt(last) + 1;
  openGap(last + 1, 2);
  setPoint(last + 1, latA, lonA, 0, altA, number);
  setPoint(last + 2, latB, lonB, 0, altB, number);
  newHeader();
  return last + 2;
}

// Does nothing unless DrawOpenWindow is set. The point is checked again after the dialog because
// the data may have changed meanwhile. With the line tool armed, its position becomes the end that
// finishSegment keeps.
void openTrackDialogFor(std::int32_t point) {
  if (!DrawOpenWindow) return;
  DialogValue2 = point;
  DialogIndex = 1;
  Map_Tools_Window().Open_Track(point);
  if (ToolArmed && CurrentTool == Tool::Line && validPoint(point)) {
    EndLat = PointLat[size_t(point)];
    EndLon = PointLon[size_t(point)];
  }
  MouseIsDown = 0;
}

// The route points cut off behind the tracks, to be put back after a rebuild of the tracks.
struct RouteTail {
  std::vector<double> lat, lon;
  std::vector<std::int32_t> time, owner;
  std::vector<float> alt;
  std::vector<RouteStopInfo> stops;
};
// Shortens the arrays to the tracks, so that appendPoint adds track points. Each call needs a
// restoreRoutes on the way out, or the routes are lost. Records are copied with their points; one
// that is missing becomes a default record.
RouteTail cutRoutes() {
  RouteTail t;
  const std::int32_t tracks = Track_Point_Count();
  for (std::int32_t i = tracks + 1; i <= PointCount; ++i) {
    t.lat.push_back(PointLat[size_t(i)]);
    t.lon.push_back(PointLon[size_t(i)]);
    t.time.push_back(PointTime[size_t(i)]);
    t.owner.push_back(PointOwner[size_t(i)]);
    t.alt.push_back(PointAltitude[size_t(i)]);
    const size_t r = size_t(i - tracks);
    t.stops.push_back(r < RouteStops.size() ? RouteStops[r] : RouteStopInfo{});
  }
  PointCount = tracks;
  closeEnd();
  return t;
}
// Puts the routes behind whatever tracks there are now, so it comes after appended tracks and
// deleted ones. Saved entry k, counted from 0, returns to record k + 1.
void restoreRoutes(const RouteTail& t) {
  const std::int32_t tracks = PointCount;
  const std::int32_t n = std::int32_t(t.lat.size());
  ensureRoom(n);
  ensureRecords(n);
  for (std::int32_t k = 0; k < n; ++k) {
    setPoint(tracks + 1 + k, t.lat[size_t(k)], t.lon[size_t(k)], t.time[size_t(k)], t.alt[size_t(k)], t.owner[size_t(k)]);
    RouteStops[size_t(k + 1)] = t.stops[size_t(k)];
  }
  PointCount = tracks + n;
  closeEnd();
}

// Adds at the very end of the arrays. To extend the tracks while routes exist, cutRoutes has to
// come first. The arguments are copies, so values read from the arrays survive their growth.
void appendPoint(double lat, double lon, std::int32_t time, float alt, std::int32_t owner) {
  ensureRoom(1);
  ++PointCount;
  setPoint(PointCount, lat, lon, time, alt, owner);
  closeEnd();
}

struct Run {
  std::int32_t from = 0, to = 0;  // from the vertex to the far end (either direction)
  bool valid() const { return from > 0; }
  std::int32_t low() const { return std::min(from, to); }
  std::int32_t high() const { return std::max(from, to); }
};
// An end vertex gives the run to the other end of its track: in a track at 4 to 9, vertex 9 gives
// from 9, to 4. Inner vertices, route points and bad indexes give an invalid run, which the
// callers take as not joinable.
Run runOf(std::int32_t v) {
  if (!validPoint(v) || ownerAt(v) >= RouteOwnerBase) return {};
  if (isFirst(v)) return {v, lastOf(v)};
  if (isLast(v)) return {v, firstOf(v)};
  return {};
}

// Deletes the two runs' whole tracks, the higher first.
void deleteRuns(const Run& a, const Run& b) {
  // One track reached through both runs is deleted once. Going from the higher to the lower leaves
  // the indexes of the lower run right.
  std::vector<Run> runs;
  if (a.valid()) runs.push_back(a);
  if (b.valid() && !(a.valid() && ownerAt(a.from) == ownerAt(b.from))) runs.push_back(b);
  std::sort(runs.begin(), runs.end(), [](const Run& x, const Run& y) { return x.low() > y.low(); });
  for (const Run& r : runs) Delete_Point_Range(firstOf(r.from), lastOf(r.from), kTrackPointItems);
}

// Joining by copying: A's run from its far end up to A (A itself dropped), the new points,
// then B's run from B to its far end. Header from A's track, else B's. The points of the
// runs are read before anything moves.
void joinByCopying(const Run& a, const Run& b, const std::vector<StrokePoint>& middle, float middleAlt) {
  // The joined track is built behind the others while A and B still stand in their places. Its
  // header is copied before deleteRuns, because headerFrom counts by the old numbering.
  const RouteTail tail = cutRoutes();
  const std::int32_t number = ownerAt(Track_Point_Count()) + 1;
  const std::int32_t headerFrom = a.valid() ? ownerAt(a.from) : b.valid() ? ownerAt(b.from) : 0;
  auto copyRange = [&](std::int32_t from, std::int32_t to, bool dropLast) {
    const std::int32_t step = to >= from ? 1 : -1;
    // The test stands at the end of the loop so that a run of one point is copied too. With
    // dropLast such a run copies nothing.
    for (std::int32_t i = from;; i += step) {
      if (dropLast && i == to) break;
      appendPoint(PointLat[size_t(i)], PointLon[size_t(i)], PointTime[size_t(i)], PointAltitude[size_t(i)], number);
      if (i == to) break;
    }
  };
  // Starting from the far end makes A finish at its joining vertex. A with 5 points, 3 new ones
  // and B with 4 give 4 + 3 + 4 = 11 points.
  if (a.valid()) copyRange(a.to, a.from, true);
  for (const StrokePoint& p : middle) {
    double lon = p.lon, lat = p.lat;
    Clamp_Coordinates(lon, lat);
    appendPoint(lat, lon, 0, middleAlt, number);
  }
  if (b.valid()) copyRange(b.from, b.to, false);
  newHeader();
  if (headerFrom > 0) copyHeader(TrackCount, headerFrom);
  deleteRuns(a, b);
  restoreRoutes(tail);
}

void clearSnap() {
  if (WptUnder || PointUnder) {
    SnapLat = SnapLon = 0;
    WptUnder = PointUnder = MapElemUnder = 0;
    Hide_Markers();
  }
}

// Tells whether there was a selection: its marks are still on the picture then, and finishSegment
// redraws everything.
bool clearSelection() {
  if (SelectedPointCount > 0 || SelectedWaypointCount > 0) {
    SelectedPointCount = 0;
    SelectedWaypointCount = 0;
    return true;
  }
  return false;
}

void fullRedraw() {
  if (DrawingInProgress) return;
  render::Map_View().Redraw(RedrawKind::Full);
}

// Index 0 is allowed for a vertex, unlike for a waypoint, so slot 0 can be read. An index out of
// range gives 0.
float altitudeOf(SnapKind kind, std::int32_t index, float elemValue) {
  switch (kind) {
    case SnapKind::Waypoint:
    case SnapKind::RouteStop: return validWaypoint(index) ? WaypointAltitude[size_t(index)] : 0.f;
    case SnapKind::TrackVertex:
    case SnapKind::RouteVertex: return index >= 0 && index <= PointCount ? PointAltitude[size_t(index)] : 0.f;
    case SnapKind::MapElement: return elemValue;
    default: return 0.f;
  }
}

// An index the snap left that no longer names an element becomes a free position.
void checkSnap(SnapKind& kind, std::int32_t& index) {
  if (isWaypointKind(kind) && !validWaypoint(index)) kind = SnapKind::Free, index = 0;
  if ((kind == SnapKind::TrackVertex || kind == SnapKind::RouteVertex) && !validPoint(index)) kind = SnapKind::Free, index = 0;
  if (kind == SnapKind::SegmentPoint && (!validPoint(index) || index < 2 || ownerAt(index - 1) != ownerAt(index))) kind = SnapKind::Free, index = 0;
  if (kind == SnapKind::Free || kind == SnapKind::MapElement) index = 0;
  if (kind > SnapKind::SegmentPoint) kind = SnapKind::Free, index = 0;
}

// Waypoint label angle of the incoming segment of a point, in tenths of a degree.
std::int32_t incomingAngle(std::int32_t p) {
  if (!validPoint(p) || p < 2) return 0;
  double x1 = PointLon[size_t(p - 1)], y1 = PointLat[size_t(p - 1)], x2 = PointLon[size_t(p)], y2 = PointLat[size_t(p)];
  To_Form(x1, y1);
  To_Form(x2, y2);
  double a, b, c, d;
  if (!Form_To_Pixel(x1, y1, a, b) || !Form_To_Pixel(x2, y2, c, d)) return 0;
  return std::int32_t(Get_Segment_Angle(std::int32_t(std::lround(a)), std::int32_t(std::lround(b)),
                                        std::int32_t(std::lround(c)), std::int32_t(std::lround(d))));
}

// A number that is not negative gets a leading space, so waypoint 5 reads "WAYPOINT  5" with two
// spaces.
QString signedNumber(std::int64_t n) { return (n < 0 ? QStringLiteral("") : QStringLiteral(" ")) + QString::number(n); }

// Returns the new waypoint's index, or 0.
std::int32_t newWaypoint(float alt) {
  // A free position comes from a pixel and carries its arithmetic's fifteen digits: it is kept
  // to seven decimals (about a centimetre), as positions read from files are.
  if (StartKind == SnapKind::Free) {
    StartLat = std::round(StartLat * 1e7) / 1e7;
    StartLon = std::round(StartLon * 1e7) / 1e7;
  }
  const std::int32_t n = WaypointCount + 1;
  // The prefix shrinks as the number grows: a count of 999 gives WAY1000, 1000 gives WP1001 and
  // 10000 gives W10001.
  const QString name = (WaypointCount < 1000 ? QStringLiteral("WAY") : WaypointCount < 10000 ? QStringLiteral("WP")
                                                                                               : QStringLiteral("W")) +
                       QString::number(n);
  QString comment = UnderKind == SnapKind::MapElement ? MapElemText : QStringLiteral("WAYPOINT ") + signedNumber(n);
  std::int32_t angle = DefaultWaypointRotation / 10;
  // With exactly one segment selected, the waypoint takes the name of its track as comment and the
  // angle of that segment.
  if (SelectedPointCount == 1) {
    const std::int32_t p = SelectedPoints[1];
    if (validPoint(p) && ownerAt(p) < RouteOwnerBase && ownerAt(p) <= TrackCount) comment = TrackName[size_t(ownerAt(p))];
    angle = incomingAngle(p);
  }
  const std::int32_t now = std::int32_t(Get_Now_Seconds());
  if (DrawOpenWindow) {
    // The dialog adds the waypoint itself; an unchanged count means that none was added, and 0 is
    // returned.
    const std::int32_t before = WaypointCount;
    DialogName = name;
    DialogComment = comment;
    DialogValue = now;
    DialogText = signedNumber(angle);
    DialogAltitude = alt;
    DialogValue2 = DefaultWaypointIcon;
    DialogStyle = DefaultWaypointDisplay;
    DialogReal = {StartLat, StartLon};
    DialogIndex = -1;
    DialogMode = 1;
    Editing_Window().Open_Waypoint_Dialog(0);
    DialogReal = {0, 0};
    return WaypointCount != before ? WaypointCount : 0;
  }
  // The snapshot goes before the count is raised, and the arrays grow before slot w is written.
  Save_Waypoint_Undo(4, 0, 0);
  ++WaypointCount;
  Grow_Data_Arrays();
  const size_t w = size_t(WaypointCount);
  WaypointLat[w] = StartLat;
  WaypointLon[w] = StartLon;
  WaypointTime[w] = now;
  WaypointName[w] = name;
  WaypointComment[w] = comment;
  WaypointIcon[w] = DefaultWaypointIcon;
  WaypointAltitude[w] = alt;
  WaypointTextAngle[w] = std::int16_t(angle);
  WaypointStyleIndex[w] = DefaultWaypointDisplay;
  WaypointListChanged = -1;
  DataModified = -1;
  return WaypointCount;
}

// A point of the track or route changed alone (0: none, or redraw everything).
std::int32_t changedPoint = 0;

void finishSegment(std::int32_t newWaypointIndex) {
  clearSnap();
  StartKind = UnderKind = SnapKind::Free;
  UnderIndex = 0;
  StartLat = StartLon = 0;
  // The armed line tool keeps the end, which serves as the start of its next segment.
  if (!(ToolArmed && CurrentTool == Tool::Line)) EndLat = EndLon = 0;
  Renumber_Owners();
  // Read after the renumbering, so n is the number the headers and the redraw use. A changedPoint
  // of 0 reads the closing slot, whose owner is 0, and leads to the full redraw.
  const std::int32_t n = ownerAt(changedPoint);
  changedPoint = 0;
  const bool line = ToolArmed && CurrentTool == Tool::Line;
  if (clearSelection()) {
    fullRedraw();
  } else if (newWaypointIndex > 0) {
    render::Map_View().Redraw(RedrawKind::OneWaypoint, newWaypointIndex);
  } else if (n > 0) {
    // A filled track changes what lies under it; the line keeps its place by a redraw of its track.
    const bool filled = n <= TrackCount && TrackStyle[size_t(n)] > 16;
    if (filled && !ColourTracksByNumber && !line) fullRedraw();
    else render::Map_View().Redraw(RedrawKind::OneTrack, n);
  } else {
    fullRedraw();
  }
  MostraMouse();
}

// Both ends first vertices of different tracks: H's track goes reversed in front of L.
void uniteAtFirsts(std::int32_t a, std::int32_t b) {
  const std::int32_t ta = ownerAt(a), tb = ownerAt(b);
  const std::int32_t l = std::min(a, b), h = std::max(a, b);
  // With L as A B C and H as D E, the rotation gives D E A B C and the reversal E D A B C, so D
  // meets A. Tracks between the two move up by H's length. The point count stays the same and the
  // route records need no move.
  const std::int32_t hEnd = lastOf(h), length = hEnd - h + 1, number = ownerAt(l);
  auto place = [&](auto& v) {
    std::rotate(v.begin() + l, v.begin() + h, v.begin() + hEnd + 1);
    std::reverse(v.begin() + l, v.begin() + l + length);
  };
  place(PointLat);
  place(PointLon);
  place(PointTime);
  place(PointAltitude);
  place(PointOwner);
  // Taken over before any renumbering: two different owners side by side would still count as two
  // tracks.
  for (std::int32_t i = l; i < l + length; ++i) PointOwner[size_t(i)] = number;
  if (tb < ta) Delete_Track_Header(tb, ta);
  else Delete_Track_Header(tb, 0);
}

}  // namespace

void Renumber_Owners() {
  // Tracks and routes are numbered in the order of their points, a new number at each change of
  // owner: 1 1 4 4 2500003 becomes 1 1 2 2 2500001. Headers must therefore be in point order, and
  // neighbouring tracks must differ in owner or they merge.
  std::int32_t track = 0, route = RouteOwnerBase;
  std::int32_t previous = -1;
  for (std::int32_t i = 1; i <= PointCount; ++i) {
    // The old owner is kept for comparison, since the slot is overwritten just below.
    const std::int32_t o = PointOwner[size_t(i)];
    if (o != previous) {
      previous = o;
      if (o > RouteOwnerBase) ++route;
      else ++track;
    }
    PointOwner[size_t(i)] = o > RouteOwnerBase ? route : track;
  }
  closeEnd();
}

void Insert_Track_Point(double lon, double lat, std::int32_t i, float& altitude) {
  if (i < 2 || i > PointCount) return;
  const size_t p = size_t(i - 1), q = size_t(i);
  // Moves the position onto the line between the two points before the fraction is taken.
  Distance_To_Line(lon, lat, PointLon[p], PointLat[p], PointLon[q], PointLat[q]);
  // The fraction is taken on the axis with the larger difference, which avoids dividing by a tiny
  // one. From longitude 10.0 to 10.4, a vertex at 10.1 gives 0.25: altitudes 100 and 200 give 125,
  // times 1000 and 1400 give 1100.
  const bool byLon = std::fabs(PointLon[q] - PointLon[p]) > std::fabs(PointLat[q] - PointLat[p]);
  const double d = byLon ? PointLon[q] - PointLon[p] : PointLat[q] - PointLat[p];
  float alt = PointAltitude[p];
  std::int32_t time = PointTime[p];
  // Two points in practically the same place give no fraction; the new vertex then keeps the
  // altitude and time of the first.
  if (std::fabs(d) >= 1e-13) {
    const double f = ((byLon ? lon : lat) - (byLon ? PointLon[p] : PointLat[p])) / d;
    alt = float(PointAltitude[p] + f * (PointAltitude[q] - PointAltitude[p]));
    time = std::int32_t(std::llround(PointTime[p] + f * (double(PointTime[q]) - PointTime[p])));
  }
  const std::int32_t owner = PointOwner[p];
  openGap(i, 1);
  setPoint(i, lat, lon, time, alt, owner);
  // The two gesture indexes go on naming the same points. Indexes a caller holds in its own
  // variables, such as pendB, have to be shifted by the caller.
  if (StartIndex >= i) ++StartIndex;
  if (UnderIndex >= i) ++UnderIndex;
  altitude = alt;
}

void Join_Tracks_End_To_End() {
  if (StartKind != SnapKind::TrackVertex || UnderKind != SnapKind::TrackVertex) return;
  DataModified = -1;
  // Inner vertices give no run, and the tracks then stay as they are. The undo snapshot is up to
  // the caller.
  const Run a = runOf(StartIndex), b = runOf(UnderIndex);
  if (!a.valid() || !b.valid()) return;
  // The drawn segment joins A and B, which both stay.
  const RouteTail tail = cutRoutes();
  const std::int32_t number = ownerAt(Track_Point_Count()) + 1;
  const std::int32_t headerFrom = ownerAt(a.from);
  auto copy = [&](std::int32_t from, std::int32_t to) {
    const std::int32_t step = to >= from ? 1 : -1;
    for (std::int32_t i = from;; i += step) {
      appendPoint(PointLat[size_t(i)], PointLon[size_t(i)], PointTime[size_t(i)], PointAltitude[size_t(i)], number);
      if (i == to) break;
    }
  };
  // A at 1 to 3 joined at 3 with B at 4 to 5 joined at 5 gives the order 1 2 3 5 4: A ends and B
  // begins at its joining vertex.
  copy(a.to, a.from);
  copy(b.from, b.to);
  newHeader();
  copyHeader(TrackCount, headerFrom);
  deleteRuns(a, b);
  restoreRoutes(tail);
}

void Commit_Drawn_Segment() {
  const bool lineTool = CurrentTool == Tool::Line;
  const double span = ViewLonMax - ViewLonMin;
  // Measured in degrees. In a view 3 degrees wide, a pencil or route gesture shorter than 0.02
  // counts as a click; the line tool has no clicks.
  const double length = std::hypot(EndLon - StartLon, EndLat - StartLat);
  const bool click = (CurrentTool == Tool::Pencil || CurrentTool == Tool::Routes) && length < span / 150;
  const bool routeRule = !click && (CurrentTool == Tool::Routes || (CurrentTool == Tool::Pencil && DownShift));
  checkSnap(StartKind, StartIndex);
  checkSnap(UnderKind, UnderIndex);
  // An end on the middle of a segment needs a new vertex there. The segment is noted and the end
  // treated as free; the vertex goes in later, behind the undo snapshot and once the case is
  // known.
  std::int32_t pendA = 0, pendB = 0;
  if (StartKind == SnapKind::SegmentPoint) pendA = StartIndex, StartKind = SnapKind::Free, StartIndex = 0;
  if (UnderKind == SnapKind::SegmentPoint) pendB = UnderIndex, UnderKind = SnapKind::Free, UnderIndex = 0;

  auto loose = [](SnapKind kind, std::uint8_t cls) { return kind == SnapKind::Free || (kind == SnapKind::MapElement && cls != 1); };
  // Refused before anything has changed: a route segment with a loose end, or a route vertex drawn
  // to a track vertex. The gesture is cleared without renumbering, and the message appears only
  // after a band was drawn.
  if ((routeRule && (loose(StartKind, StartElemClass) || loose(UnderKind, MapElemClass))) ||
      (UnderKind == SnapKind::TrackVertex && StartKind == SnapKind::RouteVertex) || (CurrentTool == Tool::Routes && !click && StartKind == SnapKind::Free && UnderKind == SnapKind::Free)) {
    SnapLat = SnapLon = 0;
    WptUnder = PointUnder = MapElemUnder = 0;
    StartKind = UnderKind = SnapKind::Free;
    UnderIndex = 0;
    StartLat = StartLon = EndLat = EndLon = 0;
    if (DragState == DragKind::Band) Show_Message(54, QString());
    return;
  }
  UndoTrackKind = 0;
  ensureRoom(2);

  auto stopLike = [](SnapKind kind, std::uint8_t cls) { return kind == SnapKind::RouteVertex || kind == SnapKind::RouteStop || (kind == SnapKind::MapElement && cls == 1); };
  // Both ends can be stops, so the segment belongs to a route. A map element of class 1 at the
  // start counts just under the route rule.
  if (!click && stopLike(UnderKind, MapElemClass) &&
      (StartKind == SnapKind::RouteVertex || StartKind == SnapKind::RouteStop || (StartKind == SnapKind::MapElement && StartElemClass == 1 && routeRule))) {
    std::int32_t route = 0;
    Commit_Route_Segment(route);
    finishSegment(0);
    return;
  }
  if (((StartKind == SnapKind::RouteVertex || StartKind == SnapKind::RouteStop) && UnderKind == SnapKind::Free) || ((UnderKind == SnapKind::RouteVertex || UnderKind == SnapKind::RouteStop) && StartKind == SnapKind::Free)) {
    Show_Message(54, QString());
    finishSegment(0);
    return;
  }
  if (StartKind == SnapKind::TrackVertex && click && DragState == DragKind::Band) {
    finishSegment(0);
    return;
  }
  // Read while kinds and indexes still name what was snapped; the steps below turn map elements
  // into free ends and shift points.
  float altA = altitudeOf(StartKind, StartIndex, StartElemValue);
  float altB = altitudeOf(UnderKind, UnderIndex, MapElemValue);
  // A click without a band sets a waypoint and leaves the tracks alone.
  if (click && DragState != DragKind::Band) {
    finishSegment(newWaypoint(altA));
    return;
  }

  // Track rules.
  TrackListChanged = -1;
  DataModified = -1;
  if (!ShowTracks) {
    Show_Message(55, QString());
    finishSegment(0);
    return;
  }
  // A free end takes the altitude of the start.
  if (UnderKind == SnapKind::Free) altB = altA;
  if (StartKind == SnapKind::MapElement) StartKind = SnapKind::Free;
  if (UnderKind == SnapKind::MapElement) UnderKind = SnapKind::Free;
  const bool wpA = isWaypointKind(StartKind), wpB = isWaypointKind(UnderKind);
  render::Map_View().Set_Pointer(Pointer::Hourglass);

  // Neither end is a track vertex that could be extended, so the segment becomes a track of its
  // own.
  if ((wpA && wpB) || (wpA && UnderKind == SnapKind::Free) || (StartKind == SnapKind::Free && wpB) || (StartIndex == 0 && UnderIndex == 0)) {
    if (pendA || pendB) {
      // Inserted vertices can lie in any track, so the snapshot covers the points from 1 on.
      // Without them just the points behind the last track point move.
      saveFrom(1);
      if (pendA) Insert_Track_Point(StartLon, StartLat, pendA, altA);
      // Start at 7 and end at 9: the vertex put in at 7 pushes the other segment to 10.
      if (pendB) Insert_Track_Point(EndLon, EndLat, pendB + (pendA && pendB >= pendA ? 1 : 0), altB);
    } else {
      saveFrom(Track_Point_Count());
    }
    const std::int32_t b = newTwoPointTrack(StartLat, StartLon, altA, EndLat, EndLon, altB);
    ToolPointCount = b;
    openTrackDialogFor(b);
    // Inserted vertices change further tracks, which takes the full redraw.
    changedPoint = pendA || pendB ? 0 : b;
    finishSegment(0);
    return;
  }
  // From here on a nonzero StartIndex or UnderIndex names a point and no longer a waypoint.
  if (wpA) StartIndex = 0;
  if (wpB) UnderIndex = 0;

  bool unite = false;
  if (UnderKind == SnapKind::TrackVertex && StartIndex && UnderIndex && ownerAt(StartIndex) != ownerAt(UnderIndex)) {
    // Tracks are joined at their ends only. On an inner vertex, or after a no, the end counts as a
    // plain position and the start's track is extended to it.
    if (isInner(UnderIndex)) {
      UnderIndex = 0;
    } else if (AskTrackUnion) {
      unite = Show_Message(52, QString()) == MsgAnswer::Yes;
      if (!unite) UnderIndex = 0;
    } else {
      unite = true;
    }
    if (unite) ToolPointCount = 0;
  }
  // Both ends in one track: it is closed by a further point at the position of the end, with no
  // join.
  if (StartIndex && UnderIndex && ownerAt(StartIndex) == ownerAt(UnderIndex)) {
    UnderIndex = 0;
    if (ToolArmed && lineTool) ToolPointCount = 0;
  }

  // Extends the start's track by the drawn end. Behind a last vertex or in front of a first one
  // this is a single point; an inner vertex cannot grow, so a two-point track branches off there.
  if (StartIndex && !UnderIndex) {
    if (pendB) {
      saveFrom(1);
      Insert_Track_Point(EndLon, EndLat, pendB, altB);
    }
    // Read after the insertion above, which moves StartIndex up when the new vertex lies at or
    // before it.
    const std::int32_t a = StartIndex;
    const std::int32_t owner = ownerAt(a);
    const float altNew = wpB ? altB : altA;
    // The very last point of the arrays needs no gap and no record moves.
    if (a == PointCount) {
      if (!pendB) saveFrom(a);
      appendPoint(EndLat, EndLon, 0, altB, owner);
      if (ToolPointCount) ToolPointCount = PointCount;
      changedPoint = PointCount;
    } else if (isLast(a) && !isFirst(a)) {
      if (!pendB) saveFrom(a);
      openGap(a + 1, 1);
      setPoint(a + 1, EndLat, EndLon, 0, altNew, owner);
      if (ToolPointCount) ToolPointCount = a + 1;
      changedPoint = a + 1;
    } else if (isFirst(a)) {
      if (!pendB) saveFrom(a);
      openGap(a, 1);
      setPoint(a, EndLat, EndLon, 0, altNew, owner);
      ToolPointCount = a;
      changedPoint = a;
    } else {
      if (!pendB) saveFrom(Track_Point_Count());
      const std::int32_t b = newTwoPointTrack(StartLat, StartLon, altA, EndLat, EndLon, altNew);
      if (ToolPointCount) ToolPointCount = b;
      openTrackDialogFor(b);
      changedPoint = b;
    }
    if (pendB) changedPoint = 0;
    finishSegment(0);
    return;
  }
  // An inner start cannot be joined. It is dropped as an index, and the branch below extends the
  // end's track back to the start position instead.
  if (StartIndex && UnderIndex && isInner(StartIndex)) StartIndex = 0, unite = false;

  // The mirror of the branch above: the track at the end grows by the start position. changedPoint
  // stays 0 here, so the whole map is redrawn.
  if (!StartIndex && UnderIndex) {
    if (pendA) {
      saveFrom(1);
      Insert_Track_Point(StartLon, StartLat, pendA, altA);
    }
    // Read after the insertion, for the same reason as the start above.
    const std::int32_t b = UnderIndex;
    const std::int32_t owner = ownerAt(b);
    const float altNew = wpA ? altA : altB;
    bool inner = false;
    if (b == PointCount) {
      if (!pendA) saveFrom(b);
      appendPoint(StartLat, StartLon, 0, altA, owner);
    } else if (b == 1) {
      if (!pendA) saveFrom(1);
      openGap(1, 1);
      setPoint(1, StartLat, StartLon, 0, altNew, owner);
    } else if (isInner(b)) {
      inner = true;
      if (!pendA) saveFrom(Track_Point_Count());
      const std::int32_t nb = newTwoPointTrack(StartLat, StartLon, altNew, EndLat, EndLon, altB);
      ToolPointCount = nb;
      openTrackDialogFor(nb);
    } else if (isFirst(b)) {
      if (!pendA) saveFrom(b);
      openGap(b, 1);
      setPoint(b, StartLat, StartLon, 0, altNew, owner);
    } else {
      if (!pendA) saveFrom(b);
      openGap(b + 1, 1);
      setPoint(b + 1, StartLat, StartLon, 0, altNew, owner);
    }
    if (!inner) ToolPointCount = 0;
    finishSegment(0);
    return;
  }

  if (unite && StartIndex && UnderIndex) {
    Save_Track_Undo(4, 1, PointCount);
    const std::int32_t a = StartIndex, b = UnderIndex;
    // Taken before anything moves. Joining by copying serves the pairs with a last vertex; two
    // first vertices are joined in place, with one track reversed.
    const bool aFirst = isFirst(a), aLast = isLast(a), bFirst = isFirst(b), bLast = isLast(b);
    if ((aLast && bLast) || (aLast && bFirst) || (aFirst && bLast)) Join_Tracks_End_To_End();
    else if (aFirst && bFirst) uniteAtFirsts(a, b);
  }
  finishSegment(0);
}

namespace {

void finishStrokeOrDrag(bool stroke, bool redrawAll) {
  // A stroke leaves the snap fields alone when nothing was snapped; a drag clears them in either
  // case.
  if (!stroke || WptUnder || PointUnder) {
    if (stroke) Hide_Markers();
    SnapLat = SnapLon = 0;
    WptUnder = PointUnder = MapElemUnder = 0;
  }
  StartKind = UnderKind = SnapKind::Free;
  UnderIndex = 0;
  StartLat = StartLon = EndLat = EndLon = 0;
  Renumber_Owners();
  clearSelection();
  (void)redrawAll;
  fullRedraw();
  MostraMouse();
}

// The new track's properties through the tracklog properties dialog.
void askTrackProperties() {
  if (!DrawOpenWindow || TrackCount < 1) return;
  // Works on the last header, so it has to be called while the new track is still the last one.
  // The Dialog fields carry the values in and out.
  const size_t t = size_t(TrackCount);
  DialogText = TrackName[t];
  DialogStyle = 1;
  DialogValue2 = TrackStyle[t];
  DialogValue = TrackColour[t];
  DialogAltitude = TrackDisplayLimit[t];
  Show_Track_Properties(render::Map_View().Widget());
  // 9999 on return means that nothing is taken over. Otherwise an empty name, a style outside 1 to
  // 32 or a limit outside 1 to 5000 keeps the track's value.
  if (DialogValue2 == 9999) return;
  if (!DialogText.isEmpty()) TrackName[t] = DialogText;
  if (DialogValue2 >= 1 && DialogValue2 <= 32) TrackStyle[t] = std::int16_t(DialogValue2);
  if (DialogAltitude > 0 && DialogAltitude <= 5000) TrackDisplayLimit[t] = DialogAltitude;
  TrackColour[t] = std::int32_t(DialogValue);
}

Run endRun(SnapKind kind, std::int32_t index) { return kind == SnapKind::TrackVertex && index > 0 ? runOf(index) : Run{}; }

}  // namespace

void Commit_Freehand_Stroke() {
  // Two provisional points stand at the end of the arrays while the stroke is drawn. They and the
  // last visible entry go first, so that neither counts nor snapshot include them.
  if (ToolPointCount == 1 && PointCount > 1) {
    PointCount -= 2;
    closeEnd();
    if (VisiblePointCount > 0) VisiblePoints[size_t(VisiblePointCount--)] = 0;
  }
  // A stroke begun on empty map or on a map element carries its start altitude in slot 0.
  float altA = 0;
  if ((StartKind == SnapKind::TrackVertex || StartKind == SnapKind::RouteVertex) && StartIndex == 0) {
    // The slot is emptied after reading, since it is no point of the data.
    altA = PointAltitude[0];
    PointAltitude[0] = 0;
    StartKind = SnapKind::Free;
  }
  // A snap onto the provisional start points now names nothing.
  checkSnap(StartKind, StartIndex);
  checkSnap(UnderKind, UnderIndex);
  if (!ShowTracks) {
    Show_Message(55, QString());
    finishStrokeOrDrag(true, true);
    return;
  }
  std::int32_t pendA = 0, pendB = 0;
  if (StartKind == SnapKind::SegmentPoint) pendA = StartIndex, StartKind = SnapKind::Free, StartIndex = 0;
  if (UnderKind == SnapKind::SegmentPoint) pendB = UnderIndex, UnderKind = SnapKind::Free, UnderIndex = 0;
  render::Map_View().Set_Pointer(Pointer::Hourglass);
  // The snapshot starts at the first point the stroke can move: the tracks it may take in,
  // the segments it cuts, or the end of the tracks where the new one goes.
  std::int32_t from = Track_Point_Count();
  for (const Run& r : {endRun(StartKind, StartIndex), endRun(UnderKind, UnderIndex)})
    if (r.valid()) from = std::min(from, firstOf(r.from));
  // The segment to be cut begins one point before its index.
  if (pendA) from = std::min(from, pendA - 1);
  if (pendB) from = std::min(from, pendB - 1);
  saveFrom(from);
  TrackListChanged = -1;
  DataModified = -1;
  if (StartKind == SnapKind::Waypoint || StartKind == SnapKind::TrackVertex || StartKind == SnapKind::RouteVertex) altA = altitudeOf(StartKind, StartIndex, 0);
  std::vector<StrokePoint> middle;
  // Copied out with the bound of the array checked, so that the last record can be dropped later
  // without touching the stroke itself.
  for (std::int32_t i = 1; i <= StrokeCount && size_t(i) < StrokePoints.size(); ++i) middle.push_back(StrokePoints[size_t(i)]);
  // A stroke that begins or ends on a segment gets a vertex there, at its first or last record.
  // That segment's track stays separate; the stroke is not joined to it.
  if (pendA && !middle.empty()) Insert_Track_Point(middle.front().lon, middle.front().lat, pendA, altA);
  if (pendB && !middle.empty()) {
    float altB = 0;
    Insert_Track_Point(middle.back().lon, middle.back().lat, pendB + (pendA && pendB >= pendA ? 1 : 0), altB);
  }
  // Found again after the insertions, which may have moved both indexes.
  Run a = endRun(StartKind, StartIndex), b = endRun(UnderKind, UnderIndex);
  // The stroke joins the two ends of one track (or returns to its own end): only the start joins.
  if (a.valid() && b.valid() && ownerAt(a.from) == ownerAt(b.from)) b = {};
  if (a.valid() && b.valid() && AskTrackUnion && Show_Message(52, QString()) != MsgAnswer::Yes) b = {};
  // The last record lies on B's vertex, which is copied with B's run. On the other side
  // joinByCopying drops A's vertex in favour of the first record.
  if (b.valid() && !middle.empty()) middle.pop_back();
  if (!a.valid() && !b.valid()) {
    // Only the stroke: a track of exactly its records.
    const RouteTail tail = cutRoutes();
    const std::int32_t number = ownerAt(Track_Point_Count()) + 1;
    for (const StrokePoint& p : middle) {
      double lon = p.lon, lat = p.lat;
      Clamp_Coordinates(lon, lat);
      appendPoint(lat, lon, 0, altA, number);
    }
    newHeader();
    restoreRoutes(tail);
    // Asked once the routes are back; the new header is still the last.
    askTrackProperties();
  } else {
    joinByCopying(a, b, middle, altA);
  }
  finishStrokeOrDrag(true, true);
}

void Commit_Vertex_Drag() {
  checkSnap(StartKind, StartIndex);
  checkSnap(UnderKind, UnderIndex);
  // Goes on only when the start names an element and the end is free, of a kind past RouteStop, or
  // has an index. Otherwise the data stays unchanged and the gesture is cleared.
  if (!(StartKind != SnapKind::Free && StartIndex != 0 && (UnderKind == SnapKind::Free || UnderKind > SnapKind::RouteStop || UnderIndex != 0))) {
    finishStrokeOrDrag(false, true);
    return;
  }
  // A segment taken in its middle gets a new vertex, which is then moved; one dropped on gets a
  // vertex at the drop. StartIndex still holds the pulled segment's index.
  std::int32_t pulled = 0, dropIn = 0;
  if (StartKind == SnapKind::SegmentPoint) pulled = StartIndex, StartKind = SnapKind::TrackVertex;
  if (UnderKind == SnapKind::SegmentPoint) dropIn = UnderIndex, UnderKind = SnapKind::Free, UnderIndex = 0;
  const bool vertexA = StartKind == SnapKind::TrackVertex || StartKind == SnapKind::RouteVertex, vertexB = UnderKind == SnapKind::TrackVertex || UnderKind == SnapKind::RouteVertex;
  // In these cases two tracks cannot be joined at their ends, so the drag is a plain move.
  if (pulled || (vertexA && isInner(StartIndex)) || (vertexB && isInner(UnderIndex)) ||
      (vertexA && vertexB && ownerAt(StartIndex) == ownerAt(UnderIndex)))
    UnderKind = SnapKind::Free;
  if (StartKind == SnapKind::TrackVertex && UnderKind == SnapKind::TrackVertex) {
    render::Map_View().Set_Pointer(Pointer::Hourglass);
    Run a = runOf(StartIndex), b = runOf(UnderIndex);
    // The snapshot reaches back to the first point of either track, because a union deletes both
    // and moves what follows.
    std::int32_t from = std::min(Track_Point_Count(), StartIndex);
    if (b.valid()) from = std::min(from, firstOf(b.from));
    if (a.valid()) from = std::min(from, firstOf(a.from));
    saveFrom(from);
    TrackListChanged = -1;
    DataModified = -1;
    if (b.valid() && AskTrackUnion && Show_Message(52, QString()) != MsgAnswer::Yes) b = {};
    if (b.valid()) {
      // The dragged vertex is dropped and B's vertex takes its place: A at 1 to 4 dragged by 4
      // onto 5 of B at 5 to 7 gives 3 + 3 = 6 points.
      joinByCopying(a, b, {}, 0);
    } else {
      PointLat[size_t(StartIndex)] = EndLat;
      PointLon[size_t(StartIndex)] = EndLon;
    }
    finishStrokeOrDrag(false, true);
    return;
  }
  DataModified = -1;
  if (StartKind == SnapKind::Waypoint) {
    if (validWaypoint(StartIndex)) {
      Save_Waypoint_Undo(3, StartIndex, StartIndex);
      WaypointLat[size_t(StartIndex)] = EndLat;
      WaypointLon[size_t(StartIndex)] = EndLon;
    }
  } else if (vertexA && !(StartKind == SnapKind::TrackVertex && UnderKind == SnapKind::RouteStop)) {
    // New vertices shift the points behind them and need the whole snapshot; a plain move saves
    // the single point.
    if (pulled || dropIn) {
      Save_Track_Undo(4, 1, PointCount);
      std::int32_t moved = StartIndex;
      if (pulled) {
        float alt = 0;
        Insert_Track_Point(StartLon, StartLat, pulled, alt);
        moved = pulled;
        // Pulled 5 and drop 8: the first insertion makes the drop 9, and the moved vertex stays at
        // 5. Pulled 5 and drop 3: the second insertion moves it to 6.
        if (dropIn > pulled) ++dropIn;
      }
      if (dropIn) {
        float alt = 0;
        Insert_Track_Point(EndLon, EndLat, dropIn, alt);
        if (moved >= dropIn) ++moved;
      }
      PointLat[size_t(moved)] = EndLat;
      PointLon[size_t(moved)] = EndLon;
    } else {
      Save_Track_Undo(3, StartIndex, StartIndex);
      PointLat[size_t(StartIndex)] = EndLat;
      PointLon[size_t(StartIndex)] = EndLon;
    }
  }
  finishStrokeOrDrag(false, true);
}

void Commit_Shape(std::int32_t shape) {
  if (!ShowTracks) {
    Show_Message(55, QString());
    clearSnap();
    StartKind = UnderKind = SnapKind::Free;
    UnderIndex = 0;
    StartLat = StartLon = EndLat = EndLon = 0;
    clearSelection();
    fullRedraw();
    MostraMouse();
    return;
  }
  render::Map_View().Set_Pointer(Pointer::Hourglass);
  TrackListChanged = -1;
  DataModified = -1;
  checkSnap(StartKind, StartIndex);
  // One altitude for the whole outline, from the waypoint or vertex the shape began on; 0 for
  // other starts.
  const float alt = StartKind == SnapKind::Waypoint ? altitudeOf(SnapKind::Waypoint, StartIndex, 0)
                                   : (StartKind == SnapKind::TrackVertex || StartKind == SnapKind::RouteVertex) ? altitudeOf(SnapKind::TrackVertex, StartIndex, 0) : 0.f;
  saveFrom(Track_Point_Count());
  std::vector<ShapePoint> corners;
  Draw_Tool_Shape(1, DownShift, std::int16_t(shape), StartLon, StartLat, EndLon, EndLat, ToolPointCount, corners);
  const RouteTail tail = cutRoutes();
  const std::int32_t number = ownerAt(Track_Point_Count()) + 1;
  render::Surface* s = render::Map_View().View_Surface();
  for (const ShapePoint& c : corners) {
    if (!s) break;
    // Corners come in pixels and are scaled to form units: left 10, width 2 and 800 pixels put
    // pixel 200 at 10.5. The lower bound of 1 avoids dividing by zero.
    double x = s->scale.left + c.x * s->scale.width / std::max(1, s->pixelWidth());
    double y = s->scale.top + c.y * s->scale.height / std::max(1, s->pixelHeight());
    // In grid mode form units are grid coordinates, while points are stored in degrees.
    if (GridMode) Convert_Grid_To_Geo(x, y, GridZoneText);
    Clamp_Coordinates(x, y);
    appendPoint(y, x, 0, alt, number);
  }
  // Without corners or a surface no point was added, and a header would then stand without a
  // track.
  if (!corners.empty() && s) {
    newHeader();
    askTrackProperties();
  }
  restoreRoutes(tail);
  clearSnap();
  StartKind = UnderKind = SnapKind::Free;
  UnderIndex = 0;
  StartLat = StartLon = EndLat = EndLon = 0;
  // After restoreRoutes, so that the route points are numbered along with the tracks.
  Renumber_Owners();
  clearSelection();
  fullRedraw();
  MostraMouse();
}
