#pragma once
// The program's main window services: each method calls the subsystem's routine by its name.
// Tests derive from it to script a few answers and keep the real routine for the rest.

#include "mainwindow/seams.h"

class ProgramServices : public MainWindowServices {
 public:
  QString systemLanguageName() override;
  void saveSettings() override;
  void deleteSettingsSections() override;
  QString programFolder() override;
  bool removeFolder(const QString& folder) override;
  void fitViewToData() override;
  void loadSystemVars(std::int16_t index, std::int32_t value) override;
  void openDataFile(const OpenRequest& request) override;
  bool saveDataFile(SaveMode mode) override;
  bool saveAutosave() override;
  void showDataCounts() override;
  void fillScaleList() override;
  void abortDrawingTool() override;
  void stopNavigation() override;
  void runNavigationTick() override;
  void wheelZoom(std::int16_t rotation) override;
  void showWaypointDialog(const QString& caption) override;
  void showTrackDialog(const QString& tag, const QString& caption) override;
  void command(const QString& key) override;
};

// The one the assembly installs.
MainWindowServices& Program_Services();
