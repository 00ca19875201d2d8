/*
 * Keeps the list of field names in step with the DataFile being designed and takes one field at a
 * time through an edit, a deletion or an import. An edit has two halves around the dialog:
 * BeginEdit turns the box's text into a request and remembers the changed mark, and EndEdit puts
 * the dialog's result into the DataFile. Edits rely on fields_[i] naming the DataFile's field
 * number i + 1, so the list must change together with the DataFile. Open has to succeed before the
 * other calls have a file to work on.
 */
#include "datadesign/designer.h"

#include <array>
#include <cctype>
#include <cstring>

#include "common/messages.h"
#include "common/string_numbers.h"
#include "common/text_rules.h"
#include "dataaccess/data_file.h"
#include "datafile/aux_file.h"
#include "datafile/keys.h"

namespace tq {

using textrules::EqualsNoCase;
using textrules::UpperCase;

// The first broken rule decides the message: "" is too short, "1A" fails on its first character,
// "A-B" on the "-", and "A_1" passes. The casts matter because the character tests are undefined
// for negative char values.
int CheckFieldName(const std::string& name) {
  if (name.empty()) return kStrNameTooShort;
  if (!std::isalpha(static_cast<unsigned char>(name[0]))) return kStrNameFirstNotLetter;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return kStrNameInvalidCharacter;
  return 0;
}

bool DataFileDesigner::Open(const std::string& data_path, const std::string& desktop_path,
                            Owner owner) {
  owner_ = owner;
  if (!design_.Open(data_path, desktop_path, owner)) return false;
  current_path_ = data_path;
  DataFile* file = design_.File();
  std::array<unsigned char, kFileCapsSize> caps{};
  std::memcpy(caps.data(), &file->Capabilities(), kFileCapsSize);
  limits_ = FieldLimitsFromCaps(std::span<const unsigned char, kFileCapsSize>(caps));
  fields_.clear();
  for (const FieldInfo& f : file->Fields()) fields_.push_back(UpperCase(f.name));
  // A stored flag counts only while some field is still indexed and unique.
  wireless_ = AuxFile::WirelessFlag(data_path, owner) != 0 &&
              AuxFile::AnyFieldIndexedAndUnique(data_path);
  text_.clear();
  selection_ = -1;
  buttons_enabled_ = false;
  return true;
}

void DataFileDesigner::SetFieldText(std::string text) {
  if (text.size() > kMaxFieldText) text.resize(kMaxFieldText);
  text_ = std::move(text);
  selection_ = -1;
  // The comparison is exact and the list is in upper case, so typing "name" selects nothing,
  // although BeginEdit, which ignores case, still finds NAME.
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (fields_[i] == text_) selection_ = static_cast<int>(i);
  buttons_enabled_ = true;
}

void DataFileDesigner::ChooseField(int index) {
  if (index < 0 || index >= FieldCount()) return;
  selection_ = index;
  text_ = fields_[static_cast<std::size_t>(index)];
  buttons_enabled_ = true;
}

std::optional<FieldEditRequest> DataFileDesigner::BeginEdit(Owner owner) {
  if (!File()) return std::nullopt;
  if (text_.empty()) {
    MessageWarning(kStrFieldMustBeSelected, owner);
    return std::nullopt;
  }
  FieldEditRequest request;
  request.label = text_.substr(0, kMaxFieldText);
  // The cut comes before the check and the lookup: with a limit of 8, "CUSTOMERNAME" becomes
  // "CUSTOMER" and opens that field if it is listed. The label keeps the longer text. A limit of 0
  // means no cut.
  request.typed = limits_.maxNameLength > 0
                      ? request.label.substr(0, static_cast<std::size_t>(limits_.maxNameLength))
                      : request.label;
  if (const int fault = CheckFieldName(request.typed)) {
    MessageWarning(fault, request.typed.c_str(), owner);
    return std::nullopt;
  }
  request.name = UpperCase(request.typed);
  // Until a listed name matches, the field is new and goes behind the last: with three fields it
  // gets position 3, number 4.
  request.position = FieldCount();
  request.is_new = true;
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (EqualsNoCase(fields_[i], request.name)) {
      request.position = static_cast<int>(i);
      request.is_new = false;
    }
  changed_before_edit_ = design_.Changed();
  return request;
}

FieldDialogSetup DataFileDesigner::SetupFor(const FieldEditRequest& request) {
  FieldDialogSetup setup;
  // The opened path, not the one Save As may have set, since the definitions being edited belong
  // to the opened file.
  setup.data_path = OpenedPath();
  setup.name = request.name;
  setup.label = request.is_new ? request.label : std::string();
  setup.position = request.position;
  setup.is_new = request.is_new;
  setup.limits = limits_;
  setup.designer_file = File();
  return setup;
}

void DataFileDesigner::FollowDialog(bool dialog_changed) {
  // A change made before this edit must stay marked even when the dialog returns to its starting
  // values.
  design_.SetChanged(changed_before_edit_ || dialog_changed);
}

bool DataFileDesigner::EndEdit(const FieldEditRequest& request, const FieldDialogModel* ok_dialog,
                               Owner owner) {
  if (!ok_dialog) {
    design_.SetChanged(changed_before_edit_);
    return false;
  }
  DataFile* file = File();
  // Filled by the dialog's Ok, so a model may be passed here only after Ok succeeded.
  const StoredField& stored = ok_dialog->Stored();
  FieldInfo info;
  info.name = request.typed;
  info.number = request.position + 1;
  info.type = stored.type;
  info.picture = stored.picture;
  info.width = stored.width;
  info.decimals = stored.decimals;
  info.indexed = ok_dialog->StoredIndexed();
  if (request.is_new) {
    fields_.push_back(request.name);
    if (!file->AppendField(info)) {
      // Takes the name back out, so that the list does not run ahead of the DataFile.
      fields_.pop_back();
      MessageWarning(kStrUnableToMakeField, request.name.c_str(), owner);
      design_.SetChanged(changed_before_edit_);
      return false;
    }
  } else if (!file->ReplaceField(request.position + 1, info)) {
    MessageWarning(kStrUnableToMakeField, request.name.c_str(), owner);
    return false;
  }
  text_ = request.name;
  selection_ = request.position;
  design_.SetChanged(true);
  return true;
}

bool DataFileDesigner::EditField(const std::function<bool(FieldDialogModel&)>& run, Owner owner) {
  const std::optional<FieldEditRequest> request = BeginEdit(owner);
  if (!request) return false;
  FieldDialogModel dialog(SetupFor(*request));
  if (!dialog.Open(owner)) return false;
  // Set after Open, so that loading the stored values is not reported as a change.
  dialog.SetChangeListener([this](bool changed) { FollowDialog(changed); });
  const bool ok = run(dialog);
  return EndEdit(*request, ok ? &dialog : nullptr, owner);
}

bool DataFileDesigner::DeleteField(Owner owner) {
  if (!File()) return false;
  if (selection_ < 0 || selection_ >= FieldCount()) {
    MessageWarning(kStrNoFieldSelected, owner);
    return false;
  }
  const std::string name = fields_[static_cast<std::size_t>(selection_)];
  // The DataFile goes first: if it refuses, the auxiliary file and the list are still untouched.
  if (!File()->RemoveField(name)) {
    MessageWarning(kStrUnableToDeleteField, owner);
    return false;
  }
  AuxFile::DeleteFieldBlock(OpenedPath(), name, owner);
  fields_.erase(fields_.begin() + selection_);
  selection_ = -1;
  text_.clear();
  buttons_enabled_ = false;
  design_.SetChanged(true);
  return true;
}

bool DataFileDesigner::AppendField(const FieldInfo& field) {
  if (!File() || !File()->AppendField(field)) return false;
  fields_.push_back(UpperCase(field.name));
  return true;
}

void DataFileDesigner::SetWireless(bool on, Owner owner) {
  const bool any = AuxFile::AnyFieldIndexedAndUnique(OpenedPath());
  const bool now = ApplyWirelessRule(on, any, owner);
  // Compares the rule's answer, not the click, so a refused click on a clear box marks no change.
  if (now != wireless_) design_.SetChanged(true);
  wireless_ = now;
}

bool DataFileDesigner::Accept() {
  // After Save As the design goes under the new name.
  if (!current_path_.empty() && current_path_ != OpenedPath())
    return design_.AcceptAs(current_path_, wireless_ ? 1 : 0);
  return design_.Accept(wireless_ ? 1 : 0);
}

void DataFileDesigner::Cancel() { design_.Cancel(); }

}  // namespace tq
