#pragma once
// The remote console's link for a test: the followed vehicle's socket, the keys handed on and
// the fleet store's drivers as the test sets them. It stays installed while it lives and puts
// back what was installed before.

#include <QMap>
#include <QString>
#include <cstdint>
#include <functional>

#include "tracker/transfers/remote_console.h"
#include "installed_while_alive.h"

class ScriptedRemoteConsole final : public RemoteConsoleLink {
 public:
  std::int16_t socket = 7;
  std::function<void(QKeyEvent*)> key;
  std::function<bool(QMap<std::int32_t, QString>&)> drivers;  // unset: no list

  std::int16_t Vehicle_Socket() override { return socket; }
  void Console_Key(QKeyEvent* e) override {
    if (key) key(e);
  }
  bool Read_Drivers(QMap<std::int32_t, QString>& list) override { return drivers && drivers(list); }

 private:
  InstalledWhileAlive<RemoteConsoleLink, Install_Remote_Console_Link> installed_{this};
};
