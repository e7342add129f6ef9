#pragma once
// The remote console's link for a test: the followed vehicle's socket and the keys handed on
// as the test sets them. It stays installed while it lives and puts back what was installed
// before.

#include <QString>
#include <cstdint>
#include <functional>

#include "tracker/transfers/remote_console.h"
#include "installed_while_alive.h"

class ScriptedRemoteConsole final : public RemoteConsoleLink {
 public:
  std::int16_t socket = 7;
  std::function<void(QKeyEvent*)> key;

  std::int16_t Vehicle_Socket() override { return socket; }
  void Console_Key(QKeyEvent* e) override {
    if (key) key(e);
  }

 private:
  InstalledWhileAlive<RemoteConsoleLink, Install_Remote_Console_Link> installed_{this};
};
