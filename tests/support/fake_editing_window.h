#pragma once
// The editing commands' window services for a test without a main window: every call is
// counted or kept, the two dialogs do nothing unless the test plays them. It stays installed
// while it lives and puts back what was installed before.

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "editing/editing_window.h"
#include "installed_while_alive.h"

class FakeEditingWindow final : public EditingWindow {
 public:
  // What a test plays in place of the dialogs.
  std::function<void(std::uint8_t caption)> waypointDialog;
  QImage picture;            // what Map_Picture answers

  std::vector<std::uint8_t> waypointDialogs;
  int utmButtons = 0;

  void Open_Waypoint_Dialog(std::uint8_t caption) override {
    waypointDialogs.push_back(caption);
    if (waypointDialog) waypointDialog(caption);
  }
  void Show_Utm_Buttons() override { ++utmButtons; }
  QImage Map_Picture() override { return picture; }


 private:
  InstalledWhileAlive<EditingWindow, Install_Editing_Window> installed_{this};
};
