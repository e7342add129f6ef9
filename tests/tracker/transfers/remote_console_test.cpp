// The remote tracker console: each control routed by the receive mode to the exact bytes,
// the minimum speed code, the DTMF progress, and the window offscreen.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QProgressBar>
#include <functional>

#include "core/dialog_slots.h"
#include "core/live_state.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "receivers/serial_link.h"
#include "core/live_state.h"
#include "mainwindow/toolbars.h"
#include "platform/app/dialogs.h"
#include "tests/tracker/cable_unit.h"
#include "tracker/protocol/frame.h"
#include "navigation/painel.h"
#include "tests/support/absent_map.h"
#include "tests/support/absent_window.h"
#include "tests/support/scripted_navigation.h"
#include "tests/support/scripted_remote_console.h"
#include "tracker/transfers/remote_console.h"
#include "support/scripted_tracker_link.h"

namespace {

using Answers = std::vector<CableUnit::Answer>;

// QApplication keeps references to argc and argv for as long as it lives, so they are static. It
// is created once and never deleted, and a later caller finds the instance already there.
void app() {
  static int argc = 1;
  static char name[] = "test_tracker";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

using FakeRemoteLink = ScriptedRemoteConsole;

// The keys a window is given, taken there.
class KeysSeen : public QObject {
 public:
  std::vector<int> keys;
  // Returning true stops the key here, so the watched window does not act on it. Other events pass
  // through untouched.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    keys.push_back(static_cast<QKeyEvent*>(e)->key());
    return true;
  }
};

class RemoteConsoleTest : public ::testing::Test {
 protected:
  FakeRemoteLink link;
  // The application has to exist before a test builds a widget or an icon. The receive mode is not
  // set here or restored afterwards, so a test that depends on it sets its own.
  void SetUp() override {
    app();
    Load_English_Texts();
    PendingDtmfCommand = 0;
    LiveSource = 3;
    GenericRelays = 0;
    LiveTrackerModel = 1;
  }
  void TearDown() override {
    PendingDtmfCommand = 0;
    LiveSource = 0;
  }
};

// The receive mode picks the route and, on a data call, the model picks the language: model 1 gets
// text lines, model 2 gets frames, model 3 gets nothing. Mode 9 sends the same frames through the
// server, and mode 11 writes AT commands to the cable.
TEST_F(RemoteConsoleTest, RoutingTable) {
  const struct {
    const char* name;
    std::uint8_t mode, model;
    RemoteControl control;
    // Odd keys switch a relay on and even keys switch it off, two keys to a relay: on the cable
    // key 4 is relay 2 off (2,0) and key 5 is relay 3 on (3,1). In frames both listed keys fit 65
    // plus the key, 68 for key 3 and 73 for key 8. Model 1 has no relay for key 6, so nothing is
    // written.
    int key;
    QByteArray serial;  // every byte written to the port
    int socket;         // 0: no server send
    QByteArray frame;
  } cases[] = {
      {"data call model 1 key 4", 4, 1, RemoteControl::Key, 4, "LEDOFF2\r\n", 0, {}},
      {"data call model 1 key 6", 4, 1, RemoteControl::Key, 6, {}, 0, {}},
      {"data call model 1 status", 4, 1, RemoteControl::Status, 0, "LCONFIG\r\n", 0, {}},
      {"data call model 1 gps", 3, 1, RemoteControl::GpsOn, 0, {}, 0, {}},  // a download runs
      {"data call model 2 key 3", 4, 2, RemoteControl::Key, 3, Make_Tracker_Frame(68), 0, {}},
      {"data call model 2 safe stop", 4, 2, RemoteControl::SafeStop, 0, Make_Tracker_Frame(65), 0, {}},
      {"data call model 2 reactivate", 4, 2, RemoteControl::Reactivate, 0, Make_Tracker_Frame(64), 0, {}},
      {"data call model 2 buzzer", 4, 2, RemoteControl::Status, 0, Make_Tracker_Frame(78), 0, {}},
      {"data call model 2 gps", 4, 2, RemoteControl::GpsOn, 0, Make_Tracker_Frame(74), 0, {}},
      {"data call model 3 key", 4, 3, RemoteControl::Key, 1, {}, 0, {}},
      {"server key 8", 9, 5, RemoteControl::Key, 8, {}, 7, Make_Tracker_Frame(73)},
      {"server safe stop", 9, 5, RemoteControl::SafeStop, 0, {}, 7, Make_Tracker_Frame(65)},
      {"server gps", 9, 5, RemoteControl::GpsOn, 0, {}, 7, Make_Tracker_Frame(74)},
      {"cable key 4", 11, 5, RemoteControl::Key, 4, "AT+RELAY=2,0\r\n", 0, {}},
      {"cable key 5", 11, 5, RemoteControl::Key, 5, "AT+RELAY=3,1\r\n", 0, {}},
      {"cable safe stop", 11, 5, RemoteControl::SafeStop, 0, "AT+RELAY=0,1\r\n", 0, {}},
      {"cable reactivate", 11, 5, RemoteControl::Reactivate, 0, "AT+RELAY=0,0\r\n", 0, {}},
      {"cable buzzer", 11, 5, RemoteControl::Status, 0, "AT+BUZZER=2\r\n", 0, {}},
      {"cable gps", 11, 5, RemoteControl::GpsOn, 0, "AT+GPS=1\r\n", 0, {}},
      {"no link", 0, 5, RemoteControl::SafeStop, 0, {}, 0, {}},
      {"mode 5", 5, 5, RemoteControl::SafeStop, 0, {}, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new unit for each case, so the bytes compared below are that case's alone.
    CableUnit unit;
    // Accepts whatever is written, so a command that waits for a reply gets one.
    unit.script = [](const QByteArray&) { return Answers{{0.1, "\r\nOK\r\n"}}; };
    std::vector<std::pair<int, QByteArray>> sent;
    ScriptedTrackerServer server;
    server.send = [&](std::int16_t s, QByteArray& f, bool check) {
      // The caller may leave the check to the server by passing this flag. It is filled in here so
      // that the frame can be compared with a finished one from Make_Tracker_Frame.
      if (check) Set_Tracker_Frame_Check(f);
      sent.push_back({s, f});
      return true;
    };
    LiveTrackerModel = c.model;
    SerialReceiveMode = ReceiveMode(c.mode);
    Remote_Console_Command(c.control, c.key, {});
    EXPECT_EQ(unit.link.port.written, c.serial);
    if (c.socket) {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].first, c.socket);
      EXPECT_EQ(sent[0].second, c.frame);
    } else {
      EXPECT_TRUE(sent.empty());
    }
  }
  {  // the server not running: nothing
    CableUnit unit;
    SerialReceiveMode = ReceiveMode::Nothing;
    bool any = false;
    ScriptedTrackerServer server;
    server.isRunning = [] { return false; };
    // Records that it was called at all; the assignment also serves as the successful result.
    server.send = [&](std::int16_t, QByteArray&, bool) { return any = true; };
    Remote_Console_Command(RemoteControl::GpsOn, 0, {});
    EXPECT_FALSE(any);
  }
}

TEST_F(RemoteConsoleTest, VoiceCallCommandsWaitForTheNextPacket) {
  CableUnit unit;
  // During a voice call nothing goes out at once: the command is kept as a code in
  // PendingDtmfCommand, and the label asks the user to wait.
  SerialReceiveMode = ReceiveMode::DtmfData;
  ScriptedDialogs dialogs;
  ScopedDialogs scope(dialogs);
  QString label;
  Remote_Console_Command(RemoteControl::Status, 0, [&](const QString& t) { label = t; });
  EXPECT_EQ(PendingDtmfCommand, 10);
  EXPECT_EQ(label, "Processing command\r\nPlease Wait...");
  // Only one command can wait. The second is refused with a message, and the first keeps its
  // place.
  Remote_Console_Command(RemoteControl::Key, 5, {});
  EXPECT_EQ(PendingDtmfCommand, 10);
  EXPECT_EQ(dialogs.shown().size(), 1u);
  EXPECT_TRUE(unit.link.port.written.isEmpty());
}

TEST_F(RemoteConsoleTest, MinimumSpeedCode) {
  // The code is the speed in whole knots as two hex digits: 10 km/h is 5.4 and gives 05, 10 mi/h
  // is 8.7 and gives 09. Nautical miles need no conversion, and the feet setting leaves the number
  // as typed, so 255 becomes FF.
  EXPECT_EQ(Minimum_Speed_Code("10", false, "km"), "05");
  EXPECT_EQ(Minimum_Speed_Code("10", true, "mi"), "09");
  EXPECT_EQ(Minimum_Speed_Code("10", true, "nmi"), "0A");
  EXPECT_EQ(Minimum_Speed_Code("255", true, "ft"), "FF");
  ScriptedDialogs dialogs;
  ScopedDialogs scope(dialogs);
  // 300 km/h is only about 162 knots, which would fit in two hex digits, so it is the typed number
  // that is refused. Each refusal shows one message and returns an empty code.
  EXPECT_TRUE(Minimum_Speed_Code("300", false, "km").isEmpty());
  EXPECT_TRUE(Minimum_Speed_Code("abc", false, "km").isEmpty());
  EXPECT_EQ(dialogs.shown().size(), 2u);
}

TEST_F(RemoteConsoleTest, DtmfProgress) {
  // Both are passed by reference and carried from call to call. The starting maximum of 100 is
  // replaced by the one that suits the packet.
  int maximum = 100, value = 0;
  SerialPacketInfo = {0, 2, 0, 0};
  Dtmf_Progress(maximum, value);
  EXPECT_EQ(maximum, 32);
  EXPECT_EQ(value, 1);
  SerialPacketInfo = {1, 3, 0, 0};
  Dtmf_Progress(maximum, value);
  EXPECT_EQ(maximum, 4);
  EXPECT_EQ(value, 2);
  SerialPacketInfo = {1, 4, 0, 0};
  // The buffer grows before each call. Three more steps from 2 would give 5, but the bar stops at
  // 4.
  for (int held : {1, 2, 3}) {
    SerialRxBuffer = QByteArray(held, '1');
    Dtmf_Progress(maximum, value);
  }
  EXPECT_EQ(value, 4);  // never past the maximum
  // These are globals that the fixture does not restore, so they are cleared here for the tests
  // that follow.
  SerialRxBuffer.clear();
  SerialPacketInfo = {};
}

TEST_F(RemoteConsoleTest, DataLoggerWindowOffscreen) {
  CableUnit unit;
  LiveTrackerModel = 1;
  SerialReceiveMode = ReceiveMode::TrackerData;
  tracker_console w;
  w.show();
  EXPECT_EQ(RemoteConsoleOpen, -1);
  EXPECT_TRUE(w.dataLoggerLayout);
  // Two relays, on and off for each, which is the same set of four keys that model 1 accepts in
  // the routing table.
  ASSERT_EQ(w.ImageCombo1->count(), 4);
  EXPECT_EQ(w.ImageCombo1->itemText(3), "Relay 2 - Off");
  w.ImageCombo1->setCurrentIndex(3);
  // Setting the index from code does not emit activated, which Qt keeps for a choice by the user,
  // so the test emits it. Index 3 is key 4 and gives the same LEDOFF2 line as in the routing
  // table.
  emit w.ImageCombo1->activated(3);
  EXPECT_EQ(unit.link.port.written, "LEDOFF2\r\n");
  EXPECT_EQ(w.Combo1->currentText(), "10s");
  EXPECT_EQ(w.Combo3->count(), 31);
  // Each control in its frame, the window shown whole.
  EXPECT_TRUE(w.grab().save(QDir::home().filePath(QStringLiteral("remote-console.png"))));
  EXPECT_GE(w.width(), w.Label1->width() + w.Command1->width());
  // The serial relay's DTMF progress reaches the open console's bar.
  SerialPacketInfo = {0, 2, 0, 0};
  // Takes no window: it has to find the open console by itself.
  Progress_Remote_Console();
  EXPECT_EQ(w.ProgressBar1->maximum(), 32);
  EXPECT_EQ(w.ProgressBar1->value(), 1);
  SerialPacketInfo = {};
  // Keys go on to the instrument console.
  ScriptedNavigation navigation;
  AbsentWindow chrome;
  AbsentMap map;
  painel instruments;
  KeysSeen keys;
  instruments.installEventFilter(&keys);
  QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
  // Delivered directly, so the key has been passed on by the time the call returns. It is sent to
  // the remote console, while the filter sits on the instrument console.
  QCoreApplication::sendEvent(&w, &f2);
  EXPECT_EQ(keys.keys, std::vector<int>{Qt::Key_F2});
  instruments.stopping = true;
}

// A status that carries a unit's or the register's words shows them as they stand.
TEST_F(RemoteConsoleTest, StatusWordsFromOutsideShowAsTheyStand) {
  CableUnit unit;
  LiveTrackerModel = 1;
  SerialReceiveMode = ReceiveMode::TrackerData;
  tracker_console w;
  w.show();
  // Under QLabel's default automatic format this text would be taken for rich text, hiding the
  // tags and making room for an image.
  const QString words = QStringLiteral("<b>x</b><img src=\"y.png\" width=\"400\" height=\"300\">");
  Show_Tracker_Status(255, w.Status_Label(), QStringLiteral("*** ") + words + QStringLiteral(" ***"));
  EXPECT_EQ(w.Label1->textFormat(), Qt::PlainText);
  EXPECT_TRUE(w.Label1->text().contains(words)) << w.Label1->text().toStdString();
}

TEST_F(RemoteConsoleTest, ButtonsAndRemoteKeysCarryTheirPictures) {
  // Pictures by resource number (0: a drawn picture of its own, not one of the numbered set).
  struct Case {
    const char* name;
    std::uint8_t model, mode;
    // -1 turns the seven named functions of model 5 into eight entries, on and off for four plain
    // relays.
    std::int16_t generic;
    std::vector<int> keys;  // the remote key list's pictures in order
    int command8;
  };
  const Case cases[] = {
      {"data logger", 1, 4, 0, {2054, 2053, 2054, 2053}, 0},
      {"named functions", 5, 9, 0, {2056, 2055, 2059, 2060, 2057, 2058, 2048}, 2059},
      {"generic relays", 5, 11, -1, {2054, 2053, 2054, 2053, 2054, 2053, 2054, 2053}, 2059},
      {"voice call", 2, 8, 0, {2056, 2055, 2059, 2060, 2057, 2058, 2048}, 0},
  };
  // Cache keys match only for copies of one icon, so this holds as long as Resource_Picture hands
  // out the same icon each time it is asked for a number. Two icons loaded separately from one
  // picture would differ.
  auto same = [](const QIcon& a, int resource) { return a.cacheKey() == Resource_Picture(resource).cacheKey(); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CableUnit unit;
    LiveTrackerModel = c.model;
    SerialReceiveMode = ReceiveMode(c.mode);
    GenericRelays = c.generic;
    tracker_console w;
    w.show();
    // The loop below indexes the expected list by the combo's rows, so a different count has to
    // end the test here.
    ASSERT_EQ(w.ImageCombo1->count(), int(c.keys.size()));
    for (int i = 0; i < w.ImageCombo1->count(); ++i) {
      EXPECT_FALSE(w.ImageCombo1->itemIcon(i).isNull()) << i;
      EXPECT_TRUE(same(w.ImageCombo1->itemIcon(i), c.keys[size_t(i)])) << i;
    }
    // Every picture button and picture check box the user sees shows a picture.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{w.Relay[0], w.Relay[1], w.Command6, w.Command8,
                                                                      w.Command9, w.Command10, w.Check2[0], w.Check2[1],
                                                                      w.Check2[2]}) {
      // Layouts hide some of these controls, and a hidden one need not have a picture.
      if (!b->isVisibleTo(&w)) continue;
      EXPECT_FALSE(b->icon().isNull()) << b->text().toStdString();
      // An icon can be set and still have nothing to draw, so a pixmap is requested as well.
      EXPECT_FALSE(b->icon().pixmap(16, 16).isNull()) << b->text().toStdString();
    }
    EXPECT_TRUE(same(w.Command6->icon(), 2005));
    if (c.command8) { EXPECT_TRUE(same(w.Command8->icon(), c.command8)); }
    if (!w.dataLoggerLayout) {
      EXPECT_TRUE(same(w.Relay[0]->icon(), 2053));
      EXPECT_TRUE(same(w.Relay[1]->icon(), 2054));
      if (c.mode != 8) { EXPECT_TRUE(same(w.Command10->icon(), 2052)); }
    } else {
      for (QCheckBox* box : w.Check2) EXPECT_TRUE(box->isVisibleTo(&w));
      // Looked up by object name, so renaming the label in the window makes this return null.
      const QLabel* padlock = w.findChild<QLabel*>(QStringLiteral("Padlock"));
      ASSERT_NE(padlock, nullptr);
      EXPECT_TRUE(padlock->isVisibleTo(&w));
      EXPECT_FALSE(padlock->pixmap().isNull());
    }
  }
  // SetUp clears this for the present fixture only; tests of other fixtures in the same program
  // would still see -1.
  GenericRelays = 0;
}

}  // namespace
