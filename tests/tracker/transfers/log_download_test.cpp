// The data logger download: the exchange on the cable and the data built from the records.
#include <gtest/gtest.h>

#include <QProcess>
#include <cmath>

#include "core/data.h"
#include "core/live_state.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "lang/texts.h"
#include "lang/messages.h"
#include "platform/app/dialogs.h"
#include "tests/support/absent_map.h"
#include "tests/support/absent_window.h"
#include "tests/support/fit_watch.h"
#include "tests/support/scripted_remote_console.h"
#include "tests/tracker/cable_unit.h"
#include "tests/tracker/live_track.h"
#include "tracker/protocol/frame.h"
#include "tracker/protocol/records.h"
#include "tracker/transfers/log_download.h"
#include "tracker/transfers/transfer_state.h"

namespace {

using Answers = std::vector<CableUnit::Answer>;

// Equals 8101 days and 73600 seconds, which is 7 March 2026 at 20:26:40; the track name expected
// from the cable download carries that day.
constexpr std::int32_t kBase = 700000000;  // a record time, seconds from 2004

// Writes the lowest byte first: 905 in four bytes becomes 89 03 00 00. A negative number keeps its
// two's complement form, so -1 fills the field with FF.
void put(QByteArray& b, int o, std::int64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b[o + i] = char((v >> (8 * i)) & 0xFF);
}

// A record of type 51 at (lat, lon) degrees.
QByteArray rec51(double lat, double lon, std::int32_t time, int eventByte = 0, int value = 0, int alt = 10) {
  // Sixteen bytes: latitude at 0, longitude at 4, time at 8, altitude at 12, event byte at 14 and
  // value at 15. Angles count 1/6000000 degree, so 1.5 degrees is stored as 9000000; rounding
  // keeps a product just below a whole number from losing a unit.
  QByteArray b(16, '\0');
  put(b, 0, std::llround(lat * 6000000), 4);
  put(b, 4, std::llround(lon * 6000000), 4);
  put(b, 8, time, 4);
  put(b, 12, alt, 2);
  // The tests put the event number from bit 3 up, a stop in 0x40 and the start of a new segment in
  // 0x80.
  b[14] = char(eventByte);
  b[15] = char(value);
  return b;
}
// This longer record takes 22 bytes. Its value has four bytes at 12, and the event number stands
// unshifted in the last byte, unlike in rec51.
QByteArray rec99(double lat, double lon, std::int32_t time, int eventByte, std::int32_t value) {
  QByteArray b(22, '\0');
  put(b, 0, std::llround(lat * 6000000), 4);
  put(b, 4, std::llround(lon * 6000000), 4);
  put(b, 8, time, 4);
  put(b, 12, value, 4);
  put(b, 16, 5, 2);
  b[21] = char(eventByte);
  return b;
}

class LogDownloadTest : public ::testing::Test {
 protected:
  // Some tests call this again between their cases, so it has to rebuild the whole starting state
  // and not rely on a fresh fixture.
  void SetUp() override {
    Load_English_Texts();
    Reset_Data_Arrays();
    WaypointCount = PointCount = TrackCount = 0;
    DataModified = 0;
    CurrentDatum = 217;
    ImperialUnits = 0;
    UtcOffsetMinutes = 0;
    LiveSource = 0;
    // One track of two points and one route of two points.
    std::int32_t pos = 0;
    Add_Track_Header(pos);
    TrackName[1] = "old";
    // The count is set and the arrays are grown before the loop writes entries 1 to 4; entry 0 is
    // not used.
    PointCount = 4;
    Grow_Data_Arrays();
    // Track points come first and route points after them, with owners above RouteOwnerBase.
    // Downloaded points have to go in between, which the tests check by looking at where the route
    // has moved.
    const std::int32_t owners[] = {0, 1, 1, RouteOwnerBase + 1, RouteOwnerBase + 1};
    for (int i = 1; i <= 4; ++i) {
      PointOwner[size_t(i)] = owners[i];
      PointLat[size_t(i)] = 10 + i;
      PointLon[size_t(i)] = 20 + i;
      PointTime[size_t(i)] = 1000 + i;
    }
    // The entry after the last point has owner 0, which marks the end of the list.
    PointOwner[5] = 0;
  }
  void TearDown() override {
    Reset_Data_Arrays();
    CurrentDatum = 217;
    ImperialUnits = 0;
  }
  ScriptedRemoteConsole link;
  AbsentWindow window;
  AbsentMap map;  // where a transfer's new data are drawn
  // The model name and serial number form the start of the expected waypoint comments, \"M7
  // (40213)\".
  LogBuildOptions options() {
    LogBuildOptions o;
    o.modelName = "M7";
    o.vehicleName = "Van";
    o.serialNumber = 40213;
    return o;
  }
};

TEST_F(LogDownloadTest, ThreeRecordsOverTheCable) {
  CableUnit unit;
  QByteArray records = rec51(1.0, 2.0, kBase + 120) + rec51(1.1, 2.1, kBase + 60) + rec51(1.2, 2.2, kBase);
  unit.script = [&](const QByteArray& out) -> Answers {
    if (out != "AT+LOGGER=1,3") return {};
    // The simulated unit accepts the command, announces the number of records in frame 33 (3,
    // lowest byte first), sends all 48 record bytes in one frame 51 and closes with frame 36.
    return {{0.1, "\r\nOK\r\n"},
            {0.3, Make_Tracker_Frame(33, QByteArray("\x03\x00\x00\x00", 4))},
            {0.5, Make_Tracker_Frame(51, records)},
            {0.7, Make_Tracker_Frame(36)}};
  };
  ConsoleFake console;
  console.ConsoleModelName = "M7";
  console.ConsoleVehicleName = "Van";
  console.ConsoleSerialNumber = "40213";
  LogDownloadRequest request;
  request.countText = "3";
  FitWatch fit;
  int newData = 0;  // the view fitted to the data, then redrawn
  map.redrawn = [&] { newData += fit.Fitted(); };
  Download_Tracklogs(console, request);
  EXPECT_EQ(console.status, "Loading Tracks\nPoint 3 from 3\nTransfer Completed");
  EXPECT_EQ(TrackerDownloadCount, 3);
  ASSERT_EQ(TrackCount, 2);
  EXPECT_EQ(TrackName[2], "Van (40213) 07-Mar-2026");
  EXPECT_EQ(TrackStyle[2], 2);
  // Four points from SetUp and three new ones; the new ones take places 3 to 5.
  ASSERT_EQ(PointCount, 7);
  // Newest first from the unit: rising times in the data, after the old track, before the route.
  EXPECT_EQ(PointOwner[3], 2);
  EXPECT_EQ(PointTime[3], kBase + kTrackerTimeOffset);
  EXPECT_EQ(PointTime[5], kBase + 120 + kTrackerTimeOffset);
  EXPECT_NEAR(PointLat[5], 1.0, 1e-6);
  EXPECT_EQ(PointOwner[6], RouteOwnerBase + 1);
  // The route's points with latitudes 13 and 14 stood at 3 and 4 and have moved up by three, with
  // their owner unchanged.
  EXPECT_EQ(PointLat[6], 13);
  EXPECT_EQ(PointLat[7], 14);
  EXPECT_EQ(DataModified, -1);
  EXPECT_EQ(SerialReceiveMode, ReceiveMode::ModemLines);
  EXPECT_EQ(console.enables.back(), std::make_pair(true, false));
  EXPECT_EQ(newData, 1);  // the map shows the new tracks
}

TEST_F(LogDownloadTest, SilenceAndRefusedCounts) {
  {
    CableUnit unit;
    // The unit says OK to each line but sends no frame, so only the time limit can end the
    // download.
    unit.script = [](const QByteArray&) { return Answers{{0.1, "\r\nOK\r\n"}}; };
    ConsoleFake console;
    LogDownloadRequest request;
    request.countText = "10";
    const double start = unit.now();
    Download_Tracklogs(console, request);
    EXPECT_TRUE(console.status.endsWith("\r\nCommunication failed!"));
    // Measured on the simulated clock, so the test itself does not wait that long.
    EXPECT_GT(unit.now() - start, 20.0);
    EXPECT_EQ(PointCount, 4);
  }
  for (const char* count : {"500016", "-1", "x1e9"}) {
    CableUnit unit;
    ConsoleFake console;
    // The expected text is taken from a real call for message 7, so this test does not depend on
    // the wording. The inner scope ends before the download's own dialogs are installed, which
    // keeps the two recordings apart.
    ScriptedDialogs shown, seven;
    {
      ScopedDialogs scoped(seven);
      Show_Message(7, QString());
    }
    ScopedDialogs scoped(shown);
    LogDownloadRequest request;
    request.countText = count;
    Download_Tracklogs(console, request);
    // The text that is not a number only has to be got through; no message or line is checked for
    // it.
    if (std::string(count) != "x1e9") {
      // Message 7 and no other.
      ASSERT_EQ(shown.shown().size(), 1u);
      EXPECT_EQ(shown.shown()[0].message.text, seven.shown().at(0).message.text);
      EXPECT_TRUE(unit.lines.empty());
    }
  }
}

TEST_F(LogDownloadTest, DateRangeLine) {
  CableUnit unit;
  ConsoleFake console;
  UtcOffsetMinutes = 180;
  LogDownloadRequest request;
  request.countText = "0";
  request.lastRecords = false;
  // The first day is later than the last. The download swaps them in the request itself, so the
  // caller sees the ordered dates afterwards.
  request.first = QDate(2026, 3, 9);
  request.last = QDate(2026, 3, 1);
  Download_Tracklogs(console, request);
  ASSERT_EQ(unit.lines.size(), 1u);
  // Days are written as day, month and year with two digits each, and the offset changes sign: 180
  // minutes goes out as -180.
  EXPECT_EQ(unit.lines[0], "AT+LOGGER=1,0,\"010326\",\"090326\",\"-180\"");
  EXPECT_EQ(request.first, QDate(2026, 3, 1));
}

TEST_F(LogDownloadTest, EventComments) {
  // Type 51 gives speed in whole km/h (85 is 85.0), type 99 in tenths (905 is 90.5, or 56.2 mi/h).
  // Sensor value 129 has bits 7 and 0 set. In the acceleration word, 150 from bit 21 reads as
  // 1.50g, and 25 from bit 10 with bit 20 set reads as -0.25g.
  const struct {
    const char* name;
    QByteArray record;
    std::uint8_t type;
    bool imperial;
    const char* waypoint;
    const char* comment;
  } cases[] = {
      {"sensors", rec51(1, 2, kBase, 2 << 3, 129), 51, false, "Sensor", "M7 (40213) Sensors:1-0-0-0-0-0-0-1"},
      {"speed", rec99(1, 2, kBase, 3, 905), 99, false, "Alarm", "M7 (40213) 90.5km/h"},
      {"speed imperial", rec99(1, 2, kBase, 3, 905), 99, true, "Alarm", "M7 (40213) 56.2mi/h"},
      {"speed 51", rec51(1, 2, kBase, 3 << 3, 85), 51, false, "Alarm", "M7 (40213) 85.0km/h"},
      {"adc", rec51(1, 2, kBase, 5 << 3, 120), 51, false, "ADC1", "M7 (40213) 12.00 Volts"},
      {"tacho", rec99(1, 2, kBase, 9, 3100), 99, false, "Tachometer", "M7 (40213) 3100 RPM"},
      {"accel", rec99(1, 2, kBase, 8, std::int32_t((150u << 21) | (1u << 20) | (25u << 10) | 10u)), 99, false,
       "Accelero", "M7 (40213) 1.50g -0.25g 0.20g"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    LogBuildOptions o = options();
    o.imperial = c.imperial;
    // The calibration maps 0 to 0 and 24.0 to 24.0, so it leaves the reading as it is; the raw 120
    // counts tenths and shows as 12.00.
    o.adc[0] = Parse_Adc_Calibration("0,0,24.0,24.0,Volts");
    QString log;
    // The second record is ten seconds older and has no event, so the single waypoint expected
    // below can only come from the case's own record.
    const QByteArray records = c.record + (c.type == 51 ? rec51(1, 2, kBase - 10) : rec99(1, 2, kBase - 10, 0, 0));
    Build_Log_Data(records, c.type, o, log);
    ASSERT_EQ(WaypointCount, 1);
    EXPECT_EQ(WaypointName[1], c.waypoint);
    EXPECT_EQ(WaypointComment[1], c.comment);
    EXPECT_EQ(WaypointStyleIndex[1], 3);
  }
}

TEST_F(LogDownloadTest, StopPointsAndDurations) {
  EXPECT_EQ(Stop_Duration_Text(7200), "02:00:00");
  EXPECT_EQ(Stop_Duration_Text(86399), "23:59:59");
  EXPECT_EQ(Stop_Duration_Text(86400), "01  00:00:00");
  // From 86400 seconds on, the days stand in front, set off by two spaces.
  EXPECT_EQ(Stop_Duration_Text(3 * 86400), "03  00:00:00");
  EXPECT_EQ(Stop_Duration_Text(2592000), "30  00:00:00");
  // Thirty days, 2592000 seconds, is the longest duration shown; one second more gives zeros.
  EXPECT_EQ(Stop_Duration_Text(2592001), "00:00:00");
  LogBuildOptions o = options();
  o.stopPoints = true;
  QString log;
  // Newest first: the stopped record is older, the next one two hours later.
  Build_Log_Data(rec51(1.5, 2.5, kBase + 7200) + rec51(1.4, 2.4, kBase, 0x40), 51, o, log);
  ASSERT_EQ(WaypointCount, 1);
  // The waypoint takes the place of the stopped record, and its duration runs to the next record
  // in time: 7200 seconds, or 02:00:00.
  EXPECT_EQ(WaypointName[1], "StopPoint");
  EXPECT_NEAR(WaypointLat[1], 1.4, 1e-6);
  EXPECT_EQ(WaypointComment[1], "M7 (40213) 02:00:00");
}

TEST_F(LogDownloadTest, TrackRules) {
  QString log;
  {  // three older records in a row end the processing; the point before them goes too
    SetUp();
    QByteArray r;
    for (int t : {700, 800, 900, 1000, 100})  // received order
      r += rec51(1, 2, kBase + t);
    Build_Log_Data(r, 51, options(), log);
    // Processed last received first: 100, 1000, then 900, 800, 700 each older than the one before.
    EXPECT_EQ(PointCount, 4 + 3);
    // Places 3 to 5 hold the times 100, 1000 and 900. One record older than its predecessor is
    // kept, but the third in a row, 700, stops the work and takes 800 out with it.
    EXPECT_EQ(PointTime[4], kBase + kTrackerTimeOffset + 1000);
    EXPECT_EQ(PointTime[5], kBase + kTrackerTimeOffset + 900);
  }
  {  // a lone point before a new segment is merged away; a new segment within 60 s starts nothing
    SetUp();
    // Processed as 0, 930, 980 and 1050. The point at 0 stands alone when 930 opens a segment, so
    // it is dropped and its track is used again; 980 comes only 50 seconds after 930, so its flag
    // is ignored.
    QByteArray r = rec51(1, 2, kBase + 1050) + rec51(1, 2, kBase + 980, 0x80) + rec51(1, 2, kBase + 930, 0x80) +
                   rec51(1, 2, kBase);
    Build_Log_Data(r, 51, options(), log);
    EXPECT_EQ(TrackCount, 2);
    EXPECT_EQ(PointCount, 4 + 3);
    EXPECT_EQ(PointTime[3], kBase + kTrackerTimeOffset + 930);
    EXPECT_EQ(PointOwner[5], 2);
  }
  {  // a single point left at the end goes with its header
    SetUp();
    // The record at 5000 opens a segment that gets no second point. Both the point and its track
    // header are taken back, and the route follows directly after the two remaining points.
    Build_Log_Data(rec51(1, 2, kBase + 5000, 0x80) + rec51(1, 2, kBase + 10) + rec51(1, 2, kBase), 51, options(),
                   log);
    EXPECT_EQ(TrackCount, 2);
    EXPECT_EQ(PointCount, 4 + 2);
    EXPECT_EQ(PointOwner[5], RouteOwnerBase + 1);
  }
  {  // records without a time add no point, their texts still come
    SetUp();
    // A time of -1 is stored as four FF bytes. Only the two timed records count towards the
    // points.
    Build_Log_Data(rec51(1, 2, -1, 4 << 3, 1) + rec51(1, 2, kBase + 10) + rec51(1, 2, kBase), 51, options(), log);
    EXPECT_EQ(PointCount, 4 + 2);
    EXPECT_TRUE(log.startsWith("[00/00/00 00:00:00] ") || log.startsWith(" ")) << log.toStdString();
  }
}

TEST_F(LogDownloadTest, OtherDatumAgreesWithCs2cs) {
  CurrentDatum = 47;  // Corrego Alegre
  LogBuildOptions o = options();
  o.datum = 47;
  o.eventWaypoints = true;
  QString log;
  Build_Log_Data(rec51(-23.5, -46.625, kBase + 10, 2 << 3, 1) + rec51(-23.4, -46.5, kBase), 51, o, log);
  QProcess p;
  p.start("cs2cs", {"-f", "%.9f", "+proj=longlat", "+datum=WGS84", "+to", "+proj=longlat", "+ellps=intl",
                    "+towgs84=-206,172,-6", "+no_defs"});
  ASSERT_TRUE(p.waitForStarted(-1));
  p.write("-46.5 -23.4\n-46.625 -23.5\n");
  p.closeWriteChannel();
  ASSERT_TRUE(p.waitForFinished(-1));
  const QStringList lines = QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  // Turns the tolerance of 0.05 metres into degrees, about 0.00000045.
  const double metresPerDegree = 111320;
  for (int i = 0; i < 2; ++i) {
    const QStringList f = lines[i].simplified().split(' ');
    const double lon = f[0].toDouble(), lat = f[1].toDouble();
    EXPECT_NEAR(PointLat[size_t(3 + i)], lat, 0.05 / metresPerDegree);
    EXPECT_NEAR(PointLon[size_t(3 + i)], lon, 0.05 / metresPerDegree);
  }
  ASSERT_EQ(WaypointCount, 1);
  // The event belongs to the newer record, which became point 4; the waypoint has to go through
  // the same datum conversion as the point.
  EXPECT_DOUBLE_EQ(WaypointLat[1], PointLat[4]);
}

// During navigation the pending live trail becomes its track first, and the live track goes
// on after the downloaded tracks: its later points never fall among them.
TEST_F(LogDownloadTest, TheLiveTrackGoesOnAfterTheDownloadedTracks) {
  LiveSource = 5;
  // Track 1 comes from SetUp, so the trail being followed is due to become track 2.
  LiveTrackNumber = 2;
  LiveTrackPointsCommitted = 0;
  Pending_Live_Trail(3, 40.0);
  CableUnit unit;
  const QByteArray records = rec51(1.0, 2.0, kBase + 120) + rec51(1.1, 2.1, kBase + 60) + rec51(1.2, 2.2, kBase);
  unit.script = [&](const QByteArray& out) -> Answers {
    if (out != "AT+LOGGER=1,3") return {};
    return {{0.1, "\r\nOK\r\n"},
            {0.3, Make_Tracker_Frame(33, QByteArray("\x03\x00\x00\x00", 4))},
            {0.5, Make_Tracker_Frame(51, records)},
            {0.7, Make_Tracker_Frame(36)}};
  };
  ConsoleFake console;
  LogDownloadRequest request;
  request.countText = "3";
  Download_Tracklogs(console, request);
  const std::int32_t R = RouteOwnerBase + 1;
  // Committing three pending points gives track 2 two points. The downloaded track gets number 3
  // with three points, and the route stays last.
  EXPECT_EQ(Point_Owners(), (std::vector<std::int32_t>{1, 1, 2, 2, 3, 3, 3, R, R}));
  EXPECT_EQ(LiveTrackNumber, 4);
  Pending_Live_Trail(3, 41.0);
  Commit_Live_Trail();
  // The second trail adds two points to track 4, behind the downloaded track and still before the
  // route.
  EXPECT_EQ(Point_Owners(), (std::vector<std::int32_t>{1, 1, 2, 2, 3, 3, 3, 4, 4, R, R}));
  EXPECT_EQ(TrackCount, 4);
  LiveSource = 0;
}

// A driver outside the fleet's list, and a removed key, in the chosen language.
TEST_F(LogDownloadTest, DriverNamesInEachLanguage) {
  // The list has a name for 0, yet a removed key must give the fixed text, so 0 has to be handled
  // before the list is searched.
  const QMap<std::int32_t, QString> drivers{{5, "Ana"}, {0, "Nobody"}};
  struct Case {
    std::int32_t number;
    const char* english;
    const char* portuguese;
  } cases[] = {{0, "Driver Key Disconnected!", "Chave do Motorista Desconectada!"},
               {17, "Driver Key 17", "Chave do Motorista 17"},
               {-3, "Driver Key-3", "Chave do Motorista-3"},
               {5, "Ana", "Ana"}};
  for (const Case& c : cases) {
    Load_English_Texts();
    EXPECT_EQ(Get_Driver_Name(drivers, c.number), QString::fromUtf8(c.english)) << c.number;
    Load_Portuguese_Texts();
    EXPECT_EQ(Get_Driver_Name(drivers, c.number), QString::fromUtf8(c.portuguese)) << c.number;
  }
  // The download names the driver's track so.
  QString log;
  // The loop above ends with the Portuguese texts loaded, and the track name expected below
  // depends on that.
  LogBuildOptions o = options();
  o.readDrivers = [&](QMap<std::int32_t, QString>& names) {
    names = drivers;
    return true;
  };
  // The oldest record, processed first, carries event 7 with the value 17. That number is not in
  // the list, so the track is named by the general driver text.
  Build_Log_Data(rec99(1, 2, kBase + 30, 0, 0) + rec99(1, 2, kBase + 20, 0, 0) + rec99(1, 2, kBase + 10, 7, 17), 99, o,
                 log);
  // The texts are shared by the whole program, so English is restored before an assertion can
  // leave the test early.
  Load_English_Texts();
  ASSERT_EQ(TrackCount, 2);
  EXPECT_TRUE(TrackName[2].startsWith(QString::fromUtf8("Chave do Motorista 17 ("))) << TrackName[2].toStdString();
}

}  // namespace
