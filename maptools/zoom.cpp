/*
 * Changes the map view from menu clicks, the wheel and the keyboard, and marks a waypoint at the
 * live position. The shared state is the view rectangle in degrees, which ZoomIn and ZoomOut scale
 * about its centre before asking for a full redraw. Menu clicks and the zoom keys go through
 * zoomClick, which decides whether a zoom may run now, while the wheel first recentres the
 * rectangle and then calls the same two steps. While a drawing runs the wheel does nothing, and
 * Esc can ask the drawing to stop.
 */
#include "maptools/zoom.h"

#include <QDateTime>
#include <cmath>

#include "core/dates.h"
#include "core/data.h"
#include "core/extents.h"
#include "core/program_state.h"
#include "core/live_state.h"
#include "editing/delete.h"
#include "core/dialog_slots.h"
#include "lang/messages.h"
#include "platform/app/dialogs.h"
#include "lang/texts.h"
#include "maptools/markers.h"
#include "maptools/pan.h"
#include "core/map_tools_state.h"
#include "maptools/tools.h"
#include "maptools/window.h"
#include "navigation/live_trail.h"
#include "navigation/navigation.h"
#include "render/layers.h"
#include "render/render_state.h"
#include "core/variables.h"
#include "core/long_operation.h"
#include "core/main_window.h"

using namespace maptools;

namespace {

// Forgets what lay under the pointer, since a zoom puts other map content there.
void clearUnder() {
  WptUnder = 0;
  SegmentUnder = 0;
  PointUnder = 0;
  MapElemUnder = 0;
}

bool drawing() { return WindowDrawingInProgress != 0 || ::DrawingInProgress != 0; }

void commitLiveTrail() { Commit_Live_Trail(); }

}  // namespace

// Takes a sixth of the span off each side, leaving two thirds: 6 degrees become 4. A view already
// down to 0.0005 degrees either way keeps its size but is still redrawn, whereas the two early
// returns leave everything as it was.
void ZoomIn() {
  const float latSpan = ViewLatMax - ViewLatMin, lonSpan = ViewLonMax - ViewLonMin;
  if (!(latSpan <= 0.0005f || lonSpan <= 0.0005f)) {
    if (std::fabs(ViewLonMax) > 100 && std::fabs(ViewLonMin) > 100 && lonSpan < 0.002f) return;
    if (latSpan < 0.001f && CoordinateFormat == QLatin1String("UTM")) return;
    const float d = float(0.166666 * latSpan);
    ViewLatMin += d;
    ViewLatMax -= d;
    const float e = float(0.1666666 * lonSpan);
    ViewLonMin += e;
    ViewLonMax -= e;
  }
  render::Map_View().Redraw(RedrawKind::Full);
  clearUnder();
}

// Adds a fifth of the span on each side, so 5 degrees become 7. The limits are tested on the view
// before it grows.
void ZoomOut() {
  if (ViewLonMin > -200 && ViewLonMax < 200 && ViewLatMin > -90 && ViewLatMax < 90) {
    const float d = float(0.2 * (ViewLatMax - ViewLatMin));
    ViewLatMin -= d;
    ViewLatMax += d;
    const float e = float(0.2 * (ViewLonMax - ViewLonMin));
    ViewLonMin -= e;
    ViewLonMax += e;
  }
  render::Map_View().Redraw(RedrawKind::Full);
  clearUnder();
}

// With commands enabled and the mouse up the zoom runs directly. Otherwise it runs only during a
// live source with no drawing in progress. Sources 1 to 5 have their trail committed first; 6,
// which the NMEA window sets while it still waits for data, has none committed.
static void zoomClick(void (*zoom)()) {
  Map_Tools_Window().Set_Menu_Tag("mnuview", QStringLiteral("0"));
  if (Long_Operation().Commands_Enabled() && !MouseIsDown) {
    zoom();
  } else if (!drawing() && LiveSource != 0) {
    if (LiveSource >= 1 && LiveSource <= 5) commitLiveTrail();
    zoom();
    render::Map_View().Refresh();
  }
}

void zi_Click() { zoomClick(ZoomIn); }
void zo_Click() { zoomClick(ZoomOut); }

void gview_Click() {
  Map_Tools_Window().Set_Menu_Tag("mnuview", QStringLiteral("0"));
  if (Long_Operation().Commands_Enabled()) {
    Fit_View_To_Data();
    render::Map_View().Redraw(RedrawKind::Full);
  } else if (!drawing() && LiveSource != 0) {
    commitLiveTrail();
    Fit_View_To_Data();
    // Asked again because a drawing may have started since the first test.
    if (!drawing()) {
      render::Map_View().Redraw(RedrawKind::Full);
      render::Map_View().Refresh();
    }
  }
}

void Wheel_Turned(std::int16_t rotation) {
  if (drawing()) return;
  // These factors match the span change of ZoomIn (2/3) and ZoomOut (1.4), so the point under the
  // mouse stays put. With the mouse at 10 in a view 10..16, the centre 13 moves to 12, the view to
  // 9..15, and ZoomIn then gives 10..14. With a live source the factor is 0, which centres the
  // view on the mouse.
  const float a = LiveSource ? 0.0f : rotation > 0 ? 0.6666668f : 1.4f;
  const float latSpan = ViewLatMax - ViewLatMin, lonSpan = ViewLonMax - ViewLonMin;
  const float cLat = (ViewLatMin + ViewLatMax) / 2, cLon = (ViewLonMin + ViewLonMax) / 2;
  float lat = cLat, lon = cLon;
  if (Long_Operation().Commands_Enabled()) {
    lat = MouseLat - a * (MouseLat - cLat);
    lon = MouseLon - a * (MouseLon - cLon);
  }
  // The span is kept here, and a view pushed over a limit is shifted back whole rather than cut:
  // 195..205 becomes 190..200.
  ViewLonMin = lon - lonSpan / 2;
  ViewLonMax = ViewLonMin + lonSpan;
  ViewLatMin = lat - latSpan / 2;
  ViewLatMax = ViewLatMin + latSpan;
  if (ViewLonMin < -200) {
    ViewLonMin = -200;
    ViewLonMax = -200 + lonSpan;
  }
  if (ViewLonMax > 200) {
    ViewLonMax = 200;
    ViewLonMin = 200 - lonSpan;
  }
  if (ViewLatMin < -90) {
    ViewLatMin = -90;
    ViewLatMax = -90 + latSpan;
  }
  if (ViewLatMax > 90) {
    ViewLatMax = 90;
    ViewLatMin = 90 - latSpan;
  }
  if (rotation > 0) ZoomIn();
  else ZoomOut();
}

void Form_KeyDown(std::int16_t key, std::int16_t) {
  const bool combo = Map_Tools_Window().Search_Combo_Visible();
  switch (key) {
    // Each press undoes one thing, in this order: open lists, a running drawing, live navigation,
    // the selection, image modifying, the armed tool, the magnifier. If the question about live
    // navigation is not answered with Yes, the later cases are still tried.
    case 27: {
      if (MouseIsDown) return;
      if (combo) {
        Main_Window().Close_Search_Combos();
        return;
      }
      if (drawing()) {
        AbortRequested = -1;
        WindowAbortRequested = -1;
        return;
      }
      if (Live_Source_Running()) {
        if (Show_Message(59, QString()) == MsgAnswer::Yes) {
          Stop_Navigation();
          return;
        }
      }
      if (SelectedPointCount > 0 || SelectedWaypointCount > 0) {
        SelectedPointCount = 0;
        SelectedWaypointCount = 0;
        AbortRequested = 0;
        render::Map_View().Redraw(RedrawKind::Full);
        Main_Window().Close_Search_Combos();
        Map_Tools_Window().Focus_Main_Window();
      } else if (ImageModifyMode) {
        Map_Tools_Window().Set_Pressed(kModifyMapButton, false);
        // Snapping takes effect again if its button was left pressed during the modify mode.
        if (Map_Tools_Window().Pressed(kSnapButton)) SnapMode = -1;
        ImageModifyMode = 0;
        AbortRequested = 0;
        render::Map_View().Redraw(RedrawKind::Full);
      } else if (ToolArmed) {
        // Index 0 matches no tool button, so all of them are released.
        Sync_Draw_Tool_Buttons(0);
        Mouse_Caneta_AbortDraw();
        ToolArmed = 0;
        Main_Window().Check_Menu("mnu_draw_pencil", false);
        MostraMouse();
        PointUnder = 0;
        WptUnder = 0;
        MapElemUnder = 0;
        Hide_Markers();
      } else if (MagnifyMode) {
        DelimitaPress();
        Map_Tools_Window().Set_Pressed(kZoomButton, false);
        Main_Window().Check_Menu("lupa", false);
      }
      return;
    }
    case 33:
    case 109:
      if (!combo) zo_Click();
      return;
    case 34:
    case 107:
      if (!combo) zi_Click();
      return;
    case 37:
    case 38:
    case 39:
    case 40:
      // The marks are dropped even when a drawing or an open list keeps the view from panning.
      SegmentUnder = 0;
      WptUnder = 0;
      MapElemUnder = 0;
      if (!drawing() && !combo) {
        bool redraw = true;
        Pan_View(key == 37 ? 0 : key == 39 ? 1 : key == 38 ? 2 : 3, redraw);
      }
      return;
    case 46:
      if (!drawing() && !combo) Delete_Selected(true, true);
      return;
    case 87:
      if (LiveSource != 0 && !combo) CreateWpt();
      return;
  }
}

// The prefix shortens as the number grows, which keeps names within seven characters up to number
// 999999: n = 999 gives WAY1000, n = 1000 gives WP1001. Widening to 64 bits keeps n + 1 from
// overflowing.
QString Live_Waypoint_Name(std::int32_t n) {
  const char* prefix = n >= 10000 ? "W" : n < 1000 ? "WAY" : "WP";
  return QString::fromLatin1(prefix) + QString::number(std::int64_t(n) + 1);
}

// Fills the shared Dialog fields, then opens the waypoint dialog on them, so all of them must be
// set before that call. Does nothing during a drawing or while DialogIndex is in use.
void CreateWpt() {
  if (drawing() || DialogIndex != 0) return;
  const std::int32_t n = WaypointCount;
  DialogName = Live_Waypoint_Name(n);
  DialogStyle = DefaultWaypointDisplay;
  DialogComment = (std::size_t(12) < UIText.size() ? UIText[12] : QStringLiteral("Waypoint")) + QLatin1Char(' ') +
                  QString::number(std::int64_t(n) + 1);
  DialogValue2 = DefaultWaypointIcon;
  DialogAltitude = LiveShownAltitude;
  DialogIndex = 0;
  DialogMode = 1;
  // A position of exactly 0, 0 counts as no position, and the centre of the view is used instead.
  if (LivePositionLat == 0 && LivePositionLon == 0)
    DialogReal = {(double(ViewLatMin) + ViewLatMax) / 2, (double(ViewLonMin) + ViewLonMax) / 2};
  else
    DialogReal = {LivePositionLat, LivePositionLon};
  // Waypoint times count seconds from 31 December 1989, 00:00, so midnight of 1 January 1990 is
  // 86400. A simulation takes the computer's clock; otherwise the live time is shifted by the
  // offset, where -180 minutes takes off 10800 seconds. The unsigned sum wraps instead of
  // overflowing.
  if (SimulationMode) {
    const QDateTime now = QDateTime::currentDateTime().addSecs(std::int64_t(UtcOffsetMinutes) * 60);
    QDateTime origin = now;  // in the clock's own zone
    origin.setDate(QDate(1989, 12, 31));
    origin.setTime(QTime(0, 0));
    DialogValue = std::int32_t(std::llabs(origin.secsTo(now)));
  } else {
    DialogValue = std::int32_t(std::uint32_t(LiveShownTime) + std::uint32_t(60 * std::int32_t(UtcOffsetMinutes)));
  }
  Editing_Window().Open_Waypoint_Dialog(0);
  DialogReal = {0, 0};
  Commit_Live_Trail();
  // Only the last waypoint is redrawn, and not when DialogValue2 holds 99999 after the dialog
  // call.
  if (DialogValue2 != 99999 && !drawing() && WaypointCount > 0) render::Map_View().Redraw(RedrawKind::OneWaypoint, WaypointCount);
}
