/*
 * Drives the receiver windows through their controls and button handlers, and checks what they
 * show, which globals they set and what the receiver was sent. The Garmin window talks to a
 * simulator mapped to a serial port, or to a port with nothing behind it; the port chooser runs
 * over pseudo-terminals. Showing the Garmin window runs its activation, which opens the port, so
 * the port globals, the main serial object and the fake USB backend must be in place first. These
 * are shared program state, and the tests that install the fakes remove them once the window is
 * gone.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>
#include <termios.h>

#include "support/program_notices.h"
#include "support/absent_window.h"
#include "support/scripted_navigation.h"
#include "support/installed_while_alive.h"
#include "app.h"
#include "fake_usb.h"
#include "platform/app/dialogs.h"
#include "platform/serial.h"
#include "pty.h"
#include "core/program_state.h"
#include "core/live_state.h"
#include "navigation/navigation.h"
#include "receivers/CommPorts.h"
#include "receivers/ConfModem.h"
#include "receivers/InterfaceGarmin.h"
#include "receivers/garmin_device.h"
#include "receivers/protocol_log.h"
#include "receivers/serial_link.h"
#include "core/variables.h"
#include "support/fake_desktop.h"
#include "simulator.h"

namespace {

// The Garmin window over the simulator on serial port 5, no USB units.
struct GarminWindowTest : ::testing::Test {
  ProgramNotices notices;
  FakeUsb usb;
  MSComm* port = nullptr;
  InterfaceGarmin* window = nullptr;
  std::unique_ptr<Simulator> sim;
  ScriptedDialogs dialogs;
  AbsentWindow absentWindow;
  ScriptedNavigation navigation;
  // The window hands the link over to navigation through what the program installs.
  InstalledWhileAlive<LiveNavigation, Install_Live_Navigation> live{&Program_Live_Navigation()};

  FakeDesktop desktop;
  void SetUp() override {
    App();
    Install_Dialogs(&dialogs);
    usb.devices.clear();
    Set_Usb_Backend(&usb);
    desktop.dpi = System_Desktop().Screen_Dpi_Y();
    desktop.volumes = QStringList();
    port = new MSComm;
    Set_Main_Serial(port);
  }
  void TearDown() override {
    // The window goes first because it works on the port, and the simulator goes after both. Tests
    // that delete the window themselves set the pointer to null, which makes this delete harmless.
    delete window;
    Set_Main_Serial(nullptr);
    delete port;
    Set_Usb_Backend(nullptr);
    sim.reset();
    Install_Dialogs(nullptr);
  }
  // Opens the window on the simulator with this profile and presses Product ID.
  void Identify(const QString& profile, const QStringList& extra = {}) {
    // The simulator has to be mapped and GpsPort set before show(), because the activation opens
    // the port. A failed ASSERT returns from this helper only; the calling test goes on.
    sim = std::make_unique<Simulator>(profile, extra);
    ASSERT_TRUE(sim->ok());
    sim->Map_As_Port(5);
    GpsPort = 5;
    GpsPortAutoDetect = 0;
    window = new InterfaceGarmin;
    window->show();
    ASSERT_TRUE(port->isOpen()) << port->Last_Error().toStdString();
    window->Command10_Click();
  }
  QString Model_Line() const { return window->Label5[0]->text(); }
};

// Shown, the window is on the screen and drawn before its first activation switches the
// main window off and searches the ports, which takes a while; and it is the active window.
TEST_F(GarminWindowTest, ItIsDrawnBeforeItSearchesThePorts) {
  struct Window : AbsentWindow {
    std::function<void()> switchedOff;
    void Enable(bool on) override {
      // The callback runs before the base class handles the change, so it sees the window as it is
      // at the moment of the switch-off.
      if (!on && switchedOff) switchedOff();
      AbsentWindow::Enable(on);
    }
  } chrome;
  struct Paints : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      count += e->type() == QEvent::Paint;
      return false;
    }
  } paints;
  GpsPort = 5;
  GpsPortAutoDetect = 0;
  window = new InterfaceGarmin;
  // The filter lives on the stack and is gone before TearDown deletes the window; Qt drops a
  // destroyed filter by itself.
  window->installEventFilter(&paints);
  bool exposed = false;
  int painted = 0;
  // The state is copied here because, once show() has returned, the window could be drawn whatever
  // the order had been.
  chrome.switchedOff = [&] {
    exposed = window->windowHandle() && window->windowHandle()->isExposed();
    painted = paints.count;
  };
  window->show();
  EXPECT_FALSE(chrome.enabled) << "the activation ran";
  EXPECT_TRUE(exposed);
  EXPECT_GT(painted, 0);
  EXPECT_FALSE(window->Command11->icon().isNull());
}

TEST_F(GarminWindowTest, ATableModelIsShownWithItsVersionAndTheArrayIsNotNeeded) {
  Identify(QStringLiteral("etrex"));
  EXPECT_EQ(Model_Line(), "GPS eTrex\nVersion 2.60");
  EXPECT_EQ(window->ProductId, 130);
  EXPECT_EQ(window->WaypointType, 8);
  EXPECT_EQ(window->NameLength, 10);
  EXPECT_EQ(window->PacketIds.Pid_Wpt_Data, 35);
  EXPECT_EQ(window->CommandIds.Cmnd_Transfer_Wpt, 7);
  EXPECT_TRUE(window->Command4->isEnabled());
  EXPECT_TRUE(window->Command3->isEnabled());
  EXPECT_EQ(sim->Received().value(0), "254 20");
}

TEST_F(GarminWindowTest, VersionTableAndProductDataWithoutAnAck) {
  // The pairs sit on both sides of a version step: gps12 changes its waypoint type at 3.01, from 0
  // to 3, and emap at 2.70, from 8 to 9. The last row holds back the acknowledgement, and the unit
  // must still be identified.
  struct Case {
    const char* profile;
    const char* version;
    int waypointType;
    const char* faults;
  } cases[] = {{"gps12", "3.00", 0, nullptr},   {"gps12", "3.01", 3, nullptr}, {"emap", "2.69", 8, nullptr},
               {"emap", "2.70", 9, nullptr},    {"etrex", "2.60", 8, "{\"product_without_ack\": true}"}};
  for (const auto& c : cases) {
    QStringList extra{QStringLiteral("--version"), QString::fromLatin1(c.version)};
    if (c.faults) extra << QStringLiteral("--faults") << QString::fromLatin1(c.faults);
    Identify(QString::fromLatin1(c.profile), extra);
    EXPECT_EQ(window->WaypointType, c.waypointType) << c.profile << " " << c.version;
    EXPECT_TRUE(Model_Line().endsWith(QStringLiteral("Version ") + c.version)) << Model_Line().toStdString();
    delete window;
    window = nullptr;
  }
}

TEST_F(GarminWindowTest, UnknownIdsUseTheirArrayOrAreReportedUnknown) {
  Identify(QStringLiteral("unknown_array"));
  EXPECT_EQ(window->ModelName, "Trailmaster 9");
  EXPECT_EQ(window->WaypointType, 9);
  EXPECT_EQ(window->RouteType, 10);
  EXPECT_EQ(window->TrackType, 32);
  EXPECT_EQ(window->TrackHeaderType, 12);
  delete window;
  window = nullptr;

  Identify(QStringLiteral("unknown_plain"));
  EXPECT_EQ(Model_Line(), "Unknown GPS\n ID = 998");
  QFile report(Protocol_Report_Path());
  ASSERT_TRUE(report.open(QIODevice::ReadOnly));
  EXPECT_EQ(report.readAll(),
            "******** GPS PROTOCOL CAPABILITY *********\r\n*GPS is not able to send the protocol capability!\r\n");
  EXPECT_NE(LinkAbortRequested, 0);
}

// The model name a receiver gives of itself shows as it stands.
TEST_F(GarminWindowTest, TheReceiversOwnNameShowsAsItStands) {
  Identify(QStringLiteral("markup_name"));
  const QString name = QStringLiteral("<b>x</b><img src=\"y.png\">");  // names keep 25 characters
  // The markup is 8 + 17 = 25 characters, so it just fits and reaches the label whole.
  EXPECT_EQ(window->ModelName, name);
  EXPECT_TRUE(Model_Line().startsWith(name + u'\n')) << Model_Line().toStdString();
  // With QLabel's default of automatic detection the tags would be taken as rich text and not
  // shown.
  EXPECT_EQ(window->Label5[0]->textFormat(), Qt::PlainText);
}

TEST_F(GarminWindowTest, PowerOffAbortAndLiveStartSendTheirCommands) {
  Identify(QStringLiteral("etrex"));
  window->Command12_Click();
  window->Command9_Click();
  EXPECT_EQ(window->ProductId, 0);
  // The log gives the packet id in decimal and the data in hex, low byte first: 10 08 00 is
  // command 8 in packet 10.
  EXPECT_TRUE(sim->Wait_For("10 00 00")) << sim->Received().join(" | ").toStdString();
  EXPECT_TRUE(sim->Wait_For("10 08 00")) << sim->Received().join(" | ").toStdString();
  delete window;
  window = nullptr;

  Identify(QStringLiteral("gps150"));
  // On link protocol 2 the commands travel in packet 11, and the second command is 1a, or 26, in
  // place of 8.
  EXPECT_EQ(window->LinkProtocol, 2);
  window->Command12_Click();
  window->Command9_Click();
  EXPECT_TRUE(sim->Wait_For("11 00 00")) << sim->Received().join(" | ").toStdString();
  EXPECT_TRUE(sim->Wait_For("11 1a 00")) << sim->Received().join(" | ").toStdString();
  delete window;
  window = nullptr;

  // The live start speaks only L001.
  Identify(QStringLiteral("gps150"));
  window->Command1_Click();
  // The source ends at 6 here, where a start over L001 gives 1, and start command 31 does not go
  // out.
  EXPECT_EQ(LiveSource, 6);
  EXPECT_FALSE(sim->Received().contains("11 31 00"));
  delete window;
  window = nullptr;
}

TEST_F(GarminWindowTest, LiveStartSendsStartPvtAndSetsTheFixCorrectionOfOldFirmware) {
  struct Case {
    const char* version;
    int offset;
  } cases[] = {{"2.10", 50}, {"2.11", 0}};
  for (const auto& c : cases) {
    Identify(QStringLiteral("etrex"), {QStringLiteral("--version"), QString::fromLatin1(c.version)});
    // A stale value is planted so that the 2.11 case proves the field is written: 2.10 ends with
    // 50, while 2.11 has to bring it back to 0.
    UsbDevices[0].PvtFixOffset = 50;  // left by an older unit
    window->Command1_Click();
    EXPECT_TRUE(sim->Wait_For("10 31 00"));
    EXPECT_EQ(LiveSource, 1);
    EXPECT_EQ(SerialReceiveMode, ReceiveMode::GarminPackets);
    EXPECT_EQ(UsbDevices[0].PvtFixOffset, c.offset) << c.version;
    EXPECT_EQ(LiveCommandPacketId, 10);
    SerialReceiveMode = ReceiveMode::Nothing;
    LiveSource = 6;
    window = nullptr;  // it deletes itself
    // No event loop runs here, so the window's deferred deletion is carried out by hand before the
    // next round replaces the simulator.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(GarminWindowTest, ManualProtocolEntriesMustBeSupportedCodes) {
  Identify(QStringLiteral("unknown_plain"));
  // Six numbers follow the &&& mark, the first being the link protocol; left out, they count as
  // zero. The third is refused at 112 where 8 passes. The accepted row for link 2 stands last
  // because the checks below the loop read what it leaves.
  struct Case {
    const char* entry;
    bool taken;
  } cases[] = {{"&&&,1,0,8,10,31,10", true},
               {"&&&,1,0,8,10,31,10,7", false},  // eight fields
               {"&&&", false},                    // all zero: no such link
               {"&&&,1,0,112,10,31,10", false},
               {"&&&,2,1,50,1,0,0", true}};
  for (const auto& c : cases) {
    EXPECT_EQ(window->Apply_Manual_Protocol(QString::fromLatin1(c.entry)), c.taken) << c.entry;
    Close_Protocol_Log();
  }
  EXPECT_EQ(window->LinkProtocol, 2);
  EXPECT_EQ(window->ProductId, 999);
  // Three entries are refused but two notices appear: the one with eight fields is turned down
  // without a notice.
  EXPECT_EQ(dialogs.shown().size(), 2u);  // one notice per refused set of codes
  EXPECT_EQ(window->PacketIds.Pid_Wpt_Data, 43);
  EXPECT_EQ(window->CommandIds.Cmnd_Transfer_Wpt, 21);
}

TEST_F(GarminWindowTest, TheWindowReadsWellWithoutAnyReceiver) {
  GpsPort = 250;  // no such device
  GpsPortAutoDetect = 0;
  window = new InterfaceGarmin;
  window->show();
  EXPECT_EQ(window->Label5[0]->text(), "\nNo Detected Port");
  EXPECT_FALSE(window->Command4->isEnabled());
  EXPECT_FALSE(window->Option2[0]->isEnabled());
  EXPECT_FALSE(window->Option2[1]->isEnabled());
  EXPECT_TRUE(window->Command11->isEnabled());
  EXPECT_TRUE(window->Command5->isEnabled());
  EXPECT_TRUE(window->Timer1.isActive());
  EXPECT_NE(DataModified, 0);
  for (QPushButton* b : window->findChildren<QPushButton*>()) {
    EXPECT_FALSE(b->text().isEmpty()) << b->objectName().toStdString();
  }
  EXPECT_GE(window->sizeHint().width(), 300);
  // Versions show two decimals and no zero before the point. 4.6f lies just under 4.6, so cutting
  // off digits instead of rounding would show 4.59.
  struct Version {
    float v;
    const char* shown;
  } versions[] = {{0.5f, "Unit\nVersion .50"}, {4.6f, "Unit\nVersion 4.60"}, {2.6f, "Unit\nVersion 2.60"}};
  window->ModelName = QStringLiteral("Unit");
  for (const auto& v : versions) {
    window->SoftwareVersion = v.v;
    window->Show_Garmin_Model();
    EXPECT_EQ(window->Label5[0]->text(), v.shown);
  }
}

TEST(SerialPortChooser, FourteenPortsListTwelveAndABaudChangeReopens) {
  App();
  // Held in a list because each pseudo-terminal backs its port number only while it lives; the
  // pop_back further down relies on that to take port 14 away.
  std::vector<std::unique_ptr<Pty>> ptys;
  for (int n = 1; n <= 14; ++n) {
    ptys.push_back(std::make_unique<Pty>());
    ASSERT_TRUE(ptys.back()->ok());
    ptys.back()->Map_As_Port(n);
  }
  MSComm port;
  CommPorts chooser;
  chooser.MSCommObj = &port;
  chooser.CommAutoDetect = true;
  chooser.CommPort = 3;
  ASSERT_TRUE(chooser.SearchPorts());
  EXPECT_EQ(chooser.CommPort, 3);
  EXPECT_FALSE(port.isOpen());
  for (int i = 0; i < 12; ++i) {
    EXPECT_TRUE(chooser.Option1[size_t(i)]->isEnabled());
    EXPECT_EQ(chooser.Option1[size_t(i)]->text(), QString::number(i + 1));
  }
  chooser.Option1[2]->click();
  ASSERT_TRUE(port.isOpen());
  // Read from the terminal side, so it shows the rate that really reached the port.
  EXPECT_EQ(ptys[2]->Speed(), B9600);
  chooser.Combo1->setCurrentText(QStringLiteral("19200"));
  // setCurrentText does not emit activated, which Qt keeps for a user's choice, so the signal is
  // sent by hand.
  emit chooser.Combo1->activated(chooser.Combo1->currentIndex());
  ASSERT_TRUE(port.isOpen());
  EXPECT_EQ(port.CommPort, 3);
  EXPECT_EQ(ptys[2]->Speed(), B19200);
  EXPECT_EQ(chooser.CommBaudRate(), "19200");
  port.Set_Port_Open(false);

  // A stored port that no longer opens gives way to the first one listed.
  ptys.pop_back();
  chooser.CommPort = 14;
  ASSERT_TRUE(chooser.SearchPorts());
  EXPECT_EQ(chooser.CommPort, 1);
  // Without detection a stored 0 is offered as port 1.
  chooser.CommAutoDetect = false;
  chooser.CommPort = 0;
  ASSERT_TRUE(chooser.SearchPorts());
  EXPECT_EQ(chooser.CommPort, 1);
  EXPECT_EQ(chooser.Option1[0]->text(), "1");
  EXPECT_FALSE(chooser.Option1[1]->isEnabled());
}

TEST(ModemSettings, LoadingClickingAndRefusedSentences) {
  App();
  // The window loads its controls from these globals, so they are set before the constructor. The
  // stored port 0 is turned into 1, both in the box and in the global.
  ModemPort = 0;
  ModemAutoDetect = 0;
  ModemSettings = 1;
  ModemInitSentence = QStringLiteral("ATZ");
  ConfModem window;
  window.show();
  EXPECT_EQ(window.Combo1->currentText(), "1");
  EXPECT_EQ(ModemPort, 1);
  EXPECT_TRUE(window.Combo1->isEnabled());
  EXPECT_TRUE(window.Combo2->isEnabled());
  // Bit 1 of ModemSettings follows Check2 and bit 4 follows Check4. Clearing bit 1 greys the
  // sentence box but keeps the sentence.
  window.Check2->click();
  EXPECT_FALSE(window.Combo2->isEnabled());
  EXPECT_EQ(ModemSettings & 1, 0);
  EXPECT_EQ(ModemInitSentence, "ATZ");
  window.Check4->click();
  EXPECT_EQ(ModemSettings & 4, 4);
  window.Check1->click();
  EXPECT_EQ(ModemAutoDetect, -1);
  EXPECT_FALSE(window.Combo1->isEnabled());
  // An edit with a line break is not taken over, and the last accepted sentence stays in the
  // global.
  window.Combo2->setEditText(QStringLiteral("AT&F\r\nATD123"));
  EXPECT_EQ(ModemInitSentence, "ATZ");
  window.Combo2->setEditText(QStringLiteral("AT&F E1"));
  EXPECT_EQ(ModemInitSentence, "AT&F E1");
  window.reject();  // Esc keeps what was changed
  EXPECT_EQ(ModemInitSentence, "AT&F E1");
  EXPECT_EQ(ModemAutoDetect, -1);
}

}  // namespace

namespace {

// With QLR_SCREENSHOT_DIR set, the windows are drawn offscreen into that folder to be looked at.
TEST(ReceiverWindows, Screenshots) {
  const QString folder = qEnvironmentVariable("QLR_SCREENSHOT_DIR");
  if (folder.isEmpty()) GTEST_SKIP() << "QLR_SCREENSHOT_DIR not set";
  App();
  FakeUsb usb;
  usb.devices.clear();
  Set_Usb_Backend(&usb);
  FakeDesktop desktop;
  desktop.dpi = System_Desktop().Screen_Dpi_Y();
  desktop.volumes = QStringList();
  MSComm port;
  Set_Main_Serial(&port);
  GpsPort = 250;
  GpsPortAutoDetect = 0;
  {
    // The inner block destroys the window before the serial port and the USB backend are taken
    // away.
    InterfaceGarmin window;
    window.show();
    window.adjustSize();
    EXPECT_TRUE(window.grab().save(folder + "/InterfaceGarmin.png"));
  }
  {
    ConfModem window;
    window.show();
    window.adjustSize();
    EXPECT_TRUE(window.grab().save(folder + "/ConfModem.png"));
  }
  Set_Main_Serial(nullptr);
  Set_Usb_Backend(nullptr);
}

}  // namespace

#include "lang/messages.h"
#include "receivers/install.h"

namespace {

// The commands open the window through their table of outside routines; the no-data notice
// of the serial link shows in it and makes the instructions blink.
TEST(ReceiverInstall, TheCommandsOpenTheWindowAndTheNoDataNoticeShowsInIt) {
  App();
  ScriptedDialogs dialogs;
  AbsentWindow absentWindow;
  Install_Dialogs(&dialogs);
  FakeUsb usb;
  usb.devices.clear();
  Set_Usb_Backend(&usb);
  FakeDesktop desktop;
  desktop.dpi = System_Desktop().Screen_Dpi_Y();
  desktop.volumes = QStringList();
  MSComm port;
  Set_Main_Serial(&port);
  GpsPort = 250;
  GpsPortAutoDetect = 0;
  Install_Receiver_Notices(&Program_Receiver_Notices());
  Show_InterfaceGarmin();
  InterfaceGarmin* window = nullptr;
  // Show_InterfaceGarmin hands back no pointer, so the window is looked up among the top-level
  // ones.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* g = qobject_cast<InterfaceGarmin*>(w)) window = g;
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  // Stopped first, so that an active timer afterwards must come from the notice.
  window->EnableInstructionTimer(false);
  Show_Message(1, QString());
  EXPECT_EQ(window->Label5[0]->text(), "No Data on\nSerial Port!");
  EXPECT_TRUE(window->Timer1.isActive());
  window->Command11_Click();
  // Runs the window's deferred deletion while the port on this stack frame is still installed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(LiveSource, 0);
  Set_Main_Serial(nullptr);
  Set_Usb_Backend(nullptr);
  Install_Dialogs(nullptr);
}

}  // namespace

#include "core/data.h"

namespace {

TEST_F(GarminWindowTest, OpeningWithASelectionTicksSendSelectedAndCountsTheSelection) {
  Reset_Data_Arrays();
  // Room for 4 waypoints and 8 points, with indexes that start at 1. An owner above 2500000 marks
  // a route point, so points 1 to 3 belong to track 1, and 4 and 5 to a route.
  Grow_Data_Arrays_To(4, 8);
  std::int32_t header = 0;
  Add_Track_Header(header);
  TrackCount = 1;
  PointCount = 5;
  for (int p = 1; p <= 5; ++p) PointOwner[size_t(p)] = p <= 3 ? 1 : 2500001;
  WaypointCount = 2;
  SelectedPoints[1] = 2;
  SelectedPointCount = 1;
  SelectedWaypointCount = 0;
  GpsPort = 250;
  window = new InterfaceGarmin;
  window->show();
  EXPECT_TRUE(window->Check2->isChecked());
  EXPECT_FALSE(window->Check2->isEnabled());
  EXPECT_GE(SelectedPointCount, 1);
  // Opening the window may widen the selection, so the expected counts are taken from what is
  // selected now and not from the single point set above.
  std::int32_t route = 0;
  for (int i = 1; i <= SelectedPointCount; ++i) route += PointOwner[size_t(SelectedPoints[size_t(i)])] > 2500000;
  const QString n = QStringLiteral("%1").arg(SelectedPointCount - route, 5, 10, QChar('0'));
  EXPECT_EQ(window->Label5[1]->text(), QStringLiteral("Selected RoutePoints: %1\nSelected TrackPoints: %2\nSelected Waypoints:   00000")
                                           .arg(route, 5, 10, QChar('0'))
                                           .arg(n));
  // A disabled box can still be changed from code. Unticked, the label counts the whole data: 5
  // points less 2 route points leaves 3 track points.
  window->Check2->setChecked(false);
  EXPECT_EQ(window->Label5[1]->text(), "RoutePoints: 00002\nTrackPoints: 00003\nWaypoints:   00002");
  delete window;
  window = nullptr;
  SelectedPointCount = 0;
  Reset_Data_Arrays();
}

}  // namespace
