/*
 * Supplies the dBASE III PLUS steps that the shared memo code reaches through kDbtFormat: reading
 * and storing the next free block, reading one memo's text, and building the bytes of a new one.
 * The steps keep no state of their own; the free-block pointer lives in the memo file's header.
 */
#include "drivers/qxb/dbt.h"

#include <cstring>
#include <vector>

#include "drivers/common/bytes.h"
#include "drivers/common/file_io.h"

namespace tq::drv::qxb {

namespace {

constexpr std::uint8_t kMemoEnd = 0x1A;
constexpr std::uint8_t kMemoVersion = 0x03;

bool ReadNextFree(TqFile* memo, std::int64_t size, std::uint32_t& next) {
  std::uint8_t h[kMemoBlock];
  if (size < kMemoBlock || !ReadExact(memo, 0, h, kMemoBlock)) return false;
  // dBASE IV memo files record a block size here; ours are 512-byte blocks.
  std::uint16_t block_size = Get16(h + 20);
  // Zero means no size was recorded and is taken as 512. With any other size, block numbers would
  // lead to the wrong offsets.
  if (block_size != 0 && block_size != kMemoBlock) return false;
  next = Get32(h);
  return true;
}

bool WriteNextFree(TqFile* memo, std::uint32_t next, bool fresh) {
  if (fresh) {
    std::uint8_t h[kMemoBlock] = {};
    Put32(h, next);
    h[16] = kMemoVersion;
    return WriteExact(memo, 0, h, kMemoBlock);
  }
  // Only the pointer: the rest of a header another program wrote stays.
  std::uint8_t field[4];
  Put32(field, next);
  return WriteExact(memo, 0, field, sizeof field);
}

std::int32_t ReadText(TqFile* memo, std::int64_t size, std::int64_t start, char* buffer) {
  if (start >= size) return TQ_ERR_BAD_MEMO_POINTER;
  // The text runs to the first 0x1A (some writers end it with one only).
  const std::int32_t limit = TQ_MEMO_BUFFER_SIZE - 1;
  std::int32_t have = 0;
  // The limit is one below the buffer size, so each way out of the loop has room for the NUL.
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
    // The file ended before an end mark: the text so far stays in the buffer, but the caller is
    // told.
    if (got < want) {
      buffer[have] = '\0';
      return TQ_ERR_MEMO_TOO_SHORT;
    }
  }
  // Text that fills the buffer is cut here and counts as read.
  buffer[have] = '\0';
  return TQ_OK;
}

std::vector<std::uint8_t> MemoBytes(const char* text, std::size_t length) {
  std::vector<std::uint8_t> bytes(text, text + length);
  bytes.push_back(kMemoEnd);
  bytes.push_back(kMemoEnd);
  return bytes;
}

}  // namespace

const MemoFormat kDbtFormat{kMemoBlock, kMemoEnd, ReadNextFree, WriteNextFree, ReadText,
                            MemoBytes};

}  // namespace tq::drv::qxb
