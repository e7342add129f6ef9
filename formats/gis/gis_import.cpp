/*
 * Turns imported numbers into degrees of the current datum in two steps. Frame_Of condenses the
 * answer of the import window into an ImportFrame, and Convert_Range then rewrites the two
 * coordinate arrays in place as that frame says. Both depend on program-wide state, namely the
 * current grid, the active ellipsoid and CurrentDatum, so the grid set or used while making the
 * frame has to stay current until the conversion is done.
 */
#include "formats/gis/gis_import.h"

#include "core/coordinates.h"
#include "core/dates.h"
#include "core/library.h"
#include "core/plane.h"
#include "core/variables.h"
#include "formats/gis/gis_common.h"
#include "formats/importfile.h"

namespace gis {

ImportFrame Frame_Of(const ImportResult& answer, double xmin, double ymin) {
  ImportFrame f;
  f.datum = answer.Datum();
  if (answer.Local_Grid()) {
    f.kind = ImportFrame::Local;
    double north = answer.DialogReal[0], east = answer.DialogReal[1];
    Convert_Geo_To_Grid(north, east, f.zone);
    f.n0 = north;
    f.e0 = east;
    f.xmin = xmin;
    f.ymin = ymin;
  } else if (answer.DialogValue3 >= 0) {
    f.kind = ImportFrame::Grid;
    f.zone = answer.DialogText;
    GridRestore::Use(answer.DialogValue3);
  }
  return f;
}

void Convert_Range(const ImportFrame& frame, std::vector<double>& longitude, std::vector<double>& latitude,
                   std::size_t first, std::size_t last, bool perPoint) {
  // An empty range returns here, before the ellipsoid is touched.
  if (first > last) return;
  if (frame.kind != ImportFrame::Geographic) {
    if (!perPoint) qlrlib::ChangeEllipsoid(frame.datum);
    for (std::size_t k = first; k <= last; ++k) {
      if (frame.kind == ImportFrame::Local) {
        // With xmin 1000 and e0 500000, a file x of 1250 becomes easting 500250.
        longitude[k] = longitude[k] - frame.xmin + frame.e0;
        latitude[k] = latitude[k] - frame.ymin + frame.n0;
      }
      if (perPoint) qlrlib::ChangeEllipsoid(frame.datum);
      Convert_Grid_To_Geo(longitude[k], latitude[k], frame.zone);
      if (perPoint) qlrlib::RestoreEllipsoid();
    }
    if (!perPoint) qlrlib::RestoreEllipsoid();
  }
  const bool shift = frame.datum != CurrentDatum;
  for (std::size_t k = first; k <= last; ++k) {
    Clamp_Coordinates(longitude[k], latitude[k]);
    // Latitude goes first here, unlike in the clamp above.
    if (shift) qlrlib::ConvDatum(&latitude[k], &longitude[k], frame.datum, CurrentDatum);
  }
}

std::int32_t Now_Seconds() { return Get_Now_Seconds(); }

}  // namespace gis
