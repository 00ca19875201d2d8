#include "dataaccess/app_lock_files.h"

#include <map>
#include <vector>

#include "platform/fs.h"
#include "platform/shared_file.h"

namespace tq {

namespace {

// The full name of the "Locks.NET" that stands for a data file; empty when
// there is none.
std::string LockFileOf(const std::string& data_path) {
  const std::size_t cut = data_path.find_last_of("\\/");
  if (cut != std::string::npos) {
    const std::string beside = data_path.substr(0, cut + 1) + kLockFileName;
    if (platform::FileExists(beside)) return platform::FullPath(beside);
  }
  if (platform::FileExists(kLockFileName)) return platform::FullPath(kLockFileName);
  return {};
}

std::string UserFileOf(const std::string& lock_file) {
  const std::size_t cut = lock_file.find_last_of("\\/");
  return lock_file.substr(0, cut == std::string::npos ? 0 : cut + 1) + kUserFileName;
}

}  // namespace

struct ApplicationLocks::Folder {
  platform::SharedFile words;
  int shared = 0;
  int exclusive = 0;
  bool changed = false;

  bool LockWords(bool exclusive_lock, int wait_ms) {
    return words.Lock(0, kLockWordsLength, exclusive_lock, static_cast<unsigned>(wait_ms));
  }
  void UnlockWords() { words.Unlock(0, kLockWordsLength); }

  // One change more on every word, the exclusive lock held.
  void CountChange() {
    const std::int64_t size = words.Size();
    if (size < 4) return;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size / 4 * 4));
    const auto length = static_cast<std::uint32_t>(bytes.size());
    if (words.ReadAt(0, bytes.data(), length) != static_cast<std::int32_t>(length)) return;
    for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
      std::uint32_t n = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                        static_cast<std::uint32_t>(bytes[at + 3]) << 24;
      ++n;
      for (int b = 0; b < 4; ++b) bytes[at + b] = static_cast<unsigned char>(n >> (8 * b));
    }
    words.WriteAt(0, bytes.data(), length);
  }
};

namespace {

// The folders this program holds, by the full name of their lock file.
std::map<std::string, std::unique_ptr<ApplicationLocks::Folder>>& Folders();

}  // namespace

bool ApplicationLocks::Take(const std::string& data_path, bool exclusive, int wait_ms) {
  if (folder_ && (exclusive_ || !exclusive)) return true;
  Folder* f = folder_;
  if (!f) {
    const std::string name = LockFileOf(data_path);
    if (name.empty()) return true;
    std::unique_ptr<Folder>& slot = Folders()[name];
    if (!slot) slot = std::make_unique<Folder>();
    f = slot.get();
    // A lock file this program cannot open (or not write to, for a change)
    // is respected as far as it can be: read-only, its words are still
    // locked shared.
    if (!f->words.IsOpen() && !f->words.Open(name, true) && !f->words.Open(name, false))
      return true;
  }
  if (!exclusive) {
    if (f->shared == 0 && f->exclusive == 0 && !f->LockWords(false, wait_ms)) return false;
    ++f->shared;
  } else {
    if (f->exclusive == 0) {
      // The program's own shared hold, if any, becomes exclusive.
      if (f->shared > 0) f->UnlockWords();
      if (!f->LockWords(true, wait_ms)) {
        if (f->shared > 0) f->LockWords(false, wait_ms);
        return false;
      }
    }
    if (folder_) --f->shared;   // this object's shared hold became this one
    ++f->exclusive;
  }
  folder_ = f;
  exclusive_ = exclusive;
  return true;
}

void ApplicationLocks::Release(bool changed) {
  Folder* f = folder_;
  if (!f) return;
  folder_ = nullptr;
  if (!exclusive_) {
    if (--f->shared == 0 && f->exclusive == 0) f->UnlockWords();
    return;
  }
  exclusive_ = false;
  f->changed = f->changed || changed;
  if (--f->exclusive > 0) return;
  if (f->changed) f->CountChange();
  f->changed = false;
  f->UnlockWords();
  // Back to the shared holds of the program's other readers.
  if (f->shared > 0) f->LockWords(false, 10000);
}

// ---- No users --------------------------------------------------------------

struct ApplicationLocks::NoUsers {
  platform::SharedFile users;
};

std::shared_ptr<ApplicationLocks::NoUsers> ApplicationLocks::WithoutUsers(
    const std::string& data_path, int wait_ms) {
  // One hold per list of users in the program, however many ask for it.
  static std::map<std::string, std::weak_ptr<NoUsers>> held;
  const std::string lock_file = LockFileOf(data_path);
  const std::string name = lock_file.empty() ? std::string() : UserFileOf(lock_file);
  if (name.empty() || !platform::FileExists(name)) return std::make_shared<NoUsers>();
  if (std::shared_ptr<NoUsers> same = held[name].lock()) return same;
  auto hold = std::make_shared<NoUsers>();
  if (!hold->users.Open(name, true)) return hold;
  const std::uint64_t first = UserSlotOffset(0);
  if (!hold->users.Lock(first, UserSlotOffset(kMostUsers) - first, true,
                        static_cast<unsigned>(wait_ms)))
    return nullptr;
  held[name] = hold;
  return hold;
}

namespace {

std::map<std::string, std::unique_ptr<ApplicationLocks::Folder>>& Folders() {
  static std::map<std::string, std::unique_ptr<ApplicationLocks::Folder>> folders;
  return folders;
}

}  // namespace

}  // namespace tq
