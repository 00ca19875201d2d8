#pragma once
// The field list of the driver interface: built through the caller's
// allocator by ReadHeader, read back by WriteHeader.
#include <cstdint>
#include <string>
#include <vector>

#include "dataaccess/driver_abi.h"
#include "platform/plain_text.h"

namespace tq::drv {

struct Column {
  std::string name;
  std::int32_t type = TQ_FT_CHAR;
  std::string picture;
  std::uint16_t width = 0;
  std::uint8_t decimals = 0;
  std::int16_t indexed = 0;
  std::int32_t offset = 0;   // in the record buffer
};

// Builds the list through the allocator (every block linked in as soon as it
// exists, so the caller can free a partial list). Answers 0 or
// TQ_ERR_NOT_ENOUGH_MEMORY.
std::int32_t BuildFieldList(const std::vector<Column>& columns, TqAllocator allocator,
                            FieldNode** head);

// Copies the caller's list; false when a node has no descriptor or the list
// is longer than `max_fields` (which also stops at a cycle).
bool ReadFieldList(FieldNode* head, std::vector<Column>& out, std::size_t max_fields);

// Writes the offsets of `columns` into the caller's nodes, in order.
void StoreOffsets(FieldNode* head, const std::vector<Column>& columns);

// The picture the program gives a field of this type when the file does not
// record one: "20X" for a C(20), "5#.2#" for an N(8,2), "8#" for a date.
std::string DefaultPicture(std::int32_t type, int width, int decimals);

// Offsets from 1 (after the deleted flag); answers the record length.
std::int32_t LayOut(std::vector<Column>& columns);

}  // namespace tq::drv
