// Deleting the selection: the segment cases through the per-segment path and the bulk pass
// alike, waypoints, both kinds, undo and redo, and lists that do not match the data.

#include <QPushButton>
#include <random>

#include "editing/delete.h"
#include "maptools/fixture.h"

namespace {

// Each step of k moves the position a thousandth of a degree north and west: P(1) is -23.499,
// -46.001. Different k give different longitudes, and the tests below rely on that to recognise a
// point after it has been renumbered.
Pt P(int k, float alt = 0, std::int32_t t = 0) { return Pt{-23.5 + k / 1000.0, -(46 + k / 1000.0), alt, t}; }

class Delete : public MapToolsTest {
 protected:
  // The tests set the threshold to 0 to force the bulk pass. It is a global, so without this reset
  // the next test would start on the other path.
  void TearDown() override {
    BulkDeleteThreshold = 100;
    MapToolsTest::TearDown();
  }
};

struct Case {
  const char* what;
  std::function<void()> build;
  // Point numbers from 1, counted through the tracks and then the routes. A number stands for the
  // segment that ends at that point, so 3 means the segment from point 2 to point 3.
  std::vector<std::int32_t> selected;
  // The expected Doc::shape() text, in which the numbers in brackets are the k of each P(k), not
  // point numbers.
  const char* shape;
  std::vector<const char*> names;  // track names after, in order
};

// In the first case points 1 to 5 lose the segments 2-3 and 3-4. Point 3 then belongs to no
// segment and goes too, which leaves [1,2] and [4,5] as two tracks, both carrying the name A.
const std::vector<Case>& cases() {
  static const std::vector<Case> c = {
      {"two segments inside a track", [] { Doc::track({P(1), P(2), P(3), P(4), P(5)}, "A"); }, {3, 4}, "T1[1,2] T2[4,5]",
       {"A", "A"}},
      {"two segments of a track between others",
       [] {
         Doc::track({P(11), P(12)}, "X");
         Doc::track({P(1), P(2), P(3), P(4), P(5)}, "A");
         Doc::track({P(21), P(22)}, "Y");
       },
       {5, 6}, "T1[11,12] T2[1,2] T3[4,5] T4[21,22]", {"X", "A", "A", "Y"}},
      {"the only segment of a two-point track",
       [] {
         Doc::track({P(1), P(2)}, "A");
         Doc::track({P(3), P(4), P(5)}, "B");
         Doc::route({P(31), P(32)});
       },
       {2}, "T1[3,4,5] R1[31,32]", {"B"}},
      {"the first and the last segment",
       [] {
         Doc::track({P(1), P(2), P(3), P(4)}, "A");
         Doc::route({P(31), P(32), P(33)});
       },
       {2, 4}, "T1[2,3] R1[31,32,33]", {"A"}},
      {"a middle route segment splits the route",
       [] {
         // Track A takes points 1 and 2, so the route "first" holds 3 to 6. Selected point 5 is
         // P(33), and the segment from P(32) to it is the one cut.
         Doc::track({P(1), P(2)}, "A");
         Doc::route({P(31), P(32), P(33), P(34)}, "first");
         Doc::route({P(41), P(42)}, "second");
       },
       {5}, "T1[1,2] R1[31,32] R2[33,34] R3[41,42]", {"A"}},
      {"a two-point route goes, later routes move down",
       [] {
         Doc::track({P(1), P(2)}, "A");
         Doc::route({P(31), P(32)});
         Doc::route({P(41), P(42)});
       },
       {4}, "T1[1,2] R1[41,42]", {"A"}},
      {"a lone point after a track whose last point goes",
       [] {
         // Point 3 ends the last segment of A and drops out. The lone point of B has no segment
         // either, but it was not touched by the delete and stays as a track of its own.
         Doc::track({P(1), P(2), P(3)}, "A");
         Doc::track({P(9)}, "B");
         Doc::track({P(21), P(22)}, "C");
       },
       {3}, "T1[1,2] T2[9] T3[21,22]", {"A", "B", "C"}},
      {"entries that are no segments are passed over",
       [] { Doc::track({P(1), P(2), P(3)}, "A"); Doc::track({P(4), P(5)}, "B"); },
       {1, 4, 99, 3, 3}, "T1[1,2] T2[4,5]", {"A", "B"}},
  };
  return c;
}

// Slot 0 of the track arrays is unused, so the names are read from 1 to TrackCount.
QStringList names() {
  QStringList n;
  for (std::int32_t t = 1; t <= TrackCount; ++t) n << TrackName[size_t(t)];
  return n;
}

TEST_F(Delete, BothPathsGiveTheSameResult) {
  start(true);
  for (const Case& c : cases()) {
    // No case selects more than five entries, so 100 keeps the delete on the per-segment path and
    // 0 sends the same list through the bulk pass.
    for (int threshold : {100, 0}) {
      SCOPED_TRACE(std::string(c.what) + (threshold ? " per segment" : " bulk"));
      Doc::clear();
      c.build();
      const QString before = Doc::shape();
      SelectedPointCount = 0;
      // The list is copied entry by entry, so first points, numbers past the end and duplicates
      // such as {1, 4, 99, 3, 3} reach the delete as they stand.
      for (std::int32_t p : c.selected) SelectedPoints[size_t(++SelectedPointCount)] = p;
      // Route records keep following their points.
      std::map<double, QString> records;
      const std::int32_t tp = Track_Point_Count();
      // Route records count from 1 at the first route point, hence i - tp. They are remembered by
      // longitude because the delete changes the point numbers.
      for (std::int32_t i = tp + 1; i <= PointCount; ++i) records[PointLon[size_t(i)]] = RouteStops[size_t(i - tp)].Name;
      BulkDeleteThreshold = threshold;
      Delete_Selected(true, false);
      EXPECT_EQ(Doc::shape(), c.shape);
      QStringList expected;
      for (const char* n : c.names) expected << n;
      EXPECT_EQ(names(), expected);
      EXPECT_EQ(SelectedPointCount, 0);
      EXPECT_EQ(Invariants(), "");
      // The offset has to be read again, since removed track points shift it. In the case of the
      // first and last segment it falls from 4 to 2, and route record 1 then belongs to point 3.
      const std::int32_t tp2 = Track_Point_Count();
      for (std::int32_t i = tp2 + 1; i <= PointCount; ++i)
        EXPECT_EQ(RouteStops[size_t(i - tp2)].Name, records[PointLon[size_t(i)]]);
      // One undo brings the data back, a second one deletes again.
      Undo_Last_Edit();
      EXPECT_EQ(Doc::shape(), before);
      EXPECT_EQ(Invariants(), "");
      Undo_Last_Edit();
      EXPECT_EQ(Doc::shape(), c.shape);
    }
  }
}

TEST_F(Delete, ManyScatteredSegmentsAgreeOnBothPaths) {
  start(true);
  // The fixed seed makes all 30 rounds the same on each run, so a failing round number can be
  // repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    // The generator comes in by value. Both calls with the same seed therefore draw the same
    // numbers and build identical data and an identical selection for the two paths.
    auto build = [&](std::mt19937 r) {
      Doc::clear();
      int k = 1;
      const int tracks = 1 + int(r() % 6);
      for (int t = 0; t < tracks; ++t) {
        const int n = 2 + int(r() % 8);
        std::int32_t at = 0;
        Add_Track_Header(at);
        TrackName[size_t(TrackCount)] = QString::number(t);
        for (int i = 0; i < n; ++i) {
          ++PointCount;
          // The count is raised first, then the arrays are grown to it, and after that the new
          // slot is written.
          Grow_Data_Arrays();
          PointLat[size_t(PointCount)] = P(k).lat;
          // k goes up here and not in the line above, so latitude and longitude come from the same
          // k. It runs on across the tracks to at most 6 * 9 = 54, well below the route's 900.
          PointLon[size_t(PointCount)] = P(k++).lon;
          PointOwner[size_t(PointCount)] = TrackCount;
        }
      }
      if (r() % 2) Doc::route({P(900), P(901), P(902)});
      // A zero owner closes the point list. The loop above writes owners by hand and does not set
      // the slot behind the last point.
      PointOwner[size_t(PointCount) + 1] = 0;
      SelectedPointCount = 0;
      for (std::int32_t p = 2; p <= PointCount; ++p)
        if (PointOwner[size_t(p) - 1] == PointOwner[size_t(p)] && r() % 3 == 0) SelectedPoints[size_t(++SelectedPointCount)] = p;
    };
    std::mt19937 seed(random());
    build(seed);
    BulkDeleteThreshold = 100;
    Delete_Selected(false, false);
    const QString perSegment = Doc::shape();
    const QStringList perSegmentNames = names();
    EXPECT_EQ(Invariants(), "");
    build(seed);
    BulkDeleteThreshold = 0;
    Delete_Selected(false, false);
    EXPECT_EQ(Doc::shape(), perSegment);
    EXPECT_EQ(names(), perSegmentNames);
    EXPECT_EQ(Invariants(), "");
  }
}

TEST_F(Delete, EveryTrackSegmentEmptiesTheDataAndUndoBringsItBack) {
  start(true);
  Doc::track({P(1), P(2), P(3)}, "A");
  Doc::track({P(4), P(5)}, "B");
  // With points 1 to 3 in A and 4 to 5 in B, these three numbers are all the segments there are.
  Doc::selectPoints({2, 3, 5});
  Delete_Selected(true, true);
  EXPECT_EQ(PointCount, 0);
  EXPECT_EQ(TrackCount, 0);
  EXPECT_EQ(calls_.filter("draw 0").size(), 1);
  Undo_Last_Edit();
  EXPECT_EQ(Doc::shape(), "T1[1,2,3] T2[4,5]");
  EXPECT_EQ(names(), QStringList({"A", "B"}));
}

TEST_F(Delete, WaypointsGoAndTheLastTakesTheFreedSlot) {
  start(true);
  for (const char* n : {"W1", "W2", "W3", "W4", "W5"}) Doc::waypoint(n, -23.5, -46.5);
  Doc::selectWaypoints({5, 2});
  Delete_Selected(true, false);
  ASSERT_EQ(WaypointCount, 3);
  // Removing 5 first just shortens the list to four. Removing 2 then moves the last one, W4, into
  // slot 2, so the order becomes W1, W4, W3.
  EXPECT_EQ(WaypointName[1], "W1");
  EXPECT_EQ(WaypointName[2], "W4");
  EXPECT_EQ(WaypointName[3], "W3");
  // Undo appends the removed waypoints again; redo takes them off.
  Undo_Last_Edit();
  ASSERT_EQ(WaypointCount, 5);
  QStringList all;
  for (int i = 1; i <= 5; ++i) all << WaypointName[size_t(i)];
  // Sorted because the undone waypoints come back at the end of the list and not in their old
  // slots.
  all.sort();
  EXPECT_EQ(all, QStringList({"W1", "W2", "W3", "W4", "W5"}));
  Undo_Last_Edit();
  EXPECT_EQ(WaypointCount, 3);
}

TEST_F(Delete, BothKindsAskOrNotAndOneUndoRestoresBoth) {
  start(true);
  struct Choice {
    const char* button;
    int16_t ask;
    std::int32_t points, waypoints;
  };
  // The counts are what remains of 3 points and 2 waypoints: teclaw removes the waypoint, teclat
  // the segment, teclaa both and teclac neither. With ask at 0 both go without a box.
  const Choice choices[] = {{"teclaw", -1, 3, 1}, {"teclat", -1, 2, 2}, {"teclaa", -1, 2, 1},
                            {"teclac", -1, 3, 2}, {"", 0, 2, 1}};
  for (const Choice& c : choices) {
    SCOPED_TRACE(c.button);
    Doc::clear();
    Doc::track({P(1), P(2), P(3)}, "A");
    Doc::waypoint("W1", -23.5, -46.5);
    Doc::waypoint("W2", -23.5, -46.5);
    Doc::selectPoints({3});
    Doc::selectWaypoints({1});
    AskBeforeDelete = c.ask;
    bool shown = false;
    // Set up before the delete because the box opens and is answered inside that call.
    dialogs_.Drive_Windows_Of<deletebox>([&](deletebox& box) {
      shown = true;
      box.findChild<QPushButton*>(c.button)->click();
    });
    Delete_Selected(true, false);
    EXPECT_EQ(shown, c.ask != 0);
    EXPECT_EQ(PointCount, c.points);
    EXPECT_EQ(WaypointCount, c.waypoints);
    EXPECT_EQ(DialogText, "0");
    if (c.points == 2 && c.waypoints == 1) {
      Undo_Last_Edit();
      EXPECT_EQ(PointCount, 3);
      EXPECT_EQ(WaypointCount, 2);
    }
  }
}

TEST_F(Delete, NothingSelectedChangesNothing) {
  start(true);
  Doc::track({P(1)}, "lone");
  DataModified = 0;
  Delete_Selected(true, true);
  EXPECT_EQ(PointCount, 1);
  EXPECT_EQ(TrackCount, 1);
  EXPECT_EQ(DataModified, 0);
  // A delete that leaves one point alone empties the points.
  Doc::clear();
  Doc::track({P(1), P(2)}, "A");
  Doc::track({P(3)}, "B");
  // This cuts the one segment of A, and the lone point of B would be all that is left.
  Doc::selectPoints({2});
  Delete_Selected(true, false);
  EXPECT_EQ(PointCount, 0);
  EXPECT_EQ(TrackCount, 0);
  EXPECT_EQ(Invariants(), "");
}

TEST_F(Delete, CtrlZUndoesAndRedoesFromTheMenu) {
  MainForm* f = start(true);
  Doc::track({P(1), P(2), P(3)}, "A");
  Doc::selectPoints({2});
  f->Menu("del")->trigger();
  EXPECT_EQ(Doc::shape(), "T1[2,3]");
  f->Menu("mnuundo")->trigger();
  EXPECT_EQ(Doc::shape(), "T1[1,2,3]");
  f->Menu("mnuundo")->trigger();
  EXPECT_EQ(Doc::shape(), "T1[2,3]");
  // Not while a button is held on the map.
  MouseIsDown = -1;
  f->Menu("mnuundo")->trigger();
  EXPECT_EQ(Doc::shape(), "T1[2,3]");
  MouseIsDown = 0;
}

}  // namespace
