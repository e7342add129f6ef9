// Track and route names along their lines, kept apart by a coarse occupancy grid.

#include <cmath>
#include <optional>

#include "core/data.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "render/builders.h"
#include "render/layers.h"
#include "render/render_state.h"

using namespace render;

namespace {

// Writes track and route names along their lines in two steps. Draw_Labels first walks the visible
// points and joins legs into stretches whose straight chord can hold the name, keeping each as a
// Candidate with its end point and pixel ends. It then turns each name to its chord and draws it
// only if the cells it would cross in a grid of text-height squares are free, marking them
// afterwards. Earlier candidates therefore win over later ones.
struct Candidate {
  std::int32_t point;
  int x1, y1, x2, y2;
};

}  // namespace

void Draw_Labels() {
  if (!MapSurface) return;
  Surface& s = *MapSurface;
  const UserScale saved = s.scale;
  const FontSpec savedFont = s.font();
  double ys = std::fabs(s.pixelHeight() / saved.height), xs = std::fabs(s.pixelWidth() / saved.width);
  const int W = s.pixelWidth(), H = s.pixelHeight();
  double top = ViewLatMax, bottom = ViewLatMin, left = ViewLonMin, right = ViewLonMax;
  if (GridMode) {
    QString z;
    Geo_To_Grid(top, right, z);
    Geo_To_Grid(bottom, left, z);
  }
  // With both factors negative and the origin at the opposite corner, pixels still count up from
  // 0. For a right edge of 12 and 100 pixels per degree, longitude 11.5 gives -0.5 * -100 = 50.
  if (ViewRotated == 1) {
    xs = -xs;
    ys = -ys;
    left = right;
    top = bottom;
  }
  // Latitude and longitude come in by value, so the grid conversion leaves the caller's degrees
  // alone.
  auto pixel = [&](double lat, double lon, int& x, int& y) {
    if (GridMode) {
      QString z;
      Geo_To_Grid(lat, lon, z);
    }
    x = Nearest((lon - left) * xs);
    y = Nearest((top - lat) * ys);
  };

  // Counts the route points at the tail of the point list, which nameOf needs to find a stop. With
  // 100 points, 10 of them counted here, point 91 belongs to RouteStops[1] and point 100 to
  // RouteStops[10].
  std::int32_t r = 0;
  for (std::int32_t j = PointCount; j >= 1 && PointOwner[std::size_t(j)] > RouteOwnerBase; --j) ++r;
  double factor = 1;
  if (PreviewDrawing) {
    double page = PrinterAvailable && PrinterPageWidth > 0 ? PrinterPageWidth : 11904;
    factor = PreviewPictureWidth / page;
  } else if (PrintingInProgress) {
    factor = double(PrinterDpiY) / 96.0;
  }
  s.setTextColour(COLORREF(LabelColor));
  FontSpec font;
  // A negative height asks for the character height rather than the cell height. A printer of 600
  // dpi gives a factor of 6.25, so size 8 becomes -50.
  font.height = Nearest(factor * -double(LabelFontSize));
  // LabelBold of -1 gives 700, and 0 gives 400.
  font.weight = 400 - 300 * LabelBold;
  font.italic = LabelItalic != 0;
  font.face = LabelFontName.left(31);
  const int h = std::abs(font.height);
  if (!PreviewDrawing) s.setBackgroundTransparent(true);

  auto nameOf = [&](std::int32_t p, std::int32_t o) {
    if (o >= RouteOwnerBase) {
      std::int64_t k = std::int64_t(p) - PointCount + r;
      return k >= 0 && std::size_t(k) < RouteStops.size() ? RouteStops[std::size_t(k)].RouteName.trimmed() : QString();
    }
    return o >= 0 && std::size_t(o) < TrackName.size() ? TrackName[std::size_t(o)] : QString();
  };
  // An estimate of the text width, not a measurement: at height 12 a name of 10 characters counts
  // as 70 pixels.
  auto lengthOf = [&](const QString& name) { return Nearest((h / 2.0 + 1) * name.size()); };

  // Height 0 would divide by zero when the grid is sized.
  if (h > 0) {
    PointOwner[0] = 0;
    if (std::size_t(PointCount) + 1 < PointOwner.size()) PointOwner[std::size_t(PointCount) + 1] = 0;
    std::vector<Candidate> cands;
    cands.reserve(std::size_t(VisiblePointCount));
    std::int32_t lastOwner = -1;
    double runLon = 0, runLat = 0;
    bool hasDir = false;
    float lastDir = 0;
    int L = 0;
    const Rect view{ViewLonMin, ViewLonMax, ViewLatMin, ViewLatMax};
    const std::int32_t count = VisiblePointCount;
    for (std::int32_t k = 1; k <= count && std::size_t(k) < VisiblePoints.size(); ++k) {
      const std::int32_t p = VisiblePoints[std::size_t(k)];
      if (p < 1 || p > PointCount) continue;
      const std::int32_t o = PointOwner[std::size_t(p)];
      // A new owner starts its run at the point before p, since p is the end of a leg. An empty
      // name gives L = 0 and its points are passed over.
      if (o != lastOwner) {
        lastOwner = o;
        runLon = PointLon[std::size_t(p) - 1];
        runLat = PointLat[std::size_t(p) - 1];
        hasDir = false;
        L = lengthOf(nameOf(p, o));
      }
      if (L == 0) continue;
      double ex = PointLon[std::size_t(p)], ey = PointLat[std::size_t(p)];
      double sx = runLon, sy = runLat;
      // Clipping moves the ends in place. When nothing is left in view, the run starts afresh at
      // p.
      if (!Clip_Segment(sx, sy, ex, ey, view)) {
        runLon = PointLon[std::size_t(p)];
        runLat = PointLat[std::size_t(p)];
        hasDir = false;
        continue;
      }
      runLon = sx;
      runLat = sy;
      int x1, y1, x2, y2;
      pixel(sy, sx, x1, y1);
      pixel(ey, ex, x2, y2);
      int chord = Nearest(std::sqrt(double(x2 - x1) * (x2 - x1) + double(y2 - y1) * (y2 - y1)));
      // The chord may be about a fifth shorter than the name. For L = 70 a chord of 57 pixels
      // passes, as 71.25 rounds to 71, and one of 56 does not.
      if (Nearest(chord * 1.25) > L) {
        cands.push_back({p, x1, y1, x2, y2});
        runLon = PointLon[std::size_t(p)];
        runLat = PointLat[std::size_t(p)];
        hasDir = false;
      } else {
        float u = Segment_Direction(x1, y1, x2, y2);
        // Angles are in tenths of a degree, so a chord that swings by more than 3 degrees ends the
        // run, and a bent line does not get a name across its curve.
        if (hasDir && std::fabs(u - lastDir) > 30) {
          runLon = PointLon[std::size_t(p)];
          runLat = PointLat[std::size_t(p)];
        }
        lastDir = u;
        hasDir = true;
      }
    }

    const int gw = Nearest(double(W) / h), gh = Nearest(double(H) / h);
    std::vector<std::uint8_t> grid(std::size_t(gw + 1) * std::size_t(gh + 1), 0);
    auto taken = [&](int X, int Y) {
      return X >= 0 && X <= gw && Y >= 0 && Y <= gh && grid[std::size_t(Y) * std::size_t(gw + 1) + std::size_t(X)];
    };
    auto take = [&](int X, int Y) {
      if (X >= 0 && X <= gw && Y >= 0 && Y <= gh) grid[std::size_t(Y) * std::size_t(gw + 1) + std::size_t(X)] = 1;
    };
    std::optional<int> lastAngle;
    for (const Candidate& c : cands) {
      float a = Segment_Direction(c.x1, c.y1, c.x2, c.y2);
      // Folds the angle into -900 to 900 so that no name stands upside down; 1350 becomes -450.
      if (a > 900) a -= 1800;
      else if (a <= -900) a += 1800;
      const QString name = nameOf(c.point, PointOwner[std::size_t(c.point)]);
      const int Ln = lengthOf(name);
      const double th = a * kPi / 1800;
      const int sn = Nearest(Ln * std::sin(th)), cs = Nearest(Ln * std::cos(th));
      // Steps back half the text from the middle of the chord. For a level name of 70 pixels
      // centred on 200, x is 165.
      const int x = Nearest((c.x1 + c.x2) / 2.0 - cs / 2.0), y = Nearest((c.y1 + c.y2) / 2.0 + sn / 2.0);
      int sx = Nearest(double(x) / h), sy = Nearest(double(y) / h);
      int ex = Nearest(double(x + cs) / h), ey = Nearest(double(y - sn) / h);
      bool blocked = false;
      // The longer axis is walked cell by cell so that no step leaves a gap. A name that starts
      // and ends in one cell is neither flat nor steep: it is drawn untested and marks nothing.
      const bool flat = std::abs(ex - sx) > std::abs(ey - sy);
      const bool steep = !flat && ey != sy;
      double slope = 0;
      int step = 1;
      if (flat) {
        step = sx > ex ? -1 : 1;
        // One extra cell at both ends keeps names in line with each other apart.
        sx -= step;
        ex += step;
        slope = double(ey - sy) / (ex - sx);
        for (int X = sx;; X += step) {
          int Y = Nearest(X * slope + sy - sx * slope);
          // Cells on the border block the name, as does a mark in the row beside it: a name in row
          // 5 keeps flat names out of rows 4 to 6.
          if (X <= 0 || X >= gw || Y <= 0 || Y >= gh || taken(X, Y - 1) || taken(X, Y) || taken(X, Y + 1)) {
            blocked = true;
            break;
          }
          if (X == ex) break;
        }
      } else if (steep) {
        step = sy > ey ? -1 : 1;
        sy -= step;
        ey += step;
        slope = double(ex - sx) / (ey - sy);
        for (int Y = sy;; Y += step) {
          int X = Nearest(Y * slope + sx - sy * slope);
          if (X < 1 || X >= gw || Y <= 0 || Y >= gh || taken(X - 1, Y) || taken(X, Y) || taken(X + 1, Y)) {
            blocked = true;
            break;
          }
          if (Y == ey) break;
        }
      }
      if (blocked) continue;
      const int ia = Nearest(a);
      if (!lastAngle || *lastAngle != ia || PrintingInProgress) {
        font.escapement = ia;
        s.setFont(font);
        lastAngle = ia;
      }
      s.textOut(x, y, name);
      if (flat) {
        // Only the centre line is marked, because the test above already looks one cell to either
        // side.
        for (int X = sx;; X += step) {
          take(X, Nearest(X * slope + sy - sx * slope));
          if (X == ex) break;
        }
      } else if (steep) {
        for (int Y = sy;; Y += step) {
          take(Nearest(Y * slope + sx - sy * slope), Y);
          if (Y == ey) break;
        }
      }
    }
  }
  s.setFont(savedFont);
  s.setTextColour(COLORREF(GridColor));
  s.setBrush(Brush{BS_NULL, 0, 0});
  s.scale = saved;
}
