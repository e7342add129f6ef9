#pragma once
// Brunton/Silva Multi-Navigator receivers. A text phase at 4800 baud identifies the unit and
// switches it into its binary mode; then every exchange is a packet
//   0x81, command, length n, command ^ n, n data bytes, XOR of the data (only when n > 0)
// carrying numbered memory records (little-endian numbers, positions in WGS 84).
// This is the link (polled byte reads on the link clock) and the record codecs; the
// transfers run in the Brunton dialog.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class SerialDevice;

namespace brunton {
constexpr std::uint8_t kStart = 0x81;
constexpr int kRequestCommand = 43, kStatusReply = 93, kReadCommand = 60, kWriteCommand = 62, kRecordReply = 61;
constexpr int kWriteTimeCommand = 92, kTimeRecordReply = 91, kTrackPointRecord = 94, kClockRecord = 36;
constexpr int kPressureRecord = 95, kAltitudeRecord = 96;
constexpr int kWaypointsSubcode = 34, kTracklogSubcode = 43, kLeaveSubcode = 44, kMemorySubcode = 45;
constexpr int kUnitCode = 12;
// Receiver time counts from 1992-01-01 00:00:00 UTC; the program's times from 1989-12-31.
constexpr std::int64_t kTimeBase = 63158400;
constexpr int kWaypointAddressOffset = 28;
}  // namespace brunton

// The dialog's link and model state; the codecs do nothing unless ModelFamily is 1.
struct BruntonModel {
  std::int16_t UnitCode = 0;
  float FirmwareVersion = 0;
  std::int16_t ModelFamily = 0;
  QString ModelName;
  int WaypointCapacity = 999;
  int RouteCapacity = 10;
  int RoutePointLimit = 16;
  int NameLength = 8;
  // The Multi-Navigator family after the binary-mode acknowledgement.
  void Set_Multi_Navigator(float version);
};

// What the link shows when nothing comes: the sentence reader's "No Data on / Serial Port!"
// and the packet reader's "No data on Serial Port!".
struct BruntonNotices {
  std::function<void()> noSentence;
  std::function<void()> noPacket;
};

// "$PSILSID*58^M^J" and LF (the ^M^J go as text).
QByteArray Brunton_Identification_Request();
// "$PSILNPP,<baud>*<check>" and LF; the check in upper-case hex without leading zero.
QByteArray Brunton_Npp_Request(const QString& baud);
// A whole packet as written.
QByteArray Brunton_Packet_Bytes(int command, const QByteArray& data);
// Commands the packet reader takes after the start byte.
bool Is_Brunton_Command(int byte);
// The firmware version after "BRUNTON" or "SILVA" (from the 9th character on) and a comma,
// up to the next comma; false when the maker or the version is missing.
bool Parse_Brunton_Identification(const QString& text, float& version);

// One byte within 0.1 s on the link clock; 0 when none, or at once when an abort is asked.
int Read_Brunton_Byte(SerialDevice& port);
// The body of the next sentence with a right checksum (without "$", "*" and the check), a
// line without "*" as it came, or empty after 5 s without a start or 10 s without the line end.
QString Read_Brunton_Sentence(SerialDevice& port, const BruntonNotices& notices);
// The next valid packet; command 0 and a single zero byte after 3 s without one or with a
// wrong check; command 0 and no data on an abort.
void Receive_Brunton_Packet(SerialDevice& port, const BruntonNotices& notices, int& command, QByteArray& data);
// Sends a packet and, for a request, waits for its answer (13 packets a try, 6 tries): the
// pair then holds the answer, or command 0 and a single zero byte. An abort returns the pair
// unchanged.
void Send_Brunton_Packet(SerialDevice& port, const BruntonNotices& notices, int& command, QByteArray& data);
// Text phase: identification request and replies until one names the maker (45 s).
bool Identify_Brunton_Version(SerialDevice& port, const BruntonNotices& notices, float& version);
// Text phase: the binary-mode request until "ACK" (45 s).
bool Request_Brunton_Npp(SerialDevice& port, const BruntonNotices& notices, const QString& baud);

// Records. Positions in WGS 84 degrees; times in the program's seconds (GpsSeconds).
struct BruntonWaypointRecord {
  double latitude = 0, longitude = 0;
  QString name;
};
// First form (needs more than 17 bytes): position and name; a missing name becomes "WP" and
// heldWaypoints. False when nothing was decoded.
bool Decode_Brunton_Waypoint(const BruntonModel& model, const QByteArray& data, int heldWaypoints,
                             BruntonWaypointRecord& out);
// Second form (needs 9 bytes): altitude in metres and time.
bool Decode_Brunton_Waypoint_Time(const BruntonModel& model, const QByteArray& data, float& altitude, double& time);

struct BruntonTrackPoint {
  double latitude = 0, longitude = 0;
  float altitude = 0, barometricAltitude = 0;
  double time = 0;
  bool newTrack = false, isEvent = false;
};
// A track point record of at least 15 bytes.
bool Decode_Brunton_Track_Point(const BruntonModel& model, const QByteArray& data, BruntonTrackPoint& out);

// First form: 17 bytes from a WGS 84 position, the name and the record address.
QByteArray Encode_Brunton_Waypoint(const BruntonModel& model, double latitude, double longitude, const QString& name,
                                   int address);
// Second form: 9 bytes from the altitude (metres), the time and the address; a time before
// 1992 (or none) is written as presentReceiverTime.
QByteArray Encode_Brunton_Waypoint_Time(const BruntonModel& model, double altitude, double time, int address,
                                        std::int64_t presentReceiverTime);
// Seconds since 1992-01-01 UTC of the computer's present time.
std::int64_t Brunton_Present_Time();
// The name as the receiver takes it: upper case, cut, trimmed, accents replaced, padded.
QString Brunton_Name_Out(const QString& name, int width);

// Record address of route r (1..10), point p (1-based; 0 the header).
std::int32_t Get_Brunton_Route_Address(int route, int point);

// Where a waypoint upload of m items goes when `used` slots are taken: the address before the
// first one; ask is set when the free slots do not suffice (the last slots are overwritten).
int Brunton_Waypoint_Upload_Base(int used, int m, int capacity, bool& ask);
// The first waypoint number of a route upload of u waypoints after `stored`; ask is set when
// they do not fit after the stored ones.
int Brunton_Route_Upload_Start(int stored, int u, int capacity, bool& ask);
// For each route point (positions in order), the index of its first occurrence with the
// same latitude and longitude.
std::vector<int> Brunton_First_Occurrences(const std::vector<std::pair<double, double>>& points);

// Clock record -> UTC seconds of the program (false when short); pressure (hPa) and
// altitude (half metres -> metres, rounded to even).
bool Decode_Brunton_Clock(const QByteArray& data, int& year, int& month, int& day, int& hour, int& minute,
                          int& second);
bool Decode_Brunton_Pressure(const QByteArray& data, float& hectopascals);
bool Decode_Brunton_Altitude(const QByteArray& data, double& metres);
