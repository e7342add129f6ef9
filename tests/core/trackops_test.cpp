// Track and point operations on a small store of tracks and routes; every operation is
// followed by the store's invariant check.

#include "core/geodesic.h"
#include "core/gridzones.h"
#include "core/dialog_slots.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/topo.h"
#include "core/trackops.h"
#include "lang/texts.h"
#include "store_fixture.h"
#include "support/absent_window.h"
#include "support/recording_calls.h"

#include <QString>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <tuple>

namespace {

// Every test starts from an emptied global store, fills it, runs its operations and compares
// owners, names and counts. Slots are numbered from 1. Track points come first and route points
// follow, so the stop record of route point i is RouteStops[i - Track_Point_Count()], and removing
// or moving track points must leave the stop records where they are.
class TrackOps : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument, 1, lets this replace a value inherited from the environment that runs the
    // tests.
    setenv("QLR_LIBRARY_DIR", QLR_BIN_DIR, 1);
    Reset_Store();
    // Some tests compare whole texts, such as "Mean for 2 Points" and "Global Definition", so the
    // language has to be fixed.
    Load_English_Texts();
    qlrlib::LoadSystemVars(0, 217);
    qlrlib::LoadSystemVars(10, 0);
    // These settings are globals and outlive a test: SortSelectedPointsMeasures, for one, leaves
    // LengthUnitFactor at 1000. Setting them here gives each test the same start whatever ran
    // before it.
    CurrentGrid = 0;
    SemiMajorAxis = 6378137;
    InverseFlattening = 298.257223563;
    CoordinateFormat = QStringLiteral("dd.ddddd");
    LengthUnitFactor = 1;
  }
  AbsentWindow window;  // takes the datum panel's tip
  // The topographic dialog as a test plays it: it sees the altitude offered and leaves its answer.
  std::function<void()> topographic;
  // Answers each call with 0 and, when the topographic dialog is shown, first runs the handler the
  // test has set, if any. The handler is declared above this member, so it is built earlier and
  // destroyed later than the lambda that uses it.
  RecordingCalls windows{[this](const QString& name, const QVariantList&) {
    if (name == QLatin1String("Show:topographic") && topographic) topographic();
    return 0;
  }};

  // Tracks of the given sizes, then routes of the given sizes.
  static void build(std::initializer_list<int> tracks, std::initializer_list<int> routes = {}) {
    // Tracks start one degree of latitude apart, and points within a track step by 0.001, so point
    // 4 of the first track lies at -20 + 4 * 0.001.
    double lat = -20;
    for (int n : tracks) {
      Add_Track(n, lat);
      lat += 1;
    }
    // Stops are named after the route as built, as in R1-1. The name therefore still tells where a
    // stop came from after a deletion has given its route another number.
    int r = 0;
    for (int n : routes) Add_Route(n, QStringLiteral("R%1").arg(++r));
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but runs
    // on.
    ASSERT_TRUE(Store_Invariants());
  }
  // Shifts the slots in use so that point 1 becomes element 0 and the result compares directly
  // with a plain list. Slots past PointCount are left out and need checks of their own.
  static std::vector<std::int32_t> owners() {
    return std::vector<std::int32_t>(PointOwner.begin() + 1, PointOwner.begin() + PointCount + 1);
  }
  // Keeps the order given, so a test can pass an unsorted selection. Slots past the new count keep
  // their old values; only the count bounds the selection.
  static void select(std::initializer_list<std::int32_t> points) {
    SelectedPointCount = 0;
    for (std::int32_t p : points) SelectedPoints[size_t(++SelectedPointCount)] = p;
  }
  static std::vector<std::int32_t> selection() {
    return std::vector<std::int32_t>(SelectedPoints.begin() + 1, SelectedPoints.begin() + SelectedPointCount + 1);
  }
};

using V = std::vector<std::int32_t>;
// One owner array serves both kinds: tracks use 1 to TrackCount, while routes count on from
// RouteOwnerBase + 1.
constexpr std::int32_t R1 = RouteOwnerBase + 1, R2 = RouteOwnerBase + 2, R3 = RouteOwnerBase + 3;

TEST_F(TrackOps, DeleteWholeTrackRenumbersTheLaterOnes) {
  build({4, 5, 2, 2}, {2});
  TrackName[3] = QStringLiteral("third");
  const double lat10 = PointLat[10];
  // Points 5 to 9 are the whole second track. Point 10 moves down to slot 5, tracks 3 and 4 become
  // 2 and 3 together with their names, and 15 points shrink to 10.
  Delete_Point_Range(5, 9, kTrackPointItems);
  EXPECT_EQ(PointCount, 10);
  EXPECT_EQ(TrackCount, 3);
  EXPECT_EQ(TrackName[2], "third");
  EXPECT_EQ(owners(), (V{1, 1, 1, 1, 2, 2, 3, 3, R1, R1}));
  EXPECT_EQ(PointLat[5], lat10);
  // The five vacated slots must be cleared, not just dropped from the count, or stale owners would
  // follow the last point.
  for (int i = 11; i <= 15; ++i) EXPECT_EQ(PointOwner[size_t(i)], 0) << i;
  EXPECT_EQ(RouteStops[1].Name, "R1-1");
  EXPECT_STORE_OK();
}

TEST_F(TrackOps, DeleteInsideATrack) {
  build({4, 5, 2});
  const double lat8 = PointLat[8];
  // Track 2 holds points 5 to 9 and keeps three of them, so no track is renumbered and point 8
  // slides to slot 6.
  Delete_Point_Range(6, 7, kTrackPointItems);
  EXPECT_EQ(TrackCount, 3);
  EXPECT_EQ(owners(), (V{1, 1, 1, 1, 2, 2, 2, 3, 3}));
  EXPECT_EQ(PointLat[6], lat8);
  EXPECT_STORE_OK();
}

TEST_F(TrackOps, DeleteLeavingOnePointEmptiesTheData) {
  build({2});
  // One point would remain, and a lone point is not kept as data: the store ends up with no points
  // and no tracks.
  Delete_Point_Range(2, 2, kTrackPointItems);
  EXPECT_EQ(PointCount, 0);
  EXPECT_EQ(TrackCount, 0);
  EXPECT_EQ(PointOwner[1], 0);
  EXPECT_STORE_OK();

  Add_Waypoint(QStringLiteral("a"), 1, 1);
  Add_Waypoint(QStringLiteral("b"), 2, 2);
  // Deleting the complete waypoint list only sets the count to zero, so the old names are still in
  // their slots.
  Delete_Point_Range(1, WaypointCount, kWaypointItems);
  EXPECT_EQ(WaypointCount, 0);
  EXPECT_EQ(WaypointName[2], "b");  // nothing moved
}

TEST_F(TrackOps, DeleteRoutes) {
  build({3}, {2, 3, 4});
  // The routes occupy points 4-5, 6-8 and 9-12. Once the first is gone, the others take the owners
  // R1 and R2, while their stop names still begin with R2 and R3.
  Delete_Point_Range(4, 5, kRoutePointItems);  // the first of three whole routes
  EXPECT_EQ(owners(), (V{1, 1, 1, R1, R1, R1, R2, R2, R2, R2}));
  EXPECT_EQ(RouteStops[1].Name, "R2-1");
  EXPECT_EQ(RouteStops[7].Name, "R3-4");
  EXPECT_STORE_OK();
  Delete_Point_Range(7, 10, kRoutePointItems);  // the last renumbers nothing
  EXPECT_EQ(owners(), (V{1, 1, 1, R1, R1, R1}));
  EXPECT_STORE_OK();
  // Points 4 to 6 are now the route built as R2. Removing its middle point must also close the gap
  // in the stop records, so record 2 becomes R2-3.
  Delete_Point_Range(5, 5, kRoutePointItems);  // a part of a route
  EXPECT_EQ(owners(), (V{1, 1, 1, R1, R1}));
  EXPECT_EQ(RouteStops[2].Name, "R2-3");
  EXPECT_STORE_OK();
}

TEST_F(TrackOps, DeleteRangeRefusesBadIndices) {
  build({3, 3});
  const V before = owners();
  // In turn: a last point before the first, a first point below 1, a last point beyond the 6 in
  // use, and an unknown kind of item. Each call must leave the store as it was.
  Delete_Point_Range(5, 4, kTrackPointItems);
  Delete_Point_Range(0, 2, kTrackPointItems);
  Delete_Point_Range(5, 99, kTrackPointItems);
  Delete_Point_Range(1, 2, 7);
  EXPECT_EQ(owners(), before);
  EXPECT_EQ(TrackCount, 2);
  EXPECT_STORE_OK();
}

TEST_F(TrackOps, DeleteSelectedLists) {
  // Tracks take points 1-3, 4-7 and 8-10, routes 11-13 and 14-15. The lists passed below are
  // numbered from 1 like the store, so element 0 is a filler and the count does not include it.
  build({3, 4, 3}, {3, 2});
  // Exactly the whole second track, in any order.
  Delete_Selected_Points(V{0, 6, 4, 7, 5}, 4, kTrackPointItems);
  EXPECT_EQ(TrackCount, 2);
  EXPECT_EQ(owners(), (V{1, 1, 1, 2, 2, 2, R1, R1, R1, R2, R2}));
  EXPECT_STORE_OK();
  // Part of a route: its records move with the points kept.
  Delete_Selected_Points(V{0, 7, 9}, 2, kRoutePointItems);
  // The first route held points 7 to 9. Only point 8 survives, moves to slot 7 and brings its
  // record R1-2 with it; the second route follows at 8 and 9.
  EXPECT_EQ(owners(), (V{1, 1, 1, 2, 2, 2, R1, R2, R2}));
  EXPECT_EQ(RouteStops[1].Name, "R1-2");
  EXPECT_EQ(RouteStops[2].Name, "R2-1");
  EXPECT_STORE_OK();
  // A whole route: the next one takes its number.
  Delete_Selected_Points(V{0, 7}, 1, kRoutePointItems);
  EXPECT_EQ(owners(), (V{1, 1, 1, 2, 2, 2, R1, R1}));
  EXPECT_EQ(RouteStops[1].Name, "R2-1");
  EXPECT_STORE_OK();

  for (const char* n : {"a", "b", "c", "d"}) Add_Waypoint(QString::fromLatin1(n), 1, 1);
  // Unsorted again: slots 3 and 1 go, so b and d close up into slots 1 and 2.
  Delete_Selected_Points(V{0, 3, 1}, 2, kWaypointItems);
  EXPECT_EQ(WaypointCount, 2);
  EXPECT_EQ(WaypointName[1], "b");
  EXPECT_EQ(WaypointName[2], "d");
  EXPECT_EQ(WaypointLon[2], 1);
  Delete_Selected_Points(V{0, 2, 1}, 2, kWaypointItems);
  EXPECT_EQ(WaypointCount, 0);
  EXPECT_STORE_OK();
}

TEST_F(TrackOps, RemoveInvalidPoints) {
  build({6, 2, 3}, {2});
  // With nothing out of range the call reports false and must not change the store.
  EXPECT_FALSE(Remove_Invalid_Points());
  EXPECT_EQ(PointCount, 13);

  PointLat[3] = PointLat[4] = PointLat[5] = 95;  // inside track 1
  PointLon[8] = -200;                            // track 2 keeps one point
  Add_Waypoint(QStringLiteral("ok"), 1, 1);
  Add_Waypoint(QStringLiteral("none"), -9999, -9999);
  Add_Waypoint(QStringLiteral("ok2"), 2, 2);
  EXPECT_TRUE(Remove_Invalid_Points());
  // Track 1 keeps points 1, 2 and 6. Track 2 keeps only point 7, and a single point does not make
  // a track, so it goes as well and the third track becomes number 2. That leaves 3 + 3 + 2 = 8
  // points.
  EXPECT_EQ(owners(), (V{1, 1, 1, 2, 2, 2, R1, R1}));
  EXPECT_EQ(TrackCount, 2);
  EXPECT_EQ(WaypointCount, 2);
  EXPECT_EQ(WaypointName[2], "ok2");
  EXPECT_STORE_OK();

  // A whole route invalid.
  PointLat[7] = PointLat[8] = -91;
  EXPECT_TRUE(Remove_Invalid_Points());
  EXPECT_EQ(owners(), (V{1, 1, 1, 2, 2, 2}));
  EXPECT_STORE_OK();
}

// The removal one range at a time, as it was done before the single pass.
static bool Remove_Invalid_One_By_One() {
  // Written as negated comparisons so that a NaN coordinate counts as bad too; a plain "> 90"
  // would let it through.
  auto bad = [](std::int32_t i) { return !(std::fabs(PointLat[size_t(i)]) <= 90) || !(std::fabs(PointLon[size_t(i)]) <= 180); };
  auto kind = [](std::int32_t o) { return Is_Route_Owner(o) ? kRoutePointItems : kTrackPointItems; };
  bool removed = false;
  // Runs from the last point down, so a deletion shifts only points already visited. A deletion
  // can also empty the store when it leaves a single point, hence the check of i against
  // PointCount.
  for (std::int32_t i = PointCount; i >= 1;) {
    if (i > PointCount || !bad(i)) {
      --i;
      continue;
    }
    // Widens the range downwards over bad neighbours with the same owner. It must stop at a change
    // of owner, because each deletion is given one kind and belongs to one track or route.
    std::int32_t s = i;
    while (s - 1 >= 1 && PointOwner[size_t(s - 1)] == PointOwner[size_t(i)] && bad(s - 1)) --s;
    Delete_Point_Range(s, i, kind(PointOwner[size_t(i)]));
    removed = true;
    i = s - 1;
  }
  // The sweep below compares each point with the one after it, so the slot behind the last point
  // needs an owner that no point has.
  PointOwner[size_t(PointCount) + 1] = 0;
  for (std::int32_t i = PointCount; i >= 1; --i) {
    if (i > PointCount) continue;
    // A point whose owner differs from both neighbours is the only one left of its track or route
    // and is dropped.
    if (PointOwner[size_t(i)] != PointOwner[size_t(i - 1)] && PointOwner[size_t(i)] != PointOwner[size_t(i + 1)]) {
      Delete_Point_Range(i, i, kind(PointOwner[size_t(i)]));
      removed = true;
    }
  }
  return removed;
}

// Both ways of removing run on the same random store, and the step-by-step result serves as the
// expected one. The fixed seed makes a failure repeatable with the same C library, and the trace
// names the round.
TEST_F(TrackOps, RemoveInvalidPointsInOnePassAsOneByOne) {
  std::srand(7);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    Reset_Store();
    std::vector<int> tracks, routes;
    // The draw happens once, in the start of the loop: 0 to 4 tracks of 1 to 4 points here, and 0
    // to 3 routes of the same sizes below.
    for (int k = std::rand() % 5; k > 0; --k) tracks.push_back(1 + std::rand() % 4);
    for (int k = std::rand() % 4; k > 0; --k) routes.push_back(1 + std::rand() % 4);
    double lat = -20;
    for (int n : tracks) {
      Add_Track(n, lat);
      lat += 1;
    }
    for (size_t r = 0; r < routes.size(); ++r) Add_Route(routes[r], QStringLiteral("R%1").arg(r + 1));
    for (std::int32_t t = 1; t <= TrackCount; ++t) TrackName[size_t(t)] = QStringLiteral("T%1").arg(t);
    const std::int32_t tracksBefore = Track_Point_Count();
    for (std::int32_t i = 1; i <= PointCount; ++i) {
      // The latitude doubles as an identity mark that travels with the point. At most 4 * 4 + 3 *
      // 4 = 28 points exist, so each mark stays within 90 and is itself valid. About a third of
      // the points become invalid through the longitude instead.
      PointLat[size_t(i)] = i;
      if (i > tracksBefore) RouteStops[size_t(i - tracksBefore)].Name = QStringLiteral("S%1").arg(i);
      if (std::rand() % 3 == 0) PointLon[size_t(i)] = -9999;
    }
    if (PointCount < 2) continue;
    // Copies the arrays whole, since deletions also write to slots beyond the final count. The
    // second run must start from exactly the same data as the first.
    const auto before = std::make_tuple(PointCount, TrackCount, PointLat, PointLon, PointOwner, RouteStops, TrackName);
    const bool expectedRemoved = Remove_Invalid_One_By_One();
    std::vector<double> lats(PointLat.begin() + 1, PointLat.begin() + 1 + PointCount);
    const std::vector<std::int32_t> expectedOwners = owners();
    const std::int32_t expectedTracks = TrackCount, expectedTrackPoints = Track_Point_Count();
    std::vector<QString> names(TrackName.begin() + 1, TrackName.begin() + 1 + TrackCount), stops;
    for (std::int32_t i = expectedTrackPoints + 1; i <= PointCount; ++i) stops.push_back(RouteStops[size_t(i - expectedTrackPoints)].Name);
    // The expected values have to be copied out before this line, because it overwrites the result
    // of the step-by-step run.
    std::tie(PointCount, TrackCount, PointLat, PointLon, PointOwner, RouteStops, TrackName) = before;
    EXPECT_EQ(Remove_Invalid_Points(), expectedRemoved);
    EXPECT_EQ(owners(), expectedOwners);
    EXPECT_EQ(std::vector<double>(PointLat.begin() + 1, PointLat.begin() + 1 + PointCount), lats);
    EXPECT_EQ(TrackCount, expectedTracks);
    EXPECT_EQ(std::vector<QString>(TrackName.begin() + 1, TrackName.begin() + 1 + TrackCount), names);
    std::vector<QString> gotStops;
    for (std::int32_t i = Track_Point_Count() + 1; i <= PointCount; ++i) gotStops.push_back(RouteStops[size_t(i - Track_Point_Count())].Name);
    EXPECT_EQ(gotStops, stops);
    EXPECT_STORE_OK();
  }
}

TEST_F(TrackOps, MoveTrackToTheEndBeforeTheRoutes) {
  build({2, 3, 4}, {2});
  for (int t = 1; t <= 3; ++t) TrackName[size_t(t)] = QStringLiteral("T%1").arg(t);
  const double first = PointLat[1];
  std::int32_t start = 1;
  // A target of PointCount + 1 means the end of the tracks, not of the data: the two points land
  // at 8 and 9, in front of the route. start comes back as the old start plus the number of points
  // moved, 1 + 2 = 3.
  Move_Track(start, PointCount + 1, false);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(owners(), (V{1, 1, 1, 2, 2, 2, 2, 3, 3, R1, R1}));
  EXPECT_EQ(PointLat[8], first);
  EXPECT_EQ(TrackName[1], "T2");
  EXPECT_EQ(TrackName[2], "T3");
  EXPECT_EQ(TrackName[3], "T1");
  EXPECT_EQ(TrackCount, 3);
  EXPECT_EQ(RouteStops[1].Name, "R1-1");
  EXPECT_STORE_OK();

  // And back to the front.
  start = 8;
  Move_Track(start, 1, false);
  // Again the old start plus the two points moved: 8 + 2.
  EXPECT_EQ(start, 10);
  EXPECT_EQ(TrackName[1], "T1");
  EXPECT_EQ(PointLat[1], first);
  EXPECT_STORE_OK();
}

TEST_F(TrackOps, MoveTrackByGroupAndRefusals) {
  build({2, 2, 2, 2, 3});
  for (int t = 1; t <= 5; ++t) {
    TrackName[size_t(t)] = QStringLiteral("T%1").arg(t);
    // Tracks 2 to 4 share style 20 and differ from both neighbours, so they form one run of six
    // points, 3 to 8.
    TrackStyle[size_t(t)] = t >= 2 && t <= 4 ? 20 : 1;
  }
  std::int32_t start = 3;
  Move_Track(start, 1, true);  // tracks 2, 3 and 4 move as one
  // The old start 3 plus the six points moved.
  EXPECT_EQ(start, 9);
  EXPECT_EQ(TrackName[1], "T2");
  EXPECT_EQ(TrackName[3], "T4");
  EXPECT_EQ(TrackName[4], "T1");
  EXPECT_EQ(TrackStyle[1], 20);
  EXPECT_STORE_OK();

  // The tracks now start at 1, 3, 5, 7 and 9, with the run of style 20 in the first three. None of
  // the following calls may change anything.
  const V before = owners();
  start = 2;
  Move_Track(start, 1, false);  // not the start of a track
  start = 1;
  Move_Track(start, 1, false);  // onto itself
  start = 1;
  Move_Track(start, 3, true);   // the run 1..6 in front of a part of itself
  start = 1;
  Move_Track(start, 4, false);  // target not the start of a track
  EXPECT_EQ(owners(), before);
  EXPECT_STORE_OK();
}

TEST_F(TrackOps, MoveTrackNeverTouchesRoutes) {
  build({2, 2}, {2, 2});
  const V before = owners();
  std::int32_t start = 5;
  Move_Track(start, 1, false);  // a route
  start = 1;
  // Point 7 does start something, but it is the second route. Of the positions behind the tracks,
  // only the one past the last point is taken as a target.
  Move_Track(start, 7, false);  // among the routes
  EXPECT_EQ(owners(), before);
  EXPECT_STORE_OK();
}

TEST_F(TrackOps, ReverseTrack) {
  build({4, 5}, {3});
  const double a1 = PointLat[1], a4 = PointLat[4], m = PointLat[7];
  // The argument may be any point of the track; the track's limits are found from it.
  Reverse_Track(2);
  EXPECT_EQ(PointLat[1], a4);
  EXPECT_EQ(PointLat[4], a1);
  Reverse_Track(9);
  EXPECT_EQ(PointLat[7], m);  // the middle of five stays
  const std::int32_t t10 = PointTime[10];
  // Route points 10 to 12 are mirrored together with their stop records and times, so point 10
  // ends at 12.
  Reverse_Track(11);
  EXPECT_EQ(RouteStops[1].Name, "R1-3");
  EXPECT_EQ(RouteStops[3].Name, "R1-1");
  EXPECT_EQ(PointTime[12], t10);
  EXPECT_EQ(owners(), (V{1, 1, 1, 1, 2, 2, 2, 2, 2, R1, R1, R1}));
  // Indices outside the data must be ignored.
  Reverse_Track(0);
  Reverse_Track(99);
  EXPECT_STORE_OK();
}

TEST_F(TrackOps, ExtendSelection) {
  build({10, 10}, {4});
  select({15, 23});
  Extend_Selection_To_Tracks(false);
  // Point 15 widens to its track, 11 to 20, and 23 to its route, 21 to 24. With false the first
  // point of each is left out; with true it is included. The result is ascending whatever order
  // was selected.
  EXPECT_EQ(selection(), (V{12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23, 24}));
  EXPECT_EQ(PointOwner[21], R1);  // owners as they were
  EXPECT_STORE_OK();
  select({23, 15});
  Extend_Selection_To_Tracks(true);
  EXPECT_EQ(selection(), (V{11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}));
  EXPECT_STORE_OK();

  SelectedPointCount = 0;
  // An empty selection must stay empty instead of widening to some track.
  Extend_Selection_To_Tracks(false);
  EXPECT_EQ(SelectedPointCount, 0);
}

TEST_F(TrackOps, SortSelectedPointsMeasures) {
  build({20, 20});
  select({14, 12, 30});
  // Starting at -1 shows whether the call writes its results at all.
  double selectionLength = -1, trackLength = -1;
  Sort_Selected_Points(selectionLength, trackLength, false, false);
  // Point 30 lies on the other track and is dropped; the rest is put in ascending order.
  EXPECT_EQ(selection(), (V{12, 14}));
  double expected = 0, whole = 0, d = 0;
  // The length runs from the point before the first selected one to the last, counting unselected
  // points between them: 11 to 12, 12 to 13 and 13 to 14.
  for (int i = 12; i <= 14; ++i) {
    Point_Distance(PointLon[size_t(i - 1)], PointLat[size_t(i - 1)], PointLon[size_t(i)], PointLat[size_t(i)], d);
    expected += d;
  }
  for (int i = 2; i <= 20; ++i) {
    Point_Distance(PointLon[size_t(i - 1)], PointLat[size_t(i - 1)], PointLon[size_t(i)], PointLat[size_t(i)], d);
    whole += d;
  }
  EXPECT_DOUBLE_EQ(selectionLength, expected);
  EXPECT_DOUBLE_EQ(trackLength, whole);

  // Lengths are divided by this factor, so the expected value shrinks a thousandfold and the
  // tolerance of 0.001 equals one of the former units.
  LengthUnitFactor = 1000;
  double withClimb = 0;
  Sort_Selected_Points(withClimb, trackLength, true, false);
  EXPECT_GT(withClimb, expected / 1000);  // 10 m of climb a segment
  EXPECT_NEAR(withClimb, expected / 1000, 0.001);
  EXPECT_STORE_OK();
}

TEST_F(TrackOps, SortSelectedPointsTopographic) {
  build({20});
  select({3, 4});
  float shown = 0;
  topographic = [&] {
    // Reads the altitude offered before overwriting it with the answer. Altitude 0 then has to
    // match the 0 passed to Convert_Grid_Coordinates below.
    shown = DialogSingle;
    DialogSingle = 0;
    DialogValue = 0;
  };
  double selectionLength = -1, trackLength = -1;
  Sort_Selected_Points(selectionLength, trackLength, false, true);
  EXPECT_FLOAT_EQ(shown, (20 + 30 + 40) / 3.0f);  // the point before and the selected ones
  double expected = 0;
  for (int i = 3; i <= 4; ++i) {
    // Fresh locals for each segment, so nothing the call writes into them reaches the stored
    // points or the next segment.
    double lon2 = PointLon[size_t(i)], lat2 = PointLat[size_t(i)], az = 0, cm = kAutoMeridian;
    expected += Convert_Grid_Coordinates(PointLon[size_t(i - 1)], PointLat[size_t(i - 1)], lon2, lat2, 0, az, cm);
  }
  EXPECT_DOUBLE_EQ(selectionLength, expected);
  EXPECT_EQ(PointLat[4], -20 + 4 * 0.001);  // the points stay where they are

  // With 999 as the answer the operation stops before it writes either length, so both keep their
  // -1.
  topographic = [] { DialogValue = 999; };
  selectionLength = trackLength = -1;
  Sort_Selected_Points(selectionLength, trackLength, false, true);
  EXPECT_EQ(selectionLength, -1);
  EXPECT_EQ(trackLength, -1);
  EXPECT_STORE_OK();
}

TEST_F(TrackOps, MeanWaypoint) {
  Add_Waypoint(QStringLiteral("a"), 10, 20);
  Add_Waypoint(QStringLiteral("b"), 12, 22);
  Add_Waypoint(QStringLiteral("none"), -9999, -9999);
  WaypointTime[1] = 100;
  WaypointTime[2] = 201;
  WaypointAltitude[1] = 10;
  WaypointAltitude[2] = 20;
  SelectedWaypointCount = 3;
  SelectedWaypoints[1] = 1;
  SelectedWaypoints[2] = 2;
  SelectedWaypoints[3] = 3;
  double lon = 0, lat = 0;
  Compute_Selection_Centre(lon, lat, true);
  // Waypoints were added as latitude, longitude, while the centre comes back as longitude,
  // latitude: (20 + 22) / 2 = 21 and (10 + 12) / 2 = 11. The waypoint at -9999 counts in no mean.
  EXPECT_DOUBLE_EQ(lon, 21);
  EXPECT_DOUBLE_EQ(lat, 11);
  ASSERT_EQ(WaypointCount, 4);
  EXPECT_EQ(WaypointTime[4], 150);  // 150.5 to even
  EXPECT_EQ(WaypointName[4], "MEAN ");
  EXPECT_EQ(WaypointComment[4], "Mean for 2 Points");
  EXPECT_EQ(WaypointIcon[4], 48);
  EXPECT_EQ(WaypointStyleIndex[4], 3);
  EXPECT_FLOAT_EQ(WaypointAltitude[4], 15);
  EXPECT_EQ(SelectedWaypointCount, 1);
  EXPECT_EQ(SelectedWaypoints[1], 4);
  EXPECT_EQ(SelectedPointCount, 0);
  EXPECT_STORE_OK();

  // Nothing with a position selected: no mean, no waypoint.
  SelectedWaypoints[1] = 3;
  lon = lat = 0;
  Compute_Selection_Centre(lon, lat, true);
  EXPECT_EQ(WaypointCount, 4);
  EXPECT_EQ(lon, 0);
}

TEST_F(TrackOps, MeanOfPointsWidensToWholeTracks) {
  build({3}, {2});
  PointTime[1] = 0;  // untimed points stay out of the mean time
  select({2, 4});
  double lon = 0, lat = 0;
  Compute_Selection_Centre(lon, lat, true);
  double sumLat = 0;
  for (int i = 1; i <= 5; ++i) sumLat += PointLat[size_t(i)];
  EXPECT_NEAR(lat, sumLat / 5, 1e-12);
  // Only points 2 and 3 contribute, giving 2500; neither point 1 nor the route's points enter the
  // mean time, although all five enter the position.
  EXPECT_EQ(WaypointTime[size_t(WaypointCount)], (2000 + 3000) / 2);
  EXPECT_EQ(WaypointComment[size_t(WaypointCount)], "Mean for 5 Points");
  EXPECT_STORE_OK();
}

TEST_F(TrackOps, ConvertDatum) {
  build({3});
  Add_Waypoint(QStringLiteral("a"), -23.5, -46.6);
  Add_Waypoint(QStringLiteral("none"), -9999, -9999);
  // Held by reference, so the same name shows the text left by each conversion below.
  const QString& tip = window.tips[2];  // the datum panel's
  const double lat1 = PointLat[1];
  // Equal datums must leave the coordinates bit for bit alone, yet the panel's tip is still set.
  Convert_Data_Datum(217, 217);
  EXPECT_EQ(PointLat[1], lat1);
  EXPECT_EQ(tip, "Global Definition");

  double lat = -23.5, lon = -46.6;
  // Converts copies of the first waypoint with the library itself, in place, so the stored values
  // can be compared exactly.
  qlrlib::ConvDatum(&lat, &lon, 217, 153);
  Convert_Data_Datum(217, 153);
  EXPECT_EQ(WaypointLat[1], lat);
  EXPECT_EQ(WaypointLon[1], lon);
  EXPECT_EQ(WaypointLat[2], -9999);
  EXPECT_EQ(WaypointLon[2], -9999);
  EXPECT_FALSE(tip.isEmpty());
  EXPECT_LE(tip.size(), 48);
  EXPECT_STORE_OK();
}

TEST_F(TrackOps, NormaliseNames) {
  Add_Waypoint(QString::fromUtf8("S\u00e3o Jos\u00e9"), 1, 1);
  DataModified = 0;
  // The argument picks the names to change: 0 for waypoints, 1 for tracks, 2 for route stops.
  Normalise_Names(0);
  EXPECT_EQ(WaypointName[1], "Sao Jose");
  EXPECT_EQ(DataModified, -1);
  EXPECT_EQ(WaypointListChanged, -1);

  build({2}, {2});
  TrackName[1] = QString::fromUtf8("Caf\u00e9");
  RouteStops[1].Name = QString::fromUtf8("\u00c1gua");
  Normalise_Names(1);
  EXPECT_EQ(TrackName[1], "Cafe");
  Normalise_Names(2);
  EXPECT_EQ(RouteStops[1].Name, "Agua");
  EXPECT_STORE_OK();
}

TEST_F(TrackOps, MarkLongTracks) {
  // With a limit of 256, a track of 257 points does not count as long, but one of 258 does.
  build({257, 3});
  EXPECT_FALSE(Mark_Long_Tracks(256, true));
  Reset_Store();
  build({4, 258});
  TrackColour[2] = 5;
  // With false the call only reports; the colour changes just when the second argument is true.
  EXPECT_TRUE(Mark_Long_Tracks(256, false));
  EXPECT_EQ(TrackColour[2], 5);
  EXPECT_TRUE(Mark_Long_Tracks(256, true));
  EXPECT_EQ(TrackColour[2], 0xFF00FF);
  EXPECT_NE(TrackColour[1], 0xFF00FF);
  Reset_Store();
  // Routes are not examined, however many points they have.
  build({}, {300});
  EXPECT_FALSE(Mark_Long_Tracks(256, true));
  EXPECT_STORE_OK();
}

}  // namespace
