/*
 * Hands the installing and looking up of the form commands to the one Installed holder of that
 * type.
 */
#include "mainwindow/form_commands.h"

#include "platform/installed.h"

FormCommands* Install_Form_Commands(FormCommands* commands) { return Installed<FormCommands>::Install(commands); }

FormCommands* Installed_Form_Commands() { return Installed<FormCommands>::Get(); }

FormCommands& Form_Commands() { return Installed<FormCommands>::Required("form commands are"); }
