#pragma once
// Small pieces the GIS readers, writers and their two windows share.

#include "formats/export_options.h"

#include <QString>
#include <cstdint>

namespace gis {

// Text n of the main text table, empty when the table has none.
QString Ui(int n);
// The datum's name as the lists show it: the part before the bar, trimmed.
QString Datum_Name(std::int16_t datum);
// Twips of the designed windows to pixels at 96 dots an inch.
inline int Px(int twips) { return twips * 96 / 1440; }

// The offer of coordinate systems of the export options window for data inside the box:
// mask gets a bit for each grid that holds the four corners in one zone (the grids are
// made current in turn, and the one current on entry again at the end); every system with
// any such grid, geographic only for data outside -80..84 and -180..180 or wider than 16
// degrees, else geographic or local metres.
CoordinateOffer Grid_Offer(double latmin, double latmax, double lonmin, double lonmax, std::int32_t& mask);

// Keeps CurrentGrid and library system variable 10 as they were on entry: the readers
// and writers switch grids for the time of one file and put both back on every way out.
class GridRestore {
 public:
  GridRestore();
  ~GridRestore();
  GridRestore(const GridRestore&) = delete;
  GridRestore& operator=(const GridRestore&) = delete;
  // Makes grid g current for the library too.
  static void Use(std::int16_t grid);
  std::int16_t grid() const { return grid_; }

 private:
  std::int16_t grid_;
};

}  // namespace gis
