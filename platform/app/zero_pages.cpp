#include "platform/app/zero_pages.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

void Release_Zero_Pages(void* data, std::size_t bytes) {
  static const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
  const std::uintptr_t from = (std::uintptr_t(data) + page - 1) & ~(page - 1);
  const std::uintptr_t to = (std::uintptr_t(data) + bytes) & ~(page - 1);
  if (to <= from || to - from < (std::uintptr_t(1) << 20)) return;
  // Heap memory is private and anonymous: dropped pages come back zero-filled.
  madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}
