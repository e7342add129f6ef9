// Reaching the server: address classes, the router mapping through a fake gateway, and the
// address service played by a loopback stub while the window runs offscreen.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <map>
#include <mutex>

#include "app.h"
#include "fixture.h"
#include "platform/app/dialogs.h"
#include "platform/app/registry.h"
#include "platform/upnp/ipv4.h"
#include "platform/upnp/port_mapper.h"
#include "tracker/server/server_address.h"
#include "support/absent_window.h"
#include "tracker/server/tracker_server.h"
#include "support/fake_desktop.h"
#include "tracker/server/tracker2_gprs.h"
#include "support/wait_until.h"

namespace {

TEST(ServerAddressClasses, StrictParseAndClasses) {
  const struct {
    const char* text;
    Ipv4Class cls;
  } cases[] = {
      {"203.0.113.5", Ipv4Class::Public},       {"8.8.8.8", Ipv4Class::Public},
      {"172.15.0.1", Ipv4Class::Public},        {"100.63.255.255", Ipv4Class::Public},
      {"10.0.0.7", Ipv4Class::Private},         {"172.16.0.1", Ipv4Class::Private},
      {"172.31.255.1", Ipv4Class::Private},     {"192.168.1.1", Ipv4Class::Private},
      {"127.0.0.1", Ipv4Class::Loopback},       {"127.8.0.1", Ipv4Class::Loopback},
      {"169.254.3.4", Ipv4Class::LinkLocal},    {"100.64.0.1", Ipv4Class::CarrierNat},
      {"100.127.255.254", Ipv4Class::CarrierNat}, {"0.0.0.0", Ipv4Class::ThisNetwork},
      {"0.1.2.3", Ipv4Class::ThisNetwork},      {"255.255.255.255", Ipv4Class::Reserved},
      {"224.0.0.1", Ipv4Class::Reserved},       {"", Ipv4Class::Invalid},
      {"1.2.3", Ipv4Class::Invalid},            {"1.2.3.4.5", Ipv4Class::Invalid},
      {"256.1.1.1", Ipv4Class::Invalid},        {"01.2.3.4", Ipv4Class::Invalid},
      {" 1.2.3.4", Ipv4Class::Invalid},         {"1.2.3.4\r", Ipv4Class::Invalid},
      {"1.2.3.-4", Ipv4Class::Invalid},         {"1..3.4", Ipv4Class::Invalid},
      {"0x7f.0.0.1", Ipv4Class::Invalid},       {"1.2.3.4<b>", Ipv4Class::Invalid},
  };
  for (const auto& c : cases) EXPECT_EQ(Classify_IPv4(QString::fromLatin1(c.text)), c.cls) << c.text;
  // Without the full test only "no network" counts; with it every non-public address.
  EXPECT_TRUE(Is_Private_Address("127.0.0.1", false));
  EXPECT_TRUE(Is_Private_Address("0.0.0.0", false));
  EXPECT_FALSE(Is_Private_Address("192.168.1.20", false));
  EXPECT_TRUE(Is_Private_Address("192.168.1.20", true));
  EXPECT_TRUE(Is_Private_Address("10.1.1.9", true));
  EXPECT_TRUE(Is_Private_Address("10.200.1.9", true));
  EXPECT_FALSE(Is_Private_Address("203.0.113.5", true));
}

TEST(ServerAddressClasses, AddressAfterTheMarker) {
  EXPECT_EQ(Address_From_Reply("HTTP/1.1 200 OK\r\n\r\n<p>IP Address: 203.0.113.5\r\n</p>"), "203.0.113.5");
  EXPECT_EQ(Address_From_Reply("IP Address:203.0.113.5"), "203.0.113.5");
  EXPECT_EQ(Address_From_Reply("IP Address:   1.2.3.4   "), "1.2.3.4");
  EXPECT_EQ(Address_From_Reply("Your address: 203.0.113.5"), "");
}

// The gateway's table, shared by every mapper the program makes.
struct FakeGateway {
  std::mutex lock;
  std::map<std::uint16_t, PortMappingEntry> table;
  QString external = "203.0.113.9";
  int discoveries = 0, adds = 0;
  bool permanentOnly = false;  // refuses a mapping with a lease, as older routers answer
};

class FakeMapper : public PortMapper {
 public:
  explicit FakeMapper(FakeGateway& g) : g_(g) {}
  bool Discover() override {
    std::lock_guard l(g_.lock);
    ++g_.discoveries;
    return true;
  }
  std::optional<PortMappingEntry> Specific_Entry(std::uint16_t port) override {
    std::lock_guard l(g_.lock);
    auto it = g_.table.find(port);
    if (it == g_.table.end()) return std::nullopt;
    return it->second;
  }
  bool Add(std::uint16_t port, const QString& client, const QString& description, std::uint32_t lease) override {
    std::lock_guard l(g_.lock);
    ++g_.adds;
    if (g_.permanentOnly && lease != 0) return false;
    auto it = g_.table.find(port);
    if (it != g_.table.end() && it->second.internalClient != client) return false;  // conflict, as routers answer
    g_.table[port] = {client, port, description, lease};
    return true;
  }
  bool Remove(std::uint16_t port) override {
    std::lock_guard l(g_.lock);
    return g_.table.erase(port) > 0;
  }
  QString External_Address() override {
    std::lock_guard l(g_.lock);
    return g_.external;
  }

 private:
  FakeGateway& g_;
};

std::uint16_t freePort() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  return s.serverPort();
}

class Reach : public ServerCoreTest {
 protected:
  void SetUp() override {
    App();
    ServerCoreTest::SetUp();
    qputenv("QLR_GPRS_LOOPBACK", "1");
    GprsPort = freePort();
    GprsIpOnStartup = 0;
    Install_Dialogs(&dialogs);
    desktop.dpi = System_Desktop().Screen_Dpi_Y();
    desktop.address = QStringLiteral("192.168.1.20");
  }
  void TearDown() override {
    Install_Dialogs(nullptr);
    qunsetenv("QLR_GPRS_LOOPBACK");
    ServerCoreTest::TearDown();
  }
  void setting(const char* key, const QString& value) {
    SaveSetting("Quillorant", "Tracker", QString::fromLatin1(key), value);
  }
  tracker2_gprs* open() {
    auto* w = new tracker2_gprs(nullptr, [this] { return std::make_unique<FakeMapper>(gateway); });
    w->AskBeforeClosing = false;
    w->Clock()->stop();  // the test is the clock
    w->show();
    w->Wait_For_Port_Mapping();
    return w;
  }
  std::vector<QString> messages() const {
    std::vector<QString> out;
    for (const auto& s : dialogs.shown()) out.push_back(s.message.text);
    return out;
  }
  void settle() {
    for (int i = 0; i < 40; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  FakeDesktop desktop;  // the machine's address as each test sets it
  AbsentWindow mainWindow;  // the server window tells the main window it is open
  ScriptedDialogs dialogs;
  FakeGateway gateway;
};

TEST_F(Reach, MappingOffMeansNoDiscovery) {
  setting("PortMapping", "0");
  tracker2_gprs* w = open();
  EXPECT_EQ(gateway.discoveries, 0);
  EXPECT_EQ(GprsServerAddress, "192.168.1.20");
  EXPECT_EQ(w->Combo3->currentText(), "192.168.1.20");
  w->close();
  EXPECT_EQ(gateway.discoveries, 0);
  EXPECT_TRUE(messages().empty());
}

TEST_F(Reach, MappingOnMapsThisHostAdoptsThePublicAddressAndRemovesOnlyOursAtClose) {
  setting("PortMapping", "1");
  const auto port = static_cast<std::uint16_t>(GprsPort);
  const std::uint16_t other = static_cast<std::uint16_t>(port == 65535 ? port - 1 : port + 1);
  gateway.table[other] = {"192.168.1.50", other, "someone else"};
  tracker2_gprs* w = open();
  ASSERT_EQ(gateway.table.count(port), 1u);
  EXPECT_EQ(gateway.table[port].internalClient, "192.168.1.20");
  EXPECT_EQ(gateway.table[port].description, QStringLiteral("GPSQL %1").arg(port));
  EXPECT_EQ(gateway.table[port].leaseSeconds, kMappingLeaseSeconds) << "never a permanent one";
  EXPECT_EQ(GprsServerAddress, "203.0.113.9");
  EXPECT_NE(w->Combo3->findText("192.168.1.20"), -1);  // the local address stays listed
  w->close();
  EXPECT_EQ(gateway.table.count(port), 0u);
  EXPECT_EQ(gateway.table.count(other), 1u);
}

// The router's description of another host's mapping is shown as the router wrote it.
const QString kMarkup = QStringLiteral("<b>camera</b><img src=\"file:///etc/hostname\"><a href=\"x\">y</a>");

TEST_F(Reach, AnotherHostsMappingOfThePortSurvivesStartAndStop) {
  setting("PortMapping", "1");
  const auto port = static_cast<std::uint16_t>(GprsPort);
  gateway.table[port] = {"192.168.1.50", port, kMarkup};
  tracker2_gprs* w = open();
  EXPECT_EQ(gateway.adds, 0);
  EXPECT_EQ(gateway.table[port].internalClient, "192.168.1.50");
  EXPECT_FALSE(w->MappingNote->isHidden());
  EXPECT_TRUE(w->MappingNote->text().contains("192.168.1.50"));
  EXPECT_TRUE(w->MappingNote->text().contains(kMarkup));
  EXPECT_EQ(w->MappingNote->textFormat(), Qt::PlainText);
  EXPECT_EQ(GprsServerAddress, "192.168.1.20");
  w->close();
  ASSERT_EQ(gateway.table.count(port), 1u);
  EXPECT_EQ(gateway.table[port].description, kMarkup);
}

// While the server runs our mapping is made again halfway through its lease, also after the
// router lost it; once another host holds the port it is left to that host.
TEST_F(Reach, TheMappingIsRenewedWhileTheServerRunsAndLeftToAHostThatTookThePort) {
  setting("PortMapping", "1");
  const auto port = static_cast<std::uint16_t>(GprsPort);
  tracker2_gprs* w = open();
  ASSERT_EQ(gateway.adds, 1);
  auto ticks = [&](std::int64_t n) {
    for (std::int64_t t = 0; t < n; ++t) w->Tick();
    w->Wait_For_Port_Mapping();
  };
  ticks(kLeaseRenewTicks - 1);
  EXPECT_EQ(gateway.adds, 1);
  ticks(1);
  EXPECT_EQ(gateway.adds, 2);
  ASSERT_EQ(gateway.table.count(port), 1u);
  EXPECT_EQ(gateway.table[port].internalClient, "192.168.1.20");
  EXPECT_EQ(gateway.table[port].leaseSeconds, kMappingLeaseSeconds);
  gateway.table.erase(port);  // the router restarted
  ticks(kLeaseRenewTicks);
  EXPECT_EQ(gateway.adds, 3);
  ASSERT_EQ(gateway.table.count(port), 1u);
  EXPECT_EQ(gateway.table[port].description, QStringLiteral("GPSQL %1").arg(port));
  // Our lease ran out and another host mapped the port.
  gateway.table[port] = {"192.168.1.50", port, kMarkup, 0};
  ticks(kLeaseRenewTicks);
  EXPECT_EQ(gateway.adds, 3);
  EXPECT_FALSE(w->MappingNote->isHidden());
  EXPECT_EQ(w->MappingNote->textFormat(), Qt::PlainText);
  ticks(kLeaseRenewTicks);
  EXPECT_EQ(gateway.adds, 3) << "nothing of ours left to renew";
  w->close();
  ASSERT_EQ(gateway.table.count(port), 1u);
  EXPECT_EQ(gateway.table[port].internalClient, "192.168.1.50");
}

TEST_F(Reach, ARouterThatKeepsOnlyPermanentMappingsGetsNone) {
  setting("PortMapping", "1");
  gateway.permanentOnly = true;
  tracker2_gprs* w = open();
  EXPECT_EQ(gateway.adds, 3);
  EXPECT_TRUE(gateway.table.empty());
  EXPECT_EQ(GprsServerAddress, "192.168.1.20");
  EXPECT_TRUE(messages().empty());
  w->close();
  EXPECT_TRUE(gateway.table.empty());
}

// A port another program listens on: the message names it, the window shows the port it
// tried, the server does not run (the main toolbar shows it stopped) and nothing is mapped.
TEST_F(Reach, ATakenPortLeavesTheServerStoppedAndShowsThePortTried) {
  setting("PortMapping", "1");
  QTcpServer other;
  ASSERT_TRUE(other.listen(QHostAddress::LocalHost, static_cast<quint16>(GprsPort)));
  tracker2_gprs* w = open();
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("Port %1: ").arg(GprsPort))) << messages()[0].toStdString();
  EXPECT_FALSE(w->Server()->Running());
  EXPECT_EQ(GprsServerRunning, 0);
  w->Refresh();
  EXPECT_EQ(w->StatusPanel[1]->text(), QStringLiteral("Port %1").arg(GprsPort));
  // The main toolbar was told of the window, never of a running server (a window of an
  // earlier test may tell it of its end meanwhile).
  const auto& states = mainWindow.serverWindowStates;
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(std::count(states.begin(), states.end(), true), 0);
  EXPECT_EQ(gateway.discoveries, 0) << "no mapping for a port this server does not hold";
  w->Tick();
  w->close();
  EXPECT_EQ(std::count(states.begin(), states.end(), true), 0);
}

TEST_F(Reach, ARouterReportingAPrivateAddressIsTriedThriceAndTheLocalAddressStays) {
  setting("PortMapping", "1");
  gateway.external = "192.168.1.1";
  tracker2_gprs* w = open();
  EXPECT_EQ(gateway.adds, 3);
  EXPECT_EQ(GprsServerAddress, "192.168.1.20");
  w->close();
  EXPECT_TRUE(gateway.table.empty());
}

TEST_F(Reach, NoNetworkGivesMessage120AndNoMapping) {
  setting("PortMapping", "1");
  desktop.address = "127.0.0.1";
  tracker2_gprs* w = open();
  EXPECT_EQ(gateway.discoveries, 0);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], "The Network was not Found!");
  EXPECT_TRUE(w->Server()->Running());
  w->close();
}

// The address service on 127.0.0.1: the index request answers with reply; the ping
// request connects to the server port and sends message 75 with the answer value
// (or with a wrong one).
class Service : public QObject {
 public:
  explicit Service(QByteArray reply) : reply_(std::move(reply)) {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      QTcpSocket* s = server_.nextPendingConnection();
      connect(s, &QTcpSocket::readyRead, this, [this, s] {
        request_ += s->readAll();
        if (!request_.contains("\r\n\r\n")) return;
        const QByteArray line = request_.left(request_.indexOf("\r\n"));
        requests.push_back(line);
        if (line.startsWith("GET /ip/index.php ")) {
          s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                   QByteArray::number(reply_.size()) + "\r\n\r\n" + reply_);
        } else if (line.startsWith("GET /ip/ping.php?")) {
          const QUrl url(QString::fromLatin1("http://x" + line.mid(4, line.lastIndexOf(' ') - 4)));
          const QUrlQuery q(url);
          const int port = q.queryItemValue("port").toInt();
          QByteArray answer = QByteArray::fromPercentEncoding(q.queryItemValue("answer", QUrl::FullyEncoded).toLatin1());
          if (wrongAnswer) answer[0] = static_cast<char>(answer[0] ^ 0x55);
          probe_.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
          probe_.write(Make_Tracker_Frame(75, answer));
          s->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 2\r\n\r\nOK");
        }
        s->disconnectFromHost();
        request_.clear();
      });
    });
  }
  QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
  std::vector<QByteArray> requests;
  bool wrongAnswer = false;

 private:
  QTcpServer server_;
  QTcpSocket probe_;
  QByteArray reply_;
  QByteArray request_;
};

TEST_F(Reach, TheServiceReplyFillsTheAddressBoxAndASecondPressWaits) {
  Service service("<html>IP Address: 203.0.113.5\r\n</html>");
  setting("AddressService", service.base());
  tracker2_gprs* w = open();
  w->Command10->click();
  w->Command10->click();  // busy: nothing more
  EXPECT_FALSE(w->Command15->isEnabled());
  ASSERT_TRUE(Wait_Until([&] { return w->WebRequestCountdown == 0; }));
  EXPECT_EQ(service.requests.size(), 1u);
  EXPECT_EQ(GprsServerAddress, "203.0.113.5");
  EXPECT_EQ(w->Combo3->currentText(), "203.0.113.5");
  EXPECT_TRUE(w->Command15->isEnabled());
  EXPECT_TRUE(messages().empty());
  w->close();
}

TEST_F(Reach, AnExternalAddressEqualToTheLocalOneSwitchesCaptureAtStartOff) {
  desktop.address = "203.0.113.5";
  GprsIpOnStartup = -1;
  Service service("IP Address: 203.0.113.5");
  setting("AddressService", service.base());
  tracker2_gprs* w = open();
  ASSERT_TRUE(Wait_Until([&] { return w->WebRequestCountdown == 0; }));
  EXPECT_FALSE(w->Check3->isChecked());
  EXPECT_EQ(GprsIpOnStartup, 0);
  w->close();
}

TEST_F(Reach, UnusableRepliesFailOnTheEleventhTick) {
  for (const char* reply : {"no marker here", "IP Address: 192.168.0.4", "IP Address: 203.0.113.500"}) {
    dialogs.Clear();
    Service service(reply);
    setting("AddressService", service.base());
    tracker2_gprs* w = open();
    w->Command10->click();
    ASSERT_TRUE(Wait_Until([&] { return !service.requests.empty(); }));
    settle();  // let the reply arrive
    for (int tick = 1; tick <= 10; ++tick) w->Tick();
    EXPECT_TRUE(messages().empty()) << reply;
    w->Tick();
    ASSERT_EQ(messages().size(), 1u) << reply;
    EXPECT_EQ(messages()[0], "Error capturing External IP!");
    EXPECT_EQ(GprsServerAddress, "192.168.1.20") << reply;
    EXPECT_TRUE(w->Command10->isEnabled());
    w->close();
  }
}

TEST_F(Reach, ThePortTestTakesTheFreshAnswerOnce) {
  Service service("");
  setting("AddressService", service.base());
  desktop.address = "203.0.113.7";
  tracker2_gprs* w = open();
  w->Command15->click();
  ASSERT_TRUE(Wait_Until([&] { return !messages().empty(); }));
  EXPECT_EQ(messages()[0], QStringLiteral("Port %1 OK").arg(GprsPort));
  // Unreserved bytes of the value may travel unencoded.
  EXPECT_TRUE(service.requests[0].contains(QByteArray("port=") + QByteArray::number(GprsPort) + "&answer="));
  EXPECT_EQ(w->WebRequestCountdown, 0);
  w->close();
}

TEST_F(Reach, AWrongPortTestAnswerFailsOnTheEleventhTick) {
  Service service("");
  service.wrongAnswer = true;
  setting("AddressService", service.base());
  desktop.address = "203.0.113.7";
  tracker2_gprs* w = open();
  w->Command15->click();
  ASSERT_TRUE(Wait_Until([&] { return w->Server()->Core().BytesReceived > 0; }));
  settle();
  for (int tick = 1; tick <= 10; ++tick) w->Tick();
  EXPECT_TRUE(messages().empty());
  w->Tick();
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], QStringLiteral("Port %1 : Communication Aborted!").arg(GprsPort));
  w->close();
}

TEST_F(Reach, NoPortTestFromAPrivateAddress) {
  Service service("");
  setting("AddressService", service.base());
  for (const char* address : {"192.168.5.5", "10.1.1.3", "100.64.1.1"}) {
    dialogs.Clear();
    desktop.address = address;
    tracker2_gprs* w = open();
    w->Command15->click();
    ASSERT_EQ(messages().size(), 1u) << address;
    EXPECT_EQ(messages()[0], "Capture external IP before testing the port.");
    w->close();
  }
  EXPECT_TRUE(service.requests.empty());
}

}  // namespace
