/*
 * Works out what the live instruments show and paints the round ones. Plain functions pick dial
 * scales, needle moves and bar sizes from their arguments, except that Satellite_Bar_States reads
 * the shared SatelliteTable. Compass_Move picks a target and Needle_Step gives a single step
 * towards one, so a full sweep takes repeated calls. RoundGauge paints from its own Minimum,
 * Maximum, Mark and Value.
 */
#include "navigation/gauges.h"

#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "core/live_state.h"
#include "platform/vb.h"

namespace {

// Halves go to the even neighbour, 2.5 to 2 and 3.5 to 4, and large results are held at one
// billion so that they fit an int.
int Round(double v) {
  const double r = vb::RoundEven(v);
  return r > 1e9 ? 1000000000 : r < -1e9 ? -1000000000 : int(r);
}

// The smallest multiple of step that holds v, at least one step.
int Bucket(int v, int step) { return std::max(1, (v + step - 1) / step) * step; }

}  // namespace

// The sign of the speed is ignored; the lowest int has no positive counterpart, so it is replaced
// by the highest. The first number is the smallest multiple of the step that holds the speed:
// imperial 160 gives 300, metric 450 gives 600, and a marine 0 still gets one step. Above the last
// range the scale is fixed.
DialScale Speed_Scale(int speed, bool imperial, bool marine) {
  const int v = speed == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : std::abs(speed);
  if (imperial) {
    if (v <= 150) return marine ? DialScale{Bucket(v, 30), 30} : DialScale{150, 150};
    if (v <= 900) return {Bucket(v, 150), 150};
    return {1400, 500};
  }
  if (v <= 200) return marine ? DialScale{Bucket(v, 50), 50} : DialScale{200, 200};
  if (v <= 1200) return {Bucket(v, 200), 200};
  return {2000, 800};
}

// Reads in hundreds of feet or tens of metres, without the sign. 12500 feet become 125 on the
// scale of 200, and 4000 metres become 400 on the scale of 600. The scale is chosen after
// rounding, so 10050 feet read 100 and stay on the first scale.
AltitudeReading Altitude_Scale(int altitude, bool feet) {
  const double a = std::fabs(double(altitude));
  AltitudeReading r;
  if (feet) {
    r.value = Round(a / 100);
    r.scale = {r.value <= 100 ? 100 : r.value <= 200 ? 200 : r.value <= 300 ? 300 : 400, 100};
  } else {
    r.value = Round(a / 10);
    r.scale = {r.value <= 300 ? 300 : r.value <= 600 ? 600 : r.value <= 900 ? 900 : 1200, 300};
  }
  return r;
}

// Brings the heading into 0..360 first: -90 becomes 270 and 450 becomes 90. Crossing north then
// takes two calls. From 350 to 10 the first call targets 360; the next, with previous at 360,
// jumps to 0 and targets 10. The other way, 10 to 350 goes to 0, then jumps to 360.
CompassMove Compass_Move(int heading, int previous, double maximum) {
  int h = heading;
  if (std::abs(h) > 360) h %= 360;
  if (h < 0) h += 360;
  if (h > maximum) h = int(maximum);
  CompassMove m;
  // The needle never sweeps the long way round: crossing north it runs to 0 or 360 first.
  if (previous == 360 && h < 180)
    m.jump = 0;
  else if (h - previous <= -180)
    h = 360;
  if (previous == 0 && h > 180)
    m.jump = 360;
  else if (h - previous >= 180)
    h = 0;
  m.target = h;
  return m;
}

// Moves the needle from n towards t by one step, tripled while more than ten steps away. On a
// speed dial of 0..150 the step is 2, or 6 beyond a distance of 20. A step that would reach or
// pass the target lands on it exactly: from 102 to 103 the result is 103, not 104, and the motion
// ends.
NeedleStep Needle_Step(DialKind kind, double minimum, double maximum, int n, int t) {
  int step = 0;
  switch (kind) {
    case DialKind::Speed: {
      const int d = std::max(1, Round((maximum - minimum) / 80));
      step = std::abs(double(n) - t) > 10.0 * d ? 3 * d : d;
      break;
    }
    case DialKind::Altitude: {
      const int d = Round((maximum - minimum) / 50);
      step = std::abs(double(n) - t) > 10.0 * d ? 3 * d : d;
      break;
    }
    case DialKind::Compass:
      step = std::abs(double(n) - t) > 50 ? 25 : 5;
      break;
  }
  NeedleStep s;
  bool moving = false;
  if (n < t) {
    n += step;
    moving = n < t;
  } else {
    n -= step;
    moving = n > t;
  }
  if (moving) {
    s.position = int(std::clamp<double>(n, minimum, maximum));
    s.moving = true;
  } else {
    s.position = t;
  }
  return s;
}

// Expects exactly five fields: two pairs of raw reading and value, then the unit. With any other
// count the calibration is left untouched.
bool Parse_Adc_Parameters(const QString& text, AdcCalibration& c) {
  const QStringList f = text.split(u',');
  if (f.size() != 5) return false;
  c.raw1 = vb::Val(f[0]);
  c.value1 = vb::Val(f[1]);
  c.raw2 = vb::Val(f[2]);
  c.value2 = vb::Val(f[3]);
  c.unit = f[4];
  return true;
}

// Draws a straight line through the two calibration points and continues it beyond them. With 0,0
// and 1023,5 a raw 512 gives about 2.5. Points with the same raw reading would mean dividing by
// zero, so they give 0.
double Adc_Value(const AdcCalibration& c, double raw) {
  if (std::fabs(c.raw2 - c.raw1) < 1e-12) return 0;
  if (std::fabs(c.value2 - c.value1) < 1e-12) return c.value2;
  return c.value1 + (raw - c.raw1) * (c.value2 - c.value1) / (c.raw2 - c.raw1);
}

int Gsm_Bar_Count(int level) {
  // 99 needs its own test, as it would otherwise count as five bars.
  if (level == 99 || level <= 5) return 0;
  if (level <= 9) return 1;
  if (level <= 13) return 2;
  if (level <= 16) return 3;
  if (level <= 20) return 4;
  return 5;
}

// Takes the first twelve satellites with a signal, in number order; the table is indexed from 1. A
// signal of 35 gives height 20 and top 120, so the foot stays at 140. Signals of 25 or less give
// no height but still take a place, and 45 or more give the full 40.
std::array<SatelliteBar, 12> Satellite_Bar_States() {
  std::array<SatelliteBar, 12> bars{};
  size_t j = 0;
  for (int p = 1; p <= 32 && j < bars.size(); ++p) {
    const SatelliteSlot& s = SatelliteTable[size_t(p)];
    if (s.signal == 0) continue;
    SatelliteBar& b = bars[j++];
    const int k = std::clamp(int(s.signal) - 25, 0, 20);
    b.height = 2 * k;
    b.top = 140 - b.height;
    b.filled = s.used == 1;
    b.number = QString::number(p);
  }
  return bars;
}

// Sixteen pixels per g, growing right from 336 for positive values and left for others: -0.5 gives
// width 8 from 328. The width stops at 40, which is also used for a value that is not finite, and
// a bar that rounds to 0 stays hidden.
AccelerometerBar Accelerometer_Bar(double g) {
  AccelerometerBar b;
  const double scaled = std::fabs(g) * 16;
  const int w = std::isfinite(scaled) ? Round(std::min(scaled, 1e6)) : 40;
  if (w == 0) return b;
  b.visible = true;
  b.width = std::min(w, 40);
  b.left = g > 0 ? 336 : 336 - b.width;
  return b;
}

RoundGauge::RoundGauge(QWidget* parent, bool isCompass) : QWidget(parent), compass(isCompass) {
  setFixedSize(161, 161);  // 2415 twips
  if (compass) {
    Minimum = 0;
    Maximum = 360;
    Mark = 360;
  }
}

void RoundGauge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF face = QRectF(rect()).adjusted(4, 4, -4, -4);
  const QPointF c = face.center();
  const double r = face.width() / 2;
  p.setPen(QPen(QColor(105, 220, 153), 3));
  p.setBrush(QColor(20, 28, 24));
  p.drawEllipse(face);
  // A dial sweeps 270 degrees from lower left; the compass the whole circle from north.
  const double span = std::max(1e-9, Maximum - Minimum);
  // Screen y grows downwards, so angles run clockwise. Half of a dial's range lies at 270,
  // straight up, and compass 90 lies at 0, to the right.
  auto angleOf = [&](double v) {
    const double f = (std::clamp(v, Minimum, Maximum) - Minimum) / span;
    return compass ? -90 + f * 360 : 135 + f * 270;  // degrees, clockwise from east
  };
  auto at = [&](double degrees, double radius) {
    const double a = degrees * M_PI / 180;
    return QPointF(c.x() + radius * std::cos(a), c.y() + radius * std::sin(a));
  };
  if (!compass && Mark < Maximum) {
    QPen warn(QColor(220, 60, 50), 5);
    warn.setCapStyle(Qt::FlatCap);
    p.setPen(warn);
    const QRectF arc = face.adjusted(8, 8, -8, -8);
    const double a0 = angleOf(Mark), a1 = angleOf(Maximum);
    // Qt measures arcs in sixteenths of a degree and counterclockwise, hence the factor and the
    // minus signs.
    p.drawArc(arc, int(-a0 * 16), int(-(a1 - a0) * 16));
  }
  QFont f = font();
  f.setPixelSize(10);
  p.setFont(f);
  const int ticks = compass ? 36 : 10;
  for (int i = 0; i <= ticks; ++i) {
    // The last compass tick would fall on north again.
    if (compass && i == ticks) break;
    const double v = Minimum + span * i / ticks;
    const double a = angleOf(v);
    const bool major = compass ? i % 9 == 0 : i % 2 == 0;
    p.setPen(QPen(QColor(210, 230, 215), major ? 2 : 1));
    p.drawLine(at(a, r - 4), at(a, r - (major ? 14 : 9)));
    if (!major) continue;
    // Major compass ticks are 0, 9, 18 and 27, so i / 9 picks N, E, S and W.
    QString label = compass ? QStringLiteral("NESW").mid(i / 9, 1) : QString::number(std::lround(v));
    const QPointF lp = at(a, r * LabelRadius + (compass ? 12 : 4));
    p.drawText(QRectF(lp.x() - 20, lp.y() - 7, 40, 14), Qt::AlignCenter, label);
  }
  p.setPen(QColor(105, 220, 153));
  p.drawText(QRectF(c.x() - 50, c.y() + r * 0.35, 100, 14), Qt::AlignCenter, Caption);
  // The needle.
  const double a = angleOf(Value);
  p.setPen(QPen(QColor(255, 140, 40), 3, Qt::SolidLine, Qt::RoundCap));
  // The tail reaches 10 pixels past the centre, and the hub is painted afterwards to cover the
  // crossing.
  p.drawLine(at(a + 180, 10), at(a, r - 16));
  p.setBrush(QColor(200, 200, 200));
  p.setPen(Qt::NoPen);
  p.drawEllipse(c, 5, 5);
}
