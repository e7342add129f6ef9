#pragma once
// The main window's side of maptools/window.h, for the assembly to install.

#include "maptools/window.h"

maptools::MapToolsWindow& Main_Form_Map_Tools();
