// Shared files on POSIX: names found as the rest of the platform layer
// finds them (letter case ignored), locks held per open file description
// (and refused twice through one object), so that they behave as on
// Windows.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs.h"
#include "platform/posix/byte_locks.h"
#include "platform/shared_file.h"

namespace tq::platform {

namespace {

int Fd(std::intptr_t h) { return static_cast<int>(h); }

std::string Native(const std::string& name) { return NativePath(name); }

}  // namespace

// Closes the current file first, so a failed open leaves the object closed and its former locks
// gone.
bool SharedFile::Open(const std::string& name, bool write) {
  Close();
  int fd = ::open(Native(name).c_str(), (write ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return false;
  handle_ = fd;
  return true;
}

bool SharedFile::Create(const std::string& name) {
  Close();
  int fd = ::open(Native(name).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  handle_ = fd;
  return true;
}

void SharedFile::Close() {
  if (handle_ == kNone) return;
  ::close(Fd(handle_));
  handle_ = kNone;
  // The locks end with the descriptor, so their records must go too; left behind, they would make
  // Lock refuse ranges of the next file opened.
  regions_.clear();
}

// Makes a single pread, so the count may be short, and is 0 at the end of the file.
std::int32_t SharedFile::ReadAt(std::int64_t offset, void* buffer, std::uint32_t count) {
  if (handle_ == kNone || offset < 0) return -1;
  ssize_t n = ::pread(Fd(handle_), buffer, count, static_cast<off_t>(offset));
  return n < 0 ? -1 : static_cast<std::int32_t>(n);
}

std::int32_t SharedFile::WriteAt(std::int64_t offset, const void* buffer, std::uint32_t count) {
  if (handle_ == kNone || offset < 0) return -1;
  ssize_t n = ::pwrite(Fd(handle_), buffer, count, static_cast<off_t>(offset));
  return n < 0 ? -1 : static_cast<std::int32_t>(n);
}

std::int64_t SharedFile::Size() {
  struct stat st {};
  if (handle_ == kNone || ::fstat(Fd(handle_), &st) != 0) return -1;
  return st.st_size;
}

bool SharedFile::Truncate(std::int64_t size) {
  return handle_ != kNone && ::ftruncate(Fd(handle_), static_cast<off_t>(size)) == 0;
}

bool SharedFile::Lock(std::uint64_t offset, std::uint64_t length, bool exclusive, unsigned wait_ms) {
  if (handle_ == kNone) return false;
  // The system lets one open file description relock its own bytes, merely converting the lock, so
  // conflicts within this object are found here and refused without waiting. With 10 bytes held at
  // 100, a request at 109 overlaps (109 < 110), one at 110 does not.
  for (const Region& r : regions_) {
    const bool overlap = offset < r.offset + r.length && r.offset < offset + length;
    // Only shared over shared may overlap.
    if (overlap && (exclusive || r.exclusive)) return false;
  }
  if (!posix::WaitForRangeLock(Fd(handle_), exclusive ? F_WRLCK : F_RDLCK, offset, length,
                               static_cast<long>(wait_ms)))
    return false;
  // Recorded only once the system has granted the lock; a shared range locked twice has two
  // entries.
  regions_.push_back(Region{offset, length, exclusive});
  return true;
}

void SharedFile::Unlock(std::uint64_t offset, std::uint64_t length) {
  if (handle_ == kNone) return;
  // Drops one entry of exactly this range, so a range locked twice needs two unlocks.
  for (auto it = regions_.begin(); it != regions_.end(); ++it) {
    if (it->offset != offset || it->length != length) continue;
    regions_.erase(it);
    break;
  }
  // The system does not count locks per byte: F_UNLCK here would also free bytes that a remaining
  // region covers.
  for (const Region& r : regions_)
    if (offset < r.offset + r.length && r.offset < offset + length) return;   // still held
  posix::SetRangeLock(Fd(handle_), F_UNLCK, offset, length);
}

}  // namespace tq::platform
