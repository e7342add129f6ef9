#pragma once
// Garmin waypoint records: the sixteen layouts D100-D110 and D150-D155 both ways, the symbol
// table between Garmin codes and the program's icons, the D103 symbol set, the colour table,
// and the waypoint and clock transfers of the Garmin window.

#include <QByteArray>
#include <QString>
#include <cstdint>

class InterfaceGarmin;

namespace garmin {

// Degrees to semicircles: the largest integer not above degrees x 11930464.7111111, held to
// the signed 32-bit range; and back.
constexpr double kSemicirclesPerDegree = 11930464.7111111;
std::int32_t Semicircles(double degrees);
inline double Degrees(std::int32_t semicircles) { return double(semicircles) / kSemicirclesPerDegree; }

// The fields a record gives. Fields the layout does not carry keep what the caller put in.
struct WaypointFields {
  std::int32_t lat = 0, lon = 0;  // semicircles, WGS 84
  QString name, comment;
  std::int16_t icon = 48;         // the program's icon; on entry the symbol code to look up when
                                  // the layout carries none of its own
  float altitude = 0;             // metres, 0 none
  std::int16_t display = 0;       // 0 symbol and name, 1 symbol, 2 symbol and comment
  std::int32_t time = 0;          // GPS seconds, D110 only
};

// Decodes one record of waypointType (the data type number less 100). A record shorter
// than its layout gives the defaults for what is missing; nothing is read past its end.
// waypointCount names a waypoint without a name ("WP" and the count).
void Decode_Garmin_Waypoint(const QByteArray& record, std::int16_t waypointType, std::int32_t waypointCount,
                            WaypointFields& out, bool protocolLog = false);

// What a waypoint or route point sends.
struct WaypointToSend {
  double lat = 0, lon = 0;  // degrees of the current datum
  QString name, comment;
  std::int16_t icon = 48;
  float altitude = 0;
  std::int16_t styleIndex = 1;
  std::int32_t time = 0;
};
// The record of waypointType; empty for a type with no layout. The position is shifted to
// WGS 84 when the current datum is another.
QByteArray Encode_Garmin_Waypoint(const WaypointToSend& w, std::int16_t waypointType, std::uint8_t nameLength);

// Garmin symbol code of an icon (18 without a row) and icon of a code (48 without a row;
// the magnitude of the code while the protocol log is on).
std::int16_t Garmin_Symbol_Code(std::int16_t icon);
std::int16_t Garmin_Icon(std::int32_t code, bool protocolLog = false);
// The D103 symbol index of an icon (0 without one) and the code of an index.
std::uint8_t D103_Index(std::int16_t icon);
std::int32_t D103_Code(std::int32_t index);
// The number of rows of the symbol table (one per icon with a code).
int Symbol_Table_Rows();

// toColour: colour index to 0x00BBGGRR colour (999 outside 0..15); otherwise colour to
// index (255 for a colour in neither table).
std::int32_t Convert_Garmin_Colour(bool toColour, std::int32_t value);

// The time a comment of an old receiver carries ("crtd hh:mm dd-MMM-yy", "dd-MMM-yy hh:mm:ss"
// or a locale date), as UTC GPS seconds; 0 when it holds none.
std::int32_t Comment_Time(const QString& comment, std::int32_t utcOffsetMinutes);

}  // namespace garmin

// The transfers of the window: waypoints both ways and the receiver's clock shown.
void Transfer_Garmin_Waypoints(InterfaceGarmin& w);
void Request_Garmin_Time(InterfaceGarmin& w);
