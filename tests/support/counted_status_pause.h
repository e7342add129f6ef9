#pragma once
// The status blink of a test: no wait; each pause is counted and then runs what the test
// set. It stays installed while it lives and puts back what was installed before.

#include <functional>

#include "tracker/protocol/status.h"

class CountedStatusPause final : public TrackerStatusPause {
 public:
  CountedStatusPause() : previous_(Install_Tracker_Status_Pause(this)) {}
  ~CountedStatusPause() override { Install_Tracker_Status_Pause(previous_); }
  CountedStatusPause(const CountedStatusPause&) = delete;
  CountedStatusPause& operator=(const CountedStatusPause&) = delete;

  int pauses = 0;
  std::function<void()> during;  // runs at each pause when a test sets it

  void Blink_Pause() override {
    ++pauses;
    if (during) during();
  }

 private:
  TrackerStatusPause* previous_;
};
