/*
 * Finds what lies under the pointer on the map and keeps it as the current snap target.
 * Find_Element tries track and route points, then track segments, waypoints and elements of the
 * background map; a target held by one stage keeps the later searches from starting. The result
 * lives in shared state: flags that are -1 while something is held, UnderKind, UnderIndex and the
 * snap position. A held target survives from call to call until the pointer leaves its tolerance
 * or text box. The segment highlight is an XOR line, so it must be redrawn from the unchanged
 * HitSegment to disappear.
 */
#include "maptools/finder.h"

#include <QElapsedTimer>
#include <cmath>
#include <string>

#include "core/data.h"
#include "core/library.h"
#include "core/plane.h"
#include "core/program_state.h"
#include "core/live_state.h"
#include "core/styles.h"
#include "platform/vb.h"
#include "maptools/drawing.h"
#include "maptools/figures.h"
#include "maptools/markers.h"
#include "core/map_tools_state.h"
#include "maptools/tip.h"
#include "maptools/window.h"
#include "platform/ansi.h"
#include "render/render_state.h"
#include "core/map_values.h"
#include "render/surface.h"
#include "core/variables.h"

using namespace maptools;

// Upper limit in milliseconds for polling the map library in Find_Element, which runs inside the
// pointer search and would otherwise hold it up for as long as the library keeps answering 0.
int ElementSearchTimeoutMs = 2000;

namespace {

// The pen is XORed with the picture, so this is not the colour seen: over white it shows as (0,
// 255, 210).
constexpr Colour kHighlight = render::RGBc(255, 0, 45);

// Owner of point i, or 0 for an index outside the array, so callers may ask for neighbours such as
// p - 2 without checking the range first.
std::int32_t owner(std::int32_t i) {
  return i >= 0 && std::size_t(i) < PointOwner.size() ? PointOwner[std::size_t(i)] : 0;
}

// Squared distance in degrees, with no correction for latitude. Compare it only with squared
// tolerances.
float d2(double lon, double lat, double plon, double plat) {
  const double dy = lat - plat, dx = lon - plon;
  return float(dy * dy + dx * dx);
}

bool tipsOn() { return (HoverTipFlags & 1) != 0; }

void letEventsRun() { render::Let_Events_Run(); }

// The highlight line, clipped to the view as when it was drawn.
void drawHighlight() {
  // Works on copies because the clipping and To_Form change their arguments, while HitSegment must
  // keep the exact ends for the erasing call.
  double x1 = HitSegment[0], y1 = HitSegment[1], x2 = HitSegment[2], y2 = HitSegment[3];
  double w = 999, e = 999, s = 999, n = 999;
  if (!Clip_Segment_To_View(x1, y1, x2, y2, w, e, s, n)) return;
  To_Form(x1, y1);
  To_Form(x2, y2);
  Xor_Line(x1, y1, x2, y2, kHighlight, 3);
}

// The circle marker centred on a form position.
void circleAt(double x, double y, int width) {
  double px = 0, py = 0;
  if (Form_To_Pixel(x, y, px, py)) Centre_Circle(px, py, width);
}

// Leaves the geographic position untouched, unlike To_Form, which converts in place.
void formOf(double lon, double lat, double& x, double& y) {
  x = lon;
  y = lat;
  To_Form(x, y);
}

// Style numbers start at 1. A number outside the table gives nullptr, but w itself is not checked
// and must be a valid waypoint index.
const WaypointStyle* styleOf(std::int32_t w) {
  const std::int16_t s = WaypointStyleIndex[std::size_t(w)];
  if (s < 1 || s > WaypointStyleCount || std::size_t(s) >= WaypointStyles.size()) return nullptr;
  return &WaypointStyles[std::size_t(s)];
}

// The text box of a text-kind waypoint in pixels: left, top, right, bottom; border width.
bool textBox(std::int32_t w, const WaypointStyle& st, double box[4], int& border) {
  render::Surface* s = render::Map_View().View_Surface();
  if (!s) return false;
  double factor = 1;
  border = 2;
  // Text shrinks once the view is wide enough: a limit of 1 and a view of 5200 metres give f =
  // 0.5, so a font height of 20 becomes 10 and the border 1. At 1300 metres f is 2, and the text
  // keeps full size with border 2.
  const double f = ViewWidthMetres != 0 ? 2600.0 / ViewWidthMetres * st.DisplayLimit : 0;
  if (!(ViewWidthMetres == 0 || ColourTracksByNumber || st.DisplayLimit == 0 || f > 1)) {
    factor = f;
    border = 1;
  }
  const render::FontSpec saved = s->font();
  render::FontSpec font = saved;
  font.weight = st.FontWeight == 700 ? 700 : 400;
  font.face = Get_Style_Face_Name(WaypointStyleIndex[std::size_t(w)]);
  // At least 1, so strong shrinking cannot round the height down to 0.
  font.height = -std::max(1, int(std::lround(std::fabs(st.FontHeight * factor))));
  font.escapement = 0;
  s->setFont(font);
  const QSize extent = s->textExtent(WaypointComment[std::size_t(w)]);
  // The surface is shared with other drawing, so its font goes back as soon as the text is
  // measured.
  s->setFont(saved);
  double ax = 0, ay = 0, fx = 0, fy = 0;
  formOf(WaypointLon[std::size_t(w)], WaypointLat[std::size_t(w)], fx, fy);
  if (!Form_To_Pixel(fx, fy, ax, ay)) return false;
  // The box starts 7 pixels left of and above the waypoint's own pixel and takes its size from the
  // measured text.
  box[0] = ax - 7;
  box[1] = ay - 7;
  box[2] = box[0] + extent.width();
  box[3] = box[1] + extent.height();
  return true;
}

}  // namespace

// Drawing the line a second time in XOR erases it, so this must come before HitSegment is cleared.
// Call it only while the highlight is on the picture; otherwise it would draw one.
void Remove_Segment_Highlight() {
  drawHighlight();
  render::Map_View().Refresh();
  HitSegment = {};
  SegmentUnder = 0;
}

// Tells whether a point is close to a segment, and gives the foot of the perpendicular in fx, fy.
// The foot is written even when the answer is false, and it lies on the endless line through the
// two ends, so use it only after true.
bool Dist_Point_Segment(double px, double py, double x1, double y1, double x2, double y2, double& fx, double& fy) {
  double d;
  // Upright and level lines are handled apart because the general formula divides by x2 - x1 and
  // by m.
  if (std::fabs(x2 - x1) <= 1e-13) {
    fx = x1;
    fy = py;
    d = std::fabs(x1 - px);
  } else {
    const double m = (y2 - y1) / (x2 - x1);
    const double c = y1 - m * x1;
    if (m == 0) {
      fx = px;
      fy = y1;
      d = std::fabs(y1 - py);
    } else {
      // Where y = m * x + c meets the perpendicular through the point. For the line from (0, 0) to
      // (2, 2) and the point (0, 2), fx = (2 + 0 - 0) / 2 = 1 and fy = 1.
      fx = (py + px / m - c) / (m + 1 / m);
      fy = c + m * fx;
      d = std::sqrt((px - fx) * (px - fx) + (py - fy) * (py - fy));
    }
  }
  // The reach is a seventieth of the view's height, so it shrinks in degrees as the user zooms in.
  const float T = float((double(ViewLatMax) - ViewLatMin) / 70);
  if (!(float(d) < T)) return false;
  const double L = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
  const double d1 = std::sqrt((px - x1) * (px - x1) + (py - y1) * (py - y1));
  const double dd2 = std::sqrt((px - x2) * (px - x2) + (py - y2) * (py - y2));
  // Distances along the line from the foot to each end, by Pythagoras. The fabs keeps a tiny
  // negative rounding error out of the square root.
  const double a1 = std::sqrt(std::fabs(d1 * d1 - d * d)), a2 = std::sqrt(std::fabs(dd2 * dd2 - d * d));
  const double G = a1 + 0.999 * a2;
  // Between the ends a1 + a2 equals L, beyond them it is more; 0.999 leaves room for rounding. On
  // a segment from x = 0 to 10, a foot at 4 gives 4 + 5.994, which passes, and one at 11 gives
  // 11.999, which fails. The first test accepts segments so short that both ends are within reach.
  return T > float(G) || G <= L;
}

// Slope of the segment from point p - 1 to p in tenths of a degree, from -900 to 900. Equal steps
// in longitude and latitude give 450, and so does the same segment run backwards, since only the
// ratio counts. Coinciding points and an index without a predecessor give 0.
std::int16_t Segment_Angle(std::int32_t p) {
  if (p < 2 || p > PointCount) return 0;
  const float dlon = float(PointLon[std::size_t(p)]) - float(PointLon[std::size_t(p) - 1]);
  const float dlat = float(PointLat[std::size_t(p)]) - float(PointLat[std::size_t(p) - 1]);
  if (dlon != 0) return std::int16_t(std::floor(std::atan(double(float(dlat / dlon))) * 1800 / 3.14159265358979));
  if (dlat == 0) return 0;
  return dlat > 0 ? 900 : -900;
}

void Find_Element(std::int16_t shift, float lon, float lat, double x, double y) {
  if (ViewRotated != 0) return;
  // Stays -1 for the whole search, because letEventsRun can let other handlers run in the middle
  // of it. Every return after this line has to set it back to 0.
  FindBusy = -1;
  const float span = ViewLonMax - ViewLonMin;
  // One hundredth of the view's width, squared to suit d2: a span of 2 degrees gives 0.02 * 0.02 =
  // 0.0004.
  const float PointTolerance = float((span / 100.0) * (span / 100.0));
  float release = PointTolerance;
  // From here on shift 1 means that route points are wanted and 0 that track points are; the
  // routes tool forces 1.
  if (ToolArmed && CurrentTool == Tool::Routes) shift = 1;
  // The list is used from entry 1, so its last index is size - 1. An empty list gives -1 and the
  // loops do not run.
  const std::int32_t visible = std::min<std::int32_t>(VisiblePointCount, std::int32_t(VisiblePoints.size()) - 1);
  // Entry 0 stands before the first point and gives the owner comparison for point 1 something to
  // differ from.
  PointOwner[0] = 0;
  // 4. Track and route points.
  if (shift == 1 || VisiblePointCount <= PointCount) {
    // Remembers that this call searched, so the release test below does not judge a snap made a
    // moment ago.
    bool searched = false;
    if (!PointUnder && ToolArmed && visible >= 1 && !WptUnder) {
      searched = true;
      for (std::int32_t e = visible; e >= 1; --e) {
        const std::int32_t p = VisiblePoints[std::size_t(e)];
        if (p >= 1 && p <= PointCount) {
          int found = 0;
          double tlon = 0, tlat = 0;
          if (d2(lon, lat, PointLon[std::size_t(p)], PointLat[std::size_t(p)]) <= PointTolerance) {
            found = 1;
            UnderIndex = p;
          } else if (p >= 2 && owner(p - 2) != owner(p - 1) &&
                     d2(lon, lat, PointLon[std::size_t(p) - 1], PointLat[std::size_t(p) - 1]) <= PointTolerance) {
            found = 1;
            UnderIndex = p - 1;
          }
          if (found) {
            tlon = PointLon[std::size_t(UnderIndex)];
            tlat = PointLat[std::size_t(UnderIndex)];
          } else if (DrawSnap && p > 1 && shift == 0 && owner(p - 1) == owner(p)) {
            double fx = 0, fy = 0;
            if (Dist_Point_Segment(lon, lat, PointLon[std::size_t(p) - 1], PointLat[std::size_t(p) - 1],
                                   PointLon[std::size_t(p)], PointLat[std::size_t(p)], fx, fy)) {
              found = 2;
              UnderIndex = p;
              tlon = fx;
              tlat = fy;
            }
          }
          if (StartKind == SnapKind::TrackVertex &&
              (DragState == DragKind::Band || (ToolArmed && (CurrentTool == Tool::Line || CurrentTool == Tool::Drag) && ToolPointCount > 0))) {
            // Drops the two segments that touch the starting vertex, so a gesture does not snap
            // back to where it began: for StartIndex 7 these are p = 7 and p = 8.
            if (p == StartIndex || p == StartIndex + 1) found = 0;
            if (ToolArmed && CurrentTool == Tool::HandFree && ToolPointCount == 1 && StrokeCount < 4) found = 0;
          }
          if (found) {
            const std::int32_t o = owner(UnderIndex);
            // Owners below RouteOwnerBase count as tracks and those above it as routes; an owner
            // equal to it matches neither.
            const bool take = (o < RouteOwnerBase && shift == 0) || (o > RouteOwnerBase && shift == 1 && ShowRoutes);
            if (take) {
              SnapLon = tlon;
              SnapLat = tlat;
              PointUnder = -1;
              const int width = found == 2 ? 6 : 10;
              UnderKind = found == 2 ? SnapKind::SegmentPoint : shift == 1 ? SnapKind::RouteVertex : SnapKind::TrackVertex;
              double fx = 0, fy = 0;
              formOf(tlon, tlat, fx, fy);
              circleAt(fx, fy, width);
              if (tipsOn()) {
                double angle = -1;
                const QString text = Element_Info(UnderIndex, 1, angle);
                Draw_Tip(-1, x, y, text, std::int16_t(std::lround(angle)));
              }
              if (SegmentUnder) Remove_Segment_Highlight();
            } else {
              // UnderIndex was set before the owner was known, so a refused hit has to clear it.
              UnderIndex = 0;
            }
          }
        }
        if (e % 500 == 0) letEventsRun();
        if (PointUnder) break;
        if (shift == 1 && e > 1) {
          const std::int32_t next = VisiblePoints[std::size_t(e) - 1];
          // Going backwards, the first point that is not a route's ends the route search, which
          // relies on route points being at the end of the list.
          if (next >= 1 && next <= PointCount && owner(next) < RouteOwnerBase) break;
        }
      }
    }
    if (!searched) {
      // Half the usual radius for a snap on a segment, a quarter once squared, so the mark lets go
      // sooner and a later call can find a new foot further along the line.
      if (UnderKind == SnapKind::SegmentPoint) release = float((span / 200.0) * (span / 200.0));
      if (d2(lon, lat, SnapLon, SnapLat) > release && ToolArmed && PointUnder) {
        Hide_Markers();
        SnapLon = SnapLat = 0;
        UnderKind = SnapKind::Free;
        PointUnder = 0;
        UnderWaypointIndex = 0;
      }
    }
    // The segment highlight, with no tool.
    if (visible > 0 && !SegmentUnder && !WptUnder && !PointUnder && !ToolArmed && shift == 0) {
      const double T = (double(ViewLatMax) - ViewLatMin) / 70;
      for (std::int32_t e = visible; e >= 1; --e) {
        const std::int32_t p = VisiblePoints[std::size_t(e)];
        if (e % 500 == 0) letEventsRun();
        if (p <= 1 || p > PointCount || owner(p - 1) != owner(p)) continue;
        const double x1 = PointLon[std::size_t(p) - 1], y1 = PointLat[std::size_t(p) - 1];
        const double x2 = PointLon[std::size_t(p)], y2 = PointLat[std::size_t(p)];
        // Far from the segment's box the test cannot hold.
        const double m = T * 1.001 + 0.001 * (std::fabs(x2 - x1) + std::fabs(y2 - y1)) + 1e-9;
        // The margin covers the reach plus the slack that 0.999 gives in Dist_Point_Segment, so
        // this cheap box test cannot discard a segment the full test would accept.
        if (lon < std::min(x1, x2) - m || lon > std::max(x1, x2) + m || lat < std::min(y1, y2) - m ||
            lat > std::max(y1, y2) + m)
          continue;
        double fx = 0, fy = 0;
        if (!Dist_Point_Segment(lon, lat, x1, y1, x2, y2, fx, fy)) continue;
        SegmentUnder = -1;
        // Must be filled before drawHighlight, which reads the ends from here, and then stay
        // unchanged until the line is erased.
        HitSegment = {float(x1), float(y1), float(x2), float(y2)};
        UnderIndex = p;
        drawHighlight();
        render::Map_View().Refresh();
        if (tipsOn()) {
          double angle = -1;
          const QString text = Element_Info(UnderIndex, 1, angle);
          Draw_Tip(-1, x, y, text, std::int16_t(std::lround(angle)));
        }
        break;
      }
    } else if (SegmentUnder) {
      double fx = 0, fy = 0;
      // The held segment is tested from its stored ends, without going through the visible points
      // again.
      if (!Dist_Point_Segment(lon, lat, HitSegment[0], HitSegment[1], HitSegment[2], HitSegment[3], fx, fy))
        Remove_Segment_Highlight();
    }
  }
  // 5. Waypoints.
  bool symbolWaypoint = false;
  const std::int32_t wvisible = std::min<std::int32_t>(VisibleWaypointCount, std::int32_t(VisibleWaypoints.size()) - 1);
  if (wvisible > 0 && !PointUnder) {
    if (!WptUnder && WaypointCount > 0) {
      for (std::int32_t e = wvisible; e >= 1; --e) {
        if (e % 500 == 0) letEventsRun();
        const std::int32_t w = VisibleWaypoints[std::size_t(e)];
        if (w < 1 || w > WaypointCount) continue;
        // A coordinate of -9999 keeps the waypoint out of the search.
        if (WaypointLat[std::size_t(w)] == -9999 || WaypointLon[std::size_t(w)] == -9999) continue;
        const WaypointStyle* st = styleOf(w);
        if (!st) continue;
        int hit = 0, border = 2;
        double box[4] = {0, 0, 0, 0};
        // Waypoints shown as text are hit anywhere in their text box, measured in pixels; the
        // others by distance from their position.
        if (st->DisplayMode == 3) {
          double px = 0, py = 0;
          if (textBox(w, *st, box, border) && Form_To_Pixel(x, y, px, py) && box[0] <= px && px <= box[2] &&
              box[1] <= py && py <= box[3])
            hit = 2;
        } else if (d2(lon, lat, WaypointLon[std::size_t(w)], WaypointLat[std::size_t(w)]) <= PointTolerance) {
          hit = 1;
        }
        if (!hit) continue;
        SnapLon = WaypointLon[std::size_t(w)];
        SnapLat = WaypointLat[std::size_t(w)];
        if (hit == 2) {
          Show_Marker(2, int(box[0]), int(box[1]), int(std::fabs(box[2] - box[0])), int(std::fabs(box[3] - box[1])), border);
          double l = 0, t = 0, r = 0, b = 0;
          Pixel_To_Form(box[0], box[1], l, t);
          Pixel_To_Form(box[2], box[3], r, b);
          // Kept in form units, the units of x and y, so the test for leaving the box needs no new
          // text measurement.
          WptTextBox = {float(l), float(t), float(r), float(b)};
        } else {
          double fx = 0, fy = 0;
          formOf(SnapLon, SnapLat, fx, fy);
          circleAt(fx, fy, 16);
          symbolWaypoint = true;
        }
        UnderKind = shift == 1 ? SnapKind::RouteStop : SnapKind::Waypoint;
        UnderIndex = w;
        WptUnder = -1;
        UnderWaypointIndex = w;
        if (tipsOn()) {
          double angle = 0;
          const QString text = Element_Info(UnderIndex, 0, angle);
          if (!Tip_Visible()) Draw_Tip(-1, x, y, text, -1);
        }
        if (SegmentUnder) Remove_Segment_Highlight();
        break;
      }
    } else if (WptUnder) {
      const std::int32_t w = UnderWaypointIndex;
      const WaypointStyle* st = w >= 1 && w <= WaypointCount ? styleOf(w) : nullptr;
      int hit = 0;
      if (st && st->DisplayMode == 3) {
        // The corners came from pixels, and the vertical scale may run either way, so the sides
        // are put in order first.
        const float l = std::min(WptTextBox[0], WptTextBox[2]), r = std::max(WptTextBox[0], WptTextBox[2]);
        const float b = std::min(WptTextBox[1], WptTextBox[3]), t = std::max(WptTextBox[1], WptTextBox[3]);
        if (x < l || x > r || y > t || y < b) hit = 2;
      } else if (d2(lon, lat, SnapLon, SnapLat) > PointTolerance) {
        hit = 1;
        // Only a symbol released in this call matters further down: while a waypoint is still
        // held, the map element search is skipped.
        symbolWaypoint = true;
      }
      if (hit) {
        // The value of hit also picks the marker to hide: 1 for the circle, 2 for the text box.
        if (UnderKind != SnapKind::Free && !PointUnder) Hide_Marker(hit);
        SnapLon = SnapLat = 0;
        UnderKind = SnapKind::Free;
        WptUnder = 0;
        UnderWaypointIndex = 0;
        WptTextBox = {};
      }
    }
  }
  // 6. Elements of the vector background map, through the library's search.
  if (MapSnap && CurrentTool != Tool::RotateMap && CurrentTool != Tool::ClipMap && !(ToolArmed && CurrentTool == Tool::Drag && StartKind == SnapKind::Free) &&
      !WptUnder && !SegmentUnder && !PointUnder && LoadedMapCount != 0) {
    // Mode 1 is for the routes tool, or the pencil with DownShift set, unless a symbol waypoint
    // was released in this same call; everything else uses 3.
    const std::uint8_t mode = ((CurrentTool == Tool::Pencil && DownShift != 0) || CurrentTool == Tool::Routes) && !symbolWaypoint ? 1 : 3;
    bool found = false;
    if (!MapElemUnder) {
      try {
        qlrlib::StartElementSearch(lon, lat, PointTolerance, mode, 0);
        // Room for 255 characters and a closing zero. The reading below stops at the first zero or
        // after 252 characters.
        std::string buffer(255, ' ');
        buffer.push_back('\0');
        std::uint8_t cls = 0;
        std::int16_t style = 0;
        double elon = 0, elat = 0;
        QElapsedTimer waited;
        waited.start();
        std::int64_t polls = 0;
        std::int32_t done = 0;
        // A result of 0 means the search is still going on. After a timeout done is still 0, so
        // the test below treats it as nothing found; cls 0 means the same for a finished search.
        while ((done = qlrlib::GetCurrentElement(&cls, &style, &elon, &elat, buffer.data())) == 0) {
          if (++polls % 500 == 0) letEventsRun();
          if (waited.elapsed() > ElementSearchTimeoutMs) break;  // a search that never ends finds nothing
        }
        if (done != 0 && cls != 0) {
          found = true;
          std::size_t n = 0;
          while (n < 252 && buffer[n] != '\0') ++n;
          MapElemText = buffer[0] == '\0' ? QString() : ansi::toUnicode(std::string_view(buffer.data(), n)).trimmed();
          SnapLon = elon;
          SnapLat = elat;
          MapElemClass = cls;
          UnderIndex = 0;
          UnderWaypointIndex = 0;
          MapElemUnder = -1;
          MapElemStyle = style;
          UnderKind = SnapKind::MapElement;
          // Class 5 stores its number negated: the text 35 gives 35 for class 4 and -35 for class
          // 5. Other classes store 0.
          MapElemValue = cls == 4 ? float(vb::Val(MapElemText)) : cls == 5 ? -float(vb::Val(MapElemText)) : 0.0f;
          if (tipsOn() && !Tip_Visible()) Draw_Tip(-1, x, y, MapElemText, -1);
          double fx = 0, fy = 0;
          formOf(SnapLon, SnapLat, fx, fy);
          circleAt(fx, fy, cls == 1 ? 16 : 6);
          // This return skips the end of the function, so the busy mark is cleared here too.
          FindBusy = 0;
          return;
        }
      } catch (const qlrlib::LibraryError&) {
        // Without the library there is no map element to find.
      }
    }
    // A held element is let go once the pointer is further from the snap position than the point
    // tolerance. The library is not asked again while one is held.
    if (!found && MapElemUnder && d2(lon, lat, SnapLon, SnapLat) > PointTolerance) {
      Hide_Marker(1);
      SnapLon = SnapLat = 0;
      UnderKind = SnapKind::Free;
      MapElemUnder = 0;
      UnderWaypointIndex = 0;
    }
  }
  FindBusy = 0;
}
