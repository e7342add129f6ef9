// The grid overlay: the surface set-up, the label offsets and the choice of what is drawn,
// and the drawing helpers the grid routines share.

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <exception>

#include "core/coordinates.h"
#include "core/plane.h"
#include "render/grid.h"
#include "render/grid_draw.h"
#include "render/render_state.h"
#include "render/geometry.h"
#include "core/variables.h"

// Prepares the shared MapSurface for the grid and hands the drawing to one routine. Grad sets
// font, pen and colours, works out how far labels stay from the left and bottom edges, then
// chooses by CoordinateFormat and CurrentGrid. The grid routines draw through Canvas, which takes
// view coordinates and turns them into pixels, and they convert positions with To_Grid and To_Geo.
// The font has to be set before any text is measured, since offsets and label fits depend on it.
void Draw_Graticule(int format, float leftOffset, float bottomOffset, double latSpan, double lonSpan);

namespace render {

// Each extent gets a tenth of the smallest power of ten that covers it, and the smaller step
// serves both directions. Extents of 34000 north and 52000 east both give 10000; only three whole
// rows fit, so stepE is halved and the result is 5000. With 72000 north there are seven rows and
// the step stays 10000.
double Metric_Grid_Step(double northingExtent, double eastingExtent) {
  double stepN = 0, stepE = 0;
  // The powers run downwards and overwrite each other, so the smallest one that still covers the
  // extent remains.
  for (int p = 10; p >= 1; --p) {
    const double power = std::pow(10.0, p);
    if (power >= northingExtent) stepN = power / 10;
    if (power >= eastingExtent) stepE = power / 10;
  }
  // Extents beyond the ladder (or not numbers) take its top.
  if (stepN == 0) stepN = 1e9;
  if (stepE == 0) stepE = 1e9;
  if (std::floor(northingExtent / stepN) < 6) stepE /= 2;
  return std::min(stepN, stepE);
}

namespace grid {

bool Canvas::turned() const { return ViewRotated == 1; }

void Canvas::colour(COLORREF c) {
  // The pen is read, changed and set again so that its style and width survive a change of colour.
  Pen p = s_.pen();
  p.colour = c;
  s_.setPen(p);
  s_.setTextColour(c);
}

void Canvas::line(double x1, double y1, double x2, double y2) {
  double ax = s_.toPixelX(x1), ay = s_.toPixelY(y1), bx = s_.toPixelX(x2), by = s_.toPixelY(y2);
  // Checked before rounding, because a value that is not finite has no whole pixel.
  if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) return;
  // Lines far outside (the degree lines in a grid-metre view) are left out; the rest is
  // cut to a margin around the surface so that the pixels stay small whole numbers.
  const double w = s_.pixelWidth(), h = s_.pixelHeight();
  // One surface size is added on every side: a width of 800 pixels allows -800 to 1600.
  double west = -w, east = 2 * w, south = -h, north = 2 * h;
  if (!::Clip_Segment_To_View(ax, ay, bx, by, west, east, south, north)) return;
  s_.line(Nearest(ax), Nearest(ay), Nearest(bx), Nearest(by));
}

void Canvas::print(double x, double y, const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return;
  const double px = s_.toPixelX(x), py = s_.toPixelY(y);
  const double w = s_.pixelWidth(), h = s_.pixelHeight();
  // Written as a negated range so that NaN, which fails every comparison, is refused as well.
  if (!(px > -w && px < 2 * w && py > -h && py < 2 * h)) return;  // not on the surface
  s_.textOut(Nearest(px), Nearest(py), t);
}

double Canvas::textWidth(const QString& text) {
  // The result is in view units and keeps the sign of scale.width: 40 pixels on a surface 800
  // pixels and 2 degrees wide give 0.1. Callers rely on the sign when the view is turned.
  return s_.textExtent(text).width() * s_.scale.width / std::max(1, s_.pixelWidth());
}

double Canvas::textHeight(const QString& text) {
  return s_.textExtent(text).height() * s_.scale.height / std::max(1, s_.pixelHeight());
}

// Shortens a label in proportion to the room left: width 100, room 60 and five characters leave
// three. In a turned view widths are negative and the comparison is reversed. The result can be
// empty, which print skips.
QString Fit_Label(Canvas& c, const QString& label, double x, double northUpEdge, double turnedEdge) {
  const double w = c.textWidth(label);
  const double n = double(label.size());
  if (!c.turned()) {
    if (x + w > northUpEdge && w > 0) {
      const double k = std::trunc((northUpEdge - x) / w * n);
      return k > 0 ? label.left(qsizetype(k)) : QString();
    }
  } else if (x + w < turnedEdge && w < 0) {
    const double k = std::fabs(std::trunc((turnedEdge - x) / w * n));
    return label.left(qsizetype(std::min(k, n)));
  }
  return label;
}

QString Metres(double v) {
  if (!std::isfinite(v)) return QString();
  // floor rounds towards minus infinity, so -0.5 becomes -1, not 0.
  return QString::number(qint64(std::floor(v)));
}

int Zone_Number(const QString& zone) {
  int n = 0, digits = 0;
  for (QChar ch : zone.trimmed()) {
    // Reads leading digits only, so "32V" gives 32 and a text without digits gives 0. Stopping at
    // six digits keeps n from overflowing.
    if (!ch.isDigit() || digits == 6) break;
    n = n * 10 + ch.digitValue();
    ++digits;
  }
  return n;
}

bool To_Grid(double lat, double lon, double& northing, double& easting, QString& zone) {
  // Latitude and northing come first here, while To_Geo takes easting first. The zone is trimmed
  // because callers compare it with other zone texts.
  northing = lat;
  easting = lon;
  Geo_To_Grid(northing, easting, zone);
  zone = zone.trimmed();
  return zone != kOutside && !zone.isEmpty();
}

bool To_Geo(double easting, double northing, const QString& zone, double& lon, double& lat) {
  double e = easting, n = northing;
  if (!Convert_Grid_To_Geo(e, n, zone)) return false;
  if (!std::isfinite(e) || !std::isfinite(n)) return false;
  lon = e;
  lat = n;
  return true;
}

bool Clip(double& x1, double& y1, double& x2, double& y2, double west, double east, double south, double north) {
  return ::Clip_Segment_To_View(x1, y1, x2, y2, west, east, south, north);
}

}  // namespace grid
}  // namespace render

using namespace render;

void Grad(std::uint8_t flag) {
  Surface* sp = MapSurface;
  if (!sp) return;
  Surface& s = *sp;
  grid::Canvas c(s);
  MapView& map = Map_View();
  const bool window = &s == map.View_Surface();

  double points = GridFontSize;
  if (PreviewDrawing) points = std::max(1.0, double(GridFontSize) * PreviewPixelRatio);
  FontSpec font;
  font.face = GridFontName;
  // Points become pixels at 72 points to the inch: 9 points at 96 dpi give 12, stored as -12. The
  // height never falls to 0.
  font.height = -std::max(1, Nearest(points * s.dpiY() / 72.0));
  font.weight = 400;
  s.setFont(font);
  s.setBackgroundTransparent(true);
  s.setRop(R2_COPYPEN);

  COLORREF colour = COLORREF(GridColor) & 0xFFFFFF;
  const int width = window ? 1 : std::max<int>(1, PrinterLineWidth);
  // On paper a white grid would not show.
  if (!window && colour == RGBc(255, 255, 255)) colour = 0;
  s.setPen(Pen{PS_DOT, width, colour});
  s.setTextColour(colour);

  // View units per pixel, made positive, to turn bar sizes in pixels into label offsets.
  const double unitY = std::fabs(s.scale.height) / std::max(1, s.pixelHeight());
  const double unitX = std::fabs(s.scale.width) / std::max(1, s.pixelWidth());
  double bottom = 1.1 * std::fabs(c.textHeight(QString()));
  double left = 0;
  if (window) {
    const GridWindowBars bars = map.Bars_Over_Map();
    bottom += bars.statusBarHeight * unitY;
    if (bars.toolbar4Visible && Toolbar4Align == 2) bottom += bars.toolbar4Height * unitY;
    if (bars.toolbar4Visible && Toolbar4Align == 3) left = bars.toolbar4Width * unitX;
  } else {
    bottom += std::fabs(s.scale.height) / 50;
  }

  const double latSpan = std::fabs(double(ViewLatMax) - ViewLatMin);
  const double lonSpan = std::fabs(double(ViewLonMax) - ViewLonMin);
  try {
    if (CoordinateFormat == QLatin1String("dd.ddddd")) {
      Draw_Graticule(0, float(left), float(bottom), latSpan, lonSpan);
    } else if (CoordinateFormat == QLatin1String("dd mm'")) {
      Draw_Graticule(1, float(left), float(bottom), latSpan, lonSpan);
    } else if (CoordinateFormat == QLatin1String("dd mm'ss''")) {
      Draw_Graticule(2, float(left), float(bottom), latSpan, lonSpan);
    } else if (CoordinateFormat == QLatin1String("UTM")) {
      switch (CurrentGrid) {
        case 0: Grad_UTM(float(left), float(bottom), latSpan, lonSpan, flag); break;
        case 7: case 9: case 10: case 11: Grad_Zoned(float(left), float(bottom), latSpan, lonSpan, flag); break;
        case 1: case 2: case 3: case 4: case 5: case 6: case 8: case 12: case 13: case 14:
          Grad_National(float(left), float(bottom), latSpan, lonSpan, flag);
          break;
        default: break;
      }
    }
  } catch (const std::exception&) {
    // A grid that cannot be converted (no library) keeps what was drawn.
  }
  // Runs after a caught exception too, so later drawing does not inherit the dotted pen.
  s.setPen(Pen{PS_SOLID, width, s.pen().colour});
}
