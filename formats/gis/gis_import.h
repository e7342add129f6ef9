#pragma once
// The way every GIS reader turns the numbers of a file into degrees of the current datum,
// after the data import window has told in which datum and coordinate system they are.

#include <QString>
#include <cstdint>
#include <vector>

struct ImportResult;

namespace gis {

struct ImportFrame {
  enum Kind { Geographic, Grid, Local } kind = Geographic;
  std::int16_t datum = 217;
  QString zone;
  // Local grid: the file's lower-left corner (xmin, ymin) lands on (e0, n0) of the grid.
  double e0 = 0, n0 = 0, xmin = 0, ymin = 0;
};

// The frame of the window's answer. A predefined grid becomes the current grid (the
// caller keeps a GridRestore); the local grid's false origin is placed in the grid current
// at this moment.
ImportFrame Frame_Of(const ImportResult& answer, double xmin, double ymin);

// Converts positions first .. last of the two arrays in place: the longitude array holds
// x (or easting), the latitude array y (or northing). Grid numbers go through the file
// datum's ellipsoid (switched once for the whole range, or around every point when
// perPoint is set), then every position is clamped and shifted to CurrentDatum.
void Convert_Range(const ImportFrame& frame, std::vector<double>& longitude, std::vector<double>& latitude,
                   std::size_t first, std::size_t last, bool perPoint = false);

// Seconds of the local clock as the data keep times.
std::int32_t Now_Seconds();

}  // namespace gis
