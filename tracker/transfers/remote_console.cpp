#include "tracker/transfers/remote_console.h"

#include "platform/installed.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <cmath>

#include "core/dialog_slots.h"
#include "core/live_state.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "lang/messages.h"
#include "navigation/navigation.h"
#include "navigation/painel.h"
#include "platform/app/resource_picture.h"
#include "platform/vb.h"
#include "receivers/serial_link.h"
#include "tracker/protocol/link.h"
#include "tracker/protocol/messages.h"
#include "tracker/console/console_state.h"
#include "tracker/console/tracker2.h"
#include "tracker/protocol/status.h"
#include "tracker/server/tracker2_gprs.h"
#include "tracker/transfers/at_commands.h"
#include "tracker/transfers/modem_tracker.h"

std::int16_t PendingDtmfCommand = 0;
std::int16_t RemoteConsoleOpen = 0;

namespace {

QString Tx(int n) { return Tracker_UIText(n); }
tracker_console* g_console = nullptr;

bool simulation() { return SimulationMode != 0; }

std::uint8_t model() { return std::uint8_t(LiveTrackerModel); }

bool server() { return Tracker_Server_Link().Is_Running(); }
std::int16_t vehicle() { return Remote_Console_Link().Vehicle_Socket(); }

// The tracker console over the active window, modal, on the given link.
void Open_Tracker_Console(std::uint8_t linkKind) {
  ConsoleLinkKind = linkKind;
  Show_Tracker_Console(QApplication::activeWindow());
}

void pending(int n, const std::function<void(const QString&)>& label) {
  if (PendingDtmfCommand != 0) {
    Show_Message(119, QString());
    return;
  }
  PendingDtmfCommand = std::int16_t(n);
  if (label) label(Tx(1006) + QStringLiteral("\r\n") + Tx(671) + QStringLiteral("..."));
}

}  // namespace

RemoteConsoleLink* Install_Remote_Console_Link(RemoteConsoleLink* link) { return Installed<RemoteConsoleLink>::Install(link); }

RemoteConsoleLink* Installed_Remote_Console_Link() { return Installed<RemoteConsoleLink>::Get(); }

RemoteConsoleLink& Remote_Console_Link() { return Installed<RemoteConsoleLink>::Required("remote console link is"); }

void Remote_Console_Command(RemoteControl control, int key, const std::function<void(const QString&)>& label) {
  const ReceiveMode mode = SerialReceiveMode;
  if (mode == ReceiveMode::Nmea) {
    Send_Console_Command(0);
    return;
  }
  if (mode == ReceiveMode::TrackerFrames || mode == ReceiveMode::TrackerData) {
    const std::uint8_t m = model();
    switch (control) {
      case RemoteControl::Key:
        if (m == 1 && key >= 1 && key <= 4) Send_Console_Command(std::uint8_t(key - 1));
        if (m == 2 && key >= 1 && key <= 8) Send_Relay_Key_Packet(0, key);
        break;
      case RemoteControl::SafeStop: Send_Plain_Command_Packet(0, 65); break;
      case RemoteControl::Reactivate: Send_Plain_Command_Packet(0, 64); break;
      case RemoteControl::Status:
        if (m <= 1) Send_Console_Command(10);
        if (m == 2) Send_Plain_Command_Packet(0, 78);
        break;
      case RemoteControl::GpsOn:
        if (m <= 1) Send_Console_Command(11);
        if (m == 2) Send_Plain_Command_Packet(0, 74);
        break;
      case RemoteControl::Tools:
        Open_Tracker_Console(2);
        break;
    }
    return;
  }
  if (mode == ReceiveMode::DtmfData) {
    switch (control) {
      case RemoteControl::Key:
        if (key >= 1 && key <= 8) pending(key, label);
        break;
      case RemoteControl::SafeStop: pending(12, label); break;
      case RemoteControl::Reactivate: pending(11, label); break;
      case RemoteControl::Status: pending(10, label); break;
      case RemoteControl::GpsOn: pending(9, label); break;
      case RemoteControl::Tools: break;
    }
    return;
  }
  if (mode == ReceiveMode::Nothing) {
    if (!server()) return;
    const std::int16_t s = vehicle();
    switch (control) {
      case RemoteControl::Key:
        if (key >= 1 && key <= 8) Send_Relay_Key_Packet(s, key);
        break;
      case RemoteControl::SafeStop: Send_Plain_Command_Packet(s, 65); break;
      case RemoteControl::Reactivate: Send_Plain_Command_Packet(s, 64); break;
      case RemoteControl::Status: Send_Plain_Command_Packet(s, 78); break;
      case RemoteControl::GpsOn: Send_Plain_Command_Packet(s, 74); break;
      case RemoteControl::Tools:
        if (tracker2_gprs* w = Tracker_Server_Window()) w->Open_Tool_Window(true);
        break;
    }
    return;
  }
  if (mode == ReceiveMode::TrackerPolling) {
    switch (control) {
      case RemoteControl::Key:
        if (key >= 1 && key <= 8) Send_Relay_AT_Command(std::uint8_t((key + 1) / 2), key % 2 ? 1 : 0);
        break;
      case RemoteControl::SafeStop: Send_Relay_AT_Command(0, 1); break;
      case RemoteControl::Reactivate: Send_Relay_AT_Command(0, 0); break;
      case RemoteControl::Status: Send_Buzzer_AT_Command(2); break;
      case RemoteControl::GpsOn: Send_GPS_On_AT_Command(); break;
      case RemoteControl::Tools:
        Open_Tracker_Console(1);
        break;
    }
  }
}

QString Minimum_Speed_Code(const QString& typed, bool imperial, const QString& lengthUnit) {
  bool ok = false;
  const double v = typed.trimmed().toDouble(&ok);
  if (!ok || v < 0 || v > 255) {
    Show_Message(19, QStringLiteral("0-255"));
    return {};
  }
  double knots = v;
  if (imperial) {
    if (lengthUnit == Tx(64)) knots = v / 1.15078;
  } else {
    knots = v / 1.852;
  }
  const int k = int(std::floor(knots + 0.5));
  return QStringLiteral("%1").arg(k, 2, 16, QLatin1Char('0')).toUpper();
}

void Dtmf_Progress(int& maximum, int& value) {
  const int state = SerialPacketInfo[1];
  if (state <= 1) {
    value = 0;
  } else if (state == 2) {
    maximum = 32;
    value = 1;
  } else if (state == 3) {
    if (SerialPacketInfo[0] == 1) maximum = 4;
    if (SerialPacketInfo[0] == 3) maximum = 32;
    value = 2;
  } else {
    const int n = int(SerialRxBuffer.size()) + 2;
    if (maximum >= n) value = n;
  }
}

void Progress_Remote_Console() {
  if (g_console) g_console->ProgressDTMF();
}

void Enable_Console_Download_Controls() {
  if (!g_console) return;
  g_console->Command3->setEnabled(true);
  g_console->Combo3->setEnabled(true);
  for (QCheckBox* c : g_console->Check2) c->setEnabled(true);
}

tracker_console::tracker_console(QWidget* parent) : QWidget(parent, Qt::Tool) {
  g_console = this;
  RemoteConsoleOpen = -1;
  Open_Remote_Console() = this;
  setWindowTitle(Tx(1065));
  auto* grid = new QGridLayout(this);
  Label1 = new QLabel(this);
  Label1->setTextFormat(Qt::PlainText);  // statuses carry the units' and the register's words
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setStyleSheet(QStringLiteral("background: black; color: #00ff00;"));
  Label1->setText(LiveSource >= 3 && LiveSource <= 5 ? u'\n' + Tx(1066) : Tx(1067));
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setTextVisible(false);
  Command3 = new QPushButton(Tx(1069), this);
  Command4 = new QPushButton(Tx(728), this);
  Combo3 = new QComboBox(this);
  for (int i = 1; i <= 9; ++i) Combo3->addItem(QString::number(100 * i), QString::number(i));
  for (int i = 1; i <= 22; ++i) Combo3->addItem(QString::number(1000 * i), QString(QChar(u'A' + i - 1)));
  for (int i = 0; i < 3; ++i) Check2[size_t(i)] = new QCheckBox(this);
  Check2[0]->setIcon(Named_Picture(QStringLiteral("start_points")));
  Check2[1]->setIcon(Named_Picture(QStringLiteral("stop_points")));
  Check2[2]->setIcon(Named_Picture(QStringLiteral("turn_off_points")));
  Check2[0]->setToolTip(Tx(1075));
  Check2[1]->setToolTip(Tx(1076));
  Check2[2]->setToolTip(Tx(1077));
  Check3 = new QCheckBox(this);
  ImageCombo1 = new QComboBox(this);
  Relay[0] = new QPushButton(Tx(1209), this);
  Relay[1] = new QPushButton(Tx(1210), this);
  Check1 = new QCheckBox(this);
  Combo1 = new QComboBox(this);
  const char* rates[] = {nullptr, "5", "10", "15", "20", "30", "45", "60", "90"};
  Combo1->addItem(Tx(44), QStringLiteral("0"));
  for (int i = 1; i <= 8; ++i) Combo1->addItem(QString::fromLatin1(rates[i]) + Tx(56), QString::number(i));
  const int minutes[] = {2, 3, 4, 5, 10, 20, 30};
  const char codes[] = "9ABCDEF";
  for (int i = 0; i < 7; ++i) Combo1->addItem(QString::number(minutes[i]) + Tx(55), QString(QChar(codes[i])));
  Combo1->setCurrentIndex(2);
  Combo2 = new QComboBox(this);
  Combo2->setEditable(true);
  for (int v = 0; v <= 15; ++v) Combo2->addItem(QString::number(v));
  for (int v : {20, 25, 30, 35, 40, 45, 50, 60, 70, 80, 90, 100, 120}) Combo2->addItem(QString::number(v));
  Combo2->setCurrentIndex(1);
  Command1 = new QPushButton(Tx(1073) + QStringLiteral("..."), this);
  Command2 = new QPushButton(Tx(1073) + QStringLiteral("..."), this);
  Command5 = new QPushButton(Tx(1070) + QStringLiteral("..."), this);
  Command6 = new QPushButton(Resource_Picture(2005), Tx(616), this);
  Command7 = new QPushButton(Tx(1074), this);
  // The status button's own picture; the buzzer replaces it outside voice calls.
  Command8 = new QPushButton(Named_Picture(QStringLiteral("tracker_status")), QString(), this);
  Command9 = new QPushButton(Named_Picture(QStringLiteral("gps_on")), Tx(1007), this);
  Command9->setToolTip(Tx(1007));
  Command10 = new QPushButton(Resource_Picture(2052), Tx(171), this);
  // The arrangement of the window: the status, download and relay column on the left, the
  // unlocked settings on the right.
  Label1->setMinimumSize(200, 49);
  ProgressBar1->setMaximumHeight(9);
  auto* left = new QVBoxLayout;
  left->addWidget(Label1);
  left->addWidget(ProgressBar1);
  auto* download = new QHBoxLayout;
  download->addWidget(Command3);
  download->addWidget(Command4);
  left->addLayout(download);
  auto* points = new QHBoxLayout;
  points->addWidget(Combo3);
  points->addWidget(new QLabel(Tx(15), this));
  for (QCheckBox* c : Check2) points->addWidget(c);
  left->addLayout(points);
  auto* relays = new QGroupBox(Tx(1071), this);
  auto* rl = new QGridLayout(relays);
  rl->addWidget(Check3, 0, 0);
  rl->addWidget(ImageCombo1, 0, 1, 1, 3);
  rl->addWidget(Relay[0], 1, 0, 1, 2);
  rl->addWidget(Relay[1], 1, 2, 1, 2);
  left->addWidget(relays);
  left->addStretch();
  auto* right = new QVBoxLayout;
  auto* head = new QHBoxLayout;
  head->addWidget(Command10);
  head->addWidget(Check1);
  head->addStretch();
  right->addLayout(head);
  auto* rate = new QGroupBox(Tx(1072), this);
  auto* ratel = new QHBoxLayout(rate);
  ratel->addWidget(Combo1);
  ratel->addWidget(Command1);
  right->addWidget(rate);
  const QString unit = ImperialUnits ? (LengthUnitName == Tx(65) ? Tx(57) : Tx(58)) : Tx(59);
  auto* speed = new QGroupBox(QStringLiteral("Minimum Speed - ") + unit, this);
  auto* speedl = new QHBoxLayout(speed);
  speedl->addWidget(Combo2);
  speedl->addWidget(Command2);
  right->addWidget(speed);
  right->addWidget(Command7);
  auto* password = new QGroupBox(Tx(420), this);
  auto* pl = new QHBoxLayout(password);
  pl->addWidget(Command5);
  auto* padlock = new QLabel(password);
  padlock->setObjectName(QStringLiteral("Padlock"));
  padlock->setPixmap(Lock_Picture(1).pixmap(24, 24));
  pl->addWidget(padlock);
  right->addWidget(password);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Command9);
  bottom->addWidget(Command8);
  bottom->addStretch();
  bottom->addWidget(Command6);
  right->addLayout(bottom);
  right->addStretch();
  grid->addLayout(left, 0, 0);
  grid->addLayout(right, 0, 1);
  auto label = [this](const QString& t) { setStatus(t); };
  connect(ImageCombo1, QOverload<int>::of(&QComboBox::activated), this, [this, label](int i) {
    Remote_Console_Command(RemoteControl::Key, ImageCombo1->itemData(i).toString().left(1).toInt(), label);
  });
  connect(Relay[0], &QPushButton::clicked, this, [label] { Remote_Console_Command(RemoteControl::SafeStop, 0, label); });
  connect(Relay[1], &QPushButton::clicked, this,
          [label] { Remote_Console_Command(RemoteControl::Reactivate, 0, label); });
  connect(Command8, &QPushButton::clicked, this, [label] { Remote_Console_Command(RemoteControl::Status, 0, label); });
  connect(Command9, &QPushButton::clicked, this, [label] { Remote_Console_Command(RemoteControl::GpsOn, 0, label); });
  connect(Command10, &QPushButton::clicked, this, [label] { Remote_Console_Command(RemoteControl::Tools, 0, label); });
  connect(Command1, &QPushButton::clicked, this, [this] {
    DialogText = Combo1->currentData().toString();
    Send_Console_Command(5);
  });
  connect(Command2, &QPushButton::clicked, this, [this] {
    const QString code = Minimum_Speed_Code(Combo2->currentText(), ImperialUnits != 0, LengthUnitName);
    if (code.isEmpty()) return;
    DialogText = code;
    Send_Console_Command(6);
  });
  connect(Command5, &QPushButton::clicked, this, [] { Send_Console_Command(4); });
  connect(Command7, &QPushButton::clicked, this, [] { Send_Console_Command(9); });
  connect(Command3, &QPushButton::clicked, this, [this] {
    setStatus(u'\n' + Tx(406) + QStringLiteral("..."));
    const std::uint8_t options = std::uint8_t((Check2[0]->isChecked() ? 1 : 0) + (Check2[1]->isChecked() ? 2 : 0) +
                                              (Check2[2]->isChecked() ? 4 : 0));
    Command3->setEnabled(false);
    Combo3->setEnabled(false);
    for (QCheckBox* c : Check2) c->setEnabled(false);
    DialogText = Combo3->currentData().toString();
    Download_Modem_Tracklog(options);
  });
  connect(Command4, &QPushButton::clicked, this, [this] {
    Send_Console_Command(8);
    Enable_Console_Download_Controls();
  });
  connect(Command6, &QPushButton::clicked, this, [] { Stop_Navigation(); });
  auto settingsEnabled = [this] {
    const bool on = Check1->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(Combo1), static_cast<QWidget*>(Combo2), static_cast<QWidget*>(Command1),
                       static_cast<QWidget*>(Command2), static_cast<QWidget*>(Command7)})
      w->setEnabled(on);
  };
  connect(Check1, &QCheckBox::toggled, this, settingsEnabled);
  auto keysEnabled = [this] {
    const bool on = Check3->isChecked();
    ImageCombo1->setEnabled(on);
    Relay[0]->setEnabled(on);
    Relay[1]->setEnabled(on);
  };
  connect(Check3, &QCheckBox::toggled, this, keysEnabled);
  settingsEnabled();
  Arrange_Console_Controls();
  // A frame whose controls this unit lacks is not shown empty.
  rate->setVisible(!Combo1->isHidden());
  speed->setVisible(!Combo2->isHidden());
  password->setVisible(!Command5->isHidden());
  keysEnabled();
}

tracker_console::~tracker_console() {
  if (g_console == this) g_console = nullptr;
  RemoteConsoleOpen = 0;
  if (Open_Remote_Console() == this) Open_Remote_Console() = nullptr;
}

void tracker_console::setStatus(const QString& t) { Label1->setText(t); }

void tracker_console::Arrange_Console_Controls() {
  auto relayPairs = [this](int relays) {
    for (int n = 1; n <= relays; ++n) {
      ImageCombo1->addItem(Resource_Picture(2054), Tx(221 + n) + QStringLiteral(" - ") + Tx(318),
                           QStringLiteral("%1a").arg(2 * n - 1));
      ImageCombo1->addItem(Resource_Picture(2053), Tx(221 + n) + QStringLiteral(" - ") + Tx(319),
                           QStringLiteral("%1a").arg(2 * n));
    }
  };
  if (simulation() || model() != 1) {
    Relay[0]->setIcon(Resource_Picture(2053));
    Relay[1]->setIcon(Resource_Picture(2054));
    if (GenericRelays) {
      relayPairs(4);
    } else {
      const struct {
        int text;
        int picture;
        const char* key;
      } named[] = {{1211, 2056, "2a"}, {1212, 2055, "1a"}, {1213, 2059, "3a"}, {1214, 2060, "4a"},
                   {1215, 2057, "5a"}, {1216, 2058, "6a"}, {1217, 2048, "7a"}};
      for (const auto& f : named)
        ImageCombo1->addItem(Resource_Picture(f.picture), Tx(f.text), QString::fromLatin1(f.key));
    }
    for (QWidget* w : {static_cast<QWidget*>(Command3), static_cast<QWidget*>(Command4),
                       static_cast<QWidget*>(Check2[0]), static_cast<QWidget*>(Check2[1]),
                       static_cast<QWidget*>(Check2[2]), static_cast<QWidget*>(Combo3),
                       static_cast<QWidget*>(Command7), static_cast<QWidget*>(Command5),
                       static_cast<QWidget*>(Combo1), static_cast<QWidget*>(Combo2),
                       static_cast<QWidget*>(Command1), static_cast<QWidget*>(Command2), static_cast<QWidget*>(Check1)})
      w->hide();
    if (SerialReceiveMode == ReceiveMode::DtmfData) {
      Command10->hide();
      Command8->setText(Tx(1015));
      Command8->setToolTip(Tx(1008));
    } else {
      Command8->setText(Tx(1259));
      Command8->setToolTip(Tx(1259));
      Command8->setIcon(Resource_Picture(2059));
    }
  } else {
    dataLoggerLayout = true;
    for (QWidget* w : {static_cast<QWidget*>(ProgressBar1), static_cast<QWidget*>(Command10),
                       static_cast<QWidget*>(Relay[0]), static_cast<QWidget*>(Relay[1])})
      w->hide();
    relayPairs(2);
    Check3->setChecked(true);
    Check3->hide();
  }
  ImageCombo1->setCurrentIndex(0);
}

void tracker_console::ProgressDTMF() {
  int maximum = ProgressBar1->maximum(), value = ProgressBar1->value();
  Dtmf_Progress(maximum, value);
  ProgressBar1->setMaximum(maximum);
  ProgressBar1->setValue(std::min(value, maximum));
}

void tracker_console::keyPressEvent(QKeyEvent* e) {
  // The instrument console's keyboard commands work here too.
  if (painel* w = Console_Window()) QCoreApplication::sendEvent(w, e);
  if (!e->isAccepted()) QWidget::keyPressEvent(e);
}
