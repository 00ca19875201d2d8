// Expanding copies of compressed files, and plain copies of the others.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "platform/fs.h"
#include "support/test_support.h"

using tq::platform::ExpandCopy;
using tq::test::ReadAll;
using tq::test::TempDir;
using tq::test::WriteAll;

namespace {

const std::string kMagic("SZDD\x88\xF0\x27\x33", 8);

std::string Header(std::uint32_t length, char missing = '_') {
  std::string h = kMagic + 'A' + missing;
  for (int i = 0; i < 4; ++i) h += static_cast<char>((length >> (8 * i)) & 0xFF);
  return h;
}

// A greedy compressor writing the same format: references reach back up to
// 512 bytes (into the blank-filled window at the start, across the window's
// wrap, and overlapping the bytes they produce).
std::string Compress(const std::string& in) {
  std::string out = Header(static_cast<std::uint32_t>(in.size()));
  unsigned char window[4096];
  std::memset(window, ' ', sizeof window);
  unsigned pos = 4096 - 16;
  std::size_t i = 0;
  auto put = [&](unsigned char c) {
    window[pos] = c;
    pos = (pos + 1) & 0xFFF;
  };
  while (i < in.size()) {
    const std::size_t control_at = out.size();
    out += '\0';
    unsigned control = 0;
    for (int bit = 0; bit < 8 && i < in.size(); ++bit) {
      unsigned best = 0, best_at = 0;
      for (unsigned dist = 1; dist <= 512; ++dist) {
        const unsigned at = (pos - dist) & 0xFFF;
        unsigned k = 0;
        while (k < 18 && i + k < in.size()) {
          const unsigned idx = (at + k) & 0xFFF;
          const unsigned d = (idx - pos) & 0xFFF;  // written by this very reference?
          const unsigned char c = d < k ? static_cast<unsigned char>(in[i + d]) : window[idx];
          if (c != static_cast<unsigned char>(in[i + k])) break;
          ++k;
        }
        if (k > best) {
          best = k;
          best_at = at;
        }
      }
      if (best >= 3) {
        out += static_cast<char>(best_at & 0xFF);
        out += static_cast<char>(((best_at >> 4) & 0xF0) | (best - 3));
        for (unsigned k = 0; k < best; ++k) put(static_cast<unsigned char>(in[i + k]));
        i += best;
      } else {
        control |= 1u << bit;
        out += in[i];
        put(static_cast<unsigned char>(in[i]));
        ++i;
      }
    }
    out[control_at] = static_cast<char>(control);
  }
  return out;
}

std::string Random(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>(gen() & 0xFF);
  return s;
}

}  // namespace

TEST(ExpandCopy, HandBuiltData) {
  // Control bits lowest first, 1 = literal; a reference is
  // b0 | (b1 & 0xF0) << 4 for the position and (b1 & 0x0F) + 3 for the length.
  const struct {
    const char* what;
    std::string body;
    std::uint32_t length;
    std::string out;
  } cases[] = {
      // "ABC" at 4080..4082, then 6 bytes from 4080: the reference overlaps its own output.
      {"overlap", std::string("\x07" "ABC" "\xF0\xF3", 6), 9, "ABCABCABC"},
      // 3 bytes from position 0 (the initial blanks), "xyz", then 6 from 4080.
      {"blanks", std::string("\x0E" "\x00\x00" "xyz" "\xF0\xF3", 8), 12, "   xyz   xyz"},
      // From 4082 ("C"), reading what the reference itself writes at 4083 on.
      {"late position", std::string("\x07" "ABC" "\xF2\xF0", 6), 6, "ABCCCC"},
      // Sixteen literals fill 4080..4095; a reference from 4094 runs past the
      // window's end into 0 and 1, which it has just written.
      {"window wrap", std::string("\xFF" "01234567" "\xFF" "89abcdef" "\x00" "\xFE\xF1", 21), 20,
       "0123456789abcdefefef"},
      // Eighteen bytes (the longest reference) of initial blanks from 0x123.
      {"longest", std::string("\x00" "\x23\x1F", 3), 18, std::string(18, ' ')},
      // The recorded length ends the output early.
      {"cut by length", std::string("\x07" "ABC" "\xF0\xF3", 6), 5, "ABCAB"},
      {"empty", "", 0, ""},
  };
  TempDir t;
  for (const auto& c : cases) {
    WriteAll("IN.IC_", Header(c.length) + c.body);
    ASSERT_TRUE(ExpandCopy("IN.IC_", "out.ico")) << c.what;
    EXPECT_EQ(ReadAll("out.ico"), c.out) << c.what;
  }
}

TEST(ExpandCopy, RoundTrip) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "[Tarquil]\r\nLine " + std::to_string(i * 37 % 101) + "\r\n";
  const struct {
    const char* what;
    std::string data;
    bool shrinks;
  } cases[] = {
      {"one byte", "A", false},
      {"leading blanks", "        leading blanks then text", false},
      {"one run", std::string(1000, 'a'), true},
      {"text beyond the window", text, true},
      {"random bytes", Random(6000, 7), false},
      {"text and noise", text.substr(0, 2500) + Random(1500, 9) + text.substr(100, 2500), true},
  };
  TempDir t;
  for (const auto& c : cases) {
    const std::string packed = Compress(c.data);
    if (c.shrinks) {
      EXPECT_LT(packed.size(), c.data.size() / 2) << c.what;
    }
    WriteAll("data.bi_", packed);
    ASSERT_TRUE(ExpandCopy("data.bi_", "data.bin")) << c.what;
    EXPECT_EQ(ReadAll("data.bin"), c.data) << c.what;
  }
}

TEST(ExpandCopy, OtherFilesAreCopiedUnchanged) {
  TempDir t;
  for (const std::string& data :
       {std::string(), std::string("SZ"), std::string("SZDD\x88\xF0\x27\x34rest", 12),
        std::string("plain\r\ntext\r\n"), Random(5000, 3)}) {
    WriteAll("Default.tqm", data);
    ASSERT_TRUE(ExpandCopy("default.TQM", "copy.tqm"));
    EXPECT_EQ(ReadAll("copy.tqm"), data);
  }
}

TEST(ExpandCopy, Failures) {
  TempDir t;
  EXPECT_FALSE(ExpandCopy("missing", "out"));
  EXPECT_FALSE(tq::platform::FileExists("out"));

  std::string packed = Compress(std::string(400, 'x') + "tail of the text");
  WriteAll("cut", packed.substr(0, packed.size() - 3));
  EXPECT_FALSE(ExpandCopy("cut", "out"));

  std::string header_only = Header(10).substr(0, 12);
  WriteAll("short", header_only);
  EXPECT_FALSE(ExpandCopy("short", "out"));

  std::string other_mode = Compress("abc");
  other_mode[8] = 'B';
  WriteAll("mode", other_mode);
  EXPECT_FALSE(ExpandCopy("mode", "out"));

  WriteAll("good", packed);
  EXPECT_FALSE(ExpandCopy("good", "nodir/out"));
  EXPECT_FALSE(ExpandCopy("good", "GOOD"));  // onto itself
  EXPECT_EQ(ReadAll("good"), packed);
}
