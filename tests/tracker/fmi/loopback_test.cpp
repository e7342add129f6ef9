// The terminal behind the real tracker server on a loopback socket: a scripted vehicle
// describes its navigator, sends a text, and gets its receipt on its own connection.
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTcpSocket>

#include "fixture.h"
#include "settings/keyed_list.h"
#include "tracker/server/server_address.h"
#include "tracker/server/tracker2_gprs.h"
#include "support/fake_desktop.h"
#include "support/scripted_tracker_link.h"
#include "support/wait_until.h"

namespace {

class ThroughTheServer : public FmiTest {
 protected:
  void SetUp() override {
    FmiTest::SetUp();
    oldConfig = qgetenv("QLR_CONFIG_DIR");
    qputenv("QLR_GPRS_LOOPBACK", "1");
    qputenv("QLR_CONFIG_DIR", (dir.path() + "/config").toUtf8());
    GprsPort = 0;
    GprsBroadcastRate = 10;
    // A machine without a network would ask about it first.
    desktop.dpi = System_Desktop().Screen_Dpi_Y();
    desktop.address = QStringLiteral("192.0.2.10");
    QFile f(Keyed_List_Path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[QLRTRACKER]\r\n1|Truck|0000||12|70315\r\n");
    f.close();
  }
  void TearDown() override {
    qunsetenv("QLR_GPRS_LOOPBACK");
    qputenv("QLR_CONFIG_DIR", oldConfig);
    FmiTest::TearDown();
  }
  StoppedTrackerServer stopped;
  FakeDesktop desktop;  // none runs until the server window installs the real route
  // Reads whole frames off the unit's socket into received.
  void readFrames(QTcpSocket& s) { buffer += s.readAll(); }
  bool takeFrame(QTcpSocket& s, QByteArray& frame) {
    readFrames(s);
    if (buffer.size() < 5 || buffer.size() < 5 + static_cast<std::uint8_t>(buffer[3])) return false;
    const int n = 5 + static_cast<std::uint8_t>(buffer[3]);
    frame = buffer.left(n);
    buffer.remove(0, n);
    return true;
  }
  // The next whole frame the unit gets.
  bool nextFrame(QTcpSocket& s, QByteArray& frame) {
    bool got = false;
    return Wait_Until([&] { return got || (got = takeFrame(s, frame)); });
  }
  QByteArray buffer, oldConfig;
};

TEST_F(ThroughTheServer, AScriptedVehicleTalksToTheTerminal) {
  auto* server = new tracker2_gprs;
  server->AskBeforeClosing = false;
  server->show();
  ASSERT_TRUE(server->Server()->Running());
  QTcpSocket unit;
  unit.connectToHost(QHostAddress::LocalHost, server->Server()->Sockets().Port());
  ASSERT_TRUE(Wait_Until([&] { return unit.state() == QAbstractSocket::ConnectedState; }));
  QByteArray id = hex("0703") + le32(70315);
  unit.write(withCheck(hex("100302 06") + id + hex("00")));
  QByteArray frame;
  ASSERT_TRUE(nextFrame(unit, frame));
  EXPECT_EQ(frame.toHex(), "100303020a000b");  // the report interval

  // "Garmin" opens the terminal, which asks the vehicle for its navigator.
  QPushButton* garmin = server->Command3;
  ASSERT_NE(garmin, nullptr);
  EXPECT_EQ(garmin->text(), "Garmin");
  garmin->click();
  ASSERT_NE(Fmi_Terminal(), nullptr);
  EXPECT_EQ(FmiTerminalOpen, -1);
  ASSERT_TRUE(nextFrame(unit, frame));
  EXPECT_EQ(frame.toHex(), withCheck(hex("1003a200 00")).toHex());
  tracker2_fmi* t = Fmi_Terminal();

  unit.write(withCheck(hex("1003a20b 0a00 fa00 7b000000 01 07 05 00")));
  ASSERT_TRUE(Wait_Until([&] { return t->ListView2->topLevelItemCount() == 1; }));
  QTreeWidgetItem* v = t->ListView2->topLevelItem(0);
  EXPECT_EQ(v->text(0), "Truck");
  EXPECT_EQ(v->text(1), "70315");
  EXPECT_EQ(v->text(2), "10");
  EXPECT_EQ(v->text(3), "2.50");
  EXPECT_EQ(v->text(4), "123");
  EXPECT_EQ(v->text(5), "Yes");
  EXPECT_EQ(v->text(6), "A602 A603 A604 D602 D604 ");

  unit.write(withCheck(hex("1003a110 2400 44332211 efbeadde") + QByteArray("Hello\0", 6) + hex("00")));
  ASSERT_TRUE(nextFrame(unit, frame));
  EXPECT_EQ(frame.toHex(), withCheck(hex("1003a106 2500 efbeadde 00")).toHex());
  ASSERT_EQ(t->Line_Count(0), 1);
  EXPECT_EQ(t->Line(0, 0)->text(fmicol::Text), "Hello");
  EXPECT_EQ(t->Line(0, 0)->text(fmicol::Vehicle), "Truck");
  EXPECT_EQ(t->Folder_Caption(0), "Inbox (1)");

  // Ten bytes: no navigator answers behind the tracker any more.
  unit.write(withCheck(hex("1003a20a 0a00 fa00 7b000000 01 07 00")));
  EXPECT_TRUE(Wait_Until([&] { return t->ListView2->topLevelItemCount() == 0; }));

  // The server's close takes the terminal with it, and the terminal writes its lists.
  server->close();
  QCoreApplication::processEvents();
  EXPECT_EQ(Fmi_Terminal(), nullptr);
  EXPECT_EQ(FmiTerminalOpen, 0);
  EXPECT_TRUE(QFile::exists(fmi::Store_Path(0)));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ThroughTheServer, AFleetPacketOpensTheClosedTerminal) {
  auto* server = new tracker2_gprs;
  server->AskBeforeClosing = false;
  server->show();
  QTcpSocket unit;
  unit.connectToHost(QHostAddress::LocalHost, server->Server()->Sockets().Port());
  ASSERT_TRUE(Wait_Until([&] { return unit.state() == QAbstractSocket::ConnectedState; }));
  unit.write(withCheck(hex("100302 06 0703") + le32(70315) + hex("00")));
  QByteArray frame;
  ASSERT_TRUE(nextFrame(unit, frame));
  EXPECT_EQ(Fmi_Terminal(), nullptr);
  unit.write(withCheck(hex("1003a102 1101 00")));  // stops sorted
  ASSERT_TRUE(Wait_Until([&] { return Fmi_Terminal() != nullptr; }));
  EXPECT_EQ(Fmi_Terminal()->Line_Count(0), 1);
  EXPECT_EQ(Fmi_Terminal()->Line(0, 0)->text(fmicol::Text), "Stops sorted");
  server->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
