#pragma once
// The main window's side of the interfaces the subsystems below it call, for the assembly to
// install: the window itself, the services of a long operation, the status panels and the
// read-outs. The map tools' side is map_tools_link.h, the map area's map_view.h.

#include "core/long_operation.h"
#include "core/main_window.h"
#include "core/read_outs.h"
#include "core/status_panels.h"

MainWindow& Main_Window_Link();
LongOperation& Long_Operation_Link();
StatusPanels& Status_Panels_Link();
ReadOuts& Read_Outs_Link();
