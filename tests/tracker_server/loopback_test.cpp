// The server on a real loopback socket: socat plays the unit.
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QThread>

#include "app.h"
#include "fixture.h"
#include "tracker/server/tracker_server.h"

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
  // Runs events until the condition holds or the count of rounds is used up.
  template <class F>
  bool until(F done, int rounds = 2500) {
    for (int i = 0; i < rounds && !done(); ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      QThread::msleep(2);
    }
    return done();
  }
  std::unique_ptr<TrackerServer> server;
};

TEST_F(Loopback, SocatUnitIdentifiesAndGetsTheRate) {
  const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
  if (socat.isEmpty()) GTEST_SKIP() << "socat not installed";
  QProcess p;
  p.start(socat, {"-t", "2", "-", QStringLiteral("TCP:127.0.0.1:%1").arg(server->Sockets().Port())});
  ASSERT_TRUE(p.waitForStarted());
  p.write(hex("10030206071fab120100a4"));
  ASSERT_TRUE(until([&] { return !server->Core().Rows().empty(); }));
  ASSERT_TRUE(until([&] { return p.bytesAvailable() >= 7; }));
  EXPECT_EQ(p.readAll().toHex(), "100303020a000b");
  EXPECT_EQ(server->Core().Vehicle_Model_Text(*server->Core().Vehicle(1)), "KR20 3.1");
  p.closeWriteChannel();
  // socat's close ends the session and frees the row.
  EXPECT_TRUE(until([&] { return server->Core().Rows().empty(); }));
  p.waitForFinished(5000);
}

TEST_F(Loopback, SessionsCappedAndIdsNeverReused) {
  server->Sockets().MaxSessions = 2;
  QTcpSocket a, b, c;
  for (QTcpSocket* s : {&a, &b, &c}) s->connectToHost(QHostAddress::LocalHost, server->Sockets().Port());
  ASSERT_TRUE(until([&] { return server->Core().Session_Count() == 2 && c.state() == QAbstractSocket::UnconnectedState; }));
  a.write(identification(70315));
  b.write(identification(70315));  // the second identification of one serial is refused
  ASSERT_TRUE(until([&] { return a.bytesAvailable() >= 7; }));
  until([&] { return false; }, 20);
  EXPECT_EQ(b.bytesAvailable(), 0);
  EXPECT_EQ(server->Core().Rows().size(), 1u);
  a.disconnectFromHost();
  ASSERT_TRUE(until([&] { return server->Core().Session_Count() == 1; }));
  QTcpSocket d;
  d.connectToHost(QHostAddress::LocalHost, server->Sockets().Port());
  ASSERT_TRUE(until([&] { return server->Core().Session_Count() == 2; }));
  d.write(identification(70315));
  ASSERT_TRUE(until([&] { return d.bytesAvailable() >= 7; }));
  EXPECT_EQ(server->Core().Vehicle(1)->socket, 3);  // 1 and 2 were given before; a refused one takes none
}

}  // namespace
