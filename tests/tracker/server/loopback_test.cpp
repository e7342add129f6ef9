// The server on a real loopback socket: socat plays the unit.
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTest>

#include "app.h"
#include "fixture.h"
#include "tracker/server/tracker_server.h"
#include "support/wait_until.h"

namespace {

class Loopback : public ServerCoreTest {
 protected:
  void SetUp() override {
    App();
    ServerCoreTest::SetUp();
    QDir().mkpath(dir.path());
    QFile f(Keyed_List_Path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[QLRTRACKER]\r\n1|Truck|0000||12|70315\r\n2|Van|0000||12|70316\r\n");
    f.close();
    server = std::make_unique<TrackerServer>(ServerHost{});
    ASSERT_TRUE(server->Start(QHostAddress::LocalHost, 0)) << server->errorText().toStdString();
  }
  void TearDown() override {
    server.reset();
    ServerCoreTest::TearDown();
  }
  // Connects s to the server and waits until the connection stands.
  bool join(QTcpSocket& s) {
    s.connectToHost(QHostAddress::LocalHost, server->Sockets().Port());
    return Wait_Until([&] { return s.state() == QAbstractSocket::ConnectedState; });
  }
  // The truck on a new connection s: identified, one report at (at, at) stored, the rate received.
  bool truckOn(QTcpSocket& s, double at) {
    const std::int64_t stored = server->Core().StoredReports;
    if (!join(s)) return false;
    s.write(identification(70315) + report(19, 70315, at, at));
    return Wait_Until([&] { return server->Core().StoredReports == stored + 1 && s.bytesAvailable() >= 7; });
  }
  std::unique_ptr<TrackerServer> server;
};

TEST_F(Loopback, SocatUnitIdentifiesAndGetsTheRate) {
  const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
  if (socat.isEmpty()) GTEST_SKIP() << "socat not installed";
  QProcess p;
  p.start(socat, {"-t", "2", "-", QStringLiteral("TCP:127.0.0.1:%1").arg(server->Sockets().Port())});
  ASSERT_TRUE(p.waitForStarted(-1));
  p.write(hex("10030206071fab120100a4"));
  ASSERT_TRUE(Wait_Until([&] { return !server->Core().Rows().empty(); }));
  ASSERT_TRUE(Wait_Until([&] { return p.bytesAvailable() >= 7; }));
  EXPECT_EQ(p.readAll().toHex(), "100303020a000b");
  EXPECT_EQ(server->Core().Vehicle_Model_Text(*server->Core().Vehicle(1)), "KR20 3.1");
  p.closeWriteChannel();
  // socat's close ends the session and frees the row.
  EXPECT_TRUE(Wait_Until([&] { return server->Core().Rows().empty(); }));
  p.waitForFinished(5000);
}

TEST_F(Loopback, SessionsCappedAndIdsNeverReused) {
  server->Sockets().MaxSessions = 2;
  QTcpSocket a, b, c;
  for (QTcpSocket* s : {&a, &b, &c}) s->connectToHost(QHostAddress::LocalHost, server->Sockets().Port());
  ASSERT_TRUE(Wait_Until([&] { return server->Core().Session_Count() == 2 && c.state() == QAbstractSocket::UnconnectedState; }));
  a.write(identification(70315));
  b.write(identification(70315));  // the second identification of one serial is refused
  ASSERT_TRUE(Wait_Until([&] { return a.bytesAvailable() >= 7; }));
  QTest::qWait(50);  // a quiet time: nothing answers
  EXPECT_EQ(b.bytesAvailable(), 0);
  EXPECT_EQ(server->Core().Rows().size(), 1u);
  a.disconnectFromHost();
  ASSERT_TRUE(Wait_Until([&] { return server->Core().Session_Count() == 1; }));
  QTcpSocket d;
  d.connectToHost(QHostAddress::LocalHost, server->Sockets().Port());
  ASSERT_TRUE(Wait_Until([&] { return server->Core().Session_Count() == 2; }));
  d.write(identification(70315));
  ASSERT_TRUE(Wait_Until([&] { return d.bytesAvailable() >= 7; }));
  EXPECT_EQ(server->Core().Vehicle(1)->socket, 3);  // 1 and 2 were given before; a refused one takes none
}

// A unit reporting every 180 s that answers no keep-alive, against a claimant that names its
// serial on one connection after another, with forged reports: the unit keeps its vehicle
// as long as it reports. When it falls quiet its link ends at its own silence limit, the
// claimant's connection of that moment gets nothing, and the unit is back in at once.
TEST_F(Loopback, AUnitReportingEvery180sKeepsItsVehicleAgainstAClaimant) {
  GprsBroadcastRate = 180;  // silence limit 190
  TrackerServerCore& core = server->Core();
  QTcpSocket truck, claimant;
  ASSERT_TRUE(truckOn(truck, 1));
  truck.readAll();
  const SessionId own = core.Vehicle(1)->socket;
  QByteArray toClaimant;
  int connections = 0;
  // One tick: the claimant (back on a new connection when closed) names the serial again.
  auto tick = [&](int t) {
    core.Tick();
    // Its connections are the ones after the truck's, in order.
    if (connections == 0 || !core.Session(own + connections)) {
      toClaimant += claimant.readAll();
      claimant.abort();
      if (!join(claimant)) return false;
      ++connections;
    }
    const QByteArray frames = identification(70315) + report(19, 70315, 9, 9);
    const std::int64_t before = core.BytesReceived;
    claimant.write(frames);
    if (!Wait_Until([&] { return core.BytesReceived >= before + frames.size(); })) return false;
    toClaimant += claimant.readAll();
    return core.Vehicle(1)->socket == own || t > 3 * 180;
  };
  for (int t = 1; t <= 3 * 180; ++t) {
    ASSERT_TRUE(tick(t)) << t;
    if (t % 180 == 0) {
      truck.write(report(19, 70315, 1 + t / 180, 1 + t / 180));
      ASSERT_TRUE(Wait_Until([&] { return core.StoredReports == 1 + t / 180; })) << t;
    }
  }
  EXPECT_EQ(truck.state(), QAbstractSocket::ConnectedState);
  EXPECT_EQ(core.Vehicle(1)->socket, own);
  EXPECT_EQ(core.StoredReports, 4);
  EXPECT_NEAR(WaypointLat[core.Vehicle(1)->liveWaypoint], 4, 1e-6);
  EXPECT_GT(connections, 10) << "each claimant connection went at the strangers' limit";
  // The truck falls quiet: its link stands until its own limit, then ends.
  int endedAt = 0;
  for (int t = 1; t <= 200 && !endedAt; ++t) {
    ASSERT_TRUE(tick(3 * 180 + t)) << t;
    if (core.Vehicle(1)->socket == 0) endedAt = t;
  }
  ASSERT_EQ(endedAt, 191);
  // The claimant names it again on the connection it claimed with: still nothing.
  ASSERT_NE(core.Session(own + connections), nullptr);
  const std::int64_t refused = core.RefusedReports;
  claimant.write(identification(70315));
  ASSERT_TRUE(Wait_Until([&] { return core.RefusedReports > refused; }));
  EXPECT_EQ(core.Vehicle(1)->socket, 0);
  EXPECT_FALSE(toClaimant.contains(hex("10030302"))) << toClaimant.toHex().toStdString();
  EXPECT_EQ(core.StoredReports, 4);
  // The unit itself, on a new connection, is answered at once.
  ASSERT_TRUE(Wait_Until([&] { return truck.state() == QAbstractSocket::UnconnectedState; }));
  QTcpSocket back;
  ASSERT_TRUE(truckOn(back, 7));
  EXPECT_EQ(back.read(7).toHex(), "10030302b400b5");
  EXPECT_NEAR(WaypointLat[core.Vehicle(1)->liveWaypoint], 7, 1e-6);
}

// A connection that names a live unit's serial once and then idles is closed at the
// strangers' limit and never gets the vehicle, neither while the unit is heard nor after
// its link goes quiet.
TEST_F(Loopback, AnIdleClaimOnALiveUnitIsClosedAndNeverGetsItsSession) {
  TrackerServerCore& core = server->Core();
  QTcpSocket truck, intruder;
  ASSERT_TRUE(truckOn(truck, 2));
  const SessionId own = core.Vehicle(1)->socket, claim = own + 1;
  ASSERT_TRUE(join(intruder));
  intruder.write(identification(70315));
  ASSERT_TRUE(Wait_Until([&] { return core.Session(claim) && core.Session(claim)->claimKey == 1; }));
  // The unit is heard every tick; the claimant says nothing more.
  int closedAt = 0;
  for (int tick = 1; tick <= kUnidentifiedTicks + 5; ++tick) {
    core.Tick();
    if (!closedAt && !core.Session(claim)) closedAt = tick;
    truck.write(report(19, 70315, 2, 2));
    ASSERT_TRUE(Wait_Until([&] { return core.StoredReports == 1 + tick; })) << tick;
  }
  EXPECT_EQ(closedAt, kUnidentifiedTicks);
  ASSERT_TRUE(Wait_Until([&] { return intruder.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_EQ(intruder.bytesAvailable(), 0);
  // The truck's link goes quiet: it keeps its session until the silence limit, then the
  // vehicle is free, and nothing was handed to the closed claimant.
  for (int tick = 1; tick <= 60; ++tick) {
    core.Tick();
    EXPECT_NE(core.Vehicle(1)->socket, claim);
  }
  EXPECT_EQ(core.Vehicle(1)->socket, 0);
  EXPECT_EQ(core.Session(own), nullptr);
  ASSERT_EQ(WaypointCount, 1);  // the truck's, where the truck last was
  EXPECT_NEAR(WaypointLat[1], 2, 1e-6);
}

// A connection that names a second serial is closed there: a guess after an unknown serial,
// and a unit that names another after its own.
TEST_F(Loopback, AGuessingConnectionIsClosedAtItsSecondSerial) {
  TrackerServerCore& core = server->Core();
  QTcpSocket guesser;
  ASSERT_TRUE(join(guesser));
  QByteArray guesses = identification(900001);
  for (std::uint32_t serial = 70300; serial <= 70330; ++serial) guesses += identification(serial) + report(19, serial, 5, 5);
  guesser.write(guesses);
  ASSERT_TRUE(Wait_Until([&] { return guesser.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_EQ(guesser.readAll(), QByteArray());
  ASSERT_EQ(core.Pending().size(), 1u);
  EXPECT_EQ(core.Pending()[0].serial, 900001u);
  EXPECT_EQ(core.Vehicle(1)->socket, 0);
  EXPECT_EQ(core.Vehicle(2)->socket, 0);
  EXPECT_EQ(core.StoredReports, 0);
  EXPECT_EQ(WaypointCount, 0);
  QTcpSocket truck;
  ASSERT_TRUE(truckOn(truck, 1));
  truck.readAll();
  truck.write(identification(70316) + report(19, 70316, 5, 5));
  ASSERT_TRUE(Wait_Until([&] { return truck.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_EQ(truck.readAll(), QByteArray());
  EXPECT_TRUE(core.Rows().empty());
  EXPECT_EQ(core.Vehicle(1)->socket, 0);
  EXPECT_EQ(core.Vehicle(2)->socket, 0);
  EXPECT_EQ(core.StoredReports, 1);
}

// Guessing from one address, a connection per serial: after a few unknown serials its
// connections are closed, even one naming a registered unit that is offline, while its
// registered unit already connected keeps reporting; after the while the address may try again.
TEST_F(Loopback, GuessingFromOneAddressStops) {
  GprsBroadcastRate = 180;  // the truck's silence limit stays out of the way
  TrackerServerCore& core = server->Core();
  QTcpSocket truck;
  ASSERT_TRUE(truckOn(truck, 1));
  truck.readAll();
  std::vector<std::unique_ptr<QTcpSocket>> guesses;
  auto guess = [&](std::uint32_t serial) {
    guesses.push_back(std::make_unique<QTcpSocket>());
    QTcpSocket& s = *guesses.back();
    if (!join(s)) return false;
    s.write(identification(serial));
    return true;
  };
  for (std::uint32_t n = 0; n < kUnknownPerAddress; ++n) {
    ASSERT_TRUE(guess(900000 + n));
    ASSERT_TRUE(Wait_Until([&] { return core.Pending().size() == n + 1; })) << n;
  }
  ASSERT_TRUE(guess(900099));
  ASSERT_TRUE(Wait_Until([&] { return guesses.back()->state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_TRUE(core.Address_Blocked(QStringLiteral("127.0.0.1")));
  // Even the right serial of an offline unit gets nothing now.
  ASSERT_TRUE(guess(70316) || guesses.back()->state() == QAbstractSocket::UnconnectedState);
  ASSERT_TRUE(Wait_Until([&] { return guesses.back()->state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_EQ(guesses.back()->readAll(), QByteArray());
  EXPECT_EQ(core.Vehicle(2)->socket, 0);
  EXPECT_EQ(core.Pending().size(), kUnknownPerAddress);
  // The registered unit of that address keeps reporting, and the while passes.
  for (std::int64_t t = 1; t <= kUnknownWindowTicks; ++t) {
    core.Tick();
    if (t % 100 == 0) {
      truck.write(report(19, 70315, 2, 2));
      ASSERT_TRUE(Wait_Until([&] { return core.StoredReports == 1 + t / 100; })) << t;
    }
  }
  EXPECT_EQ(core.Vehicle(1)->socket, 1);
  EXPECT_FALSE(core.Address_Blocked(QStringLiteral("127.0.0.1")));
  QTcpSocket van;
  ASSERT_TRUE(join(van));
  van.write(identification(70316));
  ASSERT_TRUE(Wait_Until([&] { return van.bytesAvailable() >= 7; }));
  EXPECT_EQ(van.readAll().toHex(), "10030302b400b5");
  EXPECT_NE(core.Vehicle(2)->socket, 0);
}

TEST_F(Loopback, IdleStrangersCannotLockOutARegisteredVehicle) {
  TrackerServerCore& core = server->Core();
  core.MaxSessions = 8;  // four places for connections that have not identified
  server->Sockets().MaxSessions = 9;
  std::vector<std::unique_ptr<QTcpSocket>> strangers;
  for (int i = 0; i < 12; ++i) {
    strangers.push_back(std::make_unique<QTcpSocket>());
    strangers.back()->connectToHost(QHostAddress::LocalHost, server->Sockets().Port());
  }
  ASSERT_TRUE(Wait_Until([&] {
    int closedByServer = 0;
    for (auto& s : strangers) closedByServer += s->state() == QAbstractSocket::UnconnectedState;
    return closedByServer == 8;
  }));
  EXPECT_EQ(core.Session_Count(), 4u);
  QTcpSocket truck;
  ASSERT_TRUE(join(truck));
  truck.write(identification(70315));
  ASSERT_TRUE(Wait_Until([&] { return truck.bytesAvailable() >= 7; }));
  EXPECT_EQ(truck.readAll().toHex(), "100303020a000b");
  EXPECT_EQ(core.Rows().size(), 1u);
  EXPECT_EQ(core.Session_Count(), 4u);
}

}  // namespace
