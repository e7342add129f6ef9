/*
 * Holds the state the redraw shares with the layers and owns the window surface. MapSurface is a
 * borrowed pointer, aimed at that surface or at another one.
 */
#include "render/render_state.h"

#include "core/colours.h"
#include "core/variables.h"
#include "render/map_view.h"

std::int32_t ScaleFigure = 0;
std::uint8_t ScaleUnit = 1;
float ScaleLevel = 0;
std::int16_t DrawingInProgress = 0;
std::int16_t AbortRequested = 0;
std::int32_t RecordingMetafile = 0;
std::vector<render::Px> TrackPixels(1);

namespace render {

Surface* MapSurface = nullptr;

namespace {
std::unique_ptr<PainterSurface> windowSurface;
}

void Set_Window_Image(QImage* image) {
  Set_Window_Surface(image ? std::make_unique<PainterSurface>(image) : nullptr);
}

void Set_Window_Surface(std::unique_ptr<PainterSurface> surface) {
  // The assignment below destroys the old surface, so a MapSurface aimed at it is cleared first
  // and then takes the new one. A MapSurface aimed elsewhere is left alone.
  if (windowSurface && MapSurface == windowSurface.get()) MapSurface = nullptr;
  windowSurface = std::move(surface);
  if (!MapSurface) MapSurface = windowSurface.get();
}

PainterSurface* Window_Surface() { return windowSurface.get(); }

COLORREF Palette(int number) { return COLORREF(Palette_Colour(number)); }

COLORREF Default_Ink() { return DarkBackground ? RGBc(255, 255, 255) : RGBc(0, 0, 0); }

void Let_Events_Run() {
  Map_View().Let_Events_Run();
}

}  // namespace render
