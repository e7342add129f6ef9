/*
 * Feeds raw frames and clock ticks to the tracker server core and checks what it sends, which
 * sessions it closes and how it changes the global waypoint arrays and live-fix variables. Most
 * tests follow one path: write the register, open a session, identify the unit by serial, then
 * send reports, because a report counts only from the session that identified with its serial.
 * Time passes only through Tick, so limits are checked to the exact tick. Waypoints, LiveSource,
 * TransferSocket and the Gprs settings are globals shared with the core, which is why some tests
 * set them directly and put them back at the end.
 */
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "fixture.h"
#include "receivers/serial_link.h"
#include "tracker/protocol/status.h"

namespace {

// Arrivals on one buffer and what comes out: the ids of good frames, and bad checks.
struct ExtractCase {
  const char* name;
  std::vector<QByteArray> arrivals;
  std::vector<int> ids;
  int bad;
  // Bytes still in the buffer after the last arrival; the empty default means that everything was
  // consumed.
  QByteArray left;
};

TEST(ServerFrames, ExtractorTable) {
  const QByteArray a = Make_Tracker_Frame(19, QByteArray(20, '\1'));
  const QByteArray b = Make_Tracker_Frame(2, hex("071fab120100"));
  QByteArray badCheck = b;
  // XOR with a non-zero value always changes the byte, so the frame keeps its length and fails on
  // the check alone.
  badCheck[badCheck.size() - 1] = static_cast<char>(badCheck.back() ^ 0x55);
  // Only a complete frame with a wrong check byte counts as bad. Garbage and an impossible length
  // are skipped without being counted: fc is 252, one over the limit, so the search goes on and
  // still finds b behind it.
  const std::vector<ExtractCase> cases = {
      {"two frames in one chunk", {a + b}, {19, 2}, 0, {}},
      {"one frame over two arrivals", {b.left(5), b.mid(5)}, {2}, 0, {}},
      {"garbage before the marker", {"\x01\x02garbage\x10" + b}, {2}, 0, {}},
      {"wrong check byte dropped", {badCheck + b}, {2}, 1, {}},
      {"a trailing 0x10 waits for its half", {b.left(1), b.mid(1)}, {2}, 0, {}},
      {"garbage alone is emptied", {"xyz\x03"}, {}, 0, {}},
      {"a length over 251 is no frame", {hex("1003 13 fc 00") + b}, {2}, 0, {}},
      {"byte-wise arrivals", [&] {
         std::vector<QByteArray> v;
         for (char c : b) v.push_back(QByteArray(1, c));
         return v;
       }(), {2}, 0, {}},
      {"incomplete frame stays", {b.left(6)}, {}, 0, b.left(6)},
  };
  for (const ExtractCase& c : cases) {
    QByteArray buffer;
    std::vector<int> ids;
    int bad = 0;
    for (const QByteArray& arrival : c.arrivals) {
      buffer += arrival;
      std::uint8_t id = 0;
      QByteArray data;
      // One arrival can complete several frames, so the extractor is called until it returns None.
      // A bad frame does not end the loop, or the good one behind it would stay in the buffer.
      for (Extract e; (e = Take_Server_Frame(buffer, id, data)) != Extract::None;) {
        if (e == Extract::Frame) ids.push_back(id);
        else ++bad;
      }
    }
    EXPECT_EQ(ids, c.ids) << c.name;
    EXPECT_EQ(bad, c.bad) << c.name;
    EXPECT_EQ(buffer, c.left) << c.name;
  }
}

TEST_F(ServerCoreTest, IdentificationListsTheVehicleAndAnswersTheRate) {
  writeRegister("1|Truck|0000||12|70315\r\n");
  connect(1);
  // After the marker 10 03 come id 02, length 06, six data bytes and the check byte, the XOR of
  // id, length and data. Model is 07, firmware 1f (31, shown as 3.1), and ab 12 01 00 is the
  // serial 70315, low byte first. The answer has id 3 and carries the rate 10 as 0a 00.
  core->Receive(1, hex("10030206071fab120100a4"));
  EXPECT_EQ(sentTo(1).toHex(), "100303020a000b");
  ASSERT_EQ(core->Rows(), std::vector<std::int16_t>{1});
  const VehicleSlot* v = core->Vehicle(1);
  EXPECT_EQ(core->Vehicle_Model_Text(*v), "KR20 3.1");
  EXPECT_EQ(v->socket, 1);
  EXPECT_EQ(v->address, "127.0.0.1");
}

TEST_F(ServerCoreTest, TwoSessionsInterleavingHalvesStayApart) {
  writeRegister("1|A|0000||7|100\r\n2|B|0000||7|200\r\n");
  connect(1);
  connect(2);
  const QByteArray x = identification(100), y = identification(200);
  // Neither first part is a whole frame, and the cuts differ (4 and 7 bytes). With one buffer for
  // both sessions the parts would run together and neither serial would be read.
  core->Receive(1, x.left(4));
  core->Receive(2, y.left(7));
  core->Receive(1, x.mid(4));
  core->Receive(2, y.mid(7));
  EXPECT_EQ(core->Vehicle(1)->socket, 1);
  EXPECT_EQ(core->Vehicle(2)->socket, 2);
  EXPECT_EQ(core->Rows().size(), 2u);
}

TEST_F(ServerCoreTest, EveryReportKindMovesTheLiveWaypoint) {
  writeRegister("3|Bus|0000||12|70315|89|1\r\n");
  connect(1);
  core->Receive(1, identification(70315));
  double lat = -23.5;
  for (std::uint8_t id : {19, 20, 41, 90}) {
    // The latitude moves before each report, so a kind of report that is ignored leaves the old
    // value and fails under its own id. The count must stay 1 because the waypoint is found again
    // by its name, "@" and the key in five digits.
    lat += 0.01;
    core->Receive(1, report(id, 70315, lat, -46.6));
    ASSERT_EQ(WaypointCount, 1) << int(id);
    EXPECT_EQ(WaypointName[1], "@00003");
    EXPECT_EQ(WaypointComment[1], "Bus");
    EXPECT_NEAR(WaypointLat[1], lat, 1e-6) << int(id);
    EXPECT_NEAR(WaypointLon[1], -46.6, 1e-6);
  }
  // Status bit 1 (ignition) meets the event mask: the event icon shows.
  core->Receive(1, report(19, 70315, lat, -46.6, 0, 1));
  EXPECT_EQ(WaypointIcon[1], 89);
  // The first report asked for one fit, made at the next tick.
  core->Tick();
  EXPECT_EQ(fits, 1);
}

TEST_F(ServerCoreTest, LiveWaypointInTheCurrentDatumAgreesWithCs2cs) {
  const QString cs2cs = QStandardPaths::findExecutable(QStringLiteral("cs2cs"));
  if (cs2cs.isEmpty()) GTEST_SKIP() << "cs2cs not installed";
  writeRegister("1|Bus|0000||12|70315\r\n");
  CurrentDatum = 193;  // SAD69 Brazil: ellipsoid 21, shifts -60, -2, -41
  connect(1);
  core->Receive(1, identification(70315));
  core->Receive(1, report(19, 70315, -23.5, -46.6));
  QProcess p;
  // With longlat on both sides cs2cs reads and prints longitude first, so out[0] is the longitude.
  // The format asks for decimal degrees with enough digits for the tolerance below.
  p.start(cs2cs, {"-f", "%.10f", "+proj=longlat", "+datum=WGS84", "+no_defs", "+to", "+proj=longlat", "+a=6378160",
                  "+rf=298.25", "+towgs84=-60,-2,-41", "+no_defs"});
  p.write("-46.6 -23.5 0\n");
  // cs2cs reads until its input ends; without this the wait below, which has no time limit, would
  // not return.
  p.closeWriteChannel();
  ASSERT_TRUE(p.waitForFinished(-1));
  const QStringList out = QString::fromLatin1(p.readAllStandardOutput()).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
  ASSERT_GE(out.size(), 2);
  const double metres = 111320.0;
  // The tolerance is 5 cm turned into degrees. A degree of longitude is shorter away from the
  // equator, by cos(23.5°) = 0.917 here.
  EXPECT_NEAR(WaypointLon[1], out[0].toDouble(), 0.05 / (metres * 0.917));
  EXPECT_NEAR(WaypointLat[1], out[1].toDouble(), 0.05 / metres);
}

TEST_F(ServerCoreTest, FollowedVehicleFeedsTheLiveFixWithItsSpeedUnits) {
  writeRegister("1|Bus|0000||12|70315\r\n");
  connect(1);
  core->Receive(1, identification(70315));
  core->Follow_Vehicle(1);
  EXPECT_EQ(LiveSource, 4);
  EXPECT_TRUE(sentTo(1).toHex().endsWith("100301010303"));
  // The speed unit depends on the kind of report: 360 in report 90 is 36.0 km/h, or 10 m/s, while
  // 10 in report 19 is 10 knots, or 5.144 m/s.
  core->Receive(1, report(90, 70315, -23.5, -46.6, 360));
  EXPECT_FLOAT_EQ(liveSpeed, 10.0f);
  core->Receive(1, report(19, 70315, -23.5, -46.6, 10));
  EXPECT_NEAR(liveSpeed, 5.144, 0.001);
  EXPECT_EQ(liveFixes, 2);
  EXPECT_EQ(WaypointCount, 0);  // its waypoint is not touched while it is followed
}

// Frames from the wrong session change nothing.
TEST_F(ServerCoreTest, SecurityTable) {
  writeRegister("1|X|0000||7|100\r\n2|Y|0000||7|200\r\n");
  connect(1);  // unidentified
  connect(2);
  core->Receive(2, identification(200));  // session 2 is Y
  // Both reports name serial 100: the first comes from a session that has not identified, the
  // second from the one bound to 200. Each is counted as refused and neither makes a waypoint.
  core->Receive(1, report(19, 100, 1, 1));
  core->Receive(2, report(19, 100, 1, 1));
  EXPECT_EQ(WaypointCount, 0);
  EXPECT_EQ(core->RefusedReports, 2);
  // A second identification of a serial live elsewhere is refused and not answered.
  connect(3);
  connect(4);
  core->Receive(3, identification(100));
  const std::size_t before = sent.size();
  core->Receive(4, identification(100));
  EXPECT_EQ(sent.size(), before);
  EXPECT_EQ(core->Vehicle(1)->socket, 3);
  // Session 2 cannot become X either: naming a second serial closes it.
  core->Receive(2, identification(100));
  EXPECT_EQ(core->Vehicle(1)->socket, 3);
  EXPECT_EQ(core->Vehicle(2)->socket, 0);
  EXPECT_EQ(core->Session(2), nullptr);
  EXPECT_EQ(closed.count(2), 1u);
  // A resend request from a session other than the transfer's leaves the block.
  TransferSocket = 3;
  PacketResendBlock = 0;
  // The data 05 00 is block 5, low byte first. Starting from 0 shows whether the request was
  // taken.
  core->Receive(4, Make_Tracker_Frame(7, hex("0500")));
  EXPECT_EQ(PacketResendBlock, 0);
  core->Receive(3, Make_Tracker_Frame(7, hex("0500")));
  EXPECT_EQ(PacketResendBlock, 5);
  // Replies for the protocol reach the reply slot only from the transfer's session.
  Main_Link().SerialReplyReady = false;
  SerialReply.clear();
  core->Receive(4, Make_Tracker_Frame(51, QByteArray(16, '\0')));
  EXPECT_FALSE(Main_Link().SerialReplyReady);
  core->Receive(3, Make_Tracker_Frame(51, QByteArray(16, '\0')));
  EXPECT_TRUE(Main_Link().SerialReplyReady);
  // The reply slot belongs to the global link, so the flag is lowered again and does not outlast
  // this test.
  Main_Link().SerialReplyReady = false;
}

TEST_F(ServerCoreTest, FleetPacketsAndTextsOnlyFromIdentifiedUnits) {
  std::vector<std::pair<SessionId, std::uint32_t>> fleet;
  ServerHost h;
  h.fleetPacket = [&](const QByteArray&, SessionId id, std::uint32_t serial) { fleet.push_back({id, serial}); };
  ServerTransport t;
  t.write = [](SessionId, QByteArrayView) { return true; };
  TrackerServerCore server(t, h);
  server.Create_Vehicle_List({VehicleRecord{1, "A", "0000", "", 7, 100, 89, 1, 6}});
  server.Open_Session(1, "127.0.0.1", 1);
  server.Open_Session(2, "127.0.0.1", 2);
  // Session 2 is open but has not identified, so its packet must not reach the host. The one from
  // session 1 arrives with serial 100, which comes from the identification, as the packet itself
  // does not hold it.
  server.Receive(2, Make_Tracker_Frame(161, hex("a10200")));
  server.Receive(1, identification(100));
  server.Receive(1, Make_Tracker_Frame(161, hex("a10200")));
  ASSERT_EQ(fleet.size(), 1u);
  EXPECT_EQ(fleet[0], (std::pair<SessionId, std::uint32_t>{1, 100}));
}

TEST_F(ServerCoreTest, UnknownUnitWaitsInThePendingListWithoutBlockingOthers) {
  writeRegister("1|X|0000||7|100\r\n");
  connect(1);
  connect(2);
  core->Receive(1, identification(999));
  // Repeating the identification must not add a second entry for the same serial.
  core->Receive(1, identification(999));
  ASSERT_EQ(core->Pending().size(), 1u);
  EXPECT_EQ(core->Pending()[0].serial, 999u);
  EXPECT_TRUE(sentTo(1).isEmpty());
  core->Receive(2, identification(100));
  core->Receive(2, report(19, 100, 1, 1));
  EXPECT_EQ(WaypointCount, 1);
  // Admitted: the register gets the serial and the waiting session is identified.
  const std::int16_t key = Add_Register_Vehicle("New", "", "", 7, 999);
  core->Admit_Pending(999, key);
  EXPECT_TRUE(core->Pending().empty());
  EXPECT_EQ(core->Vehicle(key)->socket, 1);
  EXPECT_EQ(sentTo(1).toHex(), "100303020a000b");
}

TEST_F(ServerCoreTest, KeepAliveEveryThirtyTicksAndTheFollowedOneGetsTheAck) {
  writeRegister("1|A|0000||7|100\r\n2|B|0000||7|200\r\n");
  connect(1);
  connect(2);
  core->Receive(1, identification(100));
  core->Receive(2, identification(200));
  sent.clear();
  for (int i = 0; i < 29; ++i) core->Tick();
  EXPECT_TRUE(sent.empty());
  core->Tick();
  EXPECT_EQ(sentTo(1).toHex(), "1003010001");
  EXPECT_EQ(sentTo(2).toHex(), "1003010001");
  LiveSource = 0;
  core->Follow_Vehicle(2);
  // Clearing after Follow_Vehicle drops the frame that following sends at once, so the exact
  // comparisons below see just the keep-alive.
  sent.clear();
  for (int i = 0; i < 30; ++i) {
    // Reports in each turn keep both units from being closed for silence: 30 quiet ticks have
    // passed already, and at rate 10 the connection closes at tick 46.
    core->Receive(1, report(19, 100, 1, 1));
    core->Receive(2, report(19, 200, 1, 1));
    core->Tick();
  }
  EXPECT_EQ(sentTo(1).toHex(), "1003010001");
  EXPECT_EQ(sentTo(2).toHex(), "100301010303");
}

TEST_F(ServerCoreTest, SilenceClosesAtTheLimitForEachRate) {
  // The ticks fit a limit of rate + 10 but at least 45, with the close one tick later: 60 gives
  // 71, 180 gives 191, and 10 falls to the minimum and gives 46.
  for (auto [rate, tick] : {std::pair{10, 46}, {60, 71}, {180, 191}}) {
    GprsBroadcastRate = static_cast<std::int16_t>(rate);
    writeRegister("1|A|0000||7|100\r\n");
    // Each round has its own session id, so a close or a frame from an earlier rate cannot be
    // taken for this one's.
    const SessionId id = 10 + rate;
    connect(id);
    core->Receive(id, identification(100));
    int closedAt = 0;
    for (int t = 1; t <= 200 && !closedAt; ++t) {
      core->Tick();
      if (closed.count(id)) closedAt = t;
    }
    EXPECT_EQ(closedAt, tick) << rate;
    EXPECT_TRUE(sentTo(id).toHex().endsWith("1003040004")) << rate;
    EXPECT_TRUE(core->Rows().empty());
  }
}

TEST_F(ServerCoreTest, TransferSocketIsExemptAndDisconnectClosesSixTicksLater) {
  writeRegister("1|A|0000||7|100\r\n2|B|0000||7|200\r\n");
  connect(1);
  connect(2);
  core->Receive(1, identification(100));
  core->Receive(2, identification(200));
  TransferSocket = 1;
  core->Disconnect_Vehicle(2);
  for (int t = 1; t <= 6; ++t) {
    core->Receive(2, report(19, 200, 1, 1));  // a pending disconnect ignores its reports
    core->Tick();
    EXPECT_EQ(closed.count(2), t == 6 ? 1u : 0u) << t;
  }
  EXPECT_EQ(closed.count(2), 1u);
  // Session 1 stays silent far beyond the limit, yet as the transfer's socket it is neither closed
  // nor sent a keep-alive that would mix with the transfer.
  for (int t = 0; t < 300; ++t) core->Tick();
  EXPECT_EQ(closed.count(1), 0u);
  EXPECT_TRUE(sentTo(1).toHex().indexOf("1003010001") < 0);
}

TEST_F(ServerCoreTest, QuietUnidentifiedConnectionsCloseAfterThirtyTicks) {
  connect(5);
  // Runs one tick less than the limit, so the single Tick below is the one that must close the
  // session.
  for (int t = 1; t < kUnidentifiedTicks; ++t) core->Tick();
  EXPECT_EQ(closed.count(5), 0u);
  core->Tick();
  EXPECT_EQ(closed.count(5), 1u);
  EXPECT_EQ(core->Session_Count(), 0u);
}

TEST_F(ServerCoreTest, PeerCloseEndsItsSessionAndASendFailsAtOnce) {
  writeRegister("1|A|0000||7|100\r\n");
  connect(1);
  core->Receive(1, identification(100));
  core->Session_Ended(1);
  EXPECT_TRUE(core->Rows().empty());
  // Socket 0 means that the vehicle has no session. The vehicle stays in the list and only its row
  // goes.
  EXPECT_EQ(core->Vehicle(1)->socket, 0);
  QByteArray frame = Make_Tracker_Frame(1);
  EXPECT_FALSE(Send_Tracker_Frame(1, frame, true));
}

TEST(ServerCounters, ByteCountText) {
  EXPECT_EQ(TrackerServerCore::Format_Byte_Count(9999), "9999");
  // From 10000 on the count is shown in thousands, not in units of 1024, with one decimal.
  EXPECT_EQ(TrackerServerCore::Format_Byte_Count(10000), "10.0K");
  EXPECT_EQ(TrackerServerCore::Format_Byte_Count(12345), "12.3K");
}

TEST_F(ServerCoreTest, DeletedWaypointIsFoundAgainByNameAndOnlyItMoves) {
  writeRegister("1|A|0000||7|100\r\n");
  for (int i = 1; i <= 4; ++i) {
    ++WaypointCount;
    WaypointName[i] = QStringLiteral("W%1").arg(i);
    WaypointLat[i] = i;
    WaypointLon[i] = i;
  }
  connect(1);
  core->Receive(1, identification(100));
  core->Receive(1, report(19, 100, 10, 10));
  ASSERT_EQ(WaypointCount, 5);
  // Move the live one to place 3, then delete waypoint 1.
  std::swap(WaypointName[3], WaypointName[5]);
  std::swap(WaypointLat[3], WaypointLat[5]);
  std::swap(WaypointLon[3], WaypointLon[5]);
  core->Receive(1, report(19, 100, 11, 11));
  for (int i = 1; i < 5; ++i) {
    WaypointName[i] = WaypointName[i + 1];
    WaypointLat[i] = WaypointLat[i + 1];
    WaypointLon[i] = WaypointLon[i + 1];
  }
  WaypointCount = 4;
  core->Receive(1, report(19, 100, 12, 12));
  EXPECT_EQ(WaypointCount, 4);
  EXPECT_EQ(WaypointName[2], "@00001");
  EXPECT_NEAR(WaypointLat[2], 12, 1e-6);
  const std::vector<QString> names = {"W2", "@00001", "W4", "W3"};
  const std::vector<double> lats = {2, 12, 4, 3};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(WaypointName[i], names[i - 1]);
    EXPECT_NEAR(WaypointLat[i], lats[i - 1], 1e-6);
  }
}

}  // namespace

namespace {

TEST_F(ServerCoreTest, ClosingWithDeleteVehiclesRemovesEveryCopyOfItsWaypoint) {
  GprsDeleteVehicles = -1;
  writeRegister("1|A|0000||7|100\r\n2|B|0000||7|200\r\n");
  connect(1);
  connect(2);
  core->Receive(1, identification(100));
  core->Receive(2, identification(200));
  core->Receive(1, report(19, 100, 1, 1));
  core->Receive(2, report(19, 200, 2, 2));
  ++WaypointCount;  // the user's copy of A's waypoint
  // The copies stand at places 1 and 3 with B's waypoint between them. Removal goes by name, so
  // both must go and "@00002" must move down to place 1.
  WaypointName[3] = WaypointName[1];
  core->Close_Vehicle_Connection(1);
  ASSERT_EQ(WaypointCount, 1);
  EXPECT_EQ(WaypointName[1], "@00002");
  EXPECT_TRUE(sentTo(1).toHex().endsWith("1003040004"));
  EXPECT_EQ(core->Rows(), std::vector<std::int16_t>{2});
  GprsDeleteVehicles = 0;
}

}  // namespace

namespace {

TEST_F(ServerCoreTest, EveryFrameTakenIsReportedAndFollowingNamesTheUnit) {
  std::vector<std::pair<SessionId, QByteArray>> out;
  std::vector<std::pair<std::uint8_t, int>> taken;
  ServerTransport t;
  t.write = [&](SessionId id, QByteArrayView b) {
    // The view does not own its bytes, so they are copied before the call returns.
    out.push_back({id, b.toByteArray()});
    return true;
  };
  ServerHost h;
  h.frameTaken = [&](SessionId, std::uint8_t id, int size) { taken.push_back({id, size}); };
  writeRegister("1|Bus|0000||12|70315\r\n2|Van|0000||12|70316\r\n");
  // Replaces the fixture's core with one that uses this test's transport and host, so answers
  // arrive in out. The new core starts without sessions and needs its own vehicle list.
  core = std::make_unique<TrackerServerCore>(t, h);
  core->Create_Vehicle_List();
  core->Open_Session(1, "127.0.0.1", 40001);
  core->Open_Session(2, "127.0.0.1", 40002);
  core->Receive(1, identification(70315, 9, 32));
  QByteArray bad = identification(70316);
  bad[bad.size() - 1] = char(bad.back() ^ 0xFF);
  core->Receive(2, bad + identification(70316));
  // Three frames were taken but only two answered: the damaged one gets no answer, and the good
  // one right behind it does. Each is 11 bytes: marker 2, id 1, length 1, data 6, check 1.
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].second.toHex(), "100303020a000b");
  // The frame with the wrong check byte is reported too.
  EXPECT_EQ(taken, (std::vector<std::pair<std::uint8_t, int>>{{2, 11}, {2, 11}, {2, 11}}));
  // Set to something other than Nothing first, so the check below proves that following changes
  // the mode.
  SerialReceiveMode = ReceiveMode::ModemLines;
  core->Follow_Vehicle(1);
  EXPECT_EQ(LiveSource, 4);
  EXPECT_EQ(LiveTrackerModel, 9);
  EXPECT_EQ(LiveTrackerFirmware, 32);
  EXPECT_EQ(SerialReceiveMode, ReceiveMode::Nothing);
  SerialReceiveMode = ReceiveMode::Nmea;
}

}  // namespace
