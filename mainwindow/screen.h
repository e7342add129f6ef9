#pragma once
// The main window's own screen routines: the waypoint and track dialogs it opens over
// itself and the switch of its bars and menus. The subsystems below reach the window through
// core/main_window.h and the interfaces beside it.

#include <cstdint>

// Opens the waypoint dialog with the caption of the task (mode 0 new, 1 change, 2 select by
// symbol, 3 edit, 4 edit route point, 5 default waypoint; any other mode keeps its caption).
void Open_Waypoint_Dialog(uint8_t mode);
// Opens the track dialog on the track or route of the point.
void Open_Track_Dialog(int32_t point);

// Switches the four toolbars and the top-level menus on or off (long operations, tool windows).
void Enable_Main_Window(bool enabled);
