#pragma once
// The map view state that the redraw owns, and the few values of other subsystems that
// the layers read.

#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/map_tools_state.h"
#include "core/print_state.h"
#include "core/program_state.h"
#include "render/surface.h"

// Map view state (the view edges themselves are settings).
extern std::int32_t ScaleFigure;
extern std::uint8_t ScaleUnit;
extern float ScaleLevel;
extern std::int16_t DrawingInProgress;
extern std::int16_t AbortRequested;
extern std::int32_t RecordingMetafile;  // handle of the metafile being recorded, 0 = none
extern std::vector<render::Px> TrackPixels;


namespace render {

COLORREF Palette(int number);

// The current drawing surface of the layers (the main window's map, or a page).
extern Surface* MapSurface;

// The window surface: an image the main window shows. The main window hands over its own
// surface, whose refresh lets the drawing reach the screen.
void Set_Window_Image(QImage* image);
void Set_Window_Surface(std::unique_ptr<PainterSurface> surface);
PainterSurface* Window_Surface();


// A pixel coordinate from a computed value: garbled positions (not finite, or far outside
// any device) are pinned instead of overflowing.
inline std::int32_t To_Pixel(double v) {
  if (!(v > -1e8)) return -100000000;
  if (!(v < 1e8)) return 100000000;
  return std::int32_t(v);
}

// Nearest integer, halves to the even neighbour (pinned like To_Pixel).
inline std::int32_t Nearest(double v) {
  if (!(v > -1e8) || !(v < 1e8)) return To_Pixel(v);
  double f = std::floor(v);
  double r = v - f;
  if (r > 0.5 || (r == 0.5 && std::fmod(f, 2.0) != 0)) f += 1;
  return std::int32_t(f);
}

// Entry (n mod 10) of the track colour table as a palette colour.
inline COLORREF Table_Colour(std::int64_t n) {
  return Palette(TrackColourTable[std::size_t(((n % 10) + 10) % 10)]);
}

// The colour of the 16-colour palette for a colour number.
COLORREF Palette(int number);
// Pen colour of default lines: black, or white over a dark background.
COLORREF Default_Ink();

// Pending events run (the installed map view's Let_Events_Run).
void Let_Events_Run();

}  // namespace render
