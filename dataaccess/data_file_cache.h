#pragma once
// A file of the program as a driver takes it (TqFile), with a page cache in
// front of it: the drivers read and write a record at a time, and a million
// records should not mean a million system calls.
//
// Pages are small (kPageSize bytes), so that a record read in index order,
// which lands anywhere in the file, costs one small read. A read that
// continues where the last read from the file ended takes kReadAhead pages
// at once, so that reading in file order stays one large read per step. The
// cache holds at most `capacity` bytes of pages (DefaultCapacity unless
// given), however large the file, taken only as they are used; it writes
// changed pages back when they leave it (with their changed neighbours, in
// one write), on Flush and on Close; the first page, where the formats keep
// their record count, goes last, so that the count on disk never covers
// records that are not. Everything the driver does goes through
// it, so what it reads is always what it wrote. A page that could not be
// written back makes the next Flush or Close answer false.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "dataaccess/driver_abi.h"
#include "platform/fs.h"

namespace tq {

class CachedFile {
 public:
  static constexpr std::uint32_t kPageSize = 512;
  static constexpr std::uint32_t kReadAhead = 128;   // pages: 64 KiB
  // 4 MiB, or the number of MiB in the environment variable
  // TQ_DATA_CACHE_MB (1 to 4096). Little is enough: what reads all over a
  // file (a read batch in index order) reads it mapped, a scan of a file
  // opened for reading goes through one block, and appends go out in runs.
  static std::size_t DefaultCapacity();

  explicit CachedFile(std::size_t capacity = DefaultCapacity());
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
  // A file open for reading only is read from a view of it in memory from
  // now until Close, where the system gives one (false: read through the
  // pages as before). For reads all over the file, as in index order: each
  // read is then a copy from the system's file cache, without a call.
  bool MapForReading();
  bool Mapped() const { return map_.Data() != nullptr; }
  // Asks the processor to bring `count` bytes at `offset` of a mapped file
  // into its cache ahead of their read; nothing otherwise.
  void Prefetch(std::int64_t offset, std::uint32_t count) const;
  TqFile* get() { return &io_; }
  bool Writable() const { return writable_; }

  // For a file kept open between the times its program holds the file's
  // lock: once the lock is taken again, what another program may have
  // written meanwhile is read afresh. The pages kept are taken as unread
  // (at no cost now: each is read again when next used), the block read in
  // order and the view in memory go, and the length comes from the file.
  // What this program changed must have been written (Flush) before its
  // lock went; false when the file cannot be asked its length.
  bool Refresh();
  // The lock byte on the file's own handle (platform::File::LockByte).
  bool LockByte(std::int64_t offset, bool exclusive, int wait_ms) {
    return file_.LockByte(offset, exclusive, wait_ms);
  }
  void UnlockByte(std::int64_t offset) { file_.UnlockByte(offset); }

  // From KeepUndo on, the bytes the file had are kept for every page below
  // its length then that is changed; Undo puts them back and cuts the file
  // to that length again, so that the file is as it was (false when it could
  // not be: a write failed, or the file was cut shorter on the way).
  // DropUndo forgets them; Open, Create and Close do too.
  void KeepUndo();
  bool Undo();
  void DropUndo();

 private:
  struct Page {
    std::int64_t number = -1;
    std::uint32_t valid = 0;   // bytes of the page inside the file
    bool dirty = false;
    bool referenced = false;   // used since the clock hand last passed
    std::uint64_t generation = 0;   // read after the Refresh of that number
    char* bytes = nullptr;     // kPageSize bytes in one of the blocks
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
  // A free slot: a new one while the cache is below its capacity, else the
  // one the clock hand finds unused; kNoSlot when a page cannot be written.
  std::size_t TakeSlot();
  // Writes back the changed page in `slot` and the changed pages that
  // follow it in the file, in one write.
  bool WriteBack(std::size_t slot);
  bool WriteRun(const std::vector<Page*>& run);
  Page* Cached(std::int64_t number);

  static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
  static constexpr std::uint32_t kNoPage = 0xFFFFFFFFu;
  void Forget(std::int64_t number) { where_[static_cast<std::size_t>(number)] = kNoPage; }
  void Place(std::int64_t number, std::size_t slot);

  platform::File file_;
  platform::MappedView map_;
  std::size_t max_pages_;
  bool writable_ = false;
  bool failed_ = false;
  // Some page may have changed since the last Flush wrote everything: a
  // Flush with nothing to write does not go through the pages.
  bool maybe_dirty_ = false;
  std::uint64_t generation_ = 0;   // Refresh counts
  std::int64_t size_ = 0;          // the file's length as the driver sees it
  std::int64_t disk_size_ = 0;     // the file's length on disk
  std::int64_t sequential_ = -1;   // the page after the last one read from the file
  std::size_t hand_ = 0;
  std::vector<Page> pages_;
  // The slot of each page of the file (kNoPage: not cached), as long as the
  // highest page used: four bytes a page.
  std::vector<std::uint32_t> where_;
  std::vector<std::unique_ptr<char[]>> blocks_;   // the pages' bytes, taken as needed
  bool undo_on_ = false;
  bool undo_lost_ = false;
  std::int64_t undo_size_ = 0;
  std::unordered_map<std::int64_t, std::string> undo_pages_;   // page: its bytes before
  // A file open for reading only, read in file order, comes through this one
  // block of kReadAhead pages rather than through the pages: a scan of the
  // file keeps no more than the block.
  bool ReadInOrder(std::int64_t offset, char* out, std::uint32_t count);
  std::vector<char> window_;
  std::int64_t window_at_ = 0;       // where the block starts in the file
  std::uint32_t window_length_ = 0;  // and its bytes
  std::int64_t last_end_ = -1;       // where the last read ended
  std::vector<char> read_buffer_;    // what one read from the file brings
  std::vector<char> write_buffer_;   // neighbouring pages gathered for one write
  TqFile io_{};
};

}  // namespace tq
