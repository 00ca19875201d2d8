// The system services of the run-time library on Windows. Files are opened
// with full sharing, so that every copy of the application (and the
// designer) works on the same files; locks are the system's byte-range
// locks, which end with the program that holds them.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "kit/lib/host.h"

namespace tqkit::host {

namespace {

HANDLE H(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }

std::string Native(const std::string& name) {
  std::string n = name;
  for (char& c : n)
    if (c == '/') c = '\\';
  return n;
}

// Sharing for delete as well lets another program rename or remove the file while it is open here.
// A failed open gives INVALID_HANDLE_VALUE and not null, so the callers compare with that.
HANDLE OpenShared(const std::string& name, DWORD access, DWORD disposition) {
  return CreateFileA(Native(name).c_str(), access,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The system takes a 64-bit position in two halves: 0x100000010 becomes Offset 0x10 and OffsetHigh
// 1. The other members stay zero, so there is no event to wait for.
OVERLAPPED At(std::uint64_t offset) {
  OVERLAPPED o{};
  o.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  o.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return o;
}

}  // namespace

bool File::Open(const std::string& name, bool write) {
  // The object holds at most one handle. The old file is closed before the new one is tried, so
  // after a failed open the object is closed and no longer on the former file.
  Close();
  HANDLE h = OpenShared(name, write ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ, OPEN_EXISTING);
  if (h == INVALID_HANDLE_VALUE) return false;
  handle_ = reinterpret_cast<std::intptr_t>(h);
  return true;
}

bool File::Create(const std::string& name) {
  Close();
  // CREATE_ALWAYS empties a file that already exists.
  HANDLE h = OpenShared(name, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
  if (h == INVALID_HANDLE_VALUE) return false;
  handle_ = reinterpret_cast<std::intptr_t>(h);
  return true;
}

void File::Close() {
  if (handle_ == kNone) return;
  CloseHandle(H(handle_));
  handle_ = kNone;
}

std::int32_t File::ReadAt(std::int64_t offset, void* buffer, std::uint32_t count) {
  // A negative offset would turn into a huge position in the unsigned cast below.
  if (handle_ == kNone || offset < 0) return -1;
  OVERLAPPED o = At(static_cast<std::uint64_t>(offset));
  DWORD done = 0;
  if (!ReadFile(H(handle_), buffer, count, &done, &o)) {
    // A read that starts at or past the end fails with ERROR_HANDLE_EOF when a position is passed
    // in. It is answered with 0 bytes, so that callers can tell the end from an error (-1). A read
    // that runs across the end succeeds with a short count.
    return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
  }
  return static_cast<std::int32_t>(done);
}

std::int32_t File::WriteAt(std::int64_t offset, const void* buffer, std::uint32_t count) {
  if (handle_ == kNone || offset < 0) return -1;
  OVERLAPPED o = At(static_cast<std::uint64_t>(offset));
  DWORD done = 0;
  if (!WriteFile(H(handle_), buffer, count, &done, &o)) return -1;
  return static_cast<std::int32_t>(done);
}

std::int64_t File::Size() {
  LARGE_INTEGER size;
  if (handle_ == kNone || !GetFileSizeEx(H(handle_), &size)) return -1;
  return size.QuadPart;
}

bool File::Truncate(std::int64_t size) {
  LARGE_INTEGER at;
  at.QuadPart = size;
  // The end of the file is set at the file pointer, so the pointer has to move first. ReadAt and
  // WriteAt bring their own positions and don't depend on where it is left. A size beyond the
  // present end makes the file longer.
  return handle_ != kNone && SetFilePointerEx(H(handle_), at, nullptr, FILE_BEGIN) &&
         SetEndOfFile(H(handle_));
}

// Asks without blocking and tries again about every 15 ms until wait_ms has passed. At least one
// attempt is made, so a wait of 0 means one try.
bool File::Lock(std::uint64_t offset, std::uint64_t length, bool exclusive, unsigned wait_ms) {
  if (handle_ == kNone) return false;
  const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
  const DWORD start = GetTickCount();
  for (;;) {
    OVERLAPPED o = At(offset);
    if (LockFileEx(H(handle_), flags, 0, static_cast<DWORD>(length & 0xFFFFFFFFu),
                   static_cast<DWORD>(length >> 32), &o))
      return true;
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32.
    if (GetTickCount() - start >= wait_ms) return false;
    ::Sleep(15);
  }
}

// The range must be the same offset and length that Lock was given; the system does not release a
// part of a locked range.
void File::Unlock(std::uint64_t offset, std::uint64_t length) {
  if (handle_ == kNone) return;
  OVERLAPPED o = At(offset);
  UnlockFileEx(H(handle_), 0, static_cast<DWORD>(length & 0xFFFFFFFFu),
               static_cast<DWORD>(length >> 32), &o);
}

// ---- Libraries ---------------------------------------------------------------------

bool Library::Load(const std::string& name) {
  Free();
  // No "cannot find the library" box from the system: the caller reports.
  const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE module = LoadLibraryA(Native(name).c_str());
  // The error mode belongs to the whole process, so the former one is put back at once, whether or
  // not the load worked.
  SetErrorMode(mode);
  handle_ = module;
  return module != nullptr;
}

// Pointers obtained from Symbol must not be used after this, as the module may be unmapped.
void Library::Free() {
  if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
  handle_ = nullptr;
}

void* Library::Symbol(const char* name) const {
  if (!handle_) return nullptr;
  FARPROC p = GetProcAddress(static_cast<HMODULE>(handle_), name);
  void* symbol = nullptr;
  static_assert(sizeof p == sizeof symbol);
  // Copying the bits avoids a cast between function and object pointers; the assertion stops the
  // build where their sizes differ.
  std::memcpy(&symbol, &p, sizeof symbol);
  return symbol;
}

bool Library::Version(std::uint32_t& version) const {
  // The fixed part of the version resource, found by its signature, read
  // from the loaded module itself.
  HMODULE module = static_cast<HMODULE>(handle_);
  if (!module) return false;
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16));
  if (!found) return false;
  HGLOBAL loaded = LoadResource(module, found);
  const DWORD size = SizeofResource(module, found);
  const auto* bytes = static_cast<const unsigned char*>(loaded ? LockResource(loaded) : nullptr);
  if (!bytes || size < 52) return false;
  // The bound keeps 52 bytes from i inside the resource, so the read at i + 8 cannot pass the end.
  // With a size of 60, i takes the values 0, 4 and 8.
  for (DWORD i = 0; i + 52 <= size; i += 4) {
    DWORD signature;
    std::memcpy(&signature, bytes + i, 4);
    if (signature != 0xFEEF04BDu) continue;
    DWORD ms;
    std::memcpy(&ms, bytes + i + 8, 4);   // dwFileVersionMS
    // The major number is in the high half and the minor in the low half: 0x00020005 is 2.5. When
    // the function returns false, version is left untouched.
    version = ms;
    return true;
  }
  return false;
}

// ---- Names -------------------------------------------------------------------------

bool FileExists(const std::string& name) {
  const DWORD a = GetFileAttributesA(Native(name).c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

std::int64_t FileSize(const std::string& name) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(Native(name).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return -1;
  // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  // High 1 and low 5 give 4294967301.
  return static_cast<std::int64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

bool RemoveFile(const std::string& name) { return DeleteFileA(Native(name).c_str()) != 0; }

bool MoveOver(const std::string& from, const std::string& to) {
  // Without the flag that allows copying, a move to another volume fails. Write-through makes the
  // call return only when the move has reached the disk.
  return MoveFileExA(Native(from).c_str(), Native(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool CopyOver(const std::string& from, const std::string& to) {
  return CopyFileA(Native(from).c_str(), Native(to).c_str(), FALSE) != 0;
}

// The file is created empty to reserve its name, so the caller has to remove it. An empty string
// means that no name could be had.
std::string TempName(const std::string& prefix, const std::string& extension) {
  const unsigned seed = GetTickCount() ^ GetCurrentProcessId();
  for (unsigned i = 0; i < 10000; ++i) {
    char name[64];
    // The name has at most 4 + 4 + 5 characters: "TEMP", 57 and ".TMP" give "TEMP0057.TMP".
    std::snprintf(name, sizeof name, "%.4s%04u%.5s", prefix.c_str(), (seed + i) % 10000,
                  extension.c_str());
    // CREATE_NEW tests and creates in one step, so two programs cannot end up with the same name.
    HANDLE h = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      CloseHandle(h);
      return name;
    }
    // Only a name already taken is worth another number; other errors, such as a directory that
    // can't be written, end the search.
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  return {};
}

void Sleep(unsigned ms) { ::Sleep(ms); }

}  // namespace tqkit::host
