// The Brunton/Silva dialog: transfers on a scripted receiver in the test (placement of
// uploads, routes, clock and barometer), and the whole window against a python3 receiver on
// a socat pseudo-terminal pair.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QCheckBox>
#include <QTemporaryDir>
#include <map>

#include "support/absent_window.h"
#include "app.h"
#include "support/recording_calls.h"
#include "core/data.h"
#include "core/library.h"
#include "core/program_state.h"
#include "fake_port.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"
#include "platform/app/registry.h"
#include "platform/serial.h"
#include "receivers/InterfaceBrunton.h"
#include "receivers/brunton.h"
#include "receivers/install.h"
#include "lang/messages.h"
#include <QTimer>
#include "core/report_text.h"
#include "core/variables.h"
#include "receivers/protocol_log.h"
#include "receivers/serial_link.h"
#include "support/wait_until.h"
#include "support/socat_pair.h"

namespace {

// A receiver in the test: status replies from `stored` and `routes`, records from `memory`,
// writes echoed and kept.
struct ScriptedUnit {
  FakePort port;
  int stored = 0, routes = 0;
  bool answerStatus = true;
  std::map<int, QByteArray> memory;  // address -> record after the address
  std::vector<std::pair<int, QByteArray>> packets;  // every packet received
  std::vector<QByteArray> track;                    // the tracklog's point records
  QByteArray pending;
  ScriptedUnit() {
    port.onWrite = [this](const QByteArray& b) {
      pending += b;
      while (pending.size() >= 4) {
        const int n = std::uint8_t(pending[2]);
        const int total = 4 + n + (n ? 1 : 0);
        if (pending.size() < total) return;
        const int command = std::uint8_t(pending[1]);
        const QByteArray data = pending.mid(4, n);
        pending.remove(0, total);
        packets.emplace_back(command, data);
        answer(command, data);
      }
    };
  }
  void answer(int command, const QByteArray& data) {
    const int address = data.size() >= 2 ? std::uint8_t(data[0]) | (std::uint8_t(data[1]) << 8) : 0;
    if (command == 43 && answerStatus) {
      QByteArray s(6, '\0');
      s[0] = char(stored & 255), s[1] = char(stored >> 8), s[2] = char(routes);
      const bool tracklog = data.size() >= 2 && data[1] == char(43);
      if (tracklog) s[4] = char(track.size());
      port.Feed(Brunton_Packet_Bytes(93, s));
      if (tracklog) {
        for (const QByteArray& p : track) port.Feed(Brunton_Packet_Bytes(94, p));
        port.Feed(Brunton_Packet_Bytes(22, {}));
      }
    } else if (command == 60) {
      port.Feed(Brunton_Packet_Bytes(61, data.left(2) + memory[address].leftJustified(16, '\0', true)));
      if (address >= 29 && address <= 1027) port.Feed(Brunton_Packet_Bytes(91, data.left(2) + QByteArray("\x07\x00\x00\x00\x00\xC8\x00", 7)));
    } else if (command == 62) {
      memory[address] = data.mid(2);
      port.Feed(Brunton_Packet_Bytes(61, data));
    } else if (command == 92) {
      port.Feed(Brunton_Packet_Bytes(91, data));
    }
  }
  std::vector<int> written(int command) const {
    std::vector<int> out;
    for (const auto& [c, d] : packets)
      if (c == command && d.size() >= 2) out.push_back(std::uint8_t(d[0]) | (std::uint8_t(d[1]) << 8));
    return out;
  }
};

QByteArray Waypoint_Bytes(const char* name, double lat, double lon) {
  BruntonModel m;
  m.Set_Multi_Navigator(2.14f);
  return Encode_Brunton_Waypoint(m, lat, lon, QString::fromLatin1(name), 0).mid(2) + QByteArray(1, '\0');
}

struct BruntonDialogTest : ::testing::Test {
  ScriptedDialogs dialogs;
  AbsentWindow absentWindow;
  FakeClock clock;
  void SetUp() override {
    App();
    Install_Dialogs(&dialogs);
    Reset_Data_Arrays();
    PointCount = WaypointCount = TrackCount = 0;
    SelectedPointCount = SelectedWaypointCount = 0;
    CurrentDatum = 217;
    qlrlib::LoadSystemVars(0, 217);
    GpsPort = 32;
    GpsPortAutoDetect = 0;
    LinkAbortRequested = 0;
  }
  void TearDown() override {
    Set_Link_Clock(nullptr);
    Install_Dialogs(nullptr);
  }
  // A dialog identified already, on the scripted unit and the fake clock.
  void Attach(InterfaceBrunton& w, ScriptedUnit& unit) {
    Set_Link_Clock(&clock);
    w.Link = &unit.port;
    w.Model.Set_Multi_Navigator(2.14f);
    w.Enable_Brunton_Controls(true);
  }
  static void Add_Waypoints(int n) {
    Grow_Data_Arrays_To(n, 0);
    for (int k = 1; k <= n; ++k) {
      WaypointLat[size_t(k)] = -10 - k / 100.0;
      WaypointLon[size_t(k)] = 20;
      WaypointName[size_t(k)] = QStringLiteral("W%1").arg(k);
    }
    WaypointCount = n;
  }
  static void Add_Route(const std::vector<std::pair<double, double>>& points, int route) {
    Grow_Data_Arrays_To(WaypointCount, PointCount + std::int32_t(points.size()));
    if (RouteStops.size() < size_t(PointCount) + points.size() + 2) RouteStops.resize(size_t(PointCount) + points.size() + 31);
    for (const auto& [lat, lon] : points) {
      ++PointCount;
      PointLat[size_t(PointCount)] = lat;
      PointLon[size_t(PointCount)] = lon;
      PointOwner[size_t(PointCount)] = RouteOwnerBase + route;
      RouteStops[size_t(PointCount)].Name = QStringLiteral("P%1").arg(PointCount);
    }
  }
};

TEST_F(BruntonDialogTest, WaypointUploadsGoAfterTheStoredOnesOrOverTheLastSlots) {
  struct Case {
    int stored;
    bool asked;
    int first;
  } cases[] = {{5, false, 34}, {995, true, 1018}};
  for (const Case& c : cases) {
    Reset_Data_Arrays();
    Add_Waypoints(10);
    ScriptedUnit unit;
    unit.stored = c.stored;
    dialogs.Clear();
    dialogs.Answer_Message(MsgAnswer::Yes);
    InterfaceBrunton w;
    Attach(w, unit);
    w.sendgps->click();
    EXPECT_FALSE(w.Command3->isEnabled());
    w.Command4->click();
    EXPECT_EQ(dialogs.shown().size(), c.asked ? 1u : 0u) << c.stored;
    const std::vector<int> sent = unit.written(62), times = unit.written(92);
    ASSERT_EQ(sent.size(), 10u) << c.stored;
    EXPECT_EQ(sent.front(), c.first);
    EXPECT_EQ(sent.back(), c.first + 9);
    EXPECT_EQ(times, sent);
    EXPECT_EQ(w.Label5[2]->text(), UIText[534]);
    EXPECT_FALSE(w.Command3->isEnabled());  // send direction: receive-only buttons stay off
  }
}

TEST_F(BruntonDialogTest, AFailedMemoryQueryWritesNothing) {
  Add_Waypoints(3);
  ScriptedUnit unit;
  unit.answerStatus = false;
  InterfaceBrunton w;
  Attach(w, unit);
  w.sendgps->click();
  w.Command4->click();
  EXPECT_TRUE(unit.written(62).empty());
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_TRUE(dialogs.shown()[0].message.text.contains(UIText[533]));
}

TEST_F(BruntonDialogTest, RouteUploadSharesRepeatedPointsAndCutsAtTheLimit) {
  // A, B, C, A, then a route of 120 points.
  Add_Route({{1, 1}, {2, 2}, {3, 3}, {1, 1}}, 1);
  std::vector<std::pair<double, double>> longRoute;
  for (int i = 0; i < 120; ++i) longRoute.emplace_back(-5, i / 10.0);
  Add_Route(longRoute, 2);
  ScriptedUnit unit;
  unit.stored = 7;
  unit.routes = 1;
  InterfaceBrunton w;
  Attach(w, unit);
  w.sendgps->click();
  w.Command2->click();
  EXPECT_EQ(w.Label5[2]->text(), UIText[544]);
  EXPECT_EQ(unit.written(62).front(), 36);  // waypoint 8 goes first
  EXPECT_EQ(unit.written(92).size(), 123u);
  EXPECT_EQ(unit.memory[36].mid(7, 8), QByteArray("P1      "));
  const QByteArray header1 = unit.memory[10032], points1 = unit.memory[10033];
  EXPECT_EQ(std::uint8_t(header1[0]), 128);
  EXPECT_EQ(std::uint8_t(header1[10]), 4);
  EXPECT_EQ(points1.left(8), QByteArray("\x08\x00\x09\x00\x0A\x00\x08\x00", 8));
  EXPECT_EQ(std::uint8_t(unit.memory[10036][10]), 100);
  EXPECT_TRUE(unit.memory.count(Get_Brunton_Route_Address(2, 100)));
  EXPECT_FALSE(unit.memory.count(Get_Brunton_Route_Address(2, 105)));
  // Eight distinct points after 991 stored: 992..999 without a question.
  Reset_Data_Arrays();
  PointCount = 0;
  Add_Route({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}}, 1);
  ScriptedUnit full;
  full.stored = 991;
  w.Link = &full.port;
  dialogs.Clear();
  w.Command2->click();
  EXPECT_TRUE(dialogs.shown().empty());
  const std::vector<int> sent = full.written(62);
  ASSERT_GE(sent.size(), 8u);
  EXPECT_EQ(sent[0], 992 + 28);
  EXPECT_EQ(sent[7], 999 + 28);
}

// The names of the waypoints written, in order (route headers and records left out).
QStringList Written_Waypoint_Names(const ScriptedUnit& unit) {
  QStringList names;
  for (const auto& [c, d] : unit.packets) {
    const int address = d.size() >= 2 ? std::uint8_t(d[0]) | (std::uint8_t(d[1]) << 8) : 0;
    if (c == 62 && address >= 29 && address <= 1027 && d.size() >= 17 && d.mid(2) != QByteArray(15, '\0'))
      names << QString::fromLatin1(d.mid(9, 8)).trimmed();
  }
  return names;
}

// Route header of the receiver's slot: in use and its point count, or -1 when not in use.
int Route_Points(ScriptedUnit& unit, int slot) {
  const auto it = unit.memory.find(Get_Brunton_Route_Address(slot, 0));
  if (it == unit.memory.end() || it->second.size() < 11 || std::uint8_t(it->second[0]) != 128) return -1;
  return std::uint8_t(it->second[10]);
}

TEST_F(BruntonDialogTest, AllSendsTheSelectedWaypointsAndRoutesOrEverything) {
  Add_Waypoints(3);
  // A track of two points, then the routes A B C and D E D.
  Grow_Data_Arrays_To(WaypointCount, 2);
  PointCount = 2;
  TrackCount = 1;
  for (int p = 1; p <= 2; ++p) {
    PointLat[size_t(p)] = -30;
    PointLon[size_t(p)] = p;
    PointOwner[size_t(p)] = 1;
  }
  Add_Route({{1, 1}, {2, 2}, {3, 3}}, 1);
  Add_Route({{4, 4}, {5, 5}, {4, 4}}, 2);
  for (std::int32_t p = 3; p <= PointCount; ++p) RouteStops[size_t(p - 2)].Name = QStringLiteral("P%1").arg(p);
  // One waypoint, one track point and one point of the second route are selected.
  SelectedWaypoints[1] = 2;
  SelectedWaypointCount = 1;
  SelectedPoints[1] = 1;
  SelectedPoints[2] = 7;
  SelectedPointCount = 2;
  InterfaceBrunton w;
  EXPECT_EQ(SelectedPointCount, 5);  // the whole track and the whole route
  EXPECT_TRUE(w.Check2->isChecked());
  ScriptedUnit unit;
  unit.stored = 10;
  Attach(w, unit);
  clock.idleStep = 0.01;  // "All" pauses between its steps on the clock alone
  EXPECT_TRUE(w.Check2->isEnabled());
  w.sendgps->click();
  w.Command6->click();
  EXPECT_EQ(Written_Waypoint_Names(unit), (QStringList{"W2", "P6", "P7"}));
  EXPECT_EQ(Route_Points(unit, 1), 3);
  EXPECT_EQ(Route_Points(unit, 2), -1);
  EXPECT_EQ(unit.memory[Get_Brunton_Route_Address(1, 1)].left(6), QByteArray("\x0B\x00\x0C\x00\x0B\x00", 6));
  // In the send direction the tracklog and event steps ask the receiver nothing.
  for (const auto& [c, d] : unit.packets) {
    if (c == 43) { EXPECT_EQ(d.size() >= 2 ? std::uint8_t(d[1]) : 0, 45); }
  }
  EXPECT_EQ(w.Label5[2]->text(), UIText[544]);

  // Without "Send Selected Data": every waypoint and every route.
  w.Check2->click();
  EXPECT_FALSE(w.Check2->isChecked());
  ScriptedUnit all;
  w.Link = &all.port;
  w.Command6->click();
  EXPECT_EQ(Written_Waypoint_Names(all), (QStringList{"W1", "W2", "W3", "P3", "P4", "P5", "P6", "P7"}));
  EXPECT_EQ(Route_Points(all, 1), 3);
  EXPECT_EQ(Route_Points(all, 2), 3);
  EXPECT_EQ(all.memory[Get_Brunton_Route_Address(2, 1)].left(6), QByteArray("\x04\x00\x05\x00\x04\x00", 6));
  EXPECT_EQ(w.Label5[2]->text(), UIText[544]);

  // While the protocol log is on, "All" cannot be pressed.
  ProtocolLogOn = -1;
  w.Enable_Brunton_Controls(true);
  EXPECT_FALSE(w.Command6->isEnabled());
  EXPECT_TRUE(w.Command2->isEnabled());
  ProtocolLogOn = 0;
  w.Enable_Brunton_Controls(true);
  EXPECT_TRUE(w.Command6->isEnabled());
}

TEST_F(BruntonDialogTest, ARouteOfOnePointEndsTheRouteUploadBeforeIt) {
  Add_Route({{1, 1}, {2, 2}}, 1);
  Add_Route({{3, 3}}, 2);
  Add_Route({{4, 4}, {5, 5}}, 3);
  ScriptedUnit unit;
  unit.routes = 2;  // the receiver's old routes go first
  InterfaceBrunton w;
  Attach(w, unit);
  w.sendgps->click();
  w.Command2->click();
  // Every route point went as a waypoint; only the route before the single point was written.
  EXPECT_EQ(Written_Waypoint_Names(unit), (QStringList{"P1", "P2", "P3", "P4", "P5"}));
  EXPECT_EQ(Route_Points(unit, 1), 2);
  EXPECT_EQ(Route_Points(unit, 2), -1);
  EXPECT_EQ(Route_Points(unit, 3), -1);
  EXPECT_TRUE(unit.memory.count(Get_Brunton_Route_Address(10, 0)));  // the old routes were cleared
  EXPECT_NE(w.Label5[2]->text(), UIText[544]);
  EXPECT_EQ(w.ProgressBar2->value(), 1);
}

TEST_F(BruntonDialogTest, RouteDownloadTakesTheUsedSlots) {
  ScriptedUnit unit;
  unit.routes = 2;
  unit.memory[29] = Waypoint_Bytes("HOME", -23.5, -46.25);
  unit.memory[30] = Waypoint_Bytes("PONTE", -23.6, -46.25);
  unit.memory[31] = Waypoint_Bytes("SHORT", -23.7, -46.25);
  unit.memory[10036] = QByteArray("\x80\0\0\0\0\0\0\0\0\0\x02", 11);
  unit.memory[10037] = QByteArray("\x01\0\x02\0", 4);
  unit.memory[10048] = QByteArray("\x80\0\0\0\0\0\0\0\0\0\x03", 11);
  unit.memory[10049] = QByteArray("\x02\0\x03\0\xE8\x03", 6);  // 1000 is no waypoint number
  InterfaceBrunton w;
  Attach(w, unit);
  w.Command2->click();
  EXPECT_EQ(w.Label5[2]->text(), UIText[544]);
  ASSERT_EQ(PointCount, 4);
  EXPECT_EQ(PointOwner[1], RouteOwnerBase + 1);
  EXPECT_EQ(PointOwner[3], RouteOwnerBase + 2);
  EXPECT_EQ(RouteStops[1].RouteName, QStringLiteral("Route 2"));
  EXPECT_EQ(RouteStops[3].RouteName, QStringLiteral("Route 5"));
  EXPECT_EQ(RouteStops[2].Name, QStringLiteral("PONTE"));
  EXPECT_NEAR(PointLat[1], -23.5, 1e-9);
  EXPECT_FLOAT_EQ(PointAltitude[1], 100);
}

// A track point record: time, flags, position 10 S + minute, 20 E.
QByteArray Track_Point(int minute, int flags) {
  QByteArray d(15, '\0');
  d[0] = char(minute);
  d[4] = char(flags | 0x40);
  d[5] = 10;
  d[6] = char((minute * 1000) & 255);
  d[7] = char((minute * 1000) >> 8);
  d[8] = 20;
  d[11] = char(2 * minute);
  d[14] = char(0x80);
  return d;
}

TEST_F(BruntonDialogTest, TracklogsDropSinglePointTracksOfTheirOwnAndKeepTheRoutesBehind) {
  // One old track of one point, then a route: neither may change.
  Grow_Data_Arrays_To(0, 3);
  std::int32_t at = 0;
  Add_Track_Header(at);
  PointCount = 3;
  PointLat[1] = 1, PointOwner[1] = 1;
  PointLat[2] = 2, PointOwner[2] = RouteOwnerBase + 1;
  PointLat[3] = 3, PointOwner[3] = RouteOwnerBase + 1;
  RouteStops.resize(40);
  RouteStops[1].Name = QStringLiteral("R1");
  ScriptedUnit unit;
  // Tracks of 1, 2 and 1 points.
  unit.track = {Track_Point(1, 0x10), Track_Point(2, 0x10), Track_Point(3, 0), Track_Point(4, 0x10)};
  InterfaceBrunton w;
  Attach(w, unit);
  w.Check3->setChecked(false);
  w.Command3->click();
  EXPECT_EQ(w.Label5[2]->text(), UIText[538]);
  ASSERT_EQ(PointCount, 5);
  EXPECT_EQ(TrackCount, 2);
  EXPECT_EQ(PointLat[1], 1);
  EXPECT_EQ(PointOwner[1], 1);
  EXPECT_NEAR(PointLat[2], -(10 + 2 / 60.0), 1e-9);  // the single point of the first new track gave way
  EXPECT_EQ(PointOwner[2], 2);
  EXPECT_EQ(PointOwner[3], 2);
  EXPECT_FLOAT_EQ(PointAltitude[3], 3);
  EXPECT_EQ(PointOwner[4], RouteOwnerBase + 1);
  EXPECT_EQ(PointLat[5], 3);
  EXPECT_EQ(RouteStops[1].Name, QStringLiteral("R1"));
  // Events: the flagged point becomes a waypoint.
  unit.track = {Track_Point(1, 0x10), Track_Point(5, 0x02)};
  w.Command8->click();
  ASSERT_EQ(WaypointCount, 1);
  EXPECT_EQ(WaypointName[1], UIText[506] + QStringLiteral(" 1"));
  EXPECT_EQ(w.Label5[2]->text(), UIText[541]);
}

TEST_F(BruntonDialogTest, DeletesClearEverySlotOrNothing) {
  struct Case {
    int index, stored, routes;
    size_t writes;
  } cases[] = {{1, 3, 1, 10 + 999}, {1, 0, 0, 0}, {2, 3, 2, 10}, {2, 3, 0, 0}};
  for (const Case& c : cases) {
    ScriptedUnit unit;
    unit.stored = c.stored;
    unit.routes = c.routes;
    InterfaceBrunton w;
    Attach(w, unit);
    dialogs.Clear();
    dialogs.Answer_Message(MsgAnswer::Yes);
    w.Command1[size_t(c.index)]->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.shown()[0].message.text.contains(UIText[c.index == 1 ? 519 : 8]));
    EXPECT_EQ(unit.written(62).size(), c.writes) << c.index << ' ' << c.stored;
    EXPECT_EQ(w.Label5[2]->text(), UIText[520]);
  }
  // Abort in the middle: said as such.
  ScriptedUnit unit;
  unit.stored = 3;
  InterfaceBrunton w;
  Attach(w, unit);
  int writes = 0;
  auto answer = unit.port.onWrite;
  unit.port.onWrite = [&](const QByteArray& b) {
    answer(b);
    if (unit.written(62).size() == 20 && writes++ == 0) LinkAbortRequested = -1;
  };
  dialogs.Clear();
  dialogs.Answer_Message(MsgAnswer::Yes);
  w.Command1[1]->click();
  EXPECT_EQ(w.Label5[2]->text(), UIText[521]);
  EXPECT_LT(unit.written(62).size(), 30u);
  EXPECT_EQ(LinkAbortRequested, 0);
}

TEST_F(BruntonDialogTest, TheLogOpensOnlyWithItsCodeBeforeIdentification) {
  InterfaceBrunton w;
  dialogs.Answer_Input(QStringLiteral("&&&;owl"));
  w.Label5_DblClick();
  EXPECT_EQ(ProtocolLogOn, 0);
  dialogs.Answer_Input(QStringLiteral("&&&;PELICAN"));
  w.Label5_DblClick();
  EXPECT_NE(ProtocolLogOn, 0);
  Close_Protocol_Log();
  QFile log(Protocol_Log_Path());
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(log.readAll().contains("*** Brunton/Silva Protocol Log ***"));
  // Once identified the label does nothing.
  w.Model.Set_Multi_Navigator(2.1f);
  dialogs.Clear();
  w.Label5_DblClick();
  EXPECT_TRUE(dialogs.shown().empty());
}

// The menu's routine opens the window modally; the no-data notice lands in its status line
// and Esc leaves through Exit.
TEST_F(BruntonDialogTest, TheMenuOpensTheWindowAndTheNoDataNoticeShowsInIt) {
  Install_Receiver_Notices(&Program_Receiver_Notices());
  QString seen;
  bool opened = false;
  QTimer::singleShot(0, [&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* w = dynamic_cast<InterfaceBrunton*>(top); w && w->isVisible()) {
        opened = true;
        Show_Message(2, QString());
        seen = w->Label5[2]->text();
        if (!w->Command11->isEnabled()) w->Form_Activate();  // the port search may not have run yet
        w->reject();
      }
  });
  Show_InterfaceBrunton();
  EXPECT_TRUE(opened);
  EXPECT_EQ(seen, UIText[317]);
}

// With QLR_SCREENSHOT_DIR set, the window is drawn offscreen, before and after identification.
TEST_F(BruntonDialogTest, Screenshots) {
  const QString folder = qEnvironmentVariable("QLR_SCREENSHOT_DIR");
  if (folder.isEmpty()) GTEST_SKIP() << "QLR_SCREENSHOT_DIR not set";
  GpsPort = 250;
  InterfaceBrunton w;
  w.show();
  w.Form_Activate();
  w.adjustSize();
  EXPECT_TRUE(w.grab().save(folder + "/InterfaceBrunton.png"));
  ScriptedUnit unit;
  Attach(w, unit);
  w.Show_Brunton_Model();
  w.sendgps->click();
  EXPECT_TRUE(w.grab().save(folder + "/InterfaceBrunton-send.png"));
}

TEST_F(BruntonDialogTest, ClockAndBarometerAreShown) {
  ScriptedUnit unit;
  InterfaceBrunton w;
  Attach(w, unit);
  QLocale::setDefault(QLocale::c());
  UtcOffsetMinutes = 180;
  // The receiver sends when the user makes it: after the dialog has emptied its buffers.
  QByteArray later;
  clock.onEvents = [&] {
    unit.port.Feed(later);
    later.clear();
  };
  later = Brunton_Packet_Bytes(65, QByteArray(1, 'x')) +
          Brunton_Packet_Bytes(36, QByteArray("\x0D\x05\x09\x02\x03\x1E\x00", 7));
  w.Command5->click();
  EXPECT_EQ(w.Label5[3]->text(), QStringLiteral("02/Mar/2022  10:05:09"));
  EXPECT_TRUE(dialogs.shown().empty());  // the computer's clock is not offered to be set
  UtcOffsetMinutes = 0;

  QStringList shown;
  auto recording = std::make_unique<RecordingCalls>([&](const QString& name, const QVariantList&) {
    shown << name;
    return 0;
  });
  struct Case {
    const char* unit;
    const char* label;
  } cases[] = {{"m", "122.00 m / 1013.80 hPa"}, {"ft", "400.00 ft / 1013.80 hPa"}};
  for (const Case& c : cases) {
    AltitudeUnitName = QString::fromLatin1(c.unit);
    ReportText = QStringLiteral("old");
    later = (Brunton_Packet_Bytes(95, QByteArray("\x9A\x27\x00", 3)) +
             Brunton_Packet_Bytes(96, QByteArray("\xF5\x00\0\0\0\0\0", 7)));
    w.Command7->click();
    EXPECT_EQ(w.Label5[3]->text(), QString::fromLatin1(c.label));
    EXPECT_TRUE(ReportText.startsWith(QStringLiteral("***") + UIText[556] + QStringLiteral(" ***\r\n")));
    EXPECT_TRUE(ReportText.endsWith(QStringLiteral("\r\n\r\nold")));
  }
  recording.reset();
  EXPECT_EQ(shown.count(QStringLiteral("Show:relatorio")), 2);
  AltitudeUnitName = QStringLiteral("m");
  // Nothing comes: the link error.
  dialogs.Clear();
  w.Command7->click();
  EXPECT_EQ(dialogs.shown().size(), 1u);
}

// The receiver on a socat pseudo-terminal pair, played by brunton_unit.py.
class BruntonUnit {
 public:
  BruntonUnit(int port, const QStringList& waypoints) {
    capture_ = dir_.filePath("capture.txt");
    if (!pair_.linked()) return;
    unit_.start("/usr/bin/python3", {QStringLiteral(QLR_BRUNTON_UNIT), pair_.theirs(), capture_});
    if (!unit_.waitForStarted(-1)) return;
    unit_.write((waypoints.join(u'\n') + QStringLiteral("\n\n")).toLatin1());
    if (!unit_.waitForReadyRead(-1)) return;
    pair_.Map_As_Port(port);
    ok_ = true;
  }
  ~BruntonUnit() {
    unit_.closeWriteChannel();
    if (!unit_.waitForFinished(3000)) unit_.kill();
  }
  bool ok() const { return ok_; }
  QString Capture() const {
    QFile f(capture_);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
  }

 private:
  QTemporaryDir dir_;
  SocatPair pair_{dir_.path()};
  QString capture_;
  QProcess unit_;
  bool ok_ = false;
};

TEST_F(BruntonDialogTest, TheWindowIdentifiesDownloadsUploadsAndLeaves) {
  BruntonUnit unit(32, {QStringLiteral("HOME,-23.5,-46.25"), QStringLiteral("PONTE,1.5,2.25")});
  ASSERT_TRUE(unit.ok());
  InterfaceBrunton w;
  w.show();
  // The window searches its port once it has been shown (a queued call that Qt 6.8 runs later
  // than 6.4): as for the user, the identification comes after that, never during it.
  ASSERT_TRUE(Wait_Until([&] { return w.Command10->isEnabled(); }));
  ASSERT_TRUE(w.MSComm1->PortOpen());
  EXPECT_FALSE(w.Command4->isEnabled());
  w.Command10->click();
  ASSERT_EQ(w.Label5[0]->text(), QStringLiteral("Multi-Navigator GPS\nVersion 2.14")) << unit.Capture().toStdString();
  EXPECT_EQ(w.Model.RoutePointLimit, 100);
  EXPECT_TRUE(unit.Capture().contains(QStringLiteral("TEXT $PSILSID*58^M^J")));
  EXPECT_TRUE(unit.Capture().contains(QStringLiteral("TEXT $PSILNPP,4800*68")));
  w.Command4->click();
  ASSERT_EQ(WaypointCount, 2) << w.Label5[2]->text().toStdString();
  EXPECT_EQ(w.Label5[2]->text(), UIText[534]);
  EXPECT_EQ(WaypointName[1], QStringLiteral("Home"));
  EXPECT_NEAR(WaypointLat[1], -23.5, 1e-9);
  EXPECT_NEAR(WaypointLon[2], 2.25, 1e-9);
  EXPECT_FLOAT_EQ(WaypointAltitude[2], 102);
  EXPECT_EQ(WaypointTime[1], 63158400 + 1001);
  // The tracklog: a track of three points, one of them an event.
  w.Command3->click();
  EXPECT_EQ(w.Label5[2]->text(), UIText[538]);
  EXPECT_EQ(PointCount, 3);
  EXPECT_EQ(TrackCount, 1);
  w.Command8->click();
  ASSERT_EQ(WaypointCount, 3);
  EXPECT_EQ(WaypointName[3], UIText[506] + QStringLiteral(" 1"));
  EXPECT_EQ(WaypointIcon[3], 101);
  // Send them back: they go after the two stored.
  w.sendgps->click();
  w.Command4->click();
  EXPECT_EQ(w.Label5[2]->text(), UIText[534]);
  EXPECT_TRUE(unit.Capture().contains(QStringLiteral("PKT 62 1f00")));  // address 31
  EXPECT_TRUE(unit.Capture().contains(QStringLiteral("PKT 62 2100")));  // address 33
  w.Command11->click();
  Wait_Until([&] { return unit.Capture().contains(QStringLiteral("PKT 43 0c2c")); });
  EXPECT_TRUE(unit.Capture().contains(QStringLiteral("PKT 43 0c2c"))) << unit.Capture().toStdString();
  EXPECT_FALSE(w.MSComm1->PortOpen());
}

}  // namespace
