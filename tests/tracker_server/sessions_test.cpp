// Strangers, reconnects and the connection cap, on the core with a recording transport.
#include "fixture.h"

namespace {

using Sessions = ServerCoreTest;

std::vector<std::uint32_t> pendingSerials(const TrackerServerCore& core) {
  std::vector<std::uint32_t> out;
  for (const PendingUnit& u : core.Pending()) out.push_back(u.serial);
  return out;
}

TEST_F(Sessions, PendingListIsBoundedPerConnectionAndInAllAndEntriesExpire) {
  writeRegister("1|X|0000||7|100\r\n");
  // One connection naming ten unknown serials keeps its last four waiting.
  connect(1);
  QByteArray burst;
  for (std::uint32_t serial = 501; serial <= 510; ++serial) burst += identification(serial);
  core->Receive(1, burst);
  EXPECT_EQ(pendingSerials(*core), (std::vector<std::uint32_t>{507, 508, 509, 510}));
  // A serial that tries again is the newest of its connection: 507 stays, 508 goes.
  core->Tick();
  core->Receive(1, identification(507) + identification(511));
  EXPECT_EQ(pendingSerials(*core), (std::vector<std::uint32_t>{507, 509, 510, 511}));

  // Many connections: the list holds kPendingTotal, the oldest dropped first.
  for (SessionId id = 2; id < 2 + SessionId(kPendingTotal); ++id) {
    connect(id);
    core->Receive(id, identification(1000 + std::uint32_t(id)));
  }
  ASSERT_EQ(core->Pending().size(), kPendingTotal);
  const std::vector<std::uint32_t> serials = pendingSerials(*core);
  for (std::uint32_t gone : {507u, 509u, 510u, 511u})
    EXPECT_EQ(std::count(serials.begin(), serials.end(), gone), 0) << gone;
  EXPECT_EQ(serials.back(), 1000u + 1 + kPendingTotal);

  // Entries that stop trying expire; one that tried again stays.
  for (std::int64_t t = 0; t < kPendingExpiryTicks - 5; ++t) core->Tick();
  EXPECT_EQ(core->Session_Count(), 0u);  // the strangers' connections went long ago
  connect(800);
  core->Receive(800, identification(1002));
  for (int t = 0; t < 10; ++t) core->Tick();
  EXPECT_EQ(pendingSerials(*core), std::vector<std::uint32_t>{1002});
  // The register's vehicle still gets in and is answered at once.
  connect(900);
  core->Receive(900, identification(100));
  EXPECT_EQ(sentTo(900).toHex(), "100303020a000b");
}

// A unit whose link dropped without a close comes back on a new connection while the old
// one still stands open.
TEST_F(Sessions, ReconnectTakesOverASilentConnectionAndNotALiveOne) {
  struct Case {
    const char* name;
    bool oldAnswers;      // the old connection answers the keep-alive
    int silentBefore;     // ticks the old one was silent when the unit came back
  };
  for (const Case c : {Case{"dead link", false, 0}, Case{"dead link, long silent", false, 40},
                       Case{"live unit", true, 0}}) {
    SCOPED_TRACE(c.name);
    writeRegister("1|X|0000||7|100\r\n");
    sent.clear();
    closed.clear();
    const SessionId old = 10 + 2 * SessionId(c.silentBefore + (c.oldAnswers ? 1 : 0));
    const SessionId fresh = old + 1;
    GprsBroadcastRate = 60;  // the silence limit (70) stays out of the way
    connect(old);
    core->Receive(old, identification(100));
    core->Receive(old, report(19, 100, 1, 1));
    for (int t = 0; t < c.silentBefore; ++t) core->Tick();
    connect(fresh);
    core->Receive(fresh, identification(100));
    EXPECT_TRUE(sentTo(fresh).isEmpty());  // refused for now
    const std::int64_t stored = core->StoredReports;
    int storedAt = 0;
    for (int t = 1; t <= 80 && !storedAt; ++t) {
      core->Tick();
      if (c.oldAnswers && sentTo(old).contains(hex("1003010001"))) core->Receive(old, report(19, 100, 2, 2));
      // An unanswered unit repeats its identification.
      core->Receive(fresh, identification(100) + report(19, 100, 3, 3));
      if (core->StoredReports > stored && core->Vehicle(1)->socket == fresh) storedAt = t;
    }
    if (c.oldAnswers) {
      EXPECT_EQ(storedAt, 0);
      EXPECT_EQ(core->Vehicle(1)->socket, old);
      EXPECT_EQ(closed.count(old), 0u);
      EXPECT_TRUE(sentTo(fresh).isEmpty());
    } else {
      // Asked once the old one has been silent a keep-alive interval, then its answer time.
      const int limit = int(kKeepAliveTicks + kKeepAliveAnswerTicks) - c.silentBefore;
      EXPECT_GT(storedAt, 0);
      EXPECT_LE(storedAt, std::max(limit, int(kKeepAliveAnswerTicks)) + 1);
      const QByteArray rate = hex("100303023c003d");  // message 3, 60 s
      EXPECT_TRUE(sentTo(old).startsWith(rate + hex("1003010001")));
      EXPECT_EQ(closed.count(old), 1u);
      EXPECT_TRUE(sentTo(fresh).startsWith(rate));
      EXPECT_EQ(core->Rows(), std::vector<std::int16_t>{1});
      EXPECT_NEAR(WaypointLat[core->Vehicle(1)->liveWaypoint], 3, 1e-6);
    }
    core->Close_Vehicle_Connection(0);
  }
}

// A claim only has the old link asked: when that link ends, the vehicle goes to the next
// identification, and a claimant that does not identify again never gets it.
TEST_F(Sessions, AClaimGetsTheVehicleOnlyByIdentifyingAgainAfterTheOldLinkEnded) {
  struct Case {
    const char* name;
    bool peerCloses;  // the old link is closed by the peer, else it leaves the keep-alive unanswered
  };
  for (const Case c : {Case{"old link closed", true}, Case{"keep-alive unanswered", false}}) {
    SCOPED_TRACE(c.name);
    writeRegister("1|X|0000||7|100\r\n");
    sent.clear();
    closed.clear();
    const SessionId old = c.peerCloses ? 10 : 20, claimant = old + 1, unit = old + 2;
    GprsBroadcastRate = 60;  // the silence limit (70) stays out of the way
    connect(old);
    core->Receive(old, identification(100) + report(19, 100, 1, 1));
    connect(claimant);
    core->Receive(claimant, identification(100));
    ASSERT_EQ(core->Vehicle(1)->claimant, claimant);
    int endedAt = 0;
    if (c.peerCloses) core->Session_Ended(old);
    // The claimant keeps speaking (reports only) and never identifies again.
    for (int t = 1; t <= 80; ++t) {
      core->Tick();
      if (!endedAt && core->Vehicle(1)->socket == 0) endedAt = t;
      if (core->Session(claimant)) core->Receive(claimant, report(19, 100, 5, 5));
    }
    EXPECT_EQ(endedAt, c.peerCloses ? 1 : int(kKeepAliveTicks + kKeepAliveAnswerTicks));
    if (!c.peerCloses) {
      EXPECT_TRUE(sentTo(old).endsWith(hex("1003010001") + hex("1003040004")));
    }
    EXPECT_TRUE(sentTo(claimant).isEmpty());
    EXPECT_EQ(core->Session(claimant), nullptr);  // an idle stranger once the claim lapsed
    EXPECT_EQ(core->Vehicle(1)->socket, 0);
    EXPECT_TRUE(core->Rows().empty());
    // The unit's own connection that identifies gets in at once.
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
