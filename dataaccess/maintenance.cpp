#include "dataaccess/maintenance.h"

#include <cstring>

#include "common/filecopy.h"
#include "common/paths.h"
#include "common/messages.h"
#include "dataaccess/file_locks.h"
#include "dataaccess/restructure_journal.h"
#include "dataaccess/strings_dataaccess.h"
#include "common/text_rules.h"
#include "platform/fs.h"
#include "platform/process.h"

namespace tq {
namespace {

// The extension of a path, with its dot.
std::string Extension(const std::string& path) {
  return path.substr(PathWithoutExtension(path).size());
}

bool ReadWhole(const std::string& name, std::string& bytes) {
  platform::File f;
  if (!f.Open(name, platform::File::ReadOnly)) return false;
  bytes.clear();
  char block[8192];
  for (long n; (n = f.Read(block, sizeof block)) > 0;) bytes.append(block, static_cast<std::size_t>(n));
  return true;
}

bool WriteWhole(const std::string& name, const std::string& bytes) {
  platform::File f;
  if (!f.Create(name)) return false;
  return f.Write(bytes.data(), bytes.size()) == static_cast<long>(bytes.size());
}

// The memo file a driver gives a data file name; empty when it keeps memos
// in the data file itself or keeps none.
std::string SeparateMemoName(const FileAccessDriver& driver, const std::string& path) {
  char name[TQ_MAX_PATH] = {};
  if (path.size() >= TQ_MAX_PATH) return {};
  std::memcpy(name, path.c_str(), path.size());
  if (driver.GetMemoFileName(name) != TQ_OK) return {};
  name[TQ_MAX_PATH - 1] = '\0';
  return path == name ? std::string() : std::string(name);
}

// A name for the copy of a data file: "COPY" and six characters, with the
// data file's extension, in the current directory. The name without the
// extension is kept taken by an empty file until the restructure ends.
bool MakeCopyName(const std::string& extension, std::string& reserved, std::string& copy) {
  for (int attempt = 0; attempt < 32; ++attempt) {
    if (!platform::MakeTempName("COPYXXXXXX", reserved)) return false;
    copy = reserved + extension;
    if (!platform::FileExists(copy)) return true;
    platform::RemoveFile(reserved);
  }
  return false;
}

// Waits for the started program and answers its exit code (-1 when its end
// cannot be learnt).
int WaitForProgram(const platform::StartedProgram& program, const RestructureOptions& options) {
  int code = -1;
  if (!options.pump) {
    platform::ProgramEnded(program, true, code);
    return code;
  }
  // The wait ends as soon as the program does or a message comes for the
  // pump; the timeout only bounds a wait the system does not end.
  while (!platform::ProgramEnded(program, false, code)) {
    options.pump();
    platform::AwaitProgramOrMessage(program, 100);
  }
  return code;
}

// One file set aside before the data file is re-created.
struct SetAside {
  std::string original;
  std::string copy;
};

}  // namespace

bool Restructure(DataFile& edited, const RestructureOptions& options) {
  const std::string library = edited.LibraryName();
  const std::string path = edited.Path();
  const FileAccessDriver& driver = edited.Driver();
  // Opening the file while this runs does not take the journal for an
  // interrupted restructure.
  const RestructureUnderWay under_way(path);
  // No copy of a multi-user application works while the file is re-created
  // and filled again.
  std::shared_ptr<ApplicationLocks::NoUsers> no_users;
  if (DataFile::ApplicationLocksRespected()) {
    no_users = ApplicationLocks::WithoutUsers(path, DataFile::LockWait());
    if (!no_users) {
      ShowDriverError("LockFile", TQ_ERR_LOCKED);
      return false;
    }
  }

  // 1 to 4: the copies of the memo file, the companion files and the data file.
  std::string reserved, copy;
  std::vector<SetAside> copies;
  const auto discard = [&] {
    for (const SetAside& c : copies) platform::RemoveFile(c.copy);
    if (!reserved.empty()) platform::RemoveFile(reserved);
  };
  const auto unable = [&] {
    discard();
    DataAccessWarning(kStrUnableToReconfigure);
    return false;
  };
  if (!MakeCopyName(Extension(path), reserved, copy)) return unable();
  const std::string memo = SeparateMemoName(driver, path);
  if (!memo.empty() && platform::FileExists(memo)) {
    const std::string memo_copy = SeparateMemoName(driver, copy);
    if (memo_copy.empty() || !CopyWithItsTime(memo, memo_copy)) return unable();
    copies.push_back({memo, memo_copy});
  }
  const std::vector<std::string> companions = CompanionFileNames(library, path);
  const std::vector<std::string> companion_copies = CompanionFileNames(library, copy);
  for (std::size_t i = 0; i < companions.size() && i < companion_copies.size(); ++i) {
    if (!platform::FileExists(companions[i])) continue;
    if (!CopyWithItsTime(companions[i], companion_copies[i])) return unable();
    copies.push_back({companions[i], companion_copies[i]});
  }
  if (!CopyWithItsTime(path, copy)) return unable();
  copies.push_back({path, copy});

  // Files of the new structure that the old one did not have (a memo file
  // for a first memo field, a companion file) go again when it fails.
  std::vector<std::string> absent;
  const auto note_absent = [&](const std::string& name) {
    if (!name.empty() && !platform::FileExists(name)) absent.push_back(name);
  };
  for (const std::string& c : companions) note_absent(c);
  note_absent(memo);

  // Puts every original back; the journal goes once all are whole, the
  // copies after it. When one cannot be put back, the journal and the
  // copies stay for the next opener.
  const auto restore = [&] {
    // What the new structure made beside the copy's own server tables (its
    // partly filled tables) goes; the copy keeps the old records.
    driver.DropReplacedFile(path, copy);
    bool whole = true;
    for (const SetAside& c : copies)
      if (!CopyWithItsTime(c.copy, c.original)) whole = false;
    if (whole) {
      for (const std::string& name : absent) platform::RemoveFile(name);
      RemoveJournal(path);
      for (const SetAside& c : copies) platform::RemoveFile(c.copy);
      if (!reserved.empty()) platform::RemoveFile(reserved);
    }
    // The indexes were emptied for the new structure: fill them again from
    // the records put back.
    DataFile back(library, path, true);
    if (back.Usable() && !back.IndexesFilledOnOpen()) back.ReIndex();
    if (!whole) DataAccessWarning(kStrUnableToReconfigure);
    return false;
  };

  // The journal names the copies before the data file is touched: whoever
  // opens it after a kill puts them back.
  RestructureJournal journal;
  for (const SetAside& c : copies) journal.copies.push_back({c.original, c.copy});
  journal.added = absent;
  journal.reserved = reserved;
  if (!WriteJournal(path, journal)) return unable();
  // Held while this runs, so that no other program takes the journal for
  // one of a killed restructure; the system lets it go however this ends.
  platform::RangeLock alive;
  alive.Lock(JournalName(path), kJournalLockByte, true, 0);

  // 5. The data file anew, with empty index files. The index files still
  // hold the keys of the records set aside: they go, so that opening the
  // new file makes them afresh (empty and matching its no records) instead
  // of finding them stale, telling the user so and rebuilding them.
  if (!edited.ReCreate()) return restore();
  for (const FieldInfo& field : edited.Fields())
    if (field.indexed) platform::RemoveFile(edited.IndexFileName(field));
  {
    DataFile fresh(library, path, true);
    if (!fresh.Usable()) return restore();
  }

  // 6 to 8. The import program carries the records over.
  const std::string command = options.program + " " + copy + " " + path;
  const platform::StartedProgram started = platform::StartProgram(command, 1);
  if (started.result < 32) {
    MessageStartFailure(started.result + 6000, command);
    return restore();
  }
  if (WaitForProgram(started, options) != 0) return restore();
  // The records are in the new file. The journal says so before the copy's
  // server tables go, so that a kill while they go leaves the next opener
  // to finish clearing them instead of leaving them on the server.
  journal.finished = true;
  const bool marked = WriteJournal(path, journal);
  if (!marked) RemoveJournal(path);
  if (options.drop_replaced) driver.DropReplacedFile(copy, path);
  if (marked) RemoveJournal(path);
  discard();
  return true;
}

std::string TemplateFileName(std::string_view data_path) {
  return CompanionName(std::string(data_path), 'K');
}

bool WriteTemplateFile(DataFile& file) {
  const std::string name = TemplateFileName(file.Path());
  if (name.empty()) return true;
  // Under both drivers the template's memo and companion names can be the
  // data file's own; what the template's header writes there must not
  // replace the data file's.
  const std::vector<std::string> companions =
      CompanionFileNames(file.LibraryName(), file.Path());
  std::vector<std::pair<std::string, std::string>> kept;
  std::vector<std::string> absent;
  for (const std::string& c : companions) {
    std::string bytes;
    if (ReadWhole(c, bytes))
      kept.emplace_back(c, std::move(bytes));
    else
      absent.push_back(c);
  }
  // The old template is set aside under a free name beside it until the new
  // one is written: a driver whose files name objects elsewhere (a server's
  // tables) then drops what only the old one named, so that rewriting the
  // template leaves nothing behind. A name that cannot be set aside is
  // removed as before.
  std::string aside;
  if (platform::FileExists(name)) {
    const std::string folder = name.substr(0, name.size() - NameWithExtension(name).size());
    if (!platform::MakeTempName(folder + "TPLXXXXXX", aside, Extension(name)) ||
        !platform::ReplaceFile(name, aside)) {
      if (!aside.empty()) platform::RemoveFile(aside);
      aside.clear();
      if (!platform::RemoveFile(name)) {
        ShowOperationFailed("DeleteFile");
        return false;
      }
    }
  }
  bool ok;
  {
    DataFile t(file.LibraryName(), name, false);
    ok = t.Usable();
    for (const FieldInfo& f : file.Fields())
      if (ok) ok = t.AppendField(f);
    if (ok) ok = t.WriteHeader();
    // The set-aside name's memo name must be free: a memo file there
    // would be another file's.
    if (ok && !aside.empty() && t.Usable()) {
      const std::string aside_memo = SeparateMemoName(t.Driver(), aside);
      if (aside_memo.empty() || !platform::FileExists(aside_memo))
        t.Driver().DropReplacedFile(aside, name);
    }
  }
  if (!aside.empty()) platform::RemoveFile(aside);
  for (const auto& [c, bytes] : kept) {
    std::string now;
    if (!ReadWhole(c, now) || now != bytes) WriteWhole(c, bytes);
  }
  for (const std::string& c : absent) platform::RemoveFile(c);
  return ok;
}

}  // namespace tq
