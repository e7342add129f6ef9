/*
 * Turns presses, moves, releases and double clicks on the map into zooming, panning, selecting,
 * dragging and dialogs, and passes them to the drawing tool when one is armed. A press stores its
 * position in the MouseDown variables and settles what can be gripped; moves act on that and
 * update the last position; the release tells a drag from a click. The stages share global state,
 * so order matters: rubber band and crosshair are erased by drawing them again at the last
 * position, which may change only afterwards. The selection lists start at slot 1, and a selected
 * point i stands for the segment from i - 1 to i.
 */
#include "maptools/mouse.h"

#include <cmath>

#include "core/windows.h"
#include "core/coordinates.h"
#include "core/data.h"
#include "core/plane.h"
#include "core/program_state.h"
#include "core/server_state.h"
#include "core/live_state.h"
#include "core/undo.h"
#include "core/dialog_slots.h"
#include "maptools/drag.h"
#include "maptools/drawing.h"
#include "maptools/figures.h"
#include "maptools/finder.h"
#include "maptools/markers.h"
#include "core/map_tools_state.h"
#include "maptools/tip.h"
#include "maptools/tools.h"
#include "maptools/window.h"
#include "navigation/live_trail.h"
#include "navigation/painel.h"
#include "render/render_state.h"
#include "render/surface.h"
#include "core/variables.h"
#include "core/long_operation.h"
#include "core/main_window.h"

using namespace maptools;

namespace {

constexpr Colour kWhite = render::RGBc(255, 255, 255);
constexpr Colour kCross = render::RGBc(255, 10, 0);

bool drawing() { return WindowDrawingInProgress != 0 || ::DrawingInProgress != 0; }

// An index outside the list gives 0 instead of reading past the end, so callers can ask for the
// neighbours of a point without a check of their own.
std::int32_t owner(std::int32_t i) {
  return i >= 0 && std::size_t(i) < PointOwner.size() ? PointOwner[std::size_t(i)] : 0;
}

void toolMouse(std::int16_t button, std::int16_t shift, double x, double y, double lon, double lat, MouseEvent event) {
  Tool_Mouse(button, shift, x, y, lon, lat, event);
}

// Geographic position of a form position.
void geoOf(double x, double y, float& lon, float& lat) {
  // In grid mode x and y are metres, and the conversion replaces them in place by degrees. It runs
  // in double; the result is narrowed to float only at the end.
  if (GridMode) {
    double e = x, n = y;
    Convert_Grid_To_Geo(e, n, GridZoneText);
    lon = float(e);
    lat = float(n);
  } else {
    lon = float(x);
    lat = float(y);
  }
}

// Lets the view reach half its own size beyond the limits: a view 20 degrees high may run down to
// -100. The longitude limit is 200 here but 180 in Map_MouseUp, so a pan can go further while the
// button is held than the release lets it stay.
bool withinPanBounds() {
  const float latSpan = ViewLatMax - ViewLatMin, lonSpan = ViewLonMax - ViewLonMin;
  return ViewLatMin >= -90 - latSpan / 2 && ViewLatMax <= 90 + latSpan / 2 && ViewLonMin >= -200 - lonSpan / 2 &&
         ViewLonMax <= 200 + lonSpan / 2;
}

bool imageAdjustable() { return CurrentImage > 0 && ImageModifyMode && CalibrationImage == 0; }

// Beyond the click tolerance in both axes: a drag.
bool dragged() {
  // Both axes must pass. In a view 10 degrees high and 14 wide the pointer has to travel more than
  // 0.2 degrees in latitude and in longitude, so a purely horizontal stroke still counts as a
  // click.
  return std::fabs(MouseDownLat - MouseLat) > std::fabs(ViewLatMax - ViewLatMin) / 50 &&
         std::fabs(MouseDownLon - MouseLon) > std::fabs(ViewLonMax - ViewLonMin) / 70;
}

// Forgets the snap position and the hover finds, because they belong to the picture before the
// drag. UnderIndex keeps its value, so it means something only while one of the Under flags is
// set.
void resetAfterDrag() {
  SnapLon = SnapLat = 0;
  UnderKind = SnapKind::Free;
  WptUnder = 0;
  MapElemUnder = 0;
  SegmentUnder = 0;
  UnderWaypointIndex = 0;
}

void clearAndDraw() { render::Map_View().Redraw(RedrawKind::Full); }

// The edges count as inside. All values are compared as float, so a coordinate held in double does
// not miss an edge by digits that a float cannot hold.
bool inside(double lat, double lon, double s, double n, double w, double e) {
  return float(lat) >= float(s) && float(lat) <= float(n) && float(lon) >= float(w) && float(lon) <= float(e);
}

// Stores at slot count + 1, so the list needs count + 2 entries. An empty list with count 0 grows
// to 64 entries and the value lands in slot 1; the spare room avoids a resize at each call.
void append(std::vector<std::int32_t>& list, std::int32_t& count, std::int32_t value) {
  if (list.size() < std::size_t(count) + 2) list.resize(std::size_t(count) + 64);
  list[std::size_t(++count)] = value;
}

// Replaces the selection by what the dragged rectangle holds, or with any modifier key down by
// what lies outside it.
void rectangleSelection(std::int16_t shift) {
  SelectedPointCount = 0;
  SelectedWaypointCount = 0;
  // Sorts the corners so that the rectangle may be dragged in any direction. The globals
  // themselves are swapped: from here on MouseDownLat and MouseDownLon are the south-west corner,
  // no longer the place of the press.
  if (MouseDownLat > MouseLat) std::swap(MouseDownLat, MouseLat);
  if (MouseDownLon > MouseLon) std::swap(MouseDownLon, MouseLon);
  render::Map_View().Set_Pointer(Pointer::Hourglass);
  const double s = MouseDownLat, n = MouseLat, w = MouseDownLon, e = MouseLon;
  if (shift == 0) {
    // Starts at 2 because point i stands for the segment from i - 1 to i. Both ends must lie
    // inside and have the same owner; between two owners there is no segment.
    for (std::int32_t i = 2; i <= PointCount; ++i) {
      const std::int32_t o = owner(i);
      if (owner(i - 1) != o) continue;
      if (!inside(PointLat[std::size_t(i)], PointLon[std::size_t(i)], s, n, w, e) ||
          !inside(PointLat[std::size_t(i) - 1], PointLon[std::size_t(i) - 1], s, n, w, e))
        continue;
      bool take = false;
      if (o >= RouteOwnerBase) {
        take = ShowRoutes != 0;
      } else if (ShowTracks) {
        // A limit of 0 means the track has none. Otherwise the track counts while ScaleLevel has
        // not passed the limit: with a limit of 5 it is taken at level 5 but not at 6, unless
        // tracks are coloured by number.
        const float limit = o >= 1 && std::size_t(o) < TrackDisplayLimit.size() ? TrackDisplayLimit[std::size_t(o)] : 0;
        take = limit == 0 || limit >= ScaleLevel || ColourTracksByNumber;
      }
      if (take) append(SelectedPoints, SelectedPointCount, i);
    }
    // The count is capped at the last index of the list; an empty list gives -1 and the loop does
    // not run.
    const std::int32_t vw = std::min<std::int32_t>(VisibleWaypointCount, std::int32_t(VisibleWaypoints.size()) - 1);
    for (std::int32_t k = 1; k <= vw; ++k) {
      const std::int32_t wp = VisibleWaypoints[std::size_t(k)];
      if (wp < 1 || wp > WaypointCount) continue;
      if (inside(WaypointLat[std::size_t(wp)], WaypointLon[std::size_t(wp)], s, n, w, e))
        append(SelectedWaypoints, SelectedWaypointCount, wp);
    }
  } else {
    for (std::int32_t i = 2; i <= PointCount; ++i) {
      const std::int32_t o = owner(i);
      if (o != owner(i - 1)) continue;  // no segment between two tracks or routes
      // One end outside is enough. A segment that crosses the edge is therefore left out by the
      // plain selection and taken by this one.
      const bool out = !inside(PointLat[std::size_t(i)], PointLon[std::size_t(i)], s, n, w, e) ||
                       !inside(PointLat[std::size_t(i) - 1], PointLon[std::size_t(i) - 1], s, n, w, e);
      if (!out) continue;
      if ((o < RouteOwnerBase && ShowTracks) || (o >= RouteOwnerBase && ShowRoutes))
        append(SelectedPoints, SelectedPointCount, i);
    }
    for (std::int32_t wp = 1; wp <= WaypointCount; ++wp) {
      // A waypoint without a position is outside no rectangle.
      if (WaypointLat[std::size_t(wp)] == -9999 || WaypointLon[std::size_t(wp)] == -9999) continue;
      if (!inside(WaypointLat[std::size_t(wp)], WaypointLon[std::size_t(wp)], s, n, w, e))
        append(SelectedWaypoints, SelectedWaypointCount, wp);
    }
  }
  if (!drawing()) clearAndDraw();
  resetAfterDrag();
}

void viewPopup() {
  if (Map_Tools_Window().Menu_Tag("mnuview") != QLatin1String("1")) {
    Map_Tools_Window().Set_Menu_Tag("mnuview", QStringLiteral("1"));
    // The popup borrows the main menu's view entry: some entries are swapped for the popup and put
    // back once the call returns. The tag "1" marks the menu as opened, so the next click resets
    // the tag instead of opening it again.
    for (const char* e : {"mnuview_quit", "s27", "mnu_expandzone1"}) Map_Tools_Window().Show_Menu_Entry(e, true);
    for (const char* e : {"mnutoolbars", "vstatusbar", "mnureport"}) Map_Tools_Window().Show_Menu_Entry(e, false);
    Map_Tools_Window().Popup_At_Mouse("mnuview");
    for (const char* e : {"mnuview_quit", "s27", "mnu_expandzone1"}) Map_Tools_Window().Show_Menu_Entry(e, false);
    for (const char* e : {"mnutoolbars", "vstatusbar", "mnureport"}) Map_Tools_Window().Show_Menu_Entry(e, true);
  } else {
    Map_Tools_Window().Set_Menu_Tag("mnuview", QStringLiteral("0"));
  }
}

}  // namespace

// Draws the cross at the new position, then draws the old one a second time, which erases it. The
// old position is read from MouseGridX and MouseGridY, so the call must come before they are
// updated.
void Draw_Image_Crosshair(double x, double y, float, float, MouseEvent event) {
  if (event != MouseEvent::Move || (x == MouseGridX && y == MouseGridY)) return;
  double w = ViewLonMin, s = ViewLatMin, e = ViewLonMax, n = ViewLatMax;
  To_Form(w, s);
  To_Form(e, n);
  Xor_Line(w, y, e, y, kCross);
  Xor_Line(x, s, x, n, kCross);
  Xor_Line(w, MouseGridY, e, MouseGridY, kCross);
  Xor_Line(MouseGridX, s, MouseGridX, n, kCross);
}

void Map_MouseDown(std::int16_t button, std::int16_t shift, double x, double y) {
  // A refused press returns before MouseIsDown is set, so the moves and the release that follow it
  // are not taken for a drag.
  if (!(Long_Operation().Commands_Enabled() || !drawing()) || Map_Tools_Window().Search_Combo_Visible()) return;
  // With these live sources a left press ends the move mode and does nothing more. A right press
  // starts it and goes on below, so the same press can already pan.
  if (LiveSource >= 1 && LiveSource <= 5) {
    if (button == 1) {
      if (NavMoveMode) {
        NavMoveMode = 0;
        if (NavigationConsoleOpen) Press_Console_Button(8, false);
        Main_Window().Check_Menu("navmode", false);
      }
      return;
    }
    if (button == 2 && !NavMoveMode) {
      NavMoveMode = -1;
      if (NavigationConsoleOpen) Press_Console_Button(8, true);
      Main_Window().Check_Menu("navmode", true);
    }
  }
  if (NavMoveMode) {
    if (button == 1) render::Map_View().Set_Pointer(Pointer::Zoom);
  } else if (button == 1 && ImageModifyMode && MagnifyMode && !ToolArmed) {
    render::Map_View().Set_Pointer(Pointer::Zoom);
  }
  // While a figure from Rectangle upwards has more than one point, the modifier keys of the
  // earlier press stay in force.
  if (!(ToolArmed && CurrentTool >= Tool::Rectangle && ToolPointCount > 1)) DownShift = shift;
  MouseIsDown = -1;
  float lon = 0, lat = 0;
  geoOf(x, y, lon, lat);
  // The last position starts equal to the press position. The first move then erases a box of no
  // size, and the release can tell from the two whether a band was drawn.
  MouseDownGridX = MouseGridX = x;
  MouseDownGridY = MouseGridY = y;
  MouseDownLon = MouseLon = lon;
  MouseDownLat = MouseLat = lat;
  if (ShowMapImages) {
    CurrentImage = 0;
    // Runs from the highest number down, so where images overlap the one with the highest number
    // is taken. ImageNorth is the top edge and the height extends southwards from it.
    for (std::int16_t i = ImageCount; i >= 1; --i) {
      const std::size_t k = std::size_t(i);
      if (k >= ImageWest.size()) continue;
      if (ImageWest[k] < lon && lon < ImageWest[k] + ImageWidth[k] && ImageNorth[k] - ImageHeight[k] < lat &&
          lat < ImageNorth[k]) {
        CurrentImage = i;
        break;
      }
    }
  }
  DragWaypointSlot = DragPointSlot = 0;
  DragState = DragKind::None;
  // Only a plain left press in snap mode can grip the selection, with neither a tool armed nor the
  // magnifier on.
  const bool grip = button == 1 && !ToolArmed && !MagnifyMode && SnapMode;
  if (grip && WptUnder && SelectedWaypointCount > 0) {
    for (std::int32_t i = 1; i <= SelectedWaypointCount && std::size_t(i) < SelectedWaypoints.size(); ++i) {
      if (SelectedWaypoints[std::size_t(i)] != UnderIndex) continue;
      DragWaypointSlot = i;
      render::Map_View().Set_Pointer(Pointer::Drag);
      // The gripped waypoint becomes the first of the selection: with 7, 4, 9 and the pointer on 9
      // the order becomes 9, 4, 7.
      if (i > 1) std::swap(SelectedWaypoints[1], SelectedWaypoints[std::size_t(i)]);
      break;
    }
  }
  // UnderIndex holds a waypoint or a point number depending on which flag is set, so it is
  // compared with the list that belongs to the flag.
  if (grip && SegmentUnder && SelectedPointCount > 0) {
    for (std::int32_t i = 1; i <= SelectedPointCount && std::size_t(i) < SelectedPoints.size(); ++i) {
      if (SelectedPoints[std::size_t(i)] != UnderIndex) continue;
      DragPointSlot = i;
      render::Map_View().Set_Pointer(Pointer::Drag);
      break;
    }
  }
  // A right press may become a pan, so the view's corner, spans and scale are kept as they were
  // before it. Shift alone is left out, because that drag resizes an image or just redraws.
  if (button == 2 && shift != 1) {
    PanStartGridMode = GridMode;
    PanStartLatMax = ViewLatMax;
    PanStartLonMin = ViewLonMin;
    if (render::Surface* s = render::Map_View().View_Surface()) {
      PanStartScaleHeight = float(std::fabs(s->scale.height));
      PanStartScaleWidth = float(std::fabs(s->scale.width));
    }
    PanStartLatSpan = std::fabs(ViewLatMax - ViewLatMin);
    PanStartLonSpan = std::fabs(ViewLonMax - ViewLonMin);
  }
  if (ToolArmed && !NavMoveMode) toolMouse(button, shift, x, y, 0, 0, MouseEvent::Press);
}

void Map_MouseMove(std::int16_t button, std::int16_t shift, double x, double y) {
  ServerRedrawTicks = 0;
  if (!(Long_Operation().Commands_Enabled() || (!drawing() && NavMoveMode))) return;
  // Without an accepted press the move counts as plain hovering, whatever button the event
  // reports.
  if (!MouseIsDown) button = 0;
  // The tip goes when nothing is under the pointer any more, or when a selection is being dragged.
  if ((HoverTipFlags & 1) && ((!WptUnder && !SegmentUnder && !PointUnder && !MapElemUnder) || DragState == DragKind::Selection))
    Draw_Tip(0, 0, 0, QString(), 0);
  float lon = 0, lat = 0;
  geoOf(x, y, lon, lat);
  const float span = ViewLonMax - ViewLonMin;
  // A finer test than dragged(), and one axis is enough. Both limits come from the longitude span:
  // at 14 degrees they are 0.035 in longitude and 0.05 in latitude.
  const bool moved = std::fabs(lon - MouseDownLon) > span / 400 || std::fabs(lat - MouseDownLat) > span / 280;
  if (Map_Tools_Window().Pressed(kShowCoordButton)) {
    QString mode, zone, lonText, latText;
    Format_Coordinates(lon, lat, mode, zone, lonText, latText);
  }
  LastMoveLon = lon;
  LastMoveLat = lat;
  if (ShowMapImages && ImageModifyMode) Draw_Image_Crosshair(x, y, lon, lat, MouseEvent::Move);
  bool done = false;
  if (button == 1) {
    if (DragWaypointSlot > 0 || DragPointSlot > 0) {
      // Once the drag has begun it goes on even when the pointer comes back close to the press
      // position, so the selection can be returned there.
      if (moved || DragState == DragKind::Selection) Drag_Selection(lon, lat, MouseEvent::Move);
      render::Map_View().Refresh();
      done = true;
    } else if ((MagnifyMode || SnapMode) && !ToolArmed) {
      if (x != MouseGridX || y != MouseGridY) {
        // The first call erases the box drawn at the last position, the second draws the new one.
        // An unmoved pointer is skipped, as nothing would change.
        Xor_Box(MouseDownGridX, MouseDownGridY, MouseGridX, MouseGridY, kWhite);
        Xor_Box(MouseDownGridX, MouseDownGridY, x, y, kWhite);
        render::Map_View().Refresh();
      }
      done = true;
    }
  }
  if (!done) {
    const bool anything = PointUnder || WptUnder || SegmentUnder || MapElemUnder;
    // Over an element the right button pans only after a real movement, which keeps a slightly
    // unsteady right click for the element's dialog.
    const bool pan = button == 2 && (!anything || moved);
    if (!pan) {
      if (ToolArmed) toolMouse(button, shift, x, y, lon, lat, MouseEvent::Move);
      // The position is stored here as well because the search below returns before the end of the
      // function. FindBusy keeps a second search from starting inside a running one.
      MouseLon = lon;
      MouseLat = lat;
      MouseGridX = x;
      MouseGridY = y;
      if (button != 2 && SnapMode) {
        if (!FindBusy) Find_Element(shift, lon, lat, x, y);
        return;
      }
    } else {
      PointUnder = 0;
      // Tested before the step, so the last step may overshoot the bounds. After that the view
      // stands still until the release moves it back.
      if (withinPanBounds()) {
        bool snapReset = false;
        if (shift == 1) {
          if (CurrentImage == 0 || !ImageModifyMode || CalibrationImage != 0) {
            if (CachedMetafile) {
              render::Delete_Metafile(CachedMetafile);
              CachedMetafile = 0;
            }
          } else {
            const std::size_t k = std::size_t(CurrentImage);
            // The undo copy is saved at the first step only; DragState then marks the drag as
            // running, so one undo covers the whole of it.
            if (DragState == DragKind::None) {
              render::Map_View().Set_Pointer(Pointer::SizeAll);
              Save_Image_Undo(4, CurrentImage);
              DragState = DragKind::Image;
            }
            // The size follows a fifth of the pointer's way since the last event: 0.5 degrees to
            // the right adds 0.1 to the width, and moving down adds to the height. The north-west
            // corner stays fixed.
            float w = ImageWidth[k] - (MouseLon - lon) / 5;
            w = std::max(w, span / 100);
            ImageWidth[k] = std::clamp(w, 0.00005f, 360.0f);
            float h = ImageHeight[k] + (MouseLat - lat) / 5;
            const float latSpan = ViewLatMax - ViewLatMin;
            if (h < latSpan / 100) {
              const QImage& pic = ImagePicture[k];
              // The smallest height follows the picture's proportions: 200 by 100 pixels in a view
              // 10 degrees high gives 0.1 * 100 / 200 = 0.05 degrees. A picture without width
              // would divide by zero and gets the plain hundredth.
              h = pic.width() > 0 ? latSpan / 100 * float(pic.height()) / float(pic.width()) : latSpan / 100;
            }
            ImageHeight[k] = std::clamp(h, 0.00005f, 180.0f);
            DataModified = -1;
          }
          render::Map_View().Redraw(RedrawKind::Quick);
          snapReset = true;
        } else if (imageAdjustable()) {
          const std::size_t k = std::size_t(CurrentImage);
          if (DragState == DragKind::None) {
            render::Map_View().Set_Pointer(Pointer::SizeAll);
            Save_Image_Undo(4, CurrentImage);
            DragState = DragKind::Image;
          }
          // The image, too, moves by a fifth of the pointer's way, which allows fine placing.
          ImageWest[k] -= (MouseLon - lon) / 5;
          ImageNorth[k] -= (MouseLat - lat) / 5;
          DataModified = -1;
          render::Map_View().Redraw(RedrawKind::Quick);
          snapReset = true;
        } else if (moved || DragState == DragKind::Pan) {
          if (DragState != DragKind::Pan) render::Map_View().Set_Pointer(Pointer::PanHand);
          DragState = DragKind::Pan;
          // The shift is measured from the press position, not from the last event. Pressed at
          // longitude 10 with the pointer now at 12, both limits move by -2 and 10 lies under the
          // pointer again. The distance then reads as almost nothing, which is why a pan once
          // begun must not depend on the moved test.
          const float dLat = MouseDownLat - lat, dLon = MouseDownLon - lon;
          ViewLatMin += dLat;
          ViewLatMax += dLat;
          ViewLonMin += dLon;
          ViewLonMax += dLon;
          render::Map_View().Redraw(RedrawKind::Quick);  // which shows the picture when done
        }
        if (snapReset && SnapMode) SnapLat = SnapLon = 0;
      } else if (SnapMode) {
        SnapLat = SnapLon = 0;
      }
    }
  }
  MouseLon = lon;
  MouseLat = lat;
  MouseGridX = x;
  MouseGridY = y;
}

void Map_MouseUp(std::int16_t button, std::int16_t shift, double x, double y) {
  // Every release ends the press, also one the window does not act on: a press left set
  // would keep the zoom entries refusing.
  const bool pressed = MouseIsDown != 0;
  MouseIsDown = 0;
  if (!pressed || !(Long_Operation().Commands_Enabled() || (!drawing() && NavMoveMode))) return;
  // This button abandons the figure being drawn before it switches on through lupa_Click.
  if (button == 4) {
    if (ToolArmed) Mouse_Caneta_AbortDraw();
    lupa_Click();
    return;
  }
  float lon = 0, lat = 0;
  geoOf(x, y, lon, lat);
  if (DragWaypointSlot > 0 || DragPointSlot > 0) {
    // A gripped selection that was really dragged is dropped here. If it was not moved, the
    // release goes on below as an ordinary click.
    if (DragState == DragKind::Selection) {
      Drag_Selection(0, 0, MouseEvent::Release);
      DragState = DragKind::None;
      return;
    }
    MostraMouse();
  }
  if (button == 1 && !ToolArmed && (MagnifyMode || SnapMode)) {
    if (dragged()) {
      if (LiveSource) Commit_Live_Trail();
      // In snap mode without the magnifier the rectangle selects; otherwise it becomes the new
      // view.
      if (!MagnifyMode && !NavMoveMode) {
        rectangleSelection(shift);
        MostraMouse();
        return;
      }
      // Beyond 100 degrees of longitude a rectangle narrower than 0.0005 degrees is not zoomed
      // into; the map is only redrawn.
      if (std::fabs(MouseDownLon) > 100 && std::fabs(MouseLon) > 100 && std::fabs(MouseLon - MouseDownLon) < 0.0005f) {
        clearAndDraw();
        return;
      }
      // With UTM coordinates a view less than 0.001 degrees high is not zoomed any further.
      if (!(std::fabs(ViewLatMax - ViewLatMin) < 0.001f && CoordinateFormat == QLatin1String("UTM"))) {
        // A side of 0.0005 degrees or less is widened to that size round its middle: 45.0000 and
        // 45.0002 give 44.99985 to 45.00035. This keeps the view from shrinking to nothing.
        if (std::fabs(MouseDownLat - MouseLat) <= 0.0005f) {
          const float m = (MouseDownLat + MouseLat) / 2;
          ViewLatMin = m - 0.00025f;
          ViewLatMax = m + 0.00025f;
        } else {
          ViewLatMin = MouseDownLat;
          ViewLatMax = MouseLat;
        }
        if (std::fabs(MouseDownLon - MouseLon) <= 0.0005f) {
          const float m = (MouseDownLon + MouseLon) / 2;
          ViewLonMin = m - 0.00025f;
          ViewLonMax = m + 0.00025f;
        } else {
          ViewLonMin = MouseDownLon;
          ViewLonMax = MouseLon;
        }
      }
      clearAndDraw();
      return;
    }
    // A click: the rubber band goes.
    {
      // Drawn only when the pointer moved after the press.
      if (MouseGridX != MouseDownGridX || MouseGridY != MouseDownGridY)
        Xor_Box(MouseDownGridX, MouseDownGridY, MouseGridX, MouseGridY, kWhite);
      render::Map_View().Refresh();
    }
    if (MagnifyMode && !ImageModifyMode) {
      if (LiveSource) {
        render::Map_View().Set_Pointer(Pointer::Arrow);
        return;
      }
      if (Map_Tools_Window().Menu_Tag("mnuview") != QLatin1String("1")) {
        viewPopup();
        return;
      }
      Map_Tools_Window().Set_Menu_Tag("mnuview", QStringLiteral("0"));
    } else if (!WptUnder && !SegmentUnder) {
      // Dropping the image makes the click that clears a selection end in a redraw below, instead
      // of opening the image menu as well.
      if (SelectedPointCount > 0 || SelectedWaypointCount > 0) CurrentImage = 0;
      SelectedPointCount = 0;
      SelectedWaypointCount = 0;
    }
  }
  if (ToolArmed) toolMouse(button, shift, lon, lat, x, y, MouseEvent::Release);
  if (button == 2) {
    PointUnder = 0;
    MostraMouse();
    if (DragState == DragKind::Pan || DragState == DragKind::Image) {
      // The view moves back whole, keeping its size, until at most 45 per cent of it lies
      // beyond the world.
      const float latSpan = ViewLatMax - ViewLatMin, lonSpan = ViewLonMax - ViewLonMin;
      // With a view 20 degrees high and its lower edge at -105, past the limit of -100, the edge
      // goes to -99 and the upper one to -79. Stopping at 45 per cent rather than at the limit of
      // 50 leaves room for the next pan to start.
      if (ViewLatMin < -90 - latSpan / 2) {
        ViewLatMin = -90 - 0.45f * latSpan;
        ViewLatMax = ViewLatMin + latSpan;
      }
      if (ViewLatMax > 90 + latSpan / 2) {
        ViewLatMax = 90 + 0.45f * latSpan;
        ViewLatMin = ViewLatMax - latSpan;
      }
      if (ViewLonMin < -180 - lonSpan / 2) {
        ViewLonMin = -180 - 0.45f * lonSpan;
        ViewLonMax = ViewLonMin + lonSpan;
      }
      if (ViewLonMax > 180 + lonSpan / 2) {
        ViewLonMax = 180 + 0.45f * lonSpan;
        ViewLonMin = ViewLonMax - lonSpan;
      }
      CurrentImage = 0;
      if (LiveSource) Commit_Live_Trail();
      DragState = DragKind::None;
      clearAndDraw();
      resetAfterDrag();
      return;
    }
  }
  if (button == 1 && SnapMode && !ToolArmed) {
    // A click on a segment toggles it: a selected one is removed by closing the gap in the list,
    // another is appended if its two points have the same owner.
    if (SegmentUnder) {
      std::int32_t at = 0;
      for (std::int32_t k = 1; k <= SelectedPointCount; ++k)
        if (SelectedPoints[std::size_t(k)] == UnderIndex) at = k;
      const std::int32_t p = UnderIndex;
      if (at) {
        for (std::int32_t k = at; k < SelectedPointCount; ++k) SelectedPoints[std::size_t(k)] = SelectedPoints[std::size_t(k) + 1];
        --SelectedPointCount;
        Mark_Point_Selection(0, p);
      } else if (p >= 2 && p <= PointCount && owner(p - 1) == owner(p)) {
        append(SelectedPoints, SelectedPointCount, p);
        Mark_Point_Selection(-1, p);
      }
      return;
    }
    if (WptUnder) {
      std::int32_t at = 0;
      for (std::int32_t k = 1; k <= SelectedWaypointCount && !at; ++k)
        if (SelectedWaypoints[std::size_t(k)] == UnderIndex) at = k;
      if (at) {
        for (std::int32_t k = at; k < SelectedWaypointCount; ++k)
          SelectedWaypoints[std::size_t(k)] = SelectedWaypoints[std::size_t(k) + 1];
        --SelectedWaypointCount;
      } else if (UnderIndex >= 1 && UnderIndex <= WaypointCount) {
        append(SelectedWaypoints, SelectedWaypointCount, UnderIndex);
      }
      // The markers are hidden first because they float over the waypoint, whose new state is then
      // drawn by itself without a full redraw.
      Hide_Markers();
      if (UnderIndex >= 1 && UnderIndex <= WaypointCount) render::Map_View().Redraw(RedrawKind::WaypointForm, UnderIndex);
      render::Map_View().Refresh();
      return;
    }
    if (dragged() || CurrentImage == 0 || ImageModifyMode) {
      // The map is drawn without a current image, and the number is put back because the image
      // form further down still needs it.
      const std::int16_t keep = CurrentImage;
      CurrentImage = 0;
      clearAndDraw();
      CurrentImage = keep;
    } else {
      const std::size_t k = std::size_t(CurrentImage);
      // The menu opens only while the view spans at least a twentieth of the image both ways: an
      // image 10 degrees wide needs a view of 0.5 degrees. The next click resets the tag.
      if (Map_Tools_Window().Menu_Tag("imgoptions") != QLatin1String("1") && k < ImageHeight.size() &&
          std::fabs(ViewLatMax - ViewLatMin) >= 0.05 * ImageHeight[k] && std::fabs(ViewLonMax - ViewLonMin) >= 0.05 * ImageWidth[k]) {
        Map_Tools_Window().Set_Menu_Tag("imgoptions", QStringLiteral("1"));
        Map_Tools_Window().Popup_At_Mouse("imgoptions");
      } else if (Map_Tools_Window().Menu_Tag("imgoptions") == QLatin1String("1")) {
        Map_Tools_Window().Set_Menu_Tag("imgoptions", QStringLiteral("0"));
      }
      if (PointUnder) Hide_Markers();
    }
  }
  // A right click that did not pan opens the dialog of the element under the pointer, a waypoint
  // before a segment.
  if (button == 2 && SnapMode && DragState != DragKind::Pan && DragState != DragKind::Image) {
    if (WptUnder) {
      const std::int32_t i = UnderWaypointIndex;
      if (i >= 1 && i <= WaypointCount) {
        const std::size_t w = std::size_t(i);
        DialogReal = {WaypointLat[w], WaypointLon[w]};
        DialogName = WaypointName[w];
        DialogStyle = WaypointStyleIndex[w];
        DialogComment = WaypointComment[w];
        DialogIndex = i;
        DialogMode = 4;
        DialogValue2 = WaypointIcon[w];
        DialogValue = WaypointTime[w];
        DialogAltitude = WaypointAltitude[w];
        // With exactly one segment selected, the dialog receives that segment's angle in place of
        // the waypoint's text angle, and the track's name in place of its comment. Owners from
        // RouteOwnerBase upwards are routes and supply no name.
        const std::int32_t one = SelectedPointCount == 1 ? SelectedPoints[1] : 0;
        if (SelectedPointCount == 1 && one >= 2 && one <= PointCount) {
          DialogText = QString::number(Segment_Angle(one));
          const std::int32_t o = owner(one);
          if (o < RouteOwnerBase && o >= 1 && o <= TrackCount) DialogComment = TrackName[std::size_t(o)];
        } else {
          DialogText = QString::number(WaypointTextAngle[w]);
        }
        Editing_Window().Open_Waypoint_Dialog(3);
        DialogReal = {0, 0};
        CurrentImage = 0;
        clearAndDraw();
      }
      WptUnder = 0;
      PointUnder = 0;
    } else if (SegmentUnder) {
      DialogIndex = 0;
      DialogValue2 = UnderIndex;
      Map_Tools_Window().Open_Track(UnderIndex);
      CurrentImage = 0;
      clearAndDraw();
      SegmentUnder = 0;
    }
  }
  if (ShowMapImages && ImageModifyMode && button == 1 && !ToolArmed &&
      std::fabs(MouseDownLat - MouseLat) < std::fabs(ViewLatMax - ViewLatMin) / 50 &&
      std::fabs(MouseDownLon - MouseLon) < std::fabs(ViewLonMax - ViewLonMin) / 70) {
    // While an image is being calibrated, a click on another one does not open the form.
    if (CurrentImage > 0 && (CalibrationImage == 0 || CalibrationImage == CurrentImage)) {
      DialogReal = {LastMoveLat, LastMoveLon};
      Show_Form(Form::map, Show::Modal);
      CurrentImage = 0;
      clearAndDraw();
      // The value 999 in both slots is the form's answer that asks for the cross. It is drawn
      // after the full redraw, which would otherwise wipe it out, and the slots are cleared
      // afterwards.
      if (DialogReal[0] == 999 && DialogReal[1] == 999) {
        double w = ViewLonMin, s = ViewLatMin, e = ViewLonMax, n = ViewLatMax;
        To_Form(w, s);
        To_Form(e, n);
        double mx = MouseLon, my = MouseLat;
        To_Form(mx, my);
        Xor_Line(w, my, e, my, kCross);
        Xor_Line(mx, s, mx, n, kCross);
        render::Map_View().Refresh();
      }
      DialogReal = {0, 0};
    }
  }
  CurrentImage = 0;
}

void Map_DblClick() {
  // The double click also counts when HitSegment[0] holds 999; that mark is used up here, so it
  // serves one double click.
  if (!SnapMode || !(SegmentUnder || HitSegment[0] == 999)) return;
  if (HitSegment[0] == 999) HitSegment[0] = 0;
  const std::int32_t u = UnderIndex;
  if (u < 1 || u > PointCount) return;
  // Widens from the point under the pointer to the whole run with the same owner. With owners 1,
  // 1, 1, 2, 2 and point 2 the run is 1 to 3, which gives the segments 2 and 3. A run of one point
  // has no segment.
  std::int32_t first = u;
  while (first > 1 && owner(first) == owner(first - 1)) --first;
  std::int32_t last = u;
  while (last < PointCount && owner(last) == owner(last + 1)) ++last;
  if (last <= first) return;
  const std::int32_t o = owner(first + 1);
  std::int32_t n = 0;
  // Segments of this owner that are already selected are taken out first, so appending the run
  // creates no duplicates. The list is packed in place, which works because n never gets ahead of
  // k.
  for (std::int32_t k = 1; k <= SelectedPointCount && std::size_t(k) < SelectedPoints.size(); ++k)
    if (owner(SelectedPoints[std::size_t(k)]) != o || SelectedPoints[std::size_t(k)] < 1 || SelectedPoints[std::size_t(k)] > PointCount)
      SelectedPoints[std::size_t(++n)] = SelectedPoints[std::size_t(k)];
  SelectedPointCount = n;
  for (std::int32_t p = first + 1; p <= last; ++p) append(SelectedPoints, SelectedPointCount, p);
  if (!drawing()) {
    clearAndDraw();
    SegmentUnder = 0;
  }
}
