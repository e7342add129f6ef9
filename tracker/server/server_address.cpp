/*
 * Builds the address and port rows of the server window and works out under which address units
 * can reach the server. Get_Valid_IP starts from the desktop's local address, may open a router
 * mapping on a worker thread and may ask the address service; each result passes through
 * setServerAddress into the combo box and GprsServerAddress. Address lookup and port test share
 * reply_, RequestTag and WebRequestCountdown, so only one runs at a time, and endWebRequest closes
 * either. webRequestTick and leaseTick count the request's time-out and the mapping's lease.
 */
#include "tracker/server/server_address.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QVBoxLayout>

#include "tracker/firstgen/tracker1.h"
#include "lang/messages.h"
#include "lang/own_texts.h"
#include "platform/app/desktop.h"
#include "platform/app/resource_picture.h"
#include "platform/app/registry.h"
#include "platform/http.h"
#include "platform/upnp/ipv4.h"
#include "platform/upnp/port_mapper.h"
#include "core/variables.h"
#include "tracker/protocol/status.h"
#include "tracker/server/tracker2_gprs.h"

QString GprsServerAddress;

namespace {

QString tracker(const char* key, const char* fallback) {
  return GetSetting(QStringLiteral("Quillorant"), QStringLiteral("Tracker"), QString::fromLatin1(key),
                    QString::fromLatin1(fallback))
      .trimmed();
}

QString ui(int number, const char* english) {
  const QString t = Tracker_UIText(number);
  return t.isEmpty() ? QString::fromUtf8(english) : t;
}

// Only digits and points stay in the address box.
QString addressChars(const QString& text) {
  QString out;
  for (QChar c : text)
    if (c.isDigit() || c == u'.') out += c;
  return out;
}

}  // namespace

bool Port_Mapping_Allowed() { return tracker("PortMapping", "0") == u"1"; }
QString Address_Service() { return tracker("AddressService", ""); }

QString Address_From_Reply(const QString& reply) {
  const qsizetype at = reply.indexOf(QStringLiteral("IP Address:"));
  if (at < 0) return {};
  const QString rest = reply.mid(at + 11).trimmed();
  const qsizetype cr = rest.indexOf(u'\r', 8);
  return cr >= 0 ? rest.left(cr).trimmed() : rest;
}

void tracker2_gprs::buildAddressRow(QVBoxLayout* top) {
  auto* row = new QHBoxLayout;
  Combo3 = new QComboBox(this);
  Combo3->setEditable(true);
  Combo3->setMinimumContentsLength(15);
  Command10 = new QPushButton(ui(1233, "Capture External IP"), this);
  Check3 = new QCheckBox(ui(1234, "Capture External IP on Startup"), this);
  Check3->setChecked(GprsIpOnStartup != 0);
  Command15 = new QPushButton(ui(1242, "Test"), this);
  TonesButton = new QPushButton(Resource_Picture(2032), ui(1229, "Tones"), this);
  TonesButton->setToolTip(ui(1085, "Connect") + QStringLiteral(" - ") + TonesButton->text());
  SmsButton = new QPushButton(Resource_Picture(2051), ui(1231, "SMS"), this);
  SmsButton->setToolTip(ui(1085, "Connect") + QStringLiteral(" - ") + SmsButton->text());
  row->addWidget(new QLabel(ui(1192, "IP") + ":", this));
  row->addWidget(Combo3, 1);
  for (QWidget* w : {static_cast<QWidget*>(Command10), static_cast<QWidget*>(Command15),
                     static_cast<QWidget*>(TonesButton), static_cast<QWidget*>(SmsButton)})
    row->addWidget(w);
  top->addLayout(row);
  auto* second = new QHBoxLayout;
  second->addWidget(Check3);
  auto* frame = new QGroupBox(ui(1227, "Change Port"), this);
  auto* frameRow = new QHBoxLayout(frame);
  // The port is locked until Check1 is ticked: a wrong one cuts every unit off.
  Check1 = new QCheckBox(frame);
  Check1->setToolTip(ui(1227, "Change Port"));
  Text1 = new QLineEdit(QString::number(GprsPort), frame);
  Text1->setMaxLength(5);
  Command9 = new QPushButton(ui(428, "Default"), frame);
  Command12 = new QPushButton(ui(1264, "Apply"), frame);
  frameRow->addWidget(Check1);
  frameRow->addWidget(Text1);
  frameRow->addWidget(Command9);
  frameRow->addWidget(Command12);
  for (QWidget* w : {static_cast<QWidget*>(Text1), static_cast<QWidget*>(Command9), static_cast<QWidget*>(Command12)})
    w->setEnabled(false);
  second->addWidget(frame);
  top->addLayout(second);
  MappingNote = new QLabel(this);
  MappingNote->setTextFormat(Qt::PlainText);  // it quotes the router's own description
  MappingNote->setWordWrap(true);
  MappingNote->hide();
  top->addWidget(MappingNote);

  connect(Combo3, &QComboBox::editTextChanged, this, [this](const QString& text) {
    const QString kept = addressChars(text);
    if (kept != text) {
      // Setting the filtered text fires this handler again with kept equal to text; that inner
      // call stores the address, so this one must stop here.
      Combo3->setEditText(kept);
      return;
    }
    GprsServerAddress = kept;
    if (StatusPanel[0]) StatusPanel[0]->setText(ui(1192, "IP") + " " + GprsServerAddress);
  });
  connect(Check3, &QCheckBox::toggled, this, [](bool on) { GprsIpOnStartup = on ? -1 : 0; });
  connect(Command10, &QPushButton::clicked, this, [this] { Get_External_IP(); });
  connect(Command15, &QPushButton::clicked, this, [this] { Test_TCP_Port(); });
  connect(Command12, &QPushButton::clicked, this, [this] { Apply_Port(); });
  connect(Check1, &QCheckBox::toggled, this, [this](bool on) {
    for (QWidget* w : {static_cast<QWidget*>(Text1), static_cast<QWidget*>(Command9), static_cast<QWidget*>(Command12)})
      w->setEnabled(on);
    if (on) Show_Message(122, QString());
  });
  connect(Text1, &QLineEdit::textChanged, this, [this](const QString& text) {
    QString digits;
    for (QChar c : text)
      if (c >= u'0' && c <= u'9') digits += c;
    if (digits != text) Text1->setText(digits);
  });
  connect(Command9, &QPushButton::clicked, this, [this] { Text1->setText(QStringLiteral("56000")); });
  connect(TonesButton, &QPushButton::clicked, this, [] { Show_Tracker1(nullptr, tracker1::kTones); });
  connect(SmsButton, &QPushButton::clicked, this, [] { Show_Tracker1(nullptr, tracker1::kSms); });
  // Get_External_IP and Test_TCP_Port dereference web_, so this row must be built before either
  // runs.
  web_ = new QNetworkAccessManager(this);
}

void tracker2_gprs::setServerAddress(const QString& address) {
  if (Combo3->findText(address) < 0) Combo3->addItem(address);
  Combo3->setEditText(address);
  // Assigned directly as well, because the edit handler does not fire when the box already shows
  // this text.
  GprsServerAddress = addressChars(address);
}

void tracker2_gprs::Get_Valid_IP() {
  // Get_External_IP below refuses to start while the countdown runs, so it is cleared first.
  WebRequestCountdown = 0;
  localAddress_ = Current_Desktop().Local_Address();
  setServerAddress(localAddress_);
  if (Is_Private_Address(localAddress_, false)) {
    Show_Message(120, QString());
  } else if (Port_Mapping_Allowed() && GprsPort > 0 && GprsPort <= 65535 && server_ && server_->Running()) {
    // Only a port this server listens on is opened to the outside.
    startPortMapping();
  }
  if (GprsIpOnStartup) Get_External_IP();
}

void tracker2_gprs::startPortMapping() {
  if (mappingBusy_) return;
  // The last worker has done its work once mappingBusy_ is false, but its thread stays joinable,
  // and assigning a new std::thread over a joinable one terminates the program.
  if (mapping_.joinable()) mapping_.join();
  leaseTicks_ = 0;
  // Renewing makes our own mapping again before its lease ends; the first time up to three
  // attempts are made until the router reports a public address.
  const bool renewal = mappedPort_ != 0;
  const std::uint16_t port = renewal ? mappedPort_ : static_cast<std::uint16_t>(GprsPort);
  const QString local = localAddress_;
  QPointer<tracker2_gprs> self(this);
  // Set before the thread starts; set afterwards it could overwrite the false a quick worker has
  // already stored, and no later mapping would start.
  mappingBusy_ = true;
  // Discovery waits on the network: it runs beside the window, which takes the result. The
  // window joins the thread before it goes.
  mapping_ = std::thread([this, self, local, port, renewal, make = makeMapper_] {
    std::unique_ptr<PortMapper> mapper = make();
    MapOutcome outcome = MapOutcome::Failed;
    QString external, holder;
    bool added = false;
    for (int attempt = 0; attempt < (renewal ? 1 : 3) && mapper; ++attempt) {
      external.clear();
      outcome = Add_Port_Mapping(*mapper, local, port, external, holder);
      // Kept across attempts: if the first adds the mapping without a public address and the third
      // fails, the mapping is still ours to renew and remove.
      added = added || outcome == MapOutcome::Added;
      if (outcome == MapOutcome::Taken || (outcome == MapOutcome::Added && Is_Public_IPv4(external))) break;
    }
    if (!Is_Public_IPv4(external)) external.clear();
    // The worker leaves the widgets and mappedPort_ to the main thread by queueing the result to
    // qApp; that call can outlive the window, hence the test of self.
    QMetaObject::invokeMethod(
        qApp,
        [self, outcome, external, holder, added, port, renewal] {
          if (!self) return;
          if (added) self->mappedPort_ = port;
          if (!external.isEmpty()) self->setServerAddress(external);
          if (outcome == MapOutcome::Taken) {
            // Another host holds the port now: nothing of ours is left to renew or remove.
            self->mappedPort_ = 0;
            self->MappingNote->setText(Own_Text(OwnText::PortMappedElsewhere).arg(port).arg(holder));
            self->MappingNote->show();
          } else if (renewal && !added) {
            // Puts the counter kLeaseRetryTicks short of the limit, so leaseTick starts the next
            // try after that many ticks instead of a full renewal period.
            self->leaseTicks_ = kLeaseRenewTicks - kLeaseRetryTicks;  // the router did not answer: soon again
          }
        },
        Qt::QueuedConnection);
    mappingBusy_ = false;
  });
}

// The counter moves only while a mapping is held, so a first attempt that failed is not repeated
// from here. If the worker is still busy, the counter stays above the limit and the next tick
// tries again.
void tracker2_gprs::leaseTick() {
  if (mappedPort_ != 0 && ++leaseTicks_ >= kLeaseRenewTicks) startPortMapping();
}

void tracker2_gprs::Wait_For_Port_Mapping() {
  if (mapping_.joinable()) mapping_.join();
  // The worker's result sits in the main thread's event queue after the join; delivering it here
  // means mappedPort_ and the address are up to date when this returns.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

void tracker2_gprs::Enable_Link_Buttons(bool enabled) {
  for (QPushButton* b : {TonesButton, SmsButton, Command10, Command15}) b->setEnabled(enabled);
}

// Only starts the lookup: the returned string is empty on every path, and the address arrives
// later through takeReply. RequestTag tells the shared reply and time-out code what is running: 0
// the lookup, 1 the port test, -1 nothing.
QString tracker2_gprs::Get_External_IP() {
  if (WebRequestCountdown != 0 || reply_) return {};
  RequestTag = 0;
  const QString base = Address_Service();
  const QUrl url(base + QStringLiteral("/ip/index.php"));
  reply_ = base.isEmpty() ? nullptr : Http_Get(*web_, url);
  if (!reply_) {
    Show_Message(121, QString());
    RequestTag = -1;
    return {};
  }
  connect(reply_, &QNetworkReply::finished, this, [this] { takeReply(); });
  // Ten ticks take the count from 11 to 1 and the eleventh ends the request. A non-zero count also
  // tells endWebRequest that the wait cursor set below has to be taken off.
  WebRequestCountdown = 11;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Enable_Link_Buttons(false);
  return {};
}

// Sends the port and two random bytes to the service. The web reply itself decides nothing:
// success is those bytes coming back through takePortTestAnswer before the countdown ends.
QString tracker2_gprs::Test_TCP_Port() {
  if (WebRequestCountdown != 0 || reply_) return {};
  if (Is_Private_Address(GprsServerAddress, false)) {
    Show_Message(120, QString());
    return {};
  }
  if (Is_Private_Address(GprsServerAddress, true)) {
    Show_Message(132, QString());
    return {};
  }
  // A fresh value each time: an old or guessed answer proves nothing.
  const quint32 r = QRandomGenerator::system()->generate();
  QByteArray answer;
  answer.append(static_cast<char>(r & 0xFF));
  answer.append(static_cast<char>((r >> 8) & 0xFF));
  const QString base = Address_Service();
  // Each byte is written as a percent escape, so values that have a meaning in a URL survive: 0x26
  // and 0x0A become %26%0A. fromEncoded takes them as already encoded and does not escape the
  // percent signs again.
  const QByteArray query = QByteArray("/ip/ping.php?port=") + QByteArray::number(GprsPort) + "&answer=" +
                           QByteArray("%") + answer.mid(0, 1).toHex().toUpper() + "%" + answer.mid(1, 1).toHex().toUpper();
  reply_ = base.isEmpty() ? nullptr : Http_Get(*web_, QUrl::fromEncoded(base.toUtf8() + query, QUrl::StrictMode));
  if (!reply_) {
    Show_Message(120, QString());
    return {};
  }
  RequestTag = 1;
  portTestAnswer_ = answer;
  connect(reply_, &QNetworkReply::finished, this, [this] { takeReply(); });
  WebRequestCountdown = 11;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Enable_Link_Buttons(false);
  return {};
}

void tracker2_gprs::takeReply() {
  if (!reply_) return;
  QNetworkReply* reply = reply_;
  // Cleared before the reply is read, so endWebRequest below does not abort it; deleteLater frees
  // it only after this handler has returned.
  reply_ = nullptr;
  reply->deleteLater();
  if (RequestTag != 0 || WebRequestCountdown == 0) return;  // the port test is answered by message 75
  const QString address = Address_From_Reply(QString::fromLatin1(reply->readAll()));
  // A private, reserved or garbled answer is never announced: the time-out reports it.
  if (!Is_Public_IPv4(address)) return;
  // The service sees the machine's own address, so there is no router translation to look through
  // and the lookup at startup is switched off.
  if (address == localAddress_) Check3->setChecked(false);
  setServerAddress(address);
  endWebRequest();
}

void tracker2_gprs::takePortTestAnswer(const QByteArray& data) {
  if (WebRequestCountdown == 0 || RequestTag != 1 || !portTestAnswer_ || data != *portTestAnswer_) return;
  endWebRequest();
  Show_Message(131, QString::number(GprsPort));
}

void tracker2_gprs::endWebRequest() {
  if (WebRequestCountdown != 0) QApplication::restoreOverrideCursor();
  WebRequestCountdown = 0;
  portTestAnswer_.reset();
  RequestTag = -1;
  Enable_Link_Buttons(true);
  if (reply_) {
    QNetworkReply* reply = reply_;
    // abort() emits finished at once, which calls takeReply; with reply_ already null that call
    // returns immediately.
    reply_ = nullptr;
    reply->abort();
    reply->deleteLater();
  }
}

void tracker2_gprs::webRequestTick() {
  if (WebRequestCountdown == 0) return;
  if (WebRequestCountdown == 1) {
    // endWebRequest resets the tag to -1, so it is read first to choose between the lookup's
    // message 121 and the port test's 130.
    const int tag = RequestTag;
    endWebRequest();
    if (tag == 0)
      Show_Message(121, QString());
    else
      Show_Message(130, QString::number(GprsPort));
    return;
  }
  --WebRequestCountdown;
}

void tracker2_gprs::releasePortMapping() {
  if (mapping_.joinable()) mapping_.join();
  if (mappedPort_ == 0) return;
  const std::uint16_t port = mappedPort_;
  mappedPort_ = 0;
  if (std::unique_ptr<PortMapper> mapper = makeMapper_()) Remove_Port_Mapping(*mapper, localAddress_, port);
}

void tracker2_gprs::Apply_Port() {
  bool ok = false;
  const int port = Text1->text().trimmed().toInt(&ok);
  if (!ok || port < 1 || port > 65535) return;
  // GprsPort takes the new port only when the window closes (the user may refuse);
  // closing removes the mapping of the old one.
  appliedPort_ = port;
  // close() returns false when the window stays open; the pending port is then forgotten, so that
  // a later ordinary close does not apply it.
  if (!close()) appliedPort_ = 0;
}
