// The UTM grid: zone boundaries with the Norway and Svalbard exceptions, latitude bands,
// and the metric grid of one zone, of two zones across one boundary, or across the equator.

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/variables.h"
#include "render/grid.h"
#include "render/grid_draw.h"
#include "render/render_state.h"

using namespace render;
using namespace render::grid;

namespace {


// The zone's digits followed by a band letter.
QString With_Band(const QString& zone, QChar band) {
  QString digits;
  for (QChar ch : zone) {
    // Stops at the first character that is no digit, so "32V" with band N becomes "32N".
    if (!ch.isDigit()) break;
    digits += ch;
  }
  return digits + band;
}

// An empty zone gives a null character, which lies in neither of the ranges tested below.
QChar Band_Of(const QString& zone) { return zone.isEmpty() ? QChar() : zone.back(); }
bool Southern(const QString& zone) {
  // Bands C to M lie south of the equator, N to X north of it.
  const QChar b = Band_Of(zone);
  return b >= u'C' && b < u'N';
}
bool Northern(const QString& zone) {
  const QChar b = Band_Of(zone);
  return b >= u'N' && b <= u'X';
}

}  // namespace

void Grad_UTM(float leftOffset, float bottomOffset, double latSpan, double /*lonSpan*/, std::uint8_t flag) {
  Surface* sp = MapSurface;
  if (!sp) return;
  Canvas c(*sp);
  const bool turned = c.turned();
  const double south = ViewLatMin, north = ViewLatMax, west = ViewLonMin, east = ViewLonMax;
  const double b = bottomOffset, L = leftOffset;
  // Boundary labels stand at the south edge, or at the north edge when the view is turned, moved
  // inwards by the offset that clears the bars.
  const double labelY = turned ? north - b : south + b;

  auto boundaryLabel = [&](double x, const QString& text) {
    c.print(x, labelY, Fit_Label(c, text, x, east, west));
  };

  // Zone boundaries.
  c.colour(kLightRed);
  // B keeps the longitude of the boundary handled last. The metric grid below splits a view of two
  // zones there, so every block that draws a boundary must also set it.
  double B = 0;
  if (north > 56 && south < 72) {
    // Between 56 and 64 degrees north the boundary lies at 3 degrees instead of 6. The line is
    // left out when no more than the offset b of it reaches above the south edge.
    if (64 - b > south && west < 3 && 3 < east && 56 - b < north) {
      if (turned ? north <= 64 : south > 56) boundaryLabel(3, QStringLiteral("31"));
      c.line(3, std::max(56.0, south), 3, std::min(64.0, north));
      B = 3;
    }
    if (72 - b > south && west < 6 && 6 < east && 64 - b < north) {
      if (turned ? (north >= 64 && north <= 72) : south > 64) boundaryLabel(6, QStringLiteral("31"));
      c.line(6, std::max(64.0, south), 6, std::min(72.0, north));
      B = 6;
    }
  }
  if (north > 72) {
    // North of 72 degrees these three boundaries replace those at 6, 12, 18, 24, 30 and 36.
    const struct { double x; const char* label; } svalbard[3] = {{9, "31"}, {21, "33"}, {33, "35"}};
    for (const auto& seg : svalbard) {
      if (!(84 - b > south && west < seg.x && seg.x < east)) continue;
      if (turned || south > 72) boundaryLabel(seg.x, QString::fromLatin1(seg.label));
      c.line(seg.x, std::max(72.0, south), seg.x, north);
      B = seg.x;
    }
  }
  {
    double L0 = std::floor(west);
    // A view starting at 0.5 would floor to 0 and draw a meridian that lies outside it, so the
    // loop then starts at 1.
    if (L0 == 0 && west != 0) L0 = 1;
    for (double x = L0; x <= std::floor(east) && x - L0 < 100000; x += 1) {
      const int lon = int(x);
      if (lon % 6 != 0 || lon < -180 || lon > 180) continue;
      const int zoneNo = lon < 6 ? int(std::floor((lon + 180) / 6.0)) + 1 : 60 - int(std::floor((180 - lon) / 6.0));
      const QString number = QLatin1Char(' ') + QString::number(zoneNo);
      // These meridians are boundaries at every latitude. Those between them stop at 56 (longitude
      // 6) or at 72, where the exceptions begin.
      if (lon <= 0 || lon >= 42) {
        boundaryLabel(x, number);
        c.line(x, south, x, north);
      } else if (lon == 6) {
        // Leaving here also skips B = x, so a 3 or 6 set by the Norway block stays in force.
        if (south >= 56) continue;
        if (!turned) boundaryLabel(x, number);
        c.line(x, south, x, std::min(north, 56.0));
      } else {
        if (turned ? north < 72 : south < 72) boundaryLabel(x, number);
        c.line(x, south, x, std::min(north, 72.0));
      }
      B = x;
    }
  }

  // Latitude bands.
  bool equatorConsidered = false;
  {
    double f0 = std::floor(south);
    // Same care as for longitude: without it a view just north of the equator would count as
    // containing it.
    if (f0 == 0 && south != 0) f0 = 1;
    for (double y = f0; y <= std::floor(north) && y - f0 < 100000; y += 1) {
      const int lat = int(y);
      if (lat % 8 != 0) continue;
      const int f = lat < 8 ? int(std::floor((lat + 80) / 8.0)) + 1 : 21 - int(std::floor((80 - lat) / 8.0));
      if (lat == 0) equatorConsidered = true;
      if (lat > 84 || lat < -80) continue;
      double phi = y;
      // The last band is 12 degrees high, so 80 is no limit and the line moves to 84. Moving y too
      // carries the loop past the latitudes between.
      if (lat == 80) { phi = 84; y = 84; }
      const int code = f <= 6 ? f + 66 : f <= 11 ? f + 67 : f <= 20 ? f + 68 : f + 67;
      const QString letter = QString(QChar(char16_t(code)));
      const double ly = phi + latSpan / 80;
      const double h = c.textHeight(letter);
      if (turned ? ly + h < north : ly + h > south) c.print(turned ? east - L : west + L, ly, letter);
      c.line(west, phi, east, phi);
    }
  }

  // Metric grid.
  c.colour(COLORREF(GridColor) & 0xFFFFFF);
  double N1, E1, N2, E2;
  QString z1, z2;
  To_Grid(south, west, N1, E1, z1);
  To_Grid(north, east, N2, E2, z2);
  QStringList zones{z1, z2};
  // nz is the count of zone boundaries between the corners: 0 and 1 can be drawn, while 2 or more
  // suppresses the metric grid. The value 3 set below serves only as that stop.
  int nz = std::abs(Zone_Number(z1) - Zone_Number(z2)) & 0xFF;
  if (!GridMode && flag == 1) nz = 3;
  static const QStringList irregular{QStringLiteral("32V"), QStringLiteral("31W"), QStringLiteral("31X"),
                                     QStringLiteral("33X"), QStringLiteral("35X"), QStringLiteral("37X")};
  if (nz == 1 && (irregular.contains(z2) || flag == 1)) nz = 3;
  auto spans = [&](double x) { return west < x && x < east; };
  // The corner zones alone do not show an irregular boundary inside the view. A view across 72, 64
  // or 56 degrees can hold two different boundary longitudes, which a single B cannot describe.
  if (nz < 3) {
    if (B == 3) {
      nz = 3;
    } else if (south < 72 && 72 < north) {
      for (double x : {6, 9, 12, 18, 21, 24, 30, 33, 36})
        if (spans(x)) nz = 3;
    }
    if (nz < 3 && ((south < 56 && 56 < north) || (south < 64 && 64 < north)) && (spans(6) || spans(3))) nz = 3;
  }
  double westEnd = E2, eastNear = 0, eastFar = 0, bottomWest = 0, topWest = 0, bottomEast = 0;
  // Eastings start anew in each zone, so the view is split at B: E1 to westEnd in the west zone,
  // eastNear to eastFar in the east zone.
  if (nz == 1) {
    eastFar = E2;
    QString zw, zt;
    // The points lie 1e-11 degrees beside the boundary so that each conversion falls in the
    // intended zone. The last call overwrites z2, but zones keeps the text of the north-east
    // corner.
    To_Grid(south, B - 1e-11, bottomWest, westEnd, zw);
    double e;
    To_Grid(north, B - 1e-11, topWest, e, zt);
    To_Grid(south, B + 1e-11, bottomEast, eastNear, z2);
  }
  if (z1 == kOutside || z1.isEmpty() || z2 == kOutside || z2.isEmpty() || nz >= 2) return;

  // Adds the widths of both parts: 700000 to 730000 and 270000 to 310000 give 70000. With one zone
  // the east part is 0.
  const double eastExtent = std::fabs(std::fabs(eastFar - eastNear) + westEnd - E1);
  // A view with the equator inside and its south edge below it: rows in the southern and
  // the northern numbering.
  const bool equator = equatorConsidered && south < 0;
  // Southern northings climb to 10,000,000 at the equator and northern ones restart at 0: N1 =
  // 9900000 and N2 = 150000 give an extent of 249999.
  const double northExtent = equator ? std::fabs(9999999 - N1 + N2) : std::fabs(N2 - N1);
  const double s = Metric_Grid_Step(northExtent, eastExtent);
  // The multiple of s at or below v: 1234 with s = 100 gives 1200.
  auto startOf = [s](double v) { return std::floor(v / s + 1) * s - s; };
  const double rowX = turned ? east - L : west + L;
  // The row labels printed in grid mode, so that no column label goes over one.
  struct Box {
    double x0, x1, y0, y1;
    static Box Of(double x, double y, double w, double h) {
      // Text sizes can be negative, so the corners are put in order first; Meets relies on that.
      return {std::min(x, x + w), std::max(x, x + w), std::min(y, y + h), std::max(y, y + h)};
    }
    bool Meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  };
  std::vector<Box> rowBoxes;

  // Rows.
  if (equator) {
    auto row = [&](double n, const QString& zone) {
      double lon, lat;
      // The latitude at the middle easting stands for the whole row, which is drawn as one
      // straight parallel.
      if (!To_Geo((E1 + westEnd) / 2, n, zone, lon, lat)) return;
      c.line(west, lat, east, lat);
      const QString text = Metres(n);
      const double h = c.textHeight(text);
      if (turned ? lat + h < north : lat + h > south) c.print(rowX, lat, text);
    };
    // The southern rows end below 10,000,000 and the northern ones begin at s, so no metric row
    // falls on the equator, which the bands have already drawn.
    Steps(std::floor(N1 / s + 1) * s, 9999999, s, [&](double n) { row(n, zones[0]); });
    const QString northern = With_Band(zones[0], u'N');
    Steps(s, N2, s, [&](double n) { row(n, northern); });
  } else if (GridMode) {
    Steps(startOf(N1), std::floor(N2), s, [&](double n) {
      c.line(E1, n, westEnd, n);
      const QString text = Metres(n);
      const double h = c.textHeight(text);
      const double x = turned ? westEnd - L : E1 + L;
      if (turned ? n + h < N2 : n + h > N1) {
        c.print(x, n, text);
        rowBoxes.push_back(Box::Of(x, n, c.textWidth(text), h));
      }
    });
  } else {
    ZonePass passes[2];
    passes[0] = ZonePass{zones[0], E1, westEnd, N1, N2, west, nz == 0 ? east : B};
    passes[1] = nz == 1 ? ZonePass{zones[1], eastNear, eastFar, bottomEast, topWest, B, east}
                        : ZonePass{zones[1], E1, westEnd, N1, N2, west, east};
    Draw_Zone_Rows(c, passes, s, rowX, south, north, [&](double v) { return startOf(v); }, Metres);
  }

  // Columns.
  // Corners on both sides of the equator: the columns run on in the southern numbering.
  if (Southern(zones[0]) && Northern(zones[1])) {
    zones[1] = With_Band(zones[1], u'M');
    // A northern N2 of 150000 becomes 10150000, which keeps N1 below N2 for the columns. This must
    // stay after the rows, which still need the northern value.
    N2 += 10000000;
  }
  const double R = startOf(N1);
  for (int p = 0; p <= nz; ++p) {
    const bool first = p == 0;
    const double eStart = first ? E1 : eastNear, eEnd = first ? westEnd : eastFar;
    // Longitudes that limit this zone's columns, so that none runs on into the neighbouring zone.
    const double rw = first ? west : B, re = first ? (nz == 0 ? east : B) : east;
    const QString& zone = zones[p];
    Steps(startOf(eStart), eEnd + s, s, [&](double e) {
      if (GridMode) {
        c.line(e, N1, e, N2);
        const double ly = turned ? N2 - (N2 - N1) / 16 : N1 + (N2 - N1) / 16;
        // A column left of the view's edge (or under a toolbar docked there) keeps its line
        // but not its label, which would be cut; nor is a label printed over a row's.
        if (turned ? e > eEnd - L : e < eStart + L) return;
        const QString label = Fit_Label(c, QLatin1Char(' ') + Metres(e), e, eEnd, eStart);
        const Box box = Box::Of(e, ly, c.textWidth(label.trimmed()), c.textHeight(label));
        for (const Box& r : rowBoxes)
          if (r.Meets(box)) return;
        c.print(e, ly, label);
        return;
      }
      double lon, lat;
      if (To_Geo(e, turned ? N2 : N1, zone, lon, lat) && eStart < e && e < eEnd && rw < lon && lon < re) {
        const QString text = Metres(e);
        const double w = c.textWidth(text);
        const double farNorthUp = (first && nz == 1) ? B : east;
        const double farTurned = (!first && nz == 1) ? B : west;
        // True when the label would run over the boundary or the view's edge; the column is then
        // drawn without it.
        const bool passes = turned ? lon + w < farTurned : lon + w > farNorthUp;
        if (!passes) c.print(lon, turned ? north - (north - south) / 16 : south + (north - south) / 16, text);
      }
      // A column curves in a degree view, so it is drawn as pieces one step long, each cut to its
      // zone.
      Steps(R, N2 + s, s, [&](double n) {
        double x1, y1, x2, y2;
        if (!To_Geo(e, n, zone, x1, y1) || !To_Geo(e, n + s, zone, x2, y2)) return;
        if (Clip(x1, y1, x2, y2, rw, re, south, north)) c.line(x1, y1, x2, y2);
      });
    });
  }
}
