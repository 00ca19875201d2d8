#pragma once
// Files, folders and names: the services the program takes from the
// operating system's file layer. Names may use `\` or `/` as separators; on
// POSIX a name whose letters differ only in case from an existing file finds
// that file, as on Windows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// <windows.h> maps these names onto its own ANSI/wide functions; code that
// includes it should do so before this header, whose names then stay ours.
#ifdef ReplaceFile
#undef ReplaceFile
#endif
#ifdef SetCurrentDirectory
#undef SetCurrentDirectory
#endif

namespace tq::platform {

// A name with both separators accepted, mapped to the native form. On POSIX
// each existing path component is matched without regard to case (when
// several names match, the exact one wins, else the first in byte order); a
// component that does not exist is kept as written, and so is everything
// after it. A drive prefix such as "C:" has no meaning on POSIX and is kept
// as an ordinary component.
std::string NativePath(const std::string& name);

bool FileExists(const std::string& name);        // a regular file
bool DirectoryExists(const std::string& name);
bool RemoveFile(const std::string& name);
bool MakeDirectory(const std::string& name);
// Atomically replaces `to` with `from` (both in the same folder).
bool ReplaceFile(const std::string& from, const std::string& to);
std::int64_t FileSize(const std::string& name);  // -1 when missing
// Whether both names lead to one existing file.
bool SameFile(const std::string& a, const std::string& b);
// The name as a full path in native form (the current folder before a
// relative name).
std::string FullPath(const std::string& name);

// The names of the regular files in folder `dir` (empty: the current
// directory), in no order; none when it cannot be read.
std::vector<std::string> FilesInFolder(const std::string& dir);
std::string CurrentDirectory();                  // native form, no trailing separator
bool SetCurrentDirectory(const std::string& name);
// The folder that holds the running program, native form; empty when unknown.
std::string ProgramDirectory();

// A unique name in the current directory made from a pattern whose trailing
// X's are replaced (for example "CPXXXXXX") by upper-case letters and digits;
// the file is created empty so that the name stays taken. `out` is the
// pattern with its X's replaced, then `extension` (with its dot) when one is
// given. Answers false when the pattern has no trailing X or no free name
// could be found.
bool MakeTempName(const std::string& pattern, std::string& out,
                  const std::string& extension = {});

// A file handle in the manner of _lopen/_lcreat/_lread/_lwrite/_llseek.
class File {
 public:
  // Access modes (named apart from the Read and Write methods).
  enum Mode { ReadOnly, WriteOnly, ReadWrite };
  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;

  bool Open(const std::string& name, Mode mode);   // existing file
  bool Create(const std::string& name);            // create or truncate, read/write
  // Creates a file that must not exist yet, read/write. On failure `exists`
  // (when given) tells whether the name was already taken.
  bool CreateNew(const std::string& name, bool* exists = nullptr);
  bool IsOpen() const { return fd_ >= 0; }
  // Answer the count moved, or -1 on error.
  long Read(void* buf, std::size_t n);
  long Write(const void* buf, std::size_t n);
  // origin: 0 start, 1 current, 2 end; answers the new position or -1.
  std::int64_t Seek(std::int64_t offset, int origin);
  // Read or Write at an offset, in one system call where the system has one
  // (the file position is then left as it was).
  long ReadAt(std::int64_t offset, void* buf, std::size_t n);
  long WriteAt(std::int64_t offset, const void* buf, std::size_t n);
  bool Truncate(std::int64_t size);
  // Waits until what has been written reaches the disk.
  bool Flush();
  void Close();

  // A lock on one byte of the open file (which may lie beyond its end),
  // shared or exclusive, against every other handle of the file, in this
  // program as in others. Waits up to `wait_ms` (0: only tries); false when
  // another handle keeps a conflicting lock that long. Taken again, the lock
  // changes its mode. It goes with UnlockByte, Close, or the end of the
  // program however it ends. Cheaper than a RangeLock: no handle of its own.
  bool LockByte(std::int64_t offset, bool exclusive, int wait_ms);
  void UnlockByte(std::int64_t offset);

 private:
  friend class MappedView;
  int fd_ = -1;
};

// The first `size` bytes of an open file as read-only memory, where the
// system allows it: reads then come straight from the system's file cache,
// with no call and no copy of their own. While a view lasts the file must
// not become shorter than the view (a reader maps only what its lock keeps
// as it is). Map answers false (and the caller reads the file as before)
// for an empty file, one too large for the address space, or a system that
// refuses.
class MappedView {
 public:
  MappedView() = default;
  ~MappedView() { Unmap(); }
  MappedView(const MappedView&) = delete;
  MappedView& operator=(const MappedView&) = delete;

  bool Map(const File& file, std::int64_t size);
  void Unmap();
  const char* Data() const { return data_; }
  std::int64_t Size() const { return size_; }

 private:
  const char* data_ = nullptr;
  std::int64_t size_ = 0;
  std::intptr_t mapping_ = 0;   // the system's handle of the mapping, where it has one
};

// An advisory lock on one byte of a file, shared or exclusive, held through
// a handle of its own: other programs (and other locks of this one) that
// take the same byte wait for it or are refused. The byte may lie beyond
// the end of the file. The lock goes with Unlock, the destructor, or the
// end of the program however it ends.
class RangeLock {
 public:
  RangeLock() = default;
  ~RangeLock() { Unlock(); }
  RangeLock(const RangeLock&) = delete;
  RangeLock& operator=(const RangeLock&) = delete;

  // Takes the lock, waiting up to `wait_ms` (0: only trying). Held already,
  // the lock is changed to the mode asked for. False when the file cannot
  // be opened or the lock not taken in time.
  bool Lock(const std::string& name, std::int64_t offset, bool exclusive, int wait_ms);
  void Unlock();
  bool Held() const { return held_; }

 private:
  bool TryLock(bool exclusive);
  std::intptr_t handle_ = -1;
  std::int64_t offset_ = 0;
  bool held_ = false;
};

// The whole content of a file into `out`; false (and `out` empty) when it
// cannot be opened.
bool ReadFileBytes(const std::string& name, std::string& out);

// New content for one file of a group that UpdateFiles puts in place.
struct FileUpdate {
  std::string name;         // the file, as the program names it
  std::string_view bytes;   // its new content; must stay valid during the call
  bool written = false;     // set by UpdateFiles: the file now holds `bytes` (it did not before)
  int error = 0;            // set by UpdateFiles: the errno of a failure, 0 when none
};

// Gives every file of `files` its new content, skipping each that holds
// those bytes already (it is not touched at all). A changed file is written
// to a temporary file beside it that takes its name in one step, so a
// failure leaves the old content whole. Before it answers, every file
// written and its name have reached the disk. A file that fails does not
// stop the others. True when none failed.
bool UpdateFiles(std::vector<FileUpdate>& files);

// Copies `from` onto `to` (created or truncated) in blocks of `block` bytes.
// Answers false when either file cannot be opened or a transfer fails, and
// when both names are the same file (which is left untouched).
bool CopyFileBytes(const std::string& from, const std::string& to, std::size_t block = 2048);

// Expands a copy of a file compressed by the Windows compression tool (SZDD
// format); other files are copied unchanged. Answers false on failure,
// including compressed data that ends before its recorded length.
bool ExpandCopy(const std::string& from, const std::string& to);

}  // namespace tq::platform
