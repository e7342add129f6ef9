/*
 * Runs a dialog that exchanges waypoints, tracks and routes with a GPS receiver as comma-separated
 * text sentences at 4800 baud. Form_Activate finds and opens the port and sets a fixed receiver
 * identity; the buttons then start one transfer, or All runs them in turn. SendMode picks upload
 * or download for waypoints and routes, while tracks are received but not sent. Downloads read a
 * stream that the receiver repeats, remember the first sentence taken and stop when it comes round
 * again. The transfers share the global 1-based data arrays and LinkAbortRequested, which Abort
 * raises and the loops poll.
 */
#include "receivers/InterfaceMlr.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "core/data.h"
#include "core/dates.h"
#include "core/extents.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/text.h"
#include "core/trackops.h"
#include "platform/vb.h"
#include "lang/messages.h"
#include "lang/texts.h"
#include "core/live_state.h"
#include "platform/app/dialogs.h"
#include "platform/app/registry.h"
#include "platform/serial.h"
#include "receivers/CommPorts.h"
#include "receivers/garmin_transfer.h"
#include "receivers/link_clock.h"
#include "receivers/mlr.h"
#include "receivers/receiver_dialog.h"
#include "receivers/protocol_log.h"
#include "receivers/serial_link.h"
#include "settings/store.h"
#include "core/variables.h"

namespace {

using garmin::Ui;

QString Num(std::int64_t n) { return Receiver_Number(n); }

std::vector<QString> Fields(const QString& body) {
  std::vector<QString> f;
  Split_Text(body, f, u',');
  return f;  // 1-based: f[0] unused
}
// A missing field reads as empty text, so callers can ask for field 10 of a short sentence without
// checking the length first.
QString Field(const std::vector<QString>& f, size_t i) { return i < f.size() ? f[i] : QString(); }
// Fields 1 to 5 through the strict filter, the others through the name filter (or as they are).
void Filter_Fields(std::vector<QString>& f, bool nameFilterRest, bool onlySixth) {
  // Starts at 1 because f[0] holds nothing. With nameFilterRest and onlySixth both set, field 6
  // gets the name filter and fields from 7 on stay untouched; with nameFilterRest off, so does
  // field 6.
  for (size_t i = 1; i < f.size(); ++i) {
    if (i <= 5)
      f[i] = Filter_Mlr_Text(f[i], true);
    else if (nameFilterRest && (!onlySixth || i == 6))
      f[i] = Filter_Mlr_Text(f[i], false);
  }
}
std::int32_t Field_Count(const std::vector<QString>& f) { return std::int32_t(f.size()) - 1; }

// Waypoint sentences carry no time, so downloaded waypoints are stamped with the computer's clock,
// taken in UTC.
GpsSeconds Gps_Now() {
  const QDateTime now = QDateTime::currentDateTimeUtc();
  return Calendar_To_Seconds(now.date().year(), now.date().month(), now.date().day(), now.time().hour(),
                             now.time().minute(), now.time().second());
}

QPushButton* Button(QWidget* parent, QVBoxLayout* layout, int text) { return Receiver_Button(parent, layout, text); }

// The waypoint sentence of a position, name field and comment.
QString Waypoint_Sentence(double lat, double lon, const QString& paddedName, std::int16_t symbol, const QString& comment) {
  // Positions travel in datum 217, while the arrays hold CurrentDatum. lat and lon are copies
  // here, so the conversion leaves the stored position alone.
  if (CurrentDatum != 217) qlrlib::ConvDatum(&lat, &lon, CurrentDatum, 217);
  const MlrCoordinates c = Mlr_Coordinates(lat, lon);
  // No comma parts name, symbol and comment: together they are field 6. The name must already be
  // padded to its full width, or the symbol character would slide into the place of a name
  // character.
  return QStringLiteral("$GPWPL,") + c.lat + u',' + c.ns + u',' + c.lon + u',' + c.ew + u',' + paddedName +
         QChar(char16_t(Map_Mlr_Symbol(true, symbol))) + comment;
}

void Read_Position(const std::vector<QString>& f, double& lat, double& lon, bool shift) {
  Read_Mlr_Position(Field(f, 2), Field(f, 3), Field(f, 4), Field(f, 5), lat, lon);
  // With shift off the position stays in datum 217. downloadRoutes uses that and converts later,
  // when it stores the stop; converting in both places would move the point twice.
  if (shift && CurrentDatum != 217) qlrlib::ConvDatum(&lat, &lon, 217, CurrentDatum);
}

// Progress when the total is unknown: one step per item up to 200, then slower, then a standstill
// at 245. Item 350 gives 200 + 45 * 150 / 300 = 222 in integer arithmetic. The bars that use it
// run to 250, so the last stretch is left for the real end.
int Bar_Of_Count(std::int32_t i) { return i <= 200 ? i : i < 500 ? 200 + 45 * (i - 200) / 300 : 245; }

}  // namespace

QString Mlr_Service_Code() {
  const QString stored = GetSetting(settings::kApplication, QStringLiteral("Default"), QStringLiteral("MlrServiceCode"), QString());
  return stored.isEmpty() ? QStringLiteral("&&&;owl") : stored;
}

InterfaceMlr::InterfaceMlr(QWidget* owner) : SerialReceiverDialog(owner) {
  setObjectName(QStringLiteral("InterfaceMlr"));
  setWindowTitle(Ui(691));
  auto* top = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  const ReceiverColumn column = Build_Receiver_Column(this, left);
  ProgressBar2 = column.routes;
  ProgressBar3 = column.tracks;
  ProgressBar4 = column.waypoints;
  CommPorts1 = column.ports;
  Label5 = column.status;
  top->addLayout(left);
  auto* frame = new QGroupBox(this);
  auto* fl = new QVBoxLayout(frame);
  Command6 = Button(frame, fl, 53);
  Command4 = Button(frame, fl, 11);
  Command3 = Button(frame, fl, 4);
  Command2 = Button(frame, fl, 8);
  requestgps = Button(frame, fl, 516);
  sendgps = Button(frame, fl, 517);
  Command12 = Button(frame, fl, 515);
  Check1 = new QCheckBox(Ui(510), frame);
  Check2 = new QCheckBox(Ui(511), frame);
  Check2->setEnabled(false);
  fl->addWidget(Check1);
  fl->addWidget(Check2);
  Command11 = Button(frame, fl, 140);
  auto* warning = new QLabel(Ui(692), frame);
  warning->setStyleSheet(QStringLiteral("color: red"));
  warning->setWordWrap(true);
  fl->addWidget(warning);
  top->addWidget(frame);
  MSComm1 = new MSComm(this);

  connect(Check1, &QCheckBox::clicked, this, [this] { ConvertTextCase = Check1->isChecked(); });
  connect(Check2, &QCheckBox::clicked, this, [this] { Show_Mlr_Counts(); });
  connect(requestgps, &QPushButton::clicked, this, [this] { Set_Send_Mode(false); });
  connect(sendgps, &QPushButton::clicked, this, [this] { Set_Send_Mode(true); });
  // Frame shared by the single transfers. The controls are disabled meanwhile so that a second
  // transfer can't be started from them, and the abort flag is cleared on both sides so that an
  // old abort doesn't stop the next run. The transfer functions don't clear it themselves.
  auto run = [this](const char* log, const QString& status, void (InterfaceMlr::*transfer)()) {
    if (ProtocolLogOn) Write_Protocol_Log(QString::fromLatin1(log));
    Label5[2]->setText(status + QStringLiteral("..."));
    LinkAbortRequested = 0;
    Enable_Mlr_Controls(false);
    (this->*transfer)();
    LinkAbortRequested = 0;
    Enable_Mlr_Controls(true);
  };
  connect(Command4, &QPushButton::clicked, this, [this, run] { run("Waypoints", Ui(11), &InterfaceMlr::Transfer_Mlr_Waypoints); });
  connect(Command2, &QPushButton::clicked, this,
          [this, run] { run("Routes", SendMode ? Ui(8) : Ui(689), &InterfaceMlr::Transfer_Mlr_Routes); });
  connect(Command3, &QPushButton::clicked, this, [this, run] { run("Tracks", Ui(690), &InterfaceMlr::track); });
  connect(Command6, &QPushButton::clicked, this, [this] { All(); });
  connect(Command12, &QPushButton::clicked, this, [this] { Abort(); });
  connect(Command11, &QPushButton::clicked, this, [this] { Exit(); });
  connect(CommPorts1, &CommPorts::PortSelected, this, [this](bool changed) {
    if (changed)
      GpsPort = CommPorts1->CommPort;
    else
      Label5[2]->setText(Ui(528) + Num(CommPorts1->CommPort) + u' ' + Ui(529));
  });

  // Load.
  Enable_Mlr_Controls(false);
  // Paired with Leave_Data in the destructor.
  Take_Data();
  Show_Mlr_Counts();
}

InterfaceMlr::~InterfaceMlr() { Leave_Data(); }

void InterfaceMlr::Form_Activate() {
  // Ends a log left open by Service_Mode; while it is open, Enable_Mlr_Controls keeps All and the
  // send button disabled.
  if (ProtocolLogOn) Close_Protocol_Log();
  if (GpsPort == 0) GpsPort = 1;
  CommPorts1->setEnabledState(true);
  CommPorts1->setBaudRateVisible(false);
  CommPorts1->MSCommObj = MSComm1;
  CommPorts1->CommPort = std::uint8_t(GpsPort);
  CommPorts1->setCommBaudRate(QStringLiteral("4800"));
  CommPorts1->CommAutoDetect = GpsPortAutoDetect != 0;
  if (GpsPortAutoDetect) {
    Label5[0]->setText(Ui(523) + u'\n' + Ui(524) + QStringLiteral("..."));
    // Lets the label show its text before SearchPorts takes over.
    QCoreApplication::processEvents();
  }
  if (CommPorts1->SearchPorts()) {
    GpsPort = CommPorts1->CommPort;
    MSComm1->CommPort = GpsPort;
    MSComm1->Settings = QStringLiteral("4800,N,8,1");
    // One character per read and no receive events: the transfers fetch their input themselves
    // through receive().
    MSComm1->InputLen = 1;
    MSComm1->RThreshold = 0;
    if (!MSComm1->PortOpen()) MSComm1->Set_Port_Open(true);
    if (MSComm1->PortOpen()) MSComm1->setDataTerminalReady(false);
    Label5[0]->setText(Ui(525) + u'\n' + Ui(526));
    Command11->setEnabled(true);
    // Set by hand because setChecked does not emit clicked, the signal that otherwise copies the
    // box into ConvertTextCase.
    ConvertTextCase = true;
    Check1->setChecked(true);
    Show_Mlr_Product();
  } else {
    CommPorts1->setBaudRateEnabled(false);
    CommPorts1->setEnabledState(false);
    Check1->setEnabled(false);
    Label5[0]->setText(u'\n' + Ui(527));
    Label5[2]->clear();
    Enable_Mlr_Controls(false);
    // Must follow Enable_Mlr_Controls(false), which disables Exit too; without it the window would
    // be left with no working Exit button.
    Command11->setEnabled(true);
    Command12->setEnabled(false);
  }
}

// Asks the receiver nothing: model, version and the name width of six are fixed values. ModelKnown
// tells Abort that the controls may be enabled again, and input that arrived before this point is
// dropped so that the first transfer starts with fresh sentences.
void InterfaceMlr::Show_Mlr_Product() {
  ModelKnown = 1;
  ModelVersion = 1.0f;
  NameWidth = 6;
  ModelName = QStringLiteral("MLR GPS");
  Show_Mlr_Model();
  Enable_Mlr_Controls(true);
  MSComm1->Clear_Input();
}

void InterfaceMlr::Show_Mlr_Model() {
  // The decimal sign may come out as a comma, so it is turned into a point: version 1 shows as
  // 1.00.
  Label5[0]->setText(ModelName + u'\n' + Ui(20) + u' ' + vb::Format(ModelVersion, QStringLiteral("#.00")).replace(u',', u'.'));
}

// Abort (Command12) is left out on purpose of this switch: it has to stay usable while the other
// controls are disabled during a transfer.
void InterfaceMlr::Enable_Mlr_Controls(bool on) {
  Command2->setEnabled(on);
  // Disabling works in both directions, but in send mode the tracks button is not enabled again,
  // because there is no track upload.
  if (!on || !SendMode) Command3->setEnabled(on);
  Command4->setEnabled(on);
  Command6->setEnabled(on && !ProtocolLogOn);
  Command11->setEnabled(on);
  Check2->setEnabled((on && SelectedWaypointCount > 0) || SelectedPointCount > 0);
  sendgps->setEnabled(on && !ProtocolLogOn);
  requestgps->setEnabled(on);
  CommPorts1->setEnabledState(on);
}

// Recounts from the arrays and settles the selection box. The box is checked when a selection
// first appears; once it is enabled and the counts have been shown, the user's own choice stands.
// It is connected to clicked, so setChecked here does not call this method again.
void InterfaceMlr::Show_Mlr_Counts() {
  if (SelectedPointCount == 0 && SelectedWaypointCount == 0) {
    Check2->setChecked(false);
    Check2->setEnabled(false);
  } else if (!Check2->isEnabled() || !countsShown_) {
    // Opening with a selection offers it checked, although disabling the controls at load
    // has already enabled the box for selected points.
    Check2->setEnabled(true);
    Check2->setChecked(true);
  }
  countsShown_ = true;
  std::int32_t routes = 0, tracks = 0, waypoints = 0;
  int a = 17, b = 19, c = 11;
  if (Check2->isChecked()) {
    for (std::int32_t i = 1; i <= SelectedPointCount && size_t(i) < SelectedPoints.size(); ++i) {
      // Selection entries that no longer point into the arrays are skipped. An owner above
      // RouteOwnerBase marks a route point, one at or below it a track point.
      const std::int32_t p = SelectedPoints[size_t(i)];
      if (p < 1 || p > PointCount) continue;
      (PointOwner[size_t(p)] > RouteOwnerBase ? routes : tracks) += 1;
    }
    waypoints = SelectedWaypointCount;
    a = 547, b = 548, c = 549;
  } else {
    for (std::int32_t p = 1; p <= PointCount; ++p) (PointOwner[size_t(p)] > RouteOwnerBase ? routes : tracks) += 1;
    waypoints = WaypointCount;
  }
  // Pads to five digits, so 42 shows as 00042; larger numbers are not cut.
  auto n = [](std::int32_t v) { return QString::number(v).rightJustified(5, u'0'); };
  Label5[1]->setText(Ui(a) + QStringLiteral(": ") + n(routes) + u'\n' + Ui(b) + QStringLiteral(": ") + n(tracks) + u'\n' + Ui(c) +
                     QStringLiteral(":   ") + n(waypoints));
}

void InterfaceMlr::Set_Send_Mode(bool send) {
  if (SendMode == send) return;
  SendMode = send;
  (send ? sendgps : requestgps)->setStyleSheet(QStringLiteral("background: #00C0C0"));
  (send ? requestgps : sendgps)->setStyleSheet(QString());
  // Tracks can only be received, and the case conversion is applied to downloaded names and
  // comments, so both controls belong to receive mode.
  Command3->setEnabled(!send);
  Check1->setEnabled(!send);
}

// Doesn't stop the transfer by itself: it raises the flag, and the running loop leaves at its next
// check, after a receive or before a sentence is sent. What a waypoint or track download has
// stored by then stays in the arrays.
void InterfaceMlr::Abort() {
  LinkAbortRequested = -1;
  QCoreApplication::processEvents();
  if (ModelKnown || ModelVersion != 0) Label5[2]->setText(Ui(521));
  if (ProtocolLogOn) Write_Protocol_Log(QStringLiteral("Abort Pressed"));
  MSComm1->Clear_Output();
  if (ModelKnown) {
    Enable_Mlr_Controls(true);
  } else {
    Enable_Mlr_Controls(false);
    // With no model known Exit alone is given back, since the line above disabled it with the
    // rest.
    Command11->setEnabled(true);
  }
}

// Switches to the second fixed identity, with names of ten characters, and opens the protocol log.
// A cancelled or wrong entry leaves model and log as they were, and an open log makes the call do
// nothing.
void InterfaceMlr::Service_Mode() {
  if (ProtocolLogOn) return;
  InputBoxRequest request;
  request.caption = QStringLiteral("Recognizing New GPS");
  request.prompt = QStringLiteral("Secutity InputBox\nWarning! Don't use this function without authorization!\n"
                                  "Your GPS Receiver can be damaged!\nEnter the number of GPS");
  const std::optional<QString> answer = Current_Dialogs().Input_Box(request);
  if (!answer) return;
  const QString typed = answer->trimmed(), code = Mlr_Service_Code();
  if (typed != code && typed != code.toUpper()) return;
  ModelKnown = 1;
  ModelVersion = 1.0f;
  ModelName = QStringLiteral("New MLR GPS");
  Show_Mlr_Model();
  NameWidth = 10;
  Open_Protocol_Log();
}

// The pause comes before the sentence, so the first one of an upload is also spaced from whatever
// went out earlier.
void InterfaceMlr::pace(QString text) {
  Wait_Without_Events(0.2);
  Send_Mlr_Sentence(*MSComm1, text);
}

// The body comes back without the leading $ that sent sentences carry. An empty result ends the
// download loops and is reported differently from a completed cycle.
QString InterfaceMlr::receive() {
  return Receive_Mlr_Sentence(*MSComm1, [this] { Label5[3]->setText(Ui(317)); });
}

// Calls the transfers directly instead of through the buttons' shared frame, which would clear the
// abort flag after each one. Here the flag survives from step to step, so an abort during the
// waypoints also cancels routes and tracks.
void InterfaceMlr::All() {
  for (QProgressBar* b : {ProgressBar2, ProgressBar3, ProgressBar4}) b->setValue(b->minimum());
  Label5[2]->setText(Ui(53));
  LinkAbortRequested = 0;
  Enable_Mlr_Controls(false);
  Transfer_Mlr_Waypoints();
  if (!LinkAbortRequested) {
    Wait_Without_Events(0.5);
    Transfer_Mlr_Routes();
  }
  if (!LinkAbortRequested) {
    Wait_Without_Events(0.5);
    if (!SendMode) track();
  }
  LinkAbortRequested = 0;
  Enable_Mlr_Controls(true);
}

// --- Waypoints ----------------------------------------------------------------------------

void InterfaceMlr::Transfer_Mlr_Waypoints() {
  if (SendMode)
    uploadWaypoints();
  else
    downloadWaypoints();
}

void InterfaceMlr::uploadWaypoints() {
  MSComm1->Clear_Output();
  MSComm1->Clear_Input();
  const bool selected = Check2->isChecked();
  const std::int32_t n = selected ? SelectedWaypointCount : WaypointCount;
  if (n == 0) {
    Label5[2]->setText(Ui(532));
    Show_Mlr_Counts();
    return;
  }
  ProgressBar4->setRange(0, 100);
  for (std::int32_t i = 1; i <= n; ++i) {
    if (LinkAbortRequested) {
      MSComm1->Clear_Output();
      return;
    }
    // The 64-bit product can't overflow for large counts. Item 3 of 8 gives 37.
    ProgressBar4->setValue(int(100LL * i / n));
    Label5[3]->setText(Ui(12) + Num(i) + u' ' + Ui(507) + Num(n));
    // An index outside the selection list becomes 0 and is skipped by the next check, as is a
    // selected waypoint that no longer exists.
    const std::int32_t w = selected ? (size_t(i) < SelectedWaypoints.size() ? SelectedWaypoints[size_t(i)] : 0) : i;
    if (w < 1 || w > WaypointCount) continue;
    // A name with nothing left after the filtering is replaced by its place in the send order: the
    // seventh becomes WAY007. It is then padded or cut to NameWidth so that the symbol lands where
    // the download looks for it.
    QString name = Mlr_Text_Out(WaypointName[size_t(w)], NameWidth);
    if (name.isEmpty()) name = QStringLiteral("WAY") + QString::number(i).rightJustified(3, u'0');
    pace(Waypoint_Sentence(WaypointLat[size_t(w)], WaypointLon[size_t(w)], name.leftJustified(NameWidth, u' ', true),
                           WaypointIcon[size_t(w)], Mlr_Text_Out(WaypointComment[size_t(w)], 22)));
  }
  Label5[2]->setText(Ui(534));
  ProgressBar4->setValue(ProgressBar4->maximum());
  Show_Mlr_Counts();
}

// Appends to the waypoints already present. The number of waypoints isn't known beforehand; the
// end is recognised by the first accepted sentence coming back.
void InterfaceMlr::downloadWaypoints() {
  MSComm1->Clear_Output();
  MSComm1->Clear_Input();
  // Cleared before anything is received, so the selection is gone even if the receiver turns out
  // to be empty or the transfer is aborted.
  SelectedPointCount = SelectedWaypointCount = 0;
  ProgressBar4->setRange(0, 250);
  std::int32_t i = 1;
  QString first, body;
  bool taken = false;
  do {
    // Right after the first waypoint is stored, body equals first although nothing has been
    // repeated. This flag tells the two cases apart and keeps the loop going.
    taken = false;
    ProgressBar4->setValue(Bar_Of_Count(i));
    body = receive();
    if (LinkAbortRequested) return;
    // A waypoint sentence with all its fields blank means the receiver has none.
    if (body == QLatin1String("GPWPL,,,,,")) {
      Label5[2]->setText(Ui(532));
      ProgressBar4->setValue(0);
      return;
    }
    std::vector<QString> f = Fields(body);
    if (Field_Count(f) > 5) {
      Filter_Fields(f, true, true);
      // Track points arrive as the same kind of sentence, with names that begin with TR. The test
      // holds until the first waypoint is stored; later a waypoint may have such a name.
      if (i == 1 && Field(f, 6).startsWith(QLatin1String("TR"))) {
        Show_Message(74, QString());
        return;
      }
      if (Field(f, 1) == QLatin1String("GPWPL") && body != first) {
        if (first.isEmpty()) first = body;
        Label5[3]->setText(Ui(12) + Num(i));
        double lat = 0, lon = 0;
        Read_Position(f, lat, lon, true);
        ++WaypointCount;
        // The count is raised first because the arrays are 1-based: the new waypoint goes into
        // slot WaypointCount, which must exist before it is written.
        if (WaypointCount > WaypointGrowBound) Grow_Data_Arrays();
        const size_t w = size_t(WaypointCount);
        WaypointLat[w] = lat;
        WaypointLon[w] = lon;
        const QString field = Field(f, 6);
        // Six characters of name, one of symbol and at least one of comment make eight. A shorter
        // field gets a made-up name and comment from the new count, 012 for the twelfth waypoint,
        // and a fixed symbol.
        if (field.size() < 8) {
          const QString number = QString::number(WaypointCount).rightJustified(3, u'0');
          WaypointName[w] = Ui(13) + number;
          WaypointComment[w] = Ui(12) + u' ' + number;
          WaypointIcon[w] = 48;
        } else {
          QString name = field.left(NameWidth), comment = field.mid(7);
          if (ConvertTextCase) name = Proper_Case(name), comment = Proper_Case(comment);
          WaypointName[w] = name.trimmed();
          WaypointComment[w] = comment;
          // Index 6 is the character after a six-character name; the comment starts right behind
          // it at 7.
          WaypointIcon[w] = Map_Mlr_Symbol(false, std::int16_t(field[6].unicode()));
        }
        WaypointStyleIndex[w] = 1;
        WaypointTime[w] = Gps_Now();
        WaypointTextAngle[w] = 0;
        WaypointAltitude[w] = 0;
        if (ProtocolLogOn)
          Write_Protocol_Log(QStringLiteral("*** WPT -> ") + vb::Str(lat) + u' ' + vb::Str(lon) + u' ' + WaypointName[w] + u' ' +
                             WaypointComment[w] + u' ' + QString::number(WaypointIcon[w]) + QStringLiteral(" 0"));
        ++i;
        taken = true;
      }
    }
    // The cycle came round: the first sentence again ends it, even after one waypoint.
  } while (!body.isEmpty() && !(body == first && !taken));
  if (LinkAbortRequested) return;
  // A non-empty body here means that the cycle closed; an empty one means that the receiver fell
  // silent. The waypoints stored so far are kept either way.
  if (!body.isEmpty()) {
    Label5[2]->setText(Ui(534));
    ProgressBar4->setValue(ProgressBar4->maximum());
  } else {
    Label5[2]->setText(Ui(542));
  }
  Show_Mlr_Model();
  Show_Mlr_Counts();
}

// --- Tracklogs ----------------------------------------------------------------------------

void InterfaceMlr::track() {
  // New track points are appended at the end of the point arrays, where route points otherwise
  // lie, so these are set aside first. From here on the loop leaves by break, not return, because
  // Put_Back has to run on each way out.
  garmin::RoutePointsAside aside;
  aside.Take();
  // Track numbers continue from the owner of the last track point: if that is 4, the first track
  // received becomes 5.
  std::int32_t current = PointCount > 0 ? PointOwner[size_t(PointCount)] : 0;
  const std::int32_t firstTrackOfTransfer = current + 1;
  const std::int32_t firstPoint = PointCount + 1;
  MSComm1->Clear_Output();
  MSComm1->Clear_Input();
  SelectedPointCount = 0;
  ProgressBar3->setRange(0, 1200);
  std::int32_t i = 0;
  QString first, body;
  bool wrongOutput = false, taken = false;
  // Counts from firstPoint on, so tracks that were there before the transfer don't enter into the
  // one-point rules below.
  auto trackPoints = [&](std::int32_t owner) {
    std::int32_t n = 0;
    for (std::int32_t p = firstPoint; p <= PointCount; ++p) n += PointOwner[size_t(p)] == owner;
    return n;
  };
  do {
    taken = false;
    // Same idea as Bar_Of_Count on a longer scale: point 1000 gives 900 + 250 * 100 / 300 = 983,
    // and the bar waits at 1150 until the end.
    ProgressBar3->setValue(i <= 900 ? i : i < 1200 ? 900 + 250 * (i - 900) / 300 : 1150);
    body = receive();
    if (LinkAbortRequested) break;
    if (body == QLatin1String("GPWPL,,,,,")) {
      ProgressBar3->setValue(0);
      // An empty log takes the same closing message as a cycle with a single point, which is
      // chosen by i == 1.
      i = 1;
      break;
    }
    std::vector<QString> f = Fields(body);
    // In a do loop continue goes to the condition at the bottom, so an empty body still ends the
    // loop while a short sentence is passed over.
    if (Field_Count(f) <= 5) continue;
    Filter_Fields(f, false, false);
    const QString field = Field(f, 6);
    // A route sentence at any stage, or a first waypoint sentence not named TR, means the receiver
    // is sending something other than its track log. wrongOutput then keeps the closing status
    // text from being written.
    if (Field(f, 1) == QLatin1String("GPRTE") || (i == 0 && Field(f, 1) == QLatin1String("GPWPL") && !field.startsWith(QLatin1String("TR")))) {
      Show_Message(75, QString());
      wrongOutput = true;
      break;
    }
    // The stream may be joined in the middle of the log. Nothing is taken until a point numbered
    // 0000 or C000 arrives, as in TR0000 or TRC000; after that each waypoint sentence counts until
    // that first one returns.
    const QString number = field.size() >= 8 ? field.mid(2, 4) : QString();
    const bool take = first.isEmpty() ? (number == QLatin1String("0000") || number == QLatin1String("C000"))
                                      : (Field(f, 1) == QLatin1String("GPWPL") && body != first);
    if (!take) {
      if (body != first) Label5[3]->setText(field.left(6));
      QCoreApplication::processEvents();
      continue;
    }
    ++i;
    taken = true;
    if (first.isEmpty()) {
      first = body;
      Label5[2]->setText(Ui(696) + QStringLiteral("..."));
    }
    // An A at index 7 continues the current track; another character there, or a field too short
    // to have one, opens a new track.
    const bool newTrack = field.size() < 8 || field[7] != u'A';
    if (newTrack) {
      ++current;
      // A header is added only when none exists yet for this number, so an existing spare one is
      // used first.
      if (TrackCount < current) {
        std::int32_t at = 0;
        Add_Track_Header(at);
        TrackStyle[size_t(at)] = 2;
      }
      if (Field_Count(f) > 9 && !Field(f, 10).isEmpty()) TrackName[size_t(current)] = Field(f, 10).trimmed().left(20);
    }
    double lat = 0, lon = 0;
    Read_Position(f, lat, lon, true);
    float altitude = 0;
    GpsSeconds time = 0;
    // Fixed columns: altitude in six characters from 9, hours, minutes and seconds at 16, 18 and
    // 20, the date in pairs at 23, 25 and 27. The last pair ends at 28, hence the minimum of 29.
    // Shorter fields leave altitude and time at 0.
    if (field.size() >= 29) {
      altitude = float(vb::Val(field.mid(9, 6)));
      time = Join_Date_Time(field.mid(23, 2), field.mid(25, 2), field.mid(27, 2),
                            field.mid(16, 2) + u':' + field.mid(18, 2) + u':' + field.mid(20, 2));
    }
    // A point at exactly the position of the one before is not stored. taken is already set, so
    // this continue doesn't end the loop.
    if (i > 1 && PointCount >= 1 && PointLat[size_t(PointCount)] == lat && PointLon[size_t(PointCount)] == lon) continue;
    // A track of this transfer left with one point gives its place to the next track.
    if (newTrack && current > firstTrackOfTransfer && PointCount >= firstPoint && trackPoints(current - 1) == 1 &&
        PointOwner[size_t(PointCount)] == current - 1) {
      // Say track 5 has one point when track 6 begins: the number goes back to 5, the header just
      // added is deleted, and the new point overwrites the lone one, whose owner is already 5. No
      // gap in the numbering remains.
      --current;
      Delete_Track_Header(TrackCount, 0);
      PointLat[size_t(PointCount)] = lat;
      PointLon[size_t(PointCount)] = lon;
      PointAltitude[size_t(PointCount)] = altitude;
      PointTime[size_t(PointCount)] = time;
      if (Field_Count(f) > 9 && !Field(f, 10).isEmpty()) TrackName[size_t(current)] = Field(f, 10).trimmed().left(20);
    } else {
      ++PointCount;
      if (PointCount > PointGrowBound) Grow_Data_Arrays();
      const size_t p = size_t(PointCount);
      PointLat[p] = lat;
      PointLon[p] = lon;
      PointOwner[p] = current;
      PointAltitude[p] = altitude;
      PointTime[p] = time;
    }
    if (ProtocolLogOn) Write_Protocol_Log(QStringLiteral("TRACK -> ") + vb::Str(lat) + u' ' + vb::Str(lon) + u' ' + vb::Str(altitude));
    Label5[3]->setText(Ui(346) + Num(i));
  } while ((body != first || taken) && !body.isEmpty());
  // A last track of one point is not kept.
  if (current >= firstTrackOfTransfer && PointCount >= firstPoint && trackPoints(current) == 1) {
    // Nothing follows that could take the place of this point, so the point and its header are
    // removed.
    --PointCount;
    Delete_Track_Header(TrackCount, 0);
    --current;
  }
  const bool aborted = LinkAbortRequested != 0;
  if (!aborted && !wrongOutput) {
    if (!body.isEmpty()) {
      if (i == 1) {
        Label5[2]->setText(Ui(537));
      } else if (i >= 2) {
        Label5[2]->setText(Ui(538));
        ProgressBar3->setValue(ProgressBar3->maximum());
      }
    } else {
      Label5[2]->setText(Ui(542));
    }
  }
  // Before the counts, because they run over the point arrays and would otherwise miss the routes.
  aside.Put_Back();
  if (!aborted) Show_Mlr_Counts();
}

// --- Routes -------------------------------------------------------------------------------

void InterfaceMlr::Transfer_Mlr_Routes() {
  if (SendMode)
    uploadRoutes();
  else
    downloadRoutes();
}

// Works in two passes. The first sends each stop as a waypoint and keeps its name and route
// number; the second sends route sentences that refer to the stops by those names, two to a
// sentence.
void InterfaceMlr::uploadRoutes() {
  // Route points lie behind the track points, so the first one is at t0 + 1.
  const std::int32_t t0 = Track_Point_Count();
  std::vector<std::int32_t> points;  // point indices in send order
  std::vector<std::int32_t> positions;
  if (Check2->isChecked()) {
    std::int32_t lastTrack = 0;
    // Finds the last track point in the selection; the route points are then collected from the
    // entries after it.
    for (std::int32_t i = 1; i <= SelectedPointCount && size_t(i) < SelectedPoints.size(); ++i) {
      const std::int32_t p = SelectedPoints[size_t(i)];
      if (p >= 1 && p <= PointCount && PointOwner[size_t(p)] <= RouteOwnerBase) lastTrack = i;
    }
    for (std::int32_t i = lastTrack + 1; i <= SelectedPointCount && size_t(i) < SelectedPoints.size(); ++i) {
      const std::int32_t p = SelectedPoints[size_t(i)];
      if (p > t0 && p <= PointCount) points.push_back(p), positions.push_back(i);
    }
  } else if (PointCount - t0 >= 2) {
    // Without a selection all route points go out, provided there are at least two.
    for (std::int32_t p = t0 + 1; p <= PointCount; ++p) points.push_back(p), positions.push_back(p);
  }
  if (points.empty()) {
    Label5[2]->setText(Ui(543));
    Show_Mlr_Counts();
    return;
  }
  ProgressBar2->setRange(0, std::max(1, PointCount - points.front()));
  struct Sent {
    QString name;
    int route;
  };
  std::vector<Sent> sent;
  int route = 0;
  for (size_t k = 0; k < points.size(); ++k) {
    if (LinkAbortRequested) {
      MSComm1->Clear_Output();
      return;
    }
    const std::int32_t p = points[k];
    ProgressBar2->setValue(int(k));
    Label5[3]->setText(Ui(16) + Num(std::int64_t(k) + 1) + u' ' + Ui(507) + Num(std::int64_t(points.size())));
    if (k == 0 || PointOwner[size_t(p)] > PointOwner[size_t(p - 1)]) ++route;
    // RouteStops runs parallel to the route points and is 1-based as well: point t0 + 1 has record
    // 1. A point without a record is sent with default details and gets a made-up name.
    const size_t r = size_t(p - t0);
    const RouteStopInfo info = r < RouteStops.size() ? RouteStops[r] : RouteStopInfo{};
    QString name = Mlr_Text_Out(info.Name, NameWidth);
    if (name.isEmpty()) name = QStringLiteral("WAY") + QString::number(positions[k]).rightJustified(3, u'0');
    name = name.leftJustified(NameWidth, u' ', true);
    QString comment = info.Comment.left(22).toUpper();
    Remove_Accents(comment, true);
    comment = Filter_Mlr_Text(comment, false);
    // Keeps the name exactly as sent, padding included, so that the route sentences name the same
    // waypoint.
    sent.push_back({name, route});
    pace(Waypoint_Sentence(PointLat[size_t(p)], PointLon[size_t(p)], name, info.Symbol, comment));
  }
  // One stop makes no route; its waypoint has been sent, but no route sentence follows.
  if (sent.size() <= 1) {
    Show_Mlr_Counts();
    return;
  }
  ProgressBar2->setRange(0, int(sent.size()));
  int n = 0, position = 0;
  for (size_t k = 0; k < sent.size(); ++k) {
    if (LinkAbortRequested) {
      MSComm1->Clear_Output();
      return;
    }
    ProgressBar2->setValue(int(k));
    Label5[3]->setText(Ui(685) + Num(std::int64_t(k)));
    if (k == 0 || sent[k].route != sent[k - 1].route) {
      n = 0;
      // Counts the stops of the route that starts at k, since each of its sentences states how
      // many sentences there are.
      for (size_t j = k; j < sent.size() && sent[j].route == sent[k].route; ++j) ++n;
      position = 1;
    } else {
      ++position;
    }
    // Position is odd here, as each sentence uses up two stops. A route of 5 gives 5 / 2 + 1 = 3
    // sentences, numbered 1, 2 and 3 for positions 1, 3 and 5; the last carries a single name.
    QString text = QStringLiteral("$GPRTE,") + QString::number(n / 2 + n % 2) + u',' + QString::number(position / 2 + 1) +
                   QStringLiteral(",C,") + QString::number(sent[k].route).rightJustified(2, u'0') + u',' + sent[k].name + u',';
    if (position < n) {
      // Moves k past the second stop of the pair, which the loop would otherwise send again as the
      // start of a new sentence.
      ++k;
      ++position;
      text += sent[k].name;
    }
    pace(text);
  }
  ProgressBar2->setValue(ProgressBar2->maximum());
  Label5[2]->setText(Ui(544));
  Show_Mlr_Counts();
}

// Collects the route sentences, then the waypoint sentences with the positions, and joins the two
// by name. The point arrays aren't touched until the joining, so an abort or silence during the
// route sentences leaves existing routes whole.
void InterfaceMlr::downloadRoutes() {
  // New routes are numbered after the last existing one, or from RouteOwnerBase when the points
  // end with a track or there are none.
  const std::int32_t base = PointCount > 0 && PointOwner[size_t(PointCount)] > RouteOwnerBase ? PointOwner[size_t(PointCount)] : RouteOwnerBase;
  SelectedPointCount = SelectedWaypointCount = 0;
  QString command = QStringLiteral("$PMGNCMD,HANDOFF");
  Send_Mlr_Sentence(*MSComm1, command);
  // Phase A: the route sentences.
  ProgressBar2->setRange(0, 20);
  QString first, body;
  bool waypointSeen = false;
  int r = 0;
  // Slot 0 is a filler, so that route r finds its name at index r.
  std::vector<QString> routeNames(1);
  struct Entry {
    QString name;
    int route;
  };
  std::vector<Entry> names;
  bool taken = false;
  do {
    taken = false;
    body = receive();
    if (LinkAbortRequested) return;
    if (body == QLatin1String("GPWPL,,,,,")) {
      Label5[2]->setText(Ui(543));
      ProgressBar2->setValue(0);
      return;
    }
    std::vector<QString> f = Fields(body);
    if (Field_Count(f) <= 5) continue;
    Filter_Fields(f, true, false);
    if (Field(f, 6).startsWith(QLatin1String("TRC"))) {
      Show_Message(76, QString());
      return;
    }
    if (Field(f, 1) == QLatin1String("GPWPL")) {
      // If waypoints were passing before the first route sentence, the next waypoint after the
      // routes shows that the route block is over. That saves waiting for the whole cycle to come
      // round.
      if (first.isEmpty()) waypointSeen = true;
      else if (waypointSeen && r > 0) break;
    }
    if (Field(f, 1) != QLatin1String("GPRTE") || body == first) {
      if (body != first) Label5[3]->setText(Field(f, 6).left(6));
      QCoreApplication::processEvents();
      continue;
    }
    // Takes sentences marked C, and leaves out a route that fits in one sentence and has no second
    // name, since it has a single stop.
    if (Field(f, 4) != QLatin1String("C") || (Field(f, 2) == QLatin1String("1") && Field(f, 7).isEmpty())) continue;
    taken = true;
    // Sentence number 1 opens a route; the following ones add their names to the same r.
    if (vb::Val(Field(f, 3)) == 1) {
      if (first.isEmpty()) {
        first = body;
        Label5[2]->setText(Ui(697));
      }
      ++r;
      QString name = Field(f, 5).trimmed().left(20);
      if (ConvertTextCase) name = Proper_Case(name);
      routeNames.push_back(name);
      if (ProtocolLogOn) Write_Protocol_Log(QStringLiteral("*** RouteName") + QString::number(r) + QStringLiteral(" --> ") + name);
      ProgressBar2->setValue(std::min(r, 20));
    }
    Label5[3]->setText(Ui(9) + Num(r));
    // Names are kept in capitals and untrimmed, the form given to the waypoint names further down,
    // since the two are compared for equality. Blank fields and those starting at 'a' or beyond
    // are passed over.
    for (size_t k = 6; k < f.size(); ++k) {
      const QString t = f[k].trimmed();
      if (t.isEmpty() || t[0].unicode() >= 'a') continue;
      if (names.size() >= 65536) break;  // far beyond what a receiver holds
      names.push_back({f[k].toUpper(), r});
      if (ProtocolLogOn) Write_Protocol_Log(QStringLiteral("*** Route -> ") + QString::number(r) + QStringLiteral(" WPT -> ") + f[k].toUpper());
    }
  } while ((body != first || taken) && !body.isEmpty());
  if (LinkAbortRequested) return;
  if (body.isEmpty()) {
    Label5[2]->setText(Ui(542));
    return;
  }
  // As many names as routes means one stop per route on average, which is treated like having no
  // routes.
  if (r == 0 || names.size() < 2 || size_t(r) == names.size()) {
    Label5[2]->setText(Ui(543));
    return;
  }
  // Phase B: the waypoint sentences.
  ProgressBar2->setRange(0, 250);
  // The waypoint sentences form a cycle of their own, so the mark for its start is set anew.
  first.clear();
  struct Received {
    double lat, lon;
    QString name, comment;
    std::int16_t symbol;
  };
  std::vector<Received> waypoints;
  int m = 0, c = 1;
  do {
    taken = false;
    ProgressBar2->setValue(Bar_Of_Count(c++));
    body = receive();
    if (LinkAbortRequested) return;
    std::vector<QString> f = Fields(body);
    if (Field_Count(f) <= 5) continue;
    Filter_Fields(f, true, true);
    if (Field(f, 1) != QLatin1String("GPWPL") || body == first) continue;
    if (first.isEmpty()) first = body;
    Label5[3]->setText(Ui(684) + Num(m + 1));
    Received w{};
    // Left in datum 217 here; the conversion follows when a stop is stored.
    Read_Position(f, w.lat, w.lon, false);
    ++m;
    const QString field = Field(f, 6);
    // A field too short for a name leaves it empty, and the search below skips such entries.
    if (field.size() >= 8) {
      w.name = field.left(NameWidth).toUpper();
      w.comment = field.mid(7);
      w.symbol = Map_Mlr_Symbol(false, std::int16_t(field[6].unicode()));
    }
    if (ProtocolLogOn)
      Write_Protocol_Log(QStringLiteral("*** WPT -> ") + vb::Str(w.lat) + u' ' + vb::Str(w.lon) + u' ' + w.name + u' ' + w.comment + QStringLiteral(" 0"));
    waypoints.push_back(w);
    taken = true;
  } while ((body != first || taken) && !body.isEmpty());
  if (LinkAbortRequested) return;
  // Phase C: the routes, point by point from the names.
  std::int32_t owner = base;
  int lastRoute = -1;
  std::int32_t routeStart = 0;  // first point of the route being built
  const std::int32_t firstNew = PointCount + 1;
  for (const Entry& e : names) {
    const auto hit = std::find_if(waypoints.begin(), waypoints.end(), [&](const Received& w) { return !w.name.isEmpty() && w.name == e.name; });
    // A stop whose waypoint did not arrive is dropped, and the rest of its route is kept.
    if (hit == waypoints.end()) continue;
    const bool starts = e.route != lastRoute;
    // A route of this transfer with one point gives its place to the next.
    if (starts && lastRoute >= 0 && PointCount - routeStart + 1 == 1) {
      // Takes back both the lone point and its owner number. The increment below then gives the
      // new route the same number, so no gap appears.
      --PointCount;
      --owner;
    }
    if (starts) {
      ++owner;
      lastRoute = e.route;
      routeStart = PointCount + 1;
    }
    ++PointCount;
    if (PointCount > PointGrowBound) Grow_Data_Arrays();
    const size_t p = size_t(PointCount);
    // Copies, because one waypoint may serve several routes: converting the stored position would
    // shift it again at each use.
    double lat = hit->lat, lon = hit->lon;
    if (CurrentDatum != 217) qlrlib::ConvDatum(&lat, &lon, 217, CurrentDatum);
    PointLat[p] = lat;
    PointLon[p] = lon;
    PointOwner[p] = owner;
    PointTime[p] = 0;
    PointAltitude[p] = 0;
    // The same 1-based numbering that uploadRoutes reads, counted from the end of the track
    // points. Growing by 31 past the needed index's size of record avoids a resize for each stop.
    const size_t record = size_t(PointCount - Track_Point_Count());
    if (RouteStops.size() <= record) RouteStops.resize(record + 31);
    RouteStopInfo& info = RouteStops[record];
    info.RouteName = size_t(e.route) < routeNames.size() ? routeNames[size_t(e.route)].trimmed() : QString();
    info.Name = ConvertTextCase ? Proper_Case(hit->name) : hit->name;
    info.Comment = ConvertTextCase ? Proper_Case(hit->comment) : hit->comment;
    info.Symbol = hit->symbol;
    info.Display = 1;
  }
  // Routes of one point at the end are not kept.
  while (PointCount >= firstNew) {
    // Walks back to the first point of the last route. A route of one point is removed and the one
    // before it examined; the first route with more points ends the search, and points from before
    // the transfer are not reached.
    std::int32_t s = PointCount;
    while (s > firstNew && PointOwner[size_t(s - 1)] == PointOwner[size_t(PointCount)]) --s;
    if (PointCount - s + 1 != 1) break;
    --PointCount;
  }
  ProgressBar2->setValue(ProgressBar2->maximum());
  Label5[2]->setText(Ui(544));
  Show_Mlr_Counts();
}
