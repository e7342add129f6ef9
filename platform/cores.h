#pragma once
// How many cores this process may run on: its CPU affinity (taskset, a container's CPU set),
// not the machine's count, so that work started one thread per core does not crowd a
// process that was given fewer. At least one.

#include <sched.h>

int Usable_Cores();

// Keeps the calling thread, and the threads it starts, to the first `cores` of the CPUs it
// may use, for the scope (a benchmark's or a test's core count); 0 or fewer keeps them all.
class Core_Pin {
 public:
  explicit Core_Pin(int cores);
  ~Core_Pin();
  Core_Pin(const Core_Pin&) = delete;
  Core_Pin& operator=(const Core_Pin&) = delete;
  bool Pinned() const { return pinned_; }

 private:
  cpu_set_t saved_;  // the thread's CPU set before
  bool pinned_ = false;
};
