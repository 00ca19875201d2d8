/*
 * Checks the bitmap reader against files assembled in memory as byte strings. The helpers at the
 * top are joined in file order: an optional file header, an information or core header, the
 * colours, then the pixels. One table holds files that must load, and compares the resulting block
 * byte by byte; a second holds files that must give null and one message. The last tests cover a
 * missing file and the size reported with and without a bitmap.
 */
#include "common/bitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/ui.h"
#include "support/test_support.h"

namespace tq {
namespace {

using test::TempDir;
using test::WriteAll;

// Little-endian byte strings for the fixtures.
std::string U16(std::uint32_t v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string U32(std::uint32_t v) { return U16(v & 0xFFFF) + U16(v >> 16); }

// Gives 14 bytes: the two letters, two fields left at zero and the offset of the bits. The offset
// counts from the start of the file, so 54 means 14 + 40 with no colours between.
std::string FileHeader(std::uint32_t bits_offset) {
  return "BM" + U32(0) + U32(0) + U32(bits_offset);
}

// The fixtures fill this by position, so the field order matters: {5, 2, 4, 0, 0, 3} leaves
// compression and image size at 0 and sets clr_used to 3.
struct Info {
  std::int32_t width, height;
  std::uint16_t bits;
  std::uint32_t compression = 0, size_image = 0, clr_used = 0;
};

// Negative sizes wrap to their two's complement form through the casts: a height of -2 is stored
// as 0xFFFFFFFE.
std::string InfoHeader(const Info& i) {
  return U32(40) + U32(std::uint32_t(i.width)) + U32(std::uint32_t(i.height)) + U16(1) +
         U16(i.bits) + U32(i.compression) + U32(i.size_image) + U32(2835) + U32(2835) +
         U32(i.clr_used) + U32(0);
}

// This 12-byte form has no field for the number of colours, so the count follows from the bits per
// pixel: 2 entries for 1 bit, 16 for 4 bits.
std::string CoreHeader(std::uint16_t width, std::uint16_t height, std::uint16_t bits) {
  return U32(12) + U16(width) + U16(height) + U16(1) + U16(bits);
}

// n colour entries of `size` bytes whose values tell them apart.
std::string Colours(std::size_t n, std::size_t size) {
  std::string s;
  // The step is 4 whatever the entry size, so the second entry is 5, 6, 7, 8 with four bytes and
  // 5, 6, 7 with three.
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t b = 0; b < size; ++b) s += char(i * 4 + b + 1);
  return s;
}

// Expects a length that is a multiple of 3. Each triple gains a zero byte: 1 2 3 5 6 7 becomes 1 2
// 3 0 5 6 7 0.
std::string Widened(const std::string& triples) {
  std::string s;
  for (std::size_t i = 0; i < triples.size(); i += 3) s += triples.substr(i, 3) + '\0';
  return s;
}

std::string Pixels(std::size_t n) {
  std::string s;
  // i * 31 alone would repeat every 256 bytes. The i / 251 term shifts later stretches (byte 0 is
  // 0, byte 256 is 1), so a piece read twice or put in the wrong place shows up.
  for (std::size_t i = 0; i < n; ++i) s += char((i * 31 + i / 251) & 0xFF);
  return s;
}

std::string Bytes(const std::uint8_t* p, std::size_t n) {
  return std::string(reinterpret_cast<const char*>(p), n);
}
std::uint32_t GetU32(const std::uint8_t* p) {
  // The top byte is widened before its shift, as a value of 0x80 or more would not fit a signed
  // int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

TEST(BitmapReader, ReadsHeaderColoursAndBitsIntoOneBlock) {
  struct Case {
    const char* what;
    std::string file;
    int width, height;
    std::uint16_t bits;
    std::string colours;   // as they stand in the block, 4 bytes each
    std::string pixels;
  };
  const std::string c2 = Colours(2, 4), c3 = Colours(3, 4), core2 = Colours(2, 3);
  const std::string masks = U32(0xF800) + U32(0x07E0) + U32(0x001F);
  const std::vector<Case> cases = {
      // 10 one-bit pixels need 2 bytes, padded to 4; 3 rows.
      {"1-bit with file header", FileHeader(14 + 40 + 8) + InfoHeader({10, 3, 1}) + c2 + Pixels(12),
       10, 3, 1, c2, Pixels(12)},
      // Colours used from the header; rows of 5 four-bit pixels padded to 4 bytes.
      {"4-bit without file header", InfoHeader({5, 2, 4, 0, 0, 3}) + c3 + Pixels(8),
       5, 2, 4, c3, Pixels(8)},
      // Rows of 9 bytes padded to 12.
      {"24-bit, no colours", FileHeader(54) + InfoHeader({3, 2, 24}) + Pixels(24),
       3, 2, 24, "", Pixels(24)},
      {"core header, colours widened", FileHeader(14 + 12 + 6) + CoreHeader(2, 2, 1) + core2 + Pixels(8),
       2, 2, 1, Widened(core2), Pixels(8)},
      {"core header without file header", CoreHeader(2, 2, 1) + core2 + Pixels(8),
       2, 2, 1, Widened(core2), Pixels(8)},
      // The file header's offset is where the bits start, past a gap.
      {"bits at their offset", FileHeader(14 + 40 + 8 + 6) + InfoHeader({10, 3, 1}) + c2 +
                                   "GAPGAP" + Pixels(12),
       10, 3, 1, c2, Pixels(12)},
      // 600-byte rows, 60000 bytes: read in several pieces.
      {"bits larger than one piece", FileHeader(54) + InfoHeader({200, 100, 24}) + Pixels(60000),
       200, 100, 24, "", Pixels(60000)},
      {"top row first", InfoHeader({3, -2, 24}) + Pixels(24), 3, 2, 24, "", Pixels(24)},
      // Bit fields: the three masks follow the header like colours.
      {"16-bit bit fields", InfoHeader({2, 1, 16, 3}) + masks + Pixels(4), 2, 1, 16, masks, Pixels(4)},
      // An image size smaller than the rows need is raised to what they need.
      {"too small image size", InfoHeader({3, 2, 24, 0, 4}) + Pixels(24), 3, 2, 24, "", Pixels(24)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ScriptedUI ui;
    WriteAll("PIC.BMP", c.file);
    std::unique_ptr<DibBitmap> b = ReadBitmapFile("PIC.BMP");
    // The checks below dereference the bitmap. A failure here leaves the whole test, so the
    // remaining cases do not run.
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(b->Width(), c.width);
    EXPECT_EQ(b->Height(), c.height);
    EXPECT_EQ(b->Info().bit_count, c.bits);
    const std::uint8_t* block = b->Block();
    EXPECT_EQ(GetU32(block), 40u);                              // always the 40-byte form
    EXPECT_EQ(GetU32(block + 4), std::uint32_t(c.width));
    // Only the low byte of the bit count is compared, which is enough for values up to 24.
    EXPECT_EQ(block[14], c.bits);
    EXPECT_EQ(GetU32(block + 20), c.pixels.size());            // image size filled in
    EXPECT_EQ(b->ColourCount() * 4, c.colours.size());
    EXPECT_EQ(Bytes(block + 40, c.colours.size()), c.colours);
    // The bits follow the colours directly in the block. In the gap case they start at 68 in the
    // file but at 48 here, so the six gap bytes are dropped.
    EXPECT_EQ(b->Bits(), block + 40 + c.colours.size());
    EXPECT_EQ(Bytes(b->Bits(), b->BitsSize()), c.pixels);
    EXPECT_EQ(b->BlockSize(), 40 + c.colours.size() + c.pixels.size());
  }
}

TEST(BitmapReader, FailuresShowTheirMessageWithThePath) {
  struct Case {
    const char* what;
    std::string file;   // the whole content of the file
    int message;
  };
  // Faults in the headers or colours give the read message, faults in the pixel data the bits
  // message. Several cases sit just past a limit: 15 core colours where 4 bits need 16, 3 colours
  // where 1 bit can name 2, 23 pixel bytes of 24. INT32_MIN has no positive 32-bit counterpart,
  // and 0xFFFFFFF0 plus 44 bytes of header and colour would wrap to 28 in 32 bits.
  const std::vector<Case> cases = {
      {"an empty file", "", kStrBitmapReadFailed},
      {"a cut file header", "BM" + U32(0), kStrBitmapReadFailed},
      {"an unknown header size", U32(64) + std::string(60, '\0'), kStrBitmapReadFailed},
      {"a cut information header", InfoHeader({10, 3, 1}).substr(0, 20), kStrBitmapReadFailed},
      {"a cut core header", CoreHeader(2, 2, 1).substr(0, 8), kStrBitmapReadFailed},
      {"missing colours", InfoHeader({10, 3, 1}) + Colours(1, 4), kStrBitmapReadFailed},
      {"missing core colours", CoreHeader(2, 2, 4) + Colours(15, 3), kStrBitmapReadFailed},
      {"no width", InfoHeader({0, 3, 1}) + Colours(2, 4) + Pixels(12), kStrBitmapReadFailed},
      {"negative width", InfoHeader({-4, 3, 24}) + Pixels(48), kStrBitmapReadFailed},
      {"no height", InfoHeader({3, 0, 24}), kStrBitmapReadFailed},
      {"three bits per pixel", InfoHeader({3, 2, 3}) + Pixels(8), kStrBitmapReadFailed},
      {"more colours than the pixels can name",
       InfoHeader({3, 2, 1, 0, 0, 3}) + Colours(3, 4) + Pixels(8), kStrBitmapReadFailed},
      // Hostile sizes are refused before anything is allocated for them.
      {"a huge width and height", InfoHeader({0x7FFFFFFF, 0x7FFFFFFF, 32}), kStrBitmapReadFailed},
      {"the lowest height", InfoHeader({1, INT32_MIN, 32}), kStrBitmapReadFailed},
      {"a huge compressed image size", InfoHeader({4, 4, 8, 1, 0xFFFFFFF0u, 1}) + Colours(1, 4),
       kStrBitmapReadFailed},
      {"missing bits", FileHeader(54) + InfoHeader({3, 2, 24}) + Pixels(23), kStrBitmapBitsFailed},
      {"bits offset past the end", FileHeader(4000) + InfoHeader({3, 2, 24}) + Pixels(24),
       kStrBitmapBitsFailed},
      // Within the limits, but far more than the file holds.
      {"a large image size in a small file",
       InfoHeader({4, 4, 8, 1, 100u << 20, 1}) + Colours(1, 4) + Pixels(100), kStrBitmapBitsFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ScriptedUI ui;
    const std::string path = dir.file("BAD.BMP");
    WriteAll(path, c.file);
    EXPECT_EQ(ReadBitmapFile(path), nullptr);
    // Comparing the whole list also fails when a second message follows the first.
    EXPECT_EQ(ui.Numbers(), std::vector<int>{c.message});
    ASSERT_NE(ui.Last(), nullptr);
    EXPECT_NE(ui.Last()->text.find(path), std::string::npos) << ui.Last()->text;
    EXPECT_EQ(ui.Last()->owner, 0u);   // no owner: task-modal
  }
}

TEST(BitmapReader, MissingFileCannotBeOpened) {
  TempDir dir;
  ScriptedUI ui;
  EXPECT_EQ(ReadBitmapFile("NONE.BMP"), nullptr);
  EXPECT_EQ(ui.Numbers(), std::vector<int>{kStrBitmapOpenFailed});
  ASSERT_NE(ui.Last(), nullptr);
  EXPECT_EQ(ui.Last()->text, "Unable To Open Bitmap File ... NONE.BMP");
}

TEST(BitmapReader, SizeOfAReadableBitmapElseTwentyByTwenty) {
  TempDir dir;
  // A row of 7 pixels takes 21 bytes, padded to 24, and there are 5 rows. The negative height must
  // come back as 5.
  WriteAll("PIC.BMP", InfoHeader({7, -5, 24}) + Pixels(5 * 24));
  std::unique_ptr<DibBitmap> b = ReadBitmapFile("PIC.BMP");
  ASSERT_NE(b, nullptr);
  BitmapSize s = SizeOfBitmap(b.get());
  EXPECT_EQ(s.width, 7);
  EXPECT_EQ(s.height, 5);
  BitmapSize none = SizeOfBitmap(nullptr);
  EXPECT_EQ(none.width, 20);
  EXPECT_EQ(none.height, 20);
}

}  // namespace
}  // namespace tq
