#pragma once
// What the main window uses of other subsystems: its calls down go through MainWindowServices,
// one method per routine. The assembly installs the program's implementation once; tests
// install one that scripts answers and records calls. Services() throws when nothing is
// installed.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "core/data.h"
#include "core/program_state.h"
#include "receivers/protocol_log.h"
#include "receivers/serial_link.h"
#include "core/dialog_slots.h"
#include "core/live_state.h"
#include "core/print_state.h"
#include "core/variables.h"
#include "files/open_dispatch.h"
#include "files/save_dispatch.h"

class MainWindowServices {
 public:
  virtual ~MainWindowServices() = default;
  // Localisation: the English name of the user's language.
  virtual QString systemLanguageName() = 0;
  // Settings store.
  virtual void saveSettings() = 0;
  virtual void deleteSettingsSections() = 0;                  // "Default" and "Startup"
  // Data core.
  virtual QString programFolder() = 0;                        // with its trailing separator
  virtual bool removeFolder(const QString& folder) = 0;
  virtual void fitViewToData() = 0;
  // Geodesy library.
  virtual void loadSystemVars(std::int16_t index, std::int32_t value) = 0;
  // File dispatch: open the files requested, or by the dialog; save returns true only when
  // the data were written.
  virtual void openDataFile(const OpenRequest& request) = 0;
  virtual bool saveDataFile(SaveMode mode) = 0;
  // The data into the autosave file without a dialog, the document left as it was.
  virtual bool saveAutosave() = 0;
  // Map rendering: the counts' panels.
  virtual void showDataCounts() = 0;                          // status panels 6 to 9
  virtual void fillScaleList() = 0;
  // Map tools and navigation.
  virtual void abortDrawingTool() = 0;
  virtual void stopNavigation() = 0;
  virtual void runNavigationTick() = 0;
  virtual void wheelZoom(std::int16_t rotation) = 0;          // the map tools' wheel handler
  // The waypoint and track dialogs, shown modally over the main window with this caption
  // (the track dialog also gets its point as the decimal text of its tag). Throw on failure.
  virtual void showWaypointDialog(const QString& caption) = 0;
  virtual void showTrackDialog(const QString& tag, const QString& caption) = 0;
  // Commands of the toolbars and menus not handled by the main window itself.
  virtual void command(const QString& key) = 0;
};

// Gives the one installed before, so that a test can put it back.
MainWindowServices* Install_Main_Window_Services(MainWindowServices* services);
MainWindowServices* Installed_Main_Window_Services();
MainWindowServices& Services();

// Command line of the process: recorded once at start together with the folder it was
// started in, so a relative path keeps its meaning whatever the current folder becomes.
void Set_Command_Line(const QStringList& arguments);
QString Command_Line();
QString Start_Folder();
