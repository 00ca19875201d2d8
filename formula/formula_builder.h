#pragma once
// The Formula Builder (dialog 1700, "Formula Builder"): the formula box and
// the lists from which operators, functions, field references and EVAL are
// inserted into it. This is the dialog's whole behaviour; the Win32 view
// copies the state into its controls and forwards the notifications.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/string_numbers.h"
#include "common/ui.h"

namespace tq {

// Control ids of dialog 1700.
inline constexpr int kFormulaBuilderDialogId = 1700;
inline constexpr int kFormulaBoxId = 1000;
inline constexpr int kFormulaFileBoxId = 504;
inline constexpr int kFormulaFieldsBoxId = 1005;
inline constexpr int kFormulaEnteredValueId = 1006;
inline constexpr int kFormulaFunctionsId = 999;
inline constexpr int kFormulaOperatorsId = 1002;
inline constexpr int kFormulaHelpId = 998;   // disabled
inline constexpr char kFormulaBuilderCaption[] = "Formula Builder";

// The File box's last entry, which opens the file dialog.
inline constexpr char kFormulaBrowseEntry[] = "Browse...";
inline constexpr char kFormulaOpenFileTitle[] = "Open Adjust File";

// What the builder needs of the world around it.
class FormulaBuilderHost {
 public:
  virtual ~FormulaBuilderHost() = default;
  // Data files of the current directory whose names end in `extension`.
  virtual std::vector<std::string> DataFiles(const std::string& extension) = 0;
  // The extension a data file name without one is given.
  virtual std::string DefaultExtension() = 0;
  // 0 when the name is of a registered data file type, else the number of
  // the message (taking the name) that says why not.
  virtual int CheckDataFileType(const std::string& name) = 0;
  // The open-file dialog's filter of the registered data file types.
  virtual std::string DataFileFilter() = 0;
  virtual bool FileExists(const std::string& name) = 0;
  // The field names of a data file's definition; false when it cannot be read.
  virtual bool FieldNames(const std::string& data_file, std::vector<std::string>& names) = 0;
};

// The host of the running program: the current directory, the settings and
// the data files' definitions.
class SystemFormulaHost : public FormulaBuilderHost {
 public:
  std::vector<std::string> DataFiles(const std::string& extension) override;
  std::string DefaultExtension() override;
  int CheckDataFileType(const std::string& name) override;
  std::string DataFileFilter() override;
  bool FileExists(const std::string& name) override;
  bool FieldNames(const std::string& data_file, std::vector<std::string>& names) override;
};

class FormulaBuilderModel {
 public:
  // `formula` may carry the "Formula:" prefix; `data_file` names the file
  // whose fields are offered first and `field` the field to select (either
  // may be empty); `field_names`, when given, are that file's fields.
  FormulaBuilderModel(FormulaBuilderHost& host, const std::string& formula,
                      const std::string& data_file, const std::string& field,
                      std::optional<std::vector<std::string>> field_names = std::nullopt);

  // The formula box.
  const std::string& Text() const { return text_; }
  std::size_t SelectionStart() const { return sel_start_; }
  std::size_t SelectionEnd() const { return sel_end_; }
  bool FormulaFocused() const { return formula_focused_; }
  // The user edits the box; the selection is clamped to the text.
  void SetText(const std::string& text);
  void SetSelection(std::size_t start, std::size_t end);

  std::span<const std::string_view> Operators() const;
  std::span<const std::string_view> Functions() const;
  // The File box: data files, then "Browse...".
  const std::vector<std::string>& Files() const { return files_; }
  int FileSelection() const { return file_selection_; }
  const std::vector<std::string>& Fields() const { return fields_; }
  int FieldSelection() const { return field_selection_; }
  bool FieldsDroppedDown() const { return fields_dropped_; }
  void FieldsClosedUp() { fields_dropped_ = false; }

  // Insertions go to the end of the selection, which stays; the box gets the
  // focus and the caret stands after the text (between the parentheses of a
  // function).
  void ChooseOperator(int index);
  void ChooseFunction(int index);
  void EnteredValue();
  void ChooseField(int index);
  // The selection of the File box changes ("Browse..." opens the file dialog).
  void ChooseFile(int index, Owner owner = 0);

  // OK: "Formula:" and the box's text, or the empty text for an empty box.
  std::string OkResult() const;

 private:
  void Insert(std::string_view text, std::size_t caret);
  void RefillFields(Owner owner);
  int FindFile(std::string_view name) const;
  int AddFile(const std::string& name);

  FormulaBuilderHost& host_;
  std::string data_file_;
  std::optional<std::vector<std::string>> given_fields_;
  std::string text_;
  std::size_t sel_start_ = 0, sel_end_ = 0;
  bool formula_focused_ = false;
  std::vector<std::string> files_;
  int file_selection_ = -1;
  std::vector<std::string> fields_;
  int field_selection_ = -1;
  bool fields_dropped_ = false;
};

}  // namespace tq
