// The single-zone grids: the metric grid while the view lies in one zone text (one 100 km
// square for the British letter grid and the Irish Grid), otherwise the limits of the
// grid's area and the 100 km squares.

#include <QByteArray>
#include <algorithm>
#include <cmath>

#include "core/library.h"
#include "core/variables.h"
#include "lang/texts.h"
#include "render/grid.h"
#include "render/grid_draw.h"
#include "render/render_state.h"

using namespace render;
using namespace render::grid;

namespace {

// Draws the grids that have one zone. Grad_National converts the south-west and north-east view
// corners with To_Grid, and equal zone texts lead to the metric grid. In grid mode its lines are
// straight in metres; otherwise they are short pieces taken back to degrees by To_Geo and cut to
// the view by Clip. In the remaining cases it draws the limits from Area_Of in red and, for grids
// 5 and 6 with flag 0, the 100 km squares built from Square_Corner. The view limits and MapSurface
// are shared globals, and the pen colour changes on the way.
struct Area {
  double west, east, south, north;
};

// Limits are in degrees. Grid 1 reaches 18 degrees to each side of UserGridOrigin, so an origin of
// 10 gives -8 to 28. On false the area is left unset and must not be read.
bool Area_Of(int grid, Area& a) {
  switch (grid) {
    case 1: a = {UserGridOrigin - 18, UserGridOrigin + 18, -80, 84}; return true;
    case 2: a = {155, 190, -60, -20}; return true;
    case 3: a = {2, 14, 45.5, 53}; return true;
    case 4: a = {3, 28, 54, 72}; return true;
    case 5: case 12: a = {-11, 4, 49, 62}; return true;
    case 6: a = {-12, -2.5, 50.5, 56}; return true;
    case 8: a = {19.5, 34.5, 58, 72}; return true;
    case 13: a = {111, 131, 14, 34}; return true;
    case 14: a = {1, 12, 48, 56}; return true;
    default: return false;
  }
}



// A negative n turns into a huge unsigned value, so the one comparison covers both ends. An index
// out of range gives an empty text, which Canvas::print skips.
QString Txt(int n) { return std::size_t(n) < UIText.size() ? UIText[std::size_t(n)] : QString(); }

// Full British or Irish grid metres to degrees; false when the library refuses them.
bool Square_Corner(int grid, double easting, double northing, double& lon, double& lat) {
  // The conversion works in place: e goes in as easting and comes out as longitude, n goes in as
  // northing and comes out as latitude. The four blanks give it room for the zone text.
  QByteArray buffer(4, ' ');
  double e = easting, n = northing;
  if (grid == 5) qlrlib::BngDeg(&e, &n, buffer.data(), 1);
  else qlrlib::IrishDeg(&e, &n, buffer.data(), 1);
  const QByteArray written = buffer.trimmed();
  // The zone text doubles as the sign of success. On failure lon and lat keep their old values.
  if (written != (grid == 5 ? "BNG" : "IRH") || !std::isfinite(e) || !std::isfinite(n)) return false;
  lon = e;
  lat = n;
  return true;
}

}  // namespace

void Grad_National(float leftOffset, float bottomOffset, double latSpan, double /*lonSpan*/, std::uint8_t flag) {
  Surface* sp = MapSurface;
  Area area;
  if (!sp || !Area_Of(CurrentGrid, area)) return;
  Canvas c(*sp);
  const bool turned = c.turned();
  const double south = ViewLatMin, north = ViewLatMax, west = ViewLonMin, east = ViewLonMax;
  const double L = leftOffset, b = bottomOffset;
  const bool squares = CurrentGrid == 5 || CurrentGrid == 6;

  double N1, E1, N2, E2;
  QString z1, z2;
  To_Grid(south, west, N1, E1, z1);
  To_Grid(north, east, N2, E2, z2);

  // The results of To_Grid are ignored above, so the tests for kOutside and for empty text are
  // needed here. Two empty texts would otherwise count as one zone.
  if (z1 == z2 && z1 != kOutside && !z1.isEmpty() && (GridMode || flag == 0)) {
    const double s = Metric_Grid_Step(std::fabs(N2 - N1), std::fabs(E2 - E1));
    // Starts one step before the last multiple at or below N1: with N1 = 1234 and s = 100 this is
    // 1300 - 200 = 1100. Grid lines bend in a degree view, so a row that starts below the corner
    // can still enter the view.
    const double R = std::floor(N1 / s + 1) * s - 2 * s;
    const double C = std::floor(E1 / s + 1) * s - 2 * s;
    if (GridMode) {
      Steps(R, N2 + s, s, [&](double n) {
        c.line(E1, n, E2, n);
        const QString text = Metres(n);
        const double h = c.textHeight(text);
        // textHeight carries the sign of scale.height, so n + h is the label's far edge in both
        // orientations. A row too near the edge keeps its line and loses its label.
        if (!turned && n + h > N1) c.print(E1 + L, n, text);
        if (turned && n + h < N2) c.print(E2 - L, n, text);
      });
      Steps(C, E2 + s, s, [&](double e) {
        c.line(e, N1, e, N2);
        const double ly = turned ? N2 - (N2 - N1) / 16 : N1 + (N2 - N1) / 16;
        c.print(e, ly, Fit_Label(c, QLatin1Char(' ') + Metres(e), e, E2, E1));
      });
      return;
    }
    // Coordinates inside a 100 km square stay below 100,000 m.
    const double squareEnd = 99999;
    Steps(R, N2 + s, s, [&](double n) {
      double x1, y1, x2, y2;
      // The first piece of the row places the label: after the cut y1 is the latitude of its
      // western end inside the view.
      if (To_Geo(E1, n, z1, x1, y1) && To_Geo(E1 + s, n, z1, x2, y2) &&
          Clip(x1, y1, x2, y2, west, east, south, north))
        c.print(turned ? east - L : west + L, y1, Metres(n));
      Steps(C, E2, s, [&](double e) {
        double e2 = e + s;
        bool last = false;
        // With e = 90000 and s = 10000 the piece would end at 100000, which belongs to the next
        // square, so it ends at 99999 and the lambda reports it as the last.
        if (squares && e2 > squareEnd) {
          e2 = squareEnd;
          last = true;
        }
        double a1, b1, a2, b2;
        if (To_Geo(e, n, z1, a1, b1) && To_Geo(e2, n, z1, a2, b2) && Clip(a1, b1, a2, b2, west, east, south, north))
          c.line(a1, b1, a2, b2);
        return last;
      });
    });
    const double sl = sp->scale.left, sr = sp->scale.left + sp->scale.width;
    // scale.width can be negative, hence the ordering before the range test.
    const double lo = std::min(sl, sr), hi = std::max(sl, sr);
    Steps(C, E2 + s, s, [&](double e) {
      double lon, lat;
      if (To_Geo(e, N1 + s, z1, lon, lat) && lo <= lon && lon <= hi)
        c.print(lon, turned ? north - (north - south) / 16 : south + (north - south) / 16, Metres(e));
      Steps(R, N2 + s, s, [&](double n) {
        double x1, y1, x2, y2;
        if (To_Geo(e, n, z1, x1, y1) && To_Geo(e, n + s, z1, x2, y2) && Clip(x1, y1, x2, y2, west, east, south, north))
          c.line(x1, y1, x2, y2);
      });
    });
    return;
  }

  // The area's limits and the 100 km squares.
  c.colour(kLightRed);
  const bool user = CurrentGrid == 1;
  struct Limit { double v; QString label; bool use; };
  const Limit meridians[3] = {{area.west, Txt(38), true}, {UserGridOrigin, QStringLiteral("0"), user},
                              {area.east, Txt(39), true}};
  for (const Limit& m : meridians) {
    if (!m.use || !(west < m.v && m.v < east)) continue;
    c.print(m.v, turned ? north - b : south + b, Fit_Label(c, m.label, m.v, east, west));
    c.line(m.v, south, m.v, north);
  }
  const Limit parallels[3] = {{area.north, Txt(39), true}, {UserGridOriginY, QStringLiteral("0"), user},
                              {area.south, Txt(38), true}};
  for (const Limit& p : parallels) {
    if (!p.use || !(south < p.v && p.v < north)) continue;
    const double ly = p.v + latSpan / 80;
    const double h = c.textHeight(p.label);
    if (turned ? ly + h < north : ly + h > south) c.print(turned ? east - L : west + L, ly, p.label);
    c.line(west, p.v, east, p.v);
  }
  // The squares are cut to the part of the area that is in view, not to the view alone.
  const double aw = std::max(area.west, west), ae = std::min(area.east, east);
  const double as = std::max(area.south, south), an = std::min(area.north, north);
  if (flag == 0 && squares) {
    const double nTo = CurrentGrid == 5 ? 1300000 : 500000;
    const double eFrom = CurrentGrid == 5 ? -300000 : -100000, eTo = CurrentGrid == 5 ? 800000 : 500000;
    // Whole multiples of 100000 are exact in double, so the loop reaches its end value without
    // drift.
    for (double n = -100000; n <= nTo; n += 100000) {
      for (double e = eFrom; e <= eTo; e += 100000) {
        double cx, cy, nx, ny, ex, ey;
        if (!Square_Corner(CurrentGrid, e, n, cx, cy)) continue;
        // Each corner draws only its northward and eastward edges, so neighbouring squares do not
        // draw a shared edge twice.
        if (Square_Corner(CurrentGrid, e, n + 100000, nx, ny)) {
          // Clip overwrites the end points. The copies keep cx and cy whole for the eastward edge.
          double x1 = cx, y1 = cy;
          if (Clip(x1, y1, nx, ny, aw, ae, as, an)) c.line(x1, y1, nx, ny);
        }
        if (Square_Corner(CurrentGrid, e + 100000, n, ex, ey)) {
          double x1 = cx, y1 = cy;
          if (Clip(x1, y1, ex, ey, aw, ae, as, an)) c.line(x1, y1, ex, ey);
        }
      }
    }
  }
  // Puts the grid colour back, because Grad builds its closing pen from the colour it finds on the
  // surface.
  c.colour(COLORREF(GridColor) & 0xFFFFFF);
}
