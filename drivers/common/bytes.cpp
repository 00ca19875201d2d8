/*
 * Computes the checksum a byte at a time through a 256-entry table that is built once, on the
 * first call.
 */
#include "drivers/common/bytes.h"

#include <array>

namespace tq::drv {

namespace {

std::array<std::uint32_t, 256> MakeTable() {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}

}  // namespace

std::uint32_t Crc32(const void* data, std::size_t n, std::uint32_t seed) {
  static const std::array<std::uint32_t, 256> table = MakeTable();
  const auto* p = static_cast<const std::uint8_t*>(data);
  // Inverting the seed undoes the final inversion of an earlier call, so its result continues the
  // same checksum.
  std::uint32_t c = ~seed;
  for (std::size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return ~c;
}

}  // namespace tq::drv
