#pragma once
// The waypoint display styles. Styles 1 to 4 are the defaults of the four display modes;
// readers add styles by find-or-add, so an identical style is stored once.

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

struct WaypointStyle {
  std::int32_t FontHeight = 0;            // negative character height, -150..-1
  std::array<char, 34> FaceName{};        // ANSI bytes, zero-terminated
  std::int16_t DisplayMode = 2;           // 0 name, 1 symbol alone, 2 comment, 3 text box
  std::int32_t TextColour = 0;            // COLORREF
  std::int32_t FontWeight = 400;
  float DisplayLimit = 0;                 // 0..5000, 0 = always
  std::uint8_t BoxFlags = 155;
  std::int16_t BoxOpaque = -1;
  std::int32_t BoxColour = 0x00FFFF;      // yellow
  std::uint8_t Italic = 0, Underline = 0, StrikeOut = 0;
  std::uint8_t BoxShape = 1;
  bool operator==(const WaypointStyle&) const = default;
};

// The native file's form: the face name as text.
struct WaypointStyleRecord {
  std::int32_t FontHeight = 0;
  QString FaceName;
  std::int16_t DisplayMode = 2;
  std::int32_t TextColour = 0;
  std::int32_t FontWeight = 400;
  float DisplayLimit = 0;
  std::uint8_t BoxFlags = 155;
  std::int16_t BoxOpaque = -1;
  std::int32_t BoxColour = 0x00FFFF;
  std::uint8_t Italic = 0, Underline = 0, StrikeOut = 0;
  std::uint8_t BoxShape = 1;
};

extern std::vector<WaypointStyle> WaypointStyles;  // slot 0 is no style
extern std::int16_t WaypointStyleCount;

void Default_Text_Style(std::int16_t number, WaypointStyle& style);
// Repairs the record, returns the number of an equal style or of the appended one; 0 when
// the table is full.
std::int16_t Add_Text_Style(WaypointStyle& style, bool appendOnly);
std::int16_t Ensure_Size_Styles();
void Copy_Text_Style(WaypointStyle& style, WaypointStyleRecord& record);
// The other way: the record of a style as the native file stores it.
WaypointStyleRecord Style_Record(const WaypointStyle& style);
void Clamp_Waypoint_Styles();
QString Get_Style_Face_Name(std::int16_t number);

// The table with exactly the four default styles (the settings load calls it).
void Create_Default_Styles();
void Set_Face_Name(WaypointStyle& style, const QString& name);
