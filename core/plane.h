#pragma once
// Plane geometry shared by the drawing, the map tools, the images and the distance
// routines. Coordinates are degrees or screen units as the caller uses them; x is the
// longitude or column, y the latitude or row.

#include <cmath>
#include <cstdint>

// The truncated pi every angle conversion of the program uses; results rounded down to
// tenths of a degree depend on it.
inline constexpr double kPi = 3.14159265358979;
inline constexpr double kTwoPi = 6.28318530717958;

// Crossing of the lines through segment 1 (x1, y1)-(x2, y2) and segment 2 (x3, y3)-(x4, y4).
// mode 0 does nothing; a negative mode is taken as its absolute value.
// mode 1: the crossing counts only inside the map view and the bounding box of segment 1;
//   out 0 when found (x, y written), 1 when not, -1 for parallel or degenerate lines.
// mode 3: crossing of the infinite lines; out 1 (x, y written) or -1.
// Any other mode computes and writes nothing; it becomes -1 for parallel lines.
void Intersect_Segments(double x1, double y1, double x2, double y2, double x3, double y3,
                        double x4, double y4, double& x, double& y, std::int16_t& mode);

// Distance from (px, py) to the line (not the segment) through the two points; px, py
// receive the foot point.
double Distance_To_Line(double& px, double& py, double x1, double y1, double x2, double y2);

// Clips the segment to the rectangle; 999 in all four edges means the current map view
// (and the caller's edges receive it). True, with the ends moved onto the edges they
// cross, when some part of the segment lies inside; false leaves the ends untouched.
bool Clip_Segment_To_View(double& x1, double& y1, double& x2, double& y2, double& west,
                          double& east, double& south, double& north);

// Limits a position to -180..180 and -90..90; magnitudes under 1e-13 become 0. Inline: file
// readers run it on every point.
inline void Clamp_Coordinates(double& longitude, double& latitude) {
  if (longitude < -180) longitude = -180;
  else if (longitude > 180) longitude = 180;
  else if (std::fabs(longitude) < 1e-13) longitude = 0;
  if (latitude < -90) latitude = -90;
  else if (latitude > 90) latitude = 90;
  else if (std::fabs(latitude) < 1e-13) latitude = 0;
}

// The placement of an image: false with the number of the message to show when the
// rectangle is inverted, of an odd shape or too small.
bool Validate_Image_Rectangle(double west, double north, double east, double south,
                              std::int16_t& message);

// Direction of the screen vector (y downwards) in tenths of a degree, counter-clockwise
// as seen, 0 pointing right, from -1800 to 1799. Other code knows it as Angle_Difference.
float Get_Segment_Angle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

// Turns (x, y) clockwise by angle degrees about the centre in a north-up frame. Other
// code knows it as Get_Azimuth.
void Rotate_Point(float angle, double cx, double cy, double& x, double& y);
