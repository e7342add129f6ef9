/*
 * Moves the selected waypoints and segments with the mouse and keeps the red markers of selected
 * segments on the picture. Drag_Selection previews in XOR: a move draws the outline at the last
 * mouse position again, which erases it, and draws it at the new one; the release moves the data
 * once and redraws the map. Selection lists, positions and owners are global arrays counted from
 * 1. A segment is named by its end point, so entry p is the line from p - 1 to p.
 * Mark_Point_Selection works on the same lists after a click.
 */
#include "maptools/drag.h"

#include <cmath>

#include "core/data.h"
#include "core/geodesic.h"
#include "core/map_tools_state.h"
#include "core/plane.h"
#include "core/program_state.h"
#include "core/undo.h"
#include "core/variables.h"
#include "maptools/figures.h"
#include "maptools/finder.h"
#include "maptools/markers.h"
#include "maptools/window.h"
#include "platform/vb.h"
#include "render/render_state.h"
#include "core/status_panels.h"

using namespace maptools;

namespace {

constexpr Colour kYellow = render::RGBc(255, 255, 0);

// An index outside the array reads as owner 0, which belongs to no track, so callers may ask for p
// - 1 or q + 1 unchecked.
std::int32_t owner(std::int32_t i) {
  return i >= 0 && std::size_t(i) < PointOwner.size() ? PointOwner[std::size_t(i)] : 0;
}

// True when p ends a segment: p - 1 and p have the same positive owner. The first point of a track
// fails, as does a point whose owner is negated during a release.
bool segmentEntry(std::int32_t p) { return p >= 2 && p <= PointCount && owner(p - 1) == owner(p) && owner(p) > 0; }

bool hasPosition(std::int32_t w) {
  return w >= 1 && w <= WaypointCount && WaypointLat[std::size_t(w)] != -9999 && WaypointLon[std::size_t(w)] != -9999;
}

// 123.7 becomes " 123" and 12.3 becomes "12.30".
QString distanceText(double d) {
  if (d >= 100) return QLatin1Char(' ') + QString::number(std::int64_t(std::floor(d)));
  return vb::Format(d, QStringLiteral("0.00"));
}

bool insideView(double lat, double lon) {
  return lat > ViewLatMin && lat < ViewLatMax && lon > ViewLonMin && lon < ViewLonMax;
}

void disc(double lat, double lon) {
  if (!insideView(lat, lon)) return;
  double x = lon, y = lat;
  To_Form(x, y);
  Xor_Disc(x, y, 4, kYellow, 2);
}

void band(std::int32_t p, double dlon, double dlat) {
  double x1 = PointLon[std::size_t(p) - 1] + dlon, y1 = PointLat[std::size_t(p) - 1] + dlat;
  double x2 = PointLon[std::size_t(p)] + dlon, y2 = PointLat[std::size_t(p)] + dlat;
  double w = 999, e = 999, s = 999, n = 999;
  if (!Clip_Segment_To_View(x1, y1, x2, y2, w, e, s, n)) return;
  To_Form(x1, y1);
  To_Form(x2, y2);
  Xor_Line(x1, y1, x2, y2, kYellow, 2);
}

}  // namespace

// Thins long selections to roughly fifty: 120 entries give 120 / 50 = 2.4, a step of 2 and the
// entries 1, 3 to 119. Up to 50 the step stays 1, and a count of 0 gives an empty list.
std::vector<std::int32_t> Drag_Preview_Waypoints(std::int32_t count) {
  std::vector<std::int32_t> v;
  std::int32_t step = 1;
  if (count > 50) step = std::max<std::int32_t>(1, std::int32_t(vb::RoundEven(std::fabs(count / 50.0))));
  for (std::int32_t i = 1; i <= count; i += step) v.push_back(i);
  return v;
}

std::vector<std::int32_t> Drag_Preview_Segments(std::int32_t n, std::int32_t slot) {
  std::vector<std::int32_t> v;
  if (n <= 100) {
    for (std::int32_t k = 1; k <= n; ++k) v.push_back(k);
    return v;
  }
  // The step is capped at 100, the width of the narrowest window, so the walk cannot jump across
  // it. With n = 1000 and slot 500 the step is 10 and the window 450 to 550: the walk takes 1, 11
  // to 441, then the whole window, then 561 to 991.
  const std::int32_t step = std::min<std::int32_t>(100, std::max<std::int32_t>(1, std::int32_t(vb::RoundEven(n / 100.0))));
  std::int32_t start = slot - 50, end = slot + 50;
  if (start <= 0) {
    start = 1;
    end = 100;
  } else if (end > n) {
    // The window slides back inside the list: n = 1000 and slot 990 give 940 to 1040, which
    // becomes 901 to 1000.
    start = start - (end - n) + 1;
    end = n;
  }
  bool windowDone = false;
  for (std::int32_t k = 1; k <= n;) {
    if (!windowDone && k >= start && k <= end) {
      for (std::int32_t j = start; j <= end; ++j) v.push_back(j);
      windowDone = true;
      k = end + 1 + step;
      continue;
    }
    if (!windowDone && k > end) windowDone = true;  // stepped over the window
    v.push_back(k);
    k += step;
  }
  return v;
}

void Drag_Selection(float lon, float lat, MouseEvent event) {
  const double downLon = MouseDownLon, downLat = MouseDownLat;
  if (event == MouseEvent::Move) {
    // The read-out uses the mouse position before this move. DX is measured along the latitude of
    // the press, DY along its longitude.
    const double dx = Sphere_Distance(downLon, downLat, MouseLon, downLat) / LengthUnitFactor;
    const double dy = Sphere_Distance(downLon, downLat, downLon, MouseLat) / LengthUnitFactor;
    Status_Panels().Set_Panel_Text(2, QStringLiteral("DX= ") + distanceText(dx) + LengthUnitName + QStringLiteral("   DY= ") +
                          distanceText(dy) + LengthUnitName);
    // prev is the offset of the last preview, new the one of this move. The lists and
    // DragPointSlot must stay unchanged during a drag: XOR erases only if the same entries are
    // drawn again.
    const double prevLon = double(MouseLon) - downLon, prevLat = double(MouseLat) - downLat;
    const double newLon = double(lon) - downLon, newLat = double(lat) - downLat;
    const std::int32_t wn = std::min<std::int32_t>(SelectedWaypointCount, std::int32_t(SelectedWaypoints.size()) - 1);
    for (std::int32_t i : Drag_Preview_Waypoints(wn)) {
      const std::int32_t w = SelectedWaypoints[std::size_t(i)];
      if (!hasPosition(w)) continue;
      const double wlat = WaypointLat[std::size_t(w)], wlon = WaypointLon[std::size_t(w)];
      // DragState becomes Selection at the end of the first move; before that there is no preview
      // to erase.
      if (DragState == DragKind::Selection) disc(wlat + prevLat, wlon + prevLon);
      disc(wlat + newLat, wlon + newLon);
    }
    const std::int32_t pn = std::min<std::int32_t>(SelectedPointCount, std::int32_t(SelectedPoints.size()) - 1);
    for (std::int32_t k : Drag_Preview_Segments(pn, DragPointSlot)) {
      const std::int32_t p = SelectedPoints[std::size_t(k)];
      if (!segmentEntry(p)) continue;
      band(p, newLon, newLat);
      if (DragState == DragKind::Selection) band(p, prevLon, prevLat);
    }
    DragState = DragKind::Selection;
    Hide_Markers();
    if (SegmentUnder) Remove_Segment_Highlight();
    render::Map_View().Refresh();
    return;
  }
  if (event != MouseEvent::Release) return;
  DataModified = -1;
  // A release ignores lon and lat. The offset runs from the mouse back to the press and is
  // therefore subtracted: a press at 10.0 and the mouse at 10.5 give -0.5, which moves the data by
  // +0.5.
  const double dLon = double(MouseDownLon) - MouseLon, dLat = double(MouseDownLat) - MouseLat;
  // The undo snapshots have to be taken before the first coordinate changes.
  if (SelectedPointCount > 0) {
    Save_Track_Undo(1, 1, SelectedPointCount);
    if (SelectedWaypointCount > 0) UndoState = 4;
  }
  if (SelectedWaypointCount > 0) Save_Waypoint_Undo(2, 1, SelectedWaypointCount);
  WptUnder = 0;
  DragWaypointSlot = 0;
  // A waypoint listed twice in the selection moves once.
  std::vector<bool> moved(std::size_t(std::max(WaypointCount, 0)) + 1, false);
  for (std::int32_t k = 1; k <= SelectedWaypointCount && std::size_t(k) < SelectedWaypoints.size(); ++k) {
    const std::int32_t w = SelectedWaypoints[std::size_t(k)];
    // A waypoint without a position keeps its mark.
    if (!hasPosition(w) || moved[std::size_t(w)]) continue;
    moved[std::size_t(w)] = true;
    double wlon = WaypointLon[std::size_t(w)] - dLon, wlat = WaypointLat[std::size_t(w)] - dLat;
    Clamp_Coordinates(wlon, wlat);
    WaypointLon[std::size_t(w)] = wlon;
    WaypointLat[std::size_t(w)] = wlat;
  }
  SegmentUnder = 0;
  DragPointSlot = 0;
  // Gathered before the move, because move negates owners and segmentEntry would then refuse the
  // neighbouring segments.
  std::vector<std::int32_t> entries;
  for (std::int32_t k = 1; k <= SelectedPointCount && std::size_t(k) < SelectedPoints.size(); ++k)
    if (segmentEntry(SelectedPoints[std::size_t(k)])) entries.push_back(SelectedPoints[std::size_t(k)]);
  auto move = [&](std::int32_t q) {
    double qlon = PointLon[std::size_t(q)] - dLon, qlat = PointLat[std::size_t(q)] - dLat;
    Clamp_Coordinates(qlon, qlat);
    PointLon[std::size_t(q)] = qlon;
    PointLat[std::size_t(q)] = qlat;
    PointOwner[std::size_t(q)] = -PointOwner[std::size_t(q)];  // moved: a shared point moves once
  };
  // Segments 5 and 6 share point 5: entry 5 moves points 5 and 4, entry 6 moves point 6 and finds
  // the owner of 5 already negative.
  for (std::int32_t p : entries) {
    if (PointOwner[std::size_t(p)] > 0) move(p);
    if (PointOwner[std::size_t(p) - 1] > 0) move(p - 1);
  }
  for (std::int32_t p : entries) {
    PointOwner[std::size_t(p)] = std::abs(PointOwner[std::size_t(p)]);
    PointOwner[std::size_t(p) - 1] = std::abs(PointOwner[std::size_t(p) - 1]);
  }
  render::Map_View().Redraw(RedrawKind::Full);
}

// Equal neighbours win, c2 and c3 before c1 and c2; otherwise the background. A negative result
// falls back to a positive c2 or c3: -1, -1, 5 picks -1 first and ends at 5, while 7, -1, -1 ends
// at the background.
std::int64_t Cover_Colour(std::int64_t c1, std::int64_t c2, std::int64_t c3, std::int64_t background) {
  std::int64_t c = c2 == c3 ? c2 : c1 == c2 ? c1 : background;
  if (c < 0) c = c2 > 0 ? c2 : c3 > 0 ? c3 : background;
  return c;
}

void Mark_Point_Selection(std::int16_t mode, std::int32_t p) {
  if (p < 1) return;
  if (SegmentUnder) {
    Remove_Segment_Highlight();
    HitSegment = {999, 0, 0, 0};
  }
  if (p < 2 || p > PointCount) return;
  // The middle of the visible part of the segment, in form units; false when nothing of it is in
  // view.
  auto middle = [](std::int32_t q, double& mx, double& my) {
    double x1 = PointLon[std::size_t(q) - 1], y1 = PointLat[std::size_t(q) - 1];
    double x2 = PointLon[std::size_t(q)], y2 = PointLat[std::size_t(q)];
    double w = 999, e = 999, s = 999, n = 999;
    if (!Clip_Segment_To_View(x1, y1, x2, y2, w, e, s, n)) return false;
    To_Form(x1, y1);
    To_Form(x2, y2);
    mx = (x1 + x2) / 2;
    my = (y1 + y2) / 2;
    return true;
  };
  const Colour red = render::RGBc(255, 0, 0);
  double mx = 0, my = 0;
  if (middle(p, mx, my)) {
    if (mode == -1) {
      Copy_Disc(mx, my, 2, 0, red);
    } else {
      // The samples lie three pixels off the middle, outside the marker of size 2, so they read
      // the picture around it and not the marker.
      const double rx = 3 * Units_Per_Pixel_X(), ry = 3 * Units_Per_Pixel_Y();
      const std::int64_t c1 = Screen_Colour(mx, my - ry), c2 = Screen_Colour(mx - rx, my + ry),
                         c3 = Screen_Colour(mx + rx, my + ry);
      const Colour cover = Colour(Cover_Colour(c1, c2, c3, std::int64_t(std::uint32_t(MapBackColor))));
      Copy_Disc(mx, my, 2, cover, cover);
    }
  }
  if (mode == 0) {
    const std::int32_t g = owner(p);
    // A filled track is redrawn as a plain outline in white or black, so the fill does not go over
    // the picture again. Style and colour are the track's own data and are put back right after
    // the redraw.
    const bool area = g >= 1 && g < RouteOwnerBase && g <= TrackCount && TrackStyle[std::size_t(g)] >= 17;
    std::int16_t style = 0;
    std::int32_t colour = 0;
    if (area) {
      style = TrackStyle[std::size_t(g)];
      colour = TrackColour[std::size_t(g)];
      TrackStyle[std::size_t(g)] = 1;
      TrackColour[std::size_t(g)] = DarkBackground ? 0xFFFFFF : 0;
    }
    render::Map_View().Redraw(RedrawKind::OneTrack, g);
    if (area) {
      TrackStyle[std::size_t(g)] = style;
      TrackColour[std::size_t(g)] = colour;
    }
    // One marker per 1/120 of the view's height: a view 1.2 degrees high gives 0.01. With segment
    // ends at 0.003, 0.006, 0.009 and 0.012 from the start, the first three are passed over and
    // the fourth gets the marker.
    const double spacing = std::fabs(double(ViewLatMax) - ViewLatMin) / 120;
    const std::int32_t count = std::min<std::int32_t>(SelectedPointCount, std::int32_t(SelectedPoints.size()) - 1);
    for (std::int32_t k = 1; k <= count; ++k) {
      const std::int32_t e = SelectedPoints[std::size_t(k)];
      if (!segmentEntry(e) || owner(e) != g) continue;
      const double refLon = PointLon[std::size_t(e) - 1], refLat = PointLat[std::size_t(e) - 1];
      // Markers closer than the spacing to the run's start are left out.
      while (k <= count) {
        const std::int32_t q = SelectedPoints[std::size_t(k)];
        const bool close = segmentEntry(q) && std::fabs(PointLon[std::size_t(q)] - refLon) <= spacing &&
                           std::fabs(PointLat[std::size_t(q)] - refLat) <= spacing && owner(q + 1) == g && k < count - 1;
        if (!close) break;
        ++k;
      }
      if (k > count) break;
      const std::int32_t q = SelectedPoints[std::size_t(k)];
      if (segmentEntry(q) && middle(q, mx, my)) Copy_Disc(mx, my, 2, 0, red);
    }
  }
  render::Map_View().Refresh();
}
