// Field functions: defaults, validations, disabling, calculated texts, button
// actions, selection lists, and the controls built from field definitions.
#include "generator/field_functions.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dataaccess/registry.h"
#include "desktop/desktop_file.h"
#include "generator/app_generator.h"
#include "generator/database_pass.h"
#include "native/generator/gen_test_support.h"
#include "support/test_support.h"
#include "windowdesign/keywords.h"

namespace tq {
namespace {

using test::ReadAll;
using test::WriteAll;

// Tests that share one opened desktop, one run and one set of database numbers. The base
// GeneratorTest is constructed first, so the project folder, the private settings file and the
// scripted interface are in place before this constructor starts. The writers under test append
// text to a string, and the tests compare that text byte for byte, line ends included.
class FieldFunctionsTest : public gentest::GeneratorTest {
 protected:
  FieldFunctionsTest() {
    // The local registry object ends with the constructor, so it is Save that leaves the .TQB
    // driver entry behind for the rest of the test.
    DriverRegistry registry;
    registry.SetEntries({{"TQC3", ".TQB", "TQC3.DLL"}});
    registry.Save();
    // The desktop has to be open before the next line, because PassRun takes its options from it
    // while it is being constructed.
    desktop_.Open("APP", false);
    gen_ = std::make_unique<gentest::PassRun>("APP", desktop_);
    gen_->options.multi_user = "FALSE";
    // Numbers go out in order of first request, counting from 0, so B.TQB is 1 and the fourth name
    // gets 3. The expected texts below contain these numbers; another name put ahead in the list
    // would shift them all.
    DeclareDatabases(gen_->ctx, 100);
    // CUST.TQB becomes file 3.
    for (const char* f : {"A.TQB", "B.TQB", "C.TQB", "CUST.TQB"}) FileNumber(gen_->ctx, f);
  }

  // Declared before gen_, so it is destroyed after it.
  DesktopFile desktop_;
  // Held by pointer because a PassRun can be neither copied nor assigned and needs the desktop
  // opened first, which happens in the constructor body.
  std::unique_ptr<gentest::PassRun> gen_;
};

// The generated function has two callers' cases to tell apart by its count argument. With -1, the
// Previous Record form stores the buffer for later, and the formula and literal forms leave it
// untouched; with another value they fill it. Auto-Increment adds one to the count, so 41 records
// give 42. An empty default text produces no function at all.
TEST_F(FieldFunctionsTest, DefaultFunctionByDefaultText) {
  const struct {
    const char* text;
    // Shows up in the Previous Record cases as the size of the static buffer: the picture
    // (###)###-#### is 13 characters wide, plus one for the terminating null, which gives 14.
    const char* picture;
    const char* expected;
  } cases[] = {
      {"", "10X", ""},
      {"Current_Date", "8#",
       "void Def_ID(LPSTR lpBuffer, const long)\r\n{\r\n\ttime_t tDate;\r\n\ttime(&tDate);\r\n"
       "\ttm *tmDate = localtime(&tDate);\r\n\twsprintf(lpBuffer, \"%4.4d%2.2d%2.2d\",\r\n"
       "\t\ttmDate->tm_year+1900, tmDate->tm_mon + 1, tmDate->tm_mday);\r\n}\r\n\r\n"},
      {"Current_Time", "6#",
       "void Def_ID(LPSTR lpBuffer, const long)\r\n{\r\n\ttime_t tTime;\r\n\ttime(&tTime);\r\n"
       "\ttm *tmTime = localtime(&tTime);\r\n\twsprintf(lpBuffer, \"%2.2d%2.2d%2.2d\",\r\n"
       "\t\ttmTime->tm_hour, tmTime->tm_min, tmTime->tm_sec);\r\n}\r\n\r\n"},
      {"Previous Record", "(###)###-####",
       "void Def_ID(LPSTR lpBuffer, const long clNumRecords)\r\n{\r\n"
       "\tstatic char lpszPrevious[14];\r\n\r\n"
       "\tif( clNumRecords == -1 )\r\n\t\tstrcpy( lpszPrevious, lpBuffer );\r\n"
       "\telse\r\n\t\tstrcpy( lpBuffer, lpszPrevious );\r\n}\r\n\r\n"},
      {"Auto-Increment", "6#",
       "void Def_ID(LPSTR lpBuffer, const long clNumRecords)\r\n{\r\n"
       "\twsprintf(lpBuffer, \"%ld\", clNumRecords + 1L);\r\n}\r\n\r\n"},
      {"Formula:FIELD(CUST.TQB,NAME) + 1", "10X",
       "void Def_ID(LPSTR lpBuffer, const long clNumRecs )\r\n{\r\n\tif( clNumRecs != -1 )\r\n"
       "\t\tlstrcpy(lpBuffer, String( FIELD(3,\"NAME\") + 1 ) );\r\n}\r\n\r\n"},
      // A picture that does not expand still gives the buffer a byte.
      {"Previous Record", "300X",
       "void Def_ID(LPSTR lpBuffer, const long clNumRecords)\r\n{\r\n"
       "\tstatic char lpszPrevious[1];\r\n\r\n"
       "\tif( clNumRecords == -1 )\r\n\t\tstrcpy( lpszPrevious, lpBuffer );\r\n"
       "\telse\r\n\t\tstrcpy( lpBuffer, lpszPrevious );\r\n}\r\n\r\n"},
      // Texts without "Formula:" (a state code from the list, a fixed word in
      // other letter case, a typed text) are string literals, escaped; their
      // field references are text, not translated.
      {"NY", "UU",
       "void Def_ID(LPSTR lpBuffer, const long clNumRecs )\r\n{\r\n\tif( clNumRecs != -1 )\r\n"
       "\t\tlstrcpy(lpBuffer, String( \"NY\" ) );\r\n}\r\n\r\n"},
      {"previous record", "10X",
       "void Def_ID(LPSTR lpBuffer, const long clNumRecs )\r\n{\r\n\tif( clNumRecs != -1 )\r\n"
       "\t\tlstrcpy(lpBuffer, String( \"previous record\" ) );\r\n}\r\n\r\n"},
      {"Say \"hi\" ?\?/ FIELD(CUST.TQB,NAME) C:\\", "30X",
       "void Def_ID(LPSTR lpBuffer, const long clNumRecs )\r\n{\r\n\tif( clNumRecs != -1 )\r\n"
       "\t\tlstrcpy(lpBuffer, String( \"Say \\\"hi\\\" ?\\?/ FIELD(CUST.TQB,NAME) C:\\\\\" ) );"
       "\r\n}\r\n\r\n"},
      {"x\"); system(\"y\"); // Formula: 1", "40X",
       "void Def_ID(LPSTR lpBuffer, const long clNumRecs )\r\n{\r\n\tif( clNumRecs != -1 )\r\n"
       "\t\tlstrcpy(lpBuffer, String( \"x\\\"); system(\\\"y\\\"); // Formula: 1\" ) );"
       "\r\n}\r\n\r\n"},
      // A formula is an expression: placed as it stands.
      {"Formula:\"Open\"", "8X",
       "void Def_ID(LPSTR lpBuffer, const long clNumRecs )\r\n{\r\n\tif( clNumRecs != -1 )\r\n"
       "\t\tlstrcpy(lpBuffer, String( \"Open\" ) );\r\n}\r\n\r\n"},
      // A marker with nothing after it is an empty text, not a hole.
      {"Formula: ", "8X",
       "void Def_ID(LPSTR lpBuffer, const long clNumRecs )\r\n{\r\n\tif( clNumRecs != -1 )\r\n"
       "\t\tlstrcpy(lpBuffer, String( \"\" ) );\r\n}\r\n\r\n"},
  };
  for (const auto& c : cases) {
    // A fresh string for each case, since the writer adds to what is already there.
    std::string out;
    WriteDefaultFunction(gen_->ctx, out, "ID", c.text, c.picture);
    EXPECT_EQ(out, c.expected) << c.text;
  }
  // Neither the picture that does not expand nor the field references may raise a message.
  EXPECT_TRUE(ui_.messages.empty());
}

// An entry is a test, optionally followed by a double dash and the message to show. Without a
// message the generated function returns FALSE silently; with one it shows a box first, and quotes
// in the message are escaped.
TEST_F(FieldFunctionsTest, ValidationFunctionByEntries) {
  const std::string head =
      "BOOL Val_ID(HWND HWindow, LPSTR EVAL)\r\n{\r\n\t// just to alleviate warning message\r\n"
      "\tEVAL = EVAL;\r\n\t// another warning message alleviator\r\n\tHWindow = HWindow;\r\n";
  const std::string tail = "\treturn TRUE;\r\n}\r\n\r\n";
  // The generated condition is the reverse of the entry, since it guards the failure branch: for
  // "Value > 0" a typed 0 is refused and 0.5 passes. The sscanf line ends in a tab and a bare line
  // feed, unlike its neighbours, and the exact comparison depends on that.
  const std::string value_test =
      "\tchar sTemp[64];\r\n\tdouble dTemp = 0;\r\n\r\n\tEVAL[63] = 0;\r\n"
      "\tlstrcpy((LPSTR)sTemp, EVAL);\r\n\tsscanf(EVAL, \"%lf\", &dTemp);\t\n"
      "\tif( dTemp <= 0.0 )\r\n\t{\r\n"
      "\t\tMessageBox(HWindow, (LPSTR)\"Too small\",\r\n"
      "\t\t\t\"Data Entry Error\", MB_OK | MB_ICONEXCLAMATION);\r\n"
      "\t\treturn FALSE;\r\n\t}\r\n";
  const struct {
    std::vector<std::string> entries;
    // What stands between head and tail. It is empty for Selections Only and Formula entries, yet
    // the function itself is still written and returns TRUE.
    std::string body;
  } cases[] = {
      {{"Not Empty"}, "\tif( lstrlen(EVAL) == 0 )\r\n\t{\r\n\t\treturn FALSE;\r\n\t}\r\n"},
      {{"Not Empty  --  Say \"it\""},
       "\tif( lstrlen(EVAL) == 0 )\r\n\t{\r\n\t\tMessageBox(HWindow, (LPSTR)\"Say \\\"it\\\"\",\r\n"
       "\t\t\t\"Data Entry Error\", MB_OK | MB_ICONEXCLAMATION);\r\n\t\treturn FALSE;\r\n\t}\r\n"},
      {{"Value > 0  --  Too small"}, value_test},
      // A repeated test keeps its declarations in a block of its own.
      {{"Value > 0  --  Too small", "Value > 0  --  Too small"},
       value_test + "\t{\r\n" + value_test + "\t}\r\n"},
      {{"Selections Only  --  NA", "Formula:EVAL[0] == 'A'  --  Bad Data"}, ""},
  };
  for (const auto& c : cases) {
    std::string out;
    WriteValidationFunction(out, "ID", c.entries);
    // Taking front() needs at least one entry in each case, which is why the empty list is tested
    // separately below.
    EXPECT_EQ(out, head + c.body + tail) << c.entries.front();
  }
  // No entries means no function, in contrast to entries that merely add no test.
  std::string none;
  WriteValidationFunction(none, "ID", {});
  EXPECT_EQ(none, "");
}

TEST_F(FieldFunctionsTest, DisablingAndCalculatedTextTranslateTheirFormulas) {
  // All five calls append to this one string, so the single comparison also checks their order and
  // that the second call adds nothing.
  std::string out;
  WriteDisableFunction(gen_->ctx, out, "ID_W_FIELD2", "Formula:FIELD(CUST.TQB,PAID) == 0");
  // A wholly empty text writes no function, whereas the bare "Formula:" marker below still writes
  // one that returns FALSE.
  WriteDisableFunction(gen_->ctx, out, "ID_W_FIELD3", "");
  // A calculated text is given without the "Formula:" marker. Its field reference is translated
  // the same way: the file name becomes its number and the field name gains quotes.
  WriteCalcFunction(gen_->ctx, out, "ID_W_NOTHING4", "FIELD(CUST.TQB,QTY) * 2");
  // Empty formulas: never disabled, an empty text.
  WriteDisableFunction(gen_->ctx, out, "ID_W_FIELD5", "Formula:");
  WriteCalcFunction(gen_->ctx, out, "ID_W_NOTHING6", " ");
  EXPECT_EQ(out,
            "BOOL Dis_ID_W_FIELD2()\r\n{\r\n\tBOOL bReturn = \r\n\t FIELD(3,\"PAID\") == 0;\r\n"
            "\treturn bReturn;\r\n}\r\n\r\n"
            "LPCSTR Calc_ID_W_NOTHING4(HWND, LPSTR)\r\n{\r\n"
            "\treturn String( FIELD(3,\"QTY\") * 2 );\r\n}\r\n\r\n"
            "BOOL Dis_ID_W_FIELD5()\r\n{\r\n\tBOOL bReturn = \r\n\t FALSE;\r\n"
            "\treturn bReturn;\r\n}\r\n\r\n"
            "LPCSTR Calc_ID_W_NOTHING6(HWND, LPSTR)\r\n{\r\n"
            "\treturn String( \"\" );\r\n}\r\n\r\n");
}

// Every action here yields a complete function that returns TRUE, even those with nothing to do,
// such as kKwUndo and kKwCut. Report and program parameters become escaped string literals, while
// the kKwDoFunction parameter is placed as code, with its field references translated.
TEST_F(FieldFunctionsTest, ButtonFunctionByAction) {
  const std::string head = "BOOL Val_ID(HWND hwnd, LPSTR )\r\n{\r\n    hwnd = hwnd;\r\n";
  const std::string tail = "\treturn TRUE;\r\n}\r\n\r\n";
  const struct {
    int action;
    const char* parameter;
    const char* body;
  } cases[] = {
      {kKwUndo, "", ""},
      {kKwNothing, "x", ""},
      {kKwExit, "", "\t\tSendMessage( hwnd, WM_CLOSE, 0, 0);\r\n"},
      {kKwReport, "C:\\R\\A.RPT \"x\"", "\t\tQ_WinExec(\"C:\\\\R\\\\A.RPT \\\"x\\\"\", SW_SHOWNORMAL);\r\n"},
      {kKwExe, "NOTEPAD.EXE", "\t\tQ_WinExec(\"NOTEPAD.EXE\", SW_SHOWNORMAL);\r\n"},
      {kKwDoFunction, "Beep(FIELD(CUST.TQB,ID))", "Beep(FIELD(3,\"ID\"));\r\n"},
      {kKwReindex, "", "\tPostMessage( _hWndFrame, WM_COMMAND, ID_MENUREINDEX, 0 );\r\n"},
      {kKwImportExport, "", "\tPostMessage( _hWndFrame, WM_COMMAND, ID_MENU_IMPORT, 0 );\r\n"},
      {kKwDoFunction + 1, "", "\tPostMessage( _hWndFrame, WM_COMMAND, ID_RESET_LOCKS, 0 );\r\n"},
      {kKwWrlessRecv, "", "\tPostMessage( _hWndFrame, WM_COMMAND, ID_WIRELESS_RECV, 0 );\r\n"},
      {kKwCut, "", ""},
  };
  // Shared by all the cases, so the check after the loop shows that none of these actions records
  // a window name.
  std::set<std::string> found;
  for (const auto& c : cases) {
    std::string out;
    WriteButtonFunction(gen_->ctx, out, "ID", c.action, c.parameter, found);
    EXPECT_EQ(out, head + c.body + tail) << c.action;
  }
  EXPECT_TRUE(found.empty());
}

TEST_F(FieldFunctionsTest, WindowButtonOpensTheWindowAndAddsItToTheFoundSet) {
  // The caption after the first comma and the line of four numbers are what reappear in the
  // CreateMDIChild call: "Orders "all"" with its quotes escaped, then 12, 34, 400, 300.
  WriteAll("ORDERS.TQW",
           "ORDERS,Orders \"all\"\r\nWINDOW\r\nORDERS.TQB\r\nFont:13,0,0,0,0,0,0,0,0,0,0,0,0,System\r\n"
           "Color:0,16777215,0,16777215,0,\r\nSecurity:0,0\r\nWS_POPUP | WS_CAPTION | 0\r\n"
           "12, 34, 400, 300\r\n\r\n");
  std::set<std::string> found;
  std::string out;
  WriteButtonFunction(gen_->ctx, out, "ID", kKwWindow, "ORDERS.TQW", found);
  // No such file was written. The button still gets its function, so references to Val_ID2 have
  // something to bind to, but its body opens nothing.
  WriteButtonFunction(gen_->ctx, out, "ID2", kKwWindow, "GONE.TQW", found);
  EXPECT_EQ(out,
            "BOOL Val_ID(HWND hwnd, LPSTR )\r\n{\r\n    hwnd = hwnd;\r\n"
            "\t\t\tSetIgnore( TRUE );\r\n"
            "\t\t\tCreateMDIChild(\"Database\", \"Orders \\\"all\\\"\", 0,\r\n"
            "\t\t\t\t12, 34, 400, 300, _hWndMDIClient,\r\n"
            "\t\t\t\t _hInstance, (long)InitDLG_ORDERS, 1);\r\n"
            "\t\t\tif( hwFirst )\r\n\t\t\t\tSetFocus( hwFirst );\r\n"
            "\t\t\tSetIgnore( FALSE );\r\n"
            "\treturn TRUE;\r\n}\r\n\r\n"
            "BOOL Val_ID2(HWND hwnd, LPSTR )\r\n{\r\n    hwnd = hwnd;\r\n"
            "\treturn TRUE;\r\n}\r\n\r\n");
  // The missing window is recorded as well: a name enters the set whether or not its file is
  // found.
  EXPECT_EQ(found, (std::set<std::string>{"GONE.TQW", "ORDERS.TQW"}));
  EXPECT_EQ(ui_.Numbers(), (std::vector<int>{272, 2}));
  EXPECT_EQ(ui_.messages.front().message.text,
            "Window  GONE.TQW  Not Found ... Final App Will Not Work Properly");
}

TEST_F(FieldFunctionsTest, SelectionListQuotesTextsAndNumbersCrossReferences) {
  std::string out;
  // The 7 becomes part of the array name, and the result is the number of items written. CrossRef
  // is recognised in either letter case and rewritten with the file number, B.TQB giving 1;
  // without a file and field pair the text stays an ordinary string.
  EXPECT_EQ(WriteSelectionList(gen_->ctx, out, 7,
                               {"A \"B\"", "CrossRef(CUST.TQB,NAME)", "crossref(B.TQB,ID)",
                                "CrossRef(nothing)", "C:\\X"}),
            5);
  EXPECT_EQ(out,
            "\tLPSTR lplpszList7[] = {\r\n"
            "\t\t\"A \\\"B\\\"\",\r\n"
            "\t\t\"CrossRef( 3, NAME)\",\r\n"
            "\t\t\"CrossRef( 1, ID)\",\r\n"
            "\t\t\"CrossRef(nothing)\",\r\n"
            "\t\t\"C:\\\\X\"\r\n"
            "\t};\r\n");
  std::string none;
  // An empty list returns 0 and writes no array, which C++ would not accept with an empty
  // initialiser and no size.
  EXPECT_EQ(WriteSelectionList(gen_->ctx, none, 8, {}), 0);
  EXPECT_EQ(none, "");
}

// The control class follows the item's kind and the Types line; the
// definition's picture, functions, help and selections come along.
TEST_F(FieldFunctionsTest, BuildFieldMakesTheControlOfKindAndType) {
  // Builds one field definition. The label has a comma of its own, so the check on it shows that
  // everything after the first comma of Names belongs to the label. In ATypes the picture stops at
  // the blank: "5B more" gives 5B.
  auto block = [](const std::string& name, const std::string& types, const std::string& extra) {
    return "Names:" + name + ",Label, of " + name + "\r\nTypes:" + types +
           "\r\nATypes:Any,5B more\r\nIndex:No,NonUnique,5,None\r\nLinks:,\r\n" + extra;
  };
  // The empty line at the end closes the selections, and with them the block, so that the next
  // definition can follow directly.
  const std::string plain =
      "Default:\r\nSkip:\r\nValidate:\r\nAdjust:,,,\r\nColor:,,\r\nSecurity:,\r\nHelp:\r\n"
      "Selections:\r\n\r\n";
  // The definitions go into ITEM.AQB, while BuildField is asked for ITEM.TQB: the definition file
  // is found from the database name.
  WriteAll("ITEM.AQB",
           block("FLAG", "LOGICAL,1,0", plain) + block("FLAG2", "Logical,1,0", plain) +
           block("PICK", "CHAR,2,0",
                 "Default:Current_Date\r\nSkip:Formula:1\r\nValidate:\r\nNot Empty\r\n"
                 "Adjust:CUST.TQB,TOTAL,*,/\r\nColor:,,\r\nSecurity:,\r\nHelp:Pick \"one\"\r\n"
                 "Selections:\r\nX\r\nCrossRef(CUST.TQB,NAME)\r\n\r\n") +
           block("HALF", "NUMERIC,5,0",
                 "Default:\r\nSkip:\r\nValidate:\r\nAdjust:CUST.TQB,,+,-\r\nColor:,,\r\n"
                 "Security:,\r\nHelp:\r\nSelections:\r\n\r\n"));
  const struct {
    // FLAG and FLAG2 differ just in the letter case of their type. Both get the logical type code,
    // but the check box needs the upper-case spelling; the other becomes an edit control. For PICK
    // the requested combo box kind decides, not its CHAR type.
    const char* field;
    int kind;
    const char* window_class;   // what the control creates
    int type;
  } cases[] = {
      {"FLAG", kKwField, "TarquilCHECKBOX", kGenLogical},
      {"FLAG2", kKwField, "TarquilEDIT", kGenLogical},
      {"PICK", kKwCombobox, "TarquilCOMBOBOX", kGenCombo},
      {"HALF", kKwField, "TarquilEDIT", kGenNumeric},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    FieldOutputs out;
    std::unique_ptr<GenField> f = BuildField(gen_->ctx, "ITEM.TQB", c.field, c.kind, "ID_X", 4, out);
    // A fatal check, because the lines after it dereference the pointer.
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->type_code, c.type);
    EXPECT_EQ(f->picture, "5B");
    EXPECT_EQ(f->label, std::string("Label, of ") + c.field);
    f->SetName(4);
    std::string code;
    bool first = false;
    f->WindowBlock(code, first);
    EXPECT_NE(code.find(std::string("CreateWindow(\"") + c.window_class + "\""), std::string::npos);
  }

  // The combo box with everything: functions, adjustment, help, selections.
  FieldOutputs out;
  // The identifier ID_X names the generated functions and the help entry, and the 4 names the
  // selection array.
  std::unique_ptr<GenField> pick = BuildField(gen_->ctx, "ITEM.TQB", "PICK", kKwCombobox, "ID_X", 4, out);
  ASSERT_NE(pick, nullptr);
  // Help text is a resource string, where a quote is doubled instead of escaped with a backslash.
  EXPECT_EQ(out.help, "\tID_X,\t\t\"Pick \"\"one\"\"\"\r\n");
  EXPECT_EQ(out.initialiser,
            "\tLPSTR lplpszList4[] = {\r\n\t\t\"X\",\r\n\t\t\"CrossRef( 3, NAME)\"\r\n\t};\r\n");
  EXPECT_EQ(pick->selection_count, 2);
  EXPECT_NE(out.functions.find("void Def_ID_X(LPSTR lpBuffer, const long)\r\n"), std::string::npos);
  EXPECT_NE(out.functions.find("BOOL Val_ID_X(HWND HWindow, LPSTR EVAL)\r\n"), std::string::npos);
  EXPECT_NE(out.functions.find("BOOL Dis_ID_X()\r\n{\r\n\tBOOL bReturn = \r\n\t 1;\r\n"),
            std::string::npos);
  EXPECT_TRUE(pick->has_validation);
  // The Adjust line reads as file, field, operator on add, operator on delete; here CUST.TQB,
  // TOTAL, * and /, so a deletion undoes the multiplication.
  EXPECT_TRUE(pick->has_adjust);
  EXPECT_EQ(pick->adjust_file_number, 3);
  EXPECT_EQ(pick->adjust_field, "TOTAL");
  EXPECT_EQ(AdjustOperatorName(pick->adjust_on_add), "adjMul");
  EXPECT_EQ(AdjustOperatorName(pick->adjust_on_delete), "adjDiv");

  // An Adjust line without a field adjusts nothing.
  FieldOutputs half_out;
  // HALF names a file and both operators but leaves the field empty, which alone is enough to
  // switch the adjustment off.
  std::unique_ptr<GenField> half = BuildField(gen_->ctx, "ITEM.TQB", "HALF", kKwField, "ID_H", 5, half_out);
  ASSERT_NE(half, nullptr);
  EXPECT_FALSE(half->has_adjust);
  EXPECT_FALSE(half->has_validation);
  EXPECT_EQ(half_out.functions, "");
  EXPECT_EQ(half_out.initialiser, "");
  // Help differs from the other outputs: an empty text still writes an entry, with an empty
  // string.
  EXPECT_EQ(half_out.help, "\tID_H,\t\t\"\"\r\n");
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(FieldFunctionsTest, HeadIncludesTheDesktopsIncludeFiles) {
  desktop_.AppendInclude("MINE.H");
  // An include name has no escape for a quote, so the quote is dropped and the line comes out as
  // BAD.H.
  desktop_.AppendInclude("BAD\".H");
  desktop_.NextInclude();   // a cursor left anywhere does not matter
  // The run reads the include list when it starts.
  const RunOptions options = RunOptionsFor("APP", desktop_, gen::ProgramSession());
  ASSERT_TRUE(WriteFieldFunctionHead(options, gen_->outputs));
  // The text is read from the run's output set, before any commit to disk. Its date, author and
  // company come from the GeneratorTest fixture.
  EXPECT_EQ(gentest::Made(gen_->outputs, "APP.in"),
            "// APP.in\r\n// 03/07/25\r\n// Author: Ann Author\r\n// Company: Tarquil Test\r\n"
            "// Revisions: \r\n\r\n"
            "// This File contains Functions to handle Fields\r\n\r\n"
            "#include <CCalc.Cpp>\r\n\r\n"
            "#include \"MINE.H\"\r\n\r\n"
            "#include \"BAD.H\"\r\n\r\n");
}

}  // namespace
}  // namespace tq
