/*
 * Edits and measures tracks and routes held as runs in parallel point arrays: neighbouring points
 * with the same owner number form one track or route, with the tracks before the routes. Indices
 * count from 1, and slot 0 and the slot after the last point serve as borders, so closeEnd has to
 * run before neighbours are compared. Deletions close the gaps by copying points downwards, zero
 * the owners of the freed slots and renumber later runs when a whole run goes. Route stops lie in
 * an array of their own, indexed by point number less the number of track points.
 */
#include "core/trackops.h"

#include "core/data.h"
#include "core/dialog_slots.h"
#include "core/geodesic.h"
#include "core/gridzones.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/text.h"
#include "core/topo.h"
#include "core/undo.h"
#include "core/variables.h"
#include "core/status_panels.h"
#include "core/windows.h"
#include "lang/texts.h"
#include "platform/ansi.h"
#include "platform/vb.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>

namespace {

// Written into the longitude of items about to go. It lies outside +-180, so no valid longitude
// equals it, and it differs from the -9999 of waypoints without a position.
constexpr double kDeletionMark = -9995;
// The value reads the same in RGB and BGR byte order.
constexpr std::int32_t kMagenta = 0xFF00FF;

// A negative index becomes a huge unsigned value, so a single comparison with size() also rejects
// negatives.
std::size_t at(std::int32_t i) { return std::size_t(i); }
std::int32_t owner(std::int32_t i) { return PointOwner[at(i)]; }

// The slot after the last point always reads as the end of the last track or route.
void closeEnd() {
  if (at(PointCount) + 1 < PointOwner.size()) PointOwner[at(PointCount) + 1] = 0;
  // With slot 0 at owner 0, point 1 has a neighbour that can be read and that differs from a
  // numbered track, so the test for the start of a run needs no special case.
  PointOwner[0] = 0;
}

std::int32_t firstOf(std::int32_t i) {
  while (i > 1 && owner(i - 1) == owner(i)) --i;
  return i;
}

// Stops at PointCount by itself, whereas code that reads owner(last + 1) directly depends on
// closeEnd.
std::int32_t lastOf(std::int32_t i) {
  while (i < PointCount && owner(i + 1) == owner(i)) ++i;
  return i;
}

// Copies every per-point array but leaves the source slot as it was. Callers work upwards with the
// target at or below the source, so no point is overwritten before it has been copied. Route stops
// need moveRouteStop as well.
void movePoint(std::int32_t to, std::int32_t from) {
  PointLat[at(to)] = PointLat[at(from)];
  PointLon[at(to)] = PointLon[at(from)];
  PointTime[at(to)] = PointTime[at(from)];
  PointAltitude[at(to)] = PointAltitude[at(from)];
  PointOwner[at(to)] = PointOwner[at(from)];
}

// Takes point numbers and turns them into stop numbers: with 100 track points, route point 103
// owns stop 3. The count must be the one from before the points were moved, or source and target
// are both off.
void moveRouteStop(std::int32_t to, std::int32_t from, std::int32_t trackPoints) {
  const std::int32_t a = to - trackPoints, b = from - trackPoints;
  if (a >= 1 && b >= 1 && at(a) < RouteStops.size() && at(b) < RouteStops.size()) RouteStops[at(a)] = RouteStops[at(b)];
}

void moveWaypoint(std::int32_t to, std::int32_t from) {
  const std::size_t a = at(to), b = at(from);
  WaypointLat[a] = WaypointLat[b];
  WaypointLon[a] = WaypointLon[b];
  WaypointName[a] = WaypointName[b];
  WaypointComment[a] = WaypointComment[b];
  WaypointTime[a] = WaypointTime[b];
  WaypointIcon[a] = WaypointIcon[b];
  WaypointStyleIndex[a] = WaypointStyleIndex[b];
  WaypointTextAngle[a] = WaypointTextAngle[b];
  WaypointAltitude[a] = WaypointAltitude[b];
}

// A single point left over forms no track: the data become empty, and the header of that
// point's track goes with it so that no track is left without points.
void dropLonePoint() {
  if (PointCount == 1) {
    const std::int32_t o = owner(1);
    // The header is removed while the owner number can still be read; the next line clears it.
    if (o >= 1 && o <= TrackCount && !Is_Route_Owner(o)) Delete_Track_Header(o, 0);
    PointOwner[1] = 0;
  }
  if (PointCount < 2) PointCount = 0;
  if (WaypointCount < 0) WaypointCount = 0;
  closeEnd();
}

// The comparisons are negated so that NaN counts as invalid; exactly 90 and 180 are still valid.
bool invalidPosition(double lat, double lon) { return !(std::fabs(lat) <= 90) || !(std::fabs(lon) <= 180); }


bool hasPosition(double lat, double lon) { return lat != -9999 && lon != -9999 && !invalidPosition(lat, lon); }

// Length of the points from..to of one track or route, each segment ending at its point.
double stretchLength(std::int32_t from, std::int32_t to, bool withAltitude, bool topographic,
                     std::int16_t topoMode, float referenceAltitude) {
  double sum = 0;
  // A segment needs the point before it, so the earliest end point is 2.
  for (std::int32_t i = std::max(from, 2); i <= to; ++i) {
    // Where the owner changes, the gap between two tracks is not a segment and adds nothing.
    if (owner(i - 1) != owner(i)) continue;
    const std::size_t a = at(i - 1), b = at(i);
    double d = 0;
    if (topographic) {
      const double h = topoMode == 1 ? (double(PointAltitude[a]) + double(PointAltitude[b])) / 2
                                     : double(referenceAltitude);
      // Convert_Grid_Coordinates overwrites position 2 and may replace the meridian, so each
      // segment starts with fresh copies and the stored points stay as they are.
      double lon2 = PointLon[b], lat2 = PointLat[b], azimuth = 0, meridian = kAutoMeridian;
      d = Convert_Grid_Coordinates(PointLon[a], PointLat[a], lon2, lat2, h, azimuth, meridian);
    } else {
      Point_Distance(PointLon[a], PointLat[a], PointLon[b], PointLat[b], d);
    }
    if (withAltitude) {
      // The slope is the hypotenuse: 40 m on the flat with a 30 m difference in altitude counts as
      // 50 m.
      const double climb = double(PointAltitude[a]) - double(PointAltitude[b]);
      d = std::sqrt(d * d + climb * climb);
    }
    sum += d;
  }
  return sum;
}

QString text(std::size_t n) { return n < UIText.size() ? UIText[n] : QString(); }

}  // namespace

std::int16_t Ask_Topographic_Parameters(float& altitude) {
  // The dialog trades values through these globals: they are preset before it opens and read once
  // the modal call returns. The altitude is taken over only for answer 0, so other answers leave
  // the caller's value alone.
  DialogValue = 1;
  DialogSingle = altitude;
  Show_Form(Form::topographic, Show::Modal);
  if (DialogValue == 0) altitude = DialogSingle;
  return std::int16_t(DialogValue);
}

// Works in four steps: find out whether the range is a complete run, drop its header if it is a
// track, copy the later points down by the length of the range, then clear the owners left at the
// end. A range outside the data changes nothing, though dropLonePoint runs in every case.
void Delete_Point_Range(std::int32_t first, std::int32_t last, std::uint8_t kind) {
  if (kind == kTrackPointItems || kind == kRoutePointItems) {
    if (first >= 1 && first <= last && last <= PointCount) {
      closeEnd();
      const std::int32_t o = owner(first);
      // True when the range begins and ends on run borders. In owners 1 1 2 2 3 3, deleting 3..4
      // is whole, and the last two points become track 2; deleting only point 3 leaves the numbers
      // alone.
      const bool whole = o != owner(first - 1) && owner(last + 1) != owner(last);
      // Counted before anything moves, since the stop numbers of the old layout depend on it.
      const std::int32_t trackPoints = Track_Point_Count();
      if (!Is_Route_Owner(o) && whole) Delete_Track_Header(o, 0);
      const std::int32_t L = last - first + 1;
      for (std::int32_t i = last + 1; i <= PointCount; ++i) {
        const std::int32_t j = i - L;
        movePoint(j, i);
        // Deleting track points leaves the route stops where they are: with 10 of 100 track points
        // gone, route point 103 becomes 93 and still owns stop 93 - 90 = 3. The stops shift only
        // when route points are deleted.
        if (!Is_Route_Owner(o)) {
          // Routes are numbered separately, so the loss of a track lowers only the higher track
          // numbers.
          if (whole && !Is_Route_Owner(owner(j)) && owner(j) > o) PointOwner[at(j)] -= 1;
        } else {
          moveRouteStop(j, i, trackPoints);
          if (whole && owner(j) > o) PointOwner[at(j)] -= 1;
        }
      }
      for (std::int32_t i = PointCount - L + 1; i <= PointCount; ++i) PointOwner[at(i)] = 0;
      PointCount -= L;
    }
  } else if (kind == kWaypointItems) {
    if (first == 1 && last == WaypointCount) {
      WaypointCount = 0;
    } else if (first >= 1 && first <= last && last <= WaypointCount) {
      const std::int32_t L = last - first + 1;
      for (std::int32_t i = last + 1; i <= WaypointCount; ++i) moveWaypoint(i - L, i);
      WaypointCount -= L;
    }
  }
  dropLonePoint();
}

// Unlike a range, the list may have gaps, so the chosen items are first marked and one upward pass
// then copies the unmarked ones together. Entry 0 of the list is not used, and count is cut to
// what the list holds.
void Delete_Selected_Points(const std::vector<std::int32_t>& list, std::int32_t count, std::uint8_t kind) {
  count = std::min<std::int32_t>(count, std::int32_t(list.size()) - 1);
  if (count <= 0) {
    dropLonePoint();
    return;
  }
  std::int32_t lo = list[1], hi = list[1];
  for (std::int32_t k = 1; k <= count; ++k) {
    lo = std::min(lo, list[at(k)]);
    hi = std::max(hi, list[at(k)]);
  }
  if (kind == kTrackPointItems || kind == kRoutePointItems) {
    if (lo >= 1 && hi <= PointCount) {
      closeEnd();
      const std::int32_t o = owner(lo);
      // The count test proves that the list has no gaps: 4, 5, 6 gives 3 == 6 - 4 + 1. It holds
      // only for distinct entries, as 4, 4, 6 would give 3 too.
      const bool whole = o != owner(lo - 1) && owner(hi + 1) != owner(hi) && count == hi - lo + 1;
      const std::int32_t trackPoints = Track_Point_Count();
      if (!Is_Route_Owner(o) && whole) Delete_Track_Header(o, 0);
      for (std::int32_t k = 1; k <= count; ++k) PointLon[at(list[at(k)])] = kDeletionMark;
      std::int32_t next = lo;
      // Points below the lowest chosen one keep their place, so the pass starts there; next never
      // runs ahead of i.
      for (std::int32_t i = lo; i <= PointCount; ++i) {
        if (PointLon[at(i)] == kDeletionMark) continue;
        if (i != next) {
          movePoint(next, i);
          if (Is_Route_Owner(o)) moveRouteStop(next, i, trackPoints);
        }
        // Tested after the move, when slot next already carries the owner of the point that
        // arrived there.
        if (whole && owner(next) > o && (Is_Route_Owner(o) || !Is_Route_Owner(owner(next)))) PointOwner[at(next)] -= 1;
        ++next;
      }
      for (std::int32_t i = next; i <= PointCount; ++i) PointOwner[at(i)] = 0;
      PointCount = next - 1;
    }
  } else if (kind == kWaypointItems) {
    if (count == WaypointCount) {
      WaypointCount = 0;
    } else if (lo >= 1 && hi <= WaypointCount) {
      for (std::int32_t k = 1; k <= count; ++k) WaypointLon[at(list[at(k)])] = kDeletionMark;
      std::int32_t next = lo;
      for (std::int32_t i = lo; i <= WaypointCount; ++i) {
        if (WaypointLon[at(i)] == kDeletionMark) continue;
        if (i != next) moveWaypoint(next, i);
        ++next;
      }
      WaypointCount = next - 1;
    }
  }
  dropLonePoint();
}

bool Remove_Invalid_Points() {
  bool removed = false;
  if (PointCount >= 1) {
    closeEnd();
    // One pass decides, one pass moves: a track or route keeps its valid points when at
    // least two are left, else it goes whole; the later ones are numbered down as the
    // deletions one by one would number them.
    const std::int32_t trackPoints = Track_Point_Count();
    // Starting from TrackCount gives a header without points its own entry in the tables, which
    // the header loop further down reads for every track number.
    std::int32_t topTrack = TrackCount, topRoute = 0;
    for (std::int32_t i = 1; i <= PointCount; ++i) {
      const std::int32_t o = owner(i);
      if (Is_Route_Owner(o)) topRoute = std::max(topRoute, o - RouteOwnerBase);
      else topTrack = std::max(topTrack, o);
    }
    std::vector<char> goneTrack(at(std::max(topTrack, 0)) + 1, 0), goneRoute(at(topRoute) + 1, 0);
    for (std::int32_t a = 1; a <= PointCount;) {
      std::int32_t b = a, kept = 0;
      while (b < PointCount && owner(b + 1) == owner(a)) ++b;
      for (std::int32_t i = a; i <= b; ++i) kept += invalidPosition(PointLat[at(i)], PointLon[at(i)]) ? 0 : 1;
      const std::int32_t o = owner(a);
      if (kept < b - a + 1) removed = true;
      // A run with a single valid point goes too, although nothing in it was out of range, so the
      // flag has to be set here as well.
      if (kept < 2) {
        removed = true;
        if (Is_Route_Owner(o)) goneRoute[at(o - RouteOwnerBase)] = 1;
        else if (o >= 0) goneTrack[at(o)] = 1;
      }
      a = b + 1;
    }
    // Numbers gone below each number.
    std::vector<std::int32_t> trackShift(goneTrack.size(), 0), routeShift(goneRoute.size(), 0);
    // A running count: with tracks 2 and 4 gone, the shift is 1 for track 3 and 2 for track 5,
    // which become 1 + 1 = 2 and 3.
    for (std::size_t k = 1; k < goneTrack.size(); ++k) trackShift[k] = trackShift[k - 1] + goneTrack[k - 1];
    for (std::size_t k = 1; k < goneRoute.size(); ++k) routeShift[k] = routeShift[k - 1] + goneRoute[k - 1];
    if (removed) {
      std::int32_t next = 1, keptTrackPoints = 0;
      for (std::int32_t i = 1; i <= PointCount; ++i) {
        const std::int32_t o = owner(i);
        const bool route = Is_Route_Owner(o);
        if (route ? goneRoute[at(o - RouteOwnerBase)] : (o >= 0 && goneTrack[at(o)])) continue;
        if (invalidPosition(PointLat[at(i)], PointLon[at(i)])) continue;
        movePoint(next, i);
        if (route) {
          PointOwner[at(next)] = o - routeShift[at(o - RouteOwnerBase)];
          // The new stop number is next - keptTrackPoints; trackPoints is added because
          // moveRouteStop subtracts it. With 8 of 10 track points kept, the first route point goes
          // from 11 to 9, and its stop stays 9 - 8 = 1. This needs all tracks to come before the
          // routes, so that keptTrackPoints is final by then.
          moveRouteStop(next - keptTrackPoints + trackPoints, i, trackPoints);
        } else {
          PointOwner[at(next)] = o >= 0 ? o - trackShift[at(o)] : o;
          ++keptTrackPoints;
        }
        ++next;
      }
      for (std::int32_t i = next; i <= PointCount; ++i) PointOwner[at(i)] = 0;
      PointCount = next - 1;
      std::int32_t headers = 0;
      const std::int32_t before = TrackCount;
      // Headers close up in the same order as the owner numbers above, so number and header still
      // match. The target is never above the source, so no header is lost before it is copied.
      for (std::int32_t t = 1; t <= before; ++t) {
        if (goneTrack[at(t)]) continue;
        ++headers;
        if (headers == t) continue;
        TrackName[at(headers)] = TrackName[at(t)];
        TrackColour[at(headers)] = TrackColour[at(t)];
        TrackStyle[at(headers)] = TrackStyle[at(t)];
        TrackDisplayLimit[at(headers)] = TrackDisplayLimit[at(t)];
      }
      for (std::int32_t t = headers + 1; t <= before; ++t) TrackName[at(t)].clear();
      TrackCount = headers;
    }
    dropLonePoint();
  }
  if (WaypointCount >= 1) {
    // Waypoints have no owners to renumber, so a single pass that keeps their order is enough.
    std::int32_t next = 1;
    for (std::int32_t i = 1; i <= WaypointCount; ++i) {
      if (invalidPosition(WaypointLat[at(i)], WaypointLon[at(i)])) continue;
      if (next != i) moveWaypoint(next, i);
      ++next;
    }
    if (next <= WaypointCount) {
      removed = true;
      WaypointCount = next - 1;
      dropLonePoint();
    }
  }
  return removed;
}

// Rotates the run of points into its new place with the old owner numbers still attached, then
// numbers the tracks afresh from 1 and uses those old numbers to fetch the headers. A refused move
// returns early and leaves first unchanged.
void Move_Track(std::int32_t& first, std::int32_t target, bool byGroup) {
  if (first == target || first < 1 || target < 1 || first > PointCount || target > PointCount + 1) return;
  closeEnd();
  const std::int32_t trackPoints = Track_Point_Count();
  if (first > trackPoints) return;  // routes are never moved
  // Both indices must be the first point of a track; an index inside one would split it.
  if (owner(first) == owner(first - 1)) return;
  if (target <= PointCount && owner(target) == owner(target - 1)) return;
  // The end of all data lies behind the routes, so it is turned into the end of the tracks.
  if (target == PointCount + 1 && trackPoints < PointCount) target = trackPoints + 1;
  if (target > trackPoints + 1) return;  // a track never goes among the routes

  auto styleOf = [](std::int32_t o) { return o >= 1 && o <= TrackCount ? TrackStyle[at(o)] : std::int16_t(-1); };
  std::int32_t end = std::min(first + 1, trackPoints);
  while (end + 1 <= trackPoints) {
    const std::int32_t next = owner(end + 1);
    if (next < 1 || Is_Route_Owner(next)) break;
    // With byGroup each track is compared with the one before it: of styles 1 1 2 1, a move from
    // the first track takes two and leaves the fourth.
    if (byGroup ? styleOf(next) != styleOf(owner(end)) : next != owner(end)) break;
    ++end;
  }
  if (target > first && target <= end) return;  // in front of a part of itself
  const std::int32_t followed = end + 1;

  // The renumbering writes the header arrays while it still needs the old entries, so it reads
  // from these copies.
  const std::vector<QString> names(TrackName.begin(), TrackName.end());
  const std::vector<std::int32_t> colours(TrackColour.begin(), TrackColour.end());
  const std::vector<std::int16_t> styles(TrackStyle.begin(), TrackStyle.end());
  const std::vector<float> limits(TrackDisplayLimit.begin(), TrackDisplayLimit.end());

  // The run [first, end] goes directly before the point that stood at target.
  auto place = [&](auto& v) {
    const auto b = v.begin();
    if (first > target)
      std::rotate(b + target, b + first, b + end + 1);
    else
      std::rotate(b + first, b + end + 1, b + target);
  };
  place(PointLat);
  place(PointLon);
  place(PointTime);
  place(PointAltitude);
  place(PointOwner);
  closeEnd();

  std::int32_t number = 0, previous = -1;
  for (std::int32_t i = 1; i <= trackPoints; ++i) {
    const std::int32_t old = owner(i);
    // The comparison uses the old number because the slot itself gets the new one below. Owners 2
    // 2 1 1 become 1 1 2 2, and header 1 is filled from old header 2.
    if (old != previous) {
      ++number;
      if (at(old) < names.size() && at(number) < TrackName.size()) {
        TrackName[at(number)] = names[at(old)];
        TrackColour[at(number)] = colours[at(old)];
        TrackStyle[at(number)] = styles[at(old)];
        TrackDisplayLimit[at(number)] = limits[at(old)];
      }
    }
    previous = old;
    PointOwner[at(i)] = number;
  }
  // Only tracks met among the points are counted, so a header without points drops out here.
  TrackCount = number;
  first = followed;
}

void Reverse_Track(std::int32_t index) {
  if (index <= 0 || PointCount == 0 || index > PointCount) return;
  closeEnd();
  const std::int32_t s = firstOf(index), e = lastOf(index);
  const bool route = Is_Route_Owner(owner(index));
  const std::int32_t trackPoints = Track_Point_Count();
  // Swaps from both ends inwards: for 11..15 the pairs are 11/15, 12/14 and 13 with itself. Owners
  // are equal throughout the run and need no swap; times travel with their points.
  for (std::int32_t j = 0; j <= (e - s) / 2; ++j) {
    const std::size_t a = at(s + j), b = at(e - j);
    std::swap(PointLat[a], PointLat[b]);
    std::swap(PointLon[a], PointLon[b]);
    std::swap(PointTime[a], PointTime[b]);
    std::swap(PointAltitude[a], PointAltitude[b]);
    if (route) {
      const std::size_t ra = at(s + j - trackPoints), rb = at(e - j - trackPoints);
      if (ra < RouteStops.size() && rb < RouteStops.size()) std::swap(RouteStops[ra], RouteStops[rb]);
    }
  }
}

void Extend_Selection_To_Tracks(bool withFirst) {
  SelectedPointCount = std::clamp<std::int32_t>(SelectedPointCount, 0, std::int32_t(SelectedPoints.size()) - 1);
  if (!withFirst) {
    if (SelectedPointCount == 0) return;
    // Shortcut for a selection that is already complete: 10 points in 2 tracks without their first
    // points make 8 entries, from 2 to 10.
    if (SelectedPoints[1] == 2 && SelectedPointCount == PointCount - TrackCount &&
        SelectedPoints[at(SelectedPointCount)] == PointCount)
      return;
  }
  closeEnd();
  // The starts of the tracks and routes that hold a selected point, in point order.
  std::vector<std::int32_t> tracks, routes;
  std::vector<std::int32_t> starts;
  for (std::int32_t k = 1; k <= SelectedPointCount; ++k) {
    const std::int32_t p = SelectedPoints[at(k)];
    if (p < 1 || p > PointCount) continue;
    starts.push_back(firstOf(p));
  }
  // Several selected points in one track give the same start; sorting and removing duplicates
  // makes each track appear once.
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  for (std::int32_t s : starts) (Is_Route_Owner(owner(s)) ? routes : tracks).push_back(s);

  std::int32_t n = 0;
  const auto append = [&](std::int32_t s) {
    const std::int32_t e = lastOf(s);
    for (std::int32_t i = withFirst ? s : s + 1; i <= e; ++i) {
      ++n;
      // Grows with some spare room so that long tracks do not resize at every point. The old
      // selection may be overwritten here because the starts were gathered beforehand.
      if (at(n) >= SelectedPoints.size()) SelectedPoints.resize(at(n) + 31);
      SelectedPoints[at(n)] = i;
    }
  };
  for (std::int32_t s : tracks) append(s);
  for (std::int32_t s : routes) append(s);
  SelectedPointCount = n;
}

void Sort_Selected_Points(double& selectionLength, double& trackLength, bool withAltitude, bool topographic) {
  SelectedPointCount = std::clamp<std::int32_t>(SelectedPointCount, 0, std::int32_t(SelectedPoints.size()) - 1);
  if (SelectedPointCount < 1) return;
  const auto b = SelectedPoints.begin();
  if (!std::is_sorted(b + 1, b + SelectedPointCount + 1)) std::sort(b + 1, b + SelectedPointCount + 1);
  const std::int32_t firstPoint = SelectedPoints[1];
  if (firstPoint < 1 || SelectedPoints[at(SelectedPointCount)] > PointCount) return;
  closeEnd();
  const std::int32_t o = owner(firstPoint);
  // Counts the leading entries with the same owner; the first always matches, so at least one is
  // kept.
  std::int32_t kept = 0;
  while (kept < SelectedPointCount && owner(SelectedPoints[at(kept + 1)]) == o) ++kept;
  SelectedPointCount = kept;
  const std::int32_t lastPoint = SelectedPoints[at(kept)];

  std::int16_t topoMode = 0;
  float reference = 0;
  if (topographic) {
    // A selected point stands for the segment that ends at it, so the point before the first one
    // belongs to the stretch: points 5 and 6 bring in 4, which makes three altitudes and the
    // divisor kept + 1.
    double sum = PointAltitude[at(firstPoint - 1)];
    for (std::int32_t k = 1; k <= kept; ++k) sum += PointAltitude[at(SelectedPoints[at(k)])];
    reference = float(sum / (kept + 1));
    topoMode = Ask_Topographic_Parameters(reference);
    // Any other answer leaves both lengths untouched, but the selection has already been sorted
    // and trimmed.
    if (topoMode != 0 && topoMode != 1) return;
  }
  // Measures all segments from the first to the last selected point, including those of unselected
  // points between them.
  const double selection = stretchLength(firstPoint, lastPoint, withAltitude, topographic, topoMode, reference);
  const double track = stretchLength(firstOf(firstPoint) + 1, lastOf(firstPoint), withAltitude, topographic, topoMode, reference);
  // A unit factor of 0 is replaced by 1 so that the lengths stay in metres and the division is
  // defined.
  const double unit = LengthUnitFactor != 0 ? double(LengthUnitFactor) : 1.0;
  selectionLength = selection / unit;
  trackLength = track / unit;
}

// Sums positions, altitudes and times over both selections and divides at the end. Times have a
// counter of their own: three items of which two carry a time give a time mean over two.
void Compute_Selection_Centre(double& longitude, double& latitude, bool addWaypoint) {
  double sumLon = 0, sumLat = 0, sumAlt = 0, sumTime = 0;
  std::int32_t n = 0, timed = 0;
  const std::int32_t waypoints = std::clamp<std::int32_t>(SelectedWaypointCount, 0, std::int32_t(SelectedWaypoints.size()) - 1);
  for (std::int32_t k = 1; k <= waypoints; ++k) {
    const std::int32_t w = SelectedWaypoints[at(k)];
    if (w < 1 || w > WaypointCount) continue;
    const std::size_t i = at(w);
    // Waypoints without a position, and items without a time, stay out of the means.
    if (!hasPosition(WaypointLat[i], WaypointLon[i])) continue;
    sumLon += WaypointLon[i];
    sumLat += WaypointLat[i];
    sumAlt += WaypointAltitude[i];
    ++n;
    if (WaypointTime[i] != 0) {
      sumTime += WaypointTime[i];
      ++timed;
    }
  }
  if (SelectedPointCount > 0) {
    // When a waypoint is to be made, the points are first widened to whole tracks and routes,
    // first points included; otherwise only the points actually selected count.
    if (addWaypoint) Extend_Selection_To_Tracks(true);
    for (std::int32_t k = 1; k <= SelectedPointCount; ++k) {
      const std::int32_t p = SelectedPoints[at(k)];
      if (p < 1 || p > PointCount) continue;
      const std::size_t i = at(p);
      if (!hasPosition(PointLat[i], PointLon[i])) continue;
      sumLon += PointLon[i];
      sumLat += PointLat[i];
      sumAlt += PointAltitude[i];
      ++n;
      if (!Is_Route_Owner(PointOwner[i]) && PointTime[i] != 0) {
        sumTime += PointTime[i];
        ++timed;
      }
    }
  }
  if (n == 0) return;
  longitude = sumLon / n;
  latitude = sumLat / n;
  const double altitude = sumAlt / n;
  const double time = timed > 0 ? sumTime / timed : 0;
  if (!addWaypoint) return;

  // The count goes up first and the arrays are grown next, before the new slot is written.
  WaypointCount += 1;
  Grow_Data_Arrays();
  const std::size_t w = at(WaypointCount);
  WaypointLat[w] = latitude;
  WaypointLon[w] = longitude;
  WaypointTime[w] = vb::CLngClamped(time);
  WaypointAltitude[w] = float(altitude);
  WaypointName[w] = text(40).toUpper() + u' ';
  WaypointComment[w] = text(41) + u' ' + QString::number(n) + u' ' + text(15);
  WaypointIcon[w] = 48;
  WaypointStyleIndex[w] = 3;
  WaypointTextAngle[w] = 0;
  SelectedWaypointCount = 1;
  if (SelectedWaypoints.size() < 2) SelectedWaypoints.resize(2);
  SelectedWaypoints[1] = WaypointCount;
  SelectedPointCount = 0;
}

void Convert_Data_Datum(std::int16_t fromDatum, std::int16_t toDatum) {
  for (std::int32_t i = 1; i <= PointCount; ++i)
    qlrlib::ConvDatum(&PointLat[at(i)], &PointLon[at(i)], fromDatum, toDatum);
  for (std::int32_t i = 1; i <= WaypointCount; ++i) {
    // A waypoint without a position is skipped, since converting -9999 would change the marker and
    // it would no longer be recognised.
    if (WaypointLat[at(i)] == -9999 || WaypointLon[at(i)] == -9999) continue;
    qlrlib::ConvDatum(&WaypointLat[at(i)], &WaypointLon[at(i)], fromDatum, toDatum);
  }
  QByteArray name(200, ' ');
  // The converted words are kept in named variables so that the pointers passed to the library
  // stay valid during the call.
  const QByteArray word1 = ansi::fromUnicode(text(40)), word2 = ansi::fromUnicode(text(41));
  std::int16_t length = 0;
  qlrlib::GetDatumName(toDatum, name.data(), word1.constData(), word2.constData(), &length);
  QString written = ansi::toUnicode(name.left(std::clamp<int>(length, 0, 200)));
  // Takes the part after the bar; without a bar indexOf gives -1, so the text is kept from
  // position 0.
  QString region = written.mid(written.indexOf(u'|') + 1);
  if (region.size() > 45) region = region.left(45) + QStringLiteral("...");
  Status_Panels().Set_Panel_Tip(2, region);
}

void Normalise_Names(std::int16_t mode) {
  switch (mode) {
    case 0:
      if (WaypointCount < 1) return;
      // In each mode the undo copy is taken before the first name changes. An empty list returns
      // earlier, so it leaves neither an undo step nor a modified mark.
      Save_Waypoint_Undo(3, 1, WaypointCount);
      for (std::int32_t i = 1; i <= WaypointCount; ++i) {
        Remove_Accents(WaypointName[at(i)], false);
        Remove_Accents(WaypointComment[at(i)], false);
      }
      WaypointListChanged = -1;
      break;
    case 1:
      if (TrackCount < 1) return;
      Save_Track_Undo(6, 1, TrackCount);
      for (std::int32_t t = 1; t <= TrackCount; ++t) Remove_Accents(TrackName[at(t)], false);
      TrackListChanged = -1;
      break;
    case 2: {
      const std::int32_t trackPoints = Track_Point_Count();
      if (trackPoints >= PointCount) return;
      Save_Track_Undo(4, trackPoints + 1, PointCount);
      for (std::int32_t i = trackPoints + 1; i <= PointCount; ++i) {
        // Route texts are stored per stop, so the point number is turned into a stop number; the
        // loop ends if there are fewer stops than route points.
        const std::size_t r = at(i - trackPoints);
        if (r >= RouteStops.size()) break;
        Remove_Accents(RouteStops[r].RouteName, false);
        Remove_Accents(RouteStops[r].Name, false);
        Remove_Accents(RouteStops[r].Comment, false);
      }
      TrackListChanged = -1;
      break;
    }
    default:
      return;
  }
  DataModified = -1;
}

bool Mark_Long_Tracks(std::int16_t limit, bool colour) {
  // Tracks come first, so a route at point 1 means that there are no tracks.
  if (PointCount < 1 || Is_Route_Owner(owner(1))) return false;
  closeEnd();
  const std::int32_t trackPoints = Track_Point_Count();
  bool found = false;
  for (std::int32_t s = 1; s <= trackPoints;) {
    const std::int32_t e = std::min(lastOf(s), trackPoints);
    // e - s is the number of segments: points 1 to 501 make 500, which does not exceed a limit of
    // 500.
    if (e - s > limit) {
      found = true;
      const std::int32_t o = owner(s);
      if (colour && o >= 1 && o <= TrackCount) TrackColour[at(o)] = kMagenta;
    }
    s = e + 1;
  }
  return found;
}
