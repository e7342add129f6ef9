#pragma once
// The file dispatch's open and save as the main window and the commands call them: the
// tests script these two (the file asked for, whether the save works) without real files;
// every other call down goes to its routine directly. The assembly installs the program's
// implementation once; Services() throws when nothing is installed.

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
