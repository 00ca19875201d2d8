/*
 * Lets several running copies of an application share data files through byte-range locks on two
 * small files, and keeps tables of what this copy holds. Begin opens the files and takes a user
 * slot; Stop gives the locks back and closes them. In between, Shared() decides whether a request
 * also goes to the lock file. The system refuses overlapping locks even to one copy, so nested
 * file locks and touches are counted in memory. A record is checked in the tables, then locked by
 * its byte, then by the driver's guard, and released from the guard down.
 */
#include "locks.h"

#include <algorithm>
#include <cstring>

namespace tqkit {

namespace {

constexpr unsigned kFileWaitMs = 10000;
constexpr unsigned kTouchWaitMs = 3000;
using tq::kMostUsers;

// The layout of the lock files (dataaccess/app_lock_files.h), which the
// maintenance programs respect too.
std::uint64_t Word(int file) { return tq::LockWordOffset(file); }
std::uint64_t Slot(int i) { return tq::UserSlotOffset(i); }

}  // namespace

std::uint64_t LockService::RecordOffset(int file, std::int32_t record) {
  // File 0, record 5 gives 0x100000005. Adding one to the file number keeps record bytes at 4 GiB
  // and beyond, clear of the words, and the 32-bit cast keeps a negative record number out of the
  // file's half.
  return (static_cast<std::uint64_t>(file) + 1) << 32 | static_cast<std::uint32_t>(record);
}

LockService::Start LockService::Begin(bool multi_user, int files) {
  // A repeated Begin first gives back what the last one took, or this copy's old locks would stand
  // in the way of the new ones.
  Stop();
  if (!multi_user) return Start::Single;
  // Opening comes before creating because Create truncates, which would wipe the change counts
  // other copies rely on.
  if (!locks_.Open(kLockFile, true) && !(locks_.Create(kLockFile) && locks_.IsOpen()))
    return Start::NoLockFile;
  // One word per data file, also for files declared after the lock file
  // was written.
  const std::int64_t need = static_cast<std::int64_t>(Word(files));
  const std::int64_t size = locks_.Size();
  if (size >= 0 && size < need) {
    std::vector<char> zeros(static_cast<std::size_t>(need - size), '\0');
    locks_.WriteAt(size, zeros.data(), static_cast<std::uint32_t>(zeros.size()));
  }
  // The list of users is made when missing, as the lock file is; a copy
  // that can make neither works without counting its users.
  if (users_.Open(kUserFile, true) || (users_.Create(kUserFile) && users_.IsOpen())) {
    user_limit_ = users_allowed_ > 0 ? std::min(users_allowed_, kMostUsers) : 0;
    if (!TakeSlot()) {
      users_.Close();
      locks_.Close();
      return Start::UserLimit;
    }
    WriteUserCount();
  }
  return Start::Shared;
}

bool LockService::TakeSlot() {
  const int most = user_limit_ > 0 ? user_limit_ : kMostUsers;
  for (int i = 0; i < most && slot_ < 0; ++i)
    if (users_.Lock(Slot(i), 4, true, 0)) slot_ = i;
  if (slot_ < 0) return false;
  // The file holds every slot allowed, and with no limit the one taken.
  const int slots = user_limit_ > 0 ? user_limit_ : slot_ + 1;
  // With a limit of 5 the file reaches to Slot(5), the end of the fifth slot; with no limit and
  // slot 2 taken, to Slot(3).
  const std::int64_t need = static_cast<std::int64_t>(Slot(slots));
  const std::int64_t size = users_.Size();
  if (size >= 0 && size < need) {
    std::vector<char> zeros(static_cast<std::size_t>(need - size), '\0');
    users_.WriteAt(size, zeros.data(), static_cast<std::uint32_t>(zeros.size()));
  }
  return true;
}

int LockService::Slots() {
  if (user_limit_ > 0) return user_limit_;
  const std::int64_t size = users_.Size();
  // The first 2 bytes are the user count: a file of 14 bytes holds (14 - 2) / 4 = 3 slots. The own
  // slot is covered even when the file could not be lengthened.
  const std::int64_t in_file = size > 2 ? std::min<std::int64_t>((size - 2) / 4, kMostUsers) : 0;
  return std::max(static_cast<int>(in_file), slot_ + 1);
}

void LockService::Stop() {
  for (const auto& [key, owner] : records_)
    if (locks_.IsOpen()) locks_.Unlock(RecordOffset(key.first, key.second), 1);
  records_.clear();
  for (const auto& entry : touches_)
    if (entry.second.locked && locks_.IsOpen())
      locks_.Unlock(RecordOffset(entry.first.first, entry.first.second), 1);
  touches_.clear();
  for (const auto& entry : held_)
    if (locks_.IsOpen()) locks_.Unlock(Word(entry.first), 4);
  held_.clear();
  if (users_.IsOpen()) {
    if (slot_ >= 0) users_.Unlock(Slot(slot_), 4);
    // Cleared before the count is written, so that Users() tests this slot like the others and
    // leaves the ending copy out.
    slot_ = -1;
    WriteUserCount();
    users_.Close();
  }
  user_limit_ = 0;
  locks_.Close();
}

// ---- File locks -----------------------------------------------------------------------

bool LockService::LockFile(int file, bool exclusive) {
  if (!Shared()) return true;
  Held& h = held_[file];
  if (exclusive) {
    if (h.exclusive > 0) {
      ++h.exclusive;
      return true;
    }
    // A shared hold of this copy becomes exclusive: the system takes no
    // second, overlapping lock on the same bytes.
    if (h.shared > 0) locks_.Unlock(Word(file), 4);
    if (!locks_.Lock(Word(file), 4, true, kFileWaitMs)) {
      // The shared hold is put back and its count stands; if that fails too the entry goes, and
      // later UnlockFile calls for it do nothing.
      if (h.shared > 0 && locks_.Lock(Word(file), 4, false, kFileWaitMs)) return false;
      held_.erase(file);
      return false;
    }
    h.exclusive = 1;
    return true;
  }
  if (h.shared > 0 || h.exclusive > 0) {
    ++h.shared;
    return true;
  }
  if (!locks_.Lock(Word(file), 4, false, kFileWaitMs)) {
    held_.erase(file);
    return false;
  }
  h.shared = 1;
  return true;
}

void LockService::UnlockFile(int file, bool exclusive) {
  if (!Shared()) return;
  auto it = held_.find(file);
  if (it == held_.end()) return;
  Held& h = it->second;
  if (exclusive) {
    if (h.exclusive == 0 || --h.exclusive > 0) return;
    locks_.Unlock(Word(file), 4);
    // Back to the shared holds taken meanwhile or before.
    if (h.shared > 0 && locks_.Lock(Word(file), 4, false, kFileWaitMs)) return;
    held_.erase(it);
    return;
  }
  // The last shared release under an exclusive hold leaves the system's lock alone; the exclusive
  // release gives it up.
  if (h.shared == 0 || --h.shared > 0 || h.exclusive > 0) return;
  locks_.Unlock(Word(file), 4);
  held_.erase(it);
}

std::uint32_t LockService::Changes(int file) {
  if (!Shared()) return 0;
  std::uint32_t n = 0;
  // Only counted when this copy already holds the file, so Bump can call this under its exclusive
  // lock. The result is 0 when the lock or the read fails.
  if (LockFile(file, false)) {
    unsigned char b[4] = {};
    // Lowest byte first: 1, 2, 0, 0 reads as 513.
    if (locks_.ReadAt(static_cast<std::int64_t>(Word(file)), b, 4) == 4)
      n = b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    UnlockFile(file, false);
  }
  return n;
}

void LockService::Bump(int file) {
  if (!Shared()) return;
  // The exclusive lock must be held from the read to the write, or two copies could both read 7
  // and both write 8.
  const std::uint32_t n = Changes(file) + 1;
  const unsigned char b[4] = {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                              static_cast<unsigned char>(n >> 16),
                              static_cast<unsigned char>(n >> 24)};
  locks_.WriteAt(static_cast<std::int64_t>(Word(file)), b, 4);
}

// ---- Record locks -------------------------------------------------------------------

void LockService::SetRecordGuard(int file, RecordGuard guard) {
  if (guard)
    guards_[file] = std::move(guard);
  else
    guards_.erase(file);
}

bool LockService::Guard(int file, std::int32_t record, bool lock) {
  auto it = guards_.find(file);
  // With no guard the answer is true. Otherwise the guard is called for taking and for giving
  // back, but only a refusal to take yields false.
  return it == guards_.end() || it->second(record, lock) || !lock;
}

LockService::Grant LockService::LockRecord(int file, std::int32_t record, const void* owner) {
  const auto key = std::make_pair(file, record);
  auto it = records_.find(key);
  // Asking again is granted but not counted: one UnlockRecord ends the hold however often the
  // owner asked.
  if (it != records_.end()) return it->second == owner ? Grant::Granted : Grant::Refused;
  // A record this copy is writing to for an adjustment is not free.
  if (touches_.count(key)) return Grant::Refused;
  if (Shared() && !locks_.Lock(RecordOffset(file, record), 1, true, 0)) return Grant::Refused;
  if (!Guard(file, record, true)) {
    // The byte goes back when the driver refuses, as no table entry would remain to release it
    // later.
    if (Shared()) locks_.Unlock(RecordOffset(file, record), 1);
    return Grant::Refused;
  }
  records_[key] = owner;
  return Grant::Granted;
}

void LockService::UnlockRecord(int file, std::int32_t record, const void* owner) {
  auto it = records_.find(std::make_pair(file, record));
  if (it == records_.end() || it->second != owner) return;
  Guard(file, record, false);
  if (Shared()) locks_.Unlock(RecordOffset(file, record), 1);
  records_.erase(it);
}

void LockService::UnlockAll(const void* owner) {
  for (auto it = records_.begin(); it != records_.end();) {
    if (it->second == owner) {
      Guard(it->first.first, it->first.second, false);
      if (Shared()) locks_.Unlock(RecordOffset(it->first.first, it->first.second), 1);
      it = records_.erase(it);
    } else {
      ++it;
    }
  }
}

const void* LockService::Holder(int file, std::int32_t record) const {
  auto it = records_.find(std::make_pair(file, record));
  return it == records_.end() ? nullptr : it->second;
}

bool LockService::TouchRecord(int file, std::int32_t record) {
  const auto key = std::make_pair(file, record);
  Touch& t = touches_[key];
  if (t.count == 0 && Shared() && !Holder(file, record) && records_.count(key) == 0) {
    // The system takes no second lock on the same bytes from this copy, so
    // the lock is taken once for all nested touches.
    if (!locks_.Lock(RecordOffset(file, record), 1, true, kTouchWaitMs)) {
      touches_.erase(key);
      return false;
    }
    t.locked = true;
  }
  if (t.count == 0 && !Holder(file, record)) {
    if (!Guard(file, record, true)) {
      if (t.locked && Shared()) locks_.Unlock(RecordOffset(file, record), 1);
      touches_.erase(key);
      return false;
    }
    t.guarded = true;
  }
  ++t.count;
  return true;
}

void LockService::UntouchRecord(int file, std::int32_t record) {
  auto it = touches_.find(std::make_pair(file, record));
  // The flags tell what the first touch took, so the last UntouchRecord gives back just that and
  // leaves a window's own record lock in place.
  if (it == touches_.end() || --it->second.count > 0) return;
  if (it->second.guarded) Guard(file, record, false);
  if (it->second.locked && Shared()) locks_.Unlock(RecordOffset(file, record), 1);
  touches_.erase(it);
}

// ---- Users ------------------------------------------------------------------------

int LockService::Users() {
  if (!users_.IsOpen()) return 1;
  int n = 0;
  const int slots = Slots();
  // Another copy's slot is probed with a lock: granted means free, and it is given back at once;
  // refused means a copy is working.
  for (int i = 0; i < slots; ++i) {
    if (i == slot_) {
      ++n;
    } else if (users_.Lock(Slot(i), 4, true, 0)) {
      users_.Unlock(Slot(i), 4);
    } else {
      ++n;
    }
  }
  return n;
}

void LockService::WriteUserCount() {
  if (!users_.IsOpen()) return;
  const int n = Users();
  const unsigned char b[2] = {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8)};
  if (users_.Lock(0, 2, true, kTouchWaitMs)) {
    users_.WriteAt(0, b, 2);
    users_.Unlock(0, 2);
  }
}

bool LockService::ResetLocks(int files) {
  if (!Shared()) return true;
  bool ok = true;
  const unsigned char zero[4] = {};
  for (int f = 0; f < files; ++f) {
    if (!LockFile(f, true)) {
      ok = false;
      continue;
    }
    // The write stands first so that it is tried even after an earlier file failed.
    ok = locks_.WriteAt(static_cast<std::int64_t>(Word(f)), zero, 4) == 4 && ok;
    UnlockFile(f, true);
  }
  return ok;
}

bool LockService::ResetUsers() {
  if (!users_.IsOpen()) return true;
  const unsigned char zero[4] = {};
  const int slots = Slots();
  for (int i = 0; i < slots; ++i) {
    // Slots of running copies refuse the lock and keep their bytes; only free ones are zeroed.
    if (i == slot_ || !users_.Lock(Slot(i), 4, true, 0)) continue;
    users_.WriteAt(static_cast<std::int64_t>(Slot(i)), zero, 4);
    users_.Unlock(Slot(i), 4);
  }
  WriteUserCount();
  return true;
}

}  // namespace tqkit
