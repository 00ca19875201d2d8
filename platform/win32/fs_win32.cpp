// The file layer on Windows. File names are compared without regard to case
// by the system itself; only `/` needs turning into `\`. File handles are the
// C run-time's descriptors, opened in binary mode and not inherited by
// started programs.
#include <windows.h>

#include "platform/fs.h"
#include "platform/win32/byte_locks.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

namespace tq::platform {

// Only the separators change, so `src/lib/a.cpp` becomes `src\lib\a.cpp` and a relative name stays
// relative to the current directory.
std::string NativePath(const std::string& name) {
  std::string path = name;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

namespace {

DWORD Attributes(const std::string& name) {
  return ::GetFileAttributesA(NativePath(name).c_str());
}

}  // namespace

bool FileExists(const std::string& name) {
  const DWORD a = Attributes(name);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& name) {
  const DWORD a = Attributes(name);
  // A failed query returns INVALID_FILE_ATTRIBUTES, which has every bit set, the directory bit
  // too; without the first test a missing name would count as a directory.
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool RemoveFile(const std::string& name) { return ::DeleteFileA(NativePath(name).c_str()) != 0; }

// Makes only the last folder of the name: it fails when the parent is missing, and also when the
// folder already exists.
bool MakeDirectory(const std::string& name) {
  return ::CreateDirectoryA(NativePath(name).c_str(), nullptr) != 0;
}

// MOVEFILE_COPY_ALLOWED is not given, so a move to another drive fails instead of turning into a
// copy.
bool ReplaceFile(const std::string& from, const std::string& to) {
  return ::MoveFileExA(NativePath(from).c_str(), NativePath(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// Asks for the size without opening the file. A failed query and a directory both give -1, so 0
// means an empty file that is there.
std::int64_t FileSize(const std::string& name) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesExA(NativePath(name).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return -1;
  // The high half is widened before the shift, as a 32-bit value cannot be shifted by 32. High 1
  // and low 5 give 4294967301.
  return static_cast<std::int64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

std::string CurrentDirectory() {
  const DWORD need = ::GetCurrentDirectoryA(0, nullptr);
  if (need == 0) return {};
  std::vector<char> buf(need + 1);
  const DWORD n = ::GetCurrentDirectoryA(static_cast<DWORD>(buf.size()), buf.data());
  // Should another thread change to a longer directory between the two calls, the name no longer
  // fits and n is the size needed; the result is then empty rather than garbage.
  if (n == 0 || n >= buf.size()) return {};
  std::string dir(buf.data(), n);
  // A drive's root keeps its separator ("C:\"); other folders have none.
  if (dir.size() > 3 && dir.back() == '\\') dir.pop_back();
  return dir;
}

bool SetCurrentDirectory(const std::string& name) {
  return ::SetCurrentDirectoryA(NativePath(name).c_str()) != 0;
}

std::string ProgramDirectory() {
  std::vector<char> buf(MAX_PATH);
  for (;;) {
    const DWORD n = ::GetModuleFileNameA(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return {};
    // A name that does not fit is cut and n equals the buffer's size, so only a smaller n proves
    // the name complete; otherwise the buffer doubles and the call is repeated.
    if (n < buf.size()) {
      std::string exe(buf.data(), n);
      const std::size_t slash = exe.find_last_of("\\/");
      if (slash == std::string::npos) return {};
      // `C:\bin\app.exe` has its last separator at 6 and gives `C:\bin`; `C:\app.exe` has it at 2
      // and keeps three characters, `C:\`, since `C:` alone would mean the current directory of
      // that drive.
      return exe.substr(0, slash == 2 && exe[1] == ':' ? 3 : slash);
    }
    buf.resize(buf.size() * 2);
  }
}

// --- File ---------------------------------------------------------------

bool File::Open(const std::string& name, Mode mode) {
  // The old descriptor goes first, so a failed open leaves the object closed and not on its former
  // file.
  Close();
  const int flags = mode == ReadOnly ? _O_RDONLY : mode == WriteOnly ? _O_WRONLY : _O_RDWR;
  // Without _O_CREAT a missing file is an error. Text mode would convert line ends and so upset
  // offsets and counts.
  fd_ = ::_open(NativePath(name).c_str(), flags | _O_BINARY | _O_NOINHERIT);
  return fd_ >= 0;
}

bool File::Create(const std::string& name) {
  Close();
  fd_ = ::_open(NativePath(name).c_str(), _O_RDWR | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                _S_IREAD | _S_IWRITE);
  return fd_ >= 0;
}

bool File::CreateNew(const std::string& name, bool* exists) {
  Close();
  // _O_CREAT with _O_EXCL makes the test and the creation one step: of two programs trying the
  // same new name, one succeeds.
  fd_ = ::_open(NativePath(name).c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                _S_IREAD | _S_IWRITE);
  // Tells a name already taken from other failures; it must read errno before another run-time
  // call can change it.
  if (exists) *exists = fd_ < 0 && errno == EEXIST;
  return fd_ >= 0;
}

namespace {

// Moves `n` bytes in chunks the run-time takes with `step(done, chunk)`, a
// read or write of the next part; the count moved (at most about LONG_MAX),
// short when the file ends, or -1 on error.
template <typename Step>
long Transfer(std::size_t n, Step step) {
  std::size_t done = 0;
  while (done < n) {
    // The run-time returns its count as an int, so one call may move at most INT_MAX bytes.
    const std::size_t chunk = std::min<std::size_t>(n - done, INT_MAX);
    const int moved = step(done, static_cast<unsigned>(chunk));
    // An error after earlier chunks also gives -1: the caller does not learn how much was moved
    // before it.
    if (moved < 0) return -1;
    if (moved == 0) break;
    done += static_cast<std::size_t>(moved);
    if (done >= static_cast<std::size_t>(LONG_MAX)) break;
  }
  return static_cast<long>(done);
}

}  // namespace

long File::Read(void* buf, std::size_t n) {
  if (fd_ < 0) return -1;
  char* p = static_cast<char*>(buf);
  return Transfer(n,
                  [&](std::size_t done, unsigned chunk) { return ::_read(fd_, p + done, chunk); });
}

long File::Write(const void* buf, std::size_t n) {
  if (fd_ < 0) return -1;
  const char* p = static_cast<const char*>(buf);
  return Transfer(n,
                  [&](std::size_t done, unsigned chunk) { return ::_write(fd_, p + done, chunk); });
}

std::int64_t File::Seek(std::int64_t offset, int origin) {
  if (fd_ < 0) return -1;
  const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : -1;
  if (whence < 0) return -1;
  const __int64 at = ::_lseeki64(fd_, offset, whence);
  return at < 0 ? -1 : static_cast<std::int64_t>(at);
}

// Moves the file position and does not put it back: a following Read goes on behind the bytes read
// here.
long File::ReadAt(std::int64_t offset, void* buf, std::size_t n) {
  if (offset < 0 || Seek(offset, 0) != offset) return -1;
  return Read(buf, n);
}

long File::WriteAt(std::int64_t offset, const void* buf, std::size_t n) {
  if (offset < 0 || Seek(offset, 0) != offset) return -1;
  return Write(buf, n);
}

bool File::Truncate(std::int64_t size) {
  return fd_ >= 0 && size >= 0 && ::_chsize_s(fd_, size) == 0;
}

bool MappedView::Map(const File& file, std::int64_t size) {
  Unmap();
  // A 32-bit program keeps its address space for the rest: large files are
  // read as before.
  const std::uint64_t limit = sizeof(void*) == 4 ? (std::uint64_t{512} << 20)
                                                 : static_cast<std::uint64_t>(SIZE_MAX / 2);
  // An empty file cannot be mapped, so it is refused here; on false the view stays empty, as Unmap
  // has already run.
  if (file.fd_ < 0 || size <= 0 || static_cast<std::uint64_t>(size) > limit) return false;
  // The handle still belongs to the descriptor and must not be closed here.
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(file.fd_));
  if (handle == INVALID_HANDLE_VALUE) return false;
  HANDLE mapping = ::CreateFileMappingW(handle, nullptr, PAGE_READONLY,
                                        static_cast<DWORD>(static_cast<std::uint64_t>(size) >> 32),
                                        static_cast<DWORD>(size), nullptr);
  if (!mapping) return false;
  void* p = ::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, static_cast<SIZE_T>(size));
  if (!p) {
    ::CloseHandle(mapping);
    return false;
  }
  // The fields are set only after both calls have succeeded, so Unmap finds either nothing or a
  // view together with its mapping.
  data_ = static_cast<const char*>(p);
  size_ = size;
  mapping_ = reinterpret_cast<std::intptr_t>(mapping);
  return true;
}

void MappedView::Unmap() {
  if (data_) ::UnmapViewOfFile(data_);
  if (mapping_) ::CloseHandle(reinterpret_cast<HANDLE>(mapping_));
  data_ = nullptr;
  size_ = 0;
  mapping_ = 0;
}

bool File::Flush() { return fd_ >= 0 && ::_commit(fd_) == 0; }

void File::Close() {
  if (fd_ >= 0) ::_close(fd_);
  fd_ = -1;
}

// The former lock on the byte is let go before the wait, because the handle's own lock would
// conflict with an exclusive one. Another program may get in between, and on false the former lock
// is gone too. A `wait_ms` of 0 means a single try.
bool File::LockByte(std::int64_t offset, bool exclusive, int wait_ms) {
  if (fd_ < 0) return false;
  const HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd_));
  // A lock changes its mode by being let go and taken again.
  win32::UnlockRange(h, static_cast<std::uint64_t>(offset), 1);
  return win32::WaitForRangeLock(h, static_cast<std::uint64_t>(offset), 1, exclusive,
                                 static_cast<unsigned long>(wait_ms));
}

void File::UnlockByte(std::int64_t offset) {
  if (fd_ < 0) return;
  win32::UnlockRange(reinterpret_cast<HANDLE>(::_get_osfhandle(fd_)),
                     static_cast<std::uint64_t>(offset), 1);
}

// ---- Range locks -------------------------------------------------------------

bool RangeLock::TryLock(bool exclusive) {
  const HANDLE h = reinterpret_cast<HANDLE>(handle_);
  if (held_) {
    // A lock changes its mode by being let go and taken again.
    win32::UnlockRange(h, static_cast<std::uint64_t>(offset_), 1);
    // Cleared before the new try, so that the repeated tries of Lock do not unlock again; Lock
    // sets it once the lock is taken.
    held_ = false;
  }
  return win32::TryRangeLock(h, static_cast<std::uint64_t>(offset_), 1, exclusive);
}

bool RangeLock::Lock(const std::string& name, std::int64_t offset, bool exclusive, int wait_ms) {
  // The file is opened by the first call only. Until Unlock, later calls keep that file and offset
  // and just change the mode.
  if (handle_ == -1) {
    HANDLE h = ::CreateFileA(NativePath(name).c_str(), GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A shared lock needs no write access, so a file that may only be read can still be locked
    // this way.
    if (h == INVALID_HANDLE_VALUE && !exclusive) {
      h = ::CreateFileA(NativePath(name).c_str(), GENERIC_READ,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    if (h == INVALID_HANDLE_VALUE) return false;
    handle_ = reinterpret_cast<std::intptr_t>(h);
    offset_ = offset;
  }
  const ULONGLONG until = ::GetTickCount64() + static_cast<ULONGLONG>(wait_ms);
  // The try comes before the look at the clock, so a `wait_ms` of 0 still makes one attempt.
  while (!TryLock(exclusive)) {
    if (::GetTickCount64() >= until) {
      // Giving up closes the handle as well: a lock held before a failed change of mode is lost,
      // and the next Lock opens the file anew.
      Unlock();
      return false;
    }
    ::Sleep(20);
  }
  held_ = true;
  return true;
}

void RangeLock::Unlock() {
  if (handle_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));   // the lock goes with it
  handle_ = -1;
  held_ = false;
}

// --- UpdateFiles ----------------------------------------------------------

namespace {

// The errno that stands for the reason a move failed.
int ErrnoOfMove(DWORD e) {
  switch (e) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_WRITE_PROTECT: return EROFS;
    // Never 0, since UpdateFiles takes an error of 0 for success.
    default: return EACCES;
  }
}

}  // namespace

bool UpdateFiles(std::vector<FileUpdate>& files) {
  // All temporary files are written and flushed to the disk first, then
  // each takes its name in a move that is itself written through, so no
  // file is renamed before its content is on the disk.
  struct Pending {
    // Points into the caller's vector, which must not grow or shrink while moves are pending.
    FileUpdate* file;
    std::string temp;
  };
  std::vector<Pending> pending;
  std::string old;
  for (FileUpdate& f : files) {
    // A file whose content is already right keeps these values: not written, and no error.
    f.written = false;
    f.error = 0;
    // Sizes first: a file of another size is not read at all.
    if (FileSize(f.name) == static_cast<std::int64_t>(f.bytes.size()) && ReadFileBytes(f.name, old) &&
        old == f.bytes)
      continue;
    // The temporary file goes into the target's own folder, so the later move stays on one drive.
    // `src\main.cpp` has its cut at 3 and gives `src\`; a bare name gives an empty folder.
    const std::size_t cut = f.name.find_last_of("\\/:");
    const std::string folder = cut == std::string::npos ? std::string() : f.name.substr(0, cut + 1);
    Pending p{&f, std::string()};
    // Cleared so that an old value is not taken for the reason of a failure below.
    errno = 0;
    if (!MakeTempName(folder + "CPXXXXXX", p.temp)) {
      f.error = errno ? errno : EACCES;
      continue;
    }
    File out;
    if (!out.Create(p.temp) ||
        out.Write(f.bytes.data(), f.bytes.size()) != static_cast<long>(f.bytes.size()) ||
        !out.Flush()) {
      // Read before Close and RemoveFile, which may change errno. A short write need not set it,
      // hence EIO.
      f.error = errno ? errno : EIO;
      // Windows does not delete a file that the run-time holds open, so closing comes before
      // removing.
      out.Close();
      RemoveFile(p.temp);
      continue;
    }
    pending.push_back(std::move(p));
  }
  // Each file stands alone: those prepared are moved even when others have failed.
  for (Pending& p : pending) {
    if (!::MoveFileExA(NativePath(p.temp).c_str(), NativePath(p.file->name).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      // The code is fetched first, as RemoveFile may overwrite it.
      p.file->error = ErrnoOfMove(::GetLastError());
      RemoveFile(p.temp);
      continue;
    }
    p.file->written = true;
  }
  bool ok = true;
  for (const FileUpdate& f : files) ok = ok && f.error == 0;
  return ok;
}

}  // namespace tq::platform
