#pragma once
// Joins the map tools to a new main window, and what they do before each redraw.

#include "render/map_overlays.h"

void Install_Map_Tools();

// The rubber bands and the segment highlight go before a redraw paints over them.
void Before_Map_Redraw();
// That and the hover tip's hiding as the redraw's map overlays, for the assembly to install.
render::MapOverlays& Map_Tool_Overlays();
