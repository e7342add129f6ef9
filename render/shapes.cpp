// Outlines of the drawing tools' ready-made shapes: the rubber band, or the corners of a
// new track.

#include <cmath>

#include "render/geometry.h"
#include "render/layers.h"
#include "render/render_state.h"

using namespace render;

// Both drag corners are turned into pixels first, so squares, rounding and rotation are worked out
// in pixels. A kind outside 0 to 8, or no map surface, leaves corners untouched.
void Draw_Tool_Shape(std::int16_t mode, std::int16_t constraint, std::int16_t kind, double x1, double y1,
                     double x2, double y2, std::int32_t rotation, std::vector<ShapePoint>& corners) {
  if (kind < 0 || kind > 8 || !MapSurface) return;
  Surface& s = *MapSurface;
  if (GridMode) {
    QString z;
    Geo_To_Grid(y1, x1, z);
    Geo_To_Grid(y2, x2, z);
  }
  auto toPx = [&](double x, double y, double& px, double& py) {
    px = float(s.lengthToPixelsX(float(x - s.scale.left)));
    py = float(s.lengthToPixelsY(float(y - s.scale.top)));
  };
  double X1, Y1, X2, Y2;
  toPx(x1, y1, X1, Y1);
  toPx(x2, y2, X2, Y2);
  // The smaller extent takes over the larger one: a drag 30 wide and 10 high becomes 30 by 30.
  if (constraint == 1) {
    if (std::fabs(Y2 - Y1) < std::fabs(X2 - X1)) Y2 = Y1 + (X2 - X1);
    else X2 = X1 + (Y2 - Y1);
  }
  std::vector<ShapePoint> pts;
  switch (kind) {
    case 0: pts = {{X1, Y1}, {X2, Y1}, {X2, Y2}, {X1, Y2}, {X1, Y1}}; break;
    case 1: {
      // Each rounded corner spans four fiftieths of a side: at 100 pixels wide, u is 2 and the top
      // edge starts 8 pixels in.
      const double u = (X2 - X1) / 50, v = (Y2 - Y1) / 50;
      pts = {{X1 + u, Y1 + 2 * v},       {X1 + 2 * u, Y1 + v},       {X1 + 2.7 * u, Y1 + 0.5 * v},
             {X1 + 4 * u, Y1},           {X2 - 4 * u, Y1},           {X2 - 2.7 * u, Y1 + 0.5 * v},
             {X2 - 2 * u, Y1 + v},       {X2 - u, Y1 + 2 * v},       {X2 - 0.3 * u, Y1 + 3 * v},
             {X2, Y1 + 4 * v},           {X2, Y2 - 4 * v},           {X2 - 0.3 * u, Y2 - 3 * v},
             {X2 - u, Y2 - 2 * v},       {X2 - 2 * u, Y2 - v},       {X2 - 2.7 * u, Y2 - 0.5 * v},
             {X2 - 4 * u, Y2},           {X1 + 4 * u, Y2},           {X1 + 2.7 * u, Y2 - 0.5 * v},
             {X1 + 2 * u, Y2 - v},       {X1 + u, Y2 - 2 * v},       {X1 + 0.3 * u, Y2 - 3 * v},
             {X1, Y2 - 4 * v},           {X1, Y1 + 4 * v},           {X1 + 0.3 * u, Y1 + 3 * v},
             {X1 + u, Y1 + 2 * v}};
      break;
    }
    case 2:
      // With equal sides of 100, the height becomes about 82.8.
      if (constraint == 1) Y2 = Y1 + std::sqrt(0.6854 * (Y2 - Y1) * (Y2 - Y1));
      pts = {{(X1 + X2) / 2, Y1}, {X2, Y2}, {X1, Y2}, {(X1 + X2) / 2, Y1}};
      break;
    default: {
      // Degrees between vertices: 72 gives five corners, 36 gives ten. The zeros would loop
      // forever, but kinds 0 to 2 have their own cases.
      static const int steps[9] = {0, 0, 0, 5, 5, 72, 60, 45, 36};
      const int st = steps[kind];
      const double rx = std::fabs(X2 - X1), ry = std::fabs(Y2 - Y1);
      // X1, Y1 is the centre here; 360 is included to close the outline.
      for (int a = 0; a <= 360; a += st) {
        double r = a * kPi / 180;
        pts.push_back({X1 - rx * std::sin(r), Y1 - ry * std::cos(r)});
      }
    }
  }
  if (rotation > 0) {
    // Boxed kinds turn about their middle, the others about their centre.
    const double cx = kind <= 2 ? (X1 + X2) / 2 : X1, cy = kind <= 2 ? (Y1 + Y2) / 2 : Y1;
    for (ShapePoint& p : pts) Rotate_Point(float(rotation), cx, cy, p.x, p.y);
  }
  if (mode == 1) {
    // The corners are in pixels, and the last repeats the first.
    corners = pts;
    return;
  }
  // The raster operation stays as the caller set it; only the pen is changed and put back.
  const Pen kept = s.pen();
  s.setPen(Pen{PS_SOLID, 0, RGBc(255, 255, 255)});
  for (std::size_t i = 1; i < pts.size(); ++i)
    s.line(Nearest(pts[i - 1].x), Nearest(pts[i - 1].y), Nearest(pts[i].x), Nearest(pts[i].y));
  s.setPen(kept);
}
