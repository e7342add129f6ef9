// Repeated waypoints and tracklogs, with the option dialogs' answers given through their slots.

#include "support/recording_calls.h"
#include "core/data.h"
#include "core/undo.h"
#include "core/dialog_slots.h"
#include "editing/measures.h"
#include "editing/repeats.h"
#include "fixture.h"
#include "core/variables.h"

namespace {

// Runs the waypoint and tracklog repeat tools on small data sets, with a recorder in place of
// their option dialogs. A test leaves its answers in bits, value and text; when a tool shows a
// dialog whose name starts with Show:repetid, the recorder copies them into the Dialog slots, and
// the tool reads them from there. Run does this for the waypoint tool, while the track tests set
// the fields and call their command directly.
class RepeatsTest : public EditingTest {
 protected:
  void SetUp() override {
    EditingTest::SetUp();
    // The close-waypoint and slow track comparisons use metres, so the ellipsoid must be set.
    SemiMajorAxis = 6378137;
    InverseFlattening = 298.257223563;
    recording_ = std::make_unique<RecordingCalls>([this](const QString& name, const QVariantList&) -> std::int32_t {
      if (name.startsWith("Show:repetid")) DialogValue2 = bits, DialogValue = value, DialogText = text;
      return 0;
    });
  }
  void TearDown() override {
    // The recorder's function uses this fixture, so it is removed before the base class cleans up.
    recording_.reset();
    EditingTest::TearDown();
  }
  void Run(std::int32_t b, std::int32_t v = 0, const QString& t = QString()) {
    bits = b, value = v, text = t;
    Apply_Repeated_Waypoint_Tool();
  }
  QStringList Names() const {
    QStringList n;
    for (std::int32_t i = 1; i <= WaypointCount; ++i) n << WaypointName[size_t(i)];
    return n;
  }
  std::int32_t bits = 0, value = 0;
  QString text;
  std::map<int, QString>& panels = window.panels;
  std::unique_ptr<RecordingCalls> recording_;
};

TEST_F(RepeatsTest, RepeatedAndCloseWaypointsAreSelectedButTheLast) {
  Add_Waypoint(0, 0, 48, 3, "A");
  Add_Waypoint(1, 1, 48, 3, "B");
  Add_Waypoint(2, 2, 48, 3, "A");
  // Waypoints 1 and 3 share the name "A"; the last of them stays unselected, which leaves only
  // entry 1.
  Run(4);
  EXPECT_EQ(SelectedWaypointCount, 1);
  EXPECT_EQ(SelectedWaypoints[1], 1);
  EXPECT_EQ(panels[2], "Selected Waypoints 1");
  // Close: within 20 m, and "Exactly" only for the same position.
  WaypointLat[2] = 0.0001;
  WaypointLat[2] = 0, WaypointLon[2] = 0.0001;  // about 11 m from the first
  Run(16, 20);
  EXPECT_EQ(SelectedWaypointCount, 1);
  EXPECT_EQ(SelectedWaypoints[1], 1);
  Run(16, 0);
  EXPECT_EQ(SelectedWaypointCount, 0);
  // Cancel changes nothing.
  Run(-9999);
  EXPECT_EQ(Names(), (QStringList{"A", "B", "A"}));
}

TEST_F(RepeatsTest, NamesMadeUniqueFromCommentsAndByIndex) {
  Add_Waypoint(0, 0, 48, 3, "Lisbon Center");
  Add_Waypoint(0, 1, 48, 3, "Lisbon Airport");
  // Cut to 6 characters, both names read "Lisbon". The airport becomes "Lisbo1", five letters and
  // a digit, the centre keeps its full name, and the renamed waypoint ends up first.
  Run(8, 6);
  EXPECT_EQ(Names(), (QStringList{"Lisbo1", "Lisbon Center"}));
  EXPECT_EQ(SelectedWaypointCount, 1);
  EXPECT_EQ(SelectedWaypoints[1], 1);
  EXPECT_EQ(WaypointLon[1], 1) << "the waypoint moved with its name";

  WaypointCount = 0;
  Add_Waypoint(0, 0, 48, 3, "x");
  Add_Waypoint(0, 1, 48, 3, "y");
  WaypointComment[1] = "Igreja de Santa Maria";
  WaypointComment[2] = "";
  // The name is built from the comment: "I" and "S" from the earlier words, nothing from "de",
  // then the last word as far as it fits. Length 6 gives "ISMari", length 10 the whole "ISMaria".
  Run(32, 6);
  EXPECT_EQ(WaypointName[1], "ISMari");
  WaypointName[1] = "x";
  Run(32, 10);
  EXPECT_EQ(WaypointName[1], "ISMaria");

  WaypointCount = 0;
  for (int i = 0; i < 9; ++i) Add_Waypoint(0, i);
  Run(64, 0, "Way");
  EXPECT_EQ(WaypointName[1], "Way1");
  EXPECT_EQ(WaypointName[9], "Way9");
  // The number is padded to the width of the highest one: 9 waypoints need one digit, 150 need
  // three, so "Way1" becomes "Way001".
  for (int i = 9; i < 150; ++i) Add_Waypoint(0, i);
  Run(64, 0, "Way");
  EXPECT_EQ(WaypointName[1], "Way001");
  EXPECT_EQ(WaypointName[150], "Way150");
  // One undo takes back only the last run, returning to "Way1" and not to the names before both
  // runs.
  Undo_Last_Edit();
  EXPECT_EQ(WaypointName[1], "Way1");
}

TEST_F(RepeatsTest, CaseAndAccentsOfAllWaypointTexts) {
  Add_Waypoint(0, 0, 48, 3, "são PAULO");
  Add_Waypoint(0, 1, 48, 3, "b");
  Run(2 | 1 | 256);
  EXPECT_EQ(WaypointName[1], "Sao Paulo");
  // This run starts from the first one's result, so it shows only the change to capitals.
  Run(2 | 128);
  EXPECT_EQ(WaypointName[1], "SAO PAULO");
}

TEST_F(RepeatsTest, CopiedTracklogsFastAndReversedOnesSlow) {
  const std::vector<std::pair<double, double>> line = {{0, 0}, {0, 0.001}, {0.0005, 0.002}};
  Add_Track(line);
  Add_Track(line);
  Add_Track({{0, 0}, {0, 0.001}});  // same box corners, other count
  bits = 1, value = 0;
  Select_Repeated_Tracks();
  EXPECT_EQ(panels[2], "Selected Segments 1");
  ASSERT_EQ(SelectedPointCount, 2) << "every segment of the second copy";
  // A segment is named by its second point. The copy holds points 4 to 6, so its two segments are
  // 5 and 6, and 4 is no entry.
  EXPECT_EQ(SelectedPoints[1], 5);
  EXPECT_EQ(SelectedPoints[2], 6);
  EXPECT_GT(PointOwner[4], 0);

  PointCount = TrackCount = 0;
  Add_Track(line);
  Add_Track({line[2], line[1], line[0]});
  bits = 2, value = 20;
  Select_Repeated_Tracks();
  ASSERT_EQ(SelectedPointCount, 2) << "the reversed copy's segments, paired crosswise";
  // The sum accepts the two segments in either order.
  EXPECT_EQ(SelectedPoints[1] + SelectedPoints[2], 5 + 6);
  value = 0;
  Select_Repeated_Tracks();
  EXPECT_EQ(SelectedPointCount, 0) << "exactly: the slow method selects nothing";
}

}  // namespace
