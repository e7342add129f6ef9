#pragma once
// What the main window uses of other subsystems. Calls into other subsystems go through
// MainWindowServices: each holds the real routine from the start (Reset_Services puts them
// all back); tests replace them to script answers and record calls.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

#include "core/data.h"
#include "core/program_state.h"
#include "receivers/protocol_log.h"
#include "receivers/serial_link.h"
#include "core/dialog_slots.h"
#include "core/live_state.h"
#include "core/print_state.h"
#include "core/variables.h"

struct MainWindowServices {
  // Localisation: the English name of the user's language.
  std::function<QString()> systemLanguageName;
  // Settings store.
  std::function<void()> saveSettings;
  std::function<void()> deleteSettingsSections;                  // "Default" and "Startup"
  // Data core.
  std::function<QString()> programFolder;                         // with its trailing separator
  std::function<QString()> createTempFolder;                      // without one
  std::function<bool(const QString& folder)> removeFolder;
  std::function<void()> fitViewToData;
  // Geodesy library.
  std::function<void(int16_t index, int32_t value)> loadSystemVars;
  // File dispatch: open by CurrentFileName ("&1 " prefix opens without the dialog); save
  // returns true only when the data were written.
  std::function<void(int16_t mode)> openDataFile;
  std::function<bool()> saveDataFile;
  // Map rendering: full redraw (0) or quick replay (1) onto the map surface, status panels.
  std::function<void(uint8_t flag)> draw;
  std::function<void()> showCoordinatePanels;
  std::function<void()> showDataCounts;                          // status panels 6 to 9
  std::function<void()> fillScaleList;
  std::function<void()> fillMapProjectList;
  // Map tools and navigation.
  std::function<void()> abortDrawingTool;
  std::function<void()> stopNavigation;
  std::function<void()> runNavigationTick;
  std::function<void()> commitLiveTrail;
  std::function<void(int16_t rotation)> wheelZoom;              // the map tools' wheel handler
  // The waypoint and track dialogs, shown modally over the main window with this caption
  // (the track dialog also gets its point as the decimal text of its tag). Throw on failure.
  std::function<void(const QString& caption)> showWaypointDialog;
  std::function<void(const QString& tag, const QString& caption)> showTrackDialog;
  // One tick of the hover-tip timer (the tip of the element under the mouse).
  std::function<void()> hoverTipTick;
  // Commands of the toolbars and menus not handled by the main window itself.
  std::function<void(const QString& key)> command;
};

MainWindowServices& Services();
// Puts every service back to its real routine.
void Reset_Services();

// UIText entry of the current language; empty for a number the table does not hold.
QString Txt(int number);

// Command line of the process: recorded once at start together with the folder it was
// started in, so a relative path keeps its meaning whatever the current folder becomes.
void Set_Command_Line(const QStringList& arguments);
QString Command_Line();
QString Start_Folder();
