/*
 * One object implements seven interfaces that navigation calls and hands itself to each one's
 * install function through the members at the end. A call from navigation then lands in the
 * override here, which passes its arguments on to the matching std::function if the test has set
 * one and otherwise takes a fallback. A script can be set or replaced between calls, since the
 * member is looked at anew on each call. Switches of the live marker are collected in a list
 * instead, and some calls have no script and do nothing.
 */
#pragma once
// What navigation asks of others, for a test: each call runs what the test scripted for it, or
// does what no window, no port and no other window would (nothing; false; the primary
// screen). It stays installed, as each of navigation's interfaces, while it lives and puts
// back what was installed before.

#include <QGuiApplication>
#include <QScreen>
#include <functional>
#include <vector>

#include "navigation/navigation_link.h"
#include "installed_while_alive.h"

class ScriptedNavigation final : public NavigationWindow,
                                 public NavigationMap,
                                 public NavigationTracker,
                                 public NavigationProfile,
                                 public NavigationClock,
                                 public NavigationPort,
                                 public NavigationConsole {
 public:
  std::function<QDateTime()> utcNow;
  std::function<void()> zoomIn, zoomOut, markWaypoint, earthView, showRemoteConsole, profileClear;
  std::function<void(bool)> setTimer, setNavigationLayout;
  std::function<void(int)> setTimerInterval;
  std::function<bool()> portOpen;
  std::function<void(const QString&)> setConsoleCaption, setConsoleStatus, setAccuracyCaption;
  std::function<void(double, double)> openInternetMap;
  // Kept in call order with repeats, so a test can count the calls as well as read the last state.
  std::vector<bool> liveMarker;  // each showing (true) or hiding of the live marker
  std::function<void(double, double, int)> placeMarker;
  std::function<QRect()> screen;
  std::function<int(const QRect&)> showRemoteConsoleAt;
  std::function<void(const QRect&)> placeMainWindow;
  std::function<void()> sendDisconnect, closePort, reopenPort;
  std::function<void(const QByteArray&)> writePort;
  std::function<void(double, bool)> wait;

  // Without a script the time runs on with the machine's clock; a test that compares times has to
  // script it.
  QDateTime Utc_Now() override { return utcNow ? utcNow() : QDateTime::currentDateTimeUtc(); }
  // The two answers agree: a bar that is not shown takes up no height.
  bool Status_Bar_Visible() override { return false; }
  double Status_Bar_Height_Degrees() override { return 0; }
  void Set_Timer(bool on) override {
    if (setTimer) setTimer(on);
  }
  void Set_Timer_Interval(int ms) override {
    if (setTimerInterval) setTimerInterval(ms);
  }
  void Set_Navigation_Layout(bool visible) override {
    if (setNavigationLayout) setNavigationLayout(visible);
  }
  void Zoom_In() override { run(zoomIn); }
  void Zoom_Out() override { run(zoomOut); }
  // This call and the other empty bodies have no script member, so a test cannot see that they
  // were made.
  void Auto_Load() override {}
  void Clear_Drawing_Tool() override {}
  void After_Stop() override {}
  void Mark_Waypoint() override { run(markWaypoint); }
  // With no script and no primary screen the answer is a null rectangle, of width and height 0.
  QRect Screen() override {
    if (screen) return screen();
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect();
  }
  void Place_Main_Window(const QRect& r) override {
    if (placeMainWindow) placeMainWindow(r);
  }
  void Show_Console() override {}
  void Set_Console_Caption(const QString& t) override {
    if (setConsoleCaption) setConsoleCaption(t);
  }
  void Set_Console_Status(const QString& t) override {
    if (setConsoleStatus) setConsoleStatus(t);
  }
  void Set_Accuracy_Caption(const QString& t) override {
    if (setAccuracyCaption) setAccuracyCaption(t);
  }
  void Show_Remote_Console() override { run(showRemoteConsole); }
  void Close_Remote_Console() override {}
  // The unscripted answer is the height asked for: a rectangle 300 wide and 200 high gives 200.
  int Show_Remote_Console_At(const QRect& r) override { return showRemoteConsoleAt ? showRemoteConsoleAt(r) : r.height(); }
  void Append(double, float, std::int32_t) override {}
  void Clear() override { run(profileClear); }
  void Earth_View() override { run(earthView); }
  void Open_Internet_Map(double lat, double lon) override {
    if (openInternetMap) openInternetMap(lat, lon);
  }
  void Set_Live_Marker_Visible(bool visible) override { liveMarker.push_back(visible); }
  void Place_Live_Marker(double lat, double lon, int picture) override {
    if (placeMarker) placeMarker(lat, lon, picture);
  }
  void Draw_Trail_Segment(double, double, double, double, std::int32_t) override {}
  bool Tracker_Console_Open() override { return false; }
  void Deactivate_Server_Following() override {}
  void Send_Get_Position() override {}
  void Send_Realtime_Ack(std::uint8_t) override {}
  void Send_Disconnect() override { run(sendDisconnect); }
  // The test for a set script comes first, because calling an empty std::function throws
  // std::bad_function_call.
  bool Port_Open() override { return portOpen && portOpen(); }
  // Closing or reopening leaves the answer of Port_Open as it was; a test that needs the two to
  // agree must tie them together in its scripts.
  void Close_Port() override { run(closePort); }
  void Reopen_Port() override { run(reopenPort); }
  void Write_Port(const QByteArray& bytes) override {
    if (writePort) writePort(bytes);
  }
  void Clear_Port_Output() override {}
  // Unscripted, this returns at once: no time passes and no events are run.
  void Wait(double seconds, bool events) override {
    if (wait) wait(seconds, events);
  }

 private:
  static void run(const std::function<void()>& f) {
    if (f) f();
  }
  // Declared after the scripts, so these members are made last and destroyed first: the scripts
  // exist for the whole time that navigation can reach this object.
  InstalledWhileAlive<NavigationWindow, Install_Navigation_Window> window_{this};
  InstalledWhileAlive<NavigationMap, Install_Navigation_Map> map_{this};
  InstalledWhileAlive<NavigationTracker, Install_Navigation_Tracker> tracker_{this};
  InstalledWhileAlive<NavigationProfile, Install_Navigation_Profile> profile_{this};
  InstalledWhileAlive<NavigationClock, Install_Navigation_Clock> clock_{this};
  InstalledWhileAlive<NavigationPort, Install_Navigation_Port> port_{this};
  InstalledWhileAlive<NavigationConsole, Install_Navigation_Console> console_{this};
};
