// The control classes of generated windows and the code each one writes.
#include "generator/control_emit.h"

#include <algorithm>
#include <cstring>

#include "common/string_numbers.h"
#include "common/string_table.h"
#include "common/text_rules.h"
#include "datafile/pictures.h"
#include "generator/code_text.h"
#include "windowdesign/keywords.h"

namespace tq {

namespace {

// Numbered pieces of generated code.

constexpr char kSecurityLevel[] = "_iSecurityLevel";

std::string Str(int n) { return std::string(StringText(n)); }

using textrules::EqualsNoCase;

// The first n characters of both, compared without regard to case; a
// shorter keyword only matches when it has those n characters.
bool PrefixNoCase(std::string_view keyword, std::string_view word, std::size_t n) {
  if (keyword.size() < n || word.size() < n) return false;
  return EqualsNoCase(keyword.substr(0, n), word.substr(0, n));
}

// Brings the colour into the signed 32-bit range, so that its decimal form fits the long literal
// of the generated code: 0xFFFFFFFF is written as -1L, 0x0000FF as 255L.
long Signed(std::uint32_t colour) { return static_cast<long>(static_cast<std::int32_t>(colour)); }

// Digits count as name characters anywhere, so a plain number or 0x50000000 passes as a name.
// Brackets, quotes and operators do not.
bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Names or numbers, joined by "|", blanks around them allowed.
bool IsPlainStyleLine(std::string_view line) {
  // Names and bars must alternate. "WS_CHILD | WS_BORDER" passes; "A B", "| A" and "A || B" are
  // refused on the way.
  bool want_name = true;   // a name must come next
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t') {
      ++i;
    } else if (c == '|') {
      if (want_name) return false;
      want_name = true;
      ++i;
    } else if (IsNameChar(c)) {
      if (!want_name) return false;
      while (i < line.size() && IsNameChar(line[i])) ++i;
      want_name = false;
    } else {
      // A plain line is copied into the generated source as code without escaping, so one foreign
      // character is enough to refuse the whole line.
      return false;
    }
  }
  // Still waiting for a name means that the line was empty or ended in a bar, and neither is a
  // complete expression.
  return !want_name;
}

}  // namespace

// NUMERIC needs all seven letters, the others just four: "Logic" is logical, "NUMBER" is not
// numeric. Whatever matches nothing, the empty text included, is taken as character.
int GenFieldTypeOf(std::string_view base) {
  if (PrefixNoCase(base, "NUMERIC", 7)) return kGenNumeric;
  if (PrefixNoCase(base, "LOGICAL", 4)) return kGenLogical;
  if (PrefixNoCase(base, "DATE", 4)) return kGenDate;
  if (PrefixNoCase(base, "TIME", 4)) return kGenTime;
  if (PrefixNoCase(base, "MEMO", 4)) return kGenMemo;
  return kGenCharacter;
}

// Logical fields have no word here and get the empty text, like unknown codes.
std::string_view EditFieldTypeWord(int type_code) {
  switch (type_code) {
    case kGenCharacter: return "CHARACTER";
    case kGenMemo: return "MEMO";
    case kGenDate: return "DATE";
    case kGenTime: return "TIME";
    case kGenNumeric: return "NUMERIC";
    default: return "";
  }
}

// Only the first character decides, so "+=" counts as "+". An empty operator is turned into '\0'
// first, because front() must not be called on it, and ends at the "none" word.
std::string AdjustOperatorName(std::string_view op) {
  switch (op.empty() ? '\0' : op.front()) {
    case '+': return Str(kStrAdjAdd);
    case '-': return Str(kStrAdjSub);
    case '*': return Str(kStrAdjMul);
    case '/': return Str(kStrAdjDiv);
    default: return Str(kStrAdjNone);
  }
}

// One more than the expanded length, for the terminating zero: a picture that expands to 10
// characters needs 11. The floor of 1 keeps the size in the generated `new char[ ]` valid.
int PictureBufferSize(std::string_view picture) { return std::max(ExpandedLength(picture) + 1, 1); }

// A positive LOGFONT height is already the cell height. A negative one is the character height
// without leading, so 15 percent is added, rounded to the nearest pixel: -13 gives (1495 + 50) /
// 100 = 15. Zero, the default font, is taken as 16.
int LineHeight(const LogFont& font) {
  if (font.height > 0) return font.height;
  if (font.height < 0) return (-font.height * 115 + 50) / 100;
  return 16;
}

// The order matters: a plain line goes out exactly as written, a blank one becomes "0" because
// CreateWindow needs an expression there, and only the rest is parsed by the control's family and
// written anew.
std::string StyleExpressionText(StyleFamily family, std::string_view line) {
  if (IsPlainStyleLine(line)) return std::string(line);
  if (line.find_first_not_of(" \t") == std::string_view::npos) return "0";
  return FormatStyleLine(family, ParseStyleLine(family, line));
}

// ---- GenControl ----

using Hole = gen::Emitter::Hole;
using E = gen::Emitter;

GenControl::~GenControl() = default;

// The tab belongs to the name, so lines that begin with $v$ come out indented. Clearing declared_
// goes with the fresh name, which has no "->" yet.
void GenControl::SetName(int item_index) {
  item_index_ = item_index;
  SetVariable("\tfieldinfo" + std::to_string(item_index));
  declared_ = false;
}

void GenControl::SetVariable(std::string name) { name_ = gen::RawCode(std::move(name)); }

// From here on $v$ stands for "fieldinfo3->" instead of "fieldinfo3", so one hole serves both the
// declaration and the member lines. The flag keeps a second call from adding another arrow.
void GenControl::MarkDeclared() {
  if (!declared_) name_.text_ += "->";
  declared_ = true;
}

// Adds the control's variable as hole "v" to each pattern and ends the line itself. A pattern that
// has its own "\n" at the end therefore leaves a blank line after it.
void GenControl::Emit(std::string& out, std::string_view pattern,
                      std::initializer_list<Hole> holes) const {
  const Hole variable = E::Code("v", name_);
  gen::Emitter(out).Print(pattern, std::span<const Hole>(holes.begin(), holes.size()),
                          std::span<const Hole>(&variable, 1));
  out.append(gen::kLineEnd);
}

void GenControl::Declare(std::string& out) {
  Emit(out, "\tFIELDINFO *$v$;");
  Emit(out, "");
  Emit(out, "$v$ = new FIELDINFO;");
  // The lines above need the bare variable name and the picture lines below need the arrow, so the
  // call belongs exactly between them.
  MarkDeclared();
  if (!picture.empty()) PictureLines(out);
}

// The buffer size is worked out now and written as a number, while the expansion happens in the
// generated program. PictureBufferSize must therefore agree with what expandpic writes there.
void GenControl::PictureLines(std::string& out) const {
  Emit(out, "$v$sPicture = new char[ $size$ ];", {E::Number("size", PictureBufferSize(picture))});
  Emit(out, "\t\texpandpic( $v$sPicture, \"$picture$\");", {E::Literal("picture", picture)});
}

void GenControl::Hooks(std::string&) {}

void GenControl::Id(std::string& out) {
  Emit(out, "$v$Id = $id$;", {E::Identifier("id", id_text)});
}

void GenControl::Colors(std::string& out) {
  Emit(out, "$v$lColorFore = $c$L;", {E::Number("c", Signed(fore_color))});
  Emit(out, "$v$lColorBack = $c$L;", {E::Number("c", Signed(back_color))});
}

// Only the edit level is stored with the control; the display level takes effect in WindowBlock
// alone.
void GenControl::Security(std::string& out) {
  Emit(out, "$v$lSecurity = $level$L;", {E::Number("level", edit_level)});
}

void GenControl::File(std::string& out, int file_number) {
  Emit(out, "$v$iFile = $n$;", {E::Number("n", file_number)});
}

// Controls without a data field carry their item text in lpszField; GenField puts the field name
// there instead.
void GenControl::Field(std::string& out) {
  if (item_text.empty())
    Emit(out, "$v$lpszField = NULL;\n");
  else
    Emit(out, "$v$lpszField = Q_Strdup( \"$text$\" );", {E::Literal("text", item_text)});
}

// hFont is whatever font the generated code created last, so this line is right only after
// FontBlock has run for the same control.
void GenControl::PaintInfo(std::string& out) { Emit(out, "$v$lPaintInfo = hFont;"); }

// TRUE goes only to the control whose font block created the handle. Later controls with the same
// font share it and get FALSE, so each handle has one owner.
void GenControl::OwnsFont(std::string& out, bool owns) {
  Emit(out, "$v$bOwnsFont = $owns$;", {E::Identifier("owns", owns ? "TRUE" : "FALSE")});
}

std::string GenControl::TextArgument() const { return std::string(); }
std::string GenControl::IdArgument() const { return "0"; }
// Hands the control's info structure to its window as the creation parameter. The name is built
// without the tab of SetName, and both must use the same number.
std::string GenControl::LastArgument() const {
  return "(LPSTR)fieldinfo" + std::to_string(item_index_);
}
std::string GenControl::StyleExpression() const {
  return StyleExpressionText(Family(), style_line);
}

// Opens a bracket that the string table's text has to close. It depends on owns_no_default, so
// NoDefault must have been called before the style is asked for.
std::string GenControl::DisabledWrap(const std::string& style) const {
  if (!owns_no_default) return style;
  return "( " + style + Str(kStrDisabled);
}

// Writes the CreateWindow call and what follows from its handle. The generated braces give every
// control a scope of its own, so that each block can declare an `hwnd`.
void GenControl::WindowBlock(std::string& out, bool& first_assigned) {
  // The style expression, the identifier and the last argument are code the
  // control has made (from its style line, identifier and number); the
  // class and the text are strings.
  const gen::RawCode style(StyleExpression()), id(IdArgument()), last(LastArgument());
  gen::Emitter e(out);
  e.Print("\t{\n\tHWND hwnd = CreateWindow(\"$class$\", \"$text$\", $style$, $x$, $y$, $w$, $h$,\n"
          "\t\tParent, $id$, _hInstance, $last$);\n",
          {E::Literal("class", WindowClass()), E::Literal("text", TextArgument()),
           E::Code("style", style), E::Number("x", x), E::Number("y", y),
           E::Number("w", width - 10), E::Number("h", CreatedHeight() - 10), E::Code("id", id),
           E::Code("last", last)});
  // hwFirst is set once per run, by the first candidate that NoDefault has not marked; a marked
  // control is created with the disabled style and is passed over.
  if (FirstCandidate() && !owns_no_default && !first_assigned) {
    e.Print("\thwFirst = hwnd;\n");
    first_assigned = true;
  }
  if (caller_id && WritesCallerId()) {
    e.Print("\twiInfo->hCallerIdWnd = hwnd;\n\twiInfo->iCallerFile = $file$;\n"
            "\twiInfo->lpszCallerFieldName = Q_Strdup( \"$field$\" );\n",
            {E::Number("file", CallerFile()), E::Literal("field", CallerField())});
  }
  // The levels are compared when the generated program runs. With display level 2 and edit level
  // 5, a user of level 3 sees the control but cannot use it, and one of level 1 does not see it.
  // The last brace closes the block opened above.
  e.Print("\tif( $level$ < $display$ )\n\t\tShowWindow( hwnd, SW_HIDE );\n"
          "\tif( $level$ < $edit$ )\n\t\tEnableWindow( hwnd, FALSE );\n\t}\n",
          {E::Identifier("level", kSecurityLevel), E::Number("display", display_level),
           E::Number("edit", edit_level)});
}

// ---- Buttons and static controls ----

bool GenButton::HasFunction() const {
  // OK, Cancel and Add Record buttons get no Val_ function; every other action is hooked to one,
  // which the generated field functions must then define under the same name.
  return action != kKwDoOk && action != kKwDoCancel && action != kKwAddRecord;
}

void GenButton::Hooks(std::string& out) {
  if (HasFunction()) Emit(out, "$v$lpfnValid = Val_$id$;", {E::Identifier("id", id_text)});
}

std::string GenButton::WindowClass() const { return Str(kStrClassButton); }
std::string GenButton::TextArgument() const { return item_text; }
// The identifier stands in the call as code, so characters that C++ does not allow in a name are
// replaced: "OK-1" becomes OK_1.
std::string GenButton::IdArgument() const { return gen::IdentifierText(id_text); }

// Unlike the button's hook this one has no condition, so a Calc_ function is needed for every such
// control.
void GenCalc::Hooks(std::string& out) {
  Emit(out, "$v$lpfnCalc = Calc_$id$;", {E::Identifier("id", id_text)});
}
std::string GenCalc::WindowClass() const { return Str(kStrClassCalc); }

std::string GenStatic::WindowClass() const { return Str(kStrClassStatic); }
std::string GenTime::WindowClass() const { return Str(kStrClassTime); }
std::string GenDate::WindowClass() const { return Str(kStrClassDate); }

std::string GenBitmap::WindowClass() const { return Str(kStrClassBitmap); }
// The identifier travels as the window text, which leaves the numeric identifier free to be -1.
std::string GenBitmap::TextArgument() const { return id_text; }
std::string GenBitmap::IdArgument() const { return "-1"; }
// With NULL the window refers to no info variable, which fits the image path of EmitControl, where
// none is declared.
std::string GenBitmap::LastArgument() const { return "NULL"; }
std::string GenIcon::WindowClass() const { return Str(kStrClassIcon); }

// ---- Fields, record style ----

void GenField::Hooks(std::string& out) {
  // A hook line is written only where the definition gives cause for it, and each names a function
  // that must exist in the generated code. GenEditField::Hooks tests the same conditions, so a
  // change here belongs there too.
  const Hole id = E::Identifier("id", id_text);
  if (!default_text.empty()) Emit(out, "$v$lpfnDefault = Def_$id$;", {id});
  if (has_validation) Emit(out, "$v$lpfnValid = Val_$id$;", {id});
  if (!disable_formula.empty()) Emit(out, "$v$lpfnDisable = Dis_$id$;", {id});
}

void GenField::Field(std::string& out) {
  Emit(out, "$v$lpszField = Q_Strdup( \"$field$\" );", {E::Literal("field", field_name)});
}

// Does two things: writes the statements that build the ADJUSTINFO into `out` and returns the
// expression that refers to it. Callers must take the result before they write the line that uses
// it. The item number in the variable name keeps several blocks in one function apart.
std::string GenField::AdjustBlock(std::string& out) const {
  if (!has_adjust) return Str(kStrNull);
  gen::Emitter e(out);
  e.Print("\tADJUSTINFO *adjustinfo$i$;\n\tadjustinfo$i$ = new ADJUSTINFO;\n"
          "\tadjustinfo$i$->iFile = $file$;\n\tadjustinfo$i$->field = Q_Strdup(\"$field$\");\n"
          "\tadjustinfo$i$->onAdd = $add$;\n\tadjustinfo$i$->onDelete = $delete$;\n",
          {E::Number("i", item_index_), E::Number("file", adjust_file_number),
           E::Literal("field", adjust_field),
           E::Identifier("add", AdjustOperatorName(adjust_on_add)),
           E::Identifier("delete", AdjustOperatorName(adjust_on_delete))});
  return "adjustinfo" + std::to_string(item_index_);
}

void GenField::Adjust(std::string& out) {
  const std::string argument = AdjustBlock(out);
  Emit(out, "$v$lpaiAdjust = $a$;", {E::Identifier("a", argument)});
}

// Overrides at run time a default that Hooks may have set, so it has to be written after Hooks.
// The flag it sets also changes the style and the choice of hwFirst in WindowBlock.
void GenField::NoDefault(std::string& out) {
  owns_no_default = true;
  Emit(out, "$v$lpfnDefault = NULL;");
}

// ---- Edit fields, object style ----

void GenEditField::SetName(int item_index) {
  // The variable is "field3" here, not "fieldinfo3", because it holds an edit field object;
  // LastArgument is overridden to match.
  item_index_ = item_index;
  SetVariable("\tfield" + std::to_string(item_index));
  declared_ = false;
}

// Declaration and creation are one statement, so the arrow can follow at once. The picture is
// handed over unexpanded, and no buffer size is written as in PictureLines.
void GenEditField::Declare(std::string& out) {
  Emit(out, "\tLPEditField $v$ = MakeEditField( $type$ );\n",
       {E::Identifier("type", EditFieldTypeWord(type_code))});
  MarkDeclared();
  if (!picture.empty())
    Emit(out, "$v$pField->ExpandAndSetPicture( \"$picture$\" );", {E::Literal("picture", picture)});
}

void GenEditField::Hooks(std::string& out) {
  const Hole id = E::Identifier("id", id_text);
  if (!default_text.empty()) Emit(out, "$v$SetDefaultFnc( Def_$id$ );", {id});
  if (has_validation) Emit(out, "$v$SetValidFnc( Val_$id$ );", {id});
  if (!disable_formula.empty()) Emit(out, "$v$SetDisableFnc( Dis_$id$ );", {id});
}

void GenEditField::Id(std::string& out) {
  Emit(out, "$v$SetID( $id$ );", {E::Identifier("id", id_text)});
}

void GenEditField::Colors(std::string& out) {
  Emit(out, "$v$SetColors( $fore$L, $back$L );",
       {E::Number("fore", Signed(fore_color)), E::Number("back", Signed(back_color))});
}

void GenEditField::Security(std::string& out) {
  Emit(out, "$v$SetSecurity( $level$L );", {E::Number("level", edit_level)});
}

void GenEditField::File(std::string& out, int number) {
  Emit(out, "$v$SetFile( $n$ );", {E::Number("n", number)});
}

void GenEditField::Field(std::string& out) {
  Emit(out, "$v$pField->SetField( \"$field$\" );", {E::Literal("field", field_name)});
}

void GenEditField::PaintInfo(std::string& out) { Emit(out, "$v$SetPaintInfo( hFont );"); }

void GenEditField::OwnsFont(std::string& out, bool owns) {
  Emit(out, "$v$SetOwnsFont( $owns$ );", {E::Identifier("owns", owns ? "TRUE" : "FALSE")});
}

void GenEditField::Adjust(std::string& out) {
  const std::string argument = AdjustBlock(out);
  Emit(out, "$v$SetAdjust( $a$ );", {E::Identifier("a", argument)});
}

// The override has to set the flag itself, since it replaces the base method and only the
// generated line differs.
void GenEditField::NoDefault(std::string& out) {
  owns_no_default = true;
  Emit(out, "$v$SetDefaultFnc( NULL );");
}

std::string GenEditField::WindowClass() const { return Str(kStrClassEdit); }
std::string GenEditField::LastArgument() const { return "(LPSTR)field" + std::to_string(item_index_); }

std::string GenEditField::StyleExpression() const {
  // Each condition wraps the expression built so far, so the parts nest and may all apply
  // together.
  std::string s = DisabledWrap(StyleExpressionText(Family(), style_line));
  // A "B" in either case, anywhere in the picture, makes the field a password field.
  if (picture.find_first_of("Bb") != std::string::npos) s = "( " + s + Str(kStrPassword);
  // A memo too low for two lines is made single-line. The 10 matches what WindowBlock takes off
  // the stored height: with a 16-pixel line the limit is 42, so 41 is single-line and 42 is not.
  if (type_code == kGenMemo && height < 2 * LineHeight(font) + 10) s = "( " + s + Str(kStrSingleLine);
  return s;
}

// ---- Check boxes and combo boxes ----

std::string GenCheckField::WindowClass() const { return Str(kStrClassCheckBox); }
std::string GenCheckField::TextArgument() const { return label; }
// The button style is joined before the wrapping, so it stays inside the brackets. An empty style
// line still gives a valid "0 | BS_AUTOCHECKBOX".
std::string GenCheckField::StyleExpression() const {
  return DisabledWrap(StyleExpressionText(Family(), style_line) + " | BS_AUTOCHECKBOX");
}

void GenComboField::Declare(std::string& out) {
  const std::string info_word = Str(kStrComboInfo);
  const Hole info = E::Identifier("info", info_word);
  Emit(out, "\t$info$ *$v$;", {info});
  Emit(out, "");
  Emit(out, "\t$v$ = new $info$;", {info});
  MarkDeclared();
  // Without selections neither the copy call nor the count is written.
  if (selection_count > 0) {
    // The string table's words of the call, then its arguments.
    Emit(out, "$v$" + Str(kStrCopyStrings) + "$i$, $n$);",
         {E::Number("i", item_index_), E::Number("n", selection_count)});
    Emit(out, "$v$iStrings = $n$;\n", {E::Number("n", selection_count)});
  }
  // Called without the test for an empty picture that GenControl::Declare makes, so a combo box
  // gets its sPicture buffer in any case.
  PictureLines(out);
}

std::string GenComboField::WindowClass() const { return Str(kStrClassComboBox); }
std::string GenComboField::StyleExpression() const {
  return DisabledWrap(Str(kStrDropDownList) + " | CBS_AUTOHSCROLL | WS_VSCROLL | " +
                      StyleExpressionText(Family(), style_line));
}

namespace {

// The font block when the font differs from the one emitted last; answers
// whether it was written.
bool FontBlock(const LogFont& font, int index, ControlRun& run, std::string& code) {
  // Compares all bytes of the structure, so any difference at all leads to a new font.
  if (std::memcmp(&font, &run.current_font, sizeof font) == 0) return false;
  gen::Emitter e(code);
  e.Print("\tLOGFONT lfFont$i$ = { $height$, $width$,  $esc$, $orient$, $weight$, $italic$, "
          "$underline$, $strike$,\n\t\t\t\t$charset$, $out$, $clip$, $quality$, $pitch$, \"$face$\" };\n"
          "\thFont = CreateFontIndirect(&lfFont$i$);\n",
          {E::Number("i", index), E::Number("height", font.height), E::Number("width", font.width),
           E::Number("esc", font.escapement), E::Number("orient", font.orientation),
           E::Number("weight", font.weight), E::Number("italic", font.italic),
           E::Number("underline", font.underline), E::Number("strike", font.strike_out),
           E::Number("charset", font.char_set), E::Number("out", font.out_precision),
           E::Number("clip", font.clip_precision), E::Number("quality", font.quality),
           E::Number("pitch", font.pitch_and_family), E::Literal("face", font.FaceName())});
  // Remembered across controls: the next one with the same font writes no block and reuses hFont.
  run.current_font = font;
  return true;
}

}  // namespace

// Writes one control in an order the generated code depends on: the font first, then the variable,
// its members, and the window last. The control must have its number from SetName, and one
// ControlRun must serve all controls of a window, as it carries the current font, hwFirst and the
// parent file from one to the next.
void EmitControl(GenControl& control, const ControlPlace& place, ControlRun& run,
                 std::string& out) {
  // An image gets its window and nothing else. Leaving before FontBlock also keeps the run's
  // current font as it was.
  if (place.image) {
    control.WindowBlock(out, run.first_assigned);
    return;
  }
  // Null for buttons, statics and other controls without a data field; the field-only steps below
  // test it.
  auto* field = dynamic_cast<GenField*>(&control);
  const bool owns = FontBlock(place.font, place.item_index, run, out);
  control.Declare(out);
  control.Hooks(out);
  control.Security(out);
  control.Colors(out);
  control.Id(out);
  // The parent file belongs to the window, so it is written once, with the first field that comes
  // along.
  if (field && !run.parent_written) {
    gen::Emitter(out).Print("\twiInfo->iParentFile = $n$;\n",
                            {gen::Emitter::Number("n", place.parent_number)});
    run.parent_written = true;
  }
  control.File(out, field ? field->file_number : 0);
  control.Field(out);
  if (field) field->Adjust(out);
  control.PaintInfo(out);
  control.OwnsFont(out, owns);
  // Must follow Hooks, whose default it cancels, and precede WindowBlock, which reads the flag it
  // sets.
  if (field && place.link_field) field->NoDefault(out);
  // Comes last because CreateWindow receives the info variable, whose members have to be filled by
  // then.
  control.WindowBlock(out, run.first_assigned);
}

}  // namespace tq
