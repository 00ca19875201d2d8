#include "drivers/qxb/dbt.h"

#include <cstring>
#include <vector>

#include "drivers/common/bytes.h"
#include "drivers/common/field_text.h"
#include "drivers/common/file_io.h"

namespace tq::drv::qxb {

namespace {

constexpr std::uint8_t kMemoEnd = 0x1A;
constexpr std::uint8_t kMemoVersion = 0x03;

// The header's next free block; false when the file has no header we know.
bool ReadNextFree(TqFile* memo, std::int64_t size, std::uint32_t& next) {
  std::uint8_t h[kMemoBlock];
  if (size < kMemoBlock || !ReadExact(memo, 0, h, kMemoBlock)) return false;
  // dBASE IV memo files record a block size here; ours are 512-byte blocks.
  std::uint16_t block_size = Get16(h + 20);
  if (block_size != 0 && block_size != kMemoBlock) return false;
  next = Get32(h);
  return true;
}

std::uint32_t BlocksIn(std::int64_t size) {
  return static_cast<std::uint32_t>((size + kMemoBlock - 1) / kMemoBlock);
}

}  // namespace

std::int32_t MemoReadHeader(TqFile* memo) {
  if (!Usable(memo)) return TQ_ERR_BAD_POINTER;
  std::int64_t size = Length(memo);
  std::uint32_t next = 0;
  return ReadNextFree(memo, size, next) ? TQ_OK : TQ_ERR_BAD_MEMO_FORMAT;
}

std::int32_t MemoWriteHeader(TqFile* memo) {
  if (!Usable(memo)) return TQ_ERR_BAD_POINTER;
  std::int64_t size = Length(memo);
  if (size < 0) return TQ_ERR_READ_FAULT;
  std::uint8_t h[kMemoBlock] = {};
  if (size == 0) {
    Put32(h, 1);
    h[16] = kMemoVersion;
    return WriteExact(memo, 0, h, kMemoBlock) ? TQ_OK : TQ_ERR_WRITE_FAULT;
  }
  std::uint32_t next = 0;
  if (!ReadNextFree(memo, size, next)) return TQ_ERR_BAD_MEMO_FORMAT;
  std::uint8_t fields[4];
  std::uint32_t used = BlocksIn(size);
  Put32(fields, next > used ? next : used);
  return WriteExact(memo, 0, fields, sizeof fields) ? TQ_OK : TQ_ERR_WRITE_FAULT;
}

std::int32_t MemoRead(TqFile* memo, char* buffer, const char* reference, std::int32_t width) {
  if (!buffer) return TQ_ERR_BAD_POINTER;
  buffer[0] = '\0';
  if (!Usable(memo) || !reference || width < 1) return TQ_ERR_BAD_POINTER;
  std::uint32_t block = 0;
  if (!ParseMemoReference(reference, width, block)) return TQ_ERR_BAD_MEMO_POINTER;
  if (block == 0) return TQ_OK;
  const std::int64_t size = Length(memo);
  const std::int64_t start = static_cast<std::int64_t>(block) * kMemoBlock;
  if (size < 0) return TQ_ERR_READ_FAULT;
  if (start >= size) return TQ_ERR_BAD_MEMO_POINTER;
  // The text runs to the first 0x1A (some writers end it with one only).
  const std::int32_t limit = TQ_MEMO_BUFFER_SIZE - 1;
  std::int32_t have = 0;
  while (have < limit) {
    std::int32_t want = limit - have;
    if (want > static_cast<std::int32_t>(kMemoBlock)) want = kMemoBlock;
    std::int32_t got = ReadSome(memo, start + have, buffer + have, static_cast<std::uint32_t>(want));
    if (got < 0) {
      buffer[have] = '\0';
      return TQ_ERR_READ_FAULT;
    }
    const void* end = std::memchr(buffer + have, kMemoEnd, static_cast<std::size_t>(got));
    if (end) {
      have = static_cast<std::int32_t>(static_cast<const char*>(end) - buffer);
      buffer[have] = '\0';
      return TQ_OK;
    }
    have += got;
    if (got < want) {
      buffer[have] = '\0';
      return TQ_ERR_MEMO_TOO_SHORT;
    }
  }
  buffer[have] = '\0';
  return TQ_OK;
}

std::int32_t MemoWrite(TqFile* memo, const char* text, char* reference, std::int32_t width) {
  if (!Usable(memo) || !text || !reference || width < 1) return TQ_ERR_BAD_POINTER;
  std::size_t length = 0;
  while (length < TQ_MEMO_BUFFER_SIZE - 1 && text[length] != '\0' &&
         static_cast<std::uint8_t>(text[length]) != kMemoEnd) {
    ++length;
  }
  if (length == 0) {
    std::memset(reference, ' ', static_cast<std::size_t>(width));
    return TQ_OK;
  }
  const std::int64_t size = Length(memo);
  std::uint32_t next = 0;
  if (size < 0) return TQ_ERR_READ_FAULT;
  if (!ReadNextFree(memo, size, next)) return TQ_ERR_BAD_MEMO_FORMAT;
  // Never below the end of the file: some writers do not keep the pointer.
  std::uint32_t block = BlocksIn(size);
  if (next > block) block = next;
  if (block == 0) block = 1;
  const auto blocks = static_cast<std::uint32_t>((length + 2 + kMemoBlock - 1) / kMemoBlock);
  if (block > 0xFFFFFFFFu / kMemoBlock - blocks) return TQ_ERR_BAD_MEMO_POINTER;
  char formatted[32];
  if (width > 31 || !FormatMemoReference(block, formatted, width)) return TQ_ERR_BAD_MEMO_POINTER;

  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(blocks) * kMemoBlock, 0);
  std::memcpy(bytes.data(), text, length);
  bytes[length] = kMemoEnd;
  bytes[length + 1] = kMemoEnd;
  if (!WriteExact(memo, static_cast<std::int64_t>(block) * kMemoBlock, bytes.data(),
                  static_cast<std::uint32_t>(bytes.size()))) {
    return TQ_ERR_WRITE_FAULT;
  }
  std::uint8_t head[4];
  Put32(head, block + blocks);
  if (!WriteExact(memo, 0, head, sizeof head)) return TQ_ERR_WRITE_FAULT;
  std::memcpy(reference, formatted, static_cast<std::size_t>(width));
  return TQ_OK;
}

}  // namespace tq::drv::qxb
