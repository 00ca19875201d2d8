#pragma once
// Sharing the data files between several running copies of an application.
//
// "Locks.NET" holds one 4-byte word per data file: a count of the changes
// made to the file. The word's bytes are also the file's lock: shared while
// a copy reads the file's records and indexes, exclusive while it writes
// them. A record being edited is locked by one byte of the lock file far
// beyond its end (file number and record number make the offset), so that
// a second copy that wants to edit it is refused. "Users.LST" holds a
// 16-bit count of the users working and one 4-byte slot per allowed user; a
// copy holds the lock of its slot while it runs. The system drops the locks
// of a copy that ends, however it ends.
//
// The number of users allowed is the application's own (USERS_ALLOWED of
// its identifier header, SetUsersAllowed), not the size of "Users.LST": the
// generator writes that file with the same number, but a file left from an
// older build of the application, or one that is missing, does not change
// the limit. The file is made or lengthened to hold the slots.
//
// Within one copy the service also keeps a table of the records its own
// windows edit, so that two windows never edit the same record either; a
// single-user application has only that table.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dataaccess/app_lock_files.h"
#include "platform/shared_file.h"

namespace tqkit {

class LockService {
 public:
  static constexpr const char* kLockFile = tq::kLockFileName;
  static constexpr const char* kUserFile = tq::kUserFileName;

  LockService() = default;
  ~LockService() { Stop(); }
  LockService(const LockService&) = delete;
  LockService& operator=(const LockService&) = delete;

  // How many copies may work at once; 0 or less (as until it is set) lets
  // any number work, as for an application whose number of users is no
  // number. Taken by the next Begin.
  void SetUsersAllowed(int users) { users_allowed_ = users; }
  int UsersAllowed() const { return users_allowed_; }

  enum class Start { Single, Shared, UserLimit, NoLockFile };
  // Multi-user: opens the lock file (made when missing) and takes a user
  // slot. UserLimit when every slot is taken; NoLockFile when the lock
  // file cannot be opened (the copy then works alone).
  Start Begin(bool multi_user, int files);
  void Stop();
  bool Shared() const { return locks_.IsOpen(); }

  // The file's lock, taken again by the same copy without waiting (counted).
  // False when another copy holds it for too long.
  bool LockFile(int file, bool exclusive);
  void UnlockFile(int file, bool exclusive);
  // The change count of a file, read under its lock; Bump adds one (the
  // exclusive lock held).
  std::uint32_t Changes(int file);
  void Bump(int file);

  // A lock of the file's driver that record locks also take (a database
  // server's, which programs on other machines respect): `lock` true takes
  // it (false: refused), false gives it back. None: the lock file alone.
  using RecordGuard = std::function<bool(std::int32_t record, bool lock)>;
  void SetRecordGuard(int file, RecordGuard guard);

  enum class Grant { Granted, Refused };
  // A record for one owner (a window); the same owner may ask again.
  Grant LockRecord(int file, std::int32_t record, const void* owner);
  void UnlockRecord(int file, std::int32_t record, const void* owner);
  void UnlockAll(const void* owner);
  // The owner in this copy that edits the record, or nullptr.
  const void* Holder(int file, std::int32_t record) const;
  // For a short write to a record that an own window may be editing (an
  // adjustment): held already by this copy, or lockable now. Touches nest;
  // each is ended by UntouchRecord.
  bool TouchRecord(int file, std::int32_t record);
  void UntouchRecord(int file, std::int32_t record);

  // The users allowed while shared (0: any number).
  int UserLimit() const { return user_limit_; }
  // The users working now (each copy holds the lock of its slot).
  int Users();
  // Zero the change counts / rewrite the user count from the slots held.
  bool ResetLocks(int files);
  bool ResetUsers();

 private:
  struct Held {
    int shared = 0;
    int exclusive = 0;
  };
  static std::uint64_t RecordOffset(int file, std::int32_t record);
  void WriteUserCount();
  bool TakeSlot();
  // The slots to look at: the limit, or with no limit every slot the file
  // holds (a copy lengthens it to cover the slot it takes).
  int Slots();

  tq::platform::SharedFile locks_;
  tq::platform::SharedFile users_;
  int users_allowed_ = 0;
  int user_limit_ = 0;
  int slot_ = -1;
  std::map<int, Held> held_;
  std::map<std::pair<int, std::int32_t>, const void*> records_;
  struct Touch {
    int count = 0;
    bool locked = false;   // this copy took the system's lock for the touch
    bool guarded = false;  // and the driver's
  };
  std::map<std::pair<int, std::int32_t>, Touch> touches_;
  std::map<int, RecordGuard> guards_;
  // The driver's lock of a record: true when taken or when there is none.
  bool Guard(int file, std::int32_t record, bool lock);
};

}  // namespace tqkit
