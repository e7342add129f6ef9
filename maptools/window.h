#pragma once
// What the map tools use of the main window besides its map area (render/map_view.h) and its
// chrome (core/chrome.h, with the toolbars and menus): the pop-up menus, the focus and the
// track window it opens. The main window implements it and the assembly installs it once; tests
// with the real window install that one. Without a window every call does nothing; with
// nothing installed Map_Tools_Window() throws. The free functions below are the tools' short
// names for it, for the chrome, for the editing window's waypoint window and for the map view.

#include <QString>
#include <cstdint>

#include "core/chrome.h"
#include "editing/editing_window.h"
#include "render/map_view.h"

namespace maptools {

using render::Pointer;
using render::RedrawKind;

class MapToolsWindow {
 public:
  virtual ~MapToolsWindow() = default;
  virtual void Popup_At_Mouse(const char* menu) = 0;
  virtual void Focus_Main_Window() = 0;
  // The track window the tools open (the waypoint window is the editing window's).
  virtual void Open_Track(std::int32_t point) = 0;
};

// Gives the one installed before, so that a test can put it back.
MapToolsWindow* Install_Map_Tools_Window(MapToolsWindow* window);
MapToolsWindow* Installed_Map_Tools_Window();
MapToolsWindow& Map_Tools_Window();

// The buttons of the drawing toolbar (bar 4) and of the professional toolbar (bar 3) that the
// tools press and read, by position.
inline constexpr int kDrawingBar = 4;
enum class DrawButton : int { Snap = 2, Drag = 7, Routes = 11 };
enum class ProfessionalButton : int { RotateMap = 26, ClipMap = 27 };

inline bool Bar_Value(int bar, int position) { return Main_Window().Bar_Value(bar, position); }
inline bool Bar_Value(DrawButton b) { return Bar_Value(kDrawingBar, int(b)); }
inline bool Bar_Value(ProfessionalButton b) { return Bar_Value(kProfessionalBar, int(b)); }
inline void Set_Bar_Value(int bar, int position, bool pressed) {
  Main_Window().Set_Bar_Value(bar, position, pressed);
}
inline void Set_Bar_Value(DrawButton b, bool pressed) { Set_Bar_Value(kDrawingBar, int(b), pressed); }
inline void Set_Bar_Value(ProfessionalButton b, bool pressed) { Set_Bar_Value(kProfessionalBar, int(b), pressed); }
inline int Bar_Count(int bar) { return Main_Window().Bar_Count(bar); }
inline QString Bar_Key(int bar, int position) { return Main_Window().Bar_Key(bar, position); }
inline int Bar_Position(int bar, const QString& key) { return Main_Window().Bar_Position(bar, key); }
inline bool Toolbar1_Enabled() { return Main_Window().Toolbar1_Enabled(); }
inline int Toolbars_Height(bool withProfessional) { return Main_Window().Toolbars_Height(withProfessional); }
inline void Check_Menu(const char* name, bool checked) { Main_Window().Check_Menu(name, checked); }
inline bool Menu_Checked(const char* name) { return Main_Window().Menu_Checked(name); }
inline void Show_Menu_Entry(const char* name, bool visible) { Main_Window().Show_Menu_Entry(name, visible); }
inline QString Menu_Tag(const char* menu) { return Main_Window().Menu_Tag(menu); }
inline void Set_Menu_Tag(const char* menu, const QString& tag) { Main_Window().Set_Menu_Tag(menu, tag); }
inline void Popup_At_Mouse(const char* menu) { Map_Tools_Window().Popup_At_Mouse(menu); }
inline void Set_Panel_Text(int panel, const QString& text) { Main_Window().Set_Panel_Text(panel, text); }
inline void Set_Panel_Picture(int panel, int resource) { Main_Window().Set_Panel_Picture(panel, resource); }
inline bool Search_Combo_Visible() { return Main_Window().Search_Combo_Visible(); }
inline void Close_Search_Combos() { Main_Window().Close_Search_Combos(); }
inline void Focus_Main_Window() { Map_Tools_Window().Focus_Main_Window(); }
inline void Open_Waypoint(std::uint8_t mode) { Editing_Window().Open_Waypoint_Dialog(mode); }
inline void Open_Track(std::int32_t point) { Map_Tools_Window().Open_Track(point); }

// The map view under the tools' short names.
inline render::Surface* Surface() { return render::Map_View().View_Surface(); }
inline void Refresh_Map() { render::Map_View().Refresh(); }
inline int Map_Width() { return render::Map_View().Size().width(); }
inline int Map_Height() { return render::Map_View().Size().height(); }
inline QWidget* Map_Widget() { return render::Map_View().Widget(); }
inline void Set_Map_Pointer(Pointer pointer) { render::Map_View().Set_Pointer(pointer); }

}  // namespace maptools
