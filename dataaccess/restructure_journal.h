#pragma once
// The journal of a restructure: before a data file is re-created for a new
// structure, a small file beside it ("CUST.DBF" -> "CUST.DBF.TQJ") names
// the copies of the data file, its memo file and its companion files, and
// the files the new structure adds. It is written whole (through a
// temporary file and one rename) and removed once the restructure ended,
// either way. Whoever opens the data file next and finds a journal, while
// no restructure of this process is under way on it, puts the copies back
// byte for byte, removes the files the new structure added, removes the
// journal and the copies: the table then holds its old records again.
// Once the new structure is whole the journal is written again, marked
// finished: an opener that finds it so keeps the new structure and only
// clears away what the old one left (the copies, and through the driver
// the old structure's objects elsewhere).
//
// The names are stored as full paths, so that a program started in another
// folder finds them. Built on the platform layer alone: the run-time library
// of generated applications compiles this file as it stands.
#include <functional>
#include <string>
#include <vector>

namespace tq {

struct RestructureJournal {
  struct Copy {
    std::string original;
    std::string copy;
  };
  std::vector<Copy> copies;        // the data file's copy last
  std::vector<std::string> added;  // files of the new structure only
  std::string reserved;            // the empty file that keeps the copy's name taken
  bool finished = false;           // the new structure is whole: keep it
};

std::string JournalName(const std::string& data_path);
// Written whole or not at all; false when it could not be.
bool WriteJournal(const std::string& data_path, const RestructureJournal& journal);
// False when there is no journal or it is not one.
bool ReadJournal(const std::string& data_path, RestructureJournal& journal);
bool RemoveJournal(const std::string& data_path);

// While one lives, this process restructures the file: opening it does not
// take the journal for an interrupted restructure.
class RestructureUnderWay {
 public:
  explicit RestructureUnderWay(const std::string& data_path);
  ~RestructureUnderWay();
  RestructureUnderWay(const RestructureUnderWay&) = delete;
  RestructureUnderWay& operator=(const RestructureUnderWay&) = delete;

 private:
  std::string path_;
};
bool RestructureIsUnderWay(const std::string& data_path);

enum class Recovery {
  None,       // no journal, or this process's own restructure
  Restored,   // the copies are back and the journal is gone
  Failed,     // a copy could not be put back: the journal stays
  Busy,       // the restructure is alive in another program (its journal is locked)
  Finished,   // the restructure had ended well: what the old structure left is gone
};
// Copies `from` onto `to` and gives `to` the time `from` was last written:
// a file set aside and put back is then as new as it was, so that indexes
// that were true for it are not taken for stale (DataFile compares the
// times on open).
bool CopyWithItsTime(const std::string& from, const std::string& to);

// What the opener of a data file does first. The journal's lock
// (kJournalLockByte) tells a restructure still running from one killed.
// `undo_made`, when given, is called before the copies go back, with the
// data file as the cut-short restructure left it and the copy of its old
// content: a driver whose files stand for objects elsewhere (the tables of
// a database server) drops there what the new structure made. For a
// finished journal it is called the other way round (the copy first, the
// data file kept), to drop what only the old structure named.
Recovery RecoverRestructure(
    const std::string& data_path,
    const std::function<void(const std::string& made, const std::string& kept)>& undo_made = {});

}  // namespace tq
