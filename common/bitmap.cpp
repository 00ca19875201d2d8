#include "common/bitmap.h"

#include <algorithm>
#include <cstring>

#include "common/messages.h"
#include "common/ui.h"
#include "platform/fs.h"

namespace tq {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kCoreHeaderSize = 12;
constexpr std::size_t kBitsPiece = 32768;    // bits are read in pieces of at most this
constexpr std::uint32_t kBitFields = 3;      // compression with three colour masks
// Bitmaps the designers show are small; a header claiming more than this is
// taken for a damaged file rather than an allocation of that size.
constexpr std::uint64_t kMaxImageBytes = std::uint64_t{128} << 20;

std::uint16_t GetU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t GetU32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}
std::int32_t GetI32(const std::uint8_t* p) { return static_cast<std::int32_t>(GetU32(p)); }

void PutU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void PutU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

bool ReadExact(platform::File& f, void* buf, std::size_t n) {
  return n == 0 || f.Read(buf, n) == static_cast<long>(n);
}

void WriteInfoHeader(const DibInfo& d, std::uint8_t* p) {
  PutU32(p + 0, static_cast<std::uint32_t>(kDibHeaderSize));
  PutU32(p + 4, static_cast<std::uint32_t>(d.width));
  PutU32(p + 8, static_cast<std::uint32_t>(d.height));
  PutU16(p + 12, d.planes);
  PutU16(p + 14, d.bit_count);
  PutU32(p + 16, d.compression);
  PutU32(p + 20, d.size_image);
  PutU32(p + 24, static_cast<std::uint32_t>(d.x_pels_per_meter));
  PutU32(p + 28, static_cast<std::uint32_t>(d.y_pels_per_meter));
  PutU32(p + 32, d.clr_used);
  PutU32(p + 36, d.clr_important);
}

bool ValidBitCount(std::uint16_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// The colour entries that follow the header: the count from the header, else
// from the bits per pixel (1: 2, 4: 16, 8: 256, more: none). Bit-field
// bitmaps without colours carry their three masks there.
std::size_t ColourEntries(const DibInfo& d) {
  if (d.clr_used != 0) return d.clr_used;
  if (d.bit_count <= 8) return std::size_t{1} << d.bit_count;
  return d.compression == kBitFields ? 3 : 0;
}

void SeekFailed() {
  MessageRequest m;
  m.kind = BoxKind::Error;
  m.text = "Cannot seek to requested point in file";
  m.caption = "Internal error";
  UI().Show(m);
}

std::unique_ptr<DibBitmap> Refuse(int message, const std::string& path) {
  MessageWarning(message, path.c_str());
  return nullptr;
}

}  // namespace

int DibBitmap::Height() const {
  return info_.height < 0 ? -info_.height : info_.height;
}

std::unique_ptr<DibBitmap> ReadBitmapFile(const std::string& path) {
  platform::File f;
  if (!f.Open(path, platform::File::ReadOnly)) return Refuse(kStrBitmapOpenFailed, path);

  // The file header is optional: without "BM" the information header starts
  // the file.
  std::uint8_t file_header[kFileHeaderSize];
  std::uint32_t bits_offset = 0;
  if (!ReadExact(f, file_header, 2)) return Refuse(kStrBitmapReadFailed, path);
  if (file_header[0] == 'B' && file_header[1] == 'M') {
    if (!ReadExact(f, file_header + 2, kFileHeaderSize - 2))
      return Refuse(kStrBitmapReadFailed, path);
    bits_offset = GetU32(file_header + 10);
  } else if (f.Seek(0, 0) != 0) {
    SeekFailed();
    return nullptr;
  }

  std::uint8_t h[kDibHeaderSize];
  if (!ReadExact(f, h, 4)) return Refuse(kStrBitmapReadFailed, path);
  DibInfo d;
  bool core = false;
  std::uint32_t header_size = GetU32(h);
  if (header_size == kDibHeaderSize) {
    if (!ReadExact(f, h + 4, kDibHeaderSize - 4)) return Refuse(kStrBitmapReadFailed, path);
    d.width = GetI32(h + 4);
    d.height = GetI32(h + 8);
    d.planes = GetU16(h + 12);
    d.bit_count = GetU16(h + 14);
    d.compression = GetU32(h + 16);
    d.size_image = GetU32(h + 20);
    d.x_pels_per_meter = GetI32(h + 24);
    d.y_pels_per_meter = GetI32(h + 28);
    d.clr_used = GetU32(h + 32);
    d.clr_important = GetU32(h + 36);
  } else if (header_size == kCoreHeaderSize) {
    if (!ReadExact(f, h + 4, kCoreHeaderSize - 4)) return Refuse(kStrBitmapReadFailed, path);
    core = true;
    d.width = GetU16(h + 4);
    d.height = GetU16(h + 6);
    d.planes = GetU16(h + 8);
    d.bit_count = GetU16(h + 10);
  } else {
    return Refuse(kStrBitmapReadFailed, path);
  }

  // Values that would make the block absurd or let a drawing call read past
  // it: the header is refused instead.
  if (d.width <= 0 || d.height == 0 || !ValidBitCount(d.bit_count))
    return Refuse(kStrBitmapReadFailed, path);
  if (d.clr_used > (d.bit_count <= 8 ? (1u << d.bit_count) : 256u))
    return Refuse(kStrBitmapReadFailed, path);
  std::uint64_t row = (std::uint64_t(d.width) * d.bit_count + 31) / 32 * 4;
  std::uint64_t rows = d.height < 0 ? -std::int64_t{d.height} : d.height;
  if (row > kMaxImageBytes || rows > kMaxImageBytes || row * rows > kMaxImageBytes)
    return Refuse(kStrBitmapReadFailed, path);
  std::uint64_t computed = row * rows;
  bool uncompressed = d.compression == 0 || d.compression == kBitFields;
  if (d.size_image == 0 || (uncompressed && d.size_image < computed))
    d.size_image = static_cast<std::uint32_t>(computed);
  if (d.size_image > kMaxImageBytes) return Refuse(kStrBitmapReadFailed, path);

  auto bitmap = std::make_unique<DibBitmap>();
  std::size_t colours = ColourEntries(d);
  std::vector<std::uint8_t>& block = bitmap->block_;
  block.resize(kDibHeaderSize + 4 * colours);
  WriteInfoHeader(d, block.data());
  std::uint8_t* table = block.data() + kDibHeaderSize;
  if (core) {
    // Three bytes per colour, widened with a zero fourth byte.
    std::vector<std::uint8_t> triples(3 * colours);
    if (!ReadExact(f, triples.data(), triples.size())) return Refuse(kStrBitmapReadFailed, path);
    for (std::size_t i = 0; i < colours; ++i) {
      std::memcpy(table + 4 * i, &triples[3 * i], 3);
      table[4 * i + 3] = 0;
    }
  } else if (!ReadExact(f, table, 4 * colours)) {
    return Refuse(kStrBitmapReadFailed, path);
  }

  if (bits_offset != 0 && f.Seek(bits_offset, 0) != bits_offset) {
    SeekFailed();
    return nullptr;
  }
  // The block grows a piece at a time, so a header that claims more bits than
  // the file holds costs no more memory than the file itself.
  std::size_t left = d.size_image;
  while (left > 0) {
    std::size_t piece = std::min(left, kBitsPiece);
    std::size_t at = block.size();
    block.resize(at + piece);
    if (!ReadExact(f, block.data() + at, piece)) return Refuse(kStrBitmapBitsFailed, path);
    left -= piece;
  }
  bitmap->info_ = d;
  bitmap->colours_ = colours;
  return bitmap;
}

BitmapSize SizeOfBitmap(const DibBitmap* bitmap) {
  if (!bitmap) return {20, 20};
  return {bitmap->Width(), bitmap->Height()};
}

}  // namespace tq
