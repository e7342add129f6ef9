/*
 * Lets the user choose a serial port, listens there for an NMEA sentence and hands the open port
 * over to live navigation. The first show opens the port; Start then runs the waiting loop of
 * Start_NMEA_Navigation, and Abort ends it through the shared flag LinkAbortRequested. LiveSource
 * tells who owns the port: 6 while this window does, 2 once navigation has taken over. Every way
 * out passes through Form_Unload, which acts once and closes the port only while LiveSource is
 * still 6.
 */
#include "navigation/InterfaceNmea.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/extents.h"
#include "core/program_state.h"
#include "platform/app/single_window.h"
#include "lang/texts.h"
#include "core/long_operation.h"
#include "core/main_window.h"
#include "platform/app/resource_picture.h"
#include "core/live_state.h"
#include "navigation/navigation.h"
#include "platform/app/registry.h"
#include "platform/serial.h"
#include "receivers/CommPorts.h"
#include "receivers/link_clock.h"
#include "receivers/protocol_log.h"
#include "receivers/serial_link.h"
#include "core/variables.h"

namespace {

const QString CR = QStringLiteral("\n");
// Null when the main serial port is absent or of another class, so callers test the result before
// using the port.
MSComm* Port() { return dynamic_cast<MSComm*>(Main_Serial()); }
void Log(const QString& line) {
  if (ProtocolLogOn) Write_Protocol_Log(line);
}

}  // namespace

QString Protocol_Log_Code() {
  return GetSetting(QStringLiteral("Quillorant"), QStringLiteral("Default"), QStringLiteral("ProtocolLogCode"),
                    QStringLiteral("&&&;TERN"));
}

InterfaceNmea::InterfaceNmea(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("InterfaceNmea"));
  setWindowTitle(UI_Text(725));
  // Only a title bar is asked for, without a close button, which leaves Exit and Esc as the usual
  // ways out.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QVBoxLayout(this);
  Label5 = new QLabel(this);
  Label5->setObjectName(QStringLiteral("Label5"));
  Label5->setAlignment(Qt::AlignCenter);
  Label5->setMinimumSize(260, 64);
  Label5->setStyleSheet(QStringLiteral("QLabel { background: black; color: #80ffff; font-weight: bold; }"));
  Label5->installEventFilter(this);
  layout->addWidget(Label5);
  CommPorts1 = new CommPorts(this);
  layout->addWidget(CommPorts1);
  Label2 = new QLabel(UI_Text(726), this);
  Label2->setAlignment(Qt::AlignCenter);
  Label2->setWordWrap(true);
  Label2->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
  layout->addWidget(Label2);
  auto* buttons = new QHBoxLayout;
  Command1 = new QPushButton(Resource_Picture(2040), UI_Text(727), this);
  Command2 = new QPushButton(Resource_Picture(2041), UI_Text(728), this);
  Command3 = new QPushButton(Resource_Picture(2005), UI_Text(24), this);
  Command2->setEnabled(false);
  // Without this, Enter in the dialog could press one of the buttons.
  for (QPushButton* b : {Command1, Command2, Command3}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  // GpsPort follows the chooser only when the port really changed; otherwise it keeps its value
  // and the status names the port that was picked.
  connect(CommPorts1, &CommPorts::PortSelected, this, [this](bool changed) {
    if (changed)
      GpsPort = CommPorts1->CommPort;
    else
      Status(UI_Text(528) + QStringLiteral(" %1 ").arg(CommPorts1->CommPort) + UI_Text(529));
  });
  // Kept as exactly six characters, "4800" becoming "4800" and two spaces; a longer text is cut.
  // Form_Activate trims it again before use.
  connect(CommPorts1, &CommPorts::BaudRateChanged, this,
          [this] { GpsBaudRate = CommPorts1->CommBaudRate().trimmed().leftJustified(6, u' ', true); });
  // No data are changed by opening this window: no save question follows from it.
  LinkAbortRequested = 0;
  LiveSource = 6;
}

InterfaceNmea::~InterfaceNmea() { Form_Unload(); }

void InterfaceNmea::Status(const QString& text) { Label5->setText(text); }

void InterfaceNmea::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Form_Activate();
}

// Runs on the first show only, as a dialog can be shown again after being hidden. A missing port
// number becomes 1 and a blank baud rate 4800.
void InterfaceNmea::Form_Activate() {
  if (activated_) return;
  activated_ = true;
  Long_Operation().Enable(false);
  if (GpsPort == 0) GpsPort = 1;
  CommPorts1->setEnabledState(true);
  CommPorts1->setBaudRateVisible(true);
  CommPorts1->MSCommObj = Port();
  CommPorts1->CommPort = GpsPort;
  CommPorts1->setCommBaudRate(GpsBaudRate.trimmed().isEmpty() ? QStringLiteral("4800") : GpsBaudRate.trimmed());
  CommPorts1->CommAutoDetect = GpsPortAutoDetect != 0;
  if (CommPorts1->CommAutoDetect) {
    Status(UI_Text(523) + CR + UI_Text(524) + QStringLiteral("..."));
    // Lets the status text appear before the port search, which keeps the event loop waiting.
    QCoreApplication::processEvents();
  }
  if (CommPorts1->SearchPorts()) {
    GpsPort = CommPorts1->CommPort;
    if (MSComm* port = Port()) {
      port->CommPort = GpsPort;
      port->Settings = CommPorts1->CommBaudRate().trimmed() + QStringLiteral(",N,8,1");
      port->InputLen = 1;
      port->RThreshold = 10;
      port->DTREnable = false;
      // Set before the port opens, so that the first bytes to arrive are already treated as NMEA.
      SerialReceiveMode = ReceiveMode::Nmea;
      port->Set_Port_Open(true);
      port->Clear_Input();
    }
    Status(UI_Text(722) + CR + UI_Text(723) + CR + UI_Text(724));
  } else {
    // With no port found nothing is opened, and the chooser is locked.
    CommPorts1->setBaudRateEnabled(false);
    CommPorts1->setEnabledState(false);
    Status(CR + UI_Text(527));
  }
}

// Clears the old abort request, both port buffers and any half-received reply before waiting; a
// leftover would end the wait at once or pass for a fresh sentence. Exit stays disabled until the
// wait is over.
void InterfaceNmea::Command1_Click() {
  Log(QStringLiteral("Start Button Pressed (NMEA windows)"));
  Command2->setEnabled(true);
  Command3->setEnabled(false);
  LinkAbortRequested = 0;
  if (MSComm* port = Port()) {
    port->Clear_Input();
    port->Clear_Output();
  }
  Main_Link().SerialReplyReady = false;
  SerialRxBuffer.clear();
  Status(UI_Text(719) + CR + UI_Text(720) + CR + UI_Text(721) + QStringLiteral("..."));
  CommPorts1->setEnabledState(false);
  Start_NMEA_Navigation();
}

// Waits inside a loop that keeps handling events, since Command2_Click can set the abort flag only
// if its click gets through. A sentence starting with a listed name ends the wait at once. Any
// other reply, such as GPVTG, lets it run on, but sets have, so navigation still starts when the
// 10 seconds are over.
void InterfaceNmea::Start_NMEA_Navigation() {
  static const char* const kKnown[] = {"GPRMC", "GPGGA", "GPGLL", "GPGSA", "PGRME", "PGRMZ", "GPGSV"};
  const double start = Link_Clock().Now();
  QByteArray last;
  bool have = false;
  SerialLink& link = Main_Link();
  for (;;) {
    Link_Clock().Pending_Events();
    // The main window's receive event frames the lines; without it (no window) frame here.
    if (SerialReceiveMode == ReceiveMode::Nmea && Main_Serial() && Main_Serial()->InBufferCount() > 0)
      Assemble_NMEA_Sentence(link);
    bool recognised = false;
    if (link.SerialReplyReady) {
      last = SerialReply;
      have = true;
      // Lowered as soon as the reply is copied, so the same sentence is not taken twice.
      link.SerialReplyReady = false;
      for (const char* k : kKnown) recognised = recognised || last.startsWith(k);
    }
    // An abort discards a sentence that has already arrived.
    if (LinkAbortRequested) have = false;
    if (recognised || LinkAbortRequested || Link_Clock().Now() - start > 10) break;
    Link_Clock().Idle();
  }
  if (have && !LinkAbortRequested) {
    Log(QString());
    Log(QStringLiteral("Real Time Navigation"));
    started_ = true;
    // Changed from 6 before navigation starts; together with unloaded_ this keeps the later
    // destructor from closing the port that navigation now uses.
    LiveSource = 2;
    Start_Laid_Out_Navigation();
    unloaded_ = true;  // navigation owns the port now
    hide();
    deleteLater();
    return;
  }
  // Reached after a timeout and after an abort alike, so these texts replace the one
  // Command2_Click put up.
  Command2->setEnabled(false);
  CommPorts1->setEnabledState(true);
  Command3->setEnabled(true);
  Status(CR + UI_Text(550) + CR + UI_Text(551));
}

void InterfaceNmea::Command2_Click() {
  Log(QStringLiteral("Abort Button Pressed (NMEA windows)"));
  // This handler runs from within the waiting loop, which sees the flag once the handler has
  // returned.
  LinkAbortRequested = -1;
  QCoreApplication::processEvents();
  Status(CR + UI_Text(521));
  if (MSComm* port = Port()) port->Clear_Output();
  Command3->setEnabled(true);
  Command2->setEnabled(false);
  CommPorts1->setEnabledState(true);
}

// Setting LiveSource to 6 makes Form_Unload take the branch that closes the port. The log line has
// to be written before the log is closed.
void InterfaceNmea::Command3_Click() {
  LiveSource = 6;
  if (ProtocolLogOn) {
    Write_Protocol_Log(QStringLiteral("Exit in NMEA windows Pressed"));
    Close_Protocol_Log();
  }
  Form_Unload();
  hide();
  deleteLater();
}

void InterfaceNmea::reject() { Command3_Click(); }

void InterfaceNmea::closeEvent(QCloseEvent* e) {
  // For a visible dialog the base class calls reject(), which already unloads through
  // Command3_Click; the call below then returns at once.
  QDialog::closeEvent(e);
  Form_Unload();
}

// Called from Exit, from closing and from the destructor, hence the guard. If LiveSource is no
// longer 6, the port and the live state belong to someone else and are left alone.
void InterfaceNmea::Form_Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  if (LiveSource != 6) return;
  LinkAbortRequested = -1;
  if (MSComm* port = Port())
    if (port->isOpen()) port->Set_Port_Open(false);
  LiveSource = 0;
  Main_Window().Navigation_Ended();
}

// The trimmed answer must match the code written wholly in capitals or wholly in small letters; an
// empty code turns every answer down. A log already running is closed before a new one is opened,
// and the status changes only if that succeeds.
void InterfaceNmea::Switch_Protocol_Log(const QString& answer) {
  const QString code = Protocol_Log_Code();
  const QString typed = answer.trimmed();
  if (code.isEmpty() || (typed != code.toUpper() && typed != code.toLower())) return;
  if (ProtocolLogOn) Close_Protocol_Log();
  if (!Open_Protocol_Log()) return;
  Status(QStringLiteral("Recognizing") + CR + QStringLiteral("New GPS"));
}

bool InterfaceNmea::eventFilter(QObject* watched, QEvent* e) {
  if (watched == Label5 && e->type() == QEvent::MouseButtonDblClick) {
    bool ok = false;
    const QString answer = QInputDialog::getText(
        this, QStringLiteral("Recognizing New GPS"),
        QStringLiteral("Secutity InputBox\nWarning! Don't use this function without authorization!\nEnter the Secret Code."),
        QLineEdit::Normal, QString(), &ok);
    if (ok) Switch_Protocol_Log(answer);
    // The double click is used up here, even when the input box was cancelled.
    return true;
  }
  return QDialog::eventFilter(watched, e);
}

void Show_InterfaceNmea() {
  // The QPointer turns null when the window is deleted, so a later call can tell that a new one is
  // needed.
  static QPointer<InterfaceNmea> window;
  Show_Single_Window(window, Main_Window().Owner());
}
