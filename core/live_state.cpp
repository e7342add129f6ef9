/*
 * Defines the live navigation state with its start values, resets parts of it and moves the
 * tracker readings in and out as one value. Live_Readings and Take_Live_Readings list the same
 * fourteen fields by hand; a field added to TrackerReadings has to go into both, or it is lost on
 * the way. The variables are plain globals without a lock, so threads that share them must
 * synchronise themselves.
 */
#include "core/live_state.h"

std::uint8_t LiveSource = 0;

// Code 6 is not zero and still gives false, so a test for a non-zero LiveSource asks something
// else.
bool Live_Source_Running() { return LiveSource >= 1 && LiveSource <= 5; }

std::int16_t LiveFixNew = 0;
double LiveFixLat = 0, LiveFixLon = 0;
float LiveAltitude = 0, LiveSpeed = 0, LiveAccuracy = 0;
std::int32_t LiveFixTime = 0;
QString LiveFixStatusText;

double LivePositionLat = 0, LivePositionLon = 0;
float LiveShownAltitude = 0, LiveShownSpeed = 0, LiveShownAccuracy = 0;
std::int32_t LiveShownTime = 0;

double PreviousLiveLat = 0, PreviousLiveLon = 0;
float LiveHeading = 0;
std::uint8_t TicksWithoutFix = 0, TicksWithoutData = 0;
std::uint8_t ShipHeading = 5;
std::int16_t SouthUpVotes = 0;
QString StreetName, StreetDetail;
std::int16_t StreetSearchBusy = 0;

// Full length from the start, so entries 1 to 105 can be written by index; size() says nothing
// about how many points are held.
std::vector<LiveTrailPoint> LiveTrailPoints(LiveTrailSlots);
std::int16_t LiveTrailCount = 0;
std::int32_t LiveTrailSinceCommit = 0;
std::int32_t LiveTrackNumber = 1;
std::int32_t LiveTrackPointsCommitted = 0;

std::array<SatelliteSlot, 33> SatelliteTable{};
std::uint8_t GsmSignalLevel = 0;
std::array<std::int16_t, 3> InputFlags{};
std::array<std::int16_t, 9> SensorFlags{};
std::array<std::int16_t, 5> RelayFlags{};
std::array<float, 3> AdcVolts{};
std::array<float, 4> AccelerometerAxes{};
std::int16_t EngineRpm = 0;
float BackupBatteryVolts = 0;
QString GsmOperatorText, GsmBandText;
std::int16_t LiveTrackerModel = 0, LiveTrackerFirmware = 0;
std::uint8_t ConsoleLampBits = 0;
std::int16_t AdcParametersChanged = 0;

std::int16_t SimulationMode = 0;
std::int16_t NavMoveMode = 0;
std::int16_t NavigationConsoleOpen = 0;
std::int16_t EarthFollowOn = 0;
std::int32_t EarthFollowTime = 0;
std::int16_t EarthWindowPlaced = 0;
std::int32_t AutoSaveLastTime = 0;
std::uint8_t LiveCommandPacketId = 0;
bool NavigationRunning = false;

std::int16_t PgrmeSeen = 0, BarometricAltitudeActive = 0;
std::array<SatelliteSlot, 33> SatelliteScratch{};
bool NmeaPositionSeen = false;

double SimulationCursor = 0, SimulationAngleStep = 0;

// Clears the GSM level too, which Reset_Tracker_Telemetry leaves alone, so a full reset of the
// telemetry needs both calls. SatelliteScratch is not touched.
void Reset_Satellite_Table() {
  SatelliteTable.fill(SatelliteSlot{});
  GsmSignalLevel = 0;
}

// LiveAccuracy, LiveFixStatusText and ConsoleLampBits keep their values here, although they travel
// in TrackerReadings.
void Reset_Tracker_Telemetry() {
  InputFlags.fill(0);
  SensorFlags.fill(0);
  RelayFlags.fill(0);
  AdcVolts.fill(0);
  AccelerometerAxes.fill(0);
  EngineRpm = 0;
  BackupBatteryVolts = 0;
  GsmOperatorText.clear();
  GsmBandText.clear();
}

// The result is a copy: later changes of the globals do not reach it.
TrackerReadings Live_Readings() {
  TrackerReadings r;
  r.LiveAccuracy = LiveAccuracy;
  r.LiveFixStatusText = LiveFixStatusText;
  r.SatelliteTable = SatelliteTable;
  r.GsmSignalLevel = GsmSignalLevel;
  r.InputFlags = InputFlags;
  r.SensorFlags = SensorFlags;
  r.RelayFlags = RelayFlags;
  r.AdcVolts = AdcVolts;
  r.AccelerometerAxes = AccelerometerAxes;
  r.EngineRpm = EngineRpm;
  r.BackupBatteryVolts = BackupBatteryVolts;
  r.GsmOperatorText = GsmOperatorText;
  r.GsmBandText = GsmBandText;
  r.ConsoleLampBits = ConsoleLampBits;
  return r;
}

// Overwrites all fourteen fields, so a default TrackerReadings clears them. Position, altitude,
// speed, time and LiveFixNew are not part of it and have to be set separately.
void Take_Live_Readings(const TrackerReadings& r) {
  LiveAccuracy = r.LiveAccuracy;
  LiveFixStatusText = r.LiveFixStatusText;
  SatelliteTable = r.SatelliteTable;
  GsmSignalLevel = r.GsmSignalLevel;
  InputFlags = r.InputFlags;
  SensorFlags = r.SensorFlags;
  RelayFlags = r.RelayFlags;
  AdcVolts = r.AdcVolts;
  AccelerometerAxes = r.AccelerometerAxes;
  EngineRpm = r.EngineRpm;
  BackupBatteryVolts = r.BackupBatteryVolts;
  GsmOperatorText = r.GsmOperatorText;
  GsmBandText = r.GsmBandText;
  ConsoleLampBits = r.ConsoleLampBits;
}
