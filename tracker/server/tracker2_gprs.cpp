#include "tracker/server/tracker2_gprs.h"

#include <QCloseEvent>
#include <QComboBox>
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

#include "core/extents.h"
#include "navigation/live_state.h"
#include "core/program_state.h"
#include "images/webmap.h"
#include "navigation/nav_hooks.h"
#include "navigation/navigation.h"
#include "tracker/fmi/tracker2_fmi.h"
#include "tracker/protocol/records.h"
#include "tracker/transfers/receive_handler.h"
#include "platform/app/resource_picture.h"
#include "render/layers.h"
#include "render/redraw.h"
#include "render/render_state.h"
#include "settings/variables.h"
#include "editing/dialog_slots.h"
#include "tracker/console/console_state.h"
#include "tracker/console/tracker2.h"
#include "tracker/protocol/messages.h"
#include "tracker/transfers/remote_console.h"
#include "tracker/transfers/transfer_state.h"
#include "tracker/protocol/status.h"
#include "tracker/server/server_address.h"

namespace {

QPointer<tracker2_gprs>& Window() {
  static QPointer<tracker2_gprs> window;
  return window;
}

QString ui(int number, const char* english) {
  const QString t = Tracker_UIText(number);
  return t.isEmpty() ? QString::fromUtf8(english) : t;
}

const int kRates[] = {1, 2, 3, 4, 5, 10, 15, 20, 30, 45, 60, 90, 120, 180};

void fillRates(QComboBox* box, std::int16_t& setting, std::int16_t fallback) {
  if (setting < 1 || setting > 180) setting = fallback;
  int chosen = 0;
  for (int i = 0; i < 14; ++i) {
    box->addItem(QString::number(kRates[i]) + " s", kRates[i]);
    if (kRates[i] <= setting) chosen = i;
  }
  box->setCurrentIndex(chosen);
}

ServerHost windowHost() {
  ServerHost h;
  h.mapBusy = [] { return DrawingInProgress != 0; };
  h.redraw = [] {
    Descongela_Map();
    if (WebMapOpen) GoogleMap_Reload();
  };
  h.fitAndRedraw = [] {
    Fit_View_To_Data();
    Descongela_Map();
  };
  h.changed = [] {
    if (Window()) Window()->Refresh();
    if (tracker2_fmi* t = Fmi_Terminal()) t->FMI_Update_Vehicles();
  };
  h.startNavigation = [] {
    Start_Navigation();
    Set_Navigation_Layout(true);
  };
  h.stopNavigation = [] { Stop_Navigation(); };
  // The followed vehicle's reports are the live fix.
  h.liveFix = [](double lat, double lon, float speed, float altitude, std::int32_t time, std::uint8_t id,
                 const QByteArray& data, std::int16_t status) {
    LiveFixLat = lat;
    LiveFixLon = lon;
    LiveSpeed = speed;
    LiveAltitude = altitude;
    TrackerReadings r = Live_Readings();
    if (id == 90)
      Decode_GSM_Network_Info(data, r);
    else
      Decode_Report_Status_Bytes(id, data, r);
    Apply_Report_Status_Bits(status, r, Live_Report_Status_Hooks());
    Take_Live_Readings(r);
    LiveFixNew = -1;
    LiveFixTime = time;
  };
  h.frameTaken = [](SessionId id, std::uint8_t msg, int size) {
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

tracker2_gprs::tracker2_gprs(QWidget* owner) : QDialog(owner) {
  setWindowTitle(ui(1012, "Web Telemetry"));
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
  top->addWidget(new QLabel(tr("Unknown units"), this));
  PendingList = new QListWidget(this);
  PendingList->setMaximumHeight(90);
  top->addWidget(PendingList);
  auto* row = new QHBoxLayout;
  BindButton = new QPushButton(tr("Register..."), this);
  DismissButton = new QPushButton(tr("Dismiss"), this);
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
  auto* bar = new QStatusBar(this);
  for (QLabel*& panel : StatusPanel) {
    panel = new QLabel(this);
    bar->addWidget(panel, 1);
  }
  top->addWidget(bar);
  resize(640, 420);

  connect(Combo1, &QComboBox::activated, this, [this] { GprsBroadcastRate = static_cast<std::int16_t>(Combo1->currentData().toInt()); });
  connect(Combo2, &QComboBox::activated, this, [this] { GprsScreenRefresh = static_cast<std::int16_t>(Combo2->currentData().toInt()); });
  connect(send, &QPushButton::clicked, this, [this] {
    for (const VehicleSlot& v : server_->Core().Vehicles())
      if (v.socket != 0) Send_Report_Interval_Packet(v.socket);
    server_->Core().KeepAliveTicks = 0;
  });
  connect(reset, &QPushButton::clicked, this, [this] {
    server_->Core().BytesReceived = server_->Core().BytesSent = 0;
    GprsBytesReceived = GprsBytesSent = 0;
    Refresh();
  });
  connect(Command2, &QPushButton::clicked, this, &QWidget::hide);
  connect(Command6, &QPushButton::clicked, this, &QWidget::close);
  connect(Command14, &QPushButton::clicked, this, [this] {
    if (const std::int16_t key = selectedKey()) server_->Core().Disconnect_Vehicle(key);
  });
  connect(Command3, &QPushButton::clicked, this, [this] { Open_Fmi_Window(this); });
  connect(Command7, &QPushButton::clicked, this, [this] {
    if (const std::int16_t key = selectedKey()) server_->Core().Follow_Vehicle(key);
  });
  connect(Command5, &QPushButton::clicked, this, [this] { Open_Tool_Window(); });
  connect(Command11, &QPushButton::clicked, this, [this] { txtReceber->setVisible(!txtReceber->isVisible()); });
  connect(BindButton, &QPushButton::clicked, this, [this] { bindPending(); });
  connect(DismissButton, &QPushButton::clicked, this, [this] {
    if (QListWidgetItem* item = PendingList->currentItem())
      server_->Core().Reject_Pending(item->data(Qt::UserRole).toUInt());
  });

  server_ = std::make_unique<TrackerServer>(windowHost());
  const QHostAddress address = qEnvironmentVariableIsSet("QLR_GPRS_LOOPBACK") ? QHostAddress(QHostAddress::LocalHost)
                                                                               : QHostAddress(QHostAddress::AnyIPv4);
  if (!server_->Start(address, static_cast<std::uint16_t>(GprsPort)))
    QMessageBox::warning(this, windowTitle(),
                         QStringLiteral("Port %1: %2").arg(GprsPort).arg(server_->errorText()));
  Window() = this;
  timer_ = new QTimer(this);
  timer_->setInterval(1000);
  connect(timer_, &QTimer::timeout, this, [this] { Tick(); });
  if (server_->Running()) timer_->start();
  Get_Valid_IP();
  Refresh();
}

tracker2_gprs::~tracker2_gprs() {
  if (Window() == this) Window() = nullptr;
  endWebRequest();
  releasePortMapping();
  Close_Fmi_Window();
  server_.reset();
}

void tracker2_gprs::Tick() {
  webRequestTick();
  if (!server_ || !server_->Running()) return;
  server_->Core().Tick();
  Refresh();
}

std::int16_t tracker2_gprs::selectedKey() const {
  QTreeWidgetItem* item = ListView1->currentItem();
  return item ? static_cast<std::int16_t>(item->data(0, Qt::UserRole).toInt()) : 0;
}

void tracker2_gprs::Refresh() {
  if (!server_) return;
  TrackerServerCore& core = server_->Core();
  const std::int16_t selected = selectedKey();
  ListView1->clear();
  for (std::int16_t key : core.Rows()) {
    const VehicleSlot* v = core.Vehicle(key);
    if (!v) continue;
    auto* item = new QTreeWidgetItem(ListView1, {v->name, core.Vehicle_Model_Text(*v), QString::number(v->serial),
                                                 v->address, QString::number(v->port)});
    item->setData(0, Qt::UserRole, key);
    // The vehicle's own symbol; the disconnected one once a disconnect was asked for.
    item->setIcon(0, QPixmap::fromImage(render::Symbol_Picture(v->disconnectPending ? 216 : v->icon, 16)));
    if (v->disconnectPending) item->setForeground(0, Qt::gray);
    if (key == selected) ListView1->setCurrentItem(item);
  }
  PendingList->clear();
  for (const PendingUnit& u : core.Pending()) {
    auto* item = new QListWidgetItem(QStringLiteral("%1  %2:%3").arg(u.serial).arg(u.address).arg(u.port), PendingList);
    item->setData(Qt::UserRole, u.serial);
  }
  GprsBytesReceived = core.BytesReceived;
  GprsBytesSent = core.BytesSent;
  StatusPanel[0]->setText(ui(1192, "IP") + " " + GprsServerAddress);
  StatusPanel[1]->setText(ui(1193, "Port") + " " + QString::number(server_->Sockets().Port()));
  StatusPanel[2]->setText(ui(1190, "Bytes Received") + ": " + TrackerServerCore::Format_Byte_Count(core.BytesReceived));
  StatusPanel[3]->setText(ui(1191, "Bytes Sent") + ": " + TrackerServerCore::Format_Byte_Count(core.BytesSent));
}

void tracker2_gprs::Open_Tool_Window(bool followed) {
  if (!server_) return;
  TrackerServerCore& core = server_->Core();
  std::int16_t key = followed ? 0 : selectedKey();
  if (followed)
    for (const VehicleSlot& v : core.Vehicles())
      if (v.following) key = v.key;
  const VehicleSlot* v = key ? core.Vehicle(key) : nullptr;
  // Socket 0 would be the serial port: a vehicle without a connection gets no console.
  if (!v || v->socket == 0 || v->disconnectPending) return;
  core.ConsoleVehicle = key;
  const std::int32_t saved = DialogValue;
  DialogValue2 = v->model;
  DialogValue3 = v->firmware;
  DialogValue = v->socket;
  DialogText = v->name;
  ConsoleLinkKind = 3;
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
  const std::uint32_t serial = index > 0 ? core.Vehicles()[size_t(index - 1)].serial : 0;
  const QString line = QStringLiteral("%1: ID=%2; Sks=%3; Sk=%4; Pk=0x%5; L=%6\r\n")
                           .arg(LoggedFrameCount)
                           .arg(serial)
                           .arg(core.Session_Count() + 1)
                           .arg(index)
                           .arg(QString::number(id, 16).toUpper())
                           .arg(size);
  // The box keeps its first 1000 characters: the oldest lines fall off its end.
  txtReceber->setPlainText((line + txtReceber->toPlainText()).left(1000));
}

void tracker2_gprs::bindPending() {
  QListWidgetItem* item = PendingList->currentItem();
  if (!item) return;
  const std::uint32_t serial = item->data(Qt::UserRole).toUInt();
  QString address;
  for (const PendingUnit& u : server_->Core().Pending())
    if (u.serial == serial) address = u.address;
  tracker2_vehicles dialog(serial, address, this);
  dialog.exec();
  if (dialog.ResultKey) server_->Core().Admit_Pending(serial, dialog.ResultKey);
}

void tracker2_gprs::closeEvent(QCloseEvent* e) {
  bool connected = false;
  for (std::int16_t key : server_->Core().Rows())
    if (const VehicleSlot* v = server_->Core().Vehicle(key); v && !v->disconnectPending) connected = true;
  if (connected && AskBeforeClosing &&
      QMessageBox::warning(this, windowTitle(),
                           QStringLiteral("There are vehicles connected!\nAre you sure you want to close the Internet connection?"),
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
    e->ignore();
    return;
  }
  timer_->stop();
  endWebRequest();
  Close_Fmi_Window();
  server_.reset();
  releasePortMapping();
  e->accept();
}

tracker2_vehicles::tracker2_vehicles(std::uint32_t serial, const QString& address, QWidget* owner)
    : QDialog(owner), serial_(serial), address_(address) {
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
  top->addLayout(form);
  auto* add = new QPushButton(ui(1079, "Add"), this);
  top->addWidget(add);
  connect(add, &QPushButton::clicked, this, [this] {
    if (Add_Vehicle()) accept();
  });
  connect(ListView1, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
    const int row = ListView1->indexOfTopLevelItem(item);
    if (row < 0) return;
    const QString text = QStringLiteral("Give the unit %1 (from %2) to the vehicle \"%3\"?")
                             .arg(serial_)
                             .arg(address_.isEmpty() ? QStringLiteral("?") : address_)
                             .arg(records_[row].name);
    if (QMessageBox::question(this, windowTitle(), text) == QMessageBox::Yes && Bind_Row(row)) accept();
  });
}

bool tracker2_vehicles::Bind_Row(int row) {
  if (row < 0 || row >= static_cast<int>(records_.size())) return false;
  if (!Register_Serial_Number(records_[row], serial_)) return false;
  ResultKey = records_[row].key;
  return true;
}

bool tracker2_vehicles::Add_Vehicle() {
  const std::int16_t key = Add_Register_Vehicle(Text0->text(), Text1->text(), Text2->text(), kDefaultVehicleIcon, serial_);
  if (key == 0) {
    QMessageBox::warning(this, windowTitle(), QStringLiteral("A name or phone number may hold neither \"|\" nor line breaks."));
    return false;
  }
  ResultKey = key;
  return true;
}

void Show_Tracker_Server_Window(QWidget* owner) {
  if (Window()) {
    Window()->show();
    Window()->raise();
    return;
  }
  auto* w = new tracker2_gprs(owner);
  w->show();
}

void Install_Tracker_Server() {
  Remote_Console_Link().serverRunning = [] { return GprsServerRunning != 0; };
  Remote_Console_Link().vehicleSocket = []() -> std::int16_t {
    if (TrackerServerCore* core = Running_Tracker_Server())
      for (const VehicleSlot& v : core->Vehicles())
        if (v.following) return static_cast<std::int16_t>(v.socket);
    return 0;
  };
  Nav_Hooks().deactivateServerFollowing = [] {
    if (TrackerServerCore* core = Running_Tracker_Server()) core->Deactivate_RTN_Mode();
  };
  Nav_Hooks().trackerConsoleOpen = [] { return ConsoleOpen != 0; };
  Remote_Console_Link().openServerTools = [] {
    if (Window()) Window()->Open_Tool_Window(true);
  };
}
