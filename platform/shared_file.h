#pragma once
// A file shared with other programs while it is open: positioned reads and
// writes, and byte-range locks between the programs (and the objects) that
// hold it open. The run-time library of generated programs keeps its lock
// and counter files this way.
#include <cstdint>
#include <string>
#include <vector>

namespace tq::platform {

// An open file that other programs may read and write meanwhile. Locks are
// held per open file: two SharedFile objects on one name exclude each other, in
// one program as in two.
class SharedFile {
 public:
  SharedFile() = default;
  ~SharedFile() { Close(); }
  SharedFile(const SharedFile&) = delete;
  SharedFile& operator=(const SharedFile&) = delete;

  bool Open(const std::string& name, bool write);
  bool Create(const std::string& name);   // create or truncate, read-write
  bool IsOpen() const { return handle_ != kNone; }
  void Close();

  // The count moved, or -1.
  std::int32_t ReadAt(std::int64_t offset, void* buffer, std::uint32_t count);
  std::int32_t WriteAt(std::int64_t offset, const void* buffer, std::uint32_t count);
  std::int64_t Size();
  bool Truncate(std::int64_t size);

  // A lock on a byte range (which may lie beyond the end of the file);
  // false when another holder keeps a conflicting one for longer than
  // `wait_ms`.
  bool Lock(std::uint64_t offset, std::uint64_t length, bool exclusive, unsigned wait_ms);
  void Unlock(std::uint64_t offset, std::uint64_t length);

 private:
  struct Region {
    std::uint64_t offset, length;
    bool exclusive;
  };
  static constexpr std::intptr_t kNone = -1;
  std::intptr_t handle_ = kNone;
  // The locks held through this object, where the system would let one
  // holder lock the same bytes twice (POSIX): Windows refuses that, and so
  // does this object.
  std::vector<Region> regions_;
};

}  // namespace tq::platform
