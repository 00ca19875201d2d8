#pragma once
// Field functions: the behaviour the developer attaches to fields and push
// buttons, generated as plain C++ functions into the field function file
// N.in, which the window initialisers include. Each function is named after
// the identifier of its item:
//   Def_ID   fills a new record's field (a default value)
//   Val_ID   checks an entered value (validations), or runs a button's action
//   Dis_ID   answers whether the field is disabled
//   Calc_ID  the text of a calculated text
// Formulas are C++ expressions; their field references are translated to
// file numbers on the way (TranslateFormula).
//
// This is also where a field's control object is built from its data file's
// definition, with its selection list and its help string.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "generator/control_emit.h"
#include "generator/pass_context.h"

namespace tq {

// The texts a field adds to the outputs while it is built, in the order of
// each file.
struct FieldOutputs {
  std::string functions;    // N.in: its Def_, Val_ and Dis_ functions
  std::string initialiser;  // the initialiser file: its selection list
  std::string help;         // N.stb: its help string
};

// Creates N.in with the standard header, the line that includes the
// run-time calculator and one include line per include file of the desktop.
// False when the file cannot be created (reported).
bool WriteFieldFunctionHead(const RunOptions& options, gen::OutputSet& outputs);

// What every file holding formulas includes before them: the run-time
// calculator (FIELD, String, AutoInc, max, min, pow10, the math functions)
// and the desktop's include files, each line followed by an empty one. The
// field function file and the frame file (menu formulas) share it, so a
// formula compiles the same in a menu item as in a button.
std::string FormulaIncludes(const RunOptions& options);

// The control of a field item: reads the field's block of its data file's
// definition and makes the control of its kind (kKwField or kKwCombobox) and
// type, writing the field's functions, its selection list and its help
// string into `out`. Nothing when the definition cannot be opened ("Auxilliary
// File Not Found: %s") or has no block for the field ("Cannot Find Field in
// Aux File: %s"). The file number of the field is not set here.
std::unique_ptr<GenField> BuildField(PassContext& ctx, const std::string& data_file,
                                     const std::string& field, int kind,
                                     const std::string& identifier, int item_index,
                                     FieldOutputs& out);

// The single functions, appended to `out`. `picture` sizes the buffer of a
// "Previous Record" default. A default other than the fixed words is a
// formula when it holds "Formula:", else a text given as a string literal.
void WriteDefaultFunction(PassContext& ctx, std::string& out, const std::string& identifier,
                          const std::string& default_text, const std::string& picture);
// Nothing for a field without validation entries.
void WriteValidationFunction(std::string& out, const std::string& identifier,
                             const std::vector<std::string>& entries);
// Nothing for an empty formula.
void WriteDisableFunction(PassContext& ctx, std::string& out, const std::string& identifier,
                          const std::string& formula);
void WriteCalcFunction(PassContext& ctx, std::string& out, const std::string& identifier,
                       const std::string& formula);
// The function of a push button with `action` and its parameter. A button
// that opens a window adds the window to `found` (the windows to generate
// next).
void WriteButtonFunction(PassContext& ctx, std::string& out, const std::string& identifier,
                         int action, const std::string& parameter, std::set<std::string>& found);
// The statements that open the window of a window definition file as an
// MDI child. Nothing when the file cannot be opened ("Window  %s  Not Found
// ... Final App Will Not Work Properly").
// The window is read from the run's definitions and numbered in `numbers`.
void WriteWindowOpener(gen::RunDefinitions& definitions, WindowNumbers& numbers, std::string& out,
                       const std::string& window_file);

// The selection list "lplpszList<index>" of a field, each selection in
// quotes: the text itself, or "CrossRef( n, FIELD)" for a cross-reference to
// the field of data file number n; answers the count of selections (0
// writes nothing).
int WriteSelectionList(PassContext& ctx, std::string& out, int item_index,
                       const std::vector<std::string>& selections);

}  // namespace tq
