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
    std::function<void()> saveSettings, deleteSettingsSections;
    std::function<bool(const QString&)> removeFolder;
    std::function<void()> fitViewToData;
    std::function<void(const OpenRequest&)> openDataFile;
    std::function<bool(SaveMode)> saveDataFile;
    std::function<bool()> saveAutosave;
    std::function<void()> fillScaleList;
    std::function<void()> abortDrawingTool;
  };
  Scripts script;

  void saveSettings() override { script.saveSettings ? script.saveSettings() : ProgramServices::saveSettings(); }
  void deleteSettingsSections() override {
    script.deleteSettingsSections ? script.deleteSettingsSections() : ProgramServices::deleteSettingsSections();
  }
  bool removeFolder(const QString& folder) override {
    return script.removeFolder ? script.removeFolder(folder) : ProgramServices::removeFolder(folder);
  }
  void fitViewToData() override { script.fitViewToData ? script.fitViewToData() : ProgramServices::fitViewToData(); }
  void openDataFile(const OpenRequest& request) override {
    script.openDataFile ? script.openDataFile(request) : ProgramServices::openDataFile(request);
  }
  bool saveDataFile(SaveMode mode) override {
    return script.saveDataFile ? script.saveDataFile(mode) : ProgramServices::saveDataFile(mode);
  }
  bool saveAutosave() override { return script.saveAutosave ? script.saveAutosave() : ProgramServices::saveAutosave(); }
  void fillScaleList() override { script.fillScaleList ? script.fillScaleList() : ProgramServices::fillScaleList(); }
  void abortDrawingTool() override {
    script.abortDrawingTool ? script.abortDrawingTool() : ProgramServices::abortDrawingTool();
  }

 private:
  InstalledWhileAlive<MainWindowServices, Install_Main_Window_Services> installed_{this};
};
