// The CRC-32 of the index pages and headers: the published check values,
// and the same result as the plain bit-at-a-time definition for every
// length and alignment, so that files written before stay valid.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "drivers/common/bytes.h"

namespace tq::drv {
namespace {

// The definition: reflected polynomial 0xEDB88320, one bit at a time.
std::uint32_t BitwiseCrc32(const std::uint8_t* p, std::size_t n, std::uint32_t seed = 0) {
  std::uint32_t c = ~seed;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return ~c;
}

TEST(Crc32, GivesThePublishedCheckValues) {
  struct Case {
    const char* text;
    std::uint32_t crc;
  } cases[] = {
      {"", 0x00000000u},
      {"a", 0xE8B7BE43u},
      {"abc", 0x352441C2u},
      {"123456789", 0xCBF43926u},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Crc32(c.text, std::strlen(c.text)), c.crc);
  }
  const std::vector<std::uint8_t> zeros(4092, 0), ones(4092, 0xFF);
  EXPECT_EQ(Crc32(zeros.data(), zeros.size()), BitwiseCrc32(zeros.data(), zeros.size()));
  EXPECT_EQ(Crc32(ones.data(), ones.size()), BitwiseCrc32(ones.data(), ones.size()));
}

TEST(Crc32, AgreesWithTheDefinitionAtEveryLengthAndAlignment) {
  std::vector<std::uint8_t> bytes(4200);
  std::uint32_t state = 2463534242u;
  for (std::uint8_t& b : bytes) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    b = static_cast<std::uint8_t>(state);
  }
  for (std::size_t start = 0; start < 8; ++start) {
    for (std::size_t n = 0; n <= 80; ++n) {
      SCOPED_TRACE(std::to_string(start) + "+" + std::to_string(n));
      ASSERT_EQ(Crc32(bytes.data() + start, n), BitwiseCrc32(bytes.data() + start, n));
    }
    // A whole page body, the length the index pages check.
    EXPECT_EQ(Crc32(bytes.data() + start, 4092), BitwiseCrc32(bytes.data() + start, 4092));
  }
}

TEST(Crc32, ChainsThroughItsSeed) {
  const std::string text = "one part, then the other part of the same bytes";
  const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::uint32_t whole = Crc32(p, text.size());
  for (std::size_t cut = 0; cut <= text.size(); cut += 5) {
    SCOPED_TRACE(cut);
    EXPECT_EQ(Crc32(p + cut, text.size() - cut, Crc32(p, cut)), whole);
    EXPECT_EQ(BitwiseCrc32(p + cut, text.size() - cut, BitwiseCrc32(p, cut)), whole);
  }
}

}  // namespace
}  // namespace tq::drv
