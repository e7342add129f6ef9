#pragma once
// What the map tools use of the main window: its toolbars, menus, pointer, status panels,
// the map surface and the two snap markers. window_link.cpp is the one file that reaches the
// window itself; without a window every call does nothing and every question answers "no".

#include <QString>
#include <cstdint>

class QWidget;
namespace render {
class Surface;
}

namespace maptools {

enum class Pointer { Arrow, Zoom, Drawing, Drag, PanHand, Cross, SizeAll, Hourglass, Keep };

// Toolbar buttons by bar (1 main, 2 search, 3 professional, 4 drawing tools) and position.
bool Bar_Value(int bar, int position);
void Set_Bar_Value(int bar, int position, bool pressed);
int Bar_Count(int bar);
QString Bar_Key(int bar, int position);
int Bar_Position(int bar, const QString& key);
bool Toolbar1_Enabled();
int Toolbars_Height(bool withProfessional);  // pixels of the visible top bars

// Menu entries.
void Check_Menu(const char* name, bool checked);
bool Menu_Checked(const char* name);
void Show_Menu_Entry(const char* name, bool visible);
QString Menu_Tag(const char* menu);
void Set_Menu_Tag(const char* menu, const QString& tag);
void Popup_At_Mouse(const char* menu);

void Set_Map_Pointer(Pointer pointer);
void Set_Panel_Text(int panel, const QString& text);
void Set_Panel_Picture(int panel, int resource);  // 0 clears

bool Search_Combo_Visible();
void Close_Search_Combos();  // AjusteStatus(-1)
void Focus_Main_Window();

// The map: clears it and runs a full redraw (0) or the quick replay (1); the surface the
// redraw paints (null before the first redraw); refresh lets the drawing reach the screen.
void Clear_And_Draw(std::uint8_t flag);
render::Surface* Surface();
void Refresh_Map();
int Map_Width();
int Map_Height();

// The map widget, parent of the snap markers and the tip box (null without a window).
QWidget* Map_Widget();

// The dialogs the tools open.
void Open_Waypoint(std::uint8_t mode);
void Open_Track(std::int32_t point);
void Pan(std::uint8_t direction);

}  // namespace maptools
