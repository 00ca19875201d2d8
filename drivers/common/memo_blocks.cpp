/*
 * Carries out the memo calls for block-structured memo files, with the format's function table
 * supplying the bytes. A write starts at the higher of the header's next free block and the end of
 * the file, stores the text, moves the header on and only then hands back the reference. A read
 * turns the reference into a byte position and leaves the text to the format. Memo blocks already
 * in the file are not overwritten, so each write of text that is not empty yields a new reference.
 */
#include "drivers/common/memo_blocks.h"

#include <cstring>

#include "drivers/common/field_text.h"
#include "drivers/common/file_io.h"

namespace tq::drv {

std::int32_t MemoFileReadHeaderOf(const MemoFormat& f, TqFile* memo) {
  if (!Usable(memo)) return TQ_ERR_BAD_POINTER;
  // The value is dropped; reading it only shows that the format knows the header.
  std::uint32_t next = 0;
  return f.read_next_free(memo, Length(memo), next) ? TQ_OK : TQ_ERR_BAD_MEMO_FORMAT;
}

std::int32_t MemoFileWriteHeaderOf(const MemoFormat& f, TqFile* memo) {
  if (!Usable(memo)) return TQ_ERR_BAD_POINTER;
  const std::int64_t size = Length(memo);
  if (size < 0) return TQ_ERR_READ_FAULT;
  // Block 0 is the header, so the first memo of a new file goes to block 1.
  if (size == 0) return f.write_next_free(memo, 1, true) ? TQ_OK : TQ_ERR_WRITE_FAULT;
  std::uint32_t next = 0;
  if (!f.read_next_free(memo, size, next)) return TQ_ERR_BAD_MEMO_FORMAT;
  // Never below the end of the file: some writers do not keep the pointer.
  const std::uint32_t used = BlocksIn(size, f.block_size);
  if (next < used) next = used;
  return f.write_next_free(memo, next, false) ? TQ_OK : TQ_ERR_WRITE_FAULT;
}

std::int32_t ReadMemoOf(const MemoFormat& f, TqFile* memo, char* buffer, const char* reference,
                        std::int32_t width) {
  if (!buffer) return TQ_ERR_BAD_POINTER;
  // Done before the other checks, so every later error, and a reference to no memo, leaves an
  // empty string.
  buffer[0] = '\0';
  if (!Usable(memo) || !reference || width < 1) return TQ_ERR_BAD_POINTER;
  std::uint32_t block = 0;
  if (!ParseMemoReference(reference, width, block)) return TQ_ERR_BAD_MEMO_POINTER;
  if (block == 0) return TQ_OK;
  const std::int64_t size = Length(memo);
  if (size < 0) return TQ_ERR_READ_FAULT;
  return f.read_text(memo, size, static_cast<std::int64_t>(block) * f.block_size, buffer);
}

std::int32_t WriteMemoOf(const MemoFormat& f, TqFile* memo, const char* text, char* reference,
                         std::int32_t width) {
  if (!Usable(memo) || !text || !reference || width < 1) return TQ_ERR_BAD_POINTER;
  std::size_t length = 0;
  // Text ends at a NUL, at the end mark or at the buffer limit, whichever comes first. The cast
  // lets a byte above 127 match its mark and keeps -1 from matching.
  while (length < TQ_MEMO_BUFFER_SIZE - 1 && text[length] != '\0' &&
         static_cast<std::uint8_t>(text[length]) != f.end_mark) {
    ++length;
  }
  // Empty text takes no block; the blank reference reads back as block 0, no memo.
  if (length == 0) {
    std::memset(reference, ' ', static_cast<std::size_t>(width));
    return TQ_OK;
  }
  const std::int64_t size = Length(memo);
  if (size < 0) return TQ_ERR_READ_FAULT;
  std::uint32_t next = 0;
  if (!f.read_next_free(memo, size, next)) return TQ_ERR_BAD_MEMO_FORMAT;
  // Never below the end of the file: some writers do not keep the pointer.
  std::uint32_t block = BlocksIn(size, f.block_size);
  if (next > block) block = next;
  if (block == 0) block = 1;   // block 0 is the header
  std::vector<std::uint8_t> bytes = f.memo_bytes(text, length);
  const auto blocks =
      static_cast<std::uint32_t>((bytes.size() + f.block_size - 1) / f.block_size);
  // Keeps the end of the new memo within 32 bits: with 512-byte blocks, block + blocks may reach
  // 8388607.
  if (block > 0xFFFFFFFFu / f.block_size - blocks) return TQ_ERR_BAD_MEMO_POINTER;
  // Formatted into a local copy before the file is touched, so a number too long for the field
  // costs no write and the caller's reference changes only on success.
  char formatted[32];
  if (width > 31 || !FormatMemoReference(block, formatted, width)) return TQ_ERR_BAD_MEMO_POINTER;

  bytes.resize(static_cast<std::size_t>(blocks) * f.block_size, 0);
  if (!WriteExact(memo, static_cast<std::int64_t>(block) * f.block_size, bytes.data(),
                  static_cast<std::uint32_t>(bytes.size()))) {
    return TQ_ERR_WRITE_FAULT;
  }
  // The header follows the text. If this step fails, the caller keeps the old reference, and the
  // next write starts past these blocks because the file has grown.
  if (!f.write_next_free(memo, block + blocks, false)) return TQ_ERR_WRITE_FAULT;
  std::memcpy(reference, formatted, static_cast<std::size_t>(width));
  return TQ_OK;
}

}  // namespace tq::drv
