/*
 * Turns the fields chosen in HoverTipFlags into one line of text, paints that line into a pixmap
 * held by a child widget of the map, and leaves showing it to the timer. Element_Info supplies
 * text and angle, Draw_Tip paints and places the box, and Tip_Timer_Tick corrects the place and
 * shows it. They are tied together by the box and by TipPendingSince: drawing sets the time, mode
 * 0 clears it, and the tick does nothing while it is 0.
 */
#include "maptools/tip.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <cmath>

#include "core/coordinates.h"
#include "core/data.h"
#include "core/dates.h"
#include "core/plane.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/variables.h"
#include "editing/speeds_report.h"
#include "lang/texts.h"
#include "core/program_state.h"
#include "maptools/figures.h"
#include "maptools/window.h"
#include "platform/vb.h"
#include "render/render_state.h"
#include "settings/hovertip_dialog.h"
#include "core/long_operation.h"

namespace {

double monotonicSeconds() {
  static QElapsedTimer clock;
  if (!clock.isValid()) clock.start();
  return 1.0 + clock.nsecsElapsed() / 1e9;  // never 0: 0 means nothing pending
}

// Counted in characters. Element_Info stops after the field that passes this length, so its result
// may be longer; Draw_Tip does the cutting and adds three dots.
constexpr int kMaxTip = 70;
const QString kSep = QStringLiteral(" | ");

// The box shows a finished picture, so a repaint needs no data. It takes mouse events itself
// instead of letting them through to the map, which lets a double click on it open the tip
// settings. The explicit hide keeps it out of sight when its parent is shown.
class TipBox : public QWidget {
 public:
  explicit TipBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Dica"));
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    hide();
  }
  QPixmap picture;
  QString shownText;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawPixmap(0, 0, picture);
  }
  void mouseDoubleClickEvent(QMouseEvent*) override { Show_Form_Tip_Settings(); }

 public:
  static void Show_Form_Tip_Settings();
};

void TipBox::Show_Form_Tip_Settings() {
  QWidget* map = render::Map_View().Widget();
  Show_Hover_Tip_Settings(map ? map->window() : nullptr);
}

// The map widget owns the box and deletes it along with itself; the QPointer then turns null and
// box() makes a new one for the new map.
QPointer<TipBox> g_box;
QString g_text;
// The pointer position in pixels when the tip was drawn.
double g_left = 0, g_top = 0;

TipBox* box() {
  QWidget* map = render::Map_View().Widget();
  if (!map) return nullptr;
  if (!g_box || g_box->parentWidget() != map) g_box = new TipBox(map);
  return g_box;
}

// 255 twips, at 1440 to the inch, make 17 pixels at 96 pixels to the inch.
int boxHeight() { return std::max(1, int(std::lround(255.0 * 96.0 / 1440.0))); }

// UtcOffsetMinutes is subtracted, so it counts positive west of Greenwich: 180 turns 12:00 into
// 09:00. The English locale keeps the month names the same on every system.
QString localDate(const QDateTime& when) {
  if (when == No_Time_Date()) return QStringLiteral("00/00/00 00:00:00");
  const QDateTime local = when.addSecs(-std::int64_t(UtcOffsetMinutes) * 60);
  return QLocale(QLocale::English).toString(local, QStringLiteral("dd/MMM/yyyy HH:mm:ss"));
}

QString speed(double v) {
  QString unit;
  const double s = Speed_In_Unit(v, unit);
  return vb::Format(s, QStringLiteral("0.0")) + unit;
}

}  // namespace

double (*Tip_Clock)() = monotonicSeconds;

QString Element_Info(std::int32_t index, std::uint8_t kind, double& angle) {
  QString t;
  auto add = [&t](const QString& field) {
    if (!t.isEmpty()) t += kSep;
    t += field;
  };
  // The bit number doubles as the field number in both loops below, so it also fixes the order of
  // the fields in the line.
  auto bit = [](int n) { return (HoverTipFlags >> n) & 1; };
  if (kind == 1) {
    if (index < 1 || index > PointCount) return QString();
    TrackPointInfo info;
    Get_Point_Info(index, info);
    angle = bit(1) ? info.Bearing : -1;
    const bool route = index >= 1 && PointOwner[std::size_t(index)] >= RouteOwnerBase;
    // The unit is recognised by its displayed name. Any other name is taken as feet: 100 metres
    // become 328.1.
    const bool metres = AltitudeUnitName == UI_Text(60);
    for (int n = 2; n <= 16; ++n) {
      if (bit(n)) {
        switch (n) {
          case 2: add(info.Name); break;
          case 3: add((route ? QStringLiteral("R#=") : QStringLiteral("T#=")) + QString::number(info.Number)); break;
          case 4: add(QStringLiteral("S#=") + QString::number(info.IndexInTrack)); break;
          case 5: add(QStringLiteral("Tp=") + QString::number(info.PointsInTrack)); break;
          case 6: add(QStringLiteral("Tl=") + vb::Format(info.TrackLength / LengthUnitFactor, "0.000") + LengthUnitName); break;
          case 7: add(QStringLiteral("Sl=") + vb::Format(info.SegmentLength / LengthUnitFactor, "0.000") + LengthUnitName); break;
          case 8:
            add(UI_Text(31) + QStringLiteral("=") +
                (metres ? vb::Format(info.MeanAltitude, "0.00") : vb::Format(info.MeanAltitude / 0.3048, "0.0")) +
                AltitudeUnitName);
            break;
          case 9: add(UI_Text(37) + QStringLiteral("=") + speed(info.SegmentSpeed)); break;
          case 10: add(QStringLiteral("Asp=") + speed(info.AverageSpeed)); break;
          case 11: add(QStringLiteral("Ts=") + Duration_Text(info.Interval)); break;
          case 12: add(QStringLiteral("Tt=") + Duration_Text(info.Duration)); break;
          case 13: add(localDate(info.PointDate)); break;
          case 14: add(QStringLiteral("Sdt=") + localDate(info.FirstDate)); break;
          case 15: add(QStringLiteral("Edt=") + localDate(info.LastDate)); break;
          case 16: add(vb::Format(info.Bearing, "0.00") + QStringLiteral("º")); break;
        }
      }
      // Tested after adding, so a long field is kept whole and the fields behind it are dropped.
      if (t.size() > kMaxTip) break;
    }
    return t;
  }
  if (kind != 0 || index < 1 || index > WaypointCount) return QString();
  const std::size_t w = std::size_t(index);
  const std::int16_t si = WaypointStyleIndex[w];
  // An index outside the style table gives -1; the name field is then left out and the style field
  // reads S=0.
  const int styleKind = si >= 1 && si <= WaypointStyleCount && std::size_t(si) < WaypointStyles.size()
                            ? WaypointStyles[std::size_t(si)].DisplayMode
                            : -1;
  const bool metres = AltitudeUnitName == UI_Text(60);
  for (int n = 22; n <= 28; ++n) {
    if (t.size() > kMaxTip) break;
    if (!bit(n)) continue;
    switch (n) {
      case 22:
        if (styleKind == 2 || styleKind == 3) add(WaypointName[w]);
        else if (styleKind == 0 || styleKind == 1) add(WaypointComment[w]);
        break;
      case 23: {
        QString mode = QStringLiteral("1"), zone, lonText, latText;
        Format_Coordinates(WaypointLon[w], WaypointLat[w], mode, zone, lonText, latText);
        add(mode);
        break;
      }
      case 24:
        add((metres ? vb::Format(WaypointAltitude[w], "0.000") : vb::Format(WaypointAltitude[w] / 0.3048, "0.0")) +
            QLatin1Char(' ') + AltitudeUnitName);
        break;
      case 25:
        add(WaypointTime[w] == 0 ? QStringLiteral("00/00/00 00:00:00") : localDate(Seconds_To_DateTime(WaypointTime[w])));
        break;
      case 26: add(vb::Format(WaypointTextAngle[w], "0.00") + QStringLiteral("º")); break;
      case 27: add(QStringLiteral("S=") + QString::number(styleKind < 0 ? 0 : styleKind)); break;
      case 28: add(QStringLiteral("I=") + QString::number(WaypointIcon[w])); break;
    }
  }
  return t;
}

// Rounds to steps of 15 degrees and mirrors the direction for the turning in Draw_Tip: 90 gives
// 270, 7 gives 360 and 8 gives 345.
int Tip_Arrow_Direction(int angle) { return 360 - int(std::floor((angle + 7) / 15.0)) * 15; }

void Draw_Tip(std::int16_t mode, double left, double top, const QString& rawText, std::int16_t angle) {
  // While a drawing runs nothing happens, not even the hiding asked for by mode 0.
  if (WindowDrawingInProgress || ::DrawingInProgress) return;
  TipBox* b = box();
  if (mode == 0) {
    if (b) b->hide();
    // Without this the next tick would find a hidden box with a pending time and show it again.
    TipPendingSince = 0;
    return;
  }
  QString t = rawText.trimmed();
  if (t.isEmpty() && angle < 0) return;
  if (!b) return;
  // Each new drawing restarts the half second, so the tip waits until the pointer has settled.
  TipPendingSince = Tip_Clock();
  if (t.size() > kMaxTip) t = t.left(kMaxTip) + QStringLiteral("...");
  QFont font(DefaultFontName.left(31));
  // A size in pixels keeps the text in proportion to the box, whose height is fixed in pixels as
  // well.
  font.setPixelSize(11);
  font.setWeight(QFont::Normal);
  const QFontMetrics metrics(font);
  const int arrow = angle >= 0 ? 20 : 0;
  // A text 100 pixels wide gets a box of 110, or 130 with the arrow, whose field takes the first
  // 20 pixels.
  int width = metrics.horizontalAdvance(t) + arrow;
  if (!t.isEmpty()) width += 10;
  const int h = boxHeight();
  double px = 0, py = 0;
  if (!maptools::Form_To_Pixel(left, top, px, py)) return;
  g_left = px;
  g_top = py;
  QPixmap pm(std::max(1, width), h);
  pm.fill(b->palette().color(QPalette::ToolTipBase));
  QPainter p(&pm);
  p.setPen(QPen(Qt::black, 2));
  if (angle >= 0) {
    const double d = Tip_Arrow_Direction(angle);
    const double cx = 10, cy = std::lround(h / 2.0);
    // The arrow is laid out pointing up and turned about (10, 9), the middle of its field.
    auto turned = [&](double x, double y) {
      // Turned in a north-up frame; the box's y grows downwards.
      double ux = x, uy = -y;
      Rotate_Point(float(d), cx, -cy, ux, uy);
      return QPointF(ux, -uy);
    };
    p.drawLine(turned(10, h - 2), turned(10, 2));
    p.drawLine(turned(10, 2), turned(14, 6));
    p.drawLine(turned(10, 2), turned(6, 6));
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(20, h, 20, -1);
  }
  if (!t.isEmpty()) {
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPointF(angle >= 0 ? 24 : 4, metrics.ascent()), t);
  }
  p.end();
  b->picture = pm;
  b->shownText = t;
  // The box starts two heights above the pointer, which leaves one height free between them.
  b->setGeometry(int(px), int(py) - 2 * h, pm.width(), h);
  b->update();
}

bool Tip_Visible() { return g_box && !g_box->isHidden(); }

void Tip_Timer_Tick() {
  TipBox* b = g_box;
  const double t0 = TipPendingSince;
  // A box already in view is left alone, so its place is corrected once, when it appears.
  if (!b || t0 == 0 || Tip_Clock() <= t0 + 0.5 || !b->isHidden() || !Long_Operation().Commands_Enabled()) return;
  QRect r = b->geometry();
  // right() is the last pixel inside the rectangle, hence the + 1. A box that sticks out is moved
  // left by its own width.
  if (r.right() + 1 > render::Map_View().Size().width()) r.moveLeft(r.left() - r.width());
  // Three heights down puts the box one height below the pointer: at y 20 the top was -14 and
  // becomes 37.
  if (r.top() < 0) r.moveTop(r.top() + 3 * r.height());
  b->setGeometry(r);
  b->show();
  b->raise();
}

TipState Tip_State() {
  TipState s;
  if (!g_box) return s;
  s.visible = !g_box->isHidden();
  s.pending = TipPendingSince != 0;
  s.left = g_box->x();
  s.top = g_box->y();
  s.width = g_box->width();
  s.height = g_box->height();
  s.text = g_box->shownText;
  return s;
}
