/*
 * Moves waypoints, tracks, events and routes between the program's data arrays and a receiver on a
 * serial link, and also reads its clock and barometer. Form_Activate finds a port, Command10
 * identifies the receiver and switches it to its binary mode, and only then are the transfer
 * commands enabled. A transfer sends a request, reads or writes records, and converts positions
 * between datum 217 on the link and the current one. The point and waypoint arrays are shared with
 * the rest of the program and count from 1. LinkAbortRequested is the shared stop signal:
 * Command12 sets it while a transfer is running, and the transfer loops test it between packets.
 */
#include "receivers/InterfaceBrunton.h"
#include "receivers/receiver_dialog.h"
#include "core/text.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/windows.h"
#include "core/data.h"
#include "core/dates.h"
#include "core/extents.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/trackops.h"
#include "platform/vb.h"
#include "lang/messages.h"
#include "core/live_state.h"
#include "platform/app/dialogs.h"
#include "platform/app/registry.h"
#include "platform/serial.h"
#include "receivers/CommPorts.h"
#include "receivers/garmin_transfer.h"
#include "receivers/link_clock.h"
#include "receivers/mlr.h"
#include "receivers/protocol_log.h"
#include "receivers/serial_link.h"
#include "settings/store.h"
#include "core/variables.h"
#include "core/report_text.h"

using namespace brunton;

namespace {

using garmin::Ui;

QString Num(std::int64_t n) { return Receiver_Number(n); }

void log(const QString& line) {
  if (ProtocolLogOn) Write_Protocol_Log(line);
}

QPushButton* Button(QWidget* parent, QLayout* layout, int text) { return Receiver_Button(parent, layout, text); }


// Positions from the receiver are in datum 217. The upload methods make the opposite conversion
// before they encode a position.
void To_Current_Datum(double& lat, double& lon) {
  if (CurrentDatum != 217) qlrlib::ConvDatum(&lat, &lon, 217, CurrentDatum);
}

// Starts a record with its address, low byte first, and zeros after it; size includes the two
// address bytes. Address 300 gives the bytes 44 and 1. Sent unchanged, such a record blanks the
// entry at that address, which is how the deletes work.
QByteArray Address_Record(int address, int size) {
  QByteArray d(size, '\0');
  d[0] = char(address & 255);
  d[1] = char((address >> 8) & 255);
  return d;
}

// Receiver times reach past the program's 32-bit seconds; they are held at its ends.
GpsSeconds Seconds(double t) {
  // The limits are tested before the cast, because converting a double that does not fit the
  // integer is undefined.
  return t >= 2147483647.0 ? GpsSeconds(2147483647) : t <= -2147483648.0 ? GpsSeconds(-2147483647 - 1) : GpsSeconds(t);
}

// Reads two bytes, low byte first: 0x90 0x01 gives 400. The casts keep a byte above 127 from
// turning negative. Nothing checks the index, so the caller must know that byte i + 1 exists.
unsigned U16(const QByteArray& d, int i) { return std::uint8_t(d[i]) | (unsigned(std::uint8_t(d[i + 1])) << 8); }

}  // namespace

QString Brunton_Log_Code() {
  const QString stored =
      GetSetting(settings::kApplication, QStringLiteral("Default"), QStringLiteral("BruntonLogCode"), QString());
  return stored.isEmpty() ? QStringLiteral("&&&;pelican") : stored;
}

InterfaceBrunton::InterfaceBrunton(QWidget* owner) : SerialReceiverDialog(owner) {
  setObjectName(QStringLiteral("InterfaceBrunton"));
  setWindowTitle(Ui(508));
  auto* top = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  const ReceiverColumn column = Build_Receiver_Column(this, left);
  ProgressBar2 = column.routes;
  ProgressBar3 = column.tracks;
  ProgressBar4 = column.waypoints;
  CommPorts1 = column.ports;
  Label5 = column.status;
  Frame5 = new QGroupBox(Ui(143), this);
  auto* dl = new QHBoxLayout(Frame5);
  Command1[1] = Button(Frame5, dl, 11);
  Command1[2] = Button(Frame5, dl, 8);
  left->addWidget(Frame5);
  top->addLayout(left);
  auto* frame = new QGroupBox(this);
  auto* fl = new QVBoxLayout(frame);
  Command6 = Button(frame, fl, 53);
  Command4 = Button(frame, fl, 11);
  Command3 = Button(frame, fl, 4);
  Command2 = Button(frame, fl, 8);
  Command8 = Button(frame, fl, 513);
  Command7 = Button(frame, fl, 522);
  Command5 = Button(frame, fl, 469);
  QFont big = Command6->font();
  big.setBold(true);
  big.setPointSizeF(9.75);
  requestgps = Button(frame, fl, 516);
  sendgps = Button(frame, fl, 517);
  requestgps->setFont(big);
  sendgps->setFont(big);
  requestgps->setStyleSheet(QStringLiteral("background: #00C0C0"));
  Command10 = Button(frame, fl, 514);
  Command12 = Button(frame, fl, 515);
  Check1 = new QCheckBox(Ui(510), frame);
  Check2 = new QCheckBox(Ui(511), frame);
  Check3 = new QCheckBox(Ui(512), frame);
  Check2->setEnabled(false);
  fl->addWidget(Check1);
  fl->addWidget(Check2);
  fl->addWidget(Check3);
  Command11 = Button(frame, fl, 24);
  top->addWidget(frame);
  MSComm1 = new MSComm(this);
  // The packet routines are handed these notices and report silence through them. The count in
  // silences_ lets downloadWaypoints tell a receiver that has stopped sending from a packet it
  // merely does not use.
  notices_.noSentence = [this] { Label5[0]->setText(u'\n' + Ui(550) + u'\n' + Ui(551)); };
  notices_.noPacket = [this] {
    Label5[2]->setText(Ui(317));
    ++silences_;
  };

  connect(Check1, &QCheckBox::clicked, this, [this] { ProperCaseNames = Check1->isChecked(); });
  connect(Check2, &QCheckBox::clicked, this, [this] { Show_Brunton_Counts(); });
  connect(requestgps, &QPushButton::clicked, this, [this] { Set_Direction(false); });
  connect(sendgps, &QPushButton::clicked, this, [this] { Set_Direction(true); });
  // The common frame of the single transfers. The abort flag is cleared before the start, so an
  // earlier abort cannot stop the new transfer, and the controls are disabled so that a second
  // transfer cannot start while this one handles events.
  auto run = [this](const char* logLine, int text, void (InterfaceBrunton::*transfer)(), bool clearAfter) {
    log(QString::fromLatin1(logLine));
    Label5[2]->setText(Ui(text) + QStringLiteral("..."));
    LinkAbortRequested = 0;
    Enable_Brunton_Controls(false);
    (this->*transfer)();
    if (clearAfter) LinkAbortRequested = 0;
    Enable_Brunton_Controls(true);
  };
  connect(Command4, &QPushButton::clicked, this,
          [run] { run("Waypoints", 11, &InterfaceBrunton::Transfer_Brunton_Waypoints, false); });
  connect(Command3, &QPushButton::clicked, this,
          [run] { run("Tracks", 334, &InterfaceBrunton::Transfer_Brunton_Tracklogs, true); });
  connect(Command2, &QPushButton::clicked, this,
          [run] { run("Routes", 8, &InterfaceBrunton::Transfer_Brunton_Routes, true); });
  connect(Command8, &QPushButton::clicked, this,
          [run] { run("Icons", 513, &InterfaceBrunton::Transfer_Brunton_Events, false); });
  connect(Command5, &QPushButton::clicked, this,
          [run] { run("Local Time", 469, &InterfaceBrunton::Request_Brunton_Time, false); });
  connect(Command7, &QPushButton::clicked, this,
          [run] { run("Barometic Altitude", 522, &InterfaceBrunton::Read_Brunton_Barometer, false); });
  connect(Command6, &QPushButton::clicked, this, [this] { All(); });
  connect(Command1[1], &QPushButton::clicked, this, [this] { Command1_Click(1); });
  connect(Command1[2], &QPushButton::clicked, this, [this] { Command1_Click(2); });
  connect(Command10, &QPushButton::clicked, this, [this] { Command10_Click(); });
  connect(Command12, &QPushButton::clicked, this, [this] { Command12_Click(); });
  connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });
  connect(CommPorts1, &CommPorts::PortSelected, this, [this](bool changed) {
    if (changed)
      GpsPort = CommPorts1->CommPort;
    else
      Label5[2]->setText(Ui(528) + Num(CommPorts1->CommPort) + u' ' + Ui(529));
  });
  // The rate is kept padded to six characters, "4800" as "4800  "; the places that build port
  // settings trim it again.
  connect(CommPorts1, &CommPorts::BaudRateChanged, this,
          [this] { GpsBaudRate = CommPorts1->CommBaudRate().trimmed().leftJustified(6, u' ', true); });

  // Load.
  Enable_Brunton_Controls(false);
  // Enable_Brunton_Controls does not touch the abort button, so it is switched separately here and
  // when connecting.
  Command12->setEnabled(false);
  Take_Data();
  Show_Brunton_Counts();
}

InterfaceBrunton::~InterfaceBrunton() { Leave_Data(); }

void InterfaceBrunton::reject() {
  // Closing by Escape takes the same way out as the exit button and is ignored while that button
  // is disabled, as it is during a transfer.
  if (Command11->isEnabled()) Command11_Click();
}

// When Link is set it takes the place of the serial control. The packet methods go through here,
// so they work the same over both.
SerialDevice& InterfaceBrunton::port() { return Link ? *Link : static_cast<SerialDevice&>(*MSComm1); }
bool InterfaceBrunton::portOpen() { return Link ? Link->Is_Open() : MSComm1->PortOpen(); }
void InterfaceBrunton::clearBuffers() {
  port().Clear_Output();
  port().Clear_Input();
}
// Both arguments go in as the packet to send and come back as the reply, so a caller that still
// needs its own values must pass copies.
void InterfaceBrunton::send(int& command, QByteArray& data) { Send_Brunton_Packet(port(), notices_, command, data); }
void InterfaceBrunton::receive(int& command, QByteArray& data) {
  Receive_Brunton_Packet(port(), notices_, command, data);
}

// Asks for one kind of data with the unit code and a subcode; reply then holds the answer. The
// least size protects the caller's U16 reads: a caller that reads bytes 4 and 5 asks for 6.
bool InterfaceBrunton::request(int subcode, int least, QByteArray& reply) {
  int command = kRequestCommand;
  reply = QByteArray(1, char(Model.UnitCode));
  reply.append(char(subcode));
  send(command, reply);
  return command == kStatusReply && reply.size() >= least;
}

bool InterfaceBrunton::writeRecord(int command, const QByteArray& record) {
  // Copies are sent because send overwrites both arguments. A command of 0 afterwards counts as
  // failure, and any other answer as success.
  int c = command;
  QByteArray d = record;
  send(c, d);
  return c != 0;
}

void InterfaceBrunton::Form_Activate() {
  // The window can be activated many times; once a receiver has been identified, the ports must
  // not be searched again under a live link.
  if (!Model.ModelName.isEmpty() && Model.UnitCode != 0) return;
  if (GpsPort == 0) GpsPort = 1;
  GpsBaudRate = QStringLiteral("4800  ");
  CommPorts1->setEnabledState(true);
  CommPorts1->setBaudRateVisible(true);
  CommPorts1->MSCommObj = MSComm1;
  CommPorts1->CommPort = std::uint8_t(GpsPort);
  CommPorts1->setCommBaudRate(GpsBaudRate);
  CommPorts1->CommAutoDetect = GpsPortAutoDetect != 0;
  if (GpsPortAutoDetect) {
    Label5[0]->setText(Ui(523) + u'\n' + Ui(524) + QStringLiteral("..."));
    // Shows the searching text before SearchPorts, which can take a while.
    QCoreApplication::processEvents();
  }
  if (CommPorts1->SearchPorts()) {
    GpsPort = CommPorts1->CommPort;
    MSComm1->CommPort = GpsPort;
    MSComm1->Settings = GpsBaudRate.trimmed() + QStringLiteral(",N,8,1");
    MSComm1->InputLen = 1;
    MSComm1->RThreshold = 0;
    MSComm1->DTREnable = false;
    // SearchPorts leaves the port closed, so it is opened here, after the port number and settings
    // are in place.
    if (!MSComm1->PortOpen()) MSComm1->Set_Port_Open(true);
    Label5[0]->setText(Ui(525) + u'\n' + Ui(526));
    Command10->setEnabled(true);
    Command10->setFocus();
  } else {
    // Without a port there is nothing to choose or connect, and the exit button enabled below is
    // the way out.
    CommPorts1->setBaudRateEnabled(false);
    CommPorts1->setEnabledState(false);
    Check1->setEnabled(false);
    Label5[0]->setText(u'\n' + Ui(527));
    Label5[2]->clear();
  }
  Command11->setEnabled(true);
  ProperCaseNames = true;
  Check1->setChecked(true);
  Check3->setChecked(true);
}

void InterfaceBrunton::Show_Brunton_Link_Error(const QString& text) {
  Show_Message(72, text);
  Show_Brunton_Model();
  raise();
}

void InterfaceBrunton::Show_Brunton_Model() {
  // Format may write the decimal sign of the user's locale, so "2,05" is turned into "2.05".
  Label5[0]->setText(Model.ModelName + u'\n' + Ui(20) + u' ' +
                     vb::Format(Model.FirmwareVersion, QStringLiteral("#.00")).replace(u',', u'.'));
}

void InterfaceBrunton::Enable_Brunton_Controls(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{Command2, Command4, Command1[1], Command1[2], Frame5, Command10,
                                                     Command11, sendgps, requestgps})
    w->setEnabled(on);
  CommPorts1->setEnabledState(on);
  // The transfer of everything is not offered while the protocol log is on.
  Command6->setEnabled(on && !ProtocolLogOn);
  Check2->setEnabled((on && SelectedWaypointCount > 0) || SelectedPointCount > 0);
  // These four commands only read from the receiver, so they must stay disabled in the send
  // direction even when the other controls come back.
  const bool receiveOnly = on && !SendDirection;
  for (QPushButton* b : {Command3, Command8, Command5, Command7}) b->setEnabled(receiveOnly);
}

// Updates the selection box and then the three counts, taken from the selection or from all data
// according to that box. A user's own choice in the box is kept as long as there is a selection
// and the box was already enabled.
void InterfaceBrunton::Show_Brunton_Counts() {
  if (SelectedPointCount <= 0 && SelectedWaypointCount <= 0) {
    Check2->setChecked(false);
    Check2->setEnabled(false);
  } else if (!Check2->isEnabled() || !countsShown_) {
    // Opening with a selection offers it checked, although disabling the controls at load
    // has already enabled the box for selected points.
    Check2->setEnabled(true);
    Check2->setChecked(true);
  }
  countsShown_ = true;
  std::int32_t routes = 0, total = 0, waypoints = 0;
  int a = 17, b = 19, c = 11;
  if (Check2->isChecked()) {
    for (std::int32_t i = 1; i <= SelectedPointCount && size_t(i) < SelectedPoints.size(); ++i) {
      const std::int32_t p = SelectedPoints[size_t(i)];
      // A point belongs to a route when its owner is above RouteOwnerBase and to a track
      // otherwise. Of 10 points with 4 above it, the panel shows 00004 and 00006.
      if (p >= 1 && p <= PointCount && PointOwner[size_t(p)] > RouteOwnerBase) ++routes;
    }
    total = SelectedPointCount;
    waypoints = SelectedWaypointCount;
    a = 547, b = 548, c = 549;
  } else {
    for (std::int32_t p = 1; p <= PointCount; ++p) routes += PointOwner[size_t(p)] > RouteOwnerBase;
    total = PointCount;
    waypoints = WaypointCount;
  }
  auto n = [](std::int32_t v) { return vb::Format(double(v), QStringLiteral("00000")); };
  Label5[1]->setText(Ui(a) + QStringLiteral(": ") + n(routes) + u'\n' + Ui(b) + QStringLiteral(": ") + n(total - routes) +
                     u'\n' + Ui(c) + QStringLiteral(":   ") + n(waypoints));
}

void InterfaceBrunton::Set_Direction(bool send) {
  if (SendDirection == send) return;
  SendDirection = send;
  (send ? sendgps : requestgps)->setStyleSheet(QStringLiteral("background: #00C0C0"));
  (send ? requestgps : sendgps)->setStyleSheet(QString());
  // Besides the receive-only commands, this covers the two options that matter only for received
  // data: the case of names and the choice of altitude.
  for (QWidget* w : std::initializer_list<QWidget*>{Command3, Command8, Command5, Command7, Check1, Check3})
    w->setEnabled(!send);
}

void InterfaceBrunton::Command10_Click() {
  // Identification can take time, so the abort button is made available before it begins.
  Command12->setEnabled(true);
  LinkAbortRequested = 0;
  port().Clear_Input();
  CommPorts1->setBaudRateEnabled(false);
  Enable_Brunton_Controls(false);
  // Disabling the controls has just disabled the port chooser as well; it is enabled again here,
  // with the baud list still off.
  CommPorts1->setEnabledState(true);
  Label5[2]->clear();
  Label5[3]->setText(Ui(518));
  Identify_Brunton_Receiver();
}

void InterfaceBrunton::Identify_Brunton_Receiver() {
  Label5[0]->setText(QStringLiteral("GPS Quillorant\n") + Ui(530) + QStringLiteral("..."));
  if (Set_Brunton_Npp_Mode(true)) {
    Model.Set_Multi_Navigator(Model.FirmwareVersion);
    Show_Brunton_Model();
    Enable_Brunton_Controls(true);
    port().Clear_Input();
    return;
  }
  // After a failure the window goes back to the state before connecting, so that another rate or
  // port can be tried.
  Label5[0]->setText(Ui(525) + u'\n' + Ui(526));
  CommPorts1->setBaudRateEnabled(true);
  Command10->setEnabled(true);
  Command11->setEnabled(true);
  Command12->setEnabled(false);
  Command10->setFocus();
  LinkAbortRequested = -1;
}

// Enters or leaves the receiver's binary mode. Entering goes in steps: read the version at 4800,
// ask for the mode at the chosen rate, then set this side to that rate. The result matters only
// when entering; leaving gives false whether or not a packet was sent.
bool InterfaceBrunton::Set_Brunton_Npp_Mode(bool enter) {
  if (!enter) {
    if (!Model.ModelName.isEmpty() && Model.UnitCode > 0) {
      int command = kRequestCommand;
      QByteArray data;
      data.append(char(Model.UnitCode));
      data.append(char(kLeaveSubcode));
      send(command, data);
    }
    return false;
  }
  if (!Model.ModelName.isEmpty() && Model.UnitCode > 0) return true;
  if (GpsPort == 0 || !portOpen()) return false;
  if (!Link) {
    // The first exchange is at 4800 whatever rate the user chose; the chosen one is asked for only
    // after the version is known.
    MSComm1->Settings = QStringLiteral("4800,N,8,1");
    if (!MSComm1->Set_Port_Open(true)) return false;
  }
  clearBuffers();
  float version = 0;
  if (!Identify_Brunton_Version(port(), notices_, version)) return false;
  Model.FirmwareVersion = version;
  GpsBaudRate = GpsBaudRate.trimmed();
  if (GpsBaudRate.isEmpty()) GpsBaudRate = QStringLiteral("4800");
  if (!Request_Brunton_Npp(port(), notices_, GpsBaudRate)) return false;
  // Set only after the mode was granted. A unit code together with a model name is what marks the
  // receiver as connected, and the code starts the requests sent later.
  Model.UnitCode = kUnitCode;
  const QString field = GpsBaudRate.leftJustified(6, u' ', true);
  log(QStringLiteral("********* NPP ACTIVATED - ") + field + QStringLiteral(" BPS *********"));
  CommPorts1->setCommBaudRate(field);
  // This side changes its rate only after the receiver has accepted it, since the request itself
  // must still go out at the old one. A Link has no port settings to change.
  if (!Link) {
    MSComm1->Settings = GpsBaudRate + QStringLiteral(",N,8,1");
    MSComm1->Set_Port_Open(true);
  }
  return true;
}

void InterfaceBrunton::Command12_Click() {
  // The flag is set before events are handled, so code that runs from them already sees the abort.
  // The running transfer stops at its next test of the flag.
  LinkAbortRequested = -1;
  QCoreApplication::processEvents();
  const bool known = Model.UnitCode != 0 || Model.FirmwareVersion != 0;
  if (known) Label5[2]->setText(Ui(521));
  log(QStringLiteral("Abort Pressed"));
  port().Clear_Output();
  // With a known receiver all commands return; otherwise only connecting again or leaving makes
  // sense.
  if (known) {
    Enable_Brunton_Controls(true);
  } else {
    Command10->setEnabled(true);
    Command11->setEnabled(true);
  }
}

void InterfaceBrunton::Command11_Click() { Exit(); }

// The receiver leaves its binary mode before the port closes.
void InterfaceBrunton::Release_Port() {
  // Leaving the mode needs an open port. It sends nothing if no receiver was identified, so this
  // also suits a session that never connected.
  if (!portOpen()) return;
  Set_Brunton_Npp_Mode(false);
  Close_Port();
}

void InterfaceBrunton::Label5_DblClick() {
  if (Model.UnitCode != 0 || ProtocolLogOn) return;
  InputBoxRequest request;
  request.caption = QStringLiteral("Recognizing New GPS");
  request.prompt = QStringLiteral("Secutity InputBox\nWarning! Don't use this function without authorization!\n"
                                  "Your GPS Receiver can be damaged!\nEnter the Code:");
  const std::optional<QString> answer = Current_Dialogs().Input_Box(request);
  // A cancelled box gives no value at all, while an empty answer is still a value and goes on to
  // the comparison.
  if (!answer) return;
  const QString code = Brunton_Log_Code();
  if (*answer != code && *answer != code.toUpper()) return;
  if (!Open_Protocol_Log()) return;
  const QString stars(34, u'*');
  Write_Protocol_Log(stars);
  Write_Protocol_Log(QStringLiteral("*** Brunton/Silva Protocol Log ***"));
  Write_Protocol_Log(stars);
  MessageBoxRequest box;
  box.text = QStringLiteral("       Log Actived!");
  box.buttons = {MsgAnswer::Ok};
  box.escapeAnswer = MsgAnswer::Ok;
  Current_Dialogs().Message_Box(box);
}

void InterfaceBrunton::All() {
  for (QProgressBar* b : {ProgressBar2, ProgressBar3, ProgressBar4}) b->setValue(b->minimum());
  Label5[2]->setText(Ui(53) + QStringLiteral("..."));
  LinkAbortRequested = 0;
  Enable_Brunton_Controls(false);
  Transfer_Brunton_Waypoints();
  for (void (InterfaceBrunton::*next)() : {&InterfaceBrunton::Transfer_Brunton_Events,
                                           &InterfaceBrunton::Transfer_Brunton_Tracklogs,
                                           &InterfaceBrunton::Transfer_Brunton_Routes}) {
    // The transfers before the last one leave the abort flag set when they stop, and this test
    // relies on that to skip the rest. In the send direction the event and track transfers only
    // refresh the counts and return.
    if (LinkAbortRequested) break;
    Wait_Without_Events(0.5);
    (this->*next)();
  }
  LinkAbortRequested = 0;
  Enable_Brunton_Controls(true);
}

// Index 1 deletes the waypoints and index 2 the routes, as connected in the constructor.
void InterfaceBrunton::Command1_Click(int index) {
  Enable_Brunton_Controls(false);
  port().Clear_Output();
  Label5[2]->clear();
  if (Show_Message(65, Ui(index == 1 ? 519 : 8)) != MsgAnswer::No) {
    log(QStringLiteral("Delete ") + Ui(520));
    LinkAbortRequested = 0;
    const bool done = index == 1 ? Delete_Brunton_Waypoints() : Delete_Brunton_Routes(true);
    // The delete routines clear the abort flag and say an abort themselves.
    if (done && Label5[2]->text() != Ui(521)) Label5[2]->setText(Ui(520));
  }
  Enable_Brunton_Controls(true);
}

// --- Waypoints ------------------------------------------------------------------------------

void InterfaceBrunton::Transfer_Brunton_Waypoints() {
  clearBuffers();
  if (SendDirection)
    uploadWaypoints();
  else
    downloadWaypoints();
}

void InterfaceBrunton::uploadWaypoints() {
  const bool only = Check2->isChecked();
  const std::int32_t n = only ? SelectedWaypointCount : WaypointCount;
  if (n <= 0) {
    Label5[2]->setText(Ui(532));
    Show_Brunton_Counts();
    return;
  }
  ProgressBar4->setRange(0, 100);
  // No more waypoints are sent than the receiver can hold. With 700 chosen and a capacity of 500,
  // the first 500 go.
  const int m = std::min<int>(n, Model.WaypointCapacity);
  Label5[3]->setText(Ui(536));
  QByteArray reply;
  const bool answered = request(kMemorySubcode, 2, reply);
  if (LinkAbortRequested) return;
  if (!answered) {  // writing blind could overwrite the receiver's waypoints
    Show_Brunton_Link_Error(Ui(533));
    return;
  }
  bool ask = false;
  // The base comes from the number of waypoints already stored, the number to send and the
  // capacity. When ask comes back true, the user has to agree before anything is written.
  const int base = Brunton_Waypoint_Upload_Base(int(U16(reply, 0)), m, Model.WaypointCapacity, ask);
  if (ask && Show_Message(23, QString()) != MsgAnswer::Yes) return;
  const std::int64_t present = Brunton_Present_Time();
  // The second condition ends the loop at the last waypoint address, so that a high base cannot
  // make it write past the waypoint area.
  for (int i = 1; i <= m && base + i <= kWaypointAddressOffset + Model.WaypointCapacity; ++i) {
    if (LinkAbortRequested) return;
    ProgressBar4->setValue(100 * i / m);
    Label5[3]->setText(Ui(12) + Num(i) + u' ' + Ui(507) + Num(m));
    // The selection lists waypoint numbers and also counts from 1. An entry outside the list
    // becomes 0 and is skipped by the next test, which leaves its address unwritten.
    const std::int32_t k = only ? (size_t(i) < SelectedWaypoints.size() ? SelectedWaypoints[size_t(i)] : 0) : i;
    if (k < 1 || k > WaypointCount) continue;
    double lat = WaypointLat[size_t(k)], lon = WaypointLon[size_t(k)];
    if (CurrentDatum != 217) qlrlib::ConvDatum(&lat, &lon, CurrentDatum, 217);
    // A waypoint takes two records at the same address: position and name first, then altitude and
    // time.
    writeRecord(kWriteCommand, Encode_Brunton_Waypoint(Model, lat, lon, WaypointName[size_t(k)], base + i));
    writeRecord(kWriteTimeCommand, Encode_Brunton_Waypoint_Time(Model, WaypointAltitude[size_t(k)],
                                                                double(WaypointTime[size_t(k)]), base + i, present));
    // Handling events here is what lets a click on the abort button reach a running upload.
    Link_Clock().Pending_Events();
  }
  if (LinkAbortRequested) return;
  Label5[2]->setText(Ui(534));
  ProgressBar4->setValue(ProgressBar4->maximum());
  Show_Brunton_Counts();
}

void InterfaceBrunton::downloadWaypoints() {
  SelectedPointCount = 0;
  QByteArray reply;
  if (!request(kWaypointsSubcode, 3, reply)) {
    if (!LinkAbortRequested) Show_Brunton_Link_Error(Ui(533));
    return;
  }
  // Three bytes were asked for, but only the first two are used, as the number of waypoints to
  // expect.
  const int count = int(U16(reply, 0));
  if (count == 0) {
    Label5[2]->setText(Ui(532));
    return;
  }
  ProgressBar4->setRange(0, count);
  int i = 0;
  unsigned lastAddress = 0;
  bool haveLast = false;
  // A waypoint comes as a position record followed by a time record. The position adds the
  // waypoint, but i moves on only with the time record, so it counts finished pairs.
  while (i < count) {
    int command = 0;
    QByteArray data;
    // The silence count is noted before the read; if it has grown afterwards, no packet came and
    // waiting for the rest would be useless.
    const int silences = silences_;
    receive(command, data);
    if (LinkAbortRequested) return;
    if (silences_ != silences) break;  // the receiver stopped sending: say how many are missing
    if (command == kRecordReply) {
      BruntonWaypointRecord w;
      if (!Decode_Brunton_Waypoint(Model, data, WaypointCount, w)) continue;
      Label5[3]->setText(Ui(12) + Num(i + 1) + u' ' + Ui(507) + Num(count));
      ++WaypointCount;
      // The arrays must grow after the count has gone up and before the new index is written.
      if (WaypointCount > WaypointGrowBound) Grow_Data_Arrays();
      const size_t k = size_t(WaypointCount);
      To_Current_Datum(w.latitude, w.longitude);
      WaypointLat[k] = w.latitude;
      WaypointLon[k] = w.longitude;
      const QString name = ProperCaseNames ? Proper_Case(w.name.trimmed()) : w.name.trimmed();
      WaypointName[k] = name;
      WaypointComment[k] = name;
      WaypointIcon[k] = 48;
      WaypointTextAngle[k] = 0;
      WaypointStyleIndex[k] = 1;
      WaypointAltitude[k] = 0;
      WaypointTime[k] = 0;
      lastAddress = U16(data, 0);
      haveLast = true;
    } else if (command == kTimeRecordReply) {
      float altitude = 0;
      double time = 0;
      // The time is used only when its address matches the last accepted position. If a position
      // record could not be decoded, its time would otherwise be given to the waypoint before it.
      if (Decode_Brunton_Waypoint_Time(Model, data, altitude, time) && haveLast && U16(data, 0) == lastAddress) {
        WaypointTime[size_t(WaypointCount)] = time < 1 ? 0 : Seconds(time);
        WaypointAltitude[size_t(WaypointCount)] = altitude;
      }
      ProgressBar4->setValue(i);
      ++i;
    } else if (command == 22 || command == 23 || (command >= 31 && command <= 36)) {
      // These replies end the transfer early, and the waypoints not yet counted are then reported
      // as missing.
      break;
    }
  }
  Label5[2]->setText(Ui(534));
  // With 20 announced and 17 finished, the text shows 003; the bar is filled only when nothing is
  // missing.
  const int missing = count - i;
  if (missing > 0)
    Label5[3]->setText(QStringLiteral("** ") + Ui(535) + u' ' + vb::Format(double(missing), QStringLiteral("000")) + u' ' +
                       Ui(333) + QStringLiteral(" **"));
  else
    ProgressBar4->setValue(ProgressBar4->maximum());
  Show_Brunton_Model();
  Show_Brunton_Counts();
}

// --- Tracklogs and events -------------------------------------------------------------------

void InterfaceBrunton::Transfer_Brunton_Tracklogs() {
  if (SendDirection) {
    Show_Brunton_Counts();
    return;
  }
  clearBuffers();
  // Route points stand after the track points in the arrays, so they are set aside while new track
  // points are appended. The ways out below must call Put_Back, or the routes would be lost from
  // the data.
  garmin::RoutePointsAside aside;
  aside.Take();
  // Read after the route points were set aside, so that this is the owner of the last track point
  // and the new tracks number on from it.
  const std::int32_t lastOwner = PointCount > 0 ? PointOwner[size_t(PointCount)] : 0;
  const std::int32_t firstNew = PointCount + 1;
  SelectedPointCount = 0;
  QByteArray reply;
  if (!request(kTracklogSubcode, 6, reply)) {
    aside.Put_Back();
    if (!LinkAbortRequested) Show_Brunton_Link_Error(Ui(533));
    return;
  }
  // The count is read as a signed number: the bytes 0xFF 0xFF give -1, which fails the test below,
  // and no points are read.
  const int count = std::int16_t(U16(reply, 4));
  std::int32_t track = lastOwner;
  // One point cannot make a track, so fewer than two are not read at all.
  if (count >= 2) {
    ProgressBar3->setRange(0, count);
    int i = 0;
    for (;;) {
      int command = 0;
      QByteArray data;
      receive(command, data);
      if (LinkAbortRequested) {
        aside.Put_Back();
        return;
      }
      BruntonTrackPoint p;
      if (command == kTrackPointRecord && data.size() > 14 && Decode_Brunton_Track_Point(Model, data, p)) {
        Label5[3]->setText(Ui(346) + Num(i + 1) + u' ' + Ui(507) + Num(count));
        // A new track starts at the first point kept in this transfer, even if the receiver did
        // not mark it, because a point needs a track header to belong to.
        const bool starts = PointCount < firstNew || p.newTrack;
        // A track of this transfer left with one point gives its place to the next one.
        if (starts && PointCount >= firstNew && PointOwner[size_t(PointCount)] == track &&
            (PointCount == firstNew || PointOwner[size_t(PointCount - 1)] != track)) {
          // Suppose point 101 is the first of this transfer, alone in its track, and the next
          // record starts a track too. Point 101 is overwritten and its header is used again, so
          // no track with a single point is left behind.
          To_Current_Datum(p.latitude, p.longitude);
          const size_t q = size_t(PointCount);
          PointLat[q] = p.latitude;
          PointLon[q] = p.longitude;
          PointAltitude[q] = Check3->isChecked() ? p.barometricAltitude : p.altitude;
          PointTime[q] = Seconds(p.time);
        } else {
          if (starts) {
            // The index of the new header comes back in this variable and is used to set the style
            // of the track.
            std::int32_t at = 0;
            Add_Track_Header(at);
            ++track;
            TrackStyle[size_t(at)] = 2;
          }
          ++PointCount;
          if (PointCount > PointGrowBound) Grow_Data_Arrays();
          To_Current_Datum(p.latitude, p.longitude);
          const size_t q = size_t(PointCount);
          PointLat[q] = p.latitude;
          PointLon[q] = p.longitude;
          PointOwner[q] = track;
          PointAltitude[q] = Check3->isChecked() ? p.barometricAltitude : p.altitude;
          PointTime[q] = Seconds(p.time);
        }
      } else if (command == 22 || command == 23 || (command >= 31 && command <= 36)) {
        break;
      }
      // Packets that are not track points are counted too, so the loop ends after at most count
      // reads even if some are unusable.
      ++i;
      ProgressBar3->setValue(std::min(i, count));
      Link_Clock().Pending_Events();
      // An abort seen here leaves the loop but not the method, so the check for a single last
      // point and Put_Back still run.
      if (LinkAbortRequested || i >= count) break;
    }
  }
  // A last track of this transfer with one point is not kept.
  if (PointCount >= firstNew && (PointCount == firstNew || PointOwner[size_t(PointCount)] != PointOwner[size_t(PointCount - 1)])) {
    // With the last owners 7, 7, 8 the point of track 8 is cleared and taken off the count, and
    // its header goes with it. Header and point must go together, or a header without points would
    // remain.
    const size_t q = size_t(PointCount);
    PointLat[q] = PointLon[q] = 0;
    PointTime[q] = 0;
    PointOwner[q] = 0;
    PointAltitude[q] = 0;
    --PointCount;
    Delete_Track_Header(track, 0);
    --track;
  }
  aside.Put_Back();
  if (LinkAbortRequested) return;
  Label5[2]->setText(Ui(count == 0 ? 537 : 538));
  Show_Brunton_Counts();
}

// Reads the same records as the track transfer but keeps only the points marked as events, adding
// them as waypoints. The point arrays are not touched, so the route points need not be set aside.
void InterfaceBrunton::Transfer_Brunton_Events() {
  if (SendDirection) {
    Show_Brunton_Counts();
    return;
  }
  clearBuffers();
  QByteArray reply;
  if (!request(kTracklogSubcode, 6, reply)) {
    if (!LinkAbortRequested) Show_Brunton_Link_Error(Ui(533));
    return;
  }
  const int count = std::int16_t(U16(reply, 4));
  if (count > 0) {
    ProgressBar3->setRange(0, count);
    // i counts the packets read and decides when to stop; n counts the events found and numbers
    // their names, so the third event ends in 3 wherever it stood in the log.
    int i = 0, n = 0;
    for (;;) {
      int command = 0;
      QByteArray data;
      receive(command, data);
      if (LinkAbortRequested) return;
      BruntonTrackPoint p;
      if (command == kTrackPointRecord && data.size() > 14 && Decode_Brunton_Track_Point(Model, data, p)) {
        Label5[3]->setText(Ui(539) + Num(i + 1) + u' ' + Ui(507) + Num(count));
        if (p.isEvent) {
          ++n;
          ++WaypointCount;
          if (WaypointCount > WaypointGrowBound) Grow_Data_Arrays();
          const size_t k = size_t(WaypointCount);
          To_Current_Datum(p.latitude, p.longitude);
          WaypointLat[k] = p.latitude;
          WaypointLon[k] = p.longitude;
          WaypointName[k] = WaypointComment[k] = Ui(506) + Num(n);
          WaypointIcon[k] = 101;
          WaypointTextAngle[k] = 0;
          WaypointStyleIndex[k] = 1;
          WaypointTime[k] = Seconds(p.time);
          WaypointAltitude[k] = Check3->isChecked() ? p.barometricAltitude : p.altitude;
          Label5[2]->setText(Ui(513) + u':' + Num(n));
        }
      } else if (command == 22 || command == 23 || (command >= 31 && command <= 36)) {
        break;
      }
      ++i;
      ProgressBar3->setValue(std::min(i, count));
      Link_Clock().Pending_Events();
      if (LinkAbortRequested) return;
      if (i >= count) break;
    }
  }
  Label5[2]->setText(Ui(count == 0 ? 540 : 541));
  Show_Brunton_Counts();
}

// --- Routes ---------------------------------------------------------------------------------

void InterfaceBrunton::Transfer_Brunton_Routes() {
  clearBuffers();
  if (SendDirection)
    uploadRoutes();
  else
    downloadRoutes();
}

void InterfaceBrunton::uploadRoutes() {
  // Finds the last point that is not part of the trailing routes. RouteStops counts from there:
  // with tracks up to point 100, route point 103 has stop 3.
  std::int32_t trackEnd = PointCount;
  while (trackEnd > 0 && PointOwner[size_t(trackEnd)] > RouteOwnerBase) --trackEnd;
  const bool only = Check2->isChecked();
  // The route points to send, in order: the trailing route points of the data or of the selection.
  std::vector<std::int32_t> pts;
  if (only) {
    // Walks back from the end of the selection while it finds route points. With points 3, 101 and
    // 102 selected, of which the last two are route points, it stops at 3 and sends 101 and 102.
    std::int32_t first = SelectedPointCount + 1;
    for (std::int32_t i = SelectedPointCount; i >= 1; --i) {
      const std::int32_t p = size_t(i) < SelectedPoints.size() ? SelectedPoints[size_t(i)] : 0;
      if (p < 1 || p > PointCount || PointOwner[size_t(p)] <= RouteOwnerBase) break;
      first = i;
    }
    for (std::int32_t i = first; i <= SelectedPointCount; ++i) pts.push_back(SelectedPoints[size_t(i)]);
  } else if (PointCount - trackEnd >= 2) {
    for (std::int32_t p = trackEnd + 1; p <= PointCount; ++p) pts.push_back(p);
  }
  if (pts.empty()) {
    Label5[2]->setText(Ui(543));
    Show_Brunton_Counts();
    return;
  }
  std::vector<std::pair<double, double>> positions;
  for (std::int32_t p : pts) positions.emplace_back(PointLat[size_t(p)], PointLon[size_t(p)]);
  // A place visited more than once is stored as one waypoint. For the places A, B, A the list is
  // 0, 1, 0, and u counts the entries that point to themselves, here 2.
  const std::vector<int> firstOf = Brunton_First_Occurrences(positions);
  int u = 0;
  for (size_t k = 0; k < firstOf.size(); ++k) u += firstOf[k] == int(k);
  // Refused before anything is sent, so the receiver keeps its data.
  if (u > Model.WaypointCapacity) {
    Show_Message(3, QString());
    return;
  }
  QByteArray reply;
  if (!request(kMemorySubcode, 3, reply)) {
    if (!LinkAbortRequested) Show_Brunton_Link_Error(QString());
    return;
  }
  bool ask = false;
  const int start = Brunton_Route_Upload_Start(int(U16(reply, 0)), u, Model.WaypointCapacity, ask);
  if (ask && Show_Message(23, QString()) != MsgAnswer::Yes) return;
  std::vector<int> number(pts.size(), 0);
  int written = 0;
  ProgressBar4->setRange(0, u);
  const std::int64_t present = Brunton_Present_Time();
  for (size_t k = 0; k < pts.size(); ++k) {
    if (firstOf[k] != int(k)) {
      // The first visit always comes earlier in the list, so its waypoint number is already known.
      number[k] = number[size_t(firstOf[k])];
      continue;
    }
    const std::int32_t p = pts[k];
    // A route point without a stop entry is sent with an empty name; a longer name is cut to what
    // the receiver takes.
    const size_t stop = size_t(p - trackEnd);
    const QString name = (stop < RouteStops.size() ? RouteStops[stop].Name : QString()).left(Model.NameLength);
    double lat = PointLat[size_t(p)], lon = PointLon[size_t(p)];
    if (CurrentDatum != 217) qlrlib::ConvDatum(&lat, &lon, CurrentDatum, 217);
    // The record address includes the offset of the waypoint area, but the number kept for the
    // routes does not. downloadRoutes adds the offset again when it follows such a number.
    const int address = kWaypointAddressOffset + start + written;
    writeRecord(kWriteCommand, Encode_Brunton_Waypoint(Model, lat, lon, name, address));
    if (LinkAbortRequested) return;
    writeRecord(kWriteTimeCommand, Encode_Brunton_Waypoint_Time(Model, PointAltitude[size_t(p)], 0, address, present));
    if (LinkAbortRequested) return;
    number[k] = start + written;
    ++written;
    ProgressBar4->setValue(written);
    Label5[3]->setText(Ui(545) + u' ' + QString::number(written));
  }
  // Gives 0 for a position outside the list, so neighbours can be compared at both ends without
  // separate tests.
  auto owner = [&](std::int64_t k) { return k >= 0 && k < std::int64_t(pts.size()) ? PointOwner[size_t(pts[size_t(k)])] : 0; };
  // Counts the routes by the changes of owner, starting from one: owners 51, 51, 52, 52 give 2.
  // Routes beyond the receiver's capacity are not sent.
  int r = 1;
  for (size_t k = 1; k < pts.size(); ++k) r += owner(std::int64_t(k)) != owner(std::int64_t(k) - 1);
  r = std::min(r, Model.RouteCapacity);
  Label5[3]->setText(Ui(546) + QStringLiteral("..."));
  // The old routes are removed only after the waypoints have been written; the new ones then fill
  // the slots from 1 on.
  Delete_Brunton_Routes(true);
  const std::int64_t last = std::int64_t(pts.size()) - 1;
  std::int64_t k = 0;
  int routeNo = 0;
  ProgressBar2->setRange(0, r);
  while (routeNo < r) {
    while (k < last && k > 0 && owner(k) == owner(k - 1)) ++k;  // the rest of a route cut at its limit
    if (k >= last) break;
    std::int64_t e = k;
    while (e < last && owner(e + 1) == owner(k)) ++e;
    if (e == k) break;  // a route of one point
    std::int64_t n = e - k + 1;
    // A route that is too long is cut. With 40 points and a limit of 30, n becomes 30 and e is k +
    // 29; the line at the head of the loop then passes over the other ten.
    if (n > Model.RoutePointLimit) {
      n = Model.RoutePointLimit;
      e = k + n - 1;
    }
    ++routeNo;
    Label5[3]->setText(Ui(9) + Num(routeNo) + u' ' + Ui(507) + Num(r));
    // Record 0 of a slot is the route's header. The value 128 in byte 2 marks the slot as used and
    // byte 12 holds the number of points; downloadRoutes reads the same two bytes.
    QByteArray header = Address_Record(Get_Brunton_Route_Address(routeNo, 0), 18);
    header[2] = char(128);
    header[12] = char(n);
    writeRecord(kWriteCommand, header);
    if (LinkAbortRequested) break;
    // A record carries up to eight waypoint numbers in bytes 2 to 17, low byte first. The ninth
    // point of a route therefore starts a second record, and places left over stay 0.
    for (std::int64_t q = k; q <= e && !LinkAbortRequested; q += 8) {
      QByteArray record = Address_Record(Get_Brunton_Route_Address(routeNo, int(q - k + 1)), 18);
      for (std::int64_t j = q; j <= std::min(q + 7, e); ++j) {
        const int w = number[size_t(j)];
        record[int(2 + 2 * (j - q))] = char(w & 255);
        record[int(3 + 2 * (j - q))] = char(w >> 8);
      }
      writeRecord(kWriteCommand, record);
    }
    if (LinkAbortRequested) break;
    ProgressBar2->setValue(routeNo);
    k = e + 1;
  }
  ProgressBar4->setValue(0);
  // The finished text appears only if all the counted routes were written.
  if (routeNo >= r) Label5[2]->setText(Ui(544));
  Show_Brunton_Counts();
}

void InterfaceBrunton::downloadRoutes() {
  std::int32_t trackEnd = PointCount;
  while (trackEnd > 0 && PointOwner[size_t(trackEnd)] > RouteOwnerBase) --trackEnd;
  const std::int32_t firstNew = PointCount + 1;
  // Owners of new routes go on from the last point's owner. If that is a track, they start at
  // RouteOwnerBase, and the first route found gets the number after it.
  std::int32_t owner = std::max(PointCount > 0 ? PointOwner[size_t(PointCount)] : 0, RouteOwnerBase);
  QByteArray reply;
  if (!request(kMemorySubcode, 4, reply)) {
    if (!LinkAbortRequested) Show_Brunton_Link_Error(Ui(533));
    return;
  }
  // The number of stored routes is in bytes 2 and 3, which is why at least 4 bytes were asked for.
  if (U16(reply, 2) == 0) {
    Label5[2]->setText(Ui(543));
    return;
  }
  SelectedPointCount = 0;
  ProgressBar2->setRange(0, Model.RouteCapacity);
  // Reads the record at one address. The packet sent holds only the two address bytes; data comes
  // back as the record, and the result is the reply's command.
  auto read = [this](int address, QByteArray& data) {
    int command = kReadCommand;
    data = QByteArray(1, char(address & 255));
    data.append(char(address >> 8));
    send(command, data);
    return command;
  };
  bool stopped = false;
  for (int slot = 1; slot <= Model.RouteCapacity && !stopped; ++slot) {
    ProgressBar2->setValue(slot);
    int pointNo = 1;
    QByteArray header;
    const int c = read(Get_Brunton_Route_Address(slot, 0), header);
    if (LinkAbortRequested) return;
    // The size is tested first because bytes 2 and 12 are read below.
    if (header.size() != 18) {
      Show_Brunton_Link_Error(QString());
      return;
    }
    // A slot without the used mark is skipped before owner goes up, so empty slots leave no gap in
    // the route numbers.
    if (c != kRecordReply || !(std::uint8_t(header[2]) & 0x80)) continue;
    ++owner;
    const QString routeName = (Ui(9) + Num(slot)).trimmed();
    log(QString());
    log(QStringLiteral("*** Route") + Num(slot));
    const int count = std::min<int>(std::uint8_t(header[12]), Model.RoutePointLimit);
    for (int q = 1; q <= count && !stopped; q += 8) {
      QByteArray record;
      const int rc = read(Get_Brunton_Route_Address(slot, q), record);
      if (LinkAbortRequested) return;
      if (rc != kRecordReply || record.size() < 18) {
        Show_Brunton_Link_Error(QString());
        return;
      }
      // Goes through the eight numbers of a record but stops at the route's count, since the
      // remaining places do not belong to it. A route of 10 points uses 8 numbers of the first
      // record and 2 of the second.
      for (int at = 2; at + 1 < record.size() && pointNo <= count; at += 2) {
        const int number = int(U16(record, at));
        if (number < 1 || number > Model.WaypointCapacity) {  // not a waypoint of the receiver
          ++pointNo;
          continue;
        }
        QByteArray wp;
        const int wc = read(number + kWaypointAddressOffset, wp);
        if (LinkAbortRequested) return;
        BruntonWaypointRecord w;
        if (wc != kRecordReply || wp.size() < 18 || !Decode_Brunton_Waypoint(Model, wp, WaypointCount, w)) {
          Show_Brunton_Link_Error(QString());
          return;
        }
        ++PointCount;
        if (PointCount > PointGrowBound) Grow_Data_Arrays();
        To_Current_Datum(w.latitude, w.longitude);
        const size_t p = size_t(PointCount);
        PointLat[p] = w.latitude;
        PointLon[p] = w.longitude;
        PointOwner[p] = owner;
        PointAltitude[p] = 0;
        PointTime[p] = 0;
        // The stop has the same index as in uploadRoutes, the point number less trackEnd. For the
        // first route point after track point 100 this is 1, and an empty list grows to 32
        // entries, so it need not be resized for every point.
        const size_t idx = size_t(PointCount - trackEnd);
        if (RouteStops.size() <= idx) RouteStops.resize(idx + 31);
        RouteStops[idx] = RouteStopInfo{routeName, w.name.trimmed(), w.name.trimmed(), 48, 1};
        // The altitude and time come in a separate packet after the waypoint. Up to 20 packets are
        // read to find it; if it does not come, the zeros set above remain.
        for (int n = 0; n < 20; ++n) {
          int tc = 0;
          QByteArray t;
          receive(tc, t);
          if (LinkAbortRequested) return;
          if (tc != kTimeRecordReply) continue;
          float altitude = 0;
          double time = 0;
          if (Decode_Brunton_Waypoint_Time(Model, t, altitude, time)) {
            PointAltitude[p] = altitude;
            PointTime[p] = time > 0 ? Seconds(time) : 0;
          }
          break;
        }
        Label5[3]->setText(routeName + QStringLiteral(" - ") + Ui(12) + Num(pointNo));
        ++pointNo;
      }
    }
  }
  ProgressBar2->setValue(ProgressBar2->maximum());
  // A route of this transfer left with one point at the end is dropped.
  std::int32_t p = PointCount;
  // Works back from the end, so several can go in a row: owners 51, 51, 52, 53 lose 53 and then
  // 52. Points from before this transfer are not touched, because p stops at firstNew.
  while (p >= firstNew && (p == firstNew || PointOwner[size_t(p)] != PointOwner[size_t(p - 1)])) {
    PointOwner[size_t(p)] = 0;
    --p;
  }
  PointCount = p;
  Label5[2]->setText(Ui(544));
  Show_Brunton_Counts();
}

// --- Deletes --------------------------------------------------------------------------------

bool InterfaceBrunton::Delete_Brunton_Routes(bool check) {
  clearBuffers();
  if (check) {
    QByteArray reply;
    // Without a usable answer one route is assumed, so the delete goes ahead rather than being
    // skipped.
    const int routes = request(kMemorySubcode, 5, reply) ? int(U16(reply, 2)) : 1;
    if (routes == 0) {
      Label5[3]->clear();
      ProgressBar4->setValue(ProgressBar4->minimum());
      return true;
    }
  }
  Label5[3]->setText(Ui(553));
  ProgressBar4->setRange(0, Model.RouteCapacity);
  bool failed = false;
  for (int r = 1; r <= Model.RouteCapacity; ++r) {
    // The record is the address and 15 zero bytes. Byte 2 thus loses the mark that downloadRoutes
    // tests, and the slot counts as empty.
    failed = !writeRecord(kWriteCommand, Address_Record(Get_Brunton_Route_Address(r, 0), 17));
    ProgressBar4->setValue(r);
    Label5[3]->setText(Ui(9) + Num(r) + u' ' + Ui(507) + Num(Model.RouteCapacity));
    if (LinkAbortRequested || failed) break;
  }
  // The abort is noted before the flag is cleared. It leads to the abort text and a result of
  // true, with no error box; false is kept for a failed write.
  const bool aborted = LinkAbortRequested != 0;
  LinkAbortRequested = 0;
  if (aborted) Label5[2]->setText(Ui(521));
  if (failed && !aborted) {
    Show_Brunton_Link_Error(QString());
    return false;
  }
  return true;
}

bool InterfaceBrunton::Delete_Brunton_Waypoints() {
  clearBuffers();
  QByteArray reply;
  // These values stand when no answer comes: the waypoints are then deleted and no route delete is
  // tried.
  int stored = 1, routes = 0;
  if (request(kMemorySubcode, 5, reply)) {
    stored = int(U16(reply, 0));
    routes = int(U16(reply, 2));
  }
  if (stored == 0) {
    Label5[3]->clear();
    ProgressBar4->setValue(ProgressBar4->minimum());
    return true;
  }
  // Routes refer to waypoints by number, so they are deleted before the waypoints they use.
  if (routes != 0 && !Delete_Brunton_Routes(false)) return false;
  // The route delete clears the abort flag and returns true after an abort, so its text in the
  // label is the only sign that the user stopped it.
  if (Label5[2]->text() == Ui(521)) return true;
  Label5[3]->setText(Ui(552));
  ProgressBar4->setRange(0, Model.WaypointCapacity);
  bool failed = false;
  for (int k = 1; k <= Model.WaypointCapacity; ++k) {
    failed = !writeRecord(kWriteCommand, Address_Record(k + kWaypointAddressOffset, 17));
    ProgressBar4->setValue(k);
    Label5[3]->setText(Ui(12) + Num(k) + u' ' + Ui(507) + Num(Model.WaypointCapacity));
    if (LinkAbortRequested || failed) break;
  }
  const bool aborted = LinkAbortRequested != 0;
  LinkAbortRequested = 0;
  if (aborted) Label5[2]->setText(Ui(521));
  if (failed && !aborted) {
    Show_Brunton_Link_Error(QString());
    return false;
  }
  return true;
}

// --- Clock and barometer --------------------------------------------------------------------

void InterfaceBrunton::Request_Brunton_Time() {
  clearBuffers();
  int command = 0;
  QByteArray data;
  // Nothing is requested here: the method waits for a clock record among the packets the receiver
  // sends, and gives up after 24.
  for (int n = 0; n < 24 && command != kClockRecord; ++n) {
    receive(command, data);
    if (LinkAbortRequested) return;
  }
  int y, mo, d, h, mi, s;
  // The numbers are used only if the right record came and was decoded. The checks by QDate and
  // QTime then refuse values such as month 13 or hour 25.
  const QDate date = command == kClockRecord && Decode_Brunton_Clock(data, y, mo, d, h, mi, s) ? QDate(y, mo, d) : QDate();
  const QTime time = date.isValid() ? QTime(h, mi, s) : QTime();
  if (!date.isValid() || !time.isValid()) {
    Show_Brunton_Link_Error(QString());
    return;
  }
  const QDateTime utc(date, time, QTimeZone::utc());
  // The offset counts the minutes from local time to UTC, so it is subtracted: with 180, 12:00 UTC
  // is shown as 09:00.
  const QDateTime local = utc.addSecs(-std::int64_t(UtcOffsetMinutes) * 60);
  const QLocale locale;
  Label5[3]->setText(locale.toString(local.date(), QStringLiteral("dd/MMM/yyyy")) + QStringLiteral("  ") +
                     local.time().toString(QStringLiteral("hh:mm:ss")));
  // The computer's clock stays as it is; the difference is shown instead.
  const std::int64_t ours = QDateTime::currentDateTimeUtc().secsTo(utc);
  // A positive number means that the receiver is ahead. With 12:00:05 there and 12:00:00 here, the
  // text shows +5 s; a negative number brings its own sign.
  Label5[2]->setText(Ui(469) + QStringLiteral(": ") + (ours >= 0 ? QStringLiteral("+") : QString()) + QString::number(ours) +
                     QStringLiteral(" s"));
}

void InterfaceBrunton::Read_Brunton_Barometer() {
  clearBuffers();
  int command = 0;
  QByteArray data;
  // The pressure is awaited first and the altitude after it, with up to 24 packets for each. If
  // either does not come or cannot be decoded, nothing is added to the report.
  for (int n = 0; n < 24 && command != kPressureRecord; ++n) {
    receive(command, data);
    if (LinkAbortRequested) return;
  }
  float pressure = 0;
  if (command != kPressureRecord || !Decode_Brunton_Pressure(data, pressure)) {
    Show_Brunton_Link_Error(QString());
    return;
  }
  command = 0;
  for (int n = 0; n < 24 && command != kAltitudeRecord; ++n) {
    receive(command, data);
    if (LinkAbortRequested) return;
  }
  double altitude = 0;
  if (command != kAltitudeRecord || !Decode_Brunton_Altitude(data, altitude)) {
    Show_Brunton_Link_Error(QString());
    return;
  }
  // Unless the altitude unit is the one named by text 60, metres are turned into whole feet: 100 /
  // 0.3048 is 328.08, shown as 328.00.
  if (AltitudeUnitName != Ui(60)) altitude = std::nearbyint(altitude / 0.3048);
  const QString a = vb::Format(altitude, QStringLiteral("0.00")) + u' ' + AltitudeUnitName;
  const QString p = vb::Format(double(pressure), QStringLiteral("0.00")) + QStringLiteral(" hPa");
  // The new reading is put in front of the report text, so earlier readings stay below it.
  ReportText = QStringLiteral("***") + Ui(556) + QStringLiteral(" ***\r\n") + Ui(555) + QStringLiteral(" = ") + a +
               QStringLiteral("\r\n") + Ui(554) + QStringLiteral(" = ") + p + QStringLiteral("\r\n\r\n") + ReportText;
  Label5[3]->setText(a + QStringLiteral(" / ") + p);
  Show_Form(Form::relatorio, Show::Modal);
}
