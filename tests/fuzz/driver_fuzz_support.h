#pragma once
// What the fuzz targets of the drivers' file readers share: a read-only file
// over the fuzzer's bytes, an allocator for the field list, and one pass
// through a driver's readers (header, count, records, fields, memos) with
// its entry points linked in from its code.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dataaccess/driver_abi.h"

extern "C" {
int32_t TQ_DRIVER_CALL ReadHeader(TqFile*, const char*, FieldNode**, int32_t*, void**, int32_t*,
                                  TqAllocator);
int32_t TQ_DRIVER_CALL GetNumberofRecords(TqFile*, int32_t*);
int32_t TQ_DRIVER_CALL ReadRecord(TqFile*, int32_t*, char*, int32_t*, void**, int32_t*, int32_t*);
int32_t TQ_DRIVER_CALL ProcessFieldRead(char*, int32_t, int32_t);
int32_t TQ_DRIVER_CALL ReadMemo(TqFile*, char*, const char*, int32_t);
int32_t TQ_DRIVER_CALL MemoFileReadHeader(TqFile*, const char*);
}

namespace tq::fuzz {

// A read-only file over bytes.
struct MemoryFile {
  const std::uint8_t* data;
  std::size_t size;
  TqFile io;

  MemoryFile(const std::uint8_t* d, std::size_t n) : data(d), size(n) {
    io.context = this;
    io.read_at = [](void* self, int64_t offset, void* buffer, uint32_t count) -> int32_t {
      auto* f = static_cast<MemoryFile*>(self);
      if (offset < 0) return -1;
      if (static_cast<std::uint64_t>(offset) >= f->size) return 0;
      std::size_t n = f->size - static_cast<std::size_t>(offset);
      if (n > count) n = count;
      std::memcpy(buffer, f->data + offset, n);
      return static_cast<int32_t>(n);
    };
    io.write_at = [](void*, int64_t, const void*, uint32_t) -> int32_t { return -1; };
    io.size = [](void* self) -> int64_t {
      return static_cast<int64_t>(static_cast<MemoryFile*>(self)->size);
    };
    io.truncate = [](void*, int64_t) -> int32_t { return -1; };
  }
};

// The blocks the driver allocates for one input, freed at its end.
inline std::vector<void*>*& Blocks() {
  static std::vector<void*>* blocks = nullptr;
  return blocks;
}

inline void* TQ_DRIVER_CALL Allocate(int32_t kind, uint32_t size) {
  std::size_t n = kind == TQ_ALLOC_DESCRIPTOR ? sizeof(FieldDescriptor)
                  : kind == TQ_ALLOC_NODE     ? sizeof(FieldNode)
                                              : size;
  void* p = std::malloc(n ? n : 1);
  Blocks()->push_back(p);
  return p;
}

// Reads the table's header, its count, a few records with their fields and
// memos; `file_name` goes to ReadHeader (null: none).
inline void ReadThrough(MemoryFile& table, MemoryFile& memo, const char* file_name) {
  std::vector<void*> blocks;
  Blocks() = &blocks;
  FieldNode* fields = nullptr;
  void* header_data = nullptr;
  int32_t length = 0, count = 0;
  int32_t rc = ReadHeader(&table.io, file_name, &fields, &length, &header_data, &count, &Allocate);
  int32_t records = 0;
  GetNumberofRecords(&table.io, &records);
  MemoFileReadHeader(&memo.io, nullptr);
  if (rc == TQ_OK) {
    std::vector<char> record(static_cast<std::size_t>(length) + 1);
    std::vector<char> text(TQ_MEMO_BUFFER_SIZE);
    const int32_t wanted[] = {1, 2, count, count + 1};
    for (int32_t number : wanted) {
      int32_t n = number, deleted = 0;
      if (ReadRecord(&table.io, &n, record.data(), &length, &header_data, &count, &deleted) != 0) {
        continue;
      }
      for (FieldNode* f = fields; f; f = f->next) {
        const int32_t width = f->field->width;
        std::vector<char> value(record.begin() + f->offset, record.begin() + f->offset + width);
        value.push_back('\0');
        ProcessFieldRead(value.data(), width, f->field->type);
        if (f->field->type == TQ_FT_MEMO) {
          ReadMemo(&memo.io, text.data(), record.data() + f->offset, width);
        }
      }
    }
    // The layout read from the file instead of the header data.
    void* none = nullptr;
    int32_t n = 1, deleted = 0;
    ReadRecord(&table.io, &n, record.data(), &length, &none, &count, &deleted);
  }
  for (void* p : blocks) std::free(p);
  Blocks() = nullptr;
}

}  // namespace tq::fuzz
