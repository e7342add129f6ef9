/*
 * Supplies the replaceable clock of the link waits, which is the steady clock until another is
 * set.
 */
#include "receivers/link_clock.h"

#include <chrono>
#include <thread>

#include "platform/app/events.h"

namespace {

class SteadyClock : public LinkClock {
 public:
  double Now() override {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
  }
  void Pending_Events() override { Process_Pending_Events(); }
  void Idle() override { std::this_thread::sleep_for(std::chrono::microseconds(200)); }
};

SteadyClock g_steady;
LinkClock* g_clock = &g_steady;

}  // namespace

LinkClock& Link_Clock() { return *g_clock; }
// The clock is not owned here, so it must outlive its use or be replaced with nullptr first.
void Set_Link_Clock(LinkClock* clock) { g_clock = clock ? clock : &g_steady; }
