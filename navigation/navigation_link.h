#pragma once
// What real-time navigation asks of others, one interface per audience. The window (and its
// serial port), the map, the tracker and the profile sit above navigation: the assembly
// installs their implementations and each getter throws when nothing is installed. The clock
// and the console have the program's own here, beside navigation, and only tests replace them
// (platform/installed.h says the rule). Calls to the layers below go to them directly.

#include <QByteArray>
#include <QDateTime>
#include <QRect>
#include <QString>
#include <cstdint>

// The main window around its map.
class NavigationWindow {
 public:
  virtual ~NavigationWindow() = default;
  virtual bool Status_Bar_Visible() = 0;
  virtual double Status_Bar_Height_Degrees() = 0;  // the status bar in the map's vertical units
  virtual void Set_Timer(bool running) = 0;        // the navigation tick
  virtual void Set_Timer_Interval(int milliseconds) = 0;
  virtual void Set_Navigation_Layout(bool visible) = 0;
  virtual void After_Stop() = 0;                   // refresh and full redraw, or arrange the windows
  virtual QRect Screen() = 0;                      // the geometry of the screen showing the main window
  virtual void Place_Main_Window(const QRect& place) = 0;
  // The window's command that the console's Earth button runs.
  virtual void Earth_View() = 0;
};

// The map's tools and images, and the live position drawn over the map.
class NavigationMap {
 public:
  virtual ~NavigationMap() = default;
  virtual void Zoom_In() = 0;             // the map tools' zoom-in step (redraws)
  virtual void Zoom_Out() = 0;
  virtual void Auto_Load() = 0;           // the catalog image under the position
  virtual void Clear_Drawing_Tool() = 0;  // rubber bands, hover and drag state, tool points
  virtual void Mark_Waypoint() = 0;       // a waypoint at the live position
  virtual void Open_Internet_Map(double lat, double lon) = 0;
  // The live marker (picture NavShipType*16+heading) and the live trail. A redraw hides the
  // marker; the next navigation tick places and shows it again.
  virtual void Set_Live_Marker_Visible(bool visible) = 0;
  virtual void Place_Live_Marker(double lat, double lon, int picture) = 0;
  virtual void Draw_Trail_Segment(double lat1, double lon1, double lat2, double lon2, std::int32_t colour) = 0;
};

// The tracker: its consoles, its server and its links.
class NavigationTracker {
 public:
  virtual ~NavigationTracker() = default;
  virtual void Show_Remote_Console() = 0;
  virtual void Close_Remote_Console() = 0;
  // Shows the remote tracker console beside the navigation console; its height.
  virtual int Show_Remote_Console_At(const QRect& place) = 0;
  virtual bool Tracker_Console_Open() = 0;
  virtual void Deactivate_Server_Following() = 0;
  virtual void Send_Get_Position() = 0;  // AT+GETPOS
  virtual void Send_Realtime_Ack(std::uint8_t data) = 0;
  virtual void Send_Disconnect() = 0;
};

// The altitude profile's points.
class NavigationProfile {
 public:
  virtual ~NavigationProfile() = default;
  virtual void Append(double distance, float altitude, std::int32_t colour) = 0;
  virtual void Clear() = 0;
};

// The wall clock and the waits of the stop sequences; the program's own is the system's.
class NavigationClock {
 public:
  virtual ~NavigationClock() = default;
  // The wall clock in UTC (fix times, local clock readings); intervals use Link_Clock.
  virtual QDateTime Utc_Now() = 0;
  // A wait that holds the user interface, or lets events run.
  virtual void Wait(double seconds, bool events) = 0;
};

// The main window's serial port.
class NavigationPort {
 public:
  virtual ~NavigationPort() = default;
  virtual bool Port_Open() = 0;
  virtual void Close_Port() = 0;
  virtual void Reopen_Port() = 0;                        // closed, then opened again
  virtual void Write_Port(const QByteArray& bytes) = 0;  // written and flushed
  virtual void Clear_Port_Output() = 0;
};

// The navigation console's texts, and the console itself; the program's own is the console
// window (painel.cpp, Program_Navigation_Console).
class NavigationConsole {
 public:
  virtual ~NavigationConsole() = default;
  virtual void Show_Console() = 0;
  virtual void Set_Console_Caption(const QString& caption) = 0;
  virtual void Set_Console_Status(const QString& text) = 0;
  virtual void Set_Accuracy_Caption(const QString& text) = 0;  // "HDOP" or "EPE"
};

// Each gives back the one installed before, so that a test can put it back.
NavigationWindow* Install_Navigation_Window(NavigationWindow* window);
NavigationWindow& Navigation_Window();
NavigationMap* Install_Navigation_Map(NavigationMap* map);
NavigationMap& Navigation_Map();
NavigationTracker* Install_Navigation_Tracker(NavigationTracker* tracker);
NavigationTracker& Navigation_Tracker();
NavigationProfile* Install_Navigation_Profile(NavigationProfile* profile);
NavigationProfile& Navigation_Profile();
NavigationClock* Install_Navigation_Clock(NavigationClock* clock);
NavigationClock& Navigation_Clock();
NavigationPort* Install_Navigation_Port(NavigationPort* port);
NavigationPort& Navigation_Port();
NavigationConsole* Install_Navigation_Console(NavigationConsole* console);
NavigationConsole& Navigation_Console();
NavigationConsole& Program_Navigation_Console();

// The local clock as GpsSeconds: UTC now minus UtcOffsetMinutes.
std::int32_t Nav_Local_Clock_Seconds();
// Monotonic seconds for intervals.
double Nav_Steady_Seconds();
