/*
 * Converts between form positions and pixels of the map view, and draws a tool's temporary lines,
 * boxes and discs there. Functions that need the surface fetch it from Map_View on each call, and
 * do nothing or return false, 0 or -1 when there is none. The drawing functions save the raster
 * operation, set their own and put the saved one back; the pen stays as they set it. An XOR figure
 * is erased by repeating the call with the same arguments, provided the scale has not changed in
 * between.
 */
#include "maptools/figures.h"

#include <QString>
#include <cmath>

#include "core/coordinates.h"
#include "core/program_state.h"
#include "maptools/window.h"
#include "render/render_state.h"
#include "render/surface.h"

namespace maptools {

namespace {

int px(render::Surface& s, double x) { return render::Nearest(s.toPixelX(x)); }
int py(render::Surface& s, double y) { return render::Nearest(s.toPixelY(y)); }

}  // namespace

// Overwrites both arguments in grid mode, so a second call on the same pair would treat grid
// metres as degrees. The zone the conversion reports is dropped.
void To_Form(double& lon, double& lat) {
  if (!GridMode) return;
  QString zone;
  Convert_Geo_To_Grid(lat, lon, zone);
}

bool Pixel_To_Form(double pxv, double pyv, double& x, double& y) {
  render::Surface* s = render::Map_View().View_Surface();
  if (!s || s->pixelWidth() <= 0 || s->pixelHeight() <= 0) return false;
  // Linear across the scale: with left 5, width 2 and 800 pixels, pixel 400 gives 5 + 400 * 2 /
  // 800 = 6.
  x = s->scale.left + pxv * s->scale.width / s->pixelWidth();
  y = s->scale.top + pyv * s->scale.height / s->pixelHeight();
  return true;
}

bool Form_To_Pixel(double x, double y, double& pxv, double& pyv) {
  render::Surface* s = render::Map_View().View_Surface();
  if (!s) return false;
  pxv = s->toPixelX(x);
  pyv = s->toPixelY(y);
  return true;
}

double Units_Per_Pixel_X() {
  render::Surface* s = render::Map_View().View_Surface();
  return s && s->pixelWidth() > 0 ? std::fabs(s->scale.width) / s->pixelWidth() : 0;
}

double Units_Per_Pixel_Y() {
  render::Surface* s = render::Map_View().View_Surface();
  return s && s->pixelHeight() > 0 ? std::fabs(s->scale.height) / s->pixelHeight() : 0;
}

void Xor_Line(double x1, double y1, double x2, double y2, Colour colour, int width) {
  render::Surface* s = render::Map_View().View_Surface();
  if (!s) return;
  const int rop = s->rop();
  s->setRop(render::R2_XORPEN);
  s->setPen(render::Pen{render::PS_SOLID, width, colour});
  s->line(px(*s, x1), py(*s, y1), px(*s, x2), py(*s, y2));
  s->setRop(rop);
}

void Xor_Box(double x1, double y1, double x2, double y2, Colour colour) {
  render::Surface* s = render::Map_View().View_Surface();
  if (!s) return;
  const int rop = s->rop();
  s->setRop(render::R2_XORPEN);
  s->setPen(render::Pen{render::PS_SOLID, 1, colour});
  const int a = px(*s, x1), b = py(*s, y1), c = px(*s, x2), d = py(*s, y2);
  const render::Px corners[5] = {{a, b}, {c, b}, {c, d}, {a, d}, {a, b}};
  s->polyline(corners, 5);
  s->setRop(rop);
}

void Xor_Disc(double x, double y, int r, Colour colour, int width) {
  render::Surface* s = render::Map_View().View_Surface();
  if (!s) return;
  const int rop = s->rop();
  s->setRop(render::R2_XORPEN);
  s->setPen(render::Pen{render::PS_SOLID, width, colour});
  s->setBrush(render::Brush{render::BS_SOLID, 0, colour});
  const int cx = px(*s, x), cy = py(*s, y);
  // The extra pixel makes the box 2r + 1 wide: cx 10 and r 3 give edges 7 and 14.
  s->ellipse(cx - r, cy - r, cx + r + 1, cy + r + 1);
  s->setBrush(render::Brush{});
  s->setRop(rop);
}

void Copy_Disc(double x, double y, int r, Colour border, Colour fill) {
  render::Surface* s = render::Map_View().View_Surface();
  if (!s) return;
  const int rop = s->rop();
  s->setRop(render::R2_COPYPEN);
  s->setPen(render::Pen{render::PS_SOLID, 1, border});
  s->setBrush(render::Brush{render::BS_SOLID, 0, fill});
  const int cx = px(*s, x), cy = py(*s, y);
  s->ellipse(cx - r, cy - r, cx + r + 1, cy + r + 1);
  s->setBrush(render::Brush{});
  s->setRop(rop);
}

std::int64_t Screen_Colour(double x, double y) {
  render::Surface* s = render::Map_View().View_Surface();
  if (!s) return -1;
  const int a = px(*s, x), b = py(*s, y);
  // Positions off the surface are turned away before the pixel is read. The 64-bit result keeps -1
  // distinct from an unsigned 32-bit Colour.
  if (a < 0 || b < 0 || a >= s->pixelWidth() || b >= s->pixelHeight()) return -1;
  return std::int64_t(s->pixel(a, b));
}

}  // namespace maptools
