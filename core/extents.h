#pragma once
// The extent of the data and the fitting of the map view (ViewLatMin .. ViewLonMax) to
// it, to the window's shape and to the true-grid drawing.

#include <cstdint>

// Bounding box of the data for the headers of written files; 0 in all four without data.
// Waypoints without a position do not count.
void Get_Data_Extents(double& east, double& west, double& north, double& south);

// The view becomes all shown data, or a start area by the current grid without data,
// shaped for the main window and widened by the margin.
void Fit_View_To_Data();

// Widens the view by the margin for the bars shown and keeps it within +-100 / +-200.
void Add_View_Margin();

// Gives the view equal ground scales across and along for a surface of the aspect (width
// / height), and decides whether the true-grid drawing can be used (GridMode, GridZoneText,
// library system variable 2). printing is 0 for the screen.
void Fit_View_Aspect(float aspect, bool allowGrid, std::int16_t printing);

