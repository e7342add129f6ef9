/*
 * Measures the selected segments and waypoints, and can also move them onto a topographic plane. A
 * measurement reads the 1-based selection lists, puts its text at the top of ReportText and then
 * opens the report, in that order, because the report form is modal. Calc_Area and
 * Convert_To_Topographic share reduce(), which brings one position onto the plane of an origin.
 * Dialogs pass values through the shared dialog slots, so these are filled before a form opens and
 * read straight after it closes.
 */
#include "editing/measures.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/long_operation.h"
#include "core/status_panels.h"
#include "core/main_window.h"
#include "core/windows.h"
#include "core/colours.h"
#include "core/coordinates.h"
#include "core/data.h"
#include "core/geodesic.h"
#include "core/gridzones.h"
#include "core/library.h"
#include "core/plane.h"
#include "core/program_state.h"
#include "core/report_text.h"
#include "core/topo.h"
#include "core/trackops.h"
#include "core/undo.h"
#include "platform/vb.h"
#include "render/render_state.h"
#include "core/dialog_slots.h"
#include "editing/editing_window.h"
#include "editing/selection_commands.h"
#include "lang/messages.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"
#include "core/variables.h"
#include "render/map_view.h"
#include "render/surface.h"

namespace {

bool drawing() { return Long_Operation().Drawing_In_Progress(); }
void busy(bool on) {
  if (on) Long_Operation().Set_Busy(true);
  else render::Map_View().Restore_Pointer();
}
void panel(int n, const QString& text) {
  Status_Panels().Set_Panel_Visible(n, true);
  Status_Panels().Set_Panel_Text(n, text);
}
void showReport() { Show_Form(Form::relatorio, Show::Modal); }

// The measured polygon hatched in the colour over the map until the next redraw (degrees, x
// longitude); the surface's drawing state is put back for whoever draws next.
void hatchPolygon(const QPolygonF& degrees, std::int32_t colour) {
  render::Surface* s = render::Map_View().View_Surface();
  // An empty or reversed view would divide by zero or mirror the polygon, so nothing is drawn
  // then.
  const double spanX = double(ViewLonMax) - ViewLonMin, spanY = double(ViewLatMax) - ViewLatMin;
  if (!s || spanX <= 0 || spanY <= 0) return;
  // Linear from degrees to pixels, with y counted from the top: in a view from 50 to 51 degrees
  // north that is 1000 pixels high, latitude 50.75 falls on row 250.
  std::vector<render::Px> pixels;
  for (const QPointF& p : degrees)
    pixels.push_back({int((p.x() - ViewLonMin) / spanX * s->pixelWidth()), int((ViewLatMax - p.y()) / spanY * s->pixelHeight())});
  const render::Pen pen = s->pen();
  const render::Brush brush = s->brush();
  const bool transparent = s->backgroundTransparent();
  const int rop = s->rop();
  // A null pen draws no outline, and the transparent background leaves the map visible between the
  // hatch lines.
  s->setPen({render::PS_NULL, 1, 0});
  s->setBrush({render::BS_HATCHED, render::HS_DIAGCROSS, render::COLORREF(colour)});
  s->setBackgroundTransparent(true);
  s->setRop(render::R2_COPYPEN);
  s->polygon(pixels.data(), int(pixels.size()));
  s->setPen(pen);
  s->setBrush(brush);
  s->setBackgroundTransparent(transparent);
  s->setRop(rop);
  // Refresh and not Redraw, since a redraw would wipe the hatching just drawn.
  render::Map_View().Refresh();
}
bool metres() { return AltitudeUnitName == QLatin1String("m"); }
// Altitudes are held in metres; any unit name other than "m" is shown as feet, so 304.8 becomes
// 1000.
double shownAltitude(double metresValue) { return metres() ? metresValue : metresValue / 0.3048; }

// "**  name **" for a tracklog, "** Route **" for a route.
QString nameLine(std::int32_t owner) {
  if (Is_Route_Owner(owner) || owner == RouteOwnerBase) return QStringLiteral("** ") + UI_Text(9) + QStringLiteral(" **");
  const QString name = owner >= 1 && owner <= TrackCount ? TrackName[size_t(owner)] : QString();
  return QStringLiteral("**  ") + name + QStringLiteral(" **");
}

// -9999 in either coordinate marks a point without a position.
bool hasPosition(double lat, double lon) { return lat != -9999 && lon != -9999; }

// One position on the topographic plane of the origin; false, with the position kept,
// when the reduction does not settle.
bool reduce(double originLon, double originLat, double& lon, double& lat, double altitude, double& meridian) {
  // Works on copies, so a failed reduction cannot leave half-changed coordinates with the caller.
  double l = lon, b = lat, azimuth = 0;
  const double d = Convert_Grid_Coordinates(originLon, originLat, l, b, altitude, azimuth, meridian);
  // A zero distance for a position that is not the origin: no reduction exists for it.
  if (d == 0 && Sphere_Distance(originLon, originLat, lon, lat) > 0.001) return false;
  // A zero distance also gets here when the position is the origin itself, which is a valid
  // result.
  lon = l, lat = b;
  return true;
}

void topographicValue(std::uint8_t quantity, int title) {
  if (SelectedWaypointCount <= 0) {
    Show_Message(85, QString());
    return;
  }
  // The degree format is global and is only borrowed here. The way out without waypoints comes
  // before the switch; a new return further down would have to put the format back.
  const QString kept = CoordinateFormat;
  CoordinateFormat = QStringLiteral("dd mm'ss''");
  // The report grows from the top, so the blank line that parts it from older text goes in first
  // and the title last. The waypoints therefore appear in reverse order of selection.
  ReportText.prepend(QStringLiteral("\r\n"));
  for (std::int32_t k = 1; k <= SelectedWaypointCount; ++k) {
    const std::int32_t i = SelectedWaypoints[size_t(k)];
    if (i < 1 || i > WaypointCount) continue;
    const double lat = WaypointLat[size_t(i)], lon = WaypointLon[size_t(i)];
    QString value;
    // Latitudes from -80 to 84 are the span of UTM; a waypoint outside it gets a text in place of
    // a value and Compute_UTM is not called.
    if (lat < -80 || lat > 84 || lon < -180 || lon > 180) {
      value = UI_Text(45);
    } else {
      const double q = Compute_UTM(lat, lon, quantity, kAutoMeridian, 0.9996);
      if (quantity == 2) {
        QString mode = QStringLiteral("1"), zone, first, second;
        Format_Coordinates(q, 0, mode, zone, first, second);
        // The value as a longitude: the second text of the one-line form in degree formats.
        const QStringList parts = mode.trimmed().split(QStringLiteral("   "));
        value = parts.isEmpty() ? mode.trimmed() : parts.back().trimmed();
      } else {
        // Other quantities, such as the scale factor, are plain numbers and need no degree format.
        value = vb::Str(q);
      }
    }
    ReportText.prepend(WaypointName[size_t(i)] + QStringLiteral(" : ") + value + QStringLiteral("\r\n"));
  }
  ReportText.prepend(QStringLiteral("*** ") + UI_Text(title) + QStringLiteral(" ***\r\n"));
  showReport();
  // Put back only after the modal report has closed.
  CoordinateFormat = kept;
}

}  // namespace

// Joins the lines first and prepends them as one block, so they keep their order while the newest
// measurement stands above the older ones.
void Prepend_Report(const QStringList& lines) {
  QString block;
  for (const QString& l : lines) block += l + QStringLiteral("\r\n");
  ReportText.prepend(block + QStringLiteral("\r\n"));
}

void Calc_Length(bool withAltitude, bool topographic) {
  busy(true);
  double stretch = 0, whole = 0;
  Sort_Selected_Points(stretch, whole, withAltitude, topographic);
  busy(false);
  // A zero whole length means there was nothing to measure, so neither panel nor report changes.
  if (whole == 0 || SelectedPointCount <= 0) return;
  const QString value = vb::Format(stretch, QStringLiteral("0.000")) + u' ' + LengthUnitName;
  panel(5, value);
  const int title = topographic ? (withAltitude ? 302 : 303) : (withAltitude ? 300 : 301);
  // The name comes from the first entry as it stands after Sort_Selected_Points, so a selection
  // over several tracks is headed by one of them.
  Prepend_Report({nameLine(PointOwner[size_t(SelectedPoints[1])]), UI_Text(title) + QStringLiteral(" = ") + value});
  showReport();
}

void Calc_Average() {
  if (SelectedPointCount <= 0 && SelectedWaypointCount <= 1) {
    Show_Message(63, QString());
    return;
  }
  // The snapshot precedes Compute_Selection_Centre, whose result is read further down as the last
  // waypoint.
  Save_Waypoint_Undo(4, 0, 0);
  double lon = 0, lat = 0;
  Compute_Selection_Centre(lon, lat, true);
  // Waypoints are switched on, in the state and in the menu, so that the new one is visible after
  // the redraw.
  ShowWaypoints = -1;
  Main_Window().Check_Menu("vwaypoint", true);
  render::Map_View().Redraw(render::RedrawKind::Full);
  // WaypointCount is read only now, after the centre was added, so w is the new waypoint.
  const size_t w = size_t(WaypointCount);
  QString mode = QStringLiteral("1"), zone, first, second;
  Format_Coordinates(WaypointLon[w], WaypointLat[w], mode, zone, first, second);
  Prepend_Report({QStringLiteral("** ") + UI_Text(305) + QStringLiteral(" **"), mode.trimmed(),
                  UI_Text(304) + QStringLiteral(" = ") + vb::Format(shownAltitude(WaypointAltitude[w]), QStringLiteral("0.000")) +
                      u' ' + AltitudeUnitName});
  showReport();
}

void Calc_Altitude_Difference() {
  if (SelectedWaypointCount <= 0 && SelectedPointCount <= 0) return;
  double high = 0, low = 0;
  bool started = false;
  // The first value sets both limits; starting from 0 instead would report a low of 0 for a
  // selection lying wholly above sea level.
  auto take = [&](double a) {
    if (!started) high = low = a, started = true;
    high = std::max(high, a), low = std::min(low, a);
  };
  for (std::int32_t k = 1; k <= SelectedWaypointCount; ++k) {
    const std::int32_t i = SelectedWaypoints[size_t(k)];
    if (i >= 1 && i <= WaypointCount) take(WaypointAltitude[size_t(i)]);
  }
  for (std::int32_t k = 1; k <= SelectedPointCount; ++k) {
    const std::int32_t p = SelectedPoints[size_t(k)];
    if (p < 2 || p > PointCount) continue;
    // A segment brings both its ends. Neighbouring segments repeat a point, which does no harm to
    // a highest and lowest value.
    take(PointAltitude[size_t(p)]);
    take(PointAltitude[size_t(p - 1)]);
  }
  if (!started) return;
  // Converted before subtracting, so all three lines are in the same unit: 120 and 95 metres give
  // a difference of 25.
  high = shownAltitude(high), low = shownAltitude(low);
  auto line = [](int title, double v) {
    return UI_Text(title) + QStringLiteral(" = ") + vb::Format(v, QStringLiteral("0.000")) + u' ' + AltitudeUnitName;
  };
  Prepend_Report({QStringLiteral("*** ") + UI_Text(309) + QStringLiteral(" ***"), line(308, high), line(307, low),
                  line(306, high - low)});
  showReport();
}

// Takes the chosen segments as the edges of a polygon, projects its vertices to plane coordinates
// and sums cross products. The selection is narrowed to the measured track or route on the way,
// and stays so even when no area results.
void Calc_Area(bool topographic) {
  if (SelectedPointCount <= 0) return;
  // One tracklog: the lowest owner among the selected points.
  std::int32_t owner = 0;
  // Routes have higher owner numbers than tracks, so a mixed selection measures its
  // lowest-numbered track.
  for (std::int32_t k = 1; k <= SelectedPointCount; ++k) {
    const std::int32_t p = SelectedPoints[size_t(k)];
    if (p >= 2 && p <= PointCount && (owner == 0 || PointOwner[size_t(p)] < owner)) owner = PointOwner[size_t(p)];
  }
  std::vector<std::int32_t> chosen;
  for (std::int32_t k = 1; k <= SelectedPointCount; ++k) {
    const std::int32_t p = SelectedPoints[size_t(k)];
    // Both ends must belong to the owner, which drops entries that only mark the jump from one
    // track to the next.
    if (p >= 2 && p <= PointCount && PointOwner[size_t(p)] == owner && PointOwner[size_t(p - 1)] == owner) chosen.push_back(p);
  }
  std::sort(chosen.begin(), chosen.end());
  chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
  SelectedPointCount = std::int32_t(chosen.size());
  for (size_t k = 0; k < chosen.size(); ++k) SelectedPoints[k + 1] = chosen[k];
  // One segment encloses nothing; two already make a triangle with the closing edge.
  if (chosen.size() < 2) return;

  // The start point of the first segment, which is not in the list itself. It serves as the
  // polygon's first vertex and as the origin of the topographic plane.
  const std::int32_t v0 = chosen.front() - 1;
  const double lat0 = PointLat[size_t(v0)], lon0 = PointLon[size_t(v0)];
  // The polygon's vertices: V0, then the selected points; closed back to V0.
  std::vector<std::int32_t> vertices{v0};
  // Gaps between chosen segments are bridged by straight edges: segments 5, 6 and 9 give vertices
  // 4, 5, 6, 9 and back to 4.
  vertices.insert(vertices.end(), chosen.begin(), chosen.end());
  const std::int32_t last = chosen.back();
  // A track ending within a millionth of a degree of its start is already closed, so its last
  // vertex becomes V0 itself; segments 5, 6, 7 then give 4, 5, 6, 4 instead of 4, 5, 6, 7, 4.
  if (!(std::fabs(PointLat[size_t(last)] - lat0) <= 1e-6 && std::fabs(PointLon[size_t(last)] - lon0) <= 1e-6))
    vertices.push_back(v0);  // the closing edge
  else
    vertices.back() = v0;

  // Grid coordinates can be compared only within one zone. A vertex in another zone, or in none
  // ("---"), sends the whole polygon to the projection about its own meridian below.
  bool oneZone = true;
  QString zone0;
  {
    // Convert_Geo_To_Grid overwrites its arguments, hence the copies.
    double n = lat0, e = lon0;
    Convert_Geo_To_Grid(n, e, zone0);
    if (zone0 == QLatin1String("---")) oneZone = false;
  }
  double sumAltitude = PointAltitude[size_t(v0)];
  for (std::int32_t p : chosen) {
    sumAltitude += PointAltitude[size_t(p)];
    if (!oneZone) continue;
    double n = PointLat[size_t(p)], e = PointLon[size_t(p)];
    QString z;
    Convert_Geo_To_Grid(n, e, z);
    if (z != zone0 || z == QLatin1String("---")) oneZone = false;
  }
  // The divisor counts V0 as well as the chosen points.
  const double meanAltitude = sumAltitude / double(chosen.size() + 1);

  std::int16_t topoMode = 0;
  float topoAltitude = float(meanAltitude);
  if (topographic) {
    topoMode = Ask_Topographic_Parameters(topoAltitude);
    if (topoMode != 0 && topoMode != 1) return;
  }
  auto altitudeOf = [&](std::int32_t p) {
    // Mode 0 uses the one altitude from the dialog; mode 1 the mean of the vertex and V0, so 300
    // and 100 give 200.
    return topoMode == 0 ? double(topoAltitude) : (double(PointAltitude[size_t(p)]) + PointAltitude[size_t(v0)]) / 2;
  };

  std::vector<double> xs, ys;
  // The reference is taken off every coordinate before multiplying. It does not change the area of
  // a closed ring, but it keeps the products small, so large grid values do not eat up the digits
  // of a small area.
  double refE = -1e300, refN = -1e300;
  bool overflow = false;
  try {
    if (oneZone) {
      double meridian = kAutoMeridian;
      for (std::int32_t p : vertices) {
        double lat = PointLat[size_t(p)], lon = PointLon[size_t(p)];
        // V0 is the plane's origin and stays where it is.
        if (topographic && p != v0) reduce(lon0, lat0, lon, lat, altitudeOf(p), meridian);
        QString z;
        Convert_Geo_To_Grid(lat, lon, z);
        xs.push_back(lon), ys.push_back(lat);
        refE = std::max(refE, lon), refN = std::max(refN, lat);
      }
    } else {
      UtmScope utm;  // the grid comes back on every path
      double refLat = -1e300, refLon = -1e300;
      // The highest latitude and longitude are projected together as the reference. That point
      // need not be a vertex, since any constant offset gives the same area.
      for (std::int32_t p : vertices) refLat = std::max(refLat, PointLat[size_t(p)]), refLon = std::max(refLon, PointLon[size_t(p)]);
      // Uses V0's longitude as the meridian and a scale of 1.0, so the scale stays close to true
      // around the polygon.
      qlrlib::GaussKruger(&refLat, &refLon, lon0, 1.0);
      refN = refLat, refE = refLon;
      double meridian = lon0;
      for (std::int32_t p : vertices) {
        double lat = PointLat[size_t(p)], lon = PointLon[size_t(p)];
        if (topographic && p != v0) reduce(lon0, lat0, lon, lat, altitudeOf(p), meridian);
        qlrlib::GaussKruger(&lat, &lon, lon0, 1.0);
        xs.push_back(lon), ys.push_back(lat);
      }
    }
  } catch (...) {
    // A projection that throws leaves incomplete coordinate lists; the flag keeps their sum from
    // being shown.
    overflow = true;
  }
  // Twice the signed area. A square of side 10 has offsets from -10 to 0; its four edges add 100,
  // 0, 0 and 100, so the sum is 200 and the area 100.
  double sum = 0;
  for (size_t k = 0; k + 1 < xs.size(); ++k) {
    const double e1 = xs[k] - refE, n1 = ys[k] - refN, e2 = xs[k + 1] - refE, n2 = ys[k + 1] - refN;
    sum += n2 * e1 - e2 * n1;
  }
  // The sign tells only which way round the track runs, so it is dropped.
  const double area = std::fabs(sum) / 2;
  if (overflow || !std::isfinite(area)) {
    panel(4, UI_Text(45));
    return;
  }
  // With the waypoints deselected and the point list narrowed above, the marks show just the
  // segments that were measured.
  SelectedWaypointCount = 0;
  Mostra_Marcados();
  {
    QPolygonF polygon;
    for (std::int32_t p : vertices) polygon << QPointF(PointLon[size_t(p)], PointLat[size_t(p)]);
    std::int32_t colour = owner >= 1 && owner <= TrackCount ? TrackColour[size_t(owner)] : 0;
    // Routes have no header colour, so they take a table entry by the last digit of the owner, as
    // tracks do when coloured by number: track 23 uses entry 3.
    if (Is_Route_Owner(owner) || ColourTracksByNumber) colour = Palette_Colour(TrackColourTable[size_t(owner % 10)]);
    hatchPolygon(polygon, colour);
  }
  // A factor of 0 counts as 1 to avoid dividing by zero.
  const double factor = AreaUnitFactor != 0 ? double(AreaUnitFactor) : 1.0;
  const QString value = vb::Format(area / factor, QStringLiteral("0.0000")) + u' ' + AreaUnitName;
  panel(4, value);
  const int title = topographic ? 297 : oneZone ? 299 : 298;
  Prepend_Report({nameLine(owner), UI_Text(title) + QStringLiteral(" = ") + value});
  showReport();
}

void Convert_To_Topographic() {
  if (SelectedPointCount <= 0 && SelectedWaypointCount <= 1) {
    Show_Message(5, QString());
    return;
  }
  // The conversion works in UTM with grid 0; any other setting is changed first, once the user
  // agrees.
  if (CoordinateFormat != QLatin1String("UTM") || CurrentGrid != 0) {
    if (Show_Message(22, QString()) == MsgAnswer::No) return;
    CoordinateFormat = QStringLiteral("UTM");
    CurrentGrid = 0;
    try {
      qlrlib::LoadSystemVars(10, 0);
    } catch (const qlrlib::LibraryError&) {
    }
    Editing_Window().Show_Utm_Buttons();
  }
  double originLat = 0, originLon = 0, originAltitude = 0;
  if (SelectedPointCount > 0) {
    // The origin is the start point of the first selected segment, one before its entry, and never
    // below slot 1.
    const std::int32_t o = std::max(SelectedPoints[1] - 1, 1);
    originLat = PointLat[size_t(o)], originLon = PointLon[size_t(o)], originAltitude = PointAltitude[size_t(o)];
  } else {
    const std::int32_t w = SelectedWaypoints[1];
    if (w < 1 || w > WaypointCount) return;
    originLat = WaypointLat[size_t(w)], originLon = WaypointLon[size_t(w)], originAltitude = WaypointAltitude[size_t(w)];
  }
  QString zone0;
  {
    double n = originLat, e = originLon;
    Convert_Geo_To_Grid(n, e, zone0);
  }
  auto sameZone = [&](double lat, double lon) {
    QString z;
    Convert_Geo_To_Grid(lat, lon, z);
    // An origin without a zone matches nothing, so it is refused along with the selection.
    return z != QLatin1String("---") && z == zone0;
  };
  double sum = originAltitude;
  // The whole selection is checked before anything changes, so one position outside the origin's
  // zone refuses the command with all data intact.
  for (std::int32_t k = 1; k <= SelectedPointCount; ++k) {
    const std::int32_t p = SelectedPoints[size_t(k)];
    if (p < 1 || p > PointCount || !sameZone(PointLat[size_t(p)], PointLon[size_t(p)])) return void(Show_Message(6, QString()));
    sum += PointAltitude[size_t(p)];
  }
  for (std::int32_t k = 1; k <= SelectedWaypointCount; ++k) {
    const std::int32_t w = SelectedWaypoints[size_t(k)];
    if (w < 1 || w > WaypointCount || !sameZone(WaypointLat[size_t(w)], WaypointLon[size_t(w)]))
      return void(Show_Message(6, QString()));
    sum += WaypointAltitude[size_t(w)];
  }
  // The slots offer the dialog mode 0, the origin, a mean altitude and no waypoint; the same slots
  // bring back the answer, and any mode other than 0 or 1 ends the command.
  DialogValue = 0;
  DialogReal = {originLat, originLon};
  DialogSingle = float(sum / double(SelectedPointCount + SelectedWaypointCount + 1));
  DialogValue2 = 0;
  Show_Form(Form::topographic, Show::Modal);
  if (DialogValue != 0 && DialogValue != 1) return;
  const std::int32_t mode = DialogValue;
  originLat = DialogReal[0], originLon = DialogReal[1];
  // A waypoint number from the dialog replaces the origin's altitude; 0 keeps the one found above.
  if (DialogValue2 > 0 && DialogValue2 <= WaypointCount) originAltitude = WaypointAltitude[size_t(DialogValue2)];
  const float fixedAltitude = DialogSingle;
  auto altitudeOf = [&](double own) { return mode == 0 ? double(fixedAltitude) : (own + originAltitude) / 2; };

  // Points and waypoints have separate snapshots, both taken before the first position moves.
  if (SelectedPointCount > 0 && SelectedWaypointCount > 0) {
    UndoState = 4;
    Save_Waypoint_Undo(2, 1, SelectedWaypointCount);
    UndoState = 4;
    Save_Track_Undo(1, 1, SelectedPointCount);
    UndoState = 3;
  } else if (SelectedWaypointCount > 0) {
    Save_Waypoint_Undo(2, 1, SelectedWaypointCount);
  } else {
    Save_Track_Undo(1, 1, SelectedPointCount);
  }
  QStringList unsettled;
  auto convert = [&](double& lat, double& lon, double own, const QString& name) {
    if (!hasPosition(lat, lon)) return;
    // Starts afresh for each position, so one result cannot influence the next.
    double meridian = kAutoMeridian;
    double la = lat, lo = lon;
    if (!reduce(originLon, originLat, lo, la, altitudeOf(own), meridian)) {
      unsettled << name;  // left where it was
      return;
    }
    Clamp_Coordinates(lo, la);
    // Written back only after a settled reduction, so a failed one leaves the position as it was.
    lat = la, lon = lo;
  };
  for (std::int32_t k = 1; k <= SelectedPointCount; ++k) {
    const std::int32_t p = SelectedPoints[size_t(k)];
    // Neighbouring segments share a point, and converting it twice would move it twice. A negative
    // owner marks it as done: segment 5 converts points 4 and 5, then segment 6 skips 5 and
    // converts 6.
    for (std::int32_t q : {p - 1, p}) {
      if (q < 1 || q > PointCount || PointOwner[size_t(q)] < 0) continue;
      convert(PointLat[size_t(q)], PointLon[size_t(q)], PointAltitude[size_t(q)], QString::number(q));
      PointOwner[size_t(q)] = -PointOwner[size_t(q)];
    }
  }
  // Takes the marks off again. It must run before anything else reads the owners, and abs makes a
  // second visit to a shared point harmless.
  for (std::int32_t k = 1; k <= SelectedPointCount; ++k) {
    const std::int32_t p = SelectedPoints[size_t(k)];
    for (std::int32_t q : {p - 1, p})
      if (q >= 1 && q <= PointCount) PointOwner[size_t(q)] = std::abs(PointOwner[size_t(q)]);
  }
  for (std::int32_t k = 1; k <= SelectedWaypointCount; ++k) {
    const std::int32_t w = SelectedWaypoints[size_t(k)];
    // The indices need no further test, as the zone check above already refused any out of range.
    convert(WaypointLat[size_t(w)], WaypointLon[size_t(w)], WaypointAltitude[size_t(w)], WaypointName[size_t(w)]);
  }
  DataModified = -1;
  if (!unsettled.isEmpty())
    Msg_Box(QStringLiteral("These positions lie too far from the origin for the reduction and were left where they were:\r") +
                unsettled.join(QStringLiteral(", ")),
            48, Product_Title());
  if (!drawing()) render::Map_View().Redraw(render::RedrawKind::Full);
}

void Calc_Meridian_Convergence() { topographicValue(2, 1033); }
void Calc_Scale_Factor() { topographicValue(0, 1034); }

void Open_Rotation_Tool() {
  if (drawing()) return;
  // Needs at least one segment or two waypoints.
  if (SelectedPointCount > 0 || SelectedWaypointCount > 1) {
    // Starting values for the form, which has to find them when it opens.
    DialogReal[0] = 1;
    DialogSingle = 0;
    // Modeless, so this call returns while the form is still open.
    Show_Form(Form::rotate, Show::Modeless);
  } else {
    Show_Message(5, QString());
  }
}

void Open_Track_Reducer() {
  if (drawing()) return;
  if (SelectedPointCount <= 0) {
    Show_Message(5, QString());
    return;
  }
  Show_Form(Form::reduzir, Show::Modal);
  // Redrawn however the form was closed.
  render::Map_View().Redraw(render::RedrawKind::Full);
}
