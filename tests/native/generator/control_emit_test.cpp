// The control classes: the code each method writes in both styles, the
// style expressions, the first control and the caller-id lines.
#include "generator/control_emit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "windowdesign/keywords.h"

namespace tq {
namespace {

// Letter case is ignored, so "numeric" equals "NUMERIC". A word that matches nothing, the empty
// one included, falls back to kGenCharacter. A shortened word is accepted for "Logi" but not for
// "NUMERI" or "DAT", so a change in how much of a keyword is compared shows up here.
TEST(GenFieldType, FollowsTheBaseKeyword) {
  const struct {
    const char* keyword;
    int code;
  } cases[] = {
      {"NUMERIC", kGenNumeric}, {"numeric", kGenNumeric}, {"NUMERI", kGenCharacter},
      {"LOGICAL", kGenLogical}, {"Logi", kGenLogical},    {"bool", kGenCharacter},
      {"DATE", kGenDate},       {"time", kGenTime},       {"MEMO", kGenMemo},
      {"CHAR", kGenCharacter},  {"", kGenCharacter},      {"DAT", kGenCharacter},
  };
  for (const auto& c : cases) EXPECT_EQ(GenFieldTypeOf(c.keyword), c.code) << c.keyword;
  // The way back from code to word: a logical field has no word of its own, and the result is then
  // empty, not the character type.
  EXPECT_EQ(EditFieldTypeWord(kGenNumeric), "NUMERIC");
  EXPECT_EQ(EditFieldTypeWord(kGenLogical), "");
}

// Whatever follows the sign is ignored, so "-x" subtracts. A leading blank is not skipped: " +"
// starts with a character that is no operator and gives adjNone, as do "%" and the empty text.
TEST(AdjustOperator, OnlyTheFirstCharacterCounts) {
  const struct {
    const char* op;
    const char* name;
  } cases[] = {{"+", "adjAdd"}, {"-x", "adjSub"}, {"*", "adjMul"}, {"/", "adjDiv"},
               {"", "adjNone"}, {"%", "adjNone"}, {" +", "adjNone"}};
  for (const auto& c : cases) EXPECT_EQ(AdjustOperatorName(c.op), c.name) << c.op;
}

// The extra byte is the terminator: "5B" expands to 5 characters and needs 6, "(###)###-####" has
// 13 and needs 14. One count that cannot expand empties the whole picture, so "12X300#" gives 1
// and not 13.
TEST(PictureBuffer, IsTheExpandedLengthPlusOneAndNeverEmpty) {
  const struct {
    const char* picture;
    int size;
  } cases[] = {
      {"5B", 6},
      {"(###)###-####", 14},
      {"", 1},
      {"300X", 1},    // a count above 255 does not expand
      {"0X", 1},
      {"12X300#", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(PictureBufferSize(c.picture), c.size) << c.picture;

  // Neither array a picture sizes is ever declared without a byte.
  GenStatic s;
  // "300X" expands to nothing, yet the generated allocation must still hold the terminator.
  s.picture = "300X";
  s.SetName(1);
  std::string out;
  s.Declare(out);
  EXPECT_NE(out.find("\tfieldinfo1->sPicture = new char[ 1 ];\r\n"), std::string::npos) << out;
}

// A push button, record style, in the order every control is written.
TEST(GenButtonCode, IsARecordFilledByAssignments) {
  // The expected text below is compared as a whole, so it pins the order of the parts as well as
  // their wording.
  GenButton b;
  // A report action is not one of the standard button actions, so the button has a function of its
  // own and the lpfnValid line is written.
  b.action = kKwReport;
  b.id_text = "ID_W_BUTTON4";
  // The text goes into two literals, lpszField and the window title. The quote and the final
  // backslash must be escaped in both, or the generated string would end in the wrong place.
  b.item_text = "Say \"hi\"\\";
  b.style_line = "WS_CHILD | WS_VISIBLE | 0";
  // The position is passed on unchanged, while 10 is taken from each dimension: 90 by 34 becomes
  // 80 by 24.
  b.x = 5, b.y = 6, b.width = 90, b.height = 34;
  // Two different levels show which check uses which: the display level 3 guards ShowWindow, the
  // edit level 2 guards EnableWindow and is also stored in lSecurity.
  b.edit_level = 2, b.display_level = 3;
  b.fore_color = 0xFF000000;   // prints as a signed 32-bit number
  b.SetName(4);
  std::string out;
  // The font a new run starts with differs from DefaultFont(), so the LOGFONT block is written and
  // bOwnsFont becomes TRUE. The edit field test further down leaves place.font untouched, matches
  // the run and gets no font block.
  ControlRun run;
  ControlPlace place;
  place.item_index = 4;
  place.font = DefaultFont();   // not the font of the control before: the button owns it
  EmitControl(b, place, run, out);
  // The order matters to the generated code: hFont must exist before lPaintInfo takes it, and the
  // record must be filled before CreateWindow passes it on, since a window can read its creation
  // parameter while it is being created. The braces around the window let each control declare its
  // own hwnd in one function.
  EXPECT_EQ(out,
            "\tLOGFONT lfFont4 = { 13, 0,  0, 0, 0, 0, 0, 0,\r\n"
            "\t\t\t\t0, 0, 0, 0, 0, \"System\" };\r\n"
            "\thFont = CreateFontIndirect(&lfFont4);\r\n"
            "\tFIELDINFO *\tfieldinfo4;\r\n\r\n\tfieldinfo4 = new FIELDINFO;\r\n"
            "\tfieldinfo4->lpfnValid = Val_ID_W_BUTTON4;\r\n"
            "\tfieldinfo4->lSecurity = 2L;\r\n"
            "\tfieldinfo4->lColorFore = -16777216L;\r\n"
            "\tfieldinfo4->lColorBack = 16777215L;\r\n"
            "\tfieldinfo4->Id = ID_W_BUTTON4;\r\n"
            "\tfieldinfo4->iFile = 0;\r\n"
            "\tfieldinfo4->lpszField = Q_Strdup( \"Say \\\"hi\\\"\\\\\" );\r\n"
            "\tfieldinfo4->lPaintInfo = hFont;\r\n"
            "\tfieldinfo4->bOwnsFont = TRUE;\r\n"
            "\t{\r\n\tHWND hwnd = CreateWindow(\"TarquilBUTTON\", \"Say \\\"hi\\\"\\\\\", "
            "WS_CHILD | WS_VISIBLE | 0, 5, 6, 80, 24,\r\n"
            "\t\tParent, ID_W_BUTTON4, _hInstance, (LPSTR)fieldinfo4);\r\n"
            "\tif( _iSecurityLevel < 3 )\r\n\t\tShowWindow( hwnd, SW_HIDE );\r\n"
            "\tif( _iSecurityLevel < 2 )\r\n\t\tEnableWindow( hwnd, FALSE );\r\n\t}\r\n");
  EXPECT_FALSE(run.first_assigned) << "a button never becomes the first control";
}

// HasFunction and Hooks have to agree. A hook line naming a Val_ function that is not written
// elsewhere would leave the generated program with an undefined name.
TEST(GenButtonCode, StandardButtonsHaveNoFunction) {
  for (int action : {kKwDoOk, kKwDoCancel, kKwAddRecord, kKwExit, kKwUndo}) {
    GenButton b;
    b.action = action;
    b.id_text = "X";
    b.SetName(1);
    std::string out;
    b.Hooks(out);
    // Exit and undo are the counterexamples: they look just as fixed as OK and cancel, but still
    // get a function and a hook.
    const bool standard = action == kKwDoOk || action == kKwDoCancel || action == kKwAddRecord;
    EXPECT_EQ(b.HasFunction(), !standard) << action;
    EXPECT_EQ(out.empty(), standard) << action;
  }
}

TEST(StaticCode, AnEmptyTextIsANullFieldAndAPictureIsExpanded) {
  // Its text is left empty, so lpszField becomes NULL instead of a copy of "". The picture "10X"
  // takes 10 characters and the terminator, hence new char[ 11 ].
  GenDate d;
  d.picture = "10X";
  d.SetName(2);
  std::string out;
  d.Declare(out);
  d.Field(out);
  EXPECT_EQ(out,
            "\tFIELDINFO *\tfieldinfo2;\r\n\r\n\tfieldinfo2 = new FIELDINFO;\r\n"
            "\tfieldinfo2->sPicture = new char[ 11 ];\r\n"
            "\t\texpandpic( \tfieldinfo2->sPicture, \"10X\");\r\n"
            "\tfieldinfo2->lpszField = NULL;\r\n\r\n");

  GenIcon icon;
  // An icon passes this name as the window text. Its child id is -1 and its creation parameter
  // NULL, because it has no record to hand over.
  icon.id_text = "BELL_ICON";
  icon.style_line = "WS_CHILD | 0";
  // 42 less 10 leaves the 32 by 32 expected in the window call.
  icon.width = icon.height = 42;
  icon.SetName(3);
  out.clear();
  bool first = false;
  icon.WindowBlock(out, first);
  // The comparison stops at the first security check. Those lines are covered by the button and
  // edit field tests.
  EXPECT_EQ(out.substr(0, out.find("\tif(")),
            "\t{\r\n\tHWND hwnd = CreateWindow(\"TarquilICON\", \"BELL_ICON\", WS_CHILD | 0, "
            "0, 0, 32, 32,\r\n\t\tParent, -1, _hInstance, NULL);\r\n");
}

// An edit field with every hook, an adjustment and the caller-id mark: the
// object style.
TEST(GenEditFieldCode, IsAnObjectFilledBySetters) {
  GenEditField f;
  f.type_code = kGenDate;
  // The picture is handed over unexpanded, unlike in the record style, where the generated code
  // allocates a buffer and calls expandpic itself.
  f.picture = "8#";
  f.field_name = "ODATE";
  // This text and the disable formula do not appear in the output. Being non-empty, they cause the
  // Def_ and Dis_ hooks to be set, whose names are built from the id text.
  f.default_text = "Current_Date";
  f.has_validation = true;
  f.disable_formula = "Formula:1";
  // The field's file is 2, the adjusted file 4 and the parent file 1. With three different
  // numbers, a mix-up between SetFile, the adjustment and iParentFile would show.
  f.file_number = 2;
  f.has_adjust = true;
  f.adjust_field = "TOTAL";
  // An empty operator still writes its line, with adjNone; the "-" below gives adjSub.
  f.adjust_on_add = "";
  f.adjust_on_delete = "-";
  f.adjust_file_number = 4;
  // The caller-id lines reuse the field's own file number and name, here 2 and "ODATE".
  f.caller_id = 1;
  // The id reaches the object through SetID, while the window itself is created with child id 0.
  f.id_text = "ID_W_FIELD7";
  f.style_line = "WS_CHILD | ES_LEFT | 0";
  f.x = 1, f.y = 2, f.width = 30, f.height = 40;
  f.SetName(7);
  std::string out;
  ControlRun run;   // the first field of its window, in the font emitted last
  ControlPlace place;
  place.item_index = 7;
  place.parent_number = 1;
  EmitControl(f, place, run, out);
  EXPECT_EQ(out,
            "\tLPEditField \tfield7 = MakeEditField( DATE );\r\n\r\n"
            "\tfield7->pField->ExpandAndSetPicture( \"8#\" );\r\n"
            "\tfield7->SetDefaultFnc( Def_ID_W_FIELD7 );\r\n"
            "\tfield7->SetValidFnc( Val_ID_W_FIELD7 );\r\n"
            "\tfield7->SetDisableFnc( Dis_ID_W_FIELD7 );\r\n"
            "\tfield7->SetSecurity( 0L );\r\n"
            "\tfield7->SetColors( 0L, 16777215L );\r\n"
            "\tfield7->SetID( ID_W_FIELD7 );\r\n"
            "\twiInfo->iParentFile = 1;\r\n"
            "\tfield7->SetFile( 2 );\r\n"
            "\tfield7->pField->SetField( \"ODATE\" );\r\n"
            "\tADJUSTINFO *adjustinfo7;\r\n"
            "\tadjustinfo7 = new ADJUSTINFO;\r\n"
            "\tadjustinfo7->iFile = 4;\r\n"
            "\tadjustinfo7->field = Q_Strdup(\"TOTAL\");\r\n"
            "\tadjustinfo7->onAdd = adjNone;\r\n"
            "\tadjustinfo7->onDelete = adjSub;\r\n"
            "\tfield7->SetAdjust( adjustinfo7 );\r\n"
            "\tfield7->SetPaintInfo( hFont );\r\n"
            "\tfield7->SetOwnsFont( FALSE );\r\n"
            "\t{\r\n\tHWND hwnd = CreateWindow(\"TarquilEDIT\", \"\", WS_CHILD | ES_LEFT | 0, "
            "1, 2, 20, 30,\r\n\t\tParent, 0, _hInstance, (LPSTR)field7);\r\n"
            "\thwFirst = hwnd;\r\n"
            "\twiInfo->hCallerIdWnd = hwnd;\r\n"
            "\twiInfo->iCallerFile = 2;\r\n"
            "\twiInfo->lpszCallerFieldName = Q_Strdup( \"ODATE\" );\r\n"
            "\tif( _iSecurityLevel < 0 )\r\n\t\tShowWindow( hwnd, SW_HIDE );\r\n"
            "\tif( _iSecurityLevel < 0 )\r\n\t\tEnableWindow( hwnd, FALSE );\r\n\t}\r\n");
  // The flag stays in the run, so a later field of the same window will not assign hwFirst again.
  EXPECT_TRUE(run.first_assigned);
}

// What a window carries from control to control: the font emitted last, the
// parent file written once, hwFirst given to the first field that is not a
// link field; a link field's no-default lines come just before its window.
TEST(EmitControl, TheWindowsStateRunsFromControlToControl) {
  // Differs from the default font in height alone, which is enough to call for a new LOGFONT
  // block.
  LogFont big = DefaultFont();
  big.height = -20;
  GenEditField link, second;
  GenStatic text;
  GenIcon icon;
  for (GenField* f : {&link, &second}) {
    f->type_code = kGenCharacter;
    f->file_number = 3;
  }
  link.field_name = "CUSTNO";
  second.field_name = "NAME";
  icon.id_text = "BELL_ICON";
  ControlRun run;
  std::vector<std::string> code;
  // The run is captured by reference and lives across the calls, while the place is built anew for
  // each control. The results therefore depend on the order in which the controls are emitted.
  const auto emit = [&](GenControl& c, int index, const LogFont& font, bool link_field = false,
                        bool image = false) {
    // The icon keeps the id it was given above; the others get one made from their index.
    c.id_text = c.id_text.empty() ? "ID_" + std::to_string(index) : c.id_text;
    c.SetName(index);
    ControlPlace place;
    place.item_index = index;
    place.font = font;
    place.parent_number = 1;
    place.link_field = link_field;
    place.image = image;
    std::string out;
    EmitControl(c, place, run, out);
    code.push_back(out);
  };
  // The fonts go default, default, big, big, so a font block is expected from the first and third
  // control. The link field comes first to show that it does not claim hwFirst.
  emit(link, 1, DefaultFont(), true);
  emit(second, 2, DefaultFont());
  emit(text, 3, big);
  emit(icon, 4, big, false, true);

  const auto has = [&](int i, const std::string& what) {
    return code[static_cast<std::size_t>(i)].find(what) != std::string::npos;
  };
  EXPECT_TRUE(has(0, "\tLOGFONT lfFont1 = { 13,"));
  EXPECT_FALSE(has(1, "LOGFONT")) << "the same font again";
  EXPECT_TRUE(has(2, "\tLOGFONT lfFont3 = { -20,"));
  // Ownership follows the font block: the control that creates the font owns it, and the next one
  // in the same font merely uses it. With two owners one font handle would be claimed twice.
  EXPECT_TRUE(has(0, "->SetOwnsFont( TRUE );"));
  EXPECT_TRUE(has(1, "->SetOwnsFont( FALSE );"));
  EXPECT_TRUE(has(2, "->bOwnsFont = TRUE;"));
  // The run remembers that the parent file has been written, so the second field leaves the line
  // out.
  EXPECT_TRUE(has(0, "\twiInfo->iParentFile = 1;\r\n"));
  EXPECT_FALSE(has(1, "iParentFile"));
  // A static text belongs to no file and stores 0, although the fields before it used file 3.
  EXPECT_TRUE(has(2, "\tfieldinfo3->iFile = 0;\r\n"));
  // The link field: disabled, without default, and never the first control.
  const std::string& first = code[0];
  // find returns npos, the largest value, for a text it does not find. A missing SetOwnsFont or
  // SetDefaultFnc line therefore fails one of these two comparisons.
  EXPECT_LT(first.find("->SetOwnsFont"), first.find("SetDefaultFnc( NULL )"));
  EXPECT_LT(first.find("SetDefaultFnc( NULL )"), first.find("\t{\r\n"));
  EXPECT_FALSE(has(0, "hwFirst"));
  EXPECT_TRUE(has(1, "\thwFirst = hwnd;\r\n"));
  EXPECT_TRUE(run.first_assigned);
  // The opening of the window block is four characters long. Code that begins with it has no
  // declaration, hook or font line in front.
  EXPECT_EQ(code[3].substr(0, 4), "\t{\r\n") << "an icon is only its window";
  EXPECT_FALSE(has(3, "LOGFONT"));
}

// The methods are called directly, without EmitControl, so the output holds just their own lines.
TEST(GenFieldCode, RecordStyleHooksAndAdjust) {
  GenCheckField f;
  f.id_text = "ID_W_FIELD1";
  f.default_text = "Previous Record";
  f.SetName(1);
  std::string out;
  f.Declare(out);
  f.Hooks(out);
  f.Adjust(out);
  // NoDefault comes after Hooks and wins when the generated code runs: the pointer is first set to
  // Def_ID_W_FIELD1, then to NULL. Without an adjustment, lpaiAdjust is written as NULL and not
  // left out.
  f.NoDefault(out);
  EXPECT_EQ(out,
            "\tFIELDINFO *\tfieldinfo1;\r\n\r\n\tfieldinfo1 = new FIELDINFO;\r\n"
            "\tfieldinfo1->lpfnDefault = Def_ID_W_FIELD1;\r\n"
            "\tfieldinfo1->lpaiAdjust = NULL;\r\n"
            "\tfieldinfo1->lpfnDefault = NULL;\r\n");
}

TEST(GenComboFieldCode, DeclaresItsStringsAndAlwaysItsPicture) {
  GenComboField c;
  // The count appears twice, as the number of strings to copy and in iStrings; the list's name
  // takes its number from SetName.
  c.selection_count = 3;
  c.picture = "UU";
  c.SetName(5);
  std::string out;
  c.Declare(out);
  EXPECT_EQ(out,
            "\tFIELDCOMBOINFO *\tfieldinfo5;\r\n\r\n\t\tfieldinfo5 = new FIELDCOMBOINFO;\r\n"
            "\tfieldinfo5->lplpszStrings = CopyStringArray (lplpszList5, 3);\r\n"
            "\tfieldinfo5->iStrings = 3;\r\n\r\n"
            "\tfieldinfo5->sPicture = new char[ 3 ];\r\n"
            "\t\texpandpic( \tfieldinfo5->sPicture, \"UU\");\r\n");

  // With no selections the string lines disappear, but the picture buffer stays, with one byte for
  // the terminator of an empty picture.
  GenComboField bare;
  bare.SetName(6);
  out.clear();
  bare.Declare(out);
  EXPECT_EQ(out.find("CopyStringArray"), std::string::npos);
  EXPECT_NE(out.find("\tfieldinfo6->sPicture = new char[ 1 ];\r\n\t\texpandpic( \tfieldinfo6->sPicture, \"\");"),
            std::string::npos);
}

// The style argument and the created height of CreateWindow.
TEST(StyleExpression, FollowsTheFieldKind) {
  // Text stands for a static control, the one kind here that is not a GenField and so has no type
  // code, font or NoDefault.
  enum Kind { Edit, Check, Combo, Text };
  const struct {
    Kind kind;
    int type;
    // A B in the picture, in either letter case and even as one part of "3x2b", adds ES_PASSWORD
    // to an edit field. The combo box with "B" and the static text with "5B" do not get it.
    const char* picture;
    // The created height is 10 less, so 30 becomes 20. A combo box is the exception: 60 becomes
    // 150, not 50.
    int height;
    // Disabling adds WS_DISABLED and removes WS_TABSTOP. The parentheses are needed because &
    // binds tighter than |: without them the mask would apply to the last style alone and the tab
    // stop would remain.
    bool no_default;
    const char* expected;   // style argument and size as CreateWindow gets them
  } cases[] = {
      {Edit, kGenCharacter, "20X", 30, false, "S | 0, 0, 0, 90, 20,"},
      {Edit, kGenCharacter, "5B", 30, false, "( S | 0 | ES_PASSWORD ), 0, 0, 90, 20,"},
      {Edit, kGenCharacter, "3x2b", 30, false, "( S | 0 | ES_PASSWORD ), 0, 0, 90, 20,"},
      {Edit, kGenCharacter, "20X", 30, true, "( S | 0 | WS_DISABLED ) & ~WS_TABSTOP, 0, 0, 90, 20,"},
      {Edit, kGenCharacter, "5B", 30, true,
       "( ( S | 0 | WS_DISABLED ) & ~WS_TABSTOP | ES_PASSWORD ), 0, 0, 90, 20,"},
      // Line height 13: a memo under 2 * 13 + 10 is made single-line.
      {Edit, kGenMemo, "10X", 35, false,
       "( S | 0 | ES_AUTOHSCROLL ) & ~ES_MULTILINE, 0, 0, 90, 25,"},
      {Edit, kGenMemo, "10X", 36, false, "S | 0, 0, 0, 90, 26,"},
      {Edit, kGenCharacter, "10X", 20, false, "S | 0, 0, 0, 90, 10,"},
      {Check, kGenLogical, "X", 30, false, "S | 0 | BS_AUTOCHECKBOX, 0, 0, 90, 20,"},
      {Check, kGenLogical, "X", 30, true,
       "( S | 0 | BS_AUTOCHECKBOX | WS_DISABLED ) & ~WS_TABSTOP, 0, 0, 90, 20,"},
      {Combo, kGenCombo, "UU", 60,  false,
       "CBS_DROPDOWNLIST | CBS_AUTOHSCROLL | WS_VSCROLL | S | 0, 0, 0, 90, 150,"},
      {Combo, kGenCombo, "B", 60, true,
       "( CBS_DROPDOWNLIST | CBS_AUTOHSCROLL | WS_VSCROLL | S | 0 | WS_DISABLED ) & ~WS_TABSTOP, "
       "0, 0, 90, 150,"},
      {Text, 0, "5B", 30, false, "S | 0, 0, 0, 90, 20,"},
  };
  for (const auto& c : cases) {
    std::unique_ptr<GenControl> control;
    // Stays null for a static text. The Text row has no_default false, which keeps the NoDefault
    // call below from using it; a new Text row must do the same.
    GenField* field = nullptr;
    switch (c.kind) {
      case Edit: control = std::make_unique<GenEditField>(); break;
      case Check: control = std::make_unique<GenCheckField>(); break;
      case Combo: control = std::make_unique<GenComboField>(); break;
      case Text: control = std::make_unique<GenStatic>(); break;
    }
    if (c.kind != Text) {
      field = static_cast<GenField*>(control.get());
      field->type_code = c.type;
      // The font decides the memo limit: its line height of 13 gives 2 * 13 + 10 = 36, so 35
      // becomes single-line and 36 stays as it is.
      field->font = DefaultFont();
    }
    control->picture = c.picture;
    control->style_line = "S | 0";
    control->width = 100;
    control->height = c.height;
    control->SetName(1);
    std::string out;
    // Called for its effect on the field, which WindowBlock then writes as disabled. The lines it
    // produces are thrown away by the clear that follows.
    if (c.no_default) field->NoDefault(out);
    out.clear();
    bool first = false;
    control->WindowBlock(out, first);
    // After the window class and the text argument.
    const std::size_t after_class = out.find("\", ", out.find("CreateWindow(\"")) + 3;
    // The first search passes the class name, this one the text argument; the 3 skips the quote,
    // comma and blank. What remains up to the line end is the style, position and size.
    const std::size_t from = out.find("\", ", after_class) + 3;
    const std::size_t to = out.find("\r\n", from);
    EXPECT_EQ(out.substr(from, to - from), c.expected) << c.picture << " " << c.height;
  }
}

// Only the first field of a window that is not a link field assigns
// hwFirst; caller-id lines come from edit and combo box fields only.
TEST(FirstControl, IsTheFirstFieldThatIsNoLinkField) {
  GenEditField link;
  GenCheckField check;
  GenComboField combo;
  GenEditField later;
  // Both are marked, but the check field writes no caller-id lines.
  check.caller_id = combo.caller_id = 1;
  combo.field_name = "STATE";
  combo.file_number = 3;
  // Shared by the blocks below in place of a run: once a field has set it, the later ones leave
  // hwFirst alone.
  bool first = false;
  std::string out;
  // This call is what makes the field a link field. Its output is dropped when block clears the
  // string.
  link.NoDefault(out);
  const auto block = [&](GenControl& c) {
    out.clear();
    c.SetName(1);
    c.WindowBlock(out, first);
    return out;
  };
  // A link field neither takes hwFirst nor sets the flag, so the place stays open for the check
  // field.
  EXPECT_EQ(block(link).find("hwFirst"), std::string::npos);
  EXPECT_FALSE(first);
  const std::string check_code = block(check);
  EXPECT_NE(check_code.find("\thwFirst = hwnd;\r\n"), std::string::npos);
  EXPECT_EQ(check_code.find("hCallerIdWnd"), std::string::npos);
  EXPECT_TRUE(first);
  const std::string combo_code = block(combo);
  EXPECT_EQ(combo_code.find("hwFirst"), std::string::npos);
  EXPECT_NE(combo_code.find("\twiInfo->hCallerIdWnd = hwnd;\r\n\twiInfo->iCallerFile = 3;\r\n"
                            "\twiInfo->lpszCallerFieldName = Q_Strdup( \"STATE\" );\r\n"),
            std::string::npos);
  // An ordinary edit field would qualify, but the flag is already set.
  EXPECT_EQ(block(later).find("hwFirst"), std::string::npos);
}

// A style line is placed into code as it stands only when it is made of
// names and numbers joined by "|".
TEST(StyleExpressionText, KeepsPlainLinesAndRebuildsOthers) {
  // A plain line comes back character for character, so missing blanks and hexadecimal numbers
  // survive in the next case too.
  EXPECT_EQ(StyleExpressionText(StyleFamily::Static, "WS_CHILD | WS_VISIBLE | SS_LEFT | 0"),
            "WS_CHILD | WS_VISIBLE | SS_LEFT | 0");
  EXPECT_EQ(StyleExpressionText(StyleFamily::Edit, "WS_CHILD|0x10"), "WS_CHILD|0x10");
  // An empty line still has to yield an argument that compiles, hence the plain 0.
  EXPECT_EQ(StyleExpressionText(StyleFamily::Edit, ""), "0");
  // The empty term between the bars is enough to have the line rebuilt: the known name is kept,
  // the alignment of the family is added and 0 closes it. A static control gets SS_LEFT instead of
  // ES_LEFT.
  EXPECT_EQ(StyleExpressionText(StyleFamily::Edit, "WS_CHILD | | 0"), "WS_CHILD | ES_LEFT | 0");
  EXPECT_EQ(StyleExpressionText(StyleFamily::Static, "WS_VISIBLE, 0); system(\"x\"); (0"),
            "WS_VISIBLE | SS_LEFT | 0");
  // Rebuilding picks style names out of the text wherever they stand, so WS_GROUP survives from
  // inside the comment marks. A button gets no alignment style.
  EXPECT_EQ(StyleExpressionText(StyleFamily::Button, "WS_CHILD | 0 /* WS_GROUP */"),
            "WS_CHILD | WS_GROUP | 0");
}

// A positive height is returned as it is, a negative one gives a larger line: -20 becomes 23 and
// -13 becomes 15. Zero gives 16. The single-line limit for memos rests on these values.
TEST(LineHeight, IsAFixedRuleOfTheFontHeight) {
  const struct {
    std::int16_t height;
    int line;
  } cases[] = {{13, 13}, {1, 1}, {-20, 23}, {-1, 1}, {-13, 15}, {0, 16}};
  for (const auto& c : cases) {
    LogFont font = DefaultFont();
    font.height = c.height;
    EXPECT_EQ(LineHeight(font), c.line) << c.height;
  }
}

}  // namespace
}  // namespace tq
