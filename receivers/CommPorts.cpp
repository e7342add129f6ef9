/*
 * Finds the serial ports that can be opened, offers them as buttons and keeps the host's MSCommObj
 * set to the chosen port and baud rate. SearchPorts fills the buttons and their "Tag" values, and
 * a click or Select then goes through Option1_Click, which opens the port and reports by signal.
 * The owner must set MSCommObj, CommAutoDetect and CommPort before it calls SearchPorts. A port
 * counts as available when a trial opening succeeds, and the search ends with the port closed.
 */
#include "receivers/CommPorts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "lang/texts.h"
#include "platform/app/events.h"
#include "platform/serial.h"

namespace {
constexpr const char* kBauds[] = {"1200", "2400", "4800", "9600", "19200", "28800", "38400", "57600", "115200"};
}  // namespace

CommPorts::CommPorts(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("CommPorts1"));
  Frame1 = new QGroupBox(UI_Text(509), this);
  grid_ = new QGridLayout(Frame1);
  grid_->setHorizontalSpacing(2);
  auto* group = new QButtonGroup(this);
  for (int i = 0; i < 12; ++i) {
    auto* b = new QRadioButton(QString::number(i + 1), Frame1);
    b->setObjectName(QStringLiteral("Option1_%1").arg(i));
    // The buttons stay disabled until SearchPorts has found a port for them.
    b->setEnabled(false);
    b->setProperty("Tag", QString::number(i + 1));
    group->addButton(b, i);
    Option1[size_t(i)] = b;
    connect(b, &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
  }
  Combo1 = new QComboBox(Frame1);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  for (const char* b : kBauds) Combo1->addItem(QString::fromLatin1(b));
  Combo1->setToolTip(UI_Text(662));
  Combo1->setCurrentText(baudText_);
  connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(Frame1);
  Arrange_Port_Buttons();
}

bool CommPorts::Enabled() const { return Frame1->isEnabled(); }
void CommPorts::setEnabledState(bool on) { Frame1->setEnabled(on); }
bool CommPorts::BaudRateEnabled() const { return Combo1->isEnabled(); }
void CommPorts::setBaudRateEnabled(bool on) { Combo1->setEnabled(on); }

void CommPorts::setBaudRateVisible(bool on) {
  baudVisible_ = on;
  Arrange_Port_Buttons();
}

void CommPorts::setCommBaudRate(const QString& text) {
  baudText_ = text;
  // The list entries have no padding, so "4800  " has to be trimmed to match "4800"; baudText_
  // keeps the text as it was given.
  Combo1->setCurrentText(text.trimmed());
}

// Two rows of six buttons; the baud list beside them, or under them when the control is
// too narrow for both.
void CommPorts::Arrange_Port_Buttons() {
  // The widgets are taken out first so that this can run again when the visibility of the list
  // changes. Button 7 then goes to row 7 / 6 = 1, column 7 % 6 = 1.
  for (int i = 0; i < 12; ++i) grid_->removeWidget(Option1[size_t(i)]);
  grid_->removeWidget(Combo1);
  for (int i = 0; i < 12; ++i) grid_->addWidget(Option1[size_t(i)], i / 6, i % 6);
  Combo1->setVisible(baudVisible_);
  if (baudVisible_) {
    int rowWidth = 0;
    for (int i = 0; i < 6; ++i) rowWidth += Option1[size_t(i)]->sizeHint().width();
    if (width() > 0 && rowWidth + Combo1->sizeHint().width() >= width())
      grid_->addWidget(Combo1, 2, 0, 1, 6, Qt::AlignHCenter);
    else
      grid_->addWidget(Combo1, 0, 6, 2, 1, Qt::AlignVCenter);
  }
}

// Closes whatever port the control had open and leaves its CommPort at the probed number;
// Option1_Click sets the number again before real use.
bool CommPorts::Probe_Port(int port) {
  if (!MSCommObj) return false;
  if (MSCommObj->isOpen()) MSCommObj->Set_Port_Open(false);
  MSCommObj->CommPort = port;
  const bool ok = MSCommObj->Set_Port_Open(true);
  MSCommObj->Set_Port_Open(false);
  return ok;
}

void CommPorts::Option1_Click(int index) {
  QRadioButton* b = Option1[size_t(index)];
  const int port = b->property("Tag").toString().toInt();
  // A button whose port failed to open has its Tag set to "0" below, and that value is refused
  // here.
  bool ok = MSCommObj != nullptr && port > 0;
  if (ok) {
    if (MSCommObj->isOpen()) MSCommObj->Set_Port_Open(false);
    MSCommObj->CommPort = port;
    MSCommObj->Settings = Port_Settings();
    MSCommObj->InputLen = 1;
    ok = MSCommObj->Set_Port_Open(true);
  }
  if (ok) {
    CommPort = std::uint8_t(port);
    emit PortSelected(true);
    return;
  }
  b->setEnabled(false);
  b->setAutoExclusive(false);
  b->setChecked(false);
  b->setAutoExclusive(true);
  b->setProperty("Tag", QStringLiteral("0"));
  emit PortSelected(false);
}

void CommPorts::Select(int index) {
  Option1[size_t(index)]->setChecked(true);
  // setChecked does not emit clicked, so the handler has to be called directly.
  Option1_Click(index);
}

void CommPorts::Combo1_Click() {
  baudText_ = Combo1->currentText();
  // An open port is closed, given the new settings and opened again. Otherwise only the text is
  // kept, and Option1_Click uses it at the next opening.
  if (MSCommObj && MSCommObj->isOpen() && CommPort != 0) {
    MSCommObj->Set_Port_Open(false);
    MSCommObj->Settings = Port_Settings();
    MSCommObj->Set_Port_Open(true);
  }
  emit BaudRateChanged();
}

bool CommPorts::SearchPorts() {
  if (CommPort == 0) CommPort = 1;
  for (QRadioButton* b : Option1) {
    b->setEnabled(false);
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(true);
    b->setText(QStringLiteral("X"));
  }
  if (CommAutoDetect) {
    // Lets the "X" captions appear before the scan, which can try up to 256 ports.
    Process_Pending_Events();
    int k = 0;
    for (int port = 1; port <= 256 && k < 12; ++port) {
      if (!Probe_Port(port)) continue;
      QRadioButton* b = Option1[size_t(k++)];
      b->setProperty("Tag", QString::number(port));
      b->setText(QString::number(port));
      b->setEnabled(true);
    }
    // The port already in CommPort is preferred, then the lowest one found. With CommPort 3 and
    // ports 1 and 4 present, nothing matches and port 1 is selected.
    int chosen = -1;
    for (int i = 0; i < 12 && chosen < 0; ++i)
      if (Option1[size_t(i)]->isEnabled() && Option1[size_t(i)]->property("Tag").toString().toInt() == CommPort)
        chosen = i;
    if (chosen >= 0) {
      Select(chosen);
    } else {
      CommPort = 0;
      for (int i = 0; i < 12; ++i)
        if (Option1[size_t(i)]->isEnabled()) {
          CommPort = std::uint8_t(Option1[size_t(i)]->property("Tag").toString().toInt());
          Select(i);
          break;
        }
    }
  } else {
    QRadioButton* b = Option1[0];
    b->setEnabled(true);
    b->setProperty("Tag", QString::number(CommPort));
    b->setText(QString::number(CommPort));
    Select(0);
    // Select returns nothing; a failed opening shows only in the Tag, which has become "0".
    if (b->property("Tag").toString().toInt() != CommPort) CommPort = 0;
  }
  if (MSCommObj && MSCommObj->isOpen()) MSCommObj->Set_Port_Open(false);
  return CommPort != 0;
}

bool CommPorts::OpenPort() {
  for (int i = 0; i < 12; ++i)
    if (Option1[size_t(i)]->isEnabled() && Option1[size_t(i)]->isChecked()) {
      Option1_Click(i);
      // False means that an opening was tried; whether it worked is told by PortSelected.
      return false;
    }
  return true;
}
