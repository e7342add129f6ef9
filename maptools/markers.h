#pragma once
// The two snap markers over the map: 1 a circle on a vertex, waypoint or map element, 2 a
// frame round the text of a text-box waypoint. They float over the picture, so showing and
// hiding them never touches what is drawn.

namespace maptools {

// Pixels of the map; the circle keeps its initial height (255 twips).
void Show_Marker(int which, int left, int top, int width, int height, int border);
void Hide_Marker(int which);
bool Marker_Visible(int which);
void Hide_Markers();
// Width of the circle, centred on a pixel position.
void Centre_Circle(double x, double y, int width);
// Geometry of a marker as last placed (tests and the user's grabs).
struct MarkerBox {
  int left = 0, top = 0, width = 0, height = 0, border = 0;
};
MarkerBox Marker_Box(int which);

}  // namespace maptools
