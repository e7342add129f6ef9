#pragma once
// The remote console's link for a test: the followed vehicle's socket as the test sets it. It
// stays installed while it lives and puts back what was installed before.

#include <cstdint>

#include "tracker/transfers/remote_console.h"
#include "installed_while_alive.h"

class ScriptedRemoteConsole final : public RemoteConsoleLink {
 public:
  std::int16_t socket = 7;

  std::int16_t Vehicle_Socket() override { return socket; }

 private:
  InstalledWhileAlive<RemoteConsoleLink, Install_Remote_Console_Link> installed_{this};
};
