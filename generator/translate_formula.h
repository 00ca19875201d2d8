#pragma once
// Formulas in generated code. A formula is a C++ expression that the
// generated program compiles as it stands, except for its field references:
// FIELD(CUST.TQB,NAME) names the file, which the program knows only by its
// number, so the reference becomes FIELD(3,"NAME") when CUST.TQB is file 3.
#include <string>
#include <string_view>

namespace tq {

struct PassContext;

// The formula with every field reference translated. The file number comes
// from FileNumber, which may declare the file. A reference whose arguments
// are not a file and a field shows "Invalid Field Expression: %s" with the
// whole formula and is left as it is; when no ")" follows, the same message
// is shown and the rest of the formula is dropped.
std::string TranslateFormula(PassContext& ctx, std::string_view formula);

}  // namespace tq
