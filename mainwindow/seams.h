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
  // File dispatch: open the files requested, or by the dialog; save returns true only when
  // the data were written.
  virtual void openDataFile(const OpenRequest& request) = 0;
  virtual bool saveDataFile(SaveMode mode) = 0;
};

// Gives the one installed before, so that a test can put it back.
MainWindowServices* Install_Main_Window_Services(MainWindowServices* services);
MainWindowServices* Installed_Main_Window_Services();
MainWindowServices& Services();
