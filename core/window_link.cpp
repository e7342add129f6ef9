/*
 * Shares one MainWindowLink through its Installed slot, so what Install_Main_Window_Link sets is
 * what the two readers look up.
 */
#include "core/window_link.h"

#include "platform/installed.h"

MainWindowLink* Install_Main_Window_Link(MainWindowLink* link) { return Installed<MainWindowLink>::Install(link); }

MainWindowLink* Installed_Main_Window_Link() { return Installed<MainWindowLink>::Get(); }

MainWindowLink& Main_Window() { return Installed<MainWindowLink>::Required("main window link is"); }
