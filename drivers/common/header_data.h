#pragma once
// The header data block: TQ_HEADER_DATA_SIZE bytes that ReadHeader obtains
// from the caller's allocator and the record calls get back. Each driver
// keeps the layout of the open file there, tagged so that a block of another
// driver (or garbage) is not taken for its own.
#include <cstdint>
#include <cstring>

#include "dataaccess/driver_abi.h"

namespace tq::drv {

struct HeaderData {
  std::uint32_t tag = 0;
  std::uint32_t header_length = 0;   // offset of record 1
  std::uint32_t record_length = 0;   // the program's record: flag + fields
  std::uint32_t stored_length = 0;   // one record in the file
  std::uint32_t count = 0;
  std::uint32_t fields = 0;
  std::uint64_t file_id = 0;
  std::uint32_t flags = 0;           // kReadOnlyLayout
};

// The layout was not taken from the file's own header (it is damaged): the
// file may be read but not written.
constexpr std::uint32_t kReadOnlyLayout = 1;
static_assert(sizeof(HeaderData) <= TQ_HEADER_DATA_SIZE);

// False when there is no block or it is not tagged `tag`.
inline bool LoadHeaderData(void** block, std::uint32_t tag, HeaderData& out) {
  if (!block || !*block) return false;
  std::memcpy(&out, *block, sizeof out);
  return out.tag == tag && out.record_length >= 1 && out.stored_length >= out.record_length &&
         out.header_length >= 32;
}

inline void StoreHeaderData(void** block, const HeaderData& in) {
  if (!block || !*block) return;
  std::memset(*block, 0, TQ_HEADER_DATA_SIZE);
  std::memcpy(*block, &in, sizeof in);
}

// Allocates the block when the caller has none yet; false without memory.
inline bool EnsureHeaderData(void** block, TqAllocator allocator) {
  if (!block) return false;
  if (!*block) *block = allocator(TQ_ALLOC_BLOCK, TQ_HEADER_DATA_SIZE);
  return *block != nullptr;
}

}  // namespace tq::drv
