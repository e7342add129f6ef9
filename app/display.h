#pragma once
// Whether the program can have a window at all, asked before the application object is made:
// Qt ends the program with an abort when its display platform cannot connect.

#include <functional>
#include <string>
#include <vector>

// True when every platform Qt would try (-platform, else QT_QPA_PLATFORM, else X11 or
// Wayland) is a display server that none is named for: no DISPLAY (or -display) for X11, no
// WAYLAND_DISPLAY nor the default socket for Wayland. Other platforms (offscreen, ...) need
// none. args are the arguments after the name; env gives a variable's value, empty when unset.
bool Display_Missing(const std::vector<std::string>& args, const std::function<std::string(const char*)>& env);

// From here until End_Display_Watch, Qt's fatal error (a display named but not reachable)
// ends the program with code 1 and a line that says so, instead of an abort.
void Watch_For_No_Display();
void End_Display_Watch();

// The line the program prints when it has no display.
inline constexpr const char* kNoDisplayMessage =
    "qlr: no display found: set DISPLAY or WAYLAND_DISPLAY to a running display server "
    "(or QT_QPA_PLATFORM=offscreen to run without one)\n";
