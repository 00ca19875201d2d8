/*
 * Carries one data file's design from opening to acceptance or cancellation. Open makes the
 * DataFile that is edited and sets aside the definition file and the desktop link; Accept writes
 * the design, Cancel puts those two back, and Close drops the backups and a new file that was
 * never accepted. AcceptAs writes under the opened name first, copies the result to the new name,
 * restores the opened name and then opens the new one. The flags new_, written_ and
 * delete_on_close_ together decide whether the data file outlives the design.
 */
#include "datadesign/data_file_design.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <string_view>

#include "common/directory_list.h"
#include "common/filecopy.h"
#include "common/paths.h"
#include "common/text_rules.h"
#include "dataaccess/strings_dataaccess.h"
#include "datafile/aux_file.h"
#include "platform/fs.h"

namespace tq {
namespace {

// The backups of the designs open in this program: a sweep leaves them.
std::set<std::string>& LiveBackups() {
  static std::set<std::string> live;
  return live;
}

// Registers the copy as live only once it is complete. On failure the temporary file is removed
// and `copy` is left empty, which callers read as "no backup".
bool MakeBackupCopy(const std::string& original, std::string& copy) {
  if (!platform::MakeTempName(kBackupPattern, copy) || !CopyFileOnto(original, copy)) {
    if (!copy.empty()) platform::RemoveFile(copy);
    copy.clear();
    return false;
  }
  LiveBackups().insert(copy);
  return true;
}

void DropBackupCopy(const std::string& copy) {
  if (copy.empty()) return;
  platform::RemoveFile(copy);
  LiveBackups().erase(copy);
}

}  // namespace

// The name must have the pattern's length and its first three characters, with only capitals and
// digits after them. A lower-case letter or a dot in that part makes it somebody else's file.
bool IsBackupName(const std::string& name) {
  const std::string_view prefix(kBackupPattern, 3);
  if (name.size() != std::strlen(kBackupPattern) || name.compare(0, prefix.size(), prefix) != 0)
    return false;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// Removes a left backup only when a file that is not a backup holds the same bytes. One whose
// content is found nowhere else may be the last copy of a definition and stays. Backups do not
// count as proof for each other, or two equal ones would both go.
void RemoveLeftBackups() {
  const std::vector<std::string> names = ListDirectory("");
  std::vector<std::string> others;
  for (const std::string& n : names)
    if (!IsBackupName(n)) others.push_back(n);
  for (const std::string& n : names) {
    if (!IsBackupName(n) || LiveBackups().count(n)) continue;
    std::string copy;
    if (!platform::ReadFileBytes(n, copy)) continue;
    const auto size = static_cast<std::int64_t>(copy.size());
    for (const std::string& o : others) {
      std::string content;
      // The size is compared first, so that only files of equal length are read.
      if (platform::FileSize(o) != size || !platform::ReadFileBytes(o, content)) continue;
      if (content == copy) {
        platform::RemoveFile(n);
        break;
      }
    }
  }
}

DataFileDesign::~DataFileDesign() { Close(); }

void DataFileDesign::SetChanged(bool changed) {
  if (changed == changed_) return;
  changed_ = changed;
  if (listener_) listener_(changed_);
}

// Leaves one of three states: a copy to put back, `absent` for a file that Cancel should remove,
// or neither when the copy failed. In the last case Cancel leaves the original alone.
void DataFileDesign::MakeBackup(const std::string& original) {
  Backup b;
  b.original = original;
  if (!platform::FileExists(original)) {
    b.absent = true;
    backups_.push_back(b);
    return;
  }
  if (!MakeBackupCopy(original, b.copy)) DataAccessWarning(kStrTempFileNotCreated, owner_);
  backups_.push_back(b);
}

bool DataFileDesign::Open(const std::string& data_path, const std::string& desktop_path,
                          Owner owner) {
  Close();
  owner_ = owner;
  std::optional<DriverEntry> entry = DriverForFile(data_path);
  if (!entry) {
    DataAccessWarning(kStrNoDllEntry, data_path, owner);
    return false;
  }
  driver_ = *entry;
  path_ = data_path;
  desktop_path_ = desktop_path;
  new_ = !platform::FileExists(path_);
  // An empty file has no header to read, so it is removed and the design starts as a new one.
  if (!new_ && platform::FileSize(path_) == 0) {
    platform::RemoveFile(path_);
    new_ = true;
  }
  written_ = false;
  // Runs before this design makes its own backups; those of other open designs are spared through
  // LiveBackups.
  RemoveLeftBackups();
  file_ = std::make_unique<DataFile>(driver_.library, path_, false, owner);
  if (!file_->Usable()) {
    file_.reset();
    if (new_) platform::RemoveFile(path_);
    return false;
  }
  // A new file is provisional: Close deletes it unless Accept has written it in between.
  delete_on_close_ = new_;
  changed_ = false;
  MakeBackup(AuxFile::AuxiliaryName(path_));
  if (!desktop_path.empty()) {
    MakeBackup(PathWithoutExtension(desktop_path) + ".LNK");
  }
  return true;
}

// Reads the file a second time through its own DataFile, because file_ already holds the edited
// fields.
bool DataFileDesign::StructureDiffers() {
  DataFile disk(driver_.library, path_, false, owner_);
  if (!disk.Usable()) return false;   // what cannot be read counts as unchanged
  return !SameStructure(file_->Fields(), disk.Fields());
}

bool DataFileDesign::Accept(int wireless_flag) {
  if (!file_) return false;
  // 1. Nothing changed: nothing written.
  if (!changed_) {
    if (new_ && !written_) delete_on_close_ = true;
    return true;
  }
  if (new_ && !written_) {
    // 2. A new file: its header.
    if (!file_->WriteHeader()) return false;
  } else if (file_->RecordCount() > 0 && StructureDiffers()) {
    // 3. Records under another structure: they are carried over.
    if (DataAccessQuestion(kStrContainsData, path_, owner_) != kYes) return false;
    if (!Restructure(*file_, options_)) return false;
  } else if (!file_->WriteHeader()) {
    // 4. The same structure, or no records: the header.
    return false;
  }
  // From here on a new file is treated as an existing one, so a later Accept checks for records
  // and a changed structure.
  written_ = true;
  delete_on_close_ = false;
  // 5. The template file; 6. the wireless flag.
  WriteTemplateFile(*file_);
  AuxFile::SetWirelessFlag(path_, wireless_flag, owner_);
  SetChanged(false);
  return true;
}

// Lists the files that exist now, each once without regard to case. Index names come from the
// design and from the disk, since an index dropped in the design is known only to the old header
// and a new one only to the design.
std::vector<std::string> DataFileDesign::OwnFiles() {
  std::vector<std::string> names = {path_};
  for (const std::string& c : CompanionFileNames(driver_.library, path_)) names.push_back(c);
  if (file_ && !file_->MemoFileName().empty()) names.push_back(file_->MemoFileName());
  const auto add_indexes = [&](const DataFile& f) {
    for (const FieldInfo& field : f.Fields())
      if (field.indexed) names.push_back(f.IndexFileName(field));
  };
  if (file_) add_indexes(*file_);
  if (platform::FileExists(path_)) {
    DataFile disk(driver_.library, path_, false, owner_);
    if (disk.Usable()) add_indexes(disk);
  }
  names.push_back(AuxFile::AuxiliaryName(path_));
  const std::string tpl = TemplateFileName(path_);
  names.push_back(tpl);
  for (const std::string& c : CompanionFileNames(driver_.library, tpl)) names.push_back(c);
  std::vector<std::string> out;
  for (const std::string& n : names) {
    if (n.empty() || !platform::FileExists(n)) continue;
    bool seen = false;
    for (const std::string& o : out) seen = seen || textrules::EqualsNoCase(o, n);
    if (!seen) out.push_back(n);
  }
  return out;
}

// Saves the design under another name and leaves the opened name as it was. An empty or unchanged
// name is a plain Accept. The new name must be served by the same driver library, since the files
// are copied byte for byte and not converted.
bool DataFileDesign::AcceptAs(const std::string& new_path, int wireless_flag) {
  if (!file_) return false;
  if (new_path.empty() || textrules::EqualsNoCase(new_path, path_)) return Accept(wireless_flag);
  const std::optional<DriverEntry> entry = DriverForFile(new_path);
  if (!entry || !textrules::EqualsNoCase(entry->library, driver_.library)) {
    DataAccessWarning(kStrNoDllEntry, new_path, owner_);
    return false;
  }
  // A file of the design under the new name: the old base name at the
  // start of its file name becomes the new one ("CUST_NAME.QXI" of
  // CUST.DBF is "RENAMED_NAME.QXI" of RENAMED.DBF).
  const std::string old_base = BareName(path_);
  const std::string new_stem = PathWithoutExtension(new_path);
  const auto renamed = [&](const std::string& own) {
    const std::string name = NameWithExtension(own);
    // For CUST.DBF the first 4 characters are dropped: "CUST_NAME.QXI" leaves "_NAME.QXI" for the
    // new stem. The minimum keeps substr from throwing when a name is shorter than the old base.
    return new_stem + name.substr(std::min(old_base.size(), name.size()));
  };
  // What lies under the opened name before the design is written, the
  // definitions as the designer found them (their backup).
  struct Kept {
    std::string name, copy;
  };
  std::vector<Kept> kept;
  const auto drop_copies = [&] {
    for (const Kept& k : kept) DropBackupCopy(k.copy);
  };
  const std::string aux = AuxFile::AuxiliaryName(path_);
  for (const std::string& own : OwnFiles()) {
    // The definition file may already carry the designer's edits; its state from before them is in
    // backups_ and is put back from there.
    if (textrules::EqualsNoCase(own, aux)) continue;
    Kept k{own, ""};
    if (!MakeBackupCopy(own, k.copy)) {
      drop_copies();
      DataAccessWarning(kStrTempFileNotCreated, owner_);
      return false;
    }
    kept.push_back(k);
  }
  // Both are taken before Accept, which sets written_ and clears the changed state.
  const bool was_new = new_ && !written_;
  const bool was_changed = changed_;
  // The design is written under the opened name, as OK does; a design
  // without changes is written too, so that the new name gets its files.
  changed_ = true;
  // The opened name gets its files back below: its server tables stay.
  options_.drop_replaced = false;
  const bool accepted_here = Accept(wireless_flag);
  options_.drop_replaced = true;
  if (!accepted_here) {
    changed_ = was_changed;
    drop_copies();
    return false;
  }
  // Copied to the new name, then the opened name back as it was.
  std::vector<std::string> made;
  bool ok = true;
  // Listed anew, because Accept may have added files, such as the template or an index, that were
  // not there when the copies were made.
  const std::vector<std::string> accepted = OwnFiles();
  for (const std::string& own : accepted) {
    const std::string to = renamed(own);
    if (!CopyFileOnto(own, to)) {
      ok = false;
      break;
    }
    made.push_back(to);
  }
  // Files that Accept added under the opened name go first; the loop after it gives the others
  // their old content back.
  for (const std::string& own : accepted) {
    bool before = false;
    for (const Kept& k : kept) before = before || textrules::EqualsNoCase(k.name, own);
    if (!before && !textrules::EqualsNoCase(own, aux)) platform::RemoveFile(own);
  }
  for (const Kept& k : kept) CopyFileOnto(k.copy, k.name);
  drop_copies();
  for (const Backup& b : backups_) {
    if (!textrules::EqualsNoCase(b.original, aux)) continue;
    if (!b.copy.empty())
      CopyFileOnto(b.copy, b.original);
    else if (b.absent)
      platform::RemoveFile(b.original);
  }
  // A new file may already have existed as a provisional one when the copies were made and so have
  // been put back above; it was never accepted under this name and goes.
  if (was_new) platform::RemoveFile(path_);
  if (!ok) {
    // A partial set under the new name is of no use, so the files already copied are removed
    // again.
    for (const std::string& m : made) platform::RemoveFile(m);
    ShowOperationFailed("CopyFile");
    return false;
  }
  // The design goes on with the new file; the link file's backup is kept.
  std::vector<Backup> links;
  for (Backup& b : backups_)
    if (!textrules::EqualsNoCase(b.original, aux)) links.push_back(b);
  for (Backup& b : backups_)
    if (textrules::EqualsNoCase(b.original, aux)) DropBackupCopy(b.copy);
  // Emptied before Open, which starts with Close: Close would delete the link's backup copy along
  // with the rest.
  backups_.clear();
  file_.reset();
  delete_on_close_ = false;
  const std::string desktop = desktop_path_;
  // The empty desktop path keeps Open from making a fresh backup of the link, so the one from the
  // first opening still counts. Open overwrites desktop_path_, which is why it was saved.
  if (!Open(new_path, "", owner_)) return false;
  desktop_path_ = desktop;
  for (Backup& b : links) backups_.push_back(b);
  return true;
}

// Puts back the definition file and the link only; the data file is left to Close. The copies are
// kept until then, so Cancel can be called more than once.
void DataFileDesign::Cancel() {
  for (const Backup& b : backups_) {
    if (!b.copy.empty())
      CopyFileOnto(b.copy, b.original);
    else if (b.absent && platform::FileExists(b.original))
      platform::RemoveFile(b.original);
  }
  SetChanged(false);
}

void DataFileDesign::Close() {
  for (const Backup& b : backups_) DropBackupCopy(b.copy);
  backups_.clear();
  // Released before the removal below, as Windows may refuse to delete a file that is still open.
  file_.reset();
  if (delete_on_close_ && !path_.empty()) platform::RemoveFile(path_);
  delete_on_close_ = false;
  // With the path and the flag cleared a second Close does nothing, which the destructor and Open
  // rely on.
  path_.clear();
}

}  // namespace tq
