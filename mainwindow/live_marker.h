#pragma once
// The live position over the main window's map area: the ship picture (Image1), a child of the
// map area, and the live trail drawn on the map's surface. Navigation reaches them through its
// map interface (navigation/navigation_link.h), which the program's side forwards here.

#include <cstdint>

void Set_Live_Marker_Visible(bool visible);
// picture: NavShipType*16 + heading sector.
void Place_Live_Marker(double lat, double lon, int picture);
void Draw_Trail_Segment(double lat1, double lon1, double lat2, double lon2, std::int32_t colour);
