#pragma once
// What the editing commands need of the main window beyond core/main_window.h, its services
// (core/long_operation.h, core/status_panels.h) and its map view (render/map_view.h): the
// dialogs the window opens for them, the picture of the map and a few of its controls. The main window implements it and the assembly installs
// it once; tests install a fake. Editing_Window() throws when nothing is installed.

#include <QImage>
#include <cstdint>

class QWidget;

class EditingWindow {
 public:
  virtual ~EditingWindow() = default;

  virtual void Open_Waypoint_Dialog(std::uint8_t caption) = 0;  // on the dialog slots
  virtual void Show_Utm_Buttons() = 0;      // the true-grid buttons of the main toolbar
  virtual QImage Map_Picture() = 0;         // the map as it is shown; null without a window
};

// Gives the one installed before, so that a test can put it back.
EditingWindow* Install_Editing_Window(EditingWindow* window);
EditingWindow* Installed_Editing_Window();
EditingWindow& Editing_Window();
