// The navigation tick, the moving map's heading and orientation, and the stop of each source.

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include "core/program_state.h"
#include "nav_fixture.h"
#include "navigation/live_trail.h"
#include "platform/app/dialogs.h"
#include "platform/serial.h"
#include "support/fake_dispatch_link.h"
#include "support/installed_formats.h"

namespace {

// Drives live navigation by hand: each test feeds positions through Fix, or silence through bare
// Tick calls, and checks the globals, hooks and files that result. Start picks the source before
// starting navigation, and Fix fills the LiveFix globals before it ticks, because the tick takes
// its input from there. The first fix is only accepted and the set-up runs on the next tick, so
// tests that need navigation running send two fixes before they measure.
class TickTest : public NavTest {
 protected:
  std::int32_t t0 = Gps(QDateTime(QDate(2024, 3, 23), QTime(23, 59, 0), QTimeZone::utc()));
  int ticks = 0;
  void Start(int source = 2) {
    LiveSource = std::uint8_t(source);
    Start_Navigation();
  }
  // Fix time advances one second per tick while the clock advances 0.5 s, so a test can tell which
  // of them an interval follows: ten ticks are 10 s of fixes but 5 s of clock.
  void Fix(double lat, double lon) {
    LiveFixLat = lat;
    LiveFixLon = lon;
    LiveFixTime = t0 + ticks;
    LiveFixNew = -1;
    Tick();
  }
  void Tick() {
    ++ticks;
    clock.now += 0.5;
    Run_Navigation_Tick();
  }
};

TEST_F(TickTest, NothingMovesBeforeTheFirstAcceptedFix) {
  int redraws = 0, ships = 0;
  map.redrawn = [&] { ++redraws; };
  nav.placeMarker = [&](double, double, int) { ++ships; };
  Start();
  Tick();
  Tick();
  EXPECT_FALSE(NavigationRunning);
  Fix(10, 20);  // accepted, but the set-up waits for the next tick
  EXPECT_FALSE(NavigationRunning);
  EXPECT_EQ(ships, 0);
  EXPECT_EQ(LiveTrailCount, 0);
  Fix(10.0001, 20);
  EXPECT_TRUE(NavigationRunning);
  EXPECT_GT(ships, 0);
  EXPECT_GE(LiveTrailCount, 2);
}

TEST_F(TickTest, ASilentNmeaSourceCyclesThePortAndShowsNoData) {
  int reopened = 0;
  nav.portOpen = [] { return true; };
  nav.reopenPort = [&] { ++reopened; };
  SatelliteTable[3] = {40, 1};
  Start();
  // 21 ticks hold two whole periods of eight and end before a third at 24, so exactly two
  // reopenings are due, while the status is reported once however long the silence lasts.
  for (int i = 0; i < 21; ++i) Tick();
  EXPECT_EQ(reopened, 2);  // after the 8th and the 16th silent tick
  EXPECT_TRUE(calls.contains(QStringLiteral("status No Data")));
  EXPECT_EQ(SatelliteTable[3].signal, 0);
  EXPECT_EQ(calls.count(QStringLiteral("status No Data")), 1);
}

TEST_F(TickTest, HeadingSectorsAndTheTurnOfTheShip) {
  struct Case {
    double dlat, dlon;
    // Sectors run clockwise from 1 to 16 in steps of 22.5 degrees, with north at 5. East is 90 /
    // 22.5 = 4 steps on, sector 9; north-west is 14 steps on, and 5 + 14 = 19 wraps to 3.
    int sector;
  } cases[] = {{1, 0, 5}, {0, 1, 9}, {-1, 0, 13}, {0, -1, 1}, {1, 1, 7}, {-1, 1, 11}, {-1, -1, 15}, {1, -1, 3}};
  for (const Case& c : cases) EXPECT_EQ(Heading_Sector(c.dlat, c.dlon), c.sector) << c.dlat << "," << c.dlon;
  // Heading south from north: eight ticks of one sector each, clockwise.
  ShipHeading = 5;
  std::vector<int> seen;
  for (int i = 0; i < 8; ++i) {
    // From 5 to 13 is eight sectors either way round, and this tie must go clockwise.
    Turn_Ship_Towards(13);
    seen.push_back(ShipHeading);
  }
  EXPECT_EQ(seen, (std::vector<int>{6, 7, 8, 9, 10, 11, 12, 13}));
  ShipHeading = 2;
  // Going up from 2 to 16 takes 14 steps, going down through 1 takes two, so the shorter way
  // crosses the wrap.
  Turn_Ship_Towards(16);
  EXPECT_EQ(ShipHeading, 1);
}

TEST_F(TickTest, AutoOrientationTurnsSouthUpOnTheFifthSouthwardTick) {
  NavHeadingMode = 2;
  // The orientation the library holds, each change of it seen after a step.
  qlrlib::LoadSystemVars(3, 0);
  std::vector<std::int32_t> orientation;
  auto look = [&] {
    const std::int32_t v = qlrlib::GetSystemVars(3);
    // An empty list counts as orientation 0, the value loaded above, so a steady orientation adds
    // nothing and the list holds changes only.
    if (v != (orientation.empty() ? 0 : orientation.back())) orientation.push_back(v);
  };
  Start();
  Fix(10, 20);
  Fix(10, 20);
  look();
  ViewLatMin = 9, ViewLatMax = 11, ViewLonMin = 19, ViewLonMax = 21;
  ShipHeading = 13;  // already pointing down the screen
  SouthUpVotes = 0;
  int flippedAt = 0;
  // The loop ends on the tick of the flip, so the vote count checked below is the one that tick
  // left behind.
  for (int i = 1; i <= 6 && !flippedAt; ++i) {
    Fix(10 - 0.001 * i, 20);
    look();
    if (ViewRotated) flippedAt = i;
  }
  EXPECT_EQ(flippedAt, 5);
  EXPECT_EQ(orientation, (std::vector<std::int32_t>{1}));
  EXPECT_EQ(SouthUpVotes, 0);
  Stop_Navigation();
  look();
  EXPECT_EQ(ViewRotated, 0);
  EXPECT_EQ(orientation.back(), 0);
}

TEST_F(TickTest, IntervalsKeepTheirPaceAcrossMidnight) {
  QTemporaryDir dir;
  TempFolder = dir.path() + u'/';
  AutoSaveInterval = 60;
  AutoSaveFile = dir.filePath(QStringLiteral("auto.qlr"));
  CurrentFileName = QStringLiteral("/data/mine.qlr");
  EarthRefresh = 3;
  // The files written, each taken away once seen; the saves written under their names.
  InstalledFormats formats;
  FakeDispatchLink dispatch;
  ScriptedDialogs dialogs;
  ScopedDialogs scoped(dialogs);
  QStringList saves;
  std::vector<double> kmlTimes;
  auto fix = [&](double lat, double lon) {
    Fix(lat, lon);
    // Removing the file makes each later sighting a new write. The user's own file is only looked
    // for, and finding it even once would break the comparison of names below.
    if (QFile::remove(AutoSaveFile)) saves << AutoSaveFile;
    if (QFile::exists(CurrentFileName)) saves << CurrentFileName;
    if (QFile::remove(TempFolder + QStringLiteral("temp.kml"))) kmlTimes.push_back(clock.now);
  };
  Start();
  fix(10, 20);
  EarthFollowOn = -1;
  // 400 ticks of 0.5 s, through midnight of the wall clock.
  for (int i = 0; i < 400; ++i) {
    utc = utc.addMSecs(500);
    fix(10 + i * 1e-5, 20);
  }
  // 400 ticks are 200 s of clock, in which a 60 s interval falls due three times; counted by fix
  // time, 400 s, it would be six.
  EXPECT_EQ(saves.size(), 3);
  for (const QString& s : saves) EXPECT_EQ(s, AutoSaveFile);
  EXPECT_EQ(CurrentFileName, QStringLiteral("/data/mine.qlr"));
  ASSERT_GT(kmlTimes.size(), 50u);
  // Writes can only be seen at ticks, 0.5 s apart, so the tolerance admits gaps of 3.0, 3.5 and
  // 4.0 s.
  for (size_t i = 1; i < kmlTimes.size(); ++i) EXPECT_NEAR(kmlTimes[i] - kmlTimes[i - 1], 3.5, 0.51);
  // Without a chosen file nothing is saved, and the name stays.
  AutoSaveFile.clear();
  saves.clear();
  // 200 ticks last 100 s, longer than the 60 s interval, so a save would fall due here if a file
  // were chosen.
  for (int i = 0; i < 200; ++i) fix(10, 20 + i * 1e-5);
  EXPECT_TRUE(saves.isEmpty());
  EXPECT_EQ(CurrentFileName, QStringLiteral("/data/mine.qlr"));
  EarthFollowOn = 0;
  AutoSaveInterval = 0;
}

TEST_F(TickTest, TheTimeRegisterRecordsAtItsIntervalAcrossMidnight) {
  NavTrackMode = 2;
  NavInterval = 5;
  Start();
  Fix(10, 20);
  Fix(10, 20);
  const int start = LiveTrailCount;
  for (int i = 0; i < 40; ++i) {
    utc = utc.addMSecs(500);
    Fix(10 + i * 1e-4, 20);
  }
  // 20 s of ticks: one point every 5 s.
  EXPECT_NEAR(LiveTrailCount - start, 4, 1);
}

// The stop of the Garmin link goes out on the main serial port: a port that notes it.
struct GarminStopPort final : SerialDevice {
  QStringList& events;
  // Refers to the recorder's own flag, so once the closePort hook clears it this port reports
  // itself closed as well.
  const bool& open;
  GarminStopPort(QStringList& e, const bool& o) : events(e), open(o) {}
  int InBufferCount() override { return 0; }
  int Read_Byte() override { return -1; }
  void Output(const QByteArray&) override { events << QStringLiteral("garmin stop"); }
  void Clear_Input() override {}
  void Clear_Output() override {}
  bool Is_Open() const override { return open; }
};

struct Recorder {
  QStringList events;
  double t = 0;
  bool open = true;
  GarminStopPort port{events, open};
  // The port is a member and dies with the recorder, so the global pointer to it has to be cleared
  // first.
  ~Recorder() { Set_Main_Serial(nullptr); }
  void Install(ScriptedNavigation& h) {
    Set_Main_Serial(&port);
    h.portOpen = [this] { return open; };
    h.closePort = [this] {
      events << QStringLiteral("close");
      open = false;
    };
    h.reopenPort = [this] {
      events << QStringLiteral("open");
      open = true;
    };
    h.writePort = [this](const QByteArray& b) { events << QStringLiteral("%1 %2").arg(t).arg(QString::fromLatin1(b)); };
    // Nothing really sleeps: the requested seconds add up in t, and writePort puts that sum before
    // each text, which makes the pauses part of the compared events.
    h.wait = [this](double s, bool events_) {
      t += s;
      if (events_) events << QStringLiteral("events");
    };
    h.sendDisconnect = [this] { events << QStringLiteral("disconnect"); };
  }
};

TEST_F(TickTest, StoppingEachSourceSendsWhatItsPeerNeeds) {
  struct Case {
    int source;
    bool simulation;
    int model;
    // Exact order and timing count. For source 3 the escape +++ goes out after 1.6 s of quiet and
    // ATH follows 1.1 s later, at 2.7, as a Hayes modem needs silence on both sides of the escape
    // to leave data mode.
    QStringList events;
  } cases[] = {
      {1, true, 0, {}},
      {1, false, 0, {"garmin stop", "close"}},
      {3, false, 1, {"0 TERMINATE\r\n", "1.6 +++", "2.7 ATH\r\n", "close", "events", "open", "close"}},
      {3, false, 2, {"disconnect", "1.6 +++", "2.7 ATH\r\n", "close", "events", "open", "close"}},
      {5, false, 0, {"close"}},
  };
  for (const Case& c : cases) {
    Recorder r;
    r.open = !c.simulation;
    r.Install(nav);
    SimulationMode = c.simulation ? -1 : 0;
    LiveTrackerModel = std::int16_t(c.model);
    Start(c.source);
    // Set after the start, so that the Nmea mode expected below can only come from the stop.
    SerialReceiveMode = ReceiveMode::TrackerData;
    Stop_Navigation();
    EXPECT_EQ(r.events, c.events) << c.source << " " << c.model;
    EXPECT_EQ(LiveSource, 0);
    EXPECT_EQ(SimulationMode, 0);
    EXPECT_EQ(SerialReceiveMode, ReceiveMode::Nmea);
    EXPECT_EQ(LiveTrackerModel, 0);
  }
}

TEST_F(TickTest, StopDuringADrawingDoesNothing) {
  Start();
  DrawingInProgress = -1;
  Stop_Navigation();
  // The refused stop leaves the source in place; the same call succeeds once the flag is cleared.
  EXPECT_EQ(LiveSource, 2);
  DrawingInProgress = 0;
  Stop_Navigation();
  EXPECT_EQ(LiveSource, 0);
}

TEST_F(TickTest, AStopCommitsATrailOfThreeOrMore) {
  Start();
  Fix(1, 1);
  Fix(1, 1);
  Fix(1.001, 1);
  Fix(1.002, 1);
  SelectedPointCount = 4;
  Stop_Navigation();
  // The two fixes at (1, 1) count as one point, and the two moves bring the track to three.
  EXPECT_EQ(PointCount, 3);
  EXPECT_EQ(LiveTrailCount, 0);
  EXPECT_EQ(SelectedPointCount, 0);
}

}  // namespace
