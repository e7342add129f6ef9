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
  bool Pressed(maptools::ToolButton) override { return false; }
  void Set_Pressed(maptools::ToolButton, bool) override {}
  int Button_Count(maptools::ToolBar) override { return 0; }
  QString Button_Key(maptools::ToolButton) override { return QString(); }
  int Button_Position(maptools::ToolBar, const QString&) override { return 0; }
  int Toolbars_Height(bool) override { return 0; }
  bool Menu_Checked(const char*) override { return false; }
  void Show_Menu_Entry(const char*, bool) override {}
  QString Menu_Tag(const char*) override { return QString(); }
  void Set_Menu_Tag(const char*, const QString&) override {}
  bool Search_Combo_Visible() override { return false; }

 private:
  InstalledWhileAlive<maptools::MapToolsWindow, maptools::Install_Map_Tools_Window> installed_{this};
};
