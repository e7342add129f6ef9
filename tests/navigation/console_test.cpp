// The instrument console: the dashboard's texts, the lamps and the satellite bars, and the
// window itself offscreen for each arrangement of items.

#include <QDir>
#include <QLabel>

#include "core/dates.h"
#include "core/program_state.h"
#include "nav_fixture.h"
#include "navigation/painel.h"
#include "receivers/app.h"

namespace {

class ConsoleTest : public NavTest {
 protected:
  void SetUp() override {
    NavTest::SetUp();
    App();
    ImperialUnits = 0;
    LengthUnitName = UIText[61];
    AltitudeUnitName = UIText[60];
    PanelItems = 158;
    DayBeforeMonth = true;
  }
};

TEST_F(ConsoleTest, SpeedAltitudeAndAccuracyTexts) {
  struct Case {
    float speed;
    int unit;  // length unit entry; 0 metric
    const char* text;
    int dial;
  } cases[] = {{10, 0, "36.00 km/h", 36}, {10, 64, "22.37 mi/h", 22}, {10, 65, "19.44 kt", 19},
               {700, 0, "---- km/h", 2520}, {699.9f, 0, "2519.64 km/h", 2520}};
  for (const Case& c : cases) {
    ImperialUnits = c.unit ? -1 : 0;
    LengthUnitName = c.unit ? UIText[size_t(c.unit)] : UIText[61];
    LiveShownSpeed = c.speed;
    const DashboardTexts t = Dashboard_Texts(false);
    EXPECT_EQ(t.speed, QString::fromLatin1(c.text)) << c.speed << " " << c.unit;
    EXPECT_EQ(t.speedDial, c.dial) << c.speed << " " << c.unit;
  }
  ImperialUnits = 0;
  LiveShownAccuracy = 4.56f;
  EXPECT_EQ(Dashboard_Texts(true).accuracy, QStringLiteral("4.6 m"));
  EXPECT_EQ(Dashboard_Texts(false).accuracy, QStringLiteral("4.6"));
  LiveShownAltitude = 100;
  AltitudeUnitName = UIText[62];
  EXPECT_EQ(Dashboard_Texts(false).altitude, QStringLiteral("328.1 ft"));
  EXPECT_EQ(Dashboard_Texts(false).altitudeDial, 328);
  LiveShownTime = 0;
  EXPECT_EQ(Dashboard_Texts(false).time, QStringLiteral("31/12/89 00:00:00"));
  DayBeforeMonth = false;
  EXPECT_EQ(Dashboard_Texts(false).time, QStringLiteral("12/31/89 00:00:00"));
}

TEST_F(ConsoleTest, TheCaptionCarriesTheReadOutWithoutInstruments) {
  LiveShownSpeed = 10;
  LiveShownAltitude = 12;
  PanelItems = 30;
  EXPECT_EQ(Dashboard_Texts(false).caption, QStringLiteral("Spd= 36.00 km/h  Alt = 12.00 m"));
  PanelItems = 158;
  EXPECT_TRUE(Dashboard_Texts(false).caption.isEmpty());
}

TEST_F(ConsoleTest, LampsAndSatelliteBars) {
  struct Case {
    std::uint8_t items;
    bool simulation;
    std::int16_t barometric;
    std::uint8_t sourceBits;
    std::uint8_t want;
  } cases[] = {{158, false, 0, 3, 3}, {30, false, 0, 3, 0}, {156, false, 0, 3, 0}, {158, true, -1, 0, 3}, {158, true, 0, 0, 2}};
  for (const Case& c : cases) {
    PanelItems = c.items;
    SimulationMode = c.simulation ? -1 : 0;
    NavBarometric = c.barometric;
    ConsoleLampBits = c.sourceBits;
    EXPECT_EQ(Console_Lamp_Bits(), c.want) << int(c.items);
  }
  SimulationMode = 0;
  for (int p : {3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29}) SatelliteTable[size_t(p)] = {30, 1};
  const std::vector<int> shown = SatelliteBars::Shown_Satellites();
  EXPECT_EQ(shown, (std::vector<int>{3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25}));
}

TEST_F(ConsoleTest, TheWindowOffscreenForEachArrangement) {
  const QString folder = QDir::temp().filePath(QStringLiteral("qlr-console-shots"));
  QDir().mkpath(folder);
  LivePositionLat = -23.5;
  LivePositionLon = -46.6;
  LiveShownSpeed = 12;
  LiveShownTime = 1080000000;
  LiveFixStatusText = QStringLiteral("3D");
  for (int items : {158, 142, 134, 0}) {
    PanelItems = std::uint8_t(items);
    auto* w = new painel;
    SatelliteTable[5] = {40, 1};
    SatelliteTable[12] = {22, 0};
    w->Update_Dashboard();
    EXPECT_EQ(w->Label1[3]->text(), QStringLiteral("43.20 km/h"));
    EXPECT_EQ(w->Label1[5]->text(), QStringLiteral("3D"));
    w->show();
    w->adjustSize();
    EXPECT_TRUE(w->grab().save(folder + QStringLiteral("/painel-%1.png").arg(items)));
    EXPECT_TRUE(NavigationConsoleOpen);
    w->stopping = true;
    delete w;
    EXPECT_FALSE(NavigationConsoleOpen);
  }
}

}  // namespace
