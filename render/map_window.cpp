/*
 * Installing, looking up and requiring the map window all go through Installed<MapWindow>, and so
 * share one slot.
 */
#include "render/map_window.h"

#include "platform/installed.h"

namespace render {

MapWindow* Install_Map_Window(MapWindow* window) { return Installed<MapWindow>::Install(window); }

MapWindow* Installed_Map_Window() { return Installed<MapWindow>::Get(); }

MapWindow& Map_Window() { return Installed<MapWindow>::Required("map window is"); }

}  // namespace render
