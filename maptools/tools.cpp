/*
 * Keeps the drawing toolbar, the checks of the draw menu and the tool state in step. A menu click
 * is turned into a press of its twin button, and Toolbar4_ButtonClick then does the work for both:
 * it ends an unfinished figure, arms or disarms a tool, releases the other buttons and picks the
 * pointer. It reads the new state from the button, so a button must be set before its click is
 * handled. The magnifier and an armed tool exclude each other, and the flags here are 0 for off
 * and -1 for on.
 */
#include "maptools/tools.h"

#include <vector>

#include "core/coordinates.h"
#include "core/program_state.h"
#include "editing/reverse_reorder.h"
#include "core/live_state.h"
#include "maptools/figures.h"
#include "maptools/markers.h"
#include "core/map_tools_state.h"
#include "maptools/window.h"
#include "render/layers.h"
#include "render/render_state.h"
#include "core/variables.h"
#include "core/long_operation.h"
#include "core/status_panels.h"
#include "core/main_window.h"

using namespace maptools;

namespace {

// Pairs a menu entry with the position of its button on the drawing toolbar, which lets
// Draw_Menu_Click and Sync_Draw_Tool_Buttons do without a branch per entry.
struct Twin {
  const char* entry;
  int button;
  bool tool;  // the entry's check follows the chosen tool
};

const Twin kTwins[] = {
    {"mnu_draw_snap", 2, false},       {"mnu_draw_snap1", 3, false},     {"mnu_draw_open_window", 4, false},
    {"mnu_draw_rotate", 5, false},     {"mnu_draw_drag", 7, true},       {"mnu_draw_bringtofront", 8, false},
    {"mnu_draw_sendtoback", 9, false}, {"mnu_draw_pencil", 10, true},    {"mnu_draw_line", 13, true},
    {"mnu_draw_handfree", 12, true},   {"mnu_draw_routes", 11, true},    {"mnu_draw_ret", 14, true},
    {"mnu_draw_roundret", 15, true},   {"mnu_draw_circle", 16, true},    {"mnu_draw_elipse", 17, true},
    {"mnu_draw_triang", 18, true},     {"mnu_draw_pent", 19, true},      {"mnu_draw_hex", 20, true},
    {"mnu_draw_oct", 21, true},
};

const char* const kEntries[] = {"mnu_draw_snap",       "mnu_draw_snap1",   "mnu_draw_open_window", "mnu_draw_rotate",
                                "mnu_draw_drag",       "mnu_draw_bringtofront", "mnu_draw_sendtoback",
                                "mnu_draw_pencil",     "mnu_draw_line",    "mnu_draw_handfree",   "mnu_draw_routes",
                                "mnu_draw_ret",        "mnu_draw_roundret", "mnu_draw_circle",    "mnu_draw_elipse",
                                "mnu_draw_triang",     "mnu_draw_pent",    "mnu_draw_hex",        "mnu_draw_oct"};

void clearFlags() {
  PointUnder = 0;
  WptUnder = 0;
  MapElemUnder = 0;
}

void endMagnify() {
  Map_Tools_Window().Set_Pressed(kZoomButton, false);
  MagnifyMode = 0;
}

// Dragging and routes work on snapped elements, so arming either switches snapping on, with
// button, flag and menu check together.
void snapOn() {
  Map_Tools_Window().Set_Pressed(kSnapButton, true);
  SnapMode = -1;
  Main_Window().Check_Menu("mnu_draw_snap", true);
}

}  // namespace

const char* const* Draw_Menu_Entries(int& count) {
  count = int(sizeof kEntries / sizeof kEntries[0]);
  return kEntries;
}

// These codes do not follow the order of Tool: the triangle is 2 and the circle 3, so a cast would
// pick the wrong shape. -1 means that the tool draws no shape.
int Shape_Code(Tool tool) {
  switch (tool) {
    case Tool::Rectangle: return 0;
    case Tool::RoundedRectangle: return 1;
    case Tool::Circle: return 3;
    case Tool::Ellipse: return 4;
    case Tool::Triangle: return 2;
    case Tool::Pentagon: return 5;
    case Tool::Hexagon: return 6;
    case Tool::Octagon: return 7;
    default: break;
  }
  return -1;
}

void Toolbar4_ButtonClick(const QString& key) {
  Main_Window().Close_Search_Combos();
  // Wipes the rubber band of an unfinished figure while CurrentTool still names the tool that drew
  // it. Switching the snap leaves the figure in place, so snapping can be changed between two
  // points.
  if (key != QLatin1String("bt_snap") && ToolArmed) Mouse_Caneta_AbortDraw();
  const int position = Map_Tools_Window().Button_Position(ToolBar::Drawing, key);
  int remembered = 0;
  bool disarm = false;
  // Sets the state alone; the other buttons are released in the common end, from the remembered
  // index.
  auto arm = [&](Tool code, int index) {
    ToolArmed = -1;
    CurrentTool = code;
    remembered = index;
  };
  // The button has already toggled when its click arrives: down means the tool was chosen, up
  // means it was put away.
  auto simpleTool = [&](Tool code, int button) {
    clearFlags();
    endMagnify();
    if (Map_Tools_Window().Pressed(Drawing_Button(button))) arm(code, button);
    else disarm = true;
  };
  if (key == QLatin1String("bt_snap")) {
    SnapMode = Map_Tools_Window().Pressed(kSnapButton) ? -1 : 0;
    Main_Window().Check_Menu("mnu_draw_snap", SnapMode != 0);
    // Switching the snap on leaves the tool as it is. Switching it off ends dragging and routes,
    // which depend on it, and goes through the common end.
    if (SnapMode) return;
    if (CurrentTool == Tool::Drag) {
      Map_Tools_Window().Set_Pressed(kDragButton, false);
      disarm = true;
    } else if (CurrentTool == Tool::Routes) {
      Map_Tools_Window().Set_Pressed(kRoutesButton, false);
      disarm = true;
    }
  } else if (key == QLatin1String("bt_snap1") || key == QLatin1String("bt_janela") || key == QLatin1String("bt_rotate")) {
    // These three are plain switches that affect how tools work, so they return before the common
    // end and leave the armed tool alone.
    const int b = key == QLatin1String("bt_snap1") ? 3 : key == QLatin1String("bt_janela") ? 4 : 5;
    const std::int16_t v = Map_Tools_Window().Pressed(Drawing_Button(b)) ? -1 : 0;
    (b == 3 ? DrawSnap : b == 4 ? DrawOpenWindow : DrawRotate) = v;
    Main_Window().Check_Menu(b == 3 ? "mnu_draw_snap1" : b == 4 ? "mnu_draw_open_window" : "mnu_draw_rotate", v != 0);
    return;
  } else if (key == QLatin1String("bt_seta")) {
    Sync_Draw_Tool_Buttons(0);
    disarm = true;
  } else if (key == QLatin1String("bt_bringtofront") || key == QLatin1String("bt_sendtoback")) {
    Reorder_Selected_Tracks(key == QLatin1String("bt_bringtofront"));
    return;
  } else if (key == QLatin1String("bt_pencil")) {
    simpleTool(Tool::Pencil, 10);
  } else if (key == QLatin1String("bt_line")) {
    ToolPointCount = 0;
    simpleTool(Tool::Line, 13);
  } else if (key == QLatin1String("bt_free")) {
    ToolPointCount = 0;
    simpleTool(Tool::HandFree, 12);
  } else if (key == QLatin1String("bt_rota")) {
    StartKind = SnapKind::Free;
    UnderKind = SnapKind::Free;
    clearFlags();
    endMagnify();
    if (Map_Tools_Window().Pressed(kRoutesButton)) {
      arm(Tool::Routes, kRoutesButton.position);
      snapOn();
    } else {
      disarm = true;
    }
  } else if (key == QLatin1String("bt_drag")) {
    if (Map_Tools_Window().Pressed(kDragButton)) {
      arm(Tool::Drag, kDragButton.position);
      snapOn();
    } else {
      disarm = true;
    }
  } else if (position >= 14 && position <= 21) {
    ToolPointCount = 0;
    clearFlags();
    endMagnify();
    // Buttons 14 to 21 stand in the order of Tool: 14 gives Tool(5) and 21 gives Tool(12). Moving
    // a button or an enum value breaks this cast.
    if (Map_Tools_Window().Pressed(Drawing_Button(position))) arm(Tool(position - 9), position);
    else disarm = true;
  } else if (key == QLatin1String("bt_rotatemap") || key == QLatin1String("bt_clipmap")) {
    const bool rotate = key == QLatin1String("bt_rotatemap");
    ToolPointCount = 0;
    clearFlags();
    endMagnify();
    // These two buttons have no position on the drawing bar, so they are remembered as the numbers
    // just behind it: 22 and 23 if the bar has 21 buttons. Sync_Draw_Tool_Buttons uses the same
    // numbers.
    if (Map_Tools_Window().Pressed(rotate ? kRotateMapButton : kClipMapButton)) arm(rotate ? Tool::RotateMap : Tool::ClipMap, Map_Tools_Window().Button_Count(ToolBar::Drawing) + (rotate ? 1 : 2));
    else disarm = true;
  }
  // Common end.
  clearFlags();
  endMagnify();
  // Reaching the common end also leaves the image adjust mode, and the full redraw brings the map
  // up to date with that.
  if (ImageModifyMode) {
    Map_Tools_Window().Set_Pressed(kModifyMapButton, false);
    ImageModifyMode = 0;
    render::Map_View().Redraw(RedrawKind::Full);
  }
  if (remembered) Sync_Draw_Tool_Buttons(remembered);
  if (disarm) {
    ToolArmed = 0;
    Sync_Draw_Tool_Buttons(0);
    Hide_Markers();
  }
  // The magnifier sets SnapMode to 0 without releasing the snap button, so the flag is taken from
  // the button again now that magnifying has ended.
  SnapMode = Map_Tools_Window().Pressed(kSnapButton) ? -1 : 0;
  // Comes last because the pointer is chosen from the flags settled above.
  MostraMouse();
}

void Draw_Menu_Click(const QString& entry) {
  for (const Twin& t : kTwins) {
    if (entry != QLatin1String(t.entry)) continue;
    // An unchecked entry presses its button and a checked one releases it, as a click on the bar
    // would have done. Buttons 8 and 9 are commands without a lasting state.
    if (t.button != 8 && t.button != 9) Map_Tools_Window().Set_Pressed(Drawing_Button(t.button), !Map_Tools_Window().Menu_Checked(t.entry));
    Toolbar4_ButtonClick(Map_Tools_Window().Button_Key(Drawing_Button(t.button)));
    return;
  }
}

// Releases the other tool buttons and leaves the one at index as it is; it does not press it. With
// 0 everything goes up and the tool entries lose their checks.
void Sync_Draw_Tool_Buttons(int index) {
  for (int b = 7; b <= 21 && b <= Map_Tools_Window().Button_Count(ToolBar::Drawing); ++b)
    if (b != index) Map_Tools_Window().Set_Pressed(Drawing_Button(b), false);
  for (const Twin& t : kTwins)
    if (t.tool) Main_Window().Check_Menu(t.entry, index == t.button);
  const int count = Map_Tools_Window().Button_Count(ToolBar::Drawing);
  if (index != count + 1) Map_Tools_Window().Set_Pressed(kRotateMapButton, false);
  if (index != count + 2) Map_Tools_Window().Set_Pressed(kClipMapButton, false);
}

void MostraMouse() {
  Pointer p = Pointer::Arrow;
  // A live source or the image adjust mode comes before an armed tool, and that before the
  // magnifier. The comparisons below rely on the order of Tool, so a value inserted there changes
  // which pointer a tool gets.
  if (LiveSource != 0 || ImageModifyMode) {
    p = Pointer::Arrow;
  } else if (ToolArmed) {
    if (CurrentTool <= Tool::HandFree) p = Pointer::Drawing;
    else if (CurrentTool == Tool::Drag) p = Pointer::Drag;
    else if (CurrentTool <= Tool::ClipMap) p = Pointer::Cross;
    else p = Pointer::Keep;
  } else if (MagnifyMode) {
    p = Pointer::Zoom;
  }
  render::Map_View().Set_Pointer(p);
  Status_Panels().Set_Panel_Picture(2, 2003);
}

void DelimitaPress() {
  // Entering puts the armed tool away and suspends snapping; leaving takes snapping back from its
  // button but does not bring the tool back.
  MagnifyMode = MagnifyMode ? 0 : -1;
  Main_Window().Check_Menu("lupa", MagnifyMode != 0);
  if (MagnifyMode) {
    SegmentUnder = 0;
    WptUnder = 0;
    MapElemUnder = 0;
    render::Map_View().Set_Pointer(LiveSource ? Pointer::Arrow : Pointer::Zoom);
    SnapMode = 0;
    Map_Tools_Window().Set_Pressed(kZoomToolsButton, true);
    Sync_Draw_Tool_Buttons(0);
    Main_Window().Check_Menu("mnu_draw_pencil", false);
    ToolArmed = 0;
  } else {
    Map_Tools_Window().Set_Pressed(kZoomToolsButton, false);
    SnapMode = Map_Tools_Window().Pressed(kSnapButton) ? -1 : 0;
    MostraMouse();
  }
}

void lupa_Click() {
  Map_Tools_Window().Set_Menu_Tag("mnuview", QStringLiteral("0"));
  // While commands are disabled nothing is toggled, so mode, button and menu check keep agreeing.
  if (!Long_Operation().Commands_Enabled()) return;
  DelimitaPress();
  Map_Tools_Window().Set_Pressed(kZoomButton, !Map_Tools_Window().Pressed(kZoomButton));
  Main_Window().Check_Menu("lupa", MagnifyMode != 0);
}

// Takes an unfinished figure off the map. Rubber bands are drawn with XOR, so drawing the same
// figure again in the same place and colour restores what was below it.
void Mouse_Caneta_AbortDraw() {
  const Tool t = CurrentTool;
  if (t == Tool::Line || t == Tool::RotateMap || t == Tool::ClipMap) {
    // Before the first point there is no band, and drawing one here would leave a line behind
    // instead of removing it.
    if (ToolPointCount < 1) return;
    ToolPointCount = 0;
    // The start is kept in longitude and latitude while the pointer is in form units, so it is
    // converted first.
    double sx = StartLon, sy = StartLat;
    To_Form(sx, sy);
    if (t == Tool::ClipMap) Xor_Box(sx, sy, MouseGridX, MouseGridY, render::RGBc(0, 255, 255));
    else Xor_Line(sx, sy, MouseGridX, MouseGridY, t == Tool::Line ? render::RGBc(255, 255, 255) : render::RGBc(0, 255, 255));
    render::Map_View().Refresh();
    Show_Coordinate_Panels();
  } else if (t >= Tool::Rectangle && t <= Tool::Octagon) {
    // A shape has an outline from its second point on; with fewer there is nothing to wipe.
    if (ToolPointCount < 2) return;
    std::vector<ShapePoint> corners;
    if (render::Surface* s = render::Map_View().View_Surface()) {
      // The surface's drawing mode is restored afterwards, so later drawing does not go on in XOR.
      const int rop = s->rop();
      s->setRop(render::R2_XORPEN);
      Draw_Tool_Shape(0, DownShift, std::int16_t(Shape_Code(t)), StartLon, StartLat, EndLon, EndLat, ToolPointCount - 2,
                      corners);
      s->setRop(rop);
    }
    render::Map_View().Refresh();
    if (PointUnder || WptUnder) Hide_Markers();
    ToolPointCount = 0;
    Show_Coordinate_Panels();
    MostraMouse();
  }
}
