#pragma once
// The real command registry for a test that builds the main window without the assembly:
// installed while it lives, what was installed before put back at the end.

#include "commands/commands.h"
#include "mainwindow/form_commands.h"

class InstalledCommands {
 public:
  InstalledCommands() : previous_(Install_Form_Commands(&Command_Registry())) {}
  ~InstalledCommands() { Install_Form_Commands(previous_); }
  InstalledCommands(const InstalledCommands&) = delete;
  InstalledCommands& operator=(const InstalledCommands&) = delete;

 private:
  FormCommands* previous_;
};
