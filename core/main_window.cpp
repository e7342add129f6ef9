/*
 * Keeps the main window in Installed<MainWindow>; Installed_Main_Window merely asks for it,
 * Main_Window insists on one.
 */
#include "core/main_window.h"

#include "platform/installed.h"

MainWindow* Install_Main_Window(MainWindow* window) { return Installed<MainWindow>::Install(window); }

MainWindow* Installed_Main_Window() { return Installed<MainWindow>::Get(); }

MainWindow& Main_Window() { return Installed<MainWindow>::Required("main window is"); }
