/*
 * Imports an Arc/Info export file into the global track, point and waypoint arrays.
 * e00::Read_Bounds and e00::Parse turn the lines into bounds and contents, and the answer of the
 * import window decides how the coordinates are to be taken. A Conversion holding that answer
 * turns the positions into degrees and then shifts them to CurrentDatum, all before anything is
 * appended. Free arcs are appended first, then the polygons, then the texts, and at the end the
 * areas are reordered and the grid is put back.
 */
#include "formats/gis/e00/e00_file.h"

#include "core/coordinates.h"
#include "core/data.h"
#include "core/dates.h"
#include "core/library.h"
#include "core/plane.h"
#include "core/program_state.h"
#include "platform/vb.h"
#include "formats/common/file_messages.h"
#include "formats/common/text_format_common.h"
#include "formats/gis/areas_first.h"
#include "formats/gis/e00/e00_format.h"
#include "formats/importfile.h"
#include "lang/texts.h"
#include "core/variables.h"
#include "platform/app/events.h"

#include <cmath>

namespace {

QString Text(int n) { return n >= 0 && size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }

enum class Mode { Degrees, Grid, Local };

struct Conversion {
  Mode mode = Mode::Degrees;
  std::int16_t datum = 217;
  QString zone;
  double originEast = 0, originNorth = 0;
  e00::Bounds bounds;

  // Grid or local coordinates to degrees of the file's datum (its ellipsoid made current
  // by the caller), then shifted to the current datum.
  void toDegrees(double x, double y, double& lat, double& lon) const {
    // Moves the lower left corner of the bounds onto the chosen origin: with xmin 100 and
    // originEast 500000, an x of 150 becomes 500050.
    if (mode == Mode::Local) {
      x = x - bounds.xmin + originEast;
      y = y - bounds.ymin + originNorth;
    }
    // The conversion works in place and leaves longitude in x and latitude in y, so the
    // assignments below also fit a file already in degrees.
    if (mode != Mode::Degrees) Convert_Grid_To_Geo(x, y, zone);
    lon = x;
    lat = y;
  }
  void shift(double& lat, double& lon) const {
    // If either part is not finite the whole position becomes 0, 0. Both steps are repeated after
    // ConvDatum because the shift yields new values.
    if (!std::isfinite(lat) || !std::isfinite(lon)) lat = lon = 0;
    Clamp_Coordinates(lon, lat);
    if (datum != CurrentDatum) qlrlib::ConvDatum(&lat, &lon, datum, CurrentDatum);
    if (!std::isfinite(lat) || !std::isfinite(lon)) lat = lon = 0;
    Clamp_Coordinates(lon, lat);
  }
};

QString Waypoint_Name(std::int32_t index) {
  // The prefix shrinks as the number grows, which keeps names within six characters up to 99999:
  // WAY999, WP1000, W10000.
  const QString prefix = index < 1000 ? QStringLiteral("WAY") : index < 10000 ? QStringLiteral("WP") : QStringLiteral("W");
  return prefix + QString::number(index);
}

}  // namespace

bool Read_E00_File(const QString& path, std::int32_t& lastTrack) {
  textfile::Progress::Report(0);
  // Every return of false comes before the grid is switched, so only the successful path has to
  // put this one back.
  const std::int16_t savedGrid = CurrentGrid;
  std::vector<QString> lines;
  QString error;
  if (!textfile::Read_Lines(path, lines, error)) {
    Show_File_Error(error);
    return false;
  }
  Conversion c;
  e00::Contents contents;
  if (!e00::Read_Bounds(lines, c.bounds, error) || !e00::Parse(lines, contents, error)) {
    Show_File_Error(error);
    return false;
  }
  // Parsing is done with the lines; clear alone would keep the vector's storage, hence the second
  // call.
  lines.clear();
  lines.shrink_to_fit();

  const e00::Bounds& b = c.bounds;
  ImportRequest request;
  request.DialogSingle = std::uint32_t(qlrlib::DetectGrid(b.xmin, b.ymin, b.xmax, b.ymax));
  const QString f = QStringLiteral("0.000");
  request.DialogText = Text(880) + QStringLiteral(" (") + vb::Format(b.xmin, f) + QStringLiteral(" ; ") + vb::Format(b.ymin, f) +
                       QStringLiteral(")\r") + Text(881) + QStringLiteral(" (") + vb::Format(b.xmax, f) + QStringLiteral(" ; ") +
                       vb::Format(b.ymax, f) + QLatin1Char(')');
  request.DialogValue3 = 2;
  const ImportResult answer = Show_Import_Window(request);
  if (answer.Cancelled()) return false;
  c.datum = answer.DialogValue2 == 0 ? std::int16_t(217) : std::int16_t(answer.DialogValue2);
  if (answer.Local_Grid()) {
    c.mode = Mode::Local;
    c.originNorth = answer.DialogReal[0];
    c.originEast = answer.DialogReal[1];
    // The origin arrives as latitude and longitude and is replaced in place by northing and
    // easting. The zone found here is the one toDegrees later uses for every position.
    Convert_Geo_To_Grid(c.originNorth, c.originEast, c.zone);
  } else if (answer.DialogValue3 != -1) {
    c.mode = Mode::Grid;
    c.zone = answer.DialogText;
    CurrentGrid = answer.DialogValue3;
    qlrlib::LoadSystemVars(10, answer.DialogValue3);
  }
  Paint_Pending();

  // Positions to degrees on the file datum's ellipsoid, made current once.
  std::vector<std::vector<double>> arcLat(contents.arcs.size()), arcLon(contents.arcs.size());
  std::vector<double> textLat(contents.texts.size()), textLon(contents.texts.size());
  // The ellipsoid is switched once around both loops, not for each point. The datum shift waits
  // until it has been restored, which is why toDegrees and shift are separate passes.
  if (c.mode != Mode::Degrees) qlrlib::ChangeEllipsoid(c.datum);
  for (size_t a = 0; a < contents.arcs.size(); ++a) {
    const e00::Arc& arc = contents.arcs[a];
    arcLat[a].resize(arc.x.size());
    arcLon[a].resize(arc.x.size());
    for (size_t p = 0; p < arc.x.size(); ++p) c.toDegrees(arc.x[p], arc.y[p], arcLat[a][p], arcLon[a][p]);
  }
  for (size_t t = 0; t < contents.texts.size(); ++t)
    c.toDegrees(contents.texts[t].x, contents.texts[t].y, textLat[t], textLon[t]);
  if (c.mode != Mode::Degrees) qlrlib::RestoreEllipsoid();
  for (size_t a = 0; a < arcLat.size(); ++a)
    for (size_t p = 0; p < arcLat[a].size(); ++p) c.shift(arcLat[a][p], arcLon[a][p]);
  for (size_t t = 0; t < textLat.size(); ++t) c.shift(textLat[t], textLon[t]);

  std::vector<char> used(contents.arcs.size(), 0);
  // Arcs that belong to a polygon are marked so that they are not drawn again as lines. Parse
  // keeps only non-zero numbers within the arcs read, so the index is in range.
  for (const auto& ring : contents.polygons)
    for (std::int32_t a : ring) used[size_t(std::abs(a)) - 1] = 1;

  const auto appendTrack = [&](std::int32_t colour, std::int16_t style) {
    std::int32_t position = 0;
    Add_Track_Header(position);
    // Written after Add_Track_Header, when TrackCount is the number of the new track. A style of 0
    // leaves the track's style as the header call set it.
    TrackColour[size_t(TrackCount)] = colour;
    if (style) TrackStyle[size_t(TrackCount)] = style;
  };
  const auto appendPoint = [&](double lat, double lon, std::int32_t time) {
    // The count is raised first and is then the index of the new point; the arrays must grow
    // before the writes below.
    ++PointCount;
    if (PointCount > PointGrowBound) Grow_Data_Arrays();
    const size_t p = size_t(PointCount);
    PointLat[p] = lat;
    PointLon[p] = lon;
    PointTime[p] = time;
    PointAltitude[p] = 0;
    PointOwner[p] = TrackCount;
  };
  for (size_t a = 0; a < contents.arcs.size(); ++a) {
    if (used[a] || arcLat[a].empty()) continue;
    appendTrack(DefaultTrackColor, 0);
    const std::int32_t now = Get_Now_Seconds();
    for (size_t p = 0; p < arcLat[a].size(); ++p) appendPoint(arcLat[a][p], arcLon[a][p], now);
  }
  // A default colour of 0 is replaced for areas by a mid grey with 143 in each of the three colour
  // bytes.
  const std::int32_t areaColour = DefaultTrackColor != 0 ? DefaultTrackColor : 143 + 143 * 256 + 143 * 65536;
  for (const auto& ring : contents.polygons) {
    // Points are counted before the header is added, so a ring with no arcs or only empty ones
    // leaves no track without points.
    size_t points = 0;
    for (std::int32_t a : ring) points += arcLat[size_t(std::abs(a)) - 1].size();
    if (points == 0) continue;
    appendTrack(areaColour, 18);
    const std::int32_t now = Get_Now_Seconds();
    for (std::int32_t a : ring) {
      const auto& lat = arcLat[size_t(std::abs(a)) - 1];
      const auto& lon = arcLon[size_t(std::abs(a)) - 1];
      // A negative number runs the arc from its last point to its first: -3 takes arcs[2]
      // backwards, so that its start meets the next arc of the ring. The downward loop tests
      // before it decrements, so it handles an empty arc too.
      if (a > 0)
        for (size_t p = 0; p < lat.size(); ++p) appendPoint(lat[p], lon[p], now);
      else
        for (size_t p = lat.size(); p-- > 0;) appendPoint(lat[p], lon[p], now);
    }
  }
  // Sets the owner of the slot after the last point to 0, so that no earlier track number remains
  // there.
  PointOwner[size_t(PointCount) + 1] = 0;
  for (size_t t = 0; t < contents.texts.size(); ++t) {
    ++WaypointCount;
    if (WaypointCount > WaypointGrowBound) Grow_Data_Arrays();
    const size_t i = size_t(WaypointCount);
    WaypointLat[i] = textLat[t];
    WaypointLon[i] = textLon[t];
    WaypointName[i] = Waypoint_Name(WaypointCount);
    WaypointComment[i] = contents.texts[t].text;
    WaypointIcon[i] = DefaultWaypointIcon;
    WaypointStyleIndex[i] = DefaultWaypointDisplay;
    WaypointTextAngle[i] = 0;
    WaypointAltitude[i] = 0;
    WaypointTime[i] = Get_Now_Seconds();
  }
  textfile::Progress::Report(99);
  // Has to follow the last append, since it reorders the finished tracks.
  Areas_Before_Lines();
  CurrentGrid = savedGrid;
  qlrlib::LoadSystemVars(10, savedGrid);
  lastTrack = TrackCount;
  return true;
}
