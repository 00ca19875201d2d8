#pragma once
// Byte-range locks of an open handle, shared by the platform's file objects
// (File, RangeLock, SharedFile). The system ends them with the handle, and
// with the program that holds it.
#include <windows.h>

#include <cstdint>

namespace tq::platform::win32 {

inline OVERLAPPED At(std::uint64_t offset) {
  OVERLAPPED o{};
  o.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  o.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return o;
}

// Takes a lock on `length` bytes at `offset` without waiting.
inline bool TryRangeLock(HANDLE h, std::uint64_t offset, std::uint64_t length, bool exclusive) {
  const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
  OVERLAPPED o = At(offset);
  return ::LockFileEx(h, flags, 0, static_cast<DWORD>(length & 0xFFFFFFFFu),
                      static_cast<DWORD>(length >> 32), &o) != 0;
}

inline void UnlockRange(HANDLE h, std::uint64_t offset, std::uint64_t length) {
  OVERLAPPED o = At(offset);
  ::UnlockFileEx(h, 0, static_cast<DWORD>(length & 0xFFFFFFFFu), static_cast<DWORD>(length >> 32),
                 &o);
}

// Takes the lock, trying again for up to `wait_ms` while another holder
// keeps a conflicting one: short pauses first, as such a lock is as a rule
// held for a moment.
inline bool WaitForRangeLock(HANDLE h, std::uint64_t offset, std::uint64_t length,
                             bool exclusive, unsigned long wait_ms) {
  const ULONGLONG until = ::GetTickCount64() + static_cast<ULONGLONG>(wait_ms);
  for (DWORD pause = 1;; pause = pause < 20 ? pause * 2 : 20) {
    if (TryRangeLock(h, offset, length, exclusive)) return true;
    if (::GetTickCount64() >= until) return false;
    ::Sleep(pause);
  }
}

}  // namespace tq::platform::win32
