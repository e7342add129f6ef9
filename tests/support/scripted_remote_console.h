#pragma once
// The remote console's link for a test: the followed unit's model, the server state, the keys
// handed on and the fleet store's drivers as the test sets them; a transfer's new data are
// counted, not drawn. It stays installed while it lives and puts back what was installed
// before.

#include <QMap>
#include <QString>
#include <cstdint>
#include <functional>

#include "tracker/transfers/remote_console.h"
#include "installed_while_alive.h"

class ScriptedRemoteConsole final : public RemoteConsoleLink {
 public:
  std::uint8_t model = 1;
  std::int16_t socket = 7;
  bool server = true;
  std::function<void(QKeyEvent*)> key;
  std::function<bool(QMap<std::int32_t, QString>&)> drivers;  // unset: no list
  int newData = 0;                                               // Show_New_Data calls

  std::uint8_t Tracker_Model() override { return model; }
  std::int16_t Vehicle_Socket() override { return socket; }
  bool Server_Running() override { return server; }
  void Open_Server_Tools() override {}
  void Open_Tracker_Console(std::uint8_t) override {}
  void Stop_Navigation() override {}
  void Console_Key(QKeyEvent* e) override {
    if (key) key(e);
  }
  void Show_New_Data() override { ++newData; }
  bool Read_Drivers(QMap<std::int32_t, QString>& list) override { return drivers && drivers(list); }

 private:
  InstalledWhileAlive<RemoteConsoleLink, Install_Remote_Console_Link> installed_{this};
};
