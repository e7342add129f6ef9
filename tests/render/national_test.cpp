/*
 * Draws national map grids over chosen views and checks the recorded lines and labels, which are
 * told apart by colour. Red carries the 100 km squares, the area limits and the user grid's zero
 * lines; blue carries the metric grid. A test picks the datum and grid, sets a view and then calls
 * Grad, where 0 is a full redraw and 1 a quick one. Px and Py turn degrees into pixels of the
 * current view, so they belong after the View call they refer to.
 */
#include "grid_fixture.h"

#include <QProcess>
#include <set>

namespace {

class National : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    Use_Datum(153);  // OSGB 36 on the Airy ellipsoid
    Use_Grid(5);
  }
  // Red and Blue keep what can be seen in the view, while the tests use Lines directly to show
  // that nothing at all was drawn in a colour.
  std::vector<DrawnLine> Red() const { return Visible(Lines(kRed)); }
  std::vector<DrawnLine> Blue() const { return Visible(Lines(kBlue)); }
};

TEST_F(National, BritishViewInsideOneSquareGetsTheMetricGridOnly) {
  View(51.45, -0.2, 51.55, 0.0);
  Grad(0);
  EXPECT_TRUE(Lines(kRed).empty());
  EXPECT_GT(Blue().size(), 15u);
  const QStringList labels = Labels(kBlue);
  ASSERT_FALSE(labels.isEmpty());
  for (const QString& l : labels) {
    EXPECT_GE(l.toInt(), 0) << l.toStdString();
    // Labels count from the corner of the square, so they stay below 100 km. The northing that
    // grid 12 labels 180000 further down reads 80000 here, and the easting 530000 reads 30000.
    EXPECT_LT(l.toInt(), 100000) << l.toStdString();  // inside the square
  }
  EXPECT_TRUE(labels.contains("80000")) << labels.join(' ').toStdString();
  EXPECT_TRUE(labels.contains("30000"));
}

TEST_F(National, BritishViewAcrossSquaresShowsTheSquaresOnAFullRedrawOnly) {
  View(51.3, -0.8, 52.0, 0.6);
  Grad(0);
  EXPECT_TRUE(Lines(kBlue).empty());
  EXPECT_GE(Red().size(), 4u);
  EXPECT_TRUE(Labels(kRed).isEmpty());  // no area limit lies in the view
  // The view is set again so that the quick redraw is judged by its own lines, not by those of the
  // full one.
  View(51.3, -0.8, 52.0, 0.6);
  Grad(1);
  EXPECT_TRUE(Lines(kRed).empty());
  EXPECT_TRUE(Lines(kBlue).empty());
}

// The corners of the 100 km squares lie where PROJ puts them.
TEST_F(National, SquareCornersAgreeWithCs2cs) {
  View(51.0, -2.0, 53.0, 1.0);
  Grad(0);
  std::set<std::pair<int, int>> ends;
  for (const auto& l : Lines(kRed)) {
    // Both ends go in, since a corner may be where a line starts or where it stops.
    ends.insert({l.x1, l.y1});
    ends.insert({l.x2, l.y2});
  }
  // Easting 400000 is the central meridian, so the first corner lies at longitude -2, right on the
  // view's west edge.
  const std::pair<double, double> corners[] = {{400000, 200000}, {500000, 200000}, {500000, 300000}, {600000, 300000}};
  for (const auto& [e, n] : corners) {
    QProcess p;
    // Source and target use the same ellipsoid, so this only undoes the projection and shifts no
    // datum. The cs2cs program has to be installed for the test to pass.
    p.start(QStringLiteral("cs2cs"), {"-f", "%.9f", "+proj=tmerc", "+lat_0=49", "+lon_0=-2", "+k=0.9996012717",
                                      "+x_0=400000", "+y_0=-100000", "+ellps=airy", "+to", "+proj=longlat",
                                      "+ellps=airy"});
    ASSERT_TRUE(p.waitForStarted(-1));
    p.write(QStringLiteral("%1 %2\n").arg(e, 0, 'f', 3).arg(n, 0, 'f', 3).toLatin1());
    // Closing the input tells cs2cs that no more points follow; otherwise it would go on waiting
    // and the unlimited wait below would not return.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(-1));
    const QStringList f = QString::fromLatin1(p.readAllStandardOutput()).simplified().split(' ');
    ASSERT_GE(f.size(), 2);
    // The output gives longitude before latitude, so the first field goes to x.
    const int x = int(std::lround(rec->toPixelX(f[0].toDouble()))), y = int(std::lround(rec->toPixelY(f[1].toDouble())));
    bool found = false;
    // One pixel either way is allowed for rounding.
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) found = found || ends.count({x + dx, y + dy});
    EXPECT_TRUE(found) << e << " " << n << " at " << x << "," << y;
  }
}

TEST_F(National, BritishUniformGridHasOneZoneAndItsEastLimit) {
  Use_Grid(12);
  View(51.45, -0.2, 51.55, 0.0);
  Grad(0);
  EXPECT_GT(Blue().size(), 15u);
  EXPECT_TRUE(Labels(kBlue).contains("180000")) << Labels(kBlue).join(' ').toStdString();
  // This view reaches over the area's east limit at 4 degrees. The limit then replaces the metric
  // grid.
  View(51, 2, 53, 5);
  Grad(0);
  EXPECT_EQ(Labels(kRed), QStringList{"Max"});
  ASSERT_EQ(Red().size(), 1u);
  EXPECT_EQ(Red()[0].x1, Px(4));
  EXPECT_TRUE(Lines(kBlue).empty());
}

TEST_F(National, UserGridBeyondItsAreaShowsTheWestLimitAndItsZeroLines) {
  Use_Datum(217);
  UserGridOrigin = 10;
  UserGridOriginY = 45;
  qlrlib::LoadUserGridVars(0, 10);
  Use_Grid(1);
  View(40, -10, 50, 20);
  Grad(0);
  EXPECT_EQ(Labels(kRed), (QStringList{"Min", "0", "0"}));
  std::set<int> xs, ys;
  // Upright lines are filed by x and the others by y. Being sets, they hold a position once even
  // if several lines share it.
  for (const auto& l : Red()) (l.x1 == l.x2 ? xs : ys).insert(l.x1 == l.x2 ? l.x1 : l.y1);
  EXPECT_EQ(xs, (std::set<int>{Px(-8), Px(10)}));
  EXPECT_EQ(ys, (std::set<int>{Py(45)}));
  EXPECT_TRUE(Lines(kBlue).empty());
}

TEST_F(National, IrishViewBeyondFiftySixShowsTheNorthLimitOverTheSquares) {
  Use_Datum(90);
  Use_Grid(6);
  View(54, -8, 57, -5);
  Grad(0);
  EXPECT_EQ(Labels(kRed), QStringList{"Max"});
  bool limit = false;
  // Pixel y grows downwards, so a line south of the limit at 56 degrees has a y of at least
  // Py(56).
  for (const auto& l : Red()) {
    if (l.y1 == Py(56) && l.y2 == Py(56)) limit = true;
    // The squares stay inside the area.
    EXPECT_GE(std::min(l.y1, l.y2), Py(56)) << l.x1 << "," << l.y1 << " " << l.x2 << "," << l.y2;
  }
  EXPECT_TRUE(limit);
  EXPECT_GT(Red().size(), 4u);
}

TEST_F(National, TurnedViewPrintsColumnLabelsNearTheScreensBottom) {
  ViewRotated = 1;
  View(51.45, -0.2, 51.55, 0.0);
  Grad(0);
  int columns = 0;
  for (const auto& t : Texts(kBlue))
    if (t.text.toInt() < 50000) {  // eastings 23 to 37 km into the square
      ++columns;
      // Turned by 180 degrees, the map's north edge is at the bottom of the screen. The labels sit
      // a sixteenth of the view's height from it, at latitude 51.54375. Northings here are above
      // 50000, which keeps the row labels out of the count.
      EXPECT_NEAR(t.y, Py(51.55 - 0.1 / 16), 1);
    }
  EXPECT_GE(columns, 3);
}

TEST_F(National, GridModeDrawsStraightLinesWithLabels) {
  Use_Grid(12);
  Grid_View(51.45, -0.2, 51.55, 0.0);
  // In grid mode a quick redraw draws the metric grid too, unlike in the ordinary view.
  Grad(1);
  const auto blue = Blue();
  ASSERT_GE(blue.size(), 4u);
  for (const auto& l : blue) EXPECT_TRUE(l.x1 == l.x2 || l.y1 == l.y2);
  EXPECT_TRUE(Labels(kBlue).contains("530000")) << Labels(kBlue).join(' ').toStdString();
}

}  // namespace

namespace {

// Each single-zone grid: a view inside its area gets the metric grid alone, a view across
// its west limit gets the limit "Min" instead.
TEST_F(National, EverySingleZoneGridInsideAndAcrossItsWestLimit) {
  struct Case {
    int grid, datum;
    double south, west, north, east;  // inside the area
    double limitWest, limitSouth;
  } cases[] = {
      {2, 72, -41.4, 174.6, -41.2, 174.9, 155, -60},  {3, 224, 46.9, 7.3, 47.1, 7.6, 2, 45.5},
      {4, 258, 59.2, 17.9, 59.5, 18.3, 3, 54},         {8, 288, 60.1, 24.8, 60.3, 25.1, 19.5, 58},
      {13, 217, 24.9, 121.4, 25.1, 121.6, 111, 14},    {14, 220, 52.3, 4.8, 52.4, 5.0, 1, 48},
      {12, 153, 51.45, -0.2, 51.55, 0.0, -11, 49},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grid);
    Use_Datum(c.datum);
    Use_Grid(c.grid);
    View(c.south, c.west, c.north, c.east);
    Grad(0);
    EXPECT_GT(Blue().size(), 8u);
    EXPECT_FALSE(Labels(kBlue).isEmpty());
    EXPECT_TRUE(Lines(kRed).empty());
    // Two degrees above the south limit keeps that limit out of the view. For grid 2 the view
    // spans latitudes -58 to -57 and longitudes 154 to 156, with the west limit at 155 down the
    // middle.
    const double lat = c.limitSouth + 2;
    View(lat, c.limitWest - 1, lat + 1, c.limitWest + 1);
    Grad(0);
    EXPECT_TRUE(Lines(kBlue).empty());
    EXPECT_EQ(Labels(kRed), QStringList{"Min"});
    ASSERT_EQ(Red().size(), 1u);
    EXPECT_EQ(Red()[0].x1, Px(c.limitWest));
  }
}

}  // namespace
