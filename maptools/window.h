#pragma once
// What the map tools use of the main window besides its map area (render/map_view.h): the
// toolbar buttons and menu entries they press, read and switch, the pop-up menus, the focus and
// the track window they open. The main window implements it and the assembly installs it once;
// tests with the real window install that one. Without a window nothing is pressed, checked or
// tagged and a change goes nowhere; with nothing installed Map_Tools_Window() throws. The
// tools reach the map view and the editing window's waypoint window through their own
// interfaces, included here.

#include <QString>
#include <cstdint>

#include "core/main_window.h"
#include "editing/editing_window.h"
#include "render/map_view.h"

namespace maptools {

using render::Pointer;
using render::RedrawKind;

// The toolbars, by the numbers the main window gives them.
enum class ToolBar : int { Main = 1, Search = 2, Professional = 3, Drawing = 4 };

// A toolbar button: its bar and its position there from 1, separators counted.
struct ToolButton {
  ToolBar bar;
  int position;
};

// The buttons the tools press and read by name.
inline constexpr ToolButton kZoomButton{ToolBar::Main, 10};        // "delimita"
inline constexpr ToolButton kZoomToolsButton{ToolBar::Main, 13};   // "lupatotal"
inline constexpr ToolButton kShowCoordButton{ToolBar::Search, 26}; // "ShowCoord"
inline constexpr ToolButton kModifyMapButton{ToolBar::Professional, 25};
inline constexpr ToolButton kRotateMapButton{ToolBar::Professional, 26};
inline constexpr ToolButton kClipMapButton{ToolBar::Professional, 27};
inline constexpr ToolButton kSnapButton{ToolBar::Drawing, 2};
inline constexpr ToolButton kDragButton{ToolBar::Drawing, 7};
inline constexpr ToolButton kRoutesButton{ToolBar::Drawing, 11};
// The drawing toolbar's buttons by position: the tools from 7 to 21 are pressed one at a time.
constexpr ToolButton Drawing_Button(int position) { return {ToolBar::Drawing, position}; }

class MapToolsWindow {
 public:
  virtual ~MapToolsWindow() = default;
  virtual void Popup_At_Mouse(const char* menu) = 0;
  virtual void Focus_Main_Window() = 0;
  // The track window the tools open (the waypoint window is the editing window's).
  virtual void Open_Track(std::int32_t point) = 0;

  // A button that is not there reads as not pressed and takes no change.
  virtual bool Pressed(ToolButton button) = 0;
  virtual void Set_Pressed(ToolButton button, bool pressed) = 0;
  virtual int Button_Count(ToolBar bar) = 0;
  virtual QString Button_Key(ToolButton button) = 0;
  virtual int Button_Position(ToolBar bar, const QString& key) = 0;  // 0 when no button has it
  virtual int Toolbars_Height(bool withProfessional) = 0;           // pixels of the visible top bars
  // Menu entries by name (their check marks are the main window's Check_Menu); the menus'
  // tags by the menu's name.
  virtual bool Menu_Checked(const char* name) = 0;
  virtual void Show_Menu_Entry(const char* name, bool visible) = 0;
  virtual QString Menu_Tag(const char* menu) = 0;
  virtual void Set_Menu_Tag(const char* menu, const QString& tag) = 0;
  // A list of the search toolbar is open for typing.
  virtual bool Search_Combo_Visible() = 0;
};

// Gives the one installed before, so that a test can put it back.
MapToolsWindow* Install_Map_Tools_Window(MapToolsWindow* window);
MapToolsWindow* Installed_Map_Tools_Window();
MapToolsWindow& Map_Tools_Window();

}  // namespace maptools
