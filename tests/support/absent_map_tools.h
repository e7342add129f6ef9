#pragma once
// The map tools' window services for a test that has no main window: every call answers as a
// window that is not there would. It stays installed while it lives and puts back what was
// installed before.

#include <QString>
#include <cstdint>

#include "maptools/window.h"
#include "installed_while_alive.h"

class AbsentMapTools final : public maptools::MapToolsWindow {
 public:
  void Popup_At_Mouse(const char*) override {}
  void Focus_Main_Window() override {}
  void Open_Track(std::int32_t) override {}

 private:
  InstalledWhileAlive<maptools::MapToolsWindow, maptools::Install_Map_Tools_Window> installed_{this};
};
