#pragma once
// The program's main window services: each method calls the subsystem's routine by its name.
// Tests derive from it to script a few answers and keep the real routine for the rest.

#include "mainwindow/seams.h"

class ProgramServices : public MainWindowServices {
 public:
  void openDataFile(const OpenRequest& request) override;
  bool saveDataFile(SaveMode mode) override;
};

// The one the assembly installs.
MainWindowServices& Program_Services();
