// Track and route lines, filled areas and the selection discs.

#include <algorithm>
#include <cmath>

#include "core/data.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "render/builders.h"
#include "render/layers.h"
#include "render/render_state.h"

using namespace render;

namespace render {

// The system colour of the active window border (under-pass of routes).
constexpr COLORREF kActiveBorder = RGBc(180, 180, 180);

// Passes are listed from the bottom up, the wide coloured line first and the narrower ones over
// it. The preview swaps the multiplied widths for fixed thin ones, as a small sample could not
// hold them.
std::vector<StylePass> Line_Passes(int style, COLORREF c, int w, bool preview) {
  const COLORREF k = Default_Ink();
  const COLORREF white = RGBc(255, 255, 255), black = 0;
  switch (style) {
    case 1: return {{PS_SOLID, w, c}};
    case 2: return {{PS_SOLID, preview ? 1 : 2 * w, c}};
    // The middle takes the map's ground colour, which leaves two parallel lines: at width 2, a 6
    // pixel line with a 2 pixel gap.
    case 3: return {{PS_SOLID, preview ? 2 : 3 * w, c}, {PS_SOLID, w, COLORREF(MapBackColor)}};
    case 4:
      if (preview) return {{PS_SOLID, 1, c}};
      return {{PS_SOLID, 2 * w, c}, {PS_SOLID, w, white}, {PS_DASH, w, black}};
    case 5: return {{PS_SOLID, preview ? 2 : 5 * w, c}, {PS_SOLID, w, white}, {PS_DASHDOT, w, black}};
    case 6: return {{PS_SOLID, w, c}};
    case 7: return {{PS_DASH, w, c}};
    case 8: return {{PS_DOT, w, c}};
    case 9: return {{PS_DASHDOT, w, c}};
    // These hatched areas get a border in their own colour, stroked over the polygon's outline.
    case 22: case 24: case 26: case 28: case 30: case 32: return {{PS_SOLID, w, c}};
    default:
      // The other area styles have no line pass, and Draw_Lines gives them just the outline of the
      // polygon.
      if (style >= 17 && style <= 32) return {};
      return {{PS_SOLID, w, k}};
  }
}

}  // namespace render

namespace {

// Holds the surface state for one layer routine: a and b are pixels per scale unit down and
// across, taken before drawing starts. The destructor restores the scale on every way out, but
// leaves a null brush and a solid pen in GridColor rather than the former ones.
struct SurfaceSetup {
  Surface& s;
  UserScale saved;
  double a, b;
  explicit SurfaceSetup(Surface& surface) : s(surface), saved(surface.scale) {
    b = std::fabs(s.pixelWidth() / saved.width);
    a = std::fabs(s.pixelHeight() / saved.height);
  }
  ~SurfaceSetup() {
    s.setBrush(Brush{BS_NULL, 0, 0});
    Pen p = s.pen();
    p.colour = COLORREF(GridColor);
    p.style = PS_SOLID;
    s.setPen(p);
    s.scale = saved;
    // Pointers taken from TrackPixels must not be used past this point.
    TrackPixels.resize(1);
  }
};

// Draws cross ticks along a line, about one every 10 pixels. A level leg of 40 pixels at width 1
// has v = 3, f = -3, g = 0 and m = 4, so ticks reach 3 pixels up and down at 10, 20, 30 and 40.
// Fewer than two points draw nothing.
void Railway_Ticks(Surface& s, const Px* pts, int n, int w, COLORREF c) {
  const int v = PreviewDrawing ? 1 : w + 2;
  s.setPen(Pen{PS_SOLID, w, c});
  int j = 0;
  int f = 0, g = 0;
  while (j < n - 1) {
    const Px st = pts[j];
    // Vertices within 5 pixels of st in both directions are passed over, so dense points do not
    // pile up ticks. The ticks then go on the last leg reached, not on the whole way from st.
    do {
      ++j;
    } while (j < n - 1 && std::abs(pts[j].x - st.x) <= 5 && std::abs(pts[j].y - st.y) <= 5);
    const Px p0 = pts[j - 1], p1 = pts[j];
    double dx = p1.x - p0.x, dy = p1.y - p0.y;
    int L = Nearest(std::sqrt(dx * dx + dy * dy));
    int m = 1;
    // A leg of zero length has no direction and reuses f and g of the leg before it, with a single
    // tick.
    if (L != 0) {
      f = Nearest(-dx / L * v);
      g = Nearest(dy / L * v);
      m = Nearest(L / 10.0);
      if (m == 0) m = 1;
    }
    for (int k = 1; k <= m; ++k) {
      int cx = Nearest(p0.x + dx * k / m), cy = Nearest(p0.y + dy * k / m);
      s.line(cx - g, cy - f, cx + g, cy + f);
    }
  }
}

// The stretches of a printed line that can reach the page: segments lying wholly beyond
// one edge of the page, by more than the widest pen reaches, are left out. Only for solid
// pens, whose look does not depend on the length of line drawn before.
void On_Page_Runs(const Px* pts, int n, int width, int height, int margin, std::vector<std::pair<int, int>>& runs) {
  // Each run is a first vertex and a vertex count. With 6 points and only the segment from 2 to 3
  // off the page, the runs are (0, 3) and (3, 3).
  runs.clear();
  auto off = [&](const Px& a, const Px& b) {
    // Both ends must lie beyond the same edge. A segment that passes outside a corner is kept,
    // which costs a stroke but never loses a visible piece.
    return (a.x < -margin && b.x < -margin) || (a.x > width + margin && b.x > width + margin) ||
           (a.y < -margin && b.y < -margin) || (a.y > height + margin && b.y > height + margin);
  };
  int first = -1;
  for (int k = 0; k + 1 < n; ++k) {
    if (off(pts[k], pts[k + 1])) {
      if (first >= 0) runs.emplace_back(first, k - first + 1);
      first = -1;
    } else if (first < 0) {
      first = k;
    }
  }
  if (first >= 0) runs.emplace_back(first, n - first);
}

}  // namespace

// Draws track after track from start and leaves in start the index where it stopped. With single
// set it ends when the owner differs from that of the first point. MapSurface must be set before
// the call.
void Draw_Lines(std::int32_t& start, std::int16_t single) {
  Surface& s = *MapSurface;
  SurfaceSetup setup(s);
  // Zero is replaced in the shared variable itself, so the value stays 1 after the call.
  if (PrinterLineWidth == 0) PrinterLineWidth = 1;
  const int w = PrinterLineWidth;
  const COLORREF k = Default_Ink();
  const bool preview = PreviewDrawing != 0;
  const bool printing = PrintingInProgress != 0;
  RecordingSurface* meta = RecordingMetafile ? Metafile(RecordingMetafile) : nullptr;
  if (meta) meta->setPen(Pen{PS_SOLID, 0, k});
  const std::int32_t remembered = OwnerAt_Safe(start);
  std::int32_t nextCheck = start + 10000;
  std::int32_t e = start;
  std::vector<std::pair<int, int>> runs;
  s.setBrush(Brush{BS_SOLID, 0, 0});
  while (e >= 1 && e <= PointCount) {
    // Every 10000 points or so the picture is shown and events may run, which gives AbortRequested
    // a chance to be set. The check falls between polylines, never inside one.
    if (e > nextCheck) {
      s.refresh();
      Let_Events_Run();
      nextCheck = e + 10000;
      if (AbortRequested) break;
    }
    const std::int32_t t = PointOwner[std::size_t(e)];
    const bool byNumber = ColourTracksByNumber != 0;
    const float limit = t >= 0 && std::size_t(t) < TrackDisplayLimit.size() ? TrackDisplayLimit[std::size_t(t)] : 0;
    // A track whose limit lies below ScaleLevel is stepped over to the next owner's first point; a
    // limit of 0 means none. Colouring by number ignores the limits.
    if (!byNumber && limit > 0 && limit < ScaleLevel) {
      while (e < PointCount && PointOwner[std::size_t(e)] == t) ++e;
      if (PointOwner[std::size_t(e)] == t) e = PointCount;
    } else {
      const int style = t >= 0 && std::size_t(t) < TrackStyle.size() ? TrackStyle[std::size_t(t)] : 0;
      // The railway's ticks sit by its vertices, so its line keeps them all.
      std::int32_t n = (byNumber || style < 17) ? Draw_TrackPolyline(e, setup.a, setup.b, !byNumber && style == 6)
                                                : Draw_Areas(e, setup.a, setup.b);
      if (n > 1) {
        // The calls above have moved e past the drawn points, so the owner is read one point back.
        const std::int32_t o = PointOwner[std::size_t(e) - 1];
        const COLORREF c = o >= 0 && std::size_t(o) < TrackColour.size() ? COLORREF(TrackColour[std::size_t(o)]) : 0;
        const Px* pts = TrackPixels.data();
        // The widest pen among these styles is 3 * w and reaches 1.5 * w to either side, well
        // within the margin of 4 * w + 2.
        const bool cull = printing && (byNumber || style == 1 || style == 2 || style == 3);
        if (cull) On_Page_Runs(pts, n, s.pixelWidth(), s.pixelHeight(), 4 * w + 2, runs);
        auto stroke = [&] {
          if (!cull) return s.polyline(pts, n);
          for (auto [first, count] : runs) s.polyline(pts + first, count);
        };
        if (byNumber) {
          s.setPen(Pen{PS_SOLID, w, Table_Colour(o)});
          stroke();
          if (meta) meta->polyline(pts, n);
        } else {
          if (style >= 17 && style <= 32) {
            Brush br{BS_SOLID, 0, c};
            COLORREF outline = c;
            if (style == 18 || style == 20) outline = k;
            if (style >= 21) {
              // Odd and even styles share a hatch in pairs: 21 and 22 give 0, 27 and 28 give 3, 31
              // and 32 give 5. The outline in the ground colour hides the polygon's edge, and the
              // even styles get their border from Line_Passes.
              br = Brush{BS_HATCHED, (style - (style % 2 ? 21 : 22)) / 2, c};
              outline = COLORREF(MapBackColor);
            }
            s.setBrush(br);
            s.setPen(Pen{PS_SOLID, w, outline});
            s.polygon(pts, n);
            s.setBrush(Brush{BS_SOLID, 0, 0});
          } else if (style == 6) {
            Railway_Ticks(s, pts, n, w, c);
          }
          const std::vector<StylePass> passes = Line_Passes(style, c, w, preview);
          for (std::size_t k = 0; k < passes.size(); ++k) {
            const StylePass& pass = passes[k];
            s.setPen(Pen{pass.penStyle, pass.width, pass.colour});
            // A styled pen fills its gaps with the white ground; straight after a white
            // solid pass of its width that fill is on the page already.
            const bool filled = printing && k > 0 && pass.penStyle != PS_SOLID && passes[k - 1].penStyle == PS_SOLID &&
                                passes[k - 1].width == pass.width && passes[k - 1].colour == RGBc(255, 255, 255) &&
                                s.rop() == R2_COPYPEN && !s.backgroundTransparent();
            // Transparency is on for this stroke alone. It can simply be turned off afterwards, as
            // filled requires that it was off before.
            if (filled) s.setBackgroundTransparent(true);
            stroke();
            if (filled) s.setBackgroundTransparent(false);
          }
          if (meta) {
            // The metafile receives the full point list, without the page culling and in a single
            // pass. While an image is being modified, areas go in as plain lines.
            if (style < 17 || style > 32 || ImageModifyMode) {
              meta->polyline(pts, n);
            } else {
              int kind = style <= 20 ? -1 : int(std::floor((style - 21) / 2.0));
              meta->setBrush(kind < 0 ? Brush{BS_SOLID, 0, c} : Brush{BS_HATCHED, kind, c});
              meta->polygon(pts, n);
            }
          }
        }
      }
    }
    // Tracks come before routes in the point list, so the first route point ends the loop and
    // start is left on it.
    if (!(e < PointCount && PointOwner[std::size_t(e)] < RouteOwnerBase &&
          (!single || PointOwner[std::size_t(e)] == remembered)))
      break;
  }
  if (meta) meta->setBrush(Brush{BS_NULL, 0, 0});
  start = e;
}

// Works like Draw_Lines but has no check for an owner range, so without single it runs to the end
// of the point list. It also looks for an abort ten times as often.
void Draw_Routes(std::int32_t& start, std::int16_t single) {
  Surface& s = *MapSurface;
  SurfaceSetup setup(s);
  RecordingSurface* meta = RecordingMetafile ? Metafile(RecordingMetafile) : nullptr;
  if (meta) meta->setPen(Pen{PS_DASHDOTDOT, 1, DarkBackground ? RGBc(0, 255, 255) : RGBc(0, 0, 255)});
  const std::int32_t remembered = OwnerAt_Safe(start);
  std::int32_t nextCheck = start + 1000;
  std::int32_t e = start;
  while (e >= 1 && e <= PointCount) {
    if (e > nextCheck) {
      s.refresh();
      Let_Events_Run();
      nextCheck = e + 1000;
      if (AbortRequested) break;
    }
    std::int32_t n = Draw_TrackPolyline(e, setup.a, setup.b);
    if (n > 1) {
      const Px* pts = TrackPixels.data();
      const std::int32_t r = PointOwner[std::size_t(e) - 1];
      // The wide gray stroke goes first, so that the thin coloured one on top keeps a rim that
      // sets it off from the map.
      s.setPen(Pen{PS_DASHDOTDOT, 3, kActiveBorder});
      s.polyline(pts, n);
      s.setPen(Pen{PS_DASHDOTDOT, 1, Table_Colour(r)});
      s.polyline(pts, n);
      if (meta) meta->polyline(pts, n);
    }
    if (!(e < PointCount && (!single || PointOwner[std::size_t(e)] == remembered))) break;
  }
  start = e;
}

// Puts a small disc on the visible middle of each selected leg, the one ending at the selected
// point. Selected points that crowd together share a disc.
void Draw_Marked() {
  Surface& s = *MapSurface;
  s.setBrush(Brush{BS_SOLID, 0, Palette(12)});
  // The crowding distance is 1/120 of the view's height, so a view 1.2 degrees high merges points
  // within 0.01 degrees.
  const double d = std::fabs(double(ViewLatMax) - ViewLatMin) / 120.0;
  const Rect view{ViewLonMin, ViewLonMax, ViewLatMin, ViewLatMax};
  const std::int32_t count = SelectedPointCount;
  std::int32_t k = 1;
  while (k <= count && std::size_t(k) < SelectedPoints.size()) {
    std::int32_t idx = SelectedPoints[std::size_t(k)];
    // A leg needs a point before its end, so index 1 cannot be drawn.
    if (idx < 2 || idx > PointCount) { ++k; continue; }
    const std::int32_t o = PointOwner[std::size_t(idx)];
    const double p0lon = PointLon[std::size_t(idx) - 1], p0lat = PointLat[std::size_t(idx) - 1];
    std::int32_t b = idx;
    // Moves on through the selection while its points stay near the start of the first leg and the
    // track goes on. The test k + 1 < count keeps the last selected point out of the merge, so it
    // gets its own turn.
    while (std::fabs(PointLon[std::size_t(b)] - p0lon) <= d && std::fabs(PointLat[std::size_t(b)] - p0lat) <= d &&
           k + 1 < count && b + 1 <= PointCount && PointOwner[std::size_t(b) + 1] == o) {
      ++k;
      b = SelectedPoints[std::size_t(k)];
      if (b < 2 || b > PointCount) break;
    }
    if (b < 2 || b > PointCount) { ++k; continue; }
    double x1 = PointLon[std::size_t(b) - 1], y1 = PointLat[std::size_t(b) - 1];
    double x2 = PointLon[std::size_t(b)], y2 = PointLat[std::size_t(b)];
    // Merging may have stepped onto another track, and a leg with both ends beyond one side cannot
    // cross the view.
    bool skip = PointOwner[std::size_t(b)] != o || (x1 > view.east && x2 > view.east) ||
                (y1 > view.north && y2 > view.north) || (y1 < view.south && y2 < view.south) ||
                (x1 < view.west && x2 < view.west);
    if (!skip) {
      if (view.outside(x1, y1)) Move_Start_Inside(x1, y1, x2, y2, view);
      if (view.outside(x2, y2)) Move_End_Inside(x1, y1, x2, y2, view);
      // A leg can still pass outside a corner, so both ends are tested again after being moved.
      if (!view.outside(x1, y1) && !view.outside(x2, y2)) {
        // The surface scale is in grid units here, so the ends are converted in place, after the
        // clipping, which works in degrees.
        if (GridMode) {
          QString z;
          Geo_To_Grid(y1, x1, z);
          Geo_To_Grid(y2, x2, z);
        }
        double cx = s.toPixelX((x1 + x2) / 2), cy = s.toPixelY((y1 + y2) / 2);
        int ix = Nearest(cx), iy = Nearest(cy);
        s.ellipse(ix - 2, iy - 2, ix + 3, iy + 3);
      }
    }
    ++k;
  }
  s.setBrush(Brush{BS_NULL, 0, 0});
}
