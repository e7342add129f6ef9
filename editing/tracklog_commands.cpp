/*
 * Rebuilds tracklogs in the shared point arrays: it joins those whose ends lie close together,
 * inserts vertices where selected segments cross other tracklogs, and fills long segments with
 * interpolated points. The arrays are 1-based, the points of a tracklog lie together under one
 * owner number, and owner 0 before the first and behind the last point stops the scans. Joining
 * and filling put the route points aside while they rewrite the rest. The undo copy is taken
 * before the points change, and the selection is cleared or built anew because old point indices
 * may no longer fit.
 */
#include "editing/tracklog_commands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "core/windows.h"
#include "core/data.h"
#include "core/geodesic.h"
#include "core/plane.h"
#include "core/program_state.h"
#include "core/trackops.h"
#include "core/undo.h"
#include "lang/messages.h"
#include "core/variables.h"
#include "editing/long_run.h"
#include "editing/marked_track_profile.h"
#include "core/long_operation.h"

using namespace editing_run;

namespace {

bool drawing() { return Long_Operation().Drawing_In_Progress(); }


// One point's record while it is outside the arrays. The stop record matters for route points;
// tracklog points leave it at its default.
struct SavedPoint {
  double lat, lon;
  std::int32_t time, owner;
  float altitude;
  RouteStopInfo stop;
};

// The route points off the end of the arrays while a command rebuilds the tracks; they come
// back, in their order and with their records, however the command ends.
class RoutesAside {
 public:
  RoutesAside() {
    const std::int32_t tracks = Track_Point_Count();
    for (std::int32_t p = tracks + 1; p <= PointCount; ++p) {
      // r counts the route points from 1, as RouteStops does; a point beyond the end of that list
      // gets a default record.
      const size_t i = size_t(p), r = size_t(p - tracks);
      routes_.push_back({PointLat[i], PointLon[i], PointTime[i], PointOwner[i], PointAltitude[i],
                         r < RouteStops.size() ? RouteStops[r] : RouteStopInfo()});
    }
    // From here on, loops up to PointCount see tracklogs only. removeTracks relies on this, as it
    // drops points whose owner is not a tracklog number.
    PointCount = tracks;
    PointOwner[size_t(PointCount) + 1] = 0;
  }
  ~RoutesAside() {
    // The tracklogs may have more or fewer points by now, so the routes go behind the present
    // PointCount, after the arrays have been grown for them.
    const std::int32_t tracks = PointCount;
    Grow_Data_Arrays_To(WaypointCount, tracks + std::int32_t(routes_.size()));
    if (RouteStops.size() < routes_.size() + 2) RouteStops.resize(routes_.size() + 2);
    for (size_t k = 0; k < routes_.size(); ++k) {
      PointCount += 1;
      const size_t i = size_t(PointCount);
      PointLat[i] = routes_[k].lat, PointLon[i] = routes_[k].lon, PointTime[i] = routes_[k].time;
      PointAltitude[i] = routes_[k].altitude, PointOwner[i] = routes_[k].owner;
      RouteStops[k + 1] = routes_[k].stop;
    }
    PointOwner[size_t(PointCount) + 1] = 0;
    PointOwner[0] = 0;
  }
  // A copy would append the routes a second time when it is destroyed.
  RoutesAside(const RoutesAside&) = delete;
  RoutesAside& operator=(const RoutesAside&) = delete;

 private:
  std::vector<SavedPoint> routes_;
};

// Steps back over neighbours with the same owner, so p may be any point of the tracklog.
std::int32_t firstOf(std::int32_t p) {
  while (p > 1 && PointOwner[size_t(p - 1)] == PointOwner[size_t(p)]) --p;
  return p;
}
std::int32_t lastOf(std::int32_t p) {
  while (p < PointCount && PointOwner[size_t(p + 1)] == PointOwner[size_t(p)]) ++p;
  return p;
}

// Removes the tracklogs numbered in `gone` and renumbers the others 1..n in array order with
// their headers; map receives old number -> new number (0 for the removed).
void removeTracks(const std::set<std::int32_t>& gone, std::map<std::int32_t, std::int32_t>& map) {
  // With tracklogs 1 to 4 and 2 in gone, the map sends 1 to 1, 2 to 0, 3 to 2 and 4 to 3. A caller
  // that holds tracklog numbers has to pass them through the map afterwards.
  std::int32_t n = 0, out = 0;
  std::vector<QString> names;
  std::vector<std::int32_t> colours;
  std::vector<std::int16_t> styles;
  std::vector<float> limits;
  for (std::int32_t t = 1; t <= TrackCount; ++t) {
    if (gone.count(t)) {
      map[t] = 0;
      continue;
    }
    map[t] = ++n;
    names.push_back(TrackName[size_t(t)]);
    colours.push_back(TrackColour[size_t(t)]);
    styles.push_back(TrackStyle[size_t(t)]);
    limits.push_back(TrackDisplayLimit[size_t(t)]);
  }
  std::vector<std::int32_t> number(size_t(TrackCount) + 1, 0);  // the map, for the point loop
  for (const auto& [from, to] : map)
    if (from >= 1 && from <= TrackCount) number[size_t(from)] = to;
  for (std::int32_t p = 1; p <= PointCount; ++p) {
    const std::int32_t o = PointOwner[size_t(p)];
    const std::int32_t to = o >= 1 && o <= TrackCount ? number[size_t(o)] : 0;
    if (to == 0) continue;
    // The points are compacted in place; out never passes p, so a point is read before its slot is
    // reused.
    ++out;
    const size_t i = size_t(out), j = size_t(p);
    PointLat[i] = PointLat[j], PointLon[i] = PointLon[j], PointTime[i] = PointTime[j];
    PointAltitude[i] = PointAltitude[j], PointOwner[i] = to;
  }
  // Clearing the owners of the freed slots also leaves the closing 0 behind the new last point.
  for (std::int32_t p = out + 1; p <= PointCount + 1; ++p) PointOwner[size_t(p)] = 0;
  PointCount = out;
  for (std::int32_t t = 1; t <= n; ++t) {
    TrackName[size_t(t)] = names[size_t(t - 1)];
    TrackColour[size_t(t)] = colours[size_t(t - 1)];
    TrackStyle[size_t(t)] = styles[size_t(t - 1)];
    TrackDisplayLimit[size_t(t)] = limits[size_t(t - 1)];
  }
  for (std::int32_t t = n + 1; t <= TrackCount; ++t) TrackName[size_t(t)].clear();
  TrackCount = n;
}

constexpr std::int32_t kNone = 0;
const double kMetresPerDegree = 6378137.0 * 3.14159265358979 / 180.0 * 0.999;  // a little under any radius in use

// One pass of the union over the ends (two entries per tracklog, first then last, in point
// order). Appends the chains as new tracklogs and fills `sources` with the tracklogs they
// replace; false when the pass was stopped by Esc before it changed anything.
bool unitePass(std::vector<std::int32_t> ends, double maxDistance, bool band, std::set<std::int32_t>& sources) {
  // Bit 1 asks for equal names, 2 for equal styles and 4 for equal colours. Bits add up: with 5,
  // name and colour must both agree, and with 0 any two tracklogs may join.
  const std::uint8_t flags = TrackUnionFlags;
  auto owner = [](std::int32_t p) { return p == kNone ? 0 : PointOwner[size_t(p)]; };
  auto matches = [flags](std::int32_t a, std::int32_t b) {
    if ((flags & 1) && TrackName[size_t(a)] != TrackName[size_t(b)]) return false;
    if ((flags & 2) && TrackStyle[size_t(a)] != TrackStyle[size_t(b)]) return false;
    if ((flags & 4) && TrackColour[size_t(a)] != TrackColour[size_t(b)]) return false;
    return true;
  };
  const size_t n = ends.size();
  // partner[i] is the point that ends[i] is to be joined to, or kNone.
  std::vector<std::int32_t> partner(n, kNone);
  std::vector<double> cosLat(n);
  for (size_t i = 0; i < n; ++i) cosLat[i] = std::cos(PointLat[size_t(ends[i])] * 3.14159265358979 / 180.0);
  for (size_t i = 0; i < n; ++i) {
    const std::int32_t ti = owner(ends[i]);
    for (size_t f = 0; f < n; ++f) {
      const std::int32_t tf = owner(ends[f]);
      if (tf == ti || !matches(ti, tf)) continue;
      const size_t a = size_t(ends[i]), b = size_t(ends[f]);
      // On the sphere a latitude difference alone is a lower bound of the distance.
      if (std::fabs(PointLat[a] - PointLat[b]) * kMetresPerDegree > maxDistance) continue;
      // And so is (2 / pi) R sqrt(cos lat1 cos lat2) |difference of longitude|.
      double dLon = std::fabs(PointLon[a] - PointLon[b]);
      // Takes the shorter way round: 179.9 and -179.9 are 0.2 degrees apart, not 359.8.
      if (dLon > 180) dLon = 360 - dLon;
      if (dLon * kMetresPerDegree * 0.6366 * std::sqrt(std::max(0.0, cosLat[i] * cosLat[f])) > maxDistance) continue;
      // Only pairs that neither lower bound could rule out get the exact distance.
      if (Sphere_Distance(PointLon[b], PointLat[b], PointLon[a], PointLat[a]) > maxDistance) continue;
      partner[i] = ends[f];
      // With a flag set the first end in reach stays the partner; with none the loop runs on, and
      // the last one in point order stays.
      if (flags != 0) break;
    }
  }
  // Only local lists exist so far, so stopping needs no cleanup. The same holds for the later
  // checks in this pass, the last of which stands before the arrays grow.
  if (band && checkpoint()) return false;
  // Tracklogs with at least one link, both entries kept.
  std::vector<std::int32_t> e, q;
  for (size_t i = 0; i + 1 < n; i += 2)
    if (partner[i] != kNone || partner[i + 1] != kNone) {
      // e holds a tracklog's own end and q the point it links to. An end without a partner is kept
      // too, because chains are started from such entries.
      e.push_back(ends[i]), q.push_back(partner[i]);
      e.push_back(ends[i + 1]), q.push_back(partner[i + 1]);
    }
  if (e.size() < 2) return true;
  // One direction of each link.
  {
    std::vector<std::int32_t> e2, q2;
    for (size_t j = 0; j < e.size(); ++j) {
      bool reverse = false;
      // If 10 links to 25 and 25 links to 10, only the first entry stays. The searches below look
      // at both e and q, so the link is still found from either side.
      for (size_t k = 0; k < e2.size() && !reverse; ++k) reverse = q[j] != kNone && e2[k] == q[j] && q2[k] == e[j];
      if (!reverse) e2.push_back(e[j]), q2.push_back(q[j]);
    }
    e.swap(e2), q.swap(q2);
  }
  if (band && checkpoint()) return false;
  // A partner point serves one entry.
  for (size_t j = e.size(); j-- > 0;)
    for (size_t k = 0; k < j; ++k)
      if (q[j] != kNone && q[k] == q[j]) {
        // The outer loop runs from the back, so the later entry gives up its link and the earliest
        // keeps the point.
        q[j] = kNone;
        break;
      }
  if (band && checkpoint()) return false;
  const size_t m = e.size();
  // Cut cycles.
  std::vector<char> done(m, 0), seen(m, 0);
  // Chains are started at entries without a partner, so a closed ring would never be copied. Take
  // tracklogs with the points 1-2, 3-4 and 5-6, linked as 1 to 6, 2 to 3 and 4 to 5: no entry is
  // free. The walk meets the entry of point 1 again and clears its link, which turns the ring into
  // a chain starting at 1. seen belongs to one walk, while done lasts over all of them, so an
  // entry starts at most one walk.
  for (;;) {
    std::fill(seen.begin(), seen.end(), 0);
    size_t start = m;
    for (size_t i = 0; i < m; ++i)
      if (!done[i] && q[i] != kNone) {
        start = i;
        break;
      }
    if (start == m) break;
    size_t cur = start;
    // follow is the tracklog whose other link is wanted: the search takes another entry that names
    // it on either side and goes on with the tracklog on the opposite side of that entry.
    std::int32_t follow = owner(e[cur]);
    for (;;) {
      done[cur] = seen[cur] = 1;
      size_t f = m;
      std::int32_t next = 0;
      for (size_t k = 0; k < m; ++k) {
        if (k == cur) continue;
        if (owner(e[k]) == follow) {
          f = k, next = owner(q[k]);
          break;
        }
        if (q[k] != kNone && owner(q[k]) == follow) {
          f = k, next = owner(e[k]);
          break;
        }
      }
      if (f == m) break;
      // Meeting an entry of the same walk proves a ring; without the cut the walk would also go
      // round forever.
      if (seen[f]) {
        q[f] = kNone;
        break;
      }
      if (q[f] == kNone) {
        done[f] = 1;
        break;
      }
      cur = f, follow = next;
    }
  }
  if (band && checkpoint()) return false;
  // Room for every chain without a growth check on the way.
  Grow_Data_Arrays_To(WaypointCount, 2 * PointCount + 2);
  std::vector<char> visited(m, 0);
  // Each round copies one chain into a new tracklog, whose header comes from the tracklog at the
  // free end where the chain starts. The old points stay where they are until the caller removes
  // them.
  for (;;) {
    size_t start = m;
    for (size_t i = 0; i < m; ++i)
      if (!visited[i] && q[i] == kNone) {
        start = i;
        break;
      }
    if (start == m) break;
    const std::int32_t from = owner(e[start]);
    TrackCount += 1;
    Grow_Track_Arrays();
    const std::int32_t made = TrackCount;
    TrackName[size_t(made)] = TrackName[size_t(from)];
    TrackColour[size_t(made)] = TrackColour[size_t(from)];
    TrackStyle[size_t(made)] = TrackStyle[size_t(from)];
    TrackDisplayLimit[size_t(made)] = TrackDisplayLimit[size_t(from)];
    size_t cur = start;
    bool sideEnd = true;
    int k = 0;
    for (;;) {
      visited[cur] = 1;
      // a0 is the point where the chain enters tracklog t. An entry found through its e side is
      // left through q, and one found through q is left through e; nextEnd carries that choice
      // into the next step.
      const std::int32_t a0 = sideEnd ? e[cur] : q[cur];
      const std::int32_t t = owner(a0);
      sources.insert(t);
      size_t f = m;
      std::int32_t c = 0;
      bool nextEnd = true;
      for (size_t j = 0; j < m; ++j) {
        if (visited[j] || j == cur) continue;
        if (owner(e[j]) == t) {
          f = j, c = e[j], nextEnd = false;
          break;
        }
        if (q[j] != kNone && owner(q[j]) == t) {
          f = j, c = q[j], nextEnd = true;
          break;
        }
      }
      // The free entry at the far end is used up as well, otherwise the same chain would be copied
      // again from there.
      if (f != m && q[f] == kNone) visited[f] = 1;
      // No further entry names this tracklog, so the copy runs to its opposite end. If the point
      // after a0 belongs to it, a0 is its first point and the last one is wanted.
      if (f == m) c = PointOwner[size_t(a0) + 1] == t ? lastOf(a0) : firstOf(a0);
      ++k;
      // A tracklog entered at its last point is copied backwards, so the chain runs on in one
      // direction.
      const int dir = a0 > c ? -1 : 1;
      std::int32_t a = a0;
      // From the second tracklog on, the entry point is left out, since it lies within the joining
      // distance of the point just copied. The chain from the ring example becomes 1, 2, 4, 6.
      if (k > 1 && a != c) a += dir;
      for (std::int32_t p = a;; p += dir) {
        PointCount += 1;
        const size_t i = size_t(PointCount), s = size_t(p);
        PointLat[i] = PointLat[s], PointLon[i] = PointLon[s], PointTime[i] = PointTime[s];
        PointAltitude[i] = PointAltitude[s], PointOwner[i] = made;
        if (p == c) break;
      }
      PointOwner[size_t(PointCount) + 1] = 0;
      if (f == m || q[f] == kNone) break;
      cur = f, sideEnd = nextEnd;
    }
  }
  for (std::int32_t p : q)
    if (p != kNone) sources.insert(owner(p));
  // Tracklogs on either side of a link are reported for removal, because their points now stand in
  // the new ones.
  for (std::int32_t p : e) sources.insert(owner(p));
  return true;
}

// The first and last point of every tracklog in `eligible` (current numbers), in point order;
// with a box, only those whose first or last point lies in it.
std::vector<std::int32_t> endsOf(const std::set<std::int32_t>& eligible, const double* box) {
  std::vector<std::int32_t> ends;
  for (std::int32_t p = 1; p <= PointCount; ++p) {
    const std::int32_t o = PointOwner[size_t(p)];
    if (o == PointOwner[size_t(p - 1)]) continue;
    const std::int32_t last = lastOf(p);
    if (last == p || !eligible.count(o)) continue;  // one-point tracklogs stay out
    // The box holds west, east, south and north in this order. Its limits are included, so an end
    // exactly between two bands counts in both.
    auto inside = [box](std::int32_t i) {
      return PointLon[size_t(i)] >= box[0] && PointLon[size_t(i)] <= box[1] && PointLat[size_t(i)] >= box[2] &&
             PointLat[size_t(i)] <= box[3];
    };
    // Both ends go in even if only one lies in the box, because unitePass reads the list in pairs.
    if (!box || inside(p) || inside(last)) ends.push_back(p), ends.push_back(last);
  }
  return ends;
}

}  // namespace

bool Unite_Tracks() {
  double maxDistance = TrackUnionMaxDistance;
  // The limit is in yards then: 100 becomes 91.44 metres.
  if (ImperialUnits) maxDistance *= 0.9144;
  // The limits start crossed over so that the first point replaces them all. The box is taken
  // before the selection is extended and thus spans only the points selected by the user.
  double north = -90, south = 90, east = -180, west = 180;
  for (std::int32_t k = 1; k <= SelectedPointCount; ++k) {
    const std::int32_t p = SelectedPoints[size_t(k)];
    if (p < 1 || p > PointCount) continue;
    north = std::max(north, PointLat[size_t(p)]), south = std::min(south, PointLat[size_t(p)]);
    east = std::max(east, PointLon[size_t(p)]), west = std::min(west, PointLon[size_t(p)]);
  }
  Extend_Selection_To_Tracks(true);
  // The comparisons with p - 1 and p + 1 below need an owner of 0 on both sides of the list.
  PointOwner[0] = 0;
  PointOwner[size_t(PointCount) + 1] = 0;
  std::set<std::int32_t> eligible;
  std::int32_t endCount = 0;
  for (std::int32_t k = 1; k <= SelectedPointCount; ++k) {
    const std::int32_t p = SelectedPoints[size_t(k)];
    if (p < 1 || p > PointCount) continue;
    const std::int32_t o = PointOwner[size_t(p)];
    if (o >= RouteOwnerBase) continue;
    const bool first = PointOwner[size_t(p - 1)] != o, last = PointOwner[size_t(p + 1)] != o;
    // Lets through a point that is either the first or the last of its tracklog; inner points and
    // one-point tracklogs drop out.
    if (!(first || last) || (first && last)) continue;
    eligible.insert(o);
    ++endCount;
  }
  if (eligible.empty()) return false;
  const bool bands = endCount > 3000;
  // Above 3000 ends the work is split into strips of longitude with about 1000 ends each, as a
  // pass compares ends pairwise: 3500 ends give 4 strips. The strips also allow progress and a
  // stop in between.
  const std::int32_t B = bands ? std::int32_t(std::floor(endCount / 1000.0 + 0.5)) : 1;
  const double W = (east - west) / B;
  if (bands) longRun(true);
  Save_Track_Undo(4, 1, PointCount);
  bool united = false;
  {
    // The undo copy above still includes the routes. They return when this block ends, also after
    // a break, and so before the redraw.
    RoutesAside aside;
    for (std::int32_t b = 1; b <= B; ++b) {
      std::set<std::int32_t> sources;
      const double box[4] = {west + (b - 1) * W, west + b * W, south, north};
      const std::int32_t before = TrackCount;
      // A stopped pass has changed nothing, so the unions of earlier bands stay as they are.
      if (!unitePass(endsOf(eligible, bands ? box : nullptr), maxDistance, bands, sources)) break;
      if (TrackCount > before) {
        // Tracklogs the pass made join the eligible ones; the sources go.
        for (std::int32_t t = before + 1; t <= TrackCount; ++t) eligible.insert(t);
        std::map<std::int32_t, std::int32_t> map;
        removeTracks(sources, map);
        // eligible still holds the numbers from before the removal, and the next band needs the
        // new ones. Removed tracklogs map to 0 and fall out, while joined ones stay in and can
        // grow further.
        std::set<std::int32_t> renumbered;
        for (std::int32_t t : eligible)
          if (map.count(t) && map[t] > 0) renumbered.insert(map[t]);
        eligible.swap(renumbered);
        united = true;
      }
      if (bands) {
        progress(double(b) / B * 100);
        if (checkpoint()) break;
      }
    }
  }
  SelectedPointCount = SelectedWaypointCount = VisibleWaypointCount = VisiblePointCount = 0;
  if (united) {
    DataModified = -1;
    TrackListChanged = -1;
  }
  if (bands) {
    progress(100);
    longRun(false);
  }
  if (!drawing()) render::Map_View().Redraw(render::RedrawKind::Full);
  return united;
}

void Fragment_Tracks(bool profileMode) {
  // Crossings are sought between different tracklogs only, so a single one cannot have any.
  if (TrackCount == 1) {
    SelectedPointCount = SelectedWaypointCount = 0;
    return;
  }
  std::vector<std::int32_t> chosen;
  for (std::int32_t k = 1; k <= SelectedPointCount; ++k) {
    const std::int32_t p = SelectedPoints[size_t(k)];
    // A selected point p stands for the segment from p - 1 to p. The first point of a tracklog has
    // no such segment and is passed over.
    if (p >= 2 && p <= PointCount && PointOwner[size_t(p)] < RouteOwnerBase && PointOwner[size_t(p - 1)] == PointOwner[size_t(p)])
      chosen.push_back(p);
  }
  if (chosen.empty()) {
    SelectedPointCount = 0;
    Show_Message(41, QString());
    return;
  }
  // Duplicates must go, or a segment would be searched twice.
  std::sort(chosen.begin(), chosen.end());
  chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
  struct Box {
    std::int32_t first, count;
    double w, s, e, n;
  };
  std::vector<Box> boxes;  // boxes[t - 1] is tracklog t
  // The first point has to differ from slot 0, because that difference opens the first box;
  // without it boxes.back() would be called on an empty list.
  PointOwner[0] = 0;
  for (std::int32_t p = 1; p <= PointCount && PointOwner[size_t(p)] < RouteOwnerBase; ++p) {
    const size_t i = size_t(p);
    if (PointOwner[i] != PointOwner[i - 1]) boxes.push_back({p, 0, PointLon[i], PointLat[i], PointLon[i], PointLat[i]});
    Box& b = boxes.back();
    b.count += 1;
    b.w = std::min(b.w, PointLon[i]), b.e = std::max(b.e, PointLon[i]);
    b.s = std::min(b.s, PointLat[i]), b.n = std::max(b.n, PointLat[i]);
  }
  const bool big = PointCount > 500;
  if (big) longRun(true);
  SelectedWaypointCount = 0;
  // A crossing on the segment from point l to l + 1, given as fractions of its latitude and
  // longitude differences: 0 is at l and 1 at l + 1.
  struct Crossing {
    double fLat, fLon;
    std::int32_t l;
    float altitude;
  };
  std::vector<Crossing> found;
  found.reserve(200);
  bool aborted = false;
  auto overlaps = [](double w1, double s1, double e1, double n1, double w2, double s2, double e2, double n2) {
    // Boxes that merely touch count as overlapping, so a crossing right on an edge is not lost.
    return !(e1 < w2 || e2 < w1 || n1 < s2 || n2 < s1);
  };
  for (size_t c = chosen.size(); c-- > 0 && !aborted;) {
    const std::int32_t l = chosen[c] - 1;
    const std::int32_t v = PointOwner[size_t(l)];
    if (v < 1 || size_t(v) > boxes.size()) continue;
    const Box& vb = boxes[size_t(v - 1)];
    const double x1 = PointLon[size_t(l)], y1 = PointLat[size_t(l)], x2 = PointLon[size_t(l + 1)], y2 = PointLat[size_t(l + 1)];
    for (size_t bi = 0; bi < boxes.size(); ++bi) {
      if (bi % 50 == 49 && big && checkpoint()) {
        aborted = true;
        break;
      }
      const Box& b = boxes[bi];
      // The tracklog's own box is skipped, so it is not split where it crosses itself. Comparing
      // whole boxes first, then the box with the single segment, saves most of the pairwise work
      // when tracklogs lie apart.
      if (std::int32_t(bi + 1) == v || !overlaps(b.w, b.s, b.e, b.n, vb.w, vb.s, vb.e, vb.n)) continue;
      if (!overlaps(b.w, b.s, b.e, b.n, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2))) continue;
      for (std::int32_t h = b.first; h < b.first + b.count - 1; ++h) {
        const double x3 = PointLon[size_t(h)], y3 = PointLat[size_t(h)], x4 = PointLon[size_t(h + 1)], y4 = PointLat[size_t(h + 1)];
        double x = 0, y = 0;
        std::int16_t mode = 3;
        Intersect_Segments(x3, y3, x4, y4, x1, y1, x2, y2, x, y, mode);
        if (mode == -1) continue;
        // A segment along a meridian or parallel has no extent in one direction, and a rounding
        // error in the last digits would put the crossing outside it.
        const double eps = 1e-13;
        auto within = [&](double xa, double ya, double xb, double yb) {
          return x >= std::min(xa, xb) - eps && x <= std::max(xa, xb) + eps && y >= std::min(ya, yb) - eps &&
                 y <= std::max(ya, yb) + eps;
        };
        if (!within(x1, y1, x2, y2) || !within(x3, y3, x4, y4)) continue;
        // Without a longitude difference this fraction stays 0 and the latitude fraction alone
        // places the vertex; the next line does the same the other way round.
        const double fLon = x2 != x1 ? (x - x1) / (x2 - x1) : 0;
        const double fLat = y2 != y1 ? (y - y1) / (y2 - y1) : 0;
        if (!(std::fabs(fLat - fLon) <= 0.999)) continue;
        // Drops crossings within the first hundredth of the segment, and the next line those
        // within the last, when both fractions say so. 0.005 in both goes, 0.5 in both stays; a
        // new vertex would otherwise almost coincide with an old one.
        if (!(float(fLon) >= 0.01f || float(fLat) >= 0.01f)) continue;
        if (!(float(fLon) <= 0.99f || float(fLat) <= 0.99f)) continue;
        float altitude = PointAltitude[size_t(l)];
        if (profileMode) {
          const double a3 = PointAltitude[size_t(h)], a4 = PointAltitude[size_t(h + 1)];
          // The altitude comes from the crossed tracklog, interpolated between its points h and h
          // + 1: with 100 and 200 and the crossing a quarter of the way along, it is 125. Latitude
          // takes over when the longitudes are equal.
          altitude = float(x3 != x4 ? a3 + (a4 - a3) * (x - x3) / (x4 - x3) : y3 != y4 ? a3 + (a4 - a3) * (y - y3) / (y4 - y3) : a3);
        }
        found.push_back({fLat, fLon, l, altitude});
      }
    }
  }
  // After a stop the points are left as they are; the loop at the end then meets no marks and the
  // selection stays empty.
  if (!aborted && !found.empty()) {
    // Highest segment first; along each segment from its start.
    std::stable_sort(found.begin(), found.end(), [](const Crossing& a, const Crossing& b) {
      if (a.l != b.l) return a.l > b.l;
      // The larger fraction decides, because the other one is 0 on a segment along a meridian or
      // parallel.
      return std::max(a.fLat, a.fLon) < std::max(b.fLat, b.fLon);
    });
    // A crossing at a vertex of the other tracklog can turn up on both segments that meet there;
    // exact repeats shrink to one vertex.
    found.erase(std::unique(found.begin(), found.end(),
                            [](const Crossing& a, const Crossing& b) { return a.l == b.l && a.fLat == b.fLat && a.fLon == b.fLon; }),
                found.end());
    Save_Track_Undo(4, 1, PointCount);
    const std::int32_t total = PointCount + std::int32_t(found.size());
    Grow_Data_Arrays_To(WaypointCount, total);
    ensureSize(SelectedPoints, total);
    // One sweep from the end: each point moves once, the crossings of segment l go in
    // behind point l (groups come highest l first).
    std::int32_t to = total;
    std::int32_t from = PointCount;
    auto move = [](std::int32_t f, std::int32_t t) {
      const size_t a = size_t(f), b = size_t(t);
      PointLat[b] = PointLat[a], PointLon[b] = PointLon[a], PointTime[b] = PointTime[a];
      PointAltitude[b] = PointAltitude[a], PointOwner[b] = PointOwner[a];
    };
    for (size_t g = 0; g < found.size();) {
      const std::int32_t l = found[g].l;
      size_t end = g;
      while (end < found.size() && found[end].l == l) ++end;
      const std::int32_t h = std::int32_t(end - g);
      // Example with 10 points, one crossing on segment 7 and two on segment 3: points 10 to 8
      // move to 13 to 11, the crossing takes slot 10, points 7 to 4 move to 9 to 6, and the other
      // two take 5 and 4. Points 1 to 3 stay. Going downwards, no point is overwritten before it
      // has moved.
      for (; from > l; --from, --to) move(from, to);
      // Now point l+1 sits at `to + 1`; the new vertices take to - h + 1 .. to.
      const size_t L = size_t(l), next = size_t(to + 1);
      const double dLon = PointLon[next] - PointLon[L], dLat = PointLat[next] - PointLat[L];
      for (std::int32_t k = h; k >= 1; --k) {
        const Crossing& c = found[g + size_t(k - 1)];
        const size_t i = size_t(to);
        PointLon[i] = PointLon[L] + dLon * c.fLon;
        PointLat[i] = PointLat[L] + dLat * c.fLat;
        // A negative owner marks the vertex for the selection built at the end; the absolute value
        // still names the tracklog.
        PointOwner[i] = -std::abs(PointOwner[L]);
        PointAltitude[i] = c.altitude;
        PointTime[i] = 0;
        --to;
      }
      // The old end point is marked as well. As a selected point stands for the segment before it,
      // the marks together cover all pieces of the split segment.
      PointOwner[next] = -std::abs(PointOwner[next]);
      // In profile mode the segment's ends take the altitudes of the nearest crossings; the
      // vertices of a fragmented tracklog keep their own.
      if (profileMode) {
        // to + 1 is now the crossing nearest to point l and to + h the one nearest to the
        // segment's end. Absolute values are compared because some owners carry the mark.
        if (std::abs(PointOwner[L]) == std::abs(PointOwner[size_t(to + 1)])) PointAltitude[L] = PointAltitude[size_t(to + 1)];
        if (std::abs(PointOwner[size_t(to + h)]) == std::abs(PointOwner[next])) PointAltitude[next] = PointAltitude[size_t(to + h)];
      }
      g = end;
    }
    PointCount = total;
    PointOwner[size_t(PointCount) + 1] = 0;
  }
  SelectedPointCount = 0;
  // Must run over all points, since a negative owner left behind would no longer match its
  // tracklog. It also yields the selection in ascending order.
  for (std::int32_t p = 1; p <= PointCount; ++p)
    if (PointOwner[size_t(p)] < 0) {
      PointOwner[size_t(p)] = -PointOwner[size_t(p)];
      if (size_t(SelectedPointCount) + 1 < SelectedPoints.size()) SelectedPoints[size_t(++SelectedPointCount)] = p;
    }
  if (SelectedPointCount > 0) DataModified = -1;
  if (big) longRun(false);
  busy(false);
}

void Create_Profile_Track() {
  if (SelectedPointCount <= 0) {
    Show_Message(41, QString());
    return;
  }
  // Read before Fragment_Tracks replaces the selection.
  const std::int32_t remembered = SelectedPoints[1];
  busy(true);
  Fragment_Tracks(true);
  // An empty selection means that no vertex was inserted, so the remembered index still names the
  // same point and its tracklog can be shown without crossings.
  if (SelectedPointCount == 0) SelectedPointCount = 1, SelectedPoints[1] = remembered;
  if (!drawing()) render::Map_View().Redraw(render::RedrawKind::Full);
  if (ProfileWindowOpen)
    Marked_Track_Profile().Draw_Marked_Track();
  else
    Show_Form(Form::profile, Show::Modeless);
}

void Track_Homogenize() {
  PointOwner[0] = 0;
  PointOwner[size_t(PointCount) + 1] = 0;
  std::vector<std::int32_t> chosen;
  for (std::int32_t k = 1; k <= SelectedPointCount; ++k) {
    const std::int32_t p = SelectedPoints[size_t(k)];
    if (p >= 1 && p <= PointCount && PointOwner[size_t(p)] < RouteOwnerBase) chosen.push_back(p);
  }
  if (chosen.empty()) {
    Show_Message(41, QString());
    return;
  }
  busy(true);
  std::vector<std::int32_t> tracks;
  for (std::int32_t p : chosen) {
    const std::int32_t o = PointOwner[size_t(p)];
    // Several selected points of one tracklog count once, otherwise it would be worked through
    // repeatedly.
    if (std::find(tracks.begin(), tracks.end(), o) == tracks.end()) tracks.push_back(o);
  }
  // The count has to be 0 here because the new start points are appended to it further down.
  SelectedPointCount = SelectedWaypointCount = 0;
  Save_Track_Undo(4, 1, PointCount);
  {
    RoutesAside aside;
    const std::int32_t T = TrackCount;
    // A first point of 0 means that the tracklog has no points. First point and count together
    // describe it fully, as its points lie in one stretch.
    std::vector<std::int32_t> firstPoint(size_t(T) + 2, 0), count(size_t(T) + 2, 0);
    for (std::int32_t p = 1; p <= PointCount; ++p) {
      const std::int32_t o = PointOwner[size_t(p)];
      if (o < 1 || o > T) continue;
      if (firstPoint[size_t(o)] == 0) firstPoint[size_t(o)] = p;
      count[size_t(o)] += 1;
    }
    auto mapUnit = [](double degrees) { return std::floor(degrees * 2147483648.0 / 720.0); };
    auto classOf = [&](std::int32_t h) {
      const double dx = std::fabs(mapUnit(PointLon[size_t(h + 1)]) - mapUnit(PointLon[size_t(h)]));
      const double dy = std::fabs(mapUnit(PointLat[size_t(h + 1)]) - mapUnit(PointLat[size_t(h)]));
      // Sorts a segment by the larger of its two coordinate differences into classes of equal
      // width. A difference of 0.1 degrees is about 298262 units, which gives class 1. The cap at
      // 255 keeps the result inside the histogram.
      return std::int32_t(std::min(255.0, std::floor(std::max(dx, dy) / 229376.0)));
    };
    // New point sequences of the homogenized tracklogs.
    std::map<std::int32_t, std::vector<SavedPoint>> made;
    for (std::int32_t t : tracks) {
      if (t < 1 || t > T || count[size_t(t)] < 2) continue;
      const std::int32_t s = firstPoint[size_t(t)], e = s + count[size_t(t)] - 1;
      std::array<std::int32_t, 256> histogram{};
      for (std::int32_t h = s; h < e; ++h) histogram[size_t(classOf(h))] += 1;
      std::int32_t classes = 0, typical = 0;
      for (std::int32_t c = 0; c < 256; ++c) {
        if (histogram[size_t(c)] > 0) ++classes;
        // The typical class is the most frequent one; on a tie the strict comparison keeps the
        // lower class, that is the shorter segments.
        if (histogram[size_t(c)] > histogram[size_t(typical)]) typical = c;
      }
      // If all segments fall into one class, the tracklog is even already. It gets no entry in
      // made and is later copied unchanged.
      if (classes < 2) continue;
      std::vector<SavedPoint>& out = made[t];
      for (std::int32_t h = s; h <= e; ++h) {
        const size_t i = size_t(h);
        out.push_back({PointLat[i], PointLon[i], PointTime[i], t, PointAltitude[i], {}});
        if (h == e) break;
        const std::int32_t A = classOf(h);
        if (A <= typical) continue;
        // Number of parts for a segment above the typical class, rounded to the nearest whole.
        // With typical class 1, class 4 gives 5 / 2, rounded up to 3 parts and so two new points;
        // with typical class 5, class 6 gives 1 part and no new point.
        const std::int32_t m = std::int32_t(std::floor(double(A + 1) / (typical + 1) + 0.5));
        for (std::int32_t G = 1; G < m; ++G) {
          const double f = double(G) / m;
          // Position and altitude are interpolated, while the time is that of the segment's first
          // point.
          out.push_back({PointLat[i] + (PointLat[i + 1] - PointLat[i]) * f, PointLon[i] + (PointLon[i + 1] - PointLon[i]) * f,
                         PointTime[i], t, float(PointAltitude[i] + (PointAltitude[i + 1] - PointAltitude[i]) * f), {}});
        }
      }
    }
    if (!made.empty()) {
      // Rebuild the tracks in number order, each tracklog keeping its header and place.
      std::vector<SavedPoint> all;
      // Index of the first point of each homogenized tracklog in the new sequence, kept for the
      // selection.
      std::vector<std::int32_t> starts;
      for (std::int32_t t = 1; t <= T; ++t) {
        auto it = made.find(t);
        if (it != made.end()) {
          starts.push_back(std::int32_t(all.size()) + 1);
          all.insert(all.end(), it->second.begin(), it->second.end());
        } else if (firstPoint[size_t(t)] > 0) {
          for (std::int32_t p = firstPoint[size_t(t)]; p < firstPoint[size_t(t)] + count[size_t(t)]; ++p) {
            const size_t i = size_t(p);
            all.push_back({PointLat[i], PointLon[i], PointTime[i], t, PointAltitude[i], {}});
          }
        }
      }
      // The arrays may be overwritten only now, because the unchanged tracklogs were read from
      // them up to this point.
      Grow_Data_Arrays_To(WaypointCount, std::int32_t(all.size()));
      PointCount = std::int32_t(all.size());
      for (size_t k = 0; k < all.size(); ++k) {
        const size_t i = k + 1;
        PointLat[i] = all[k].lat, PointLon[i] = all[k].lon, PointTime[i] = all[k].time;
        PointAltitude[i] = all[k].altitude, PointOwner[i] = all[k].owner;
      }
      PointOwner[size_t(PointCount) + 1] = 0;
      ensureSize(SelectedPoints, PointCount);
      for (std::int32_t s : starts) SelectedPoints[size_t(++SelectedPointCount)] = s;
      DataModified = -1;
    }
  }
  // Runs after the block has put the routes back, and widens the selection from the start points
  // to their tracklogs.
  if (SelectedPointCount > 0) Extend_Selection_To_Tracks(false);
  busy(false);
  if (!drawing()) render::Map_View().Redraw(render::RedrawKind::Full);
}
