#pragma once
// What the editing commands and dialogs need of the main window, as replaceable calls:
// the main window's own by default, recorders or scripted dialogs in tests.

#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

struct EditingHooks {
  std::function<void()> redraw;                          // clears the map and redraws it fully
  std::function<bool()> drawingInProgress;               // a redraw or a long operation runs
  std::function<void()> mostraMouse;                     // the pointer of the current map tool
  std::function<void(bool busy)> setBusyCursor;
  std::function<void(std::uint8_t caption)> openWaypointDialog;  // the waypoint dialog on the slots
  std::function<void(QWidget* owner)> showTrackProperties;       // the tracklog properties dialog
  std::function<QWidget*()> owner;                       // the window dialogs are shown over
  std::function<double()> dpiY;                          // vertical pixels per inch of the main window
  std::function<QString(int panel)> statusPanelText;     // main window's status-bar panel text
};

EditingHooks& Editing_Hooks();
void Reset_Editing_Hooks();
