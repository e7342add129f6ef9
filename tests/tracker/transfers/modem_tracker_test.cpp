// First-generation trackers on a modem call: command lines and tones, the log download with
// its block checks, and the information report.
#include <gtest/gtest.h>

#include "support/recording_console.h"
#include "core/data.h"
#include "core/program_state.h"
#include "core/live_state.h"
#include "core/dialog_slots.h"
#include "core/variables.h"
#include "tests/support/absent_map.h"
#include "tests/support/absent_window.h"
#include "tests/support/scripted_remote_console.h"
#include "tests/tracker/cable_unit.h"
#include "tracker/protocol/link.h"
#include "tests/tracker/live_track.h"
#include "tracker/protocol/frame.h"
#include "tracker/transfers/modem_tracker.h"

namespace {

using Answers = std::vector<CableUnit::Answer>;

// Packs an angle into one word: bit 29 for the positive side, bit 28 for a hundred degrees,
// degrees below 100 from bit 21, minutes from bit 14 and hundredths of a minute from bit 7. So 140
// degrees is stored as 40 with bit 28 set.
std::uint32_t packed(int deg, int min, int pair1, bool positive) {
  std::uint32_t w = (positive ? 1u << 29 : 0) | (std::uint32_t(deg % 100) << 21) | (std::uint32_t(min) << 14) |
                    (std::uint32_t(pair1) << 7);
  if (deg >= 100) w |= 1u << 28;
  return w;
}
// A compact report at 10 deg 20.xx' S, 40 deg 30' W on 2026-03-05 at 10:mm:ss UTC.
QByteArray compact(int minute, int second, bool newTrack = false, bool stop = false, int day = 5, int hour = 10) {
  QByteArray b(16, '\0');
  auto put = [&](int o, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[o + i] = char((v >> (8 * i)) & 0xFF);
  };
  // The minute also serves as the hundredths of the latitude, so reports of different minutes lie
  // at different places: minute 50 gives 20.50'.
  put(0, packed(10, 20, minute, false));
  put(4, packed(40, 30, 0, false) | (stop ? 1u << 30 : 0));
  // From the top: the new track flag, day, month, year, hour, minute and second. The year counts
  // from 2004, so 22 means 2026.
  put(8, (newTrack ? 1u << 31 : 0) | (std::uint32_t(day) << 26) | (3u << 22) | (22u << 17) | (std::uint32_t(hour) << 12) |
             (std::uint32_t(minute) << 6) | std::uint32_t(second));
  return b;
}

// The last byte of a frame is its check byte; a block is confirmed by the XOR of these bytes and
// not of the data.
std::uint8_t checkOf(const QByteArray& frame) { return std::uint8_t(frame.back()); }

class ModemTrackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Load_English_Texts();
    Reset_Data_Arrays();
    WaypointCount = PointCount = TrackCount = 0;
    CurrentDatum = 217;
    UtcOffsetMinutes = 0;
    // Commands go out with this source; one test changes it to 4 to show that nothing is sent
    // then.
    LiveSource = 3;
  }
  void TearDown() override {
    LiveSource = 0;
    Reset_Data_Arrays();
    WaypointCount = PointCount = TrackCount = 0;
  }
  RecordingRemoteConsole remote;
  // Refers to the status inside remote, so remote has to be declared before it.
  QString& label = remote.status;
  ScriptedRemoteConsole link;
  AbsentWindow window;
  AbsentMap map;  // where a transfer's new data are drawn
};

TEST_F(ModemTrackerTest, CommandLinesDigitsAndSizes) {
  EXPECT_EQ(Console_Command_Line(0, ""), "LEDON1");
  EXPECT_EQ(Console_Command_Line(5, "A"), "LTEMPR,A");
  EXPECT_EQ(Console_Command_Line(6, "0F"), "LSPEED,0F");
  EXPECT_EQ(Console_Command_Line(7, "5"), "DOWNLD,5");
  // Text for this command is cut to six characters. Text with a line break gives no line at all,
  // since the rest would reach the unit as a second command.
  EXPECT_EQ(Console_Command_Line(4, "12345678"), "LWRITE,123456");
  EXPECT_EQ(Console_Command_Line(4, "12\r\nLC"), "");
  EXPECT_EQ(Console_Command_Line(4, ""), "");
  EXPECT_EQ(Console_Command_Line(11, ""), "LGPSON");
  EXPECT_EQ(Console_Command_Digits(8), "63");
  EXPECT_EQ(Console_Command_Digits(10), "00");
  // A digit stands for hundreds of points and a letter for thousands by its place in the alphabet:
  // 5 is 500, C is 3000, V, the 22nd letter, is 22000.
  EXPECT_EQ(Modem_Log_Expected_Points(u'5'), 500);
  EXPECT_EQ(Modem_Log_Expected_Points(u'C'), 3000);
  EXPECT_EQ(Modem_Log_Expected_Points(u'#'), 100);
  EXPECT_EQ(Modem_Log_Expected_Points(u'V'), 22000);
}

TEST_F(ModemTrackerTest, CommandsByReceiveMode) {
  {
    CableUnit unit;
    SerialReceiveMode = ReceiveMode::TrackerData;
    Send_Console_Command(0);
    SerialReceiveMode = ReceiveMode::TrackerFrames;  // a download runs: only download and stop get through
    Send_Console_Command(1);
    Send_Console_Command(8);
    EXPECT_EQ(unit.lines, (std::vector<QByteArray>{"LEDON1", "LABORT"}));
  }
  {
    CableUnit unit;
    // The simulated modem accepts every line, so the sequence of tones can run to its end.
    unit.script = [](const QByteArray&) { return Answers{{0.1, "\r\nOK\r\n"}}; };
    SerialReceiveMode = ReceiveMode::DtmfData;
    Send_Console_Command(8);
    std::vector<QByteArray> tones;
    for (const QByteArray& w : unit.link.port.writes) tones.push_back(w);
    // In tone mode command 8 becomes its digits 63 with a leading #, each sent by its own modem
    // command.
    EXPECT_EQ(tones, (std::vector<QByteArray>{"AT#VTS={#,4}\r", "AT#VTS={6,4}\r", "AT#VTS={3,4}\r"}));
    EXPECT_EQ(SerialReceiveMode, ReceiveMode::DtmfData);
  }
  {
    CableUnit unit;
    LiveSource = 4;
    SerialReceiveMode = ReceiveMode::TrackerData;
    Send_Console_Command(0);
    EXPECT_TRUE(unit.lines.empty());
  }
}

TEST_F(ModemTrackerTest, LogDownloadBlockChecks) {
  CableUnit unit;
  SerialReceiveMode = ReceiveMode::TrackerData;
  DialogText = "5";
  std::vector<QByteArray> p;
  for (int i = 0; i < 6; ++i) p.push_back(Make_Tracker_Frame(35, compact(50 - i, 0)));  // newest first
  // Sends the reports from \"from\" up to but not including \"to\", then frame 37 with the XOR of
  // their check bytes. For a damaged block the lowest bit is flipped, so the sum is sure to
  // differ.
  auto block = [&](int from, int to, bool right, double at) {
    Answers a;
    std::uint8_t x = 0;
    for (int i = from; i < to; ++i) {
      a.push_back({at, p[size_t(i)]});
      x ^= checkOf(p[size_t(i)]);
    }
    a.push_back({at, Make_Tracker_Frame(37, QByteArray(1, char(right ? x : x ^ 1)))});
    return a;
  };
  int lerr = 0;
  unit.script = [&](const QByteArray& line) -> Answers {
    // The first four reports come with the right sum and the last two with a wrong one, so the
    // download has to accept one block and ask again for the other.
    if (line == "DOWNLD,5") {
      Answers a = block(0, 4, true, 0.1);
      for (const auto& x : block(4, 6, false, 0.3)) a.push_back(x);
      return a;
    }
    // Only the first request is answered, with the same two reports and a right sum; a further
    // request would get silence.
    if (line == "LERR" && ++lerr == 1) {
      Answers a = block(4, 6, true, 0.1);
      a.push_back({0.2, Make_Tracker_Frame(36)});
      return a;
    }
    return {};
  };
  TicksWithoutFix = 9;
  Download_Modem_Tracklog(2);
  EXPECT_EQ(TicksWithoutFix, 0);  // the live silence count starts again
  EXPECT_EQ(unit.lines, (std::vector<QByteArray>{"DOWNLD,5", "LACK", "LERR", "LACK"}));
  EXPECT_EQ(label, "Loading Tracks\nPoint 6 from 500\nTransfer Completed");
  // Eight report frames arrive but only six points may remain: those of the refused block must be
  // dropped before it is repeated.
  ASSERT_EQ(PointCount, 6);
  EXPECT_EQ(TrackCount, 1);
  // Reports come newest first, so rising times show that the order was turned round.
  for (int i = 2; i <= 6; ++i) EXPECT_GT(PointTime[size_t(i)], PointTime[size_t(i - 1)]);
  EXPECT_EQ(SerialReceiveMode, ReceiveMode::TrackerData);
}

// The trail followed live becomes its track before the download, and the live track goes
// on after the downloaded one.
TEST_F(ModemTrackerTest, TheLiveTrackGoesOnAfterTheDownloadedTrack) {
  CableUnit unit;
  SerialReceiveMode = ReceiveMode::TrackerData;
  DialogText = "1";
  // There are no tracks yet, so the pending trail is to become track 1 and the download track 2.
  LiveTrackNumber = 1;
  LiveTrackPointsCommitted = 0;
  Pending_Live_Trail(3, -10.0);
  unit.script = [&](const QByteArray& line) -> Answers {
    if (line != "DOWNLD,1") return {};
    Answers a;
    std::uint8_t x = 0;
    for (int i = 0; i < 3; ++i) {
      const QByteArray f = Make_Tracker_Frame(35, compact(50 - i, 0));
      a.push_back({0.1, f});
      x ^= checkOf(f);
    }
    a.push_back({0.1, Make_Tracker_Frame(37, QByteArray(1, char(x)))});
    a.push_back({0.2, Make_Tracker_Frame(36)});
    return a;
  };
  Download_Modem_Tracklog(0);
  // Three pending points give two track points, followed by the three downloaded ones.
  EXPECT_EQ(Point_Owners(), (std::vector<std::int32_t>{1, 1, 2, 2, 2}));
  EXPECT_EQ(LiveTrackNumber, 3);
  Pending_Live_Trail(3, -9.0);
  Commit_Live_Trail();
  // The live trail goes on as track 3, so the numbers still rise along the points.
  EXPECT_EQ(Point_Owners(), (std::vector<std::int32_t>{1, 1, 2, 2, 2, 3, 3}));
  EXPECT_EQ(TrackCount, 3);
}

TEST_F(ModemTrackerTest, TracksAndWaypointsFromRecords) {
  // Received newest first; the oldest carries a stop flag 3725 s before the next point; a
  // record dated day 0 is dropped.
  const std::vector<QByteArray> r = {compact(2, 30, false, false, 5, 11), compact(2, 5, false, false, 5, 11),
                                     compact(0, 0, false, false, 0), compact(0, 0, false, true)};
  // The stop at 10:00:00 is measured to the next point kept, 11:02:05, which makes 3725 seconds;
  // the dropped record between them must not shorten it.
  Build_Modem_Log_Data(r, 2 | 1);
  ASSERT_EQ(PointCount, 3);
  ASSERT_GE(WaypointCount, 1);
  bool stopFound = false;
  // The build may add other waypoints too, so the stop is looked for by its icon and not by its
  // place.
  for (int w = 1; w <= WaypointCount; ++w)
    if (WaypointIcon[size_t(w)] == 122) {
      stopFound = true;
      EXPECT_EQ(WaypointComment[size_t(w)], "01:02:05");
    }
  EXPECT_TRUE(stopFound);
}

TEST_F(ModemTrackerTest, InformationReport) {
  QByteArray r(14, '\0');
  r[0] = 1;
  r[1] = 23;
  r[2] = 1;
  r[8] = 60;
  r[11] = 2;
  const QString t = Tracker_Info_Report_Text(r, ReceiveMode::TrackerData);
  EXPECT_TRUE(t.contains("Software Version= 2.3\r\n"));
  EXPECT_TRUE(t.contains("Baud Rate=9600\r\n"));
  EXPECT_TRUE(t.contains("Memory #2=Corrupted!"));
  // The report needs all 14 bytes; with 13 the text is empty rather than partly filled.
  EXPECT_TRUE(Tracker_Info_Report_Text(r.left(13), ReceiveMode::TrackerData).isEmpty());
  // In tone mode the answer is two characters instead of a block of bytes, and the receive mode
  // passed in decides how it is read.
  const QString v = Tracker_Info_Report_Text("A1", ReceiveMode::DtmfData);
  EXPECT_TRUE(v.contains("Relay 1 : Activated\r\n"));
  EXPECT_TRUE(v.contains("Backup Battery : Connected"));
}

}  // namespace
