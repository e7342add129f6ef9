#pragma once
// Figures of one track or route point, its segment and its whole track, and the "Tracklog
// Speeds" report of the selected track.

#include <QDateTime>
#include <QString>
#include <cstdint>

struct TrackPointInfo {
  QString Name;
  std::int32_t Number = 0;
  std::int32_t IndexInTrack = 0;
  std::int32_t PointsInTrack = 0;
  std::int32_t FirstIndex = 0;
  std::int32_t LastIndex = 0;
  float TrackLength = 0;    // metres, with the altitude legs
  float SegmentLength = 0;  // metres
  float Bearing = 0;        // degrees from the previous point
  float MeanAltitude = 0;
  float SegmentSpeed = 0;   // metres per second
  float AverageSpeed = 0;
  std::int32_t Interval = 0;  // seconds; 0 above 30 days or with an untimed end
  std::int32_t Duration = 0;  // seconds between the earliest and the latest timed point
  QDateTime PointDate, FirstDate, LastDate;  // UTC; the no-time value for no time
};

// index 1..PointCount; anything else leaves the record as it was.
void Get_Point_Info(std::int32_t index, TrackPointInfo& info);
void Report_Track_Speeds();
void mnuspeed_Click();

// The length of segment p - 1..p with its altitude leg, metres.
double Segment_Length_3D(std::int32_t p);
// "hh:mm:ss", from one day on "dd  hh:mm:ss".
QString Duration_Text(std::int64_t seconds);
// A speed in metres per second in the unit of the settings, with the unit's text.
double Speed_In_Unit(double metresPerSecond, QString& unit);
// The no-time date (the origin of the seconds count).
QDateTime No_Time_Date();
// Track lengths and durations are kept between calls until the data may have changed.
void Forget_Track_Measures();
