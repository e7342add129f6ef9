#pragma once
// Joins the map tools to a new main window: their state reset and the redraw's hooks.

void Install_Map_Tools();
