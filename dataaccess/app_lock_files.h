#pragma once
// The lock files of a multi-user application, beside its data files:
//
// "Locks.NET" holds one 4-byte word per data file of the application, a
// count of the changes made to the file; the word's bytes are also the
// file's lock (shared while a running copy reads the file, exclusive while
// it writes). Records being edited are locked by single bytes from 4 GiB on.
// "Users.LST" holds a 16-bit count of the users working, then one 4-byte
// slot per allowed user; a running copy holds the lock of its slot.
//
// The run-time library of generated programs keeps these files (its lock
// service); the maintenance programs (tqdata, the designer, the import
// program) respect them through ApplicationLocks, so that they and the
// running copies never work on a file at the same moment.
#include <cstdint>
#include <memory>
#include <string>

namespace tq {

inline constexpr const char* kLockFileName = "Locks.NET";
inline constexpr const char* kUserFileName = "Users.LST";
// The users the 16-bit count of the list of users can count.
inline constexpr int kMostUsers = 32767;

constexpr std::uint64_t LockWordOffset(int file) { return 4ull * static_cast<std::uint64_t>(file); }
constexpr std::uint64_t UserSlotOffset(int slot) { return 2ull + 4ull * static_cast<std::uint64_t>(slot); }
// The words of every data file, below the record locks.
inline constexpr std::uint64_t kLockWordsLength = 1ull << 32;

// What a maintenance program holds of the lock files of the application
// whose data file it works on: the lock files of the data file's folder,
// else those of the current folder; nothing where neither has "Locks.NET"
// (a single-user application keeps none). The program does not know which
// word is the file's (that is the application's order of its files), so it
// takes every word: shared to read, exclusive to change, and after a change
// it counts one change on every word, so that the running copies show the
// records again. Holds are counted per folder within the program, so that
// one program may read one file while it writes another.
class ApplicationLocks {
 public:
  ApplicationLocks() = default;
  ~ApplicationLocks() { Release(); }
  ApplicationLocks(const ApplicationLocks&) = delete;
  ApplicationLocks& operator=(const ApplicationLocks&) = delete;

  // Takes (or changes to) the words' lock for `data_path`, waiting up to
  // `wait_ms`; true also where there are no lock files. False when a
  // running copy keeps a conflicting lock that long.
  bool Take(const std::string& data_path, bool exclusive, int wait_ms);
  // Gives it back; `changed`: the file was changed under the exclusive lock.
  void Release(bool changed = false);
  bool Held() const { return folder_ != nullptr; }

  // While the object returned lives, no copy of the application works or
  // starts: every user slot is held. For what rewrites a file under the
  // running copies' feet (a new header, a restructure). Null when a copy is
  // working still after `wait_ms`; a holder without lock files where there
  // are none.
  struct NoUsers;
  static std::shared_ptr<NoUsers> WithoutUsers(const std::string& data_path, int wait_ms);

  struct Folder;   // one folder's lock file as the program holds it

 private:
  Folder* folder_ = nullptr;
  bool exclusive_ = false;
};

}  // namespace tq
