/*
 * Checks how the option dialogs turn choices into the values that the tools read. The waypoint and
 * tracklog dialogs hand back DialogValue and DialogValue2, while the union dialog writes its own
 * stored settings. One table drives the option classes without a window, and the remaining tests
 * click through the real dialogs to check defaults, enabled controls and the values left after OK
 * or Cancel.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/dialog_slots.h"
#include "core/variables.h"
#include "fixture.h"
#include "tools/option_dialogs.h"

namespace {

class OptionDialogsTest : public ToolsTest {};

TEST_F(OptionDialogsTest, TheChoicesMapToTheSlotsAndSettings) {
  enum Dialog { Wpt, Trk, Union };
  struct Case {
    const char* name;
    Dialog dialog;
    int imperial;
    // For the waypoint tool action n ends as the bit 2 << n: action 0 gives 2 and action 3 gives
    // 16. The tracklog tool hands back the index plus 1 instead.
    int action;  // Option1 index; -1 cancels
    // Read from its first four characters, so "12345" is 1234. The sign is dropped, halves round
    // to even (20.5 gives 20) and "Exactly" is 0. Yards become metres for the first two tools: 30
    // x 0.9144 = 27.4, stored as 27.
    const char* distance;
    bool sixLetters;
    // The waypoint boxes add 1, 128 and 256 to the action's bit: action 4 with the first and third
    // gives 32 + 1 + 256. The union boxes are worth 1, 2 and 4.
    std::array<bool, 3> boxes;  // Check2 of the waypoint tool, Check1 of the union one
    // The letter actions put 6 or 10 here instead of a distance. Cancelling the waypoint tool sets
    // value2 to -9999, cancelling the tracklog tool leaves 0.
    std::int32_t value, value2;
    // Kept in the unit typed, so 12345 with imperial units on is still 1234.
    float unionDistance;
    int unionFlags;
  } cases[] = {
      {"yards 30", Wpt, 1, 3, "30", true, {}, 27, 16, 0, 0},
      {"yards 1000", Trk, 1, 0, "1000", true, {}, 914, 1, 0, 0},
      {"exactly", Wpt, 0, 3, "Exactly", true, {}, 0, 16, 0, 0},
      {"exactly, segments", Trk, 0, 1, "Exactly", true, {}, 0, 2, 0, 0},
      {"five digits", Wpt, 0, 3, "12345", true, {}, 1234, 16, 0, 0},
      {"negative", Trk, 0, 0, "-50", true, {}, 50, 1, 0, 0},
      {"half to even", Trk, 0, 0, "20.5", true, {}, 20, 1, 0, 0},
      {"cancel", Wpt, 0, -1, "20", true, {}, 0, -9999, 0, 0},
      {"cancel", Trk, 0, -1, "20", true, {}, 0, 0, 0, 0},
      {"none", Wpt, 0, 0, "20", true, {}, 0, 2, 0, 0},
      {"none, upper", Wpt, 0, 0, "20", true, {false, true, false}, 0, 130, 0, 0},
      {"10 letters", Wpt, 0, 2, "20", false, {}, 10, 8, 0, 0},
      {"6 letters, comments, all boxes", Wpt, 0, 4, "20", true, {true, false, true}, 6, 32 + 1 + 256, 0, 0},
      {"50 m close", Wpt, 0, 3, "50", true, {}, 50, 16, 0, 0},
      {"union name, colour", Union, 0, 0, "30", true, {true, false, true}, 0, 0, 30, 5},
      {"union exactly", Union, 0, 0, "Exactly", true, {false, true, false}, 0, 0, 0, 2},
      {"union yards kept", Union, 1, 0, "12345", true, {}, 0, 0, 1234, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the case before left behind; the unit setting has to follow, since SetUp resets
    // it to metric.
    SetUp();
    ImperialUnits = std::int16_t(c.imperial);
    DialogValue = DialogValue2 = 0;
    if (c.dialog == Wpt) {
      RepeatedWaypointOptions m;
      m.Load();
      if (c.action < 0) {
        m.Cancel();
      } else {
        m.Choose_Action(c.action);
        m.OK(c.distance, c.sixLetters, "Way", c.boxes[0], c.boxes[1], c.boxes[2]);
      }
    } else if (c.dialog == Trk) {
      RepeatedTrackOptions m;
      m.Load();
      if (c.action < 0) {
        m.Cancel();
      } else {
        m.Choose_Mode(c.action + 1);
        m.OK(c.distance);
      }
    } else {
      TrackUnionOptions::OK(c.distance, c.boxes[0], c.boxes[1], c.boxes[2]);
      EXPECT_EQ(TrackUnionMaxDistance, c.unionDistance);
      EXPECT_EQ(TrackUnionFlags, c.unionFlags);
    }
    EXPECT_EQ(DialogValue, c.value);
    EXPECT_EQ(DialogValue2, c.value2);
  }
}

TEST_F(OptionDialogsTest, TheWaypointToolDialogEnablesTheActionsControlAndHandsBack) {
  for (int imperial : {0, 1}) {
    SetUp();
    ImperialUnits = std::int16_t(imperial);
    Repetidos d;
    d.show();
    EXPECT_EQ(d.windowTitle(), "Repeated Waypoint Tool");
    EXPECT_EQ(d.Combo1->currentText(), imperial ? "30" : "20");
    EXPECT_EQ(d.Combo1->itemText(0), "Exactly");
    EXPECT_EQ(d.Label1->text(), imperial ? "< yd >" : "< m >");
    EXPECT_EQ(d.Text1->text(), "Way");
    EXPECT_TRUE(d.Option1[0]->isChecked());
    EXPECT_FALSE(d.Combo1->isEnabled());
    d.Option1[2]->click();
    EXPECT_TRUE(d.Option2[0]->isEnabled());
    EXPECT_TRUE(d.Option2[0]->isChecked());
    EXPECT_EQ(d.Option2[1]->text(), "10 Letters");
    // The sixth action needs the text and not the letter count, so the two controls swap their
    // enabled state.
    d.Option1[5]->click();
    EXPECT_FALSE(d.Option2[0]->isEnabled());
    EXPECT_TRUE(d.Text1->isEnabled());
    d.Text1->setText("Abc");
    d.Check2[0]->click();
    d.Check2[1]->click();
    // The first two boxes exclude each other: ticking the second cleared the first.
    EXPECT_FALSE(d.Check2[0]->isChecked());
    d.Command1->click();
    // Action 5 gives 2 << 5 = 64 and the second box adds 128.
    EXPECT_EQ(DialogValue2, 64 + 128);
    EXPECT_EQ(DialogText, "Abc");
    EXPECT_EQ(d.result(), QDialog::Accepted);
  }
  Repetidos d;
  d.Command2->click();
  EXPECT_EQ(DialogValue2, -9999);
}

TEST_F(OptionDialogsTest, TheRepeatedTracklogDialogHandsBackModeAndTolerance) {
  Repetidas d;
  d.show();
  EXPECT_EQ(d.windowTitle(), "Select Repeated Tracklogs/Routes");
  EXPECT_EQ(d.Combo1->currentText(), "20");
  d.Option1[1]->click();
  d.Combo1->setEditText("100");
  d.Command1->click();
  EXPECT_EQ(DialogValue2, 2);
  EXPECT_EQ(DialogValue, 100);
}

TEST_F(OptionDialogsTest, TheUnionDialogReopensOnTheStoredSettings) {
  TrackUnionMaxDistance = 10;
  // 2 + 4: the second and third boxes must open ticked.
  TrackUnionFlags = 6;
  {
    TrackUnion d;
    d.show();
    EXPECT_EQ(d.windowTitle(), "Configure Union Tool");
    EXPECT_EQ(d.Combo1->currentText(), "10");
    EXPECT_EQ(d.Label1->text(), "<m>");
    EXPECT_FALSE(d.Check1[0]->isChecked());
    EXPECT_TRUE(d.Check1[1]->isChecked());
    EXPECT_TRUE(d.Check1[2]->isChecked());
    d.Combo1->setCurrentIndex(0);
    d.Check1[0]->click();
    d.Check1[1]->click();
    // Cancel after real changes to distance and boxes: both stored settings must stay as they
    // were.
    d.Command2->click();
    EXPECT_EQ(TrackUnionMaxDistance, 10);
    EXPECT_EQ(TrackUnionFlags, 6);
  }
  TrackUnion d;
  d.Combo1->setCurrentIndex(0);
  d.Check1[0]->click();
  d.Check1[1]->click();
  d.Command1->click();
  EXPECT_EQ(TrackUnionMaxDistance, 0);
  // From 6 the first box adds 1 and the second takes away 2, which leaves 1 + 4.
  EXPECT_EQ(TrackUnionFlags, 5);
  TrackUnion again;
  EXPECT_EQ(again.Combo1->currentText(), "Exactly");
}

}  // namespace
