/*
 * Lets a re-creation of a data file that was cut short be undone, or its leftovers cleared, from a
 * small tab-separated text file. WriteJournal and ReadJournal are two ends of one format and must
 * change together. RecoverRestructure passes by files this process has marked through
 * RestructureUnderWay, then takes the journal's lock to see whether another program is still at
 * work. The journal is removed before the copies are, so one left by an interruption still finds
 * the copies it needs.
 */
#include "dataaccess/restructure_journal.h"

#include <filesystem>
#include <mutex>
#include <set>

#include "dataaccess/file_locks.h"
#include "platform/fs.h"

namespace tq {

namespace {

constexpr const char* kFirstLine = "TQJOURNAL 1";

// Guards the set below. Both are function statics, made at first use, so they do not depend on the
// order in which other files' globals are set up.
std::mutex& UnderWayLock() {
  static std::mutex m;
  return m;
}
std::set<std::string>& UnderWay() {
  static std::set<std::string> paths;
  return paths;
}

// Takes the whole file or fails: more than 1 MiB (1 << 20 bytes) is refused, and a short read
// counts as a failure.
bool ReadText(const std::string& name, std::string& text) {
  platform::File f;
  if (!f.Open(name, platform::File::ReadOnly)) return false;
  const std::int64_t size = f.Seek(0, 2);
  if (size < 0 || size > (1 << 20) || f.Seek(0, 0) != 0) return false;
  text.assign(static_cast<std::size_t>(size), '\0');
  return f.Read(text.data(), text.size()) == static_cast<long>(text.size());
}

}  // namespace

std::string JournalName(const std::string& data_path) { return data_path + ".TQJ"; }

bool WriteJournal(const std::string& data_path, const RestructureJournal& journal) {
  std::string text = std::string(kFirstLine) + "\n";
  for (const RestructureJournal::Copy& c : journal.copies)
    text += "copy\t" + platform::FullPath(c.original) + "\t" + platform::FullPath(c.copy) + "\n";
  for (const std::string& a : journal.added) text += "added\t" + platform::FullPath(a) + "\n";
  if (!journal.reserved.empty()) text += "reserved\t" + platform::FullPath(journal.reserved) + "\n";
  if (journal.finished) text += "finished\n";
  text += "end\n";
  const std::string name = JournalName(data_path);
  // The temporary name lies in the same folder ("CUST.DBF.TQJ$"), so the replacement is a rename
  // and not a copy across volumes.
  const std::string temp = name + "$";
  platform::File f;
  if (!f.Create(temp)) return false;
  const bool written = f.Write(text.data(), text.size()) == static_cast<long>(text.size());
  f.Close();
  if (!written || !platform::ReplaceFile(temp, name)) {
    platform::RemoveFile(temp);
    return false;
  }
  return true;
}

// On false the journal may be partly filled, since lines are stored as they are checked; callers
// must not use it then.
bool ReadJournal(const std::string& data_path, RestructureJournal& journal) {
  journal = {};
  std::string text;
  if (!ReadText(JournalName(data_path), text)) return false;
  std::vector<std::vector<std::string>> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) return false;   // every line ends
    std::vector<std::string> words;
    std::size_t w = start;
    // The search may find a tab in a later line, or none (npos, the largest value); both are not
    // below `end` and stop the loop. "copy", tab, "A", tab, "B" gives two words here and "B" after
    // it.
    for (std::size_t tab; (tab = text.find('\t', w)) < end; w = tab + 1)
      words.push_back(text.substr(w, tab - w));
    words.push_back(text.substr(w, end - w));
    lines.push_back(std::move(words));
    start = end + 1;
  }
  // The last line must be "end": a text that was cut off lacks it and is refused as a whole.
  if (lines.size() < 2 || lines.front() != std::vector<std::string>{kFirstLine} ||
      lines.back() != std::vector<std::string>{"end"}) {
    return false;
  }
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::vector<std::string>& l = lines[i];
    if (l[0] == "copy" && l.size() == 3 && !l[1].empty() && !l[2].empty()) {
      journal.copies.push_back({l[1], l[2]});
    } else if (l[0] == "added" && l.size() == 2 && !l[1].empty()) {
      journal.added.push_back(l[1]);
    } else if (l[0] == "reserved" && l.size() == 2 && !l[1].empty()) {
      journal.reserved = l[1];
    } else if (l[0] == "finished" && l.size() == 1) {
      journal.finished = true;
    } else {
      return false;
    }
  }
  return !journal.copies.empty();
}

bool RemoveJournal(const std::string& data_path) {
  return platform::RemoveFile(JournalName(data_path));
}

// The full path is the key, so a file marked under a relative name is also found under its full
// one. The set holds a path once: of two marks on one file, the first to go clears both.
RestructureUnderWay::RestructureUnderWay(const std::string& data_path)
    : path_(platform::FullPath(data_path)) {
  std::lock_guard<std::mutex> hold(UnderWayLock());
  UnderWay().insert(path_);
}

RestructureUnderWay::~RestructureUnderWay() {
  std::lock_guard<std::mutex> hold(UnderWayLock());
  UnderWay().erase(path_);
}

bool RestructureIsUnderWay(const std::string& data_path) {
  std::lock_guard<std::mutex> hold(UnderWayLock());
  return UnderWay().count(platform::FullPath(data_path)) != 0;
}

bool CopyWithItsTime(const std::string& from, const std::string& to) {
  if (!platform::CopyFileBytes(from, to, 1 << 16)) return false;
  std::error_code ec;
  const auto time = std::filesystem::last_write_time(platform::NativePath(from), ec);
  // The time is a matter of best effort: the bytes are already copied, so a failure here still
  // returns true.
  if (!ec) std::filesystem::last_write_time(platform::NativePath(to), time, ec);
  return true;
}

Recovery RecoverRestructure(
    const std::string& data_path,
    const std::function<void(const std::string& made, const std::string& kept)>& undo_made) {
  if (!platform::FileExists(JournalName(data_path)) || RestructureIsUnderWay(data_path))
    return Recovery::None;
  platform::RangeLock alive;
  if (!alive.Lock(JournalName(data_path), kJournalLockByte, true, 0)) {
    // The lock's holder may have ended and removed its journal since the first check, so a journal
    // now gone means None and not Busy.
    return platform::FileExists(JournalName(data_path)) ? Recovery::Busy : Recovery::None;
  }
  RestructureJournal journal;
  if (!ReadJournal(data_path, journal)) return Recovery::Failed;
  if (journal.finished) {
    // The new structure is whole: the copies' own objects go, then the
    // journal, then the copies (one already gone is no matter).
    const RestructureJournal::Copy& data = journal.copies.back();
    // A missing copy means an earlier recovery got past this step.
    if (undo_made && platform::FileExists(data.copy)) undo_made(data.copy, data.original);
    if (!RemoveJournal(data_path)) return Recovery::Failed;
    for (const RestructureJournal::Copy& c : journal.copies) platform::RemoveFile(c.copy);
    if (!journal.reserved.empty()) platform::RemoveFile(journal.reserved);
    return Recovery::Finished;
  }
  // All copies are checked before the first original is touched, so a missing one leaves the files
  // as they were found.
  for (const RestructureJournal::Copy& c : journal.copies)
    if (!platform::FileExists(c.copy)) return Recovery::Failed;
  if (undo_made) undo_made(journal.copies.back().original, journal.copies.back().copy);
  // Every original back first; the journal goes only when all are whole,
  // the copies only after it.
  for (const RestructureJournal::Copy& c : journal.copies)
    if (!CopyWithItsTime(c.copy, c.original)) return Recovery::Failed;
  // Done while the journal still exists: if this is interrupted, the next opener reads the same
  // list and does it again.
  for (const std::string& a : journal.added) platform::RemoveFile(a);
  if (!RemoveJournal(data_path)) return Recovery::Failed;
  for (const RestructureJournal::Copy& c : journal.copies) platform::RemoveFile(c.copy);
  if (!journal.reserved.empty()) platform::RemoveFile(journal.reserved);
  return Recovery::Restored;
}

}  // namespace tq
