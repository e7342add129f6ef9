#include "tracker/firstgen/tracker1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include "platform/app/resource_picture.h"
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/windows.h"
#include "core/extents.h"
#include "core/program_state.h"
#include "core/bytes.h"
#include "lang/messages.h"
#include "core/long_operation.h"
#include "core/main_window.h"
#include "core/live_state.h"
#include "navigation/navigation.h"
#include "platform/app/dialogs.h"
#include "platform/app/registry.h"
#include "platform/serial.h"
#include "receivers/CommPorts.h"
#include "receivers/ConfModem.h"
#include "receivers/link_clock.h"
#include "receivers/protocol_log.h"
#include "receivers/serial_link.h"
#include "render/layers.h"
#include "core/variables.h"
#include "core/report_text.h"
#include "tracker/firstgen/firstgen_codec.h"
#include "tracker/firstgen/firstgen_link.h"
#include "tracker/protocol/status.h"
#include "tracker/server/server_address.h"
#include "tracker/server/server_core.h"
#include "tracker/server/tracker2_gprs.h"
#include "tracker/server/tracker_server.h"

namespace {

QPointer<tracker1>& Window() {
  static QPointer<tracker1> w;
  return w;
}

QString T(int number, const char* english) {
  const QString t = Tracker_UIText(number);
  return t.isEmpty() ? QString::fromUtf8(english) : t;
}

const QString CR = QStringLiteral("\r");
const QString CRLF = QStringLiteral("\r\n");

QIcon symbolIcon(int code) {
  if (code < 1 || code > render::SymbolCount) return {};
  return QIcon(QPixmap::fromImage(render::Symbol_Picture(code, 16)));
}

// Shown text: the label breaks lines at CR, LF or both.
QString shown(QString text) {
  text.replace(CRLF, QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text;
}

QString filtered(const QString& text, bool (*keep)(QChar)) {
  QString out;
  for (QChar c : text)
    if (keep(c)) out += c;
  return out;
}

bool nameChar(QChar c) { return c.unicode() >= 32 && c != u'|'; }
bool phoneChar(QChar c) {
  return (c >= u'0' && c <= u'9') || c == u' ' || c == u',' || c == u'W' || c == u'w';
}
bool digitChar(QChar c) { return c >= u'0' && c <= u'9'; }

void filterOnChange(QLineEdit* box, bool (*keep)(QChar)) {
  QObject::connect(box, &QLineEdit::textChanged, box, [box, keep](const QString& text) {
    const QString kept = filtered(text, keep);
    if (kept != text) box->setText(kept);
  });
}

std::int32_t serverPort() { return GprsPort; }

}  // namespace

tracker1::tracker1(QWidget* owner, int kind, IconPicker picker)
    : QDialog(owner), LinkKind(kind == kSms ? kSms : kTones), picker_(std::move(picker)) {
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
  setWindowTitle(LinkKind == kSms ? T(1231, "SMS") : T(1229, "Tones"));
  const bool sms = LinkKind == kSms;

  // Left column: port chooser, the close switch, the status, the modem buttons.
  CommPorts1 = new CommPorts(this);
  Check3 = new QCheckBox(T(1310, "Close window when connected"), this);
  auto* frame5 = new QFrame(this);
  frame5->setAutoFillBackground(true);
  frame5->setStyleSheet(QStringLiteral("background: black"));
  Label5 = new QLabel(frame5);
  Label5->setAlignment(Qt::AlignCenter);
  Label5->setWordWrap(true);
  Label5->setMinimumHeight(48);
  Label5->setStyleSheet(QStringLiteral("color: #80FFFF; background: black; font-weight: bold"));
  (new QVBoxLayout(frame5))->addWidget(Label5);
  Label5->installEventFilter(this);

  Frame3 = new QGroupBox(QStringLiteral("Modem"), this);
  Command4 = new QPushButton(sms ? T(1280, "Send SMS") : T(418, "Dial"), Frame3);
  Command2 = new QPushButton(T(728, "Abort"), Frame3);
  Command2->setIcon(Resource_Picture(2028));
  Command7 = new QPushButton(T(179, "Config") + QStringLiteral("..."), Frame3);
  Command7->setIcon(Resource_Picture(2073));
  Command4->setIcon(Resource_Picture(sms ? 2051 : 2032));
  auto* f3 = new QVBoxLayout(Frame3);
  for (QPushButton* b : {Command4, Command2, Command7}) f3->addWidget(b);
  Command2->setEnabled(false);
  Command9 = new QPushButton(T(1207, "Manual Connection"), this);
  Command3 = new QPushButton(T(24, "Exit"), this);
  Command3->setIcon(Resource_Picture(2005));
  Command10 = new QPushButton(this);
  Command10->setIcon(Resource_Picture(2017));
  Command10->setToolTip(T(1323, "Configurations by SMS"));
  Command10->setVisible(sms);

  // Right column: the register as phone book and its editor.
  ListView1 = new QTreeWidget(this);
  ListView1->setColumnCount(3);
  ListView1->setHeaderLabels({T(756, "Name"), T(419, "Phone Number"), T(1014, "Serial Number")});
  ListView1->setRootIsDecorated(false);
  ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView1->setMinimumSize(369, 145);
  ListView1->header()->setSectionsClickable(true);
  for (int c = 0; c < 3; ++c) ListView1->setColumnWidth(c, 369 / 3 - 7);
  Frame2 = new QGroupBox(this);
  Text0 = new QLineEdit(Frame2);
  Text0->setMaxLength(40);
  Text1 = new QLineEdit(Frame2);
  Text1->setMaxLength(20);
  Text2 = new QLineEdit(Frame2);
  Text2->setMaxLength(6);
  Text2->setEchoMode(QLineEdit::Password);
  Text3 = new QLineEdit(Frame2);
  Text3->setMaxLength(9);
  filterOnChange(Text0, nameChar);
  filterOnChange(Text1, phoneChar);
  filterOnChange(Text3, digitChar);
  Command1 = new QPushButton(T(1079, "Add"), Frame2);
  Command6 = new QPushButton(T(1070, "Change"), Frame2);
  Command5 = new QPushButton(T(621, "Remove"), Frame2);
  Check1 = new QCheckBox(Frame2);
  auto* frame1 = new QGroupBox(T(666, "Icon"), Frame2);
  auto* f1 = new QHBoxLayout(frame1);
  for (int i = 0; i < 2; ++i) {
    Command8[i] = new QPushButton(frame1);
    Command8[i]->setIconSize(QSize(16, 16));
    f1->addWidget(Command8[i]);
  }
  auto* f2 = new QGridLayout(Frame2);
  const int labels[4] = {756, 419, 420, 1014};
  const char* english[4] = {"Name", "Phone Number", "Password", "Serial Number"};
  QLineEdit* boxes[4] = {Text0, Text1, Text2, Text3};
  for (int i = 0; i < 4; ++i) {
    f2->addWidget(new QLabel(T(labels[i], english[i]) + QStringLiteral(":"), Frame2), i / 2 * 2, i % 2);
    f2->addWidget(boxes[i], i / 2 * 2 + 1, i % 2);
  }
  auto* editRow = new QHBoxLayout;
  editRow->addWidget(Check1);
  for (QPushButton* b : {Command1, Command6, Command5}) editRow->addWidget(b);
  f2->addLayout(editRow, 4, 0, 1, 2);
  f2->addWidget(frame1, 0, 2, 4, 1);

  // The access settings of the SMS use, shown by the grow button.
  Frame16 = new QGroupBox(T(1012, "Web Telemetry"), this);
  auto* f16 = new QGridLayout(Frame16);
  const int caps[3] = {1300, 1301, 420};
  const char* capsEnglish[3] = {"APN", "User Name", "Password"};
  const int lengths[3] = {100, 50, 50};
  for (int i = 0; i < 3; ++i) {
    Text8[i] = new QLineEdit(Frame16);
    Text8[i]->setMaxLength(lengths[i]);
    f16->addWidget(new QLabel(T(caps[i], capsEnglish[i]), Frame16), 0, i);
    f16->addWidget(Text8[i], 1, i);
  }
  Text8[2]->setEchoMode(QLineEdit::Password);
  Command12 = new QPushButton(T(1280, "Send SMS"), Frame16);
  Command12->setIcon(Command4->icon());
  f16->addWidget(Command12, 1, 3);
  Frame16->hide();

  auto* left = new QVBoxLayout;
  left->addWidget(CommPorts1);
  left->addWidget(Check3);
  left->addWidget(frame5);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Frame3);
  auto* side = new QVBoxLayout;
  side->addWidget(Command9);
  side->addStretch();
  side->addWidget(Command3);
  side->addWidget(Command10, 0, Qt::AlignRight);
  buttons->addLayout(side);
  left->addLayout(buttons);
  auto* right = new QVBoxLayout;
  right->addWidget(ListView1, 1);
  right->addWidget(Frame2);
  auto* row = new QHBoxLayout;
  row->addLayout(left);
  row->addLayout(right, 1);
  auto* top = new QVBoxLayout(this);
  top->addLayout(row);
  top->addWidget(Frame16);
  top->setSizeConstraint(QLayout::SetFixedSize);

  connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
  connect(Command12, &QPushButton::clicked, this, [this] { Command12_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Command7, &QPushButton::clicked, this, [this] {
    const std::uint8_t port = ModemPort;
    const std::int16_t detect = ModemAutoDetect;
    Show_Modem_Settings(this);
    if (port == ModemPort && detect == ModemAutoDetect) return;
    if (auto* ms = dynamic_cast<MSComm*>(Main_Serial()); ms && ms->isOpen()) ms->Set_Port_Open(false);
    Setup_Modem_Port();
  });
  connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
  connect(Command10, &QPushButton::clicked, this, [this] { Command10_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
  connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
  for (int i = 0; i < 2; ++i) connect(Command8[i], &QPushButton::clicked, this, [this, i] { Command8_Click(i); });
  connect(Check1, &QCheckBox::toggled, this, [this](bool on) {
    for (QPushButton* b : {Command1, Command5, Command6}) b->setEnabled(on);
  });
  connect(Check3, &QCheckBox::toggled, this, [](bool on) { ModemCloseWindow = on ? -1 : 0; });
  connect(ListView1, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { ListView1_ItemClick(ListView1->indexOfTopLevelItem(item)); });
  connect(ListView1->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { ListView1->sortItems(column, Qt::AscendingOrder); });
  connect(CommPorts1, &CommPorts::PortSelected, this, [this](bool changed) {
    if (changed)
      ModemPort = CommPorts1->CommPort;
    else
      setStatus(T(528, "Serial Port") + u' ' + QString::number(CommPorts1->CommPort) + u' ' + T(529, "not available"));
  });
  connect(CommPorts1, &CommPorts::BaudRateChanged, this,
          [this] { ModemBaudRate = CommPorts1->CommBaudRate().leftJustified(6, u' ', true); });

  // Load.
  DataModified = -1;
  LinkAbortRequested = 0;
  LiveSource = 6;  // the window holds the serial control
  Read_Vehicle_Register();
  const int rows = ListView1->topLevelItemCount();
  if (ModemPhonebook <= 0 || ModemPhonebook > rows) ModemPhonebook = 1;
  if (rows == 0) {
    Check1->setChecked(true);
    EditorIcon = kDefaultVehicleIcon;
    EditorEventIcon = kDefaultEventIcon;
    EditorEvent = 1;
    Command8[0]->setIcon(symbolIcon(EditorIcon));
    Command8[1]->setIcon(symbolIcon(EditorEventIcon));
  } else {
    selectRow(ModemPhonebook - 1);
    ListView1_ItemClick(ModemPhonebook - 1);
  }
  for (QPushButton* b : {Command1, Command5, Command6}) b->setEnabled(Check1->isChecked());
  Check3->setChecked(ModemCloseWindow == -1 || ModemCloseWindow == 1);
  RegisterChanged = false;
  Window() = this;
}

tracker1::~tracker1() {
  unload();
  if (Window() == this) Window() = nullptr;
}

void tracker1::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Form_Activate();
}

void tracker1::Form_Activate() {
  // Once per opening: later activations change nothing.
  if (activated_) return;
  activated_ = true;
  Long_Operation().Enable(false);
  if (ModemPort == 0) ModemPort = 1;
  Setup_Modem_Port();
}

bool tracker1::portOpen() const {
  SerialDevice* port = Main_Serial();
  return port && port->Is_Open();
}

void tracker1::Setup_Modem_Port() {
  auto* ms = dynamic_cast<MSComm*>(Main_Serial());
  bool ready = false;
  if (ms) {
    CommPorts1->setEnabledState(true);
    CommPorts1->setBaudRateVisible(true);
    CommPorts1->MSCommObj = ms;
    CommPorts1->CommPort = ModemPort;
    CommPorts1->setCommBaudRate(ModemBaudRate.trimmed().isEmpty() ? QStringLiteral("9600") : ModemBaudRate.trimmed());
    CommPorts1->CommAutoDetect = ModemAutoDetect != 0;
    if (CommPorts1->CommAutoDetect) {
      setStatus(T(523, "Detecting") + CR + T(524, "Available Ports") + QStringLiteral("..."));
      QCoreApplication::processEvents();
    }
    if (CommPorts1->SearchPorts()) {
      ModemPort = CommPorts1->CommPort;
      ModemBaudRate = ModemBaudRate.trimmed();
      ms->CommPort = ModemPort;
      ms->Settings = (ModemBaudRate.isEmpty() ? QStringLiteral("9600") : ModemBaudRate) + QStringLiteral(",N,8,1");
      ms->InputLen = 1;
      ms->RThreshold = 1;
      ms->DTREnable = (ModemSettings & 4) != 0;
      Set_Link_Receive_Mode(0);
      ready = ms->Set_Port_Open(true);
    }
  } else {
    // A port that other code opened (a test's scripted line) serves as it is.
    CommPorts1->hide();
    Set_Link_Receive_Mode(0);
    ready = portOpen();
  }
  if (ready) {
    readyText_ = LinkKind == kSms ? T(1284, "Connect the GSM Modem") + CR + T(1285, "and press <Send SMS>")
                                  : T(415, "Connect the Modem") + CR + T(416, "and press <Dial>");
    setStatus(readyText_);
    enableLine(true);
  } else {
    CommPorts1->setEnabledState(false);
    Command4->setEnabled(false);
    Command12->setEnabled(false);
    setStatus(CR + T(527, "No Detected Port"));
  }
}

void tracker1::setStatus(const QString& text) {
  Label5->setProperty("raw", text);
  Label5->setText(shown(text));
}

QString tracker1::Status_Text() const { return Label5->property("raw").toString(); }

void tracker1::enableLine(bool idle) {
  for (QWidget* w : {static_cast<QWidget*>(Command4), static_cast<QWidget*>(CommPorts1),
                     static_cast<QWidget*>(Command7), static_cast<QWidget*>(Command12)})
    w->setEnabled(idle);
  Command2->setEnabled(!idle);
}

void tracker1::windowReset(bool sms) {
  Set_Link_Receive_Mode(0);
  Main_Link().SerialReplyReady = false;
  Main_Link().SerialFrameDone = true;
  if (sms) SerialRxBuffer.clear();
  enableLine(true);
}

bool tracker1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Label5 && event->type() == QEvent::MouseButtonDblClick) {
    Label5_DblClick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// ----------------------------------------------------------------------------------------
// The phone book

void tracker1::Read_Vehicle_Register() {
  ListView1->clear();
  ListView1->setSortingEnabled(false);
  records_.clear();
  for (const VehicleRecord& r : ::Read_Vehicle_Register()) {
    records_[r.key] = r;
    auto* item = new QTreeWidgetItem(ListView1, {r.name, r.phone, QString::number(r.serial)});
    item->setIcon(0, symbolIcon(r.icon));
    item->setData(0, Qt::UserRole, int(r.key));
  }
  ListView1->sortItems(0, Qt::AscendingOrder);
  if (ListView1->topLevelItemCount() > 0) selectRow(0);
}

void tracker1::selectRow(int row) {
  QTreeWidgetItem* item = ListView1->topLevelItem(row);
  if (!item) return;
  ListView1->setCurrentItem(item);
  ListView1->scrollToItem(item);
}

std::int16_t tracker1::selectedKey(int* row) const {
  const QList<QTreeWidgetItem*> chosen = ListView1->selectedItems();
  if (chosen.isEmpty()) return 0;
  if (row) *row = ListView1->indexOfTopLevelItem(chosen.first());
  return static_cast<std::int16_t>(chosen.first()->data(0, Qt::UserRole).toInt());
}

void tracker1::ListView1_ItemClick(int row) {
  QTreeWidgetItem* item = ListView1->topLevelItem(row);
  if (!item) return;
  const auto it = records_.find(static_cast<std::int16_t>(item->data(0, Qt::UserRole).toInt()));
  if (it == records_.end()) return;
  const VehicleRecord& r = it->second;
  selectRow(row);
  Text0->setText(r.name);
  Text1->setText(r.phone);
  Text2->setText(Vehicle_Password(r));
  Text3->setText(QString::number(r.serial));
  EditorIcon = r.icon;
  EditorEventIcon = r.eventIcon;
  EditorEvent = r.event;
  Command8[0]->setIcon(symbolIcon(EditorIcon));
  Command8[1]->setIcon(symbolIcon(EditorEventIcon));
  ModemPhonebook = static_cast<std::int16_t>(row + 1);
}

bool tracker1::editorChecks() {
  if (Text1->text().size() <= 1) {
    Msg_Box(T(407, "Invalid Phone Number!"), MsgStyle::OkOnly, Product_Title());
    return false;
  }
  if (Text2->text().size() <= 5) {
    Msg_Box(T(987, "Invalid Password!"), MsgStyle::OkOnly, Product_Title());
    return false;
  }
  return true;
}

VehicleRecord tracker1::editorRecord() const {
  VehicleRecord r;
  r.name = Text0->text().trimmed();
  r.phone = Text1->text();
  r.icon = EditorIcon;
  r.serial = static_cast<std::uint32_t>(Leading_Number(Text3->text().trimmed()));
  r.eventIcon = EditorEventIcon;
  r.event = EditorEvent;
  return r;
}

void tracker1::Command1_Click() {
  if (Text0->text().trimmed().isEmpty() || !editorChecks()) return;
  // The key comes from the section as it stands now, so a vehicle the server's register
  // dialog added meanwhile keeps its line.
  const std::int16_t key = Write_Register_Vehicle(0, editorRecord(), Text2->text());
  if (key == 0) {
    Show_Message(7, QString());
    return;
  }
  Read_Vehicle_Register();
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
    if (ListView1->topLevelItem(i)->data(0, Qt::UserRole).toInt() == key) selectRow(i);
  RegisterChanged = true;
}

void tracker1::Command6_Click() {
  if (ListView1->topLevelItemCount() == 0 || Text0->text().trimmed().isEmpty() || !editorChecks()) return;
  int row = 0;
  const std::int16_t key = selectedKey(&row);
  if (key <= 0) return;
  if (Write_Register_Vehicle(key, editorRecord(), Text2->text()) == 0) {
    Show_Message(7, QString());
    return;
  }
  Read_Vehicle_Register();
  selectRow(row);
  RegisterChanged = true;
}

void tracker1::Command5_Click() {
  if (ListView1->topLevelItemCount() == 0) return;
  int row = 0;
  const std::int16_t key = selectedKey(&row);
  if (key <= 0) return;
  Remove_Register_Vehicle(key);
  Read_Vehicle_Register();
  selectRow(row > 0 ? row - 1 : 0);
  RegisterChanged = true;
}

void tracker1::Command8_Click(int) {
  if (Choose_Vehicle_Icons(this, EditorIcon, EditorEventIcon, EditorEvent, picker_)) {
    Command8[0]->setIcon(symbolIcon(EditorIcon));
    Command8[1]->setIcon(symbolIcon(EditorEventIcon));
    Check1->setChecked(true);
  }
  ListView1->setFocus();
}

// ----------------------------------------------------------------------------------------
// The exchanges

bool tracker1::confirmServerAddress() {
  // The unit will call whatever address it is given: the user sees it before it goes out.
  if (!Build_Server_Tone_Code(GprsServerAddress, serverPort())) {
    Show_Message(7, QString());
    return false;
  }
  const QString text = QStringLiteral("The unit will be told to connect to the server at %1, port %2.\r\nSend it?")
                           .arg(GprsServerAddress)
                           .arg(serverPort());
  return Msg_Box(text, MsgStyle::YesNo + MsgStyle::Question, Product_Title()) == MsgAnswer::Yes;
}

void tracker1::Command4_Click() {
  if (!portOpen() || busy_) return;
  if (!confirmServerAddress()) return;
  Set_Link_Receive_Mode(0);
  Main_Serial()->Clear_Output();
  Main_Serial()->Clear_Input();
  enableLine(false);
  QCoreApplication::processEvents();
  setStatus(CR + (LinkKind == kSms ? T(406, "Connecting") : T(1208, "Dialing")) + QStringLiteral("..."));
  QCoreApplication::processEvents();
  runExchange(false);
}

void tracker1::Command12_Click() {
  if (LinkKind != kSms || busy_) return;
  for (QLineEdit* box : Text8) {
    QString cleaned = box->text();
    cleaned.remove(u'"');
    box->setText(cleaned);
  }
  if (Text8[0]->text().isEmpty()) {
    Show_Message(7, QString());
    return;
  }
  if (!portOpen()) return;
  Set_Link_Receive_Mode(0);
  Main_Serial()->Clear_Output();
  Main_Serial()->Clear_Input();
  enableLine(false);
  QCoreApplication::processEvents();
  setStatus(CR + T(406, "Connecting") + QStringLiteral("..."));
  QCoreApplication::processEvents();
  runExchange(true);
}

void tracker1::runExchange(bool gprs) {
  QPointer<tracker1> self(this);
  busy_ = true;
  const bool sms = LinkKind == kSms;
  SmsResult smsResult = SmsResult::NoReturn;
  ToneResult toneResult = ToneResult::NoReturnModem;
  bool failed = false;
  try {
    if (sms) {
      SettingsSms r;
      r.phone = Text1->text();
      r.password = Text2->text();
      r.gprs = gprs;
      r.apn = Text8[0]->text();
      r.user = Text8[1]->text();
      r.secret = Text8[2]->text();
      r.serverAddress = GprsServerAddress;
      r.port = serverPort();
      r.modemSettings = ModemSettings;
      smsResult = Send_Settings_SMS(r);
    } else {
      ToneCall c;
      c.phone = Text1->text();
      c.password = Text2->text();
      c.serverAddress = GprsServerAddress;
      c.port = serverPort();
      c.modemSettings = ModemSettings;
      c.initSentence = ModemInitSentence;
      toneResult = Dial_Tone_Call(c, [self](const QString& t) {
        if (self && !self->unloaded_) self->setStatus(t);
      });
    }
  } catch (const std::exception&) {
    failed = true;
  }
  if (!self) return;
  busy_ = false;
  if (unloaded_) {
    // Closed during the exchange: nothing more is written to the window.
    deleteLater();
    return;
  }
  if (failed) {
    Show_Message(72, QString());
    return;
  }
  // Other code took the line meanwhile: it is not reset under it.
  if (SerialReceiveMode != ReceiveMode::ModemLines) return;

  const auto logged = [](const QString& text) {
    if (ProtocolLogOn) Write_Protocol_Log(text);
  };
  bool done = false;
  if (sms) {
    switch (smsResult) {
      case SmsResult::Sent:
        setStatus(gprs ? T(1282, "SMS sent successfully!")
                       : T(1282, "SMS sent successfully!") + CR + T(1011, "Wait for the Connection."));
        done = true;
        break;
      case SmsResult::InvalidPhone: setStatus(CR + T(407, "Invalid Phone Number!")); break;
      case SmsResult::PasswordDigits: Show_Message(118, QString()); break;
      case SmsResult::InvalidPassword: setStatus(CR + T(987, "Invalid Password!")); break;
      case SmsResult::BadText: Show_Message(7, QString()); break;
      case SmsResult::NoReturn: setStatus(T(411, "No return from modem!")); break;
      case SmsResult::NotAble: Show_Message(128, QString()); break;
      case SmsResult::Aborted: setStatus(CRLF + T(521, "Communication Aborted!")); break;
    }
  } else {
    switch (toneResult) {
      case ToneResult::Accepted:
        setStatus(T(1010, "Identification Received!") + CR + T(1011, "Wait for the Connection."));
        done = true;
        break;
      case ToneResult::PasswordDigits: Show_Message(118, QString()); break;
      case ToneResult::InvalidPassword: setStatus(CR + T(987, "Invalid Password!")); break;
      case ToneResult::InvalidPhone: setStatus(CR + T(407, "Invalid Phone Number!")); break;
      case ToneResult::BadAddress: Show_Message(7, QString()); break;
      case ToneResult::NoDtmf:
        Show_Message(117, QString());
        [[fallthrough]];
      case ToneResult::NoReturnModem:
        setStatus(T(411, "No return from modem!"));
        logged(T(411, "No return from modem!"));
        break;
      case ToneResult::NoCarrier:
        setStatus(T(408, "No Carrier!"));
        logged(T(408, "No Carrier!"));
        break;
      case ToneResult::Busy:
        setStatus(T(409, "Busy phone line!"));
        logged(T(409, "Busy phone line!"));
        break;
      case ToneResult::ModemError:
        setStatus(T(410, "Error communicating with modem!"));
        logged(T(410, "Error communicating with modem!"));
        break;
      case ToneResult::NoReturnTracker:
        setStatus(T(412, "No Return") + CR + T(413, "From Tracker!"));
        logged(QStringLiteral("No Return From Tracker!"));
        break;
      case ToneResult::GivenUp: break;
      case ToneResult::Aborted: setStatus(CRLF + T(521, "Communication Aborted!")); break;
    }
  }
  if (done && ModemCloseWindow) {
    close();
    return;
  }
  windowReset(sms);
}

void tracker1::Command2_Click() {
  if (!portOpen()) return;
  Command3->setEnabled(false);
  setStatus(CR + T(671, "Please Wait") + QStringLiteral("..."));
  Hang_Off_Modem();
  if (ProtocolLogOn) Write_Protocol_Log(QStringLiteral("Abort Button Pressed (Tracker window)"));
  LinkAbortRequested = -1;
  if (busy_) {
    // The running exchange sees the flag at its next look, clears it and resets the window.
    Command3->setEnabled(true);
    Command2->setEnabled(false);
    return;
  }
  LinkClock& clock = Link_Clock();
  const double start = clock.Now();
  while (clock.Now() - start <= 0.5) clock.Pending_Events();
  setStatus(CR + T(521, "Communication Aborted!"));
  if (SerialDevice* port = Main_Serial()) port->Clear_Output();
  Command3->setEnabled(true);
  LinkAbortRequested = 0;
  enableLine(true);
}

void tracker1::Command3_Click() {
  if (ProtocolLogOn) {
    Write_Protocol_Log(QStringLiteral("Exit in TRACKING window Pressed"));
    Close_Protocol_Log();
  }
  close();
}

void tracker1::reject() { Command3_Click(); }

void tracker1::closeEvent(QCloseEvent* e) {
  unload();
  e->accept();
  hide();
  // A window closed inside its own exchange goes when the exchange has ended.
  if (!busy_) deleteLater();
}

void tracker1::unload() {
  if (unloaded_) return;
  unloaded_ = true;
  if (LiveSource != 6) return;  // a live source started meanwhile keeps the port
  LinkAbortRequested = -1;
  if (auto* ms = dynamic_cast<MSComm*>(Main_Serial()); ms && ms->isOpen()) ms->Set_Port_Open(false);
  LiveSource = 0;
  Main_Window().Navigation_Ended();
  if (GprsServerRunning && RegisterChanged)
    if (TrackerServerCore* core = Running_Tracker_Server()) {
      core->Create_Vehicle_List();
      if (tracker2_gprs* w = Tracker_Server_Window()) w->Refresh();
    }
}

// ----------------------------------------------------------------------------------------
// Manual instructions, window size, hidden log switch

void tracker1::Command9_Click() {
  QStringList lines;
  const QString heading = QStringLiteral("** ") + T(1207, "Manual Connection") + QStringLiteral(" **");
  if (LinkKind == kTones) {
    const std::optional<QString> code = Build_Server_Tone_Code(GprsServerAddress, serverPort());
    if (!code) {
      Show_Message(7, QString());
      return;
    }
    lines << heading << T(1283, "Type the following sequence in any telephone:") << QString()
          << QStringLiteral("- ") + Text1->text() << QStringLiteral("- [") + T(420, "Password") + QStringLiteral("]")
          << Manual_Tone_Line(*code) << QString();
  } else {
    if (Has_Non_Digit_Characters(Text2->text())) {
      Show_Message(118, QString());
      return;
    }
    if (Text2->text().trimmed().size() != 6) {
      Show_Message(127, QString());
      return;
    }
    const std::optional<QString> text = Build_Server_SMS_Text(Text2->text(), GprsServerAddress, serverPort());
    if (!text) {
      Show_Message(7, QString());
      return;
    }
    // The text carries the device password: other programs may read the clipboard.
    const bool copy = Msg_Box(QStringLiteral("The text carries the unit's password.\r\nCopy it to the clipboard?"),
                              MsgStyle::YesNo + MsgStyle::Question + MsgStyle::DefaultButton2,
                              Product_Title()) == MsgAnswer::Yes;
    if (copy) {
      QClipboard* clipboard = QGuiApplication::clipboard();
      clipboard->clear();
      clipboard->setText(*text);
    }
    lines << heading << T(419, "Phone Number") + QStringLiteral(": ") + Text1->text()
          << T(1286, "Use the website of your GSM operator to send the text below.");
    if (copy) lines << T(1287, "The text was already copied to the ClipBoard.");
    lines << QString() << *text << QString();
  }
  ReportText = lines.join(CRLF) + CRLF + CRLF;
  Show_Form(Form::relatorio, Show::Modal);
}

void tracker1::Command10_Click() {
  if (Command10->property("Tag").toString() != QLatin1String("1")) {
    Command10->setProperty("Tag", QStringLiteral("1"));
    Command10->setIcon(Resource_Picture(2015));
    Frame16->show();
    Text8[0]->setFocus();
  } else {
    Command10->setProperty("Tag", QString());
    Command10->setIcon(Resource_Picture(2017));
    Frame16->hide();
    Command4->setFocus();
  }
}

void tracker1::Label5_DblClick() {
  Log_Entry(Input_Box(QStringLiteral("Secutity InputBox\rEnter the Code."), QStringLiteral("Activating Log File")));
}

void tracker1::Log_Entry(const QString& answer) {
  const QString code = GetSetting(QStringLiteral("Quillorant"), QStringLiteral("Tracker"),
                                  QStringLiteral("ServiceLogCode"), QStringLiteral("&&&;JUNIPER"))
                           .trimmed();
  const QString typed = answer.trimmed();
  // This window takes the code in lower or in upper case only.
  if (code.isEmpty() || (typed != code.toLower() && typed != code.toUpper())) return;
  if (ProtocolLogOn) Close_Protocol_Log();
  if (Open_Protocol_Log()) setStatus(QStringLiteral("Log File\rActivated"));
}

// ----------------------------------------------------------------------------------------

tracker1* Tracker1_Window() { return Window(); }

void Show_Tracker1(QWidget* owner, int kind) {
  if (Window()) {
    Window()->show();
    Window()->raise();
    return;
  }
  if (LiveSource >= 1 && LiveSource <= 5) {
    if (Show_Message(59, QString()) != MsgAnswer::Yes) return;
    Stop_Navigation();
  }
  auto* w = new tracker1(owner ? owner : Main_Window().Owner(), kind);
  w->show();
}
