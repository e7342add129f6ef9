#pragma once
// What the options dialog needs of the main window, the data and the windows it opens,
// as replaceable calls. The defaults do the documented minimum while a neighbour is not
// there yet; the main window puts its own in place, tests put recorders.

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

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

struct OptionsHooks {
  // Data in memory.
  std::function<std::int32_t()> waypointCount;
  std::function<std::int32_t()> pointCount;
  std::function<QString(std::int32_t)> waypointName;
  std::function<QString(std::int32_t)> waypointComment;
  std::function<double(std::int32_t)> waypointLat;
  std::function<double(std::int32_t)> waypointLon;
  // Converts every point and waypoint from one datum to the other, in place.
  std::function<void(std::int16_t from, std::int16_t to)> Convert_Data_Datum;
  std::function<void()> Clear_Undo;
  std::function<void()> setDataModified;

  // Coordinate texts in a given degree format ("dd.ddddd", "dd mm'", "dd mm'ss''").
  std::function<QString(double longitude, const QString& format)> formatLongitude;
  // nullopt when the text cannot be read in the format or lies beyond 180 degrees.
  std::function<std::optional<double>(const QString& text, const QString& format)> parseLongitude;

  // The main window.
  std::function<void(int panel)> clearStatusPanel;  // empties and hides the panel
  std::function<void(bool visible, bool pressed)> setTrueGridButton;
  std::function<void(bool pressed)> setTrueGridPressed;
  std::function<void(std::int32_t colour)> setMapBackColor;
  std::function<void(bool enabled)> setHoverTipTimer;
  // The renderer's track colour table (13 palette numbers).
  std::function<std::uint8_t*()> trackColourTable;

  // Windows opened from the General tab; each returns when its window closes.
  std::function<DefaultWaypointSlots(QWidget* owner, const DefaultWaypointSlots&)> openDefaultWaypoint;
  std::function<DefaultTrackSlots(QWidget* owner, const DefaultTrackSlots&)> openDefaultTrack;
  std::function<void(QWidget* owner)> openHoverTipSettings;
  std::function<void(QWidget* owner)> openModemSettings;
  std::function<void(QWidget* owner)> openNavigationSettings;
};

// The calls in force.
OptionsHooks& Options_Hooks();
// Puts every default back.
void Reset_Options_Hooks();
