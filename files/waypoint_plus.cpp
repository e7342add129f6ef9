/*
 * Writes the current data as WGS 84 text lines and turns such lines back into staged records.
 * Writing goes through waypoints, then track points, then route points, which follow the track
 * points in the same arrays; one helper converts every position, and the output is committed last.
 * When reading, Datum has to run before the first Line call, because each position is interpreted
 * with the datum number it stores.
 */
#include "files/waypoint_plus.h"

#include "core/coordinates.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/text.h"
#include "core/variables.h"
#include "platform/vb.h"

#include <cmath>

using namespace textfile;

namespace {

constexpr double kWgs84Flattening = 1 / 298.257223563;

// Rounds to whole millimetres: 1234.56789 becomes 1234.568.
QString milliText(double metres) { return Short(std::nearbyint(metres * 1000) / 1000); }

}  // namespace

bool Write_Waypoint_Plus_Text(const QString& path, QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  // Grid 0 makes the conversion below give UTM zones; the scope undoes the change on every return,
  // failures included.
  GridScope scope;  // the grid of the display comes back afterwards
  CurrentGrid = 0;
  qlrlib::LoadSystemVars(10, 0);
  const bool utm = CoordinateFormat == QLatin1String("UTM");
  const std::int32_t trackPoints = Track_Point_Count();

  // The form and the position fields of one position, always in WGS 84. A waypoint
  // without a position keeps its marker, which no datum shift may touch; outside the
  // UTM grid the degrees are written.
  auto position = [&](double lat, double lon, QString& form) {
    form = QStringLiteral("D");
    if (Is_No_Position(lat, lon)) return Short(kNoPosition) + u',' + Short(kNoPosition);
    // Shifts the lambda's own copies in place, so the stored coordinates stay in the current
    // datum.
    if (CurrentDatum != 217) qlrlib::ConvDatum(&lat, &lon, CurrentDatum, 217);
    if (utm) {
      // The conversion overwrites its arguments, so it gets copies; lat and lon are still needed
      // as degrees when the zone comes back as "---". The position is in WGS 84 by now, hence the
      // switch of ellipsoid around the call.
      double northing = lat, easting = lon;
      QString zone;
      qlrlib::ChangeEllipsoid(217);
      Convert_Geo_To_Grid(northing, easting, zone);
      qlrlib::RestoreEllipsoid();
      if (zone != QLatin1String("---")) {
        form = QStringLiteral("UTM");
        return zone + u',' + milliText(easting) + u',' + milliText(northing);
      }
    }
    return Short(lat) + u',' + Short(lon);
  };

  LineWriter out(path);
  if (!out.Is_Open()) return fail(out.Error());
  Progress progress(double(WaypointCount) + double(PointCount));
  out.Line(QStringLiteral("Datum,WGS84,WGS84,0,0,0,0,0"));
  QString form;
  for (std::int32_t i = 1; i <= WaypointCount; ++i) {
    const size_t k = size_t(i);
    // The style number is checked against both the count and the vector before it is used as an
    // index. Styles with display mode 3 write only the first line of the comment.
    const std::int16_t s = WaypointStyleIndex[k];
    const bool textBox = s >= 1 && s <= WaypointStyleCount && size_t(s) < WaypointStyles.size() &&
                         WaypointStyles[size_t(s)].DisplayMode == 3;
    const QString comment = textBox ? Field_Text(Get_First_Line(WaypointComment[k])) : Field_Text(WaypointComment[k]).trimmed();
    const QString pos = position(WaypointLat[k], WaypointLon[k], form);
    out.Line(QStringLiteral("WP,") + form + u',' + Field_Text(WaypointName[k]).left(255).trimmed() + u',' + pos + u',' +
             Date_Field(WaypointTime[k]) + u',' + Time_Field(WaypointTime[k]) + u',' + comment);
    progress.Advance(1);
  }
  for (std::int32_t i = 1; i <= trackPoints; ++i) {
    const size_t k = size_t(i);
    const QString pos = position(PointLat[k], PointLon[k], form);
    // The last field is the step in owner number from the point before: owners 1, 1, 2 give 0 for
    // the second point and 1 for the third, where a new track begins. The first point is compared
    // with element 0, which must therefore exist.
    out.Line(QStringLiteral("TP,") + form + u',' + pos + u',' + Date_Field(PointTime[k]) + u',' + Time_Field(PointTime[k]) +
             u',' + QString::number(PointOwner[k] - PointOwner[k - 1]));
    progress.Advance(1);
  }
  for (std::int32_t i = trackPoints + 1; i <= PointCount; ++i) {
    // Route stops count from 1 again: with 100 track points, point 101 uses RouteStops[1]. A stop
    // beyond the list is written with default values.
    const size_t k = size_t(i), r = size_t(i - trackPoints);
    const RouteStopInfo stop = r < RouteStops.size() ? RouteStops[r] : RouteStopInfo{};
    // A change of owner opens a new route, named after its first stop, so the points of one route
    // must lie together.
    if (PointOwner[k] != PointOwner[k - 1])
      out.Line(QStringLiteral("RN,") + QString::number(PointOwner[k] - RouteOwnerBase) + u',' +
               Field_Text(stop.RouteName).trimmed());
    const QString pos = position(PointLat[k], PointLon[k], form);
    out.Line(QStringLiteral("RP,") + form + u',' + Field_Text(stop.Name.trimmed()) + u',' + pos +
             QStringLiteral(",00/00/00,00:00:00,") + Field_Text(stop.Comment).trimmed());
    progress.Advance(1);
  }
  if (!out.Commit()) return fail(out.Error());
  Progress::Report(100);
  return true;
}

void WaypointPlusLines::Datum(const QStringList& f) {
  qlrlib::LoadUserDatumVars(5, vb::Val(Field(f, 6)));
  qlrlib::LoadUserDatumVars(6, vb::Val(Field(f, 7)));
  qlrlib::LoadUserDatumVars(7, vb::Val(Field(f, 8)));
  // Fields 4 and 5 are differences from WGS 84, the second multiplied by 10000. Zeros give 6378137
  // and 298.257223563, WGS 84 itself; -69.4 in field 4 gives a radius of 6378206.4.
  qlrlib::LoadUserDatumVars(8, 6378137 - vb::Val(Field(f, 4)));
  qlrlib::LoadUserDatumVars(9, 1 / (kWgs84Flattening - vb::Val(Field(f, 5)) / 10000));
  const std::int16_t top = MaxDatumIndex > 0 ? MaxDatumIndex : qlrlib::GetNumMaxParameters(0);
  // The number after top selects the datum loaded above.
  fileDatum_ = std::int16_t(top + 1);
}

// Field numbers follow the layout with degrees, such as WP, form, name, latitude, longitude, date,
// time, comment. Unknown keys are passed over without an error.
void WaypointPlusLines::Line(QStringList& f) {
  const QString key = Field(f, 1);
  double lat = 0, lon = 0;
  if (key == QLatin1String("WP")) {
    Read_Old_Position(f, 4, true, fileDatum_, lat, lon);
    StagedWaypoint w;
    w.lat = lat;
    w.lon = lon;
    w.name = Field(f, 3).left(255);
    w.time = Read_Date_Time(Field(f, 6), Field(f, 7));
    w.comment = Field(f, 8);
    // These lines carry no style or symbol, so fixed values are used.
    w.styleIndex = 1;
    w.icon = 48;
    stage_.waypoints.push_back(std::move(w));
  } else if (key == QLatin1String("TP")) {
    Read_Old_Position(f, 3, true, fileDatum_, lat, lon);
    stage_.Add_Track_Point(StagedPoint{lat, lon, Read_Date_Time(Field(f, 5), Field(f, 6)), 0}, vb::Val(Field(f, 7)));
  } else if (key == QLatin1String("RN")) {
    stage_.Start_Route(Field(f, 3));
  } else if (key == QLatin1String("RP")) {
    Read_Old_Position(f, 4, true, fileDatum_, lat, lon);
    RouteStopInfo stop;
    stop.Name = Field(f, 3);
    stop.Comment = Field(f, 8);
    stop.Symbol = 48;
    stop.Display = 0;
    stage_.Add_Route_Point(StagedPoint{lat, lon, 0, 0}, std::move(stop));
  }
}
