/*
 * Exercises the map redraw on a document kept in global arrays, counts and view edges. Part of the
 * tests read the operations listed by a recording surface and by the cached metafile; the others
 * paint on a 200 by 200 QImage and read its pixels. A full redraw, Draw(0), fills the cache and
 * the lists of visible points and waypoints, and a quick one, Draw(1), works from that cache and
 * the stored drag-start view. Because the state is global, tests that point MapSurface at a
 * surface of their own must detach it before that surface is destroyed.
 */
#include "core/image_values.h"
#include "doc_fixture.h"
#include "render/redraw.h"

namespace {

using render::RecordedOp;

class Redraw : public RenderDoc {
 protected:
};

TEST_F(Redraw, LargeDataDisablesTheWindowWhileDrawing) {
  struct Case { int waypoints, points; std::vector<bool> calls; };
  // With no track, 500 waypoints leave the window enabled and give only the enabling call at the
  // end, while 501 add a disabling call before it. 10001 points do the same without waypoints. The
  // last case is small enough to make no call at all.
  const Case cases[] = {{500, 0, {true}}, {501, 0, {false, true}}, {300, 600, {true}}, {0, 10001, {false, true}}, {100, 400, {}}};
  for (const Case& c : cases) {
    // Repeats the fixture's set-up for every case, so that the points and the listed calls of one
    // case do not count in the next.
    SetUp();
    for (int i = 0; i < c.waypoints; ++i) Add_Wpt("w", 0.5, 0.5);
    if (c.points) {
      std::vector<LatLon> pts(size_t(c.points), LatLon{0.5, 0.5});
      Add_Track(pts);
    }
    Draw(0);
    EXPECT_EQ(window->enables, c.calls) << c.waypoints << " " << c.points;
  }
}

TEST_F(Redraw, SwappedEdgesAreDrawnSwappedBack) {
  // Both pairs of edges start in the wrong order, 1 before 0; the redraw has to leave the globals
  // themselves in ascending order.
  ViewLatMin = 1; ViewLatMax = 0; ViewLonMin = 1; ViewLonMax = 0;
  Draw(0);
  EXPECT_LT(ViewLatMin, ViewLatMax);
  EXPECT_LT(ViewLonMin, ViewLonMax);
  EXPECT_EQ(DrawingInProgress, 0);
}

TEST_F(Redraw, LayerOrderAndCacheContents) {
  Add_Track({{0.3, 0.1}, {0.3, 0.9}}, 1, Rgb(255, 0, 0), "T");
  Add_Route({{0.6, 0.1}, {0.6, 0.9}}, 1, "R");
  Add_Wpt("W", 0.45, 0.5);
  Draw(0);
  ASSERT_NE(CachedMetafile, 0);
  EXPECT_EQ(RecordingMetafile, 0);
  auto* cache = render::Metafile(CachedMetafile);
  ASSERT_NE(cache, nullptr);
  // Cached: the track, the route and a mark for the waypoint; no labels, no scale bar.
  EXPECT_EQ(Ops(RecordedOp::Polyline, cache).size(), 2u);
  // The cache holds only a "+" in place of the waypoint; its name "W" must not be among the cached
  // texts.
  auto marks = Ops(RecordedOp::Text, cache);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0]->text, "+");
  EXPECT_TRUE(Ops(RecordedOp::Rectangle, cache).empty());
  // On the surface: lines, then the labels, the waypoint, the scale bar last.
  std::vector<RecordedOp::Kind> kinds;
  // Folds neighbouring operations of one kind into a single entry, so that the order of layers can
  // be read: Polyline, Polyline, Text becomes Polyline, Text.
  for (const auto& op : rec->ops)
    if (kinds.empty() || kinds.back() != op.kind) kinds.push_back(op.kind);
  ASSERT_GE(kinds.size(), 4u);
  EXPECT_EQ(kinds[0], RecordedOp::Polyline);
  // The track and the route have two points each, but a line's first point is not listed, which
  // leaves one from each.
  EXPECT_EQ(VisiblePointCount, 2);
  EXPECT_EQ(VisibleWaypointCount, 1);
}

TEST_F(Redraw, QuickRedrawReplaysTheCacheShiftedOrDrawsOnlyOverlays) {
  Add_Track({{0.5, 0.1}, {0.5, 0.9}});
  Draw(0);
  // The drag-start view must be stored before the edges move, since the quick redraw places the
  // cached picture by the difference between the two.
  PanStartLonMin = ViewLonMin;
  PanStartLatMax = ViewLatMax;
  PanStartLonSpan = ViewLonMax - ViewLonMin;
  PanStartLatSpan = ViewLatMax - ViewLatMin;
  const float west = ViewLonMin;
  // Moves the view east by 0.1 with its span unchanged. On a window 1000 pixels wide that shows
  // one degree, this is 100 pixels.
  ViewLonMin = west + 0.1f;
  ViewLonMax = ViewLonMin + PanStartLonSpan;
  rec->ops.clear();
  Draw(1);
  // The cached picture moved 100 pixels to the left; the quick redraw lists nothing.
  auto pictures = Ops(RecordedOp::Image);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0]->target.x(), -100);
  const QImage& pic = rec->pictures[size_t(pictures[0]->image)];
  EXPECT_EQ(qAlpha(pic.pixel(500, 500)), 255);  // the line is in the picture
  EXPECT_EQ(qAlpha(pic.pixel(500, 400)), 0);
  EXPECT_EQ(VisiblePointCount, 0);
  // Without a cache only the overlays (the scale bar) are drawn.
  render::Delete_Metafile(CachedMetafile);
  // The handle is zeroed along with the deletion, so that the next quick redraw sees that there is
  // no cache instead of a handle to a deleted one.
  CachedMetafile = 0;
  rec->ops.clear();
  Draw(1);
  EXPECT_TRUE(Ops(RecordedOp::Polyline).empty());
  EXPECT_FALSE(Ops(RecordedOp::Rectangle).empty());
}

TEST_F(Redraw, MinimisedWindowStillClearsItsFlags) {
  // Nothing may be drawn in a minimised window, yet the redraw must still run through its closing
  // steps: a flag left set would affect the next redraw.
  window->minimized = true;
  Add_Track({{0.5, 0.1}, {0.5, 0.9}});
  PrinterLineWidth = 3;
  AbortRequested = -1;
  Draw(0);
  EXPECT_EQ(AbortRequested, 0);
  EXPECT_EQ(DrawingInProgress, 0);
  EXPECT_EQ(PrinterLineWidth, 3);
  EXPECT_TRUE(rec->ops.empty());
}

TEST_F(Redraw, AbortInTheTrackLayerSkipsTheRest) {
  std::vector<LatLon> pts;
  // A zigzag 0.01 degrees high that runs east from 0.1 to about 0.7. Its 30000 points make the
  // track layer long enough for the abort to arrive inside it.
  for (int i = 0; i < 30000; ++i) pts.push_back({0.3 + (i % 2) * 0.01, 0.1 + i * 0.00002});
  Add_Track(pts);
  Add_Wpt("W", 0.5, 0.5);
  SelectedPointCount = 1;
  SelectedPoints[1] = 5;
  map->escOnEvents = true;
  Draw(0);
  // An aborted redraw also drops the selection that was set before it.
  EXPECT_EQ(SelectedPointCount, 0);
  EXPECT_EQ(VisibleWaypointCount, 0);  // the waypoint layer did not run
  EXPECT_NE(CachedMetafile, 0);        // what was recorded stays as the cache
  EXPECT_EQ(AbortRequested, 0);
}

TEST_F(Redraw, OneTrackAddedKeepsTheVisibleListAscending) {
  Add_Track({{0.2, 0.1}, {0.2, 0.5}, {0.2, 0.9}});
  Add_Route({{0.7, 0.1}, {0.7, 0.5}, {0.7, 0.9}}, 1);
  Draw(0);
  // Three points in the track and three in the route give two listed points each: 2, 3, 5 and 6.
  ASSERT_EQ(VisiblePointCount, 4);
  // A new track goes in before the routes: points 4..5, routes move to 6..8.
  std::vector<LatLon> route(3);
  // The route is copied first because the new track is about to be written over its places 4 and
  // 5.
  for (int i = 0; i < 3; ++i) route[size_t(i)] = {PointLat[size_t(4 + i)], PointLon[size_t(4 + i)]};
  // Cutting the count back to the first track makes the next Add_Track start at point 4.
  PointCount = 3;
  Add_Track({{0.4, 0.2}, {0.4, 0.8}});
  Add_Route(route, 1);
  // The list still holds the old numbers of the route's points. Raising them by the two inserted
  // points turns 2, 3, 5, 6 into 2, 3, 7, 8, which Draw_One_Track needs in order to put 5 in third
  // place.
  for (std::int32_t k = 1; k <= VisiblePointCount; ++k)
    if (VisiblePoints[size_t(k)] >= 4) VisiblePoints[size_t(k)] += 2;
  Draw_One_Track(2);
  ASSERT_EQ(VisiblePointCount, 5);
  for (std::int32_t k = 2; k <= VisiblePointCount; ++k) EXPECT_LT(VisiblePoints[size_t(k - 1)], VisiblePoints[size_t(k)]);
  EXPECT_EQ(VisiblePoints[3], 5);
  // The new line is added to the existing cache beside the first track and the route, without a
  // full redraw.
  EXPECT_EQ(Ops(RecordedOp::Polyline, render::Metafile(CachedMetafile)).size(), 3u);
}

TEST_F(Redraw, StatusPanels) {
  for (int i = 0; i < 12; ++i) Add_Wpt("w", 0.5, 0.5);
  Add_Track({{0.2, 0.1}, {0.2, 0.5}});
  for (int r = 1; r <= 5; ++r) Add_Route({{0.7, 0.1}, {0.7, 0.5}}, r);
  Mostra_Dados_StatusBar();
  EXPECT_EQ(window->panels[6], "12 Wpts");
  EXPECT_EQ(window->panels[7], "1 Tracks");
  // The panel counts route points too: 2 in the track and 5 times 2 in the routes. That this
  // equals the number of waypoints is chance.
  EXPECT_EQ(window->panels[8], "12 Points");
  EXPECT_EQ(window->panels[9], "5 Routes");
  SetUp();
  Add_Track({{0.2, 0.1}, {0.2, 0.5}});
  Mostra_Dados_StatusBar();
  EXPECT_EQ(window->panels[9], "0 Routes");
  CoordinateFormat = "UTM";
  CurrentGrid = 5;
  // With GridMode on (-1) the panel names the grid; with it off, number 20 gives question marks. A
  // format other than UTM is shown as its own text, whatever the grid number.
  GridMode = -1;
  Show_Coordinate_Panels();
  EXPECT_EQ(window->panels[1], "True British Grid");
  GridMode = 0;
  CurrentGrid = 20;
  Show_Coordinate_Panels();
  EXPECT_EQ(window->panels[1], "??????");
  CoordinateFormat = "dd mm'";
  Show_Coordinate_Panels();
  EXPECT_EQ(window->panels[1], "dd mm'");
  CurrentGrid = 0;
}

TEST_F(Redraw, HidingTracksDropsTheCache) {
  Add_Track({{0.5, 0.1}, {0.5, 0.9}});
  Draw(0);
  ASSERT_NE(CachedMetafile, 0);
  DrawingInProgress = -1;  // a redraw running: only the switch and the cache change
  // The return value is the new state: false goes with ShowTracks 0, true with -1.
  EXPECT_FALSE(Flip_View_Switch(ViewSwitch::Tracks));
  EXPECT_EQ(ShowTracks, 0);
  // The cached picture contains the tracks, so keeping it would let a quick redraw bring hidden
  // tracks back.
  EXPECT_EQ(CachedMetafile, 0);
  DrawingInProgress = 0;
  EXPECT_TRUE(Flip_View_Switch(ViewSwitch::Tracks));  // the command redraws
  EXPECT_EQ(ShowTracks, -1);
}

// There is no set-up of its own here: each test makes a local surface, puts it in MapSurface and
// sets that to null before the surface goes out of scope.
class Pixels : public RenderDoc {};

TEST_F(Pixels, LinesAreasAndMixedImagesOnAnImage) {
  QImage image(200, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  render::PainterSurface s(&image);
  // Left 0, top 1, width 1, height -1: latitude grows upwards while pixel rows grow downwards.
  // Longitude 0.2 and latitude 0.2 fall on pixel 40, 160.
  s.scale = render::UserScale{0, 1, 1, -1};
  render::MapSurface = &s;
  Set_View_Only();
  Add_Track({{0.5, 0.1}, {0.5, 0.9}}, 1, Rgb(255, 0, 0));
  // Style 17 is filled, so the pixel tested below lies inside the square and not on its outline.
  Add_Track({{0.1, 0.1}, {0.3, 0.1}, {0.3, 0.3}, {0.1, 0.3}}, 17, Rgb(0, 0, 255));
  std::int32_t start = 1;
  Draw_Lines(start, 0);
  s.flush();
  EXPECT_EQ(image.pixel(100, 100), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(40, 160), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(100, 20), qRgb(255, 255, 255));
  // A map image mixed by AND: its white lets what is drawn show through.
  QImage pic(10, 10, QImage::Format_RGB32);
  pic.fill(Qt::white);
  // Only the first column of the picture is green. Stretched from 10 to 40 pixels, it covers x 80
  // to 83 on the image.
  for (int y = 0; y < 10; ++y) pic.setPixel(0, y, qRgb(0, 255, 0));
  ImageCount = 1;
  // Images are numbered from 1, so one image needs two entries and entry 0 stays unused.
  ImagePicture.resize(2);
  ImageWest.resize(2); ImageNorth.resize(2); ImageWidth.resize(2); ImageHeight.resize(2);
  ImagePicture[1] = pic;
  ImageWest[1] = 0.4f; ImageNorth[1] = 0.6f; ImageWidth[1] = 0.2f; ImageHeight[1] = 0.2f;
  MixImages = -1;
  Draw_Image(0);
  s.flush();
  EXPECT_EQ(image.pixel(100, 100), qRgb(255, 0, 0));  // the red line shows through white
  // The red line runs beneath the green column here: 255,0,0 AND 0,255,0 leaves 0 in every
  // channel.
  EXPECT_EQ(qGreen(image.pixel(81, 100)), 0);          // green AND red/white
  MixImages = 0;
  Draw_Image(0);
  s.flush();
  // Without mixing the picture is opaque, and its white covers the red line.
  EXPECT_EQ(image.pixel(100, 100), qRgb(255, 255, 255));
  // An image a sixtieth of the view wide is a grey placeholder; a fiftieth is painted.
  ImageWidth[1] = 1.0f / 60;
  image.fill(Qt::white);
  Draw_Image(0);
  s.flush();
  // A sixtieth of 200 pixels is a little over 3, so the placeholder spans about x 80 to 83 and the
  // test reads inside it.
  EXPECT_EQ(image.pixel(81, 90), qRgb(109, 109, 109));
  render::MapSurface = nullptr;
  ImageCount = 0;
}

TEST_F(Pixels, ExclusiveOrOutlineTakesItselfOff) {
  QImage image(200, 200, QImage::Format_RGB32);
  image.fill(qRgb(10, 120, 30));
  const QImage before = image.copy();
  render::PainterSurface s(&image);
  s.scale = render::UserScale{0, 0, 200, 200};
  render::MapSurface = &s;
  std::vector<ShapePoint> c;
  // Exclusive-or drawing is undone by repeating it: with pen bits of 255 a channel of 120 becomes
  // 135, then 120 again. The second call must therefore have exactly the same arguments as the
  // first.
  s.setRop(render::R2_XORPEN);
  Draw_Tool_Shape(0, 1, 6, 100, 100, 150, 150, 0, c);
  s.flush();
  EXPECT_NE(image, before);
  Draw_Tool_Shape(0, 1, 6, 100, 100, 150, 150, 0, c);
  s.flush();
  EXPECT_EQ(image, before);
  render::MapSurface = nullptr;
}

}  // namespace

namespace {

class Images : public RenderDoc {
 protected:
  QImage image{200, 200, QImage::Format_RGB32};
  std::unique_ptr<render::PainterSurface> s;
  void SetUp() override {
    RenderDoc::SetUp();
    image.fill(Qt::white);
    s = std::make_unique<render::PainterSurface>(&image);
    s->scale = render::UserScale{0, 1, 1, -1};
    // Set after the base set-up has run, so that this surface stays the one drawn on.
    render::MapSurface = s.get();
    Set_View_Only();
  }
  void TearDown() override {
    // MapSurface is cleared before the surface is released, so that the global does not point to a
    // destroyed object.
    render::MapSurface = nullptr;
    s.reset();
    ImageCount = 0;
    CatalogCount = 0;
  }
  // Makes a plain green picture the only image. West and north give its upper left corner; the
  // sizes run east and south from there, in degrees.
  void One_Image(float west, float north, float w, float h) {
    QImage pic(20, 20, QImage::Format_RGB32);
    pic.fill(qRgb(0, 200, 0));
    ImageCount = 1;
    ImagePicture.assign(2, QImage());
    ImageWest.assign(2, 0); ImageNorth.assign(2, 0); ImageWidth.assign(2, 0); ImageHeight.assign(2, 0);
    ImagePicture[1] = pic;
    ImageWest[1] = west; ImageNorth[1] = north; ImageWidth[1] = w; ImageHeight[1] = h;
  }
};

TEST_F(Images, TouchingTheEastEdgeIsDrawnAndFarTooLargeIsNot) {
  One_Image(1.0f, 0.6f, 0.5f, 0.5f);
  Draw_Image(0);
  s->flush();
  EXPECT_EQ(image.pixel(199, 100), qRgb(255, 255, 255));  // drawn, but outside the window
  // This image covers the whole view, so a white centre proves that it was left out and not merely
  // placed elsewhere.
  One_Image(-100, 100, 200, 200);  // the view is a two-hundredth of its height
  Draw_Image(0);
  s->flush();
  EXPECT_EQ(image.pixel(100, 100), qRgb(255, 255, 255));
  // Reaches half a degree beyond the view on every side, so only the middle of the picture is
  // visible and both opposite corners must be green.
  One_Image(-0.5f, 1.5f, 2, 2);  // covers the whole view: clipped to the window
  Draw_Image(0);
  s->flush();
  EXPECT_EQ(image.pixel(1, 1), qRgb(0, 200, 0));
  EXPECT_EQ(image.pixel(198, 198), qRgb(0, 200, 0));
}

TEST_F(Images, QuickRedrawLeavesRasterImagesOutUnlessAsked) {
  One_Image(0.2f, 0.8f, 0.6f, 0.6f);
  ShowRasterWhileDragging = 0;
  Draw_Image(1);
  s->flush();
  EXPECT_EQ(image.pixel(100, 100), qRgb(255, 255, 255));
  ShowRasterWhileDragging = -1;
  Draw_Image(1);
  s->flush();
  EXPECT_EQ(image.pixel(100, 100), qRgb(0, 200, 0));
}

TEST_F(Images, CatalogFramesAreHatchedInTheirTableColour) {
  auto r = std::make_unique<render::RecordingSurface>(200, 200);
  // The recorder takes over the painted surface's scale, so the frames are laid out for the same
  // view.
  r->scale = s->scale;
  render::MapSurface = r.get();
  CatalogCount = 13;
  Grow_Catalog_Arrays();
  CatalogWest.resize(20); CatalogNorth.resize(20); CatalogWidth.resize(20); CatalogHeight.resize(20);
  for (int i = 1; i <= 13; ++i) {
    CatalogWest[size_t(i)] = 0.1f; CatalogNorth[size_t(i)] = 0.9f;
    CatalogWidth[size_t(i)] = 0.5f; CatalogHeight[size_t(i)] = 0.5f;
  }
  Draw_Catalog_Frames();
  std::vector<const RecordedOp*> boxes;
  for (const auto& op : r->ops)
    if (op.kind == RecordedOp::Rectangle) boxes.push_back(&op);
  ASSERT_EQ(boxes.size(), 26u);  // a large frame twice: diagonal cross, then horizontal lines
  // Each frame gives two boxes, so 24 and 25 belong to the thirteenth, which takes its colour from
  // entry 3 of the table.
  EXPECT_EQ(boxes[24]->pen.colour, render::Palette(TrackColourTable[3]));
  EXPECT_EQ(boxes[24]->brush.hatch, render::HS_DIAGCROSS);
  EXPECT_EQ(boxes[25]->brush.hatch, render::HS_HORIZONTAL);
  // Puts the fixture's surface back before the local recorder is destroyed.
  render::MapSurface = s.get();
}

TEST_F(Images, DownwardDiagonalHatchRunsFromUpperLeft) {
  // Without an outline, the black pixels counted below can come only from the hatch.
  s->setPen(render::Pen{render::PS_NULL, 1, 0});
  s->setBrush(render::Brush{render::BS_HATCHED, render::HS_FDIAGONAL, 0});
  s->rectangle(0, 0, 64, 64);
  s->flush();
  int down = 0, up = 0;
  // Stays 8 pixels inside the square, so the neighbours looked at are inside it too. Rows grow
  // downwards: a line from the upper left continues at x + 1, y + 1, and one from the lower left
  // at x + 1, y - 1.
  for (int y = 8; y < 56; ++y)
    for (int x = 8; x < 56; ++x)
      if (image.pixel(x, y) == qRgb(0, 0, 0)) {
        down += image.pixel(x + 1, y + 1) == qRgb(0, 0, 0);
        up += image.pixel(x + 1, y - 1) == qRgb(0, 0, 0);
      }
  EXPECT_GT(down, 10);
  EXPECT_EQ(up, 0);
}

}  // namespace

namespace {

class Cache : public RenderDoc {};

TEST_F(Cache, ReplayIsScaledByTheDragStartSpans) {
  Add_Track({{0.5, 0.1}, {0.5, 0.9}});
  Draw(0);
  // The view now spans twice the drag-start span: the picture shrinks to half.
  PanStartLonMin = ViewLonMin;
  PanStartLatMax = ViewLatMax;
  PanStartLonSpan = ViewLonMax - ViewLonMin;
  PanStartLatSpan = ViewLatMax - ViewLatMin;
  // Both spans double while the north-west corner stays, so the picture shrinks towards the upper
  // left.
  ViewLonMax = ViewLonMin + 2 * PanStartLonSpan;
  ViewLatMin = ViewLatMax - 2 * PanStartLatSpan;
  rec->ops.clear();
  Draw(1);
  auto lines = Ops(RecordedOp::Polyline);
  ASSERT_EQ(lines.size(), 1u);
  auto p = rec->pointsOf(*lines[0]);
  // The track ran from pixel 100 to 900 in the cached view. Here the cache is replayed as lines at
  // half size, whereas a plain shift gives one picture.
  EXPECT_EQ(p[0].x, 50);
  EXPECT_EQ(p[1].x, 450);
}

TEST_F(Cache, FastWaypointAddsItsMarkToTheCache) {
  Add_Track({{0.5, 0.1}, {0.5, 0.9}});
  Draw(0);
  Add_Wpt("New", 0.3, 0.3);
  // Adds the mark to the existing cache: the track is still there once, not drawn again or lost.
  Fast_Waypoints(1, 0);
  auto* cache = render::Metafile(CachedMetafile);
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(Ops(RecordedOp::Polyline, cache).size(), 1u);
  EXPECT_EQ(Ops(RecordedOp::Text, cache).size(), 1u);
  EXPECT_EQ(VisibleWaypointCount, 1);
  // Form only: drawn on the window, not cached; listed again.
  Fast_Waypoints(1, -1);
  EXPECT_EQ(Ops(RecordedOp::Text, render::Metafile(CachedMetafile)).size(), 1u);
  EXPECT_EQ(VisibleWaypointCount, 2);
}

}  // namespace

namespace {

// The selection's discs are left out of the redraw while the navigation simulation runs.
TEST_F(Redraw, SelectionMarkersWaitWhileTheSimulationRuns) {
  Add_Track({{0.5, 0.1}, {0.5, 0.5}, {0.5, 0.9}});
  // Sets the selection anew for each run, since a redraw may clear it, and counts discs on the
  // surface and in the cache, so that they are found in either place.
  auto discsAfterRedraw = [&](std::int16_t simulation) {
    SimulationMode = simulation;
    SelectedPointCount = 1;
    SelectedPoints[1] = 2;
    rec->ops.clear();
    Draw(0);
    SimulationMode = 0;
    return Ops(RecordedOp::Ellipse).size() + Ops(RecordedOp::Ellipse, render::Metafile(CachedMetafile)).size();
  };
  EXPECT_GT(discsAfterRedraw(0), 0u);
  EXPECT_EQ(discsAfterRedraw(-1), 0u);
}

}  // namespace
