/*
 * Keeps one table with a byte of family bits for each symbol code and answers the tab questions
 * from it, except for tab 2, which is read from the waypoints themselves. Tab numbers pass through
 * Valid_Tab first, so a bad one ends up as tab 1. The preview part does not need the table:
 * Angle_From_Point turns a point into tenths of a degree, and Draw_Icone turns a text with such
 * tenths back into a rotated label.
 */
#include "editing/symbol_list.h"

#include <QPainter>
#include <cmath>
#include <set>
#include <utility>

#include "core/colours.h"
#include "core/data.h"
#include "core/styles.h"
#include "core/variables.h"
#include "lang/texts.h"
#include "platform/vb.h"
#include "render/layers.h"

namespace {

using Ranges = std::vector<std::pair<int, int>>;

// Both numbers of a pair belong to the range, and the families overlap: code 1 stands in four of
// the lists below.
const Ranges kGarmin = {{1, 81}, {83, 102}, {141, 141}, {143, 144}, {148, 149}, {169, 192}, {211, 219}, {221, 265}};
const Ranges kLowrance = {{1, 1},     {5, 7},     {10, 12},   {14, 15},   {22, 23},   {29, 29},   {31, 33},
                          {36, 37},   {43, 43},   {45, 46},   {48, 50},   {52, 52},   {56, 56},   {65, 65},
                          {73, 73},   {100, 100}, {102, 102}, {104, 104}, {118, 118}, {122, 123}, {125, 126},
                          {128, 133}, {145, 145}, {191, 191}, {193, 202}, {205, 210}};
const Ranges kMagellan = {{1, 1},     {3, 4},     {6, 10},    {12, 15},   {17, 17},   {19, 20},   {23, 23},
                          {25, 25},   {27, 27},   {31, 32},   {34, 35},   {37, 37},   {49, 49},   {51, 53},
                          {71, 71},   {73, 73},   {86, 86},   {90, 94},   {99, 100},  {102, 102}, {104, 104},
                          {111, 111}, {116, 119}, {127, 127}, {131, 131}, {136, 136}, {138, 140}, {151, 168}};
const Ranges kMlr = {{5, 5},     {14, 15},   {19, 19},   {23, 23},   {28, 28},   {31, 31},   {37, 37},
                     {48, 48},   {53, 53},   {60, 60},   {100, 100}, {102, 102}, {116, 116}, {119, 119},
                     {123, 123}, {131, 131}, {133, 137}};
const Ranges kOwn = {{1, 1},     {7, 7},     {48, 49},   {70, 70},   {76, 76},   {89, 89},   {102, 102},
                     {146, 147}, {155, 155}, {162, 162}, {186, 186}, {188, 188}, {233, 233}, {259, 259},
                     {266, 273}};
const Ranges kOthers = {{48, 48},   {82, 82},   {101, 115}, {120, 122}, {124, 124}, {142, 142},
                        {145, 145}, {150, 150}, {202, 204}, {220, 220}};

// Bit of each tab 3..8.
constexpr std::uint8_t kTabBit[SymbolTabCount + 1] = {0, 0, 0, 16, 1, 2, 4, 8, 32};

}  // namespace

const std::array<std::uint8_t, 274>& Symbol_Maker_Mask() {
  // Filled on the first call and shared by later ones. Code 1 collects the bits 1, 2, 4 and 16, so
  // its byte is 23.
  static const std::array<std::uint8_t, 274> mask = [] {
    std::array<std::uint8_t, 274> m{};
    const std::pair<const Ranges*, std::uint8_t> families[] = {{&kGarmin, 1}, {&kLowrance, 2}, {&kMagellan, 4},
                                                               {&kMlr, 8},    {&kOwn, 16},     {&kOthers, 32}};
    for (const auto& [ranges, bit] : families)
      for (const auto& [a, b] : *ranges)
        for (int c = a; c <= b; ++c) m[size_t(c)] |= bit;
    return m;
  }();
  return mask;
}

std::vector<int> Codes_In_Use() {
  std::vector<int> codes;
  // The set only tells whether a code was met before; the vector keeps the order, so icons 48, 7,
  // 48 give 48, 7.
  std::set<int> seen;
  // The count is capped by the array; an empty array gives -1 and the loop does not run.
  const std::int32_t n = std::min<std::int32_t>(WaypointCount, std::int32_t(WaypointIcon.size()) - 1);
  for (std::int32_t i = 1; i <= n; ++i)
    if (seen.insert(WaypointIcon[size_t(i)]).second) codes.push_back(WaypointIcon[size_t(i)]);
  return codes;
}

int Valid_Tab(int tab) { return tab < 1 || tab > SymbolTabCount ? 1 : tab; }

std::vector<int> Tab_Codes(int tab) {
  // Has to come before kTabBit is indexed, which has the slots 0 to 8 only.
  tab = Valid_Tab(tab);
  if (tab == 2) return Codes_In_Use();
  const auto& mask = Symbol_Maker_Mask();
  std::vector<int> codes;
  for (int c = 1; c <= 273; ++c)
    if (tab == 1 ? mask[size_t(c)] != 0 : (mask[size_t(c)] & kTabBit[tab]) != 0) codes.push_back(c);
  return codes;
}

QString Tab_Caption(int tab) {
  switch (Valid_Tab(tab)) {
    case 1: return UI_Text(53);
    case 2: return UI_Text(754);
    case 3: return QStringLiteral("Quillorant");
    case 4: return QStringLiteral("Garmin");
    case 5: return QStringLiteral("Lowrance");
    case 6: return QStringLiteral("Magellan");
    case 7: return QStringLiteral("MLR");
    default: return UI_Text(1361);
  }
}

std::optional<int> Angle_From_Point(int dx, int dy) {
  if (dx * dx + dy * dy <= 100) return std::nullopt;
  // A vertical direction has no quotient; up is 90 degrees, as dy grows downwards.
  if (dx == 0) return dy < 0 ? 900 : -900;
  const float q = float(dy) / float(dx);
  float angle = std::floor(float(-std::atan(q) * 1800.0 / 3.14159265358979));
  // The arctangent covers the right half only, so the left half is turned by 180 degrees: the
  // point (-20, -20) gives -450, then -2250, then 1350.
  if (dx < 0) {
    angle -= 1800;
    if (angle < -1800) angle += 3600;
  }
  return int(angle);
}

void Draw_Icone(QImage& picture, std::int32_t symbol, const QString& angleText, std::int16_t style) {
  if (picture.isNull()) return;
  const int cx = picture.width() / 2, cy = picture.height() / 2;
  picture.fill(Qt::white);
  QPainter p(&picture);
  p.setPen(Qt::black);
  p.drawEllipse(QPoint(cx, cy), 20, 20);
  // A symbol above SymbolCount or below 1 is drawn as 48 too.
  const int code = symbol == 0 || symbol == 99998 || symbol < 1 || symbol > render::SymbolCount ? 48 : int(symbol);
  p.drawImage(QPoint(cx - 8, cy - 8), render::Symbol_Picture(code, 16));
  if (angleText == QLatin1String("99999")) return;
  std::int32_t tenths = 0;
  // Circle and symbol are painted by now, so a text that gives no usable number only loses the
  // label.
  if (!vb::CLng(vb::Val(angleText), tenths)) return;
  QColor colour(Qt::black);
  if (style >= 1 && style <= WaypointStyleCount && size_t(style) < WaypointStyles.size())
    colour = To_QColor(WaypointStyles[size_t(style)].TextColour);
  QFont font(DefaultFontName);
  font.setPixelSize(10);
  p.setFont(font);
  p.setPen(colour);
  p.translate(cx, cy);
  // Qt turns clockwise for positive angles, hence the minus: 450 tilts the label 45 degrees
  // upwards, the direction Angle_From_Point counts in.
  p.rotate(-tenths / 10.0);
  const QString label = UIText.size() > 12 ? UIText[12].left(8) : QStringLiteral("Waypoint");
  // The text starts at the centre, its top there as a platform text output places it.
  p.drawText(QPoint(0, QFontMetrics(font).ascent()), label);
}
