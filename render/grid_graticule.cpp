// The graticule of the three degree formats: parallels labelled at the view's left edge,
// meridians at its bottom edge, a handful of each across the view.

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/coordinates.h"
#include "core/variables.h"
#include "platform/vb.h"
#include "render/grid.h"
#include "render/grid_draw.h"
#include "render/render_state.h"

using namespace render;

namespace {

// Thresholds of the sexagesimal ladders, levels 0 to 7.
const double kMinutes[8] = {0, 1000, 10, 1, 1.0 / 6, 1.0 / 60, 1.0 / 600, 1.0 / 6000};
const double kSeconds[8] = {0, 1000, 10, 1, 1.0 / 6, 1.0 / 60, 1.0 / 360, 1.0 / 3600};

double Ladder(int format, double span) {
  double step = 0;
  if (format == 0) {
    for (int k = -3; k <= 4; ++k)
      if (std::pow(10.0, -k) >= span) step = std::pow(10.0, -(k + 1));
    if (step == 0) step = 100;  // wider than the ladder
  } else {
    const double* level = format == 1 ? kMinutes : kSeconds;
    for (int i = 0; i <= 6; ++i)
      if (span <= level[i]) step = level[i + 1];
    if (step == 0) step = 10;
  }
  return step;
}

// Decimals of a step's shortest text.
int Decimals(double step) {
  for (int d = 0; d < 12; ++d) {
    const double v = step * std::pow(10.0, d);
    if (std::fabs(v - std::nearbyint(v)) < 1e-6 * std::max(1.0, std::fabs(v))) return d;
  }
  return 12;
}

// The first line at or above the edge: from the whole degree below, raised by steps (at
// least once) until its single-precision value is no longer below the edge.
double First_Line(float edge, double step) {
  double v = std::floor(double(edge));
  int guard = 0;
  do {
    v += step;
  } while (float(v) < edge && ++guard < 10000000);
  return v;
}

// Every number of a degree text with at least two integer digits: "-7 0' 5.5''" becomes
// "-07 00' 05.5''".
QString Two_Digit_Fields(const QString& text) {
  QString out;
  for (qsizetype i = 0; i < text.size();) {
    if (!text[i].isDigit()) {
      out += text[i++];
      continue;
    }
    qsizetype j = i;
    while (j < text.size() && text[j].isDigit()) ++j;
    const bool wholePart = i == 0 || text[i - 1] != u'.';
    if (wholePart && j - i == 1) out += u'0';
    out += text.mid(i, j - i);
    i = j;
  }
  return out;
}

QString Sexagesimal_Label(int format, double value, bool latitude, double parallelStep) {
  QString mode = QStringLiteral("2"), zone, lonText, latText;
  // Label texts are no position of the pointer: keep them out of the read-outs.
  {
    QuietCoordinateReadout quiet;
    Format_Coordinates(latitude ? 0.0 : value, latitude ? value : 0.0, mode, zone, lonText, latText);
  }
  // The read-out writes a zero field as one digit ("90 0.00000'"); the labels are cut by
  // character counts that take every field with two integer digits.
  QString t = Two_Digit_Fields(latitude ? latText : lonText);
  auto drop = [&t](int n) { t.chop(std::min<qsizetype>(n, t.size())); };
  if (format == 1) {
    if (parallelStep >= 1.0 / 60) drop(7);
    else if (parallelStep >= 1.0 / 600) drop(4);
    else drop(3);
    t += QLatin1Char('\'');
  } else {
    if (parallelStep >= 1.0 / 60) {
      drop(11);
    } else {
      drop(parallelStep >= 1.0 / 3600 ? 8 : 6);
      t += QStringLiteral("''");
    }
  }
  return t;
}

}  // namespace

namespace render {

GraticuleSteps Graticule_Steps(int format, double latSpan, double lonSpan) {
  GraticuleSteps g;
  double par = Ladder(format, latSpan), mer = Ladder(format, lonSpan);
  if (format == 0 ? mer > 10 : mer >= 10) {
    mer = 10;
    if (std::floor(lonSpan / 10) > 12) par = mer = 30;
  }
  if (std::floor(lonSpan / mer) < 6) mer /= 2;
  par = mer = std::min(par, mer);
  double n = std::floor(lonSpan / mer);
  if (n > 30) mer *= 2;
  if (n > 15) mer *= 2;
  n = std::floor(lonSpan / mer);
  if (n <= std::floor(latSpan / par) && n > 4) par *= 2;
  g.parallel = par;
  g.meridian = mer;
  if (mer >= 5) {
    g.firstParallel = std::floor(ViewLatMin / mer) * mer;
    g.firstMeridian = std::floor(ViewLonMin / mer) * mer;
    g.decimals = 0;
  } else {
    g.firstParallel = First_Line(ViewLatMin, par);
    g.firstMeridian = First_Line(ViewLonMin, mer);
    g.decimals = Decimals(mer) + 1;
  }
  return g;
}

}  // namespace render

void Draw_Graticule(int format, float leftOffset, float bottomOffset, double latSpan, double lonSpan) {
  Surface* sp = MapSurface;
  if (!sp) return;
  grid::Canvas c(*sp);
  const GraticuleSteps g = Graticule_Steps(format, latSpan, lonSpan);
  const bool turned = c.turned();
  const double south = ViewLatMin, north = ViewLatMax, west = ViewLonMin, east = ViewLonMax;
  const QString pattern = g.decimals == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(g.decimals, u'0');
  auto label = [&](double v, bool latitude) {
    if (format == 0) return vb::Format(v, pattern);
    return Sexagesimal_Label(format, v, latitude, g.parallel);
  };
  // A value a rounding error off zero is zero (no "-0.000").
  auto clean = [](double v, double step) { return std::fabs(v) < step * 1e-6 ? 0.0 : v; };
  const int kMaxLines = 100000;
  const double gap = c.textWidth(QStringLiteral("0")) / 3;

  for (int i = 0; i < kMaxLines; ++i) {
    const double lat = clean(g.firstParallel + i * g.parallel, g.parallel);
    if (!(lat <= north)) break;
    if (lat < -90 || lat > 90) continue;
    const QString text = label(lat, true);
    const double h = c.textHeight(text);
    // A parallel's label also stays above the row of the meridians' labels, so that the two
    // never print over each other in the corner.
    const bool fits = turned ? lat + h < north - bottomOffset : lat + h > south + bottomOffset;
    if (fits) c.print(turned ? east - leftOffset : west + leftOffset, lat, text);
    c.line(west, lat, east, lat);
  }
  for (int i = 0; i < kMaxLines; ++i) {
    const double lon = clean(g.firstMeridian + i * g.meridian, g.meridian);
    if (!(lon <= east)) break;
    if (lon < -180 || lon > 180) continue;
    // A little right of its line, so that a minus sign is not drawn on the line itself.
    const double x = lon + gap;
    const QString text = grid::Fit_Label(c, label(lon, false), x, east, west);
    c.print(x, turned ? north - bottomOffset : south + bottomOffset, text);
    c.line(lon, south, lon, north);
  }
}
