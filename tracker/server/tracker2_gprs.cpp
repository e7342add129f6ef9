/*
 * Runs the tracker server behind a dialog and, in a second dialog, gives a unit with an unknown
 * serial a vehicle of the register. The core reports through the callbacks built in windowHost,
 * which find the dialog through the pointer in Window(). List changes are not painted as they
 * come: the core marks rows and pending units, Schedule_Refresh queues one Refresh for a burst of
 * them, and Refresh takes the marks and updates what they name. A one-second timer drives the
 * core's tick and ends in a Refresh too. Hiding the dialog leaves the server running; closing it
 * stops the server.
 */
#include "tracker/server/tracker2_gprs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/data.h"
#include "core/extents.h"
#include "lang/messages.h"
#include "lang/own_texts.h"
#include "navigation/live_trail.h"
#include "platform/app/dialogs.h"
#include "core/live_state.h"
#include "core/map_tools_state.h"
#include "core/program_state.h"
#include "images/webmap.h"
#include "navigation/navigation.h"
#include "tracker/fmi/tracker2_fmi.h"
#include "tracker/protocol/records.h"
#include "tracker/transfers/receive_handler.h"
#include "platform/app/resource_picture.h"
#include "render/layers.h"
#include "render/map_view.h"
#include "render/render_state.h"
#include "core/variables.h"
#include "core/main_window.h"
#include "core/dialog_slots.h"
#include "tracker/console/console_state.h"
#include "tracker/console/tracker2.h"
#include "tracker/protocol/messages.h"
#include "tracker/transfers/remote_console.h"
#include "tracker/transfers/transfer_state.h"
#include "tracker/protocol/status.h"
#include "tracker/server/server_address.h"

namespace {

// Returned by reference so the constructor can set it and the destructor can clear it. The
// QPointer also turns null by itself when the dialog is deleted, but only late, in the base class
// destructor.
QPointer<tracker2_gprs>& Window() {
  static QPointer<tracker2_gprs> window;
  return window;
}

QString ui(int number, const char* english) {
  const QString t = Tracker_UIText(number);
  return t.isEmpty() ? QString::fromUtf8(english) : t;
}

// Must stay in ascending order, because fillRates rounds down by taking the last match. That loop
// runs to a fixed 14, so a longer or shorter list needs the count changed there.
const int kRates[] = {1, 2, 3, 4, 5, 10, 15, 20, 30, 45, 60, 90, 120, 180};

// A setting outside 1 to 180 is replaced by the fallback in the setting itself, through the
// reference. The box then shows the highest rate that is not above the setting: 25 selects the
// entry for 20 s at index 7, while the setting stays 25 until the user picks an entry.
void fillRates(QComboBox* box, std::int16_t& setting, std::int16_t fallback) {
  if (setting < 1 || setting > 180) setting = fallback;
  int chosen = 0;
  for (int i = 0; i < 14; ++i) {
    box->addItem(QString::number(kRates[i]) + " s", kRates[i]);
    if (kRates[i] <= setting) chosen = i;
  }
  box->setCurrentIndex(chosen);
}

// A drag or a drawing gesture holds the map: a button is down, something is dragged, or the
// chosen tool has points that are not committed yet.
bool mapGesture() { return MouseIsDown != 0 || DragState != DragKind::None || (ToolArmed != 0 && ToolPointCount > 0); }

// The callbacks capture nothing and look up the window, the terminal and the core at each call, so
// none of them keeps a pointer to a dialog that has been deleted.
ServerHost windowHost() {
  ServerHost h;
  h.mapBusy = [] { return DrawingInProgress != 0 || mapGesture(); };
  h.tipShown = [] {
    // No map view may be installed yet; that counts as no tip shown.
    render::MapView* view = render::Installed_Map_View();
    return view && view->Tip_Shown();
  };
  h.redraw = [] {
    render::Map_View().Redraw(render::RedrawKind::Full);
    if (WebMapOpen) GoogleMap_Reload();
  };
  h.fitAndRedraw = [] {
    Fit_View_To_Data();
    render::Map_View().Redraw(render::RedrawKind::Full);
  };
  h.changed = [] {
    // Before the constructor has set Window() this does nothing. The marks wait in the core, and
    // the Refresh at the end of the constructor takes them.
    if (Window()) Window()->Schedule_Refresh();
  };
  h.startNavigation = [] { Start_Laid_Out_Navigation(); };
  h.stopNavigation = [] { Stop_Navigation(); };
  // The followed vehicle's reports are the live fix.
  h.liveFix = [](double lat, double lon, float speed, float altitude, std::int32_t time, std::uint8_t id,
                 const QByteArray& data, std::int16_t status) {
    LiveFixLat = lat;
    LiveFixLon = lon;
    LiveSpeed = speed;
    LiveAltitude = altitude;
    // Starts from the present readings, is changed by the decoders and goes back in
    // Take_Live_Readings, so a reading that this report does not carry keeps its last value.
    TrackerReadings r = Live_Readings();
    if (id == 90)
      Decode_GSM_Network_Info(data, r);
    else
      Decode_Report_Status_Bytes(id, data, r);
    Apply_Report_Status_Bits(status, r);
    Take_Live_Readings(r);
    LiveFixNew = -1;
    LiveFixTime = time;
  };
  h.frameTaken = [](SessionId id, std::uint8_t msg, int size) {
    // Frames that arrive while the window is hidden do not reach Log_Frame, so they do not raise
    // the number that starts each log line either.
    if (Window() && Window()->isVisible()) Window()->Log_Frame(id, msg, size);
  };

  // A fleet-management packet opens the terminal; navigator descriptions count only while it is open.
  h.fleetPacket = [](const QByteArray& data, SessionId id, std::uint32_t serial) {
    tracker2_fmi* t = Fmi_Terminal();
    if (!t) t = Open_Fmi_Window(Window());
    t->FMI_Parse_Packet(data, id, serial);
  };
  h.navigatorInfo = [](const QByteArray& data, SessionId, std::uint32_t serial, std::int16_t key) {
    tracker2_fmi* t = Fmi_Terminal();
    TrackerServerCore* core = Running_Tracker_Server();
    // The call brings only the key; name and icon come from the vehicle's slot, which may be gone
    // if the table was rebuilt without it.
    const VehicleSlot* v = core ? core->Vehicle(key) : nullptr;
    if (t && v) t->FMI_Register_PND_Info(data, serial, v->name, key, v->icon);
  };
  h.portTestAnswer = [](SessionId, const QByteArray& data) {
    if (Window()) Window()->takePortTestAnswer(data);
  };
  h.identified = [](SessionId id, std::int16_t) {
    if (FmiTerminalOpen) Send_PND_Info_Request_Packet(id);
  };
  return h;
}

}  // namespace

tracker2_gprs* Tracker_Server_Window() { return Window(); }

// The order at the end matters. The widgets are built before the server, since Refresh and
// Log_Frame write to them, and the timer starts only when the server listens. When listening fails
// the window still opens, with a stopped server and the port it tried in the status bar.
tracker2_gprs::tracker2_gprs(QWidget* owner, PortMapperMaker makeMapper)
    : QDialog(owner), makeMapper_(std::move(makeMapper)) {
  setWindowTitle(ui(1012, "Web Telemetry"));
  // An accepted close deletes the dialog, and the destructor clears up after it. Command2
  // therefore calls hide, which keeps dialog and server alive, and Command6 calls close.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* top = new QVBoxLayout(this);
  ListView1 = new QTreeWidget(this);
  ListView1->setRootIsDecorated(false);
  ListView1->setHeaderLabels({ui(756, "Name"), ui(1092, "Model"), ui(1014, "Serial Number"), ui(1192, "IP"),
                              ui(1193, "Port")});
  top->addWidget(ListView1, 1);
  txtReceber = new QPlainTextEdit(this);
  txtReceber->setReadOnly(true);
  txtReceber->setStyleSheet(QStringLiteral("background: black; color: #00FF00"));
  txtReceber->setMaximumHeight(120);
  txtReceber->hide();
  top->addWidget(txtReceber);
  // Units with unknown serial numbers wait here; the others keep reporting meanwhile.
  PendingLabel = new QLabel(Own_Text(OwnText::UnknownUnits), this);
  top->addWidget(PendingLabel);
  PendingList = new QListWidget(this);
  PendingList->setMaximumHeight(90);
  top->addWidget(PendingList);
  auto* row = new QHBoxLayout;
  BindButton = new QPushButton(Own_Text(OwnText::RegisterUnit), this);
  DismissButton = new QPushButton(Own_Text(OwnText::DismissUnit), this);
  Command5 = new QPushButton(ui(171, "Tools"), this);
  Command7 = new QPushButton(QStringLiteral("RTN"), this);
  Command7->setToolTip(ui(654, "Real-Time Navigation"));
  Command14 = new QPushButton(ui(1319, "Disconnect"), this);
  Command3 = new QPushButton(QStringLiteral("Garmin"), this);
  Command3->setToolTip(ui(1375, "Terminal"));
  Command11 = new QPushButton(this);
  Command11->setIcon(Resource_Picture(2062));
  Command11->setToolTip(ui(119, "Packages"));
  Command5->setIcon(Resource_Picture(2052));
  Command7->setIcon(Resource_Picture(2045));
  Command14->setIcon(Resource_Picture(2041));
  Command3->setIcon(Resource_Picture(2074));
  for (QPushButton* b : {BindButton, DismissButton, Command5, Command7, Command14, Command3, Command11}) row->addWidget(b);
  top->addLayout(row);
  auto* grid = new QGridLayout;
  Combo1 = new QComboBox(this);
  Combo1->setToolTip(ui(1225, "Broadcast Rate"));
  Combo2 = new QComboBox(this);
  Combo2->setToolTip(ui(1226, "Screen Refresh"));
  fillRates(Combo1, GprsBroadcastRate, 3);
  fillRates(Combo2, GprsScreenRefresh, 15);
  auto* send = new QPushButton(ui(1073, "Send"), this);
  auto* reset = new QPushButton(ui(384, "Reset"), this);
  Command2 = new QPushButton(Resource_Picture(2061), ui(1232, "Hide"), this);
  Command2->setToolTip(ui(1362, "Press ESC to hide"));
  Command6 = new QPushButton(Resource_Picture(2005), ui(616, "Close"), this);
  grid->addWidget(new QLabel(ui(1225, "Broadcast Rate"), this), 0, 0);
  grid->addWidget(Combo1, 0, 1);
  grid->addWidget(send, 0, 2);
  grid->addWidget(new QLabel(ui(1317, "Screen"), this), 1, 0);
  grid->addWidget(Combo2, 1, 1);
  grid->addWidget(reset, 1, 2);
  grid->addWidget(Command2, 0, 3);
  grid->addWidget(Command6, 1, 3);
  top->addLayout(grid);
  buildAddressRow(top);
  auto* options = new QHBoxLayout;
  Check2 = new QCheckBox(ui(1228, "Hide window when connected"), this);
  Check2->setChecked(GprsHideWindow != 0);
  Check4 = new QCheckBox(ui(1337, "Delete disconnected vehicles"), this);
  Check4->setChecked(GprsDeleteVehicles != 0);
  options->addWidget(Check2);
  options->addWidget(Check4);
  options->addStretch(1);
  top->addLayout(options);
  auto* bar = new QStatusBar(this);
  // The loop variable is a reference to the pointer, so this fills the StatusPanel array that
  // Refresh later writes by index, 0 to 3.
  for (QLabel*& panel : StatusPanel) {
    panel = new QLabel(this);
    // Keeps Qt from reading a text that looks like markup, such as an address from outside, as
    // rich text.
    panel->setTextFormat(Qt::PlainText);
    bar->addWidget(panel, 1);
  }
  top->addWidget(bar);
  resize(640, 420);

  // The activated signal comes only from a choice by the user, so showing a setting of 25 as 20 s
  // does not change it.
  connect(Combo1, &QComboBox::activated, this, [this] { GprsBroadcastRate = static_cast<std::int16_t>(Combo1->currentData().toInt()); });
  connect(Combo2, &QComboBox::activated, this, [this] { GprsScreenRefresh = static_cast<std::int16_t>(Combo2->currentData().toInt()); });
  connect(send, &QPushButton::clicked, this, [this] {
    for (const VehicleSlot& v : server_->Core().Vehicles())
      if (v.socket != 0) Send_Report_Interval_Packet(v.socket);
    // The connected vehicles have just been sent a packet, so the count towards the next
    // keep-alive starts again.
    server_->Core().KeepAliveTicks = 0;
  });
  connect(reset, &QPushButton::clicked, this, [this] {
    // Both pairs must be cleared: Refresh copies the core's counters over the global ones, so
    // clearing the globals alone would last only until the next refresh.
    server_->Core().BytesReceived = server_->Core().BytesSent = 0;
    GprsBytesReceived = GprsBytesSent = 0;
    Refresh();
  });
  // The settings hold -1 for on and 0 for off; code that reads them tests for non-zero.
  connect(Check2, &QCheckBox::toggled, this, [](bool on) { GprsHideWindow = on ? -1 : 0; });
  connect(Check4, &QCheckBox::toggled, this, [](bool on) { GprsDeleteVehicles = on ? -1 : 0; });
  connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { ListView1_DblClick(); });
  connect(Command2, &QPushButton::clicked, this, &QWidget::hide);
  connect(Command6, &QPushButton::clicked, this, &QWidget::close);
  connect(Command14, &QPushButton::clicked, this, [this] {
    if (const std::int16_t key = Selected_Vehicle()) server_->Core().Disconnect_Vehicle(key);
  });
  connect(Command3, &QPushButton::clicked, this, [this] { Open_Fmi_Window(this); });
  connect(Command7, &QPushButton::clicked, this, [this] {
    if (const std::int16_t key = Selected_Vehicle()) server_->Core().Follow_Vehicle(key);
  });
  connect(Command5, &QPushButton::clicked, this, [this] { Open_Tool_Window(); });
  connect(Command11, &QPushButton::clicked, this, [this] { txtReceber->setVisible(!txtReceber->isVisible()); });
  connect(BindButton, &QPushButton::clicked, this, [this] { bindPending(); });
  connect(DismissButton, &QPushButton::clicked, this, [this] {
    if (QListWidgetItem* item = PendingList->currentItem())
      server_->Core().Reject_Pending(item->data(Qt::UserRole).toUInt());
  });

  server_ = std::make_unique<TrackerServer>(windowHost());
  // With the variable set, even to an empty value, only this machine can connect. Otherwise the
  // server listens on all IPv4 interfaces.
  const QHostAddress address = qEnvironmentVariableIsSet("QLR_GPRS_LOOPBACK") ? QHostAddress(QHostAddress::LocalHost)
                                                                               : QHostAddress(QHostAddress::AnyIPv4);
  if (!server_->Start(address, static_cast<std::uint16_t>(GprsPort)))
    Msg_Box(Own_Text(OwnText::ListenFailed).arg(GprsPort).arg(server_->errorText()), MsgStyle::OkOnly + MsgStyle::Exclamation,
            windowTitle());
  // From here on the host callbacks reach this window; up to now they found none.
  Window() = this;
  timer_ = new QTimer(this);
  timer_->setInterval(1000);
  connect(timer_, &QTimer::timeout, this, [this] { Tick(); });
  if (server_->Running()) timer_->start();
  Get_Valid_IP();
  Refresh();
  // A server whose port was taken is a stopped one, though its window is open.
  Main_Window().Tracker_Server_Open(server_->Running());
}

// Also runs when the owner is destroyed, which deletes the dialog without a close event, so it
// repeats the clearing up of closeEvent. After a normal close these steps run a second time and
// must bear that.
tracker2_gprs::~tracker2_gprs() {
  // Cleared first, so that callbacks raised by the steps below find no window instead of one that
  // is half destroyed.
  if (Window() == this) Window() = nullptr;
  endWebRequest();
  releasePortMapping();
  Close_Fmi_Window();
  server_.reset();
}

void tracker2_gprs::Tick() {
  // Stands before the test so that a web request gets its tick even when the server is not
  // listening.
  webRequestTick();
  if (!server_ || !server_->Running()) return;
  server_->Core().Tick();
  leaseTick();
  Refresh();
}

// The register key that Show_Vehicle_In_List stored in the first column of the current row. The
// result 0 means that no row is chosen, and callers treat it as no vehicle.
std::int16_t tracker2_gprs::Selected_Vehicle() const {
  QTreeWidgetItem* item = ListView1->currentItem();
  return item ? static_cast<std::int16_t>(item->data(0, Qt::UserRole).toInt()) : 0;
}

// Joins a burst into one repaint: the first call queues a zero timer and the next ones return, so
// forty changes in one pass of the event loop cost one Refresh. If the tick refreshes earlier, it
// clears the flag and the queued call does nothing. With the dialog as the timer's context, a call
// still queued at its deletion is dropped.
void tracker2_gprs::Schedule_Refresh() {
  if (refreshQueued_) return;
  refreshQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    if (refreshQueued_) Refresh();
  });
}

// Each symbol is rendered at 16 pixels once per code and then kept, as rows ask for their icon
// again at each change.
const QIcon& tracker2_gprs::symbolIcon(int code) {
  auto it = icons_.find(code);
  if (it == icons_.end()) it = icons_.emplace(code, QIcon(QPixmap::fromImage(render::Symbol_Picture(code, 16)))).first;
  return it->second;
}

// Brings one row into line with the core: it adds, rewrites or deletes the row, whichever the key
// now needs. True means only that the row is new, which Refresh uses to show or hide the window;
// an updated or removed row gives false.
bool tracker2_gprs::Show_Vehicle_In_List(std::int16_t key) {
  TrackerServerCore& core = server_->Core();
  // A vehicle that is in the table but not listed is treated like one that is gone, so its row is
  // removed.
  const VehicleSlot* v = core.Listed(key) ? core.Vehicle(key) : nullptr;
  auto it = rowItems_.find(key);
  if (!v) {
    if (it != rowItems_.end()) {
      // Deleting the item also takes it out of the tree. Its entry must go with it, or the next
      // look-up of this key would return a deleted item.
      delete it->second;
      rowItems_.erase(it);
    }
    return false;
  }
  const bool added = it == rowItems_.end();
  QTreeWidgetItem* item = added ? new QTreeWidgetItem(ListView1) : it->second;
  if (added) {
    item->setData(0, Qt::UserRole, key);
    rowItems_.emplace(key, item);
  }
  // The order is that of the header labels set in the constructor, and the loop below counts on
  // exactly five columns.
  const QString texts[] = {v->name, core.Vehicle_Model_Text(*v), QString::number(v->serial), v->address,
                           QString::number(v->port)};
  for (int c = 0; c < 5; ++c)
    if (item->text(c) != texts[c]) item->setText(c, texts[c]);
  // The vehicle's own symbol; the disconnected one once a disconnect was asked for.
  item->setIcon(0, symbolIcon(v->disconnectPending ? 216 : v->icon));
  item->setForeground(0, v->disconnectPending ? QBrush(Qt::gray) : QBrush());
  return added;
}

// Rebuilds the whole list and finds the selection again by serial, since the old items do not
// survive.
void tracker2_gprs::fillPendingList() {
  const QListWidgetItem* current = PendingList->currentItem();
  // Read before clear(), which deletes the item that current points to.
  const std::uint32_t selected = current ? current->data(Qt::UserRole).toUInt() : 0;
  PendingList->clear();
  for (const PendingUnit& u : server_->Core().Pending()) {
    auto* item = new QListWidgetItem(QStringLiteral("%1  %2:%3").arg(u.serial).arg(u.address).arg(u.port), PendingList);
    item->setData(Qt::UserRole, u.serial);
    if (u.serial == selected) PendingList->setCurrentItem(item);
  }
}

// Taking the changes resets them in the core, so whatever is taken here must also be applied here
// or the rows stay out of date.
void tracker2_gprs::Refresh() {
  refreshQueued_ = false;
  if (!server_) return;
  TrackerServerCore& core = server_->Core();
  const ListChanges changes = core.Take_List_Changes();
  bool listed = false;
  if (changes.all) {
    std::vector<std::int16_t> keys;
    // The keys are copied first because Show_Vehicle_In_List erases from rowItems_, which would
    // break a loop running over it. This pass drops rows that are gone and updates the others; the
    // next one adds the new rows.
    for (const auto& [key, item] : rowItems_) keys.push_back(key);
    for (std::int16_t key : keys) Show_Vehicle_In_List(key);
    // The call stands to the left of || so that it runs for each key. The other way round, the
    // rows after the first new one would be skipped.
    for (std::int16_t key : core.Rows()) listed = Show_Vehicle_In_List(key) || listed;
  }
  for (std::int16_t key : changes.rows) listed = Show_Vehicle_In_List(key) || listed;
  // Runs at most once per refresh, however many vehicles are new. With the option on, one newcomer
  // opens a hidden window, and the next refresh that brings another hides it again.
  if (listed) {
    // A newly listed vehicle shows a hidden window and hides a shown one when asked to.
    if (isHidden())
      show();
    else if (GprsHideWindow)
      hide();
  }
  if (changes.pending) fillPendingList();
  if ((changes.all || !changes.rows.empty()))
    if (tracker2_fmi* t = Fmi_Terminal()) t->FMI_Update_Vehicles();
  if (logDirty_) {
    logDirty_ = false;
    txtReceber->setPlainText(logText_);
  }
  GprsBytesReceived = core.BytesReceived;
  GprsBytesSent = core.BytesSent;
  StatusPanel[0]->setText(ui(1192, "IP") + " " + GprsServerAddress);
  // The port listened on, or the one tried when it was taken.
  StatusPanel[1]->setText(ui(1193, "Port") + " " +
                          QString::number(server_->Running() ? server_->Sockets().Port() : GprsPort));
  StatusPanel[2]->setText(ui(1190, "Bytes Received") + ": " + TrackerServerCore::Format_Byte_Count(core.BytesReceived));
  StatusPanel[3]->setText(ui(1191, "Bytes Sent") + ": " + TrackerServerCore::Format_Byte_Count(core.BytesSent));
}

// Chooses one of three actions. A vehicle already followed is zoomed to; another one becomes the
// followed vehicle while LiveSource is 1 to 5; otherwise the map moves to its live waypoint. The
// stored waypoint index is used only if it lies within 1 to WaypointCount and the comment there is
// still the vehicle's name, since the waypoint table may have changed since.
void tracker2_gprs::ListView1_DblClick() {
  if (!server_) return;
  const std::int16_t key = Selected_Vehicle();
  TrackerServerCore& core = server_->Core();
  const VehicleSlot* v = key ? core.Vehicle(key) : nullptr;
  if (!v) return;
  if (v->following) {
    if (!DrawingInProgress) Zoom_On_Position(false);
  } else if (LiveSource >= 1 && LiveSource <= 5) {
    core.Follow_Vehicle(key);
  } else if (v->liveWaypoint > 0 && v->liveWaypoint <= WaypointCount && WaypointComment[v->liveWaypoint] == v->name &&
             !DrawingInProgress) {
    const std::int32_t w = v->liveWaypoint;
    // The view is first shrunk to the single point of the waypoint; Add_View_Margin then has to
    // give it an extent before the redraw.
    ViewLatMin = ViewLatMax = static_cast<float>(WaypointLat[w]);
    ViewLonMin = ViewLonMax = static_cast<float>(WaypointLon[w]);
    Add_View_Margin();
    render::Map_View().Redraw(render::RedrawKind::Full);
  }
}

// Opens the console for the selected vehicle or, with followed set, for the one being followed,
// whatever row is selected. The console gets its target through the Dialog globals and
// ConsoleLinkKind, so they are filled before the call, and the numbers are put back or zeroed
// after it.
void tracker2_gprs::Open_Tool_Window(bool followed) {
  if (!server_) return;
  TrackerServerCore& core = server_->Core();
  std::int16_t key = followed ? 0 : Selected_Vehicle();
  if (followed)
    for (const VehicleSlot& v : core.Vehicles())
      if (v.following) key = v.key;
  const VehicleSlot* v = key ? core.Vehicle(key) : nullptr;
  // Socket 0 would be the serial port: a vehicle without a connection gets no console.
  if (!v || v->socket == 0 || v->disconnectPending) return;
  // While this names the vehicle, its frames may go to the tracker protocol, so it is set before
  // the console opens and set back to 0 afterwards.
  core.ConsoleVehicle = key;
  const std::int32_t saved = DialogValue;
  // Everything needed is copied out of the slot now. The pointer leads into the core's table,
  // which may be rebuilt while the console is open, so v is not used after these lines.
  DialogValue2 = v->model;
  DialogValue3 = v->firmware;
  DialogValue = v->socket;
  DialogText = v->name;
  ConsoleLinkKind = 3;
  // The window may be closed while the console is up. After the call self shows whether the dialog
  // still exists, and server_ is asked for the core again because the reference taken above may no
  // longer hold.
  QPointer<tracker2_gprs> self(this);
  Show_Tracker_Console(this);
  DialogValue2 = 0;
  DialogValue = saved;
  DialogValue3 = 0;
  TransferSocket = 0;
  if (self && server_) server_->Core().ConsoleVehicle = 0;
}

void tracker2_gprs::Log_Frame(std::int32_t socket, std::uint8_t id, int size) {
  ++LoggedFrameCount;
  // The button blinks with the frames whether or not the log is shown.
  Command11->setIcon(Resource_Picture(LoggedFrameCount % 2 ? 2062 : 2063));
  if (!server_ || !txtReceber->isVisible()) return;
  TrackerServerCore& core = server_->Core();
  const std::int32_t index = core.Find_Vehicle_by_Socket(socket);
  // The index counts from 1 and 0 means no vehicle, so a frame from a session that has not
  // identified itself is logged with serial 0.
  const std::uint32_t serial = index > 0 ? core.Vehicles()[size_t(index - 1)].serial : 0;
  // For example, frame 12 with id 90 and 8 bytes, from an unidentified session while two sessions
  // are open, gives "12: ID=0; Sks=3; Sk=0; Pk=0x5A; L=8".
  const QString line = QStringLiteral("%1: ID=%2; Sks=%3; Sk=%4; Pk=0x%5; L=%6\r\n")
                           .arg(LoggedFrameCount)
                           .arg(serial)
                           .arg(core.Session_Count() + 1)
                           .arg(index)
                           .arg(QString::number(id, 16).toUpper())
                           .arg(size);
  // The box keeps its first 1000 characters: the oldest lines fall off its end. It is
  // written with the next refresh, once for a whole burst of frames.
  if (!logDirty_) logText_ = txtReceber->toPlainText();
  // The newest line goes in front, and the cut at 1000 characters may leave part of the oldest
  // one. Until the next refresh the text grows in logText_ alone, so only the first frame of a
  // burst reads it back from the box.
  logText_ = (QString(line).remove(u'\r') + logText_).left(1000);
  logDirty_ = true;
  Schedule_Refresh();
}

void tracker2_gprs::bindPending() {
  QListWidgetItem* item = PendingList->currentItem();
  if (!item) return;
  // Copied before the dialog opens: the server keeps running behind it, and a refresh may rebuild
  // the list and delete this item.
  const std::uint32_t serial = item->data(Qt::UserRole).toUInt();
  QString address;
  for (const PendingUnit& u : server_->Core().Pending())
    if (u.serial == serial) address = u.address;
  tracker2_vehicles dialog(serial, address, this);
  dialog.exec();
  // A ResultKey of 0 means that no vehicle was chosen. Otherwise the dialog has already written
  // the serial to the register, which Admit_Pending requires before it rebuilds the table.
  if (dialog.ResultKey) server_->Core().Admit_Pending(serial, dialog.ResultKey);
}

// Asks first only if a listed vehicle is still connected and the setting wants the question; a
// vehicle already told to disconnect does not count. Any answer but yes ignores the event, and the
// server runs on untouched.
void tracker2_gprs::closeEvent(QCloseEvent* e) {
  bool connected = false;
  for (std::int16_t key : server_->Core().Rows())
    if (const VehicleSlot* v = server_->Core().Vehicle(key); v && !v->disconnectPending) connected = true;
  if (connected && AskBeforeClosing && Show_Message(129, QString()) != MsgAnswer::Yes) {
    e->ignore();
    return;
  }
  // A new port counts only once the server on the old one has stopped.
  if (appliedPort_ != 0) GprsPort = appliedPort_;
  appliedPort_ = 0;
  timer_->stop();
  endWebRequest();
  Close_Fmi_Window();
  // The dialog itself is deleted only later. Tick and a Refresh still queued test server_ and
  // return when it is gone.
  server_.reset();
  releasePortMapping();
  e->accept();
  Main_Window().Tracker_Server_Open(false);
}

// There are two ways to a result: activating a row gives the serial to that vehicle, and the Add
// button creates a new one. Both write the register first, then set ResultKey and accept the
// dialog; leaving it in another way does not touch ResultKey.
tracker2_vehicles::tracker2_vehicles(std::uint32_t serial, const QString& address, QWidget* owner,
                                     IconPicker picker)
    : QDialog(owner), serial_(serial), address_(address), picker_(std::move(picker)) {
  setWindowTitle(ui(1012, "Web Telemetry"));
  auto* top = new QVBoxLayout(this);
  auto* notice = new QLabel(ui(1013, "A vehicle with unknown serial number is trying to connect. Please, choose a "
                                     "vehicle in the list or create a new vehicle for this new connection."),
                            this);
  notice->setWordWrap(true);
  notice->setStyleSheet(QStringLiteral("color: red"));
  top->addWidget(notice);
  ListView1 = new QTreeWidget(this);
  ListView1->setRootIsDecorated(false);
  ListView1->setHeaderLabels({ui(756, "Name"), ui(419, "Phone Number"), ui(1014, "Serial Number")});
  records_ = Read_Vehicle_Register();
  // The rows are added in this order, so a row number is also the index into records_; sorting the
  // tree by itself would bind the wrong vehicle. The stable sort keeps vehicles of the same name
  // in register order.
  std::stable_sort(records_.begin(), records_.end(),
                   [](const VehicleRecord& a, const VehicleRecord& b) { return a.name.compare(b.name, Qt::CaseInsensitive) < 0; });
  for (const VehicleRecord& r : records_)
    new QTreeWidgetItem(ListView1, {r.name, r.phone, QString::number(r.serial)});
  top->addWidget(ListView1, 1);
  auto* form = new QGridLayout;
  Text0 = new QLineEdit(this);
  Text0->setMaxLength(40);
  Text1 = new QLineEdit(this);
  Text1->setMaxLength(20);
  Text2 = new QLineEdit(this);
  Text2->setMaxLength(6);
  Text2->setEchoMode(QLineEdit::Password);
  Label5 = new QLabel(QString::number(serial), this);
  Label5->setFrameShape(QFrame::Box);
  form->addWidget(new QLabel(ui(756, "Name") + ":", this), 0, 0);
  form->addWidget(Text0, 0, 1);
  form->addWidget(new QLabel(ui(419, "Phone Number") + ":", this), 1, 0);
  form->addWidget(Text1, 1, 1);
  form->addWidget(new QLabel(ui(420, "Password") + ":", this), 2, 0);
  form->addWidget(Text2, 2, 1);
  form->addWidget(new QLabel(ui(1014, "Serial Number") + ":", this), 3, 0);
  form->addWidget(Label5, 3, 1);
  auto* frame1 = new QGroupBox(ui(666, "Icon"), this);
  auto* frameRow = new QHBoxLayout(frame1);
  Command8 = new QPushButton(frame1);
  Command8->setIconSize(QSize(32, 32));
  Command8->setIcon(QPixmap::fromImage(render::Symbol_Picture(Command8Icon, 32)));
  frameRow->addWidget(Command8);
  form->addWidget(frame1, 0, 2, 4, 1);
  top->addLayout(form);
  connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
  auto* add = new QPushButton(ui(1079, "Add"), this);
  top->addWidget(add);
  connect(add, &QPushButton::clicked, this, [this] {
    // A refused entry leaves the dialog open with its fields as typed.
    if (Add_Vehicle()) accept();
  });
  connect(ListView1, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
    const int row = ListView1->indexOfTopLevelItem(item);
    if (row < 0) return;
    // The name is filled in last on purpose of order: each arg replaces the lowest marker left, so
    // a name containing "%1" would be altered by an arg that came after it.
    const QString text = Own_Text(OwnText::GiveUnitToVehicle)
                             .arg(serial_)
                             .arg(address_.isEmpty() ? QStringLiteral("?") : address_)
                             .arg(records_[row].name);
    // Through the dialogs seam: the name is the register's, shown as plain text.
    if (Msg_Box(text, MsgStyle::YesNo + MsgStyle::Question, windowTitle()) == MsgAnswer::Yes && Bind_Row(row)) accept();
  });
}

// ResultKey is set only after the register has taken the serial. On false it keeps its value and
// the dialog stays open.
bool tracker2_vehicles::Bind_Row(int row) {
  if (row < 0 || row >= static_cast<int>(records_.size())) return false;
  if (!Register_Serial_Number(records_[row], serial_)) return false;
  ResultKey = records_[row].key;
  return true;
}

// The choice is checked before it is narrowed to 16 bits; a number outside 1 to SymbolCount keeps
// the present icon.
void tracker2_vehicles::Command8_Click() {
  const std::int32_t chosen = picker_(this, Command8Icon);
  // Choosing an icon chooses no vehicle: the result stays as it was.
  if (chosen >= 1 && chosen <= render::SymbolCount) {
    Command8Icon = static_cast<std::int16_t>(chosen);
    Command8->setIcon(QPixmap::fromImage(render::Symbol_Picture(Command8Icon, 32)));
  }
  ListView1->setFocus();
}

// Adds a vehicle that carries the waiting serial from the start, so no separate binding is needed.
// Key 0 means the register refused the fields; the user is told and can correct them.
bool tracker2_vehicles::Add_Vehicle() {
  const std::int16_t key = Add_Register_Vehicle(Text0->text(), Text1->text(), Text2->text(), Command8Icon, serial_);
  if (key == 0) {
    QMessageBox::warning(this, windowTitle(), Own_Text(OwnText::FieldRefusesSeparators));
    return false;
  }
  // Fills only the field on screen; the vehicle was added above from the text as typed.
  if (Text0->text().trimmed().isEmpty()) Text0->setText(Unnamed_Vehicle_Name());
  ResultKey = key;
  return true;
}

// Keeps to one window, and so to one server on the port: a hidden one is shown again with its
// sessions intact. The new dialog enters itself in Window() and deletes itself on close, so the
// pointer is not kept here.
void Show_Tracker_Server_Window(QWidget* owner) {
  if (Window()) {
    Window()->show();
    Window()->raise();
    return;
  }
  auto* w = new tracker2_gprs(owner);
  w->show();
}
