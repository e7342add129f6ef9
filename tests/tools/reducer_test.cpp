/*
 * Exercises the tracklog reducer both as a plain class and through its dialog: thinning by
 * resolution or distance, making routes, and cutting into pieces. A test adds data, selects
 * points, lets Build_List turn the selection into a list of tracklogs and then calls Run, once as
 * a preview and once to make the new items. Build_List has to come before Run and empties the
 * selection. The results are read from the global arrays by owner, and snapshots of those arrays
 * show that a preview or a refused value changes nothing and that undo brings the old data back.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "core/data.h"
#include "core/program_state.h"
#include "core/undo.h"
#include "fixture.h"
#include "tools/reducer.h"

namespace {

using Positions = std::vector<std::pair<double, double>>;

// Makes n points without randomness, so that a run can be repeated exactly. The straight kind lies
// on the equator, the zigzag one varies its latitude in a pattern of ten points, and any other
// name gives points at or just above latitude 85 with wider longitude steps.
Positions generated(const char* kind, int n) {
  Positions p;
  for (int i = 0; i < n; ++i) {
    const double lon = 0.001 * i;
    if (std::string(kind) == "straight") p.push_back({0, lon});
    else if (std::string(kind) == "zigzag") p.push_back({(i % 2) * 0.0007 + (i % 5) * 0.0002, lon});
    else p.push_back({85 + (i % 3) * 0.0004, 0.01 * i});
  }
  return p;
}

// A copy of the data that edits must leave alone or undo must restore; times, altitudes and
// colours are not part of it.
struct Snapshot {
  std::int32_t points, tracks;
  std::vector<double> lat, lon;
  std::vector<std::int32_t> owner;
  std::vector<QString> names, stops;
};

Snapshot snapshot() {
  Snapshot s{PointCount, TrackCount, {}, {}, {}, {}, {}};
  for (std::int32_t i = 1; i <= PointCount; ++i) {
    s.lat.push_back(PointLat[size_t(i)]);
    s.lon.push_back(PointLon[size_t(i)]);
    s.owner.push_back(PointOwner[size_t(i)]);
  }
  for (std::int32_t t = 1; t <= TrackCount; ++t) s.names.push_back(TrackName[size_t(t)]);
  for (std::int32_t i = Track_Point_Count() + 1; i <= PointCount; ++i)
    s.stops.push_back(RouteStops[size_t(i - Track_Point_Count())].Name);
  return s;
}

// Coordinates are compared exactly, without tolerance, since unchanged or restored data must hold
// the very same values.
bool operator==(const Snapshot& a, const Snapshot& b) {
  return a.points == b.points && a.tracks == b.tracks && a.lat == b.lat && a.lon == b.lon && a.owner == b.owner &&
         a.names == b.names && a.stops == b.stops;
}

// The points of the tracklog or route with the owner.
std::vector<int> pointsOf(std::int32_t owner) {
  std::vector<int> v;
  for (std::int32_t i = 1; i <= PointCount; ++i)
    if (PointOwner[size_t(i)] == owner) v.push_back(i);
  return v;
}

class ReducerTest : public ToolsTest {};

TEST_F(ReducerTest, ShortTracklogsAreSkippedAndPreviewCountsEqualTheResultForEveryMethod) {
  for (const char* kind : {"straight", "zigzag", "polar"}) {
    for (int method = 0; method <= 2; ++method) {
      for (const char* value : {"5", "10", "1"}) {
        SCOPED_TRACE(std::string(kind) + " method " + std::to_string(method) + " value " + value);
        SetUp();
        Add_Track(generated(kind, 5));
        Add_Track(generated(kind, 6));
        Add_Track(generated(kind, 60));
        Add_Route({{1, 1}, {1, 2}});
        // One point in each tracklog, which start at points 1, 6 and 12, and none in the route.
        Select_Points({2, 7, 20});
        TrackReducer r;
        ASSERT_EQ(r.Build_List(), 3);
        EXPECT_EQ(SelectedPointCount, 0);
        // The list is 1-based: entry 0 is unused and the rest are the first points of the three
        // tracklogs.
        EXPECT_EQ(r.First_Points(), (std::vector<std::int32_t>{0, 1, 6, 12}));
        ASSERT_TRUE(r.Run(method, value, false, false));
        // The tracklog of 5 points is skipped as too short. The others count without their first
        // point: 6 - 1 = 5 and 60 - 1 = 59.
        EXPECT_EQ(r.Input_Total(), 5 + 59);
        const std::int64_t previewed = r.Kept_Count();
        const std::int32_t before = PointCount;
        // The third argument makes the items instead of just counting them; the fourth selects the
        // source tracklogs again afterwards.
        ASSERT_TRUE(r.Run(method, value, true, true));
        EXPECT_EQ(r.Kept_Count(), previewed);
        EXPECT_EQ(PointCount - before, previewed);
        // Method 2 makes routes, so the 3 tracklogs stay; the other methods add one new tracklog
        // for each of the two that were long enough.
        EXPECT_EQ(TrackCount, method == 2 ? 3 : 5);
        // The source tracklogs are selected again, from their second points.
        EXPECT_EQ(SelectedPointCount, 5 + 59);
        // The skipped tracklog is not selected again, so the selection starts at 7, the second
        // point of the tracklog that begins at 6.
        EXPECT_EQ(SelectedPoints[1], 7);
        EXPECT_EQ(DataModified, -1);
        EXPECT_EQ(TrackListChanged, -1);
        // Second run from the same list: the skip marks are worked out afresh.
        TrackReducer again = r;
        // The list still fits the data after the first run, because new items go behind the old
        // tracklogs and points 1, 6 and 12 stay where they were.
        ASSERT_TRUE(again.Run(method, value, false, false));
        EXPECT_EQ(again.Input_Total(), 64);
        // The route comes back after the new items and keeps its points.
        EXPECT_EQ(pointsOf(RouteOwnerBase + (method == 2 ? 3 : 1)).size(), 2u);
      }
    }
  }
}

TEST_F(ReducerTest, ResolutionTenOnAStraightTracklogKeepsFirstSecondAndLast) {
  Add_Track(generated("straight", 20));
  Select_Points({5});
  TrackReducer r;
  r.Build_List();
  ASSERT_TRUE(r.Run(TrackReducer::Resolution, "10", true, false));
  // The copy becomes tracklog 2, behind its source.
  const std::vector<int> made = pointsOf(2);
  // All points lie on one line, so nothing between the second and the last adds to the shape, and
  // 20 points shrink to 3.
  ASSERT_EQ(made.size(), 3u);
  EXPECT_EQ(PointLon[size_t(made[0])], PointLon[1]);
  EXPECT_EQ(PointLon[size_t(made[1])], PointLon[2]);
  EXPECT_EQ(PointLon[size_t(made[2])], PointLon[20]);
  EXPECT_EQ(TrackName[2], TrackName[1]);
  EXPECT_EQ(TrackColour[2], TrackColour[1]);
  EXPECT_EQ(SelectedPointCount, 0);
}

TEST_F(ReducerTest, ValuesAreReadAsTypedAndOutOfRangeValuesChangeNothing) {
  struct Case {
    int method;
    const char* value;
    const char* same;  // a value that must give the same result, or nullptr when refused
  } cases[] = {
      {0, "0", "0.1"}, {1, "0", "0.1"}, {0, "-3", "3"}, {1, "abc", "0.1"},
      {0, "11", nullptr}, {1, "10.5", nullptr}, {2, "211", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value));
    SetUp();
    Add_Track(generated("zigzag", 40));
    Select_Points({3});
    TrackReducer r;
    r.Build_List();
    // A valid preview first, so that there is a report which a refused value must leave standing.
    ASSERT_TRUE(r.Run(c.method, "5", false, false));
    const QString earlier = r.Report();
    const Snapshot before = snapshot();
    if (!c.same) {
      // 11 and 10.5 exceed the limit of 10 for methods 0 and 1, and 211 the limit of 210 for
      // method 2. Refusal has to come before anything is written, even though this call asks for
      // the items to be made.
      EXPECT_FALSE(r.Run(c.method, c.value, true, false));
      EXPECT_EQ(r.Report(), earlier);
      EXPECT_TRUE(snapshot() == before);
      EXPECT_EQ(DataModified, 0);
      continue;
    }
    ASSERT_TRUE(r.Run(c.method, c.value, false, false));
    const QString first = r.Report();
    // Comparing reports shows which number was really used: zero and text without a number act as
    // 0.1, and a minus sign is dropped.
    ASSERT_TRUE(r.Run(c.method, c.same, false, false));
    EXPECT_EQ(r.Report(), first);
  }
}

TEST_F(ReducerTest, DistanceIntervalKeepsAPointOnceTheToleranceIsReached) {
  // Along the equator one degree is 111319.49 m; the gaps (m) are far from any tie with the
  // tolerance, mean gap x 10 / value: 2000 m at value 10 for a mean of 200 m.
  const double gaps[] = {150, 1000, 900, 50, 30, 2500, 100, 1850, 80, 40, 300};
  double lon = 0, total = 0;
  Positions p{{0, 0}};
  for (double g : gaps) {
    total += g;
    lon += g / 111319.4908;
    p.push_back({0, lon});
  }
  // Scale so the mean gap is exactly 200 m: every gap x 200 / mean.
  const double scale = 200.0 / (total / std::size(gaps));
  // Scaling the longitudes scales the distances alike, because the track lies on the equator and
  // starts at longitude 0.
  for (auto& q : p) q.second *= scale;
  Add_Track(p);
  Select_Points({2});
  TrackReducer r;
  r.Build_List();
  // The value 1 makes the tolerance 200 m x 10 / 1 = 2000 m.
  ASSERT_TRUE(r.Run(TrackReducer::DistanceInterval, "1", true, false));
  // Tolerance 2000 m on the scaled gaps; the last point is always kept.
  std::vector<int> expected{1};
  double run = 0;
  // Works out the expected points independently. The gaps add up to 7000 m, so the scale is 200 /
  // 636.4 = 0.314. The sum first passes 2000 m at the eighth gap (6580 x 0.314 = 2068), which ends
  // at point 9. The rest stays below, so the last point closes the list: 1, 9 and 12.
  for (size_t i = 0; i < std::size(gaps); ++i) {
    run += gaps[i] * scale;
    if (run >= 2000 || i + 1 == std::size(gaps)) {
      // Gap i runs from point i + 1 to point i + 2, as points count from 1 and gaps from 0.
      expected.push_back(int(i) + 2);
      run = 0;
    }
  }
  const std::vector<int> made = pointsOf(2);
  ASSERT_EQ(made.size(), expected.size());
  for (size_t k = 0; k < made.size(); ++k) EXPECT_EQ(PointLon[size_t(made[k])], PointLon[size_t(expected[k])]) << k;
}

TEST_F(ReducerTest, EqualPointsNearThePoleAreNoDistanceApart) {
  Positions p;
  // Four equal points at longitude 10, then 10.3, 10.6, 10.9 and 11.2. At this latitude rounding
  // in a distance formula could give equal points a small distance or no valid number at all.
  for (int i = 0; i < 8; ++i) p.push_back({84.3, i < 4 ? 10.0 : 10.0 + 0.3 * (i - 3)});
  Add_Track(p);
  Select_Points({2});
  TrackReducer r;
  r.Build_List();
  // With the value 10 the tolerance is the mean gap. Three of the seven gaps are zero, so the mean
  // is 4/7 of a real step and every real step exceeds it.
  ASSERT_TRUE(r.Run(TrackReducer::DistanceInterval, "10", true, false));
  // The repeats of the first point are never kept; every later point is.
  const std::vector<int> made = pointsOf(2);
  ASSERT_EQ(made.size(), 5u);
  EXPECT_EQ(PointLon[size_t(made[1])], PointLon[5]);
}

// A tracklog with fewer segments than the vertex count asked lowers the count for itself and
// for every tracklog treated after it (the list runs from the highest track number down).
TEST_F(ReducerTest, AShortTracklogLowersTheRouteVertexCountForTheTracklogsAfterIt) {
  // Routes of each tracklog alone, run with a count that no tracklog lowers.
  auto routeSizes = [this](std::vector<int> lengths, std::vector<int> selected, const char* value, double* ended = nullptr,
                           bool* lowered = nullptr) {
    SetUp();
    std::vector<int> sel;
    int first = 1;
    for (size_t t = 0; t < lengths.size(); ++t) {
      Add_Track(generated("zigzag", lengths[t]));
      // Selects the second point of the tracklog: for lengths 300 and 20 these are points 2 and
      // 302.
      if (std::find(selected.begin(), selected.end(), int(t) + 1) != selected.end()) sel.push_back(first + 1);
      first += lengths[t];
    }
    Select_Points(sel);
    TrackReducer r;
    r.Build_List();
    // An EXPECT, because googletest's ASSERT macros need a function that returns void and this
    // lambda returns the sizes.
    EXPECT_TRUE(r.Run(TrackReducer::CreateRoute, value, true, false));
    if (ended) *ended = r.Reduction_Value();
    if (lowered) *lowered = r.Value_Lowered();
    std::vector<size_t> sizes;
    for (int k = 1; k <= int(selected.size()); ++k) sizes.push_back(pointsOf(RouteOwnerBase + k).size());
    return sizes;
  };
  // 20 points have 19 segments, so 19 is the highest count that the short tracklog takes without
  // lowering it.
  const size_t short19 = routeSizes({20}, {1}, "19")[0];
  const size_t long19 = routeSizes({300}, {1}, "19")[0];
  const size_t long210 = routeSizes({300}, {1}, "210")[0];
  // The long tracklog must give clearly different routes for 19 and 210, or the cases below could
  // not tell which count was used.
  ASSERT_GT(long210, long19 + 100);
  struct Case {
    const char* what;
    std::vector<int> lengths;
    const char* value;
    std::vector<size_t> routes;  // route 1 comes from the highest track number
    // The count after the run. In the first two cases 210 falls to 19 at the short tracklog,
    // whether it is treated first or last; the order shows in the route sizes alone. Asking for 19
    // ends at 19 as well, but without being lowered.
    double ended;
    bool lowered;
  } cases[] = {
      {"the short tracklog first lowers the count for the long one", {300, 20}, "210", {short19, long19}, 19, true},
      {"the long tracklog first keeps the count asked", {20, 300}, "210", {long210, short19}, 19, true},
      {"a count equal to the segments is kept", {300, 20}, "19", {short19, long19}, 19, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double ended = 0;
    bool lowered = false;
    EXPECT_EQ(routeSizes(c.lengths, {1, 2}, c.value, &ended, &lowered), c.routes);
    EXPECT_EQ(ended, c.ended);
    EXPECT_EQ(lowered, c.lowered);
  }
}

// The lowered count shows in the box, and the next run reads it from there.
TEST_F(ReducerTest, TheLoweredRouteVertexCountShowsInTheBoxForTheNextRun) {
  Add_Track(generated("zigzag", 300));
  Add_Track(generated("zigzag", 20));
  Select_Points({2, 302});
  Reduzir d;
  d.Option1[2]->click();
  d.Combo1->setEditText(QStringLiteral("210"));
  // A preview: it may change the box and the label but must add no points, so 300 + 20 remain.
  d.Command3->click();
  EXPECT_EQ(d.Combo1->currentText(), "19");
  const QString previewed = d.Label1->text();
  EXPECT_EQ(PointCount, 320);
  // Now runs with the 19 from the box. The same label shows that the first preview had already
  // counted with 19 for both tracklogs, the short one being last in the data and thus first in the
  // run.
  d.Command3->click();
  EXPECT_EQ(d.Label1->text(), previewed);
  d.Command1->click();
  EXPECT_EQ(d.Label1->text(), previewed) << "Reduce makes what the preview counted";
  const size_t a = pointsOf(RouteOwnerBase + 1).size(), b = pointsOf(RouteOwnerBase + 2).size();
  // 19 segments have at most 20 vertices.
  EXPECT_LE(a, 20u);
  EXPECT_LE(b, 20u);
  // A count typed again is read as typed: the box, not the reducer, keeps the value.
  SetUp();
  Add_Track(generated("zigzag", 300));
  Select_Points({2});
  Reduzir again;
  again.Option1[2]->click();
  again.Combo1->setEditText(QStringLiteral("210"));
  again.Command3->click();
  // 300 points have 299 segments, more than 210, so nothing lowers the count.
  EXPECT_EQ(again.Combo1->currentText(), "210");
}

TEST_F(ReducerTest, ANewRouteComesFirstAndNamesItsVertexesAfterTheOlderRoutes) {
  Add_Track(generated("zigzag", 30));
  Add_Route({{1, 1}, {1, 2}, {1, 3}});
  Add_Route({{2, 1}, {2, 2}, {2, 3}, {2, 4}});
  const Snapshot before = snapshot();
  // Point 31 belongs to the first route, so the list must hold just the one tracklog.
  Select_Points({4, 31});
  TrackReducer r;
  ASSERT_EQ(r.Build_List(), 1);
  ASSERT_TRUE(r.Run(TrackReducer::CreateRoute, "5", true, true));
  const std::vector<int> made = pointsOf(RouteOwnerBase + 1);
  ASSERT_GE(made.size(), 5u);
  // The 30 tracklog points stay in place and the new route starts right behind them, in front of
  // the older routes.
  EXPECT_EQ(made[0], 31);
  // Vertex numbers go on from the 3 + 4 = 7 stops already there, although the new stops are stored
  // first.
  EXPECT_EQ(RouteStops[1].Name, "V8");
  EXPECT_EQ(RouteStops[2].Name, "V9");
  EXPECT_EQ(RouteStops[2].Comment, "Vertex 9");
  // The number in the name counts routes made, here the third, and so differs from its position,
  // which is the first.
  EXPECT_EQ(RouteStops[1].RouteName, "Route  3");
  EXPECT_EQ(RouteStops[1].Symbol, 46);
  EXPECT_EQ(PointTime[31], 0);
  // Both older routes move up by one owner number and keep their 3 and 4 points.
  EXPECT_EQ(pointsOf(RouteOwnerBase + 2).size(), 3u);
  EXPECT_EQ(pointsOf(RouteOwnerBase + 3).size(), 4u);
  // The older stops move back by the length of the new route, with their order and names
  // unchanged.
  EXPECT_EQ(RouteStops[made.size() + 1].Name, "P1");
  EXPECT_EQ(RouteStops[made.size() + 7].Name, "P7");
  EXPECT_EQ(SelectedPointCount, 29);
  EXPECT_EQ(SelectedPoints[1], 2);
  EXPECT_EQ(SelectedPoints[29], 30);
  Undo_Last_Edit();
  const Snapshot after = snapshot();
  // Compared part by part, so that a failure names the array that undo did not restore.
  EXPECT_EQ(after.points, before.points);
  EXPECT_EQ(after.tracks, before.tracks);
  EXPECT_EQ(after.owner, before.owner);
  EXPECT_EQ(after.lat, before.lat);
  EXPECT_EQ(after.stops, before.stops);
  EXPECT_EQ(after.names, before.names);
}

TEST_F(ReducerTest, CuttingMakesPiecesOfTheLengthFromTheTracklogEnd) {
  struct Case {
    int points;
    std::vector<size_t> pieces;
  } cases[] = {{250, {52, 100, 100}}, {101, {2, 100}}, {100, {100}}, {30, {30}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    SetUp();
    Add_Track(generated("straight", 12));
    Add_Track(generated("zigzag", c.points));
    Add_Track(generated("straight", 7));
    Add_Route({{1, 1}, {1, 2}});
    const Snapshot before = snapshot();
    // Two selected points of the same tracklog must give one entry in the list.
    Select_Points({14, 12 + c.points});
    TrackReducer r;
    ASSERT_EQ(r.Build_List(), 1);
    ASSERT_TRUE(r.Run(TrackReducer::Cut, "100", false, false));
    EXPECT_EQ(r.Cut_Count(), std::int64_t(c.pieces.size()) - 1);
    EXPECT_TRUE(r.Report().endsWith(QStringLiteral("Number of New Created Tracklogs: ") + QString::number(c.pieces.size() - 1)));
    EXPECT_TRUE(snapshot() == before);
    ASSERT_TRUE(r.Run(TrackReducer::Cut, "100", true, false));
    // The cut tracklog is replaced by its pieces, so the count grows by the number of cuts and not
    // by the number of pieces.
    EXPECT_EQ(TrackCount, 3 + std::int32_t(c.pieces.size()) - 1);
    std::int32_t first = 13;
    for (size_t k = 0; k < c.pieces.size(); ++k) {
      // The pieces lie in the order of the track from number 2 on, starting at point 13 behind the
      // 12 points of the first tracklog.
      const std::vector<int> piece = pointsOf(2 + std::int32_t(k));
      ASSERT_EQ(piece.size(), c.pieces[k]) << k;
      EXPECT_EQ(piece.front(), first);
      EXPECT_EQ(TrackName[size_t(2 + k)], "T2");
      if (k > 0) { EXPECT_EQ(PointLat[size_t(first)], PointLat[size_t(first - 1)]); }  // the cut point repeated
      first += std::int32_t(c.pieces[k]);
    }
    // The tracklog behind the cut one moves up to the last number and keeps its points and name.
    EXPECT_EQ(pointsOf(TrackCount).size(), 7u);
    EXPECT_EQ(TrackName[size_t(TrackCount)], "T3");
    EXPECT_EQ(pointsOf(RouteOwnerBase + 1).size(), 2u);
    EXPECT_EQ(RouteStops[1].Name, "P1");
    EXPECT_EQ(SelectedPointCount, 0);
    Undo_Last_Edit();
    EXPECT_TRUE(snapshot() == before);
  }
}

TEST_F(ReducerTest, TheDialogListsTheSelectedTracklogsAndRefusesRoutesOnly) {
  Add_Track(generated("zigzag", 10));
  Add_Route({{1, 1}, {1, 2}});
  // Points 11 and 12 are the route's, so nothing selected can be reduced and the dialog must open
  // with its controls off.
  Select_Points({11, 12});
  {
    Reduzir d;
    EXPECT_EQ(d.windowTitle(), "Tracklog Reducer");
    EXPECT_TRUE(d.Label1->text().contains("No Tracklogs selected!"));
    EXPECT_FALSE(d.Command1->isEnabled());
    EXPECT_FALSE(d.Frame1->isEnabled());
  }
  Select_Points({4});
  Reduzir d;
  d.show();
  EXPECT_EQ(d.Label1->text(), "Tracklog Reducer\n\nSelected Tracklogs : 1");
  EXPECT_EQ(d.Combo1->currentText(), "5");
  // The list of values belongs to the method: 11 entries at first and 12 for making a route, each
  // with its own default.
  EXPECT_EQ(d.Combo1->count(), 11);
  d.Option1[3]->click();
  EXPECT_EQ(d.Combo1->currentText(), "100");
  EXPECT_FALSE(d.Check1->isEnabled());
  d.Option1[2]->click();
  EXPECT_EQ(d.Combo1->currentText(), "30");
  EXPECT_EQ(d.Combo1->count(), 12);
  d.Command3->click();
  EXPECT_TRUE(d.Label1->text().startsWith("Selected Tracklogs : 1\nTotal Selected Points : 9\nTotal Routepoints After Reduction :"));
  // The preview leaves the 10 tracklog and 2 route points; the button below then adds the new
  // route's points and accepts the dialog.
  EXPECT_EQ(PointCount, 12);
  d.Command1->click();
  EXPECT_GT(PointCount, 12);
  EXPECT_EQ(d.result(), QDialog::Accepted);
}

}  // namespace
