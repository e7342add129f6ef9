#pragma once
// The coordinate grid over the finished map: the graticule of the three degree formats
// and the metric grids of the fifteen grid systems, on whatever surface the map is
// drawn (the main window, a printer page, the print preview).

#include <cstdint>
#include <functional>

#include "render/surface.h"

// flag: the redraw's mode (0 full, 1 quick); printing passes 0.
void Grad(std::uint8_t flag);

// The grid routines, with the label offsets (surface units), the spans (degrees) and the
// redraw mode that Grad hands over.
void Grad_UTM(float leftOffset, float bottomOffset, double latSpan, double lonSpan, std::uint8_t flag);
void Grad_Zoned(float leftOffset, float bottomOffset, double latSpan, double lonSpan, std::uint8_t flag);
void Grad_National(float leftOffset, float bottomOffset, double latSpan, double lonSpan, std::uint8_t flag);

namespace render {

// What the grid needs of the main window: whether a surface is the window's own, and how
// many pixels of the map area the status bar and the drawing toolbar cover.
struct GridWindowBars {
  int statusBarHeight = 0;  // 0 when hidden
  bool toolbar4Visible = false;
  int toolbar4Width = 0, toolbar4Height = 0;
};
GridWindowBars Main_Window_Grid_Bars();
bool Is_Window_Surface(const Surface& s);
// Tests put other answers in; a fresh table answers for the real window.
struct GridHooks {
  std::function<bool(const Surface&)> isMainWindow = Is_Window_Surface;
  std::function<GridWindowBars()> windowBars = Main_Window_Grid_Bars;
};
GridHooks& Grid_Hooks();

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
