#pragma once
// Puts real-time navigation into the program: the main window's services and routines of
// navigation, the serial routines of the live sources, and the hooks onto the main window.
void Install_Navigation();

#include "core/windows.h"

// The NMEA window and the navigation settings, modeless ones raised when already open.
void Show_InterfaceNmea();
void Show_navigation(Show mode);
