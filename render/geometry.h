#pragma once
// Plane helpers of the map layers, with the clip rectangle passed explicitly.

#include <QString>
#include <cstdint>

namespace render {

inline constexpr double kPi = 3.14159265358979;

struct Rect {
  double west = 0, east = 0, south = 0, north = 0;
  bool outside(double lon, double lat) const { return lon < west || lon > east || lat < south || lat > north; }
  bool strictlyInside(double lon, double lat) const { return west < lon && lon < east && south < lat && lat < north; }
};

// Crossing of the line through segment one with the line through segment two.
// mode 1: written (mode becomes 0) only inside the rectangle (single precision) and the
// bounding box of segment one; mode 3: always written (mode becomes 1). Parallel or
// degenerate lines set the mode to -1.
void Intersect_Segments(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                        double y4, double& x, double& y, std::int16_t& mode, const Rect& rect);

// Moves an end of the segment (px, py)-(qx, qy) onto the rectangle's edges: the start
// tries bottom, left, top, right; the end tries right, top, left, bottom. False when no
// crossing lies on the segment inside the rectangle (the end is then unchanged).
bool Move_Start_Inside(double& px, double& py, double qx, double qy, const Rect& rect);
bool Move_End_Inside(double px, double py, double& qx, double& qy, const Rect& rect);

// Direction of a screen segment in tenths of a degree, counter-clockwise from the right.
float Segment_Direction(int x1, int y1, int x2, int y2);

// Turns (x, y) about the centre by angle degrees (counter-clockwise on a y-down screen).
void Rotate_Point(float angle, double cx, double cy, double& x, double& y);

// Great-circle distance in metres on the sphere of the current ellipsoid's major axis.
double Sphere_Distance(double lon1, double lat1, double lon2, double lat2);

// Position in degrees to the current grid (northing into lat, easting into lon).
void Geo_To_Grid(double& lat, double& lon, QString& zone);

// Clips a segment to the rectangle; true when some part lies inside (ends moved).
bool Clip_Segment(double& x1, double& y1, double& x2, double& y2, const Rect& rect);

}  // namespace render
