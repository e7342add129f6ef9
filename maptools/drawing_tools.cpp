// Tool_Mouse: the gesture of the armed drawing tool, from the press to the commit.

#include <cmath>

#include "core/coordinates.h"
#include "core/data.h"
#include "core/geodesic.h"
#include "core/plane.h"
#include "core/program_state.h"
#include "images/images.h"
#include "lang/texts.h"
#include "maptools/drawing.h"
#include "maptools/figures.h"
#include "maptools/markers.h"
#include "core/map_tools_state.h"
#include "maptools/tools.h"
#include "maptools/window.h"
#include "render/layers.h"
#include "render/surface.h"
#include "core/variables.h"
#include "core/status_panels.h"

// Turns the presses, moves and releases of the armed drawing tool into an XOR preview on the map
// and then a commit. Tool_Mouse drops a snap index that no longer fits the data and hands the
// event to the handler for CurrentTool. The gesture lives in globals between events: the Start and
// End values, DragState, which tells whether a preview is on screen, and ToolPointCount, whose
// meaning differs from tool to tool. Previews are removed by drawing them again with the same
// geometry, so each handler must erase before it changes the start, the end or the shift state.
std::vector<StrokePoint> StrokePoints(106);
// Points are stored from index 1, so StrokePoints[1] to StrokePoints[StrokeCount] are in use and 0
// means that no stroke is being recorded.
std::int32_t StrokeCount = 0;

using namespace maptools;

namespace {

// The high byte is blue and the low byte red: 0x00FFFF has red and green full, which gives yellow.
constexpr Colour kWhite = 0xFFFFFF, kCyan = 0xFFFF00, kYellow = 0x00FFFF;

// These flags stay set after takeStart and takeEnd have used the snap, so handlers can still ask
// later in the same event whether it was snapped.
bool snapped() { return PointUnder || WptUnder || MapElemUnder; }

// Converts in place, and only in grid mode; otherwise x is already the longitude and y the
// latitude.
void geoOf(double& x, double& y) {
  if (GridMode) Convert_Grid_To_Geo(x, y, GridZoneText);
}

// The start of the gesture (snapped, or the form position given).
void takeStart(double x, double y, bool withElement = true) {
  if (snapped()) {
    StartLat = SnapLat;
    StartLon = SnapLon;
    StartIndex = UnderIndex;
    // The snap index moves over to the start and is cleared, so the start's target is not taken
    // again as the target of the end.
    UnderIndex = 0;
    StartKind = UnderKind;
    if (MapElemUnder && withElement) {
      StartElemClass = MapElemClass;
      StartElemStyle = MapElemStyle;
      StartElemValue = MapElemValue;
      StartElemText = MapElemText;
    }
  } else {
    // A free start leaves StartKind as it was; continuousLine and handFree therefore set it to
    // Free themselves.
    geoOf(x, y);
    StartLat = y;
    StartLon = x;
    StartIndex = 0;
    UnderIndex = 0;
  }
}

// The end; formUnits: (x, y) still need the grid conversion.
void takeEnd(double x, double y, bool formUnits) {
  if (snapped()) {
    EndLat = SnapLat;
    // A snapped end keeps UnderIndex for the commit, while a free end sets it to 0.
    EndLon = SnapLon;
  } else {
    if (formUnits) geoOf(x, y);
    EndLat = y;
    EndLon = x;
    UnderIndex = 0;
  }
}

// Values past the limits stop there and do not wrap: a longitude of 181.2 becomes 180, not -178.8.
// The start may move too, so call this only after the preview has been erased.
void clampEnds() {
  StartLon = std::clamp(StartLon, -180.0, 180.0);
  EndLon = std::clamp(EndLon, -180.0, 180.0);
  StartLat = std::clamp(StartLat, -90.0, 90.0);
  EndLat = std::clamp(EndLat, -90.0, 90.0);
}

// Prefers the width of the drawing surface and falls back to the size of the view; 0 means that
// neither has a width yet.
double surfacePixels() {
  render::Surface* s = render::Map_View().View_Surface();
  if (s && s->pixelWidth() > 0) return s->pixelWidth();
  return render::Map_View().Size().width() > 0 ? render::Map_View().Size().width() : 0;
}

// Compares squared distances in degrees, with n pixels converted through the view's longitude
// span. With a view 10 degrees wide on 1000 pixels and n = 5, step is 0.05, so the points must lie
// more than 0.05 degrees apart. Without a pixel width it answers true, and the gesture goes on
// without a threshold.
bool beyondPixels(double lon1, double lat1, double lon2, double lat2, int n) {
  const double pixels = surfacePixels();
  if (pixels <= 0) return true;
  const double step = double(ViewLonMax - ViewLonMin) / pixels * n;
  const float d = float((lon2 - lon1) * (lon2 - lon1) + (lat2 - lat1) * (lat2 - lat1));
  return d > step * step;
}

// The band runs from the start as taken, so that it leaves the pressed pixel at any zoom.
void startForm(double& x, double& y) {
  x = StartLon;
  y = StartLat;
  To_Form(x, y);
}
void previousMouse(double& x, double& y) {
  x = MouseGridX;
  y = MouseGridY;
}

// The x and y are form units, while the start is kept in degrees and converted on each call. A
// second call with the same arguments and the same start removes the line.
void band(double x, double y, Colour c = kWhite) {
  double sx, sy;
  startForm(sx, sy);
  Xor_Line(sx, sy, x, y, c);
}
// MouseGridX and MouseGridY must still hold the position of the previous move here, because that
// is where the band on screen ends.
void previousBand(Colour c = kWhite) {
  double mx, my;
  previousMouse(mx, my);
  band(mx, my, c);
}
void box(double x, double y) {
  double sx, sy;
  startForm(sx, sy);
  Xor_Box(sx, sy, x, y, kCyan);
}

// From 100 up the fraction is cut off, not rounded: 123.9 gives 123, while 99.5 gives 99.50. The
// leading blank is added only to the whole numbers.
QString figure(double d, bool blank) {
  if (d >= 100) return (blank ? QStringLiteral(" ") : QString()) + QString::number(std::int64_t(std::floor(d)));
  return QString::number(d, 'f', 2);
}

void distanceReadout() {
  const double d = Sphere_Distance(MouseDownLon, MouseDownLat, MouseLon, MouseLat) / LengthUnitFactor;
  std::uint8_t flag = 0;
  double dist = 0;
  const std::int32_t a = std::int32_t(Distance_And_Azimuth(MouseDownLon, MouseDownLat, MouseLon, MouseLat, flag, dist));
  Status_Panels().Set_Panel_Text(2, figure(d, true) + QStringLiteral(" ") + LengthUnitName + QStringLiteral("  /  ") +
                        QStringLiteral(" %1").arg(a) + QChar(0x00B0));
}

// Each leg is measured on the sphere with the other coordinate held at the pressed point, so the
// east-west leg follows the latitude of the press.
void dragReadout() {
  const double dy = Sphere_Distance(MouseDownLon, MouseDownLat, MouseDownLon, MouseLat) / LengthUnitFactor;
  const double dx = Sphere_Distance(MouseDownLon, MouseDownLat, MouseLon, MouseDownLat) / LengthUnitFactor;
  Status_Panels().Set_Panel_Text(2, QStringLiteral("x = ") + figure(dy, false) + QStringLiteral("  /  y = ") + figure(dx, false) +
                        QStringLiteral(" ") + LengthUnitName);
}

// A start scrolled out of the view moves onto the view's edge along the band.
void clipStart(double lon, double lat) {
  if (StartLon <= ViewLonMax && StartLon >= ViewLonMin && StartLat <= ViewLatMax && StartLat >= ViewLatMin) return;
  double x1 = StartLon, y1 = StartLat, x2 = lon, y2 = lat, w = 999, e = 999, s = 999, n = 999;
  Clip_Segment_To_View(x1, y1, x2, y2, w, e, s, n);
  // The clipped point replaces the start itself, so later bands begin at the view's edge.
  StartLon = float(x1);
  StartLat = float(y1);
}

// Gives 0 outside the list, so neighbours of the first and last point can be asked for without a
// check. PointCount + 1 is allowed because handFree keeps that slot at 0 behind its new points.
std::int32_t ownerAt(std::int32_t i) {
  return i >= 0 && i <= PointCount + 1 && size_t(i) < PointOwner.size() ? PointOwner[size_t(i)] : 0;
}

void shapeOutline(std::int32_t angle, double lon2, double lat2) {
  render::Surface* s = render::Map_View().View_Surface();
  if (!s) return;
  std::vector<ShapePoint> corners;
  // The surface's drawing mode is put back afterwards, since other drawing shares the same
  // surface. The outline also depends on DownShift, which must be unchanged when it is erased.
  const int rop = s->rop();
  s->setRop(render::R2_XORPEN);
  Draw_Tool_Shape(0, DownShift, std::int16_t(Shape_Code(CurrentTool)), StartLon, StartLat, lon2, lat2, angle, corners);
  s->setRop(rop);
}

void commitShapeNow(bool turned) {
  // While a shape is being turned, ToolPointCount holds the angle plus 2, so 92 stands for 90
  // degrees. The bare angle is written back before Commit_Shape and the count is cleared only
  // afterwards.
  std::int32_t angle = turned ? ToolPointCount - 2 : 0;
  if (angle < 0) angle = 0;
  ToolPointCount = angle;
  Commit_Shape(Shape_Code(CurrentTool));
  ToolPointCount = 0;
  DownShift = 0;
  Show_Coordinate_Panels();
}

void pencilOrRoute(std::int16_t button, std::int16_t shift, double x, double y, double lon, double lat,
                   MouseEvent event) {
  if (button != 1) return;
  if (event == MouseEvent::Press) {
    takeStart(x, y);
  } else if (event == MouseEvent::Move) {
    const double span = ViewLonMax - ViewLonMin;
    // A small tremor draws nothing: in a view 10 degrees wide the band starts after 0.05 degrees
    // of longitude or about 0.071 of latitude. Once it is on screen, every move redraws it.
    if (DragState == DragKind::Band || std::fabs(lon - MouseDownLon) > span / 200 || std::fabs(lat - MouseDownLat) > span / 140) {
      if (DragState == DragKind::Band) previousBand();
      else DragState = DragKind::Band;
      band(x, y);
      distanceReadout();
    }
  } else if (event == MouseEvent::Release) {
    // Only a start on a waypoint is changed to a route stop, either by the Routes tool or by a
    // shift value of 1 at release.
    if ((shift == 1 || CurrentTool == Tool::Routes) && StartKind == SnapKind::Waypoint) StartKind = SnapKind::RouteStop;
    takeEnd(x, y, false);
    // The band on screen ends where the last move was.
    if (DragState == DragKind::Band) previousBand();
    if (snapped()) Hide_Markers();
    clampEnds();
    Commit_Drawn_Segment();
    DragState = DragKind::None;
    Show_Coordinate_Panels();
  }
}

void continuousLine(std::int16_t button, double x, double y, double lon, double lat, MouseEvent event) {
  if (event == MouseEvent::Press && button == 1) {
    // ToolPointCount is both the sign that a line is open and the index its next segment starts
    // from. A start snapped to index 37 stores 37; a free start stores 1.
    if (ToolPointCount == 0) {
      takeStart(x, y);
      ToolPointCount = snapped() && !MapElemUnder && StartIndex > 0 ? StartIndex : 1;
      if (!snapped()) StartKind = SnapKind::Free;
      return;
    }
    takeEnd(x, y, true);
    if (DragState == DragKind::LineBand) previousBand();
    // With the band erased and the state reset, the next move draws a new band without trying to
    // erase an old one, even when the press is dropped below.
    DragState = DragKind::None;
    if (snapped()) Hide_Markers();
    clampEnds();
    // A second press within 5 pixels of the start, such as a double click, adds no segment and
    // leaves the line open.
    if (!beyondPixels(StartLon, StartLat, EndLon, EndLat, 5)) return;
    if (ToolPointCount > 1) StartIndex = ToolPointCount;
    Commit_Drawn_Segment();
    // The end just committed becomes the start of the next segment, so each further press extends
    // the same line. ToolPointCount is read again here, after the commit.
    StartLat = EndLat;
    StartLon = EndLon;
    StartKind = SnapKind::TrackVertex;
    if (ToolPointCount > 0) StartIndex = ToolPointCount;
  } else if (event == MouseEvent::Move && ToolPointCount > 0) {
    clipStart(lon, lat);
    if (DragState == DragKind::LineBand) previousBand();
    else DragState = DragKind::LineBand;
    band(x, y);
    distanceReadout();
  } else if (event == MouseEvent::Release && button == 2) {
    Mouse_Caneta_AbortDraw();
  }
}

void handFree(std::int16_t button, double x, double y, MouseEvent event) {
  if (button != 1) return;
  if (event == MouseEvent::Press) {
    ToolPointCount = 0;
    DragState = DragKind::None;
    takeStart(x, y);
    if (!snapped()) {
      StartKind = SnapKind::Free;
      UnderKind = SnapKind::Free;
    } else if (MapElemUnder) {
      ToolPointCount = 1;
    }
    // Slot 0 is unused and one slot is kept behind the limit, hence kStrokeLimit + 2 entries.
    StrokePoints.assign(size_t(kStrokeLimit) + 2, StrokePoint{});
    StrokeCount = 1;
    StrokePoints[1] = {StartLat, StartLon};
  } else if (event == MouseEvent::Move) {
    // At the limit further points are ignored, but the stroke stays open and the release still
    // commits it.
    if (StrokeCount < 1 || StrokeCount >= kStrokeLimit) return;
    if (!beyondPixels(StartLon, StartLat, MouseLon, MouseLat, 5)) return;
    // Drawn between the points recorded, which the release draws again to remove the stroke.
    double sx, sy, mx = MouseLon, my = MouseLat;
    startForm(sx, sy);
    To_Form(mx, my);
    Xor_Line(sx, sy, mx, my, kWhite);
    if (StartIndex == 0 && StrokeCount == 1) {
      // Two points at the start, so that the end of the stroke can snap onto its own start.
      const std::int32_t first = PointCount + 1;
      // The arrays must grow before the two points are written below.
      if (PointCount + 2 > PointGrowBound) Grow_Data_Arrays_To(WaypointCount, PointCount + 2);
      PointCount += 2;
      for (std::int32_t i = first; i <= PointCount; ++i) {
        PointLon[size_t(i)] = StartLon;
        PointLat[size_t(i)] = StartLat;
        PointOwner[size_t(i)] = 0;
      }
      // The slot after the last point must have no owner, so that a neighbour test at the end of
      // the list does not match.
      PointOwner[size_t(PointCount) + 1] = 0;
      // This list also counts from 1; only the second of the two new points is entered in it.
      if (VisiblePoints.size() < size_t(VisiblePointCount) + 2) VisiblePoints.resize(size_t(VisiblePointCount) + 32);
      VisiblePoints[size_t(++VisiblePointCount)] = PointCount;
      // Must come before StartKind is overwritten below, as the test needs the original kind of
      // start.
      if (StartKind == SnapKind::MapElement) PointAltitude[0] = StartElemValue;
      DragState = DragKind::Band;
      StartKind = SnapKind::TrackVertex;
      StartIndex = 0;
      ToolPointCount = 1;
    }
    ++StrokeCount;
    // The start moves along with the stroke, so the 5 pixel threshold and the next piece are
    // measured from the last recorded point.
    StartLon = MouseLon;
    StartLat = MouseLat;
    StrokePoints[size_t(StrokeCount)] = {StartLat, StartLon};
    Status_Panels().Set_Panel_Text(2, QStringLiteral("%1 ").arg(StrokeCount) + UIText[15].toLower());
  } else if (event == MouseEvent::Release) {
    if (StrokeCount < 2) return;
    // Removes the pieces one by one: 4 points mean the pieces 1-2, 2-3 and 3-4. This has to run
    // before a snapped end is added, because the piece leading to that end was never drawn.
    for (std::int32_t i = 2; i <= StrokeCount; ++i) {
      double ax = StrokePoints[size_t(i - 1)].lon, ay = StrokePoints[size_t(i - 1)].lat;
      double bx = StrokePoints[size_t(i)].lon, by = StrokePoints[size_t(i)].lat;
      To_Form(ax, ay);
      To_Form(bx, by);
      Xor_Line(ax, ay, bx, by, kWhite);
    }
    if (snapped()) {
      EndLat = SnapLat;
      EndLon = SnapLon;
      // The list keeps a slot behind the limit for this end.
      ++StrokeCount;
      if (StrokePoints.size() <= size_t(StrokeCount)) StrokePoints.resize(size_t(StrokeCount) + 1);
      StrokePoints[size_t(StrokeCount)] = {EndLat, EndLon};
    } else {
      EndLat = y;
      EndLon = x;
      UnderIndex = 0;
    }
    clampEnds();
    Commit_Freehand_Stroke();
    StrokePoints.assign(106, StrokePoint{});
    StrokeCount = 0;
    Show_Coordinate_Panels();
  }
}

void dragTool(std::int16_t button, double x, double y, double lon, double lat, MouseEvent event) {
  if (button != 1) return;
  if (event == MouseEvent::Press) {
    // Only points and waypoints can be grabbed, not map elements. ToolPointCount 1 means that
    // something is held, and moves are ignored otherwise.
    if (PointUnder || WptUnder) {
      StartLat = SnapLat;
      StartLon = SnapLon;
      StartIndex = UnderIndex;
      UnderIndex = 0;
      StartKind = UnderKind;
      ToolPointCount = 1;
    } else {
      ToolPointCount = 0;
    }
  } else if (event == MouseEvent::Move) {
    if (ToolPointCount != 1) return;
    if (DragState != DragKind::Vertex && !beyondPixels(StartLon, StartLat, MouseLon, MouseLat, 5)) return;
    // The first pair is the shift from the press to the current position, the second the shift at
    // the previous move, which is needed to erase.
    const double dlon = lon - MouseDownLon, dlat = lat - MouseDownLat;
    const double plon = MouseLon - MouseDownLon, plat = MouseLat - MouseDownLat;
    if (StartKind == SnapKind::Waypoint && StartIndex >= 1 && StartIndex <= WaypointCount) {
      const double wlon = WaypointLon[size_t(StartIndex)], wlat = WaypointLat[size_t(StartIndex)];
      if (DragState != DragKind::None) {
        double px = wlon + plon, py = wlat + plat;
        To_Form(px, py);
        Xor_Disc(px, py, 4, kYellow, 2);
      }
      // The disc moves by the shift and keeps the offset of the grab: a waypoint at 10.00 pressed
      // at 10.02 and dragged to 10.52 shows at 10.50.
      double cx = wlon + dlon, cy = wlat + dlat;
      To_Form(cx, cy);
      Xor_Disc(cx, cy, 4, kYellow, 2);
    } else if ((StartKind == SnapKind::TrackVertex || StartKind == SnapKind::RouteVertex || StartKind == SnapKind::SegmentPoint) && StartIndex >= 1 && StartIndex <= PointCount) {
      const std::int32_t i = StartIndex;
      auto drawFrom = [&](std::int32_t p) {
        auto one = [&](double tlon, double tlat) {
          double x1 = PointLon[size_t(p)], y1 = PointLat[size_t(p)], x2 = tlon, y2 = tlat;
          double w = 999, e = 999, s = 999, n = 999;
          // A line wholly outside the view is skipped. Old and new lines are clipped separately,
          // so each erase repeats exactly what was drawn.
          if (!Clip_Segment_To_View(x1, y1, x2, y2, w, e, s, n)) return;
          To_Form(x1, y1);
          To_Form(x2, y2);
          Xor_Line(x1, y1, x2, y2, kWhite);
        };
        if (DragState != DragKind::None) one(MouseLon, MouseLat);
        one(lon, lat);
      };
      if (ownerAt(i - 1) == ownerAt(i)) drawFrom(i - 1);
      // For a vertex with index 8 the lines run from points 7 and 9, where these have the same
      // owner. For a segment point with index 8 they run from 7 and 8, the two ends of the segment
      // being split.
      if (ownerAt(i + 1) == ownerAt(i) || StartKind == SnapKind::SegmentPoint) drawFrom(StartKind == SnapKind::SegmentPoint ? i : i + 1);
    }
    // Set only after both neighbours are drawn; earlier, the second one would erase a line that
    // was never there.
    if (DragState == DragKind::None) DragState = DragKind::Vertex;
    dragReadout();
  } else if (event == MouseEvent::Release) {
    takeEnd(x, y, false);
    if (snapped()) Hide_Markers();
    clampEnds();
    Commit_Vertex_Drag();
    DragState = DragKind::None;
    ToolPointCount = 0;
    Show_Coordinate_Panels();
  }
}

void shapeTool(std::int16_t& button, std::int16_t shift, double x, double y, double lon, double lat,
               MouseEvent event) {
  const bool circle = CurrentTool == Tool::Circle;
  if (event == MouseEvent::Press) {
    bool unturned = false;
    // The second button during turning commits the shape without its rotation. The button is a
    // reference, so the caller also sees it as 1 afterwards.
    if (button == 2 && ToolPointCount > 1) {
      button = 1;
      unturned = true;
    }
    if (button != 1) return;
    // ToolPointCount gives the stage: 0 is idle, 1 is sizing, and 2 or more is turning, with the
    // angle plus 2. A press while a shape is open erases the outline and commits.
    if (ToolPointCount != 0) {
      shapeOutline(ToolPointCount - 2, EndLon, EndLat);
      if (PointUnder || WptUnder) Hide_Markers();
      commitShapeNow(!unturned);
      if (DrawOpenWindow && MouseIsDown) MouseIsDown = 0;
    } else {
      DragState = DragKind::None;
      ToolPointCount = 1;
      takeStart(x, y);
    }
  } else if (event == MouseEvent::Move) {
    if (ToolPointCount == 1 && button == 1) {
      if (DragState != DragKind::ShapeOutline && !beyondPixels(StartLon, StartLat, MouseLon, MouseLat, 20)) return;
      const double h = Sphere_Distance(MouseDownLon, MouseDownLat, MouseDownLon, MouseLat) / LengthUnitFactor;
      const double w = Sphere_Distance(MouseDownLon, MouseDownLat, MouseLon, MouseDownLat) / LengthUnitFactor;
      Status_Panels().Set_Panel_Text(2, figure(h, true) + QStringLiteral(" x ") + figure(w, true) + QStringLiteral(" ") + LengthUnitName);
      // The old outline must go before DownShift changes in the next step, because it was drawn
      // with the old value.
      if (DragState == DragKind::ShapeOutline) shapeOutline(0, MouseLon, MouseLat);
      else DragState = DragKind::ShapeOutline;
      DownShift = circle ? 1 : shift;
      shapeOutline(0, lon, lat);
    } else if (ToolPointCount >= 2) {
      render::Map_View().Refresh();
      shapeOutline(ToolPointCount - 2, EndLon, EndLat);
      std::uint8_t flag = 0;
      double d = 0;
      const double a1 = Distance_And_Azimuth(StartLon, StartLat, EndLon, EndLat, flag, d);
      const double a2 = Distance_And_Azimuth(StartLon, StartLat, lon, lat, flag, d);
      // The angle is the turn of the pointer around the start, counted the other way. With the end
      // at azimuth 30 and the pointer at 75, b is 45, the angle 315 and ToolPointCount 317. No
      // turn gives 360, stored as 362.
      std::int32_t b = std::int32_t(std::nearbyint(a2 - a1));
      if (b < 0) b += 360;
      if (b > 360) b -= 360;
      const std::int32_t angle = 360 - b;
      Status_Panels().Set_Panel_Text(2, QStringLiteral(" %1").arg(angle) + QChar(0x00B0));
      shapeOutline(angle, EndLon, EndLat);
      ToolPointCount = angle + 2;
    }
  } else if (event == MouseEvent::Release && button == 1) {
    if (ToolPointCount == 1) {
      if (snapped()) {
        if (DragState == DragKind::ShapeOutline) shapeOutline(0, MouseLon, MouseLat);
        EndLat = SnapLat;
        EndLon = SnapLon;
        if (DragState == DragKind::ShapeOutline) shapeOutline(0, EndLon, EndLat);
      } else {
        EndLat = y;
        EndLon = x;
        UnderIndex = 0;
        // The outline on screen follows the last move; redraw it to the release point.
        if (DragState == DragKind::ShapeOutline) {
          shapeOutline(0, MouseLon, MouseLat);
          shapeOutline(0, EndLon, EndLat);
        }
      }
      // A shape smaller than 20 pixels is dropped: its outline is erased and the tool is idle
      // again.
      if (beyondPixels(StartLon, StartLat, EndLon, EndLat, 20)) {
        ToolPointCount = 2;
        render::Map_View().Set_Pointer(Pointer::SizeAll);
      } else {
        if (DragState == DragKind::ShapeOutline) {
          shapeOutline(0, EndLon, EndLat);
          render::Map_View().Refresh();
        }
        DragState = DragKind::None;
        ToolPointCount = 0;
        Show_Coordinate_Panels();
        return;
      }
    }
    // Circles, and other shapes when DrawRotate is off, are committed on release. Otherwise the
    // outline stays and follows the pointer until the next press.
    if (ToolPointCount == 2 && (circle || !DrawRotate)) {
      // Erased with the unclamped ends it was drawn with, so clampEnds has to follow.
      shapeOutline(0, EndLon, EndLat);
      if (PointUnder || WptUnder) Hide_Markers();
      clampEnds();
      commitShapeNow(false);
    }
  }
}

void imageTool(std::int16_t button, double x, double y, double lon, double lat, MouseEvent event) {
  const bool clip = CurrentTool == Tool::ClipMap;
  if (event == MouseEvent::Press && button == 1) {
    // Map elements do not count as a target here, unlike in snapped().
    const bool onTarget = PointUnder || WptUnder;
    if (ToolPointCount == 0) {
      StartIndex = UnderIndex = 0;
      StartKind = UnderKind = SnapKind::Free;
      ToolPointCount = 1;
      if (onTarget) {
        StartLat = SnapLat;
        StartLon = SnapLon;
      } else {
        geoOf(x, y);
        StartLat = y;
        StartLon = x;
      }
      return;
    }
    if (onTarget) {
      EndLat = SnapLat;
      EndLon = SnapLon;
      Hide_Markers();
    } else {
      geoOf(x, y);
      EndLat = y;
      EndLon = x;
    }
    clampEnds();
    // A press too close to the start keeps the start and the band, and the next move erases that
    // band as usual.
    if (!beyondPixels(StartLon, StartLat, EndLon, EndLat, 5)) return;
    if (DragState == DragKind::LineBand) {
      double mx, my;
      previousMouse(mx, my);
      if (clip) box(mx, my);
      else band(mx, my, kCyan);
    }
    // The gesture is closed before the image commands start, so they find no preview or open
    // start.
    DragState = DragKind::None;
    ToolPointCount = 0;
    // The image commands take the line or rectangle from here.
    Image_Tool_Line() = {StartLon, StartLat, EndLon, EndLat};
    if (clip) {
      render::Map_View().Set_Pointer(Pointer::Hourglass);
      Crop_Image();
    } else {
      Start_Image_Rotation(true);
    }
    Toolbar4_ButtonClick(QStringLiteral("bt_seta"));
  } else if (event == MouseEvent::Move && ToolPointCount >= 1) {
    clipStart(lon, lat);
    double mx, my;
    previousMouse(mx, my);
    if (DragState == DragKind::LineBand) {
      if (clip) box(mx, my);
      else band(mx, my, kCyan);
    } else {
      DragState = DragKind::LineBand;
    }
    if (clip) box(x, y);
    else band(x, y, kCyan);
    distanceReadout();
  } else if (event == MouseEvent::Release && button == 2) {
    Mouse_Caneta_AbortDraw();
  }
}

}  // namespace

void Tool_Mouse(std::int16_t& button, std::int16_t shift, double x, double y, double lon, double lat,
                MouseEvent event) {
  // A stale snap from the finder is never followed past the data.
  if (UnderKind == SnapKind::Waypoint || UnderKind == SnapKind::RouteStop) {
    // The index is checked against the list its kind refers to: a waypoint index of 12 with 10
    // waypoints is dropped, even if there are 500 track points.
    if (UnderIndex > WaypointCount || UnderIndex < 0) UnderIndex = 0, UnderKind = SnapKind::Free, PointUnder = WptUnder = 0;
  } else if (UnderIndex > PointCount || UnderIndex < 0) {
    UnderIndex = 0, UnderKind = SnapKind::Free, PointUnder = 0;
  }
  switch (CurrentTool) {
    case Tool::Pencil:
    case Tool::Routes: pencilOrRoute(button, shift, x, y, lon, lat, event); break;
    case Tool::Line: continuousLine(button, x, y, lon, lat, event); break;
    case Tool::HandFree: handFree(button, x, y, event); break;
    case Tool::Drag: dragTool(button, x, y, lon, lat, event); break;
    case Tool::RotateMap:
    case Tool::ClipMap: imageTool(button, x, y, lon, lat, event); break;
    default:
      // Relies on the order of the Tool values: a new shape must lie between Rectangle and Octagon
      // to reach shapeTool. Tools outside that range and the cases above do nothing here.
      if (CurrentTool >= Tool::Rectangle && CurrentTool <= Tool::Octagon) shapeTool(button, shift, x, y, lon, lat, event);
      break;
  }
}

