#include "mainwindow/form_commands.h"

#include <stdexcept>
#include <utility>

namespace {
FormCommands*& installed() {
  static FormCommands* commands = nullptr;
  return commands;
}
}  // namespace

FormCommands* Install_Form_Commands(FormCommands* commands) { return std::exchange(installed(), commands); }

FormCommands* Installed_Form_Commands() { return installed(); }

FormCommands& Form_Commands() {
  if (!installed()) throw std::logic_error("no form commands are installed");
  return *installed();
}
