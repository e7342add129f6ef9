// The menus' keys pressed on the real main window (offscreen), each seen by what its
// command does to the tools, the view or the data; and General View fitting the view to
// the data from its menu entry, its key and the globe button.

#include <QTest>
#include <QToolButton>

#include "app/assembly.h"
#include "fixture.h"
#include "maptools/drawing.h"
#include "maptools/window.h"
#include "support/wait_until.h"

namespace {

class Shortcuts : public MapToolsTest {
 protected:
  MainForm* f_ = nullptr;

  void open() {
    // As the program puts itself together: the view fitting sees the window's shape and bars,
    // and the commands reach the real windows and routines, not the recorder.
    recording_.reset();
    Assemble_Program();
    Install_Menu_Popup(popup_.get());
    f_ = start();
    f_->activateWindow();
    // As long as a loaded machine takes; Qt's own wait then finds it active.
    Wait_Until([this] { return f_->windowHandle() && f_->windowHandle()->isActive(); });
    ASSERT_TRUE(QTest::qWaitForWindowActive(f_));
  }
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(f_, key, modifiers);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  void noTool() {
    const int p = f_->Toolbar4->positionOf("bt_seta");
    ASSERT_GT(p, 0);
    f_->Toolbar4->button(p).widget->click();
    MagnifyMode = 0;
    f_->Toolbar1->setValue(10, false);
  }
  // Two tracklogs meeting end to end along one parallel, and a third crossing the first.
  static void twoTracksAndACrossing() {
    Doc::clear();
    Doc::track({{-23.5, -46.8}, {-23.5, -46.6}}, "a");
    Doc::track({{-23.5, -46.6}, {-23.5, -46.4}}, "a");
    Doc::track({{-23.3, -46.7}, {-23.7, -46.7}}, "c");
  }
  static double lonSpan() { return double(ViewLonMax) - double(ViewLonMin); }
};

TEST_F(Shortcuts, EveryMenuKeyRunsItsCommand) {
  open();
  struct Case {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::function<void()> prepare;
    std::function<bool()> ran;
  };
  QString shapeBefore;
  const std::int16_t snapBefore = DrawSnap;
  const Case cases[] = {
      {"Ctrl+I detects points in segments", Qt::Key_I, Qt::ControlModifier, [] {},
       [&] { return DrawSnap == (snapBefore ? 0 : -1) && maptools::Map_Tools_Window().Menu_Checked("mnu_draw_snap1") == (DrawSnap != 0); }},
      {"Shift+F1 drag tool", Qt::Key_F1, Qt::ShiftModifier, [] {}, [] { return ToolArmed && CurrentTool == Tool::Drag; }},
      {"F6 pencil", Qt::Key_F6, Qt::NoModifier, [] {}, [] { return ToolArmed && CurrentTool == Tool::Pencil; }},
      {"Shift+F4 routes", Qt::Key_F4, Qt::ShiftModifier, [] {}, [] { return ToolArmed && CurrentTool == Tool::Routes; }},
      {"Shift+F5 hand-free", Qt::Key_F5, Qt::ShiftModifier, [] {}, [] { return ToolArmed && CurrentTool == Tool::HandFree; }},
      {"Shift+F6 continuous line", Qt::Key_F6, Qt::ShiftModifier, [] {}, [] { return ToolArmed && CurrentTool == Tool::Line; }},
      {"F5 magnify", Qt::Key_F5, Qt::NoModifier, [] {}, [] { return MagnifyMode != 0 && maptools::Map_Tools_Window().Menu_Checked("lupa"); }},
      {"Shift+F2 brings the first tracklog to the front", Qt::Key_F2, Qt::ShiftModifier,
       [&] {
         twoTracksAndACrossing();
         Doc::selectPoints({2});
         shapeBefore = Doc::shape();
       },
       [] { return Doc::shape() == "T1[600,400] T2[700,700] T3[800,600]"; }},
      {"Shift+F3 sends the last tracklog to the back", Qt::Key_F3, Qt::ShiftModifier,
       [&] {
         twoTracksAndACrossing();
         Doc::selectPoints({6});
       },
       [] { return Doc::shape() == "T1[700,700] T2[800,600] T3[600,400]"; }},
      {"Ctrl+U unites the two that meet", Qt::Key_U, Qt::ControlModifier,
       [] {
         twoTracksAndACrossing();
         Doc::selectPoints({2, 4});
       },
       [] { return TrackCount == 2 && Doc::shape().contains("[800,600,400]"); }},
      {"Ctrl+B fragments the crossed segment", Qt::Key_B, Qt::ControlModifier,
       [] {
         twoTracksAndACrossing();
         Doc::selectPoints({2});
       },
       [] { return Doc::shape().startsWith("T1[800,700,600]"); }},
      {"Ctrl+D reverses the selected tracklog", Qt::Key_D, Qt::ControlModifier,
       [] {
         twoTracksAndACrossing();
         Doc::selectPoints({4});
       },
       [] { return Doc::shape() == "T1[800,600] T2[400,600] T3[700,700]"; }},
      {"F2 zooms in", Qt::Key_F2, Qt::NoModifier, [] { setView(); }, [] { return lonSpan() < 0.9; }},
      {"F3 zooms out", Qt::Key_F3, Qt::NoModifier, [] { setView(); }, [] { return lonSpan() > 1.1; }},
      {"F4 general view", Qt::Key_F4, Qt::NoModifier,
       [] {
         Doc::clear();
         Doc::waypoint("A", -23.40, -46.60);
         Doc::waypoint("B", -23.45, -46.55);
         setView();
       },
       [] { return lonSpan() < 0.5 && ViewLonMin < -46.60 && ViewLonMax > -46.55; }},
  };
  for (const Case& c : cases) {
    noTool();
    c.prepare();
    press(c.key, c.modifiers);
    EXPECT_TRUE(c.ran()) << c.what << ": " << Doc::shape().toStdString() << " tool " << ToolArmed << "/"
                         << int(CurrentTool) << " span " << lonSpan();
    EXPECT_EQ(Invariants(), "") << c.what;
  }
}

TEST_F(Shortcuts, DrawMenuHasItsSeparatorBeforeThePolygons) {
  open();
  const QList<QAction*> entries = f_->MenuOf("mnudraw")->actions();
  qsizetype polygons = -1;
  for (qsizetype i = 0; i < entries.size(); ++i)
    if (entries[i]->menu() && entries[i]->menu()->objectName() == "mnu_draw_polygons") polygons = i;
  ASSERT_GT(polygons, 0);
  EXPECT_TRUE(entries[polygons - 1]->isSeparator());
  EXPECT_EQ(entries[polygons - 2]->objectName(), "mnu_draw_routes");
}

// The data: a box of 0.2 by 0.1 degrees far from the view first shown.
TEST_F(Shortcuts, GeneralViewFitsTheViewToTheData) {
  open();
  const double west = -46.30, east = -46.10, south = -23.90, north = -23.80;
  auto prepare = [&] {
    Doc::clear();
    Doc::waypoint("SW", south, west);
    Doc::waypoint("NE", north, east);
    Doc::track({{north, west}, {south, east}});
    ViewLonMin = 10, ViewLonMax = 20, ViewLatMin = 10, ViewLatMax = 20;
  };
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"View > General View", [this] { f_->Menu("gview")->trigger(); }},
      {"F4", [this] { press(Qt::Key_F4, Qt::NoModifier); }},
      {"the globe button",
       [this] {
         const int p = f_->Toolbar1->positionOf("globo");
         ASSERT_GT(p, 0);
         f_->Toolbar1->button(p).widget->click();
       }},
  };
  for (const auto& [what, run] : ways) {
    prepare();
    run();
    QApplication::processEvents();
    // The whole box is in view, centred, with no more than the margin and the window's shape around it.
    EXPECT_LT(ViewLonMin, west) << what;
    EXPECT_GT(ViewLonMax, east) << what;
    EXPECT_LT(ViewLatMin, south) << what;
    EXPECT_GT(ViewLatMax, north) << what;
    EXPECT_NEAR((ViewLonMin + ViewLonMax) / 2, (west + east) / 2, 1e-4) << what;
    EXPECT_NEAR((ViewLatMin + ViewLatMax) / 2, (south + north) / 2, 1e-4) << what;
    EXPECT_LT(lonSpan(), 2 * (east - west)) << what;
  }
}

}  // namespace
