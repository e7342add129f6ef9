#pragma once
// The map tools' window services for a test that has no main window: every call answers as a
// window that is not there would. It stays installed while it lives and puts back what was
// installed before.

#include <QString>
#include <cstdint>

#include "core/extents.h"
#include "maptools/window.h"
#include "installed_while_alive.h"

class AbsentMapTools final : public maptools::MapToolsWindow {
 public:
  bool Bar_Value(int, int) override { return false; }
  void Set_Bar_Value(int, int, bool) override {}
  int Bar_Count(int) override { return 0; }
  QString Bar_Key(int, int) override { return QString(); }
  int Bar_Position(int, const QString&) override { return 0; }
  bool Toolbar1_Enabled() override { return false; }
  int Toolbars_Height(bool) override { return 0; }
  void Check_Menu(const char*, bool) override {}
  bool Menu_Checked(const char*) override { return false; }
  void Show_Menu_Entry(const char*, bool) override {}
  QString Menu_Tag(const char*) override { return QString(); }
  void Set_Menu_Tag(const char*, const QString&) override {}
  void Popup_At_Mouse(const char*) override {}
  bool Search_Combo_Visible() override { return false; }
  void Close_Search_Combos() override {}
  void Focus_Main_Window() override {}
  void Open_Waypoint(std::uint8_t) override {}
  void Open_Track(std::int32_t) override {}
  // Fitting the view needs only the data.
  void Fit_View() override { Fit_View_To_Data(); }

 private:
  InstalledWhileAlive<maptools::MapToolsWindow, maptools::Install_Map_Tools_Window> installed_{this};
};
