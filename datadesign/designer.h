#pragma once
// The data file designer (dialog 500): the list of a data file's fields,
// where a typed name defines a new field and a listed one is edited in the
// field definition dialog; Delete Field, the wireless-update mark, OK
// (which writes the data file) and Cancel (which puts the backups back).
// The data file is edited in memory and written on OK; the auxiliary file
// is edited directly, which is why Cancel needs its backup.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/ui.h"
#include "datadesign/data_file_design.h"
#include "datadesign/field_dialog.h"
#include "datafile/field_types.h"

namespace tq {

enum DesignerControl : int {
  kDesignerDialogId = 500,
  kDesignerFieldsId = 502,
  kDesignerEditFieldId = 501,
  kDesignerDeleteFieldId = 106,
  kDesignerImportId = 107,
  kDesignerLinksId = 336,
  kDesignerWirelessId = 110,
};

// The longest text the field list's box takes.
inline constexpr std::size_t kMaxFieldText = 63;

// The name rules of a field: at least one character, a letter first, then
// letters, digits and "_". 0 or the number of the message (which takes the
// name).
int CheckFieldName(const std::string& name);

// Which field Edit Field opens.
struct FieldEditRequest {
  std::string name;     // upper case
  std::string label;    // the typed text (for a new field)
  std::string typed;    // the name as typed, for the descriptor
  int position = 0;     // 0-based
  bool is_new = false;
};

class DataFileDesigner {
 public:
  DataFileDesigner() = default;

  // Opens the file for design (see DataFileDesign::Open); then the field
  // list, the limits of the file type and the wireless mark. False: the
  // designer closes.
  bool Open(const std::string& data_path, const std::string& desktop_path, Owner owner = 0);

  DataFileDesign& Design() { return design_; }
  DataFile* File() { return design_.File(); }
  const FieldLimits& Limits() const { return limits_; }
  const std::string& OpenedPath() const { return design_.Path(); }
  const std::string& CurrentPath() const { return current_path_; }
  // Save As: only the current path changes.
  void SetPath(const std::string& path) { current_path_ = path; }

  // The field list: upper-case names in field-list order.
  const std::vector<std::string>& Fields() const { return fields_; }
  int FieldCount() const { return static_cast<int>(fields_.size()); }

  // The box's text; a name chosen or typed enables Edit and Delete.
  const std::string& FieldText() const { return text_; }
  void SetFieldText(std::string text);
  void ChooseField(int index);
  int Selection() const { return selection_; }
  bool EditEnabled() const { return buttons_enabled_; }
  bool DeleteEnabled() const { return buttons_enabled_; }

  // Edit Field, first half: the name from the box's text, checked, looked
  // up. Nothing when a message said why not.
  std::optional<FieldEditRequest> BeginEdit(Owner owner = 0);
  // The field dialog for a request, set up for this file.
  FieldDialogSetup SetupFor(const FieldEditRequest& request);
  // While the dialog runs, the changed mark follows the dialog's.
  void FollowDialog(bool dialog_changed);
  // Edit Field, second half: OK stores the descriptor ("Unable To Make
  // Field: %s" when that fails) and sets the changed mark; Cancel gives the
  // changed mark back its value from before the dialog.
  bool EndEdit(const FieldEditRequest& request, const FieldDialogModel* ok_dialog,
               Owner owner = 0);
  // Runs Edit Field with `run` as the field dialog (it answers the model
  // after OK, or nullptr after Cancel).
  bool EditField(const std::function<bool(FieldDialogModel&)>& run, Owner owner = 0);

  // Delete Field: the selected field leaves the DataFile, the auxiliary
  // file and the list.
  bool DeleteField(Owner owner = 0);

  // Import Fields: a field copied from another data file joins the end of
  // the DataFile and of the field list (in upper case). False, with both
  // unchanged, when the DataFile refuses it.
  bool AppendField(const FieldInfo& field);

  bool Wireless() const { return wireless_; }
  // The check box: refused (beep and message) without an indexed unique
  // field.
  void SetWireless(bool on, Owner owner = 0);

  bool Changed() const { return design_.Changed(); }
  void SetChangedListener(std::function<void(bool)> listener) {
    design_.SetChangedListener(std::move(listener));
  }

  // OK, Save and the Links button: accepts the design; false keeps the
  // designer open.
  bool Accept();
  // Cancel: the backups go back, the changed mark is cleared.
  void Cancel();
  // The designer closes.
  void Close() { design_.Close(); }

 private:
  DataFileDesign design_;
  FieldLimits limits_;
  std::string current_path_;
  Owner owner_ = 0;
  std::vector<std::string> fields_;
  std::string text_;
  int selection_ = -1;
  bool buttons_enabled_ = false;
  bool wireless_ = false;
  bool changed_before_edit_ = false;
};

}  // namespace tq
