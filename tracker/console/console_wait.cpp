#include "tracker/console/console_wait.h"

#include "receivers/link_clock.h"

void Console_Wait_Seconds(double seconds) {
  if (!(seconds > 0)) return;
  LinkClock& clock = Link_Clock();
  const double start = clock.Now();
  while (clock.Now() - start < seconds) {
    clock.Pending_Events();
    clock.Idle();
  }
}
