#pragma once
// The coordinate grid over the finished map: the graticule of the three degree formats
// and the metric grids of the fifteen grid systems, on whatever surface the map is
// drawn (the main window, a printer page, the print preview).

#include <cstdint>

#include "render/map_view.h"
#include "render/surface.h"

// flag: the redraw's mode (0 full, 1 quick); printing passes 0.
void Grad(std::uint8_t flag);

// The grid routines, with the label offsets (surface units), the spans (degrees) and the
// redraw mode that Grad hands over.
void Grad_UTM(float leftOffset, float bottomOffset, double latSpan, double lonSpan, std::uint8_t flag);
void Grad_Zoned(float leftOffset, float bottomOffset, double latSpan, double lonSpan, std::uint8_t flag);
void Grad_National(float leftOffset, float bottomOffset, double latSpan, double lonSpan, std::uint8_t flag);

namespace render {

// The graticule's spacing for a view (degrees): what the three degree formats choose.
struct GraticuleSteps {
  double parallel = 0, meridian = 0;
  double firstParallel = 0, firstMeridian = 0;
  int decimals = 0;  // decimals of the decimal-degree labels
};
// format: 0 decimal degrees, 1 degrees and minutes, 2 degrees, minutes and seconds.
GraticuleSteps Graticule_Steps(int format, double latSpan, double lonSpan);

// One tenth of the smallest power of ten (up to 10^10) holding each extent, the easting
// step halved when the northings hold fewer than six steps; the smaller of the two.
double Metric_Grid_Step(double northingExtent, double eastingExtent);

}  // namespace render
