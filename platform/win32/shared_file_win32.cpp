// Shared files on Windows: opened with full sharing, so that every copy of
// a program (and the designer) works on the same files; locks are the
// system's byte-range locks, which end with the program that holds them.
#include <windows.h>

#include "platform/fs.h"
#include "platform/shared_file.h"
#include "platform/win32/byte_locks.h"

namespace tq::platform {

namespace {

HANDLE H(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }

std::string Native(const std::string& name) { return NativePath(name); }

// Sharing for delete also lets other programs rename or delete the file while it is open here.
HANDLE OpenShared(const std::string& name, DWORD access, DWORD disposition) {
  return CreateFileA(Native(name).c_str(), access,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

bool SharedFile::Open(const std::string& name, bool write) {
  Close();
  HANDLE h = OpenShared(name, write ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ, OPEN_EXISTING);
  if (h == INVALID_HANDLE_VALUE) return false;
  handle_ = reinterpret_cast<std::intptr_t>(h);
  return true;
}

// CREATE_ALWAYS empties a file that already exists; the former handle is closed even if this
// fails.
bool SharedFile::Create(const std::string& name) {
  Close();
  HANDLE h = OpenShared(name, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
  if (h == INVALID_HANDLE_VALUE) return false;
  handle_ = reinterpret_cast<std::intptr_t>(h);
  return true;
}

void SharedFile::Close() {
  if (handle_ == kNone) return;
  CloseHandle(H(handle_));
  handle_ = kNone;
}

// The offset travels in the OVERLAPPED, so no separate seek is needed. A read across the end
// returns the shorter count, one that starts at the end returns 0, and -1 is left for errors.
std::int32_t SharedFile::ReadAt(std::int64_t offset, void* buffer, std::uint32_t count) {
  if (handle_ == kNone || offset < 0) return -1;
  OVERLAPPED o = win32::At(static_cast<std::uint64_t>(offset));
  DWORD done = 0;
  if (!ReadFile(H(handle_), buffer, count, &done, &o)) {
    return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
  }
  return static_cast<std::int32_t>(done);
}

// Writing behind the end makes the file longer.
std::int32_t SharedFile::WriteAt(std::int64_t offset, const void* buffer, std::uint32_t count) {
  if (handle_ == kNone || offset < 0) return -1;
  OVERLAPPED o = win32::At(static_cast<std::uint64_t>(offset));
  DWORD done = 0;
  if (!WriteFile(H(handle_), buffer, count, &done, &o)) return -1;
  return static_cast<std::int32_t>(done);
}

std::int64_t SharedFile::Size() {
  LARGE_INTEGER size;
  if (handle_ == kNone || !GetFileSizeEx(H(handle_), &size)) return -1;
  return size.QuadPart;
}

// SetEndOfFile cuts or extends at the file pointer, so the pointer is moved first. ReadAt and
// WriteAt are not disturbed, as they bring their own offsets.
bool SharedFile::Truncate(std::int64_t size) {
  LARGE_INTEGER at;
  at.QuadPart = size;
  return handle_ != kNone && SetFilePointerEx(H(handle_), at, nullptr, FILE_BEGIN) &&
         SetEndOfFile(H(handle_));
}

// Unlike File::LockByte, this does not let go of a lock already held: an exclusive request over
// bytes this handle has locked conflicts with itself until Unlock. Tries are repeated after pauses
// of 1, 2, 4, 8, 16, 32 and then 20 ms.
bool SharedFile::Lock(std::uint64_t offset, std::uint64_t length, bool exclusive, unsigned wait_ms) {
  if (handle_ == kNone) return false;
  return win32::WaitForRangeLock(H(handle_), offset, length, exclusive, wait_ms);
}

// Offset and length must be those given to Lock; a part of a locked range cannot be released.
void SharedFile::Unlock(std::uint64_t offset, std::uint64_t length) {
  if (handle_ == kNone) return;
  win32::UnlockRange(H(handle_), offset, length);
}

}  // namespace tq::platform
