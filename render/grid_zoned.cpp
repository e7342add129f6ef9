// The zoned grids other than UTM (German 3-degree, RTM, LTM, Colombia): zone boundaries
// with their numbers, the area's limit parallels, and the metric grid of one zone or of two
// zones across one boundary.

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "core/variables.h"
#include "lang/texts.h"
#include "platform/vb.h"
#include "render/grid.h"
#include "render/grid_draw.h"
#include "render/render_state.h"

using namespace render;
using namespace render::grid;

namespace {

// Draws the grids 7, 9, 10 and 11 from a table of their zones. Grad_Zoned draws the numbered zone
// boundaries and the limit parallels in red, then converts two view corners with To_Grid to see
// whether the view holds one zone, two neighbouring zones or more. For one or two zones it adds
// metric rows and columns, with labels from Zoned_Metres; otherwise it stops after the boundaries.
// The longitude of the last boundary drawn is carried over to split the metric grid, so the
// boundaries must come first.
struct ZonedGrid {
  // All in degrees. firstBoundary is the longitude of the boundary numbered firstNumber and need
  // not equal west, the limit of the area.
  double firstBoundary, west, east, south, north, width;
  int lastNumber, firstNumber;
  // Views this many degrees wide or wider show the boundaries without numbers.
  double labelLimit;
  double falseNorthing;  // 0: no equator line and no southern numbering
};

const ZonedGrid* Zoned_Parameters(int grid) {
  // The last boundary follows from the others: -1.5 + (6 - 0) * 3 = 16.5, here the east limit.
  static const ZonedGrid german{-1.5, -1.5, 16.5, 41, 61, 3, 6, 0, 180, 0};
  static const ZonedGrid rtm{-180, -180, 180, -45, 84, 2, 181, 1, 500, 5000000};
  static const ZonedGrid ltm{-180, -180, 180, -45, 84, 1, 361, 1, 500, 5000000};
  static const ZonedGrid colombia{-81.5809166666667, -82.5809166666667, -62.0809166666667, -8, 18, 3, 7, 1, 500, 0};
  switch (grid) {
    case 7: return &german;
    case 9: return &rtm;
    case 10: return &ltm;
    case 11: return &colombia;
    default: return nullptr;
  }
}



// Grid values as the single-precision text of whole metres: eight digits or more in
// exponent form.
QString Zoned_Metres(double v) {
  const double m = std::floor(v);
  if (!std::isfinite(m)) return QString();
  // Seven digits are printed in full. From 1e7 on the value passes through float, so 12500000
  // becomes "1.25E+07".
  if (std::fabs(m) < 1e7) return QString::number(qint64(m));
  QString t = QString::number(float(m), 'E', 6);  // 1.234568E+07
  const qsizetype e = t.indexOf(u'E');
  QString mantissa = t.left(e);
  while (mantissa.endsWith(u'0')) mantissa.chop(1);
  // A mantissa of only zeros after the point would keep a bare point: "1.000000" shrinks to "1."
  // and then to "1", giving "1E+07".
  if (mantissa.endsWith(u'.')) mantissa.chop(1);
  return mantissa + t.mid(e);
}

QString Txt(int n) { return std::size_t(n) < UIText.size() ? UIText[std::size_t(n)] : QString(); }

}  // namespace

void Grad_Zoned(float leftOffset, float bottomOffset, double /*latSpan*/, double /*lonSpan*/, std::uint8_t flag) {
  Surface* sp = MapSurface;
  const ZonedGrid* g = Zoned_Parameters(CurrentGrid);
  // A grid number without table entry ends here, before the surface is touched.
  if (!sp || !g) return;
  Canvas c(*sp);
  const bool turned = c.turned();
  const double south = ViewLatMin, north = ViewLatMax, west = ViewLonMin, east = ViewLonMax;
  const double L = leftOffset;
  double b = bottomOffset;

  // Zone boundaries.
  c.colour(kLightRed);
  // The part of the grid's area that is in view. Boundaries and their numbers keep to it.
  const double cWest = std::max(g->west, west), cEast = std::min(g->east, east);
  const double cSouth = std::max(g->south, south), cNorth = std::min(g->north, north);
  // The numbers then stand at the area's south limit and not at the window's edge, so no offset
  // for the bars is needed.
  if (cSouth == g->south) b = 0;
  const double t = std::fabs(east - west) / g->width;
  // Thins out the boundaries in wide views: 360 degrees at width 1 give t = 360 and every eighth
  // one, 100 degrees at width 2 give t = 50 and every second one.
  const int k = t > 160 ? 8 : t > 80 ? 4 : t > 40 ? 2 : 1;
  double B = 0;
  for (int i = g->firstNumber; i <= g->lastNumber; i += k) {
    // Worked out in double so that the points beside a boundary fall in the zones on
    // either side of it, also where the boundary is no whole number.
    const double x = g->firstBoundary + double(i - g->firstNumber) * g->width;
    if (!(cWest <= x && x <= cEast)) continue;
    if (east - west < g->labelLimit) {
      const QString label = vb::Format(i, QStringLiteral("000"));
      c.print(x, turned ? cNorth - b : cSouth + b, Fit_Label(c, label, x, cEast, cWest));
    }
    c.line(x, cSouth, x, cNorth);
    // Ends as the easternmost boundary drawn, which is the dividing line when the view holds two
    // zones.
    B = x;
  }

  // Limit parallels.
  double lastLimit = 999999;
  struct Candidate { double y; QString label; bool use; };
  const Candidate candidates[3] = {{cNorth, Txt(39), true},
                                   {0, QStringLiteral("0"), g->falseNorthing != 0},
                                   {cSouth, Txt(38), true}};
  for (const Candidate& cand : candidates) {
    // When the area reaches past the view, cNorth or cSouth equals the view's edge, and the strict
    // comparison drops it.
    if (!cand.use || !(south < cand.y && cand.y < north)) continue;
    const double ly = cand.y + std::fabs(cNorth - cSouth) / 80;
    const double h = c.textHeight(cand.label);
    if (turned ? ly + h < north : ly + h > south) c.print(turned ? east - L : west + L, ly, cand.label);
    c.line(west, cand.y, east, cand.y);
    lastLimit = cand.y;
  }
  if (g->falseNorthing == 0) lastLimit = 999999;
  const bool equator = lastLimit == 0;

  // Grid.
  c.colour(COLORREF(GridColor) & 0xFFFFFF);
  double N1, E1, N2, E2;
  QString z1, z2;
  To_Grid(south, west, N1, E1, z1);
  To_Grid(north, east, N2, E2, z2);
  QStringList zones{z1, z2};
  int nz = std::abs(Zone_Number(z1) - Zone_Number(z2));
  // Outside grid mode flag 1 asks for boundaries and limits only; 3 makes the test below return.
  if (!GridMode && flag == 1) nz = 3;
  double westEnd = E2, eastNear = 0, eastFar = 0, bottomWest = 0, topWest = 0, bottomEast = 0;
  // Kept apart from zones[1], which goes on holding the zone of the north-east corner after the
  // call below replaces this text.
  QString lastZone = z2;
  if (nz == 1) {
    eastFar = E2;
    QString zw, zt;
    double e;
    // Sampling just beside B gives the easting at which the west zone ends and, in the third call,
    // the one at which the east zone begins. On B itself only one of the two zones would answer.
    To_Grid(south, B - 1e-11, bottomWest, westEnd, zw);
    To_Grid(north, B - 1e-11, topWest, e, zt);
    To_Grid(south, B + 1e-11, bottomEast, eastNear, lastZone);
  }
  if (nz >= 2 || z1 == kOutside || z1.isEmpty() || lastZone == kOutside || lastZone.isEmpty()) return;

  const double eastExtent = std::fabs((eastFar - eastNear) + (westEnd - E1));
  const bool southern = equator && south < 0;
  // Across the equator the two numberings are joined: with a false northing of 5000000, N1 =
  // 4900000 and N2 = 50000 give 149999.
  const double northExtent =
      southern ? std::fabs((g->falseNorthing - 1) - N1 + N2) : std::fabs(N2 - N1);
  const double s = Metric_Grid_Step(northExtent, eastExtent);
  // The multiple of s at or below v, also for negative values: -250 with s = 100 gives -300.
  auto down = [s](double v) { return std::floor(v / s) * s; };
  const double rowX = turned ? east - L : west + L;

  // Rows.
  if (southern) {
    auto row = [&](double n, const QString& zone) {
      double lon, lat;
      if (!To_Geo((E1 + westEnd) / 2, n, zone, lon, lat)) return;
      c.line(west, lat, east, lat);
      const QString text = Zoned_Metres(n);
      const double h = c.textHeight(text);
      if (turned ? lat + h < north : lat + h > south) c.print(rowX, lat, text);
    };
    // Starts at the first multiple above N1 and stops one metre short of the false northing, so
    // the equator line already drawn is not repeated as a row.
    Steps((std::floor(N1 / s) + 1) * s, g->falseNorthing - 1, s, [&](double n) { row(n, zones[0]); });
    QString northern = zones[0];
    // Only the closing letter changes; the zone number stays, so the rows north of the equator are
    // converted in the same zone.
    if (!northern.isEmpty()) northern.back() = u'N';
    Steps(s, N2, s, [&](double n) { row(n, northern); });
  } else if (GridMode) {
    Steps(down(N1), std::floor(N2), s, [&](double n) {
      c.line(E1, n, E2, n);
      const QString text = Zoned_Metres(n);
      const double h = c.textHeight(text);
      if (!turned && n + h > N1) c.print(E1 + L, n, text);
      if (turned && n + h < N2) c.print(E2 - L, n, text);
    });
  } else {
    ZonePass passes[2];
    // The west zone's pass ends at B, or at the view's east edge when there is one zone.
    passes[0] = ZonePass{zones[0], E1, westEnd, N1, N2, west, nz == 0 ? east : B};
    passes[1] = nz == 1 ? ZonePass{zones[1], eastNear, eastFar, bottomEast, topWest, B, east}
                        : ZonePass{zones[1], E1, westEnd, N1, N2, west, east};
    Draw_Zone_Rows(c, passes, s, rowX, south, north, [&](double v) { return down(v); }, Zoned_Metres);
  }

  // Columns: across the equator they run on in the southern numbering.
  if (zones[0].endsWith(u'S') && zones[1].endsWith(u'N')) {
    // The first three characters are the zone number, so "123N" becomes "123S". N2 grows by the
    // false northing to match, which is why the rows have to be finished before this.
    zones[1] = zones[1].left(3) + u'S';
    N2 += g->falseNorthing;
  }
  // nz is 0 or 1 here, since larger values returned above, so p stays a valid index into zones.
  for (int p = 0; p <= nz; ++p) {
    const bool first = p == 0;
    const double eStart = first ? E1 : eastNear, eEnd = first ? westEnd : eastFar;
    const double rw = first ? west : B, re = first ? (nz == 0 ? east : B) : east;
    const QString& zone = zones[p];
    Steps(down(eStart), eEnd + s, s, [&](double e) {
      if (GridMode) {
        c.line(e, N1, e, N2);
        const double ly = turned ? N2 - (N2 - N1) / 16 : N1 + (N2 - N1) / 16;
        c.print(e, ly, Fit_Label(c, Zoned_Metres(e), e, E2, E1));
        return;
      }
      double lon, lat;
      // The label goes where the column meets the view's edge, and only if that point lies
      // strictly inside the zone's part of the view.
      if (To_Geo(e, turned ? N2 : N1, zone, lon, lat) && eStart < e && e < eEnd && rw < lon && lon < re) {
        const QString text = Zoned_Metres(e);
        const double w = c.textWidth(text);
        const double farNorthUp = (first && nz == 1) ? B : east;
        // In a turned view labels run towards the west, so for the east zone the boundary B is the
        // edge they must not cross.
        const double farTurned = (!first && nz == 1) ? B : west;
        const bool passes = turned ? lon + w < farTurned : lon + w > farNorthUp;
        if (!passes) c.print(lon, turned ? north - (north - south) / 16 : south + (north - south) / 16, text);
      }
      Steps(down(N1), N2 + s, s, [&](double n) {
        double x1, y1, x2, y2;
        // A piece with an end that cannot be converted is left out, and the rest of the column is
        // still drawn.
        if (!To_Geo(e, n, zone, x1, y1) || !To_Geo(e, n + s, zone, x2, y2)) return;
        if (Clip(x1, y1, x2, y2, rw, re, south, north)) c.line(x1, y1, x2, y2);
      });
    });
  }
}
