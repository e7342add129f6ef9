// Choosing tools from the drawing toolbar and the Draw menu, the zoom-window mode, zoom
// steps, the wheel, and the map's keys, on the real main window.

#include <QKeyEvent>
#include <QToolButton>

#include "fixture.h"
#include "maptools/tools.h"
#include "maptools/zoom.h"
#include "render/map_view.h"

namespace {

class Tools : public MapToolsTest {};

// A click on a drawing-tools button: the button toggles, then its handler runs.
void click(MainForm* f, const char* key) {
  // Position 0 or less means the key was not found. The ASSERT leaves only this helper: the
  // calling test records the failure and goes on.
  const int p = f->Toolbar4->positionOf(key);
  ASSERT_GT(p, 0) << key;
  f->Toolbar4->button(p).widget->click();
}

// The cases form one sequence on one window: each starts from the state the case before it left,
// so their order matters and a row cannot be moved or dropped alone. The drag and route tools need
// detection, so switching it off releases them, while the line tool keeps working without it.
TEST_F(Tools, ButtonsMenuAndStateStayInStep) {
  MainForm* f = start(true);
  struct Case {
    const char* what;
    std::function<void()> act;
    // Flags here are -1 for on and 0 for off, so they are compared with those exact values.
    int16_t armed;
    int tool;     // -1: not looked at
    int16_t snap;
    const char* checked;  // the one tool entry checked, "" none
  };
  const Case cases[] = {
      {"pencil", [f] { click(f, "bt_pencil"); }, -1, 0, -1, "mnu_draw_pencil"},
      {"pencil again releases it", [f] { click(f, "bt_pencil"); }, 0, -1, -1, ""},
      {"detection off", [f] { click(f, "bt_snap"); }, 0, -1, 0, ""},
      {"drag turns detection on", [f] { click(f, "bt_drag"); }, -1, 4, -1, "mnu_draw_drag"},
      {"detection off ends the drag tool", [f] { click(f, "bt_snap"); }, 0, -1, 0, ""},
      {"routes turn detection on", [f] { click(f, "bt_rota"); }, -1, 2, -1, "mnu_draw_routes"},
      {"detection off ends the route tool", [f] { click(f, "bt_snap"); }, 0, -1, 0, ""},
      {"line", [f] { click(f, "bt_line"); }, -1, 1, 0, "mnu_draw_line"},
      {"detection on and off keeps the line", [f] { click(f, "bt_snap"); click(f, "bt_snap"); }, -1, 1, 0, "mnu_draw_line"},
      {"menu circle", [] { Draw_Menu_Click("mnu_draw_circle"); }, -1, 7, 0, "mnu_draw_circle"},
      {"menu circle again releases it", [] { Draw_Menu_Click("mnu_draw_circle"); }, 0, -1, 0, ""},
      {"menu octagon", [] { Draw_Menu_Click("mnu_draw_oct"); }, -1, 12, 0, "mnu_draw_oct"},
      {"select data", [f] { click(f, "bt_seta"); }, 0, -1, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    EXPECT_EQ(ToolArmed, c.armed);
    if (c.tool >= 0) { EXPECT_EQ(CurrentTool, Tool(c.tool)); }
    EXPECT_EQ(SnapMode, c.snap);
    EXPECT_EQ(f->Toolbar4->value(2), c.snap != 0);
    EXPECT_EQ(f->Menu("mnu_draw_snap")->isChecked(), c.snap != 0);
    int pressed = 0;
    // Positions 7 to 21 hold the tool buttons. An armed tool must have one of them down, and a
    // released one must leave none.
    for (int b = 7; b <= 21; ++b) pressed += f->Toolbar4->value(b) ? 1 : 0;
    EXPECT_EQ(pressed, c.armed ? 1 : 0);
    int checks = 0;
    for (const char* e : {"mnu_draw_drag", "mnu_draw_pencil", "mnu_draw_line", "mnu_draw_handfree", "mnu_draw_routes",
                          "mnu_draw_ret", "mnu_draw_roundret", "mnu_draw_circle", "mnu_draw_elipse", "mnu_draw_triang",
                          "mnu_draw_pent", "mnu_draw_hex", "mnu_draw_oct"}) {
      const bool on = f->Menu(e)->isChecked();
      checks += on;
      // This check and the count below work together: an entry that is checked must be the
      // expected one, and the count catches the case where no entry is checked at all. An empty
      // string starts with the terminating zero, so it expects 0.
      if (on) { EXPECT_STREQ(e, c.checked); }
    }
    EXPECT_EQ(checks, *c.checked ? 1 : 0);
  }
}

TEST_F(Tools, ChoosingAToolEndsTheZoomWindowAndTheImageAdjust) {
  MainForm* f = start(true);
  DelimitaPress();
  EXPECT_EQ(MagnifyMode, -1);
  EXPECT_EQ(SnapMode, 0) << "the zoom window suspends detection";
  EXPECT_TRUE(f->Toolbar1->value(13));
  // The image adjust is set up by hand, mode and button both, so that one click has two modes to
  // end.
  ImageModifyMode = -1;
  f->Toolbar3->setValue(25, true);
  click(f, "bt_pencil");
  EXPECT_EQ(MagnifyMode, 0);
  EXPECT_EQ(ImageModifyMode, 0);
  EXPECT_FALSE(f->Toolbar3->value(25));
  // One redraw serves both modes; ending each with its own would make this 2.
  EXPECT_EQ(calls_.filter("draw 0").size(), 1);
  EXPECT_EQ(SnapMode, -1) << "detection comes back from its button";
  // The image tools of the professional bar are released through the two pseudo-positions.
  f->Toolbar3->setValue(26, true);
  // The handler is called directly, without a widget click that would toggle a button first. That
  // is why the buttons at 26 and 27 are set by hand before each call.
  Toolbar4_ButtonClick("bt_rotatemap");
  EXPECT_EQ(CurrentTool, Tool::RotateMap);
  EXPECT_FALSE(f->Toolbar4->value(10));
  f->Toolbar3->setValue(27, true);
  Toolbar4_ButtonClick("bt_clipmap");
  EXPECT_EQ(CurrentTool, Tool::ClipMap);
  // Taking the second image tool releases the first one's button and leaves its own down.
  EXPECT_FALSE(f->Toolbar3->value(26));
  EXPECT_TRUE(f->Toolbar3->value(27));
}

TEST_F(Tools, AbortingWithoutAPointChangesNothing) {
  MainForm* f = start();
  render::Map_View().Redraw(render::RedrawKind::Full);
  const QImage before = f->Map->shown();
  // Tool 1 is the line, with no point entered; tool 7 is the circle, with a count of 1. In both
  // the abort must leave the count and the picture as they were.
  for (int tool : {1, 7}) {
    ToolArmed = -1;
    CurrentTool = Tool(tool);
    ToolPointCount = tool == 1 ? 0 : 1;
    Mouse_Caneta_AbortDraw();
    EXPECT_EQ(ToolPointCount, tool == 1 ? 0 : 1);
  }
  EXPECT_EQ(f->Map->shown(), before);
  // With a point entered the line's band is drawn once more: drawn twice, nothing is left.
  CurrentTool = Tool::Line;
  ToolPointCount = 1;
  // The two ends of the band: the last point entered and the pointer.
  StartLon = -46.8, StartLat = -23.2;
  MouseLon = -46.3f, MouseLat = -23.7f;
  Mouse_Caneta_AbortDraw();
  EXPECT_NE(f->Map->shown(), before);
  // An abort leaves the count at 0, and with no point the line's abort draws nothing. The count is
  // set again so that the second call draws the same band over the first.
  ToolPointCount = 1;
  Mouse_Caneta_AbortDraw();
  EXPECT_EQ(f->Map->shown(), before);
  EXPECT_EQ(ToolPointCount, 0);
}

TEST_F(Tools, ZoomStepsAndLimits) {
  start(true);
  struct Case {
    float w, e, s, n;
    const char* format;
    void (*zoom)();
    // Two separate outcomes: a step that is refused may still redraw the map, or may do nothing at
    // all.
    bool changes, redraws;
  };
  const Case cases[] = {
      {-47, -46, -24, -23, "dd.ddddd", ZoomIn, true, true},
      {-47, -46.9995f, -24, -23, "dd.ddddd", ZoomIn, false, true},       // 0.0005 wide: only redraws
      {-47, -46, -24, -23.9995f, "dd.ddddd", ZoomIn, false, true},
      {150, 150.0015f, -24, -23, "dd.ddddd", ZoomIn, false, false},     // beyond 100 and narrow
      {-47, -46, -24, -23.9992f, "UTM", ZoomIn, false, false},          // low in the grid format
      {-47, -46, -24, -23, "dd.ddddd", ZoomOut, true, true},
      {-200, -100, -24, -23, "dd.ddddd", ZoomOut, false, true},         // touching the limit
      {-47, -46, 80, 90, "dd.ddddd", ZoomOut, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.w));
    ViewLonMin = c.w, ViewLonMax = c.e, ViewLatMin = c.s, ViewLatMax = c.n;
    CoordinateFormat = QString::fromLatin1(c.format);
    // A value that a redraw must replace: the check below finds 0 in WptUnder if the zoom went
    // through it.
    WptUnder = SegmentUnder = -1;
    calls_.clear();
    c.zoom();
    // Exact comparison is right here, since a refused step must leave the very values assigned
    // above.
    const bool changed = ViewLonMin != c.w || ViewLonMax != c.e || ViewLatMin != c.s || ViewLatMax != c.n;
    EXPECT_EQ(changed, c.changes);
    EXPECT_EQ(!calls_.filter("draw 0").isEmpty(), c.redraws);
    if (c.redraws) { EXPECT_EQ(WptUnder, 0); }
  }
  ViewLonMin = -47, ViewLonMax = -46, ViewLatMin = -24, ViewLatMax = -23;
  CoordinateFormat = "dd.ddddd";
  ZoomIn();
  // A step in takes a sixth of the span off each side, so 1 degree becomes about 0.66667. The two
  // factors differ in their last digit, well inside the tolerance.
  EXPECT_NEAR(ViewLatMax - ViewLatMin, 1 - 2 * 0.166666, 1e-5);
  EXPECT_NEAR(ViewLonMax - ViewLonMin, 1 - 2 * 0.1666666, 1e-5);
}

TEST_F(Tools, WheelInThenOutKeepsThePointUnderThePointer) {
  start(true);
  MouseLon = -46.2f;
  MouseLat = -23.3f;
  // The pointer's place as a fraction of the view: 0.8 across and 0.7 up.
  const double x0 = (MouseLon - ViewLonMin) / (ViewLonMax - ViewLonMin);
  const double y0 = (MouseLat - ViewLatMin) / (ViewLatMax - ViewLatMin);
  Wheel_Turned(120);
  Wheel_Turned(-120);
  const double latSpan = ViewLatMax - ViewLatMin, lonSpan = ViewLonMax - ViewLonMin;
  // Out is not the inverse of in: the span goes from 1 to 0.66667 and then, times 1.4, to about
  // 0.9333. Only the pointer's place is kept, not the view.
  EXPECT_NEAR(latSpan, (1 - 2 * 0.166666) * 1.4, 1e-5);
  EXPECT_NEAR(lonSpan, (1 - 2 * 0.1666666) * 1.4, 1e-5);
  // Within a pixel of the 700 x 500 map.
  EXPECT_NEAR((MouseLon - ViewLonMin) / lonSpan * 700, x0 * 700, 1.0);
  EXPECT_NEAR((MouseLat - ViewLatMin) / latSpan * 500, y0 * 500, 1.0);
  // During navigation the view centres on the pointer first.
  LiveSource = 2;
  MouseIsDown = 0;
  MainFormRef->Toolbar1->setEnabled(true);
  // A position outside the present view, so the centre can only get there by the view being moved.
  MouseLon = -45, MouseLat = -20;
  Wheel_Turned(120);
  EXPECT_NEAR((ViewLonMin + ViewLonMax) / 2, -45, 1e-4);
  EXPECT_NEAR((ViewLatMin + ViewLatMax) / 2, -20, 1e-4);
  // The live source is a global that outlives this test, so it is switched off again.
  LiveSource = 0;
}

// All four layers are set up at once, and each Escape must remove just the outermost: the
// selection, then the image adjust, the armed tool and last the zoom window. After a step the next
// layer is checked to be still there.
TEST_F(Tools, EscapePeelsOneLayerAtATime) {
  MainForm* f = start(true);
  Doc::track({{-23.5, -46.5}, {-23.6, -46.4}});
  Doc::selectPoints({2});
  ASSERT_EQ(Invariants(), "") << Doc::shape().toStdString();
  ImageModifyMode = -1;
  f->Toolbar3->setValue(25, true);
  ToolArmed = -1;
  CurrentTool = Tool::Pencil;
  f->Toolbar4->setValue(10, true);
  MagnifyMode = -1;
  auto esc = [f] {
    // sendEvent delivers before it returns, so the event can live on the stack and the state can
    // be checked straight after.
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(f, &e);
  };
  MouseIsDown = -1;
  esc();
  EXPECT_EQ(SelectedPointCount, 1) << "nothing while the button is held on the map";
  MouseIsDown = 0;
  esc();
  EXPECT_EQ(SelectedPointCount, 0);
  EXPECT_EQ(ImageModifyMode, -1);
  esc();
  EXPECT_EQ(ImageModifyMode, 0);
  EXPECT_EQ(ToolArmed, -1);
  esc();
  EXPECT_EQ(ToolArmed, 0);
  EXPECT_FALSE(f->Toolbar4->value(10));
  EXPECT_EQ(MagnifyMode, -1);
  esc();
  EXPECT_EQ(MagnifyMode, 0);
  EXPECT_FALSE(f->Toolbar1->value(10));
  EXPECT_EQ(Invariants(), "");
}

TEST_F(Tools, PageAndPadKeysZoomArrowsPan) {
  MainForm* f = start(true);
  auto key = [f](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, k, m);
    QApplication::sendEvent(f, &e);
  };
  key(Qt::Key_PageDown);
  // One step in leaves about 0.667 degrees, and one step out from a fresh view gives 1.4, so 0.7
  // and 1.3 tell a step from no change.
  EXPECT_LT(ViewLatMax - ViewLatMin, 0.7f);
  setView();
  key(Qt::Key_Minus, Qt::KeypadModifier);
  EXPECT_GT(ViewLatMax - ViewLatMin, 1.3f);
  setView();
  key(Qt::Key_Minus);  // not the pad's: nothing
  EXPECT_EQ(ViewLatMax - ViewLatMin, 1.0f);
  key(Qt::Key_Right);
  // An arrow moves the view by a fourteenth of its width: the west edge goes from -47 to about
  // -46.9286. The view is still the one set above, as the plain minus changed nothing.
  EXPECT_NEAR(ViewLonMin, -47 + 1 / 14.0, 1e-5);
}

TEST_F(Tools, LiveWaypointNames) {
  // The argument is the count so far and the name carries the next number. The prefix gets shorter
  // past 1000 and again past 10000, so none of these names exceeds seven characters.
  const std::pair<int, const char*> cases[] = {{0, "WAY1"}, {999, "WAY1000"}, {1000, "WP1001"}, {9999, "WP10000"},
                                               {10000, "W10001"}};
  for (auto [n, name] : cases) EXPECT_EQ(Live_Waypoint_Name(n), name);
  start(true);
  LivePositionLat = -23.5;
  LivePositionLon = -46.5;
  LiveShownTime = 1000;
  UtcOffsetMinutes = 180;
  DialogIndex = 0;
  CreateWpt();
  EXPECT_EQ(DialogName, "WAY1");
  EXPECT_EQ(DialogComment, "Waypoint 1");
  EXPECT_EQ(DialogMode, 1);
  // The offset is in minutes and the time in seconds: 1000 + 10800 = 11800.
  EXPECT_EQ(DialogValue, 1000 + 180 * 60);
  EXPECT_EQ(calls_.filter("waypointDialog").size(), 1);
  LivePositionLat = LivePositionLon = 0;
}

}  // namespace
