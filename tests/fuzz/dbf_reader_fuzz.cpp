// Fuzz target: the xBase driver's table header, record and memo readers on
// arbitrary bytes. The input is a table followed by a memo file; its first
// two bytes say where the table ends.
#include <cstddef>
#include <cstdint>

#include "driver_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::size_t split = (data[0] | (data[1] << 8)) % (size - 1);
  tq::fuzz::MemoryFile table(data + 2, split);
  tq::fuzz::MemoryFile memo(data + 2 + split, size - 2 - split);
  tq::fuzz::ReadThrough(table, memo, nullptr);
  return 0;
}
