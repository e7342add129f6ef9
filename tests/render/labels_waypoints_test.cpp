/*
 * Checks track and route names, waypoint symbols with their labels, and the way printing changes
 * text size and event handling. Each test fills the global document through the fixture, runs one
 * or more layers and inspects the recorded operations. Names are drawn only after the line layers
 * have run, with the recording cleared in between so that just the names remain. Where a test has
 * a second case, SetUp is called again and discards the document, surface, window and map of the
 * first.
 */
#include "doc_fixture.h"

namespace {

using render::RecordedOp;

class Labels : public RenderDoc {
 protected:
  std::vector<QString> Texts() {
    std::vector<QString> out;
    for (auto* op : Ops(RecordedOp::Text)) out.push_back(op->text);
    return out;
  }
  // Draw_Lines moves start past the last track point, and Draw_Routes goes on from there. With 2
  // track and 2 route points it becomes 3; without routes it passes PointCount and the route layer
  // is skipped. If the first point belongs to a route, start stays 1.
  void Draw_Tracks_Then_Labels() {
    std::int32_t start = 1;
    if (PointCount && PointOwner[1] < RouteOwnerBase) Draw_Lines(start, 0);
    if (start <= PointCount) Draw_Routes(start, 0);
    rec->ops.clear();
    Draw_Labels();
  }
};

TEST_F(Labels, NameNeedsAChordOfAFifthMoreThanItsEstimatedLength) {
  // 12-pixel labels count 7 pixels a character: ten characters need 57 pixels.
  Add_Track({{0.5, 0.300}, {0.5, 0.357}}, 1, 0, "ABCDEFGHIJ");
  // At 1000 pixels a degree this track is 57 pixels long and gets its name. The second one, at 56
  // pixels, gets none, so the two cases hold the limit from both sides.
  Draw_Tracks_Then_Labels();
  EXPECT_EQ(Texts(), std::vector<QString>{"ABCDEFGHIJ"});
  SetUp();
  Add_Track({{0.5, 0.300}, {0.5, 0.356}}, 1, 0, "ABCDEFGHIJ");
  Draw_Tracks_Then_Labels();
  EXPECT_TRUE(Texts().empty());
}

// Also shows that the blanks around a route's name are removed, and that track names are drawn
// before route names.
TEST_F(Labels, RouteNamesComeFromTheirRecords) {
  Add_Track({{0.2, 0.1}, {0.2, 0.9}}, 1, 0, "Track one");
  Add_Route({{0.6, 0.1}, {0.6, 0.9}}, 1, "  Harbour  ");
  Draw_Tracks_Then_Labels();
  EXPECT_EQ(Texts(), (std::vector<QString>{"Track one", "Harbour"}));
}

// The two named tracks are 0.005 degrees or 5 pixels apart, too close for both names, and the
// track added first wins.
TEST_F(Labels, EmptyNameNoLabelAndCloseParallelNameBlocked) {
  Add_Track({{0.3, 0.1}, {0.3, 0.9}}, 1, 0, "");
  Add_Track({{0.5, 0.1}, {0.5, 0.9}}, 1, 0, "First");
  Add_Track({{0.505, 0.1}, {0.505, 0.9}}, 1, 0, "Second");
  Draw_Tracks_Then_Labels();
  EXPECT_EQ(Texts(), std::vector<QString>{"First"});
}

// Escapements are in tenths of a degree and points are latitude first. Both directions of a
// vertical line must give 900, and a line running west gives 0 instead of 1800, so no name stands
// on its head.
TEST_F(Labels, AnglesAreFoldedUpright) {
  struct Case { std::vector<LatLon> line; int escapement; };
  const Case cases[] = {{{{0.2, 0.5}, {0.8, 0.5}}, 900},   // vertical, running south
                        {{{0.8, 0.5}, {0.2, 0.5}}, 900},   // vertical, running north
                        {{{0.5, 0.9}, {0.5, 0.1}}, 0},     // running west
                        {{{0.2, 0.2}, {0.8, 0.8}}, 450}};  // north-east
  for (const Case& c : cases) {
    SetUp();
    Add_Track(c.line, 1, 0, "Name");
    Draw_Tracks_Then_Labels();
    auto t = Ops(RecordedOp::Text);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_NEAR(rec->fonts[size_t(t[0]->font)].escapement, c.escapement, 1);
  }
}

// Latitude 0.995 is 5 pixels below the top edge. The line is 800 pixels long, ample for four
// letters, so it is the place that rules the name out.
TEST_F(Labels, NoLabelInTheOuterRingOfCells) {
  Add_Track({{0.995, 0.1}, {0.995, 0.9}}, 1, 0, "Edge");
  Draw_Tracks_Then_Labels();
  EXPECT_TRUE(Texts().empty());
}

class Waypoints : public RenderDoc {};

TEST_F(Waypoints, ThinningStepAndTextHeights) {
  EXPECT_EQ(render::Thinning_Step(500), 1);
  EXPECT_EQ(render::Thinning_Step(1200), 2);
  // The four results agree with count / 500 rounded to the nearest whole number, a half going to
  // the even one: 2.5 gives 2 and 3.5 gives 4.
  EXPECT_EQ(render::Thinning_Step(1250), 2);
  EXPECT_EQ(render::Thinning_Step(1750), 4);
  WaypointStyle st;
  st.FontHeight = -12;
  st.DisplayLimit = 13;
  WaypointTextScales = -1;
  ScaleLevel = 13;
  struct Case { float width; float h; };
  // In all four cases factor times view width is 33800. For 52000 the factor is 0.65, and 0.65 x
  // -12 = -7.8.
  for (const Case c : {Case{52000, -7.8f}, Case{65000, -6.24f}, Case{200000, -2.028f}, Case{300000, -1.352f}}) {
    ViewWidthMetres = c.width;
    EXPECT_NEAR(render::Style_Height_Factor(st) * st.FontHeight, c.h, 1e-3) << c.width;
  }
  // A scale level above the style's limit gives 0, which hides the style; level 13 with limit 13
  // above still showed it. ColourTracksByNumber overrides the limit and gives full height.
  st.DisplayLimit = 10;
  ScaleLevel = 20;
  EXPECT_EQ(render::Style_Height_Factor(st), 0);
  ColourTracksByNumber = -1;
  EXPECT_EQ(render::Style_Height_Factor(st), 1);
}

TEST_F(Waypoints, ViewTestsListingAndSymbolZero) {
  SymbolSize = 0;  // the symbol's top-left is the position itself
  Add_Wpt("east", 0.5, 1.0, 0);
  Add_Wpt("nowhere", -9999, -9999);
  Add_Wpt("outside", 0.5, 1.5);
  Draw_Waypoints(0, 1);
  // Only the first waypoint is listed; the one at -9999 and the one at longitude 1.5 are left out.
  // Its symbol number 0 has been replaced by 48 in the document itself, not just in the drawing.
  ASSERT_EQ(VisibleWaypointCount, 1);
  EXPECT_EQ(VisibleWaypoints[1], 1);
  EXPECT_EQ(WaypointIcon[1], 48);
  auto sym = Ops(RecordedOp::Symbol);
  ASSERT_EQ(sym.size(), 1u);
  EXPECT_EQ(rec->pointsOf(*sym[0])[0].x, 1000);  // on x = W, still drawn
}

TEST_F(Waypoints, LabelBesideTheSymbolAndHiddenStyle) {
  Add_Wpt("Spring", 0.5, 0.5);
  WaypointStyles[1].FontHeight = -12;
  WaypointStyles[1].DisplayMode = 0;
  Draw_Waypoints(0, 1);
  auto t = Ops(RecordedOp::Text);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0]->text, "Spring");
  auto p = rec->pointsOf(*t[0])[0];
  EXPECT_EQ(p.x, 492 + 16);  // x + S
  EXPECT_EQ(p.y, 492 + 0);   // y + nearest(-0.5)
  // A style hidden at this scale draws nothing and lists nothing.
  SetUp();
  Add_Wpt("Spring", 0.5, 0.5);
  // WaypointTextScales is 0 after SetUp, so the limit hides a style even when texts do not scale.
  WaypointStyles[1].DisplayLimit = 10;
  ScaleLevel = 20;
  ViewWidthMetres = 100000;
  Draw_Waypoints(0, 1);
  EXPECT_EQ(VisibleWaypointCount, 0);
  EXPECT_TRUE(rec->ops.empty());
}

// Offsets count from the symbol's top-left corner. With false the text goes 16 to the right, with
// true 16 down. At 900 tenths of a degree the small shift of -0.5 moves from dy to dx.
TEST_F(Waypoints, LabelOffsetTable) {
  double dx, dy;
  render::Label_Offset(false, 0, 16, 16, -12, dx, dy);
  EXPECT_DOUBLE_EQ(dx, 16);
  EXPECT_DOUBLE_EQ(dy, -0.5);
  render::Label_Offset(true, 0, 16, 16, -12, dx, dy);
  EXPECT_DOUBLE_EQ(dx, 0);
  EXPECT_DOUBLE_EQ(dy, 16);
  render::Label_Offset(false, 900, 16, 16, -12, dx, dy);
  EXPECT_NEAR(dx, -0.5, 1e-6);
  EXPECT_NEAR(dy, 0, 1e-5);
}

TEST_F(Waypoints, MetafileMarksAreThinned) {
  // Makes 40 rows of 30 waypoints, all inside the view and at different places, so that thinning
  // alone lowers the number of marks: the step for 1200 is 2, which leaves 600.
  for (int i = 0; i < 1200; ++i) Add_Wpt("w", 0.1 + (i % 40) * 0.02, 0.1 + (i / 40) * 0.025);
  RecordingMetafile = render::Create_Metafile(1000, 1000);
  Draw_Waypoints(0, 1);
  auto* meta = render::Metafile(RecordingMetafile);
  auto marks = Ops(RecordedOp::Text, meta);
  EXPECT_EQ(marks.size(), 600u);
  EXPECT_EQ(marks[0]->text, "+");
  // SetUp does not reset RecordingMetafile, so the handle is released and zeroed here; later tests
  // would otherwise draw into it.
  render::Delete_Metafile(RecordingMetafile);
  RecordingMetafile = 0;
}

TEST_F(Waypoints, TextBoxBorderWidthAndAbort) {
  Add_Wpt("box", 0.5, 0.5, 48, 4);  // style 4: text box
  WaypointStyles[4].FontHeight = -12;
  WaypointStyles[4].BoxFlags = 0x80 | (0 << 4) | 2;  // border, width bits 0
  WaypointStyles[4].BoxOpaque = -1;
  Draw_Waypoints(0, 1);
  auto boxes = Ops(RecordedOp::Rectangle);
  ASSERT_EQ(boxes.size(), 2u);  // background, border
  EXPECT_EQ(boxes[1]->pen.width, 1);
  EXPECT_EQ(boxes[1]->pen.colour, render::Palette(TrackColourTable[2]));
  EXPECT_EQ(Ops(RecordedOp::TextBox).size(), 1u);
  // An abort seen at the 500th waypoint ends the pass and empties the selections.
  SetUp();
  for (int i = 0; i < 1200; ++i) Add_Wpt("w", 0.5, 0.5);
  SelectedWaypointCount = 3;
  SelectedPointCount = 2;
  // Has to follow SetUp, which makes a new TestMap with the flag off. The waypoint at which the
  // abort is seen is itself still listed, hence exactly 500.
  map->escOnEvents = true;
  Draw_Waypoints(0, 1);
  EXPECT_EQ(VisibleWaypointCount, 500);
  EXPECT_EQ(SelectedWaypointCount, 0);
  EXPECT_EQ(SelectedPointCount, 0);
  // Minimised, the request is not looked at.
  SetUp();
  for (int i = 0; i < 1200; ++i) Add_Wpt("w", 0.5, 0.5);
  map->escOnEvents = true;
  window->minimized = true;
  Draw_Waypoints(0, 1);
  EXPECT_EQ(VisibleWaypointCount, 1200);
  // TearDown leaves this global alone, so it is cleared by hand.
  AbortRequested = 0;
}

}  // namespace

namespace {

class Printing : public RenderDoc {};

TEST_F(Printing, PrinterLabelsScaleByResolutionAndMakeAFontEach) {
  Add_Track({{0.3, 0.1}, {0.3, 0.9}}, 1, 0, "One");
  Add_Track({{0.7, 0.1}, {0.7, 0.9}}, 1, 0, "Two");
  std::int32_t start = 1;
  Draw_Lines(start, 0);
  rec->ops.clear();
  PrintingInProgress = -1;
  PrinterDpiY = 600;
  Draw_Labels();
  PrintingInProgress = 0;
  auto t = Ops(RecordedOp::Text);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(rec->fonts[size_t(t[0]->font)].height, -75);  // 12 x 600 / 96
  // Preview without a printer: the picture width over 11904.
  rec->ops.clear();
  // Draw_Labels runs a second time without Draw_Lines, so clearing the recording has not lost the
  // places for the names. Half of 11904 gives a factor of 0.5, and 12 x 0.5 = 6.
  PreviewDrawing = -1;
  PreviewPictureWidth = 11904 / 2.0;
  PrinterAvailable = 0;
  Draw_Labels();
  PreviewDrawing = 0;
  t = Ops(RecordedOp::Text);
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(rec->fonts[size_t(t[0]->font)].height, -6);
}

TEST_F(Printing, TrackAndRouteLayersLetEventsRunWhilePrinting) {
  std::vector<LatLon> pts;
  // Latitude swings by 10 pixels while longitude creeps from 0.1 to 0.9, so the whole track stays
  // inside the view.
  for (int i = 0; i < 50000; ++i) pts.push_back({0.3 + (i % 2) * 0.01, 0.1 + i * 0.000016});
  Add_Track(pts);
  std::vector<LatLon> route;
  for (int i = 0; i < 3000; ++i) route.push_back({0.6 + (i % 2) * 0.01, 0.1 + i * 0.0002});
  Add_Route(route, 1);
  // A reference into the present map object; calling SetUp from here on would leave it dangling.
  int& checks = map->events;
  checks = 0;
  PrintingInProgress = -1;
  std::int32_t start = 1;
  Draw_Lines(start, 0);
  // Below the last of the 50000 points there are four multiples of 10000, which agrees with the
  // exact count.
  EXPECT_EQ(checks, 4) << "every 10000 track points, so that Esc can stop the page";
  EXPECT_EQ(start, 50001);
  checks = 0;
  Draw_Routes(start, 0);
  EXPECT_GE(checks, 2);
  PrintingInProgress = 0;
  checks = 0;
  start = 1;
  Draw_Lines(start, 0);
  // Away from printing only a lower bound is checked, so the screen may let events run more often.
  EXPECT_GE(checks, 4);
}

}  // namespace
