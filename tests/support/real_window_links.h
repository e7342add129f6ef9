#pragma once
// The real main window's side of the interfaces below it (the window, its long-operation
// services, status panels and read-outs), installed while it lives, what was there before put
// back at the end.

#include "mainwindow/main_window_link.h"
#include "installed_while_alive.h"

class RealWindowLinks {
 private:
  InstalledWhileAlive<MainWindow, Install_Main_Window> window_{&Main_Window_Link()};
  InstalledWhileAlive<LongOperation, Install_Long_Operation> operation_{&Long_Operation_Link()};
  InstalledWhileAlive<StatusPanels, Install_Status_Panels> panels_{&Status_Panels_Link()};
  InstalledWhileAlive<ReadOuts, Install_Read_Outs> readOuts_{&Read_Outs_Link()};
};
