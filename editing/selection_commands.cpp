/*
 * Fills and uses the lists of selected waypoints and points, which keep their entries from slot 1
 * and their length in a separate count. Commands that need input load the shared Dialog variables
 * with marker values, open a dialog and read the same variables back; some values mean cancel,
 * others mean that a field stays as it is. A point entry stands for the segment ending at that
 * point, so the code that builds point lists here skips the first point of a track or route. Edits
 * to styles save undo before writing and set DataModified when a value differs.
 */
#include "editing/selection_commands.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/data.h"
#include "core/dialog_slots.h"
#include "core/extents.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/undo.h"
#include "core/variables.h"
#include "core/long_operation.h"
#include "core/main_window.h"
#include "editing/editing_window.h"
#include "editing/trackprop.h"
#include "lang/messages.h"
#include "platform/vb.h"
#include "render/map_view.h"

namespace {

// Room for slot 0, which holds no entry, for 1..count and for one spare slot. The list is not
// shortened, so old entries may remain past the end and the count alone tells where a selection
// stops.
void ensureSize(std::vector<std::int32_t>& list, std::int32_t count) {
  if (list.size() < size_t(count) + 2) list.resize(size_t(count) + 2);
}

// The selected entries of 1..n moved in front by one swapping pass; the rest, in the
// order the pass leaves them, is the inverted selection.
std::vector<std::int32_t> invertedOrder(std::int32_t n, const std::vector<std::int32_t>& selected, std::int32_t count) {
  // With n = 5 and 2 and 4 selected, t becomes 1, -2, 3, -4, 5; the swaps turn it into -2, -4, 3,
  // 1, 5 and the result is 3, 1, 5. Callers must not expect ascending order.
  std::vector<std::int32_t> t(size_t(n) + 1);
  for (std::int32_t i = 1; i <= n; ++i) t[size_t(i)] = i;
  for (std::int32_t k = 1; k <= count && size_t(k) < selected.size(); ++k) {
    const std::int32_t s = selected[size_t(k)];
    // The sign is the mark. Indices outside 1..n are skipped, and an index listed twice is still
    // marked once.
    if (s >= 1 && s <= n && t[size_t(s)] > 0) t[size_t(s)] = -s;
  }
  std::int32_t m = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    if (t[size_t(i)] < 0) {
      std::swap(t[size_t(i)], t[size_t(m + 1)]);
      ++m;
    }
  }
  return std::vector<std::int32_t>(t.begin() + m + 1, t.end());
}

void clearSlots() {
  DialogReal = {0, 0};
  DialogName.clear();
  DialogStyle = 0;
  DialogComment.clear();
  DialogValue2 = 0;
  DialogText.clear();
  DialogValue = 0;
  DialogAltitude = 0;
  DialogIndex = 0;
}

// Starting values for the waypoint dialog. 99998 in DialogValue2 and 99999 in DialogText are the
// values that Change_Selected_Waypoints later reads as "keep the symbol" and "keep the angle".
void prepareSlots(std::uint8_t mode) {
  DialogReal = {0, 0};
  DialogName.clear();
  DialogStyle = 3;
  DialogComment.clear();
  DialogValue2 = 99998;
  DialogText = QStringLiteral("99999");
  DialogValue = 0;
  DialogAltitude = 0;
  DialogIndex = 0;
  DialogMode = mode;
}

// Checks the count and the real size of the table, so markers such as 9999 or an index of 0 are
// not used as a subscript. Callers fall back to style 3.
bool validStyle(std::int32_t n) { return n >= 1 && n <= WaypointStyleCount && size_t(n) < WaypointStyles.size(); }

bool drawing() { return Long_Operation().Drawing_In_Progress(); }

}  // namespace

void Invert_Selection() {
  if (WaypointCount > 0 && ShowWaypoints) {
    std::vector<std::int32_t> rest = invertedOrder(WaypointCount, SelectedWaypoints, SelectedWaypointCount);
    ensureSize(SelectedWaypoints, std::int32_t(rest.size()));
    std::copy(rest.begin(), rest.end(), SelectedWaypoints.begin() + 1);
    SelectedWaypointCount = std::int32_t(rest.size());
  }
  if (PointCount >= 1 && (ShowTracks || ShowRoutes)) {
    std::vector<std::int32_t> rest = invertedOrder(PointCount, SelectedPoints, SelectedPointCount);
    std::int32_t kept = 0;
    for (std::int32_t p : rest) {
      const std::int32_t owner = PointOwner[size_t(p)];
      // The first point of a track or route has no segment before it and is dropped. The test for
      // p < 2 also keeps p - 1 from reaching slot 0.
      if (p < 2 || owner != PointOwner[size_t(p - 1)]) continue;
      if (owner > RouteOwnerBase ? !ShowRoutes : !ShowTracks) continue;
      // Compacts the vector while it is being read; kept cannot pass the read position, so no
      // unread entry is overwritten.
      rest[size_t(kept++)] = p;
    }
    ensureSize(SelectedPoints, kept);
    std::copy(rest.begin(), rest.begin() + kept, SelectedPoints.begin() + 1);
    SelectedPointCount = kept;
  }
}

void Change_Selected_Waypoints() {
  if (SelectedWaypointCount < 1) {
    Show_Message(5, QString());
    return;
  }
  prepareSlots(3);
  Editing_Window().Open_Waypoint_Dialog(1);
  // 99999 is the cancel value. The redraw and the clearing of the slots below run in both cases.
  if (DialogValue2 != 99999) {
    Save_Waypoint_Undo(2, 1, SelectedWaypointCount);
    const double angle = vb::Val(DialogText);
    bool changed = false;
    for (std::int32_t k = 1; k <= SelectedWaypointCount; ++k) {
      const std::int32_t w = SelectedWaypoints[size_t(k)];
      if (w < 1 || w > WaypointCount) continue;
      const std::int16_t indexBefore = WaypointStyleIndex[size_t(w)], angleBefore = WaypointTextAngle[size_t(w)],
                         iconBefore = WaypointIcon[size_t(w)];
      std::int16_t& index = WaypointStyleIndex[size_t(w)];
      // Taken before index changes, because the display limit to be kept is that of the style the
      // waypoint had on entry.
      const std::int16_t own = validStyle(index) ? index : 3;
      if (DialogStyle != 9999) {
        // Works on a copy so that the shared table entry, which other waypoints may use, is not
        // altered. For a waypoint of style 4, with style 7 chosen and the limit left at 9999, the
        // copy is style 7 with the limit of style 4.
        WaypointStyle copy = WaypointStyles[size_t(validStyle(DialogStyle) ? DialogStyle : 3)];
        if (DialogValue == 9999 && validStyle(own)) copy.DisplayLimit = WaypointStyles[size_t(own)].DisplayLimit;
        const std::int16_t n = Add_Text_Style(copy, false);
        if (n > 0) index = n;
      }
      if (DialogValue != 9999) {
        // index may just have been replaced above, so a new limit is put on top of the new style.
        // Swapping the two steps would lose this limit when both are chosen.
        WaypointStyle copy = WaypointStyles[size_t(validStyle(index) ? index : 3)];
        copy.DisplayLimit = WaypointStyles[size_t(validStyle(DialogValue) ? DialogValue : 3)].DisplayLimit;
        const std::int16_t n = Add_Text_Style(copy, false);
        if (n > 0) index = n;
      }
      std::int16_t a = 0;
      // The angle is stored when it is not the 99999 marker and vb::CInt reports that the
      // conversion worked.
      if (angle != 99999 && vb::CInt(angle, a)) WaypointTextAngle[size_t(w)] = a;
      if (DialogValue2 != 99998 && DialogValue2 >= 1 && DialogValue2 <= 32767)
        WaypointIcon[size_t(w)] = std::int16_t(DialogValue2);
      changed = changed || index != indexBefore || WaypointTextAngle[size_t(w)] != angleBefore ||
                WaypointIcon[size_t(w)] != iconBefore;
    }
    // OK with the values as they were is no change to save.
    if (changed) DataModified = -1;
  }
  render::Map_View().Redraw(render::RedrawKind::Full);
  clearSlots();
}

void Select_Waypoints_By_Symbol() {
  if (WaypointCount <= 0 || !ShowWaypoints) return;
  // Emptied before the dialog opens, so a cancel also leaves no waypoint selected.
  SelectedWaypointCount = 0;
  prepareSlots(2);
  Editing_Window().Open_Waypoint_Dialog(2);
  if (DialogValue2 == 99999) return;
  ensureSize(SelectedWaypoints, WaypointCount);
  std::int32_t n = 0;
  for (std::int32_t i = 1; i <= WaypointCount; ++i)
    if (WaypointIcon[size_t(i)] == DialogValue2) SelectedWaypoints[size_t(++n)] = i;
  SelectedWaypointCount = n;
  if (n > 0) Mostra_Marcados();
}

void Select_Tracks_By_Style() {
  // Track points come before route points, so a route owner at point 1 means that there is no
  // tracklog to search.
  if (PointCount <= 0 || !ShowTracks || PointOwner[1] >= RouteOwnerBase) return;
  const std::int32_t keptColour = DefaultTrackColor;
  const std::int16_t keptStyle = DefaultTrackStyle;
  // The track of the first selected point supplies the values to start from; a route or an invalid
  // owner falls back to track 1.
  std::int32_t reference = SelectedPointCount > 0 ? PointOwner[size_t(SelectedPoints[1])] : 1;
  if (reference < 1 || reference > TrackCount) reference = 1;
  const std::int32_t refColour = TrackCount >= 1 ? TrackColour[size_t(reference)] : 0;
  const std::int16_t refStyle = TrackCount >= 1 ? TrackStyle[size_t(reference)] : 1;
  // The defaults are borrowed while the dialog is open and put back at the end, on cancel as well.
  // An early return added between these places would leave them changed.
  DefaultTrackColor = refColour;
  DefaultTrackStyle = refStyle;
  DialogText.clear();
  DialogValue2 = 9999;
  DialogValue = -9999;
  DialogStyle = 0;
  Show_Track_Properties(Main_Window().Owner());
  if (DialogValue2 != 9999) {
    // -9999 means that the field was not chosen, and the value of the reference track is used for
    // the comparison.
    const std::int32_t colour = DialogValue != -9999 ? DialogValue : refColour;
    const std::int32_t style = DialogValue2 != -9999 ? DialogValue2 : refStyle;
    ensureSize(SelectedPoints, PointCount);
    std::int32_t n = 0;
    for (std::int32_t i = 1; i <= PointCount; ++i) {
      const std::int32_t o = PointOwner[size_t(i)];
      if (o >= RouteOwnerBase) break;
      // Skips the point where a track starts: a matching track on points 11..15 adds 12, 13, 14
      // and 15.
      if (o < 1 || o > TrackCount || PointOwner[size_t(i - 1)] != o) continue;
      if (TrackStyle[size_t(o)] == style && TrackColour[size_t(o)] == colour) SelectedPoints[size_t(++n)] = i;
    }
    SelectedPointCount = n;
    if (!drawing()) render::Map_View().Redraw(render::RedrawKind::Full);
  }
  DefaultTrackColor = keptColour;
  DefaultTrackStyle = keptStyle;
}

void Change_Track_Style() {
  LongOperation& window = Long_Operation();
  window.Set_Busy(true);
  // The global list is overwritten with a shorter one below, so slot 0 and the entries are copied
  // here and written back at the end, also when no track point was found.
  const std::vector<std::int32_t> kept(SelectedPoints.begin(),
                                       SelectedPoints.begin() + std::min<size_t>(SelectedPoints.size(), size_t(SelectedPointCount) + 1));
  const std::int32_t keptCount = SelectedPointCount;
  // Track points of the selection, in list order.
  std::vector<std::int32_t> points;
  for (std::int32_t k = 1; k <= keptCount && size_t(k) < kept.size(); ++k) {
    const std::int32_t p = kept[size_t(k)];
    if (p < 1 || p > PointCount) continue;
    const std::int32_t o = PointOwner[size_t(p)];
    if (o >= 1 && o < RouteOwnerBase && o <= TrackCount) points.push_back(p);
  }
  if (points.empty()) {
    Show_Message(41, QString());
  } else {
    // One point per tracklog: the last of each run of equal owners, each tracklog once.
    std::vector<std::int32_t> reduced;
    auto ownerOf = [](std::int32_t p) { return PointOwner[size_t(p)]; };
    // With owners in ascending order each track forms a single run and no search for repeats is
    // needed. For owners 2, 2, 1, 2 the search drops the last entry, because track 2 is already
    // represented.
    bool ascending = true;
    for (size_t i = 1; i < points.size(); ++i)
      if (ownerOf(points[i]) < ownerOf(points[i - 1])) ascending = false;
    for (size_t i = 0; i < points.size(); ++i) {
      const bool runEnd = i + 1 == points.size() || ownerOf(points[i + 1]) != ownerOf(points[i]);
      if (!runEnd) continue;
      if (!ascending && std::any_of(reduced.begin(), reduced.end(),
                                    [&](std::int32_t q) { return ownerOf(q) == ownerOf(points[i]); }))
        continue;
      reduced.push_back(points[i]);
    }
    // The undo call below is given this reduced count, so the list must hold one entry per
    // tracklog by then.
    ensureSize(SelectedPoints, std::int32_t(reduced.size()));
    for (size_t i = 0; i < reduced.size(); ++i) SelectedPoints[i + 1] = reduced[i];
    SelectedPointCount = std::int32_t(reduced.size());

    const std::int32_t t1 = ownerOf(reduced[0]);
    DialogText = TrackName[size_t(t1)];
    DialogValue2 = TrackStyle[size_t(t1)];
    DialogValue = TrackColour[size_t(t1)];
    DialogAltitude = TrackDisplayLimit[size_t(t1)];
    // A field that differs among the tracks gets a marker, -9999 or an empty name. Colours 255 and
    // 0 give DialogValue = -9999, and if it comes back so, both tracks keep their colours.
    for (size_t i = 1; i < reduced.size(); ++i) {
      const std::int32_t t = ownerOf(reduced[i]);
      if (TrackColour[size_t(t)] != TrackColour[size_t(t1)]) DialogValue = -9999;
      if (TrackStyle[size_t(t)] != TrackStyle[size_t(t1)]) DialogValue2 = -9999;
      if (TrackName[size_t(t)] != TrackName[size_t(t1)]) DialogText.clear();
      if (TrackDisplayLimit[size_t(t)] != TrackDisplayLimit[size_t(t1)]) DialogAltitude = -9999;
    }
    const QString common = DialogText;
    DialogText.clear();
    DialogStyle = 1;
    // Busy state is lifted while the dialog waits for input and set again for the edits.
    window.Set_Busy(false);
    Show_Track_Properties(Main_Window().Owner());
    window.Set_Busy(true);
    if (DialogValue2 != 9999) {
      Save_Track_Undo(2, SelectedPointCount, SelectedPointCount);
      QString name = DialogText;
      while (name.startsWith(u' ')) name.remove(0, 1);
      bool changed = false;
      // Writes a differing value and records that it did, so DataModified reflects real changes.
      auto put = [&changed](auto& field, const auto& value) {
        if (field == value) return;
        field = value;
        changed = true;
      };
      for (const std::int32_t p : reduced) {
        const std::int32_t t = ownerOf(p);
        if (DialogValue2 != -9999 && DialogValue2 >= 0 && DialogValue2 <= 32) put(TrackStyle[size_t(t)], std::int16_t(DialogValue2));
        if (DialogValue != -9999) put(TrackColour[size_t(t)], DialogValue);
        // An empty text or the name the tracks already share leaves the names alone; otherwise the
        // text is stored without its leading spaces.
        if (!DialogText.isEmpty() && DialogText != common) put(TrackName[size_t(t)], name);
        if (DialogAltitude != -9999) put(TrackDisplayLimit[size_t(t)], DialogAltitude);
      }
      // OK with the values as they were is no change to save.
      if (changed) DataModified = -1;
    }
  }
  // The selection as it was, route points included.
  ensureSize(SelectedPoints, keptCount);
  for (std::int32_t k = 1; k <= keptCount && size_t(k) < kept.size(); ++k) SelectedPoints[size_t(k)] = kept[size_t(k)];
  SelectedPointCount = keptCount;
  window.Set_Busy(false);
  render::Map_View().Restore_Pointer();
  render::Map_View().Redraw(render::RedrawKind::Full);
}

void Mostra_Marcados() {
  const bool waypoints = ShowWaypoints && WaypointCount > 0;
  const bool points = (ShowTracks || ShowRoutes) && PointCount > 0;
  // Extent of the data; waypoints without a position do not count.
  float eN = 0, eS = 0, eE = 0, eW = 0;
  bool started = false;
  auto extend = [&](double lat, double lon, float& n, float& s, float& e, float& w, bool& first) {
    const float la = float(lat), lo = float(lon);
    // The first position replaces the starting values instead of being compared with them.
    // Otherwise the zeros, or the old view limits, would count as part of the extent.
    if (!first) {
      n = s = la;
      e = w = lo;
      first = true;
      return;
    }
    n = std::max(n, la);
    s = std::min(s, la);
    e = std::max(e, lo);
    w = std::min(w, lo);
  };
  auto hasPosition = [](std::int32_t i) { return WaypointLat[size_t(i)] != -9999 && WaypointLon[size_t(i)] != -9999; };
  if (waypoints)
    for (std::int32_t i = 1; i <= WaypointCount; ++i)
      if (hasPosition(i)) extend(WaypointLat[size_t(i)], WaypointLon[size_t(i)], eN, eS, eE, eW, started);
  if (points)
    for (std::int32_t i = 1; i <= PointCount; ++i) extend(PointLat[size_t(i)], PointLon[size_t(i)], eN, eS, eE, eW, started);

  // Extent of the selection, straight into the view.
  float n = ViewLatMax, s = ViewLatMin, e = ViewLonMax, w = ViewLonMin;
  // Until a position is found, n, s, e and w keep the current view, so an empty selection works
  // from the view as it is.
  bool selStarted = false;
  if (ShowWaypoints)
    for (std::int32_t k = 1; k <= SelectedWaypointCount; ++k) {
      const std::int32_t i = SelectedWaypoints[size_t(k)];
      if (i >= 1 && i <= WaypointCount && hasPosition(i))
        extend(WaypointLat[size_t(i)], WaypointLon[size_t(i)], n, s, e, w, selStarted);
    }
  const bool pointsSelected = (ShowTracks || ShowRoutes) && SelectedPointCount > 0;
  if (pointsSelected) {
    const std::int32_t first = SelectedPoints[1];
    // Adds the start of the first selected segment, so that one selected point gives an extent
    // with two ends. Skipped when waypoints have already started the extent.
    if (!selStarted && first >= 2 && first <= PointCount)
      extend(PointLat[size_t(first - 1)], PointLon[size_t(first - 1)], n, s, e, w, selStarted);
    for (std::int32_t k = 1; k <= SelectedPointCount; ++k) {
      const std::int32_t p = SelectedPoints[size_t(k)];
      if (p >= 1 && p <= PointCount) extend(PointLat[size_t(p)], PointLon[size_t(p)], n, s, e, w, selStarted);
    }
  }
  // The divisor sets the smallest view as a fraction of the data: much closer for points than for
  // waypoints alone.
  const float d = pointsSelected ? 1000.0f : 40.0f;
  const float eLat = eN - eS, eLon = eE - eW;
  // A minimum size about the centre; an axis already wider keeps its span, so a long
  // selection along one axis stays in view.
  if (n - s < eLat / d || e - w < eLon / d) {
    // Data 10 degrees high and 20 wide with one waypoint selected: d is 40, so the box becomes 0.5
    // high and 1.0 wide about the waypoint.
    if (n - s < 2 * eLat / d) {
      const float c = (n + s) / 2, h = eLat / d;
      n = c + h;
      s = c - h;
    }
    if (e - w < 2 * eLon / d) {
      const float c = (e + w) / 2, h = eLon / d;
      e = c + h;
      w = c - h;
    }
  }
  const float dLat = n - s, dLon = e - w;
  // Gives the view a width of 1.4 times its height. A span of 2 by 1 degrees (latitude by
  // longitude) becomes 2.8 wide; one of 1 by 7 becomes 5 high.
  if (dLat > dLon) {
    const float c = (e + w) / 2;
    e = c + 1.4f * dLat / 2;
    w = c - 1.4f * dLat / 2;
  } else {
    const float c = (n + s) / 2;
    n = c + dLon / 1.4f / 2;
    s = c - dLon / 1.4f / 2;
  }
  ViewLatMax = n;
  ViewLatMin = s;
  ViewLonMax = e;
  ViewLonMin = w;
  // During a drawing the limits are set, but the margins and the redraw are left out.
  if (drawing()) return;
  Add_View_Margin();
  // Both pads are computed before any limit moves, so opposite sides grow by the same amount and
  // each span ends 1.2 times as large.
  const float latPad = (ViewLatMax - ViewLatMin) / 10, lonPad = (ViewLonMax - ViewLonMin) / 10;
  ViewLatMax += latPad;
  ViewLatMin -= latPad;
  ViewLonMax += lonPad;
  ViewLonMin -= lonPad;
  render::Map_View().Redraw(render::RedrawKind::Full);
}
