// Navigation on the real main window, offscreen: the receiver and tracker windows switch the
// main window off while they are open; after navigation started from each of them ends,
// every main menu and toolbar works again. And what the program's assembly installs for
// the live reports of a followed unit.

#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolBar>
#include <cstdlib>
#include <functional>

#include "support/recording_commands.h"
#include "app/assembly.h"
#include "core/live_state.h"
#include "core/map_tools_state.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "lang/texts.h"
#include "mainwindow/mainform.h"
#include "settings/store.h"
#include "navigation/InterfaceNmea.h"
#include "navigation/navigation.h"
#include "navigation/painel.h"
#include "core/data.h"
#include "vectormaps/projects.h"
#include <QListWidget>
#include <QMouseEvent>
#include <QTimer>
#include "platform/app/dialogs.h"
#include "platform/app/registry.h"
#include "profile/profile_data.h"
#include "profile/profile_window.h"
#include "receivers/InterfaceGarmin.h"
#include "receivers/fake_usb.h"
#include "receivers/garmin_device.h"
#include "receivers/link_clock.h"
#include "receivers/pty.h"
#include "receivers/simulator.h"
#include "tracker/firstgen/tracker1.h"
#include "tracker/server/tracker2_gprs.h"
#include "tracker/transfers/receive_handler.h"
#include "support/absent_window.h"
#include "support/absent_store.h"
#include "support/fake_desktop.h"
#include "support/wait_until.h"

namespace {

QApplication* App() {
  static int argc = 1;
  static char name[] = "test_navigation";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
  return static_cast<QApplication*>(QApplication::instance());
}

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Time moves 0.1 s a turn; each turn may feed the receiver.
class FeedClock : public LinkClock {
 public:
  double now = 100;
  std::function<void()> onTurn;
  double Now() override { return now; }
  void Pending_Events() override {
    now += 0.1;
    if (onTurn) onTurn();
    QCoreApplication::processEvents();
  }
};

const char* const kMainMenus[] = {"mnufile", "mnuedit", "mnuview", "mnudraw", "mnutools",
                                  "mnuTracking", "mnuinter", "mnumap", "mnuhelp"};

class MainWindowNavigation : public ::testing::Test {
 protected:
  AbsentWindow absentWindow_;  // the settings and the data reach the window through its link
  AbsentStore store_;          // the settings load makes no window; the assembly comes after it
  QTemporaryDir config, home;
  ScriptedDialogs dialogs;
  ScopedDialogs scoped{dialogs};
  FakeUsb usb;
  MainForm* form = nullptr;

  FakeDesktop desktop;
  void SetUp() override {
    App();
    setenv("QLR_LIBRARY_DIR", QLR_BIN_DIR, 1);
    qputenv("QLR_CONFIG_DIR", config.path().toUtf8());
    qputenv("QLR_HOME", home.path().toUtf8());
    registry::closeAll();
    Load_Language();
    Load_Settings();
    usb.devices.clear();
    Set_Usb_Backend(&usb);
    desktop.dpi = System_Desktop().Screen_Dpi_Y();
    desktop.volumes = QStringList();
    LiveSource = 0;
    Assemble_Program();  // as the program starts
    form = Create_Program_Window();
    Show_Main_Form();
    Settle();
  }
  void TearDown() override {
    if (LiveSource >= 1 && LiveSource <= 5) Stop_Navigation();
    Set_Link_Clock(nullptr);
    delete MainFormRef;
    Set_Usb_Backend(nullptr);
  }
  // Every main menu (and the four toolbars) enabled and shown as the normal layout has them.
  void Expect_Main_Window_On(bool on) {
    for (const char* name : kMainMenus) {
      QAction* a = form->Menu(QString::fromLatin1(name));
      ASSERT_NE(a, nullptr) << name;
      EXPECT_EQ(a->isEnabled(), on) << name;
      if (on) { EXPECT_TRUE(a->isVisible()) << name; }
    }
    for (QToolBar* bar : {static_cast<QToolBar*>(form->Toolbar1), static_cast<QToolBar*>(form->Toolbar2),
                          static_cast<QToolBar*>(form->Toolbar3), static_cast<QToolBar*>(form->Toolbar4)})
      EXPECT_EQ(bar->isEnabled(), on);
  }
};

TEST_F(MainWindowNavigation, EveryMenuWorksAgainAfterNavigationFromEachWindow) {
  FeedClock feed;
  Pty nmea, modem;
  ASSERT_TRUE(nmea.ok());
  ASSERT_TRUE(modem.ok());
  std::unique_ptr<Simulator> garmin;
  struct Case {
    const char* window;
    std::function<void()> start;  // opens the window and leaves navigation running
    std::uint8_t source;
  } cases[] = {
      {"NMEA",
       [&] {
         nmea.Map_As_Port(1);
         GpsPort = 1;
         GpsPortAutoDetect = 0;
         GpsBaudRate = QStringLiteral("4800  ");
         Set_Link_Clock(&feed);
         auto* w = new InterfaceNmea(form);
         w->show();
         Settle();
         Expect_Main_Window_On(false);
         feed.onTurn = [&] { nmea.Send("$GPGGA,165004,2330.000,S,04636.000,W,1,08,1.0,760.0,M,-5.0,M,,*5E\r\n"); };
         w->Command1_Click();
         feed.onTurn = nullptr;
         Set_Link_Clock(nullptr);
       },
       2},
      {"Garmin",
       [&] {
         garmin = std::make_unique<Simulator>(QStringLiteral("etrex"));
         ASSERT_TRUE(garmin->ok());
         garmin->Map_As_Port(5);
         GpsPort = 5;
         GpsPortAutoDetect = 0;
         auto* w = new InterfaceGarmin(form);
         w->show();
         Settle();
         Expect_Main_Window_On(false);
         w->Command10_Click();  // Product ID
         w->Command1_Click();   // real-time navigation
         EXPECT_TRUE(garmin->Wait_For("10 31 00"));
       },
       1},
      {"first-generation tracker",
       [&] {
         modem.Map_As_Port(3);
         ModemPort = 3;
         Show_Tracker1(form, tracker1::kTones);
         Settle();
         ASSERT_TRUE(Tracker1_Window());
         Expect_Main_Window_On(false);
         // The tracker server starts following a vehicle while the window is open; the
         // window then leaves the main window to navigation when it closes.
         LiveSource = 4;
         Start_Navigation();
         Set_Navigation_Layout(true);
         Tracker1_Window()->close();
       },
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    c.start();
    Settle();
    ASSERT_EQ(LiveSource, c.source);
    EXPECT_FALSE(form->Menu(QStringLiteral("mnufile"))->isVisible());  // the navigation layout
    form->Menu(QStringLiteral("navexit"))->trigger();
    Settle();
    EXPECT_EQ(LiveSource, 0);
    Expect_Main_Window_On(true);
    EXPECT_FALSE(form->MenuOf(QStringLiteral("mnunavtools"))->menuAction()->isVisible());
  }
}

// The Garmin window as the GPS menu opens it, on a serial port that answers nothing.
class GarminWindowOpen : public MainWindowNavigation {
 protected:
  Pty port;
  QPointer<InterfaceGarmin> garmin;
  QStringList commands;  // the entries and buttons that reached their commands
  std::unique_ptr<RecordingCommands> recorded;
  void SetUp() override {
    MainWindowNavigation::SetUp();
    ASSERT_TRUE(port.ok());
    port.Map_As_Port(1);
    GpsPort = 1;
    GpsPortAutoDetect = 0;
    form->Menu(QStringLiteral("mnucomunica"))->trigger();
    Settle();
    garmin = form->findChild<InterfaceGarmin*>();
    ASSERT_TRUE(garmin);
    ASSERT_EQ(LiveSource, 6);
    Expect_Main_Window_On(false);
    dialogs.Clear();
  }
  void recordCommands() {
    if (!recorded) recorded = std::make_unique<RecordingCommands>(*form, commands);
  }
  void activateMainWindow() {
    form->activateWindow();
    // As long as a loaded machine takes; Qt's own wait then finds it active.
    Wait_Until([this] { return form->windowHandle() && form->windowHandle()->isActive(); });
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  }
  void exitGarmin() {
    garmin->Command11->click();
    Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(garmin.isNull());
  }
  // After Exit: the commands that a key pressed on the main window reaches.
  QStringList keyAfterExit(Qt::Key key) {
    exitGarmin();
    recordCommands();
    commands.clear();
    activateMainWindow();
    QTest::keyClick(form, key);
    Settle();
    return commands;
  }
};

TEST_F(GarminWindowOpen, ItsCloseBoxIsExitAndRestsWhileExitDoes) {
  EXPECT_FALSE(garmin->windowFlags() & Qt::WindowCloseButtonHint);
  // Where a window manager draws a box anyway: while a transfer keeps Exit off, it does nothing.
  garmin->Command11->setEnabled(false);
  garmin->close();
  Settle();
  ASSERT_TRUE(garmin);
  EXPECT_TRUE(garmin->isVisible());
  EXPECT_EQ(LiveSource, 6);
  Expect_Main_Window_On(false);
  // Otherwise it leaves as Exit does: the main window on again, the instructions not opened.
  garmin->Command11->setEnabled(true);
  int opened = 0;
  desktop.open = [&opened](const QUrl&) { return ++opened > 0; };
  garmin->close();
  Settle();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(garmin.isNull());
  EXPECT_EQ(LiveSource, 0);
  EXPECT_EQ(opened, 0);
  Expect_Main_Window_On(true);
}

TEST_F(GarminWindowOpen, TheMainWindowsKeysRestUntilItCloses) {
  recordCommands();
  activateMainWindow();
  for (Qt::Key key : {Qt::Key_F7, Qt::Key_F11, Qt::Key_F12, Qt::Key_F2, Qt::Key_F3}) QTest::keyClick(form, key);
  Settle();
  EXPECT_TRUE(commands.isEmpty()) << commands.join(' ').toStdString();
  // Esc asks nothing about navigation: none runs, the window is only open.
  QTest::keyClick(form, Qt::Key_Escape);
  Settle();
  EXPECT_TRUE(dialogs.messageTexts().isEmpty()) << dialogs.messageTexts().join('|').toStdString();
  EXPECT_EQ(LiveSource, 6);
  Expect_Main_Window_On(false);
  EXPECT_EQ(keyAfterExit(Qt::Key_F7), QStringList{"mapimage"});
}

// The press on the map is taken while the window is open, and so is its release: no press is
// left standing to keep the zoom entries refusing afterwards.
TEST_F(GarminWindowOpen, AClickOnTheMapEndsItsPress) {
  const QPoint middle(form->Map->width() / 2, form->Map->height() / 2);
  QTest::mousePress(form->Map, Qt::LeftButton, Qt::NoModifier, middle);
  EXPECT_NE(MouseIsDown, 0);
  QTest::mouseRelease(form->Map, Qt::LeftButton, Qt::NoModifier, middle);
  Settle();
  EXPECT_EQ(MouseIsDown, 0);
  EXPECT_EQ(keyAfterExit(Qt::Key_F2), QStringList{"zi"});
}

// During navigation every command of the main window and the console that redraws the map in
// full first puts the positions waiting in the live trail into the point arrays, from which
// alone the full redraw draws the live track: the View entries, the keys, a drag, the map
// project chosen, the image catalog entries, the waypoint at the vehicle, the console's zoom
// buttons and the end of navigation.
TEST_F(MainWindowNavigation, EveryFullRedrawCommitsTheWaitingLiveTrail) {
  LiveSource = 2;
  NavTrackMode = 3;  // every fix recorded
  NavInterval = 0;
  NavHeadingMode = 0;
  Map_Project_Add(QStringLiteral("Roads"), home.filePath(QStringLiteral("none.pjc")));
  Start_Laid_Out_Navigation();
  Settle();
  ASSERT_NE(Console_Window(), nullptr);
  // The test gives every tick itself (fix): the window's own, every 300 ms, would restart the
  // trail at the vehicle between a command and the look at it on a slow machine.
  form->Timer1.stop();
  double lat = -23.5, lon = -46.6;
  std::int32_t time = 1000000000;
  auto fix = [&] {
    lon += 0.0001;
    LiveFixLat = lat;
    LiveFixLon = lon;
    LiveFixTime = ++time;
    LiveFixNew = -1;
    Run_Navigation_Tick();
  };
  auto menu = [this](const char* name) {
    return [this, name] {
      QAction* a = form->Menu(QString::fromLatin1(name));
      a->setEnabled(true);
      a->trigger();
    };
  };
  auto key = [this](Qt::Key k) { return [this, k] { QTest::keyClick(form, k); }; };
  auto console = [](int button) { return [button] { Console_Window()->Click_Button(button); }; };
  // What the user does in the window that the command opens modally.
  auto inModal = [](std::function<void(QWidget&)> act) {
    QTimer::singleShot(0, [act] {
      QWidget* w = QApplication::activeModalWidget();
      ASSERT_NE(w, nullptr);
      act(*w);
    });
  };
  const QPoint middle(form->Map->width() / 2, form->Map->height() / 2);
  struct Caller {
    const char* name;
    std::function<void()> run;
  } callers[] = {
      {"vwaypoint", menu("vwaypoint")},
      {"vtrack", menu("vtrack")},
      {"vroute", menu("vroute")},
      {"vicon", menu("vicon")},
      {"mnutrklabels", menu("mnutrklabels")},
      {"grade", menu("grade")},
      {"mnuscala", menu("mnuscala")},
      {"mnutrackcolor", menu("mnutrackcolor")},
      {"zi", menu("zi")},
      {"zo", menu("zo")},
      {"gview", menu("gview")},
      {"navzoom", menu("navzoom")},
      {"Page Down", key(Qt::Key_PageDown)},
      {"Left", key(Qt::Key_Left)},
      {"a drag with the right button",
       [&] {
         QTest::mousePress(form->Map, Qt::RightButton, Qt::NoModifier, middle);
         QMouseEvent move(QEvent::MouseMove, QPointF(middle + QPoint(40, 30)), form->Map->mapToGlobal(QPointF(middle + QPoint(40, 30))),
                          Qt::NoButton, Qt::RightButton, Qt::NoModifier);
         QApplication::sendEvent(form->Map, &move);
         QTest::mouseRelease(form->Map, Qt::RightButton, Qt::NoModifier, middle + QPoint(40, 30));
       }},
      {"mnuselectmap",
       [&] {
         inModal([](QWidget& maps) {
           auto* list = maps.findChild<QListWidget*>();
           ASSERT_TRUE(list && list->count() == 1);
           emit list->itemClicked(list->item(0));
         });
         menu("mnuselectmap")();
       }},
      {"mnuautoload2", menu("mnuautoload2")},
      {"mnuautoload3", menu("mnuautoload3")},
      {"W",
       [&] {
         inModal([](QWidget& waypoint) { waypoint.close(); });
         key(Qt::Key_W)();
       }},
      {"console zoom in", console(3)},
      {"console zoom out", console(4)},
      {"console general view", console(5)},
      {"console zoom on vehicle", console(6)},
      {"navexit", menu("navexit")},
  };
  for (const Caller& c : callers) {
    SCOPED_TRACE(c.name);
    // A wide view around the vehicle, and three new positions waiting in the trail.
    ViewLatMin = float(lat - 1), ViewLatMax = float(lat + 1);
    ViewLonMin = float(lon - 1), ViewLonMax = float(lon + 1);
    for (int i = 0; i < 3; ++i) fix();
    ASSERT_GT(LiveTrailCount, 3);
    const std::int32_t points = PointCount;
    c.run();
    Settle();
    EXPECT_LE(LiveTrailCount, 1);
    EXPECT_GE(PointCount, points + 3);
    if (PointCount > points) {
      EXPECT_EQ(PointLon[size_t(PointCount)], lon) << "the newest position is in the point arrays";
    }
  }
  EXPECT_EQ(LiveSource, 0);
}

// The tracker server button shows whether the server window is open.
TEST_F(MainWindowNavigation, TrackerServerButtonFollowsItsWindow) {
  qputenv("QLR_GPRS_LOOPBACK", "1");
  const std::int32_t port = GprsPort;
  GprsPort = 0;
  desktop.address = QStringLiteral("192.0.2.10");
  EXPECT_EQ(form->Toolbar3->button(31).picture, 33);
  form->Menu(QStringLiteral("mnu_gprsconsole"))->trigger();
  Settle();
  ASSERT_NE(Tracker_Server_Window(), nullptr);
  EXPECT_EQ(form->Toolbar3->button(31).picture, 91);
  Tracker_Server_Window()->close();
  Settle();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Tracker_Server_Window(), nullptr);
  EXPECT_EQ(form->Toolbar3->button(31).picture, 33);
  GprsPort = port;
  qunsetenv("QLR_GPRS_LOOPBACK");
}

// A unit that switches its recording on makes the track list stale; switching it off
// empties the live profile in the profile window. Both through what the program installs.
TEST_F(MainWindowNavigation, ReportStatusBitsReachTheTrackListAndTheLiveProfile) {
  Show_Profile_Window(form);
  Settle();
  ASSERT_NE(ProfileWindowOpen, 0);
  Zera_Matriz();
  const std::int32_t empty = ProfilePointCount;
  for (int i = 1; i <= 5; ++i) Acrescenta_Ponto(10, float(700 + i), 0xFF0000);
  const std::int32_t filled = ProfilePointCount;
  ASSERT_GT(filled, empty);
  TrackerReadings live;
  NavTrackMode = 0;
  TrackListChanged = 0;
  Apply_Report_Status_Bits(0x0308, live);
  EXPECT_EQ(NavTrackMode, 1);
  EXPECT_EQ(TrackListChanged, -1);
  EXPECT_EQ(ProfilePointCount, filled);
  Apply_Report_Status_Bits(0x0300, live);
  EXPECT_EQ(NavTrackMode, 0);
  EXPECT_EQ(ProfilePointCount, empty);
}

}  // namespace
