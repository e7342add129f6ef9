#pragma once
// Joins the map tools to a new main window: the map's mouse, the redraw's hooks, the tip timer.

class MainForm;

void Install_Map_Tools(MainForm& form);
