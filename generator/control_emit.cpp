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

long Signed(std::uint32_t colour) { return static_cast<long>(static_cast<std::int32_t>(colour)); }

bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Names or numbers, joined by "|", blanks around them allowed.
bool IsPlainStyleLine(std::string_view line) {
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
      return false;
    }
  }
  return !want_name;
}

}  // namespace

int GenFieldTypeOf(std::string_view base) {
  if (PrefixNoCase(base, "NUMERIC", 7)) return kGenNumeric;
  if (PrefixNoCase(base, "LOGICAL", 4)) return kGenLogical;
  if (PrefixNoCase(base, "DATE", 4)) return kGenDate;
  if (PrefixNoCase(base, "TIME", 4)) return kGenTime;
  if (PrefixNoCase(base, "MEMO", 4)) return kGenMemo;
  return kGenCharacter;
}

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

std::string AdjustOperatorName(std::string_view op) {
  switch (op.empty() ? '\0' : op.front()) {
    case '+': return Str(kStrAdjAdd);
    case '-': return Str(kStrAdjSub);
    case '*': return Str(kStrAdjMul);
    case '/': return Str(kStrAdjDiv);
    default: return Str(kStrAdjNone);
  }
}

int PictureBufferSize(std::string_view picture) { return std::max(ExpandedLength(picture) + 1, 1); }

int LineHeight(const LogFont& font) {
  if (font.height > 0) return font.height;
  if (font.height < 0) return (-font.height * 115 + 50) / 100;
  return 16;
}

std::string StyleExpressionText(StyleFamily family, std::string_view line) {
  if (IsPlainStyleLine(line)) return std::string(line);
  if (line.find_first_not_of(" \t") == std::string_view::npos) return "0";
  return FormatStyleLine(family, ParseStyleLine(family, line));
}

// ---- GenControl ----

GenControl::~GenControl() = default;

void GenControl::SetName(int item_index) {
  item_index_ = item_index;
  name_ = gen::Printf("\tfieldinfo%i", item_index);
  declared_ = false;
}

void GenControl::MarkDeclared() {
  if (!declared_) name_ += "->";
  declared_ = true;
}

void GenControl::Line(std::string& out, const std::string& text) const {
  out += text;
  out += "\r\n";
}

void GenControl::Declare(std::string& out) {
  Line(out, gen::Printf("\tFIELDINFO *%s;", name_.c_str()));
  Line(out, "");
  Line(out, gen::Printf("%s = new FIELDINFO;", name_.c_str()));
  MarkDeclared();
  if (!picture.empty()) PictureLines(out);
}

void GenControl::PictureLines(std::string& out) const {
  Line(out, gen::Printf("%ssPicture = new char[ %i ];", name_.c_str(), PictureBufferSize(picture)));
  Line(out, gen::Printf("\t\texpandpic( %ssPicture, \"%s\");", name_.c_str(),
                        gen::CppLiteralText(picture).c_str()));
}

void GenControl::Hooks(std::string&) {}

void GenControl::Id(std::string& out) {
  Line(out, gen::Printf("%sId = %s;", name_.c_str(), id_text.c_str()));
}

void GenControl::Colors(std::string& out) {
  Line(out, gen::Printf("%slColorFore = %ldL;", name_.c_str(), Signed(fore_color)));
  Line(out, gen::Printf("%slColorBack = %ldL;", name_.c_str(), Signed(back_color)));
}

void GenControl::Security(std::string& out) {
  Line(out, gen::Printf("%slSecurity = %ldL;", name_.c_str(), static_cast<long>(edit_level)));
}

void GenControl::File(std::string& out, int file_number) {
  Line(out, gen::Printf("%siFile = %i;", name_.c_str(), file_number));
}

void GenControl::Field(std::string& out) {
  if (item_text.empty())
    Line(out, gen::Printf("%slpszField = NULL;\r\n", name_.c_str()));
  else
    Line(out, gen::Printf("%slpszField = Q_Strdup( \"%s\" );", name_.c_str(),
                          gen::CppLiteralText(item_text).c_str()));
}

void GenControl::PaintInfo(std::string& out) {
  Line(out, gen::Printf("%slPaintInfo = hFont;", name_.c_str()));
}

void GenControl::OwnsFont(std::string& out, bool owns) {
  Line(out, gen::Printf("%sbOwnsFont = %s;", name_.c_str(), owns ? "TRUE" : "FALSE"));
}

std::string GenControl::TextArgument() const { return std::string(); }
std::string GenControl::IdArgument() const { return "0"; }
std::string GenControl::LastArgument() const {
  return gen::Printf("(LPSTR)fieldinfo%i", item_index_);
}
std::string GenControl::StyleExpression() const {
  return StyleExpressionText(Family(), style_line);
}

std::string GenControl::DisabledWrap(const std::string& style) const {
  if (!owns_no_default) return style;
  return "( " + style + Str(kStrDisabled);
}

void GenControl::WindowBlock(std::string& out, bool& first_assigned) {
  out += gen::Printf("\t{\r\n\tHWND hwnd = CreateWindow(\"%s\", \"%s\", %s, ",
                     WindowClass().c_str(), TextArgument().c_str(), StyleExpression().c_str());
  Line(out, gen::Printf("%i, %i, %i, %i,", x, y, width - 10, CreatedHeight() - 10));
  Line(out, gen::Printf("\t\tParent, %s, _hInstance, %s);", IdArgument().c_str(),
                        LastArgument().c_str()));
  if (FirstCandidate() && !owns_no_default && !first_assigned) {
    Line(out, "\thwFirst = hwnd;");
    first_assigned = true;
  }
  if (caller_id && WritesCallerId()) {
    Line(out, "\twiInfo->hCallerIdWnd = hwnd;");
    Line(out, gen::Printf("\twiInfo->iCallerFile = %i;", CallerFile()));
    Line(out, gen::Printf("\twiInfo->lpszCallerFieldName = Q_Strdup( \"%s\" );",
                          gen::CppLiteralText(CallerField()).c_str()));
  }
  Line(out, gen::Printf("\tif( %s < %i )", kSecurityLevel, display_level));
  Line(out, "\t\tShowWindow( hwnd, SW_HIDE );");
  Line(out, gen::Printf("\tif( %s < %i )", kSecurityLevel, edit_level));
  Line(out, "\t\tEnableWindow( hwnd, FALSE );");
  Line(out, "\t}");
}

// ---- Buttons and static controls ----

bool GenButton::HasFunction() const {
  return action != kKwDoOk && action != kKwDoCancel && action != kKwAddRecord;
}

void GenButton::Hooks(std::string& out) {
  if (HasFunction()) Line(out, gen::Printf("%slpfnValid = Val_%s;", name_.c_str(), id_text.c_str()));
}

std::string GenButton::WindowClass() const { return Str(kStrClassButton); }
std::string GenButton::TextArgument() const { return gen::CppLiteralText(item_text); }
std::string GenButton::IdArgument() const { return id_text; }

void GenCalc::Hooks(std::string& out) {
  Line(out, gen::Printf("%slpfnCalc = Calc_%s;", name_.c_str(), id_text.c_str()));
}
std::string GenCalc::WindowClass() const { return Str(kStrClassCalc); }

std::string GenStatic::WindowClass() const { return Str(kStrClassStatic); }
std::string GenTime::WindowClass() const { return Str(kStrClassTime); }
std::string GenDate::WindowClass() const { return Str(kStrClassDate); }

std::string GenBitmap::WindowClass() const { return Str(kStrClassBitmap); }
std::string GenBitmap::TextArgument() const { return gen::CppLiteralText(id_text); }
std::string GenBitmap::IdArgument() const { return "-1"; }
std::string GenBitmap::LastArgument() const { return "NULL"; }
std::string GenIcon::WindowClass() const { return Str(kStrClassIcon); }

// ---- Fields, record style ----

void GenField::Hooks(std::string& out) {
  const char* n = name_.c_str();
  const char* id = id_text.c_str();
  if (!default_text.empty()) Line(out, gen::Printf("%slpfnDefault = Def_%s;", n, id));
  if (has_validation) Line(out, gen::Printf("%slpfnValid = Val_%s;", n, id));
  if (!disable_formula.empty()) Line(out, gen::Printf("%slpfnDisable = Dis_%s;", n, id));
}

void GenField::Field(std::string& out) {
  Line(out, gen::Printf("%slpszField = Q_Strdup( \"%s\" );", name_.c_str(),
                        gen::CppLiteralText(field_name).c_str()));
}

std::string GenField::AdjustBlock(std::string& out) const {
  if (!has_adjust) return Str(kStrNull);
  const int i = item_index_;
  Line(out, gen::Printf("\tADJUSTINFO *adjustinfo%i;", i));
  Line(out, gen::Printf("\tadjustinfo%i = new ADJUSTINFO;", i));
  Line(out, gen::Printf("\tadjustinfo%i->iFile = %i;", i, adjust_file_number));
  Line(out, gen::Printf("\tadjustinfo%i->field = Q_Strdup(\"%s\");", i,
                        gen::CppLiteralText(adjust_field).c_str()));
  Line(out, gen::Printf("\tadjustinfo%i->onAdd = %s;", i, AdjustOperatorName(adjust_on_add).c_str()));
  Line(out, gen::Printf("\tadjustinfo%i->onDelete = %s;", i,
                        AdjustOperatorName(adjust_on_delete).c_str()));
  return gen::Printf("adjustinfo%i", i);
}

void GenField::Adjust(std::string& out) {
  const std::string argument = AdjustBlock(out);
  Line(out, gen::Printf("%slpaiAdjust = %s;", name_.c_str(), argument.c_str()));
}

void GenField::NoDefault(std::string& out) {
  owns_no_default = true;
  Line(out, gen::Printf("%slpfnDefault = NULL;", name_.c_str()));
}

// ---- Edit fields, object style ----

void GenEditField::SetName(int item_index) {
  item_index_ = item_index;
  name_ = gen::Printf("\tfield%i", item_index);
  declared_ = false;
}

void GenEditField::Declare(std::string& out) {
  Line(out, gen::Printf("\tLPEditField %s = MakeEditField( %s );\r\n", name_.c_str(),
                        std::string(EditFieldTypeWord(type_code)).c_str()));
  MarkDeclared();
  if (!picture.empty())
    Line(out, gen::Printf("%spField->ExpandAndSetPicture( \"%s\" );", name_.c_str(),
                          gen::CppLiteralText(picture).c_str()));
}

void GenEditField::Hooks(std::string& out) {
  const char* n = name_.c_str();
  const char* id = id_text.c_str();
  if (!default_text.empty()) Line(out, gen::Printf("%sSetDefaultFnc( Def_%s );", n, id));
  if (has_validation) Line(out, gen::Printf("%sSetValidFnc( Val_%s );", n, id));
  if (!disable_formula.empty()) Line(out, gen::Printf("%sSetDisableFnc( Dis_%s );", n, id));
}

void GenEditField::Id(std::string& out) {
  Line(out, gen::Printf("%sSetID( %s );", name_.c_str(), id_text.c_str()));
}

void GenEditField::Colors(std::string& out) {
  Line(out, gen::Printf("%sSetColors( %ldL, %ldL );", name_.c_str(), Signed(fore_color),
                        Signed(back_color)));
}

void GenEditField::Security(std::string& out) {
  Line(out, gen::Printf("%sSetSecurity( %ldL );", name_.c_str(), static_cast<long>(edit_level)));
}

void GenEditField::File(std::string& out, int number) {
  Line(out, gen::Printf("%sSetFile( %i );", name_.c_str(), number));
}

void GenEditField::Field(std::string& out) {
  Line(out, gen::Printf("%spField->SetField( \"%s\" );", name_.c_str(),
                        gen::CppLiteralText(field_name).c_str()));
}

void GenEditField::PaintInfo(std::string& out) {
  Line(out, gen::Printf("%sSetPaintInfo( hFont );", name_.c_str()));
}

void GenEditField::OwnsFont(std::string& out, bool owns) {
  Line(out, gen::Printf("%sSetOwnsFont( %s );", name_.c_str(), owns ? "TRUE" : "FALSE"));
}

void GenEditField::Adjust(std::string& out) {
  const std::string argument = AdjustBlock(out);
  Line(out, gen::Printf("%sSetAdjust( %s );", name_.c_str(), argument.c_str()));
}

void GenEditField::NoDefault(std::string& out) {
  owns_no_default = true;
  Line(out, gen::Printf("%sSetDefaultFnc( NULL );", name_.c_str()));
}

std::string GenEditField::WindowClass() const { return Str(kStrClassEdit); }
std::string GenEditField::LastArgument() const { return gen::Printf("(LPSTR)field%i", item_index_); }

std::string GenEditField::StyleExpression() const {
  std::string s = DisabledWrap(StyleExpressionText(Family(), style_line));
  if (picture.find_first_of("Bb") != std::string::npos) s = "( " + s + Str(kStrPassword);
  if (type_code == kGenMemo && height < 2 * LineHeight(font) + 10) s = "( " + s + Str(kStrSingleLine);
  return s;
}

// ---- Check boxes and combo boxes ----

std::string GenCheckField::WindowClass() const { return Str(kStrClassCheckBox); }
std::string GenCheckField::TextArgument() const { return gen::CppLiteralText(label); }
std::string GenCheckField::StyleExpression() const {
  return DisabledWrap(StyleExpressionText(Family(), style_line) + " | BS_AUTOCHECKBOX");
}

void GenComboField::Declare(std::string& out) {
  const std::string info = Str(kStrComboInfo);
  Line(out, gen::Printf("\t%s *%s;", info.c_str(), name_.c_str()));
  Line(out, "");
  Line(out, gen::Printf("\t%s = new %s;", name_.c_str(), info.c_str()));
  MarkDeclared();
  if (selection_count > 0) {
    Line(out, gen::Printf("%s%s%i, %i);", name_.c_str(), Str(kStrCopyStrings).c_str(), item_index_,
                          selection_count));
    Line(out, gen::Printf("%siStrings = %i;\r\n", name_.c_str(), selection_count));
  }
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
  if (std::memcmp(&font, &run.current_font, sizeof font) == 0) return false;
  code += gen::Printf("\tLOGFONT lfFont%i = { %i, %i,  %i, %i, ", index, font.height, font.width,
                      font.escapement, font.orientation);
  code += gen::Printf("%i, %i, %i, %i,\r\n", font.weight, font.italic, font.underline,
                      font.strike_out);
  code += gen::Printf("\t\t\t\t%i, %i, %i, ", font.char_set, font.out_precision,
                      font.clip_precision);
  code += gen::Printf("%i, %i, \"%s\" };\r\n", font.quality, font.pitch_and_family,
                      gen::CppLiteralText(font.FaceName()).c_str());
  code += gen::Printf("\thFont = CreateFontIndirect(&lfFont%i);\r\n", index);
  run.current_font = font;
  return true;
}

}  // namespace

void EmitControl(GenControl& control, const ControlPlace& place, ControlRun& run,
                 std::string& out) {
  if (place.image) {
    control.WindowBlock(out, run.first_assigned);
    return;
  }
  auto* field = dynamic_cast<GenField*>(&control);
  const bool owns = FontBlock(place.font, place.item_index, run, out);
  control.Declare(out);
  control.Hooks(out);
  control.Security(out);
  control.Colors(out);
  control.Id(out);
  if (field && !run.parent_written) {
    out += gen::Printf("\twiInfo->iParentFile = %i;\r\n", place.parent_number);
    run.parent_written = true;
  }
  control.File(out, field ? field->file_number : 0);
  control.Field(out);
  if (field) field->Adjust(out);
  control.PaintInfo(out);
  control.OwnsFont(out, owns);
  if (field && place.link_field) field->NoDefault(out);
  control.WindowBlock(out, run.first_assigned);
}

}  // namespace tq
