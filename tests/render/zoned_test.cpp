/*
 * Draws the grids that Use_Grid picks by number and checks the lines and labels that come out: red
 * for zone boundaries, area limits and the equator, blue for metric rows and columns. Each test
 * sets its view, calls Grad, with 0 for a full draw or 1 for a quick one, and then reads the
 * result by colour.
 */
#include "grid_fixture.h"

namespace {

class Zoned : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    Use_Grid(7);
  }
  std::vector<DrawnLine> Red() const { return Visible(Lines(kRed)); }
  std::vector<DrawnLine> Blue() const { return Visible(Lines(kBlue)); }
  // Counts rows drawn as one level piece from edge to edge; a row broken into shorter pieces adds
  // nothing.
  int Straight_Rows() const {
    int n = 0;
    for (const auto& l : Blue())
      if (l.y1 == l.y2 && std::min(l.x1, l.x2) <= 0 && std::max(l.x1, l.x2) >= W - 1) ++n;
    return n;
  }
};

TEST_F(Zoned, GermanViewAcrossTwoBoundariesHasZoneNumbersOnly) {
  View(48, 5, 52, 12);
  Grad(0);
  std::vector<int> xs;
  for (const auto& l : Red()) {
    EXPECT_EQ(l.x1, l.x2);
    xs.push_back(l.x1);
  }
  EXPECT_EQ(xs, (std::vector<int>{Px(7.5), Px(10.5)}));
  EXPECT_EQ(Labels(kRed), (QStringList{"003", "004"}));
  for (const auto& t : Texts(kRed)) EXPECT_GT(t.y, H - 25);
  EXPECT_TRUE(Lines(kBlue).empty());
}

TEST_F(Zoned, GermanViewInOneZoneHasRowsAndColumnsLabelled) {
  View(49, 8, 50.5, 10);
  Grad(0);
  EXPECT_TRUE(Red().empty());
  EXPECT_GT(Blue().size(), 30u);
  const auto texts = Texts(kBlue);
  int rows = 0, columns = 0;
  for (const auto& t : texts) {
    // Northings at 49 degrees are already about 5.43 million and the eastings here stay below 5
    // million, so the value tells rows from columns.
    const double v = t.text.toDouble();
    if (v > 5000000) {
      ++rows;
      EXPECT_LE(t.x, 1);
    } else {
      ++columns;
      EXPECT_NEAR(t.y, Py(49 + 1.5 / 16), 1);
    }
  }
  // 50 km steps over a view of 167 km by 146 km.
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(columns, 3);
}

TEST_F(Zoned, RtmAcrossTheEquatorDrawsItAndRowsInBothNumberings) {
  Use_Grid(9);
  View(-1, 0.2, 1, 1.8);
  Grad(0);
  const QStringList red = Labels(kRed);
  EXPECT_TRUE(red.contains("0")) << red.join(' ').toStdString();
  bool equator = false;
  for (const auto& l : Red()) equator = equator || (l.y1 == Py(0) && l.y2 == Py(0));
  EXPECT_TRUE(equator);
  EXPECT_GE(Straight_Rows(), 4);
  const QStringList blue = Labels(kBlue);
  // One degree of latitude is about 110 km, so each side has rows at 50 and 100 km: the southern
  // ones count down from 5000000, the northern ones up from 0.
  for (const char* v : {"4900000", "4950000", "50000", "100000"}) EXPECT_TRUE(blue.contains(v)) << v;
}

TEST_F(Zoned, CornerOutsideTheAreaLeavesTheLimitsOnly) {
  View(40, 8, 42, 10);
  Grad(0);
  EXPECT_TRUE(Labels(kRed).contains("Min"));
  bool limit = false;
  for (const auto& l : Red()) limit = limit || (l.y1 == Py(41) && l.y2 == Py(41));
  EXPECT_TRUE(limit);
  EXPECT_TRUE(Lines(kBlue).empty());
}

TEST_F(Zoned, QuickRedrawOutsideGridModeHasNoGridLines) {
  View(49, 8, 50.5, 10);
  Grad(1);
  EXPECT_TRUE(Lines(kBlue).empty());
}

TEST_F(Zoned, PrinterDrawsAWhiteGridWhiteAndTheBoundariesRed) {
  GridColor = Rgb(255, 255, 255);
  map->windowSurface = false;
  // Only the boundary at 7.5 degrees falls in this view; with two, as between 5 and 12 degrees, no
  // metric lines would be drawn.
  View(49, 6, 50.5, 9);
  Grad(0);
  EXPECT_FALSE(Lines(kRed).empty());
  EXPECT_FALSE(Lines(render::RGBc(255, 255, 255)).empty());
}

// Across a Colombian zone boundary (no whole longitude) both zones get their lines.
TEST_F(Zoned, ColombiaViewAcrossABoundaryHasLinesOnBothSides) {
  Use_Grid(11);
  View(4, -76.6, 5.2, -74.6);
  Grad(0);
  ASSERT_EQ(Red().size(), 1u);
  const int bx = Red()[0].x1;
  int west = 0, east = 0;
  for (const auto& l : Blue()) {
    if (std::max(l.x1, l.x2) <= bx + 1) ++west;
    // Not an else: a piece within a pixel of the boundary counts on both sides, one that clearly
    // crosses it on neither.
    if (std::min(l.x1, l.x2) >= bx - 1) ++east;
  }
  EXPECT_GT(west, 10);
  EXPECT_GT(east, 10);
}

TEST_F(Zoned, GridModeDrawsStraightLinesOnly) {
  Grid_View(49, 8, 50.5, 10);
  Grad(0);
  const auto blue = Blue();
  ASSERT_GE(blue.size(), 6u);
  for (const auto& l : blue) EXPECT_TRUE(l.x1 == l.x2 || l.y1 == l.y2);
  EXPECT_TRUE(Red().empty());
}

}  // namespace
