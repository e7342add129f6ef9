#pragma once
// The command registry of a test's real window: a new window is joined to the real registry,
// and every command run is listed by its key instead of running. It stays installed while it
// lives and puts back what was installed before.

#include <QString>
#include <QStringList>

#include "commands/commands.h"
#include "installed_while_alive.h"
#include "mainwindow/form_commands.h"

class RecordingCommands final : public FormCommands {
 public:
  explicit RecordingCommands(QStringList& keys) : keys_(keys) {}
  void Attach(MainForm& form) override { Command_Registry().Attach(form); }
  void Run(const QString& key) override { keys_ << key; }

 private:
  QStringList& keys_;
  InstalledWhileAlive<FormCommands, Install_Form_Commands> installed_{this};
};
