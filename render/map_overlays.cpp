/*
 * Installing, looking up and requiring the overlays all go through Installed<MapOverlays>, so the
 * three functions act on one shared slot.
 */
#include "render/map_overlays.h"

#include "platform/installed.h"

namespace render {

MapOverlays* Install_Map_Overlays(MapOverlays* overlays) { return Installed<MapOverlays>::Install(overlays); }

MapOverlays* Installed_Map_Overlays() { return Installed<MapOverlays>::Get(); }

MapOverlays& Map_Overlays() { return Installed<MapOverlays>::Required("map overlays are"); }

}  // namespace render
