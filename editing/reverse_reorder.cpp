#include "editing/reverse_reorder.h"

#include <QVariantList>
#include <algorithm>
#include <vector>

#include "core/data.h"
#include "core/program_state.h"
#include "core/trackops.h"
#include "core/undo.h"
#include "core/long_operation.h"
#include "editing/editing_window.h"
#include "lang/messages.h"
#include "render/map_view.h"

namespace {

std::int32_t ownerAt(std::int32_t i) {
  return i >= 0 && i <= PointCount && size_t(i) < PointOwner.size() ? PointOwner[size_t(i)] : 0;
}

// One entry per distinct tracklog or route the list touches: an entry counts when it ends
// its run of equal owners and no earlier representative has its owner. Entries outside the
// points are skipped, so a stale list can never index past PointCount.
std::vector<std::int32_t> representatives(const std::vector<std::int32_t>& list) {
  std::vector<std::int32_t> reps, owners;
  for (size_t k = 0; k < list.size(); ++k) {
    const std::int32_t p = list[k];
    if (p < 1 || p > PointCount) continue;
    const std::int32_t o = ownerAt(p);
    const std::int32_t next = k + 1 < list.size() ? ownerAt(list[k + 1]) : 0;
    if (next == o) continue;
    if (std::find(owners.begin(), owners.end(), o) != owners.end()) continue;
    owners.push_back(o);
    reps.push_back(p);
  }
  return reps;
}

std::vector<std::int32_t> selectionList() {
  std::vector<std::int32_t> list;
  const std::int32_t n = std::clamp<std::int32_t>(SelectedPointCount, 0, std::int32_t(SelectedPoints.size()) - 1);
  for (std::int32_t k = 1; k <= n; ++k) list.push_back(SelectedPoints[size_t(k)]);
  return list;
}

std::int32_t firstOf(std::int32_t i) {
  while (i > 1 && ownerAt(i - 1) == ownerAt(i)) --i;
  return i;
}
std::int32_t lastOf(std::int32_t i) {
  while (i < PointCount && ownerAt(i + 1) == ownerAt(i)) ++i;
  return i;
}

void busy(bool on) { Long_Operation().Set_Busy(on); }
void finish() {
  busy(false);
  render::Map_View().Restore_Pointer();
  render::Map_View().Redraw(render::RedrawKind::Full);
}

void closeEnds() {
  if (PointOwner.size() > size_t(PointCount) + 1) {
    PointOwner[0] = 0;
    PointOwner[size_t(PointCount) + 1] = 0;
  }
}

}  // namespace

void Reverse_Tracks() {
  if (SelectedPointCount <= 0) {
    Show_Message(5, QString());
    return;
  }
  closeEnds();
  Save_Track_Undo(4, 1, PointCount);
  busy(true);
  // The selection list itself stays as it was: the same indices, now mirrored places.
  for (std::int32_t p : representatives(selectionList())) Reverse_Track(p);
  DataModified = -1;
  finish();
}

void Reorder_Selected_Tracks(bool toFront) {
  closeEnds();
  std::vector<std::int32_t> list;
  for (std::int32_t p : selectionList())
    if (p >= 1 && p <= PointCount && ownerAt(p) > 0 && ownerAt(p) < RouteOwnerBase) list.push_back(p);
  if (list.empty()) {
    Show_Message(41, QString());
    return;
  }
  busy(true);
  std::vector<std::int32_t> starts;
  for (std::int32_t p : representatives(list)) starts.push_back(firstOf(p));
  Save_Track_Undo(4, 1, PointCount);
  std::sort(starts.begin(), starts.end());

  // Each move shifts only the points on the side away from the tracklogs still to move,
  // so the starts found above stay valid.
  if (toFront) {
    std::int32_t target = Track_Point_Count() + 1;
    for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
      const std::int32_t length = lastOf(*it) - *it + 1;
      std::int32_t first = *it;
      Move_Track(first, target, false);
      target -= length;
    }
  } else {
    std::int32_t target = 1;
    for (std::int32_t s : starts) {
      const std::int32_t length = lastOf(s) - s + 1;
      std::int32_t first = s;
      Move_Track(first, target, false);
      target += length;
    }
  }
  DataModified = -1;
  SelectedPointCount = 0;
  SelectedWaypointCount = 0;
  finish();
}

void Sort_Route_Blocks() {
  const std::int32_t trackPoints = Track_Point_Count();
  if (trackPoints >= PointCount) return;
  closeEnds();
  auto blockEnd = [](std::int32_t s) {  // one past the block starting at s
    std::int32_t e = s;
    while (e <= PointCount && ownerAt(e) == ownerAt(s)) ++e;
    return e;
  };
  // Moves the block [q, q + length) in front of position c, turned end for end.
  auto moveInFront = [&](std::int32_t c, std::int32_t q, std::int32_t length) {
    auto apply = [&](auto& v, std::int32_t offset) {
      const std::int64_t a = std::int64_t(c) - offset, b = std::int64_t(q) - offset, e = b + length;
      if (a < 0 || e > std::int64_t(v.size())) return;
      std::rotate(v.begin() + a, v.begin() + b, v.begin() + e);
      std::reverse(v.begin() + a, v.begin() + a + length);
    };
    apply(PointLat, 0);
    apply(PointLon, 0);
    apply(PointOwner, 0);
    apply(PointTime, 0);
    apply(PointAltitude, 0);
    apply(RouteStops, trackPoints);
  };
  std::int32_t cur = trackPoints + 1;
  while (cur <= PointCount) {
    std::int32_t q = blockEnd(cur);
    if (q > PointCount) break;
    while (q <= PointCount) {
      const std::int32_t next = blockEnd(q);
      const std::int32_t length = next - q;
      if (ownerAt(q) <= ownerAt(cur)) moveInFront(cur, q, length);
      q = next;
    }
    cur = blockEnd(cur);
  }
  closeEnds();
}
