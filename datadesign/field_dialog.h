#pragma once
// The field definition dialog (400): everything the designer lets the
// developer set for one field, read from and written to the field's block
// of the auxiliary file. The type and picture decide what the data file's
// header stores; the index options, key filter, default value, disabling
// formula, validations, selections, colours, security levels, help text
// and the adjustment of another file go to the auxiliary file only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/ui.h"
#include "datafile/aux_format.h"
#include "datafile/field_types.h"
#include "datafile/keys.h"
#include "datadesign/validation_dialog.h"
#include "windowdesign/colours.h"

namespace tq {

class DataFile;

// Control ids of dialog 400.
enum FieldDialogControl : int {
  kFieldDialogId = 400,
  kFieldNameId = 401,
  kFieldPositionId = 140,
  kFieldLabelId = 402,
  kFieldTypeId = 404,
  kFieldPictureListId = 569,
  kFieldPictureComboId = 570,
  kFieldPictureMeaningId = 571,
  kFieldIndexId = 137,
  kFieldUniqueId = 134,
  kFieldPrimaryId = 119,
  kFieldKeySizeLabelId = 143,
  kFieldKeySizeId = 138,
  kFieldKeyFilterButtonId = 1119,
  kFieldKeyFilterId = 1120,
  kFieldDefaultButtonId = 114,
  kFieldDefaultId = 111,
  kFieldSelectionsButtonId = 136,
  kFieldSelectionsId = 103,
  kFieldHelpButtonId = 1190,
  kFieldValidationButtonId = 113,
  kFieldValidationsId = 115,
  kFieldDisableButtonId = 133,
  kFieldDisableId = 108,
  kFieldColourId = 110,
  kFieldEditSecurityId = 123,
  kFieldDisplaySecurityId = 124,
  kFieldAdjustFileId = 127,
  kFieldAdjustFieldId = 128,
  kFieldOnAppendId = 129,
  kFieldOnDeleteId = 130,
};

inline constexpr std::size_t kMaxLabel = 24;
inline constexpr std::size_t kMaxFormulaBox = 163;
inline constexpr std::size_t kMaxHelpText = 150;
inline constexpr char kFormulaEntry[] = "Formula...";
inline constexpr char kPreviousRecord[] = "Previous Record";
inline constexpr char kAdjustNone[] = "None";
inline constexpr char kAdjustBrowse[] = "Browse...";

// The operators applied to the adjusted field: none, subtract, add,
// multiply, divide.
const std::vector<std::string>& AdjustOperators();
// "0" to "9".
const std::vector<std::string>& SecurityLevels();

// What the designer hands the dialog.
struct FieldDialogSetup {
  std::string data_path;        // the data file as opened
  std::string name;             // upper case
  std::string label;            // for a new field: the typed text
  int position = 0;             // 0-based position in the field list
  bool is_new = false;
  FieldLimits limits;
  DataFile* designer_file = nullptr;   // the designer's own DataFile
};

class FieldDialogModel {
 public:
  explicit FieldDialogModel(FieldDialogSetup setup);

  // Steps 1 to 6 of opening: the lists, the field's block from the
  // auxiliary file (which gets a default block when it has none), the
  // primary mark, the snapshot. False when the block cannot be read.
  bool Open(Owner owner = 0);

  std::string Caption() const;
  const std::string& Name() const { return setup_.name; }
  const std::string& DataPath() const { return setup_.data_path; }
  int DisplayPosition() const { return setup_.position + 1; }

  // ---- The controls' values ----
  const std::string& Label() const { return label_; }
  void SetLabel(std::string label);

  int TypeIndex() const { return type_; }
  // Choosing a type: the default, selection and disabling lists start over,
  // Index is enabled again, the type's pictures and extras come in.
  void ChooseType(int index);
  const std::vector<std::string>& Pictures() const { return pictures_; }
  // Which picture control shows: the editable combo box (570) or the fixed
  // list (569); neither for a type without pictures (Memo).
  bool PictureTyped() const;
  bool PictureEnabled() const { return !pictures_.empty(); }
  const std::string& Picture() const { return picture_; }
  void SetPicture(std::string picture);
  // Beside a numeric picture (Numeric, Currency): the width and decimals it
  // gives the field, in words; empty for the other types.
  std::string PictureMeaning() const;

  const IndexOptionState& Index() const { return index_; }
  void SetIndexed(bool on);
  void SetUnique(bool on);
  // Setting Primary while another field is the primary key tells so.
  void SetPrimary(bool on, Owner owner = 0);
  void SetKeySize(std::string text);
  const std::vector<std::string>& KeyFilters() const { return key_filters_; }
  void SetKeyFilter(std::string text);
  // The Key Filter button: a formula through the formula builder; a
  // segmented key text is the segmented key dialog's (the view's) to edit.
  bool KeyFilterIsSegmented() const;
  void KeyFilterButton(const FormulaRunner& formula);
  // The segmented key dialog's OK: the stored form of its text.
  void SetSegmentedKey(const std::string& shown);
  // The other fields with their widths, for the segmented key dialog.
  std::vector<std::pair<std::string, int>> SegmentFields() const;

  const std::vector<std::string>& Defaults() const { return defaults_; }
  const std::string& DefaultValue() const { return default_; }
  void SetDefaultValue(std::string text);
  void DefaultValueButton(const FormulaRunner& formula);

  const std::vector<std::string>& DisableFormulas() const { return disables_; }
  const std::string& DisableWhen() const { return disable_; }
  void SetDisableWhen(std::string text);
  void DisableWhenButton(const FormulaRunner& formula);

  // Sorted; the first is chosen after the Selections dialog's OK.
  const std::vector<std::string>& Selections() const { return selections_; }
  void SetSelections(const std::vector<std::string>& entries);
  const std::vector<std::string>& Validations() const { return validations_; }
  void SetValidations(const std::vector<std::string>& entries);

  const std::string& HelpText() const { return help_; }
  // The input box "Edit Help Text"; OK stores the text.
  void HelpTextButton(Owner owner = 0);

  int ColourIndex() const { return colour_index_; }
  const ColourPair& Colours() const { return colours_; }
  // An entry of the colour list chosen; true when the colours changed.
  bool ChooseColour(int index, ColourChooser& chooser, Owner owner = 0);

  int EditSecurity() const { return edit_security_; }
  int DisplaySecurity() const { return display_security_; }
  void SetEditSecurity(int level);
  void SetDisplaySecurity(int level);

  // The adjustment of another file.
  const std::vector<std::string>& AdjustFiles() const { return adjust_files_; }
  const std::string& AdjustFile() const { return adjust_file_; }
  const std::vector<std::string>& AdjustFields() const { return adjust_fields_; }
  const std::string& AdjustField() const { return adjust_field_; }
  // "None" clears File and Field; "Browse..." asks for a file; any file
  // fills Field with its field names. True when Field should drop down.
  bool ChooseAdjustFile(int index, Owner owner = 0);
  void SetAdjustField(std::string field);
  int OnAppend() const { return on_append_; }
  int OnDelete() const { return on_delete_; }
  void SetOnAppend(int op);
  void SetOnDelete(int op);

  // ---- Changes, OK and closing ----
  // Any value differs from the snapshot, or a colour, validation, selection
  // or help text was edited.
  bool Changed() const;
  // Called after every change: the designer's changed mark follows.
  void SetChangeListener(std::function<void(bool)> listener) { listener_ = std::move(listener); }

  // OK: computes what the header stores; a limit message keeps the dialog
  // open (the picture then gets the focus). Otherwise writes the field's
  // block and, with Primary, the primary line.
  bool Ok(Owner owner = 0);
  // What OK stored, for the field's descriptor.
  const StoredField& Stored() const { return stored_; }
  bool StoredIndexed() const { return index_.indexed; }

  enum class CloseAction { Store, Discard, Stay };
  // The system menu's Close: "Field  %s  Has Changed ... Update?" when the
  // dialog is changed.
  CloseAction AskClose(Owner owner = 0);

 private:
  struct Values {
    std::string label;
    int type = kTypeNone;
    std::string picture;
    IndexOptionState index;
    std::string default_value;
    std::string disable;
    int colour_index = 0;
    int edit_security = 0;
    int display_security = 0;
    std::string adjust_file;
    std::string adjust_field;
    int on_append = 0;
    int on_delete = 0;
    bool operator==(const Values&) const;
  };
  Values Current() const;
  void Touched();
  void ApplyPictureRules();
  void ApplyExtras();
  void FillAdjustFields(Owner owner);
  static void AddAndChoose(std::vector<std::string>& list, std::string& chosen,
                           const std::string& value);
  FieldDefinition Definition() const;

  FieldDialogSetup setup_;
  std::function<void(bool)> listener_;
  Values snapshot_;
  bool edited_ = false;

  std::string label_;
  int type_ = kTypeNone;
  std::vector<std::string> pictures_;
  std::string picture_;
  IndexOptionState index_;
  std::vector<std::string> key_filters_;
  std::vector<std::string> defaults_;
  std::string default_;
  std::vector<std::string> disables_;
  std::string disable_;
  std::vector<std::string> selections_;
  std::vector<std::string> validations_;
  std::string help_;
  int colour_index_ = 0;
  ColourPair colours_;
  int edit_security_ = 0;
  int display_security_ = 0;
  std::vector<std::string> adjust_files_;
  std::string adjust_file_;
  std::vector<std::string> adjust_fields_;
  std::string adjust_field_;
  int on_append_ = 0;
  int on_delete_ = 0;
  std::int32_t last_stored_type_ = kFieldUndefined;
  StoredField stored_;
};

}  // namespace tq
