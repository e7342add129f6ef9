/*
 * Removes selected waypoints and selected track or route segments from the flat, 1-based arrays. A
 * segment is named by its end point: entry p stands for the line from p - 1 to p, and exists only
 * when both have the same owner. Delete_Selected settles what to delete through DialogText, takes
 * the undo snapshot before touching data, and then goes segment by segment from the back, after
 * DeletaTrack has dealt with the track segments when there are many. Track points come before
 * route points in the arrays, and RouteStops counts from the first route point, so each removal
 * has to keep points, owners, headers and stops in step.
 */
#include "editing/delete.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "core/data.h"
#include "core/dialog_slots.h"
#include "core/map_tools_state.h"
#include "core/program_state.h"
#include "core/undo.h"
#include "core/variables.h"
#include "core/long_operation.h"
#include "core/status_panels.h"
#include "core/main_window.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"
#include "platform/vb.h"
#include "render/render_state.h"
#include "render/surface.h"
#include "render/map_view.h"

std::int32_t BulkDeleteThreshold = 100;

namespace {

QString text(int n) { return std::size_t(n) < UIText.size() ? UIText[std::size_t(n)] : QString(); }

// Out-of-range indices read as owner 0, so deleteSegment can look at j - 2 and j + 1 without its
// own bounds checks at either end of the array.
std::int32_t owner(std::int32_t i) {
  return i >= 0 && std::size_t(i) < PointOwner.size() ? PointOwner[std::size_t(i)] : 0;
}

// The valid, distinct entries of a selection list, ascending.
std::vector<std::int32_t> cleanList(const std::vector<std::int32_t>& list, std::int32_t count, std::int32_t lo,
                                    std::int32_t hi) {
  // Example: entries 7, 3, 7, 0 with lo 2 and hi 10 come back as 3, 7.
  std::vector<std::int32_t> v;
  // Slot 0 is unused, so the last usable index is size - 1; an empty list gives -1 and the loop
  // does not run.
  const std::int32_t n = std::min<std::int32_t>(count, std::int32_t(list.size()) - 1);
  for (std::int32_t k = 1; k <= n; ++k)
    if (list[std::size_t(k)] >= lo && list[std::size_t(k)] <= hi) v.push_back(list[std::size_t(k)]);
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

// Writes v back as a 1-based list with slot 0 and one spare slot after the last entry. The vector
// never shrinks, so only count tells how many entries are valid.
void setSelection(std::vector<std::int32_t>& list, std::int32_t& count, const std::vector<std::int32_t>& v) {
  if (list.size() < v.size() + 2) list.resize(v.size() + 2);
  for (std::size_t k = 0; k < v.size(); ++k) list[k + 1] = v[k];
  count = std::int32_t(v.size());
}

// One point slot onto another (position, time, altitude, owner).
void movePoint(std::int32_t to, std::int32_t from) {
  const std::size_t t = std::size_t(to), f = std::size_t(from);
  PointLat[t] = PointLat[f];
  PointLon[t] = PointLon[f];
  PointTime[t] = PointTime[f];
  PointAltitude[t] = PointAltitude[f];
  PointOwner[t] = PointOwner[f];
}

// Removes n points from index first on; route records go with route points.
void removePoints(std::int32_t first, std::int32_t n) {
  // The number of track points and the kind of the first point are read before anything moves,
  // because the shift below overwrites the owners they depend on.
  const std::int32_t trackPoints = Track_Point_Count();
  const bool routePoints = owner(first) > RouteOwnerBase;
  // Copies upwards from the gap, so each source is read before it is overwritten. With 10 points,
  // first 4 and n 2, slots 4 to 8 take points 6 to 10, slots 9 and 10 lose their owner, and the
  // count becomes 8.
  for (std::int32_t i = first; i + n <= PointCount; ++i) movePoint(i, i + n);
  if (routePoints) {
    // RouteStops is indexed from the first route point: with 20 track points, point 23 has stop
    // record 3.
    const std::int32_t r0 = first - trackPoints;
    const std::int32_t last = PointCount - trackPoints;
    for (std::int32_t r = r0; r + n <= last; ++r)
      if (r >= 0 && std::size_t(r + n) < RouteStops.size()) RouteStops[std::size_t(r)] = RouteStops[std::size_t(r + n)];
    // The vacated tail records are reset, so a route point added there later does not inherit an
    // old stop.
    for (std::int32_t r = last - n + 1; r <= last; ++r)
      if (r >= 0 && std::size_t(r) < RouteStops.size()) RouteStops[std::size_t(r)] = RouteStopInfo{};
  }
  for (std::int32_t i = PointCount - n + 1; i <= PointCount; ++i)
    if (i >= 1) PointOwner[std::size_t(i)] = 0;
  PointCount -= n;
}

// One selected segment ending at j, by the owners around it.
void deleteSegment(std::int32_t j) {
  // Expects to be called for descending j: it moves or renumbers only points from j - 1 on, so
  // smaller entries of the list still name the same segments afterwards.
  if (j < 2 || j > PointCount) return;
  // The slot after the last point gets owner 0, so that D differs from C when j is the last point
  // and a stale owner cannot make the track seem to go on.
  PointOwner[std::size_t(PointCount) + 1] = 0;
  // A, B, C and D are the owners of j - 2, j - 1, j and j + 1. B equal to C makes it a segment; A
  // and D tell whether its track or route continues before and after it.
  const std::int32_t A = owner(j - 2), B = owner(j - 1), C = owner(j), D = owner(j + 1);
  if (B != C) return;  // no longer a segment
  const bool track = C < RouteOwnerBase;
  if (D != C && A != C) {
    // The only two points of their track or route.
    if (j == PointCount) {
      // At the end of the array no later owner needs renumbering; only a track has a header to
      // delete, as routes keep none here.
      if (track) {
        if (C >= 1 && C <= TrackCount) Delete_Track_Header(C, 0);
      }
      removePoints(j - 1, 2);
    } else if (!track) {
      removePoints(j - 1, 2);
      // After the removal slot j - 1 holds the first point that followed, so numbering closes up
      // from there. Losing route 2 turns route 3 into route 2, while track owners are left alone.
      for (std::int32_t i = j - 1; i <= PointCount; ++i)
        if (PointOwner[std::size_t(i)] > RouteOwnerBase) --PointOwner[std::size_t(i)];
    } else {
      if (C >= 1 && C <= TrackCount) Delete_Track_Header(C, 0);
      removePoints(j - 1, 2);
      // Later tracks move down one number to match the headers that Delete_Track_Header closed up;
      // route owners stay as they are.
      for (std::int32_t i = j - 1; i <= PointCount; ++i)
        if (PointOwner[std::size_t(i)] <= RouteOwnerBase) --PointOwner[std::size_t(i)];
    }
  } else if (A == C && D == C) {
    // A middle segment: the track or route is cut between j - 1 and j.
    if (track) {
      ++TrackCount;
      // The arrays must have room for the new number before the headers shift into it.
      if (TrackCount > TrackGrowBound) Grow_Track_Arrays();
      // Runs downwards so that no header is overwritten before it is copied. Cutting track 2 of 3
      // moves header 3 to 4, and header 3 then becomes a copy of header 2, so both halves keep
      // name, colour, style and display limit.
      for (std::int32_t h = TrackCount; h > C + 1; --h) {
        TrackName[std::size_t(h)] = TrackName[std::size_t(h) - 1];
        TrackColour[std::size_t(h)] = TrackColour[std::size_t(h) - 1];
        TrackStyle[std::size_t(h)] = TrackStyle[std::size_t(h) - 1];
        TrackDisplayLimit[std::size_t(h)] = TrackDisplayLimit[std::size_t(h) - 1];
      }
      TrackName[std::size_t(C) + 1] = TrackName[std::size_t(C)];
      TrackColour[std::size_t(C) + 1] = TrackColour[std::size_t(C)];
      TrackStyle[std::size_t(C) + 1] = TrackStyle[std::size_t(C)];
      TrackDisplayLimit[std::size_t(C) + 1] = TrackDisplayLimit[std::size_t(C)];
      // The second half and all later tracks go up one number, matching the shifted headers; route
      // owners are skipped.
      for (std::int32_t i = j; i <= PointCount; ++i)
        if (PointOwner[std::size_t(i)] < RouteOwnerBase) ++PointOwner[std::size_t(i)];
    } else {
      // No test is needed here: everything after a route point is a route point too, and routes
      // have no headers to shift.
      for (std::int32_t i = j; i <= PointCount; ++i) ++PointOwner[std::size_t(i)];
    }
  } else if (D == C) {
    removePoints(j - 1, 1);  // the first segment: its first point goes
  } else {
    removePoints(j, 1);  // the last segment: its last point goes
  }
}

void clearHeaders(std::int32_t from) {
  for (std::int32_t h = from; h <= TrackCount; ++h) TrackName[std::size_t(h)].clear();
}

}  // namespace

// Rebuilds the track part of the arrays in one forward pass, instead of shifting the whole tail
// once for each segment. Headers are handed out afresh from number 1, one for each surviving
// piece, with the old track's properties.
void DeletaTrack() {
  const std::int32_t n = PointCount;
  if (n < 2) return;
  PointOwner[std::size_t(n) + 1] = 0;
  std::vector<std::int32_t> all = cleanList(SelectedPoints, SelectedPointCount, 2, n);
  // Two slots more than there are points, so the look at gone[k + 1] stays inside the vector.
  std::vector<std::uint8_t> gone(std::size_t(n) + 2, 0);  // segment ending at p removed
  std::vector<std::int32_t> routeSel;
  for (std::int32_t p : all) {
    // An entry whose two points have different owners joins no track and is ignored.
    if (owner(p - 1) != owner(p)) continue;
    if (owner(p) < RouteOwnerBase) gone[std::size_t(p)] = 1;
    else routeSel.push_back(p);
  }
  // The old headers by old number.
  const std::int32_t oldTracks = TrackCount;
  // The old headers are copied first, because new ones are written into the same arrays from
  // number 1. Once a track has been split, writing in place would overwrite headers still to be
  // read.
  std::vector<QString> name(TrackName.begin(), TrackName.begin() + std::min<std::size_t>(TrackName.size(), std::size_t(oldTracks) + 1));
  std::vector<std::int32_t> colour(TrackColour.begin(), TrackColour.begin() + std::min<std::size_t>(TrackColour.size(), std::size_t(oldTracks) + 1));
  std::vector<std::int16_t> style(TrackStyle.begin(), TrackStyle.begin() + std::min<std::size_t>(TrackStyle.size(), std::size_t(oldTracks) + 1));
  std::vector<float> limit(TrackDisplayLimit.begin(), TrackDisplayLimit.begin() + std::min<std::size_t>(TrackDisplayLimit.size(), std::size_t(oldTracks) + 1));
  // Appends a header and returns its number, taken from TrackCount after the call; an old number
  // without a header keeps what Add_Track_Header gave it.
  auto header = [&](std::int32_t old) {
    std::int32_t at = 0;
    Add_Track_Header(at);
    at = TrackCount;
    if (old >= 1 && old <= oldTracks) {
      TrackName[std::size_t(at)] = name[std::size_t(old)];
      TrackColour[std::size_t(at)] = colour[std::size_t(old)];
      TrackStyle[std::size_t(at)] = style[std::size_t(old)];
      TrackDisplayLimit[std::size_t(at)] = limit[std::size_t(old)];
    }
    return at;
  };
  // Has to be read before the points and their owners are rewritten.
  const std::int32_t trackPoints = Track_Point_Count();
  for (std::int32_t h = 1; h <= TrackCount; ++h) TrackName[std::size_t(h)].clear();
  TrackCount = 0;
  // w never passes the point being read, since at most one point is written for each one read, so
  // compacting in place loses nothing.
  std::int32_t w = 0;  // last written slot
  std::int32_t i = 1;
  while (i <= trackPoints) {
    const std::int32_t o = owner(i);
    std::int32_t last = i;
    while (last < trackPoints && owner(last + 1) == o) ++last;
    // Pieces: runs of points joined by segments that stay.
    std::int32_t number = 0;
    // A point survives if a segment on either side of it stays. In a track of points 1 to 5 with
    // segments 3 and 4 gone, 1 and 2 form one piece, 3 is dropped, and 4 and 5 form the next.
    for (std::int32_t k = i; k <= last; ++k) {
      const bool before = k > i && !gone[std::size_t(k)];
      const bool after = k < last && !gone[std::size_t(k) + 1];
      const bool alone = i == last;  // a single-point track without segments stays
      if (!before && !after && !alone) continue;
      // No staying segment behind the point means it opens a piece and needs a new header; the
      // points after it reuse that number.
      if (!before) number = header(o);  // a piece starts here
      ++w;
      movePoint(w, k);
      PointOwner[std::size_t(w)] = number;
    }
    i = last + 1;
  }
  const std::int32_t removed = trackPoints - w;
  // Route points slide down behind the last track point with their owners unchanged. RouteStops
  // needs no shift, as it counts from the first route point.
  for (std::int32_t k = trackPoints + 1; k <= n; ++k) movePoint(k - removed, k);
  for (std::int32_t k = n - removed + 1; k <= n; ++k) PointOwner[std::size_t(k)] = 0;
  PointCount = n - removed;
  // The route segments still to be deleted move down by the same amount, so the caller can go on
  // with them.
  for (std::int32_t& p : routeSel) p -= removed;
  setSelection(SelectedPoints, SelectedPointCount, routeSel);
}

void Delete_Selected(bool takeUndo, bool interactive) {
  if (SelectedPointCount > 0 && SelectedWaypointCount > 0) {
    if (AskBeforeDelete) {
      deletebox box(QApplication::activeWindow());
      // Preset to 0 so that a dialog closed without a choice deletes nothing.
      DialogText = QStringLiteral("0");
      Current_Dialogs().Modal_Window(box);
    } else {
      DialogText = QStringLiteral("3");
    }
  } else if (SelectedPointCount > 0) {
    DialogText = QStringLiteral("2");
  } else if (SelectedWaypointCount > 0) {
    DialogText = QStringLiteral("1");
  }
  if (interactive) render::Map_View().Set_Pointer(render::Pointer::Hourglass);
  if (DialogText == QLatin1String("3")) UndoState = 4;
  // The choice as a number: 1 waypoints, 2 tracks and routes, 3 both; 0 enters neither branch but
  // still reaches the closing steps.
  const int N = int(vb::Val(DialogText));
  std::int32_t removedPoints = 0;
  if (N == 2 || N == 3) {
    TrackListChanged = -1;
    DataModified = -1;
    std::vector<std::int32_t> list = cleanList(SelectedPoints, SelectedPointCount, 2, PointCount);
    const std::int32_t before = PointCount;
    // P points in T tracks have P - T segments, so 10 points in 2 tracks need 8 entries. The owner
    // of the last point rules out routes, and everything can then be dropped without moving a
    // point.
    bool allTracks = !list.empty() && list.front() == 2 && list.back() == PointCount &&
                     std::int32_t(list.size()) == PointCount - TrackCount &&
                     (PointCount < 1 || PointOwner[std::size_t(PointCount)] < RouteOwnerBase);
    if (allTracks) {
      if (takeUndo) Save_Track_Undo(5, 1, PointCount);
      for (std::int32_t i = 1; i <= PointCount; ++i) PointOwner[std::size_t(i)] = 0;
      PointCount = 0;
      clearHeaders(1);
      TrackCount = 0;
    } else if (!list.empty()) {
      if (interactive) {
        Status_Panels().Set_Panel_Text(2, text(289) + QStringLiteral("..."));
        Status_Panels().Set_Panel_Picture(2, 1102);
      }
      // Nothing before the first selected segment's start point changes, so the snapshot begins
      // there. It must be taken before the first deletion.
      if (takeUndo) Save_Track_Undo(4, list.front() - 1, PointCount);
      // DeletaTrack works from the global selection, not from this local list.
      setSelection(SelectedPoints, SelectedPointCount, list);
      std::int32_t trackSegments = 0;
      for (std::int32_t p : list)
        if (owner(p) < RouteOwnerBase) ++trackSegments;
      // Strictly above: with the default of 100, the bulk pass starts at 101 entries. It handles
      // track segments only, so a selection of nothing but route segments skips it.
      if (std::int32_t(list.size()) > BulkDeleteThreshold && trackSegments > 0) {
        DeletaTrack();
        // The bulk pass moved points and left only route segments selected, so the old indices are
        // void and the list is read again.
        list = cleanList(SelectedPoints, SelectedPointCount, 2, PointCount);
      }
      // From the back, so that each deletion leaves the indices still to come valid.
      for (auto it = list.rbegin(); it != list.rend(); ++it) deleteSegment(*it);
      HitSegment = {};
    }
    removedPoints = before - PointCount;
  }
  if (N == 1 || N == 3) {
    WaypointListChanged = -1;
    DataModified = -1;
    std::vector<std::int32_t> list = cleanList(SelectedWaypoints, SelectedWaypointCount, 1, WaypointCount);
    if (!list.empty() && std::int32_t(list.size()) == WaypointCount) {
      if (takeUndo) Save_Waypoint_Undo(4, 1, WaypointCount);
      WaypointCount = 0;
    } else if (!list.empty()) {
      if (interactive) {
        Status_Panels().Set_Panel_Text(2, text(290) + QStringLiteral("..."));
        Status_Panels().Set_Panel_Picture(2, 1102);
      }
      // Stored before the snapshot, so that the count passed to it covers valid, distinct entries
      // only.
      setSelection(SelectedWaypoints, SelectedWaypointCount, list);
      if (takeUndo) Save_Waypoint_Undo(1, 1, SelectedWaypointCount);
      // Each hole is filled with the last waypoint, so the order of the rest may change. Going
      // downwards, the last one is never still waiting for deletion: with 5 waypoints and 2 and 5
      // selected, 5 is dropped, then 4 moves into slot 2, leaving 3.
      for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const std::size_t d = std::size_t(*it), l = std::size_t(WaypointCount);
        if (d != l) {
          WaypointLat[d] = WaypointLat[l];
          WaypointLon[d] = WaypointLon[l];
          WaypointName[d] = WaypointName[l];
          WaypointComment[d] = WaypointComment[l];
          WaypointTime[d] = WaypointTime[l];
          WaypointIcon[d] = WaypointIcon[l];
          WaypointStyleIndex[d] = WaypointStyleIndex[l];
          WaypointTextAngle[d] = WaypointTextAngle[l];
          WaypointAltitude[d] = WaypointAltitude[l];
        }
        --WaypointCount;
      }
    }
    // The snap target may have been one of the deleted waypoints.
    SnapLat = SnapLon = 0;
    UnderKind = SnapKind::Free;
  }
  // Closing.
  DialogText = QStringLiteral("0");
  SelectedPointCount = 0;
  SelectedWaypointCount = 0;
  // A lone point left by this delete is no track: it goes with its header.
  if (removedPoints > 0 && PointCount < 2) {
    for (std::int32_t i = 1; i <= PointCount; ++i) PointOwner[std::size_t(i)] = 0;
    PointCount = 0;
    clearHeaders(1);
    TrackCount = 0;
  }
  // Restores the ownerless slot after the last point.
  if (PointCount >= 0 && std::size_t(PointCount) + 1 < PointOwner.size()) PointOwner[std::size_t(PointCount) + 1] = 0;
  if (WaypointCount < 0) WaypointCount = 0;
  WptUnder = 0;
  SegmentUnder = 0;
  MapElemUnder = 0;
  if (interactive) {
    if (CachedMetafile) {
      render::Delete_Metafile(CachedMetafile);
      // Zeroed so that the released metafile is not deleted a second time.
      CachedMetafile = 0;
    }
    render::Map_View().Redraw(render::RedrawKind::Full);
    render::Map_View().Restore_Pointer();
  }
}

void del_Click() {
  if (!Long_Operation().Commands_Enabled()) return;
  Main_Window().Close_Search_Combos();
  Delete_Selected(true, true);
}

void mnuundo_Click() {
  if (!Long_Operation().Commands_Enabled() || MouseIsDown) return;
  render::Map_View().Set_Pointer(render::Pointer::Hourglass);
  Undo_Last_Edit();
  // Undo may change the lists, so remembered indices could name another item or none; they are
  // dropped before the redraw.
  WptUnder = SegmentUnder = PointUnder = MapElemUnder = 0;
  SnapLat = SnapLon = 0;
  UnderKind = SnapKind::Free;
  render::Map_View().Redraw(render::RedrawKind::Full);
  render::Map_View().Restore_Pointer();
}

deletebox::deletebox(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setObjectName(QStringLiteral("deletebox"));
  setWindowTitle(QStringLiteral("GPS Quillorant"));
  setModal(true);
  auto* column = new QVBoxLayout(this);
  Label1 = new QLabel(text(557).isEmpty() ? QStringLiteral("Choose the option to delete") : text(557), this);
  Label1->setAlignment(Qt::AlignCenter);
  QFont f = Label1->font();
  f.setBold(true);
  f.setPointSizeF(9.75);
  Label1->setFont(f);
  column->addWidget(Label1);
  auto* row = new QHBoxLayout;
  column->addLayout(row);
  // Every button, cancel included, stores its choice and then accepts. Accepting does not emit
  // rejected, so the stored value survives the handler that writes 0.
  auto button = [this, row](const QString& caption, const char* name, const char* choice) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    row->addWidget(b);
    // Kept as a QString and captured by value, because the click comes after the constructor has
    // returned.
    const QString value = QString::fromLatin1(choice);
    connect(b, &QPushButton::clicked, this, [this, value] {
      DialogText = value;
      accept();
    });
    return b;
  };
  teclaw = button(text(11), "teclaw", "1");
  teclat = button(text(334) + QLatin1Char('/') + text(8), "teclat", "2");
  teclaa = button(text(558), "teclaa", "3");
  teclac = button(text(23), "teclac", "0");
  teclaa->setDefault(true);
  // Esc or the window's close button ends in rejected and counts as cancel.
  connect(this, &QDialog::rejected, this, [] { DialogText = QStringLiteral("0"); });
}
