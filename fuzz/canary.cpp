// A planted out-of-bounds read, to show that the fuzz stage fails on a finding and keeps
// its reproducer. It is never in the list of the program's targets.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size >= 2 && data[0] == 'Q' && data[1] == 'L') {
    volatile std::uint8_t past = data[size];  // one byte beyond the input
    (void)past;
  }
  return 0;
}
