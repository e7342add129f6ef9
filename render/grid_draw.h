#pragma once
// What the grid routines share: lines, labels and text measurement in the surface's user
// units, the label cutting rule, and the conversions with their zone texts.

#include <QString>
#include <cstdint>
#include <type_traits>

#include "render/surface.h"

namespace render::grid {

inline const QString kOutside = QStringLiteral("---");
inline constexpr COLORREF kLightRed = RGBc(255, 0, 0);  // colour 12 of the palette

// The surface in the map units of its user scale.
class Canvas {
 public:
  explicit Canvas(Surface& s) : s_(s) {}
  Surface& surface() { return s_; }
  bool turned() const;
  // Lines and text in the colour; the pen keeps its style and width.
  void colour(COLORREF c);
  void line(double x1, double y1, double x2, double y2);
  // Text with its top-left at (x, y); blanks around it are removed, empty text prints nothing.
  void print(double x, double y, const QString& text);
  // Measured extents in user units, with the scale's sign.
  double textWidth(const QString& text);
  double textHeight(const QString& text);

 private:
  Surface& s_;
};

// Cuts a label that starts at x so that it ends before the far edge: north-up at edge
// east of x (width positive), turned at edge west of x (width negative).
QString Fit_Label(Canvas& c, const QString& label, double x, double northUpEdge, double turnedEdge);

// Whole metres (rounded down) as text.
QString Metres(double v);
// The number a zone text begins with ("32V" 32, "---" 0).
int Zone_Number(const QString& zone);

// Geographic to grid: lat becomes the northing, lon the easting. False when outside.
bool To_Grid(double lat, double lon, double& northing, double& easting, QString& zone);
// Grid to geographic; false when the zone is "---" or refused.
bool To_Geo(double easting, double northing, const QString& zone, double& lon, double& lat);
// Clips a piece in degrees to the rectangle; true when some part lies inside.
bool Clip(double& x1, double& y1, double& x2, double& y2, double west, double east, double south,
          double north);

// The values of a loop from start up to end (inclusive) in steps, at most 20000 of them;
// a callback that returns true ends the loop.
template <class F>
void Steps(double start, double end, double step, F&& f) {
  if (!(step > 0)) return;
  for (int i = 0; i < 20000; ++i) {
    const double v = start + i * step;
    if (!(v <= end)) break;
    if constexpr (std::is_same_v<std::invoke_result_t<F&, double>, bool>) {
      if (f(v)) break;
    } else {
      f(v);
    }
  }
}

// One zone's share of a metric grid: its eastings eStart..eEnd and northings nStart..nEnd,
// drawn between the longitudes west and east of the view.
struct ZonePass {
  QString zone;
  double eStart = 0, eEnd = 0, nStart = 0, nEnd = 0;
  double west = 0, east = 0;
};

// The rows of the metric grid at step s over the view's south..north, in the two passes;
// the first pass labels its rows at rowX. start puts a pass's first value on the grid,
// label writes a northing.
template <class Start, class Label>
void Draw_Zone_Rows(Canvas& c, const ZonePass (&passes)[2], double s, double rowX, double south, double north,
                    Start start, Label label) {
  for (int p = 0; p < 2; ++p) {
    const ZonePass& pass = passes[p];
    Steps(start(pass.nStart), pass.nEnd, s, [&](double n) {
      if (p == 0) {
        double lon, lat;
        if (To_Geo(pass.eStart, n, pass.zone, lon, lat) && south < lat && lat < north) c.print(rowX, lat, label(n));
      }
      Steps(start(pass.eStart), pass.eEnd, s, [&](double e) {
        double x1, y1, x2, y2;
        if (!To_Geo(e, n, pass.zone, x1, y1) || !To_Geo(e + s, n, pass.zone, x2, y2)) return;
        if (Clip(x1, y1, x2, y2, pass.west, pass.east, south, north)) c.line(x1, y1, x2, y2);
      });
    });
  }
}

}  // namespace render::grid
