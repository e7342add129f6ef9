#pragma once
// Grid zone helpers: transverse Mercator quantities at a point, the grid choice kept
// consistent with the display format, and the "Expand Zone" command.

#include <cstdint>

// Holds the current grid at UTM (the setting and library system variable 10) for the
// life of the object and puts the previous grid back after.
class UtmScope {
 public:
  UtmScope();
  ~UtmScope();
  UtmScope(const UtmScope&) = delete;
  UtmScope& operator=(const UtmScope&) = delete;

 private:
  std::int16_t saved_;
};

// The value of a central-meridian argument that asks for the UTM zone of the point.
inline constexpr double kAutoMeridian = -999.0;

// The UTM central meridian of a point, with the Norway and Svalbard zones; the same
// zone the library's UTM grid puts the point in, boundaries included.
double UTM_Central_Meridian(double latitude, double longitude);

// quantity 0: point scale factor; 1: easting from the central meridian (metres, east
// positive); 2: grid convergence (degrees). centralMeridian kAutoMeridian picks the
// point's UTM zone; k0 is the scale on the central meridian (quantities 0 and 1).
// Outside latitude -80..84 or longitude -180..180 the result is 1.
double Compute_UTM(double latitude, double longitude, std::uint8_t quantity,
                   double centralMeridian, double k0);

// At start, after CurrentGrid is read: a grid other than UTM needs the grid display.
void Load_Grid_System();

// Makes the zone (or 100 km square) of the current grid holding the point the user grid
// and selects it; false, after message 96, when there is no zone to expand.
bool Expand_Grid_Zone(float longitude, float latitude);
