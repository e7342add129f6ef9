#include "platform/app/zero_pages.h"

#include <cstdint>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The whole pages of a range, when they come to a MiB or more: false otherwise.
bool Whole_Pages(void* data, std::size_t bytes, std::uintptr_t& from, std::uintptr_t& to) {
  static const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
  from = (std::uintptr_t(data) + page - 1) & ~(page - 1);
  to = (std::uintptr_t(data) + bytes) & ~(page - 1);
  return to > from && to - from >= (std::uintptr_t(1) << 20);
}

// Heap memory is private and anonymous: dropped pages come back zero-filled, and in small
// pages, so that one slot used again does not take a large page.
bool Drop_Pages(std::uintptr_t from, std::uintptr_t to) {
  if (madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED) != 0) return false;
  madvise(reinterpret_cast<void*>(from), to - from, MADV_NOHUGEPAGE);
  return true;
}

}  // namespace

void Release_Zero_Pages(void* data, std::size_t bytes) {
  std::uintptr_t from = 0, to = 0;
  if (Whole_Pages(data, bytes, from, to)) Drop_Pages(from, to);
}

void Zero_Range(void* data, std::size_t bytes) {
  std::uintptr_t from = 0, to = 0;
  if (!Whole_Pages(data, bytes, from, to) || !Drop_Pages(from, to)) {
    std::memset(data, 0, bytes);
    return;
  }
  char* const begin = static_cast<char*>(data);
  std::memset(begin, 0, size_t(from - std::uintptr_t(begin)));
  std::memset(reinterpret_cast<char*>(to), 0, size_t(std::uintptr_t(begin) + bytes - to));
}

void Advise_Large_Pages(void* data, std::size_t bytes) {
  constexpr std::uintptr_t large = std::uintptr_t(2) << 20;
  const std::uintptr_t from = (std::uintptr_t(data) + large - 1) & ~(large - 1);
  const std::uintptr_t to = (std::uintptr_t(data) + bytes) & ~(large - 1);
  if (to <= from || to - from < 2 * large) return;
  // Advice only: where the system has no large pages to give, the range stays as it is.
  madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}
