/*
 * Holds the main window's services in the Installed slot, from which Services takes a reference
 * and Installed_Main_Window_Services a pointer.
 */
#include "mainwindow/seams.h"

#include "platform/installed.h"

MainWindowServices* Install_Main_Window_Services(MainWindowServices* services) {
  return Installed<MainWindowServices>::Install(services);
}
MainWindowServices* Installed_Main_Window_Services() { return Installed<MainWindowServices>::Get(); }
MainWindowServices& Services() { return Installed<MainWindowServices>::Required("main window services are"); }
