#include "platform/app/zero_pages.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

void Release_Zero_Pages(void* data, std::size_t bytes) {
  static const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
  const std::uintptr_t from = (std::uintptr_t(data) + page - 1) & ~(page - 1);
  const std::uintptr_t to = (std::uintptr_t(data) + bytes) & ~(page - 1);
  if (to <= from || to - from < (std::uintptr_t(1) << 20)) return;
  // Heap memory is private and anonymous: dropped pages come back zero-filled, and in small
  // pages, so that one slot used again does not take a large page.
  madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
  madvise(reinterpret_cast<void*>(from), to - from, MADV_NOHUGEPAGE);
}

void Advise_Large_Pages(void* data, std::size_t bytes) {
  constexpr std::uintptr_t large = std::uintptr_t(2) << 20;
  const std::uintptr_t from = (std::uintptr_t(data) + large - 1) & ~(large - 1);
  const std::uintptr_t to = (std::uintptr_t(data) + bytes) & ~(large - 1);
  if (to <= from || to - from < 2 * large) return;
  // Advice only: where the system has no large pages to give, the range stays as it is.
  madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}
