#pragma once
// The tracker consoles and the protocol log of a test: each records what it was given.
// The remote console is the loaded one and the log the installed one while they live; each
// puts back what was there before.

#include <QString>
#include <utility>
#include <vector>

#include "tracker/protocol/link.h"
#include "installed_while_alive.h"

// The console window: the texts its labels last showed and each switch of its controls.
struct RecordingConsole : TrackerConsoleHost {
  QString status, memory, poiCount;
  std::vector<std::pair<bool, bool>> enables;
  void Set_Status_Text(const QString& t) override { status = t; }
  void Set_Memory_Text(const QString& t) override { memory = t; }
  void Set_Poi_Count_Text(const QString& t) override { poiCount = t; }
  void Enable_Controls(bool e, bool k) override { enables.push_back({e, k}); }
};

class RecordingRemoteConsole final : public RemoteConsoleStatus {
 public:
  RecordingRemoteConsole() : previous_(std::exchange(Open_Remote_Console(), this)) {}
  ~RecordingRemoteConsole() override { Open_Remote_Console() = previous_; }
  RecordingRemoteConsole(const RecordingRemoteConsole&) = delete;
  RecordingRemoteConsole& operator=(const RecordingRemoteConsole&) = delete;

  QString status;
  void Set_Status_Text(const QString& t) override { status = t; }

 private:
  RemoteConsoleStatus* previous_;
};

class RecordingProtocolLog final : public TrackerProtocolLog {
 public:
  std::vector<std::pair<QString, bool>> lines;  // each text and whether a line ended after it
  void Write(const QString& text, bool lineEnd) override { lines.push_back({text, lineEnd}); }

 private:
  InstalledWhileAlive<TrackerProtocolLog, Install_Tracker_Protocol_Log> installed_{this};
};
