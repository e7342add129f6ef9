/*
 * Lets the renderer take the rubber bands and the hover tip off the map through the tools' own
 * routines.
 */
#include <QString>

#include "maptools/setup.h"
#include "maptools/tip.h"

namespace {

class ToolOverlays final : public render::MapOverlays {
 public:
  void Hide_Rubber_Bands() override { Before_Map_Redraw(); }
  void Hide_Hover_Tip() override { Draw_Tip(0, 0, 0, QString(), 0); }
};

}  // namespace

render::MapOverlays& Map_Tool_Overlays() {
  static ToolOverlays overlays;
  return overlays;
}
