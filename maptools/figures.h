#pragma once
// Figures the tools draw over the map while a gesture runs: drawn in XOR, so drawing one
// twice leaves the picture as it was. Positions are form units (degrees, or grid metres in
// grid mode); To_Form turns a geographic position into them.

#include <cstdint>

namespace maptools {

using Colour = std::uint32_t;  // red in the low byte

void To_Form(double& lon, double& lat);
// Form units of a pixel of the map, and pixels of a form position (false without a surface).
bool Pixel_To_Form(double px, double py, double& x, double& y);
bool Form_To_Pixel(double x, double y, double& px, double& py);
// Map units per pixel across the map (0 without a surface).
double Units_Per_Pixel_X();
double Units_Per_Pixel_Y();

void Xor_Line(double x1, double y1, double x2, double y2, Colour colour, int width = 1);
void Xor_Box(double x1, double y1, double x2, double y2, Colour colour);
// A disc of a radius in pixels, filled with the colour, its border the same colour.
void Xor_Disc(double x, double y, int radiusPixels, Colour colour, int width);
// A disc drawn with the copy pen: border and fill colours.
void Copy_Disc(double x, double y, int radiusPixels, Colour border, Colour fill);
// The colour on the screen at a form position; -1 outside the map.
std::int64_t Screen_Colour(double x, double y);

}  // namespace maptools
