// The navigation settings window: the register applied by OK, the rest at once.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "nav_fixture.h"
#include "navigation/navigation_settings.h"
#include "receivers/app.h"

namespace {

// Works the settings window through its own controls and reads the navigation globals afterwards.
// The window takes its initial state from those globals when it is built, so each test sets them
// first and only then creates the window. Track mode and interval are checked after a click on
// Command1, while the other values are expected to change as soon as a control does.
class SettingsWindowTest : public NavTest {
 protected:
  void SetUp() override {
    NavTest::SetUp();
    App();
  }
};

TEST_F(SettingsWindowTest, TheRegisterIsAppliedByOk) {
  struct Case {
    std::uint8_t mode;
    std::int32_t interval;
    int option;  // -1: register off
    const char* typed;
    std::uint8_t wantMode;
    std::int32_t wantInterval;
  } cases[] = {
      {3, 50, 1, "00:01:30", 2, 90},     // time interval typed as a time
      {3, 50, 2, "75.4", 3, 75},
      {1, 20, 0, "Full", 1, 0},
      {2, 30, 1, "1:2", 2, 30},          // not a time: nothing changes
      {0, 0, -1, "", 0, 0},
  };
  for (const Case& c : cases) {
    NavTrackMode = c.mode;
    NavInterval = c.interval;
    navigation w;
    if (c.option >= 0) {
      // Clicked only when off, since a click on a ticked box would switch the register off.
      if (!w.Check1->isChecked()) w.Check1->click();
      // The kind is chosen before the text is typed, because switching kinds rewrites the box. The
      // mode is the option plus one: option 1 with "00:01:30" gives mode 2 and 60 + 30 = 90.
      w.Option1[size_t(c.option)]->click();
      w.Combo1->setCurrentText(QString::fromLatin1(c.typed));
    }
    w.Command1->click();
    EXPECT_EQ(NavTrackMode, c.wantMode) << c.typed;
    EXPECT_EQ(NavInterval, c.wantInterval) << c.typed;
  }
}

TEST_F(SettingsWindowTest, SwitchingIntervalKindsShowsFullThenTheDistanceAgain) {
  NavTrackMode = 3;
  NavInterval = 50;
  navigation w;
  EXPECT_EQ(w.Combo1->currentText(), QStringLiteral("50"));
  // The stored 50 is a distance and means nothing as a time, so "Full" is shown; it is not lost,
  // and returns with its own kind.
  w.Option1[1]->click();
  EXPECT_EQ(w.Combo1->currentText(), QStringLiteral("Full"));
  w.Option1[2]->click();
  EXPECT_EQ(w.Combo1->currentText(), QStringLiteral("50"));
}

TEST_F(SettingsWindowTest, ValuesAreClampedOrIgnored) {
  NavTrackMode = 3;
  NavTrackPointLimit = 500;
  AutoSaveInterval = 420;
  NavShipType = 7;
  EarthRefresh = 3;
  NavAddressDistance = 50;
  navigation w;
  EXPECT_EQ(w.Combo2->currentIndex(), 0);  // 7 minutes is not in the list: "Off"
  EXPECT_EQ(NavShipType, 1);
  struct Case {
    QComboBox* box;
    const char* typed;
    std::function<int()> value;
    int want;
  } cases[] = {
      {w.Combo3, "4999", [] { return int(NavTrackPointLimit); }, 4999},
      {w.Combo3, "10", [] { return int(NavTrackPointLimit); }, 4999},
      {w.Combo3, "6000", [] { return int(NavTrackPointLimit); }, 4999},
      {w.Combo5, "12345", [] { return int(NavAddressDistance); }, 1234},
      {w.Combo5, "Off", [] { return int(NavAddressDistance); }, 0},
      {w.Combo4, "0", [] { return int(EarthRefresh); }, 0},
      {w.Combo4, "500", [] { return int(EarthRefresh); }, 120},
  };
  // The rows share one window and build on each other: "10" and "6000" are ignored and leave the
  // 4999 of the first row. "12345" loses its last digit, while "500" is limited to 120.
  for (const Case& c : cases) {
    c.box->setCurrentText(QString::fromLatin1(c.typed));
    EXPECT_EQ(c.value(), c.want) << c.typed;
  }
  // Brings back the distance the window was opened with, although the rows above had already
  // changed it.
  w.Command2->click();
  EXPECT_EQ(NavAddressDistance, 50);
}

TEST_F(SettingsWindowTest, OnlyFilesOfTheThreeKindsBecomeTheAutosaveFile) {
  AutoSaveFile = QStringLiteral("/tmp/old.qlr");
  navigation w;
  // The ending is compared with its case, so ".QLR" is refused where ".qlr" is not; an empty name
  // also leaves the old file in place.
  for (const char* name : {"/tmp/a.QLR", "/tmp/a.kml", ""}) {
    w.Choose_Autosave_File(QString::fromLatin1(name));
    EXPECT_EQ(AutoSaveFile, QStringLiteral("/tmp/old.qlr")) << name;
  }
  w.Choose_Autosave_File(QStringLiteral("/tmp/new.gz"));
  EXPECT_EQ(AutoSaveFile, QStringLiteral("/tmp/new.gz"));
}

TEST_F(SettingsWindowTest, TheSimulationSpeedChangesTheTimerAtOnce) {
  SimulationMode = -1;
  // Starts at 0, so 200 can only arrive through the hook below. The speed setting is itself the
  // timer interval in milliseconds, so a smaller number means a faster simulation.
  int interval = 0;
  nav.setTimerInterval = [&](int ms) { interval = ms; };
  navigation w;
  w.Option3[2]->click();
  EXPECT_EQ(NavSimulationSpeed, 200);
  EXPECT_EQ(interval, 200);
}

}  // namespace
