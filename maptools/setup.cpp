#include "maptools/setup.h"

#include "core/map_tools_state.h"
#include "editing/speeds_report.h"
#include "maptools/markers.h"

void Install_Map_Tools() { Reset_Map_Tools_State(); }

void Before_Map_Redraw() {
  maptools::Hide_Markers();
  // The redraw paints over the highlight: there is none to take off any more.
  if (SegmentUnder) {
    SegmentUnder = 0;
    if (HitSegment[0] != 999) HitSegment = {};
  }
  // Every redraw may follow a change of the data: track figures are measured afresh.
  Forget_Track_Measures();
}
