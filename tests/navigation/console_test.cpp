// The instrument console: the dashboard's texts, the lamps and the satellite bars, and the
// window itself offscreen for each arrangement of items.

#include <QDir>
#include <QLabel>

#include "core/dates.h"
#include "core/live_state.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "nav_fixture.h"
#include "navigation/live_trail.h"
#include "navigation/painel.h"
#include "platform/app/dialogs.h"
#include "receivers/app.h"
#include "support/fit_watch.h"
#include "tracker/transfers/adc_dialog.h"

#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// Checks the console in layers: first the functions that turn live readings into texts, lamp bits,
// satellite bars, needle steps and layouts, then the painel window that shows them, with its menu,
// keys and buttons. Input goes in through program-wide variables such as PanelItems, LiveSource
// and LiveShownSpeed, written before a function is called or a window is told to update. SetUp
// brings back metric units, day-first dates and the full console, while several tests put further
// variables back by hand at their end. Commands that leave the console land in scripted callbacks,
// which note them for comparison.
class ConsoleTest : public NavTest {
 protected:
  void SetUp() override {
    NavTest::SetUp();
    App();
    ImperialUnits = 0;
    LengthUnitName = UIText[61];
    AltitudeUnitName = UIText[60];
    // 158 is 0x9E. Bit 0x80 opens the console, 2 is the panel, 4, 8 and 16 are the three dials,
    // and bit 1, clear here, would stack them vertically.
    PanelItems = 158;
    DayBeforeMonth = true;
  }
};

TEST_F(ConsoleTest, SpeedAltitudeAndAccuracyTexts) {
  // Speeds come in metres per second: 10 x 3.6 gives 36.00 km/h. From 700 the text turns to dashes
  // while the dial still gets its number, 2520; just below, 699.9 prints 2519.64 and the dial
  // rounds it to 2520.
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
  // The argument decides whether the accuracy carries its unit; the rounding to one decimal is the
  // same either way.
  EXPECT_EQ(Dashboard_Texts(true).accuracy, QStringLiteral("4.6 m"));
  EXPECT_EQ(Dashboard_Texts(false).accuracy, QStringLiteral("4.6"));
  // The altitude is held in metres and converted for display: 100 m is 328.08 ft, shown with one
  // decimal as 328.1 and as a whole 328 on the dial.
  LiveShownAltitude = 100;
  AltitudeUnitName = UIText[62];
  EXPECT_EQ(Dashboard_Texts(false).altitude, QStringLiteral("328.1 ft"));
  EXPECT_EQ(Dashboard_Texts(false).altitudeDial, 328);
  // Live time counts seconds from midnight of 31 December 1989, so zero prints that day, and the
  // two date orders are easy to tell apart.
  LiveShownTime = 0;
  EXPECT_EQ(Dashboard_Texts(false).time, QStringLiteral("31/12/89 00:00:00"));
  DayBeforeMonth = false;
  EXPECT_EQ(Dashboard_Texts(false).time, QStringLiteral("12/31/89 00:00:00"));
}

TEST_F(ConsoleTest, TheCaptionCarriesTheReadOutWithoutInstruments) {
  LiveShownSpeed = 10;
  LiveShownAltitude = 12;
  // 30 is 158 without bit 0x80: the items stay chosen but the console is collapsed, so the caption
  // has to carry the readings.
  PanelItems = 30;
  EXPECT_EQ(Dashboard_Texts(false).caption, QStringLiteral("Spd= 36.00 km/h  Alt = 12.00 m"));
  PanelItems = 158;
  EXPECT_TRUE(Dashboard_Texts(false).caption.isEmpty());
}

TEST_F(ConsoleTest, LampsAndSatelliteBars) {
  // The source bits pass only when both the console bit 0x80 and the panel bit 2 are set: 30 lacks
  // the first and 156 the second, so both give 0. In simulation the source bits are not used: lamp
  // bit 2 is lit and bit 1 follows NavBarometric.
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
  // 14 satellites with a signal: the twelve lowest numbers, filled when used in the fix.
  for (int p : {3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29}) SatelliteTable[size_t(p)] = {30, 1};
  SatelliteTable[5] = {1, 0};   // tracked without a figure: a number over an empty bar
  SatelliteTable[7] = {60, 0};  // strong, not used
  const auto bars = Satellite_Bar_States();
  QStringList numbers;
  for (const SatelliteBar& b : bars) numbers << b.number;
  EXPECT_EQ(numbers.join(u' '), QStringLiteral("3 5 7 9 11 13 15 17 19 21 23 25"));
  // The heights fit the signal less 20, with no bar below zero: 30 gives 10, 60 gives 40 and 1
  // gives 0. A height of 10 with its top at 130 puts the foot of the bar at 140.
  EXPECT_EQ(bars[0].height, 10);
  EXPECT_EQ(bars[0].top, 130);
  EXPECT_TRUE(bars[0].filled);
  EXPECT_EQ(bars[1].height, 0);
  EXPECT_EQ(bars[2].height, 40);
  EXPECT_FALSE(bars[2].filled);
}

TEST_F(ConsoleTest, TheWindowOffscreenForEachArrangement) {
  // Kept in the test home for a look after the run.
  const QString folder = QDir::home().filePath(QStringLiteral("console-shots"));
  QDir().mkpath(folder);
  LivePositionLat = -23.5;
  LivePositionLon = -46.6;
  LiveShownSpeed = 12;
  LiveShownTime = 1080000000;
  LiveFixStatusText = QStringLiteral("3D");
  // In turn: all three dials, two dials, one dial, the collapsed console, and 157 (0x9D), which is
  // the vertical arrangement with the dials but no panel.
  for (int items : {158, 142, 134, 0, 157}) {
    PanelItems = std::uint8_t(items);
    auto* w = new painel;
    SatelliteTable[5] = {40, 1};
    SatelliteTable[12] = {22, 0};
    w->Satellite_Bars();
    w->Update_Dashboard();
    // 12 m/s x 3.6. The labels are filled before the window is shown, so the picture saved below
    // has the readings in it.
    EXPECT_EQ(w->Label1[3]->text(), QStringLiteral("43.20 km/h"));
    EXPECT_EQ(w->Label1[5]->text(), QStringLiteral("3D"));
    w->show();
    EXPECT_TRUE(w->grab().save(folder + QStringLiteral("/painel-%1.png").arg(items)));
    EXPECT_TRUE(NavigationConsoleOpen);
    w->stopping = true;
    delete w;
    EXPECT_FALSE(NavigationConsoleOpen);
  }
}

// The dials' scales and needles, with what each dial reads back.
TEST_F(ConsoleTest, DialScalesTargetsAndNeedles) {
  painel w;
  // Runs the needle's timer steps by hand until the timer stops itself. The limit of 2000 turns
  // keeps a needle that never arrives from hanging the test.
  auto settle = [&](int d) {
    for (int i = 0; i < 2000 && w.GaugeTimer[size_t(d)]->isActive(); ++i) w.Gauge_Timer(d);
  };
  RoundGauge& speed = *w.RoundGauge_[1];
  // A speed equal to the top of a scale stays on it, and one more moves to the next: 150 reads on
  // 0 to 150, 151 on 150 to 300. Negative speeds show their size, -250 as 250, and 5000 stops at
  // the dial's end, 2000.
  struct Speed {
    int imperial, marine, v;
    double min, max, mark;
    int target;
  } speeds[] = {{-1, 0, 150, 0, 150, 120, 150},  {-1, 0, 151, 150, 300, 300, 151},   {0, -1, 55, 50, 100, 100, 55},
                {0, 0, 5000, 1200, 2000, 2000, 2000}, {0, 0, 36, 0, 200, 160, 36},  {-1, -1, 0, 0, 30, 30, 0},
                {0, 0, -250, 200, 400, 400, 250}};
  for (const Speed& c : speeds) {
    ImperialUnits = std::int16_t(c.imperial);
    NavMarineSpeed = std::int16_t(c.marine);
    speed.Maximum = -1;  // a fresh scale each time
    w.Gauge_Speed(c.v);
    EXPECT_EQ(speed.Minimum, c.min) << c.v;
    EXPECT_EQ(speed.Maximum, c.max) << c.v;
    EXPECT_EQ(speed.Mark, c.mark) << c.v;
    EXPECT_EQ(w.SpeedTarget, c.target) << c.v;
    settle(1);
    EXPECT_EQ(speed.Value, c.target) << c.v;
  }
  ImperialUnits = NavMarineSpeed = 0;
  // A call while the needle still moves is dropped.
  speed.Value = 0;
  w.Gauge_Speed(100);
  w.Gauge_Speed(20);
  EXPECT_EQ(w.SpeedTarget, 100);
  // The half rounds to the even number, 2.5 to 2, so the step is 6 and not 9.
  EXPECT_EQ(Needle_Step(DialKind::Speed, 0, 200, 0, 100).position, 6);  // 3 x round(2.5)
  EXPECT_EQ(Needle_Step(DialKind::Speed, 0, 200, 95, 100).position, 97);
  // A short gap closes in a single step, and the same step already reports that the needle no
  // longer moves, which is what lets the timer stop.
  EXPECT_EQ(Needle_Step(DialKind::Speed, 1200, 2000, 1200, 1210).position, 1210);
  EXPECT_FALSE(Needle_Step(DialKind::Speed, 1200, 2000, 1200, 1210).moving);
  EXPECT_EQ(Needle_Step(DialKind::Altitude, 0, 300, 0, 5).position, 5);
  EXPECT_EQ(Needle_Step(DialKind::Altitude, 0, 300, 0, 100).position, 18);
  EXPECT_EQ(Needle_Step(DialKind::Altitude, 200, 300, 200, 250).position, 206);
  // The needle is still on its way to 100 here; it is brought to rest before the altitude dial is
  // tried.
  settle(1);

  RoundGauge& alt = *w.RoundGauge_[2];
  // The dial reads tens of metres or hundreds of feet: -150 m becomes 15, 2500 ft becomes 25 and
  // 25050 ft becomes 250. Above the last scale the target stays at 1200, as for 20000 m.
  struct Altitude {
    int unit, a, value;
    double min, max, mark;
  } altitudes[] = {{60, -150, 15, 0, 300, 0}, {62, 2500, 25, 0, 100, 100}, {62, 25050, 250, 200, 300, 300},
                   {60, 12000, 1200, 900, 1200, 1200}, {60, 20000, 1200, 900, 1200, 1200}};
  for (const Altitude& c : altitudes) {
    AltitudeUnitName = UIText[size_t(c.unit)];
    w.Gauge_Altitude(c.a);
    EXPECT_EQ(w.AltitudeTarget, c.value) << c.a;
    EXPECT_EQ(alt.Minimum, c.min) << c.a;
    EXPECT_EQ(alt.Maximum, c.max) << c.a;
    EXPECT_EQ(alt.Mark, c.mark) << c.a;
    settle(2);
  }
  AltitudeUnitName = UIText[60];

  // The compass never sweeps the long way round.
  RoundGauge& compass = *w.RoundGauge_[3];
  w.HeadingTarget = 350;
  compass.Value = 350;
  // Crossing north takes two calls. The first only carries the needle from 350 up to 360; the
  // second, with the same heading, starts again from 0 and goes on to 10.
  w.Gauge_Compass(10);
  EXPECT_EQ(w.HeadingTarget, 360);
  settle(3);
  EXPECT_EQ(compass.Value, 360);
  w.Gauge_Compass(10);
  EXPECT_EQ(compass.Value, 0);  // jumped to the other end
  EXPECT_EQ(w.HeadingTarget, 10);
  settle(3);
  EXPECT_EQ(compass.Value, 10);
  // Headings are first brought into one turn: -90 is 270 and 400 is 40. North is 0 or 360,
  // whichever end lies nearer the previous target: 720 after 10 gives 0, 360 after 350 gives 360.
  // From 10 to 200 is 190 degrees upward but 170 downward, so the needle stops at 0 first.
  struct Heading {
    int h, previous, want;
  } headings[] = {{-90, 250, 270}, {720, 10, 0}, {360, 350, 360}, {-400, 300, 320}, {400, 100, 40}, {200, 10, 0}};
  for (const Heading& c : headings) EXPECT_EQ(Compass_Move(c.h, c.previous, 360).target, c.want) << c.h;
  // Second half of that downward move: standing at 0, the needle is put at 360, from where it can
  // fall to 200.
  EXPECT_EQ(Compass_Move(200, 0, 360).jump, 360);
}

TEST_F(ConsoleTest, TrackerBarsLampsAndAnalogueInputs) {
  // The first four fields act as two points, volts and shown value, and the fifth is the unit.
  // With 0,0 and 10,100 an input of 2.5 V reads 25.00 %. The second input has both points at 5 V,
  // which gives no slope, and shows 0.00.
  AdcParameters[0] = QStringLiteral("0,0,10,100,%");
  AdcParameters[1] = QStringLiteral("5,1,5,2,V");
  painel w;
  // The bars grow with the level, but 99 lights none although it is above 31, so it can't be
  // treated as just a high level.
  struct Gsm {
    int level, bars;
  } gsm[] = {{99, 0}, {5, 0}, {6, 1}, {13, 2}, {16, 3}, {20, 4}, {21, 5}, {31, 5}};
  for (const Gsm& g : gsm) EXPECT_EQ(Gsm_Bar_Count(g.level), g.bars) << g.level;
  // Entry 0 of these tables isn't shown: entry 1 feeds the first place on the panel, so relay
  // flags 1 and 3 light places 0 and 2, and sensor flag 7 lights place 6.
  AccelerometerAxes = {0, 3.0f, 0.02f, -0.5f};
  RelayFlags = {0, -1, 0, -1, 0};
  SensorFlags = {0, 0, 0, 0, 0, 0, 0, -1, 0};
  GsmSignalLevel = 6;
  AdcVolts = {0, 2.5f, 7};
  EngineRpm = 2200;
  BackupBatteryVolts = 3.7f;
  GsmOperatorText = QStringLiteral("Op");
  w.Satellite_Bars();
  const LcdPanel& p = *w.Picture1;
  EXPECT_EQ(p.gsmBars, 1);
  EXPECT_TRUE(p.accelerometer[0].visible);
  // A positive axis is drawn from 336 to the right, a negative one begins left of it, -0.5 at 328,
  // and 0.02 is too small to be drawn at all.
  EXPECT_EQ(p.accelerometer[0].width, 40);
  EXPECT_EQ(p.accelerometer[0].left, 336);
  EXPECT_FALSE(p.accelerometer[1].visible);
  EXPECT_EQ(p.accelerometer[2].left, 328);
  EXPECT_EQ(p.relays, (std::array<bool, 4>{true, false, true, false}));
  EXPECT_EQ(p.sensors, (std::array<bool, 7>{false, false, false, false, false, false, true}));
  EXPECT_EQ(w.Label1[13]->text(), QStringLiteral("25.00 %"));
  EXPECT_EQ(w.Label1[14]->text(), QStringLiteral("0.00 V"));
  EXPECT_EQ(w.Label1[21]->text(), QStringLiteral("2200"));
  EXPECT_EQ(w.Label1[16]->text(), QStringLiteral("3.70 Volts"));
  EXPECT_EQ(w.Label1[17]->text(), QStringLiteral("Op"));
  // Three fields keep the previous calibration; a change is read before the next bars.
  AdcParameters[0] = QStringLiteral("1,2,3");
  AdcParametersChanged = -1;
  w.Satellite_Bars();
  EXPECT_EQ(w.Label1[13]->text(), QStringLiteral("25.00 %"));
  // Leaves a one-to-one calibration behind, 24 V shown as 24, because these parameters outlive the
  // test.
  AdcParameters[0] = QStringLiteral("0,0,24.0,24.0,Volts");
  AdcParameters[1] = QStringLiteral("0,0,24.0,24.0,Volts");
  Reset_Tracker_Telemetry();
  w.stopping = true;
}

// The operator a unit names shows as it stands.
TEST_F(ConsoleTest, TheUnitsOperatorNameShowsAsItStands) {
  painel w;
  const QString name = QStringLiteral("<b>x</b><img src=\"y.png\" width=\"400\" height=\"300\">");
  GsmOperatorText = name;
  w.Satellite_Bars();
  EXPECT_EQ(w.Label1[17]->text(), name);
  // With QLabel's default format, text that looks like markup is laid out as rich text, so the
  // tags would vanish and the picture's size could stretch the label.
  EXPECT_EQ(w.Label1[17]->textFormat(), Qt::PlainText);
  Reset_Tracker_Telemetry();
  w.stopping = true;
}

TEST_F(ConsoleTest, LayoutsOfTheItems) {
  const QSize h(464, 161), v(384, 161), d(161, 161);
  // The sizes are the panel lying and standing and one dial; 30 and 400 are the toolbar's height
  // and width. The window adds 5 to the width and 23 to the height.
  ConsoleLayout L = Layout_Console(158, h, v, d, 30, 400);
  EXPECT_TRUE(L.horizontal);
  EXPECT_EQ(L.window, QSize(464 + 3 * 161 + 5, 30 + 161 + 23));
  EXPECT_EQ(L.dialAt[2], QPoint(464 + 2 * 161, 30));
  EXPECT_TRUE(L.telemetryVisible);
  // None of these has bit 0x80, so only the toolbar remains, 408 by 53, whatever items are chosen.
  // The caption is reset only if some item is chosen.
  for (int items : {0, 30, 0x7F}) {
    L = Layout_Console(std::uint8_t(items), h, v, d, 30, 400);
    EXPECT_EQ(L.window, QSize(8 + 400, 30 + 23)) << items;
    EXPECT_FALSE(L.lcdVisible);
    EXPECT_EQ(L.resetCaption, items != 0);
  }
  // Vertical without the panel: the dials stacked at the left edge.
  L = Layout_Console(0x80 | 1 | 4 | 8 | 16, h, v, d, 30, 400);
  EXPECT_FALSE(L.horizontal);
  EXPECT_FALSE(L.telemetryVisible);
  EXPECT_EQ(L.dialAt[0], QPoint(0, 30));
  EXPECT_EQ(L.dialAt[2], QPoint(0, 30 + 2 * 161));
  EXPECT_EQ(L.window, QSize(161 + 5, 30 + 3 * 161 + 23));
  // Vertical with the panel: the dials centred under it.
  L = Layout_Console(0x80 | 1 | 2 | 4, h, v, d, 30, 400);
  EXPECT_EQ(L.dialAt[0], QPoint((384 - 161) / 2 + 1, 30 + 161));

  struct Preset {
    // Below 800 pixels nothing fits. A receiver gets two dials (142) at 800 to 1023 and three
    // (158) from 1024. Tracker source 4 gets one dial less at the same width, 134 at 800 and 142
    // at 1024, as the remote console stands beside it.
    int width, source, items;
  } presets[] = {{799, 2, 0}, {800, 4, 134}, {1024, 4, 142}, {1025, 5, 158}, {1023, 2, 142}, {1024, 2, 158}, {900, 3, 142}};
  for (const Preset& c : presets) EXPECT_EQ(Arrangement_Preset(c.width, std::uint8_t(c.source)), c.items) << c.width;
}

TEST_F(ConsoleTest, MenuKeysAndButtons) {
  ScriptedDialogs dialogs;
  ScopedDialogs scoped(dialogs);
  QStringList done;
  ScriptedNavigation& a = nav;
  a.zoomIn = [&] { done << QStringLiteral("in"); };
  a.zoomOut = [&] { done << QStringLiteral("out"); };
  a.markWaypoint = [&] { done << QStringLiteral("wpt"); };
  window.menuChecked = [&](const char* name, bool on) { done << QStringLiteral("%1 %2").arg(name).arg(on); };
  a.openInternetMap = [&](double lat, double lon) { done << QStringLiteral("map %1 %2").arg(lat).arg(lon); };
  // One pixel short of the 800 that an arrangement needs, for the refusal tested further down.
  a.screen = [] { return QRect(0, 0, 799, 600); };
  LiveSource = 2;
  PanelItems = 158;
  painel w;
  EXPECT_TRUE(w.Buttons[11]->isHidden());  // a receiver has no remote tracker console
  EXPECT_FALSE(w.Buttons[10]->isHidden());
  EXPECT_TRUE(w.Buttons[13]->isHidden());
  EXPECT_EQ(w.Label2[4]->text(), UIText[124]);

  // Menu of button 1.
  PanelItems = 0x1E;  // items chosen, console collapsed
  w.Choose_Instrument_Entry(QStringLiteral("b5"));
  // Hiding an item flips only its own bit, 0x10, and leaves the console collapsed.
  EXPECT_EQ(PanelItems, 0x0E);
  w.Choose_Instrument_Entry(QStringLiteral("b5"));
  EXPECT_EQ(PanelItems, 0x9E);  // showing an item opens the console
  EXPECT_EQ(w.InstrumentMenu->actions()[4]->text(), UIText[371]);
  EXPECT_EQ(w.InstrumentMenu->actions()[0]->text(), UIText[364]);
  w.Click_Button(1);
  // Button 1 drops bit 0x80 and keeps the chosen items; the second click below opens the console
  // again for the rest of the test.
  EXPECT_EQ(PanelItems, 0x1E);
  EXPECT_EQ(w.size().width(), 8 + w.Toolbar1->sizeHint().width());
  w.Click_Button(1);

  // Keys: Ctrl+Page Down zooms on the vehicle, Shift+Page Down does nothing.
  struct Key {
    int code, shift;
    const char* want;
  } keys[] = {{34, 0, "in"}, {107, 0, "in"}, {33, 2, "out"}, {114, 0, "out"}, {34, 1, ""}, {87, 0, "wpt"},
              {119, 4, "wpt"}, {115, 0, "fit"}, {65, 0, ""}};
  FitWatch fit;  // the view fitted to the data is heard after the key
  for (const Key& k : keys) {
    done.clear();
    w.Form_KeyDown(k.code, k.shift);
    if (fit.Fitted()) done << QStringLiteral("fit");
    // value(0) gives an empty string when nothing was noted, so an empty expectation means that
    // the key did nothing.
    EXPECT_EQ(done.value(0), QString::fromLatin1(k.want)) << k.code << " " << k.shift;
  }
  DrawingInProgress = -1;  // the view commands wait for the drawing
  done.clear();
  w.Form_KeyDown(34, 0);
  EXPECT_TRUE(done.isEmpty());
  DrawingInProgress = 0;

  w.Buttons[8]->click();
  EXPECT_EQ(NavMoveMode, -1);
  EXPECT_EQ(done.last(), QStringLiteral("navmode 1"));
  LivePositionLat = -23.5, LivePositionLon = -46.25;
  w.Click_Button(15);
  EXPECT_EQ(done.last(), QStringLiteral("map -23.5 -46.25"));
  // Abort toggles the shared flag.
  w.Click_Button(10);
  EXPECT_EQ(LinkAbortRequested, -1);
  w.Click_Button(10);
  EXPECT_EQ(LinkAbortRequested, 0);
  // A narrow screen refuses the arrangement.
  const std::uint8_t before = PanelItems;
  w.Arrange_Navigation_Windows();
  // An assertion that stops the test, since the next line reads the first dialog.
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].message.text, QStringLiteral("Screen resolution too low to use this resource!"));
  EXPECT_EQ(PanelItems, before);
  // Escape asks; No keeps navigation.
  dialogs.Answer_Message(7);
  w.Form_KeyDown(27, 0);
  // The refusal above was the first dialog; the question that Escape asks is the second.
  EXPECT_EQ(dialogs.shown().size(), 2u);
  w.stopping = true;
  NavMoveMode = 0;
  LiveSource = 0;
}

TEST_F(ConsoleTest, TrackerSourcesArrangeBesideTheRemoteConsole) {
  ScriptedNavigation& a = nav;
  QRect remote, main;
  a.screen = [] { return QRect(0, 0, 800, 600); };
  // Stands in for the remote console: notes the place it is given and answers 120, the height from
  // which the main window must then start.
  a.showRemoteConsoleAt = [&](const QRect& r) {
    remote = r;
    return 120;
  };
  a.placeMainWindow = [&](const QRect& r) { main = r; };
  LiveSource = 4;
  painel w;
  EXPECT_FALSE(w.Buttons[11]->isHidden());
  EXPECT_TRUE(w.Buttons[10]->isHidden());
  EXPECT_FALSE(w.Buttons[13]->isHidden());
  w.Arrange_Navigation_Windows();
  EXPECT_EQ(PanelItems, 134);
  // The remote console takes the width the console leaves free, at the same height; the main
  // window fills the rest below, 600 - 120 = 480 high.
  EXPECT_EQ(remote, QRect(w.width(), 0, 800 - w.width(), w.height()));
  EXPECT_EQ(main, QRect(0, 120, 800, 480));
  EXPECT_EQ(DrawingInProgress, 0);
  w.stopping = true;
  LiveSource = 0;
  PanelItems = 158;
}

}  // namespace
