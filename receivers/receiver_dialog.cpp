/*
 * Builds the controls common to the receiver dialogs and runs their life from first show to
 * closing. LinkAbortRequested ties the steps together: Take_Data clears it, Exit and Leave_Data
 * set it to -1, the pause between sentences gives up on it, and a close is refused while it is 0.
 * A derived dialog has to fill MSComm1 before Close_Port runs, and Label5 before a double click on
 * the panel can be noticed.
 */
#include "receivers/receiver_dialog.h"

#include <QCloseEvent>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data.h"
#include "core/extents.h"
#include "core/live_state.h"
#include "core/program_state.h"
#include "core/trackops.h"
#include "platform/serial.h"
#include "receivers/CommPorts.h"
#include "receivers/garmin_transfer.h"
#include "receivers/link_clock.h"
#include "receivers/protocol_log.h"
#include "receivers/serial_link.h"

using garmin::Ui;

ReceiverColumn Build_Receiver_Column(QDialog* dialog, QVBoxLayout* left) {
  ReceiverColumn c;
  auto* bars = new QGridLayout;
  c.routes = new QProgressBar(dialog);
  c.tracks = new QProgressBar(dialog);
  c.waypoints = new QProgressBar(dialog);
  bars->addWidget(new QLabel(Ui(8), dialog), 0, 0);
  bars->addWidget(c.routes, 0, 1);
  bars->addWidget(new QLabel(Ui(334), dialog), 1, 0);
  bars->addWidget(c.tracks, 1, 1);
  bars->addWidget(new QLabel(Ui(11), dialog), 2, 0);
  bars->addWidget(c.waypoints, 2, 1);
  left->addLayout(bars);
  c.ports = new CommPorts(dialog);
  left->addWidget(c.ports);
  auto* panel = new QGroupBox(dialog);
  panel->setStyleSheet(QStringLiteral("QGroupBox { background: black; border: none; } QLabel { color: #80ffff; }"));
  auto* pl = new QVBoxLayout(panel);
  // Layout order, not index order: from top to bottom the panel shows model, status line, heading
  // and counts, while the indexes keep their fixed meaning.
  for (int i : {0, 2, 3, 1}) {
    c.status[size_t(i)] = new QLabel(panel);
    c.status[size_t(i)]->setAlignment(Qt::AlignCenter);
    // A QLabel has no double-click signal; the filter routes its events through the dialog's
    // eventFilter.
    c.status[size_t(i)]->installEventFilter(dialog);
    pl->addWidget(c.status[size_t(i)]);
  }
  QFont bold = c.status[0]->font();
  bold.setBold(true);
  c.status[0]->setFont(bold);
  // Two lines of model and version, three of counts, one each of status and heading.
  c.status[0]->setMinimumHeight(2 * QFontMetrics(bold).lineSpacing() + 4);
  c.status[1]->setMinimumHeight(3 * c.status[1]->fontMetrics().lineSpacing() + 4);
  c.status[0]->setText(QStringLiteral("GPS Quillorant"));
  c.status[3]->setText(Ui(518));
  left->addWidget(panel);
  return c;
}

QPushButton* Receiver_Button(QWidget* parent, QLayout* layout, int text) {
  auto* b = new QPushButton(Ui(text), parent);
  layout->addWidget(b);
  return b;
}

// Zero takes the blank too: 0 gives " 0", while -5 gives "-5".
QString Receiver_Number(std::int64_t n) { return n >= 0 ? u' ' + QString::number(n) : QString::number(n); }

void Wait_Without_Events(double seconds) {
  LinkClock& clock = Link_Clock();
  const double until = clock.Now() + seconds;
  while (clock.Now() < until && !LinkAbortRequested) clock.Idle();
}

SerialReceiverDialog::SerialReceiverDialog(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {}

void SerialReceiverDialog::Take_Data() {
  TrackListChanged = WaypointListChanged = -1;
  DataModified = -1;
  LinkAbortRequested = 0;
  if (SelectedPointCount > 0 || SelectedWaypointCount > 0) Extend_Selection_To_Tracks(true);
}

void SerialReceiverDialog::Leave_Data() {
  LinkAbortRequested = -1;
  Close_Port();
  LiveSource = 0;
  Fit_View_To_Data();
}

void SerialReceiverDialog::Close_Port() {
  if (MSComm1->PortOpen()) MSComm1->Set_Port_Open(false);
}

void SerialReceiverDialog::Exit() {
  // Set before anything else: closeEvent ignores the close() below while this is 0, and a wait
  // still running on the link ends once it sees the change.
  LinkAbortRequested = -1;
  if (ProtocolLogOn) Close_Protocol_Log();
  Release_Port();
  if (SelectedPointCount > 0 || SelectedWaypointCount > 0) Extend_Selection_To_Tracks(false);
  done(0);
  close();
}

void SerialReceiverDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!activated_) {
    activated_ = true;
    // Queued, so the port search starts from the event loop after the show event has been dealt
    // with. activated_ is set first, so a later hide and show does not queue it again.
    QMetaObject::invokeMethod(this, [this] { Form_Activate(); }, Qt::QueuedConnection);
  }
}

void SerialReceiverDialog::closeEvent(QCloseEvent* e) {
  if (!LinkAbortRequested) {  // only Exit closes the dialog
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

bool SerialReceiverDialog::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::MouseButtonDblClick)
    for (QLabel* l : Label5)
      if (o == l) {
        Status_Double_Click();
        return true;
      }
  return QDialog::eventFilter(o, e);
}
