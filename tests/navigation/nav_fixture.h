/*
 * Puts the program's global live state back to known values before each test, so that no fix,
 * track or setting of one test leaks into the next. SetUp installs the fixture's clock and hooks
 * and then clears the globals; TearDown takes the clock out again. A derived fixture calls both
 * and may install its own clock after SetUp.
 */
#pragma once
// The live state at rest, the texts loaded, a fixed wall clock and a clock for intervals
// that moves only when the test says; the navigation link records what navigation asks of the
// windows.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QTimeZone>
#include <QStringList>

#include "core/data.h"
#include "core/library.h"
#include <cstdlib>
#include "core/live_state.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "lang/texts.h"
#include "navigation/navigation.h"
#include "receivers/link_clock.h"
#include "receivers/serial_link.h"
#include "render/render_state.h"
#include "support/absent_map.h"
#include "support/absent_window.h"
#include "support/scripted_navigation.h"

class StepClock : public LinkClock {
 public:
  double now = 5000.0;
  double Now() override { return now; }
  // Turns leave the time as it is, so a wait measured on this clock never reaches its timeout.
  void Pending_Events() override {}
};

class NavTest : public ::testing::Test {
 protected:
  AbsentWindow window;
  AbsentMap map;
  ScriptedNavigation nav;
  StepClock clock;
  QStringList calls;
  // Sentences without a date take this one: GPGGA at 123519 gives 23 March 2024, 12:35:19 UTC.
  QDateTime utc = QDateTime(QDate(2024, 3, 23), QTime(12, 0, 0), QTimeZone::utc());

  // Must stay repeatable: the receiver log test calls it again before each log.
  void SetUp() override {
    if (UIText.size() < 1100) Load_English_Texts();
    setenv("QLR_LIBRARY_DIR", QLR_BIN_DIR, 1);
    qlrlib::LoadSystemVars(0, 217);
    qlrlib::LoadSystemVars(10, 0);
    SemiMajorAxis = 6378137.0;
    InverseFlattening = 298.257223563;
    CurrentGrid = 0;
    CoordinateFormat = QStringLiteral("dd.ddddd");
    Set_Link_Clock(&clock);
    nav.utcNow = [this] { return utc; };
    map.redrawn = [this] { calls << QStringLiteral("redraw"); };
    nav.setConsoleStatus = [this](const QString& t) { calls << QStringLiteral("status ") + t; };
    Reset_Data_Arrays();
    PointCount = WaypointCount = TrackCount = 0;
    TrackCount = 0;
    LiveSource = 0;
    LiveFixNew = 0;
    LiveFixLat = LiveFixLon = 0;
    LiveAltitude = LiveSpeed = LiveAccuracy = 0;
    LiveFixTime = 0;
    LiveFixStatusText.clear();
    LivePositionLat = LivePositionLon = PreviousLiveLat = PreviousLiveLon = 0;
    LiveShownTime = 0;
    LiveTrailPoints.assign(LiveTrailSlots, LiveTrailPoint{});
    LiveTrailCount = 0;
    TicksWithoutData = TicksWithoutFix = 0;
    SouthUpVotes = 0;
    LiveTrailSinceCommit = 0;
    LiveTrackNumber = 1;
    LiveTrackPointsCommitted = 0;
    SatelliteTable.fill({});
    // A finished GSV cycle copies the scratch to the table, so old entries here would reappear
    // there.
    SatelliteScratch.fill({});
    PgrmeSeen = BarometricAltitudeActive = 0;
    NmeaPositionSeen = false;
    // While closed, GGA's HDOP replaces the accuracy that PGRME gave.
    NavigationConsoleOpen = 0;
    SimulationMode = 0;
    NavMoveMode = 0;
    EarthFollowOn = 0;
    NavigationRunning = false;
    SelectedPointCount = 0;
    SelectedWaypointCount = 0;
    // A test that sets 180 gets fix times 180 * 60 seconds earlier.
    UtcOffsetMinutes = 0;
    CurrentDatum = 217;
    // At 0 PGRMZ leaves the altitude alone; at -1 its 48 feet become 14.6304 m.
    NavBarometric = 0;
    NavTrackMode = 3;
    NavInterval = 0;
    NavTrackPointLimit = 5000;
    NavHeadingMode = 0;
    NavAddressDistance = 0;
    AutoSaveInterval = 0;
    ViewRotated = 0;
    DrawingInProgress = 0;
    LinkAbortRequested = 0;
    Main_Link().SerialReplyReady = false;
    ViewLatMin = -1, ViewLatMax = 1, ViewLonMin = -1, ViewLonMax = 1;
    Reset_Navigation_Clocks();
  }
  void TearDown() override {
    // The clock is a member and dies with the fixture, so the link must not keep its address.
    Set_Link_Clock(nullptr);
  }
};

// Seconds of a UTC date-time as the live state holds them (offset 0).
inline std::int32_t Gps(const QDateTime& t) { return std::int32_t(t.toSecsSinceEpoch() - 631065600); }
