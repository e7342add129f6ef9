// The topographic parameters dialog on the shared slots, shown offscreen.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include "core/coordinates.h"
#include "core/data.h"
#include "core/dialog_slots.h"
#include "core/variables.h"
#include "fixture.h"
#include "platform/app/dialogs.h"
#include "tools/topographic.h"

namespace {

class TopographicTest : public ToolsTest {
 protected:
  void SetUp() override {
    ToolsTest::SetUp();
    scoped = std::make_unique<ScopedDialogs>(dialogs);
    AltitudeUnitName = QStringLiteral("m");
    CoordinateFormat = QStringLiteral("dd.ddddd");
    DialogValue = 1;
    DialogSingle = 0;
    DialogReal = {-20, -45};
  }
  void TearDown() override { scoped.reset(); }
  int Message_Count() const {
    int n = 0;
    for (const auto& s : dialogs.shown()) n += s.kind == ScriptedDialogs::Shown::Kind::Message;
    return n;
  }
  ScriptedDialogs dialogs;
  std::unique_ptr<ScopedDialogs> scoped;
};

TEST_F(TopographicTest, AverageAltitudeIsCheckedInMetres) {
  struct Case {
    const char* unit;
    const char* typed;
    std::int32_t value;  // what DialogValue says; -1 = the dialog stays open with a message
    float metres;
  };
  const Case cases[] = {
      {"m", "10000", 0, 10000},  {"m", "-1000", 0, -1000}, {"ft", "5000", 0, 1524},
      {"ft", "32808", 0, 9999.8784f}, {"m", "12000", -1, 0}, {"m", "-1001", -1, 0},
      {"ft", "40000", -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.unit) + " " + c.typed);
    AltitudeUnitName = QString::fromLatin1(c.unit);
    DialogValue = 1;
    DialogSingle = 100;
    TopographicDialog d(nullptr);
    d.show();
    d.Option1[1]->setChecked(true);
    EXPECT_TRUE(d.Text3->isEnabled());
    d.Text3->setText(QString::fromLatin1(c.typed));
    const int before = Message_Count();
    d.command1_Click();
    if (c.value < 0) {
      EXPECT_EQ(Message_Count(), before + 1);
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(DialogValue, 1);
    } else {
      EXPECT_EQ(Message_Count(), before);
      EXPECT_FALSE(d.isVisible());
      EXPECT_EQ(DialogValue, c.value);
      EXPECT_NEAR(DialogSingle, c.metres, 0.01);
    }
  }
}

TEST_F(TopographicTest, OwnAltitudesCancelAndGarbage) {
  {
    TopographicDialog d(nullptr);
    d.command1_Click();
    EXPECT_EQ(DialogValue, 1);
  }
  DialogSingle = 250;
  TopographicDialog d(nullptr);
  EXPECT_EQ(d.Text3->text(), QStringLiteral("250"));
  d.Option1[1]->setChecked(true);
  d.Text3->setText(QStringLiteral("12x"));
  EXPECT_EQ(DialogSingle, 250);  // a text that is no number keeps the last value
  d.Text3->setText(QStringLiteral("300"));
  d.Command2_Click();
  EXPECT_EQ(DialogValue, 999);
}

TEST_F(TopographicTest, LayoutFollowsModeAndFormat) {
  DialogValue = 1;
  TopographicDialog small(nullptr);
  small.show();
  EXPECT_FALSE(small.Frame1->isVisible());
  struct Case {
    const char* format;
    bool latitudeFirst;
  };
  for (const Case c : {Case{"dd.ddddd", true}, Case{"dd mm'ss''", true}, Case{"UTM", false}}) {
    SCOPED_TRACE(c.format);
    CoordinateFormat = QString::fromLatin1(c.format);
    DialogValue = 0;
    TopographicDialog d(nullptr);
    d.show();
    EXPECT_TRUE(d.Frame1->isVisible());
    EXPECT_GT(d.height(), small.height());
    EXPECT_EQ(d.Text1->y() < d.Text2->y(), c.latitudeFirst);
    EXPECT_EQ(d.Text4->isVisible(), !c.latitudeFirst);
  }
}

TEST_F(TopographicTest, PickedWaypointFillsTheOrigin) {
  Add_Waypoint(-23.5, -46.25, QStringLiteral("Base"));
  SelectedWaypointCount = 1;
  SelectedWaypoints[1] = 1;
  DialogValue = 0;
  TopographicDialog d(nullptr);
  d.show();
  ASSERT_TRUE(d.Combo1->isEnabled());
  const int k = d.Combo1->findText(QStringLiteral("Base"));
  ASSERT_GE(k, 0);
  d.Combo1->setCurrentIndex(k);
  emit d.Combo1->activated(k);
  EXPECT_DOUBLE_EQ(DialogReal[0], -23.5);
  EXPECT_DOUBLE_EQ(DialogReal[1], -46.25);
  EXPECT_FALSE(d.Text1->text().isEmpty());
  // A typed origin that does not parse keeps the slots.
  d.Text1->setText(QStringLiteral("north"));
  d.Text1->setFocus();
  d.Text2->setFocus();
  EXPECT_DOUBLE_EQ(DialogReal[0], -23.5);
  d.Command2_Click();
  EXPECT_EQ(DialogValue, 999);
}

}  // namespace
