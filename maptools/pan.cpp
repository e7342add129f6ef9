/*
 * Moves the view by adding one offset to both bounds of an axis, so its width and height stay as
 * they were, then repaints the map if asked.
 */
#include "maptools/pan.h"

#include "core/live_state.h"
#include "core/variables.h"
#include "core/long_operation.h"
#include "render/map_view.h"
#include "navigation/live_trail.h"

void Pan_View(uint8_t direction, bool& redraw) {
  float south = ViewLatMin, north = ViewLatMax, west = ViewLonMin, east = ViewLonMax;
  const float width = east - west, height = north - south;
  const float dx = width / 14.0f, dy = height / 10.0f;
  float mx = 0, my = 0;
  switch (direction) {
    case 0: mx = -dx; break;
    case 1: mx = dx; break;
    case 2: my = dy; break;
    case 3: my = -dy; break;
    case 4: my = height / 3.0f; break;
    case 5: my = -height / 3.0f; break;
    case 6: mx = -width; break;
    case 7: mx = width; break;
    case 8: my = height; break;
    case 9: my = -height; break;
    default: break;
  }
  west += mx;
  east += mx;
  south += my;
  north += my;
  // Half a view may lie beyond latitude 90 or longitude 200, which puts the limit on the centre: a
  // view 20 degrees wide may have its west bound at -210, with the centre at -200.
  const float halfW = width / 2.0f, halfH = height / 2.0f;
  const bool inside = south >= static_cast<float>(-90.0f - halfH) && north <= static_cast<float>(90.0f + halfH) &&
                      west >= static_cast<float>(-200.0f - halfW) && east <= static_cast<float>(200.0f + halfW);
  if (inside) {
    ViewLatMin = south;
    ViewLatMax = north;
    ViewLonMin = west;
    ViewLonMax = east;
  }
  // The repaint does not depend on the move being accepted; redraw is read here and not changed.
  if (redraw && !Long_Operation().Drawing_In_Progress()) {
    if (LiveSource >= 1 && LiveSource <= 5) Commit_Live_Trail();
    render::Map_View().Redraw(render::RedrawKind::Full);
  }
}
