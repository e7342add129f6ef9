#pragma once
// The hover tip: one line about the element under the pointer, drawn into a small box at
// once and shown by the half-second timer, moved back inside the map where it would stick out.

#include <QString>
#include <cstdint>

// kind 1: a track or route point (angle receives its bearing when the arrow is asked for,
// else -1); kind 0: a waypoint (angle untouched); other kinds: empty.
QString Element_Info(std::int32_t index, std::uint8_t kind, double& angle);
// mode 0 hides the tip; otherwise draws text (and an arrow for angle >= 0) for the pointer
// at (left, top), form units.
void Draw_Tip(std::int16_t mode, double left, double top, const QString& text, std::int16_t angle);
// The timer's tick: shows a prepared tip half a second after it was drawn.
void Tip_Timer_Tick();
bool Tip_Visible();
// The arrow's direction in the box for a direction of travel (degrees, 15-degree steps).
int Tip_Arrow_Direction(int angle);
// The tip box's picture and place in pixels of the map (tests, grabs).
struct TipState {
  bool visible = false, pending = false;
  int left = 0, top = 0, width = 0, height = 0;
  QString text;
};
TipState Tip_State();
// Seconds of the monotonic clock the tip's delay is measured on; tests may replace it.
extern double (*Tip_Clock)();
