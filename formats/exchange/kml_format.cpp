/*
 * Turns the waypoints, tracks, routes and images held in the global arrays into a KML document, or
 * writes the small live documents for a moving position. The viewer flag chooses between the
 * selection and the whole data; the arrays count from 1, with track points first and route points
 * at the end. Positions are converted to WGS 84 on local copies, so the data stay as they are.
 * Elements nest by Start and End calls, so a branch that opens more elements must also close more.
 * The full document extends the viewer's selection to whole tracks at its start and takes that
 * back at its end.
 */
#include "formats/exchange/kml_format.h"

#include "core/colours.h"
#include "core/data.h"
#include "core/program_state.h"
#include "core/trackops.h"
#include "core/undo.h"
#include "core/variables.h"
#include "formats/common/text_format_common.h"
#include "formats/exchange/exchange_common.h"
#include "lang/texts.h"
#include "platform/vb.h"
#include "platform/xml_writer.h"

#include <cmath>
#include <string_view>

namespace kml {

namespace {

// An unknown number gives an empty text; a negative one turns into a huge size_t and fails the
// same test.
QString ui(int n) { return size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }

constexpr std::string_view kFolder = "Folder", kName = "name", kVisibility = "visibility", kPlacemark = "Placemark",
                           kCoordinates = "coordinates", kAltitudeMode = "altitudeMode", kAbsolute = "absolute";

// Leaves the folder open: the caller writes the content and then calls End.
void openFolder(XmlWriter& w, const QString& name) {
  w.Start_Ascii(kFolder);
  w.Text_Element(kName, name);
  w.Element_Ascii(kVisibility, "1");
}

// lon,lat,altitude of point i and a blank.
void tuple(QByteArray& out, std::size_t i) {
  double lat = PointLat[i], lon = PointLon[i];
  exchange::To_Wgs84(lat, lon);
  // Room for three numbers, two commas and the blank, hence the 3. Latitude and longitude get 15
  // digits as doubles, the altitude 7 as a float.
  char b[3 * exchange::GeneralRoom + 3];
  char* p = exchange::Write_General(b, lon, 15);
  *p++ = ',';
  p = exchange::Write_General(p, lat, 15);
  *p++ = ',';
  p = exchange::Write_General(p, double(PointAltitude[i]), 7);
  *p++ = ' ';
  out.append(b, p - b);
}

// The same order as tuple, longitude first, but without the closing blank, for a single point. The
// arguments are copies, so converting them does not touch the data.
QByteArray pointTuple(double lat, double lon, float altitude) {
  exchange::To_Wgs84(lat, lon);
  QByteArray out;
  exchange::Append_General(out, lon, 15);
  out.append(',');
  exchange::Append_General(out, lat, 15);
  out.append(',');
  exchange::Append_General(out, double(altitude), 7);
  return out;
}

void point(XmlWriter& w, const QByteArray& coordinates) {
  w.Start_Ascii("Point");
  // Without this element KML clamps the point to the ground and ignores the altitude that is
  // written with it.
  if (EarthAeroMode) w.Element_Ascii(kAltitudeMode, kAbsolute);
  w.Start_Ascii(kCoordinates);
  w.Ascii_Text(coordinates);
  w.End();
  w.End();
}

QString rangeText(float width) {
  // Cuts toward zero, so 1234.9 gives "1234". An infinite or NaN width gives "0", as casting it to
  // an integer would be undefined.
  const double r = std::trunc(double(width));
  return std::isfinite(r) ? QString::number(qint64(r)) : QStringLiteral("0");
}

// A name of blanks counts as none; track 7 is then called by the interface word and 0007.
QString trackName(std::int32_t t) {
  const QString name = size_t(t) < TrackName.size() ? TrackName[size_t(t)] : QString();
  if (!name.trimmed().isEmpty()) return name;
  return ui(6) + u' ' + vb::Format(t, QStringLiteral("0000"), true);
}

}  // namespace

// KML wants alpha, blue, green, red. The stored colour has red in its low byte, so its hex digits
// already stand in that order: "FF" with 255 gives "FF0000FF", opaque red. The mask drops the top
// byte, so a negative value still gives six digits.
QString Colour_Text(const char* alpha, std::int32_t colour) {
  return QString::fromLatin1(alpha) + QStringLiteral("%1").arg(quint32(colour) & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

// The widths do not rise with the style number: style 3 gives 4 and style 4 gives 3. Styles not
// listed get the thinnest line.
QString Line_Width(std::int16_t style) {
  switch (style) {
    case 2: return QStringLiteral("2");
    case 3: return QStringLiteral("4");
    case 4: return QStringLiteral("3");
    case 5: return QStringLiteral("5");
    default: return QStringLiteral("1");
  }
}

// Returns false only when place refuses a name, and the document is then left unfinished for the
// caller to discard. place is called only in save mode, so that early return cannot skip the
// restoring of the viewer's selection at the end.
bool Write_Document(XmlWriter& w, bool viewer, std::int16_t image, const View& view, const ImagePlacer& place) {
  const std::int32_t routeCount = exchange::Route_Point_Count();
  std::int32_t selectedRoutes = 0;
  if (viewer && SelectedPointCount > 0) {
    Extend_Selection_To_Tracks(true);
    // Counts the route points from the end of the selection, which relies on them standing last
    // there. With 10 points selected and the last 3 owned by routes, selectedRoutes is 3: entries
    // 1 to 7 are tracks and 8 to 10 routes.
    while (selectedRoutes < SelectedPointCount &&
           PointOwner[size_t(SelectedPoints[size_t(SelectedPointCount - selectedRoutes)])] > RouteOwnerBase)
      ++selectedRoutes;
  }
  // Save mode shows about thirty steps of progress.
  textfile::Progress progress(viewer ? 0.0 : double(WaypointCount) + double(PointCount));
  const auto step = [&progress, viewer] {
    if (!viewer) progress.Advance(1);
  };
  // Gives 0 outside 1..PointCount, so the track loop may ask for the neighbours of the first and
  // the last point without a check of its own.
  const auto owner = [](std::int64_t i) -> std::int32_t {
    return i >= 1 && i <= PointCount ? PointOwner[size_t(i)] : 0;
  };

  w.Processing_Instruction(QStringLiteral("xml"), QStringLiteral(" version='1.0' encoding='UTF-8'"));
  w.Start_Ascii("kml");
  w.Attribute(QStringLiteral("xmlns"), QString::fromLatin1(Namespace));
  w.Start_Ascii("Document");
  w.Element_Ascii(kName, "GPS Quillorant");
  w.Element_Ascii(kVisibility, "1");
  // The ids given here are what the styleUrl of the placemarks refers to, as "#waypoint" and
  // "#route"; change them together.
  const auto iconStyle = [&w](const QString& id, const QString& href) {
    w.Start_Ascii("Style");
    w.Attribute(QStringLiteral("id"), id);
    w.Start_Ascii("Icon");
    w.Text_Element("href", href);
    w.End();
    w.End();
  };
  iconStyle(QStringLiteral("waypoint"), QString::fromLatin1(IconServer) + QStringLiteral("/mapfiles/kml/pushpin/ylw-pushpin.png"));
  iconStyle(QStringLiteral("route"), QStringLiteral("root://icons/bitmap-4.png?x=160&y=0&w=32&h=32"));

  // Only with nothing selected and no current image does the document carry a viewpoint, the
  // middle of the program's view: latitudes 50 and 52 give 51.
  if (SelectedWaypointCount == 0 && SelectedPointCount == 0 && CurrentImage == 0) {
    double lat = (double(view.latMin) + double(view.latMax)) / 2, lon = (double(view.lonMin) + double(view.lonMax)) / 2;
    exchange::To_Wgs84(lat, lon);
    w.Start_Ascii("LookAt");
    w.Text_Element("longitude", exchange::General(double(float(lon)), 7));
    w.Text_Element("latitude", exchange::General(double(float(lat)), 7));
    w.Text_Element("range", rangeText(view.widthMetres));
    w.End();
  }

  // Waypoints.
  const std::int32_t waypoints = viewer ? SelectedWaypointCount : WaypointCount;
  std::int32_t written = 0;
  for (std::int32_t k = 1; k <= waypoints; ++k) {
    const std::int32_t i = viewer ? SelectedWaypoints[size_t(k)] : k;
    // A selection entry that no longer names a waypoint is passed over.
    if (i < 1 || i > WaypointCount) continue;
    // Skipped waypoints still take a step, since the progress total counts them.
    if (!exchange::Has_Position(i)) {
      step();
      continue;
    }
    // The folder is opened by the first waypoint really written, so no empty one appears; the End
    // after the loop depends on the same count.
    if (written++ == 0) openFolder(w, ui(11));
    const size_t s = size_t(i);
    w.Start_Ascii(kPlacemark);
    if (!WaypointName[s].isEmpty()) w.Text_Element(kName, WaypointName[s]);
    if (!WaypointComment[s].isEmpty()) w.Text_Element("description", WaypointComment[s]);
    w.Element_Ascii("styleUrl", "#waypoint");
    point(w, pointTuple(WaypointLat[s], WaypointLon[s], WaypointAltitude[s]));
    w.End();
    step();
  }
  if (written > 0) w.End();

  // Tracks: in save mode the points before the routes, in viewer mode the selected ones.
  std::vector<std::int32_t> list;
  // Refills list with point numbers, for the tracks or the routes. In save mode with 100 points,
  // 20 of them in routes, the tracks get 1 to 80 and the routes 81 to 100. In viewer mode the same
  // split is made on positions in the selection, and numbers out of range are dropped.
  const auto take = [&](bool routes) {
    list.clear();
    if (viewer) {
      const std::int32_t from = routes ? SelectedPointCount - selectedRoutes + 1 : 1;
      const std::int32_t to = routes ? SelectedPointCount : SelectedPointCount - selectedRoutes;
      for (std::int32_t k = from; k <= to; ++k) {
        const std::int32_t p = SelectedPoints[size_t(k)];
        if (p >= 1 && p <= PointCount) list.push_back(p);
      }
    } else {
      const std::int32_t from = routes ? PointCount - routeCount + 1 : 1;
      const std::int32_t to = routes ? PointCount : PointCount - routeCount;
      for (std::int32_t p = from; p <= to; ++p) list.push_back(p);
    }
  };
  take(false);
  if (!list.empty()) {
    openFolder(w, ui(4));
    QByteArray coords;
    // A guess of 40 bytes a point, capped at 64 MiB; longer text makes the array grow.
    coords.reserve(std::min<qsizetype>(qsizetype(list.size()) * 40, 64 << 20));
    bool area = false;
    for (size_t k = 0; k < list.size(); ++k) {
      const std::int32_t p = list[k];
      const std::int32_t o = owner(p);
      // Compares with the neighbour in the data, not in the list. That works because the list
      // holds whole tracks: with only part of one, the start or the end would be missed and the
      // elements would no longer pair up. This is why the selection was extended first.
      if (k == 0 || o != owner(p - 1)) {
        const std::int16_t style = size_t(o) < TrackStyle.size() ? TrackStyle[size_t(o)] : 1;
        const std::int32_t colour = size_t(o) < TrackColour.size() ? TrackColour[size_t(o)] : 0;
        // Styles from 17 up are filled areas: a half transparent polygon in place of an opaque
        // line with a width.
        area = style >= 17;
        w.Start_Ascii(kPlacemark);
        w.Text_Element(kName, trackName(o));
        w.Start_Ascii("Style");
        w.Start_Ascii(area ? "PolyStyle" : "LineStyle");
        w.Text_Element("color", Colour_Text(area ? "80" : "FF", colour));
        if (!area) w.Text_Element("width", Line_Width(style));
        w.End();
        w.End();
        if (area) {
          w.Start_Ascii("Polygon");
          w.Element_Ascii(kAltitudeMode, EarthAeroMode ? kAbsolute : "relativeToGround");
          w.Start_Ascii("outerBoundaryIs");
          w.Start_Ascii("LinearRing");
        } else {
          w.Start_Ascii("LineString");
          if (EarthAeroMode) w.Element_Ascii(kAltitudeMode, kAbsolute);
        }
        // resize(0) empties the text but keeps the reserved memory for the next track.
        coords.resize(0);
      }
      tuple(coords, size_t(p));
      step();
      // The last point of a track writes the collected text and closes what its first point
      // opened.
      if (o != owner(p + 1) || k + 1 == list.size()) {
        w.Start_Ascii(kCoordinates);
        w.Ascii_Text(coords);
        w.End();
        // An area has two more elements open than a line, LinearRing and outerBoundaryIs.
        if (area) {
          w.End();
          w.End();
        }
        w.End();  // LineString or Polygon
        w.End();  // Placemark
      }
    }
    w.End();
  }

  // Routes.
  take(true);
  if (!list.empty()) {
    openFolder(w, ui(8));
    const std::int32_t trackPoints = PointCount - routeCount;
    // RouteStops counts from 1 at the first route point: with 80 track points, point 81 has stop
    // 1. A point without an entry gets an empty stop, and the fallbacks for the name and comment
    // then apply.
    const auto stop = [trackPoints](std::int32_t p) -> RouteStopInfo {
      const size_t r = size_t(p - trackPoints);
      return p > trackPoints && r < RouteStops.size() ? RouteStops[r] : RouteStopInfo{};
    };
    size_t k = 0;
    while (k < list.size()) {
      // k to e, both included, is one route. Here neighbours in the list are compared, unlike in
      // the track loop.
      size_t e = k;
      while (e + 1 < list.size() && owner(list[e + 1]) == owner(list[k])) ++e;
      const std::int32_t o = owner(list[k]);
      const std::int32_t number = o - RouteOwnerBase;
      // The route's name is kept with its first stop. If that is empty the number is used, so
      // owner RouteOwnerBase + 3 ends in 0003.
      QString name = stop(list[k]).RouteName;
      if (name.isEmpty()) name = ui(9) + u' ' + vb::Format(number, QStringLiteral("0000"), true);
      openFolder(w, name);
      w.Start_Ascii(kPlacemark);
      w.Text_Element(kName, ui(9));
      w.Start_Ascii("Style");
      w.Start_Ascii("LineStyle");
      // Ten colours in turn. In C++ the remainder of a negative number is negative, so 10 is added
      // and the remainder taken again: 12 gives 2, and -3 gives 7.
      w.Text_Element("color", Colour_Text("80", Palette_Colour(TrackColourTable[size_t(((number % 10) + 10) % 10)])));
      w.Element_Ascii("width", "3");
      w.End();
      w.End();
      w.Start_Ascii("LineString");
      if (EarthAeroMode) w.Element_Ascii(kAltitudeMode, kAbsolute);
      QByteArray coords;
      // Takes no progress step; the stop loop below visits the same points and counts them once.
      for (size_t j = k; j <= e; ++j) {
        tuple(coords, size_t(list[j]));
      }
      w.Start_Ascii(kCoordinates);
      w.Ascii_Text(coords);
      w.End();
      w.End();
      w.End();
      for (size_t j = k; j <= e; ++j) {
        const RouteStopInfo s = stop(list[j]);
        w.Start_Ascii(kPlacemark);
        if (!s.Name.isEmpty()) w.Text_Element(kName, s.Name);
        const QString comment = s.Comment.trimmed();
        if (!comment.isEmpty()) w.Text_Element("description", comment);
        w.Element_Ascii("styleUrl", "#route");
        const size_t i = size_t(list[j]);
        point(w, pointTuple(PointLat[i], PointLon[i], PointAltitude[i]));
        w.End();
        step();
      }
      w.End();
      k = e + 1;
    }
    w.End();
  }

  // Images.
  if (ImageCount > 0 && (!viewer || image > 0)) {
    openFolder(w, ui(436));
    // Image 3 of 5 gives the single pass 3 to 3. A number above ImageCount gives first > last, and
    // no overlay is written.
    const std::int16_t first = image > 0 ? image : 1, last = image > 0 ? std::min(image, ImageCount) : ImageCount;
    for (std::int16_t i = first; i <= last; ++i) {
      const size_t s = size_t(i);
      if (s >= ImageFileName.size() || s >= ImageWest.size()) continue;
      const QString text = ImageFileName[s];
      // The entry holds the description, a NUL and the name. Without a NUL there is no
      // description, and image 2 is called "Image2".
      const qsizetype nul = text.indexOf(QChar(0));
      QString name = nul >= 0 ? text.mid(nul + 1) : QStringLiteral("Image") + QString::number(i);
      const QString description = nul >= 0 ? text.left(nul) : QString();
      w.Start_Ascii("GroundOverlay");
      w.Text_Element(kName, name);
      if (!description.isEmpty()) w.Text_Element("description", description);
      w.Start_Ascii("Icon");
      // The viewer, and a save of one image, link to the working copy itself; only a save of all
      // images replaces this with a name beside the document.
      QString href = Image_Working_Copy(i);
      if (!viewer && image == 0) {
        // Copies beside the file carry plain names only.
        QString plain = Plain_File_Name(name);
        // A name that comes out empty or has a colon cannot serve as a plain file name; image 2
        // then becomes "Image2.png".
        if (plain.isEmpty() || plain.contains(u':')) plain = QStringLiteral("Image") + QString::number(i) + QStringLiteral(".png");
        // Without a placer the plain name is linked as it is. With one, the link takes the name it
        // returns, which may differ from the one wanted.
        const std::optional<QString> placed = place ? place(href, plain) : std::optional<QString>(plain);
        if (!placed) return false;
        href = *placed;
      }
      w.Text_Element("href", href);
      w.Element_Ascii("viewBoundScale", "0.75");
      w.End();
      double north = ImageNorth[s], west = ImageWest[s];
      // Only the north-west corner and the size are stored: north 50 with height 2 gives south 48,
      // west 10 with width 3 gives east 13. The two corners are then converted as points, north
      // with west and south with east, as the conversion needs both coordinates of a place.
      double south = double(ImageNorth[s]) - double(ImageHeight[s]), east = double(ImageWest[s]) + double(ImageWidth[s]);
      exchange::To_Wgs84(north, west);
      exchange::To_Wgs84(south, east);
      w.Start_Ascii("LatLonBox");
      const auto edge = [&w](const char* tag, double v) {
        QByteArray b;
        exchange::Append_General(b, double(float(v)), 7, true);
        w.Element_Ascii(tag, std::string_view(b.constData(), size_t(b.size())));
      };
      edge("north", north);
      edge("south", south);
      edge("east", east);
      edge("west", west);
      w.End();
      w.End();
    }
    w.End();
  }
  // Document and kml are still open here and are left to Finish.
  w.Finish();
  if (viewer) Extend_Selection_To_Tracks(false);
  return true;
}

// Writes one of two documents. The link document holds no position: it tells the viewer to load
// live.positionFile again every EarthRefresh seconds. The other is that position file, with the
// icon, the camera and one placemark.
void Write_Realtime_Document(XmlWriter& w, double lon, double lat, float altitude, bool link, const Live& live) {
  w.Processing_Instruction(QStringLiteral("xml"), QStringLiteral(" version='1.0' encoding='UTF-8'"));
  w.Start_Ascii("Document");
  w.Attribute(QStringLiteral("xmlns"), QString::fromLatin1(Namespace));
  if (link) {
    w.Element_Ascii(kName, "GPS Quillorant");
    w.Element_Ascii(kVisibility, "1");
    w.Start_Ascii("NetworkLink");
    w.Element_Ascii(kName, "Real-Time Navigation");
    w.Element_Ascii("open", "1");
    w.Element_Ascii("refreshVisibility", "1");
    w.Text_Element("flyToView", EarthLockZoom ? QStringLiteral("1") : QStringLiteral("0"));
    w.Start_Ascii("Url");
    w.Text_Element("href", live.positionFile);
    w.Element_Ascii("refreshMode", "onInterval");
    w.Text_Element("refreshInterval", QString::number(EarthRefresh));
    w.End();
    w.End();
    w.Finish();
    return;
  }
  // From here on lon and lat are WGS 84, for the camera as well as the placemark.
  exchange::To_Wgs84(lat, lon);
  struct Vehicle {
    const char *scale, *colour, *href;
  };
  // Indexed by NavShipType. An href that starts with a slash gets IconServer put before it; the
  // first entry is complete and keeps the icon's own colour.
  static const Vehicle vehicles[] = {{"1", nullptr, "root://icons/bitmap-4.png?x=32&y=32&w=32&h=32"},
                                     {"0.7", "ff0000ff", "/mapfiles/kml/shapes/cabs.png"},
                                     {"0.8", "ff00ffff", "/mapfiles/kml/shapes/bus.png"},
                                     {"0.8", "ffffff00", "/mapfiles/kml/shapes/sailing.png"},
                                     {"0.8", "ff0000ff", "/mapfiles/kml/shapes/airports.png"}};
  w.Start_Ascii("Style");
  w.Attribute(QStringLiteral("id"), QStringLiteral("waypoint"));
  w.Start_Ascii("IconStyle");
  QString href;
  // Any other type writes neither scale nor colour, and the href stays empty.
  if (NavShipType >= 0 && NavShipType <= 4) {
    const Vehicle& v = vehicles[NavShipType];
    w.Text_Element("scale", QString::fromLatin1(v.scale));
    if (v.colour) w.Text_Element("color", QString::fromLatin1(v.colour));
    href = QString::fromLatin1(v.href);
    if (href.startsWith(u'/')) href = QString::fromLatin1(IconServer) + href;
  }
  w.Start_Ascii("Icon");
  w.Text_Element("href", href);
  w.End();
  w.End();
  w.End();
  w.Start_Ascii("LookAt");
  w.Text_Element("longitude", exchange::General(lon, 15));
  w.Text_Element("latitude", exchange::General(lat, 15));
  // The range is given only with the zoom locked; otherwise the document sets no distance.
  if (EarthLockZoom) w.Text_Element("range", rangeText(live.viewWidthMetres));
  w.Text_Element("tilt", QString::number(EarthTilt));
  w.Text_Element("heading", QString::number(EarthHeading));
  w.End();
  w.Start_Ascii(kPlacemark);
  QString name = live.streetName;
  if (!live.streetDetail.isEmpty()) name += QStringLiteral(" (") + live.streetDetail + u')';
  w.Start_Ascii(kName);
  w.Text(name);
  w.End();
  w.Element_Ascii(kVisibility, "1");
  w.Element_Ascii("styleUrl", "#waypoint");
  // Put together here rather than by pointTuple, which would convert the already converted
  // position a second time.
  QByteArray c;
  exchange::Append_General(c, lon, 15);
  c.append(',');
  exchange::Append_General(c, lat, 15);
  c.append(',');
  exchange::Append_General(c, double(altitude), 7);
  point(w, c);
  w.End();
  w.Finish();
}

}  // namespace kml
