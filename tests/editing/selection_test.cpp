// The selection commands on real data arrays, with the waypoint dialog's answers scripted.

#include <set>

#include "core/data.h"
#include "core/dialog_slots.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/variables.h"
#include "editing/selection_commands.h"
#include "fixture.h"

namespace {

// Checks inverting, multi-editing, selecting by symbol and fitting the view on one small data set,
// while Answer stands in for the waypoint dialog. Selections are one-based lists with a separate
// count, and entries beyond the count are stale, so asSet skips element 0 and reads only count
// entries. Using sets leaves the order out of the comparison. A command fills the Dialog slots and
// calls the scripted dialog, which records caption and mode and overwrites some slots; the command
// then acts on what it finds there.
std::set<std::int32_t> asSet(const std::vector<std::int32_t>& list, std::int32_t count) {
  return std::set<std::int32_t>(list.begin() + 1, list.begin() + 1 + count);
}

class SelectionTest : public EditingTest {
 protected:
  void SetUp() override {
    EditingTest::SetUp();
    // Waypoints 1 to 5 lie at (10, 20) to (14, 24); 2 and 4 have symbol 8, the others 18.
    for (int i = 0; i < 5; ++i) Add_Waypoint(10 + i, 20 + i, i % 2 ? 8 : 18);
    // Points 1 to 4 are the first track, 5 to 7 the second and 8 to 10 the route. The tests'
    // indices rely on this order.
    Add_Track({{0, 0}, {0, 1}, {0, 2}, {0, 3}});
    Add_Track({{1, 0}, {1, 1}, {1, 2}});
    Add_Route({{2, 0}, {2, 1}, {2, 2}});
  }
  // Plays the waypoint dialog: the opener's slots in, the given ones out.
  void Answer(std::function<void()> dialog) {
    editing.waypointDialog = [this, dialog](std::uint8_t caption) {
      captions.push_back(caption);
      // The mode is recorded before the dialog runs, because the answer may change the slots.
      modes.push_back(DialogMode);
      dialog();
    };
  }
  std::vector<int> captions, modes;
};

TEST_F(SelectionTest, InvertingTwiceGivesTheSameSetsAndHiddenRoutesAreDropped) {
  SelectedWaypointCount = 2;
  SelectedWaypoints[1] = 4, SelectedWaypoints[2] = 2;
  SelectedPointCount = 3;
  SelectedPoints[1] = 3, SelectedPoints[2] = 6, SelectedPoints[3] = 10;
  // The segment ends are 2, 3, 4, 6, 7, 9 and 10; taking out the selected 3, 6 and 10 leaves 2, 4,
  // 7 and 9.
  Invert_Selection();
  EXPECT_EQ(asSet(SelectedWaypoints, SelectedWaypointCount), (std::set<std::int32_t>{1, 3, 5}));
  // Segment ends only: the first point of each track and route is never an entry.
  EXPECT_EQ(asSet(SelectedPoints, SelectedPointCount), (std::set<std::int32_t>{2, 4, 7, 9}));
  Invert_Selection();
  EXPECT_EQ(asSet(SelectedWaypoints, SelectedWaypointCount), (std::set<std::int32_t>{2, 4}));
  EXPECT_EQ(asSet(SelectedPoints, SelectedPointCount), (std::set<std::int32_t>{3, 6, 10}));

  ShowRoutes = 0;
  ShowWaypoints = 0;
  // Inverting 3, 6 and 10 with the route hidden gives only the track segments 2, 4 and 7: entry 10
  // is dropped and 9 is not added.
  Invert_Selection();
  EXPECT_EQ(asSet(SelectedPoints, SelectedPointCount), (std::set<std::int32_t>{2, 4, 7}));
  EXPECT_EQ(SelectedWaypointCount, 2) << "hidden waypoints keep their selection";
  ShowTracks = 0;
  Invert_Selection();
  EXPECT_EQ(SelectedPointCount, 3) << "with tracks and routes hidden nothing changes";
}

TEST_F(SelectionTest, MultiEditAppliesOnlyWhatWasChosen) {
  WaypointStyle big = WaypointStyles[2];
  big.TextColour = 0x0000FF;
  big.DisplayLimit = 30;
  // The copy must land at index 5, since the style count and waypoint 1 below both refer to it.
  // Its colour and limit set it apart from style 2.
  WaypointStyles.push_back(big);
  WaypointStyleCount = 5;
  WaypointStyles.resize(8);
  WaypointStyleIndex[1] = 5;
  // An angle other than zero shows whether the "99999" answer really leaves the angle alone.
  WaypointTextAngle[1] = 450;
  SelectedWaypointCount = 2;
  SelectedWaypoints[1] = 1, SelectedWaypoints[2] = 3;

  // Only a new symbol; only a display class (style 2's limit, 0); cancelled.
  Answer([] { DialogValue2 = 77, DialogText = "99999", DialogStyle = 9999, DialogValue = 9999; });
  Change_Selected_Waypoints();
  EXPECT_EQ(captions.back(), 1);
  EXPECT_EQ(modes.back(), 3);
  EXPECT_EQ(WaypointIcon[1], 77);
  EXPECT_EQ(WaypointIcon[3], 77);
  EXPECT_EQ(WaypointIcon[2], 8);
  EXPECT_EQ(WaypointStyleIndex[1], 5);
  EXPECT_EQ(WaypointTextAngle[1], 450);
  EXPECT_NE(DataModified, 0);
  EXPECT_EQ(DialogValue2, 0) << "the slots are cleared";

  // Symbol 99998, angle "99999" and style 9999 keep what each waypoint has. Only the display limit
  // is taken from style 1, so waypoint 1 needs a style that joins limit 0 with its own colour and
  // mode.
  Answer([] { DialogValue2 = 99998, DialogText = "99999", DialogStyle = 9999, DialogValue = 1; });
  Change_Selected_Waypoints();
  const WaypointStyle& after = WaypointStyles[size_t(WaypointStyleIndex[1])];
  EXPECT_EQ(after.DisplayLimit, 0);
  EXPECT_EQ(after.TextColour, 0x0000FF) << "the waypoint keeps its own colour";
  EXPECT_EQ(after.DisplayMode, big.DisplayMode);
  EXPECT_EQ(WaypointStyleIndex[3], 3) << "style 3 already has limit 0";

  // 99999 means the dialog was cancelled, so nothing may be applied, whatever the other slots
  // hold.
  Answer([] { DialogValue2 = 99999; });
  WaypointIcon[1] = 5;
  Change_Selected_Waypoints();
  EXPECT_EQ(WaypointIcon[1], 5);

  SelectedWaypointCount = 0;
  Messages();
  Change_Selected_Waypoints();
  EXPECT_EQ(Messages(), QStringList{"No data selected!"});
}

TEST_F(SelectionTest, SelectBySymbolSelectsInIndexOrderAndFitsTheView) {
  Answer([] { DialogValue2 = 99998; });
  SelectedWaypointCount = 1;
  // An older selection is set first to show that the command replaces it and does not add to it.
  SelectedWaypoints[1] = 2;
  Select_Waypoints_By_Symbol();
  EXPECT_EQ(modes.back(), 2);
  EXPECT_EQ(captions.back(), 2);
  EXPECT_EQ(SelectedWaypointCount, 0) << "OK without a symbol selects nothing";
  EXPECT_EQ(redraws, 0);

  Answer([] { DialogValue2 = 8; });
  Select_Waypoints_By_Symbol();
  ASSERT_EQ(SelectedWaypointCount, 2);
  EXPECT_EQ(SelectedWaypoints[1], 2);
  EXPECT_EQ(SelectedWaypoints[2], 4);
  EXPECT_EQ(redraws, 1);
  // The selected waypoints lie at latitudes 11 and 13, so the view must take in both.
  EXPECT_LE(ViewLatMin, 11);
  EXPECT_GE(ViewLatMax, 13);

  // Cancel also empties the selection, which held two waypoints until here.
  Answer([] { DialogValue2 = 99999; });
  Select_Waypoints_By_Symbol();
  EXPECT_EQ(SelectedWaypointCount, 0);
  ShowWaypoints = 0;
  // The record is cleared so that an empty list proves the dialog was not opened while waypoints
  // are hidden.
  modes.clear();
  Select_Waypoints_By_Symbol();
  EXPECT_TRUE(modes.empty());
}

TEST_F(SelectionTest, ASingleWaypointIsCentredInAViewOfTheDataSpanOverForty) {
  // Data latitudes 0 .. 14 (points and waypoints); longitudes 0 .. 24.
  window.drawing = true;  // stops before margins and redraw
  SelectedWaypointCount = 1;
  SelectedWaypoints[1] = 3;  // (12, 22)
  // The width is 2 x 24 / 40 = 1.2 degrees of longitude. Divided by 1.4 that is 0.857 of latitude,
  // more than 0.7, so the longitude decides the height.
  Mostra_Marcados();
  // 2 x 14 / 40 = 0.7 in latitude, then widened to the longitude span / 1.4.
  EXPECT_NEAR(ViewLatMax - ViewLatMin, 2 * 24.0f / 40 / 1.4f, 1e-5);
  EXPECT_NEAR((ViewLatMax + ViewLatMin) / 2, 12, 1e-5);
  EXPECT_NEAR(ViewLonMax - ViewLonMin, 2 * 24.0f / 40, 1e-5);
  EXPECT_NEAR((ViewLonMax + ViewLonMin) / 2, 22, 1e-5);
  EXPECT_EQ(redraws, 0);

  // With a selected segment the divisor is 1000 and the segment's first point counts; its
  // own length along the longitude stays in view.
  SelectedWaypointCount = 0;
  SelectedPointCount = 1;
  SelectedPoints[1] = 2;  // (0,0) .. (0,1)
  // The span over 1000 gives only 0.048 degrees, less than the segment's own length of 1, so the
  // width is 1 and the height 1 / 1.4.
  Mostra_Marcados();
  EXPECT_NEAR(ViewLonMax - ViewLonMin, 1, 1e-5);
  EXPECT_NEAR(ViewLatMax - ViewLatMin, 1 / 1.4f, 1e-5);

  // With no drawing in progress the same call goes on to add margins to the 1 degree width and to
  // redraw once.
  window.drawing = false;
  Mostra_Marcados();
  EXPECT_EQ(redraws, 1);
  EXPECT_GT(ViewLonMax - ViewLonMin, 1.2f) << "margins are added";
}

TEST_F(SelectionTest, WaypointsWithoutAPositionDoNotWidenTheView) {
  Add_Waypoint(-9999, -9999);
  window.drawing = true;
  SelectedWaypointCount = 2;
  // Waypoint 1 is at (10, 20) and waypoint 6 has the no-position mark. If the mark counted as a
  // place, the lower latitude limit would fall to about -9999.
  SelectedWaypoints[1] = 1, SelectedWaypoints[2] = 6;
  Mostra_Marcados();
  EXPECT_GT(ViewLatMin, 9);
  EXPECT_LT(ViewLonMax, 21);
}

}  // namespace
