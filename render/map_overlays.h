#pragma once
// What the map tools above draw over the map between redraws, for the redraw to take away
// before it paints over it. The map tools implement it and the assembly installs it;
// Map_Overlays() throws when nothing is installed.

namespace render {

class MapOverlays {
 public:
  virtual ~MapOverlays() = default;
  virtual void Hide_Rubber_Bands() = 0;  // the tool's rubber bands and the segment highlight
  virtual void Hide_Hover_Tip() = 0;
};

// Gives the one installed before, so that a test can put it back.
MapOverlays* Install_Map_Overlays(MapOverlays* overlays);
MapOverlays* Installed_Map_Overlays();
MapOverlays& Map_Overlays();

}  // namespace render
