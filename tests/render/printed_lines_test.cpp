// The printed track layer draws the same page as a line through every point, at the
// page's own resolution, while sending far fewer vertices to the printer.

#include <QImage>
#include <cmath>
#include <random>

#include "doc_fixture.h"
#include "platform/gdi/gdi.h"
#include "render/builders.h"
#include "render/gdi_surface.h"
#include "render/layers.h"

namespace {

constexpr int kW = 640, kH = 480;

class PrintedLines : public RenderDoc {
 protected:
  void SetUp() override {
    RenderDoc::SetUp();
    // A view of one degree each way makes x / kW a longitude and 1 - y / kH a latitude, which
    // On_Page relies on.
    ViewLatMin = 0, ViewLatMax = 1, ViewLonMin = 0, ViewLonMax = 1;
  }
  void TearDown() override {
    // These globals outlive the test, so they are put back here for whichever test runs next.
    PrintingInProgress = 0;
    PrinterLineWidth = 1;
    render::MapSurface = nullptr;
    RenderDoc::TearDown();
  }
  static QImage Blank() {
    QImage image(kW, kH, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
  }
  // The page as the printout draws it.
  static QImage Printed() {
    QImage image = Blank();
    gdi::Handle dc = gdi::CreateImageDC(&image);
    {
      // The surface lives in a block of its own so that it is gone before its device context is
      // deleted.
      render::GdiSurface s(dc, kW, kH);
      s.scale = render::UserScale{0, 1, 1, -1};
      render::MapSurface = &s;
      // The flag is what selects the printed way of drawing, so it is set just around the call.
      PrintingInProgress = -1;
      std::int32_t start = 1;
      Draw_Lines(start, 0);
      PrintingInProgress = 0;
      // Drawing calls may be held back in a batch; they must reach the image before its pixels are
      // read.
      gdi::GdiFlush();
      render::MapSurface = nullptr;
    }
    gdi::DeleteDC(dc);
    return image;
  }
  // Every point of every track through the same pixel rule, the same pieces and passes.
  static QImage Every_Point() {
    QImage image = Blank();
    gdi::Handle dc = gdi::CreateImageDC(&image);
    {
      render::GdiSurface s(dc, kW, kH);
      s.scale = render::UserScale{0, 1, 1, -1};
      // Height comes before width here, just as the transform takes latitude before longitude.
      const render::PixelTransform px(kH, kW);
      const render::Rect clip = render::Clip_Rectangle();
      for (std::int32_t first = 1; first <= PointCount;) {
        const std::int32_t t = PointOwner[std::size_t(first)];
        std::int32_t last = first;
        while (last < PointCount && PointOwner[std::size_t(last) + 1] == t) ++last;
        // This path does no clipping of its own, so a point outside the clip rectangle would make
        // the two pages differ for another reason. The rectangle is much wider than the page: the
        // rows used below start 600 pixels west of it.
        for (std::int32_t k = first; k <= last; ++k)
          EXPECT_FALSE(clip.outside(PointLon[std::size_t(k)], PointLat[std::size_t(k)])) << "the cases stay unclipped";
        const int w = PrinterLineWidth;
        const auto passes = render::Line_Passes(TrackStyle[std::size_t(t)], render::COLORREF(TrackColour[std::size_t(t)]), w, false);
        // Pieces have 701 segments and share the point where they meet. A track of 1500 points
        // gives 1 to 702, 702 to 1403 and 1403 to 1500. The second condition lets a track of one
        // point in, and the size check below then leaves the loop.
        for (std::int32_t p = first; p < last || p == first; p += 701) {
          std::vector<render::Px> pts;
          for (std::int32_t k = p; k <= std::min(last, p + 701); ++k)
            pts.push_back(px(PointLat[std::size_t(k)], PointLon[std::size_t(k)]));
          if (pts.size() < 2) break;
          // A piece gets all its passes before the next piece starts. Another order would change
          // which colour ends on top where pieces cross, and a dash pattern starts afresh with
          // each polyline.
          for (const render::StylePass& pass : passes) {
            s.setPen(render::Pen{pass.penStyle, pass.width, pass.colour});
            s.polyline(pts.data(), int(pts.size()));
          }
        }
        first = last + 1;
      }
      gdi::GdiFlush();
    }
    gdi::DeleteDC(dc);
    return image;
  }
  // Vertices the printer gets for the whole layer, piece by piece.
  static std::int32_t Printed_Vertices() {
    PrintingInProgress = -1;
    std::int32_t n = 0;
    // Draw_TrackPolyline moves start past the piece it built and returns the piece's number of
    // vertices, so the loop ends once the last track is done.
    for (std::int32_t start = 1; start <= PointCount;) n += Draw_TrackPolyline(start, kH, kW);
    PrintingInProgress = 0;
    return n;
  }
};

// Points given in page pixels (fractions allowed); the pixel of (x, y) is (floor x, floor y).
std::vector<LatLon> On_Page(const std::vector<std::pair<double, double>>& xy) {
  std::vector<LatLon> out;
  // Page y runs down and latitude up, hence the subtraction: (320, 120) becomes latitude 0.75,
  // longitude 0.5.
  for (auto [x, y] : xy) out.push_back({1.0 - y / kH, x / kW});
  return out;
}

std::vector<std::pair<double, double>> Walk(int n, double step, double x, double y, unsigned seed) {
  // The fixed seed repeats the same walk on every run, so a failure can be reproduced.
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> d(-step, step);
  std::vector<std::pair<double, double>> out;
  for (int i = 0; i < n; ++i) {
    out.push_back({x, y});
    // Clamping keeps the walk five pixels inside the page, so these cases test thinning alone.
    x = std::clamp(x + d(rng), 5.0, kW - 5.0);
    y = std::clamp(y + d(rng), 5.0, kH - 5.0);
  }
  return out;
}

struct Case {
  const char* name;
  std::vector<std::pair<double, double>> xy;
  int style;
  double mostKept;  // share of the points the printer may get at most
};

std::vector<Case> Cases() {
  std::vector<Case> c;
  c.push_back({"dense walk, many points a pixel", Walk(3000, 0.3, 200, 200, 1), 1, 0.6});
  c.push_back({"dense walk dashed", Walk(1500, 0.3, 300, 150, 2), 7, 0.6});
  c.push_back({"dense walk, cased dashed line", Walk(1500, 0.4, 350, 300, 3), 4, 0.7});
  c.push_back({"dense walk, dash-dot over a wide pen", Walk(1500, 0.4, 150, 350, 4), 5, 0.7});
  c.push_back({"dense walk, double line", Walk(1500, 0.4, 450, 250, 5), 3, 0.7});
  c.push_back({"dense walk, dotted", Walk(1500, 0.3, 500, 100, 6), 8, 0.6});
  c.push_back({"sparse", Walk(40, 60, 320, 240, 8), 1, 1.0});
  std::vector<std::pair<double, double>> straight;
  // Half a pixel down for each pixel across makes a staircase of pixels, where dropping a point
  // could easily shift a step.
  for (int i = 0; i < 300; ++i) straight.push_back({20 + i, 40 + i / 2.0});
  c.push_back({"long straight run", straight, 9, 1.0});
  std::vector<std::pair<double, double>> axis;
  for (int i = 0; i < 200; ++i) axis.push_back({30 + i, 60});
  // At most 5 percent of 200 points plus the allowance of 3 leaves 13 vertices for the whole row.
  c.push_back({"collinear on a row of pixels", axis, 7, 0.05});
  // With a dashed pen the pattern follows the length travelled, so the turns matter even where
  // they add no new pixels.
  c.push_back({"zig-zag turning back inside one pixel",
               {{100.1, 200.5}, {100.9, 200.5}, {100.2, 200.6}, {100.8, 200.4}, {130.5, 200.5}, {100.5, 200.5},
                {100.5, 230.5}, {100.5, 210.5}, {100.5, 250.5}, {100.5, 250.9}, {100.6, 250.1}},
               7, 1.0});
  // The points share a row, yet merging them by direction alone would lose the far turn at 120.
  c.push_back({"turning back along a row", {{50, 420}, {90, 420}, {70, 420}, {120, 420}, {60, 420}, {60, 460}}, 1, 1.0});
  c.push_back({"off the page and back", {{600, 100}, {900, 150}, {1100, 120}, {900, 400}, {620, 450}, {-200, 300}, {40, 20}}, 1, 1.0});
  c.push_back({"off the page, dashed", {{10, 470}, {300, 700}, {600, 900}, {630, 300}, {700, -100}, {10, 10}}, 7, 1.0});
  // The 800 points are more than one piece holds, so the second piece starts within the second
  // stretch, after the long jump.
  c.push_back({"a gap between two dense stretches",
               [] {
                 auto a = Walk(400, 0.3, 80, 80, 9), b = Walk(400, 0.3, 560, 400, 10);
                 a.insert(a.end(), b.begin(), b.end());
                 return a;
               }(),
               2, 0.7});
  // Both points fall on pixel (200, 300), which leaves a line of no length. The ink check below
  // skips tracks this short.
  c.push_back({"two points on one pixel", {{200.2, 300.2}, {200.7, 300.9}}, 1, 1.0});
  c.push_back({"one point", {{210.5, 310.5}}, 1, 1.0});
  return c;
}

TEST_F(PrintedLines, SamePageAsEveryPointWithFewerVertices) {
  for (int width : {1, 2}) {
    for (const Case& k : Cases()) {
      // Each case starts from empty arrays, or the tracks of earlier cases would be on both pages
      // and in the vertex count.
      Reset_Data_Arrays();
      TrackCount = PointCount = 0;
      PrinterLineWidth = std::uint8_t(width);
      Add_Track(On_Page(k.xy), k.style, Rgb(200, 30, 30));
      const QImage printed = Printed(), every = Every_Point();
      int differ = 0, inked = 0;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          differ += printed.pixel(x, y) != every.pixel(x, y);
          inked += every.pixel(x, y) != qRgb(255, 255, 255);
        }
      EXPECT_EQ(differ, 0) << k.name << ", width " << width;
      if (k.xy.size() > 2) {
        EXPECT_GT(inked, 0) << k.name;
      }
      if (k.xy.size() > 1) {
        // For the first case the limit is 0.6 times 3000 plus 3, or 1803 vertices. A share of 1.0
        // asks for no saving, just for no real growth.
        EXPECT_LE(Printed_Vertices(), std::int32_t(std::ceil(k.mostKept * double(k.xy.size()))) + 3) << k.name;
      }
    }
  }
}

// Rows across three page widths and heights, most of them beside the page.
std::vector<std::pair<double, double>> Rows_Around_The_Page() {
  std::vector<std::pair<double, double>> out;
  bool east = true;
  for (double y = -420; y <= 880; y += 37) {
    int k = 0;
    // Every other row runs backwards, from 1220 to -600, so the rows join at their ends into one
    // track. The three pixel zigzag keeps a row from being collapsed as a straight run.
    for (double x = -600; x <= 1220; x += 7) out.push_back({east ? x : 620 - x, y + (k++ % 2) * 3});
    east = !east;
  }
  return out;
}

TEST_F(PrintedLines, LinesBesideThePageAreLeftOutSolidOnesOnly) {
  struct Case {
    int style;
    bool culled;
  } const cases[] = {{1, true}, {3, true}, {2, true}, {7, false}};
  // Leaving out stretches of a dashed line would shift its pattern where it comes back onto the
  // page, so style 7 has to keep most of its points.
  for (const Case& c : cases) {
    Reset_Data_Arrays();
    TrackCount = PointCount = 0;
    const auto rows = Rows_Around_The_Page();
    Add_Track(On_Page(rows), c.style, Rgb(10, 120, 200));
    EXPECT_TRUE(Printed() == Every_Point()) << c.style;
    // The image comparison cannot show how much was sent, so the layer is drawn again on a
    // recording surface and its polyline points are counted.
    render::RecordingSurface page(kW, kH);
    page.scale = render::UserScale{0, 1, 1, -1};
    render::MapSurface = &page;
    PrintingInProgress = -1;
    std::int32_t start = 1;
    Draw_Lines(start, 0);
    PrintingInProgress = 0;
    render::MapSurface = nullptr;
    std::size_t drawn = 0;
    for (const render::RecordedOp& op : page.ops)
      if (op.kind == render::RecordedOp::Polyline) drawn += op.count;
    const std::size_t passes = render::Line_Passes(c.style, 0, 1, false).size();
    if (c.culled) {
      // There are 36 rows of 261 points, 9396 in all, and only 13 rows cross the page. About an
      // eighth of the points lie on it, well under the quarter allowed per pass.
      EXPECT_LT(drawn, passes * rows.size() / 4) << c.style;
    } else {
      EXPECT_GT(drawn, passes * rows.size() / 2) << c.style;
    }
  }
}

TEST_F(PrintedLines, TheRailwayKeepsEveryVertexForItsTicks) {
  // The walk is as dense as those thinned above, so a full piece shows that this style is exempt.
  // With 800 points the first piece is full and the second short.
  Add_Track(On_Page(Walk(800, 0.3, 250, 100, 7)), 6, Rgb(0, 0, 0));
  render::RecordingSurface page(kW, kH);
  page.scale = render::UserScale{0, 1, 1, -1};
  render::MapSurface = &page;
  PrintingInProgress = -1;
  std::int32_t start = 1;
  Draw_Lines(start, 0);
  PrintingInProgress = 0;
  std::uint32_t longest = 0;
  for (const render::RecordedOp& op : page.ops)
    if (op.kind == render::RecordedOp::Polyline) longest = std::max(longest, op.count);
  EXPECT_EQ(longest, 702u) << "a whole piece of 701 segments";
}

TEST_F(PrintedLines, SeveralTracksOverEachOtherKeepTheirOrder) {
  // A dashed line fills its gaps with the ground over the lines under it, as before.
  Add_Track(On_Page(Walk(900, 0.4, 300, 240, 11)), 1, Rgb(0, 0, 255));
  // The walks start a few pixels apart and run over each other, so a change in the order of tracks
  // or passes would show in the pixels.
  Add_Track(On_Page(Walk(900, 0.4, 305, 245, 12)), 7, Rgb(0, 160, 0));
  Add_Track(On_Page(Walk(900, 0.4, 310, 235, 13)), 4, Rgb(255, 0, 0));
  EXPECT_TRUE(Printed() == Every_Point());
}

}  // namespace
