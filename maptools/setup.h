#pragma once
// Joins the map tools to a new main window, and what they do before each redraw.

void Install_Map_Tools();

// The rubber bands and the segment highlight go before a redraw paints over them.
void Before_Map_Redraw();
