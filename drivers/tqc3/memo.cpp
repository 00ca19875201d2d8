/*
 * Supplies the steps for the native memo file, collected in the kMemoFormat table. ReadNextFree
 * and WriteNextFree keep the free-block pointer in block 0, while ReadText and MemoBytes are
 * mirror images for one memo's head and text. Both readers check a CRC-32 before they report
 * success.
 */
#include "drivers/tqc3/memo.h"

#include <cstring>
#include <vector>

#include "drivers/common/bytes.h"
#include "drivers/common/file_io.h"

namespace tq::drv::tqc3 {

namespace {

constexpr std::uint32_t kBlock = 64;
constexpr std::uint32_t kMemoHead = 16;
constexpr char kMagic[8] = {'T', 'Q', 'C', '3', 'M', 'E', 'M', 'O'};
constexpr std::uint32_t kMemoTag = 0x314D5154;   // "TQM1"
constexpr std::uint16_t kVersion = 1;

bool ReadNextFree(TqFile* memo, std::int64_t size, std::uint32_t& next) {
  std::uint8_t h[kBlock];
  if (size < kBlock || !ReadExact(memo, 0, h, kBlock)) return false;
  // The CRC covers bytes 0 to 15, so the pointer at byte 12 is handed out only when it matches
  // too.
  if (std::memcmp(h, kMagic, 8) != 0 || Get16(h + 8) != kVersion || Get16(h + 10) != kBlock ||
      Get32(h + 16) != Crc32(h, 16)) {
    return false;
  }
  next = Get32(h + 12);
  return true;
}

// The whole header every time: its CRC covers the pointer.
bool WriteNextFree(TqFile* memo, std::uint32_t next, bool /*fresh*/) {
  std::uint8_t h[kBlock] = {};
  std::memcpy(h, kMagic, 8);
  Put16(h + 8, kVersion);
  Put16(h + 10, kBlock);
  Put32(h + 12, next);
  Put32(h + 16, Crc32(h, 16));
  return WriteExact(memo, 0, h, kBlock);
}

std::int32_t ReadText(TqFile* memo, std::int64_t size, std::int64_t at, char* buffer) {
  std::uint8_t head[kMemoHead];
  if (at + kMemoHead > size || !ReadExact(memo, at, head, kMemoHead) ||
      Get32(head) != kMemoTag) {
    return TQ_ERR_BAD_MEMO_POINTER;
  }
  const std::uint32_t length = Get32(head + 4);
  // The upper limit leaves room for the closing NUL in a buffer of TQ_MEMO_BUFFER_SIZE bytes.
  if (length == 0 || length > TQ_MEMO_BUFFER_SIZE - 1) return TQ_ERR_BAD_MEMO_POINTER;
  if (at + kMemoHead + length > size) return TQ_ERR_MEMO_TOO_SHORT;
  if (!ReadExact(memo, at + kMemoHead, buffer, length)) return TQ_ERR_READ_FAULT;
  if (Crc32(buffer, length) != Get32(head + 8)) {
    // Emptied so that text which failed its checksum is not left for the caller.
    buffer[0] = '\0';
    return TQ_ERR_CRC;
  }
  buffer[length] = '\0';
  return TQ_OK;
}

std::vector<std::uint8_t> MemoBytes(const char* text, std::size_t length) {
  // The last four bytes of the head stay zero. The result is not padded to a block: 5 characters
  // give 21 bytes.
  std::vector<std::uint8_t> bytes(kMemoHead + length, 0);
  Put32(bytes.data(), kMemoTag);
  Put32(bytes.data() + 4, static_cast<std::uint32_t>(length));
  Put32(bytes.data() + 8, Crc32(text, length));
  std::memcpy(bytes.data() + kMemoHead, text, length);
  return bytes;
}

}  // namespace

const MemoFormat kMemoFormat{kBlock, -1, ReadNextFree, WriteNextFree, ReadText, MemoBytes};

}  // namespace tq::drv::tqc3
