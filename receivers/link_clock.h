#pragma once
// The clock and the event pump of every wait on a receiver link. The program uses a
// monotonic clock and lets pending events run; tests put in a clock they move themselves.

class LinkClock {
 public:
  virtual ~LinkClock() = default;
  virtual double Now() = 0;              // seconds, monotonic
  virtual void Pending_Events() = 0;     // one turn of the event loop
  virtual void Idle() {}                 // nothing waits: give the processor away briefly
};

LinkClock& Link_Clock();
// Installs a clock; nullptr puts the program's own back.
void Set_Link_Clock(LinkClock* clock);
