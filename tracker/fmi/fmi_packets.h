#pragma once
// Fleet-management packets as they travel inside tracker message 161: a little-endian
// packet id, then the payload. Decoders for what the navigators send, builders for what
// the terminal sends, and the shared field encodings. No windows here: bytes in, values out.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <functional>

#include "core/dates.h"

namespace fmi {

// Packet ids.
enum : std::uint16_t {
  AckReceipt = 0x0020,
  OkText = 0x0022,
  YesNoText = 0x0023,
  ClientText = 0x0024,
  ClientTextReceipt = 0x0025,
  OpenText = 0x002A,
  OpenTextReceipt = 0x002B,
  TextStatus = 0x0041,
  QuickMessage = 0x0050,
  QuickMessageReceipt = 0x0051,
  Stop = 0x0101,
  SortStops = 0x0110,
  StopsSorted = 0x0111,
  EtaData = 0x0201,
  EtaReceipt = 0x0202,
  StopStatus = 0x0211,
  StopStatusReceipt = 0x0212,
  DeleteData = 0x0230,
  DriverStatusItem = 0x0800,
  DriverStatusItemReceipt = 0x0802,
  DriverIdRequest = 0x0810,
  DriverIdUpdate = 0x0811,
  DriverIdReceipt = 0x0812,
  DriverStatusRequest = 0x0820,
  DriverStatusUpdate = 0x0821,
  DriverStatusReceipt = 0x0822,
};

inline constexpr double kSemicirclesPerDegree = 11930464.7111111;  // 2^31 / 180

// n little-endian bytes as 2n upper-case hex digits, most significant byte first.
QString Hex_Id(QByteArrayView bytes);
// The 8-digit form of a 32-bit value (a negative time shows its two's complement).
QString Hex8(std::uint32_t value);
// The bytes of an 8-digit id text again (0 for a text that is no hex number).
std::uint32_t Hex8_Value(const QString& text);

// "dd/MMM/yyyy hh:mm:ss" of the local time, "00/00/00 00:00:00" for time 0.
QString Time_Text(GpsSeconds time, std::int32_t utcOffsetMinutes);
// "hh:mm:ss" of the local time, "00:00:00" for 0.
QString Clock_Text(GpsSeconds time, std::int32_t utcOffsetMinutes);

double Semicircles_To_Degrees(std::int32_t semicircles);
// Rounded down, as the navigators expect.
std::int32_t Degrees_To_Semicircles(double degrees);

// What the packet of an id carries, read only where the bytes are there.
struct Received {
  std::uint16_t id = 0;
  std::uint32_t value = 0;      // unique id, change id, stop id, entry id, estimate id
  std::uint32_t time = 0;       // the navigator's time, estimate arrival time
  std::uint32_t number = 0;     // acknowledgement value, status, result, distance, status id
  QString idText;               // the id field as hex digits
  QString text;                 // decoded text
  std::int32_t latitude = 0, longitude = 0;  // semicircles
};
// Minimum payload length of an id the terminal takes; -1 for ids it ignores.
int Fixed_Payload_Length(std::uint16_t id);
// False for data of fewer than 2 bytes, an id the terminal ignores, or a payload shorter
// than the id's fixed fields.
bool Decode_Packet(QByteArrayView data, Received& out);

// The data of message 162.
struct NavigatorInfo {
  std::int16_t productId = 0;
  std::int16_t version = 0;
  std::uint32_t unitId = 0;
  bool unicode = false;
  std::uint8_t protocols = 0, dataTypes = 0;
};
// False for data of fewer than 11 bytes (no navigator behind the tracker).
bool Decode_Navigator_Info(QByteArrayView data, NavigatorInfo& out);
QString Version_Text(std::int16_t hundredths);  // 250 -> "2.50", 50 -> ".50"
QString Protocols_Text(const NavigatorInfo& info);

// A whole tracker frame (message 161) with the packet; the check byte is left 0 for the
// sender to fill. Empty when the data would pass 251 bytes.
QByteArray Frame(std::uint16_t id, QByteArrayView payload = {});
// The encoded text with its terminating zero.
QByteArray Text_Bytes(const QString& text);
inline constexpr int kMaxData = 251;

// Receipts.
QByteArray Id_Receipt(std::uint16_t id, std::uint32_t value);      // 0x0025, 0x0202, 0x0212
QByteArray Driver_Receipt(std::uint16_t id, std::uint32_t change);  // 0x0812, 0x0822

// Builders of what the terminal sends. now is the clock's value; random a value in [0, 1).
struct Built {
  QByteArray frame;  // empty when the text does not fit one frame
  QString idText;
  GpsSeconds time = 0;
};
// kind 0 open (0x002A), 1 OK (0x0022), 2 yes/no (0x0023); the message type counts only for kind 0.
Built Text_Message(int kind, int messageType, const QString& text, GpsSeconds now, double random);
Built Quick_Message(const QString& text, GpsSeconds now);
Built Stop_Packet(double latitude, double longitude, const QString& text, GpsSeconds now);
Built Driver_Id(std::uint32_t number, const QString& text, GpsSeconds now);
Built Driver_Status_Item(std::uint32_t number, const QString& text);
QByteArray Data_Deletion(std::uint32_t kind);

}  // namespace fmi
