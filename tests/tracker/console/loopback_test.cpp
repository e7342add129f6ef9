// The console of a vehicle on the tracker server, on a real loopback socket with socat as
// the unit: each button's frame reaches the vehicle's socket, the unit's acknowledgement
// shows in the status label, and nothing goes out while the server is closed.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <memory>

#include "support/counted_status_pause.h"
#include "core/dialog_slots.h"
#include "fixture.h"
#include "receivers/link_clock.h"
#include "settings/keyed_list.h"
#include "tracker/console/tracker2.h"
#include "tracker/server/tracker_server.h"
#include "support/scripted_tracker_link.h"
#include "support/wait_until.h"

namespace {

// Time that runs ten times faster than the wall clock, with the sockets' events running.
class QuickClock : public LinkClock {
 public:
  double now = 0;
  double Now() override { return now; }
  void Pending_Events() override {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(5);
    now += 0.05;
  }
};

QByteArray frame(std::uint8_t id, QByteArray data) { return Make_Tracker_Frame(id, data); }

TEST(ConsoleLoopback, ButtonsReachTheVehiclesSocket) {
  ConsoleApp();
  CountedStatusPause statusPause;
  const QString socatPath = QStandardPaths::findExecutable(QStringLiteral("socat"));
  if (socatPath.isEmpty()) GTEST_SKIP() << "socat not installed";
  QTemporaryDir dir;
  const QByteArray oldHome = qgetenv("QLR_HOME"), oldConfig = qgetenv("QLR_CONFIG_DIR");
  qputenv("QLR_HOME", dir.path().toUtf8());
  qputenv("QLR_CONFIG_DIR", (dir.path() + "/config").toUtf8());
  QDir().mkpath(dir.path());
  {
    QFile f(Keyed_List_Path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[QLRTRACKER]\r\n1|Truck|0000||12|70315\r\n");
  }
  GprsBroadcastRate = 10;
  LiveSource = 0;
  QuickClock clock;
  Set_Link_Clock(&clock);
  StoppedTrackerServer noServer;
  auto server = std::make_unique<TrackerServer>(ServerHost{});
  ASSERT_TRUE(server->Start(QHostAddress::LocalHost, 0)) << server->errorText().toStdString();
  QProcess peer;
  peer.start(socatPath, {"-t", "5", "-", QStringLiteral("TCP:127.0.0.1:%1").arg(server->Sockets().Port())});
  ASSERT_TRUE(peer.waitForStarted(-1));
  QByteArray id(6, '\0');
  id[0] = 7;
  id[1] = 31;
  const std::uint32_t serial = 70315;
  for (int i = 0; i < 4; ++i) id[2 + i] = char(serial >> (8 * i));
  peer.write(frame(2, id));
  ASSERT_TRUE(Wait_Until([&] { return !server->Core().Rows().empty(); }));
  ASSERT_TRUE(Wait_Until([&] { return peer.bytesAvailable() >= 7; }));
  EXPECT_EQ(peer.readAll().toHex(' '), "10 03 03 02 0a 00 0b");
  const VehicleSlot* v = server->Core().Vehicle(1);
  ASSERT_NE(v, nullptr);
  ConsoleLinkKind = 3;
  DialogText = v->name;
  DialogValue = v->socket;
  DialogValue2 = v->model;
  DialogValue3 = v->firmware;
  {
    tracker2 w;
    EXPECT_EQ(server->Core().ConsoleVehicle, 1);  // the vehicle's acknowledgements reach this console
    EXPECT_EQ(w.Status_Text(), "KR20\rVersion 3.1");
    // "Configurations" reads the unit through its session: the unit answers the request for
    // all blocks with its main block.
    QByteArray block(112, '\0');
    block[0] = 1;
    block[1] = 1;  // the last block
    const std::int32_t hours = 3725;
    for (int i = 0; i < 4; ++i) block[62 + i] = char(hours >> (8 * i));
    QByteArray asked;
    QTimer unitSide;
    QObject::connect(&unitSide, &QTimer::timeout, [&] {
      asked += peer.readAll();
      if (asked.contains(QByteArray::fromHex("1003080100"))) {
        unitSide.stop();
        peer.write(frame(9, block));
      }
    });
    unitSide.start(5);
    w.Command1->click();
    unitSide.stop();
    EXPECT_TRUE(asked.startsWith(QByteArray::fromHex("100308010009"))) << asked.toHex().toStdString();
    EXPECT_EQ(w.Text14[0]->text(), "1");
    EXPECT_EQ(w.Text14[2]->text(), "5");
    EXPECT_TRUE(w.Frame1[0]->isEnabled());
    EXPECT_TRUE(w.Text16[0]->isEnabled());
    EXPECT_TRUE(w.Status_Text().startsWith("KR20\rVersion 3.1")) << w.Status_Text().toStdString();
    w.Combo8->setCurrentIndex(w.Combo8->findText("2"));
    // The unit acknowledges the rate (command 43) while the console waits.
    QTimer::singleShot(20, [&] { peer.write(frame(1, QByteArray(1, char(43)))); });
    w.Command26->click();
    // Shown when it arrives, during the wait or after it.
    EXPECT_TRUE(Wait_Until([&] { return w.Status_Text().contains("Message from Tracker"); })) << w.Status_Text().toStdString();
    w.Combo6->setEditText("25");
    w.Command16->click();
    w.Relay_Click(0);
    w.Command31->click();
    EXPECT_TRUE(w.Status_Text().contains("Reset!"));
    ASSERT_TRUE(Wait_Until([&] { return peer.bytesAvailable() >= 6 + 7 + 5 + 5; }));
    EXPECT_EQ(peer.readAll().toHex(' '), "10 03 2b 01 02 28 10 03 19 02 19 00 02 10 03 41 00 41 10 03 4f 00 4f");
    // The server closes: the same buttons send nothing.
    server.reset();
    EXPECT_EQ(&Tracker_Server_Link(), &No_Tracker_Server());  // the one before it, back
    w.Label5->setProperty("raw", QString());
    w.Command26->click();
    w.Relay_Click(0);
    w.Command31->click();
    EXPECT_TRUE(w.Status_Text().isEmpty()) << w.Status_Text().toStdString();
  }
  // A quiet time: the closed server sends nothing more while the peer ends (a second or so).
  for (int i = 0; i < 500 && peer.state() != QProcess::NotRunning; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(2);
  }
  EXPECT_TRUE(peer.readAll().isEmpty());
  peer.kill();
  peer.waitForFinished(3000);
  Set_Link_Clock(nullptr);
  DialogValue = DialogValue2 = DialogValue3 = 0;
  DialogText.clear();
  ConsoleLinkKind = 0;
  qputenv("QLR_HOME", oldHome);
  qputenv("QLR_CONFIG_DIR", oldConfig);
}

}  // namespace
