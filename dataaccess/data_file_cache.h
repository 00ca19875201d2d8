#pragma once
// A file of the program as a driver takes it (TqFile), with a small page
// cache in front of it: the drivers read and write a record at a time, and a
// million records should not mean a million system calls.
//
// The cache holds at most kPages pages of kPageSize bytes (2 MiB), however
// large the file, and writes changed pages back when they leave it, on
// Flush and on Close. Everything the driver does goes through it, so what it
// reads is always what it wrote. A page that could not be written back makes
// the next Flush or Close answer false.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "dataaccess/driver_abi.h"
#include "platform/fs.h"

namespace tq {

class CachedFile {
 public:
  static constexpr std::uint32_t kPageSize = 64 * 1024;
  static constexpr std::size_t kPages = 32;

  CachedFile();
  ~CachedFile();
  CachedFile(const CachedFile&) = delete;
  CachedFile& operator=(const CachedFile&) = delete;

  bool Open(const std::string& name, platform::File::Mode mode);
  bool Create(const std::string& name);   // created or truncated, read/write
  // Writes back what changed; false when some of it could not be written.
  bool Flush();
  // Flush, then close; false when the flush failed.
  bool Close();
  bool IsOpen() const { return file_.IsOpen(); }
  TqFile* get() { return &io_; }

 private:
  struct Page {
    std::int64_t number = -1;
    std::uint32_t valid = 0;   // bytes of the page inside the file
    bool dirty = false;
    std::uint64_t used = 0;    // for choosing the page to drop
    std::vector<char> bytes;
  };

  static std::int32_t TQ_DRIVER_CALL ReadAt(void* self, std::int64_t offset, void* buffer,
                                            std::uint32_t count);
  static std::int32_t TQ_DRIVER_CALL WriteAt(void* self, std::int64_t offset, const void* buffer,
                                             std::uint32_t count);
  static std::int64_t TQ_DRIVER_CALL Size(void* self);
  static std::int32_t TQ_DRIVER_CALL Truncate(void* self, std::int64_t size);

  void Reset();
  // The page in the cache, read from the file unless `fill` is false (the
  // caller overwrites all of it); nullptr when it cannot be read.
  Page* Get(std::int64_t number, bool fill);
  bool WriteBack(Page& page);

  platform::File file_;
  bool writable_ = false;
  bool failed_ = false;
  std::int64_t size_ = 0;          // the file's length as the driver sees it
  std::int64_t disk_size_ = 0;     // the file's length on disk
  std::uint64_t clock_ = 0;
  std::vector<Page> pages_;
  std::unordered_map<std::int64_t, std::size_t> where_;
  TqFile io_{};
};

}  // namespace tq
