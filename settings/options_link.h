#pragma once
// What the options dialog needs of the program above it: the datum change's work on the
// data, the main window's panels, buttons and timer, and the windows opened from its
// General tab. The main window implements it and the assembly installs it once; tests
// install a fake. Options_Link() throws when nothing is installed.

#include <QString>

#include <cstdint>

class QWidget;

// The slots the default-waypoint window is opened with and hands back.
struct DefaultWaypointSlots {
  std::int32_t icon = 0;      // DialogValue2; 99999 back = cancelled
  QString rotation;           // DialogText: degrees as a decimal number text
  std::int16_t style = 0;     // DialogStyle; 9999 back = unchanged
};

// The slots of the track style window in its default-track mode.
struct DefaultTrackSlots {
  std::int32_t colour = -9999;  // DialogValue; -9999 = no colour chosen
  std::int32_t style = 9999;    // DialogValue2; 9999 back = cancelled, -9999 = unchanged
};

class OptionsLink {
 public:
  virtual ~OptionsLink() = default;

  // Every point and waypoint from one datum to the other, in place.
  virtual void Convert_Data_Datum(std::int16_t from, std::int16_t to) = 0;

  virtual void Set_True_Grid_Button(bool visible, bool pressed) = 0;
  virtual void Set_True_Grid_Pressed(bool pressed) = 0;
  virtual void Set_Hover_Tip_Timer(bool enabled) = 0;

  // Windows opened from the General tab; each returns when its window closes.
  virtual DefaultWaypointSlots Open_Default_Waypoint(QWidget* owner, const DefaultWaypointSlots& in) = 0;
  virtual DefaultTrackSlots Open_Default_Track(QWidget* owner, const DefaultTrackSlots& in) = 0;
  virtual void Open_Modem_Settings(QWidget* owner) = 0;
  virtual void Open_Navigation_Settings(QWidget* owner) = 0;
};

// Gives the one installed before, so that a test can put it back.
OptionsLink* Install_Options_Link(OptionsLink* link);
OptionsLink* Installed_Options_Link();
OptionsLink& Options_Link();
