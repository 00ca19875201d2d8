#include "drivers/common/bytes.h"

#include <array>

namespace tq::drv {

namespace {

// table[0] is the classic byte table; table[k][b] is the CRC of byte b
// followed by k zero bytes, so that eight bytes are folded in one step.
using Tables = std::array<std::array<std::uint32_t, 256>, 8>;

Tables MakeTables() {
  Tables t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][i] = c;
  }
  for (std::uint32_t i = 0; i < 256; ++i)
    for (std::size_t k = 1; k < 8; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
  return t;
}

}  // namespace

std::uint32_t Crc32(const void* data, std::size_t n, std::uint32_t seed) {
  static const Tables t = MakeTables();
  const auto* p = static_cast<const std::uint8_t*>(data);
  std::uint32_t c = ~seed;
  // Eight bytes a step, read byte by byte so that neither alignment nor the
  // machine's byte order matters.
  for (; n >= 8; n -= 8, p += 8) {
    const std::uint32_t lo = c ^ Get32(p);
    const std::uint32_t hi = Get32(p + 4);
    c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
        t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
  }
  for (; n > 0; --n, ++p) c = t[0][(c ^ *p) & 0xFF] ^ (c >> 8);
  return ~c;
}

}  // namespace tq::drv
