#include "drivers/tqc3/memo.h"

#include <cstring>
#include <vector>

#include "drivers/common/bytes.h"
#include "drivers/common/field_text.h"
#include "drivers/common/file_io.h"

namespace tq::drv::tqc3 {

namespace {

constexpr std::uint32_t kBlock = 64;
constexpr std::uint32_t kMemoHead = 16;
constexpr char kMagic[8] = {'T', 'Q', 'C', '3', 'M', 'E', 'M', 'O'};
constexpr std::uint32_t kMemoTag = 0x314D5154;   // "TQM1"
constexpr std::uint16_t kVersion = 1;

void MakeHeader(std::uint8_t h[kBlock], std::uint32_t next) {
  std::memset(h, 0, kBlock);
  std::memcpy(h, kMagic, 8);
  Put16(h + 8, kVersion);
  Put16(h + 10, kBlock);
  Put32(h + 12, next);
  Put32(h + 16, Crc32(h, 16));
}

bool ReadNextFree(TqFile* memo, std::int64_t size, std::uint32_t& next) {
  std::uint8_t h[kBlock];
  if (size < kBlock || !ReadExact(memo, 0, h, kBlock)) return false;
  if (std::memcmp(h, kMagic, 8) != 0 || Get16(h + 8) != kVersion || Get16(h + 10) != kBlock ||
      Get32(h + 16) != Crc32(h, 16)) {
    return false;
  }
  next = Get32(h + 12);
  return true;
}

std::uint32_t BlocksIn(std::int64_t size) {
  return static_cast<std::uint32_t>((size + kBlock - 1) / kBlock);
}

}  // namespace

std::int32_t MemoReadHeader(TqFile* memo) {
  if (!Usable(memo)) return TQ_ERR_BAD_POINTER;
  std::uint32_t next = 0;
  return ReadNextFree(memo, Length(memo), next) ? TQ_OK : TQ_ERR_BAD_MEMO_FORMAT;
}

std::int32_t MemoWriteHeader(TqFile* memo) {
  if (!Usable(memo)) return TQ_ERR_BAD_POINTER;
  const std::int64_t size = Length(memo);
  if (size < 0) return TQ_ERR_READ_FAULT;
  std::uint32_t next = 1;
  if (size > 0) {
    if (!ReadNextFree(memo, size, next)) return TQ_ERR_BAD_MEMO_FORMAT;
    if (next < BlocksIn(size)) next = BlocksIn(size);
  }
  std::uint8_t h[kBlock];
  MakeHeader(h, next);
  return WriteExact(memo, 0, h, kBlock) ? TQ_OK : TQ_ERR_WRITE_FAULT;
}

std::int32_t MemoRead(TqFile* memo, char* buffer, const char* reference, std::int32_t width) {
  if (!buffer) return TQ_ERR_BAD_POINTER;
  buffer[0] = '\0';
  if (!Usable(memo) || !reference || width < 1) return TQ_ERR_BAD_POINTER;
  std::uint32_t block = 0;
  if (!ParseMemoReference(reference, width, block)) return TQ_ERR_BAD_MEMO_POINTER;
  if (block == 0) return TQ_OK;
  const std::int64_t size = Length(memo);
  const std::int64_t at = static_cast<std::int64_t>(block) * kBlock;
  if (size < 0) return TQ_ERR_READ_FAULT;
  std::uint8_t head[kMemoHead];
  if (at + kMemoHead > size || !ReadExact(memo, at, head, kMemoHead) ||
      Get32(head) != kMemoTag) {
    return TQ_ERR_BAD_MEMO_POINTER;
  }
  const std::uint32_t length = Get32(head + 4);
  if (length == 0 || length > TQ_MEMO_BUFFER_SIZE - 1) return TQ_ERR_BAD_MEMO_POINTER;
  if (at + kMemoHead + length > size) return TQ_ERR_MEMO_TOO_SHORT;
  if (!ReadExact(memo, at + kMemoHead, buffer, length)) return TQ_ERR_READ_FAULT;
  if (Crc32(buffer, length) != Get32(head + 8)) {
    buffer[0] = '\0';
    return TQ_ERR_CRC;
  }
  buffer[length] = '\0';
  return TQ_OK;
}

std::int32_t MemoWrite(TqFile* memo, const char* text, char* reference, std::int32_t width) {
  if (!Usable(memo) || !text || !reference || width < 1) return TQ_ERR_BAD_POINTER;
  std::size_t length = 0;
  while (length < TQ_MEMO_BUFFER_SIZE - 1 && text[length] != '\0') ++length;
  if (length == 0) {
    std::memset(reference, ' ', static_cast<std::size_t>(width));
    return TQ_OK;
  }
  const std::int64_t size = Length(memo);
  if (size < 0) return TQ_ERR_READ_FAULT;
  std::uint32_t next = 0;
  if (!ReadNextFree(memo, size, next)) return TQ_ERR_BAD_MEMO_FORMAT;
  std::uint32_t block = BlocksIn(size);
  if (next > block) block = next;
  const auto blocks = static_cast<std::uint32_t>((kMemoHead + length + kBlock - 1) / kBlock);
  if (block > 0xFFFFFFFFu / kBlock - blocks) return TQ_ERR_BAD_MEMO_POINTER;
  char formatted[32];
  if (width > 31 || !FormatMemoReference(block, formatted, width)) return TQ_ERR_BAD_MEMO_POINTER;

  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(blocks) * kBlock, 0);
  Put32(bytes.data(), kMemoTag);
  Put32(bytes.data() + 4, static_cast<std::uint32_t>(length));
  Put32(bytes.data() + 8, Crc32(text, length));
  std::memcpy(bytes.data() + kMemoHead, text, length);
  if (!WriteExact(memo, static_cast<std::int64_t>(block) * kBlock, bytes.data(),
                  static_cast<std::uint32_t>(bytes.size()))) {
    return TQ_ERR_WRITE_FAULT;
  }
  std::uint8_t h[kBlock];
  MakeHeader(h, block + blocks);
  if (!WriteExact(memo, 0, h, kBlock)) return TQ_ERR_WRITE_FAULT;
  std::memcpy(reference, formatted, static_cast<std::size_t>(width));
  return TQ_OK;
}

}  // namespace tq::drv::tqc3
