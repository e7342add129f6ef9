/*
 * Counts the CPUs the calling thread's affinity mask allows, and narrows that mask for a scope:
 * the constructor saves the old mask, and the destructor puts it back if the narrowing took
 * effect.
 */
#include "platform/cores.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <thread>

int Usable_Cores() {
  // The set is asked for at growing sizes: a machine may have more CPUs than CPU_SETSIZE.
  for (int cpus = CPU_SETSIZE; cpus <= (1 << 16); cpus *= 2) {
    const size_t size = CPU_ALLOC_SIZE(cpus);
    std::unique_ptr<cpu_set_t, void (*)(cpu_set_t*)> set(CPU_ALLOC(cpus), [](cpu_set_t* s) { CPU_FREE(s); });
    if (!set) break;
    CPU_ZERO_S(size, set.get());
    if (sched_getaffinity(0, size, set.get()) == 0) return std::max(1, CPU_COUNT_S(size, set.get()));
    // EINVAL means the mask is too small for the kernel's CPU count, so only that error tries a
    // doubled size.
    if (errno != EINVAL) break;
  }
  return int(std::max(1u, std::thread::hardware_concurrency()));
}

Core_Pin::Core_Pin(int cores) {
  CPU_ZERO(&saved_);
  if (cores <= 0 || sched_getaffinity(0, sizeof saved_, &saved_) != 0) return;
  cpu_set_t keep;
  CPU_ZERO(&keep);
  for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < cores; ++cpu)
    if (CPU_ISSET(cpu, &saved_)) {
      CPU_SET(cpu, &keep);
      ++kept;
    }
  pinned_ = sched_setaffinity(0, sizeof keep, &keep) == 0;
}

Core_Pin::~Core_Pin() {
  if (pinned_) sched_setaffinity(0, sizeof saved_, &saved_);
}
