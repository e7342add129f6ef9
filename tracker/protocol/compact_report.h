#pragma once
// The 16-byte position report of the first-generation trackers (message 18, and message 35
// of their log): packed degrees and minutes, a UTC date and time, the new-track and stop
// flags, then speed and altitude.

#include <QByteArrayView>
#include <cstdint>

inline constexpr int kCompactReportSize = 16;

// Latitude and longitude in degrees of WGS 84 (a coordinate whose minutes are 60 or more
// keeps its packed value), the time as local seconds from 1989-12-31 00:00 (UTC less
// UtcOffsetMinutes; 0 for an impossible date or time), and the two flags as -1/0. Every
// output is written; a report under 16 bytes is refused (False, all outputs 0).
bool Decode_Compact_Report(QByteArrayView report, double& latitude, double& longitude, std::int32_t& time,
                           std::int16_t& newTrack, std::int16_t& stop);
// Speed (knots) and altitude (metres) of a whole report; False for a shorter one.
bool Compact_Report_Speed_Altitude(QByteArrayView report, std::int32_t& speed, std::int32_t& altitude);
