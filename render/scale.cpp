// Map scale: the step ladder, the scale list, rescaling the view and the scale bar.

#include <QLocale>
#include <cmath>

#include "lang/texts.h"
#include "core/program_state.h"
#include "core/status_panels.h"
#include "core/read_outs.h"
#include "render/display_class.h"
#include "render/geometry.h"
#include "render/layers.h"
#include "render/map_view.h"
#include "render/render_state.h"
#include "core/variables.h"

using namespace render;

namespace {

// A scale figure and the smallest computed value that is rounded to it. Thresholds lie a little
// below their steps: 960 passes 950 and becomes 1000, while 940 falls back to 750.
struct Rung {
  std::int32_t step;
  double threshold;
};
// Must stay ascending for the search from the top, and in step with the entries of Scale_List,
// because a ladder index is also used as a list index.
constexpr Rung kLadder[36] = {
    {5, 0},          {10, 9},         {20, 18},        {25, 23},        {30, 28},        {50, 48},
    {75, 70},        {100, 95},       {150, 142},      {200, 190},      {250, 237},      {300, 285},
    {500, 475},      {750, 712},      {1000, 950},     {1500, 1425},    {2000, 1900},    {2500, 2375},
    {3000, 2850},    {5000, 4750},    {7500, 7125},    {10000, 9500},   {15000, 14250},  {20000, 19000},
    {25000, 23750},  {30000, 28500},  {50000, 47500},  {75000, 71250},  {100000, 95000}, {150000, 142500},
    {200000, 190000}, {250000, 237500}, {300000, 285000}, {500000, 475000}, {750000, 712500},
    {1000000, 950000}};

// A number outside the text table gives an empty string.
QString Txt(int n) { return n >= 0 && std::size_t(n) < UIText.size() ? UIText[std::size_t(n)] : QString(); }

double PageFactor() { return PrintCorrectionX * 1.5 + 510; }

bool Nautical() { return LengthUnitName == Txt(65) || LengthUnitName == QLatin1String("nmi"); }

// Draw_Scale reads this text back with the same system locale, so the two have to change together.
QString Num(double v) { return QLocale::system().toString(v, 'g', 15); }

}  // namespace

namespace render {

int ScaleListIndex = 0;

// Takes the highest rung whose threshold f reaches; 960 gives index 14, the step 1000. Values
// below 9, negative ones included, end at index 0.
int Scale_Ladder_Index(double f) {
  for (int i = 35; i >= 1; --i)
    if (f >= kLadder[i].threshold) return i;
  return 0;
}

std::int32_t Scale_Ladder_Step(int index) { return index >= 0 && index < 36 ? kLadder[index].step : 5; }

void Scale_List(QStringList& texts, std::vector<double>& values) {
  texts.clear();
  values.clear();
  static const double small[] = {5, 10, 20, 25, 30, 50, 75, 100, 150, 200, 250, 300, 500, 750, 1000, 1500};
  static const double large[] = {1, 1.5, 2, 2.5, 3, 5, 7.5, 10, 15, 20, 25, 30, 50, 75, 100, 150, 200, 250, 300,
                                 500, 750, 1000};
  const bool metric = !ImperialUnits;
  // Metric lists go over to the large unit after 750 and imperial ones after 1500 yards, so the
  // large entries begin at index 14 or 16.
  const int smallCount = metric ? 14 : 16;
  const QString su = metric ? Txt(60) : Txt(63);
  const QString lu = metric ? Txt(61) : (Nautical() ? Txt(65) : Txt(64));
  for (int i = 0; i < smallCount; ++i) {
    texts << QStringLiteral("1:") + QString::number(small[i]) + QLatin1Char(' ') + su;
    values.push_back(small[i]);
  }
  for (double v : large) {
    texts << QStringLiteral("1:") + QString::number(v) + QLatin1Char(' ') + lu;
    // Large units are kept in thousandths, as on the ladder: 2.5 becomes 2500.
    values.push_back(v * 1000);
  }
}

}  // namespace render

void Fill_Scale_List() {
  QStringList texts;
  std::vector<double> values;
  Scale_List(texts, values);
  Read_Outs().Fill_Scale_List(texts, values);
}

// Derives the unit, figure, list entry and level from the width of the view. On the screen it also
// updates the scale box and the display class panel.
void Calc_Scale(std::int16_t forScreen) {
  double w, d;
  if (GridMode) {
    // In grid mode the width comes from the surface's user scale, which must therefore be set
    // before the call.
    w = d = std::fabs(MapSurface ? MapSurface->scale.width : 0);
  } else {
    w = ViewWidthMetres;
    d = double(ViewLonMax) - ViewLonMin;
  }
  if (w == 0) return;
  // On the screen the figure is a twentieth of the view's width: 20000 m gives 1000. Draw_Scale
  // makes its bar two figures long, so the bar takes about a tenth of the view.
  double f = forScreen ? w / 20 : std::fabs(w / 2 * PageFactor() / (PrinterPageWidth ? PrinterPageWidth : 1));
  std::uint8_t unit = 1;
  if (ImperialUnits) {
    double h = forScreen ? f : f * 2.54;
    if (Nautical()) {
      // A ScaleUnit of 5 asks for the large unit even below the limit. It is replaced by the real
      // unit further down, so the request lasts for one call.
      if (h >= 1800 || ScaleUnit == 5) { unit = 4; f = h / 1.852; }
      else { unit = 3; f = h / 0.9144; }
    } else {
      // Miles start just under one mile, and f then counts thousandths of a mile: 3218.688 m
      // becomes 2000.
      if (h >= 1580 || ScaleUnit == 5) { unit = 2; f = h / 1.609344; }
      else { unit = 3; f = h / 0.9144; }
    }
  }
  ScaleUnit = unit;
  // Below the lowest step the figure is pinned to 5, and the level, the scale box and the panel
  // keep their former values.
  if (f < 5) { ScaleFigure = 5; return; }
  // A view wider than the whole globe gets the largest step.
  if (!GridMode && d > 360) f = 1000000;
  int index = Scale_Ladder_Index(f);
  ScaleFigure = kLadder[index].step;
  // Imperial lists hold two more small entries, 1000 and 1500 yards, ahead of the large ones. One
  // mile is 1000 on the ladder at index 14, and so list entry 16.
  ScaleListIndex = index + ((unit == 2 || unit == 4) && index > 11 ? 2 : 0);
  const double factor = unit == 1 ? 1 : unit == 2 ? 1.609 : unit == 3 ? 0.9144 : 1.852;
  // The length of the whole bar in kilometres: figure 1000 in metres gives 2.
  ScaleLevel = float(2.0 * ScaleFigure * factor / 1000.0);
  if (forScreen) {
    QStringList texts;
    std::vector<double> values;
    Scale_List(texts, values);
    if (ScaleListIndex < texts.size()) Read_Outs().Set_Scale_Text(texts[ScaleListIndex]);
    float level = ScaleLevel;
    Status_Panels().Set_Panel_Text(10, Select_Display_Class(3, level, nullptr));
  }
}

void Combo3_Click(int listIndex) {
  // Events can run during a draw, and a scale picked then would move the view edges under the
  // layers.
  if (DrawingInProgress) return;
  QStringList texts;
  std::vector<double> values;
  Scale_List(texts, values);
  if (listIndex < 0 || std::size_t(listIndex) >= values.size()) return;
  if (ImperialUnits) {
    if (listIndex <= 14) ScaleUnit = 3;
    else if (listIndex <= 16) ScaleUnit = 5;
  }
  // Redim_Scale makes the view ten figures wide where Calc_Scale takes a twentieth of it, hence
  // the doubling: 1:1 km gives 2000, a view of 20000 m, and Calc_Scale finds 1000 again.
  ScaleFigure = std::int32_t(2 * values[std::size_t(listIndex)]);
  Redim_Scale(-1);
}

// Resizes the view about its centre until its width fits ScaleFigure, then sets the latitudes from
// the surface's proportions.
void Redim_Scale(std::int16_t forScreen) {
  const float saved[4] = {ViewLatMin, ViewLatMax, ViewLonMin, ViewLonMax};
  const double pi = kPi;
  const double pw = MapSurface ? MapSurface->pixelWidth() : 1, ph = MapSurface ? MapSurface->pixelHeight() : 1;
  double target = 0, a = 0;
  int passes = 0;
  do {
    double phi = (double(ViewLatMin) + ViewLatMax) / 2 * pi / 180;
    double dl = (double(ViewLonMin) - ViewLonMax) * pi / 180;
    // u is the cosine of the angle between the two side edges at the middle latitude. The next
    // line takes its arc cosine by way of atan, and near u = 1, where the root would reach zero,
    // gives 0 instead, which ends the resizing.
    double u = std::sin(phi) * std::sin(phi) + std::cos(phi) * std::cos(phi) * std::cos(dl);
    double w = std::fabs(u - 1) > 1e-13 ? (std::atan(-u / std::sqrt(1 - u * u)) + 2 * std::atan(1.0)) * 6378137 : 0;
    if (w == 0 || !std::isfinite(w)) return;
    switch (ScaleUnit) {
      case 4: a = w / 1.852; break;
      case 3: a = w / 0.9144; break;
      case 2: a = w / 1.609344; break;
      case 5: a = Nautical() ? w / 1.852 : w / 1.609344; break;
      default: a = w;
    }
    double lonSpan = double(ViewLonMax) - ViewLonMin;
    double D;
    if (forScreen) {
      // D is half the new longitude span. At the equator 2 degrees are about 222639 m, so figure
      // 2000 gives D near 0.09 and a view about 20000 m wide.
      D = ScaleFigure / (a / 10) * lonSpan / 2;
    } else {
      double aa = ScaleUnit != 1 ? a * 2.54 / 2 : a;
      D = ScaleFigure * PrinterPageWidth * lonSpan / (PageFactor() * aa * 2);
    }
    // A view that would grow too wide or too high is refused: the saved edges return and the
    // figure is computed again to match them.
    if (std::fabs(D) * ph / pw > 80 || std::fabs(D) > 180 || !std::isfinite(D)) {
      ViewLatMin = saved[0]; ViewLatMax = saved[1]; ViewLonMin = saved[2]; ViewLonMax = saved[3];
      Calc_Scale(forScreen);
      return;
    }
    double c = (double(ViewLonMin) + ViewLonMax) / 2;
    ViewLonMax = float(c + D);
    ViewLonMin = float(c - D);
    // a was measured before this pass moved the edges, so a changed view needs another pass to
    // confirm it. The distance is not exactly proportional to the span, and the pass limit ends a
    // search that does not settle.
    target = forScreen ? 10.0 * ScaleFigure : PrinterPageWidth * ScaleFigure / PageFactor();
    ++passes;
  } while (std::fabs(target - a) >= 5 && passes < 100);
  double s = double(ViewLatMin) + ViewLatMax;
  // The height follows the pixel proportions: 2 degrees across 1000 by 500 pixels give 1 degree of
  // latitude.
  double k = (double(ViewLonMax) - ViewLonMin) * ph / pw;
  ViewLatMax = float((s + k) / 2);
  ViewLatMin = float((s - k) / 2);
  // No redraw is started from inside a running one.
  if (forScreen && !DrawingInProgress) Map_View().Redraw(RedrawKind::Full);
}

void Draw_Scale(std::int16_t forScreen) {
  if (!MapSurface) return;
  Surface& s = *MapSurface;
  // Eight points in pixels: at 96 dpi 10.67, which Nearest rounds to 11.
  double px8 = 8.0 * s.dpiY() / 72.0;
  if (PreviewDrawing) px8 = std::max(1.0, px8 * PreviewPixelRatio);
  FontSpec font;
  font.height = -std::max(1, Nearest(px8));
  font.face = DefaultFontName;
  font.weight = 400;
  s.setFont(font);
  if (!PreviewDrawing) s.setBackgroundTransparent(true);
  double w, h, spanX;
  if (GridMode) {
    w = s.scale.width;
    h = s.scale.height;
    spanX = s.scale.width;
  } else {
    if (double(ViewLonMax) - ViewLonMin > 360 || ViewLonMin < -220 || ViewLonMax > 220) return;
    w = ViewWidthMetres;
    h = double(ViewLatMax) - ViewLatMin;
    spanX = double(ViewLonMax) - ViewLonMin;
  }
  if (std::fabs(w) < 30) { ScaleFigure = 5; return; }
  // The same measure as in Calc_Scale, but before rounding to a step; the switch below turns it
  // into the unit of ScaleFigure.
  double u = forScreen ? std::fabs(w / 20) : std::fabs(w / 2 * PageFactor() / (PrinterPageWidth ? PrinterPageWidth : 1));
  QString value, unit;
  switch (ScaleUnit) {
    case 2: value = Num(ScaleFigure / 1000.0); unit = QLatin1Char(' ') + Txt(64); u /= 1.609344; break;
    case 3: value = Num(ScaleFigure); unit = QLatin1Char(' ') + Txt(63); u /= 0.9144; break;
    case 4: value = Num(ScaleFigure / 1000.0); unit = QLatin1Char(' ') + Txt(65); u /= 1.852; break;
    default:
      if (ScaleFigure < 1000) { value = QString::number(ScaleFigure); unit = QLatin1Char(' ') + Txt(60); }
      else { value = Num(ScaleFigure / 1000.0); unit = QLatin1Char(' ') + Txt(61); }
  }
  // Corrects the bar for the rounding of the figure. A view 19000 m wide has u = 950 and figure
  // 1000, so the bar is a tenth of the width times 1000 / 950.
  double g = forScreen ? spanX / 10 * ScaleFigure / u
                       : ScaleFigure / u * PageFactor() * spanX / (PrinterPageWidth ? PrinterPageWidth : 1);
  double x0, y0;
  const double sh = GridMode ? s.scale.height : h;
  if (GridMode) {
    x0 = s.scale.left + s.scale.width / 10;
    y0 = s.scale.top + 7.0 / 8.0 * s.scale.height;
    if (ViewRotated) { x0 = s.scale.left + s.scale.width - s.scale.width / 10 - g; }
  } else if (ViewRotated) {
    x0 = ViewLonMax - spanX / 10 - g;
    y0 = ViewLatMax - h / 8;
  } else {
    x0 = ViewLonMin + spanX / 10;
    y0 = ViewLatMin + h / 8;
  }
  const double xm = x0 + g / 2, xe = x0 + g;
  double barH = std::fabs(sh) / 100;
  if (PreviewDrawing && std::fabs(g / 2) < 0.02 * std::fabs(sh)) barH = std::fabs(sh) / 200;
  // The bar's top lies up the screen from the baseline whichever way the scale runs.
  const double top = y0 + (s.scale.height < 0 ? barH : -barH);
  const int width = forScreen && !PreviewDrawing ? 1 : std::max<int>(1, PrinterLineWidth);
  const COLORREF colour = (forScreen && DarkBackground) ? RGBc(223, 223, 223) : RGBc(0, 0, 128);
  int X0 = Nearest(s.toPixelX(x0)), XM = Nearest(s.toPixelX(xm)), XE = Nearest(s.toPixelX(xe));
  // In a turned view in degrees longitude falls towards the right, so the ends swap to keep X0 on
  // the left.
  if (ViewRotated) { std::swap(X0, XE); XM = Nearest(s.toPixelX(xm)); }
  int Y0 = Nearest(s.toPixelY(y0)), YT = Nearest(s.toPixelY(top));
  s.setPen(Pen{PS_SOLID, width, colour});
  s.setBrush(Brush{BS_NULL, 0, 0});
  // The first half of the bar is outlined and the second filled; each half stands for one
  // ScaleFigure.
  s.rectangle(X0, YT, XM + 1, Y0 + 1);
  s.setBrush(Brush{BS_SOLID, 0, colour});
  s.rectangle(XM, YT, XE + 1, Y0 + 1);
  s.setBrush(Brush{BS_NULL, 0, 0});
  s.setTextColour(colour);
  const int textH = s.textExtent(QStringLiteral("0")).height();
  s.textOut(X0, Y0 + 1, QStringLiteral("0"));
  const int vw = s.textExtent(value).width();
  // A label wider than the bar starts at its left end instead of being centred.
  if (vw > std::abs(XE - X0))
    s.textOut(X0, Y0 + 1 + textH / 10, value);
  else
    s.textOut(XM - vw / 2, Y0 + 1 + textH / 10, value);
  bool ok = false;
  // The end label is twice the middle one, found by reading the text back: 750 gives 1500. Text
  // the system locale cannot read is tried in the plain format.
  double v = QLocale::system().toDouble(value, &ok);
  if (!ok) v = value.toDouble();
  const QString twice = Num(2 * v);
  s.textOut(XE - s.textExtent(twice).width() / 2, Y0 + 1, twice + unit);
}
