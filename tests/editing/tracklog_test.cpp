// The union of tracklogs, crossings put in as vertices (and the profile tracklog), and the
// homogenizing of spacing, on real data arrays; ogrinfo's SQLite dialect checks crossings.

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>

#include "core/data.h"
#include "core/program_state.h"
#include "core/undo.h"
#include "core/variables.h"
#include "editing/tracklog_commands.h"
#include "fixture.h"

namespace {

using Line = std::vector<std::pair<double, double>>;

// The commands under test work on global arrays and settings, so the ellipsoid (the WGS 84
// figures) and the union options are set again before each test.
class TracklogTest : public EditingTest {
 protected:
  void SetUp() override {
    EditingTest::SetUp();
    SemiMajorAxis = 6378137;
    InverseFlattening = 298.257223563;
    TrackUnionMaxDistance = 10;
    TrackUnionFlags = 0;
  }
  // A selected point stands for the segment that ends at it, so a tracklog's first point is left
  // out and a one-point tracklog adds nothing. With two points, one point and two points, the
  // selection is 2 and 5. The test is on the owner alone, so a route's second point is selected
  // too.
  void SelectAll() {
    // SelectedPoints is filled from slot 1, like the other arrays here.
    SelectedPointCount = 0;
    for (std::int32_t p = 2; p <= PointCount; ++p)
      if (PointOwner[size_t(p)] == PointOwner[size_t(p - 1)]) SelectedPoints[size_t(++SelectedPointCount)] = p;
  }
  // Positions of tracklog t as (lat, lon) pairs.
  static Line Track(std::int32_t t) {
    Line l;
    // The whole array is searched for owner t, so the points come out in stored order and a
    // missing tracklog gives an empty line.
    for (std::int32_t p = 1; p <= PointCount; ++p)
      if (PointOwner[size_t(p)] == t) l.push_back({PointLat[size_t(p)], PointLon[size_t(p)]});
    return l;
  }
};

// Each case builds its tracklogs anew with a route behind them, unites them, and compares
// positions exactly: a shared end must appear once, and the route must come through untouched.
TEST_F(TracklogTest, UnionJoinsChainsEndToEnd) {
  struct Case {
    const char* what;
    std::vector<Line> tracks;
    std::uint8_t flags;
    std::vector<Line> expected;  // the tracklogs after the union, in order
  };
  const Line a{{0, 0}, {0, 1}}, b{{0, 1}, {0, 2}}, bReversed{{0, 2}, {0, 1}}, c{{0, 2}, {0, 3}}, far{{5, 5}, {5, 6}};
  // United tracklogs come after those left alone, which is why the one-point tracklog moves from
  // second to first. In "A-B-C" the list begins with c, and the result runs from c's free end at
  // longitude 3 back to 0.
  const std::vector<Case> cases = {
      {"A then B", {a, b}, 0, {{{0, 0}, {0, 1}, {0, 2}}}},
      {"last meets last", {a, bReversed}, 0, {{{0, 0}, {0, 1}, {0, 2}}}},
      {"A-B-C", {c, a, b}, 0, {{{0, 3}, {0, 2}, {0, 1}, {0, 0}}}},
      {"ring cut once", {{{0, 0}, {0, 1}}, {{0, 1}, {1, 1}}, {{1, 1}, {0, 0}}}, 0, {{{0, 0}, {0, 1}, {1, 1}, {0, 0}}}},
      {"names must agree", {a, b}, 1, {a, b}},
      {"a free tracklog stays", {far, a, b}, 0, {far, {{0, 0}, {0, 1}, {0, 2}}}},
      {"a one-point tracklog stays out", {a, {{0, 1}}, b}, 0, {{{0, 1}}, {{0, 0}, {0, 1}, {0, 2}}}},
  };
  for (const Case& k : cases) {
    WaypointCount = PointCount = TrackCount = 0;
    for (const Line& l : k.tracks) Add_Track(l);
    // All tracklogs but the first keep the name Add_Track gave them, so with bit 1 set the name
    // comparison fails and a and b stay apart although their ends meet.
    if (k.flags & 1) TrackName[1] = "other";
    Add_Route({{9, 9}, {9, 8}});
    RouteStops[1] = {"R", "S1", "", 1, 2};
    RouteStops[2] = {"R", "S2", "", 3, 4};
    TrackUnionFlags = k.flags;
    SelectAll();
    const bool united = Unite_Tracks();
    // A union is reported just when the number of tracklogs falls: "names must agree" goes in with
    // 2 and comes out with 2, so false is expected.
    EXPECT_EQ(united, k.expected.size() != k.tracks.size()) << k.what;
    ASSERT_EQ(TrackCount, std::int32_t(k.expected.size())) << k.what;
    for (std::int32_t t = 1; t <= TrackCount; ++t) EXPECT_EQ(Track(t), k.expected[size_t(t - 1)]) << k.what << " " << t;
    EXPECT_EQ(PointOwner[size_t(PointCount)], 2500001) << "routes stay last: " << k.what;
    EXPECT_EQ(RouteStops[2].Name, "S2") << k.what;
    EXPECT_EQ(PointLat[size_t(PointCount)], 9) << k.what;
  }
  // The last case started with three tracklogs and ended with two, so one undo has to bring back
  // 3.
  Undo_Last_Edit();
  EXPECT_EQ(TrackCount, 3);
}

TEST_F(TracklogTest, BandsOfManyEndsUniteOnlyTheSelectedAndTheirOwn) {
  // 1600 pairs meeting end to end; an unselected tracklog touches each tenth pair.
  const int pairs = 1600;
  // Pair i covers 0.002 degree from i * 0.01, which leaves 0.008 degree to the next pair, too far
  // for neighbours to unite.
  for (int i = 0; i < pairs; ++i) {
    const double x = i * 0.01;
    Add_Track({{0, x}, {0, x + 0.001}});
    Add_Track({{0, x + 0.001}, {0, x + 0.002}});
  }
  SelectAll();
  // The count is kept and written back after the additions, so the selection covers the pairs and
  // nothing else.
  std::int32_t selected = SelectedPointCount;
  for (int i = 0; i < pairs; i += 10) Add_Track({{0, i * 0.01 + 0.002}, {1, i * 0.01 + 0.002}});
  SelectedPointCount = selected;
  ASSERT_TRUE(Unite_Tracks());
  EXPECT_EQ(window.longRuns, 1) << "above 3000 ends the union runs in bands";
  // 1600 united pairs and 160 unselected tracklogs make 1760; the unselected ones come first, so
  // the pairs start at 161.
  ASSERT_EQ(TrackCount, pairs + pairs / 10);
  // The unselected ones keep their place and their points; each pair became one of three points.
  EXPECT_EQ(Track(1), (Line{{0, 0.002}, {1, 0.002}}));
  for (std::int32_t t = pairs / 10 + 1; t <= TrackCount; ++t) ASSERT_EQ(Track(t).size(), 3u) << t;
  EXPECT_EQ(Track(TrackCount), (Line{{0, (pairs - 1) * 0.01}, {0, (pairs - 1) * 0.01 + 0.001}, {0, (pairs - 1) * 0.01 + 0.002}}));
}

// Crossings by ogrinfo's SQLite dialect, as (x, y).
std::vector<std::pair<double, double>> ogrCrossings(const QString& a, const QString& b) {
  QTemporaryDir dir;
  QFile f(dir.filePath("one.csv"));
  f.open(QIODevice::WriteOnly);
  // ogrinfo needs a data source to run SQL on; a table of one row makes the SELECT give its result
  // once.
  f.write("id,n\n1,2\n");
  f.close();
  const QString g = QString("ST_Intersection(GeomFromText('%1'), GeomFromText('%2'))").arg(a, b);
  QProcess p;
  p.start("ogrinfo", {"-q", "-dialect", "SQLite", "-sql",
                      QString("SELECT ST_X(ST_GeometryN(%1, 1)) AS x1, ST_Y(ST_GeometryN(%1, 1)) AS y1, "
                              "ST_X(ST_GeometryN(%1, 2)) AS x2, ST_Y(ST_GeometryN(%1, 2)) AS y2 FROM one")
                          .arg(g),
                      f.fileName()});
  p.waitForFinished(-1);
  std::map<QString, double> v;
  for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
    const QString l = QString::fromUtf8(line).trimmed();
    // A line such as "x1 (Real) = 0.25" is stored as 0.25 under x1. A name that is never printed
    // reads as 0 below.
    if (l.contains("(Real) =")) v[l.section(' ', 0, 0)] = l.section("= ", 1).toDouble();
  }
  return {{v["x1"], v["y1"]}, {v["x2"], v["y2"]}};
}

// The crossing tracklogs are added in the opposite order to their crossings, so a result in
// storage order instead of order along the segment would fail.
TEST_F(TracklogTest, FragmentPutsCrossingsInOrderAndLeavesRealAltitudes) {
  Add_Track({{0.1, 0.0}, {0.37, 1.0}});  // the selected segment
  PointAltitude[1] = 50, PointAltitude[2] = 80;
  Add_Track({{-1, 0.7}, {1, 0.75}});     // crosses second along the segment
  Add_Track({{-1, 0.2}, {1, 0.3}});      // crosses first
  Add_Track({{0.1, 0.0}, {-1, -1}});     // meets it at its first vertex only
  // It also lies on the segment's own line: its slope is 0.27 and it passes latitude 0.1 at
  // longitude 0. The two overlap with no single crossing, and no vertex may come of it.
  Add_Track({{0.37 + 0.27, 2.0}, {0.1 - 0.27, -1.0}});  // parallel
  Add_Route({{-1, 0.5}, {1, 0.5}});      // routes are never crossed
  SelectedPointCount = 1, SelectedPoints[1] = 2;
  Fragment_Tracks(false);
  ASSERT_EQ(Track(1).size(), 4u);
  EXPECT_EQ(SelectedPointCount, 3) << "the new vertices and the segment's former end";
  EXPECT_EQ(SelectedPoints[1], 2);
  EXPECT_EQ(SelectedPoints[3], 4);
  EXPECT_EQ(PointAltitude[2], 50.f) << "new vertices take the segment start's altitude";
  EXPECT_EQ(PointAltitude[4], 80.f) << "the end vertex keeps its own";
  EXPECT_EQ(PointTime[2], 0);
  EXPECT_EQ(DataModified, -1);
  // The skip stands after the checks that need no tool, so those run everywhere.
  if (QStandardPaths::findExecutable("ogrinfo").isEmpty()) GTEST_SKIP() << "ogrinfo is needed";
  // WKT takes x before y, so (lat, lon) pairs are written here as longitude, latitude. The
  // crossings lie near (0.2585, 0.1698) and (0.7324, 0.2978), and are compared by position in the
  // list.
  const auto ogr = ogrCrossings("LINESTRING(0.0 0.1, 1.0 0.37)", "MULTILINESTRING((0.2 -1, 0.3 1), (0.7 -1, 0.75 1))");
  for (int k = 0; k < 2; ++k) {
    EXPECT_NEAR(PointLon[size_t(2 + k)], ogr[size_t(k)].first, 1e-9) << k;
    EXPECT_NEAR(PointLat[size_t(2 + k)], ogr[size_t(k)].second, 1e-9) << k;
  }
}

TEST_F(TracklogTest, ProfileAcrossContoursAndNothingToCross) {
  Add_Track({{0, 0}, {0, 3}});
  for (int c = 0; c < 3; ++c) {
    Add_Track({{-1, 0.5 + c}, {1, 0.5 + c}});
    // The last two points are those of the contour just added; the contours get 100, 110 and 120.
    PointAltitude[size_t(PointCount - 1)] = PointAltitude[size_t(PointCount)] = float(100 + 10 * c);
  }
  SelectedPointCount = 1, SelectedPoints[1] = 2;
  Create_Profile_Track();
  ASSERT_EQ(Track(1).size(), 5u);
  const std::vector<float> altitudes(PointAltitude.begin() + 1, PointAltitude.begin() + 6);
  // Each crossing takes its contour's altitude, and the two ends, which lie on no contour, take
  // that of the nearest crossing: 100 and 120.
  EXPECT_EQ(altitudes, (std::vector<float>{100, 100, 110, 120, 120}));

  // The second half has two tracklogs that never meet, so no vertex is added and the selection
  // must survive.
  WaypointCount = PointCount = TrackCount = 0;
  Add_Track({{0, 0}, {0, 1}});
  Add_Track({{5, 5}, {5, 6}});
  SelectedPointCount = 1, SelectedPoints[1] = 2;
  Create_Profile_Track();
  EXPECT_EQ(PointCount, 4);
  EXPECT_EQ(SelectedPointCount, 1) << "the profile still knows its tracklog";
}

TEST_F(TracklogTest, HomogenizeCutsTheLongSegmentsOfATracklog) {
  // Class 0 steps of 0.01 degree, one step of 0.25 degree (class 3: 0.25 / 0.0769).
  Add_Track({{0, 0}, {0, 0.01}, {0, 0.02}, {0, 0.27}, {0, 0.28}});
  PointTime[3] = 500;
  Add_Track({{1, 0}, {1, 0.01}});
  Add_Route({{2, 0}, {2, 1}});
  SelectedPointCount = 2, SelectedPoints[1] = 2, SelectedPoints[2] = 7;
  Track_Homogenize();
  const Line t = Track(1);
  ASSERT_EQ(t.size(), 8u);
  // The step of 0.25 is cut into four parts of 0.0625, one more than its class, giving 0.02 +
  // 0.0625 = 0.0825, then 0.145 and 0.2075. Three new points make 5 into 8.
  EXPECT_NEAR(t[3].second, 0.0825, 1e-12);
  EXPECT_NEAR(t[4].second, 0.145, 1e-12);
  EXPECT_NEAR(t[5].second, 0.2075, 1e-12);
  EXPECT_EQ(PointTime[4], 500) << "new points take the time of the segment's start";
  EXPECT_EQ(Track(2).size(), 2u);
  EXPECT_EQ(PointOwner[size_t(PointCount)], 2500001);
  // Eight points have seven segments, with one selected point for each.
  EXPECT_EQ(SelectedPointCount, 7) << "the homogenized tracklog ends up selected";
}

}  // namespace
