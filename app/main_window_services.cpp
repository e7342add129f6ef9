#include "app/main_window_services.h"

#include <string>

#include "core/data.h"
#include "core/extents.h"
#include "core/library.h"
#include "core/platform_routines.h"
#include "core/variables.h"
#include "editing/novatrack.h"
#include "editing/novoway.h"
#include "files/open_dispatch.h"
#include "files/save_dispatch.h"
#include "lang/texts.h"
#include "mainwindow/form_commands.h"
#include "maptools/tools.h"
#include "maptools/zoom.h"
#include "navigation/navigation.h"
#include "render/layers.h"
#include "settings/store.h"

QString ProgramServices::systemLanguageName() { return Get_System_Language_Name(); }
void ProgramServices::saveSettings() { Save_Settings(); }
void ProgramServices::deleteSettingsSections() { Reset_Settings_At_Exit(); }
QString ProgramServices::programFolder() {
  const QString dir = Program_Folder();
  return dir.isEmpty() || dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}
bool ProgramServices::removeFolder(const QString& folder) { return Remove_Folder(folder); }
void ProgramServices::fitViewToData() { Fit_View_To_Data(); }
void ProgramServices::loadSystemVars(std::int16_t index, std::int32_t value) {
  try {
    qlrlib::LoadSystemVars(index, value);
  } catch (const qlrlib::LibraryError&) {
    // Without the library there is nothing to tell; its absence is reported where it matters.
  }
}
void ProgramServices::openDataFile(const OpenRequest& request) { Open_Data_File(request, true); }
bool ProgramServices::saveDataFile(SaveMode mode) { return Save_Data_File(true, mode); }
bool ProgramServices::saveAutosave() {
  // The autosave file the user chose, else (a name the dialog would be needed for, or a
  // folder that cannot be written) the program folder's own.
  const QString own = programFolder() + QStringLiteral("autosave.qlr");
  const QString chosen = AutoSaveFile.trimmed();
  if (!chosen.isEmpty() && chosen != own && Save_Data_Copy(chosen)) return true;
  return Save_Data_Copy(own);
}

void ProgramServices::showDataCounts() { Mostra_Dados_StatusBar(); }

void ProgramServices::fillScaleList() { Fill_Scale_List(); }
void ProgramServices::abortDrawingTool() { Mouse_Caneta_AbortDraw(); }
void ProgramServices::stopNavigation() { Stop_Navigation(); }
void ProgramServices::runNavigationTick() { Run_Navigation_Tick(); }
void ProgramServices::wheelZoom(std::int16_t rotation) { Wheel_Turned(rotation); }
void ProgramServices::showWaypointDialog(const QString& caption) { Show_Waypoint_Dialog(caption); }
void ProgramServices::showTrackDialog(const QString& tag, const QString& caption) { Show_Track_Dialog(tag, caption); }
void ProgramServices::command(const QString& key) { Form_Commands().Run(key); }

MainWindowServices& Program_Services() {
  static ProgramServices services;
  return services;
}
