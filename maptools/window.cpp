/*
 * Holds the one window the map tools talk to, passing install, optional lookup and required lookup
 * on to the Installed template.
 */
#include "maptools/window.h"

#include "platform/installed.h"

namespace maptools {

MapToolsWindow* Install_Map_Tools_Window(MapToolsWindow* window) { return Installed<MapToolsWindow>::Install(window); }

MapToolsWindow* Installed_Map_Tools_Window() { return Installed<MapToolsWindow>::Get(); }

MapToolsWindow& Map_Tools_Window() { return Installed<MapToolsWindow>::Required("map tools window is"); }

}  // namespace maptools
