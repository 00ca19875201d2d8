/*
 * Converts field descriptions between the caller's linked nodes and a vector of Column, and works
 * out record offsets and default pictures. ReadFieldList leaves each offset at 0, and both
 * BuildFieldList and StoreOffsets copy offsets as they find them, so LayOut has to run before
 * either hands them to the caller.
 */
#include "drivers/common/field_list.h"

#include <cstring>

namespace tq::drv {

namespace {

char* CopyString(const std::string& s, TqAllocator allocator) {
  // The extra byte holds the NUL, so even an empty string asks for one byte and a null result
  // means that the allocation failed.
  auto* p = static_cast<char*>(allocator(TQ_ALLOC_BLOCK, static_cast<std::uint32_t>(s.size() + 1)));
  if (p) std::memcpy(p, s.c_str(), s.size() + 1);
  return p;
}

}  // namespace

std::int32_t BuildFieldList(const std::vector<Column>& columns, TqAllocator allocator,
                            FieldNode** head) {
  *head = nullptr;
  FieldNode* last = nullptr;
  for (const Column& s : columns) {
    auto* node = static_cast<FieldNode*>(allocator(TQ_ALLOC_NODE, sizeof(FieldNode)));
    if (!node) return TQ_ERR_NOT_ENOUGH_MEMORY;
    // Cleared before it is linked: if a later allocation fails, the partial list still ends in a
    // null next, with null for whatever was not reached.
    std::memset(node, 0, sizeof *node);
    node->prev = last;
    node->offset = s.offset;
    if (last) {
      last->next = node;
    } else {
      *head = node;
    }
    last = node;
    auto* fd = static_cast<FieldDescriptor*>(allocator(TQ_ALLOC_DESCRIPTOR, sizeof(FieldDescriptor)));
    if (!fd) return TQ_ERR_NOT_ENOUGH_MEMORY;
    std::memset(fd, 0, sizeof *fd);
    node->field = fd;
    // Numbers start at 1, from the element's place in the vector; this needs the loop variable to
    // be a reference, not a copy.
    fd->number = static_cast<std::int32_t>(&s - columns.data()) + 1;
    fd->type = s.type;
    fd->width = s.width;
    fd->decimals = s.decimals;
    fd->indexed = s.indexed;
    fd->name = CopyString(s.name, allocator);
    if (!fd->name) return TQ_ERR_NOT_ENOUGH_MEMORY;
    fd->picture = CopyString(s.picture, allocator);
    if (!fd->picture) return TQ_ERR_NOT_ENOUGH_MEMORY;
  }
  return TQ_OK;
}

bool ReadFieldList(FieldNode* head, std::vector<Column>& out, std::size_t max_fields) {
  out.clear();
  for (FieldNode* n = head; n; n = n->next) {
    // Tested before adding, so a list of exactly max_fields passes. On false, out keeps the
    // columns read so far.
    if (out.size() >= max_fields || !n->field) return false;
    const FieldDescriptor* fd = n->field;
    Column s;
    s.name = fd->name ? fd->name : "";
    s.picture = fd->picture ? fd->picture : "";
    s.type = fd->type;
    s.width = fd->width;
    s.decimals = fd->decimals;
    s.indexed = fd->indexed ? 1 : 0;
    out.push_back(std::move(s));
  }
  return true;
}

void StoreOffsets(FieldNode* head, const std::vector<Column>& columns) {
  std::size_t i = 0;
  for (FieldNode* n = head; n && i < columns.size(); n = n->next, ++i) n->offset = columns[i].offset;
}

std::string DefaultPicture(std::int32_t type, int width, int decimals) {
  switch (type) {
    case TQ_FT_LOGICAL: return "X";
    case TQ_FT_DATE: return "8#";
    case TQ_FT_TIME: return "6#";
    case TQ_FT_NUMERIC:
      // A point needs a digit before it: width 4 with 2 decimals gives "1#.2#", but width 3 with 2
      // decimals falls through to "3#".
      if (decimals > 0 && decimals < width - 1) {
        return std::to_string(width - decimals - 1) + "#." + std::to_string(decimals) + "#";
      }
      return std::to_string(width) + "#";
    default: return std::to_string(width) + "X";
  }
}

std::int32_t LayOut(std::vector<Column>& columns) {
  std::int32_t offset = 1;
  for (Column& s : columns) {
    // Widths 10 and 8 get offsets 1 and 11, and the answer is 19.
    s.offset = offset;
    offset += s.width;
  }
  return offset;
}

}  // namespace tq::drv
