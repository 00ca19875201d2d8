// The file layer on POSIX systems. Names written for Windows work here: `\`
// is a separator like `/`, and a name whose letters differ only in case from
// an existing file or folder finds it.
#include "platform/fs.h"

#include "platform/posix/byte_locks.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <random>
#include <cstdio>
#include <chrono>
#include <thread>
#include <vector>

namespace tq::platform {

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool EntryExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The entry of folder `dir` that matches `name` without regard to case:
// the first in byte order; empty when none.
std::string FindIgnoringCase(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return {};
  std::string best;
  while (const dirent* e = ::readdir(d)) {
    const std::string entry = e->d_name;
    if (SameIgnoringCase(entry, name) && (best.empty() || entry < best)) best = entry;
  }
  ::closedir(d);
  return best;
}

// open(2), tried again when a signal interrupts it.
int OpenRetrying(const std::string& name, int flags, mode_t mode = 0) {
  int fd;
  do fd = ::open(NativePath(name).c_str(), flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

// Moves up to `n` bytes (at most LONG_MAX) with `step(done, left)`, a read or
// write of the part not moved yet; the count moved, short when the file
// ends, or -1 on error.
template <typename Step>
long Transfer(std::size_t n, Step step) {
  if (n > LONG_MAX) n = LONG_MAX;
  std::size_t done = 0;
  while (done < n) {
    const ssize_t moved = step(done, n - done);
    if (moved < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (moved == 0) break;
    done += static_cast<std::size_t>(moved);
  }
  return static_cast<long>(done);
}

}  // namespace

std::string NativePath(const std::string& name) {
  std::string path = name;
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.empty() || EntryExists(path)) return path;

  // Walk the components; `out` is the resolved prefix. Empty components
  // (doubled or trailing separators) and "." and ".." are kept as they are.
  std::string out;
  std::size_t i = 0;
  if (path[0] == '/') {
    out = "/";
    i = 1;
  }
  bool found = true;  // every component so far exists
  while (i <= path.size()) {
    std::size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    std::string part = path.substr(i, j - i);
    if (found && !part.empty() && part != "." && part != "..") {
      const std::string exact = out + part;
      if (!EntryExists(exact)) {
        const std::string match = FindIgnoringCase(out, part);
        if (match.empty())
          found = false;
        else
          part = match;
      }
    }
    out += part;
    if (j < path.size()) out += '/';
    i = j + 1;
  }
  return out;
}

bool FileExists(const std::string& name) {
  struct stat st;
  return ::stat(NativePath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& name) {
  struct stat st;
  return ::stat(NativePath(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool RemoveFile(const std::string& name) { return ::unlink(NativePath(name).c_str()) == 0; }

bool MakeDirectory(const std::string& name) {
  return ::mkdir(NativePath(name).c_str(), 0777) == 0;
}

bool ReplaceFile(const std::string& from, const std::string& to) {
  const std::string src = NativePath(from);
  const std::string dst = NativePath(to);
  // The new content reaches the disk before it takes the old one's name, so
  // that a crash leaves one or the other, never an empty file.
  const int fd = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ::fsync(fd);
  ::close(fd);
  if (::rename(src.c_str(), dst.c_str()) != 0) return false;
  const std::size_t slash = dst.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : dst.substr(0, slash);
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

std::int64_t FileSize(const std::string& name) {
  struct stat st;
  if (::stat(NativePath(name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

std::string CurrentDirectory() {
  std::vector<char> buf(512);
  while (!::getcwd(buf.data(), buf.size())) {
    if (errno != ERANGE) return {};
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

bool SetCurrentDirectory(const std::string& name) {
  return ::chdir(NativePath(name).c_str()) == 0;
}

std::string ProgramDirectory() {
  std::vector<char> buf(PATH_MAX);
  const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return {};
  std::string exe(buf.data(), static_cast<std::size_t>(n));
  const std::size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : exe.substr(0, slash);
}

// --- File ---------------------------------------------------------------

bool File::Open(const std::string& name, Mode mode) {
  Close();
  fd_ = OpenRetrying(name, mode == ReadOnly ? O_RDONLY : mode == WriteOnly ? O_WRONLY : O_RDWR);
  return fd_ >= 0;
}

bool File::Create(const std::string& name) {
  Close();
  fd_ = OpenRetrying(name, O_RDWR | O_CREAT | O_TRUNC, 0666);
  return fd_ >= 0;
}

bool File::CreateNew(const std::string& name, bool* exists) {
  Close();
  fd_ = OpenRetrying(name, O_RDWR | O_CREAT | O_EXCL, 0666);
  if (exists) *exists = fd_ < 0 && errno == EEXIST;
  return fd_ >= 0;
}

long File::Read(void* buf, std::size_t n) {
  if (fd_ < 0) return -1;
  char* p = static_cast<char*>(buf);
  return Transfer(n,
                  [&](std::size_t done, std::size_t left) { return ::read(fd_, p + done, left); });
}

long File::Write(const void* buf, std::size_t n) {
  if (fd_ < 0) return -1;
  const char* p = static_cast<const char*>(buf);
  return Transfer(n,
                  [&](std::size_t done, std::size_t left) { return ::write(fd_, p + done, left); });
}

std::int64_t File::Seek(std::int64_t offset, int origin) {
  if (fd_ < 0) return -1;
  const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : -1;
  if (whence < 0) return -1;
  const off_t at = ::lseek(fd_, static_cast<off_t>(offset), whence);
  return at < 0 ? -1 : static_cast<std::int64_t>(at);
}

long File::ReadAt(std::int64_t offset, void* buf, std::size_t n) {
  if (fd_ < 0 || offset < 0) return -1;
  char* p = static_cast<char*>(buf);
  return Transfer(n, [&](std::size_t done, std::size_t left) {
    return ::pread(fd_, p + done, left, static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
  });
}

long File::WriteAt(std::int64_t offset, const void* buf, std::size_t n) {
  if (fd_ < 0 || offset < 0) return -1;
  const char* p = static_cast<const char*>(buf);
  return Transfer(n, [&](std::size_t done, std::size_t left) {
    return ::pwrite(fd_, p + done, left, static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
  });
}

bool File::Truncate(std::int64_t size) {
  return fd_ >= 0 && size >= 0 && ::ftruncate(fd_, static_cast<off_t>(size)) == 0;
}

bool MappedView::Map(const File& file, std::int64_t size) {
  Unmap();
  if (file.fd_ < 0 || size <= 0 ||
      static_cast<std::uint64_t>(size) > static_cast<std::uint64_t>(SIZE_MAX / 2))
    return false;
  void* p = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_SHARED, file.fd_, 0);
  if (p == MAP_FAILED) return false;
  data_ = static_cast<const char*>(p);
  size_ = size;
  return true;
}

void MappedView::Unmap() {
  if (data_) ::munmap(const_cast<char*>(data_), static_cast<std::size_t>(size_));
  data_ = nullptr;
  size_ = 0;
}

bool File::Flush() { return fd_ >= 0 && ::fsync(fd_) == 0; }

void File::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// Locks of the open file description on one byte (posix/byte_locks.h): two
// handles of one program conflict as two programs do.
bool File::LockByte(std::int64_t offset, bool exclusive, int wait_ms) {
  if (fd_ < 0) return false;
  return posix::WaitForRangeLock(fd_, exclusive ? F_WRLCK : F_RDLCK,
                                 static_cast<std::uint64_t>(offset), 1, wait_ms);
}

void File::UnlockByte(std::int64_t offset) {
  if (fd_ >= 0) posix::SetRangeLock(fd_, F_UNLCK, static_cast<std::uint64_t>(offset), 1);
}

// ---- Range locks -------------------------------------------------------------

// Locks of the open file description: closing another handle of the file
// drops nothing.
bool RangeLock::TryLock(bool exclusive) {
  return posix::SetRangeLock(static_cast<int>(handle_), exclusive ? F_WRLCK : F_RDLCK,
                             static_cast<std::uint64_t>(offset_), 1);
}

bool RangeLock::Lock(const std::string& name, std::int64_t offset, bool exclusive, int wait_ms) {
  if (handle_ < 0) {
    const std::string native = NativePath(name);
    int fd = ::open(native.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && !exclusive) fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    handle_ = fd;
    offset_ = offset;
  }
  if (!posix::WaitForRangeLock(static_cast<int>(handle_), exclusive ? F_WRLCK : F_RDLCK,
                               static_cast<std::uint64_t>(offset_), 1, wait_ms)) {
    if (!held_) Unlock();
    return false;
  }
  held_ = true;
  return true;
}

void RangeLock::Unlock() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));   // the lock goes with it
  handle_ = -1;
  held_ = false;
}

// --- UpdateFiles ----------------------------------------------------------

namespace {

// The entries of one folder, read once for all the files of a group that
// lie in it: a name that does not exist yet would otherwise cost a reading
// of the whole folder each time it is looked up without regard to case.
struct FolderEntries {
  std::string dir;                   // native form with its separator; empty: the current folder
  std::vector<std::string> names;    // in byte order
  bool renamed = false;              // a file of the group took its name here
};

FolderEntries ListFolder(const std::string& dir) {
  FolderEntries f;
  f.dir = dir;
  if (DIR* d = ::opendir(dir.empty() ? "." : dir.c_str())) {
    while (const dirent* e = ::readdir(d)) f.names.emplace_back(e->d_name);
    ::closedir(d);
  }
  std::sort(f.names.begin(), f.names.end());
  return f;
}

// The entry a name stands for, as NativePath finds it: the exact name, else
// the first in byte order that differs only in case, else the name itself
// (a file still to be made).
std::string EntryFor(const FolderEntries& f, const std::string& name) {
  if (std::binary_search(f.names.begin(), f.names.end(), name)) return name;
  for (const std::string& entry : f.names)
    if (SameIgnoringCase(entry, name)) return entry;
  return name;
}

// Whether the file at `path` (native) holds exactly `bytes`. Sizes are
// compared first, so a file of another size is not read at all; one of the
// same size is compared where it lies in the system's file cache.
bool HoldsBytes(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              static_cast<std::uint64_t>(st.st_size) == bytes.size();
  if (same && !bytes.empty()) {
    void* view = ::mmap(nullptr, bytes.size(), PROT_READ, MAP_SHARED, fd, 0);
    if (view == MAP_FAILED) {
      std::string old(bytes.size(), '\0');
      char* p = old.data();
      same = Transfer(bytes.size(), [&](std::size_t done, std::size_t left) {
               return ::read(fd, p + done, left);
             }) == static_cast<long>(bytes.size()) &&
             old == bytes;
    } else {
      same = std::memcmp(view, bytes.data(), bytes.size()) == 0;
      ::munmap(view, bytes.size());
    }
  }
  ::close(fd);
  return same;
}

// Makes a new temporary file "CP" + six letters or digits in `dir` (native)
// and answers its descriptor, or -1 with errno. The name is taken exactly
// as made: nothing else will ever look it up.
int CreateTemporary(const std::string& dir, std::string& path) {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static thread_local std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::uint64_t v = random();
    path = dir + "CP";
    for (int k = 0; k < 6; ++k, v /= 36) path += kChars[v % 36];
    int fd;
    do fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

bool UpdateFiles(std::vector<FileUpdate>& files) {
  // Durability at the cost of as few waits for the disk as it allows: all
  // temporary files are written first (each file's write to the disk is
  // started at once, so that the disk works while the next is written),
  // then each is synced, which mostly finds its data on the disk already;
  // only then do they take their names, and each folder is synced once for
  // all of its renames. A file is thus never renamed before its content is
  // on the disk, and the group is on the disk, names and all, when this
  // returns. (One sync of the whole file system would be fewer calls, but
  // it would also wait for everything else that is being written to it.)
  struct Pending {
    FileUpdate* file;
    std::size_t folder;
    std::string target, temp;
  };
  std::vector<FolderEntries> folders;
  std::vector<Pending> pending;
  for (FileUpdate& f : files) {
    f.written = false;
    f.error = 0;
    std::string path = f.name;
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::size_t slash = path.rfind('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.empty() || base == "." || base == "..") {
      f.error = EISDIR;
      continue;
    }
    const std::string dir = slash == std::string::npos ? std::string() : NativePath(path.substr(0, slash + 1));
    std::size_t at = 0;
    while (at < folders.size() && folders[at].dir != dir) ++at;
    if (at == folders.size()) folders.push_back(ListFolder(dir));
    Pending p{&f, at, dir + EntryFor(folders[at], base), std::string()};
    if (HoldsBytes(p.target, f.bytes)) continue;
    const int fd = CreateTemporary(dir, p.temp);
    if (fd < 0) {
      f.error = errno;
      continue;
    }
    const char* data = f.bytes.data();
    const long moved = Transfer(f.bytes.size(), [&](std::size_t done, std::size_t left) {
      return ::write(fd, data + done, left);
    });
    if (moved != static_cast<long>(f.bytes.size())) {
      f.error = moved < 0 ? errno : EIO;
      ::close(fd);
      ::unlink(p.temp.c_str());
      continue;
    }
#ifdef __linux__
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    ::close(fd);
    pending.push_back(std::move(p));
  }
  for (Pending& p : pending) {
    const int fd = ::open(p.temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) p.file->error = errno;
    if (fd >= 0) ::close(fd);
  }
  for (Pending& p : pending) {
    if (p.file->error == 0 && ::rename(p.temp.c_str(), p.target.c_str()) != 0) p.file->error = errno;
    if (p.file->error != 0) {
      ::unlink(p.temp.c_str());
      continue;
    }
    p.file->written = true;
    folders[p.folder].renamed = true;
  }
  for (const FolderEntries& f : folders) {
    if (!f.renamed) continue;
    const int dfd = ::open(f.dir.empty() ? "." : f.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      ::fsync(dfd);
      ::close(dfd);
    }
  }
  bool ok = true;
  for (const FileUpdate& f : files) ok = ok && f.error == 0;
  return ok;
}

}  // namespace tq::platform
