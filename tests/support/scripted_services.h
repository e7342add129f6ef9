#pragma once
// The main window's services for a test: a call the test scripted runs the script, every
// other call the program's own routine. It stays installed while it lives and puts back what
// was installed before.

#include <QString>
#include <cstdint>
#include <functional>

#include "app/main_window_services.h"
#include "installed_while_alive.h"

class ScriptedServices final : public ProgramServices {
 public:
  // The scripts, named as the calls; an empty one leaves the call to the program.
  struct Scripts {
    std::function<void(const OpenRequest&)> openDataFile;
    std::function<bool(SaveMode)> saveDataFile;
  };
  Scripts script;

  void openDataFile(const OpenRequest& request) override {
    script.openDataFile ? script.openDataFile(request) : ProgramServices::openDataFile(request);
  }
  bool saveDataFile(SaveMode mode) override {
    return script.saveDataFile ? script.saveDataFile(mode) : ProgramServices::saveDataFile(mode);
  }

 private:
  InstalledWhileAlive<MainWindowServices, Install_Main_Window_Services> installed_{this};
};
