#pragma once
// The waypoint dialog's symbol chooser and label-angle preview: which receiver makers know
// each of the 273 symbols, what each tab lists, the angle a point of the preview stands for,
// and the preview picture itself.

#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

constexpr int SymbolTabCount = 8;

// One byte per code 1..273 (slot 0 unused): bit 1 Garmin, 2 Lowrance, 4 Magellan, 8 MLR,
// 16 the program's own symbols, 32 others.
const std::array<std::uint8_t, 274>& Symbol_Maker_Mask();

// Distinct symbol codes of the waypoints, in the order of first appearance.
std::vector<int> Codes_In_Use();
// The codes tab 1..8 lists (another tab number lists what tab 1 does).
std::vector<int> Tab_Codes(int tab);
// Tab captions 1..8.
QString Tab_Caption(int tab);
// A stored tab outside 1..8 becomes 1.
int Valid_Tab(int tab);

// Label angle in tenths of a degree for a point dx, dy pixels from the preview's centre
// (y downwards); nothing within 10 pixels.
std::optional<int> Angle_From_Point(int dx, int dy);

// The preview: a circle of radius 20 about the centre, the symbol (48 for 0 or 99998) 8
// pixels up and left of it, and unless the angle text is "99999" the sample label turned
// by the angle in the text colour of the style.
void Draw_Icone(QImage& picture, std::int32_t symbol, const QString& angleText, std::int16_t style);
