#include "maptools/setup.h"

#include "core/map_tools_state.h"
#include "editing/speeds_report.h"
#include "maptools/markers.h"
#include "maptools/tip.h"
#include "maptools/tools.h"
#include "render/render_state.h"

void Install_Map_Tools() {
  Reset_Map_Tools_State();
  render::RenderHooks& h = render::Hooks();
  h.restoreMouse = MostraMouse;
  h.hideHoverTip = [] { Draw_Tip(0, 0, 0, QString(), 0); };
  h.hideRubberBands = [] {
    maptools::Hide_Markers();
    // The redraw paints over the highlight: there is none to take off any more.
    if (SegmentUnder) {
      SegmentUnder = 0;
      if (HitSegment[0] != 999) HitSegment = {};
    }
    // Every redraw may follow a change of the data: track figures are measured afresh.
    Forget_Track_Measures();
  };
}
