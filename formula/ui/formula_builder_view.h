#pragma once
// The Win32 view of the Formula Builder (dialog 1700). The dialog's rules
// live in formula/formula_builder.h; this view copies the model's state into
// the controls and forwards their notifications.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "formula/formula_builder.h"

namespace tq::ui {

// Runs dialog 1700 over a FormulaBuilderModel with a SystemFormulaHost.
// `formula` may carry the "Formula:" prefix; `data_file` names the file whose
// fields are offered first and `field` the field to select (either may be
// empty). Answers the OK result ("Formula:" and the text, or the empty text
// for an empty box), or nullopt on Cancel.
std::optional<std::string> RunFormulaBuilder(HWND owner, const std::string& formula,
                                             const std::string& data_file,
                                             const std::string& field);

// The same with the data file's field names given (they fill the Fields box
// at once and whenever that file is chosen again).
std::optional<std::string> RunFormulaBuilder(HWND owner, const std::string& formula,
                                             const std::string& data_file,
                                             const std::string& field,
                                             const std::vector<std::string>& field_names);

// The same over a model the caller made (another host, given field names).
std::optional<std::string> RunFormulaBuilder(HWND owner, tq::FormulaBuilderModel& model);

}  // namespace tq::ui
