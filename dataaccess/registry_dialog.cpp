/*
 * Holds the state behind the registry dialog between one button and the next. Open takes a copy of
 * the registry, Add and Delete change the live registry at once, Ok writes it to the settings file
 * and Cancel puts the copy back. The rows shown are a reordered copy of the entries, so a row
 * number indexes rows_ and not the registry. A change to the registry or the default extension has
 * to be followed by Rebuild.
 */
#include "dataaccess/registry_dialog.h"

#include "common/settings.h"
#include "dataaccess/strings_dataaccess.h"
#include "common/text_rules.h"

namespace tq {

using textrules::EqualsNoCase;
using textrules::UpperCase;

RegistryDialogModel::RegistryDialogModel(DriverRegistry& registry, Owner owner)
    : registry_(registry), owner_(owner) {}

void RegistryDialogModel::Open() {
  default_extension_ = settings::DefaultDLLExt();
  saved_ = registry_;
  Rebuild();
}

void RegistryDialogModel::Rebuild() {
  rows_ = registry_.Entries();
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (EqualsNoCase(rows_[i].extension, default_extension_)) {
      // Copied out before the erase, which shifts the later rows down over this place. With .TQB
      // as default, XBASE, TQC3 becomes TQC3, XBASE.
      DriverEntry first = rows_[i];
      rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(i));
      rows_.insert(rows_.begin(), std::move(first));
      break;
    }
  }
  // The old row number may now stand for another entry, so the choice is dropped and Delete beeps
  // until a row is chosen again.
  chosen_ = -1;
}

std::vector<std::string> RegistryDialogModel::DefaultColumn() const {
  std::vector<std::string> column(rows_.size());
  if (!column.empty()) column[0] = std::string(StringText(kStrDefaultMark));
  return column;
}

void RegistryDialogModel::ChooseRow(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) {
    chosen_ = -1;
    return;
  }
  chosen_ = row;
  const DriverEntry& e = rows_[static_cast<std::size_t>(row)];
  typed_type_ = e.type;
  typed_extension_ = e.extension;
  typed_library_ = e.library;
}

void RegistryDialogModel::ChooseDefault(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  default_extension_ = rows_[static_cast<std::size_t>(row)].extension;
  Rebuild();
}

bool RegistryDialogModel::Add() {
  // Cut before the checks, so that what is checked is exactly what is stored.
  const std::string type = typed_type_.substr(0, kMaxText);
  const std::string extension = typed_extension_.substr(0, kMaxText);
  const std::string library = typed_library_.substr(0, kMaxText);
  if (type.empty()) {
    DataAccessWarning(kStrNoDllType, owner_);
    return false;
  }
  if (extension.empty()) {
    DataAccessWarning(kStrNoFileExtension, owner_);
    return false;
  }
  if (library.empty()) {
    DataAccessWarning(kStrNoDllName, owner_);
    return false;
  }
  // The registry keeps each entry as three words: one with a blank would
  // be dropped when the registry is saved.
  if (!settings::IsRegistryWord(type.c_str()) || !settings::IsRegistryWord(extension.c_str()) ||
      !settings::IsRegistryWord(library.c_str())) {
    DataAccessWarning(kStrRegistryBlank, owner_);
    return false;
  }
  if (!LibraryFileExists(library) && DataAccessQuestion(kStrDllNotFound, library, owner_) != kYes)
    return false;
  registry_.Add({UpperCase(type), UpperCase(extension), UpperCase(library)});
  Rebuild();
  return true;
}

bool RegistryDialogModel::Delete() {
  if (chosen_ < 0) {
    UI().Beep();
    return false;
  }
  if (DataAccessQuestion(kStrDeleteDllEntry, owner_) != kYes) return false;
  const bool removed = registry_.Remove(rows_[static_cast<std::size_t>(chosen_)].type);
  Rebuild();
  return removed;
}

void RegistryDialogModel::Ok() {
  registry_.Save();
  // An empty default extension leaves the one in the settings file as it is.
  if (!default_extension_.empty()) settings::SetDefaultDLLExt(default_extension_.c_str());
}

void RegistryDialogModel::Cancel() {
  registry_ = saved_;
  Rebuild();
}

}  // namespace tq
