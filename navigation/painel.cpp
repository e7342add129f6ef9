/*
 * Draws and runs the instrument console: a toolbar, an LCD panel and three dials. PanelItems
 * decides what shows: bit 0 stacks the parts vertically, bit 1 is the LCD, bits 2 to 4 are the
 * dials and bit 7 shows the console as a whole. Layout_Console turns those bits into positions,
 * which Layout_Instrument_Console applies. Update_Dashboard formats the live state, fills the
 * labels and gives the dials targets that timers then approach step by step. Toolbar clicks and
 * keys meet in Click_Button. The rest of the program reaches the one open console through the
 * pointer in Window, which is null while none exists.
 */
#include "navigation/painel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "core/coordinates.h"
#include "core/dates.h"
#include "platform/vb.h"
#include "core/main_window.h"
#include "core/dialog_slots.h"
#include "core/extents.h"
#include "lang/messages.h"
#include "lang/texts.h"
#include "platform/app/resource_picture.h"
#include "core/live_state.h"
#include "navigation/live_trail.h"
#include "navigation/navigation_link.h"
#include "navigation/navigation.h"
#include "navigation/navigation_settings.h"
#include "platform/serial.h"
#include "receivers/protocol_log.h"
#include "receivers/serial_link.h"
#include "render/map_view.h"
#include "render/render_state.h"
#include "core/variables.h"
#include "core/windows.h"
#include "settings/coordinate_fields.h"
#include "vectormaps/projects.h"

namespace {

int Round(double v) {
  const double r = vb::RoundEven(v);
  return r > 1e9 ? 1000000000 : r < -1e9 ? -1000000000 : int(r);
}
// Returns the pointer by reference so that the constructor can register the window and the
// destructor can clear it.
painel*& Window() {
  static painel* w = nullptr;
  return w;
}
bool Drawing() { return DrawingInProgress != 0; }

// The profile window, when it shows.
QWidget* Shown_Profile() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("profile") && w->isVisible()) return w;
  return nullptr;
}

// Shows the profile beside the console; its height.
int Show_Profile_At(const QRect& r) {
  // The window is looked up after it is shown, because Shown_Profile accepts visible windows only.
  // The height is read back since the window's own size limits may override the rectangle; if no
  // window appears, the requested height stands in.
  Show_Form(Form::profile, Show::Modeless);
  QWidget* w = Shown_Profile();
  if (!w) return r.height();
  w->setGeometry(r);
  return w->height();
}

void Centre_Profile() {
  if (QWidget* w = Shown_Profile()) {
    if (QScreen* s = w->screen()) w->move(s->geometry().center() - w->rect().center());
    w->raise();
  }
}

// Panel and dial sizes in pixels (the dials are 2415 twips).
const QSize kLcdHorizontal(464, 161);
const QSize kLcdVertical(384, 161);
const QSize kDial(161, 161);
// Twips at 15 to the pixel, rounded to whole pixels: 80 gives 5, 120 gives 8 and 350 gives 23.
constexpr int kTwips80 = 5, kTwips120 = 8, kTwips350 = 23;

// Toolbar: tooltip text entry (0: the fixed text "GPRS") and picture resource per button.
struct ButtonRow {
  int tip;
  int picture;
};
// Row 0 is a blank so that the index equals the button number used by Click_Button. Adding or
// moving a row means changing that switch as well.
const ButtonRow kButtons[18] = {{},         {353, 1012}, {354, 2024}, {153, 1008}, {154, 1009}, {155, 1006},
                                {152, 2025}, {162, 1014}, {355, 2027}, {261, 1155}, {229, 2028}, {1065, 2045},
                                {1171, 2049}, {0, 1180},   {1182, 1034}, {1081, 1035}, {356, 2039}, {616, 2005}};

// The menu of button 1: key, bit, text when set, text when clear.
struct MenuRow {
  const char* key;
  int bit;
  int set, clear;
};
// The bit numbers are positions in PanelItems, and the row order must match the order in which the
// constructor adds the menu actions.
const MenuRow kInstrumentMenu[5] = {{"b1", 0, 363, 364}, {"b2", 1, 365, 366}, {"b3", 2, 367, 368}, {"b4", 3, 369, 370},
                                    {"b5", 4, 371, 372}};

QLabel* label(QWidget* parent, int x, int y, int w, int h, const QString& text = {}, int pixelSize = 11) {
  auto* l = new QLabel(text, parent);
  l->setTextFormat(Qt::PlainText);  // the unit's words too (its GSM operator)
  l->setGeometry(x, y, w, h);
  QFont f = l->font();
  f.setPixelSize(pixelSize);
  l->setFont(f);
  l->setAttribute(Qt::WA_TransparentForMouseEvents);
  return l;
}

}  // namespace

painel* Console_Window() { return Window(); }

void Press_Console_Button(int button, bool down) {
  if (painel* w = Window()) w->Press_Button(button, down);
}

// Turns the live state into display texts and whole numbers for the dials, without touching any
// widget. Speed comes in metres per second: 10 is 36.00 in km/h, 19.44 in knots or 22.37 in miles
// per hour.
DashboardTexts Dashboard_Texts(bool accuracyIsEpe) {
  DashboardTexts t;
  QString mode = QStringLiteral("2");
  Format_Coordinates(LivePositionLon, LivePositionLat, mode, t.zone, t.longitude, t.latitude);
  // With no instruments selected, or the console collapsed, the title bar is the only place left
  // for speed and altitude. Otherwise the caption stays empty and Update_Dashboard leaves the
  // title alone.
  const bool r = (PanelItems & 0x7E) == 0 || (PanelItems & 0x80) == 0;
  const double s = LiveShownSpeed;
  double dial = 0;
  QString unit;
  if (ImperialUnits && LengthUnitName == UI_Text(65)) {
    dial = s * 3.6 / 1.852;
    unit = UI_Text(57);
  } else if (ImperialUnits) {
    dial = s * 3.6 / 1.609;
    unit = UI_Text(58);
  } else {
    dial = s * 3.6;
    unit = UI_Text(59);
  }
  // From 700 m/s on the text shows dashes, while the dial still receives the number.
  t.speed = s >= 700 ? QStringLiteral("---- ") + unit : vb::Format(dial, QStringLiteral("0.00")) + u' ' + unit;
  t.speedDial = Round(dial);
  const double acc = ImperialUnits ? LiveShownAccuracy / 0.3048 : LiveShownAccuracy;
  t.accuracy = vb::Format(acc, QStringLiteral("0.0"));
  // Only an estimated error is a length. Any other accuracy figure is shown without a unit.
  if (accuracyIsEpe) t.accuracy += u' ' + (ImperialUnits ? UI_Text(62) : UI_Text(60));
  const double a = LiveShownAltitude;
  // Altitude follows its own unit setting, independent of ImperialUnits. In feet, 100 m gives the
  // text 328.1 and the dial value 328.
  if (AltitudeUnitName == UI_Text(60)) {
    t.altitude = vb::Format(a, QStringLiteral("0.00")) + u' ' + UI_Text(60);
    t.altitudeDial = Round(a);
  } else {
    t.altitude = vb::Format(a / 0.3048, QStringLiteral("0.0")) + u' ' + UI_Text(62);
    t.altitudeDial = Round(a / 0.3048);
  }
  if (r) t.caption = UI_Text(37) + QStringLiteral("= ") + t.speed + QStringLiteral("  ") + UI_Text(31) + QStringLiteral("= ") + t.altitude;
  t.status = LiveFixStatusText;
  const QDateTime when = Seconds_To_DateTime(LiveShownTime);
  t.time = when.toString(DayBeforeMonth ? QStringLiteral("dd/MM/yy HH:mm:ss") : QStringLiteral("MM/dd/yy HH:mm:ss"));
  t.compassDial = Round(LiveHeading);
  return t;
}

// No lamp is lit while the console is collapsed or the LCD is off. A simulation has no receiver to
// report, so bit 1 is taken as on and bit 0 follows the barometric setting.
std::uint8_t Console_Lamp_Bits() {
  if ((PanelItems & 0x80) == 0 || (PanelItems & 0x02) == 0) return 0;
  if (SimulationMode) return NavBarometric ? 3 : 2;
  return ConsoleLampBits;
}

// Computes sizes and positions from its arguments alone. For items 158 (LCD and three dials in a
// row) the width is 464 + 3 * 161 + 5 = 952; for 142, with two dials, it is 791.
ConsoleLayout Layout_Console(std::uint8_t items, QSize lcdHorizontal, QSize lcdVertical, QSize dial, int toolbarHeight,
                             int buttonsWidth) {
  ConsoleLayout L;
  // A collapsed console counts as having no items. That leaves a horizontal window just wide
  // enough for the buttons, while the caller's item bits remain for when it is opened again.
  const std::uint8_t f = (items & 0x80) ? items : 0;
  L.horizontal = (f & 1) == 0;
  const QSize lcd = L.horizontal ? lcdHorizontal : lcdVertical;
  int w = 0;
  if (L.horizontal) {
    if (f & 2) w += lcd.width();
    for (int bit = 2; bit <= 4; ++bit)
      if (f & (1 << bit)) w += dial.width();
  } else {
    w = (f & 2) ? lcd.width() : dial.width();
  }
  L.telemetryVisible = L.horizontal;
  const int width = w < 1 ? kTwips120 + buttonsWidth : w + kTwips80;
  int y = toolbarHeight, x = 0;
  L.lcdVisible = (f & 2) != 0;
  if (L.lcdVisible) {
    L.lcdAt = QPoint(0, y);
    if (L.horizontal)
      x = lcd.width();
    else
      y += lcd.height();
  }
  // Used in the vertical arrangement only: a dial under the 384 pixel LCD starts at (384 - 161) /
  // 2, rounded to 112. Without the LCD the column is one dial wide and this is 0.
  const int c = Round((w - dial.width()) / 2.0);
  for (int d = 0; d < 3; ++d) {
    L.dialVisible[size_t(d)] = (f & (1 << (d + 2))) != 0;
    if (!L.dialVisible[size_t(d)]) continue;
    L.dialAt[size_t(d)] = QPoint(L.horizontal ? x : c, y);
    if (L.horizontal)
      x += dial.width();
    else
      y += dial.height();
  }
  // In a row the items advance x and not y, so the height of that single row is added here. A
  // vertical stack has already moved y.
  if ((f & 0x7E) && y == toolbarHeight) y += lcd.height();
  L.window = QSize(width, y + kTwips350);
  L.resetCaption = (items & 0xFE) != 0;
  return L;
}

// Picks the widest row that fits the screen width p. Sources 3 to 5 also need room beside the
// console for the remote console, so they get 134 (630 pixels) at 800 and 142 (791 pixels) up to
// 1024. A result of 0 means the screen is too narrow.
std::uint8_t Arrangement_Preset(int p, std::uint8_t source) {
  if (p < 800) return 0;
  if (source >= 3 && source <= 5) return p > 1024 ? 158 : p == 800 ? 134 : 142;
  return p < 1024 ? 142 : 158;
}

// --- The LCD panel ---------------------------------------------------------------------

LcdPanel::LcdPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Picture1"));
  setFixedSize(kLcdHorizontal);
}

// Paints the glass, dividers, bars and lamps beneath the labels. The pixel positions here and
// those of the labels created in the painel constructor belong together, so move them in step.
void LcdPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor grey(192, 192, 192), ink(20, 40, 20);
  // The LCD glass.
  p.fillRect(rect(), QColor(150, 172, 120));
  p.setPen(QPen(QColor(60, 80, 50), 2));
  p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
  p.setPen(QPen(QColor(90, 110, 70), 1));
  p.drawLine(172, 6, 172, 154);
  p.drawLine(286, 6, 286, 154);
  if (horizontal) p.drawLine(386, 6, 386, 154);  // the telemetry area
  // Satellite bars: filled when used in the fix, outlines otherwise.
  for (size_t j = 0; j < satellites.size(); ++j) {
    const SatelliteBar& b = satellites[j];
    // Twelve bars, 9 pixels apart, run from 178 to 284 and end just before the divider at 286. The
    // numbers under them use the same spacing.
    const QRect r(178 + int(j) * 9, b.top, 7, std::max(b.height, 0));
    p.setPen(ink);
    if (b.height > 0) {
      // The comma joins fill and outline into one statement, so both belong to this branch.
      if (b.filled)
        p.fillRect(r, grey), p.drawRect(r);
      else
        p.drawRect(r);
    }
  }
  // GSM staircase.
  for (int k = 0; k < gsmBars && k < 5; ++k) {
    // Steps are 3, 6, 9, 12 and 15 pixels high and share the bottom line at 152. The loop stops at
    // five however large gsmBars is.
    const QRect r(36 + k * 8, 152 - (k + 1) * 3, 6, (k + 1) * 3);
    p.fillRect(r, grey);
    p.setPen(ink);
    p.drawRect(r);
  }
  // Accelerometer: scale marks 16 pixels apart around the zero line at x 336.
  p.setPen(QPen(QColor(90, 110, 70), 1));
  // Even marks are long and odd ones short, so each long mark from 304 to 368 is one g further,
  // with zero at 336.
  for (int k = 0; k <= 8; ++k) p.drawLine(304 + k * 8, 20, 304 + k * 8, k % 2 ? 24 : 60);
  for (size_t a = 0; a < accelerometer.size(); ++a) {
    const AccelerometerBar& b = accelerometer[a];
    if (!b.visible) continue;
    const QRect r(b.left, 26 + int(a) * 12, b.width, 8);
    p.fillRect(r, grey);
    p.setPen(ink);
    p.drawRect(r);
  }
  // The relay and sensor lamps start at x 392, beyond the right edge of the 384 pixel vertical
  // panel.
  if (!horizontal) return;
  auto lamp = [&](int x, int y, bool on) {
    const QRect r(x, y, 9, 9);
    p.setPen(ink);
    // drawRoundedRect fills with the current brush, so an unlit lamp needs the brush removed.
    if (on) p.setBrush(grey); else p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, 2, 2);
    p.setBrush(Qt::NoBrush);
  };
  for (size_t i = 0; i < relays.size(); ++i) lamp(392 + int(i) * 17, 20, relays[i]);
  for (size_t i = 0; i < sensors.size(); ++i) lamp(392 + int(i) * 10, 58, sensors[i]);
}

// --- The window ----------------------------------------------------------------------------

painel::painel(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  // Registered before the widgets exist, so code reached during construction already finds this
  // console.
  Window() = this;
  NavigationConsoleOpen = -1;
  setObjectName(QStringLiteral("painel"));
  setWindowTitle(UI_Text(362));
  if (owner) move(owner->x() + 4, owner->y() + 41);  // 60 and 620 twips

  Toolbar1 = new QToolBar(this);
  Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
  Toolbar1->setIconSize(QSize(20, 20));
  for (int i = 1; i <= 17; ++i) {
    auto* b = new QToolButton(Toolbar1);
    b->setIcon(Resource_Picture(kButtons[i].picture));
    b->setToolTip(kButtons[i].tip ? UI_Text(kButtons[i].tip) : QStringLiteral("GPRS"));
    b->setAutoRaise(true);
    // Only these two keep a pressed state, which Click_Button reads back. For the others
    // setChecked has no effect.
    b->setCheckable(i == 8 || i == 14);
    Toolbar1->addWidget(b);
    Buttons[size_t(i)] = b;
    connect(b, &QToolButton::clicked, this, [this, i] { Click_Button(i); });
  }
  InstrumentMenu = new QMenu(Buttons[1]);
  // The actions start without text; Update_Instrument_Menu words them according to the current
  // bits.
  for (const MenuRow& m : kInstrumentMenu) {
    QAction* a = InstrumentMenu->addAction(QString());
    a->setObjectName(QString::fromLatin1(m.key));
    connect(a, &QAction::triggered, this, [this, key = QString::fromLatin1(m.key)] { Choose_Instrument_Entry(key); });
  }
  Buttons[1]->setMenu(InstrumentMenu);
  // The arrow opens the menu, while a click on the button itself still reaches Click_Button.
  Buttons[1]->setPopupMode(QToolButton::MenuButtonPopup);
  auto* internet = new QMenu(Buttons[15]);
  QAction* provider = internet->addAction(UI_Text(1084));
  provider->setObjectName(QStringLiteral("bt_rtn_internet"));
  connect(provider, &QAction::triggered, this, [this] {
    Show_Form(Form::ConfInternet, Show::Modal);
    Layout_Instrument_Console();
  });
  Buttons[15]->setMenu(internet);
  Buttons[15]->setPopupMode(QToolButton::MenuButtonPopup);

  // The LCD panel and its read-outs.
  Picture1 = new LcdPanel(this);
  QWidget* P = Picture1;
  Label2[0] = label(P, 6, 8, 28, 14);
  Label1[0] = label(P, 34, 8, 142, 14);
  Label2[1] = label(P, 6, 24, 28, 14);
  Label1[1] = label(P, 34, 24, 142, 14);
  Label1[6] = label(P, 140, 8, 30, 14);
  Label2[2] = label(P, 6, 42, 28, 14);
  Label1[2] = label(P, 34, 42, 110, 14);
  Image2 = label(P, 150, 42, 16, 14);
  Label2[3] = label(P, 6, 58, 28, 14);
  Label1[3] = label(P, 34, 58, 130, 14);
  Label2[4] = label(P, 6, 74, 34, 14);
  Label1[7] = label(P, 42, 74, 120, 14);
  Label1[4] = label(P, 6, 92, 164, 14);
  Label1[5] = label(P, 6, 108, 164, 14);
  Label3[12] = label(P, 6, 138, 28, 14, QStringLiteral("GSM"), 9);
  Label1[17] = label(P, 80, 126, 90, 13, {}, 10);
  Label1[18] = label(P, 80, 140, 90, 12, {}, 8);
  for (int j = 0; j < 12; ++j) Label3[size_t(j)] = label(P, 176 + j * 9, 141, 11, 10, {}, 6);
  Label1[15] = label(P, 292, 4, 90, 14, {}, 9);
  const char* marks[] = {"-2g", "-1g", "0g", "1g", "2g"};
  for (int k = 0; k < 5; ++k) label(P, 296 + k * 16, 62, 18, 10, QString::fromLatin1(marks[k]), 7);
  for (int a = 0; a < 3; ++a) label(P, 290, 24 + a * 12, 10, 12, QString(QChar(u'X' + a)), 8);
  Label1[19] = label(P, 292, 80, 30, 13, QStringLiteral("BKP"), 9);
  Label1[16] = label(P, 322, 80, 62, 13, {}, 9);
  Label1[20] = label(P, 292, 96, 30, 13, QStringLiteral("RPM"), 9);
  Label1[21] = label(P, 322, 96, 62, 13, {}, 9);
  // Relays, sensors, ignition and the analogue inputs: the horizontal arrangement only.
  Label1[8] = label(P, 392, 6, 70, 13, {}, 9);
  // These digits are not kept in an array. Layout_Instrument_Console finds them by the object
  // names Label4 and Label5 in order to hide them, so the names matter.
  for (int i = 0; i < 4; ++i) label(P, 393 + i * 17, 31, 9, 10, QString::number(i + 1), 7)->setObjectName(QStringLiteral("Label4"));
  Label1[9] = label(P, 392, 44, 70, 13, {}, 9);
  for (int i = 0; i < 7; ++i) label(P, 393 + i * 10, 69, 9, 10, QString::number(i + 1), 7)->setObjectName(QStringLiteral("Label5"));
  Label1[10] = label(P, 392, 82, 50, 13, {}, 9);
  Image1 = label(P, 444, 82, 16, 14);
  Label1[11] = label(P, 392, 100, 30, 13, {}, 9);
  Label1[13] = label(P, 392, 114, 70, 13, {}, 9);
  Label1[12] = label(P, 392, 128, 30, 13, {}, 9);
  Label1[14] = label(P, 392, 142, 70, 13, {}, 9);
  Image1->setPixmap(Resource_Picture(2070).pixmap(14, 14));
  Image2->setPixmap(Resource_Picture(2069).pixmap(14, 14));
  Image1->hide();
  Image2->hide();

  // Dials and timers are numbered from 1, leaving slot 0 null; loops over GaugeTimer therefore
  // test each pointer. Dial 3 is the compass.
  for (int d = 1; d <= 3; ++d) {
    RoundGauge_[size_t(d)] = new RoundGauge(this, d == 3);
    RoundGauge_[size_t(d)]->setObjectName(QStringLiteral("RoundGauge%1").arg(d));
    GaugeTimer[size_t(d)] = new QTimer(this);
    GaugeTimer[size_t(d)]->setInterval(300);
    connect(GaugeTimer[size_t(d)], &QTimer::timeout, this, [this, d] { Gauge_Timer(d); });
  }

  // Load.
  DialColour = 10083433;
  const bool receiverButtons = (LiveSource == 1 && !SimulationMode) || LiveSource == 2;
  Buttons[11]->setVisible(!receiverButtons);
  Buttons[10]->setVisible(!(LiveSource >= 3 && LiveSource <= 5));
  Buttons[13]->setVisible(LiveSource == 4);
  Label2[0]->setText(UI_Text(29));
  Label2[1]->setText(UI_Text(28));
  Label2[2]->setText(UI_Text(31));
  Label2[3]->setText(UI_Text(37));
  Label1[8]->setText(UI_Text(1071));
  Label1[9]->setText(UI_Text(1295));
  Label1[10]->setText(UI_Text(1428));
  Label1[11]->setText(UI_Text(1471) + u'1');
  Label1[12]->setText(UI_Text(1471) + u'2');
  Label1[15]->setText(UI_Text(1494));
  // This caption also acts as a flag. Update_Dashboard compares it with text 127 to decide whether
  // the accuracy is an estimated error and carries a unit.
  Label2[4]->setText(LiveSource == 1 || SimulationMode ? UI_Text(127) : UI_Text(124));
  Extract_Adc_Parameters();
  Layout_Instrument_Console();
  Picture1->satellites = {};
  Picture1->gsmBars = 0;
  for (int j = 0; j < 12; ++j) Label3[size_t(j)]->clear();
  Reset_Satellite_Table();
  Reset_Tracker_Telemetry();
  Label1[5]->setText(UI_Text(649));
  // Comes last because it relies on the finished layout and the size that follows from it.
  if (NavArrangeWindows) Arrange_Navigation_Windows();
}

painel::~painel() {
  for (QTimer* t : GaugeTimer)
    if (t) t->stop();
  // The pointer is cleared only if it still refers to this window, so a console created meanwhile
  // keeps its registration.
  if (Window() == this) Window() = nullptr;
  NavigationConsoleOpen = 0;
}

void painel::Update_Instrument_Menu() {
  const auto actions = InstrumentMenu->actions();
  for (int i = 0; i < 5 && i < actions.size(); ++i) {
    const MenuRow& m = kInstrumentMenu[i];
    actions[i]->setText(UI_Text((PanelItems >> m.bit) & 1 ? m.set : m.clear));
  }
}

// Applies the current PanelItems and unit settings to the widgets. Call it after changing either,
// as the menu wording, dial captions and window size are all refreshed here.
void painel::Layout_Instrument_Console() {
  Update_Instrument_Menu();
  // The buttons' widths as the toolbar lays them out.
  const int buttons = Toolbar1->sizeHint().width();
  const int toolbar = Toolbar1->sizeHint().height();
  const ConsoleLayout L = Layout_Console(PanelItems, kLcdHorizontal, kLcdVertical, kDial, toolbar, buttons);
  Picture1->horizontal = L.horizontal;
  Picture1->setFixedSize(L.horizontal ? kLcdHorizontal : kLcdVertical);
  for (int i = 8; i <= 14; ++i) Label1[size_t(i)]->setVisible(L.telemetryVisible);
  for (QLabel* l : Picture1->findChildren<QLabel*>())
    if (l->objectName() == QLatin1String("Label4") || l->objectName() == QLatin1String("Label5")) l->setVisible(L.telemetryVisible);
  // The lamp is only hidden here. Showing it again is left to Update_Console_Lamps, which knows
  // whether its bit is set.
  if (!L.telemetryVisible) Image1->hide();
  // Handlers of waiting events run at this point, in the middle of the layout, so nothing after it
  // may assume that the live state is unchanged.
  QCoreApplication::processEvents();
  Picture1->setVisible(L.lcdVisible);
  if (L.lcdVisible) {
    Picture1->move(L.lcdAt);
    // In UTM the field is cut to end at 34 + 105 = 139, leaving room for the zone label, which
    // starts at 140.
    Label1[0]->setFixedWidth(CoordinateFormat == QLatin1String("UTM") ? 105 : 142);
    Label1[1]->setFixedWidth(142);
    Label1[6]->setVisible(CoordinateFormat == QLatin1String("UTM"));
  }
  // The axis captions of the current format, cut to three characters.
  Label2[0]->setText(Get_Axis_Caption(false).left(3));
  Label2[1]->setText(Get_Axis_Caption(true).left(3));
  for (int d = 1; d <= 3; ++d) {
    RoundGauge* g = RoundGauge_[size_t(d)];
    g->setVisible(L.dialVisible[size_t(d - 1)]);
    if (L.dialVisible[size_t(d - 1)]) g->move(L.dialAt[size_t(d - 1)]);
  }
  // The unit choice must match the one in Dashboard_Texts, or the dial would be labelled in a unit
  // other than its number.
  RoundGauge_[1]->Caption = !ImperialUnits ? UI_Text(59) : LengthUnitName == UI_Text(65) ? UI_Text(57) : UI_Text(58);
  RoundGauge_[2]->Caption = AltitudeUnitName == UI_Text(60) ? UI_Text(361) : UI_Text(360);
  Toolbar1->setGeometry(0, 0, L.window.width(), toolbar);
  setFixedSize(L.window);
  if (L.resetCaption) setWindowTitle(UI_Text(362));
}

// Toggles one item. From a collapsed 0x02, choosing "b3" gives 0x86: LCD and first dial, console
// open. Choosing an item whose bit is already set only clears that bit and leaves bit 7 as it is.
void painel::Choose_Instrument_Entry(const QString& key) {
  for (const MenuRow& m : kInstrumentMenu) {
    if (key != QLatin1String(m.key)) continue;
    const std::uint8_t bit = std::uint8_t(1u << m.bit);
    if (PanelItems & bit)
      PanelItems = std::uint8_t(PanelItems & ~bit);
    else
      PanelItems = std::uint8_t(PanelItems | bit | 0x80);  // showing an item opens a hidden console
  }
  Layout_Instrument_Console();
}

void painel::Click_Button(int i) {
  // Buttons that change the map view do nothing while a drawing is in progress.
  const bool idle = !Drawing();
  switch (i) {
    case 1:
      // Only bit 7 flips, so the chosen items come back when the console is opened again.
      PanelItems = std::uint8_t(PanelItems ^ 0x80);
      Layout_Instrument_Console();
      break;
    case 2:
      if (idle) Navigation_Map().Mark_Waypoint();
      break;
    case 3:
    case 4:
      if (!idle) break;
      if (LiveSource != 0) Commit_Live_Trail();
      if (i == 3)
        Navigation_Map().Zoom_In();
      else
        Navigation_Map().Zoom_Out();
      render::Map_View().Refresh();
      break;
    case 5:
      if (!idle) break;
      Commit_Live_Trail();
      Fit_View_To_Data();
      // Tested afresh, since fitting the view may itself have started a drawing and idle holds the
      // earlier state.
      if (!Drawing()) {
        render::Map_View().Redraw(render::RedrawKind::Full);
      }
      break;
    case 6:
      if (!idle) break;
      if (LiveSource != 0) Commit_Live_Trail();
      Zoom_On_Position(false);
      break;
    case 7:
      if (!ProfileWindowOpen) Show_Form(Form::profile, Show::Modeless);
      if (LiveSource == 3) Centre_Profile();
      break;
    case 8:
      // Qt has switched the button before clicked is emitted, so isChecked is already the new
      // state.
      NavMoveMode = Buttons[8]->isChecked() ? -1 : 0;
      Main_Window().Check_Menu("navmode", NavMoveMode != 0);
      break;
    case 9: {
      navigation settings(this);
      settings.exec();
      break;
    }
    case 10:
      LinkAbortRequested = LinkAbortRequested ? 0 : -1;
      Main_Window().Check_Menu("navabort", LinkAbortRequested != 0);
      if (ProtocolLogOn) {
        Write_Protocol_Log(QString());
        Write_Protocol_Log(QStringLiteral("************ Abort Pressed"));
      }
      // When the link is resumed, bytes that piled up in the port during the pause are dropped, so
      // decoding restarts on fresh data.
      if (!LinkAbortRequested && !SimulationMode)
        if (SerialDevice* port = Main_Serial()) port->Clear_Input();
      break;
    case 11:
      Navigation_Tracker().Show_Remote_Console();
      break;
    case 12:
      if (!idle) break;
      DialogValue = 1;
      Show_ConfProject();
      break;
    case 13:
      Show_Form(Form::tracker2_gprs, Show::Modeless);
      break;
    case 14:
      EarthFollowOn = Buttons[14]->isChecked() ? -1 : 0;
      if (EarthFollowOn) Navigation_Window().Earth_View();
      break;
    case 15:
      Navigation_Map().Open_Internet_Map(LivePositionLat, LivePositionLon);
      break;
    case 16:
      Arrange_Navigation_Windows();
      break;
    case 17:
      Stop_Navigation();
      break;
    default:
      break;
  }
}

// Puts the console in the top left corner, the profile or remote console to its right and the main
// window below. On a 1920 pixel wide screen the console takes 952 and its neighbour gets 968.
void painel::Arrange_Navigation_Windows() {
  const QRect screen = Navigation_Window().Screen();
  const int p = screen.width();
  const std::uint8_t preset = Arrangement_Preset(p, LiveSource);
  if (!preset) {
    Show_Message(61, QString());
    return;
  }
  PanelItems = preset;
  // Has to precede the use of width and height, which change with the preset.
  Layout_Instrument_Console();
  move(screen.left(), screen.top());
  const QRect beside(screen.left() + width(), screen.top(), screen.width() - width(), height());
  // The console's own height serves when the profile is already open, as it is then left where it
  // is.
  int h = height();
  if (LiveSource >= 3 && LiveSource <= 5) {
    h = Navigation_Tracker().Show_Remote_Console_At(beside);
  } else if (!ProfileWindowOpen) {
    ProfileMaximized = 0;
    h = Show_Profile_At(beside);
  }
  if (Drawing()) return;
  // Raised while the main window is moved, so map buttons pressed meanwhile are refused as during
  // a drawing.
  DrawingInProgress = -1;
  const bool half = EarthFollowOn && NavArrangeEarth;
  if (half) EarthWindowPlaced = 0;
  // The main window starts below the row just arranged. With the live view following and arranged,
  // it takes the left half and leaves the right half free.
  Navigation_Window().Place_Main_Window(QRect(screen.left(), screen.top() + h, half ? screen.width() / 2 : screen.width(), screen.height() - h));
  DrawingInProgress = 0;
}

// Works on Windows virtual key codes, as supplied by keyPressEvent. The zoom-in keys need no
// modifier; with Ctrl alone they zoom on the position, and any other combination is ignored.
// Escape ends navigation only if the question is answered with 6.
void painel::Form_KeyDown(int key, int shift) {
  switch (key) {
    case 27:
      if (Show_Message(59, QString()) == 6) Click_Button(17);
      break;
    case 33:
    case 109:
    case 114:
      Click_Button(4);
      break;
    case 34:
    case 107:
    case 113:
      if (shift == 0)
        Click_Button(3);
      else if (shift == 2)
        Click_Button(6);
      break;
    case 87:
    case 119:
      Click_Button(2);
      break;
    case 115:
      Click_Button(5);
      break;
    default:
      break;
  }
}

void painel::keyPressEvent(QKeyEvent* e) {
  int code = 0;
  const bool pad = e->modifiers() & Qt::KeypadModifier;
  switch (e->key()) {
    case Qt::Key_Escape: code = 27; break;
    case Qt::Key_PageUp: code = 33; break;
    case Qt::Key_PageDown: code = 34; break;
    // Plus and minus count on the keypad only. On the main keys the code stays 0 and the event
    // goes to the default handling.
    case Qt::Key_Minus: code = pad ? 109 : 0; break;
    case Qt::Key_Plus: code = pad ? 107 : 0; break;
    case Qt::Key_F2: code = 113; break;
    case Qt::Key_F3: code = 114; break;
    case Qt::Key_F4: code = 115; break;
    case Qt::Key_F8: code = 119; break;
    case Qt::Key_W: code = 87; break;
    default: break;
  }
  if (!code) {
    QWidget::keyPressEvent(e);
    return;
  }
  int shift = 0;
  if (e->modifiers() & Qt::ShiftModifier) shift |= 1;
  if (e->modifiers() & Qt::ControlModifier) shift |= 2;
  if (e->modifiers() & Qt::AltModifier) shift |= 4;
  Form_KeyDown(code, shift);
}

// --- Dials, bars and lamps ------------------------------------------------------------

bool painel::dialReady(int d) const {
  // A needle finishes its move before it takes a new target; a hidden dial takes none.
  return !RoundGauge_[size_t(d)]->isHidden() && !GaugeTimer[size_t(d)]->isActive();
}

// Picks a scale, sets the target and starts the timer; Gauge_Timer moves the needle. A reading
// that arrives while the needle is moving is skipped, not queued.
void painel::Gauge_Speed(std::int32_t speed) {
  if (!dialReady(1)) return;
  RoundGauge* g = RoundGauge_[1];
  const DialScale s = Speed_Scale(speed, ImperialUnits != 0, NavMarineSpeed != 0);
  // Widened to 64 bits first, because the lowest 32-bit value has no positive counterpart.
  const std::int64_t v = std::abs(std::int64_t(speed));
  if (g->Maximum != s.maximum) {
    g->Minimum = s.maximum - s.span;
    g->Maximum = s.maximum;
    // With a maximum and span of 100 and a speed within the span, the mark sits at 80. On higher
    // scales and with marine speed it sits at the maximum.
    g->Mark = v <= s.span && !NavMarineSpeed ? s.maximum - 0.2 * s.span : s.maximum;
    g->LabelRadius = s.maximum - s.span / 2.0 >= 1000 ? 0.58 : 0.65;
  }
  // Capped so that the needle stops at the end of the scale.
  SpeedTarget = std::int32_t(std::min<std::int64_t>(v, std::int64_t(g->Maximum)));
  g->Changed();
  GaugeTimer[1]->start();
}

void painel::Gauge_Altitude(std::int32_t altitude) {
  if (!dialReady(2)) return;
  RoundGauge* g = RoundGauge_[2];
  const AltitudeReading r = Altitude_Scale(altitude, AltitudeUnitName != UI_Text(60));
  if (g->Maximum != r.scale.maximum) {
    g->Minimum = r.scale.maximum - r.scale.span;
    g->Maximum = r.scale.maximum;
    g->LabelRadius = r.scale.maximum - r.scale.span / 2.0 >= 1000 ? 0.58 : 0.65;
  }
  // Set on every reading, not just on a change of scale, because the sign can change within the
  // same scale. Below zero the mark goes to the lower end.
  g->Mark = altitude >= 0 ? g->Maximum : g->Minimum;
  AltitudeTarget = std::min(r.value, int(g->Maximum));
  g->Changed();
  GaugeTimer[2]->start();
}

void painel::Gauge_Compass(std::int16_t heading) {
  if (!dialReady(3)) return;
  RoundGauge* g = RoundGauge_[3];
  // The previous target is passed in, so HeadingTarget may be replaced only after this call. A
  // jump of zero or more places the needle at once, before the timer walks it to the target.
  const CompassMove m = Compass_Move(heading, HeadingTarget, g->Maximum);
  if (m.jump >= 0) g->Value = m.jump;
  HeadingTarget = std::int16_t(m.target);
  g->Changed();
  GaugeTimer[3]->start();
}

// One step per tick. Stopping the timer on arrival is also what lets dialReady accept the next
// reading.
void painel::Gauge_Timer(int d) {
  RoundGauge* g = RoundGauge_[size_t(d)];
  const int target = d == 1 ? SpeedTarget : d == 2 ? AltitudeTarget : HeadingTarget;
  const DialKind kind = d == 1 ? DialKind::Speed : d == 2 ? DialKind::Altitude : DialKind::Compass;
  const NeedleStep s = Needle_Step(kind, g->Minimum, g->Maximum, int(g->Value), target);
  g->Value = s.position;
  if (!s.moving) GaugeTimer[size_t(d)]->stop();
  g->Changed();
}

void painel::Extract_Adc_Parameters() {
  AdcParametersChanged = 0;
  // AdcParameters counts from 0 and Calibration from 1, hence the shift.
  for (int i = 1; i <= 2; ++i) Parse_Adc_Parameters(AdcParameters[i - 1], Calibration[size_t(i)]);
}

void painel::Satellite_Bars() {
  Picture1->satellites = Satellite_Bar_States();
  for (size_t j = 0; j < 12; ++j) Label3[j]->setText(Picture1->satellites[j].number);
  Picture1->gsmBars = Gsm_Bar_Count(GsmSignalLevel);
  // Relay, sensor and axis arrays count from 1, the panel's from 0. A flag is on only when it is
  // exactly -1.
  for (size_t i = 0; i < 4; ++i) Picture1->relays[i] = RelayFlags[i + 1] == -1;
  for (size_t i = 0; i < 7; ++i) Picture1->sensors[i] = SensorFlags[i + 1] == -1;
  for (size_t a = 0; a < 3; ++a) Picture1->accelerometer[a] = Accelerometer_Bar(AccelerometerAxes[a + 1]);
  Label1[21]->setText(QString::number(EngineRpm));
  Label1[16]->setText(vb::Format(BackupBatteryVolts, QStringLiteral("0.00")) + QStringLiteral(" Volts"));
  Label1[17]->setText(GsmOperatorText);
  Label1[18]->setText(GsmBandText);
  // New calibration texts are parsed before the two analogue values below are computed, so those
  // use the new factors and units.
  if (AdcParametersChanged) Extract_Adc_Parameters();
  for (int i = 1; i <= 2; ++i)
    Label1[size_t(12 + i)]->setText(vb::Format(Adc_Value(Calibration[size_t(i)], AdcVolts[size_t(i)]), QStringLiteral("0.00")) + u' ' +
                                    Calibration[size_t(i)].unit);
  Picture1->update();
}

void painel::Update_Console_Lamps() {
  // The filtered bits are stored back, so collapsing the console or hiding the LCD also clears the
  // lamps until their source sets them again.
  ConsoleLampBits = Console_Lamp_Bits();
  Image2->setVisible(ConsoleLampBits & 1);
  Image1->setVisible((ConsoleLampBits & 2) && Picture1->horizontal);
}

void painel::Update_Dashboard() {
  const DashboardTexts t = Dashboard_Texts(Label2[4]->text() == UI_Text(127));
  Label1[0]->setText(t.longitude);
  Label1[1]->setText(t.latitude);
  Label1[6]->setText(t.zone);
  Label1[7]->setText(t.accuracy);
  Label1[3]->setText(t.speed);
  Gauge_Speed(t.speedDial);
  if (!t.caption.isEmpty()) setWindowTitle(t.caption);
  Label1[2]->setText(t.altitude);
  Gauge_Altitude(t.altitudeDial);
  Update_Console_Lamps();
  Label1[5]->setText(t.status);
  Label1[4]->setText(t.time);
  // Limited to the 16-bit range before the cast, so an extreme heading cannot wrap round to the
  // opposite sign.
  Gauge_Compass(std::int16_t(std::clamp(t.compassDial, -32768, 32767)));
  if (ProtocolLogOn) {
    Write_Protocol_Log(QString());
    Write_Protocol_Log(QStringLiteral("*** --> ") + vb::Str(LivePositionLat) + u' ' + vb::Str(LivePositionLon) + u' ' +
                       t.altitude + u' ' + t.speed + t.time + u' ' + t.status);
    Write_Protocol_Log(QString());
  }
}

void painel::Press_Button(int index, bool down) {
  // setChecked does not emit clicked, so the button's look changes without running its action.
  if (index >= 1 && index <= 17 && Buttons[size_t(index)]) Buttons[size_t(index)]->setChecked(down);
}

void painel::closeEvent(QCloseEvent* e) {
  // Closing the console by its frame ends navigation; the stop itself closes it quietly.
  if (!stopping && LiveSource != 0) {
    // Stopping may fail or be declined, in which case LiveSource is still set and the window stays
    // open.
    Stop_Navigation();
    if (LiveSource != 0) {
      e->ignore();
      return;
    }
  }
  for (QTimer* t : GaugeTimer)
    if (t) t->stop();
  QWidget::closeEvent(e);
}

namespace {

// Lets the navigation code drive the console without knowing the window class. The three setters
// do nothing when no console is open.
class ProgramConsole final : public NavigationConsole {
 public:
  void Show_Console() override {
    if (Console_Window()) return;
    auto* w = new painel(Main_Window().Owner());
    // Closing deletes the window, and its destructor clears the registered pointer, so the next
    // Show_Console can build a new one.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
  }
  void Set_Console_Caption(const QString& t) override {
    if (painel* w = Console_Window()) w->setWindowTitle(t);
  }
  void Set_Console_Status(const QString& t) override {
    if (painel* w = Console_Window()) w->Label1[5]->setText(t);
  }
  void Set_Accuracy_Caption(const QString& t) override {
    if (painel* w = Console_Window()) w->Label2[4]->setText(t);
  }
};

}  // namespace

NavigationConsole& Program_Navigation_Console() {
  static ProgramConsole console;
  return console;
}
