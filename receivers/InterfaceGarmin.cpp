/*
 * Runs the dialog that talks to a Garmin receiver over a serial port or USB: it identifies the
 * receiver, then moves waypoints, tracks and routes, asks for the time, turns the receiver off or
 * starts live navigation. Identification comes first, because Query_Garmin_Product fills the
 * global protocol codes and Load_Ids turns them into the packet and command ids that later
 * commands send. UseUsb selects the link, and a nonzero LinkAbortRequested tells waits and
 * transfers to stop. Enable_Garmin_Controls locks the buttons while a transfer runs. Exit or the
 * destructor closes the port, unless live navigation has taken it over.
 */
#include "receivers/InterfaceGarmin.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QtEndian>

#include "core/data.h"
#include "core/extents.h"
#include "core/platform_routines.h"
#include "core/program_state.h"
#include "core/live_state.h"
#include "receivers/live_navigation.h"
#include "core/trackops.h"
#include "platform/vb.h"
#include "lang/messages.h"
#include "lang/texts.h"
#include "core/long_operation.h"
#include "core/main_window.h"
#include "platform/app/dialogs.h"
#include "platform/app/events.h"
#include "platform/ansi.h"
#include "platform/app/registry.h"
#include "platform/app/resource_picture.h"
#include "platform/atomic_file.h"
#include "platform/serial.h"
#include "receivers/CommPorts.h"
#include "receivers/garmin_link.h"
#include "receivers/garmin_mass_storage.h"
#include "receivers/garmin_products.h"
#include "receivers/garmin_routes.h"
#include "receivers/garmin_tracks.h"
#include "receivers/garmin_usb.h"
#include "receivers/garmin_waypoints.h"
#include "receivers/link_clock.h"
#include "receivers/garmin_transfer.h"
#include "receivers/protocol_log.h"
#include "receivers/serial_link.h"
#include "core/variables.h"

namespace {

// The cast turns a negative number into a huge one, so a single comparison covers both ends and a
// number outside the table gives an empty text.
QString Ui(int n) { return size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }
const QString CR = QStringLiteral("\r");

// The pair "\r\n" is replaced before the lone "\r"; the other way round, one line end would become
// two and the label would show a blank line.
QString Shown(const QString& text) {
  QString t = text;
  return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
}

void Set_Label(QLabel* label, const QString& text) { label->setText(Shown(text)); }

// Null when the main serial device is not an MSComm, for instance another SerialDevice, so callers
// that use the port's own properties test the result first.
MSComm* Serial_Control() { return dynamic_cast<MSComm*>(Main_Serial()); }

// The key of the hidden manual-protocol mode, kept in the settings with its first value.
QString Manual_Mode_Code() {
  return GetSetting(QStringLiteral("Quillorant"), QStringLiteral("Garmin"), QStringLiteral("ManualProtocolCode"),
                    QStringLiteral("&&&;lanterns"));
}

// Codes the program can speak: anything else would be sent to a receiver as garbage.
bool Supported_Codes(int link, int command, int waypoint, int route, int track, int header) {
  // Waypoint codes have a gap: 10 and 50 pass, 11 to 49 do not. For tracks and headers 0 is
  // accepted as well as the listed range, and TrackType 0 later keeps the tracks button off.
  const bool w = (waypoint >= 0 && waypoint <= 10) || (waypoint >= 50 && waypoint <= 55);
  const bool t = track == 0 || (track >= 30 && track <= 34);
  const bool h = header == 0 || (header >= 10 && header <= 12);
  return (link == 1 || link == 2) && (command == 0 || command == 1) && w &&
         (route == 0 || route == 1 || route == 2 || route == 10) && t && h;
}

}  // namespace

QString Protocol_Report_Path() { return Program_Folder() + QStringLiteral("/~protocol.log"); }

// Builds the widgets, connects them and only then calls Form_Load, which already writes to the
// labels, check boxes and combo and relies on the connections, as when setting Check2 refreshes
// the counts.
InterfaceGarmin::InterfaceGarmin(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("InterfaceGarmin"));
  // With CustomizeWindowHint only the hints named here apply, so the title bar gets no close
  // button; leaving goes through Command11 or a close request handled in closeEvent.
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  setWindowTitle(Ui(653));

  Frame4 = new QGroupBox(this);
  Frame4->setStyleSheet(QStringLiteral("QGroupBox { background: black; border: none; } QLabel { color: #80FFFF; }"));
  auto* status = new QVBoxLayout(Frame4);
  for (int i = 0; i < 4; ++i) {
    Label5[size_t(i)] = new QLabel(Frame4);
    Label5[size_t(i)]->setObjectName(QStringLiteral("Label5_%1").arg(i));
    Label5[size_t(i)]->setTextFormat(Qt::PlainText);  // the receiver's model name among the statuses
    Label5[size_t(i)]->setAlignment(Qt::AlignCenter);
    // QLabel has no double-click signal, so the dialog watches its labels itself and eventFilter
    // passes the double click on.
    Label5[size_t(i)]->installEventFilter(this);
    status->addWidget(Label5[size_t(i)]);
  }
  QFont bold = Label5[0]->font();
  bold.setBold(true);
  Label5[0]->setFont(bold);
  Label5[0]->setText(QStringLiteral("GPS Quillorant"));
  Label5[3]->setText(Ui(518));

  CommPorts1 = new CommPorts(this);
  Frame5 = new QGroupBox(Ui(1100), this);
  Combo1 = new QComboBox(Frame5);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  (new QVBoxLayout(Frame5))->addWidget(Combo1);
  Frame5->hide();
  Frame6 = new QGroupBox(this);
  Option2[0] = new QRadioButton(Ui(528), Frame6);
  Option2[1] = new QRadioButton(QStringLiteral("USB"), Frame6);
  Option2[0]->setChecked(true);
  auto* linkBox = new QVBoxLayout(Frame6);
  linkBox->addWidget(Option2[0]);
  linkBox->addWidget(Option2[1]);

  auto button = [this](const QString& text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default otherwise, and the Enter key could then start a
    // transfer or turn the receiver off.
    b->setAutoDefault(false);
    return b;
  };
  requestgps = button(Ui(1363), "requestgps");
  requestgps->setToolTip(Ui(516));
  sendgps = button(Ui(1073), "sendgps");
  sendgps->setToolTip(Ui(517));
  requestgps->setFont(bold);
  sendgps->setFont(bold);
  requestgps->setStyleSheet(QStringLiteral("background-color: #00C0C0;"));
  Command6 = button(Ui(53), "Command6");
  Command4 = button(Ui(11), "Command4");
  Command3 = button(Ui(4), "Command3");
  Command2 = button(Ui(8), "Command2");
  Command8 = button(Ui(469), "Command8");
  Command9 = button(Ui(651), "Command9");
  Command10 = button(Ui(514), "Command10");
  Command12 = button(Ui(728), "Command12");
  Command5 = button(Ui(1473) + QStringLiteral("..."), "Command5");
  Command11 = button(Ui(24), "Command11");
  Command11->setIcon(Resource_Picture(2005));
  Check1 = new QCheckBox(Ui(510), this);
  Check2 = new QCheckBox(Ui(511), this);
  Check3 = new QCheckBox(Ui(655), this);
  Check1->setObjectName(QStringLiteral("Check1"));
  Check2->setObjectName(QStringLiteral("Check2"));
  Check3->setObjectName(QStringLiteral("Check3"));
  Label2 = new QLabel(Ui(8), this);
  Label1 = new QLabel(Ui(334), this);
  Label3 = new QLabel(Ui(11), this);
  ProgressBar2 = new QProgressBar(this);
  ProgressBar3 = new QProgressBar(this);
  ProgressBar4 = new QProgressBar(this);
  Frame3 = new QGroupBox(Ui(654), this);
  Command1 = new QPushButton(Ui(650), Frame3);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setAutoDefault(false);
  (new QVBoxLayout(Frame3))->addWidget(Command1);

  auto* top = new QHBoxLayout;
  top->addWidget(Frame4, 1);
  auto* linkColumn = new QVBoxLayout;
  linkColumn->addWidget(CommPorts1);
  linkColumn->addWidget(Frame5);
  linkColumn->addWidget(Frame6);
  top->addLayout(linkColumn);
  auto* direction = new QHBoxLayout;
  direction->addWidget(requestgps);
  direction->addWidget(sendgps);
  auto* kinds = new QGridLayout;
  kinds->addWidget(Command6, 0, 0);
  kinds->addWidget(Command4, 0, 1);
  kinds->addWidget(Command3, 0, 2);
  kinds->addWidget(Command2, 0, 3);
  kinds->addWidget(Command8, 1, 0);
  kinds->addWidget(Command9, 1, 1);
  kinds->addWidget(Command10, 1, 2);
  kinds->addWidget(Command12, 1, 3);
  auto* bars = new QGridLayout;
  bars->addWidget(Label3, 0, 0);
  bars->addWidget(ProgressBar4, 0, 1);
  bars->addWidget(Label1, 1, 0);
  bars->addWidget(ProgressBar3, 1, 1);
  bars->addWidget(Label2, 2, 0);
  bars->addWidget(ProgressBar2, 2, 1);
  auto* checks = new QVBoxLayout;
  checks->addWidget(Check1);
  checks->addWidget(Check2);
  checks->addWidget(Check3);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Frame3);
  bottom->addStretch(1);
  bottom->addWidget(Command5);
  bottom->addWidget(Command11);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(direction);
  layout->addLayout(kinds);
  layout->addLayout(checks);
  layout->addLayout(bars);
  layout->addLayout(bottom);

  Timer1.setInterval(300);
  connect(&Timer1, &QTimer::timeout, this, &InterfaceGarmin::Timer1_Timer);
  // The clicked signal, unlike toggled, is not sent by setChecked, so List_USB_Devices can select
  // the USB button without running Option2_Click. The same holds for the combo's activated signal
  // and setCurrentIndex.
  connect(Option2[0], &QRadioButton::clicked, this, [this] { Option2_Click(0); });
  connect(Option2[1], &QRadioButton::clicked, this, [this] { Option2_Click(1); });
  connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
  connect(CommPorts1, &CommPorts::PortSelected, this, &InterfaceGarmin::CommPorts1_PortSelected);
  connect(Check1, &QCheckBox::toggled, this, [this](bool on) { LowercaseNames = on; });
  connect(Check2, &QCheckBox::toggled, this, [this] { Show_Garmin_Send_Counts(); });
  connect(requestgps, &QPushButton::clicked, this, &InterfaceGarmin::requestgps_Click);
  connect(sendgps, &QPushButton::clicked, this, &InterfaceGarmin::sendgps_Click);
  connect(Command1, &QPushButton::clicked, this, &InterfaceGarmin::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &InterfaceGarmin::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &InterfaceGarmin::Command3_Click);
  connect(Command4, &QPushButton::clicked, this, &InterfaceGarmin::Command4_Click);
  connect(Command5, &QPushButton::clicked, this, &InterfaceGarmin::Command5_Click);
  connect(Command6, &QPushButton::clicked, this, &InterfaceGarmin::Command6_Click);
  connect(Command8, &QPushButton::clicked, this, &InterfaceGarmin::Command8_Click);
  connect(Command9, &QPushButton::clicked, this, &InterfaceGarmin::Command9_Click);
  connect(Command10, &QPushButton::clicked, this, &InterfaceGarmin::Command10_Click);
  connect(Command11, &QPushButton::clicked, this, &InterfaceGarmin::Command11_Click);
  connect(Command12, &QPushButton::clicked, this, &InterfaceGarmin::Command12_Click);
  Form_Load();
}

InterfaceGarmin::~InterfaceGarmin() { Form_Unload(); }

// Puts the shared state in its starting position before the window is shown. Command12 is disabled
// separately because Enable_Garmin_Controls leaves it alone. List_USB_Devices comes late because
// it may identify a USB receiver at once and enable the controls again.
void InterfaceGarmin::Form_Load() {
  TrackListChanged = -1;
  WaypointListChanged = -1;
  DataModified = -1;
  SoftwareVersion = 0;
  ProductId = 0;
  ModelName.clear();
  // While this stays 6, Form_Unload closes the port and reports the end of navigation;
  // Command1_Click changes it to 1 to hand the link over.
  LiveSource = 6;
  Enable_Garmin_Controls(false);
  Command12->setEnabled(false);
  SendMode = false;
  LinkAbortRequested = 0;
  Check2->setEnabled(false);
  if (SelectedPointCount > 0 || SelectedWaypointCount > 0) {
    // The counterpart call with false is made in Command11_Click when there is still a selection.
    Extend_Selection_To_Tracks(true);
    Check2->setChecked(true);
  }
  List_USB_Devices();
  Show_Garmin_Send_Counts();
}

// Only the first showing goes on to Form_Activate; activated_ turns later ones into a plain
// QDialog::setVisible. User input is held back during the wait, so no button can be pressed before
// the port has been set up.
void InterfaceGarmin::setVisible(bool visible) {
  QDialog::setVisible(visible);
  if (!visible || activated_) return;
  raise();
  activateWindow();
  // Until the window system shows it (a moment; a window that never comes, as when the
  // program runs minimised, is not waited for long), then drawn at once.
  QElapsedTimer shown;
  shown.start();
  while (windowHandle() && !windowHandle()->isExposed() && shown.elapsed() < 1000)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents, 50);
  repaint();
  Paint_Pending();
  Form_Activate();
}

// Searches for a port, opens it at 9600 baud unless USB is in use, and leaves the user at
// Command10 to identify the receiver. If no port is found, the serial choice is disabled and the
// help button starts to blink, while a USB receiver can still be used.
void InterfaceGarmin::Form_Activate() {
  if (activated_) return;
  activated_ = true;
  Long_Operation().Enable(false);
  if (GpsPort == 0) GpsPort = 1;
  CommPorts1->setEnabledState(true);
  CommPorts1->setBaudRateVisible(false);
  CommPorts1->MSCommObj = Serial_Control();
  CommPorts1->CommPort = GpsPort;
  CommPorts1->setCommBaudRate(QStringLiteral("9600"));
  CommPorts1->CommAutoDetect = GpsPortAutoDetect != 0;
  if (CommPorts1->CommAutoDetect) Set_Label(Label5[0], Ui(523) + CR + Ui(524) + QStringLiteral("..."));
  if (CommPorts1->SearchPorts()) {
    GpsPort = CommPorts1->CommPort;
    if (!UseUsb) {
      if (MSComm* port = Serial_Control()) {
        port->CommPort = CommPorts1->CommPort;
        port->Settings = QStringLiteral("9600,N,8,1");
        port->InputLen = 1;
        // A threshold of 0 means no receive events, so the transfers read the replies themselves.
        // Command1_Click raises it to 1 when navigation needs to be told of incoming bytes.
        port->RThreshold = 0;
        port->DTREnable = false;
        port->Set_Port_Open(true);
      }
      Set_Label(Label5[0], Ui(525) + CR + Ui(526));
    }
    Command10->setEnabled(true);
    Command10->setFocus();
  } else {
    CommPorts1->setBaudRateEnabled(false);
    CommPorts1->setEnabledState(false);
    Check1->setEnabled(false);
    Set_Label(Label5[0], CR + Ui(527));
    Label5[2]->clear();
    Option2[0]->setEnabled(false);
    EnableInstructionTimer(true);
  }
  if (UseUsb) {
    // The port search above may have overwritten Label5[0], so the USB receiver is looked up
    // again, which puts its model back there once it is identified.
    Query_Garmin_Product();
    Label5[3]->setText(Ui(518));
    Command12->setEnabled(true);
  }
  Command11->setEnabled(true);
  LowercaseNames = true;
  Check1->setChecked(true);
  Check3->setChecked(true);
}

// Locks or unlocks the dialog around a transfer. Command12 is left out on purpose of use: it must
// stay available to stop a transfer. Command11 is included, and closeEvent reads its state to
// refuse closing meanwhile. Some controls need more than the flag: tracks need a nonzero
// TrackType, and Check3 needs header type 10 or 12 in send mode.
void InterfaceGarmin::Enable_Garmin_Controls(bool enabled) {
  for (QWidget* w : {static_cast<QWidget*>(Command2), static_cast<QWidget*>(Command4),
                     static_cast<QWidget*>(Command10), static_cast<QWidget*>(Command11),
                     static_cast<QWidget*>(requestgps), static_cast<QWidget*>(CommPorts1),
                     static_cast<QWidget*>(Frame5), static_cast<QWidget*>(Frame6)})
    w->setEnabled(enabled);
  Command3->setEnabled(enabled && TrackType != 0);
  // While the protocol log is on, the transfer of everything and the switch to sending stay off.
  Command6->setEnabled(!ProtocolLogOn && enabled);
  sendgps->setEnabled(!ProtocolLogOn && enabled);
  Check3->setEnabled(enabled && (TrackHeaderType == 10 || TrackHeaderType == 12) && SendMode);
  Check2->setEnabled(enabled && SendMode && (SelectedPointCount > 0 || SelectedWaypointCount > 0));
  const bool massStorage = UseUsb && DeviceCopy.MassStorage == 1;
  for (QPushButton* b : {Command1, Command8, Command9}) b->setEnabled(!massStorage && enabled);
}

// Splits the points by PointOwner: a value above 2500000 marks a route point and the rest count as
// track points. With 120 selected points of which 20 belong to routes, the label shows 00020 and
// 00100. Check2 decides whether the selection or all the data is counted.
void InterfaceGarmin::Show_Garmin_Send_Counts() {
  std::int32_t routePoints = 0, trackPoints = 0, waypoints = 0;
  QString titles[3];
  if (Check2->isChecked()) {
    // Both lists are used from index 1, and the size tests keep a count larger than its array from
    // reading past the end.
    for (std::int32_t i = 1; i <= SelectedPointCount && size_t(i) < SelectedPoints.size(); ++i) {
      const std::int32_t p = SelectedPoints[size_t(i)];
      if (p >= 1 && size_t(p) < PointOwner.size() && PointOwner[size_t(p)] > 2500000) ++routePoints;
    }
    trackPoints = SelectedPointCount - routePoints;
    waypoints = SelectedWaypointCount;
    titles[0] = Ui(547), titles[1] = Ui(548), titles[2] = Ui(549);
  } else {
    for (std::int32_t p = 1; p <= PointCount && size_t(p) < PointOwner.size(); ++p)
      if (PointOwner[size_t(p)] > 2500000) ++routePoints;
    trackPoints = PointCount - routePoints;
    waypoints = WaypointCount;
    titles[0] = Ui(17), titles[1] = Ui(19), titles[2] = Ui(11);
  }
  auto n = [](std::int32_t v) { return vb::Format(v, QStringLiteral("00000"), true); };
  Set_Label(Label5[1], titles[0] + QStringLiteral(": ") + n(routePoints) + CR + titles[1] + QStringLiteral(": ") +
                           n(trackPoints) + CR + titles[2] + QStringLiteral(":   ") + n(waypoints));
}

// Call this after LinkProtocol or CommandProtocol changes; otherwise Abort, power off and the
// other commands would go out with the ids of the previous protocol.
void InterfaceGarmin::Load_Ids() {
  Load_Packet_Ids(PacketIds, LinkProtocol);
  Load_Command_Ids(CommandIds, CommandProtocol);
}

// --- Identification -----------------------------------------------------------------------

void InterfaceGarmin::List_USB_Devices() {
  // Right after this call a zero UsbDeviceIndex is taken to mean that no device was found. Further
  // down the same variable is set to 0 as the index of the first record.
  Open_USB_Devices();
  if (UsbDeviceIndex == 0) {
    Combo1->setEnabled(false);
    Frame5->setEnabled(false);
    Option2[1]->setEnabled(false);
    UseUsb = false;
    return;
  }
  // While the tag is "1", Option2_Click and Combo1_Click return at once, so filling the list
  // cannot start an identification.
  Combo1->setProperty("Tag", QStringLiteral("1"));
  Combo1->clear();
  // Unusable records are skipped, so a row number may differ from the record number, which is
  // therefore stored as the item's data. If records 0 and 2 are usable, rows 0 and 1 carry 0 and
  // 2, and Combo1_Click reads that value back.
  for (int i = 0; i < int(UsbDevices.size()); ++i)
    if (UsbDevices[size_t(i)].Handle != 0 || UsbDevices[size_t(i)].MassStorage == 1)
      Combo1->addItem(UsbDevices[size_t(i)].ProductName, i);
  Combo1->setEnabled(true);
  Combo1->setCurrentIndex(0);
  Combo1->setToolTip(Combo1->currentText());
  UsbDeviceIndex = 0;
  Option2[1]->setEnabled(true);
  Option2[1]->setChecked(true);
  Combo1->setProperty("Tag", QString());
  Frame5->show();
  CommPorts1->hide();
  UseUsb = true;
  Query_Garmin_Product();
}

// Asks for the product data and returns true only when that packet arrives; answer is left
// untouched otherwise. The id variable goes both ways: it holds the request before
// Send_Garmin_Packet and is checked for 6 afterwards, without which nothing is read.
bool InterfaceGarmin::Request_Product(QByteArray& answer) {
  std::uint8_t id = Pid_Product_Rqst;
  QByteArray data(1, char(0x20));
  Send_Garmin_Packet(id, data);
  // Packets of an earlier exchange (a repeated ACK, a protocol array nobody asked for
  // again) may still come first: a few are passed over.
  for (int extra = 0; id == 6 && extra < 4; ++extra) {
    Receive_Garmin_Packet(id, data);
    // Setting id back to 6 keeps the loop going after an unrelated packet. An id of 0 or an abort
    // ends it instead. Two unrelated packets followed by the product data succeed; four unrelated
    // ones leave id at 6 and the function returns false.
    if (id != Pid_Product_Data && id != 0 && !LinkAbortRequested) id = 6;
  }
  if (id != Pid_Product_Data) return false;
  answer = data;
  return true;
}

// Finds out which receiver is connected and which protocol codes it uses. The product table is
// tried first, then the codes the receiver itself reports through Captura_Protocolo. If neither
// knows it, only the product number is shown and the transfers are not enabled.
void InterfaceGarmin::Query_Garmin_Product() {
  if (UseUsb) {
    // An index above 3 is read as 3, here and wherever else UsbDeviceIndex selects a record.
    DeviceCopy = UsbDevices[std::min<size_t>(UsbDeviceIndex, 3)];
    ProductId = std::int16_t(std::uint16_t(DeviceCopy.ProductCode & 0xFFFF));
    SoftwareVersion = float(DeviceCopy.FirmwareVersion) / 100.0f;
  } else {
    if (SerialDevice* port = Main_Serial()) port->Clear_Output();
    Set_Label(Label5[0], QStringLiteral("GPS Quillorant") + CR + Ui(530) + QStringLiteral("..."));
    QByteArray answer;
    if (Request_Product(answer) && answer.size() >= 4) {
      // The answer starts with two little-endian 16-bit numbers, the product and the version in
      // hundredths, so 264 becomes 2.64. A missing or shorter answer changes neither variable,
      // which is why Command10_Click zeroes both before asking.
      ProductId = qFromLittleEndian<std::int16_t>(answer.constData());
      SoftwareVersion = float(qFromLittleEndian<std::int16_t>(answer.constData() + 2)) / 100.0f;
    }
  }
  bool identified = false;
  bool unknown = false;
  if (ProductId > 0) {
    GarminProtocolSet set{LinkProtocol, CommandProtocol, WaypointType, RouteType, TrackType, TrackHeaderType};
    if (Look_Up_Garmin_Product(ProductId, SoftwareVersion, ModelName, set)) {
      identified = true;
    } else {
      // False asks Captura_Protocolo for usable codes; with true it would write the report and
      // return false even if the codes were known.
      bool force = false;
      if (Captura_Protocolo(force)) {
        ModelName = Model_From_Description(DeviceCopy.ProductName);
        set = {DeviceCopy.LinkNumber, DeviceCopy.CommandNumber, DeviceCopy.WaypointFormat,
               DeviceCopy.RouteFormat, DeviceCopy.TrackPointFormat, DeviceCopy.TrackHeaderFormat};
        identified = true;
      } else {
        Set_Label(Label5[0], Ui(531) + CR + QStringLiteral(" ID = ") + QString::number(ProductId));
        unknown = true;
      }
    }
    LinkProtocol = set.LinkProtocol;
    CommandProtocol = set.CommandProtocol;
    WaypointType = set.WaypointType;
    RouteType = set.RouteType;
    TrackType = set.TrackType;
    TrackHeaderType = set.TrackHeaderType;
  }
  if (identified) {
    // Waypoint types 8, 9 and 10 get names of up to 10 characters, the others 6.
    NameLength = (WaypointType == 8 || WaypointType == 9 || WaypointType == 10) ? 10 : 6;
    Show_Garmin_Model();
    Enable_Garmin_Controls(true);
    Load_Ids();
    // Drops what is still waiting from the identification, so that it is not taken for the reply
    // to the first transfer.
    if (!UseUsb) Clear_Serial_Input();
    if (TrackType == 0) Command3->setEnabled(false);
    return;
  }
  // For an unknown product the label keeps its ID, which this text would otherwise overwrite.
  if (!unknown) Set_Label(Label5[0], Ui(525) + CR + Ui(526));
  if (UseUsb) {
    // The port and link choosers stay usable, so the user can switch to another device or to the
    // serial port after a failure.
    Enable_Garmin_Controls(false);
    CommPorts1->setEnabled(true);
    Frame5->setEnabled(true);
    Frame6->setEnabled(true);
    Command10->setEnabled(false);
    Command11->setEnabled(true);
    Command12->setEnabled(false);
  } else {
    Command10->setEnabled(true);
    Command10->setFocus();
    Command12->setEnabled(false);
    Command11->setEnabled(true);
    // The flag stays set after a failed attempt; Command10_Click and the transfer handlers clear
    // it before they start.
    LinkAbortRequested = -1;
  }
}

// Writes the text to Protocol_Report_Path from what DeviceCopy holds, so DeviceCopy must be filled
// first when withIds is true. With false the report only says that the receiver gave no
// capability.
void InterfaceGarmin::Write_Capability_Report(bool withIds) {
  const QString eol = QStringLiteral("\r\n");
  QString text = QStringLiteral("******** GPS PROTOCOL CAPABILITY *********") + eol;
  if (withIds) {
    text += QStringLiteral("GPS ID = ") + QString::number(DeviceCopy.ProductCode) + QStringLiteral(" ") + eol;
    text += QStringLiteral("Software Version = ") + QString::number(DeviceCopy.FirmwareVersion) + QStringLiteral(" ") + eol;
    text += DeviceCopy.ProductName + eol + eol + DeviceCopy.CapabilityText;
  } else {
    text += QStringLiteral("*GPS is not able to send the protocol capability!") + eol;
  }
  QString error;
  Write_File_Atomically(Protocol_Report_Path(), ansi::fromUnicode(text), &error, OldFile::Drop);
}

// Returns true only if the protocol codes in DeviceCopy can be used and the caller did not ask to
// save them; each other way out writes the report and returns false. False therefore does not mean
// that the receiver failed to answer: Label5_DblClick passes true just for the report and ignores
// the result.
bool InterfaceGarmin::Captura_Protocolo(bool& saveProtocol) {
  if (UseUsb) {
    DeviceCopy = UsbDevices[std::min<size_t>(UsbDeviceIndex, 3)];
    if (!saveProtocol && DeviceCopy.CapabilityKnown != 0) return true;
    Write_Capability_Report(true);
    return false;
  }
  if (SerialDevice* port = Main_Serial()) port->Clear_Output();
  QByteArray product;
  if (!Request_Product(product)) {
    Write_Capability_Report(false);
    return false;
  }
  if (product.size() < 4) {
    Write_Capability_Report(false);
    return false;
  }
  // In the product packet the description follows the two 16-bit numbers, hence the offset of 4
  // and the length test above.
  DeviceCopy.ProductName = QString::fromLatin1(product.mid(4));
  DeviceCopy.ProductCode = qFromLittleEndian<std::uint16_t>(product.constData());
  DeviceCopy.FirmwareVersion = qFromLittleEndian<std::uint16_t>(product.constData() + 2);
  DeviceCopy.CapabilityText.clear();
  std::uint8_t id = 0;
  QByteArray array;
  // The protocol array is sent after the product data, possibly behind other packets. Up to four
  // are read, and silence (id 0) or an abort ends the wait early.
  for (int extra = 0; extra < 4; ++extra) {
    Receive_Garmin_Packet(id, array);
    if (id == Pid_Protocol_Array || id == 0 || LinkAbortRequested) break;
  }
  if (id != Pid_Protocol_Array) {
    Write_Capability_Report(false);
    return false;
  }
  const bool ok = Parse_Protocol_Array(array, DeviceCopy);
  DeviceCopy.CapabilityKnown = ok ? 1 : 0;
  if (!saveProtocol && ok) return true;
  Write_Capability_Report(true);
  return false;
}

void InterfaceGarmin::Show_Garmin_Model() {
  // The format gives two decimals, as 2.1 becomes 2.10. Where the system writes a decimal comma,
  // it is turned into a point so the version reads the same everywhere.
  QString version = vb::Format(SoftwareVersion, QStringLiteral("#.00"), true);
  version.replace(QChar(','), QChar('.'));
  Set_Label(Label5[0], ModelName + CR + Ui(20) + QStringLiteral(" ") + version);
}

// The dialog is raised last because the message box has taken the focus from it.
void InterfaceGarmin::Report_Garmin_IO_Error(const QString& text) {
  Show_Message(72, text);
  QString version = vb::Format(SoftwareVersion, QStringLiteral("#.00"), true);
  version.replace(QChar(','), QChar('.'));
  Set_Label(Label5[0], ModelName + CR + Ui(656) + QStringLiteral(" ") + version);
  raise();
  activateWindow();
}

// --- Handlers -------------------------------------------------------------------------------

void InterfaceGarmin::Option2_Click(int index) {
  if (Combo1->property("Tag").toString() == QLatin1String("1")) return;
  if (index == 0) {
    if (CommPorts1->OpenPort()) return;
    Frame5->hide();
    CommPorts1->show();
    UseUsb = false;
    // Leaving USB forgets the receiver. The transfers stay locked until Command10 has identified
    // the one on the serial port, since the protocol codes still belong to the USB device.
    SoftwareVersion = 0;
    ProductId = 0;
    ModelName.clear();
    Enable_Garmin_Controls(false);
    Command10->setEnabled(true);
    Command12->setEnabled(false);
    Command11->setEnabled(true);
    CommPorts1->setEnabled(true);
    Frame5->setEnabled(true);
    Frame6->setEnabled(true);
    Set_Label(Label5[0], Ui(525) + CR + Ui(526));
  } else {
    Frame5->show();
    CommPorts1->hide();
    UseUsb = true;
    Query_Garmin_Product();
  }
}

void InterfaceGarmin::Combo1_Click() {
  if (Combo1->property("Tag").toString() == QLatin1String("1")) return;
  UsbDeviceIndex = std::uint8_t(Combo1->currentData().toInt());
  Query_Garmin_Product();
}

// With portChanged the choice is kept in GpsPort for the next time the dialog opens; without it
// only the port number is shown in the status label.
void InterfaceGarmin::CommPorts1_PortSelected(bool portChanged) {
  if (portChanged) {
    GpsPort = CommPorts1->CommPort;
  } else {
    Set_Label(Label5[2], Ui(528) + QStringLiteral(" ") + QString::number(CommPorts1->CommPort) + QStringLiteral(" ") + Ui(529));
  }
}

// Switches back to receiving; a click in the current direction does nothing. The buttons that only
// ask the receiver for something, Command8 and Command10, come back, and the options that concern
// sending are disabled. sendgps_Click is its mirror image.
void InterfaceGarmin::requestgps_Click() {
  if (!SendMode) return;
  SendMode = false;
  requestgps->setStyleSheet(QStringLiteral("background-color: #00C0C0;"));
  sendgps->setStyleSheet(QString());
  Command8->setEnabled(!(UseUsb && DeviceCopy.MassStorage == 1));
  Command10->setEnabled(true);
  Check1->setEnabled(true);
  Check2->setEnabled(false);
  Check3->setEnabled(false);
}

void InterfaceGarmin::sendgps_Click() {
  if (SendMode) return;
  SendMode = true;
  sendgps->setStyleSheet(QStringLiteral("background-color: #00C0C0;"));
  requestgps->setStyleSheet(QString());
  Command8->setEnabled(false);
  Command10->setEnabled(false);
  Check1->setEnabled(false);
  Check3->setEnabled(TrackHeaderType == 10 || TrackHeaderType == 12);
  Check2->setEnabled(SelectedPointCount > 0 || SelectedWaypointCount > 0);
}

namespace {
// Wraps one transfer for the three handlers below. The abort flag must be cleared first, because a
// failed identification or an earlier Abort leaves it set and the transfer would stop at once.
// With clearAbortAfter false, as for waypoints, the flag keeps the state in which the transfer
// ended.
void Run_Kind(InterfaceGarmin& w, const char* logName, int text, void (*run)(InterfaceGarmin&),
              bool clearAbortAfter) {
  if (ProtocolLogOn) Write_Protocol_Log(QString::fromLatin1(logName));
  Set_Label(w.Label5[2], Ui(text) + QStringLiteral("..."));
  LinkAbortRequested = 0;
  w.Enable_Garmin_Controls(false);
  run(w);
  if (clearAbortAfter) LinkAbortRequested = 0;
  w.Enable_Garmin_Controls(true);
}

// A short pause between two transfers that lets events run.
void Pause_Half_Second() {
  // The clock counts in seconds. Events run during the wait, so Abort can be pressed between two
  // transfers and ends the pause early.
  LinkClock& clock = Link_Clock();
  const double until = clock.Now() + 0.5;
  while (clock.Now() < until && !LinkAbortRequested) {
    clock.Pending_Events();
    clock.Idle();
  }
}
}  // namespace

void InterfaceGarmin::Command4_Click() { Run_Kind(*this, "Waypoints", 11, Transfer_Garmin_Waypoints, false); }
void InterfaceGarmin::Command3_Click() { Run_Kind(*this, "Tracks", 334, Garmin_Tracks, true); }
void InterfaceGarmin::Command2_Click() { Run_Kind(*this, "Routes", 8, Transfer_Garmin_Routes, true); }

// A mass storage device is handled by one call for all kinds. Otherwise waypoints, tracks and
// routes follow one another with a pause between them, and an abort in one skips those after it.
// The flag is cleared only at the end, so that each step can still see it.
void InterfaceGarmin::Command6_Click() {
  if (UseUsb && UsbDevices[std::min<size_t>(UsbDeviceIndex, 3)].MassStorage == 1) {
    Run_Mass_Storage_Transfer(*this, SendMode, 3);
    return;
  }
  Set_Label(Label5[2], Ui(53) + QStringLiteral("..."));
  LinkAbortRequested = 0;
  Enable_Garmin_Controls(false);
  Transfer_Garmin_Waypoints(*this);
  if (!LinkAbortRequested) {
    Pause_Half_Second();
    Garmin_Tracks(*this);
  }
  if (!LinkAbortRequested) {
    Pause_Half_Second();
    Transfer_Garmin_Routes(*this);
  }
  LinkAbortRequested = 0;
  Enable_Garmin_Controls(true);
}

void InterfaceGarmin::Command8_Click() {
  Request_Garmin_Time(*this);
}

void InterfaceGarmin::Send_Command(std::uint8_t command) {
  QByteArray data;
  // A command is a 16-bit number with the low byte first, so the second byte is zero.
  data.append(char(command)).append('\0');
  if (UseUsb) {
    Send_USB_Packet(20, PacketIds.Pid_Command_Data, data, 2);
  } else {
    // Send_Garmin_Packet writes to the id it is given, so it gets a copy; passing the member of
    // PacketIds directly would change the id for later commands.
    std::uint8_t id = PacketIds.Pid_Command_Data;
    Send_Garmin_Packet(id, data);
  }
}

void InterfaceGarmin::Command10_Click() {
  if (ProtocolLogOn) Close_Protocol_Log();
  // The USB choice is disabled when the last scan found nothing, so the devices are scanned again
  // here in case one has been plugged in since.
  if (!Option2[1]->isEnabled()) {
    Close_USB_Devices();
    UseUsb = false;
    List_USB_Devices();
  }
  Command12->setEnabled(true);
  LinkAbortRequested = 0;
  if (!UseUsb) {
    Clear_Serial_Input();
    Enable_Garmin_Controls(false);
    CommPorts1->setEnabled(true);
    Frame5->setEnabled(true);
    Frame6->setEnabled(true);
  }
  ProductId = 0;
  SoftwareVersion = 0;
  Label5[2]->clear();
  Label5[3]->setText(Ui(518));
  Query_Garmin_Product();
}

// Usually runs from the event processing inside a transfer that is still waiting. Over USB the
// abort command is sent and the devices are scanned again; over serial the order of the flag
// changes matters, because sending the command uses the same waits that the flag stops.
void InterfaceGarmin::Command12_Click() {
  QByteArray data;
  data.append(char(CommandIds.Cmnd_Abort_Transfer)).append('\0');
  if (UseUsb) {
    Send_USB_Packet(20, PacketIds.Pid_Command_Data, data, 2);
    Rescan_USB_Devices();
    Label5[2]->setText(Ui(521));
    LinkAbortRequested = -1;
    return;
  }
  LinkAbortRequested = -1;
  Process_Pending_Events();
  const bool identified = ProductId != 0 || SoftwareVersion != 0;
  if (identified) Label5[2]->setText(Ui(521));
  if (ProtocolLogOn) Write_Protocol_Log(QStringLiteral("Abort Pressed"));
  if (SerialDevice* port = Main_Serial()) port->Clear_Output();
  // The receiver must hear the abort even though our own waits were just told to stop.
  LinkAbortRequested = 0;
  std::uint8_t id = PacketIds.Pid_Command_Data;
  Send_Garmin_Packet(id, data);
  // Set again so that the interrupted transfer, once control returns to it, sees the abort and
  // ends instead of waiting for more packets.
  LinkAbortRequested = -1;
  if (identified) {
    Enable_Garmin_Controls(true);
  } else {
    Command10->setEnabled(true);
    Command11->setEnabled(true);
  }
}

// After a successful power off only Exit is enabled again, and the product number and version are
// zeroed so the dialog no longer counts as identified.
void InterfaceGarmin::Command9_Click() {
  if (ProtocolLogOn) Write_Protocol_Log(QStringLiteral("Power Off"));
  Label5[2]->setText(Ui(651));
  LinkAbortRequested = 0;
  Enable_Garmin_Controls(false);
  if (UseUsb) {
    QByteArray data;
    data.append(char(CommandIds.Cmnd_Turn_Off_Pwr)).append('\0');
    Send_USB_Packet(20, PacketIds.Pid_Command_Data, data, 2);
  } else {
    if (SerialDevice* port = Main_Serial()) {
      port->Clear_Input();
      port->Clear_Output();
    }
    Send_Command(CommandIds.Cmnd_Turn_Off_Pwr);
    // The send was cut short, so the receiver is treated as still on: the controls come back and
    // the identification is kept.
    if (LinkAbortRequested) {
      Enable_Garmin_Controls(true);
      return;
    }
  }
  Label5[3]->setText(Ui(652));
  Command11->setEnabled(true);
  LinkAbortRequested = -1;
  ProductId = 0;
  SoftwareVersion = 0;
}

// Starts position reports and hands the link to live navigation, which lasts longer than this
// dialog. Only link protocol 1 is accepted; with any other the click has no effect. If a serial
// send ends in an abort, the dialog stays open.
void InterfaceGarmin::Command1_Click() {
  if (ProtocolLogOn) Write_Protocol_Log(QStringLiteral("Real Time Navigation"));
  if (LinkProtocol != 1) return;
  LiveSource = 1;
  Set_Label(Label5[0], Ui(649) + CR + Ui(650));
  QByteArray data;
  data.append(char(CommandIds.Cmnd_Start_Pvt_Data)).append('\0');
  if (UseUsb) {
    Send_USB_Packet(20, PacketIds.Pid_Command_Data, data, 2);
    UsbDeviceRecord& r = UsbDevices[std::min<size_t>(UsbDeviceIndex, 3)];
    r.PipeFlags &= std::uint8_t(~1);
    if (!(r.PipeFlags & 0x80)) Reopen_USB_Device(true);
    SerialReceiveMode = ReceiveMode::GarminUsb;
  } else {
    Close_USB_Devices();
    UsbDeviceIndex = 0;
    // The serial receiver is entered in record 0 so that the lookup below works alike for both
    // links. The version goes back to hundredths, the unit of kBounds: 2.64 becomes 264.
    UsbDevices[0].ProductCode = ProductId;
    UsbDevices[0].FirmwareVersion = vb::CLngClamped(double(SoftwareVersion) * 100.0);
    if (SerialDevice* port = Main_Serial()) {
      port->Clear_Input();
      port->Clear_Output();
    }
    std::uint8_t id = PacketIds.Pid_Command_Data;
    Send_Garmin_Packet(id, data);
    if (LinkAbortRequested) return;
    SerialReceiveMode = ReceiveMode::GarminPackets;
    if (MSComm* port = Serial_Control()) port->RThreshold = 1;
  }
  // Old firmware reports the fix type one too high; newer firmware of the same model not.
  UsbDeviceRecord& r = UsbDevices[std::min<size_t>(UsbDeviceIndex, 3)];
  struct Bound {
    int id, firmware;
  };
  // Each pair is a product and the last firmware that needs the correction. Product 111 with
  // firmware 264 gets an offset of 50 and with 265 gets 0; products not listed keep 0.
  static const Bound kBounds[] = {{111, 264}, {126, 262}, {128, 219}, {130, 210}, {141, 207},
                                  {151, 210}, {154, 220}, {156, 203}, {165, 201}, {169, 212}};
  r.PvtFixOffset = 0;
  for (const Bound& b : kBounds)
    if (b.id == r.ProductCode) r.PvtFixOffset = r.FirmwareVersion <= b.firmware ? 50 : 0;
  Main_Link().SerialReplyReady = false;
  Main_Link().SerialFrameDone = true;
  SerialPacketInfo[0] = 0;
  Live_Navigation().Start();
  LiveCommandPacketId = PacketIds.Pid_Command_Data;  // the navigation's stop speaks in it
  unloaded_ = true;  // navigation owns the link and the layout now
  hide();
  // The deletion waits for the event loop because this code runs inside a signal from one of the
  // dialog's own buttons. Command11_Click does the same.
  deleteLater();
}

// The page comes from the settings, one entry per language, and nothing opens if the entry is
// empty. Portuguese is recognised by the system language or by the language name in the loaded
// texts.
void InterfaceGarmin::Command5_Click() {
  const bool portuguese = Get_System_Language_Name() == QLatin1String("Portuguese") ||
                          Ui(3) == QString::fromUtf8("Portugu\u00eas");
  const QString page = GetSetting(QStringLiteral("Quillorant"), QStringLiteral("Garmin"),
                                  portuguese ? QStringLiteral("HelpPagePortuguese") : QStringLiteral("HelpPageEnglish"));
  if (!page.isEmpty()) Open_Document(page);
}

// Starting and stopping both reset the count; stopping also restores the button's plain look,
// whatever phase the blinking was in.
void InterfaceGarmin::EnableInstructionTimer(bool enabled) {
  if (enabled)
    Timer1.start();
  else
    Timer1.stop();
  BlinkCount = 0;
  if (!enabled) {
    Command5->setStyleSheet(QString());
    QFont f = Command5->font();
    f.setBold(false);
    Command5->setFont(f);
  }
}

// Blinks the help button every 300 ms. Nine ticks switch the bold type and the tenth stops the
// timer, about three seconds after the start. Nine is odd, so the font is left bold and
// EnableInstructionTimer has to reset it.
void InterfaceGarmin::Timer1_Timer() {
  ++BlinkCount;
  if (BlinkCount >= 10) {
    EnableInstructionTimer(false);
    return;
  }
  QFont f = Command5->font();
  f.setBold(!f.bold());
  Command5->setFont(f);
  Command5->setStyleSheet(QStringLiteral("background-color: red;"));
}

bool InterfaceGarmin::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick)
    for (QLabel* l : Label5)
      if (watched == l) {
        Label5_DblClick();
        // Returning true ends the event here, so the label does not handle the double click as
        // well.
        return true;
      }
  return QDialog::eventFilter(watched, event);
}

// With a receiver identified, a double click saves its capability report. Without one it asks for
// protocol codes to be typed in: the entry must begin with the first three characters of the
// configured code, the whole code saves the report, and anything else goes to
// Apply_Manual_Protocol.
void InterfaceGarmin::Label5_DblClick() {
  const QString saved = QStringLiteral("Protocol Capability saved in ~protocol.log");
  if (ProductId != 0) {
    bool force = true;
    Captura_Protocolo(force);
    Msg_Box(saved, MsgStyle::OkOnly, Product_Title());
    return;
  }
  const QString entry = Input_Box(QStringLiteral("Secutity InputBox") + CR +
                                      QStringLiteral("Warning! Don't use this function without authorization!") + CR +
                                      QStringLiteral("Your GPS Receiver can be damaged!") + CR +
                                      QStringLiteral("Enter Link, Cmnd, Wpt, Rte, Trk, Hdr"),
                                  QStringLiteral("Recognizing New GPS"));
  const QString code = Manual_Mode_Code();
  // A configured code shorter than three characters switches the manual entry off altogether.
  if (code.size() < 3 || entry.left(3) != code.left(3)) return;
  if (entry.toLower() == code) {
    bool force = true;
    Captura_Protocolo(force);
    Msg_Box(saved, MsgStyle::OkOnly, Product_Title());
    return;
  }
  Apply_Manual_Protocol(entry);
}

// Reads up to six codes after the first field, which is ignored here, in the order link, command,
// waypoint, route, track, header. Missing fields count as 0, so a prefix followed by 1,0,8 gives
// 1,0,8,0,0,0, which is accepted and leaves tracks disabled. No global changes until all the codes
// have passed the checks.
bool InterfaceGarmin::Apply_Manual_Protocol(const QString& entry) {
  const QStringList fields = entry.mid(0).split(QChar(','));
  if (fields.size() > 7) return false;
  std::array<std::int16_t, 6> codes{};
  for (int i = 1; i < 7; ++i) {
    const double v = i < fields.size() ? vb::Val(fields[i]) : 0.0;
    std::int16_t n = 0;
    // A number that does not fit in 16 bits, such as 40000, ends the entry without a message.
    if (!vb::CInt(v, n)) return false;
    codes[size_t(i - 1)] = n;
  }
  if (!Supported_Codes(codes[0], codes[1], codes[2], codes[3], codes[4], codes[5])) {
    Msg_Box(QStringLiteral("Unsupported protocol codes: ") + entry.mid(3), MsgStyle::OkOnly + MsgStyle::Exclamation,
            Product_Title());
    return false;
  }
  LinkProtocol = codes[0];
  CommandProtocol = codes[1];
  WaypointType = codes[2];
  RouteType = codes[3];
  TrackType = codes[4];
  TrackHeaderType = codes[5];
  ModelName = QStringLiteral("New Garmin GPS");
  // With a USB device present, record 0 is rewritten to match the entered codes, and the list
  // shows it as the only device. Its version is in hundredths, so 100 agrees with the 1.00 set
  // below.
  if (Option2[1]->isEnabled() && UsbDevices[0].Handle != 0) {
    UsbDeviceIndex = 0;
    UsbDeviceRecord& r = UsbDevices[0];
    r.LinkNumber = std::uint8_t(LinkProtocol);
    r.CommandNumber = std::uint8_t(CommandProtocol);
    r.WaypointFormat = std::uint8_t(WaypointType);
    r.TrackPointFormat = std::uint8_t(TrackType);
    r.TrackHeaderFormat = std::uint8_t(TrackHeaderType);
    r.ProductName = ModelName;
    r.FirmwareVersion = 100;
    r.ProductCode = 1;
    Combo1->setProperty("Tag", QStringLiteral("1"));
    Combo1->clear();
    Combo1->addItem(ModelName, 0);
    Combo1->setCurrentIndex(0);
    Combo1->setProperty("Tag", QStringLiteral("0"));
  }
  // Any nonzero number makes the dialog count as identified, which Command12_Click and
  // Label5_DblClick test.
  ProductId = 999;
  SoftwareVersion = 1.00f;
  NameLength = 10;
  Show_Garmin_Model();
  // Opened before the controls are enabled, because Enable_Garmin_Controls reads ProtocolLogOn.
  Open_Protocol_Log();
  Command12->setEnabled(true);
  Enable_Garmin_Controls(true);
  Load_Ids();
  return true;
}

// Leaves the dialog in a fixed order: the abort flag is set and events are run so that waits can
// end before the port and the USB devices are closed. exiting_ must be set before close(), since
// closeEvent refuses to close without it. The later deletion reaches Form_Unload, where LiveSource
// 6 lets the end of navigation be reported.
void InterfaceGarmin::Command11_Click() {
  if (exiting_) return;
  LinkAbortRequested = -1;
  if (ProtocolLogOn) Close_Protocol_Log();
  LiveSource = 6;
  Process_Pending_Events();
  if (MSComm* port = Serial_Control())
    if (port->isOpen()) port->Set_Port_Open(false);
  if (SelectedPointCount > 0 || SelectedWaypointCount > 0) Extend_Selection_To_Tracks(false);
  Close_USB_Devices();
  exiting_ = true;
  close();
  deleteLater();
}

// Esc opens the help page instead of closing; QDialog::reject is not called, so the dialog and its
// link stay as they are.
void InterfaceGarmin::reject() { Command5_Click(); }

// A close request from outside is refused and turned into a queued Exit, so the port and devices
// are released in the proper order. Only the close() made by Command11_Click itself is accepted.
void InterfaceGarmin::closeEvent(QCloseEvent* e) {
  if (exiting_) {
    e->accept();
    return;
  }
  e->ignore();
  // While a transfer runs Exit rests, and so does the box; Exit runs after the close request.
  if (Command11->isEnabled()) QMetaObject::invokeMethod(this, &InterfaceGarmin::Command11_Click, Qt::QueuedConnection);
}

// Called from the destructor and does its work once. After Command1_Click unloaded_ is already
// set, so the port that navigation now uses stays open. It calls the main window, which must
// therefore still exist when the dialog is destroyed.
void InterfaceGarmin::Form_Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  if (LiveSource != 6) return;
  LinkAbortRequested = -1;
  if (MSComm* port = Serial_Control())
    if (port->isOpen()) port->Set_Port_Open(false);
  LiveSource = 0;
  Main_Window().Navigation_Ended();
}
