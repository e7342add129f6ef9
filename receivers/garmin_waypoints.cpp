/*
 * Translates waypoints between the program's 1-based arrays and the Garmin record layouts, and
 * runs the transfers that carry them. A download asks for waypoints, reads the announced count,
 * then decodes and stores each record; an upload filters the list first, announces the count,
 * encodes each waypoint and closes with a completion packet. The decoder and encoder must agree on
 * every byte offset, and the symbol and colour tables serve both. Positions travel as semicircles
 * in datum 217 and are converted from or to CurrentDatum. LinkAbortRequested is checked between
 * records to stop a transfer.
 */
#include "receivers/garmin_waypoints.h"

#include "core/dates.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/text.h"
#include "core/variables.h"
#include "platform/ansi.h"
#include "receivers/protocol_log.h"

#include <QDate>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace garmin {

namespace {

// Several icons can share one symbol code, and the kind settles which one a received code means.
// Icons 12 and 95 are both sent as 14, but 95 is SentOnly, so a received 14 gives icon 12.
// ReceivedOnly icons such as 49 are recognised when they arrive and sent as the general code 18.
enum class Row { Both, SentOnly, ReceivedOnly };
struct SymbolRow {
  std::int16_t icon;
  std::int32_t code;
  Row kind;
};

// One row per icon that has a Garmin symbol code.
constexpr SymbolRow kSymbols[] = {
    {1, 16384, Row::Both},  // Airport
    {2, 169, Row::Both},  // Ball Park
    {3, 6, Row::Both},  // Bank
    {4, 13, Row::Both},  // Bar
    {5, 150, Row::Both},  // Boat Ramp
    {6, 151, Row::Both},  // Campground
    {7, 170, Row::Both},  // Car
    {8, 8200, Row::Both},  // City (Large)
    {9, 8199, Row::Both},  // City (Medium)
    {10, 8198, Row::Both},  // City (Small)
    {11, 164, Row::Both},  // Dam
    {12, 14, Row::Both},  // Danger Area
    {13, 154, Row::Both},  // Drinking Water
    {14, 7, Row::Both},  // Fishing Area
    {15, 8, Row::Both},  // Gas Station
    {16, 16393, Row::Both},  // Glider Area
    {17, 8197, Row::Both},  // Golf Course
    {18, 16388, Row::Both},  // Heliport
    {19, 173, Row::Both},  // Hotel
    {20, 171, Row::Both},  // Animals
    {21, 157, Row::Both},  // Information
    {22, 21, Row::Both},  // Man Overboard
    {23, 0, Row::Both},  // Marina
    {24, 174, Row::Both},  // Mine
    {25, 156, Row::Both},  // Hospital
    {26, 16395, Row::Both},  // Parachute Area
    {27, 159, Row::Both},  // Park
    {28, 158, Row::Both},  // Parking Area
    {29, 160, Row::Both},  // Picnic Area
    {30, 16389, Row::Both},  // Private Field
    {31, 10, Row::Both},  // Residence
    {32, 11, Row::Both},  // Restaurant
    {33, 152, Row::Both},  // Restroom
    {34, 161, Row::Both},  // Scenic Area
    {35, 1, Row::Both},  // Bell
    {36, 16402, Row::Both},  // Seaplane Base
    {37, 19, Row::Both},  // Shipwreck
    {38, 172, Row::Both},  // Shopping Center
    {39, 16392, Row::Both},  // Short Tower
    {40, 153, Row::Both},  // Police
    {41, 162, Row::Both},  // Skiing Area
    {42, 16390, Row::Both},  // Soft Field
    {43, 163, Row::Both},  // Swimming Area
    {44, 16391, Row::Both},  // Tall Tower
    {45, 155, Row::Both},  // Telephone
    {46, 8196, Row::Both},  // Tracback Point
    {47, 16394, Row::Both},  // Ultralight Area
    {48, 18, Row::Both},  // ( Waypoint )
    {49, 275, Row::ReceivedOnly},  // Boat
    {50, 276, Row::ReceivedOnly},  // Exit
    {51, 277, Row::ReceivedOnly},  // Flag
    {52, 278, Row::ReceivedOnly},  // Duck
    {53, 279, Row::ReceivedOnly},  // Buoy
    {54, 280, Row::ReceivedOnly},  // Back Track
    {55, 8244, Row::Both},  // Beach
    {56, 8233, Row::Both},  // Bridge
    {57, 8234, Row::Both},  // Building
    {58, 8207, Row::Both},  // Car Repair
    {59, 8235, Row::Both},  // Cemetery
    {60, 8236, Row::Both},  // Church
    {61, 8237, Row::Both},  // Civil
    {62, 8220, Row::Both},  // Convenience
    {63, 8238, Row::Both},  // Crossing
    {64, 8208, Row::Both},  // Fast Food
    {65, 8245, Row::Both},  // Forest
    {66, 8239, Row::Both},  // Ghost Town
    {67, 8240, Row::Both},  // Levee
    {68, 8241, Row::Both},  // Military
    {69, 8242, Row::Both},  // Oil Field
    {70, 8214, Row::Both},  // Post Office
    {71, 8215, Row::Both},  // Rv Park
    {72, 8226, Row::Both},  // Scales
    {73, 8246, Row::Both},  // Summit
    {74, 8227, Row::Both},  // Toll Booth
    {75, 175, Row::Both},  // Trail Head
    {76, 176, Row::Both},  // Truck Stop
    {77, 8243, Row::Both},  // Tunnel
    {78, 8192, Row::Both},  // HighWay
    {83, 8209, Row::Both},  // Fitness Center
    {84, 8210, Row::Both},  // Movie Theater
    {85, 8221, Row::Both},  // Live Theater
    {86, 8219, Row::Both},  // Zoo
    {87, 9, Row::Both},  // Horn
    {88, 8205, Row::Both},  // Bowling
    {89, 8206, Row::Both},  // Car Rental
    {90, 8203, Row::Both},  // City (Capitol)
    {91, 165, Row::Both},  // Controlled Area
    {92, 8217, Row::Both},  // Stadium
    {93, 8211, Row::Both},  // Museum
    {94, 8204, Row::Both},  // Amusement Park
    {95, 14, Row::SentOnly},  // Skull
    {96, 8218, Row::Both},  // Department Store
    {97, 8212, Row::Both},  // Pharmacy
    {98, 8213, Row::Both},  // Pizza
    {99, 5, Row::Both},  // Diver Down
    {100, 22, Row::SentOnly},  // Light
    {101, 178, Row::Both},  // Pin
    {103, 8276, Row::Both},  // Pigsty
    {141, 37, Row::Both},  // Radio Beacon
    {143, 8255, Row::Both},  // Geocache
    {144, 8256, Row::Both},  // Geocache Found
    {148, 8216, Row::Both},  // School
    {149, 8195, Row::Both},  // Mile Marker
    {158, 12, Row::Both},  // Floating Buoy
    {169, 22, Row::Both},  // Navaid, Amber
    {170, 23, Row::Both},  // Navaid, Black
    {171, 24, Row::Both},  // Navaid, Blue
    {172, 25, Row::Both},  // Navaid, Green
    {173, 26, Row::Both},  // Navaid, G;R
    {174, 27, Row::Both},  // Navaid, G;W
    {175, 28, Row::Both},  // Navaid, Orange
    {176, 29, Row::Both},  // Navaid, Red
    {177, 30, Row::Both},  // Navaid, R;G
    {178, 31, Row::Both},  // Navaid, R;W
    {179, 32, Row::Both},  // Navaid, Violet
    {180, 33, Row::Both},  // Navaid, White
    {181, 34, Row::Both},  // Navaid, W;G
    {182, 35, Row::Both},  // Navaid, W;R
    {183, 17, Row::Both},  // Buoy, White
    {184, 36, Row::Both},  // Dot, White
    {185, 16, Row::Both},  // Square, Red
    {186, 3, Row::Both},  // Diamond, Red
    {187, 15, Row::Both},  // Square, Green
    {188, 2, Row::Both},  // Diamond, Green
    {189, 167, Row::Both},  // Restricted Area
    {200, 181, Row::Both},  // Store
    {221, 8284, Row::Both},  // Flag, Blue
    {222, 8285, Row::Both},  // Flag, Green
    {223, 8286, Row::Both},  // Flag, Red
    {224, 8287, Row::Both},  // Pin, Blue
    {225, 8288, Row::Both},  // Pin, Green
    {226, 8289, Row::Both},  // Pin, Red
    {227, 8290, Row::Both},  // Box, Blue
    {228, 8291, Row::Both},  // Box, Green
    {229, 8292, Row::Both},  // Box, Pink
    {230, 8251, Row::Both},  // Ski Resort
    {231, 8293, Row::Both},  // Bicycle
    {232, 8249, Row::Both},  // Police Station
    {233, 8253, Row::Both},  // Wrecker
    {234, 8252, Row::Both},  // Ice Skating
    {235, 4, Row::Both},  // Man Overboard
    {236, 166, Row::Both},  // Restricted Area
    {237, 8262, Row::Both},  // Contact, Afro
    {238, 8272, Row::Both},  // Contact, Alien
    {239, 8258, Row::Both},  // Contact, Ball Cap
    {240, 8259, Row::Both},  // Contact, Big Ears
    {241, 8271, Row::Both},  // Contact, Biker
    {242, 8273, Row::Both},  // Contact, Bug
    {243, 8274, Row::Both},  // Contact, Cat
    {244, 8275, Row::Both},  // Contact, Dog
    {245, 8263, Row::Both},  // Cont., Dreadlocks
    {246, 8264, Row::Both},  // Contact, Female1
    {247, 8265, Row::Both},  // Contact, Female2
    {248, 8266, Row::Both},  // Contact, Female3
    {249, 8261, Row::Both},  // Contact, Goatee
    {250, 8268, Row::Both},  // Contact, Kung-Fu
    {251, 8270, Row::Both},  // Contact, Pirate
    {252, 8267, Row::Both},  // Contact, Ranger
    {253, 8257, Row::Both},  // Contact, Smiley
    {254, 8260, Row::Both},  // Contact, Spike
    {255, 8269, Row::Both},  // Contact, Sumo
    {256, 8282, Row::Both},  // Water Hydrant
    {257, 184, Row::Both},  // Anchor Prohibited
    {258, 179, Row::Both},  // Circle with X
    {259, 8290, Row::SentOnly},  // Diamond, Blue
    {260, 185, Row::Both},  // Beacon
    {261, 186, Row::Both},  // Coast Guard
    {262, 187, Row::Both},  // Reef
    {263, 188, Row::Both},  // Weed Bed
    {264, 189, Row::Both},  // Dropoff
    {265, 190, Row::Both},  // Dock
};

// The D103 symbol set: the code of each index.
constexpr std::int32_t kD103Codes[16] = {18, 10, 8, 170, 7, 275, 0, 19, 276, 14, 277, 151, 278, 171, 279, 280};
// Runs parallel to kD103Codes: index 5 is code 275 there and icon 49 here, the same pair as in
// kSymbols. A change to one table needs the matching change in the other.
constexpr std::int16_t kD103Icons[16] = {48, 31, 15, 7, 14, 49, 23, 37, 50, 12, 51, 6, 52, 20, 53, 54};

// The position in the table is the Garmin colour index, so the order must not change: 0x0000FF is
// index 9.
constexpr std::int32_t kColours[16] = {0x000000, 0x8080FF, 0x008000, 0x80FFFF, 0x800000, 0x408080, 0x4080FF, 0xC0C0C0,
                                       0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0x008080, 0x0080FF, 0xFFFFFF};
struct NearColour {
  std::int32_t colour, index;
};
constexpr NearColour kNearColours[] = {
    {0x6496FF, 13}, {0xA6C2FF, 13}, {0xBEC8E6, 7},  {0x9FFFFF, 10}, {0xE6FFFF, 15}, {0xEFEFEF, 7},  {0x808040, 6},
    {0x00B700, 2},  {0x80FF80, 10}, {0xA0FFA0, 10}, {0xFFFF00, 14}, {0xFFC800, 4},  {0xFF8000, 4},  {0xFF0080, 12},
    {0xC08080, 12}, {0xE9C7CA, 7},  {0x8E7E71, 8},  {0x668297, 2},  {0x407090, 2},  {0x000080, 5},  {0x800080, 5},
    {0xFF00FF, 5},  {0xF5C800, 12}, {0xFFF800, 12}, {0xFFFF80, 14},
};

// Reads fields of a record; what lies past its end reads as absent.
class Record {
 public:
  explicit Record(const QByteArray& r) : r_(r) {}
  int size() const { return int(r_.size()); }
  // The number readers below do no checking of their own, so a caller must ask here first. In a
  // record of 20 bytes has(18, 2) is true and has(19, 2) false.
  bool has(int offset, int width) const { return offset >= 0 && offset + width <= size(); }
  std::uint8_t u8(int o) const { return std::uint8_t(r_[o]); }
  // The bytes are joined unsigned and only the result is made signed, so FF FF reads as -1.
  std::int16_t i16(int o) const { return std::int16_t(u8(o) | (u8(o + 1) << 8)); }
  std::uint32_t u32(int o) const {
    return std::uint32_t(u8(o)) | (std::uint32_t(u8(o + 1)) << 8) | (std::uint32_t(u8(o + 2)) << 16) | (std::uint32_t(u8(o + 3)) << 24);
  }
  std::int32_t i32(int o) const { return std::int32_t(u32(o)); }
  // Copies the bit pattern unchanged, so a record can yield NaN or infinity; the caller has to
  // test for that.
  float f32(int o) const {
    const std::uint32_t v = u32(o);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
  }
  // Fixed text of up to width bytes (what the record holds of it).
  QString fixed(int o, int width) const {
    if (o >= size()) return QString();
    // A record that ends early gives a shorter text: from a 50-byte record, fixed(18, 40) returns
    // the 32 bytes that are there.
    const int n = std::min(width, size() - o);
    return ansi::toUnicode(r_.mid(o, n));
  }
  // A zero-terminated text from s: false when it is empty or has no zero byte; end is the
  // offset of its zero byte (or the record's last offset).
  bool zeroText(int s, QString& text, int& end) const {
    // For the bytes A, B, 0 from s = 0 the text is AB and end is 2. The scan stops at the last
    // byte even if that is not zero, so end never leaves the record, and text is left untouched
    // whenever the result is false.
    end = s;
    if (s >= size()) return false;
    while (end < size() - 1 && r_[end] != 0) ++end;
    if (r_[end] == 0 && end > s) {
      text = ansi::toUnicode(r_.mid(s, end - s));
      return true;
    }
    return false;
  }

 private:
  // Only a reference, so the byte array must outlive the Record.
  const QByteArray& r_;
};

QString todayText() { return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat); }

// Reads the name and, right behind its zero byte, the comment. With a name of four letters at 48
// the zero is at 52 and the comment starts at 53. An empty name still has its zero byte, so the
// comment after it is found while the name becomes WP and the number passed in.
void zeroTexts(const Record& r, int s, std::int32_t waypointCount, WaypointFields& out) {
  QString name, comment;
  int end = 0;
  const bool named = r.zeroText(s, name, end);
  out.name = named ? name.left(255) : QStringLiteral("WP") + QString::number(waypointCount);
  // When s lies past the record, end equals s, so the bounds are tested before the byte at end is
  // read.
  const bool terminated = end < r.size() && r.size() > 0 && s < r.size() && r.u8(end) == 0;
  if (terminated && end < r.size() - 1) {
    int end2 = 0;
    if (r.zeroText(end + 1, comment, end2)) {
      out.comment = comment.left(255).trimmed();
      return;
    }
  }
  out.comment = todayText();
}

// D104 and D155 display bytes.
void displayByte(std::uint8_t b, std::int16_t& display) {
  // Any other byte leaves the display as it was. The encoder writes the same pairs the other way
  // round: 0 as 3, 1 as 1, 2 as 5.
  if (b == 1) display = 1;
  else if (b == 3) display = 0;
  else if (b == 5) display = 2;
}

// The masks keep the two's complement bytes of a negative value: -2 becomes FE FF.
QByteArray le16(std::int32_t v) {
  QByteArray b(2, 0);
  b[0] = char(v & 0xFF);
  b[1] = char((v >> 8) & 0xFF);
  return b;
}
QByteArray le32(std::uint32_t v) {
  QByteArray b(4, 0);
  for (int k = 0; k < 4; ++k) b[k] = char((v >> (8 * k)) & 0xFF);
  return b;
}
QByteArray f32(float f) {
  std::uint32_t v;
  std::memcpy(&v, &f, 4);
  return le32(v);
}
QByteArray ansiBytes(const QString& text) {
  ByteArray b;
  String_To_Bytes(text, b, 0);
  return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
}

// Style numbers start at 1. Zero or a number outside the list gives kind 0, and styleColour falls
// back to colour 0 in the same way.
std::int16_t styleKind(std::int16_t styleIndex) {
  if (styleIndex >= 1 && size_t(styleIndex) < WaypointStyles.size()) return WaypointStyles[size_t(styleIndex)].DisplayMode;
  return 0;
}
std::int32_t styleColour(std::int16_t styleIndex) {
  if (styleIndex >= 1 && size_t(styleIndex) < WaypointStyles.size()) return WaypointStyles[size_t(styleIndex)].TextColour;
  return 0;
}

}  // namespace

// Degrees to the link's unit, of which 2^31 make 180 degrees. Rounding goes down, also below zero.
// Exactly 180 would give 2147483648, one more than fits, so it is held at 2147483647; converting
// an out-of-range double would be undefined. NaN and infinity become 0.
std::int32_t Semicircles(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  const double s = std::floor(degrees * kSemicirclesPerDegree);
  if (s >= 2147483647.0) return 2147483647;
  // Written as a subtraction because 2147483648 does not fit an int literal that could then be
  // negated.
  if (s <= -2147483648.0) return std::int32_t(-2147483647 - 1);
  return std::int32_t(s);
}

int Symbol_Table_Rows() { return int(std::size(kSymbols)); }

// Takes the first row of the icon that may be sent; icons without one go out as 18, the code of
// icon 48.
std::int16_t Garmin_Symbol_Code(std::int16_t icon) {
  for (const SymbolRow& r : kSymbols)
    if (r.icon == icon && r.kind != Row::ReceivedOnly) return std::int16_t(r.code);
  return 18;
}

// The first row that may be received wins, so 8290 gives icon 227 and not 259. An unknown code
// becomes icon 48. With the protocol log on it keeps its own number instead, up to 273: 200 stays
// 200, while 300 still ends as 48.
std::int16_t Garmin_Icon(std::int32_t code, bool protocolLog) {
  std::int32_t icon = -1;
  for (const SymbolRow& r : kSymbols)
    if (r.code == code && r.kind != Row::SentOnly) {
      icon = r.icon;
      break;
    }
  if (icon < 0) icon = protocolLog ? std::abs(code) : 48;
  if (icon > 273) icon = 48;
  return std::int16_t(icon);
}

// Icons outside the set of sixteen are sent as index 0, which stands for code 18.
std::uint8_t D103_Index(std::int16_t icon) {
  for (int k = 0; k < 16; ++k)
    if (kD103Icons[k] == icon) return std::uint8_t(k);
  return 0;
}
// An index past the table is passed on as if it were a code, and Garmin_Icon then decides what to
// make of it.
std::int32_t D103_Code(std::int32_t index) { return index >= 0 && index <= 15 ? kD103Codes[index] : index; }

// One function for both directions, each with its own answer for no match: 999 for an index
// outside 0 to 15, 255 for a colour found in neither table. Exact colours are tried before the
// near ones.
std::int32_t Convert_Garmin_Colour(bool toColour, std::int32_t value) {
  if (toColour) return value >= 0 && value <= 15 ? kColours[value] : 999;
  for (int k = 0; k < 16; ++k)
    if (kColours[k] == value) return k;
  for (const NearColour& n : kNearColours)
    if (n.colour == value) return n.index;
  return 255;
}

// The type is the record number less 100, so 8 is D108 and 55 is D155. Fields are read only where
// the record is long enough, and missing ones get a default. For an unknown type nothing but the
// icon is touched: the value already in out goes through Garmin_Icon as a code.
void Decode_Garmin_Waypoint(const QByteArray& bytes, std::int16_t type, std::int32_t waypointCount, WaypointFields& out,
                            bool protocolLog) {
  const Record r(bytes);
  const bool d100 = type <= 4 || type == 7;
  const bool d108 = type >= 8 && type <= 10;
  const bool d151 = type == 51 || type == 52 || type == 54 || type == 55;
  const bool known = (type >= 0 && type <= 10) || type == 50 || d151;
  std::int32_t code = out.icon;
  if (known) {
    auto position = [&](int o) {
      out.lat = r.has(o, 4) ? r.i32(o) : 0;
      out.lon = r.has(o + 4, 4) ? r.i32(o + 4) : 0;
    };
    // The position follows what each layout puts first: a six-byte name in D100 to D104, nothing
    // in D105, 1 + 13 bytes in D106, and 24 bytes of attributes, symbol and subclass in D108 to
    // D110.
    if (d100 || d151) position(6);
    else if (type == 5) position(0);
    else if (type == 6) position(14);
    else if (d108) position(24);
    else position(9);  // D150

    if (d100 || d151) {
      out.name = r.fixed(0, 6);
      out.comment = r.fixed(18, 40);
    } else if (type == 50) {
      out.name = r.fixed(0, 6);
      out.comment = r.fixed(75, 40);
    } else if (type == 5 || type == 6) {
      QString name;
      int end = 0;
      // D105 and D106 hold a single text. All of it becomes the comment and its first six
      // characters the name, so a longer text is not lost.
      if (r.zeroText(type == 5 ? 10 : 24, name, end)) {
        out.comment = name;
        out.name = name.left(6);
      } else {
        out.comment = QStringLiteral("WP") + QString::number(waypointCount);
        out.name = out.comment.left(6);
      }
    } else {
      // The texts start later as the layouts grow: D109 has four bytes more than D108 before them,
      // and D110 another ten.
      zeroTexts(r, type == 8 ? 48 : type == 9 ? 52 : 62, waypointCount, out);
    }

    // The same symbol sits at different places and widths: one byte in D101, two in D102 and D104,
    // a table index in D103 and D107. A record too short for it gets code 18, or index 0, which
    // means the same.
    switch (type) {
      case 0: case 50: case 51: case 52: code = 18; break;
      case 1: code = r.has(62, 1) ? r.u8(62) : 18; break;
      case 2: case 4: code = r.has(62, 2) ? r.i16(62) : 18; break;
      case 3: case 7: code = D103_Code(r.has(58, 1) ? r.u8(58) : 0); break;
      case 5: code = r.has(8, 2) ? r.i16(8) : 18; break;
      case 6: code = r.has(22, 2) ? r.i16(22) : 18; break;
      case 8: case 9: case 10: code = r.has(4, 2) ? r.i16(4) : 18; break;
      case 54: case 55: code = r.has(124, 2) ? r.i16(124) : 18; break;
      default: break;
    }

    out.altitude = 0;
    if (type <= 2 || type == 5 || type == 6) {
      out.display = 2;
    } else if (type == 3 || type == 7) {
      // The raw byte may exceed 2 here; Store_Waypoint limits it before it becomes a style number.
      if (r.has(59, 1)) out.display = r.u8(59);
    } else if (type == 4) {
      if (r.has(64, 1)) displayByte(r.u8(64), out.display);
    } else if (d108) {
      if (r.has(2, 1)) {
        const std::uint8_t b = r.u8(2);
        // D108 gives the display as a number, D109 and D110 as bits 0x20 and 0x40. 0x29 gives 1,
        // and both bits together would give 3, which is held at 2.
        out.display = type == 8 ? std::int16_t(std::min<int>(b, 2))
                                : std::int16_t(std::min(((b & 0x20) ? 1 : 0) + ((b & 0x40) ? 2 : 0), 2));
      }
      if (r.has(32, 4)) {
        const float a = r.f32(32);
        // A value that is not finite or lies beyond 80000 counts as no altitude and is stored as
        // 0.
        out.altitude = std::isfinite(a) && std::fabs(a) <= 80000 ? a : 0;
      }
      if (type == 10 && r.has(56, 4)) {
        // The interface's "no time" reads as none.
        const std::uint32_t t = r.u32(56);
        out.time = t == 0xFFFFFFFFu || t > 0x7FFFFFFFu ? 0 : std::int32_t(t);
      }
    } else {
      out.display = type == 50 ? 0 : 2;
      if (type == 55 && r.has(126, 1)) displayByte(r.u8(126), out.display);
      // D150 has its altitude right behind the position, 9 + 8 = 17; the other aviation layouts
      // have it at 118. The value 32767 is taken as no altitude.
      const int o = type == 50 ? 17 : 118;
      if (r.has(o, 2)) {
        const std::int16_t a = r.i16(o);
        out.altitude = a == 32767 ? 0 : float(a);
      }
    }
  }
  out.icon = Garmin_Icon(code, protocolLog);
  if (protocolLog) {
    auto n = [](double v) { return (v < 0 ? QString() : QStringLiteral(" ")) + QString::number(v, 'g', 15) + u' '; };
    Write_Protocol_Log(QStringLiteral("*** WPT -> ") + n(Degrees(out.lat)) + u' ' + n(Degrees(out.lon)) + u' ' +
                       out.name.trimmed() + u' ' + out.comment.trimmed() + u' ' + n(out.icon) + u' ' + n(out.display) +
                       u' ' + n(out.altitude));
  }
}

// Builds the record that Decode_Garmin_Waypoint can read back, for the same type numbers. An
// unknown type gives an empty array, which Upload has to handle.
QByteArray Encode_Garmin_Waypoint(const WaypointToSend& w, std::int16_t type, std::uint8_t nameLength) {
  const bool d100 = type <= 4 || type == 7;
  const bool zeroTerminated = type == 5 || type == 6 || (type >= 8 && type <= 10);
  const bool known = (type >= 0 && type <= 10) || (type >= 50 && type <= 55 && type != 53);
  if (!known) return QByteArray();
  double lat = w.lat, lon = w.lon;
  if (CurrentDatum != 217) qlrlib::ConvDatum(&lat, &lon, CurrentDatum, 217);
  const QByteArray position = le32(std::uint32_t(Semicircles(lat))) + le32(std::uint32_t(Semicircles(lon)));

  // Cutting and trimming come before padding, so the fixed layouts get their blanks back at the
  // end. nameLength may differ from six, which is why the fixed records cut and pad the bytes once
  // more.
  QString name = w.name.toUpper().left(nameLength).trimmed();
  if (!zeroTerminated) name = name.leftJustified(nameLength, u' ');
  Remove_Accents(name, false);
  QByteArray nameBytes = ansiBytes(name);

  const std::int16_t kind = styleKind(w.styleIndex);
  QString comment = w.comment.toUpper();
  // For kind 3 only the first line of the comment is sent.
  if (kind == 3) comment = Get_First_Line(comment);
  Remove_Accents(comment, false);
  comment = zeroTerminated ? comment.left(50).trimmed() : comment.left(40).leftJustified(40, u' ');
  const QByteArray commentBytes = ansiBytes(comment);

  float altitude = w.altitude;
  if (!std::isfinite(altitude)) altitude = 0;
  if (std::fabs(altitude) > 50000) altitude = std::copysign(50000.0f, altitude);
  const QByteArray symbol = le16(Garmin_Symbol_Code(w.icon));
  // D104 and D155 use the codes 3, 1 and 5 that displayByte reads; the other layouts take the kind
  // itself, at most 2.
  const std::int16_t display = type == 4 || type == 55 ? (kind == 0 ? 3 : kind == 1 ? 1 : 5) : std::int16_t(std::min<int>(kind, 2));
  const std::int32_t colour = styleColour(w.styleIndex);
  // Index 255 means no matching colour. D108 sends it as it is, while D109 and D110 have only the
  // low five bits for it and use 31.
  std::int32_t index = Convert_Garmin_Colour(false, colour);
  std::uint8_t d107 = 0;
  if (colour == 0x000080 || colour == 0x0000FF || colour == 0x800080 || colour == 0xFF00FF) d107 = 1;
  else if (colour == 0x008000 || colour == 0x008080 || colour == 0x00FF00) d107 = 2;
  else if (colour == 0x808000 || colour == 0xFF0000 || colour == 0xFFFF00) d107 = 3;
  // Colour and display share one byte: colour 0x0000FF is index 9, and with kind 1 the byte is
  // 0x29, from which the decoder takes display 1.
  const std::uint8_t displayColour = std::uint8_t((index == 255 ? 31 : index) + (kind == 1 ? 0x20 : kind >= 2 ? 0x40 : 0));
  // Whole metres with their sign: a point below sea level stays below it.
  const std::int32_t shortAltitude = std::fabs(altitude) > 32767 ? 0 : std::int32_t(altitude);
  const QByteArray zero4(4, 0);

  QByteArray r;
  if (d100) {
    r = nameBytes.left(6).leftJustified(6, ' ') + position + zero4 + commentBytes.left(40).leftJustified(40, ' ');
    switch (type) {
      case 1: {
        // D101 has a single byte for the symbol, so a code such as 8200 would be cut to another
        // symbol; it is replaced by 18.
        const std::int16_t code = Garmin_Symbol_Code(w.icon);
        r += zero4;
        r += char(code > 255 ? 18 : code);
        break;
      }
      case 2: r += zero4 + symbol; break;
      case 3: r += char(D103_Index(w.icon)); r += char(display); break;
      case 4: r += zero4 + symbol; r += char(display); break;
      case 7: r += char(D103_Index(w.icon)); r += char(display); r += zero4; r += char(d107); break;
      default: break;
    }
    return r;
  }
  if (type == 5) return position + symbol + commentBytes + QByteArray(1, 0);
  if (type == 6) {
    r += char(0);
    // These 13 bytes and the one before them bring the position to offset 14, where the decoder
    // looks for it.
    const char sub[13] = {0, 0, 0, 0, 0, 0, char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), 0, 0};
    r += QByteArray(sub, 13) + position + symbol + commentBytes + QByteArray(2, 0);
    return r;
  }
  if (type >= 8 && type <= 10) {
    const QByteArray subclass = QByteArray(6, 0) + QByteArray(12, char(0xFF));
    if (type == 8) {
      r += char(0);
      r += char(index);
      r += char(display);
      r += char(0x60);
    } else {
      r += char(1);
      r += char(0);
      r += char(displayColour);
      r += char(type == 9 ? 0x70 : 0x80);
    }
    // The symbol lands at 4 and, after 18 bytes of subclass, the position at 24. The altitude
    // follows at 32, and eight zeros and four blanks bring the texts to 48. The additions for D109
    // and D110 move them to 52 and 62, with the D110 time at 56.
    r += symbol + subclass + position + f32(altitude) + QByteArray(8, 0) + QByteArray(4, ' ');
    if (type >= 9) r += QByteArray(4, char(0xFF));
    if (type == 10) r += zero4 + le32(std::uint32_t(w.time)) + QByteArray(2, 0);
    r += nameBytes + QByteArray(1, 0) + commentBytes + QByteArray(1, 0) + zero4;
    return r;
  }
  const QByteArray name6 = nameBytes.left(6).leftJustified(6, ' ');
  const QByteArray comment40 = commentBytes.left(40).leftJustified(40, ' ');
  if (type == 50) {
    // The two blanks and the byte after them bring the position to 9. Altitude and 56 filler bytes
    // then put the comment at 75.
    r = name6 + QByteArray(2, ' ');
    r += char(4);
    r += position + le16(shortAltitude) + QByteArray(56, '_') + comment40;
    return r;
  }
  // The parts before the altitude add up to 6 + 8 + 4 + 40 + 4 + 56 = 118. Two bytes of altitude,
  // two blanks and the next two bytes bring the symbol to 124 and the D155 display to 126.
  r = name6 + position + zero4 + comment40 + zero4 + QByteArray(56, ' ') + le16(shortAltitude) + QByteArray(2, ' ');
  r += char(0);
  r += char(type == 51 ? 2 : 4);
  if (type >= 54) r += symbol;
  if (type == 55) r += char(display);
  return r;
}

// Finds a creation time written into the comment and returns it in UTC seconds, or 0 if there is
// none. Three forms are known: crtd 14:30 followed by a date, 12-may-03 14:30, and a date with
// slashes. In the first the time stands before the date, so the two are swapped for
// Read_Date_Text. The length is tested before single characters are looked at.
std::int32_t Comment_Time(const QString& comment, std::int32_t utcOffsetMinutes) {
  const QString c = comment.toLower().trimmed();
  QString text;
  if (c.startsWith(QStringLiteral("crtd ")) && c.size() >= 11) {
    QString date = c.mid(10).trimmed().toUpper();
    Parse_Month_Date(date);
    text = date + u' ' + c.mid(5, 5);
  } else if (c.size() > 14 && c[2] == u'-' && c[6] == u'-') {
    QString date = c.left(9).toUpper();
    Parse_Month_Date(date);
    text = date + u' ' + c.mid(10);
  } else if (c.size() > 7 && c[2] == u'/' && c[5] == u'/') {
    text = c;
  } else {
    return 0;
  }
  const std::int32_t t = Read_Date_Text(text);
  if (t == 0) return 0;
  // The offset is what has to be added to local time, so -120 takes off 7200 seconds. The sum is
  // made in 64 bits, and a result that is not positive or does not fit 32 bits counts as no time.
  const std::int64_t utc = std::int64_t(t) + std::int64_t(utcOffsetMinutes) * 60;
  return utc > 0 && utc <= INT32_MAX ? std::int32_t(utc) : 0;
}

}  // namespace garmin

// ---------------------------------------------------------------------------------------------
// Transfers

#include "core/data.h"
#include "lang/messages.h"
#include "receivers/InterfaceGarmin.h"
#include "receivers/garmin_mass_storage.h"
#include "receivers/garmin_transfer.h"
#include "receivers/serial_link.h"
#include "core/variables.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>

namespace {

using garmin::Ui;

void Store_Waypoint(InterfaceGarmin& w, garmin::WaypointFields& f) {
  // Fixed-width fields come padded: blanks and zero bytes at the ends are not part of a name.
  auto clean = [](QString t) {
    // Zero bytes go first, wherever they stand, so that blanks in front of them are at the end
    // when trimmed.
    t.remove(QChar(0));
    return t.trimmed();
  };
  QString name = clean(f.name), comment = clean(f.comment);
  ++WaypointCount;
  // The arrays count from 1 and must have grown before the new index is written.
  if (WaypointCount > WaypointGrowBound) Grow_Data_Arrays();
  const size_t k = size_t(WaypointCount);
  double lat = garmin::Degrees(f.lat), lon = garmin::Degrees(f.lon);
  if (CurrentDatum != 217) qlrlib::ConvDatum(&lat, &lon, 217, CurrentDatum);
  if (w.LowercaseNames) {
    name = Proper_Case(name);
    comment = Proper_Case(comment);
  }
  WaypointLat[k] = lat;
  WaypointLon[k] = lon;
  WaypointName[k] = name;
  WaypointTextAngle[k] = 0;
  WaypointAltitude[k] = f.altitude;
  // An empty comment is filled with the name. The time below is still searched in the comment as
  // received.
  WaypointComment[k] = comment.isEmpty() ? name : comment;
  WaypointIcon[k] = f.icon;
  // Displays 0 to 2 select styles 1 to 3; larger values are limited first, so the style number
  // stays in that range.
  WaypointStyleIndex[k] = std::int16_t(std::clamp<int>(f.display, 0, 2) + 1);
  // D110 has a time field of its own; for the other layouts the comment is the only source.
  WaypointTime[k] = w.WaypointType == 10 ? f.time : garmin::Comment_Time(comment, UtcOffsetMinutes);
}

void Download(InterfaceGarmin& w) {
  SelectedPointCount = 0;
  std::uint8_t id = 0;
  QByteArray data;
  // The result is not tested here: a request that failed shows up as a missing count packet just
  // below.
  garmin::Send_Packet(w, w.PacketIds.Pid_Command_Data, garmin::Word(w.CommandIds.Cmnd_Transfer_Wpt));
  garmin::Receive_Packet(w, id, data);
  if (!w.UseUsb && LinkAbortRequested) return;
  if (id != w.PacketIds.Pid_Records || data.size() < 2) {
    LinkAbortRequested = -1;
    w.Report_Garmin_IO_Error(QStringLiteral("Waypoints : IO Error!"));
    return;
  }
  // Both bytes are read unsigned, low byte first: 2C 01 is 300.
  const std::int32_t count = std::uint8_t(data[0]) | (std::uint8_t(data[1]) << 8);
  if (count == 0) w.Label5[2]->setText(Ui(532));
  w.ProgressBar4->setMinimum(0);
  // Qt shows a busy indicator when minimum and maximum are both 0, so the maximum is at least 1.
  w.ProgressBar4->setMaximum(std::max(count, 1));
  for (std::int32_t i = 1; i <= count; ++i) {
    garmin::Receive_Packet(w, id, data);
    garmin::Log_Record(id, data);
    // Any other packet ends the download; waypoints stored so far are kept.
    if (id != w.PacketIds.Pid_Wpt_Data) {
      w.Label5[2]->setText(Ui(521));
      return;
    }
    w.ProgressBar4->setValue(i);
    if (!w.UseUsb || i % 25 == 0) {
      w.Label5[3]->setText(garmin::Progress_Line(12, i, count));
      if (w.UseUsb) w.Label5[3]->repaint();
    }
    // On USB the window gets to handle its events every 50 records, before the abort flag is
    // tested.
    if (w.UseUsb && i % 50 == 0) QApplication::processEvents();
    if (LinkAbortRequested) return;
    garmin::WaypointFields f;
    garmin::Decode_Garmin_Waypoint(data, w.WaypointType, WaypointCount, f, ProtocolLogOn != 0);
    Store_Waypoint(w, f);
  }
  // The closing packet is read whatever the count, so that the receiver is not left waiting.
  garmin::Receive_Packet(w, id, data);
  if (id == w.PacketIds.Pid_Xfer_Cmplt && count >= 1) {
    w.Label5[2]->setText(Ui(534));
    if (w.UseUsb) w.Label5[3]->setText(garmin::Progress_Line(12, count, count));
  }
  w.Show_Garmin_Send_Counts();
}

void Upload(InterfaceGarmin& w) {
  const bool selected = w.Check2->isChecked();
  const std::int32_t listed = selected ? SelectedWaypointCount : WaypointCount;
  // A waypoint without a position cannot be sent.
  std::vector<std::int32_t> send;
  for (std::int32_t i = 1; i <= listed; ++i) {
    const std::int32_t k = selected ? SelectedWaypoints[size_t(i)] : i;
    // Entries of the selection that point outside the list are left out before any array is read.
    if (k < 1 || k > WaypointCount) continue;
    if (WaypointLat[size_t(k)] == -9999 || WaypointLon[size_t(k)] == -9999) continue;
    send.push_back(k);
  }
  // The count travels in two bytes, so at most 65535 waypoints are sent. It is taken after the
  // filtering because it must match the number of records that follow.
  const std::int32_t count = std::int32_t(std::min<size_t>(send.size(), 65535));
  if (count == 0) {
    w.Label5[2]->setText(Ui(532));
    w.Show_Garmin_Send_Counts();
    return;
  }
  w.ProgressBar4->setMinimum(0);
  w.ProgressBar4->setMaximum(100);
  const QString failure = QStringLiteral("Waypoints : IO Error!");
  if (!garmin::Send_Upload_Packet(w, w.PacketIds.Pid_Records, garmin::Word(std::uint16_t(count)), failure)) return;
  for (std::int32_t i = 1; i <= count; ++i) {
    // The bar runs in percent here: record 30 of 120 sets it to 25.
    w.ProgressBar4->setValue(int(i * 100 / count));
    if (!w.UseUsb || i % 25 == 0) w.Label5[3]->setText(garmin::Progress_Line(12, i, count));
    if (LinkAbortRequested) return;
    // The list built above counts from 0, the waypoint arrays from 1.
    const size_t k = size_t(send[size_t(i - 1)]);
    garmin::WaypointToSend p{WaypointLat[k], WaypointLon[k], WaypointName[k], WaypointComment[k],
                             WaypointIcon[k], WaypointAltitude[k], WaypointStyleIndex[k], WaypointTime[k]};
    QByteArray record = garmin::Encode_Garmin_Waypoint(p, w.WaypointType, w.NameLength);
    // The encoder returns nothing for an unknown type. A single zero byte is sent instead, so the
    // number of records still agrees with the announced count.
    if (record.isEmpty()) record = QByteArray(1, 0);
    if (!garmin::Send_Upload_Packet(w, w.PacketIds.Pid_Wpt_Data, record, failure)) return;
  }
  if (!garmin::Send_Upload_Packet(w, w.PacketIds.Pid_Xfer_Cmplt, garmin::Word(w.CommandIds.Cmnd_Transfer_Wpt), failure))
    return;
  w.Label5[2]->setText(Ui(534));
  if (w.UseUsb) w.Label5[3]->setText(garmin::Progress_Line(12, count, count));
  w.Show_Garmin_Send_Counts();
}

}  // namespace

// Mass-storage units exchange no packets here, so they branch off before the packet transfer; the
// buffers are emptied in either case.
void Transfer_Garmin_Waypoints(InterfaceGarmin& w) {
  garmin::Clear_Link(w);
  if (garmin::Is_Mass_Storage(w)) {
    Run_Mass_Storage_Transfer(w, w.SendMode, 0);
    return;
  }
  if (w.SendMode) Upload(w);
  else Download(w);
}

// The controls are locked during the exchange, so each way out has to enable them again. An answer
// of the right kind with fewer than eight bytes shows nothing and reports no error.
void Request_Garmin_Time(InterfaceGarmin& w) {
  w.Enable_Garmin_Controls(false);
  garmin::Clear_Link(w);
  std::uint8_t id = 0;
  QByteArray data;
  garmin::Send_Packet(w, w.PacketIds.Pid_Command_Data, garmin::Word(w.CommandIds.Cmnd_Transfer_Time));
  garmin::Receive_Packet(w, id, data);
  if (!w.UseUsb && LinkAbortRequested) {
    w.Enable_Garmin_Controls(true);
    return;
  }
  if (id != w.PacketIds.Pid_Date_Time_Data) {
    LinkAbortRequested = -1;
    w.Report_Garmin_IO_Error(QStringLiteral("Utctime : IO Error!"));
  } else if (data.size() >= 8) {
    auto b = [&](int k) { return int(std::uint8_t(data[k])); };
    // Month comes before day; year and hour are two bytes each, low byte first, so D3 07 is the
    // year 2003.
    const int month = b(0), day = b(1), year = b(2) | (b(3) << 8), hour = std::int16_t(b(4) | (b(5) << 8));
    const int minute = b(6), second = b(7);
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QChar(u'0')); };
    const std::int32_t utc = Join_Date_Time(QString::number(day), QString::number(month), QString::number(year),
                                            two(hour) + u':' + two(minute) + u':' + two(second));
    // A result of 0 means that the date could not be used. The offset is subtracted to get local
    // time, the reverse of Comment_Time.
    if (utc != 0) {
      const QDateTime local = Seconds_To_DateTime(utc - std::int32_t(UtcOffsetMinutes) * 60);
      // The receiver's time is shown; the computer's clock is never set from outside data.
      w.Label5[3]->setText(QLocale::system().toString(local, QStringLiteral("dd/MMM/yyyy HH:mm:ss")));
    }
  }
  w.Enable_Garmin_Controls(true);
}
