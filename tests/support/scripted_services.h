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
    std::function<QString()> systemLanguageName;
    std::function<void()> saveSettings, deleteSettingsSections;
    std::function<QString()> programFolder;
    std::function<bool(const QString&)> removeFolder;
    std::function<void()> fitViewToData;
    std::function<void(std::int16_t, std::int32_t)> loadSystemVars;
    std::function<void(const OpenRequest&)> openDataFile;
    std::function<bool(SaveMode)> saveDataFile;
    std::function<bool()> saveAutosave;
    std::function<void()> showDataCounts, fillScaleList;
    std::function<void()> abortDrawingTool, stopNavigation, runNavigationTick;
    std::function<void(std::int16_t)> wheelZoom;
    std::function<void(const QString&)> showWaypointDialog;
    std::function<void(const QString&, const QString&)> showTrackDialog;
    std::function<void(const QString&)> command;
  };
  Scripts script;

  QString systemLanguageName() override {
    return script.systemLanguageName ? script.systemLanguageName() : ProgramServices::systemLanguageName();
  }
  void saveSettings() override { script.saveSettings ? script.saveSettings() : ProgramServices::saveSettings(); }
  void deleteSettingsSections() override {
    script.deleteSettingsSections ? script.deleteSettingsSections() : ProgramServices::deleteSettingsSections();
  }
  QString programFolder() override { return script.programFolder ? script.programFolder() : ProgramServices::programFolder(); }
  bool removeFolder(const QString& folder) override {
    return script.removeFolder ? script.removeFolder(folder) : ProgramServices::removeFolder(folder);
  }
  void fitViewToData() override { script.fitViewToData ? script.fitViewToData() : ProgramServices::fitViewToData(); }
  void loadSystemVars(std::int16_t index, std::int32_t value) override {
    script.loadSystemVars ? script.loadSystemVars(index, value) : ProgramServices::loadSystemVars(index, value);
  }
  void openDataFile(const OpenRequest& request) override {
    script.openDataFile ? script.openDataFile(request) : ProgramServices::openDataFile(request);
  }
  bool saveDataFile(SaveMode mode) override {
    return script.saveDataFile ? script.saveDataFile(mode) : ProgramServices::saveDataFile(mode);
  }
  bool saveAutosave() override { return script.saveAutosave ? script.saveAutosave() : ProgramServices::saveAutosave(); }
  void showDataCounts() override { script.showDataCounts ? script.showDataCounts() : ProgramServices::showDataCounts(); }
  void fillScaleList() override { script.fillScaleList ? script.fillScaleList() : ProgramServices::fillScaleList(); }
  void abortDrawingTool() override {
    script.abortDrawingTool ? script.abortDrawingTool() : ProgramServices::abortDrawingTool();
  }
  void stopNavigation() override { script.stopNavigation ? script.stopNavigation() : ProgramServices::stopNavigation(); }
  void runNavigationTick() override {
    script.runNavigationTick ? script.runNavigationTick() : ProgramServices::runNavigationTick();
  }
  void wheelZoom(std::int16_t rotation) override {
    script.wheelZoom ? script.wheelZoom(rotation) : ProgramServices::wheelZoom(rotation);
  }
  void showWaypointDialog(const QString& caption) override {
    script.showWaypointDialog ? script.showWaypointDialog(caption) : ProgramServices::showWaypointDialog(caption);
  }
  void showTrackDialog(const QString& tag, const QString& caption) override {
    script.showTrackDialog ? script.showTrackDialog(tag, caption) : ProgramServices::showTrackDialog(tag, caption);
  }
  void command(const QString& key) override { script.command ? script.command(key) : ProgramServices::command(key); }

 private:
  InstalledWhileAlive<MainWindowServices, Install_Main_Window_Services> installed_{this};
};
