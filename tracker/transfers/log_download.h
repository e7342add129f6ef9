#pragma once
// The data logger download: the unit's records (messages 51 or 99) become new tracks after
// the tracks in memory and before the routes, event and stop-point waypoints, and the
// console's event log of firmware texts.

#include <QByteArray>
#include <QDate>
#include <QMap>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "tracker/protocol/link.h"

// Two-point calibration of an analogue input: "reading A, value A, reading B, value B, unit".
struct AdcCalibration {
  double readingA = 0, valueA = 0, readingB = 0, valueB = 0;
  QString unit;
};
// Any text that is not five fields leaves the calibration at zeros and no unit.
AdcCalibration Parse_Adc_Calibration(const QString& text);
// The value on the line through both points at reading r; 0 when the points share a reading.
double Calibrated_Adc_Value(const AdcCalibration& c, double r);

struct LogBuildOptions {
  bool eventWaypoints = true;  // Check2(1)
  bool stopPoints = false;     // Check2(0)
  QString modelName, vehicleName;
  std::int32_t serialNumber = 0;
  std::uint8_t model = 0;
  std::array<AdcCalibration, 2> adc;
  std::int16_t datum = 217;
  bool imperial = false;
  std::int32_t utcOffsetMinutes = 0;
  // The drivers of the fleet store; false when there is no list.
  std::function<bool(QMap<std::int32_t, QString>& drivers)> readDrivers;
};

// Drivers: "Driver Key Disconnected!" for 0, the list's name, else "Driver Key" and the number
// after its sign position ("Driver Key 17", "Driver Key-3"), in the current language.
QString Get_Driver_Name(const QMap<std::int32_t, QString>& drivers, std::int32_t number);

// The stop duration of a stop point: "hh:mm:ss" up to a day, "dd  hh:mm:ss" above, 0 past
// 30 days.
QString Stop_Duration_Text(std::int64_t seconds);

// Builds the data from records of recordSize bytes each (16 for type 51, 22 for 99),
// processed from the last received back to the first; appends the firmware event texts to
// eventLog. Returns the number of points added.
std::int32_t Build_Log_Data(const QByteArray& records, std::uint8_t recordType, const LogBuildOptions& options,
                            QString& eventLog);

// What the console gives the download.
struct LogDownloadRequest {
  QString countText;      // Combo1
  bool lastRecords = true;  // Option1(0); else the date range
  QDate first, last;      // DTPicker1(0), DTPicker1(1); swapped in place when reversed
  bool eventWaypoints = true, stopPoints = false;
};

// While a live source runs the live trail is committed before and the live track numbered
// after the downloaded tracks; the drivers come from the fleet store, and the map shows the
// new tracks (RemoteConsoleLink).
void Download_Tracklogs(TrackerConsoleHost& console, LogDownloadRequest& request);
