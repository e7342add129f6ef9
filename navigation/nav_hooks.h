#pragma once
// What real-time navigation asks of the main window, the console and the other windows. Each
// hook may stay empty (the step it serves is then skipped); the navigation install fills them
// for the program, tests fill them to record and script.

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>

struct NavHooks {
  // Clock: the wall clock in UTC (fix times, local clock readings). Intervals use Link_Clock.
  std::function<QDateTime()> utcNow;
  // Main window.
  std::function<void()> fullRedraw;            // Cls and Draw(0)
  std::function<bool()> mapButtonDown;
  std::function<bool()> isMinimized;
  std::function<bool()> statusBarVisible;
  std::function<double()> statusBarHeightDegrees;  // the status bar in the map's vertical units
  std::function<void(bool running)> setTimer;      // Timer1 on or off
  std::function<void(int milliseconds)> setTimerInterval;
  std::function<void(bool visible)> setNavigationLayout;
  std::function<void(bool visible)> setShipVisible;
  std::function<void(double lat, double lon, int picture)> placeShip;  // picture NavShipType*16+heading
  std::function<void(double lat1, double lon1, double lat2, double lon2, std::int32_t colour)> drawTrailSegment;
  std::function<void()> zoomIn;                // the map tools' zoom-in step (redraws)
  std::function<void()> autoLoad;
  std::function<void(std::int16_t index, std::int32_t value)> loadSystemVars;
  std::function<void()> clearDrawingTool;      // rubber bands, hover and drag state, tool points
  std::function<void()> afterStop;             // refresh and full redraw, or arrange the windows
  // Files.
  std::function<bool()> saveDataFile;          // Save_Data_File of CurrentFileName, no refresh
  std::function<void(const QString& path, double lon, double lat, float altitude)> writeRealtimeKml;
  // Console and other windows.
  std::function<void()> showConsole;
  std::function<void()> closeConsole;
  std::function<void(const QString& caption)> setConsoleCaption;
  std::function<void(const QString& text)> setConsoleStatus;  // Label1(5)
  std::function<void(const QString& text)> setAccuracyCaption;  // Label2(4): "HDOP" or "EPE"
  std::function<void()> satelliteBars;
  std::function<void()> updateDashboard;
  std::function<void()> showRemoteConsole;
  std::function<void()> closeRemoteConsole;
  std::function<bool()> profileWindowOpen;
  std::function<void(double distance, float altitude, std::int32_t colour)> profileAppend;
  std::function<void()> profileClear;
  std::function<void()> closeProfile;
  std::function<bool()> trackerConsoleOpen;
  std::function<void()> deactivateServerFollowing;
  // Tracker links.
  std::function<void()> sendGetPosition;       // AT+GETPOS
  std::function<void(std::uint8_t data)> sendRealtimeAck;
  std::function<void()> sendDisconnect;
  // Garmin link.
  std::function<void(std::uint8_t packetId)> sendGarminStop;
  std::function<bool(std::uint8_t& id, QByteArray& data)> readUsbPacket;
  std::function<bool()> usbDeviceOpen;
  std::function<char()> fixTypeMarker;
  // Serial port of the main window.
  std::function<bool()> portOpen;
  std::function<void()> closePort;
  std::function<void()> reopenPort;            // close, then open again
  std::function<void(const QByteArray& bytes)> writePort;  // written and flushed
  std::function<void()> clearPortOutput;
  // Waits that hold the user interface, and waits that let events run.
  std::function<void(double seconds, bool events)> wait;
};

NavHooks& Nav_Hooks();

// Wall clock (UTC) through the hook; the system's when none is set.
QDateTime Nav_Utc_Now();
// The local clock as GpsSeconds: UTC now minus UtcOffsetMinutes.
std::int32_t Nav_Local_Clock_Seconds();
// Monotonic seconds for intervals.
double Nav_Steady_Seconds();
