// The system services of the run-time library on POSIX systems, where the
// library is built for its tests: names found as the platform layer finds
// them (letter case ignored), locks held per open file description, so that
// they behave as on Windows.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>

#include "dataaccess/driver_abi.h"
#include "kit/lib/host.h"
#include "platform/dynlib.h"
#include "platform/fs.h"

namespace tqkit::host {

namespace {

int Fd(std::intptr_t h) { return static_cast<int>(h); }

std::string Native(const std::string& name) { return tq::platform::NativePath(name); }

// Sets or clears one byte range and returns at once, leaving errno for Lock to read. F_OFD_SETLK
// ties the lock to the open file instead of the process, so two File objects in one process
// exclude each other too. The struct is zeroed because these commands need l_pid to be 0.
bool SetLock(int fd, short type, std::uint64_t offset, std::uint64_t length) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = static_cast<off_t>(length);
  return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

}  // namespace

bool File::Open(const std::string& name, bool write) {
  // The earlier handle and its regions go first, so a failed open leaves the object closed.
  Close();
  int fd = ::open(Native(name).c_str(), (write ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return false;
  handle_ = fd;
  return true;
}

bool File::Create(const std::string& name) {
  Close();
  int fd = ::open(Native(name).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  handle_ = fd;
  return true;
}

// Closing the descriptor gives up its locks in the system, so the list of regions is emptied with
// it.
void File::Close() {
  if (handle_ == kNone) return;
  ::close(Fd(handle_));
  handle_ = kNone;
  regions_.clear();
}

// Reads at an absolute offset, without a file position. At the end of the file fewer bytes than
// asked, or 0, come back; -1 stands for a closed file, a negative offset or an error.
std::int32_t File::ReadAt(std::int64_t offset, void* buffer, std::uint32_t count) {
  if (handle_ == kNone || offset < 0) return -1;
  ssize_t n = ::pread(Fd(handle_), buffer, count, static_cast<off_t>(offset));
  return n < 0 ? -1 : static_cast<std::int32_t>(n);
}

std::int32_t File::WriteAt(std::int64_t offset, const void* buffer, std::uint32_t count) {
  if (handle_ == kNone || offset < 0) return -1;
  ssize_t n = ::pwrite(Fd(handle_), buffer, count, static_cast<off_t>(offset));
  return n < 0 ? -1 : static_cast<std::int32_t>(n);
}

std::int64_t File::Size() {
  struct stat st {};
  if (handle_ == kNone || ::fstat(Fd(handle_), &st) != 0) return -1;
  return st.st_size;
}

bool File::Truncate(std::int64_t size) {
  return handle_ != kNone && ::ftruncate(Fd(handle_), static_cast<off_t>(size)) == 0;
}

bool File::Lock(std::uint64_t offset, std::uint64_t length, bool exclusive, unsigned wait_ms) {
  if (handle_ == kNone) return false;
  for (const Region& r : regions_) {
    // Both ranges exclude their end: 0 to 10 and 10 to 20 do not meet, since 10 < 10 fails.
    const bool overlap = offset < r.offset + r.length && r.offset < offset + length;
    // The system would replace this file's own lock instead of refusing, so a clash within one
    // File is caught here. Two shared regions may overlap.
    if (overlap && (exclusive || r.exclusive)) return false;
  }
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    if (SetLock(Fd(handle_), exclusive ? F_WRLCK : F_RDLCK, offset, length)) {
      regions_.push_back(Region{offset, length, exclusive});
      return true;
    }
    if (errno != EAGAIN && errno != EACCES) return false;
    // The limit is tested after an attempt, so a wait of 0 still tries once.
    if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(wait_ms))
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
}

void File::Unlock(std::uint64_t offset, std::uint64_t length) {
  if (handle_ == kNone) return;
  for (auto it = regions_.begin(); it != regions_.end(); ++it) {
    if (it->offset != offset || it->length != length) continue;
    regions_.erase(it);
    break;
  }
  // One F_UNLCK clears a range however often it was locked, so a shared region taken twice stays
  // locked until its second Unlock.
  for (const Region& r : regions_)
    if (offset < r.offset + r.length && r.offset < offset + length) return;   // still held
  SetLock(Fd(handle_), F_UNLCK, offset, length);
}

// ---- Libraries ---------------------------------------------------------------------

bool Library::Load(const std::string& name) {
  Free();
  auto* library = new tq::platform::Library;
  if (!library->Load(name)) {
    delete library;
    return false;
  }
  extra_ = library;
  handle_ = library;
  return true;
}

void Library::Free() {
  delete static_cast<tq::platform::Library*>(extra_);
  extra_ = handle_ = nullptr;
}

void* Library::Symbol(const char* name) const {
  return handle_ ? static_cast<tq::platform::Library*>(extra_)->Symbol(name) : nullptr;
}

bool Library::Version(std::uint32_t& version) const {
  void* entry = Symbol(TQ_DRIVER_VERSION_ENTRY);
  if (!entry) return false;
  TqDriverVersionFn fn = nullptr;
  // A cast from void* to a function pointer is not portable, so the bytes are copied, which needs
  // equal sizes.
  static_assert(sizeof fn == sizeof entry);
  std::memcpy(&fn, &entry, sizeof fn);
  version = fn();
  return true;
}

// ---- Names -------------------------------------------------------------------------

bool FileExists(const std::string& name) { return tq::platform::FileExists(name); }

std::int64_t FileSize(const std::string& name) { return tq::platform::FileSize(name); }

bool RemoveFile(const std::string& name) { return tq::platform::RemoveFile(name); }

bool MoveOver(const std::string& from, const std::string& to) {
  std::error_code ec;
  // Replaces an existing target in one step; it fails when the two names lie on different file
  // systems.
  std::filesystem::rename(Native(from), Native(to), ec);
  return !ec;
}

bool CopyOver(const std::string& from, const std::string& to) {
  return tq::platform::CopyFileBytes(from, to, 65536);
}

std::string TempName(const std::string& prefix, const std::string& extension) {
  const unsigned seed = static_cast<unsigned>(::getpid()) * 7919u +
                        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
  // A taken number leads to the next one, with 0 after 9999. Prefix PACK and extension .DAT at 42
  // give PACK0042.DAT.
  for (unsigned i = 0; i < 10000; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "%.4s%04u%.5s", prefix.c_str(), (seed + i) % 10000,
                  extension.c_str());
    // O_EXCL makes the creation itself the test, so two programs cannot get the same name. The
    // empty file stays behind to hold the name for the caller.
    int fd = ::open(name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      return name;
    }
    // Another error would meet the next number too, so the search ends with an empty name.
    if (errno != EEXIST) break;
  }
  return {};
}

void Sleep(unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace tqkit::host
