#pragma once
// The status blink of a test: no wait; each pause is counted and then runs what the test
// set. It stays installed while it lives and puts back what was installed before.

#include <functional>

#include "tracker/protocol/status.h"
#include "installed_while_alive.h"

class CountedStatusPause final : public TrackerStatusPause {
 public:
  int pauses = 0;
  std::function<void()> during;  // runs at each pause when a test sets it

  void Blink_Pause() override {
    ++pauses;
    if (during) during();
  }

 private:
  InstalledWhileAlive<TrackerStatusPause, Install_Tracker_Status_Pause> installed_{this};
};
