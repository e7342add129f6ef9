// Reversing, reordering and sorting the point runs on real data arrays.

#include <QStringList>

#include "core/data.h"
#include "core/undo.h"
#include "editing/reverse_reorder.h"
#include "fixture.h"

namespace {

// The arrays as text: each run of equal owners as owner[lat lat ...], tracks by their
// header name, routes as R<n> with the stop names in brackets after the latitudes.
QString Layout() {
  QStringList runs;
  const std::int32_t tracks = Track_Point_Count();
  for (std::int32_t i = 1; i <= PointCount;) {
    const std::int32_t o = PointOwner[size_t(i)];
    QStringList pts;
    std::int32_t j = i;
    for (; j <= PointCount && PointOwner[size_t(j)] == o; ++j) {
      QString p = QString::number(PointLat[size_t(j)]);
      if (o > RouteOwnerBase && size_t(j - tracks) < RouteStops.size()) p += "/" + RouteStops[size_t(j - tracks)].Name;
      pts << p;
    }
    const QString head = o > RouteOwnerBase ? QStringLiteral("R%1").arg(o - RouteOwnerBase)
                                            : QStringLiteral("%1:%2").arg(o).arg(TrackName[size_t(o)]);
    runs << head + "[" + pts.join(' ') + "]";
    i = j;
  }
  return runs.join(' ');
}

class ReverseReorderTest : public EditingTest {
 protected:
  // Tracks 1..n of two points each, latitudes 10k+1 and 10k+2.
  void Tracks(int n) {
    for (int k = 1; k <= n; ++k) Add_Track({{10.0 * k + 1, 0}, {10.0 * k + 2, 0}});
  }
  // Route blocks in the given order of numbers, each of two stops named n.a and n.b.
  void Routes(std::initializer_list<int> numbers) {
    for (int n : numbers) {
      for (int s = 0; s < 2; ++s) {
        PointCount += 1;
        Grow_Data_Arrays();
        PointLat[size_t(PointCount)] = 100 * n + s;
        PointOwner[size_t(PointCount)] = RouteOwnerBase + n;
        const size_t r = size_t(PointCount - Track_Point_Count());
        if (RouteStops.size() <= r) RouteStops.resize(r + 31);
        RouteStops[r].Name = QStringLiteral("%1%2").arg(n).arg(s ? 'b' : 'a');
      }
      PointOwner[size_t(PointCount) + 1] = 0;
    }
  }
  void Select(std::initializer_list<std::int32_t> points) {
    SelectedPointCount = 0;
    for (std::int32_t p : points) SelectedPoints[size_t(++SelectedPointCount)] = p;
  }
};

TEST_F(ReverseReorderTest, RouteBlocksSortTurningEveryMovedBlock) {
  struct Case {
    std::initializer_list<int> order;
    const char* expected;
  };
  const Case cases[] = {
      {{5, 3, 4, 1, 2},
       "R1[101/1b 100/1a] R2[201/2b 200/2a] R3[301/3b 300/3a] R4[401/4b 400/4a] R5[500/5a 501/5b]"},
      {{2, 1}, "R1[101/1b 100/1a] R2[200/2a 201/2b]"},
      {{1, 2, 3}, "R1[100/1a 101/1b] R2[200/2a 201/2b] R3[300/3a 301/3b]"},
      {{3}, "R3[300/3a 301/3b]"},
  };
  for (const Case& c : cases) {
    PointCount = TrackCount = 0;
    Reset_Data_Arrays();
    Tracks(1);
    Routes(c.order);
    Sort_Route_Blocks();
    EXPECT_EQ(Layout(), QString("1:T1[11 12] ") + c.expected);
  }
  // No route points: nothing to do.
  PointCount = TrackCount = 0;
  Reset_Data_Arrays();
  Tracks(2);
  Sort_Route_Blocks();
  EXPECT_EQ(Layout(), "1:T1[11 12] 2:T2[21 22]");
}

TEST_F(ReverseReorderTest, ReorderKeepsRelativeOrderRoutesAndRenumbers) {
  struct Case {
    bool toFront;
    std::initializer_list<std::int32_t> selection;
    const char* expected;
  };
  // Points of track k are 2k-1 and 2k; a selection entry names a segment's second point.
  const Case cases[] = {
      {true, {4, 8}, "1:T1[11 12] 2:T3[31 32] 3:T5[51 52] 4:T2[21 22] 5:T4[41 42]"},
      {false, {4, 8}, "1:T2[21 22] 2:T4[41 42] 3:T1[11 12] 4:T3[31 32] 5:T5[51 52]"},
      {true, {8, 4, 8}, "1:T1[11 12] 2:T3[31 32] 3:T5[51 52] 4:T2[21 22] 5:T4[41 42]"},
      {true, {10}, "1:T1[11 12] 2:T2[21 22] 3:T3[31 32] 4:T4[41 42] 5:T5[51 52]"},
      {false, {2, 12}, "1:T1[11 12] 2:T2[21 22] 3:T3[31 32] 4:T4[41 42] 5:T5[51 52]"},
  };
  for (const Case& c : cases) {
    PointCount = TrackCount = 0;
    Reset_Data_Arrays();
    Clear_Undo();
    Tracks(5);
    Routes({1});
    const QString before = Layout();
    Select(c.selection);
    Reorder_Selected_Tracks(c.toFront);
    EXPECT_EQ(Layout(), QString(c.expected) + " R1[100/1a 101/1b]") << c.toFront;
    EXPECT_EQ(SelectedPointCount, 0);
    Undo_Last_Edit();
    EXPECT_EQ(Layout(), before);
  }
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(ReverseReorderTest, ReorderWithoutTrackSegmentsRefusesWithMessage41) {
  Tracks(2);
  Routes({1});
  const QString before = Layout();
  for (auto sel : {std::initializer_list<std::int32_t>{}, {6}, {999, -3}}) {
    Select(sel);
    Reorder_Selected_Tracks(true);
    EXPECT_EQ(Layout(), before);
    ASSERT_EQ(Messages().size(), 1);
  }
}

TEST_F(ReverseReorderTest, ReverseTurnsEachSelectedRunOnceAndRoutesWithTheirRecords) {
  Tracks(3);
  Routes({1});
  const QString before = Layout();
  // Track 3 twice in a jumbled list, track 1 and the route; track 2 is not selected.
  Select({6, 2, 6, 8});
  Reverse_Tracks();
  EXPECT_EQ(Layout(), "1:T1[12 11] 2:T2[21 22] 3:T3[32 31] R1[101/1b 100/1a]");
  EXPECT_EQ(SelectedPointCount, 4) << "the same indices stay selected";
  EXPECT_EQ(SelectedPoints[1], 6);
  Undo_Last_Edit();
  EXPECT_EQ(Layout(), before);

  Select({});
  Reverse_Tracks();
  EXPECT_EQ(Messages().size(), 1);
  EXPECT_EQ(Layout(), before);
}

}  // namespace
