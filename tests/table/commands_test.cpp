// The table sheet's commands on a real offscreen window: the deletes, Undo All Changes,
// the tracklog styles, the wheel, the insert bounds and the questions.

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <memory>

#include "core/data.h"
#include "core/dialog_slots.h"
#include "core/program_state.h"
#include "core/undo.h"
#include "core/variables.h"
#include "editing/trackprop.h"
#include "fixture.h"
#include "platform/app/dialogs.h"
#include "table/table_window.h"

namespace {

// Tests here load the global arrays, open a window, run a command through its menu action or its
// method, then read the arrays and the grid back. The arrays count from 1, so entry 1 is the first
// waypoint, point or tracklog.
class CommandsTest : public TableTest {
 protected:
  std::unique_ptr<TableWindow> Open() {
    auto w = std::make_unique<TableWindow>(nullptr);
    w->show();
    return w;
  }
  void Waypoints(int n) {
    for (int i = 1; i <= n; ++i) Add_Waypoint(i, i, QStringLiteral("N%1").arg(i));
  }
  static std::vector<std::int32_t> Owners() {
    std::vector<std::int32_t> o;
    for (int i = 1; i <= PointCount; ++i) o.push_back(PointOwner[size_t(i)]);
    return o;
  }
  ScriptedDialogs dialogs;
};

// The delete has to map grid rows back to waypoint numbers through column 0, because the sort
// makes the two differ. By plain row number this selection would take N1 and N2.
TEST_F(CommandsTest, DeleteRowsOfASortedWaypointViewTakesColumnZero) {
  Waypoints(6);
  // In ascending altitude, column 4, the waypoints stand as 2, 4, 6, 3, 1, 5.
  const float altitudes[] = {50, 10, 40, 20, 60, 30};
  for (int i = 1; i <= 6; ++i) WaypointAltitude[size_t(i)] = altitudes[i - 1];
  auto w = Open();
  FlexGridModel& g = w->sheet.grid;
  g.SetCurrent(1, 4);
  w->Toggle_Sort();
  ASSERT_EQ(g.TextMatrix(1, 0), "2");
  g.Select(1, 1, 2, 1);  // waypoints 2 and 4
  w->Action("mnu_deleterow")->trigger();
  ASSERT_EQ(WaypointCount, 4);
  EXPECT_EQ(WaypointName[1], "N1");
  EXPECT_EQ(WaypointName[2], "N3");
  EXPECT_EQ(WaypointName[3], "N5");
  EXPECT_EQ(WaypointName[4], "N6");
  EXPECT_FALSE(w->Sort_Marker());
  EXPECT_EQ(g.Row, 1);
}

// Removing two of A's three points would leave a tracklog of one point, so the command takes the
// third as well, drops the header and renumbers B from owner 2 to 1.
TEST_F(CommandsTest, AllButOnePointRemovesTheTracklogSortedOrNot) {
  for (bool sorted : {false, true}) {
    SCOPED_TRACE(sorted);
    // GoogleTest calls SetUp once per test, so the loop calls it again to start each round from
    // fresh data.
    SetUp();
    Add_Points(1, {{0, 0, 30}, {0, 1, 20}, {0, 2, 10}}, "A");
    Add_Points(2, {{1, 0}, {1, 1}}, "B");
    auto w = Open();
    w->Check1[1]->click();
    w->Check1[4]->click();
    ASSERT_EQ(TableView, 1);
    ASSERT_EQ(TableFirstPoint, 1);
    FlexGridModel& g = w->sheet.grid;
    if (sorted) {
      // Column 3 holds the altitudes 30, 20, 10, so sorting reverses the rows and the same
      // selection stands for points 3 and 2 instead of 1 and 2.
      g.SetCurrent(1, 3);
      w->Toggle_Sort();  // points 3, 2, 1
      ASSERT_EQ(g.TextMatrix(3, 0), "1");
    }
    g.Select(1, 1, 2, 1);
    w->Delete_Rows();
    EXPECT_EQ(TrackCount, 1);
    EXPECT_EQ(PointCount, 2);
    EXPECT_EQ(Owners(), (std::vector<std::int32_t>{1, 1}));
    EXPECT_EQ(TrackName[1], "B");
    EXPECT_EQ(w->List1->count(), 1);
  }
}

// A selected row stands for a whole tracklog or route here. Removing it takes its points, and the
// later owners of the same kind move down by one. Ten points become nine, then seven.
TEST_F(CommandsTest, GeneralViewRowsRemoveWholeTracklogsAndRoutes) {
  Add_Points(1, {{0, 0}}, "Lone");
  Add_Points(2, {{1, 0}, {1, 1}}, "Two");
  Add_Points(3, {{2, 0}, {2, 1}, {2, 2}}, "Three");
  Add_Points(RouteOwnerBase + 1, {{5, 0}, {5, 1}}, "R1");
  Add_Points(RouteOwnerBase + 2, {{6, 0}, {6, 1}}, "R2");
  auto w = Open();
  w->Check1[1]->click();
  ASSERT_EQ(TableView, 3);
  FlexGridModel& g = w->sheet.grid;
  g.Select(1, 1, 1, 1);
  w->Delete_Rows();
  EXPECT_EQ(TrackCount, 2);
  EXPECT_EQ(TrackName[1], "Two");
  EXPECT_EQ(TrackName[2], "Three");
  EXPECT_EQ(Owners(), (std::vector<std::int32_t>{1, 1, 2, 2, 2, RouteOwnerBase + 1, RouteOwnerBase + 1,
                                                 RouteOwnerBase + 2, RouteOwnerBase + 2}));
  EXPECT_EQ(PointLat[1], 1);
  // RouteStops is counted from the first route point, not from point 1, so entry 1 still belongs
  // to R1 although its points moved from 7 and 8 to 6 and 7.
  EXPECT_EQ(RouteStops[1].RouteName, "R1") << "route records move with their points";
  // The first route in the route general view.
  w->Check1[2]->click();
  ASSERT_EQ(TableView, 4);
  g.Select(1, 1, 1, 1);
  w->Delete_Rows();
  EXPECT_EQ(PointCount, 7);
  EXPECT_EQ(PointOwner[6], RouteOwnerBase + 1);
  EXPECT_EQ(RouteStops[1].RouteName, "R2");
  EXPECT_EQ(PointLat[6], 6);
}

// Deleting the table in a general view empties one kind and leaves the other: first the route goes
// and four track points stay, then both tracklogs go and the route stays.
TEST_F(CommandsTest, DeleteTableOfTheGeneralViews) {
  Add_Points(1, {{0, 0}, {0, 1}}, "A");
  Add_Points(2, {{1, 0}, {1, 1}}, "B");
  Add_Points(RouteOwnerBase + 1, {{5, 0}, {5, 1}}, "R1");
  auto w = Open();
  w->Check1[2]->click();
  ASSERT_EQ(TableView, 4);
  w->Action("mnu_deletetable")->trigger();
  EXPECT_EQ(PointCount, 4);
  EXPECT_EQ(TrackCount, 2);
  // The slot behind the last point must carry owner 0, so that a walk reading one entry ahead
  // finds no stale route.
  EXPECT_EQ(PointOwner[5], 0);
  EXPECT_EQ(w->List2->count(), 0);

  SetUp();
  Add_Points(1, {{0, 0}, {0, 1}}, "A");
  Add_Points(2, {{1, 0}, {1, 1}}, "B");
  Add_Points(RouteOwnerBase + 1, {{5, 0}, {5, 1}}, "R1");
  auto v = Open();
  v->Check1[1]->click();
  ASSERT_EQ(TableView, 3);
  v->Delete_Table();
  EXPECT_EQ(TrackCount, 0) << "no header outlives its tracklog";
  EXPECT_EQ(Owners(), (std::vector<std::int32_t>{RouteOwnerBase + 1, RouteOwnerBase + 1}));
  EXPECT_EQ(RouteStops[1].RouteName, "R1");
  EXPECT_EQ(v->List1->count(), 0);
}

TEST_F(CommandsTest, DeleteCellsValidatesEachAndKeepsTheCorner) {
  Waypoints(4);
  auto w = Open();
  FlexGridModel& g = w->sheet.grid;
  g.Select(2, 6, 4, 7);  // comment and symbol of waypoints 2..4
  w->Delete_Cells();
  for (int i = 2; i <= 4; ++i) EXPECT_EQ(WaypointComment[size_t(i)], "") << i;
  EXPECT_EQ(WaypointComment[1], "c");
  // The selection of rows 2 to 4 and columns 6 to 7 collapses to its top left cell, (2, 6).
  EXPECT_EQ(g.Row, 2);
  EXPECT_EQ(g.RowSel, 2);
  EXPECT_EQ(g.Col, 6);
  EXPECT_EQ(g.ColSel, 6);
  EXPECT_TRUE(TableCellOldText.isEmpty());
}

// Two rounds show that a restore neither uses up nor overwrites the snapshot: the second starts
// from the restored state, makes the same changes and has to get back to the same three waypoints
// and two points.
TEST_F(CommandsTest, UndoAllChangesTwiceGivesTheOpeningState) {
  Waypoints(3);
  Add_Points(1, {{0, 0}, {0, 1}}, "A");
  ShowWaypoints = ShowTracks = ShowRoutes = -1;
  // The opening snapshot, as the main window's command takes it.
  Save_Track_Undo(4, 1, PointCount);
  UndoState = 4;
  Save_Waypoint_Undo(3, 1, WaypointCount);
  auto w = Open();
  ScopedDialogs scope(dialogs);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    w->sheet.grid.SetCurrent(1, 4);
    w->Insert_Rows(2, false, true);
    WaypointName[1] = "edited";
    PointLat[1] = 44;
    ASSERT_EQ(WaypointCount, 5);
    dialogs.Answer_Message(MsgAnswer::Yes);
    w->Action("mnu_undo")->trigger();

    EXPECT_EQ(WaypointCount, 3);
    EXPECT_EQ(WaypointName[1], "N1");
    EXPECT_EQ(PointLat[1], 0);
    EXPECT_EQ(PointCount, 2);
    EXPECT_EQ(TableView, 0);
    EXPECT_EQ(w->sheet.grid.Rows(), 4);
  }
  // No leaves everything.
  WaypointName[1] = "kept";
  dialogs.Answer_Message(MsgAnswer::No);
  w->Undo_All_Changes();
  EXPECT_EQ(WaypointName[1], "kept");
}

// The slots carry the fields of the selected tracklogs to the window and back. A field in which
// they agree is passed as its value, one in which they differ as -9999, here the styles 3 and 5. A
// -9999 that comes back leaves each tracklog its own value.
TEST_F(CommandsTest, TrackStylesMarkOnlyTheDifferingFields) {
  Add_Points(1, {{0, 0}, {0, 1}}, "Same");
  Add_Points(2, {{1, 0}, {1, 1}}, "Same");
  TrackStyle[1] = 3;
  TrackStyle[2] = 5;
  TrackColour[1] = TrackColour[2] = 0x00FF00;
  TrackDisplayLimit[1] = TrackDisplayLimit[2] = 12;
  auto w = Open();
  w->Check1[1]->click();
  ASSERT_EQ(TableView, 3);
  // The slots are copied on entry because the callback then overwrites them with the user's
  // answer.
  struct Seen {
    QString name;
    std::int32_t colour, style, title;
    float limit;
  } seen{};
  // The track window, opened on the slots, answers on them.
  ScriptedDialogs dialogs;
  ScopedDialogs scoped(dialogs);
  dialogs.Drive_Windows_Of<trackprop>([&seen](trackprop& window) {
    seen = {DialogText, DialogValue, DialogValue2, DialogValue3, DialogSingle};
    DialogValue = 0x0000FF;  // the user picks a colour only
    DialogValue2 = -9999;
    DialogSingle = -9999;
    window.done(QDialog::Accepted);
  });
  w->sheet.grid.Select(1, 1, 2, 1);
  w->Button("trkcores")->trigger();
  EXPECT_EQ(seen.name, "Same");
  EXPECT_EQ(seen.colour, 0x00FF00);
  EXPECT_EQ(seen.style, -9999);
  EXPECT_EQ(seen.limit, 12);
  EXPECT_EQ(seen.title, 1);
  EXPECT_EQ(TrackColour[1], 0x0000FF);
  EXPECT_EQ(TrackColour[2], 0x0000FF);
  EXPECT_EQ(TrackStyle[1], 3);
  EXPECT_EQ(TrackStyle[2], 5);
  EXPECT_EQ(w->sheet.grid.ColSel, 4);
  // Cancel changes nothing.
  dialogs.Drive_Windows_Of<trackprop>([](trackprop& window) {
    DialogValue2 = 9999;
    window.done(QDialog::Rejected);
  });
  w->Edit_Track_Styles();
  EXPECT_EQ(TrackColour[1], 0x0000FF);
}

// The two directions treat the edge differently. Away stops at row 1, so 3 - 7 is held at 1. Back
// is dropped when it would pass the last row, 30: 23 + 7 lands on 30, but 24 + 7 = 31 leaves the
// top at 24.
TEST_F(CommandsTest, WheelStepsSevenRows) {
  Waypoints(30);
  auto w = Open();
  FlexGridModel& g = w->sheet.grid;
  struct Case {
    std::int32_t top;
    bool away;
    std::int32_t after;
  };
  const Case cases[] = {{3, true, 1}, {1, true, 1}, {10, true, 3}, {1, false, 8}, {24, false, 24}, {23, false, 30}};
  for (const Case& c : cases) {
    g.TopRow = c.top;
    w->Wheel_Turned(c.away);
    EXPECT_EQ(g.TopRow, c.after) << c.top << (c.away ? " away" : " back");
  }
}

TEST_F(CommandsTest, QuestionsAndBounds) {
  Waypoints(3);
  auto w = Open();
  ScopedDialogs scope(dialogs);
  // Address search without a project.
  MapProjectCount = 0;
  CurrentMapProject = 0;
  w->Action("mnu_address")->trigger();
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_TRUE(dialogs.shown()[0].message.text.contains("Select a project"));
  // The refusal must leave the flag off, or the next fill of the waypoint rows would start a
  // lookup.
  EXPECT_FALSE(AddressSearchPending);
  // A count out of bounds, then a cancelled count.
  dialogs.Clear();
  dialogs.Answer_Input(QStringLiteral("20001"));
  w->Insert_Multiple_Rows();
  ASSERT_EQ(dialogs.shown().size(), 2u);
  EXPECT_TRUE(dialogs.shown()[1].message.text.contains("1-20000"));
  // An empty optional stands for Cancel. The count of 3 checked below covers this call and the
  // refused one.
  dialogs.Answer_Input(std::nullopt);
  w->Insert_Multiple_Rows();
  EXPECT_EQ(WaypointCount, 3);
  dialogs.Answer_Input(QStringLiteral("2"));
  w->Insert_Multiple_Rows();
  EXPECT_EQ(WaypointCount, 5);
  // Cut Rows in a general view asks first; No keeps everything.
  Add_Points(1, {{0, 0}, {0, 1}}, "A");
  w->Check1[1]->click();
  ASSERT_EQ(TableView, 3);
  dialogs.Clear();
  dialogs.Answer_Message(MsgAnswer::No);
  w->Action("mnu_cutrows")->trigger();
  EXPECT_EQ(PointCount, 2);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_TRUE(dialogs.shown()[0].message.text.contains("erased"));
}

// 20000 is itself an allowed count, but 10001 + 20000 = 30001 is one more than the 30000 rows the
// waypoint view shows, so it is the sum that stops the insert.
TEST_F(CommandsTest, InsertMultipleRowsPastTheCapDoesNothingSilently) {
  Waypoints(10001);
  auto w = Open();
  ScopedDialogs scope(dialogs);
  dialogs.Answer_Input(QStringLiteral("20000"));
  w->Insert_Multiple_Rows();
  EXPECT_EQ(WaypointCount, 10001);
  EXPECT_EQ(dialogs.shown().size(), 1u) << "the count's box only";
}

}  // namespace
