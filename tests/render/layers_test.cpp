/*
 * Draws tracks, routes, selection marks and tool shapes onto a recording surface and checks the
 * pens, brushes and points that were recorded. Add_Track and Add_Route fill the global point
 * arrays, and Draw_Lines or Draw_Routes then walks them from a start index passed by reference,
 * leaving it at the first point not yet drawn. Settings such as ScaleLevel, PrinterLineWidth and
 * RecordingMetafile are globals too, so a test sets them before drawing. Tests that loop over
 * cases run SetUp again for each one. The last test feeds in unusable numbers and checks the state
 * left behind.
 */
#include "doc_fixture.h"

#include <limits>

#include "render/redraw.h"

namespace {

using render::RecordedOp;

class Layers : public RenderDoc {
 protected:
  void SetUp() override {
    RenderDoc::SetUp();
    // Four lies between the display limits used below: over the limit of 1 in the test of colours
    // by number, and under the limit of 5 in the display limit test.
    ScaleLevel = 4;
  }
  // Gives one pen per recorded polyline, in the order Ops returns them. A line drawn in several
  // passes therefore yields several entries, the bottom pass first.
  std::vector<render::Pen> PolylinePens(const render::RecordingSurface* r = nullptr) {
    std::vector<render::Pen> out;
    for (auto* op : Ops(RecordedOp::Polyline, r)) out.push_back(op->pen);
    return out;
  }
};

const std::vector<LatLon> kLine = {{0.5, 0.1}, {0.5, 0.9}};
// Four corners without a repeated first one; the area test expects the drawing code to close the
// ring with a fifth point.
const std::vector<LatLon> kRing = {{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}, {0.2, 0.8}};

TEST_F(Layers, LineStylesGiveTheirPasses) {
  const render::COLORREF c = render::RGBc(200, 10, 10), k = 0, white = render::RGBc(255, 255, 255);
  const render::COLORREF back = render::COLORREF(MapBackColor);
  using P = render::Pen;
  struct Case { int style; std::vector<P> pens; };
  const Case cases[] = {
      {0, {{0, 2, k}}}, {1, {{0, 2, c}}}, {2, {{0, 4, c}}}, {3, {{0, 6, c}, {0, 2, back}}},
      {4, {{0, 4, c}, {0, 2, white}, {1, 2, k}}}, {5, {{0, 10, c}, {0, 2, white}, {3, 2, k}}},
      {7, {{1, 2, c}}}, {8, {{2, 2, c}}}, {9, {{3, 2, c}}}, {12, {{0, 2, k}}}, {40, {{0, 2, k}}},
  };
  PrinterLineWidth = 2;
  for (const Case& cs : cases) {
    SetUp();
    PrinterLineWidth = 2;
    Add_Track(kLine, cs.style, std::int32_t(c));
    std::int32_t start = 1;
    Draw_Lines(start, 0);
    EXPECT_EQ(PolylinePens(), cs.pens) << "style " << cs.style;
    // The start index must end one past the last point, since the next layer carries on from
    // there.
    EXPECT_EQ(start, PointCount + 1);
  }
}

TEST_F(Layers, DarkBackgroundDrawsStyleZeroWhite) {
  DarkBackground = 1;
  // Style 40 falls back to the pen of style 0, so it shows the change from black to white as well.
  Add_Track(kLine, 40);
  std::int32_t start = 1;
  Draw_Lines(start, 0);
  ASSERT_EQ(PolylinePens().size(), 1u);
  EXPECT_EQ(PolylinePens()[0].colour, render::RGBc(255, 255, 255));
}

TEST_F(Layers, PreviewDrawsWidePassesThin) {
  PreviewDrawing = -1;
  PrinterLineWidth = 3;
  Add_Track(kLine, 2);
  Add_Track(kLine, 4);
  std::int32_t start = 1;
  Draw_Lines(start, 0);
  auto pens = PolylinePens();
  // Two pens for two tracks means one pass each, although style 4 takes three passes outside the
  // preview. The width is 1 despite a PrinterLineWidth of 3.
  ASSERT_EQ(pens.size(), 2u);
  EXPECT_EQ(pens[0].width, 1);
  EXPECT_EQ(pens[1].width, 1);
  PreviewDrawing = 0;
}

TEST_F(Layers, AreaStylesFillOutlineAndHatch) {
  const render::COLORREF c = render::RGBc(0, 160, 0), back = render::COLORREF(MapBackColor);
  struct Case { int style; int brushKind; int hatch; render::COLORREF outline; bool linePass; };
  // Of the solid fills, 17 and 19 are outlined in the track's colour, 18 and 20 in black. Hatched
  // areas get an outline in the background colour, and styles 24, 28 and 32 add one polyline to
  // it.
  const Case cases[] = {{17, render::BS_SOLID, 0, c, false},  {18, render::BS_SOLID, 0, 0, false},
                        {19, render::BS_SOLID, 0, c, false},  {20, render::BS_SOLID, 0, 0, false},
                        {21, render::BS_HATCHED, 0, back, false}, {24, render::BS_HATCHED, 1, back, true},
                        {25, render::BS_HATCHED, 2, back, false}, {28, render::BS_HATCHED, 3, back, true},
                        {29, render::BS_HATCHED, 4, back, false}, {32, render::BS_HATCHED, 5, back, true}};
  for (const Case& cs : cases) {
    SetUp();
    Add_Track(kRing, cs.style, std::int32_t(c));
    // While this handle is set, drawing goes to the metafile as well as to the map surface, so
    // both recordings can be compared after one call.
    RecordingMetafile = render::Create_Metafile(1000, 1000);
    std::int32_t start = 1;
    Draw_Lines(start, 0);
    auto polys = Ops(RecordedOp::Polygon);
    ASSERT_EQ(polys.size(), 1u) << cs.style;
    EXPECT_EQ(polys[0]->brush.kind, cs.brushKind) << cs.style;
    EXPECT_EQ(polys[0]->brush.colour, c);
    if (cs.brushKind == render::BS_HATCHED) {
      EXPECT_EQ(polys[0]->brush.hatch, cs.hatch) << cs.style;
    }
    EXPECT_EQ(polys[0]->pen.colour, cs.outline) << cs.style;
    EXPECT_EQ(rec->pointsOf(*polys[0]).size(), 5u);
    EXPECT_EQ(Ops(RecordedOp::Polyline).size(), cs.linePass ? 1u : 0u) << cs.style;
    // The metafile gets the filled polygon with its one-pixel pen.
    auto* meta = render::Metafile(RecordingMetafile);
    auto mpolys = Ops(RecordedOp::Polygon, meta);
    ASSERT_EQ(mpolys.size(), 1u);
    EXPECT_EQ(mpolys[0]->pen.width, 0);
    EXPECT_EQ(mpolys[0]->brush.kind, cs.brushKind);
    render::Delete_Metafile(RecordingMetafile);
    // The handle is cleared along with the deletion, or the next draw would still find a metafile
    // that no longer exists.
    RecordingMetafile = 0;
  }
}

TEST_F(Layers, RailwayGetsCrossTicksBeforeItsLine) {
  Add_Track({{0.5, 0.1}, {0.5, 0.2}}, 6);  // 100 pixels: ten ticks
  std::int32_t start = 1;
  Draw_Lines(start, 0);
  auto ticks = Ops(RecordedOp::Line);
  ASSERT_EQ(ticks.size(), 10u);
  auto t = rec->pointsOf(*ticks.back());
  EXPECT_EQ(t[0].x, 200);  // the last tick lies on the segment's end
  EXPECT_EQ(t[1].x, 200);
  EXPECT_EQ(std::abs(t[1].y - t[0].y), 6);  // half-length w + 2 on each side
  EXPECT_EQ(Ops(RecordedOp::Polyline).size(), 1u);
  // Ops returns pointers to the recorded operations themselves, so the higher address stands for
  // the later drawing: the line goes over its ticks.
  EXPECT_GT(&*Ops(RecordedOp::Polyline)[0], &*ticks.back());
}

TEST_F(Layers, ColoursByNumberPlainLinesSameColourForThreeAndThirteen) {
  for (int i = 1; i <= 13; ++i) {
    // Style 18 would normally fill an area. Colouring by number has to override that, which is why
    // no polygon may appear on either surface below.
    Add_Track({{0.1 + i * 0.05, 0.1}, {0.1 + i * 0.05, 0.9}}, 18);
    TrackDisplayLimit[size_t(i)] = 1;  // ignored by colours
  }
  ColourTracksByNumber = -1;
  RecordingMetafile = render::Create_Metafile(1000, 1000);
  std::int32_t start = 1;
  Draw_Lines(start, 0);
  auto pens = PolylinePens();
  ASSERT_EQ(pens.size(), 13u);
  // Index 2 is track 3 and index 12 is track 13: the colours repeat after ten tracks.
  EXPECT_EQ(pens[2].colour, pens[12].colour);
  EXPECT_EQ(pens[2].colour, render::Palette(TrackColourTable[3]));
  EXPECT_EQ(Ops(RecordedOp::Polygon).size(), 0u);
  auto* meta = render::Metafile(RecordingMetafile);
  EXPECT_EQ(Ops(RecordedOp::Polyline, meta).size(), 13u);
  EXPECT_EQ(Ops(RecordedOp::Polygon, meta).size(), 0u);
  render::Delete_Metafile(RecordingMetafile);
  RecordingMetafile = 0;
}

TEST_F(Layers, DisplayLimitHidesATrackAboveIt) {
  Add_Track(kLine, 1);
  // Track 1 is hidden at ScaleLevel 8, which is above 5, and shown at 4. The second track is drawn
  // both times.
  TrackDisplayLimit[1] = 5;
  Add_Track({{0.6, 0.1}, {0.6, 0.9}}, 1);
  ScaleLevel = 8;
  std::int32_t start = 1;
  Draw_Lines(start, 0);
  EXPECT_EQ(Ops(RecordedOp::Polyline).size(), 1u);
  rec->ops.clear();
  ScaleLevel = 4;
  // Draw_Lines moved start past the last point, so it must go back to 1 or the second call would
  // have nothing to draw.
  start = 1;
  Draw_Lines(start, 0);
  EXPECT_EQ(Ops(RecordedOp::Polyline).size(), 2u);
}

TEST_F(Layers, SurfaceIsLeftWithGridColourTransparentFillAndItsScale) {
  Add_Track(kRing, 18);
  const render::UserScale before = rec->scale;
  std::int32_t start = 1;
  Draw_Lines(start, 0);
  // Later drawing relies on what is left selected here: the grid's pen, an empty brush and the
  // scale as it was before the call.
  EXPECT_EQ(rec->pen().colour, render::COLORREF(GridColor));
  EXPECT_EQ(rec->brush().kind, render::BS_NULL);
  EXPECT_EQ(rec->scale.left, before.left);
  EXPECT_EQ(rec->scale.height, before.height);
  EXPECT_EQ(TrackPixels.size(), 1u);
}

TEST_F(Layers, LinesStopAtTheRoutesAndSingleRouteDrawsOnlyItsPieces) {
  Add_Track(kLine, 1);
  std::vector<LatLon> longRoute;
  // The track holds points 1 and 2, this route 3 to 1502, and R2 starts at 1503. Its 1499 segments
  // split into pieces of 701, 701 and 97, hence three pieces below.
  for (int i = 0; i < 1500; ++i) longRoute.push_back({0.3 + (i % 2) * 0.02, 0.1 + i * 0.0005});
  Add_Route(longRoute, 1, "R1");
  Add_Route({{0.7, 0.1}, {0.7, 0.9}}, 2, "R2");
  std::int32_t start = 1;
  Draw_Lines(start, 0);
  EXPECT_EQ(start, 3);
  rec->ops.clear();
  Draw_Routes(start, -1);
  auto pens = PolylinePens();
  ASSERT_EQ(pens.size(), 6u);  // three pieces, two passes each
  EXPECT_EQ(pens[0].width, 3);
  EXPECT_EQ(pens[1].width, 1);
  EXPECT_EQ(pens[1].style, render::PS_DASHDOTDOT);
  EXPECT_EQ(pens[1].colour, render::Palette(TrackColourTable[1]));
  // Start stops at the first point of R2, so a second argument of -1 draws one route and leaves
  // the next alone.
  EXPECT_EQ(start, 1503);
}

TEST_F(Layers, SelectionDiscsThinTheRunAndSitMidSegment) {
  std::vector<LatLon> pts;
  for (int i = 0; i < 12; ++i) pts.push_back({0.5, 0.1 + i * 0.001});
  Add_Track(pts);
  SelectedPointCount = 10;
  // SelectedPoints is filled from index 1, and an entry names the point at which the selected
  // segment ends.
  for (int k = 1; k <= 10; ++k) SelectedPoints[size_t(k)] = k + 1;  // points 2..11
  Draw_Marked();
  auto discs = Ops(RecordedOp::Ellipse);
  ASSERT_EQ(discs.size(), 2u);
  auto d0 = rec->pointsOf(*discs[0]);
  // An ellipse's box excludes its right edge, hence the minus one before halving. Points 9 and 10
  // lie at pixels 108 and 109.
  EXPECT_NEAR((d0[0].x + d0[1].x - 1) / 2, 108, 1);  // middle of the segment ending at point 10
  EXPECT_EQ(discs[0]->brush.colour, render::Palette(12));
  // One selected segment crossing the west edge: its disc sits in the inside part.
  SetUp();
  // The segment runs from pixel -500 to 300. Its full middle, -100, would be out of view; the
  // visible part 0 to 300 has its middle at 150.
  Add_Track({{0.5, -0.5}, {0.5, 0.3}});
  SelectedPointCount = 1;
  SelectedPoints[1] = 2;
  Draw_Marked();
  discs = Ops(RecordedOp::Ellipse);
  ASSERT_EQ(discs.size(), 1u);
  auto d1 = rec->pointsOf(*discs[0]);
  EXPECT_EQ((d1[0].x + d1[1].x - 1) / 2, 150);
}

TEST_F(Layers, ToolShapes) {
  rec->scale = render::UserScale{0, 0, 1000, 1000};
  std::vector<ShapePoint> c;
  // With the second argument set, the rectangle becomes a square on the signed x distance: 60
  // across gives (160, 160).
  Draw_Tool_Shape(1, 1, 0, 100, 100, 160, 120, 0, c);
  ASSERT_EQ(c.size(), 5u);
  EXPECT_DOUBLE_EQ(c[2].x, 160);
  EXPECT_DOUBLE_EQ(c[2].y, 160);
  Draw_Tool_Shape(1, 1, 0, 100, 100, 40, 120, 0, c);
  // Here x goes by -60, so y follows to 40 although the drag went down to 120.
  EXPECT_DOUBLE_EQ(c[2].x, 40);
  EXPECT_DOUBLE_EQ(c[2].y, 40);
  Draw_Tool_Shape(1, 1, 3, 100, 100, 130, 110, 0, c);
  // The circle is centred on the first point with radius 30. Its 73 points are 5 degrees apart
  // with the first repeated, so index 18 is a quarter turn on, from the top to the left.
  ASSERT_EQ(c.size(), 73u);
  EXPECT_NEAR(c[0].x, 100, 1e-9);
  EXPECT_NEAR(c[0].y, 70, 1e-9);
  EXPECT_NEAR(c[18].x, 70, 1e-9);
  EXPECT_NEAR(c[18].y, 100, 1e-9);
  Draw_Tool_Shape(1, 1, 2, 0, 0, 50, 10, 0, c);
  ASSERT_EQ(c.size(), 4u);
  EXPECT_NEAR(c[1].y, 41.39, 0.01);
  EXPECT_DOUBLE_EQ(c[0].x, 25);
  Draw_Tool_Shape(1, 0, 0, 0, 0, 100, 50, 90, c);
  // The corner (100, 0) turns about the centre (50, 25): its offset (50, -25) becomes (-25, -50),
  // which gives (25, -25).
  EXPECT_NEAR(c[1].x, 25, 1e-6);
  EXPECT_NEAR(c[1].y, -25, 1e-6);
  Draw_Tool_Shape(1, 0, 0, 0, 0, 100, 50, -30, c);
  // A negative angle leaves the shape unturned; the corner stays at 100.
  EXPECT_DOUBLE_EQ(c[1].x, 100);
  const size_t counts[9] = {5, 25, 4, 73, 73, 6, 7, 9, 11};
  for (int kind = 0; kind <= 8; ++kind) {
    Draw_Tool_Shape(1, 0, std::int16_t(kind), 10, 10, 10, 10, 0, c);
    EXPECT_EQ(c.size(), counts[kind]) << kind;
    // A drag of no length must put the points on the start position. A NaN from dividing by zero
    // would fail this comparison.
    for (const auto& p : c) EXPECT_NEAR(p.x, 10, 1e-9);
  }
  // Drawn twice in exclusive-or mode, the outline takes itself off.
  Draw_Tool_Shape(0, 0, 5, 100, 100, 130, 130, 0, c);
  // Six points make five lines. The count covers the whole test, so it also shows that the calls
  // with a first argument of 1 drew no lines.
  EXPECT_EQ(Ops(RecordedOp::Line).size(), 5u);
  EXPECT_EQ(Ops(RecordedOp::Line)[0]->pen.colour, render::RGBc(255, 255, 255));
}

}  // namespace

namespace {

class Garbled : public RenderDoc {};

TEST_F(Garbled, BadPositionsStylesAndSymbolsDrawWithoutHarm) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  Add_Track({{0.5, 0.1}, {nan, 0.5}, {0.5, inf}, {1e300, -1e300}, {0.6, 0.9}}, 77, 0, "Bad");
  Add_Track({{0.2, 0.1}, {0.2, 0.9}}, -5, 0, "Negative style");
  // Comparisons with NaN are false, so the display limit test has to cope with a limit that is
  // neither above nor below the scale.
  TrackDisplayLimit[1] = std::numeric_limits<float>::quiet_NaN();
  Add_Wpt("nan", nan, nan, -3, 1);
  Add_Wpt("huge", 1e300, 0.5, 9999, 1);
  Add_Wpt("style", 0.5, 0.5, 48, 300);  // no such style
  ColourTracksByNumber = 0;
  Draw(0);
  // The second draw takes the same tracks through the path that colours by number.
  ColourTracksByNumber = -1;
  Draw(0);
  SUCCEED();
  // Both draws have to run to their end and clear this flag, whatever the data held.
  EXPECT_EQ(DrawingInProgress, 0);
  EXPECT_EQ(VisibleWaypointCount, 0);
}

}  // namespace
