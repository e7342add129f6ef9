#include "navigation/painel.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/coordinates.h"
#include "core/dates.h"
#include "core/vb.h"
#include "lang/messages.h"
#include "lang/texts.h"
#include "navigation/live_state.h"
#include "navigation/live_trail.h"
#include "navigation/navigation.h"
#include "receivers/protocol_log.h"
#include "settings/variables.h"

namespace {

QString Ui(int n) { return n >= 0 && size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }
int Round(double v) {
  const double r = vb::RoundEven(v);
  return r > 1e9 ? 1000000000 : r < -1e9 ? -1000000000 : int(r);
}
painel*& Window() {
  static painel* w = nullptr;
  return w;
}

}  // namespace

painel* Console_Window() { return Window(); }

DashboardTexts Dashboard_Texts(bool accuracyIsEpe) {
  DashboardTexts t;
  QString mode = QStringLiteral("2");
  Format_Coordinates(LivePositionLon, LivePositionLat, mode, t.zone, t.longitude, t.latitude);
  const bool r = (PanelItems & 0x7E) == 0 || (PanelItems & 0x80) == 0;
  const double s = LiveShownSpeed;
  double dial = 0;
  QString unit;
  if (ImperialUnits && LengthUnitName == Ui(65)) {
    dial = s * 3.6 / 1.852;
    unit = Ui(57);
  } else if (ImperialUnits) {
    dial = s * 3.6 / 1.609;
    unit = Ui(58);
  } else {
    dial = s * 3.6;
    unit = Ui(59);
  }
  t.speed = s >= 700 ? QStringLiteral("---- ") + unit : vb::Format(dial, QStringLiteral("0.00")) + u' ' + unit;
  t.speedDial = Round(dial);
  const double acc = ImperialUnits ? LiveShownAccuracy / 0.3048 : LiveShownAccuracy;
  t.accuracy = vb::Format(acc, QStringLiteral("0.0"));
  if (accuracyIsEpe) t.accuracy += u' ' + (ImperialUnits ? Ui(62) : Ui(60));
  const double a = LiveShownAltitude;
  if (AltitudeUnitName == Ui(60)) {
    t.altitude = vb::Format(a, QStringLiteral("0.00")) + u' ' + Ui(60);
    t.altitudeDial = Round(a);
  } else {
    t.altitude = vb::Format(a / 0.3048, QStringLiteral("0.0")) + u' ' + Ui(62);
    t.altitudeDial = Round(a / 0.3048);
  }
  if (r) t.caption = Ui(37) + QStringLiteral("= ") + t.speed + QStringLiteral("  ") + Ui(31) + QStringLiteral("= ") + t.altitude;
  t.status = LiveFixStatusText;
  const QDateTime when = Seconds_To_DateTime(LiveShownTime);
  t.time = when.toString(DayBeforeMonth ? QStringLiteral("dd/MM/yy HH:mm:ss") : QStringLiteral("MM/dd/yy HH:mm:ss"));
  t.compassDial = Round(LiveHeading);
  return t;
}

std::uint8_t Console_Lamp_Bits() {
  if ((PanelItems & 0x80) == 0 || (PanelItems & 0x02) == 0) return 0;
  if (SimulationMode) return NavBarometric ? 3 : 2;
  return ConsoleLampBits;
}

SatelliteBars::SatelliteBars(QWidget* parent) : QWidget(parent) { setMinimumSize(12 * 14, 56); }

std::vector<int> SatelliteBars::Shown_Satellites() {
  std::vector<int> shown;
  for (int p = 1; p <= 32 && shown.size() < 12; ++p)
    if (SatelliteTable[size_t(p)].signal != 0) shown.push_back(p);
  return shown;
}

void SatelliteBars::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0, 40, 0));
  const std::vector<int> shown = Shown_Satellites();
  const int w = width() / 12, base = height() - 12;
  QFont f = p.font();
  f.setPointSize(6);
  p.setFont(f);
  for (size_t i = 0; i < shown.size(); ++i) {
    const auto& s = SatelliteTable[size_t(shown[i])];
    const int h = std::min(base, s.signal * base / 50);
    p.fillRect(int(i) * w + 2, base - h, w - 4, h, s.used ? QColor(0, 220, 0) : QColor(192, 192, 192));
    p.setPen(QColor(200, 255, 200));
    p.drawText(int(i) * w, base, w, 12, Qt::AlignCenter, QString::number(shown[i]));
  }
}

painel::painel(QWidget* owner) : QWidget(owner, Qt::Tool) {
  Window() = this;
  NavigationConsoleOpen = -1;
  setObjectName(QStringLiteral("painel"));
  setWindowTitle(Ui(362));
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QToolBar(this);
  const QString tips[] = {Ui(1), QString(), QString(), QString(), QString(), QString(), QString(), QStringLiteral("Move Mode"),
                          QString(), QString(), QString(), QString(), QString(), QStringLiteral("Google Earth"),
                          QString(), QString(), Ui(24)};
  for (int i = 1; i <= 17; ++i) {
    if (i != 8 && i != 14 && i != 17) continue;  // the buttons this console carries
    auto* b = new QToolButton(bar);
    b->setText(i == 17 ? Ui(24) : tips[i - 1]);
    b->setCheckable(i != 17);
    bar->addWidget(b);
    Buttons[size_t(i)] = b;
  }
  connect(Buttons[8], &QToolButton::clicked, this, [](bool on) { NavMoveMode = on ? -1 : 0; });
  connect(Buttons[14], &QToolButton::clicked, this, [](bool on) { EarthFollowOn = on ? -1 : 0; });
  connect(Buttons[17], &QToolButton::clicked, this, [] { Stop_Navigation(); });
  layout->addWidget(bar);
  auto* panel = new QWidget(this);
  panel->setStyleSheet(QStringLiteral("QWidget { background: #0a280a; color: #b4ffb4; }"));
  auto* grid = new QGridLayout(panel);
  const int captions[5] = {0, 0, 31, 37, 124};
  for (int i = 0; i < 5; ++i) Label2[size_t(i)] = new QLabel(captions[i] ? Ui(captions[i]) : QString(), panel);
  Label2[0]->setText(QStringLiteral("Lon"));
  Label2[1]->setText(QStringLiteral("Lat"));
  for (int i = 0; i < 8; ++i) Label1[size_t(i)] = new QLabel(panel);
  Label1[5]->setText(Ui(649));
  grid->addWidget(Label2[0], 0, 0);
  grid->addWidget(Label1[0], 0, 1);
  grid->addWidget(Label2[1], 1, 0);
  grid->addWidget(Label1[1], 1, 1);
  grid->addWidget(Label1[6], 0, 2);
  grid->addWidget(Label2[2], 2, 0);
  grid->addWidget(Label1[2], 2, 1);
  grid->addWidget(Label2[3], 3, 0);
  grid->addWidget(Label1[3], 3, 1);
  grid->addWidget(Label2[4], 4, 0);
  grid->addWidget(Label1[7], 4, 1);
  grid->addWidget(Label1[4], 5, 0, 1, 2);
  grid->addWidget(Label1[5], 6, 0, 1, 2);
  Image1 = new QLabel(QStringLiteral("IGN"), panel);
  Image2 = new QLabel(QStringLiteral("BAR"), panel);
  Image1->hide();
  Image2->hide();
  grid->addWidget(Image2, 2, 2);
  grid->addWidget(Image1, 5, 2);
  Bars = new SatelliteBars(panel);
  grid->addWidget(Bars, 0, 3, 7, 1);
  layout->addWidget(panel);
  Label1[6]->setVisible(CoordinateFormat == QLatin1String("UTM"));
  Reset_Satellite_Table();
  Reset_Tracker_Telemetry();
}

painel::~painel() {
  if (Window() == this) Window() = nullptr;
  NavigationConsoleOpen = 0;
}

void painel::Update_Console_Lamps() {
  ConsoleLampBits = Console_Lamp_Bits();
  Image2->setVisible(ConsoleLampBits & 1);
  Image1->setVisible(ConsoleLampBits & 2);
}

void painel::Update_Dashboard() {
  const DashboardTexts t = Dashboard_Texts(Label2[4]->text() == Ui(127));
  Label1[0]->setText(t.longitude);
  Label1[1]->setText(t.latitude);
  Label1[6]->setText(t.zone);
  Label1[7]->setText(t.accuracy);
  Label1[3]->setText(t.speed);
  Label1[2]->setText(t.altitude);
  if (!t.caption.isEmpty()) setWindowTitle(t.caption);
  Update_Console_Lamps();
  Label1[5]->setText(t.status);
  Label1[4]->setText(t.time);
  Bars->update();
  if (ProtocolLogOn) {
    Write_Protocol_Log(QString());
    Write_Protocol_Log(QStringLiteral("*** --> ") + vb::Str(LivePositionLat) + u' ' + vb::Str(LivePositionLon) + u' ' +
                       t.altitude + u' ' + t.speed + t.time + u' ' + t.status);
    Write_Protocol_Log(QString());
  }
}

void painel::Press_Button(int index, bool down) {
  if (index >= 1 && index <= 17 && Buttons[size_t(index)]) Buttons[size_t(index)]->setChecked(down);
}

void painel::closeEvent(QCloseEvent* e) {
  // Closing the console by its frame ends navigation; the stop itself closes it quietly.
  if (!stopping && LiveSource != 0) {
    Stop_Navigation();
    if (LiveSource != 0) {
      e->ignore();
      return;
    }
  }
  QWidget::closeEvent(e);
}

void painel::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    if (Show_Message(59, QString()) == 6) Stop_Navigation();
    return;
  }
  QWidget::keyPressEvent(e);
}
