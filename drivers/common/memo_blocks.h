#pragma once
// Memo files of fixed-size blocks, as both drivers keep them: block 0 holds
// the header with the next free block, a memo starts at a block of its own,
// and a changed memo goes to the end (old blocks are not reused). The memo
// entry points work the same for every such file; a format brings its
// block size and the bytes of its header and of a memo (MemoFormat).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dataaccess/driver_abi.h"

namespace tq::drv {

struct MemoFormat {
  std::uint32_t block_size;
  // A byte that ends a memo's text when it is written (-1: none).
  int end_mark;
  // The header's next free block; false when the file (of `size` bytes) has
  // no header the format knows.
  bool (*read_next_free)(TqFile* memo, std::int64_t size, std::uint32_t& next);
  // Writes the header with next free block `next`; `fresh` for a file that
  // is empty so far. False when the write fails.
  bool (*write_next_free)(TqFile* memo, std::uint32_t next, bool fresh);
  // The memo that starts at byte `at` of the file (of `size` bytes) into
  // `buffer` (TQ_MEMO_BUFFER_SIZE bytes), NUL-terminated.
  std::int32_t (*read_text)(TqFile* memo, std::int64_t size, std::int64_t at, char* buffer);
  // The bytes a memo of `length` characters starts with at its first block;
  // the rest of its last block is zero.
  std::vector<std::uint8_t> (*memo_bytes)(const char* text, std::size_t length);
};

// The blocks a file of `size` bytes takes up, the last one perhaps partly.
inline std::uint32_t BlocksIn(std::int64_t size, std::uint32_t block_size) {
  return static_cast<std::uint32_t>((size + block_size - 1) / block_size);
}

// The entry points of the same names.
std::int32_t MemoFileReadHeaderOf(const MemoFormat& f, TqFile* memo);
std::int32_t MemoFileWriteHeaderOf(const MemoFormat& f, TqFile* memo);
std::int32_t ReadMemoOf(const MemoFormat& f, TqFile* memo, char* buffer, const char* reference,
                        std::int32_t width);
std::int32_t WriteMemoOf(const MemoFormat& f, TqFile* memo, const char* text, char* reference,
                         std::int32_t width);

}  // namespace tq::drv
