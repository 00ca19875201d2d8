#pragma once
// What the run-time library takes from the operating system: files shared
// with other programs (with byte-range locks), libraries loaded by name, and
// a few file-name services. One implementation per system (win32/, posix/).
#include <cstdint>
#include <string>
#include <vector>

namespace tqkit::host {

// An open file that other programs may read and write meanwhile. Locks are
// held per open file: two File objects on one name exclude each other, in
// one program as in two.
class File {
 public:
  File() = default;
  ~File() { Close(); }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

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

// A library loaded by name.
class Library {
 public:
  Library() = default;
  ~Library() { Free(); }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  bool Load(const std::string& name);
  void Free();
  bool IsLoaded() const { return handle_ != nullptr; }
  void* Symbol(const char* name) const;
  // The two most significant parts of the library's version (major << 16 |
  // minor); false when it has none.
  bool Version(std::uint32_t& version) const;

 private:
  void* handle_ = nullptr;
  void* extra_ = nullptr;
};

bool FileExists(const std::string& name);
std::int64_t FileSize(const std::string& name);   // -1 when missing
bool RemoveFile(const std::string& name);
// Replaces `to` by `from` in one step.
bool MoveOver(const std::string& from, const std::string& to);
bool CopyOver(const std::string& from, const std::string& to);
// A new empty file in the current directory named from a prefix of up to
// four letters, a number and the extension (with its dot); empty when none
// could be made.
std::string TempName(const std::string& prefix, const std::string& extension);

void Sleep(unsigned ms);

}  // namespace tqkit::host
