#pragma once
// What a new main window needs of the commands above it: its toolbars, menus and search
// lists joined to the command registry, and the command of a key run. The commands implement
// it and the assembly installs it once; tests install it the same way. Form_Commands()
// throws when nothing is installed.

#include <QString>

class MainForm;

class FormCommands {
 public:
  virtual ~FormCommands() = default;
  virtual void Attach(MainForm& form) = 0;        // a new window's bars, menus and search lists
  virtual void Run(const QString& key) = 0;       // a menu entry name or a toolbar button's key
};

// Gives the one installed before, so that a test can put it back.
FormCommands* Install_Form_Commands(FormCommands* commands);
FormCommands* Installed_Form_Commands();
FormCommands& Form_Commands();
