// The NMEA start window on a pseudo-terminal mapped as port 1: a receiver's log written to
// the other end starts navigation, and the live track after Stop holds fixes of the log.

#include <QFile>
#include <QSet>

#include "support/shared_fixtures.h"
#include "nav_fixture.h"
#include <QLabel>
#include <QPushButton>

#include "navigation/InterfaceNmea.h"
#include "receivers/CommPorts.h"
#include "receivers/protocol_log.h"
#include "platform/app/registry.h"
#include "navigation/nmea_parser.h"
#include "navigation/painel.h"
#include "platform/serial.h"
#include "receivers/app.h"
#include "receivers/pty.h"
#include "mainwindow/serialrelay.h"
#include "support/installed_while_alive.h"
#include "core/live_state.h"

namespace {

// Time moves 0.1 s a turn; each turn may write the next line to the receiver's end. A line
// written reaches the port before the turn ends, however slow the machine: otherwise the
// clock's ten seconds could pass before the bytes did.
class FeedClock : public LinkClock {
 public:
  double now = 100;
  std::function<void()> onTurn;
  const Pty* pty = nullptr;
  MSComm* port = nullptr;
  double Now() override { return now; }
  void Pending_Events() override {
    now += 0.1;
    const qint64 before = pty ? pty->sent : 0;
    if (onTurn) onTurn();
    if (pty && pty->sent != before && port && port->isOpen()) port->waitForReadyRead(5000);
    QCoreApplication::processEvents();
  }
};

class NmeaWindowTest : public NavTest {
 protected:
  FeedClock feed;
  Pty pty;
  MSComm port;
  void SetUp() override {
    NavTest::SetUp();
    App();
    ASSERT_TRUE(pty.ok());
    pty.Map_As_Port(1);
    GpsPort = 0;  // becomes port 1
    GpsPortAutoDetect = 0;
    GpsBaudRate = QStringLiteral("4800  ");
    Set_Main_Serial(&port);
    feed.pty = &pty;
    feed.port = &port;
    Set_Link_Clock(&feed);
  }
  void TearDown() override {
    Set_Main_Serial(nullptr);
    port.Set_Port_Open(false);
    NavTest::TearDown();
  }
  // Lets the bytes written so far reach the port and frames and parses them.
  void Drain() {
    for (int quiet = 0; quiet < 2;) {
      quiet = port.waitForReadyRead(20) ? 0 : quiet + 1;
      while (port.InBufferCount() > 0) {
        Assemble_NMEA_Sentence(Main_Link());
        if (Main_Link().SerialFrameDone && Main_Link().SerialReplyReady) Parse_NMEA_Sentence();
      }
    }
  }
};

TEST_F(NmeaWindowTest, ALogStartsNavigationAndBecomesTheLiveTrackInUtc) {
  SKIP_WITHOUT_SHARED_FIXTURE("nmea/garmin-10x.log");
  QFile log(Shared_Fixture("nmea/garmin-10x.log"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  QList<QByteArray> lines;
  for (const QByteArray& l : log.readAll().split('\n'))
    if (l.startsWith('$')) lines << l.trimmed() + "\r\n";
  // Positions of the log, as the sentences give them.
  QSet<QPair<double, double>> positions;
  for (const QByteArray& l : lines) {
    const QList<QByteArray> f = l.split(',');
    auto deg = [](const QByteArray& v, const QByteArray& h, char neg) {
      const double x = Nmea_Number(v) / 100, d = std::trunc(x);
      const double r = d + (x - d) * 100 / 60;
      return h == QByteArray(1, neg) ? -r : r;
    };
    if (l.startsWith("$GPGGA") && f.size() > 6) positions.insert({deg(f[2], f[3], 'S'), deg(f[4], f[5], 'W')});
    if (l.startsWith("$GPRMC") && f.size() > 6) positions.insert({deg(f[3], f[4], 'S'), deg(f[5], f[6], 'W')});
    if (l.startsWith("$GPGLL") && f.size() > 4) positions.insert({deg(f[1], f[2], 'S'), deg(f[3], f[4], 'W')});
  }
  auto* w = new InterfaceNmea;
  w->show();
  ASSERT_TRUE(port.isOpen()) << port.Last_Error().toStdString();
  EXPECT_EQ(GpsPort, 1);
  EXPECT_EQ(LiveSource, 6);
  EXPECT_TRUE(w->Label5->text().contains(QStringLiteral("Turn on GPS")));
  int next = 0;
  feed.onTurn = [&] {
    if (next < 3) pty.Send(lines[next++]);
  };
  const double before = feed.now;
  w->Command1_Click();
  feed.onTurn = nullptr;
  EXPECT_LT(feed.now - before, 2);  // the first recognised sentence ends the wait
  EXPECT_EQ(LiveSource, 2);
  EXPECT_EQ(SerialReceiveMode, ReceiveMode::NmeaParsed);
  UtcOffsetMinutes = 0;
  for (; next < lines.size(); ++next) {
    pty.Send(lines[next]);
    Drain();
    if (next % 3 == 0) Run_Navigation_Tick();
  }
  Run_Navigation_Tick();
  Stop_Navigation();
  ASSERT_GE(PointCount, 2);
  for (std::int32_t i = 1; i <= PointCount; ++i) {
    bool found = false;
    for (const auto& p : positions)
      found = found || (std::fabs(p.first - PointLat[size_t(i)]) < 1e-7 && std::fabs(p.second - PointLon[size_t(i)]) < 1e-7);
    EXPECT_TRUE(found) << i << " " << PointLat[size_t(i)] << " " << PointLon[size_t(i)];
    // UTC times of the log (16:50 UTC).
    EXPECT_EQ((PointTime[size_t(i)] % 86400) / 60, 16 * 60 + 50) << i;
  }
}

// A receiver running its own simulator says every fix is void (RMC) or simulated (GGA
// quality 8): the position moves with it and the console shows its 10.8 knots as 20.00 km/h.
TEST_F(NmeaWindowTest, AReceiversSimulatorMovesThePositionAndShowsItsSpeed) {
  QFile log(QStringLiteral(QLR_TEST_DATA_DIR "/nmea/simulator.log"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  QList<QByteArray> lines;
  for (const QByteArray& l : log.readAll().split('\n'))
    if (l.startsWith('$')) lines << l.trimmed() + "\r\n";
  ASSERT_EQ(lines.size(), 15);
  auto* w = new InterfaceNmea;
  w->show();
  int next = 0;
  feed.onTurn = [&] {
    if (next < 3) pty.Send(lines[next++]);
  };
  w->Command1_Click();
  feed.onTurn = nullptr;
  ASSERT_EQ(LiveSource, 2);
  // The seconds after the one that the start took.
  for (; next < lines.size() && !lines[next].startsWith("$GPRMC"); ++next) {
  }
  std::vector<double> longitudes;
  for (; next < lines.size(); ++next) {
    pty.Send(lines[next]);
    Drain();
    if (!lines[next].startsWith("$GPGSA")) continue;  // each second ends with its GSA
    Run_Navigation_Tick();
    longitudes.push_back(LivePositionLon);
    EXPECT_EQ(Dashboard_Texts(false).speed, QStringLiteral("20.00 km/h")) << next;
  }
  ASSERT_EQ(longitudes.size(), 4u);
  EXPECT_NEAR(LivePositionLat, 45 + 12.3456 / 60, 1e-9);
  for (size_t i = 1; i < longitudes.size(); ++i)
    EXPECT_NEAR(longitudes[i] - longitudes[i - 1], 0.0043 / 60, 1e-9) << i;
  Stop_Navigation();
}

TEST_F(NmeaWindowTest, OnlyUnknownSentencesStartAfterTenSeconds) {
  auto* w = new InterfaceNmea;
  w->show();
  feed.onTurn = [&] { pty.Send("$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48\r\n"); };
  const double before = feed.now;
  w->Command1_Click();
  feed.onTurn = nullptr;
  EXPECT_GT(feed.now - before, 10);
  EXPECT_EQ(LiveSource, 2);
  Stop_Navigation();
}

TEST_F(NmeaWindowTest, SilenceAndAbortShowNoData) {
  auto* w = new InterfaceNmea;
  w->show();
  w->Command1_Click();
  EXPECT_EQ(w->Label5->text(), QStringLiteral("\nNo Data on\nSerial Port!"));
  EXPECT_EQ(LiveSource, 6);
  EXPECT_TRUE(w->Command3->isEnabled());
  EXPECT_FALSE(w->Command2->isEnabled());
  int turns = 0;
  feed.onTurn = [&] {
    if (++turns == 5) w->Command2_Click();
  };
  w->Command1_Click();
  feed.onTurn = nullptr;
  EXPECT_LT(turns, 10);
  EXPECT_EQ(w->Label5->text(), QStringLiteral("\nNo Data on\nSerial Port!"));
  EXPECT_TRUE(w->CommPorts1->Enabled());
  w->Command3_Click();
  EXPECT_EQ(LiveSource, 0);
  EXPECT_FALSE(port.isOpen());
}

TEST_F(NmeaWindowTest, TheProtocolLogCodeIsTheSettingsInEitherCase) {
  auto* w = new InterfaceNmea;
  w->show();
  struct Case {
    const char* typed;
    bool on;
  } cases[] = {{"  &&&;TERN ", true}, {"&&&;tern", true}, {"&&&;TeRn", false}, {"", false}};
  for (const Case& c : cases) {
    if (ProtocolLogOn) Close_Protocol_Log();
    w->Switch_Protocol_Log(QString::fromLatin1(c.typed));
    EXPECT_EQ(ProtocolLogOn != 0, c.on) << c.typed;
  }
  SaveSetting(QStringLiteral("Quillorant"), QStringLiteral("Default"), QStringLiteral("ProtocolLogCode"),
              QStringLiteral("open-log"));
  if (ProtocolLogOn) Close_Protocol_Log();
  w->Switch_Protocol_Log(QStringLiteral("&&&;TERN"));
  EXPECT_FALSE(ProtocolLogOn);
  w->Switch_Protocol_Log(QStringLiteral("OPEN-LOG"));
  EXPECT_TRUE(ProtocolLogOn);
  w->Command3_Click();  // Exit closes the log
  EXPECT_FALSE(ProtocolLogOn);
  SaveSetting(QStringLiteral("Quillorant"), QStringLiteral("Default"), QStringLiteral("ProtocolLogCode"),
              QStringLiteral("&&&;TERN"));
}

TEST_F(NmeaWindowTest, ItsButtonsShowTheirPictures) {
  InterfaceNmea w;
  for (QPushButton* b : {w.Command1, w.Command2, w.Command3}) {
    EXPECT_FALSE(b->icon().isNull()) << b->text().toStdString();
    EXPECT_FALSE(b->icon().pixmap(16, 16).isNull()) << b->text().toStdString();
  }
}

}  // namespace

// A USB receiver writes a whole second of sentences at once and the port signals once for
// them: the receive event frames and parses every one, so the fix is that second's last
// position with nothing more arriving.
TEST_F(NmeaWindowTest, ABurstOfASecondsSentencesMovesTheFixToItsLast) {
  QObject::connect(&port, &MSComm::OnComm, [](int event) { MSComm1_OnComm(event); });
  port.CommPort = 1;
  ASSERT_TRUE(port.Set_Port_Open(true)) << port.Last_Error().toStdString();
  auto sentence = [](const QByteArray& body) {
    std::uint8_t x = 0;
    for (const char c : body) x ^= std::uint8_t(c);
    return '$' + body + '*' + QByteArray::number(x, 16).toUpper().rightJustified(2, '0') + "\r\n";
  };
  QByteArray burst;
  for (int k = 0; k < 9; ++k) {
    const QByteArray at = "45" + QByteArray::number(10 + k) + ".000,N,007" + QByteArray::number(10 + k) + ".000,E";
    burst += sentence("GPGGA,120000," + at + ",1,08,0.9,100.0,M,,M,,");
    burst += sentence("GPGSA,A,3,04,05,09,12,,,,,,,,,2.5,1.3,2.1");
    burst += sentence("GPRMC,120000,A," + at + ",0.0,0.0,281226,,");
  }
  burst += sentence("GPGSV,1,1,01,04,40,083,46");
  burst += sentence("GPGLL,4520.000,N,00720.000,E,120000,A");
  ASSERT_EQ(burst.count('\n'), 29);
  SerialReceiveMode = ReceiveMode::NmeaParsed;
  Main_Link().SerialFrameDone = false;
  Main_Link().SerialReplyReady = false;
  LiveFixLat = LiveFixLon = 0;
  pty.Send(burst);
  // Only the port's own signals drive the framer: wait until they stop.
  for (int quiet = 0; quiet < 3;) {
    quiet = port.waitForReadyRead(30) ? 0 : quiet + 1;
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(port.InBufferCount(), 0);
  EXPECT_NEAR(LiveFixLat, 45 + 20.0 / 60, 1e-9);
  EXPECT_NEAR(LiveFixLon, 7 + 20.0 / 60, 1e-9);
  SerialReceiveMode = ReceiveMode::Nothing;
}
