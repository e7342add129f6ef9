/*
 * Installing, looking up and requiring the map view all act on the one slot behind
 * Installed<MapView>.
 */
#include "render/map_view.h"

#include "platform/installed.h"

namespace render {

MapView* Install_Map_View(MapView* view) { return Installed<MapView>::Install(view); }

MapView* Installed_Map_View() { return Installed<MapView>::Get(); }

MapView& Map_View() { return Installed<MapView>::Required("map view is"); }

}  // namespace render
