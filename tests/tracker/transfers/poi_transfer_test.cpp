// Points of interest: the comment tags both ways, the upload list and its order, and the
// transfers on the cable and over the server.
#include <gtest/gtest.h>

#include "core/data.h"
#include "core/live_state.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "tests/support/absent_map.h"
#include "tests/support/absent_window.h"
#include "tests/support/scripted_remote_console.h"
#include "tests/tracker/cable_unit.h"
#include "tracker/protocol/frame.h"
#include "tracker/transfers/poi_transfer.h"
#include "tracker/transfers/transfer_state.h"
#include "support/scripted_tracker_link.h"

namespace {

using Answers = std::vector<CableUnit::Answer>;

// Builds one point record of 16 bytes, low byte first: latitude and longitude in four bytes each,
// then symbol, speed, radius and number in two each. One degree is 6000000 units, so latitude 1 is
// stored as 80 8D 5B 00; 180 degrees gives 1080000000, which still fits a signed 32-bit field.
QByteArray poi(double lat, double lon, int symbol, int knots, int radius, int number) {
  QByteArray b(16, '\0');
  // Stores the low n bytes of v at offset o. Negative values keep their two's complement form, so
  // symbol -2 becomes FE FF.
  auto put = [&](int o, std::int64_t v, int n) {
    for (int i = 0; i < n; ++i) b[o + i] = char((v >> (8 * i)) & 0xFF);
  };
  put(0, std::llround(lat * 6000000), 4);
  put(4, std::llround(lon * 6000000), 4);
  put(8, symbol, 2);
  put(10, knots, 2);
  put(12, radius, 2);
  put(14, number, 2);
  return b;
}

// Reads a signed value back. Each byte goes through uint8_t because a plain char may be negative
// and would smear its sign over the higher bits. The result must stay signed, since the sort test
// compares southern latitudes with it.
std::int32_t i32(const QByteArray& b, int o) {
  return std::int32_t(std::uint8_t(b[o]) | (std::uint8_t(b[o + 1]) << 8) | (std::uint8_t(b[o + 2]) << 16) |
                      (std::uint32_t(std::uint8_t(b[o + 3])) << 24));
}
int u16(const QByteArray& b, int o) { return std::uint8_t(b[o]) | (std::uint8_t(b[o + 1]) << 8); }

class PoiTest : public ::testing::Test {
 protected:
  // Also called from inside tests to start again with no waypoints. Datum 217 is the one the tests
  // pass to the list builder, and metric units are what the expected download comments assume.
  void SetUp() override {
    Load_English_Texts();
    Reset_Data_Arrays();
    WaypointCount = PointCount = TrackCount = 0;
    DataModified = 0;
    CurrentDatum = 217;
    ImperialUnits = 0;
    LiveSource = 0;
  }
  void TearDown() override {
    Reset_Data_Arrays();
    WaypointCount = 0;
    ImperialUnits = 0;
    TransferSocket = 0;
    PacketResendBlock = 0;
  }
  // Appends n waypoints after those already held. The count goes up first, so slots start at 1,
  // and the arrays are grown before the new slot is written.
  void addWaypoints(int n, const QString& comment = QString()) {
    for (int k = 0; k < n; ++k) {
      ++WaypointCount;
      if (WaypointCount > WaypointGrowBound) Grow_Data_Arrays();
      const auto s = size_t(WaypointCount);
      // Scatters the latitudes so that the list does not start out sorted: k = 0, 1, 2 give -10,
      // -0.81 and -1.62. The pattern repeats after 1000 points.
      WaypointLat[s] = -10 + (k * 7919 % 1000) * 0.01;
      WaypointLon[s] = 20;
      WaypointName[s] = QStringLiteral("W%1").arg(k);
      WaypointComment[s] = comment;
      WaypointIcon[s] = 5;
    }
  }
  ScriptedRemoteConsole link;
  AbsentWindow window;
  AbsentMap map;  // where a transfer's new data are drawn
};

TEST_F(PoiTest, CommentTagsBothWays) {
  // 50 knots is 92.6 km/h or 57.5 mi/h, and 100 m is 328.08 ft, each written rounded to a whole
  // number.
  EXPECT_EQ(Poi_Comment(50, 100, 7, false), "<V=93km/h><R=100m><N=7>");
  EXPECT_EQ(Poi_Comment(50, 100, 7, true), "<V=58mi/h><R=328ft><N=7>");
  // Reading the tags back. A unit inside the tag wins over the imperial flag, which decides only
  // for a bare number: <R=100> with the flag set is 100 ft, or 30 m. 50 km/h is 26.998 knots and
  // is expected as 26 with its unit written, but as 27 without. A radius too large or a number
  // above 65535 gives 0 rather than a clipped value: 16000 ft passes as 4877 m, 17000 ft does not.
  const struct {
    const char* comment;
    bool imperial;
    int knots, radius, number;
  } cases[] = {
      {"<V=93km/h><R=100m><N=7>", false, 50, 100, 7},
      {"<V=58mi/h><R=328ft>", false, 50, 100, 0},
      {"<V=50km/h>", false, 26, 0, 0},
      {"<V=50>", false, 27, 0, 0},
      {"<V=50km/h>", true, 26, 0, 0},
      {"<R=6000>", false, 0, 0, 0},
      {"<R=16000ft>", false, 0, 4877, 0},
      {"<R=17000ft>", false, 0, 0, 0},
      {"<R=100>", true, 0, 30, 0},
      {"<R=100km>", true, 0, 100, 0},
      {"<N=70000>", false, 0, 0, 0},
      {"<N=65536>", false, 0, 0, 0},
      {"<N=65535>", false, 0, 0, 65535},
      {"no tags", false, 0, 0, 0},
      {"<V=abc><R=><N=-5>", false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.comment);
    const PoiFields f = Poi_Fields_From_Comment(c.comment, c.imperial);
    EXPECT_EQ(f.speedKnots, c.knots);
    EXPECT_EQ(f.radiusMetres, c.radius);
    EXPECT_EQ(f.number, c.number);
  }
}

TEST_F(PoiTest, UploadListLimitsAndOrder) {
  // One of the 10005 has its position removed, which leaves 10004 usable points, still more than
  // the 10000 the list holds.
  addWaypoints(10005);
  WaypointLat[3] = -9999;
  EXPECT_EQ(Build_Poi_Upload_List(1, 217, false).size(), 10000u);
  SetUp();
  addWaypoints(3);
  WaypointName[2] = "@Van";
  WaypointLat[3] = -9999;  // no position: left out
  EXPECT_EQ(Build_Poi_Upload_List(1, 217, false).size(), 2u);
  // With 3 as the first argument one more point drops out than with 1. Of the two that have a
  // position, only the second has a name beginning with @.
  EXPECT_EQ(Build_Poi_Upload_List(3, 217, false).size(), 1u);
  // 1001 is the first size with a repeated latitude, as k = 1000 lands on -10 again like k = 0.
  // Equal neighbours are therefore allowed below.
  for (int n : {7, 1001, 2600}) {
    SCOPED_TRACE(n);
    SetUp();
    addWaypoints(n);
    std::vector<QByteArray> list = Build_Poi_Upload_List(1, 217, false);
    Sort_Poi_Records(list);
    ASSERT_EQ(list.size(), size_t(n));
    for (size_t k = 1; k < list.size(); ++k) ASSERT_LE(i32(list[k - 1], 0), i32(list[k], 0)) << k;
  }
}

TEST_F(PoiTest, DownloadOnTheCable) {
  // The twelve points already there must stay, so the downloaded ones take slots 13 to 15 and
  // their names carry the slot number.
  addWaypoints(12);
  CableUnit unit;
  // The unit speaks once, after the request: the acceptance line, frame 33 with the number of
  // points to come, frame 50 with three records, and frame 36 to finish. The explicit length 4
  // keeps the zero bytes, which would otherwise end the string.
  unit.script = [](const QByteArray& out) -> Answers {
    if (out != "AT+POI=1") return {};
    return {{0.1, "\r\nOK\r\n"},
            {0.2, Make_Tracker_Frame(33, QByteArray("\x03\x00\x00\x00", 4))},
            {0.3, Make_Tracker_Frame(50, poi(1, 2, 300, 50, 100, 7) + poi(1.5, 2.5, -2, 0, 0, 8) + poi(2, 3, 9, 1, 1, 9))},
            {0.4, Make_Tracker_Frame(36)}};
  };
  ConsoleFake console;
  console.ConsoleModel = 7;
  Download_POIS(console);
  ASSERT_EQ(WaypointCount, 15);
  EXPECT_EQ(WaypointName[13], "POI0013");
  EXPECT_EQ(WaypointName[15], "POI0015");
  // Symbols 300 and -2 are both outside the icon range, one on each side, and both fall back to
  // 216.
  EXPECT_EQ(WaypointIcon[13], 216);
  EXPECT_EQ(WaypointIcon[14], 216);
  EXPECT_EQ(WaypointComment[13], "<V=93km/h><R=100m><N=7>");
  EXPECT_EQ(console.status, "Loading Points\nPoint 3 from 3\nTransfer Completed");
  EXPECT_EQ(console.poiCount, "Points of Interest: 3");
  EXPECT_EQ(DataModified, -1);
  EXPECT_EQ(SerialReceiveMode, ReceiveMode::ModemLines);
}

TEST_F(PoiTest, DownloadThatFallsSilentKeepsItsPoints) {
  CableUnit unit;
  unit.script = [](const QByteArray& out) -> Answers {
    if (out != "AT+POI=1") return {};
    // One point arrives, then neither another frame nor the closing 36.
    return {{0.1, "\r\nOK\r\n"}, {0.3, Make_Tracker_Frame(50, poi(1, 2, 3, 0, 0, 1))}};
  };
  ConsoleFake console;
  console.ConsoleModel = 7;
  Download_POIS(console);
  EXPECT_EQ(WaypointCount, 1);
  EXPECT_TRUE(console.status.endsWith("Communication failed!"));
  // The point that did arrive counts as a change to the data even though the transfer failed.
  EXPECT_EQ(DataModified, -1);
}

TEST_F(PoiTest, UploadOnTheCableChecksTheUnitsCount) {
  // The unit reports holding either all 20 points or one too few. Only the first may end as
  // completed.
  for (int held : {20, 19}) {
    SCOPED_TRACE(held);
    SetUp();
    addWaypoints(20, "<V=50km/h>");
    CableUnit unit;
    std::vector<int> frameRecords;
    unit.script = [&](const QByteArray& out) -> Answers {
      if (out == "AT+OPENFLOW") return {{0.1, "\r\nOK\r\n"}};
      if (out.size() < 4 || !out.startsWith("\x10\x03")) return {};
      const int id = std::uint8_t(out[2]);
      if (id == 49 || id == 50) {
        // Byte 3 is the data length, and a record takes 16 bytes. Fifteen records make 240, the
        // most that fits in one length byte, so 20 points travel as 15 and 5.
        if (id == 50) frameRecords.push_back(std::uint8_t(out[3]) / 16);
        return {{0.1, Make_Tracker_Frame(37)}};
      }
      if (id == 52) {
        QByteArray n(4, '\0');
        n[0] = char(held);
        return {{0.1, Make_Tracker_Frame(53, n)}};
      }
      return {};
    };
    ConsoleFake console;
    console.ConsoleModel = 7;
    console.ConsoleFirmware = "3.2";
    Upload_POIS(console);
    EXPECT_EQ(frameRecords, (std::vector<int>{15, 5}));
    if (held == 20) {
      EXPECT_TRUE(console.status.endsWith("\r\nTransfer Completed"));
    } else {
      EXPECT_TRUE(console.status.endsWith("\r\nCommunication failed!"));
      EXPECT_EQ(console.poiCount, "Points of Interest: 19");
    }
  }
}

TEST_F(PoiTest, ServerResendRestartsAtTheRequestedBlock) {
  addWaypoints(75);
  // Hides the fixture's member of the same name for the rest of this test.
  FakeLink link;
  ConsoleFake console;
  console.ConsoleLinkKind = 3;
  console.ConsoleSocket = 6;
  console.ConsoleModel = 7;
  console.ConsoleFirmware = "3.2";
  std::vector<QByteArray> sends;
  auto answer = [&](std::int32_t socket, std::uint8_t id, const QByteArray& data) {
    Chain_Transfer_Frame(SerialReply, Main_Link().SerialReplyReady, {socket, Make_Tracker_Frame(id, data)}, TransferSocket);
  };
  // Replies are queued here and delivered from the clock's events, so they arrive while the upload
  // is waiting and not from within its own send.
  std::vector<std::function<void()>> pending;
  ScriptedTrackerServer server;
  server.send = [&](std::int16_t, QByteArray& f, bool) {
    sends.push_back(f);
    const int id = std::uint8_t(f[2]);
    if (id == 49)
      pending.push_back([&] {
        answer(9, 37, {});  // another vehicle's acknowledgement changes nothing
        answer(6, 37, {});
      });
    // The request is noted during the third send, the one that starts at block 3, so the send
    // after it has to start at 3 again instead of going on to 5.
    if (id == 6 && sends.size() == 3) Note_Resend_Request(6, QByteArray("\x03\x00", 2));
    if (id == 6 && sends.size() == 3) Note_Resend_Request(9, QByteArray("\x01\x00", 2));  // dropped
    // 4B is 75, the number of points uploaded, so the closing count agrees.
    if (id == 52) pending.push_back([&] { answer(6, 53, QByteArray("\x4B\x00\x00\x00", 4)); });
    return true;
  };
  link.clock.onEvents = [&] {
    // The queue is emptied before the replies run, so that one which queues another does not
    // disturb the loop.
    auto run = std::move(pending);
    pending.clear();
    for (auto& f : run) f();
  };
  Upload_POIS(console);
  // 49, then sends of a header and up to two point frames: blocks 1, 3, again 3, then 5.
  std::vector<int> headers, firstRecordLat;
  for (const QByteArray& s : sends)
    if (std::uint8_t(s[2]) == 6) headers.push_back(u16(s, 4));
  EXPECT_EQ(headers, (std::vector<int>{1, 3, 3, 5}));
  ASSERT_GE(sends.size(), 6u);
  // The first 7 bytes are the header frame: four leading bytes, the two-byte block number and the
  // check. What follows are the point frames.
  EXPECT_EQ(sends[3].mid(7), sends[2].mid(7));  // the resend carries records 30.. again
  EXPECT_EQ(std::uint8_t(sends.back()[2]), 52);
  // 75 points fill five blocks of 15, and the closing count request takes the next number, 6.
  EXPECT_EQ(u16(sends.back(), 4), 6);
  EXPECT_TRUE(console.status.endsWith("\r\nTransfer Completed")) << console.status.toStdString();
  EXPECT_EQ(TransferSocket, 0);
}

}  // namespace
