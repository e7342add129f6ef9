#include "core/styles.h"

#include "core/data.h"
#include "core/platform_routines.h"
#include "core/variables.h"
#include "platform/ansi.h"
#include "platform/app/desktop.h"
#include "platform/vb.h"

#include <cmath>
#include <cstring>

std::vector<WaypointStyle> WaypointStyles;
std::int16_t WaypointStyleCount = 0;

namespace {

QString faceText(const WaypointStyle& s) {
  const char* p = s.FaceName.data();
  return ansi::toUnicode(std::string_view(p, strnlen(p, 33)));
}

std::int32_t defaultFontHeight() {
  const double dpi = Current_Desktop().Screen_Dpi_Y();
  return -std::int32_t(vb::RoundEven(8.0 * dpi / 72.0));
}

void ensureSlots(size_t n) {
  if (WaypointStyles.size() < n) WaypointStyles.resize(n);
}

}  // namespace

void Set_Face_Name(WaypointStyle& style, const QString& name) {
  style.FaceName.fill(0);
  const QByteArray b = ansi::fromUnicode(name).left(33);
  std::memcpy(style.FaceName.data(), b.constData(), size_t(b.size()));
}

void Default_Text_Style(std::int16_t number, WaypointStyle& style) {
  style.DisplayMode = number < 5 ? std::int16_t(number - 1) : std::int16_t(2);
  style.TextColour = 0;
  style.FontHeight = defaultFontHeight();
  style.FontWeight = 400;
  style.DisplayLimit = 0;
  style.Italic = style.StrikeOut = style.Underline = 0;
  style.BoxOpaque = -1;
  style.BoxColour = 0x00FFFF;
  style.BoxFlags = 155;
  style.BoxShape = 1;
  Set_Face_Name(style, DefaultFontName);
}

void Create_Default_Styles() {
  WaypointStyles.assign(5, WaypointStyle());
  for (std::int16_t n = 1; n <= 4; ++n) Default_Text_Style(n, WaypointStyles[size_t(n)]);
  WaypointStyleCount = 4;
}

std::int16_t Add_Text_Style(WaypointStyle& style, bool appendOnly) {
  if (style.FontHeight >= 0 || style.FontHeight < -150) style.FontHeight = -12;
  if (!(style.DisplayLimit >= 0 && style.DisplayLimit <= 5000)) style.DisplayLimit = 0;
  if (style.DisplayMode < 0 || style.DisplayMode > 3) style.DisplayMode = 2;
  if (!appendOnly) {
    for (std::int16_t n = 1; n <= WaypointStyleCount && size_t(n) < WaypointStyles.size(); ++n) {
      const WaypointStyle& s = WaypointStyles[size_t(n)];
      if (s.BoxShape == style.BoxShape && s.BoxColour == style.BoxColour && s.BoxOpaque == style.BoxOpaque &&
          s.BoxFlags == style.BoxFlags && s.TextColour == style.TextColour && s.DisplayMode == style.DisplayMode &&
          s.DisplayLimit == style.DisplayLimit && s.FontHeight == style.FontHeight && s.Italic == style.Italic &&
          s.StrikeOut == style.StrikeOut && s.Underline == style.Underline && s.FontWeight == style.FontWeight &&
          std::memcmp(s.FaceName.data(), style.FaceName.data(), 33) == 0)
        return n;
    }
  }
  if (WaypointStyleCount >= 32767) return 0;  // a 16-bit count: the table is full
  WaypointStyleCount = std::int16_t(WaypointStyleCount + 1);
  ensureSlots(size_t(WaypointStyleCount) + 4);
  if (WaypointStyleCount <= 4) style.DisplayMode = std::int16_t(WaypointStyleCount - 1);
  WaypointStyle stored = style;
  Set_Face_Name(stored, Get_Screen_Font(faceText(style)));
  WaypointStyles[size_t(WaypointStyleCount)] = stored;
  return WaypointStyleCount;
}

std::int16_t Ensure_Size_Styles() {
  static constexpr float limits[6] = {3, 10, 30, 70, 100, 0};
  if (WaypointStyleCount > 4) {
    std::int16_t n = 0;
    for (std::int16_t s = 5; s <= WaypointStyleCount; ++s)
      if (WaypointStyles[size_t(s)].DisplayLimit == 3.0f) {
        n = s;
        break;
      }
    if (n == 0) return 0;
    bool differs = false;
    for (int j = 1; j <= 5 && n + j <= WaypointStyleCount; ++j)
      if (WaypointStyles[size_t(n + j)].DisplayLimit != limits[j]) differs = true;
    if (!differs) return n;
  }
  if (WaypointStyleCount > 32767 - 6) return 0;
  const std::int16_t first = std::int16_t(WaypointStyleCount + 1);
  ensureSlots(size_t(WaypointStyleCount) + 7);
  for (int j = 0; j < 6; ++j) {
    WaypointStyle s;
    s.DisplayMode = 2;
    s.TextColour = 0;
    s.FontHeight = defaultFontHeight();
    s.FontWeight = j == 5 ? 700 : 400;
    s.BoxOpaque = 0;
    s.BoxColour = 0x00FFFF;
    s.BoxFlags = 0;
    s.BoxShape = 1;
    s.DisplayLimit = limits[j];
    Set_Face_Name(s, DefaultFontName);
    WaypointStyles[size_t(first + j)] = s;
  }
  WaypointStyleCount = std::int16_t(WaypointStyleCount + 6);
  return first;
}

void Copy_Text_Style(WaypointStyle& style, WaypointStyleRecord& record) {
  style.FontHeight = record.FontHeight;
  style.DisplayMode = record.DisplayMode;
  style.TextColour = record.TextColour;
  style.FontWeight = record.FontWeight;
  style.DisplayLimit = record.DisplayLimit;
  style.BoxFlags = record.BoxFlags;
  style.BoxOpaque = record.BoxOpaque;
  style.BoxColour = record.BoxColour;
  style.Italic = record.Italic;
  style.Underline = record.Underline;
  style.StrikeOut = record.StrikeOut;
  style.BoxShape = record.BoxShape;
  record.FaceName = Get_Screen_Font(record.FaceName);
  Set_Face_Name(style, record.FaceName);
}

WaypointStyleRecord Style_Record(const WaypointStyle& style) {
  WaypointStyleRecord r;
  r.FontHeight = style.FontHeight;
  r.FaceName = faceText(style);
  r.DisplayMode = style.DisplayMode;
  r.TextColour = style.TextColour;
  r.FontWeight = style.FontWeight;
  r.DisplayLimit = style.DisplayLimit;
  r.BoxFlags = style.BoxFlags;
  r.BoxOpaque = style.BoxOpaque;
  r.BoxColour = style.BoxColour;
  r.Italic = style.Italic;
  r.Underline = style.Underline;
  r.StrikeOut = style.StrikeOut;
  r.BoxShape = style.BoxShape;
  return r;
}

void Clamp_Waypoint_Styles() {
  if (WaypointStyleCount < 5) return;
  std::vector<std::int16_t> renumber(size_t(WaypointStyleCount) + 1, 0);
  std::vector<bool> used(size_t(WaypointStyleCount) + 1, false);
  for (std::int32_t w = 1; w <= WaypointCount; ++w) {
    std::int16_t& s = WaypointStyleIndex[size_t(w)];
    if (s > WaypointStyleCount || s < 0) s = 3;
    if (s > 4) used[size_t(s)] = true;
  }
  std::int16_t next = 4;
  for (std::int16_t s = 5; s <= WaypointStyleCount; ++s) {
    if (!used[size_t(s)]) continue;
    ++next;
    WaypointStyles[size_t(next)] = WaypointStyles[size_t(s)];
    renumber[size_t(s)] = next;
  }
  for (std::int32_t w = 1; w <= WaypointCount; ++w) {
    std::int16_t& s = WaypointStyleIndex[size_t(w)];
    if (s > 4) s = renumber[size_t(s)];
  }
  WaypointStyleCount = next;
  WaypointStyles.resize(size_t(next) + 4);
}

QString Get_Style_Face_Name(std::int16_t number) {
  if (number < 0 || size_t(number) >= WaypointStyles.size()) return DefaultFontName;
  const QString name = faceText(WaypointStyles[size_t(number)]);
  return name.isEmpty() ? DefaultFontName : name;
}
