// The field function file and the controls of fields built from their
// definitions.
#include "generator/field_functions.h"

#include "common/linefile.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/string_numbers.h"
#include "common/string_table.h"
#include "common/text_rules.h"
#include "datafile/aux_file.h"
#include "datafile/pictures.h"
#include "generator/pass_context.h"
#include "generator/code_text.h"
#include "generator/emitter.h"
#include "generator/database_pass.h"
#include "generator/file_header.h"
#include "generator/menu_pass.h"
#include "generator/output_file.h"
#include "generator/translate_formula.h"
#include "windowdesign/appearance_lines.h"
#include "windowdesign/keywords.h"
#include "windowdesign/window_file.h"

namespace tq {

namespace {

// Passed to ShowOpenError when a lookup reports NoFile; the lookup's own error code is used only
// for Unreadable.
constexpr int kDosFileNotFound = 2;
// Counts characters of the message as the definition gives it, before escaping, so the literal in
// the generated code can be longer.
constexpr std::size_t kMessageMax = 100;

// Splits a validation entry into its test and its message: "Not Empty  --  Enter a name" is the
// test "Not Empty" with the message "Enter a name". Both blanks on each side belong to the
// separator.
constexpr std::string_view kSeparator = "  --  ";
constexpr std::string_view kFormulaWord = "Formula:";
constexpr std::string_view kCrossRef = "CrossRef";

std::string Str(int n) { return std::string(StringText(n)); }

// Letter case counts here, unlike in StartsWithNoCase. A text shorter than the prefix simply
// compares unequal, because substr stops at the end of the text.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

using textrules::StartsWithNoCase;


// The message box of a failed validation; nothing for an empty message.
void MessageBoxLines(std::string& out, const std::string& message) {
  if (message.empty()) return;
  // Only the opening of the call is written here. The two string table texts appended next
  // complete the statement, so the three pieces must stay together and in this order.
  gen::Emitter(out).Print("\t\tMessageBox(HWindow, (LPSTR)\"$message$\",\n",
                          {gen::Emitter::Literal("message", message)});
  out += Str(kStrDataEntryError);
  out += Str(kStrMessageBoxFlags);
}

// A cross-reference "CrossRef(FILE,FIELD)": false when the selection is
// none.
bool ParseCrossRef(std::string_view selection, std::string& file, std::string& field) {
  // "CrossRef(CUST.DAT,NAME)" gives the file "CUST.DAT" and the field "NAME". The two results are
  // assigned only once every test has passed, so a false return leaves them as they were.
  if (!StartsWithNoCase(selection, kCrossRef)) return false;
  const std::size_t open = selection.find('(', kCrossRef.size());
  if (open == std::string_view::npos) return false;
  const std::string_view args = selection.substr(open + 1);
  const std::size_t comma = args.find(',');
  // A comma in first place means an empty file name, which is refused just as an empty field name
  // is further down.
  if (comma == std::string_view::npos || comma == 0) return false;
  const std::string_view rest = args.substr(comma + 1);
  // Without a closing parenthesis find gives npos, and substr then takes all that is left as the
  // field name. Blanks around the names are kept.
  const std::string_view name = rest.substr(0, rest.find(')'));
  if (name.empty()) return false;
  file = std::string(args.substr(0, comma));
  field = std::string(name);
  return true;
}

}  // namespace

// Puts only the title and the includes into the file and closes it. The writers further down
// append their functions to strings instead, so they do not depend on this file being open.
bool WriteFieldFunctionHead(const RunOptions& options, gen::OutputSet& outputs) {
  const std::string& name = options.names.in;
  gen::OutputFile out;
  if (!gen::CreateOutput(out, outputs, name)) return false;
  gen::WriteFileHeader(out, name, options.header_date);
  out.Write(Str(kStrFieldFileTitle));
  out.Write(FormulaIncludes(options));
  return out.Close();
}

std::string FormulaIncludes(const RunOptions& options) {
  std::string out;
  gen::Emitter e(out);
  e.Print("#include <CCalc.Cpp>\n\n");
  // The order of the run options is kept and a name listed twice is included twice. IncludeName is
  // used because an #include line knows no escapes.
  for (const std::string& include : options.includes)
    e.Print("#include \"$file$\"\n\n", {gen::Emitter::IncludeName("file", include)});
  return out;
}

// Writes Def_<id>, which fills lpBuffer with the field's default. The record count doubles as a
// signal: at -1 a formula or a fixed text leaves the buffer alone, and "Previous Record" stores
// the buffer's value instead of supplying one. The time and date variants ignore the argument. The
// special words must match exactly, letter case included; anything else becomes a fixed text.
void WriteDefaultFunction(PassContext& ctx, std::string& out, const std::string& identifier,
                          const std::string& default_text, const std::string& picture) {
  if (default_text.empty()) return;
  // A default marked "Formula:" in front is a C++ expression whose field
  // references are translated; any other text, one that holds the marker
  // further on too, is a fixed choice, a value picked from a list (a state
  // code such as NY) or a typed text, and is used as it stands.
  const bool formula = StartsWith(default_text, kFormulaWord);
  const std::string& text = default_text;
  const gen::Emitter::Hole id = gen::Emitter::Identifier("id", identifier);
  // FormulaExpression cuts the marker off and puts an empty string literal in place of an
  // expression that is blank, so a default of just "Formula:" still gives code that compiles:
  // String( "" ).
  if (formula) {
    // A formula goes into the code as its expression.
    gen::Emitter(out).Print(
        "void Def_$id$(LPSTR lpBuffer, const long clNumRecs )\n{\n\tif( clNumRecs != -1 )\n"
        "\t\tlstrcpy(lpBuffer, String( $value$ ) );\n",
        {id, gen::Emitter::Code("value", gen::FormulaExpression(ctx, default_text, "\"\"", true))});
  } else if (text == "Previous Record") {
    // The buffer is static so that the value outlives the call: a call with -1 stores it and a
    // later call with any other count hands it back. Until the first store it is empty, as statics
    // start zeroed. Its size comes from the picture, so the picture passed in must be the one the
    // field is edited with.
    gen::Emitter(out).Print("void Def_$id$(LPSTR lpBuffer, const long clNumRecords)\n{\n"
                            "\tstatic char lpszPrevious[$n$];\n\n",
                            {id, gen::Emitter::Number("n", PictureBufferSize(picture))});
    gen::Emitter(out).Print("\tif( clNumRecords == -1 )\n\t\tstrcpy( lpszPrevious, lpBuffer );\n"
                            "\telse\n\t\tstrcpy( lpBuffer, lpszPrevious );\n");
  } else if (text == "Auto-Increment") {
    // The next number is the record count plus one: with 41 records the default is "42".
    gen::Emitter(out).Print("void Def_$id$(LPSTR lpBuffer, const long clNumRecords)\n{\n", {id});
    gen::Emitter(out).Print("\twsprintf(lpBuffer, \"%ld\", clNumRecords + 1L);\n");
  } else if (text == "Current_Time") {
    gen::Emitter(out).Print("void Def_$id$(LPSTR lpBuffer, const long)\n{\n", {id});
    // The precision in %2.2d pads with zeros, so 9:05:07 becomes "090507", six digits without
    // separators.
    gen::Emitter(out).Print("\ttime_t tTime;\n\ttime(&tTime);\n"
                            "\ttm *tmTime = localtime(&tTime);\n"
                            "\twsprintf(lpBuffer, \"%2.2d%2.2d%2.2d\",\n"
                            "\t\ttmTime->tm_hour, tmTime->tm_min, tmTime->tm_sec);\n");
  } else if (text == "Current_Date") {
    gen::Emitter(out).Print("void Def_$id$(LPSTR lpBuffer, const long)\n{\n", {id});
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions: 7 March 2024 is held as
    // 124, 2 and 7 and comes out as "20240307".
    gen::Emitter(out).Print("\ttime_t tDate;\n\ttime(&tDate);\n"
                            "\ttm *tmDate = localtime(&tDate);\n"
                            "\twsprintf(lpBuffer, \"%4.4d%2.2d%2.2d\",\n"
                            "\t\ttmDate->tm_year+1900, tmDate->tm_mon + 1, tmDate->tm_mday);\n");
  } else if (!text.empty()) {
    // A plain text as a string literal, since the bare words would not
    // compile.
    gen::Emitter(out).Print(
        "void Def_$id$(LPSTR lpBuffer, const long clNumRecs )\n{\n\tif( clNumRecs != -1 )\n"
        "\t\tlstrcpy(lpBuffer, String( \"$value$\" ) );\n",
        {id, gen::Emitter::Literal("value", text)});
  } else {
    return;
  }
  // Each branch above leaves its function open; this one brace closes whichever was written.
  gen::Emitter(out).Print("}\n\n");
}

// Writes Val_<id>, which runs the tests in the order of the entries and returns FALSE at the first
// that fails. With at least one entry the function is written even if none of them generates a
// test; it then just returns TRUE. WriteButtonFunction uses the same Val_ prefix and parameter
// types, so one identifier must not go through both.
void WriteValidationFunction(std::string& out, const std::string& identifier,
                             const std::vector<std::string>& entries) {
  if (entries.empty()) return;
  gen::Emitter e(out);
  e.Print("BOOL Val_$id$(HWND HWindow, LPSTR EVAL)\n{\n"
          "\t// just to alleviate warning message\n"
          "\tEVAL = EVAL;\n"
          "\t// another warning message alleviator\n"
          "\tHWindow = HWindow;\n",
          {gen::Emitter::Identifier("id", identifier)});
  bool value_test_written = false;
  for (const std::string& entry : entries) {
    // An entry without the separator has an empty message: the generated test then shows no box
    // but still returns FALSE.
    const std::size_t sep = entry.find(kSeparator);
    const std::string message =
        sep == std::string::npos ? std::string()
                                 : entry.substr(sep + kSeparator.size(), kMessageMax);
    if (StartsWith(entry, "Value > 0")) {
      // A second test of the same kind declares its variables again; it
      // gets a block of its own so that the function still compiles.
      const bool nested = value_test_written;
      // The first test stands at function level, where it declares sTemp and dTemp. A later one
      // opens an inner block whose declarations hide those, and the matching brace follows its
      // return.
      if (nested) e.Print("\t{\n");
      // dTemp starts at 0: sscanf leaves it untouched when the value is no
      // number, which then fails the test instead of reading garbage.
      e.Print("\tchar sTemp[64];\n\tdouble dTemp = 0;\n\n"
              "\tEVAL[63] = 0;\n"
              "\tlstrcpy((LPSTR)sTemp, EVAL);\n");
      // This line has always ended in a tab and a bare line feed; it stays
      // so, and the generated file stays byte for byte what it was.
      out += "\tsscanf(EVAL, \"%lf\", &dTemp);\t\n";
      // Zero, negative numbers and text that is no number all fail here. The brace opened in this
      // piece is closed after the message box, so box and return run together.
      e.Print("\tif( dTemp <= 0.0 )\n\t{\n");
      MessageBoxLines(out, message);
      e.Print("\t\treturn FALSE;\n\t}\n");
      if (nested) e.Print("\t}\n");
      value_test_written = true;
    } else if (StartsWith(entry, "Not Empty")) {
      // Only a length of zero counts as empty; a value of blanks passes.
      e.Print("\tif( lstrlen(EVAL) == 0 )\n\t{\n");
      MessageBoxLines(out, message);
      e.Print("\t\treturn FALSE;\n\t}\n");
    }
    // "Selections Only" is checked by the combo box itself; a formula test
    // generates nothing.
  }
  e.Print("\treturn TRUE;\n}\n\n");
}

// Writes Dis_<id>, or nothing without a formula. A formula that is blank after its marker yields
// FALSE, so the assignment never lacks a value.
void WriteDisableFunction(PassContext& ctx, std::string& out, const std::string& identifier,
                          const std::string& formula) {
  if (formula.empty()) return;
  gen::Emitter(out).Print(
      "BOOL Dis_$id$()\n{\n\tBOOL bReturn = \n\t $value$;\n\treturn bReturn;\n}\n\n",
      {gen::Emitter::Identifier("id", identifier),
       gen::Emitter::Code("value", gen::FormulaExpression(ctx, formula, "FALSE", true))});
}

// Unlike the default and disable writers, this one has no early return: an empty formula still
// gives a function, returning String( "" ). The text is translated whole, with no "Formula:"
// marker cut off.
void WriteCalcFunction(PassContext& ctx, std::string& out, const std::string& identifier,
                       const std::string& formula) {
  gen::Emitter(out).Print(
      "LPCSTR Calc_$id$(HWND, LPSTR)\n{\n\treturn String( $value$ );\n}\n\n",
      {gen::Emitter::Identifier("id", identifier),
       gen::Emitter::Code("value", gen::FormulaExpression(ctx, formula, "\"\"", false))});
}

// Appends the statements that open a window, for use inside a function body the caller has begun.
// If the definition cannot be read, the messages are shown and nothing is appended, so the
// caller's function stays complete.
void WriteWindowOpener(gen::RunDefinitions& definitions, WindowNumbers& numbers, std::string& out,
                       const std::string& window_file) {
  // Any extension given is replaced, so the definition lookup and the window number both work from
  // the same path however the button names the window.
  const std::string path = PathWithoutExtension(window_file) + ".TQW";
  int code = 0;
  const WindowFile* file = definitions.Window(path, code);
  if (!file) {
    MessageWarning(kStrWindowNotFound, path.c_str());
    gen::ShowOpenError(code);
    return;
  }
  // The caption of line 1, the position and size of the header.
  const WindowFileRect& r = file->header.rect;
  const std::string init = WindowInitialiserName(numbers.Identifier(BareName(window_file)));
  const int number = numbers.Number(path);
  gen::Emitter e(out);
  // Three tabs set the depth of the whole block; tabs inside the pattern come on top of them. The
  // indentation belongs to this emitter alone and does not carry over to later ones on the same
  // string.
  e.Indent();
  e.Indent();
  e.Indent();
  // The two SetIgnore calls form a pair around the creation and the focus change; whatever is
  // added between them must not leave the function early.
  e.Print("SetIgnore( TRUE );\n"
          "CreateMDIChild(\"Database\", \"$caption$\", 0,\n"
          "\t$x$, $y$, $w$, $h$, _hWndMDIClient,\n"
          "\t _hInstance, (long)Init$init$, $number$);\n"
          "if( hwFirst )\n\tSetFocus( hwFirst );\n"
          "SetIgnore( FALSE );\n",
          {gen::Emitter::Literal("caption", file->header.caption), gen::Emitter::Number("x", r.x),
           gen::Emitter::Number("y", r.y), gen::Emitter::Number("w", r.width),
           gen::Emitter::Number("h", r.height), gen::Emitter::Identifier("init", init),
           gen::Emitter::Number("number", number)});
}

// A button's action takes the form of a validation function that always returns TRUE. An action
// without a case and outside the command ranges gives a function that does nothing else.
void WriteButtonFunction(PassContext& ctx, std::string& out, const std::string& identifier,
                         int action, const std::string& parameter, std::set<std::string>& found) {
  gen::Emitter(out).Print("BOOL Val_$id$(HWND hwnd, LPSTR )\n{\n    hwnd = hwnd;\n",
                          {gen::Emitter::Identifier("id", identifier)});
  switch (action) {
    case kKwReport:
    case kKwExe:
      gen::Emitter(out).Print("\t\tQ_WinExec(\"$program$\", SW_SHOWNORMAL);\n",
                              {gen::Emitter::Literal("program", parameter)});
      break;
    case kKwWindow:
      // The set gathers the windows that buttons lead to, each once however many buttons name it.
      // The name is recorded before the opener reads the definition, so it is kept even when that
      // fails.
      if (!parameter.empty()) found.insert(parameter);
      WriteWindowOpener(ctx.definitions, ctx.state.window_numbers, out, parameter);
      break;
    case kKwExit:
      gen::Emitter(out).Print("\t\tSendMessage( hwnd, WM_CLOSE, 0, 0);\n");
      break;
    case kKwDoFunction:
      // FormulaCode neither cuts a marker nor fills in for an empty text; an empty translation
      // leaves a lone semicolon, which is a valid statement.
      gen::Emitter(out).Print("$formula$;\n",
                              {gen::Emitter::Code("formula", gen::FormulaCode(ctx, parameter))});
      break;
    // The ranges below compare keyword numbers, so they depend on the order of the keywords: one
    // inserted between the end points is treated as a frame command too and needs an identifier
    // from FixedMenuIdentifier.
    default:
      // The commands of the frame window: the button sends the menu's
      // command for them. The message's last argument is an integer: 0,
      // not NULL, which compilers warn about there.
      if ((action >= kKwReindex && action <= kKwImportExport) ||
          (action >= kKwResetLocks && action <= kKwWrlessRecv))
        gen::Emitter(out).Print("\tPostMessage( _hWndFrame, WM_COMMAND, $id$, 0 );\n",
                                {gen::Emitter::Identifier("id", FixedMenuIdentifier(action))});
      break;
  }
  gen::Emitter(out).Print("\treturn TRUE;\n}\n\n");
}

// The index in the array's name keeps the lists of one initialiser apart, so it must differ for
// each item. A return of 0 means no array was declared, and code that names lplpszList<i> must be
// left out.
int WriteSelectionList(PassContext& ctx, std::string& out, int item_index,
                       const std::vector<std::string>& selections) {
  if (selections.empty()) return 0;
  gen::Emitter e(out);
  e.Print("\tLPSTR lplpszList$i$[] = {\n", {gen::Emitter::Number("i", item_index)});
  bool first = true;
  for (const std::string& s : selections) {
    if (!first) e.Print(",\n");
    first = false;
    // A cross-reference names the field of data file number n; any other
    // selection is the text itself.
    std::string file, field;
    if (ParseCrossRef(s, file, field)) {
      // Asking for the number may declare the file, so the order of these calls can decide the
      // numbering. The answer is written as it comes, including -1 for a file that could not be
      // declared.
      const int number = FileNumber(ctx, file);
      // The keyword may join the pattern because it holds no dollar sign. It is written in its
      // fixed spelling whatever the case in the definition: "crossref(CUST.DAT,NAME)" with file
      // number 3 becomes "CrossRef( 3, NAME)".
      e.Print("\t\t\"" + std::string(kCrossRef) + "( $n$, $field$)\"",
              {gen::Emitter::Number("n", number), gen::Emitter::Literal("field", field)});
    } else {
      e.Print("\t\t\"$text$\"", {gen::Emitter::Literal("text", s)});
    }
  }
  e.Print("\n\t};\n");
  return static_cast<int>(selections.size());
}

// Reads a field's definition, makes its control and appends to three texts: functions, help and
// initialiser. Every failure returns null before any of them is touched, so a caller can skip the
// field without cleaning up.
std::unique_ptr<GenField> BuildField(PassContext& ctx, const std::string& data_file,
                                     const std::string& field, int kind,
                                     const std::string& identifier, int item_index,
                                     FieldOutputs& out) {
  FieldDefinition def;
  int open_error = 0;
  const AuxFile::Lookup result = ctx.definitions.Field(data_file, field, def, open_error);
  switch (result) {
    case AuxFile::Lookup::Found:
      break;
    case AuxFile::Lookup::NoFile:
    case AuxFile::Lookup::Unreadable: {
      const bool missing = result == AuxFile::Lookup::NoFile;
      const int code = missing ? kDosFileNotFound : open_error;
      // The message names the auxiliary file, or the data file when no auxiliary name can be
      // formed.
      std::string aux = AuxFile::AuxiliaryName(data_file);
      if (aux.empty()) aux = data_file;
      MessageWarning(kStrAuxNotFound, aux.c_str());
      gen::ShowOpenError(code);
      return nullptr;
    }
    case AuxFile::Lookup::NoBlock:
      MessageWarning(kStrCannotFindField, field.c_str());
      return nullptr;
  }

  // The control of the field's kind and type.
  std::unique_ptr<GenField> control;
  // The window's choice of a combo box goes before the field's type: even a LOGICAL field becomes
  // a combo here.
  if (kind == kKwCombobox) {
    control = std::make_unique<GenComboField>();
    control->type_code = kGenCombo;
  } else {
    if (def.baseType == "LOGICAL")
      control = std::make_unique<GenCheckField>();
    else
      control = std::make_unique<GenEditField>();
    control->type_code = GenFieldTypeOf(def.baseType);
  }
  control->field_name = field;
  control->label = def.label;
  // Only the part before the first blank is the picture; without a blank, npos makes substr keep
  // it all. It must be set before WriteDefaultFunction, which sizes its buffer by it.
  control->picture = def.picture.substr(0, def.picture.find(' '));
  control->default_text = def.defaultValue;
  control->disable_formula = def.disableWhen;
  // Tests the same condition as WriteValidationFunction, so the flag is set exactly when a Val_
  // function is written.
  control->has_validation = !def.validations.empty();

  WriteDefaultFunction(ctx, out.functions, identifier, def.defaultValue, control->picture);
  WriteValidationFunction(out.functions, identifier, def.validations);
  WriteDisableFunction(ctx, out.functions, identifier, def.disableWhen);

  // The file and field this one adjusts, with their operators.
  if (!def.adjustFile.empty() && !def.adjustField.empty()) {
    control->has_adjust = true;
    control->adjust_file = def.adjustFile;
    control->adjust_field = def.adjustField;
    control->adjust_on_add = def.onAppend;
    control->adjust_on_delete = def.onDelete;
    // This call comes before the selection list's cross-references, so an adjusted file not yet
    // declared gets the lower number. Swapping the two steps could change the numbers in the
    // generated program.
    control->adjust_file_number = FileNumber(ctx, def.adjustFile);
  }

  // Each field gets a help line, even with an empty text. The line is resource script, not C++,
  // hence RcString.
  gen::Emitter(out.help).Print("\t$id$,\t\t\"$help$\"\n",
                               {gen::Emitter::Identifier("id", identifier),
                                gen::Emitter::RcString("help", def.helpText)});
  control->selection_count = WriteSelectionList(ctx, out.initialiser, item_index, def.selections);
  return control;
}

}  // namespace tq
