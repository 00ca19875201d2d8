/*
 * Holds the state behind the formula dialog: the text with its selection, and the file and field
 * lists with their selected indexes. The constructor fills the lists; later a file choice replaces
 * the fields, while operators, functions, fields and the entered value go through one insertion
 * routine. A caller passes in the edited text, then its selection, before asking for an insertion,
 * and reads both back afterwards. The model puts its questions about files to a host, whose system
 * version answers from the directory, the settings, the driver registry and the definitions.
 */
#include "formula/formula_builder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "common/directory_list.h"
#include "common/filenames.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/string_table.h"
#include "common/text_rules.h"
#include "dataaccess/registry.h"
#include "datafile/aux_file.h"
#include "formula/formula.h"
#include "platform/fs.h"

namespace tq {
namespace {

using textrules::EqualsNoCase;

// The open-file dialog flag that keeps the current (project) directory.
constexpr unsigned kKeepDirectory = 0x00000008;

// The extension of a name: from the last dot of its file-name part.
std::string ExtensionOf(const std::string& name) {
  // The directory is dropped first, so that in "data.old\orders" its dot does not count and the
  // result is empty. The dot belongs to the result: "A.B.DBF" gives ".DBF".
  const std::string bare = NameWithExtension(name);
  const std::size_t dot = bare.rfind('.');
  return dot == std::string::npos ? std::string() : bare.substr(dot);
}

}  // namespace

// ---- SystemFormulaHost ----

std::vector<std::string> SystemFormulaHost::DataFiles(const std::string& extension) {
  return ListDirectory(extension);
}

std::string SystemFormulaHost::DefaultExtension() { return settings::DefaultDLLExt(); }

int SystemFormulaHost::CheckDataFileType(const std::string& name) {
  // A fault in the name itself is reported first and ends the check before the registry is loaded.
  if (const int fault = CheckFileName(name)) return fault;
  const std::string extension = ExtensionOf(name);
  if (extension.empty()) return 0;   // it will get the default extension
  return LoadDriverRegistry().LookUp(name) ? 0 : kStrNoDllEntry;
}

std::string SystemFormulaHost::DataFileFilter() {
  return std::string(StringText(kStrDataFileFilter));
}

bool SystemFormulaHost::FileExists(const std::string& name) { return platform::FileExists(name); }

bool SystemFormulaHost::FieldNames(const std::string& data_file, std::vector<std::string>& names) {
  AuxDocument doc;
  if (AuxFile::LoadDocument(data_file, doc) != AuxFile::Lookup::Found) return false;
  // Cleared only after a successful load, so a failed one leaves the caller's list as it was.
  // Blocks without a name are skipped, so a position in the list need not be the block's number.
  names.clear();
  for (const AuxBlock& block : doc.Blocks())
    if (!block.Name().empty()) names.emplace_back(block.Name());
  return true;
}

// ---- FormulaBuilderModel ----

FormulaBuilderModel::FormulaBuilderModel(FormulaBuilderHost& host, const std::string& formula,
                                         const std::string& data_file, const std::string& field,
                                         std::optional<std::vector<std::string>> field_names)
    : host_(host), data_file_(data_file), given_fields_(std::move(field_names)) {
  text_ = StripFormulaPrefix(formula);

  std::string extension = ExtensionOf(data_file);
  if (extension.empty()) extension = host_.DefaultExtension();
  files_ = host_.DataFiles(extension);
  // Must be added before FindFile and AddFile run: both take the last entry to be this one and not
  // a file.
  files_.push_back(kFormulaBrowseEntry);
  if (!data_file.empty()) {
    file_selection_ = FindFile(data_file);
    // A data file that is not among the listed ones is offered all the same,
    // so that its fields can be referred to.
    if (file_selection_ < 0) file_selection_ = AddFile(data_file);
  }

  if (given_fields_) {
    fields_ = *given_fields_;
    // The first match wins; without a match the selection stays -1 and the list is still offered.
    for (std::size_t i = 0; i < fields_.size(); ++i)
      if (!field.empty() && EqualsNoCase(fields_[i], field)) {
        field_selection_ = static_cast<int>(i);
        break;
      }
  }
}

void FormulaBuilderModel::SetText(const std::string& text) {
  text_ = text;
  // Clamps the old selection to the new text: an end of 5 becomes 3 when the text is now "A+1".
  SetSelection(sel_start_, sel_end_);
}

void FormulaBuilderModel::SetSelection(std::size_t start, std::size_t end) {
  sel_start_ = std::min(start, text_.size());
  sel_end_ = std::min(end, text_.size());
}

std::span<const std::string_view> FormulaBuilderModel::Operators() const {
  return FormulaOperators();
}
std::span<const std::string_view> FormulaBuilderModel::Functions() const {
  return FormulaFunctions();
}

// Replaces nothing: with "A+B" and a selection from 0 to 1, inserting "*" gives "A*+B" and a caret
// at 2. The larger end is taken because SetSelection does not order the two. `caret` counts from
// the start of the inserted text.
void FormulaBuilderModel::Insert(std::string_view text, std::size_t caret) {
  const std::size_t at = std::min(std::max(sel_start_, sel_end_), text_.size());
  text_.insert(at, text);
  sel_start_ = sel_end_ = at + caret;
  formula_focused_ = true;
}

void FormulaBuilderModel::ChooseOperator(int index) {
  const auto ops = FormulaOperators();
  if (index < 0 || static_cast<std::size_t>(index) >= ops.size()) return;
  const std::string_view op = ops[static_cast<std::size_t>(index)];
  Insert(op, op.size());
}

void FormulaBuilderModel::ChooseFunction(int index) {
  const auto functions = FormulaFunctions();
  if (index < 0 || static_cast<std::size_t>(index) >= functions.size()) return;
  const std::string call = std::string(functions[static_cast<std::size_t>(index)]) + "()";
  // One short of the end: "sin()" has 5 characters, so the caret goes 4 past the insertion point,
  // between the parentheses.
  Insert(call, call.size() - 1);
}

void FormulaBuilderModel::EnteredValue() { Insert(kEnteredValue, kEnteredValue.size()); }

void FormulaBuilderModel::ChooseField(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= fields_.size()) return;
  field_selection_ = index;
  // Without a selected file the one given to the constructor is used. If that is empty too, the
  // field stays selected but nothing is inserted.
  const std::string file =
      file_selection_ >= 0 ? files_[static_cast<std::size_t>(file_selection_)] : data_file_;
  if (file.empty()) return;
  const std::string reference = FieldReference(file, fields_[static_cast<std::size_t>(index)]);
  Insert(reference, reference.size());
}

int FormulaBuilderModel::FindFile(std::string_view name) const {
  // Leaves out the "Browse..." entry. Adding to `i`, not subtracting from the unsigned size, keeps
  // an empty list from wrapping around.
  for (std::size_t i = 0; i + 1 < files_.size(); ++i)
    if (EqualsNoCase(files_[i], name)) return static_cast<int>(i);
  return -1;
}

// Adds a file before "Browse...", which stays last.
int FormulaBuilderModel::AddFile(const std::string& name) {
  files_.insert(files_.end() - 1, name);
  // The new file stands just before the last entry: three entries become four, and its index is 2.
  return static_cast<int>(files_.size()) - 2;
}

void FormulaBuilderModel::ChooseFile(int index, Owner owner) {
  if (index < 0 || static_cast<std::size_t>(index) >= files_.size()) return;
  if (static_cast<std::size_t>(index) + 1 == files_.size()) {
    FileDialogRequest request;
    request.owner = owner;
    request.filter = host_.DataFileFilter();
    request.title = kFormulaOpenFileTitle;
    request.flags = kKeepDirectory;
    std::string chosen;
    // This return and the two below come before any change of state, so a cancelled or refused
    // choice keeps the file, the fields and both selections.
    if (!UI().FileDialog(request, chosen)) return;
    if (const int fault = host_.CheckDataFileType(chosen)) {
      MessageWarning(fault, chosen.c_str(), owner);
      return;
    }
    if (!host_.FileExists(chosen)) {
      MessageWarning(kStrInvalidDataFile, chosen.c_str(), owner);
      return;
    }
    // A file already listed is selected again, whatever its letter case, and not added twice.
    const int found = FindFile(chosen);
    file_selection_ = found >= 0 ? found : AddFile(chosen);
  } else {
    file_selection_ = index;
  }
  // Reads the new file_selection_, so it has to follow both branches above.
  RefillFields(owner);
  fields_dropped_ = true;
}

void FormulaBuilderModel::RefillFields(Owner owner) {
  const std::string& file = files_[static_cast<std::size_t>(file_selection_)];
  // The old index belongs to the previous field list and would point at an unrelated name in the
  // new one.
  field_selection_ = -1;
  // Names given by the caller take precedence for their own file; its definition is then not read.
  if (given_fields_ && EqualsNoCase(file, data_file_)) {
    fields_ = *given_fields_;
    return;
  }
  std::vector<std::string> names;
  if (host_.FieldNames(file, names)) {
    fields_ = std::move(names);
    return;
  }
  fields_.clear();
  MessageWarning(kStrNoDllEntry, file.c_str(), owner);
}

std::string FormulaBuilderModel::OkResult() const { return WithFormulaPrefix(text_); }

}  // namespace tq
