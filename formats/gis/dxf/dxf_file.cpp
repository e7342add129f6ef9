/*
 * Turns the waypoints, tracks and routes in memory into a dxf::Drawing and reads drawings into
 * them, while the dxf namespace handles the text of the file. For an export, Dxf_Export_Request
 * measures the data for the options window; Write_DXF_File measures again, projects the positions
 * and saves what dxf::Write returns. An import reads the header, shows its corners in the import
 * window and appends the entities to the global arrays in the drawing's own coordinates. The
 * appended ranges are converted to positions last.
 */
#include "formats/gis/dxf/dxf_file.h"

#include "core/colours.h"
#include "core/coordinates.h"
#include "core/data.h"
#include "core/library.h"
#include "core/plane.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/text.h"
#include "platform/vb.h"
#include "core/long_operation.h"
#include "formats/common/file_busy.h"
#include "formats/common/file_messages.h"
#include "formats/gis/dxf/dxf_format.h"
#include "formats/gis/gis_common.h"
#include "formats/gis/gis_import.h"
#include "formats/importfile.h"
#include "lang/messages.h"
#include "platform/atomic_file.h"
#include "core/variables.h"
#include "platform/app/events.h"

#include <QFile>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kFoot = 0.3048;
bool perPointEllipsoid = false;

bool feetUnit() { return AltitudeUnitName == QLatin1String("ft"); }

}  // namespace

void Set_DXF_Per_Point_Ellipsoid(bool on) { perPointEllipsoid = on; }

namespace {

// The box of the data the drawing shows, widened to a least size, with the altitudes in
// the unit written and the height of the box in metres.
struct Extent {
  double latmin = 0, latmax = 0, lonmin = 0, lonmax = 0;
  float altmin = 0, altmax = 0;
  double northSouth = 0;
};

// A waypoint without a position has no place in a drawing.
bool placed(std::int32_t i) { return WaypointLat[size_t(i)] != -9999 && WaypointLon[size_t(i)] != -9999; }

// Covers the placed waypoints and all points. The first position sets all six limits, so that the
// zeros of a fresh Extent don't count as data; without data the box is a small one around 0, 0.
Extent measure() {
  Extent x;
  bool first = true;
  auto take = [&](double lat, double lon, float alt) {
    if (first) {
      x.latmin = x.latmax = lat;
      x.lonmin = x.lonmax = lon;
      x.altmin = x.altmax = alt;
      first = false;
      return;
    }
    x.latmin = std::min(x.latmin, lat), x.latmax = std::max(x.latmax, lat);
    x.lonmin = std::min(x.lonmin, lon), x.lonmax = std::max(x.lonmax, lon);
    x.altmin = std::min(x.altmin, alt), x.altmax = std::max(x.altmax, alt);
  };
  for (std::int32_t i = 1; i <= WaypointCount; ++i)
    if (placed(i)) take(WaypointLat[size_t(i)], WaypointLon[size_t(i)], WaypointAltitude[size_t(i)]);
  for (std::int32_t i = 1; i <= PointCount; ++i) take(PointLat[size_t(i)], PointLon[size_t(i)], PointAltitude[size_t(i)]);
  // A single point or a line along a parallel would give a box without height: latitude 50 alone
  // becomes 49.99975 to 50.00025.
  if (x.latmax - x.latmin < 0.0005) {
    x.latmin = (x.latmin + x.latmax) / 2 - 0.00025;
    x.latmax = x.latmin + 0.0005;
  }
  if (x.lonmax - x.lonmin < 0.0005) {
    x.lonmin = (x.lonmin + x.lonmax) / 2 - 0.00025;
    x.lonmax = x.lonmin + 0.0005;
  }
  const float altFactor = feetUnit() ? float(1 / kFoot) : 1.f;
  x.altmin *= altFactor;
  x.altmax *= altFactor;
  const double r = kPi / 180;
  // Cosine of the angle between the two latitudes on one meridian, turned into metres on a sphere:
  // 1 degree gives about 111319 m. The clamp keeps a rounding error from handing acos a value
  // beyond 1.
  const double c = std::sin(x.latmin * r) * std::sin(x.latmax * r) + std::cos(x.latmax * r) * std::cos(x.latmin * r);
  x.northSouth = std::fabs(c - 1) > 1e-13 ? std::acos(std::clamp(c, -1.0, 1.0)) * 6378137 : 0;
  return x;
}

}  // namespace

ExportRequest Dxf_Export_Request() {
  const Extent x = measure();
  ExportRequest request;
  request.kind = ExportKind::Dxf;
  request.offer = gis::Grid_Offer(x.latmin, x.latmax, x.lonmin, x.lonmax, request.gridMask);
  request.northSouthMetres = x.northSouth;
  request.datum = CurrentDatum;
  return request;
}

bool Write_DXF_File(const QString& path, const ExportOptions& options) {
  gis::GridRestore keepGrid;
  const std::int32_t nw = WaypointCount, np = PointCount;
  const Extent box = measure();
  const double latmin = box.latmin, latmax = box.latmax, lonmin = box.lonmin, lonmax = box.lonmax;
  const float altFactor = feetUnit() ? float(1 / kFoot) : 1.f;
  const ExportCoordinates mode = options.coordinates;
  double height = options.textHeight;
  const bool colours = options.colours;
  const bool layers = options.layers;

  dxf::Drawing d;
  d.layers = layers;
  d.geographic = mode == ExportCoordinates::Geographic;
  // project reads these by reference, so the local branch below must set them before the first
  // call. The corner of lowest latitude and longitude then becomes 0, 0.
  double meridian = 0, originNorth = 0, originSecond = 0;
  // One position in the output coordinates.
  auto project = [&](double lat, double lon, double& x, double& y) {
    if (mode == ExportCoordinates::Grid) {
      QString zone;
      double n = lat, e = lon;
      Convert_Geo_To_Grid(n, e, zone);
      x = e;
      y = n;
    } else if (mode == ExportCoordinates::Local) {
      double n = lat, w = lon;
      qlrlib::GaussKruger(&n, &w, meridian, 1.0);
      x = originSecond - w;
      y = n - originNorth;
    } else {
      x = lon;
      y = lat;
    }
  };
  if (mode == ExportCoordinates::Grid) {
    gis::GridRestore::Use(options.grid);
  } else if (mode == ExportCoordinates::Local) {
    meridian = (lonmin + lonmax) / 2;
    originNorth = latmin;
    originSecond = lonmin;
    qlrlib::GaussKruger(&originNorth, &originSecond, meridian, 1.0);
  } else {
    // A geographic drawing measures text in degrees, so the metres are scaled by the box: 50 m in
    // a box 1 degree and 111319 m high become about 0.00045. The result is capped at 10.
    height = box.northSouth != 0 ? std::min(height * (latmax - latmin) / box.northSouth, 10.0) : (latmax - latmin) / 50;
  }
  project(latmin, lonmin, d.xmin, d.ymin);
  project(latmax, lonmax, d.xmax, d.ymax);
  d.zmin = box.altmin;
  d.zmax = box.altmax;
  d.textHeight = height;

  const double total = double(nw) + double(np);
  const std::int64_t step = std::int64_t(total / 30);
  std::int64_t counter = 0, mark = std::int64_t(std::nearbyint(total / 30));
  // Reports about thirty times in all: 3000 items report at 100, 200 and so on. Below 30 items
  // step is 0, and the least advance of 1 makes it report at each item.
  auto progress = [&] {
    ++counter;
    if (counter >= mark) {
      Long_Operation().Progress(double(counter) * 100 / total);
      mark = counter + std::max<std::int64_t>(step, 1);
    }
  };
  if (np > 1) {
    for (std::int32_t i = 1; i <= np; ++i) {
      const std::int32_t owner = PointOwner[size_t(i)];
      // A change of owner starts a new polyline. The test for i == 1 comes first: it avoids
      // reading the owner before the first point and ensures that back() below finds a polyline.
      if (i == 1 || owner != PointOwner[size_t(i - 1)]) {
        dxf::Polyline p;
        p.route = owner > RouteOwnerBase;
        if (colours) {
          std::int32_t colour;
          // The double remainder keeps the table index within 0 to 9 for a negative owner as well:
          // -3 gives 7.
          if (p.route || ColourTracksByNumber)
            colour = Palette_Colour(TrackColourTable[size_t(((owner % 10) + 10) % 10)]);
          else
            colour = owner >= 0 && owner <= TrackCount ? TrackColour[size_t(owner)] : 0;
          p.colour = dxf::DxfLayerColor(colour);
        }
        d.polylines.push_back(std::move(p));
      }
      dxf::Vertex v;
      project(PointLat[size_t(i)], PointLon[size_t(i)], v.x, v.y);
      v.z = PointAltitude[size_t(i)] * altFactor;
      d.polylines.back().vertices.push_back(v);
      progress();
    }
  }
  d.markers.reserve(size_t(nw));
  for (std::int32_t i = 1; i <= nw; ++i) {
    const size_t k = size_t(i);
    if (!placed(i)) {
      progress();
      continue;
    }
    dxf::Marker m;
    project(WaypointLat[k], WaypointLon[k], m.x, m.y);
    m.z = WaypointAltitude[k] * altFactor;
    const std::int16_t style = WaypointStyleIndex[k];
    const bool validStyle = style > 0 && size_t(style) < WaypointStyles.size();
    m.colour = colours && validStyle ? dxf::DxfLayerColor(WaypointStyles[size_t(style)].TextColour) : 7;
    // The stored angle is in tenths of a degree: 450 becomes 45, and -900 becomes -90 and then
    // 270, since negative angles are turned into positive ones.
    float a = float(vb::RoundEven(WaypointTextAngle[k] * 10.0) / 100.0);
    if (a < 0) a += 360;
    m.angle = a;
    m.name = WaypointName[k];
    // With display mode 3 the label is the comment's first line, written level; otherwise the
    // whole comment turns with the waypoint's angle. validStyle comes first because it guards the
    // index.
    if (validStyle && WaypointStyles[size_t(style)].DisplayMode == 3) {
      m.comment = Get_First_Line(WaypointComment[k]);
      m.commentAngle = 0;
    } else {
      m.comment = WaypointComment[k].trimmed();
      m.commentAngle = a;
    }
    d.markers.push_back(std::move(m));
    progress();
  }
  QString error;
  const bool ok = Write_File_Atomically(path, dxf::Write(d), &error);
  Long_Operation().Progress(100);
  if (!ok) Show_Save_Error(error);
  return ok;
}

bool Read_DXF_File(const QString& path, std::int32_t& lastTrack) {
  gis::GridRestore keepGrid;
  Long_Operation().Progress(0);
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = f.readAll();
  f.close();
  const dxf::Header h = dxf::Read_Header(bytes);
  if (h.status == dxf::HeaderStatus::Broken) return false;
  // Without extents there are no corners to show in the import window or to detect a grid from, so
  // the import stops here with a message.
  if (h.status == dxf::HeaderStatus::NoExtents) {
    Show_Message(79, QString());
    return false;
  }
  ImportRequest request;
  request.DialogText = gis::Ui(880) + QStringLiteral(" (") + vb::Format(h.xmin, QStringLiteral("0.000")) + QStringLiteral(" ; ") +
                       vb::Format(h.ymin, QStringLiteral("0.000")) + QStringLiteral(")\r") + gis::Ui(881) + QStringLiteral(" (") +
                       vb::Format(h.xmax, QStringLiteral("0.000")) + QStringLiteral(" ; ") +
                       vb::Format(h.ymax, QStringLiteral("0.000")) + u')';
  request.DialogText2 = QStringLiteral("1");
  request.DialogValue3 = 2;
  request.DialogSingle = std::uint32_t(qlrlib::DetectGrid(h.xmin, h.ymin, h.xmax, h.ymax));
  const ImportResult answer = Show_Import_Window(request);
  Show_File_Busy();
  Paint_Pending();
  // Imported lines take a line style, whatever the default; the setting itself stays.
  const std::int16_t trackStyle = DefaultTrackStyle > 9 ? 1 : DefaultTrackStyle;
  if (answer.Cancelled()) return false;
  const gis::ImportFrame frame = gis::Frame_Of(answer, h.xmin, h.ymin);
  // When the answer holds text 62, the drawing's altitudes are taken as feet: 100 become 30.48 m.
  const float altFactor = answer.DialogText2 == gis::Ui(62) ? float(kFoot) : 1.f;

  const qint64 length = bytes.size();
  const dxf::Entities e = dxf::Read_Entities(bytes, [length](qint64 at) { Long_Operation().Progress(double(at) * 100 / double(length)); });
  // Counted first, so that the arrays grow once, before the loop writes beyond the old counts.
  std::int32_t waypoints = 0, points = 0;
  for (const dxf::Item& item : e.items) {
    if (item.kind == dxf::Item::Track) points += std::int32_t(item.points.size());
    else ++waypoints;
  }
  // Taken before the counts rise: the conversion at the end starts here and leaves the older data
  // alone.
  const std::int32_t firstWaypoint = WaypointCount + 1, firstPoint = PointCount + 1;
  Grow_Data_Arrays_To(WaypointCount + waypoints, PointCount + points);
  const std::int32_t now = gis::Now_Seconds();
  for (const dxf::Item& item : e.items) {
    if (item.kind == dxf::Item::Track) {
      ++lastTrack;
      std::int32_t at = 0;
      Add_Track_Header(at);
      TrackColour[size_t(TrackCount)] = DefaultTrackColor;
      TrackStyle[size_t(TrackCount)] = trackStyle;
      for (const dxf::Vertex& v : item.points) {
        const size_t k = size_t(++PointCount);
        PointLon[k] = v.x;
        PointLat[k] = v.y;
        PointAltitude[k] = v.z * altFactor;
        PointTime[k] = now;
        PointOwner[k] = lastTrack;
      }
      continue;
    }
    const std::int32_t n = ++WaypointCount;
    const size_t k = size_t(n);
    WaypointLon[k] = item.x;
    WaypointLat[k] = item.y;
    WaypointAltitude[k] = item.z * altFactor;
    WaypointTime[k] = now;
    // The prefix shrinks as the number grows: WAY999, WP1000 and W10000 all have six characters.
    WaypointName[k] = (n <= 999 ? QStringLiteral("WAY") : n <= 9999 ? QStringLiteral("WP") : QStringLiteral("W")) + QString::number(n);
    const QString numbered = (gis::Ui(12) + vb::Str(n)).trimmed();
    // TEXT and MTEXT bring their own comment; a POINT, or a text entity without text, gets the
    // numbered one.
    WaypointComment[k] = item.kind != dxf::Item::Point && item.hasText ? item.text : numbered;
    WaypointIcon[k] = item.kind == dxf::Item::Point ? 48 : 102;
    WaypointStyleIndex[k] = item.kind == dxf::Item::Text ? 3 : item.kind == dxf::Item::MText ? 4 : 2;
    WaypointTextAngle[k] = item.kind == dxf::Item::Text ? item.angle : 0;
  }
  PointOwner[size_t(PointCount + 1)] = 0;
  // Runs once for each pair of arrays, after all entities are stored. If none came, first is one
  // more than the count and the range is empty.
  gis::Convert_Range(frame, WaypointLon, WaypointLat, size_t(firstWaypoint), size_t(WaypointCount), perPointEllipsoid);
  gis::Convert_Range(frame, PointLon, PointLat, size_t(firstPoint), size_t(PointCount), perPointEllipsoid);
  return true;
}
