// The tracker server under load on 127.0.0.1: a thousand registered vehicles report every
// tick while a tenth of them send malformed or foreign frames into a marked area; then
// many connect-identify-close cycles in one server life. Everything is bounded in count,
// and a wait ends only after a minute without progress, so that a stalled server fails the
// test and a slow machine does not.
// QLR_LOAD_VEHICLES, QLR_LOAD_ROUNDS and QLR_LOAD_CYCLES scale it.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sys/socket.h>

#include "core/live_state.h"
#include "core/data.h"
#include "core/program_state.h"
#include "settings/keyed_list.h"
#include "core/variables.h"
#include "tracker/protocol/frame.h"
#include "tracker/server/tracker_server.h"
#include "support/wait_until.h"

namespace {

int envInt(const char* name, int fallback) {
  bool ok = false;
  const int v = qEnvironmentVariable(name).toInt(&ok);
  return ok && v > 0 ? v : fallback;
}

QByteArray le32(std::int32_t v) {
  QByteArray b(4, '\0');
  for (int i = 0; i < 4; ++i) b[i] = static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i));
  return b;
}

QByteArray identification(std::uint32_t serial) {
  return Make_Tracker_Frame(2, QByteArray("\x07\x1f", 2) + le32(static_cast<std::int32_t>(serial)));
}

QByteArray report(std::uint32_t serial, double lat, double lon) {
  QByteArray d = le32(static_cast<std::int32_t>(serial));
  d += le32(static_cast<std::int32_t>(std::lround(lat * 6000000.0)));
  d += le32(static_cast<std::int32_t>(std::lround(lon * 6000000.0)));
  d += le32(100000) + QByteArray(8, '\0');
  return Make_Tracker_Frame(19, d);
}

// The marked area: no frame of a misbehaving unit may put a waypoint there.
bool inArea(double lat, double lon) { return lat >= 50 && lat <= 51 && lon >= 10 && lon <= 11; }

void resetHard(QTcpSocket* s) {
  const linger l{1, 0};
  if (s->socketDescriptor() >= 0) ::setsockopt(static_cast<int>(s->socketDescriptor()), SOL_SOCKET, SO_LINGER, &l, sizeof l);
  s->abort();
}

class Load : public ::testing::Test {
 protected:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "test_tracker_load";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    qputenv("QLR_HOME", dir.path().toUtf8());
    qputenv("QLR_SECRETS", "file");
    Reset_Data_Arrays();
    WaypointCount = 0;
    CurrentDatum = 217;
    GprsBroadcastRate = 10;
    LiveSource = 0;
  }
  void pump() { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); }
  QTemporaryDir dir;
};

TEST_F(Load, ThousandVehiclesWithMisbehavingOnesThenManyCycles) {
  const int vehicles = envInt("QLR_LOAD_VEHICLES", 1000);
  const int rounds = envInt("QLR_LOAD_ROUNDS", 60);
  const int cycles = envInt("QLR_LOAD_CYCLES", 40000);
  QByteArray section = "[QLRTRACKER]\r\n";
  for (int i = 0; i < vehicles; ++i)
    section += QByteArray::number(i + 1) + "|V" + QByteArray::number(i) + "|0000||7|" + QByteArray::number(1000 + i) + "\r\n";
  QDir().mkpath(dir.path());
  QFile f(Keyed_List_Path());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(section);
  f.close();

  TrackerServer server{ServerHost{}};
  server.Sockets().MaxSessions = static_cast<std::size_t>(vehicles) + 64;
  ASSERT_TRUE(server.Start(QHostAddress::LocalHost, 0)) << server.errorText().toStdString();
  TrackerServerCore& core = server.Core();
  const quint16 port = server.Sockets().Port();

  std::vector<std::unique_ptr<QTcpSocket>> clients(vehicles);
  for (auto& c : clients) {
    c = std::make_unique<QTcpSocket>();
    c->connectToHost(QHostAddress::LocalHost, port);
  }
  Wait_Until([&] { return core.Session_Count() >= static_cast<std::size_t>(vehicles); });
  ASSERT_EQ(core.Session_Count(), static_cast<std::size_t>(vehicles));
  auto bad = [](int i) { return i % 10 == 9; };
  const double area[2] = {50.5, 10.5};
  // Reports before identifying, then the identifications.
  for (int i = 0; i < vehicles; ++i) {
    if (bad(i)) clients[i]->write(report(1000 + i, area[0], area[1]));
    clients[i]->write(identification(1000 + i));
  }
  Wait_Until([&] { return core.Rows().size() >= static_cast<std::size_t>(vehicles); });
  ASSERT_EQ(core.Rows().size(), static_cast<std::size_t>(vehicles));

  std::vector<std::pair<double, double>> last(vehicles);
  for (int r = 0; r < rounds; ++r) {
    std::vector<QByteArray> tails(vehicles);
    for (int i = 0; i < vehicles; ++i) {
      const std::uint32_t own = 1000 + i;
      if (bad(i)) {
        const std::uint32_t other = 1000 + (i + 1) % vehicles;  // a good vehicle live elsewhere
        QByteArray badCheck = report(own, area[0], area[1]);
        badCheck[badCheck.size() - 1] = static_cast<char>(badCheck.back() ^ 0x5a);
        QByteArray chunk;
        switch (r % 6) {
          case 0: chunk = badCheck; break;
          case 1: chunk = QByteArray("\x10\x03\x13\xfc", 4) + QByteArray(252, '\x33'); break;  // length over 251
          case 2: chunk = report(own, area[0], area[1]).left(11) + report(own, area[0], area[1]).mid(3); break;
          case 3: chunk = QByteArray("\x10\x10\x03garbage\x03\x10", 12) + report(other, area[0], area[1]); break;
          case 4: chunk = identification(other) + report(other, area[0], area[1]); break;
          default: chunk = Make_Tracker_Frame(19, report(own, area[0], area[1]).mid(4, 10)); break;  // truncated record
        }
        clients[i]->write(chunk);
        continue;
      }
      const double lat = -10 - (i % 100) * 0.01 - r * 0.001, lon = -40 - (i / 100) * 0.01;
      last[i] = {lat, lon};
      const QByteArray frame = report(own, lat, lon);
      if ((i + r) % 7 == 0) {  // split: the rest after the server took the start
        clients[i]->write(frame.left(1 + (r % 5)));
        tails[i] = frame.mid(1 + (r % 5));
      } else {
        clients[i]->write(frame);
      }
    }
    for (int k = 0; k < 30; ++k) pump();
    for (int i = 0; i < vehicles; ++i)
      if (!tails[i].isEmpty()) clients[i]->write(tails[i]);
    // Drain: until every good vehicle's waypoint shows this round's report.
    auto settled = [&] {
      for (int i = 0; i < vehicles; ++i) {
        if (bad(i)) continue;
        const VehicleSlot* v = core.Vehicle(static_cast<std::int16_t>(i + 1));
        if (!v || v->liveWaypoint <= 0 || std::abs(WaypointLat[v->liveWaypoint] - last[i].first) > 1e-6) return false;
      }
      return true;
    };
    Wait_Until(settled);
    ASSERT_TRUE(settled()) << "round " << r;
    core.Tick();
  }
  for (int k = 0; k < 50; ++k) pump();

  for (std::int32_t w = 1; w <= WaypointCount; ++w)
    EXPECT_FALSE(inArea(WaypointLat[w], WaypointLon[w])) << WaypointName[w].toStdString();
  for (int i = 0; i < vehicles; ++i) {
    if (bad(i)) continue;
    const VehicleSlot* v = core.Vehicle(static_cast<std::int16_t>(i + 1));
    ASSERT_NE(v->liveWaypoint, 0);
    EXPECT_NEAR(WaypointLat[v->liveWaypoint], last[i].first, 1e-6);
    EXPECT_NEAR(WaypointLon[v->liveWaypoint], last[i].second, 1e-6);
  }
  EXPECT_GT(core.RefusedReports, 0);
  EXPECT_GT(core.DroppedFrames, 0);
  const QString ss = QStandardPaths::findExecutable(QStringLiteral("ss"));
  if (!ss.isEmpty()) {
    QProcess p;
    p.start(ss, {"-Htn", "state", "established", QStringLiteral("( sport = :%1 )").arg(port)});
    ASSERT_TRUE(p.waitForFinished(-1));
    const int lines = static_cast<int>(p.readAllStandardOutput().count('\n'));
    EXPECT_EQ(static_cast<std::size_t>(lines), core.Session_Count());
  }

  // Every unit leaves; then connect-identify-close cycles over a hundred lanes.
  for (auto& c : clients) resetHard(c.get());
  clients.clear();
  Wait_Until([&] { return core.Session_Count() == 0; });
  ASSERT_EQ(core.Session_Count(), 0u);
  const int lanes = std::min(100, vehicles);
  struct Lane {
    std::unique_ptr<QTcpSocket> socket;
    int state = 0;  // 0 idle, 1 connecting, 2 waiting for the answer
  };
  std::vector<Lane> lane(lanes);
  int done = 0, started = 0;
  Wait_Until([&] {
    for (int l = 0; l < lanes; ++l) {
      Lane& x = lane[l];
      const VehicleSlot* v = core.Vehicle(static_cast<std::int16_t>(l + 1));
      if (x.state == 0 && started < cycles && v->socket == 0) {
        x.socket = std::make_unique<QTcpSocket>();
        x.socket->connectToHost(QHostAddress::LocalHost, port);
        x.state = 1;
        ++started;
      } else if (x.state == 1 && x.socket->state() == QAbstractSocket::ConnectedState) {
        x.socket->write(identification(1000 + l));
        x.state = 2;
      } else if (x.state == 2 && x.socket->bytesAvailable() >= 7) {
        resetHard(x.socket.get());
        x.socket.reset();
        x.state = 0;
        ++done;
      }
    }
    return done >= cycles;
  });
  EXPECT_EQ(done, cycles);
  for (Lane& x : lane)
    if (x.socket) resetHard(x.socket.get());
}

}  // namespace
