#pragma once
// What real-time navigation needs of the windows, the ports and the other subsystems that
// is its own (the window's general services are core/chrome.h). The assembly installs
// the program's implementation once; tests install a fake. Navigation_Link() throws when
// nothing is installed, so a missing implementation shows at once.

#include <QByteArray>
#include <QDateTime>
#include <QRect>
#include <QString>
#include <cstdint>

class NavigationLink {
 public:
  virtual ~NavigationLink() = default;

  // The wall clock in UTC (fix times, local clock readings); intervals use Link_Clock.
  virtual QDateTime Utc_Now() = 0;

  // The main window around its map.
  virtual bool Status_Bar_Visible() = 0;
  virtual double Status_Bar_Height_Degrees() = 0;  // the status bar in the map's vertical units
  virtual void Set_Timer(bool running) = 0;        // the navigation tick
  virtual void Set_Timer_Interval(int milliseconds) = 0;
  virtual void Set_Navigation_Layout(bool visible) = 0;
  virtual void Zoom_In() = 0;                      // the map tools' zoom-in step (redraws)
  virtual void Zoom_Out() = 0;
  virtual void Auto_Load() = 0;
  virtual void Clear_Drawing_Tool() = 0;           // rubber bands, hover and drag state, tool points
  virtual void After_Stop() = 0;                   // refresh and full redraw, or arrange the windows
  virtual void Mark_Waypoint() = 0;                // a waypoint at the live position
  virtual QRect Screen() = 0;                      // the geometry of the screen showing the main window
  virtual void Place_Main_Window(const QRect& place) = 0;

  // The console and the other windows.
  virtual void Show_Console() = 0;
  virtual void Set_Console_Caption(const QString& caption) = 0;
  virtual void Set_Console_Status(const QString& text) = 0;
  virtual void Set_Accuracy_Caption(const QString& text) = 0;  // "HDOP" or "EPE"
  virtual void Show_Remote_Console() = 0;
  virtual void Close_Remote_Console() = 0;
  // Shows a window beside the console (remote tracker console or profile); its height.
  virtual int Show_Remote_Console_At(const QRect& place) = 0;
  virtual int Show_Profile_At(const QRect& place) = 0;
  virtual void Centre_Profile() = 0;
  virtual void Profile_Append(double distance, float altitude, std::int32_t colour) = 0;
  virtual void Profile_Clear() = 0;
  virtual void Gprs_Console() = 0;
  virtual void Earth_View() = 0;
  virtual void Open_Internet_Map(double lat, double lon) = 0;
  virtual bool Tracker_Console_Open() = 0;
  virtual void Deactivate_Server_Following() = 0;

  // Tracker links.
  virtual void Send_Get_Position() = 0;            // AT+GETPOS
  virtual void Send_Realtime_Ack(std::uint8_t data) = 0;
  virtual void Send_Disconnect() = 0;

  // The receiver's link, USB or serial.
  virtual void Send_Garmin_Stop(std::uint8_t packetId) = 0;

  // The main window's serial port.
  virtual bool Port_Open() = 0;
  virtual void Close_Port() = 0;
  virtual void Reopen_Port() = 0;                  // closed, then opened again
  virtual void Write_Port(const QByteArray& bytes) = 0;  // written and flushed
  virtual void Clear_Port_Output() = 0;

  // A wait that holds the user interface, or lets events run.
  virtual void Wait(double seconds, bool events) = 0;
};

// Gives the one installed before, so that a test can put it back.
NavigationLink* Install_Navigation_Link(NavigationLink* link);
NavigationLink* Installed_Navigation_Link();
NavigationLink& Navigation_Link();

// The local clock as GpsSeconds: UTC now minus UtcOffsetMinutes.
std::int32_t Nav_Local_Clock_Seconds();
// Monotonic seconds for intervals.
double Nav_Steady_Seconds();
