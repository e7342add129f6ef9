/*
 * Does the plane geometry of the map: crossings, distance to a line, clipping, checks of image
 * rectangles, angles and rotation. intersect serves both Intersect_Segments, with the map view as
 * window, and Clip_Segment_To_View, with the caller's rectangle. Most results are written over the
 * reference arguments, so a caller must copy input values it still needs.
 */
#include "core/plane.h"

#include "core/variables.h"

#include <cmath>

namespace {

struct Rect {
  float west, east, south, north;
};

Rect currentView() { return {ViewLonMin, ViewLonMax, ViewLatMin, ViewLatMax}; }

// The crossing test of mode 1 against any rectangle: the map view for Intersect_Segments,
// the caller's own rectangle for the clipping.
void intersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
               double y4, double& x, double& y, std::int16_t& mode, const Rect& window) {
  // mode is request and answer in one. Request 1 becomes 0, with x and y set, when the crossing
  // lies in the window and in the first segment's box; otherwise it stays 1. Request 3 becomes 1
  // and gives the crossing of the endless lines. Parallel lines give -1 and leave x and y alone.
  if (mode == 0) return;
  // A -1 left by a parallel edge turns into request 1 again, so the clipping loops can go on with
  // the next edge.
  if (mode < 0) mode = std::int16_t(-mode);
  const double boxW = std::fmin(x1, x2), boxE = std::fmax(x1, x2);
  const double boxS = std::fmin(y1, y2), boxN = std::fmax(y1, y2);
  // Nearly equal coordinates are made equal, so the tests below pick the vertical case and no
  // slope is divided by a tiny difference.
  if (std::fabs(x1 - x2) < 1e-12) x1 = x2;
  if (std::fabs(y1 - y2) < 1e-12) y1 = y2;
  if (std::fabs(x3 - x4) < 1e-12) x3 = x4;
  if (std::fabs(y3 - y4) < 1e-12) y3 = y4;

  double cx = 0, cy = 0;
  if (x1 != x2 && x3 != x4) {
    const double k1 = (y2 - y1) / (x2 - x1), k2 = (y4 - y3) / (x4 - x3);
    const double b1 = y1 - k1 * x1, b2 = y3 - k2 * x3;
    if (float(k1 - k2) == 0.0f) {
      mode = -1;
    } else {
      // For (0,0)-(4,2) and (0,3)-(3,0) the slopes are 0.5 and -1, the offsets 0 and 3: cx = 3 /
      // 1.5 = 2 and cy = -2 + 3 = 1.
      cx = (b2 - b1) / (k1 - k2);
      cy = k2 * cx + b2;
    }
  } else if (x1 != x2) {
    const double k1 = (y2 - y1) / (x2 - x1);
    cx = x3;
    cy = k1 * x3 + (y1 - k1 * x1);
  } else if (x3 != x4) {
    const double k2 = (y4 - y3) / (x4 - x3);
    cx = x1;
    cy = k2 * x1 + (y3 - k2 * x3);
  }
  if ((x1 == x2 && x3 == x4) || (y1 == y2 && y3 == y1)) mode = -1;

  if (mode == 1) {
    // The window is held in floats; narrowing the crossing too keeps a point exactly on an edge
    // inside.
    const float fx = float(cx), fy = float(cy);
    if (fx >= window.west && fx <= window.east && fy >= window.south && fy <= window.north &&
        cx >= boxW && cx <= boxE && cy >= boxS && cy <= boxN) {
      x = cx;
      y = cy;
      mode = 0;
    }
  } else if (mode == 3) {
    x = cx;
    y = cy;
    mode = 1;
  }
}

bool outside(double x, double y, double west, double east, double south, double north) {
  return y > north || y < south || x > east || x < west;
}

double toRadians(double degrees) { return degrees * kPi / 180.0; }

}  // namespace

void Intersect_Segments(double x1, double y1, double x2, double y2, double x3, double y3,
                        double x4, double y4, double& x, double& y, std::int16_t& mode) {
  intersect(x1, y1, x2, y2, x3, y3, x4, y4, x, y, mode, currentView());
}

// Measures to the endless line through the two points, not just to the stretch between them, and
// moves px, py to the foot of the perpendicular. For the point (0,2) and the line (0,0)-(1,1) the
// foot is (1,1) and the distance about 1.414.
double Distance_To_Line(double& px, double& py, double x1, double y1, double x2, double y2) {
  double distance;
  if (std::fabs(x2 - x1) > 1e-13) {
    const double k = (y2 - y1) / (x2 - x1);
    // A level line has no finite perpendicular slope, so it gets its own branch.
    if (k != 0) {
      const double b = y1 - k * x1;
      const double kp = std::tan(std::atan(k) + kPi / 2);
      const double bp = py - kp * px;
      const double fx = (bp - b) / (k - kp), fy = b + k * fx;
      distance = std::sqrt((fy - py) * (fy - py) + (fx - px) * (fx - px));
      px = fx;
      py = fy;
    } else {
      distance = std::fabs(y1 - py);
      py = y1;
    }
  } else {
    distance = std::fabs(x1 - px);
    px = x1;
  }
  return distance;
}

bool Clip_Segment_To_View(double& x1, double& y1, double& x2, double& y2, double& west,
                          double& east, double& south, double& north) {
  // Four times 999 asks for the map view. The limits are written back, so a caller reusing the
  // variables keeps this view even after the map moves.
  if (west == 999 && east == 999 && south == 999 && north == 999) {
    west = ViewLonMin;
    east = ViewLonMax;
    south = ViewLatMin;
    north = ViewLatMax;
  }
  if ((y1 > north && y2 > north) || (x1 > east && x2 > east) || (y1 < south && y2 < south) ||
      (x1 < west && x2 < west))
    return false;

  // Crossings are looked for inside the given rectangle, not the map view, so that a
  // caller's own rectangle clips correctly wherever the view stands.
  const Rect window{float(west), float(east), float(south), float(north)};
  double cx1 = x1, cy1 = y1, cx2 = x2, cy2 = y2;
  struct Edge {
    double ax, ay, bx, by;
  };
  const Edge bottom{west, south, east, south}, left{west, south, west, north};
  const Edge top{west, north, east, north}, right{east, south, east, north};
  if (outside(x1, y1, west, east, south, north)) {
    // mode becomes 0 at the first crossing, and the remaining edges then do nothing. The second
    // end tries the edges in reverse order, so a line passing right through gets two different
    // crossings. In a rectangle from 0 to 10, (5,-2)-(5,12) takes (5,0) from the bottom, then
    // skips the parallel right edge and takes (5,10) from the top.
    std::int16_t mode = 1;
    for (const Edge& e : {bottom, left, top, right})
      intersect(x1, y1, x2, y2, e.ax, e.ay, e.bx, e.by, cx1, cy1, mode, window);
  }
  if (outside(x2, y2, west, east, south, north)) {
    std::int16_t mode = 1;
    for (const Edge& e : {right, top, left, bottom})
      intersect(x2, y2, x1, y1, e.ax, e.ay, e.bx, e.by, cx2, cy2, mode, window);
  }
  // An end without a crossing is still outside here: the line passes by a corner, and the caller's
  // ends stay unchanged.
  if (outside(cx1, cy1, west, east, south, north) || outside(cx2, cy2, west, east, south, north))
    return false;
  x1 = cx1;
  y1 = cy1;
  x2 = cx2;
  y2 = cy2;
  return true;
}

// The first failing test decides, and message is written only then. Reversed edges are ruled out
// first, so the proportions compare sizes that are not negative. A rectangle 1 wide and 5 high
// exceeds 4 to 1 and gives 31; one of no width but some height also gives 31, not 33.
bool Validate_Image_Rectangle(double west, double north, double east, double south,
                              std::int16_t& message) {
  std::int16_t number = 0;
  if (east < west) number = 14;
  else if (south > north) number = 13;
  else if (north - south > 4 * (east - west)) number = 31;
  else if (east - west > 6 * (north - south)) number = 32;
  else if (east - west < 0.00008) number = 33;
  else if (north - south < 0.00008) number = 34;
  if (number == 0) return true;
  message = number;
  return false;
}

// The angle is in whole tenths of a degree, from -1800 up to below 1800, and positive where y
// decreases. Two equal points give -900.
float Get_Segment_Angle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  if (x1 == x2) return y2 < y1 ? 900.0f : -900.0f;
  const float slope = float(double(y2 - y1) / double(x2 - x1));
  const double a = std::floor(-std::atan(double(slope)) * 1800.0 / kPi);
  if (x2 >= x1) return float(a);
  // The arctangent cannot tell left from right, so a segment running left is turned by half a
  // circle: -450 becomes 1350, 450 becomes -1350.
  return float(a - 1800 < -1800 ? a + 1800 : a - 1800);
}

// Turns the point by degrees from the positive y axis towards the positive x axis. Around (0,0),
// (1,0) has beta 90; an angle of 90 makes h 180 and the point (0,-1).
void Rotate_Point(float angle, double cx, double cy, double& x, double& y) {
  if (std::fabs(angle) < 0.0001f) return;
  const double dx = x - cx, dy = y - cy;
  const double r = std::sqrt(dx * dx + dy * dy);
  double beta = 90;
  // beta stays 90 when the point is level with the centre, which avoids dividing by almost zero;
  // the lines below move it to the right quadrant.
  if (std::fabs(cy - y) >= 1e-13) beta = std::atan(std::fabs(dx) / std::fabs(dy)) * 180.0 / kPi;
  if (dx >= 0 && dy < 0) beta = 180 - beta;
  else if (dx < 0 && dy >= 0) beta = 360 - beta;
  else if (dx < 0 && dy <= 0) beta = beta + 180;
  float h = float(angle + beta);
  // One turn is enough, since sine and cosine repeat every 360 degrees.
  if (h >= 360) h -= 360;
  else if (h <= -360) h += 360;
  x = cx + r * std::sin(toRadians(h));
  y = cy + r * std::cos(toRadians(h));
}
