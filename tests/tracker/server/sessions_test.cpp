// Strangers, guesses, claims, reconnects and the connection cap, on the core with a
// recording transport: the test is the clock.
#include "fixture.h"

namespace {

using Sessions = ServerCoreTest;

std::vector<std::uint32_t> pendingSerials(const TrackerServerCore& core) {
  std::vector<std::uint32_t> out;
  for (const PendingUnit& u : core.Pending()) out.push_back(u.serial);
  return out;
}

QString address(int n) { return QStringLiteral("198.51.100.%1").arg(n); }

TEST_F(Sessions, PendingListIsBoundedInAllAndEntriesExpire) {
  writeRegister("1|X|0000||7|100\r\n");
  // A unit not yet registered repeats its serial: it waits once, as the newest.
  connect(1, address(1));
  core->Receive(1, identification(501));
  core->Tick();
  core->Receive(1, identification(501) + identification(501));
  EXPECT_EQ(pendingSerials(*core), std::vector<std::uint32_t>{501});
  EXPECT_EQ(core->Pending()[0].tick, 1);

  // Many connections from many addresses: the list holds kPendingTotal, the oldest dropped first.
  for (SessionId id = 2; id < 2 + SessionId(kPendingTotal); ++id) {
    connect(id, address(int(id) % 200 + 1));
    core->Receive(id, identification(1000 + std::uint32_t(id)));
  }
  ASSERT_EQ(core->Pending().size(), kPendingTotal);
  const std::vector<std::uint32_t> serials = pendingSerials(*core);
  EXPECT_EQ(std::count(serials.begin(), serials.end(), 501u), 0);
  EXPECT_EQ(serials.back(), 1000u + 1 + kPendingTotal);

  // Entries that stop trying expire; one that tried again stays.
  for (std::int64_t t = 0; t < kPendingExpiryTicks - 5; ++t) core->Tick();
  EXPECT_EQ(core->Session_Count(), 0u);  // the strangers' connections went long ago
  connect(800, address(3));
  core->Receive(800, identification(1002));
  for (int t = 0; t < 10; ++t) core->Tick();
  EXPECT_EQ(pendingSerials(*core), std::vector<std::uint32_t>{1002});
  // The register's vehicle still gets in and is answered at once.
  connect(900);
  core->Receive(900, identification(100));
  EXPECT_EQ(sentTo(900).toHex(), "100303020a000b");
}

// A unit has one serial: a connection that names a second one is closed at once, whatever
// the first was, and takes nothing with it.
TEST_F(Sessions, AConnectionThatNamesASecondSerialIsClosed) {
  struct Case {
    const char* name;
    std::uint32_t first, second;
    bool closes;
  };
  const Case cases[] = {
      {"unknown, then unknown", 501, 502, true},
      {"unknown, then a registered unit that is offline", 501, 200, true},
      {"a registered unit, then another", 100, 200, true},
      {"a registered unit, then an unknown one", 100, 502, true},
      {"the same unknown serial again", 501, 501, false},
      {"the same registered serial again", 100, 100, false},
  };
  SessionId id = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeRegister("1|X|0000||7|100\r\n2|Y|0000||7|200\r\n");
    core->Reject_Pending(501);
    WaypointCount = 0;
    sent.clear();
    closed.clear();
    connect(id, address(int(id)));
    core->Receive(id, identification(c.first) + identification(c.second) + report(19, c.second, 5, 5));
    EXPECT_EQ(core->Session(id) == nullptr, c.closes);
    EXPECT_EQ(closed.count(id), c.closes ? 1u : 0u);
    EXPECT_EQ(core->Vehicle(2)->socket, 0) << "the offline unit stays free";
    const bool boundFirst = c.first == 100;
    EXPECT_EQ(core->Vehicle(1)->socket, boundFirst && !c.closes ? id : 0);
    EXPECT_EQ(core->Rows().size(), boundFirst && !c.closes ? 1u : 0u);
    if (c.first == 501) {
      EXPECT_EQ(pendingSerials(*core), std::vector<std::uint32_t>{501});
    }
    // Nothing but the rate of the serial that identified first, and only to a bound one.
    const QByteArray rate = hex("100303020a000b");
    EXPECT_EQ(sentTo(id), boundFirst ? (c.closes ? rate : rate + rate) : QByteArray());
    if (c.closes) {
      EXPECT_EQ(WaypointCount, 0) << "the report after the close moved nothing";
    }
    core->Close_Vehicle_Connection(0);
    ++id;
  }
}

// Guessing from one address: each connection names one serial, the address only a few unknown
// ones in a while; then its connections are closed, even those opened before and those that
// name a serial that is right, until the while has passed. Other addresses are not touched.
TEST_F(Sessions, GuessingFromOneAddressStops) {
  writeRegister("1|X|0000||7|100\r\n2|Y|0000||7|200\r\n");
  const QString guesser = address(66);
  // A unit not yet registered that comes back again and again counts once.
  SessionId id = 1;
  for (int i = 0; i < 20; ++i, ++id) {
    connect(id, guesser);
    core->Receive(id, identification(777));
    core->Close_Vehicle_Connection(id);
  }
  // Connections opened ahead, to guess later.
  const SessionId ahead = id++;
  connect(ahead, guesser);
  connect(id, guesser);
  core->Receive(id, identification(100));  // a vehicle of the fleet, from the same address
  const SessionId fleetUnit = id++;
  ASSERT_EQ(core->Vehicle(1)->socket, fleetUnit);
  for (std::uint32_t n = 1; n < kUnknownPerAddress; ++n, ++id) {
    connect(id, guesser);
    core->Receive(id, identification(9000 + n));
    EXPECT_NE(core->Session(id), nullptr) << n;
  }
  EXPECT_FALSE(core->Address_Blocked(guesser));
  connect(id, guesser);
  core->Receive(id, identification(9999));
  EXPECT_EQ(core->Session(id), nullptr) << "one guess too many";
  EXPECT_TRUE(core->Address_Blocked(guesser));
  const std::vector<std::uint32_t> waiting = pendingSerials(*core);
  EXPECT_EQ(std::count(waiting.begin(), waiting.end(), 9999u), 0);
  ++id;
  // From now on nothing: a new connection is closed as it opens, one opened ahead as it names
  // a serial, even that of the offline vehicle.
  connect(id, guesser);
  EXPECT_EQ(core->Session(id), nullptr);
  EXPECT_EQ(closed.count(id), 1u);
  core->Receive(ahead, identification(200));
  EXPECT_EQ(core->Session(ahead), nullptr);
  EXPECT_EQ(core->Vehicle(2)->socket, 0);
  EXPECT_TRUE(sentTo(ahead).isEmpty());
  // The fleet's unit from that address keeps its link and is answered as before.
  core->Receive(fleetUnit, identification(100));
  EXPECT_EQ(core->Vehicle(1)->socket, fleetUnit);
  // Another address is not touched.
  connect(++id, address(67));
  core->Receive(id, identification(200));
  EXPECT_EQ(core->Vehicle(2)->socket, id);
  core->Close_Vehicle_Connection(id);
  // The block lasts its while, then the address may connect again.
  for (std::int64_t t = 1; t < kUnknownWindowTicks; ++t) {
    core->Receive(fleetUnit, report(19, 100, 1, 1));
    core->Tick();
  }
  EXPECT_TRUE(core->Address_Blocked(guesser));
  core->Tick();
  EXPECT_FALSE(core->Address_Blocked(guesser));
  connect(++id, guesser);
  core->Receive(id, identification(200));
  EXPECT_EQ(core->Vehicle(2)->socket, id);
  EXPECT_EQ(sentTo(id).toHex(), "100303020a000b");
}

// A claimant that keeps naming a live unit's serial, on one connection after another: the
// unit reports only every 180 s and answers no keep-alive, and keeps its vehicle.
TEST_F(Sessions, AUnitReportingEvery180sKeepsItsVehicleAgainstAClaimant) {
  writeRegister("1|X|0000||7|100\r\n");
  GprsBroadcastRate = 180;  // silence limit 190
  connect(1);
  core->Receive(1, identification(100) + report(19, 100, 1, 1));
  SessionId claimant = 2;
  connect(claimant, address(9));
  int claims = 0;
  for (int t = 1; t <= 3 * 180; ++t) {
    core->Tick();
    if (!core->Session(claimant)) connect(++claimant, address(9));  // closed: back at once
    core->Receive(claimant, identification(100) + report(19, 100, 9, 9));
    ++claims;
    if (t % 180 == 0) core->Receive(1, report(19, 100, 1 + t / 180, 1 + t / 180));
    ASSERT_EQ(core->Vehicle(1)->socket, 1) << t;
  }
  EXPECT_EQ(closed.count(1), 0u);
  EXPECT_EQ(core->StoredReports, 4);
  EXPECT_NEAR(WaypointLat[core->Vehicle(1)->liveWaypoint], 4, 1e-6);
  EXPECT_GT(claimant, 10) << "each claimant connection went at the strangers' limit";
  for (SessionId c = 2; c <= claimant; ++c) EXPECT_TRUE(sentTo(c).isEmpty()) << c;
  EXPECT_GE(core->RefusedReports, claims);
}

// When the unit's link really ends (it falls silent past its own limit, or its peer closes
// it), a connection that claimed the serial while the link stood stays out; the unit, back on
// a new connection, is answered at once.
TEST_F(Sessions, AClaimantStaysOutWhenTheUnitsLinkEndsAndTheUnitGetsBackIn) {
  struct Case {
    const char* name;
    bool peerCloses;
  };
  for (const Case c : {Case{"silent past its limit", false}, Case{"closed by its peer", true}}) {
    SCOPED_TRACE(c.name);
    writeRegister("1|X|0000||7|100\r\n");
    sent.clear();
    closed.clear();
    const SessionId own = c.peerCloses ? 10 : 20, claimant = own + 1, unit = own + 2;
    GprsBroadcastRate = 60;  // silence limit 70
    connect(own);
    core->Receive(own, identification(100) + report(19, 100, 1, 1));
    int endedAt = 0;
    for (int t = 1; t <= 80; ++t) {
      core->Tick();
      if (t == 50) {
        connect(claimant, address(9));
        core->Receive(claimant, identification(100));
        if (c.peerCloses) core->Session_Ended(own);
      }
      if (!endedAt && core->Vehicle(1)->socket == 0) endedAt = t;
      if (t > 50 && core->Session(claimant)) core->Receive(claimant, identification(100) + report(19, 100, 9, 9));
      EXPECT_NE(core->Vehicle(1)->socket, claimant) << t;
    }
    // The link ended by its own limit (the 71st tick after the last report) or at its close,
    // never earlier for the claim.
    EXPECT_EQ(endedAt, c.peerCloses ? 50 : 71);
    EXPECT_TRUE(sentTo(claimant).isEmpty());
    EXPECT_EQ(core->Session(claimant), nullptr) << "closed at the strangers' limit";
    EXPECT_EQ(closed.count(claimant), 1u);
    // The unit's own new connection gets in at once.
    connect(unit);
    core->Receive(unit, identification(100) + report(19, 100, 3, 3));
    EXPECT_EQ(sentTo(unit).toHex(), "100303023c003d");
    EXPECT_EQ(core->Vehicle(1)->socket, unit);
    EXPECT_NEAR(WaypointLat[core->Vehicle(1)->liveWaypoint], 3, 1e-6);
    core->Close_Vehicle_Connection(0);
  }
}

TEST_F(Sessions, StrangersHoldOnlyHalfTheCap) {
  writeRegister("1|X|0000||7|100\r\n2|Y|0000||7|200\r\n");
  core->MaxSessions = 6;  // three places for connections that have not identified
  connect(1);
  core->Receive(1, identification(200));
  for (SessionId id = 2; id <= 7; ++id) connect(id);
  // Each stranger past the third closed the oldest one.
  EXPECT_EQ(closed, (std::set<SessionId>{2, 3, 4}));
  EXPECT_EQ(core->Session_Count(), 4u);
  connect(8);
  core->Receive(8, identification(100));
  EXPECT_EQ(sentTo(8).toHex(), "100303020a000b");
  EXPECT_EQ(core->Vehicle(1)->socket, 8);
  EXPECT_EQ(core->Vehicle(2)->socket, 1);
  EXPECT_EQ(closed.count(1), 0u);
}

TEST_F(Sessions, AFullCapOfVehiclesRefusesTheNewConnection) {
  writeRegister("1|X|0000||7|100\r\n2|Y|0000||7|200\r\n");
  core->MaxSessions = 2;
  connect(1);
  core->Receive(1, identification(100));
  connect(2);
  core->Receive(2, identification(200));
  connect(3);
  EXPECT_EQ(closed, std::set<SessionId>{3});
  EXPECT_EQ(core->Session_Count(), 2u);
  EXPECT_EQ(core->Rows().size(), 2u);
}

}  // namespace
