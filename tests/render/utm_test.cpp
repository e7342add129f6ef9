#include "grid_fixture.h"

#include <QProcess>
#include <algorithm>
#include <set>

namespace {

class Utm : public GridTest {
 protected:
  std::vector<DrawnLine> Red() const { return Visible(Lines(kRed)); }
  std::vector<DrawnLine> Blue() const { return Visible(Lines(kBlue)); }
  bool Red_Meridian_At(double lon, double fromLat, double toLat) const {
    for (const auto& l : Lines(kRed))
      if (l.x1 == Px(lon) && l.x2 == Px(lon) && std::min(l.y1, l.y2) == Py(toLat) && std::max(l.y1, l.y2) == Py(fromLat))
        return true;
    return false;
  }
};

TEST_F(Utm, NorwaySegmentAtThreeDegreesLeavesOutTheMetricGrid) {
  View(58, 2, 62, 5);
  Grad(0);
  EXPECT_TRUE(Red_Meridian_At(3, 58, 62));
  EXPECT_EQ(Red().size(), 1u);
  EXPECT_EQ(Labels(kRed), QStringList{"31"});
  // At the bottom, above the edge by the offset.
  EXPECT_GT(Texts(kRed)[0].y, H - 25);
  EXPECT_TRUE(Lines(kBlue).empty());
  EXPECT_TRUE(Texts(kBlue).empty());
}

TEST_F(Utm, NorwayViewAcrossTwoZonesDrawsTheOuterBoundariesOnly) {
  View(58, 0, 62, 12.5);
  Grad(0);
  EXPECT_TRUE(Red_Meridian_At(3, 58, 62));
  EXPECT_TRUE(Red_Meridian_At(0, 58, 62));
  EXPECT_TRUE(Red_Meridian_At(12, 58, 62));
  for (const auto& l : Red()) EXPECT_NE(l.x1, Px(6)) << "the boundary at 6 degrees starts south of the view";
  EXPECT_EQ(Labels(kRed), (QStringList{"31", "31", "32"}));
  EXPECT_TRUE(Lines(kBlue).empty());
}

TEST_F(Utm, ViewSplitAtAZoneBoundaryHasEachZonesLinesUpToIt) {
  View(40, 4, 44, 8);
  Grad(0);
  EXPECT_TRUE(Red_Meridian_At(6, 40, 44));
  EXPECT_EQ(Labels(kRed), QStringList{"31"});
  const auto blue = Blue();
  ASSERT_GT(blue.size(), 20u);
  const int bx = Px(6);
  int west = 0, east = 0;
  for (const auto& l : blue) {
    // No piece crosses the boundary.
    EXPECT_FALSE(std::min(l.x1, l.x2) < bx - 1 && std::max(l.x1, l.x2) > bx + 1) << l.x1 << " " << l.x2;
    (std::max(l.x1, l.x2) <= bx + 1 ? west : east)++;
  }
  EXPECT_GT(west, 10);
  EXPECT_GT(east, 10);
  // Row labels at the left edge, column labels in both zones at a sixteenth of the height.
  const QStringList labels = Labels(kBlue);
  EXPECT_TRUE(labels.contains("4450000")) << labels.join(' ').toStdString();
  EXPECT_TRUE(labels.contains("700000"));  // zone 31, west of the boundary
  EXPECT_TRUE(labels.contains("300000"));  // zone 32, east of it
}

TEST_F(Utm, SvalbardViewInOneZoneGetsTheGrid) {
  View(74, 10, 78, 20);
  Grad(0);
  // The boundaries at 12 and 18 stop at 72, below the view; 9 and 21 lie outside it.
  EXPECT_TRUE(Red().empty());
  EXPECT_TRUE(Labels(kRed).isEmpty());
  EXPECT_GT(Blue().size(), 20u);
  EXPECT_FALSE(Labels(kBlue).isEmpty());
}

TEST_F(Utm, ViewAcrossTheEquatorHasStraightRowsInTwoNumberings) {
  View(-1, 8, 5, 11, 600, 1200);
  Grad(0);
  int straight = 0;
  for (const auto& l : Blue())
    if (l.y1 == l.y2 && std::min(l.x1, l.x2) <= 0 && std::max(l.x1, l.x2) >= W) ++straight;
  EXPECT_GE(straight, 5);
  const QStringList labels = Labels(kBlue);
  EXPECT_TRUE(labels.contains("9900000")) << labels.join(' ').toStdString();
  EXPECT_TRUE(labels.contains("100000"));
  // Columns run on across the equator.
  int north = 0, south = 0;
  for (const auto& l : Blue())
    if (std::abs(l.y1 - l.y2) > std::abs(l.x1 - l.x2)) {
      if (std::max(l.y1, l.y2) <= Py(0) + 1) ++north;
      if (std::min(l.y1, l.y2) >= Py(0) - 1) ++south;
    }
  EXPECT_GT(north, 4);
  EXPECT_GT(south, 1);
}

// A view whose north edge lies beyond the band line at 8 degrees counts as crossing the
// equator as well: rows and columns are drawn on both sides, not only column labels.
TEST_F(Utm, ViewFromFiveSouthToTenNorthStillGetsRowsAndColumns) {
  View(-5, 7.5, 10, 10.5, 300, 1500);
  Grad(0);
  int rows = 0, columns = 0;
  for (const auto& l : Blue()) {
    if (l.y1 == l.y2 && std::min(l.x1, l.x2) <= 0 && std::max(l.x1, l.x2) >= W) ++rows;
    if (std::abs(l.y1 - l.y2) > std::abs(l.x1 - l.x2)) ++columns;
  }
  EXPECT_GE(rows, 5);
  EXPECT_GE(columns, 10);
  // Column pieces reach from the south edge to the north edge.
  int top = H, bottom = 0;
  for (const auto& l : Blue())
    if (std::abs(l.y1 - l.y2) > std::abs(l.x1 - l.x2)) {
      top = std::min({top, l.y1, l.y2});
      bottom = std::max({bottom, l.y1, l.y2});
    }
  EXPECT_LE(top, 1);
  EXPECT_GE(bottom, H - 1);
}

TEST_F(Utm, TurnedViewPutsZoneNumbersAtTheScreensBottomAndBandsAtItsLeft) {
  ViewRotated = 1;
  View(46, 3, 50, 13);
  Grad(0);
  // Boundaries at 6 (its label never printed in the turned view) and 12.
  const auto red = Texts(kRed);
  QStringList zones, bands;
  for (const auto& t : red) (t.text[0].isDigit() ? zones : bands) << t.text;
  EXPECT_EQ(zones, QStringList{"32"});
  EXPECT_EQ(bands, QStringList{"U"});
  for (const auto& t : red) {
    if (t.text[0].isDigit()) {
      EXPECT_GT(t.y, H - 25);
      EXPECT_EQ(t.x, Px(12));
    } else {
      EXPECT_LT(t.x, 5);
    }
  }
}

TEST_F(Utm, QuickRedrawsLeaveTheMetricGridOutOutsideGridModeAndAcrossZones) {
  View(40, 4, 44, 8);
  Grad(1);
  EXPECT_TRUE(Lines(kBlue).empty());
  EXPECT_FALSE(Lines(kRed).empty());
  Grid_View(40, 4, 44, 8);
  Grad(1);
  EXPECT_TRUE(Lines(kBlue).empty());
  // One zone in grid mode: straight lines, also on a quick redraw; the degree lines fall
  // outside the visible area.
  Grid_View(45, 7, 47, 10);
  Grad(1);
  const auto blue = Blue();
  ASSERT_GT(blue.size(), 8u);
  for (const auto& l : blue) EXPECT_TRUE(l.x1 == l.x2 || l.y1 == l.y2);
  EXPECT_TRUE(Red().empty());
  const QStringList labels = Labels(kBlue);
  EXPECT_TRUE(labels.contains("5000000")) << labels.join(' ').toStdString();
  EXPECT_TRUE(labels.contains("500000"));
}

// Grid lines lie where PROJ puts the crossings of whole grid values.
TEST_F(Utm, CrossingsAgreeWithCs2cs) {
  View(40, 4, 44, 8);
  Grad(0);
  std::set<std::pair<int, int>> ends;
  for (const auto& l : Lines(kBlue)) {
    ends.insert({l.x1, l.y1});
    ends.insert({l.x2, l.y2});
  }
  struct Crossing { int zone; double e, n; };
  const Crossing crossings[] = {{31, 650000, 4450000}, {31, 700000, 4600000}, {31, 600000, 4500000},
                                {32, 300000, 4450000}, {32, 350000, 4600000}, {32, 400000, 4800000}};
  for (const Crossing& c : crossings) {
    QProcess p;
    p.start(QStringLiteral("cs2cs"), {"-f", "%.9f", "+proj=utm", QStringLiteral("+zone=%1").arg(c.zone), "+datum=WGS84",
                                      "+to", "+proj=longlat", "+datum=WGS84"});
    ASSERT_TRUE(p.waitForStarted(-1));
    p.write(QStringLiteral("%1 %2\n").arg(c.e, 0, 'f', 3).arg(c.n, 0, 'f', 3).toLatin1());
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(-1));
    const QStringList f = QString::fromLatin1(p.readAllStandardOutput()).simplified().split(' ');
    ASSERT_GE(f.size(), 2);
    const double lon = f[0].toDouble(), lat = f[1].toDouble();
    const int x = int(std::lround(rec->toPixelX(lon))), y = int(std::lround(rec->toPixelY(lat)));
    bool found = false;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) found = found || ends.count({x + dx, y + dy});
    EXPECT_TRUE(found) << c.zone << " " << c.e << " " << c.n << " at " << x << "," << y;
  }
}

}  // namespace
