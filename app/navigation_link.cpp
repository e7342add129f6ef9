/*
 * Implements the navigation layer's interfaces on the main window, its serial port, the map tools,
 * the tracker and the profile. Calls that need the main window, the port or the tracker server
 * look it up each time, so nothing stale is held when one of them goes away. Without a main window
 * the port calls do nothing and Port_Open answers false. The one piece of state kept between calls
 * is the pointer to the remote console window.
 */
#include "app/navigation_link.h"

#include <QApplication>
#include <QCoreApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <cmath>
#include <cstring>

#include "commands/commands.h"
#include "commands/links.h"
#include "core/long_operation.h"
#include "core/windows.h"
#include "core/extents.h"
#include "images/catalog.h"
#include "images/webmap.h"
#include "mainwindow/live_marker.h"
#include "mainwindow/mainform.h"
#include "core/program_state.h"
#include "core/map_tools_state.h"
#include "maptools/tools.h"
#include "maptools/window.h"
#include "maptools/zoom.h"
#include "navigation/InterfaceNmea.h"
#include "core/live_state.h"
#include "navigation/live_trail.h"
#include "navigation/navigation.h"
#include "profile/profile_data.h"
#include "profile/profile_window.h"
#include "navigation/nmea_parser.h"
#include "navigation/pvt.h"
#include "receivers/InterfaceGarmin.h"
#include "receivers/garmin_link.h"
#include "receivers/serial_link.h"
#include "render/map_view.h"
#include "render/render_state.h"
#include "render/surface.h"
#include "core/variables.h"
#include "tracker/protocol/link.h"
#include "tracker/console/console_state.h"
#include "tracker/protocol/messages.h"
#include "tracker/console/tracker2.h"
#include "tracker/server/server_core.h"
#include "tracker/server/tracker2_gprs.h"
#include "tracker/server/tracker_server.h"
#include "tracker/transfers/receive_handler.h"
#include "tracker/transfers/remote_console.h"
#include "platform/app/single_window.h"

namespace {

// Null while there is no main window, so the port methods test the result before each use.
MSComm* Port() { return MainFormRef ? MainFormRef->MSComm1 : nullptr; }

// With visible true the window takes its navigation layout, with false its ordinary one, so the
// everyday menus get the opposite value: Layout(true) hides mnufile and shows mnunavtools. Menus,
// actions and toolbars that are not found are skipped.
void Layout(bool visible) {
  MainForm* f = MainFormRef;
  if (!f) return;
  // A menu is hidden in the menu bar through its action; setVisible on the QMenu itself would act
  // on the popup.
  for (const char* name : {"mnufile", "mnudraw", "mnutools", "mnuinter", "mnuedit", "mnumap", "mnuTracking",
                           "mnutoolbars"})
    if (QMenu* m = f->MenuOf(QString::fromLatin1(name))) m->menuAction()->setVisible(!visible);
  if (QAction* a = f->Menu(QStringLiteral("lupa"))) a->setVisible(!visible);
  if (QMenu* m = f->MenuOf(QStringLiteral("mnunavtools"))) {
    m->menuAction()->setVisible(visible);
    m->menuAction()->setEnabled(visible);
  }
  if (QAction* a = f->Menu(QStringLiteral("navzoom"))) a->setVisible(visible);
  // A missing action counts as unticked, which leaves its toolbar hidden.
  auto checked = [f](const char* name) {
    QAction* a = f->Menu(QString::fromLatin1(name));
    return a && a->isChecked();
  };
  if (visible) {
    // The casts give the elements one common type, which a braced list in a range loop needs.
    for (QToolBar* t : {static_cast<QToolBar*>(f->Toolbar1), static_cast<QToolBar*>(f->Toolbar2),
                        static_cast<QToolBar*>(f->Toolbar3), static_cast<QToolBar*>(f->Toolbar4)})
      if (t) t->setVisible(false);
    for (QToolBar* t : {static_cast<QToolBar*>(f->Toolbar4), static_cast<QToolBar*>(f->Toolbar2),
                        static_cast<QToolBar*>(f->Toolbar1)})
      if (t) t->setEnabled(false);
    for (const char* name : {"mnuview", "mnuhelp"})
      if (QMenu* m = f->MenuOf(QString::fromLatin1(name))) m->menuAction()->setEnabled(true);
  } else {
    Long_Operation().Enable(true);
    for (QToolBar* t : {static_cast<QToolBar*>(f->Toolbar1), static_cast<QToolBar*>(f->Toolbar2),
                        static_cast<QToolBar*>(f->Toolbar3), static_cast<QToolBar*>(f->Toolbar4)})
      if (t) t->setEnabled(true);
    // Visibility comes back from the ticks in the menu, not from a saved copy, so the navigation
    // layout must leave those ticks alone. The numbers are offset by one: Toolbar1 follows
    // vtoolbar, Toolbar2 follows vtoolbar1, and so on to Toolbar4 with vtoolbar3.
    if (f->Toolbar3) f->Toolbar3->setVisible(checked("vtoolbar2"));
    if (f->Toolbar1) f->Toolbar1->setVisible(checked("vtoolbar"));
    if (f->Toolbar2) f->Toolbar2->setVisible(checked("vtoolbar1"));
    if (f->Toolbar4) f->Toolbar4->setVisible(checked("vtoolbar3"));
  }
}

class ProgramNavigationWindow final : public NavigationWindow {
 public:
  bool Status_Bar_Visible() override {
    return MainFormRef && MainFormRef->StatusBar1 && MainFormRef->StatusBar1->isVisible();
  }
  // Converts pixels to degrees of latitude at the present zoom: a bar of 20 pixels on a map 500
  // pixels high showing latitudes 10 to 15 gives 20 * 5 / 500 = 0.2. A map without height gives 0
  // and avoids a division by zero.
  double Status_Bar_Height_Degrees() override {
    if (!MainFormRef || !MainFormRef->Map || MainFormRef->Map->height() <= 0) return 0.0;
    return double(MainFormRef->StatusBar1->height()) * std::fabs(ViewLatMax - ViewLatMin) / MainFormRef->Map->height();
  }
  void Set_Timer(bool on) override {
    if (!MainFormRef) return;
    if (on)
      MainFormRef->Timer1.start();
    else
      MainFormRef->Timer1.stop();
  }
  void Set_Timer_Interval(int ms) override {
    // An interval of 0 makes a QTimer fire on every pass of the event loop, so 0 and negative
    // values become 1 ms.
    if (MainFormRef) MainFormRef->Timer1.setInterval(std::max(ms, 1));
  }
  void Set_Navigation_Layout(bool visible) override { Layout(visible); }
  // If the windows were not arranged, the map is redrawn in full; if they were, the main window is
  // maximized again, since Place_Main_Window had taken it out of that state.
  void After_Stop() override {
    if (!NavArrangeWindows) render::Map_View().Redraw(render::RedrawKind::Full);
    if (NavArrangeWindows && MainFormRef) MainFormRef->showMaximized();
    // Lets the pending resize and paint events run before returning. Other handlers can run here
    // as well, so the caller must not count on program state staying unchanged across this call.
    QCoreApplication::processEvents();
  }
  // The navigation windows are arranged on the screen that shows the main window.
  QRect Screen() override {
    const QScreen* s = MainFormRef && MainFormRef->screen() ? MainFormRef->screen() : QGuiApplication::primaryScreen();
    // An empty rectangle means that no screen is present.
    return s ? s->geometry() : QRect();
  }
  void Place_Main_Window(const QRect& r) override {
    if (!MainFormRef) return;
    // The window leaves the maximized state first, as geometry set on a maximized window may not
    // hold.
    MainFormRef->showNormal();
    MainFormRef->setGeometry(r);
  }
  void Earth_View() override { mnugoogle_Click(); }
};

class ProgramNavigationPort final : public NavigationPort {
 public:
  bool Port_Open() override { return Port() && Port()->isOpen(); }
  void Close_Port() override {
    if (Port() && Port()->isOpen()) Port()->Set_Port_Open(false);
  }
  // Also asks for the port to be opened when it was closed on entry, so this is not only a reset
  // of an open port.
  void Reopen_Port() override {
    if (!Port()) return;
    Port()->Set_Port_Open(false);
    Port()->Set_Port_Open(true);
  }
  // Bytes for a closed port are dropped without a message. The wait blocks the calling thread for
  // up to 2000 ms, so the window can stand still that long if the device is slow to take the data.
  void Write_Port(const QByteArray& bytes) override {
    if (!Port() || !Port()->isOpen()) return;
    Port()->Output(bytes);
    Port()->waitForBytesWritten(2000);  // on the wire before any wait is timed
    Port()->flush();
  }
  void Clear_Port_Output() override {
    if (Port()) Port()->Clear_Output();
  }
};

class ProgramNavigationMap final : public NavigationMap {
 public:
  void Zoom_In() override { ZoomIn(); }
  void Zoom_Out() override { ZoomOut(); }
  void Auto_Load() override { AutoLoad(); }
  void Clear_Drawing_Tool() override {
    ToolPointCount = 0;
    Mouse_Caneta_AbortDraw();
  }
  void Mark_Waypoint() override { CreateWpt(); }
  void Open_Internet_Map(double lat, double lon) override { ::Open_Internet_Map(lat, lon); }
  void Set_Live_Marker_Visible(bool visible) override { ::Set_Live_Marker_Visible(visible); }
  void Place_Live_Marker(double lat, double lon, int picture) override { ::Place_Live_Marker(lat, lon, picture); }
  void Draw_Trail_Segment(double lat1, double lon1, double lat2, double lon2, std::int32_t colour) override {
    ::Draw_Trail_Segment(lat1, lon1, lat2, lon2, colour);
  }
};

// Allows one remote console at a time. The window is deleted when it closes, and the QPointer then
// turns null by itself, which lets a later request make a new one.
class ProgramNavigationTracker final : public NavigationTracker {
 public:
  void Show_Remote_Console() override {
    // A repeated request leaves the open console as it is, without raising it.
    if (remote_) return;
    remote_ = new tracker_console(MainFormRef);
    remote_->setAttribute(Qt::WA_DeleteOnClose);
    remote_->show();
  }
  void Close_Remote_Console() override {
    if (remote_) remote_->close();
  }
  // Returns the height the window really took. Qt keeps a widget within its size limits, so asking
  // for 100 with a minimum of 150 gives 150, and the caller can place the next window by the
  // result.
  int Show_Remote_Console_At(const QRect& r) override {
    Show_Remote_Console();
    if (!remote_) return r.height();
    remote_->setGeometry(r);
    return remote_->height();
  }
  bool Tracker_Console_Open() override { return ConsoleOpen != 0; }
  void Deactivate_Server_Following() override {
    if (TrackerServerCore* core = Running_Tracker_Server()) core->Deactivate_RTN_Mode();
  }
  void Send_Get_Position() override { Send_Get_Position_AT_Command(); }
  void Send_Realtime_Ack(std::uint8_t data) override { Send_Realtime_Ack_Packet(0, data); }
  void Send_Disconnect() override { Send_Disconnect_Packet(0); }

 private:
  QPointer<tracker_console> remote_;
};

class ProgramNavigationProfile final : public NavigationProfile {
 public:
  void Append(double distance, float altitude, std::int32_t colour) override {
    // The distance is narrowed to float, which keeps about seven significant digits: near 12345
    // neighbouring values lie about 0.001 apart.
    Acrescenta_Ponto(float(distance), altitude, colour);
  }
  void Clear() override { Zera_Matriz(); }
};

class ProgramRemoteConsoleLink final : public RemoteConsoleLink {
 public:
  // Gives the socket of the first vehicle marked as following, in the server's order, even if
  // several are marked. With no server running, or none marked, the result is 0.
  std::int16_t Vehicle_Socket() override {
    if (TrackerServerCore* core = Running_Tracker_Server())
      for (const VehicleSlot& v : core->Vehicles())
        if (v.following) return static_cast<std::int16_t>(v.socket);
    return 0;
  }
};

}  // namespace

// Like the accessors below, it returns a static object made on the first call, so the address that
// is installed stays valid until the program ends.
RemoteConsoleLink& Program_Remote_Console_Link() {
  static ProgramRemoteConsoleLink link;
  return link;
}

NavigationWindow& Program_Navigation_Window() {
  static ProgramNavigationWindow window;
  return window;
}

NavigationPort& Program_Navigation_Port() {
  static ProgramNavigationPort port;
  return port;
}

NavigationMap& Program_Navigation_Map() {
  static ProgramNavigationMap map;
  return map;
}

// Callers must share this one object: its console pointer is what prevents a second remote console
// window.
NavigationTracker& Program_Navigation_Tracker() {
  static ProgramNavigationTracker tracker;
  return tracker;
}

NavigationProfile& Program_Navigation_Profile() {
  static ProgramNavigationProfile profile;
  return profile;
}
