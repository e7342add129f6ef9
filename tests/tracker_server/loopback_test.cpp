// The server on a real loopback socket: socat plays the unit.
#include <QElapsedTimer>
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

// A unit whose link dropped without a close comes back on a new connection: the old one
// is asked with a keep-alive once it has been silent the keep-alive interval, and when it
// leaves that unanswered it is closed and the unit's next identification takes over.
TEST_F(Loopback, AUnitBackOnANewConnectionTakesOverItsSilentOne) {
  GprsBroadcastRate = 60;  // the silence limit (70 s) stays out of the way
  TrackerServerCore& core = server->Core();
  QTcpSocket old, fresh;
  ASSERT_TRUE(truckOn(old, 1));
  old.readAll();
  // From here the old link carries nothing: the unit is on its new connection.
  ASSERT_TRUE(join(fresh));
  fresh.write(identification(70315));
  QTest::qWait(50);  // a quiet time: nothing answers
  EXPECT_EQ(fresh.bytesAvailable(), 0);  // refused while the old one may still live
  int storedAt = 0;
  for (int tick = 1; tick <= 60 && !storedAt; ++tick) {
    core.Tick();
    // Unanswered, it identifies again with each report.
    const QByteArray frame = identification(70315) + report(19, 70315, 2, 2);
    const std::int64_t before = core.BytesReceived;
    fresh.write(frame);
    // Until the server has taken this tick's bytes, however long the machine makes that.
    Wait_Until([&] { return core.BytesReceived >= before + frame.size(); });
    if (core.StoredReports == 2) storedAt = tick;
  }
  EXPECT_GT(storedAt, 0);
  EXPECT_LE(storedAt, kKeepAliveTicks + kKeepAliveAnswerTicks + 1);
  EXPECT_EQ(core.Vehicle(1)->socket, 2);
  ASSERT_TRUE(Wait_Until([&] { return fresh.bytesAvailable() >= 7; }));
  EXPECT_EQ(fresh.read(7).toHex(), "100303023c003d");
  // The old connection got the keep-alive, then the disconnect, and was closed.
  ASSERT_TRUE(Wait_Until([&] { return old.state() == QAbstractSocket::UnconnectedState; }));
  const QByteArray toOld = old.readAll();
  EXPECT_TRUE(toOld.contains(hex("1003010001"))) << toOld.toHex().toStdString();
  EXPECT_TRUE(toOld.endsWith(hex("1003040004"))) << toOld.toHex().toStdString();
  EXPECT_NEAR(WaypointLat[core.Vehicle(1)->liveWaypoint], 2, 1e-6);
}

// A connection that names a live unit's serial once and then idles is closed at the
// strangers' limit and never gets the vehicle, neither while the unit is heard nor after
// its link goes quiet.
TEST_F(Loopback, AnIdleClaimOnALiveUnitIsClosedAndNeverGetsItsSession) {
  TrackerServerCore& core = server->Core();
  QTcpSocket truck, intruder;
  ASSERT_TRUE(truckOn(truck, 2));
  ASSERT_TRUE(join(intruder));
  intruder.write(identification(70315));
  ASSERT_TRUE(Wait_Until([&] { return core.Vehicle(1)->claimant != 0; }));
  const SessionId claim = core.Vehicle(1)->claimant;
  const SessionId own = core.Vehicle(1)->socket;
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
  EXPECT_EQ(core.Vehicle(1)->claimant, 0);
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
