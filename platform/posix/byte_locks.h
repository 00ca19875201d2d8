#pragma once
// Byte-range locks of an open file description, shared by the platform's
// file objects (File, RangeLock, SharedFile). Two descriptions of one file
// conflict as two programs do, in one program as in two, which is how the
// locks behave on Windows; the lock ends when its last descriptor closes.
#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <thread>

namespace tq::platform::posix {

// Sets, changes or (F_UNLCK) drops a lock on `length` bytes at `offset`
// without waiting; false when another holder keeps a conflicting one or the
// call fails (errno says which).
inline bool SetRangeLock(int fd, short type, std::uint64_t offset, std::uint64_t length) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = static_cast<off_t>(length);
#ifdef F_OFD_SETLK
  return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
#else
  return ::fcntl(fd, F_SETLK, &fl) == 0;
#endif
}

// Takes the lock, trying again for up to `wait_ms` while another holder
// keeps a conflicting one: short pauses first, as such a lock is as a rule
// held for a moment. False at once when the call fails for any other reason.
inline bool WaitForRangeLock(int fd, short type, std::uint64_t offset, std::uint64_t length,
                             long wait_ms) {
  if (SetRangeLock(fd, type, offset, length)) return true;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  for (int pause = 1;; pause = std::min(pause * 2, 20)) {
    if (errno != EAGAIN && errno != EACCES) return false;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    if (SetRangeLock(fd, type, offset, length)) return true;
  }
}

}  // namespace tq::platform::posix
