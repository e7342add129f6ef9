/*
 * Fills the tables of callbacks through which navigation reaches the main window, the map surface,
 * the serial and USB links and the console windows. Install_Navigation runs Install_Hooks first,
 * then adds the console and remote console entries to the same Nav_Hooks object and fills
 * Console_Actions beside it. The callbacks look up MainFormRef, Console_Window or a guarded
 * pointer when they are called, so windows may come and go after the installation. The ship is a
 * label laid over the map, which lets it move without a redraw of the map.
 */
#include "navigation/install.h"

#include <QApplication>
#include <QCoreApplication>
#include <QScreen>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPolygonF>
#include <QStatusBar>
#include <QThread>
#include <cmath>
#include <cstring>

#include "core/windows.h"
#include "core/extents.h"
#include "core/library.h"
#include "files/save_dispatch.h"
#include "formats/exchange/kml_file.h"
#include "images/catalog.h"
#include "images/webmap.h"
#include "mainwindow/mainform.h"
#include "mainwindow/screen.h"
#include "mainwindow/seams.h"
#include "core/map_tools_state.h"
#include "maptools/window.h"
#include "maptools/zoom.h"
#include "navigation/InterfaceNmea.h"
#include "navigation/navigation_settings.h"
#include "navigation/painel.h"
#include "core/live_state.h"
#include "navigation/live_trail.h"
#include "navigation/nav_hooks.h"
#include "navigation/navigation.h"
#include "navigation/nmea_parser.h"
#include "navigation/pvt.h"
#include "receivers/InterfaceGarmin.h"
#include "receivers/garmin_device.h"
#include "receivers/garmin_link.h"
#include "receivers/garmin_usb.h"
#include "receivers/serial_link.h"
#include "render/main_window_link.h"
#include "render/render_state.h"
#include "render/surface.h"
#include "core/variables.h"
#include "settings/options_hooks.h"
#include "tracker/protocol/link.h"
#include "tracker/protocol/messages.h"
#include "tracker/transfers/receive_handler.h"
#include "tracker/transfers/remote_console.h"
#include "vectormaps/projects.h"
#include "platform/app/single_window.h"

namespace {

MSComm* Port() { return MainFormRef ? MainFormRef->MSComm1 : nullptr; }

// The ship picture: an arrow for each of the 16 sectors (1 west, 5 north, 9 east, 13 south).
QPixmap Ship_Picture(int picture) {
  // The double modulo keeps the sector in 1..16 for zero and negative numbers too: 21 gives 20 %
  // 16 + 1 = 5, and 0 gives (-1 + 16) % 16 + 1 = 16. A ship type added as a multiple of 16 drops
  // out here.
  const int sector = ((picture - 1) % 16 + 16) % 16 + 1;
  // Sector 9 gives (9 - 5) * 22.5 = 90 degrees, east; sector 1 gives -90, west.
  const double angle = (sector - 5) * 22.5;  // clockwise from north
  QPixmap pm(24, 24);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // The origin moves to the middle of the picture before the turn, so the arrow spins about its
  // centre, the point that placeShip puts on the position.
  p.translate(12, 12);
  p.rotate(angle);
  const QPolygonF arrow{{0, -10}, {7, 9}, {0, 4}, {-7, 9}};
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(QColor(220, 30, 30));
  p.drawPolygon(arrow);
  return pm;
}

// Hands out a reference, so that Ship_Label can set the pointer as well as read it.
QLabel*& Ship() {
  static QLabel* label = nullptr;
  return label;
}

// Makes the label on first use as a hidden child of the map. The result is null without a main
// window or map, so callers test it.
QLabel* Ship_Label() {
  if (!MainFormRef || !MainFormRef->Map) return nullptr;
  if (!Ship() || Ship()->parent() != MainFormRef->Map) {
    Ship() = new QLabel(MainFormRef->Map);
    Ship()->setObjectName(QStringLiteral("Image1"));
    // Clicks and drags pass through the marker to the map beneath it.
    Ship()->setAttribute(Qt::WA_TransparentForMouseEvents);
    Ship()->resize(24, 24);
    Ship()->hide();
  }
  return Ship();
}

// Switches the main window between the navigation layout (true) and the normal one (false). No
// toolbar state is stored on the way in: the way out reads the check marks of the menu entries and
// shows the bars they ask for.
void Layout(bool visible) {
  MainForm* f = MainFormRef;
  if (!f) return;
  for (const char* name : {"mnufile", "mnudraw", "mnutools", "mnuinter", "mnuedit", "mnumap", "mnuTracking",
                           "mnutoolbars"})
    if (QMenu* m = f->MenuOf(QString::fromLatin1(name))) m->menuAction()->setVisible(!visible);
  if (QAction* a = f->Menu(QStringLiteral("lupa"))) a->setVisible(!visible);
  if (QMenu* m = f->MenuOf(QStringLiteral("mnunavtools"))) {
    m->menuAction()->setVisible(visible);
    m->menuAction()->setEnabled(visible);
  }
  if (QAction* a = f->Menu(QStringLiteral("navzoom"))) a->setVisible(visible);
  // A menu entry that does not exist counts as unchecked, so its toolbar stays hidden.
  auto checked = [f](const char* name) {
    QAction* a = f->Menu(QString::fromLatin1(name));
    return a && a->isChecked();
  };
  if (visible) {
    for (QToolBar* t : {static_cast<QToolBar*>(f->Toolbar1), static_cast<QToolBar*>(f->Toolbar2),
                        static_cast<QToolBar*>(f->Toolbar3), static_cast<QToolBar*>(f->Toolbar4)})
      if (t) t->setVisible(false);
    for (QToolBar* t : {static_cast<QToolBar*>(f->Toolbar4), static_cast<QToolBar*>(f->Toolbar2),
                        static_cast<QToolBar*>(f->Toolbar1)})
      if (t) t->setEnabled(false);
    for (const char* name : {"mnuview", "mnuhelp"})
      if (QMenu* m = f->MenuOf(QString::fromLatin1(name))) m->menuAction()->setEnabled(true);
  } else {
    Enable_Main_Window(true);
    for (QToolBar* t : {static_cast<QToolBar*>(f->Toolbar1), static_cast<QToolBar*>(f->Toolbar2),
                        static_cast<QToolBar*>(f->Toolbar3), static_cast<QToolBar*>(f->Toolbar4)})
      if (t) t->setEnabled(true);
    // The entry names run one behind the bars: vtoolbar belongs to Toolbar1, vtoolbar1 to
    // Toolbar2, vtoolbar2 to Toolbar3 and vtoolbar3 to Toolbar4.
    if (f->Toolbar3) f->Toolbar3->setVisible(checked("vtoolbar2"));
    if (f->Toolbar1) f->Toolbar1->setVisible(checked("vtoolbar"));
    if (f->Toolbar2) f->Toolbar2->setVisible(checked("vtoolbar1"));
    if (f->Toolbar4) f->Toolbar4->setVisible(checked("vtoolbar3"));
  }
}

// With events, timers and input handlers run inside the call, and a slow handler can stretch the
// wait. Without them the interface thread sleeps in steps of 10 ms and dispatches nothing. Zero or
// negative seconds return at once.
void Wait_Seconds(double seconds, bool events) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < seconds * 1000) {
    if (events)
      QCoreApplication::processEvents();
    else
      QThread::msleep(10);
  }
}

void Install_Hooks() {
  NavHooks& h = Nav_Hooks();
  h.fullRedraw = [] {
    if (MainFormRef && MainFormRef->Map) MainFormRef->Map->clearSurface();
    Services().draw(0);
  };
  h.mapButtonDown = [] { return MouseIsDown != 0; };
  h.isMinimized = [] { return MainFormRef && MainFormRef->isMinimized(); };
  h.statusBarVisible = [] { return MainFormRef && MainFormRef->StatusBar1 && MainFormRef->StatusBar1->isVisible(); };
  // Turns the bar's pixels into degrees of latitude: a bar of 20 pixels on a map 400 pixels high
  // that spans 2 degrees gives 20 * 2 / 400 = 0.1. The height test keeps the division from zero.
  h.statusBarHeightDegrees = [] {
    if (!MainFormRef || !MainFormRef->Map || MainFormRef->Map->height() <= 0) return 0.0;
    return double(MainFormRef->StatusBar1->height()) * std::fabs(ViewLatMax - ViewLatMin) / MainFormRef->Map->height();
  };
  h.setTimer = [](bool on) {
    if (!MainFormRef) return;
    if (on)
      MainFormRef->Timer1.start();
    else
      MainFormRef->Timer1.stop();
  };
  // A Qt timer with interval 0 fires on every pass of the event loop, so the interval is held at 1
  // ms or more.
  h.setTimerInterval = [](int ms) {
    if (MainFormRef) MainFormRef->Timer1.setInterval(std::max(ms, 1));
  };
  h.setNavigationLayout = Layout;
  h.setShipVisible = [](bool visible) {
    if (QLabel* l = Ship_Label()) l->setVisible(visible);
  };
  // The redraw hides the marker; the next tick places and shows it again.
  render::Hooks().setLiveMarkerVisible = h.setShipVisible;
  // Centres the label on the position: pixel (200, 100) puts the corner of the 24-pixel label at
  // (188, 88). Whether it shows is left to setShipVisible.
  h.placeShip = [](double lat, double lon, int picture) {
    QLabel* l = Ship_Label();
    if (!l || !render::MapSurface) return;
    l->setPixmap(Ship_Picture(picture));
    const int x = int(std::lround(render::MapSurface->toPixelX(lon))), y = int(std::lround(render::MapSurface->toPixelY(lat)));
    l->move(x - l->width() / 2, y - l->height() / 2);
    l->raise();
  };
  // Paints one line straight onto the map surface; refresh and update bring it to the screen
  // without a full redraw.
  h.drawTrailSegment = [](double lat1, double lon1, double lat2, double lon2, std::int32_t colour) {
    if (!render::MapSurface) return;
    render::MapSurface->setPen({render::PS_SOLID, 2, render::COLORREF(colour)});
    render::MapSurface->line(int(std::lround(render::MapSurface->toPixelX(lon1))), int(std::lround(render::MapSurface->toPixelY(lat1))),
                     int(std::lround(render::MapSurface->toPixelX(lon2))), int(std::lround(render::MapSurface->toPixelY(lat2))));
    render::MapSurface->refresh();
    if (MainFormRef && MainFormRef->Map) MainFormRef->Map->update();
  };
  h.zoomIn = [] { ZoomIn(); };
  h.autoLoad = [] { AutoLoad(); };
  h.loadSystemVars = [](std::int16_t index, std::int32_t value) { Services().loadSystemVars(index, value); };
  h.clearDrawingTool = [] {
    ToolPointCount = 0;
    Services().abortDrawingTool();
  };
  // NavArrangeWindows picks one of the two branches. Events run afterwards so that the resize and
  // paint work is handled before Stop_Navigation goes on.
  h.afterStop = [] {
    if (!NavArrangeWindows && MainFormRef) MainFormRef->Descongela();
    if (NavArrangeWindows && MainFormRef) MainFormRef->showMaximized();
    QCoreApplication::processEvents();
  };
  h.saveDataFile = [] { return Save_Data_File(false); };
  h.writeRealtimeKml = [](const QString& path, double lon, double lat, float alt) {
    Write_Realtime_KML(path, lon, lat, alt, false, nullptr, StreetName, StreetDetail);
  };
  h.sendRealtimeAck = [](std::uint8_t) { Send_Realtime_Ack_Packet(0); };
  h.sendDisconnect = [] { Send_Disconnect_Packet(0); };
  h.sendGetPosition = [] { Send_Get_Position_AT_Command(); };
  h.sendGarminStop = [](std::uint8_t) {
    // The length is given because the second byte is zero, where a plain C string would end.
    QByteArray data("\x32\x00", 2);  // Stop PVT Data
    std::uint8_t id = PvtCommandPacketId;
    if (SerialReceiveMode == 6) {
      Reopen_USB_Device(false);
      if (UsbDevices[std::min<size_t>(UsbDeviceIndex, 3)].Handle > 0) Send_USB_Packet(20, id, data, 2);
      Close_USB_Devices();
    } else if (MSComm* p = Port(); p && p->isOpen()) {
      // Waiting bytes are dropped first, so the command does not queue behind them. The abort flag
      // makes a navigation tick return at its start, which keeps ticks off the link while the
      // packet goes out.
      p->Clear_Output();
      p->Clear_Input();
      LinkAbortRequested = -1;
      Send_Garmin_Packet(id, data);
    }
  };
  h.usbDeviceOpen = [] {
    // The index is capped at 3, so a larger one reads slot 3. Handles 0 and -1 both count as not
    // open.
    const auto& r = UsbDevices[std::min<size_t>(UsbDeviceIndex, 3)];
    return r.Handle != 0 && r.Handle != -1;
  };
  // Returns false for no packet and for an empty one alike. The id is the low byte of the packet
  // number (0x0133 gives 0x33), and bytes beyond the reported size are cut off so that they are
  // not taken for data.
  h.readUsbPacket = [](std::uint8_t& id, QByteArray& data) {
    std::uint8_t type = 0;
    std::int16_t pid = 0;
    std::int32_t size = 0;
    if (!Receive_USB_Packet_Async(type, pid, size, data) || size <= 0) return false;
    id = std::uint8_t(pid & 0xFF);
    if (data.size() > size) data.truncate(size);
    return true;
  };
  h.fixTypeMarker = [] { return char(UsbDevices[std::min<size_t>(UsbDeviceIndex, 3)].PvtFixOffset); };
  h.portOpen = [] { return Port() && Port()->isOpen(); };
  h.closePort = [] {
    if (Port() && Port()->isOpen()) Port()->Set_Port_Open(false);
  };
  h.reopenPort = [] {
    if (!Port()) return;
    Port()->Set_Port_Open(false);
    Port()->Set_Port_Open(true);
  };
  h.writePort = [](const QByteArray& bytes) {
    if (!Port() || !Port()->isOpen()) return;
    Port()->Output(bytes);
    Port()->waitForBytesWritten(2000);  // on the wire before any wait is timed
    Port()->flush();
  };
  h.clearPortOutput = [] {
    if (Port()) Port()->Clear_Output();
  };
  h.wait = Wait_Seconds;
}

}  // namespace

void Show_InterfaceNmea() {
  // The guarded pointer turns null when Qt destroys the window, so a later call does not reach a
  // dead one.
  static QPointer<InterfaceNmea> window;
  Show_Single_Window(window, MainFormRef);
}

// The modeless form shares one window between calls. Any other mode runs a fresh dialog on the
// stack and returns only after it is closed.
void Show_navigation(Show mode) {
  static QPointer<navigation> window;
  if (mode == Show::Modeless) {
    Show_Single_Window(window, MainFormRef);
    return;
  }
  navigation w(MainFormRef);
  w.exec();
}

// utcNow is not set here, so Nav_Utc_Now reads the system clock unless the hook is filled
// elsewhere.
void Install_Navigation() {
  Install_Hooks();
  Options_Hooks().openNavigationSettings = [](QWidget* owner) {
    navigation w(owner);
    w.exec();
  };
  // Lets other code restart the silence count that Take_Fix uses to reopen the port or to poll
  // again.
  Reset_Poll_Silence() = [] { TicksWithoutData = 0; };
  NavHooks& h = Nav_Hooks();
  h.showConsole = [] {
    // An open console is kept. A new one deletes itself on closing, so a pointer to it must not be
    // held across a close.
    if (Console_Window()) return;
    auto* w = new painel(MainFormRef);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
  };
  h.closeConsole = [] {
    if (painel* w = Console_Window()) {
      // close() delivers the close event before it returns, so the flag has to be set first to be
      // seen there.
      w->stopping = true;
      w->close();
    }
  };
  h.updateDashboard = [] {
    if (painel* w = Console_Window()) w->Update_Dashboard();
  };
  h.setConsoleStatus = [](const QString& t) {
    if (painel* w = Console_Window()) w->Label1[5]->setText(t);
  };
  h.setConsoleCaption = [](const QString& t) {
    if (painel* w = Console_Window()) w->setWindowTitle(t);
  };
  h.setAccuracyCaption = [](const QString& t) {
    if (painel* w = Console_Window()) w->Label2[4]->setText(t);
  };
  h.satelliteBars = [] {
    if (painel* w = Console_Window()) w->Satellite_Bars();
  };
  ConsoleActions& c = Console_Actions();
  c.markWaypoint = [] { CreateWpt(); };
  c.zoomIn = [] { ZoomIn(); };
  c.zoomOut = [] { ZoomOut(); };
  c.refresh = [] { maptools::Refresh_Map(); };
  c.thaw = [] {
    if (MainFormRef) MainFormRef->Descongela();
  };
  c.fitView = [] { Fit_View_To_Data(); };
  c.showProfile = [] { Show_Form(Form::profile, Show::Modeless); };
  c.centreProfile = [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("profile") && w->isVisible()) {
        // The screen's centre less the window's own centre gives the top left corner: (960, 540)
        // less (200, 150) moves it to (760, 390).
        if (QScreen* s = w->screen()) w->move(s->geometry().center() - w->rect().center());
        w->raise();
      }
  };
  c.checkMoveModeMenu = [](bool on) { maptools::Check_Menu("navmode", on); };
  c.checkAbortMenu = [](bool on) { maptools::Check_Menu("navabort", on); };
  c.selectMap = [] { Show_ConfProject(); };
  c.gprsConsole = [] { Services().command(QStringLiteral("mnu_gprsconsole")); };
  c.earthView = [] { Services().command(QStringLiteral("mnugoogle")); };
  c.chooseInternetMap = [] { Show_ConfInternet(); };
  c.placeMainWindow = [](const QRect& r) {
    if (!MainFormRef) return;
    MainFormRef->showNormal();
    MainFormRef->setGeometry(r);
  };
  // Returns the height the window really took, which its minimum size can make larger than asked.
  // When no profile window is found the asked height comes back.
  c.showProfileAt = [](const QRect& r) {
    Show_Form(Form::profile, Show::Modeless);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("profile") && w->isVisible()) {
        w->setGeometry(r);
        return w->height();
      }
    return r.height();
  };
  Remote_Console_Link().trackerModel = [] { return std::uint8_t(LiveTrackerModel); };
  Remote_Console_Link().stopNavigation = [] { Stop_Navigation(); };
  // sendEvent delivers at once and does not take ownership, so the event stays with the caller.
  Remote_Console_Link().consoleKey = [](QKeyEvent* e) {
    if (painel* w = Console_Window()) QCoreApplication::sendEvent(w, e);
  };
  // The callbacks below reach this static without capturing it. The window deletes itself after
  // closing, the pointer then turns null, and the next call makes a new window.
  static QPointer<tracker_console> remote;
  Nav_Hooks().showRemoteConsole = [] {
    if (remote) return;
    remote = new tracker_console(MainFormRef);
    remote->setAttribute(Qt::WA_DeleteOnClose);
    remote->show();
  };
  Nav_Hooks().closeRemoteConsole = [] {
    if (remote) remote->close();
  };
  // Opens the window through the hook, so a replaced hook is honoured; if no window results, the
  // asked height is returned.
  Console_Actions().showRemoteConsoleAt = [](const QRect& r) {
    if (Nav_Hooks().showRemoteConsole) Nav_Hooks().showRemoteConsole();
    if (!remote) return r.height();
    remote->setGeometry(r);
    return remote->height();
  };
}
