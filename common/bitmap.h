#pragma once
#include "common/string_numbers.h"
// Device-independent bitmap files, read into one block that a view hands to
// the device-independent drawing call as it is (header, colours, bits).
//
// File layout, all values little-endian:
//   optional file header, 14 bytes
//     0  2  "BM"
//     2  4  file size
//     6  4  reserved
//    10  4  offset of the bits from the start of the file (0: after the colours)
//   information header, 40 bytes             or the older core header, 12 bytes
//     0  4  header size, 40                      0  4  header size, 12
//     4  4  width (signed)                       4  2  width
//     8  4  height (signed; below 0: top row     6  2  height
//           first)                               8  2  planes
//    12  2  planes                              10  2  bits per pixel
//    14  2  bits per pixel
//    16  4  compression (0 none, 1 and 2 run-length, 3 bit fields)
//    20  4  image size in bytes (0: computed)
//    24  4  horizontal resolution
//    28  4  vertical resolution
//    32  4  colours used (0: from the bits per pixel)
//    36  4  important colours
//   colour table: blue, green, red, 0 per colour (blue, green, red with the
//   core header); with bit fields and no colours used, three 4-byte masks
//   bits: rows of pixels, each padded to a multiple of 4 bytes
//
// A core header is converted to the 40-byte form and its colours widened to
// 4 bytes, so the block always starts with a 40-byte information header.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tq {

constexpr std::size_t kDibHeaderSize = 40;

// The information header's fields, as they stand in the block.
struct DibInfo {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t planes = 1;
  std::uint16_t bit_count = 0;
  std::uint32_t compression = 0;
  std::uint32_t size_image = 0;   // never 0 in a bitmap that was read
  std::int32_t x_pels_per_meter = 0;
  std::int32_t y_pels_per_meter = 0;
  std::uint32_t clr_used = 0;
  std::uint32_t clr_important = 0;
};

class DibBitmap {
 public:
  const DibInfo& Info() const { return info_; }
  int Width() const { return info_.width; }
  int Height() const;                 // rows, whatever their order
  // Header, colours and bits in one block; the drawing call takes the
  // block's start as the bitmap information and Bits() as the bits.
  const std::uint8_t* Block() const { return block_.data(); }
  std::size_t BlockSize() const { return block_.size(); }
  std::size_t ColourCount() const { return colours_; }   // 4-byte entries
  const std::uint8_t* Colours() const { return block_.data() + kDibHeaderSize; }
  const std::uint8_t* Bits() const { return Colours() + 4 * colours_; }
  std::size_t BitsSize() const { return block_.size() - kDibHeaderSize - 4 * colours_; }

 private:
  friend std::unique_ptr<DibBitmap> ReadBitmapFile(const std::string& path);
  DibInfo info_;
  std::size_t colours_ = 0;
  std::vector<std::uint8_t> block_;
};

// Reads a bitmap file. On failure shows, task-modal, message 1084 (cannot
// open), 1082 (header or colours unreadable or not a bitmap this reader
// takes) or 1083 (bits missing) with the path, and answers no bitmap.
std::unique_ptr<DibBitmap> ReadBitmapFile(const std::string& path);

struct BitmapSize {
  int width = 0;
  int height = 0;
};

// The size of a readable bitmap; 20 by 20 when there is none.
BitmapSize SizeOfBitmap(const DibBitmap* bitmap);

}  // namespace tq
