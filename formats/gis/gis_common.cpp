/*
 * Helpers for texts, datum names and the choice of coordinate systems. Grid_Offer tries the grids
 * in turn through GridRestore, which keeps CurrentGrid and the library's setting in step.
 */
#include "formats/gis/gis_common.h"

#include "core/coordinates.h"
#include "core/library.h"
#include "core/variables.h"
#include "lang/texts.h"
#include "platform/ansi.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gis {

QString Ui(int n) { return n >= 0 && size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }

QString Datum_Name(std::int16_t datum) {
  char buffer[201];
  std::memset(buffer, ' ', 200);
  buffer[200] = 0;
  std::int16_t length = 0;
  const QByteArray mean = ansi::fromUnicode(Ui(40)), meanFor = ansi::fromUnicode(Ui(41));
  qlrlib::GetDatumName(datum, buffer, mean.constData(), meanFor.constData(), &length);
  // Keeps the reported length within the buffer, since QByteArray copies that many bytes.
  length = std::int16_t(std::clamp<int>(length, 0, 200));
  return ansi::toUnicode(QByteArray(buffer, length)).section(QLatin1Char('|'), 0, 0).trimmed();
}

CoordinateOffer Grid_Offer(double latmin, double latmax, double lonmin, double lonmax, std::int32_t& mask) {
  mask = 0;
  if (latmin < -80 || latmax > 84 || lonmin < -180 || lonmax > 180) return CoordinateOffer::Geographic;
  // Takes copies, because the conversion overwrites its arguments.
  auto zoneOf = [](double lat, double lon) {
    QString zone;
    Convert_Geo_To_Grid(lat, lon, zone);
    return zone;
  };
  {
    GridRestore keep;
    // The limit of 31 keeps the shifted bit clear of the sign of the mask.
    for (std::int16_t g = 0; g <= MaxGridIndex && g < 31; ++g) {
      GridRestore::Use(g);
      // Opposite corners are compared, and "---" rules the grid out; testing b is enough because a
      // must equal it.
      const QString a = zoneOf(latmin, lonmax), b = zoneOf(latmax, lonmin);
      if (b == QLatin1String("---") || a != b) continue;
      const QString c = zoneOf(latmin, lonmin), d = zoneOf(latmax, lonmax);
      if (d == QLatin1String("---") || c != d) continue;
      mask |= std::int32_t(1) << g;
    }
  }
  if (mask != 0) return CoordinateOffer::All;
  // Longitudes 10 to 20 still allow local metres, 10 to 30 do not.
  return std::fabs(lonmax - lonmin) > 16 ? CoordinateOffer::Geographic : CoordinateOffer::GeographicOrLocal;
}

GridRestore::GridRestore() : grid_(CurrentGrid) {}

GridRestore::~GridRestore() { Use(grid_); }

void GridRestore::Use(std::int16_t grid) {
  CurrentGrid = grid;
  qlrlib::LoadSystemVars(10, grid);
}

}  // namespace gis
