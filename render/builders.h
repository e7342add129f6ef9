#pragma once
// The track polyline and filled-area builders: from the point arrays and the view to
// pixel points in TrackPixels, thinned at the current scale and clipped to a rectangle
// three times the view.

#include <cstdint>

#include "render/geometry.h"
#include "render/surface.h"

namespace render {

// The rectangle the builders clip to: the view widened on each side by its own span
// (divided by the zone extrapolation in grid mode).
Rect Clip_Rectangle();

// Pixel of a position on the surface with a and b pixels per map unit (vertical,
// horizontal), in geographic or grid units, north-up or turned.
struct PixelTransform {
  double left = 0, top = 0, a = 1, b = 1;
  bool grid = false;
  PixelTransform(double a, double b);
  Px operator()(double lat, double lon) const;
};

void List_Visible_Point(std::int32_t index);
// Owner of a point slot, 0 outside the arrays.
std::int32_t OwnerAt_Safe(std::int32_t index);
void List_Visible_Waypoint(std::int32_t index);

}  // namespace render

// Builds the next piece (at most 701 segments) of the track or route at start; returns
// the number of pixel points and moves start to the next piece. On the printer, points
// that add nothing at the device's resolution are left out unless keepVertices is set
// (a line whose decoration is placed by its vertices).
std::int32_t Draw_TrackPolyline(std::int32_t& start, double a, double b, bool keepVertices = false);
// Builds the whole ring of the area track at start; start becomes its last point + 1.
std::int32_t Draw_Areas(std::int32_t& start, double a, double b);
