/*
 * Does the plane and sphere arithmetic for cutting, measuring and turning map lines. There are two
 * ways to cut a segment: moving one end to a crossing with an edge, found by trying the edges in a
 * fixed order, or clipping both ends at once by their parameters along the segment. Results come
 * back through the reference arguments.
 */
#include "render/geometry.h"

#include <algorithm>
#include <cmath>

#include "core/coordinates.h"
#include "core/variables.h"
#include "render/render_state.h"

namespace render {

void Intersect_Segments(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                        double y4, double& x, double& y, std::int16_t& mode, const Rect& rect) {
  if (mode == 0) return;
  // A failed earlier call leaves -1, which counts as 1 again here, so the caller can go on with
  // the next edge without resetting it. A found crossing, mode 0, stays untouched.
  if (mode < 0) mode = std::int16_t(-mode);
  auto z = [](double v) { return std::fabs(v) < 1e-12 ? 0.0 : v; };
  double dx1 = z(x2 - x1), dy1 = z(y2 - y1), dx2 = z(x4 - x3), dy2 = z(y4 - y3);
  if ((dx1 == 0 && dy1 == 0) || (dx2 == 0 && dy2 == 0)) { mode = -1; return; }
  double cx, cy;
  if (dx1 == 0) {
    if (dx2 == 0) { mode = -1; return; }
    cx = x1;
    cy = dy2 == 0 ? y3 : y3 + (cx - x3) * dy2 / dx2;
  } else if (dx2 == 0) {
    cx = x3;
    cy = dy1 == 0 ? y1 : y1 + (cx - x1) * dy1 / dx1;
  } else {
    double m1 = dy1 / dx1, m2 = dy2 / dx2;
    if (std::fabs(m1 - m2) < 1e-12) { mode = -1; return; }
    if (dy1 == 0) {
      cy = y1;
      cx = x3 + (cy - y3) / m2;
    } else if (dy2 == 0) {
      cy = y3;
      cx = x1 + (cy - y1) / m1;
    } else {
      cx = (y3 - y1 + m1 * x1 - m2 * x3) / (m1 - m2);
      cy = y1 + m1 * (cx - x1);
    }
  }
  if (mode == 3) { x = cx; y = cy; mode = 1; return; }
  if (mode != 1) return;
  // Compared in single precision, so that a crossing on an edge isn't lost to a tiny rounding
  // error in double.
  float fx = float(cx), fy = float(cy);
  if (fx < float(rect.west) || fx > float(rect.east) || fy < float(rect.south) || fy > float(rect.north)) return;
  const double eps = 1e-12;
  if (cx < std::min(x1, x2) - eps || cx > std::max(x1, x2) + eps) return;
  if (cy < std::min(y1, y2) - eps || cy > std::max(y1, y2) + eps) return;
  x = cx;
  y = cy;
  mode = 0;
}

static bool Try_Edges(double sx, double sy, double ex, double ey, const int* order, double& ox, double& oy,
                      const Rect& r) {
  // The first edge that yields a crossing wins, not the nearest one, so the order decides where a
  // segment crossing two edges is cut.
  for (int k = 0; k < 4; ++k) {
    double ax, ay, bx, by;
    switch (order[k]) {
      case 0: ax = r.west; ay = r.south; bx = r.east; by = r.south; break;  // bottom
      case 1: ax = r.west; ay = r.south; bx = r.west; by = r.north; break;  // left
      case 2: ax = r.west; ay = r.north; bx = r.east; by = r.north; break;  // top
      default: ax = r.east; ay = r.south; bx = r.east; by = r.north; break;  // right
    }
    std::int16_t mode = 1;
    double x = 0, y = 0;
    Intersect_Segments(sx, sy, ex, ey, ax, ay, bx, by, x, y, mode, r);
    if (mode == 0) { ox = x; oy = y; return true; }
  }
  return false;
}

bool Move_Start_Inside(double& px, double& py, double qx, double qy, const Rect& rect) {
  static const int order[4] = {0, 1, 2, 3};
  return Try_Edges(px, py, qx, qy, order, px, py, rect);
}

bool Move_End_Inside(double px, double py, double& qx, double& qy, const Rect& rect) {
  static const int order[4] = {3, 2, 1, 0};
  return Try_Edges(px, py, qx, qy, order, qx, qy, rect);
}

float Segment_Direction(int x1, int y1, int x2, int y2) {
  if (x1 == x2) return y1 < y2 ? 900.0f : -900.0f;
  double v = std::floor(-std::atan(double(y2 - y1) / double(x2 - x1)) * 1800.0 / kPi);
  // atan covers only the right half, so leftward segments are turned by half a circle. Going 10
  // left and 10 down gives 450, then -1350.
  if (x2 < x1) {
    v -= 1800;
    if (v < -1800) v += 3600;
  }
  return float(v);
}

void Rotate_Point(float angle, double cx, double cy, double& x, double& y) {
  if (std::fabs(angle) < 0.0001f) return;
  double dx = x - cx, dy = y - cy;
  double r = std::sqrt(dx * dx + dy * dy);
  // The angle is measured from the y axis, hence sine for x and cosine for y. Turning (1, 0) by 90
  // degrees about the origin gives (0, -1).
  double b = std::atan2(dx, dy) + angle * kPi / 180.0;
  x = cx + r * std::sin(b);
  y = cy + r * std::cos(b);
}

double Sphere_Distance(double lon1, double lat1, double lon2, double lat2) {
  const double k = kPi / 180.0;
  double a = SemiMajorAxis > 0 ? SemiMajorAxis : 6378137.0;
  double s = std::sin(lat1 * k) * std::sin(lat2 * k) + std::cos(lat1 * k) * std::cos(lat2 * k) * std::cos((lon2 - lon1) * k);
  // Rounding can lift the cosine of near-equal points just above 1, where acos would return NaN.
  s = std::clamp(s, -1.0, 1.0);
  return std::acos(s) * a;
}

void Geo_To_Grid(double& lat, double& lon, QString& zone) {
  try {
    Convert_Geo_To_Grid(lat, lon, zone);
  } catch (const std::exception&) {
    // The exception ends here, so the zone "---" is the caller's only sign that lat and lon hold
    // no grid position.
    zone = QStringLiteral("---");
  }
}

bool Clip_Segment(double& x1, double& y1, double& x2, double& y2, const Rect& r) {
  // t0 and t1 bound the part still inside, and each edge narrows them. From x = -5 to 15 against 0
  // to 10 they become 0.25 and 0.75, giving ends at 0 and 10.
  double t0 = 0, t1 = 1, dx = x2 - x1, dy = y2 - y1;
  auto clip = [&](double p, double q) {
    if (p == 0) return q >= 0;
    double t = q / p;
    if (p < 0) {
      if (t > t1) return false;
      if (t > t0) t0 = t;
    } else {
      if (t < t0) return false;
      if (t < t1) t1 = t;
    }
    return true;
  };
  if (!clip(-dx, x1 - r.west) || !clip(dx, r.east - x1) || !clip(-dy, y1 - r.south) || !clip(dy, r.north - y1))
    return false;
  double ax = x1 + t0 * dx, ay = y1 + t0 * dy, bx = x1 + t1 * dx, by = y1 + t1 * dy;
  x1 = ax; y1 = ay; x2 = bx; y2 = by;
  return true;
}

}  // namespace render
