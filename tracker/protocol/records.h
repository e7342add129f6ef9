#pragma once
// The records inside tracker frames: position reports (19, 20, 41, 90) and their tails,
// log records (51, 99), points of interest (50), and the hexadecimal report of the
// voice-call trackers. Coordinates are 1/6,000,000 degree of WGS 84, times seconds from
// 2004-01-01 00:00 UTC. Every field is read only where the record really holds it: a record
// shorter than its fixed part is refused and its outputs stay as they were.

#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "core/live_state.h"  // SatelliteSlot, TrackerReadings

// Seconds from 1989-12-31 to 2004-01-01: a record time plus this is GpsSeconds.
inline constexpr std::int32_t kTrackerTimeOffset = 441849600;
// Degrees per unit of a record coordinate.
inline constexpr double kTrackerDegreesPerUnit = 1.6666666666666e-7;

inline constexpr int kPositionReportSize = 20;
inline constexpr int kLogRecordSize = 16;
inline constexpr int kLongLogRecordSize = 22;
inline constexpr int kPoiRecordSize = 16;

// A record time as GpsSeconds: negative means none and gives 0, as does a time past the
// last second GpsSeconds can hold.
std::int32_t Tracker_Time_To_Gps(std::int32_t value);

// Id 19, 20, 41, 90: A time, B altitude (m), C speed (raw: knots, for 90 tenths of km/h),
//   D status word (0 for 20, whose bytes 20-21 are its GSM level and dilution), E serial.
// Id 50: A symbol (216 when below 0 or above 273), B unchanged, C, D the fields at 10 and
//   12, E the field at 14 unsigned.
// Id 51: A time, B altitude, C event byte, D bit 6 of it (-1/0), E event value byte.
// Id 99: A time, B altitude, C event byte (21), D bit 6 of it (-1/0), E event value (12).
// False, with every output unchanged, for any other id or a record too short for its id.
bool Decode_Tracker_Record(std::uint8_t id, QByteArrayView data, double& latitude, double& longitude,
                           std::int32_t& a, float& b, std::int16_t& c, std::int16_t& d, std::int32_t& e);

// 30 hex digits: latitude, longitude (8 each), altitude (4), time (8), speed (2). A field
// stops at its first character that is not a hex digit; a missing field reads as 0.
void Decode_Hex_Report(const QString& text, double& latitude, double& longitude, std::int32_t& time,
                       float& altitude, float& speed);

// The tails of messages 20 and 41 (any other id does nothing). False, nothing changed,
// for a report under 20 bytes.
bool Decode_Report_Status_Bytes(std::uint8_t id, QByteArrayView data, TrackerReadings& live);
// The tail of message 90. False, nothing changed, for a report under 20 bytes.
bool Decode_GSM_Network_Info(QByteArrayView data, TrackerReadings& live);

// Bit 0: the ignition lamp (bit 1 of ConsoleLampBits). With bits 8 and 9 both set, bit 3
// switches the live track register (NavTrackMode) on, which marks the track list changed,
// or off, which empties the live profile of an open profile window.
void Apply_Report_Status_Bits(std::int16_t status, TrackerReadings& live);
