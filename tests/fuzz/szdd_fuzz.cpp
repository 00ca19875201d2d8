// Fuzz target: the expander of files compressed by the Windows compression
// tool, on arbitrary bytes. A file without the compressed header is copied
// unchanged; an expansion that succeeds gives exactly the length the header
// records.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "platform/fs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string from = tq::fuzz::FuzzPath("FUZZ.IC_");
  static const std::string to = tq::fuzz::FuzzPath("FUZZ.ICO");
  tq::fuzz::WriteBytes(from, data, size);
  const bool ok = tq::platform::ExpandCopy(from, to);
  static const std::uint8_t magic[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
  const bool compressed = size >= 8 && std::memcmp(data, magic, 8) == 0;
  if (!compressed) {
    tq::fuzz::Require(ok);
    tq::fuzz::Require(tq::fuzz::ReadBytes(to) ==
                      std::string(reinterpret_cast<const char*>(data), size));
  } else if (ok) {
    tq::fuzz::Require(size >= 14);
    const std::uint32_t length = static_cast<std::uint32_t>(data[10]) | (data[11] << 8) |
                                 (data[12] << 16) | (static_cast<std::uint32_t>(data[13]) << 24);
    tq::fuzz::Require(tq::fuzz::ReadBytes(to).size() == length);
  }
  return 0;
}
