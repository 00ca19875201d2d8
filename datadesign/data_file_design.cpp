#include "datadesign/data_file_design.h"

#include <optional>

#include "common/filecopy.h"
#include "common/paths.h"
#include "dataaccess/strings_dataaccess.h"
#include "datafile/aux_file.h"
#include "platform/fs.h"

namespace tq {

DataFileDesign::~DataFileDesign() { Close(); }

void DataFileDesign::SetChanged(bool changed) {
  if (changed == changed_) return;
  changed_ = changed;
  if (listener_) listener_(changed_);
}

void DataFileDesign::MakeBackup(const std::string& original) {
  Backup b;
  b.original = original;
  if (!platform::FileExists(original)) {
    b.absent = true;
    backups_.push_back(b);
    return;
  }
  if (!platform::MakeTempName("aucXXXXXXX", b.copy) || !CopyFileOnto(original, b.copy)) {
    if (!b.copy.empty()) platform::RemoveFile(b.copy);
    b.copy.clear();
    DataAccessWarning(kStrTempFileNotCreated, owner_);
  }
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
  new_ = !platform::FileExists(path_);
  if (!new_ && platform::FileSize(path_) == 0) {
    platform::RemoveFile(path_);
    new_ = true;
  }
  written_ = false;
  file_ = std::make_unique<DataFile>(driver_.library, path_, false, owner);
  if (!file_->Usable()) {
    file_.reset();
    if (new_) platform::RemoveFile(path_);
    return false;
  }
  delete_on_close_ = new_;
  changed_ = false;
  MakeBackup(AuxFile::AuxiliaryName(path_));
  if (!desktop_path.empty()) {
    MakeBackup(PathWithoutExtension(desktop_path) + ".LNK");
  }
  return true;
}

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
  written_ = true;
  delete_on_close_ = false;
  // 5. The template file; 6. the wireless flag.
  WriteTemplateFile(*file_);
  AuxFile::SetWirelessFlag(path_, wireless_flag, owner_);
  SetChanged(false);
  return true;
}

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
  for (const Backup& b : backups_)
    if (!b.copy.empty()) platform::RemoveFile(b.copy);
  backups_.clear();
  file_.reset();
  if (delete_on_close_ && !path_.empty()) platform::RemoveFile(path_);
  delete_on_close_ = false;
  path_.clear();
}

}  // namespace tq
