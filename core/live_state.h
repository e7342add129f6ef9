#pragma once
// The live state of real-time navigation: the fix being decoded, which every position source
// writes, and the accepted fix, which the navigation tick copies from it and which the map,
// the live track and the console read. Coordinates are degrees of the current datum.

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

struct SatelliteSlot {
  std::uint8_t signal = 0;  // 0 none, 1 tracked without a figure, else the figure
  std::uint8_t used = 0;    // in the fix
};

// The live readings a tracker report fills; 16-bit flags hold -1 or 0, arrays are 1-based.
struct TrackerReadings {
  float LiveAccuracy = 0;
  QString LiveFixStatusText;
  std::array<SatelliteSlot, 33> SatelliteTable{};  // satellites 1..32
  std::uint8_t GsmSignalLevel = 0;
  std::array<std::int16_t, 3> InputFlags{};
  std::array<std::int16_t, 9> SensorFlags{};
  std::array<std::int16_t, 5> RelayFlags{};
  std::array<float, 3> AdcVolts{};
  std::array<float, 4> AccelerometerAxes{};
  std::int16_t EngineRpm = 0;
  float BackupBatteryVolts = 0;
  QString GsmOperatorText;
  QString GsmBandText;
  std::uint8_t ConsoleLampBits = 0;
};

// 0 none, 1 Garmin or simulation, 2 NMEA, 3 modem tracker, 4 tracker server, 5 tracker on
// the cable, 6 a receiver or tool dialog is open.
extern std::uint8_t LiveSource;
// The values of LiveSource.
enum class LiveSourceKind : std::uint8_t {
  None = 0,
  Garmin = 1,  // or the simulation
  Nmea = 2,
  ModemTracker = 3,
  ServerTrackers = 4,
  CableTracker = 5,
  ReceiverDialog = 6,
};
inline LiveSourceKind Live_Source() { return LiveSourceKind(LiveSource); }
// The trackers' sources (3 to 5).
inline bool Live_Source_Is_Tracker() {
  return Live_Source() >= LiveSourceKind::ModemTracker && Live_Source() <= LiveSourceKind::CableTracker;
}
// A position source runs (1 to 5); 6 feeds nothing.
bool Live_Source_Running();

// The fix being decoded.
extern std::int16_t LiveFixNew;
extern double LiveFixLat, LiveFixLon;
extern float LiveAltitude, LiveSpeed, LiveAccuracy;
extern std::int32_t LiveFixTime;  // local GpsSeconds (UTC minus UtcOffsetMinutes)
extern QString LiveFixStatusText;

// The accepted fix.
extern double LivePositionLat, LivePositionLon;
extern float LiveShownAltitude, LiveShownSpeed, LiveShownAccuracy;
extern std::int32_t LiveShownTime;  // 0: nothing accepted since the start

// Working state of the tick.
extern double PreviousLiveLat, PreviousLiveLon;
extern float LiveHeading;
extern std::uint8_t TicksWithoutFix, TicksWithoutData;
extern std::uint8_t ShipHeading;
extern std::int16_t SouthUpVotes;
extern QString StreetName, StreetDetail;
extern std::int16_t StreetSearchBusy;

// The live trail: entries 0..105, entry 0 unused.
struct LiveTrailPoint {
  double lat = 0;
  double lon = 0;
  std::int32_t time = 0;
  float altitude = 0;
};
constexpr int LiveTrailSlots = 106;
extern std::vector<LiveTrailPoint> LiveTrailPoints;
extern std::int16_t LiveTrailCount;
extern std::int32_t LiveTrailSinceCommit;
extern std::int32_t LiveTrackNumber;
// Points of the current live track number committed so far (the track-point limit).
extern std::int32_t LiveTrackPointsCommitted;

// Satellites 1..32: signal (0 none, 1 tracked without a figure, else SNR) and used (0/1).
extern std::array<SatelliteSlot, 33> SatelliteTable;  // slot 0 unused
extern std::uint8_t GsmSignalLevel;                   // 0..31, 99 none
// Tracker telemetry shown by the console.
extern std::array<std::int16_t, 3> InputFlags;
extern std::array<std::int16_t, 9> SensorFlags;
extern std::array<std::int16_t, 5> RelayFlags;
extern std::array<float, 3> AdcVolts;
extern std::array<float, 4> AccelerometerAxes;  // axes 1..3, in g
extern std::int16_t EngineRpm;
extern float BackupBatteryVolts;
extern QString GsmOperatorText, GsmBandText;
extern std::int16_t LiveTrackerModel, LiveTrackerFirmware;
extern std::uint8_t ConsoleLampBits;  // bit 0 barometric altitude, bit 1 ignition
// Set whenever an analogue input's calibration is stored; the console reads them again.
extern std::int16_t AdcParametersChanged;

// Navigation flags.
extern std::int16_t SimulationMode;         // the simulation runs (with LiveSource 1)
extern std::int16_t NavMoveMode;            // the map does not follow the position
extern std::int16_t NavigationConsoleOpen;  // the instrument console is loaded
extern std::int16_t EarthFollowOn;          // the live KML follow mode is on
extern std::int32_t EarthFollowTime;        // clock second of the last live KML write (display only)
extern std::int16_t EarthWindowPlaced;
extern std::int32_t AutoSaveLastTime;
extern std::uint8_t LiveCommandPacketId;
// The navigation timer's tag: false until the first-tick set-up ran.
extern bool NavigationRunning;

// NMEA parser state (cleared by the first-tick set-up).
extern std::int16_t PgrmeSeen, BarometricAltitudeActive;
extern std::array<SatelliteSlot, 33> SatelliteScratch;
// A position fix was decoded since navigation started (lines without one raise no fix before).
extern bool NmeaPositionSeen;

// Simulation.
extern double SimulationCursor, SimulationAngleStep;

void Reset_Satellite_Table();
void Reset_Tracker_Telemetry();
// The readings of a tracker report as the live state holds them, and back.
TrackerReadings Live_Readings();
void Take_Live_Readings(const TrackerReadings& r);
