/*
 * Passes open and save requests to the file dispatch routines, each with a fixed true, through one
 * object made on first use.
 */
#include "app/main_window_services.h"

#include "core/data.h"
#include "core/variables.h"
#include "files/open_dispatch.h"
#include "files/save_dispatch.h"

void ProgramServices::openDataFile(const OpenRequest& request) { Open_Data_File(request, true); }
bool ProgramServices::saveDataFile(SaveMode mode) { return Save_Data_File(true, mode); }


MainWindowServices& Program_Services() {
  static ProgramServices services;
  return services;
}
