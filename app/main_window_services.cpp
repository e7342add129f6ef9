#include "app/main_window_services.h"

#include <string>

#include "core/data.h"
#include "core/extents.h"
#include "core/platform_routines.h"
#include "core/variables.h"
#include "files/open_dispatch.h"
#include "files/save_dispatch.h"
#include "maptools/tools.h"
#include "render/layers.h"
#include "settings/store.h"

void ProgramServices::saveSettings() { Save_Settings(); }
void ProgramServices::deleteSettingsSections() { Reset_Settings_At_Exit(); }
bool ProgramServices::removeFolder(const QString& folder) { return Remove_Folder(folder); }
void ProgramServices::fitViewToData() { Fit_View_To_Data(); }
void ProgramServices::openDataFile(const OpenRequest& request) { Open_Data_File(request, true); }
bool ProgramServices::saveDataFile(SaveMode mode) { return Save_Data_File(true, mode); }
bool ProgramServices::saveAutosave() {
  // The autosave file the user chose, else (a name the dialog would be needed for, or a
  // folder that cannot be written) the program folder's own.
  const QString own = Program_Folder_Prefix() + QStringLiteral("autosave.qlr");
  const QString chosen = AutoSaveFile.trimmed();
  if (!chosen.isEmpty() && chosen != own && Save_Data_Copy(chosen)) return true;
  return Save_Data_Copy(own);
}

void ProgramServices::fillScaleList() { Fill_Scale_List(); }
void ProgramServices::abortDrawingTool() { Mouse_Caneta_AbortDraw(); }

MainWindowServices& Program_Services() {
  static ProgramServices services;
  return services;
}
