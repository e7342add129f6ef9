// The tracklog properties dialog on its slots, and the commands that open it: the style
// command over the selected tracklogs and the selection by style.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/colours.h"
#include "core/data.h"
#include "core/dialog_slots.h"
#include "core/undo.h"
#include "core/variables.h"
#include "editing/selection_commands.h"
#include "editing/trackprop.h"
#include "editing/trackview.h"
#include "fixture.h"

namespace {

class TrackPropTest : public EditingTest {
 protected:
  void SetUp() override {
    EditingTest::SetUp();
    Add_Track({{0, 0}, {0, 1}, {0, 2}}, 1, 255);         // 1..3
    Add_Track({{1, 0}, {1, 1}}, 2, 255);                 // 4..5
    Add_Track({{2, 0}, {2, 1}, {2, 2}}, 1, Rgb(0, 255, 0));  // 6..8
    Add_Route({{3, 0}, {3, 1}});                         // 9..10
  }
  // Runs the real window on the slots; the action plays the user.
  void Play(std::function<void(trackprop&)> action) {
    dialogs.Drive_Windows_Of<trackprop>([this, action](trackprop& w) {
      titles << w.windowTitle();
      choice.push_back(w.model.choiceMode);
      if (first) {
        Shot(w, QStringLiteral("trackprop-%1").arg(w.model.choiceMode ? "choice" : "edit"));
        first = false;
      }
      action(w);
    });
  }
  void select(std::initializer_list<std::int32_t> points) {
    SelectedPointCount = 0;
    for (std::int32_t p : points) SelectedPoints[size_t(++SelectedPointCount)] = p;
  }
  QStringList titles;
  std::vector<bool> choice;
  bool first = true;
};

TEST_F(TrackPropTest, StyleCommandOpensOnTheCommonValuesAndChangesOnlyWhatWasChosen) {
  // Tracklogs 1 and 2: styles 1 and 2, the same colour and limit.
  select({3, 5});
  Play([](trackprop& w) {
    EXPECT_EQ(w.TrackView1->Ttipo(), 1) << "a differing style shows as 1";
    EXPECT_EQ(w.TrackView1->Tcor(), 255);
    EXPECT_TRUE(w.Text11->text().isEmpty());
    w.Command1->click();
  });
  Change_Track_Style();
  EXPECT_EQ(titles.back(), "Change Tracklog Style");
  EXPECT_EQ(TrackStyle[1], 1);
  EXPECT_EQ(TrackStyle[2], 2);
  EXPECT_EQ(TrackName[1], "T1");
  EXPECT_EQ(UndoTrackKind, 2);
  EXPECT_EQ(SelectedPointCount, 2) << "the selection is left as it was";

  // Three colours: grey, and a General entry sets only the style of all three.
  select({2, 5, 7, 10});
  Play([](trackprop& w) {
    EXPECT_EQ(w.TrackView1->Tcor(), Rgb(192, 192, 192));
    EXPECT_NE(w.Combo1->styleSheet(), QString()) << "the class box in grey";
    w.TrackView1->setTcor(0);
    w.TrackView1->setTtipo(9);  // General "Dashed-Dotted line"
    w.TrackView1->ListView1_ItemClick(5);
    w.Command1->click();
  });
  Change_Track_Style();
  for (int t = 1; t <= 3; ++t) EXPECT_EQ(TrackStyle[size_t(t)], 9) << t;
  EXPECT_EQ(TrackColour[3], Rgb(0, 255, 0));
  EXPECT_EQ(SelectedPointCount, 4);

  // A Lines entry sets both; a typed name goes to all without leading blanks.
  select({7, 3, 8});
  Play([](trackprop& w) {
    w.Text11->setText(QStringLiteral("  Road"));
    w.TrackView1->setTcor(255);
    w.TrackView1->setTtipo(3);
    w.TrackView1->ListView1_ItemClick(1);
    w.Command1->click();
  });
  Change_Track_Style();
  EXPECT_EQ(TrackStyle[1], 3);
  EXPECT_EQ(TrackColour[3], 255);
  EXPECT_EQ(TrackName[1], "Road");
  EXPECT_EQ(TrackName[3], "Road");
  EXPECT_EQ(TrackName[2], "T2") << "tracklogs 3 and 1, each once";

  // Cancel changes nothing; route points alone give the message.
  select({3});
  Play([](trackprop& w) { w.Command2->click(); });
  Change_Track_Style();
  EXPECT_EQ(TrackStyle[1], 3);
  select({10});
  titles.clear();
  Messages();
  Change_Track_Style();
  EXPECT_EQ(Messages(), QStringList{"No Tracklogs selected!"});
  EXPECT_TRUE(titles.isEmpty());
  EXPECT_EQ(SelectedPointCount, 1);
}

TEST_F(TrackPropTest, SelectByStyleComparesTheReferenceForWhatWasNotChosen) {
  DefaultTrackColor = 77;
  DefaultTrackStyle = 5;
  select({2});
  // Only a colour chosen: the reference track's style (1) is compared.
  Play([](trackprop& w) {
    EXPECT_EQ(w.TrackView1->Tcor(), 255) << "the reference track is shown first";
    w.TrackView1->Command1_Click(14);  // (0, 255, 0)
    w.Command1->click();
  });
  Select_Tracks_By_Style();
  EXPECT_TRUE(choice.back());
  EXPECT_EQ(titles.back(), "Select Tracklog Style");
  ASSERT_EQ(SelectedPointCount, 2);
  EXPECT_EQ(SelectedPoints[1], 7);
  EXPECT_EQ(SelectedPoints[2], 8);
  EXPECT_EQ(DefaultTrackColor, 77) << "the defaults are put back";
  EXPECT_EQ(DefaultTrackStyle, 5);
  // OK without a choice: the reference's style and colour (tracklog 3 now).
  Play([](trackprop& w) { w.Command1->click(); });
  Select_Tracks_By_Style();
  EXPECT_EQ(SelectedPointCount, 2);
  EXPECT_EQ(SelectedPoints[1], 7);
  // Cancel leaves the selection.
  Play([](trackprop& w) { w.Command2->click(); });
  Select_Tracks_By_Style();
  EXPECT_EQ(SelectedPointCount, 2);
  EXPECT_EQ(DialogValue2, 9999);
}

TEST_F(TrackPropTest, DefaultsAndLockTakeEffectAtOnce) {
  DialogValue2 = 2;
  DialogValue = 255;
  DialogAltitude = 30;
  DialogText = QStringLiteral(" name ");
  DialogStyle = 1;
  DefaultTrackColor = 0;
  DefaultTrackStyle = 7;
  {
    trackprop w;
    EXPECT_EQ(w.Text11->text(), "name");
    EXPECT_EQ(w.Combo1->currentText(), "Metropolitan Area");
    w.Command4->click();  // black is accepted as the default here
    EXPECT_EQ(DefaultTrackColor, 255);
    EXPECT_EQ(DefaultTrackStyle, 2);
    DefaultTrackStyle = 7;
    w.Check1->click();
    EXPECT_EQ(DefaultTrackLock, 1);
    EXPECT_EQ(w.TrackView1->Ttipo(), 7);
    w.Command1->click();
  }
  EXPECT_EQ(DialogValue2, 7);
  EXPECT_EQ(DialogValue, 255);
  EXPECT_FLOAT_EQ(DialogAltitude, 30) << "the class left alone keeps its limit";
}

}  // namespace
