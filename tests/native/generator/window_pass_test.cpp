// The window pass: initialisers, prototypes, identifiers, resources and help
// tables of the windows, in waves.
#include "generator/window_pass.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataaccess/registry.h"
#include "desktop/desktop_file.h"
#include "generator/app_generator.h"
#include "native/generator/gen_test_support.h"
#include "support/test_support.h"

namespace tq {
namespace {

using test::ReadAll;
using test::WriteAll;

std::string Golden(const std::string& name) {
  return ReadAll(test::DataFile("golden/generator/window/" + name));
}

// Occurrences of a text.
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class WindowPassTest : public gentest::GeneratorTest {
 protected:
  WindowPassTest() {
    DriverRegistry registry;
    registry.SetEntries({{"XBASE", ".DBF", "QXB.DLL"}});
    registry.Save();
    desktop_.Open("SHOP", false);
    desktop_.SetMaxRecords(5000);
    gen_ = std::make_unique<gentest::PassRun>("SHOP", desktop_);
    gen_->options.multi_user = "FALSE";
    // What the menu pass leaves for the window pass to append to.
    WriteAll("SHOP.h", "// ids\r\n");
    WriteAll("SHOP.rc", "// rc\r\n");
    WriteAll("SHOP.stb", "// stb\r\n");
  }

  // The sample project: three windows over two linked data files.
  void CopyShop() {
    for (const char* name : {"CUSTOMER.TQW", "ORDERS.TQW", "ABOUT.TQW", "CUSTOMER.ABF",
                             "ORDERS.ABF", "SHOP.lnk"}) {
      const std::string bytes = Golden(std::string("shop/") + name);
      ASSERT_FALSE(bytes.empty()) << name;
      WriteAll(name, bytes);
    }
  }

  // A window file with the given header data-file lines and item blocks.
  static void WriteWindow(const std::string& file, const std::string& name,
                          const std::vector<std::string>& data_files,
                          const std::vector<std::string>& items, const std::string& bitmap = "") {
    std::string text = name + ",Caption\r\nWINDOW\r\n";
    for (const std::string& d : data_files) text += d + "\r\n";
    text += "Font:13,0,0,0,0,0,0,0,0,0,0,0,0,System\r\nColor:0,16777215,3,16777215,0," + bitmap +
            "\r\nSecurity:0,0\r\nWS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME\r\n"
            "0, 100, 300, 200\r\n\r\n";
    for (const std::string& item : items) text += item;
    WriteAll(file, text);
  }

  static std::string Text(const std::string& caption) {
    return "NOTHING," + caption +
           "\r\nNOTHING,\r\nPicture:\r\nFont:13,0,0,0,0,0,0,0,0,0,0,0,0,System\r\n"
           "Color:0,16777215,0,16777215,0,\r\nSecurity:0,0\r\nWS_CHILD | WS_VISIBLE | SS_LEFT | "
           "0\r\n10,10,100,20\r\n\r\n";
  }
  static std::string Button(const std::string& action) {
    return "BUTTON,Go\r\n" + action +
           "\r\nPicture:\r\nFont:13,0,0,0,0,0,0,0,0,0,0,0,0,System\r\n"
           "Color:0,16777215,0,16777215,0,\r\nSecurity:0,0\r\nWS_CHILD | WS_VISIBLE | 0\r\n"
           "10,50,90,34\r\n\r\n";
  }

  DesktopFile desktop_;
  std::unique_ptr<gentest::PassRun> gen_;
};

// The whole output of the sample project: ABOUT and CUSTOMER from the menu
// in byte order, then ORDERS, which only a button of CUSTOMER opens; the
// button of ORDERS back to CUSTOMER generates nothing again.
TEST_F(WindowPassTest, SampleProjectGivesTheExpectedFiles) {
  CopyShop();
  gen_->options.includes = {"EXTRA.H"};   // the desktop's include file
  gen_->state.window_work_set = {"CUSTOMER.TQW", "ABOUT.TQW"};
  ASSERT_TRUE(RunWindowPass(gen_->ctx));

  for (const char* name : {"SHOPDD.cpp", "SHOPDD.hpp", "SHOP.h", "SHOP.stb", "SHOP.in", "SHOP.rc"}) {
    SCOPED_TRACE(name);
    test::ExpectGolden(gentest::Made(gen_->outputs, name), std::string("golden/generator/window/expected/") + name);
  }
  EXPECT_EQ(gen_->state.window_work_set, (std::set<std::string>{"ABOUT.TQW", "CUSTOMER.TQW", "ORDERS.TQW"}));
  EXPECT_TRUE(gen_->state.caller_id_used);
  // Item levels: 2 + 1 (CUSTNO) and 3 (the Orders button).
  EXPECT_EQ(gen_->state.window_security, 6);
  EXPECT_EQ(gen_->state.declared.Count(), 2);
  EXPECT_TRUE(ui_.messages.empty()) << ui_.messages.front().message.text;
}

// Identifiers stay apart for up to 100 items per window: the base number
// steps by 100 per window, across waves.
TEST_F(WindowPassTest, BaseNumbersStepByAHundredPerWindow) {
  std::vector<std::string> hundred(100, Text("x"));
  WriteWindow("FIRST.TQW", "FIRST", {}, hundred);
  WriteWindow("SECOND.TQW", "SECOND", {}, {Text("y"), Button("WINDOW,THIRD.TQW")});
  WriteWindow("THIRD.TQW", "THIRD", {}, {Text("z")});
  gen_->state.window_work_set = {"SECOND.TQW", "FIRST.TQW"};
  ASSERT_TRUE(RunWindowPass(gen_->ctx));

  const std::string h = gentest::Made(gen_->outputs, "SHOP.h");
  EXPECT_NE(h.find("#define ID_FIRST_NOTHING1\t\t2201\r\n"), std::string::npos);
  EXPECT_NE(h.find("#define ID_FIRST_NOTHING100\t\t2300\r\n"), std::string::npos);
  EXPECT_NE(h.find("#define ID_SECOND_NOTHING1\t\t2301\r\n"), std::string::npos);
  EXPECT_NE(h.find("#define ID_SECOND_BUTTON2\t\t2302\r\n"), std::string::npos);
  EXPECT_NE(h.find("#define ID_THIRD_NOTHING1\t\t2401\r\n"), std::string::npos);
  // Every window without data files closes its table with the dummy string.
  EXPECT_EQ(Count(gentest::Made(gen_->outputs, "SHOP.stb"), "BEGIN\r\n45432,\t\t\"\"\r\nEND\r\n\r\n"), 3);
}

// A window file that cannot be opened ends its wave: the windows after it
// in byte order wait in vain; the next wave still runs.
TEST_F(WindowPassTest, MissingWindowEndsItsWave) {
  WriteWindow("A.TQW", "A", {}, {Text("a"), Button("WINDOW,D.TQW")});
  WriteWindow("C.TQW", "C", {}, {Text("c")});
  WriteWindow("D.TQW", "D", {}, {Text("d")});
  gen_->state.window_work_set = {"A.TQW", "B.TQW", "C.TQW"};
  ASSERT_TRUE(RunWindowPass(gen_->ctx));

  EXPECT_EQ(ui_.Numbers(), (std::vector<int>{665, 2}));
  EXPECT_EQ(ui_.messages.front().message.text, "Unable To Open File: B.TQW");
  const std::string hpp = gentest::Made(gen_->outputs, "SHOPDD.hpp");
  EXPECT_NE(hpp.find("void InitDLG_A("), std::string::npos);
  EXPECT_EQ(hpp.find("void InitDLG_C("), std::string::npos);
  EXPECT_NE(hpp.find("void InitDLG_D("), std::string::npos);
  // D is the second window generated: base 200.
  EXPECT_NE(gentest::Made(gen_->outputs, "SHOP.h").find("#define ID_D_NOTHING1\t\t2301\r\n"), std::string::npos);
}

// A window's background bitmap and bitmap items share one resource line per
// file; an icon's path has its backslashes doubled.
TEST_F(WindowPassTest, EachResourceIsWrittenOnce) {
  const std::string bitmap =
      "NOTHING,ART\\BACK.PCX\r\nBITMAP,\r\nPicture:\r\nColor:0,16777215,0,16777215,0,\r\n"
      "WS_CHILD | WS_VISIBLE | SS_LEFT | 0\r\n1,2,30,40\r\n\r\n";
  const std::string icon =
      "NOTHING,C:\\ART\\BELL.ICO\r\nICON,\r\nPicture:\r\nWS_CHILD | WS_VISIBLE | SS_LEFT | 0\r\n"
      "5,6,42,42\r\n\r\n";
  WriteWindow("ONE.TQW", "ONE", {}, {bitmap, icon}, "BACK.BMP");
  WriteWindow("TWO.TQW", "TWO", {}, {icon, bitmap}, "ART\\BACK.BMP");
  gen_->state.window_work_set = {"ONE.TQW", "TWO.TQW"};
  ASSERT_TRUE(RunWindowPass(gen_->ctx));

  EXPECT_EQ(gentest::Made(gen_->outputs, "SHOP.rc"),
            "// rc\r\n"
            "BACK_BITMAP BITMAP \"ART\\\\BACK.BMP\"\r\n\r\n"
            "BELL_ICON ICON \"C:\\\\ART\\\\BELL.ICO\"\r\n\r\n");
  const std::string cpp = gentest::Made(gen_->outputs, "SHOPDD.cpp");
  EXPECT_EQ(Count(cpp, "\twiInfo->lpBitmap = Q_Strdup( \"BACK_BITMAP\" );\r\n"), 2);
  EXPECT_EQ(Count(cpp, "CreateWindow(\"TarquilBITMAP\", \"BACK_BITMAP\", WS_CHILD | WS_VISIBLE | "
                       "SS_LEFT | 0, 1, 2, 20, 30,\r\n\t\tParent, -1, _hInstance, NULL);\r\n"),
            2);
  EXPECT_EQ(Count(cpp, "CreateWindow(\"TarquilICON\", \"BELL_ICON\", "), 2);
  // Icons and bitmaps get no record and no font block.
  EXPECT_EQ(Count(cpp, "LOGFONT"), 0);
}

// Fields whose definition is missing are skipped after their identifier;
// a table field only gets its identifier.
TEST_F(WindowPassTest, FieldsWithoutDefinitionAreSkipped) {
  WriteAll("PARTS.ABF",
           "Names:PARTNO,Part\r\nTypes:CHAR,6,0\r\nATypes:Char,6X\r\nIndex:No,NonUnique,6,None\r\n"
           "Links:,\r\nDefault:\r\nSkip:\r\nValidate:\r\nAdjust:,,,\r\nColor:,,\r\nSecurity:,\r\n"
           "Help:Part\r\nSelections:\r\n\r\n");
  auto field = [](const std::string& cls, const std::string& file, const std::string& name) {
    return cls + "," + name + "\r\n" + cls + ",CHAR,6," + file + "," + name +
           ",0\r\n6X\r\nSecurity:4,5\r\nWS_CHILD | 0\r\n1,1,50,20\r\n\r\n";
  };
  WriteWindow("PARTS.TQW", "PARTS", {"PARTS.DBF"},
              {field("FIELD", "PARTS.DBF", "NOSUCH"), field("FIELD", "GONE.DBF", "X"),
               field("TABLE", "PARTS.DBF", "PARTNO"), field("FIELD", "PARTS.DBF", "PARTNO")});
  gen_->state.window_work_set = {"PARTS.TQW"};
  ASSERT_TRUE(RunWindowPass(gen_->ctx));

  EXPECT_EQ(ui_.Numbers(), (std::vector<int>{1097, 660, 2}));
  EXPECT_EQ(ui_.messages[0].message.text, "Cannot Find Field in Aux File: NOSUCH");
  EXPECT_EQ(ui_.messages[1].message.text, "Auxilliary File Not Found: GONE.ABF");
  const std::string h = gentest::Made(gen_->outputs, "SHOP.h");
  for (const char* id : {"ID_PARTS_FIELD1\t\t2201", "ID_PARTS_FIELD2\t\t2202",
                         "ID_PARTS_TABLE3\t\t2203", "ID_PARTS_FIELD4\t\t2204"})
    EXPECT_NE(h.find(id), std::string::npos) << id;
  const std::string cpp = gentest::Made(gen_->outputs, "SHOPDD.cpp");
  EXPECT_EQ(Count(cpp, "CreateWindow("), 1);
  EXPECT_NE(cpp.find("LPEditField \tfield4 = MakeEditField( CHARACTER );"), std::string::npos);
  // The fourth item is the first data-bound one of the window.
  EXPECT_NE(cpp.find("\twiInfo->iParentFile = 0;\r\n\tfield4->SetFile( 0 );"), std::string::npos);
  // Skipped fields add no security; the table field and the last one do.
  EXPECT_EQ(gen_->state.window_security, 18);
  EXPECT_EQ(gentest::Made(gen_->outputs, "SHOP.stb"),
            "// stb\r\n// StringTable for Field Help Messages\r\n\r\nSTRINGTABLE\r\nBEGIN\r\n"
            "\tID_PARTS_FIELD4,\t\t\"Part\"\r\nEND\r\n\r\n");
}

// A window whose name is a C++ keyword, whose texts hold quotes, backslashes
// and trigraphs, and whose pictures do not expand: every piece of code stays
// valid and every text stays inside its literal.
TEST_F(WindowPassTest, HostileWindowGivesValidCode) {
  auto block = [](const std::string& name, const std::string& types, const std::string& picture,
                  const std::string& rest) {
    return "Names:" + name + "," + name + "\r\nTypes:" + types + "\r\nATypes:Char," + picture +
           "\r\nIndex:No,NonUnique,6,None\r\nLinks:,\r\n" + rest + "\r\n";
  };
  WriteAll("H.ABF",
           block("INT", "CHAR,10,0", "300X",
                 "Default:NY\r\nSkip:\r\nValidate:\r\nValue > 0  --  Say \"no\" \\\r\n"
                 "Adjust:,,,\r\nColor:,,\r\nSecurity:,\r\nHelp:Help \"me\" ?\?/\r\n"
                 "Selections:\r\nA \"q\"\r\n") +
               block("DELETE", "NUMERIC,6,0", "300#",
                     "Default:Previous Record\r\nSkip:\r\nValidate:\r\nAdjust:,,,\r\n"
                     "Color:,,\r\nSecurity:,\r\nHelp:\\\r\nSelections:\r\n"));
  auto field = [](const std::string& name) {
    return "FIELD," + name + "\r\nFIELD,CHAR,6,H.DBF," + name +
           ",0\r\n6X\r\nWS_CHILD | 0\r\n1,1,50,20\r\n\r\n";
  };
  std::string text = Text("return \"x\" \\");
  text.replace(text.find("Picture:"), 8, "Picture:300X");
  WriteWindow("CLASS.TQW", "class", {"H.DBF"},
              {text, field("INT"), field("DELETE"), Button("REINDEX,")});
  gen_->state.window_work_set = {"CLASS.TQW"};
  ASSERT_TRUE(RunWindowPass(gen_->ctx));
  EXPECT_EQ(ui_.Numbers(), std::vector<int>{});

  const std::string cpp = gentest::Made(gen_->outputs, "SHOPDD.cpp");
  const std::string in = gentest::Made(gen_->outputs, "SHOP.in");
  const std::string stb = gentest::Made(gen_->outputs, "SHOP.stb");
  const std::string h = gentest::Made(gen_->outputs, "SHOP.h");
  const struct {
    const std::string& file;
    const char* piece;
  } expected[] = {
      {cpp, "void InitDLG_CLASS(HWND Parent, WINDOWINFO *wiInfo)\r\n"},
      {cpp, "\tfieldinfo1->sPicture = new char[ 1 ];\r\n"},
      {cpp, "\tfieldinfo1->lpszField = Q_Strdup( \"return \\\"x\\\" \\\\\" );\r\n"},
      {cpp, "\t\t\"A \\\"q\\\"\"\r\n"},
      {h, "#define ID_CLASS_FIELD2\t\t2202\r\n"},
      {in, "\t\tlstrcpy(lpBuffer, String( \"NY\" ) );\r\n"},
      {in, "\tdouble dTemp = 0;\r\n"},
      {in, "MessageBox(HWindow, (LPSTR)\"Say \\\"no\\\" \\\\\",\r\n"},
      {in, "\tstatic char lpszPrevious[1];\r\n"},
      {in, "\tPostMessage( _hWndFrame, WM_COMMAND, ID_MENUREINDEX, 0 );\r\n"},
      {stb, "\tID_CLASS_FIELD2,\t\t\"Help \"\"me\"\" ?\\077/\"\r\n"},
      {stb, "\tID_CLASS_FIELD3,\t\t\"\\\\\"\r\n"},
  };
  for (const auto& e : expected) EXPECT_NE(e.file.find(e.piece), std::string::npos) << e.piece;
  for (const char* bad : {"[ 0 ]", "[0]", "String( NY )", "double dTemp;", ", NULL );", "??"})
    EXPECT_EQ((cpp + in + stb).find(bad), std::string::npos) << bad;
}

// An unknown kind word is reported and counts as EXIT: a button with it
// closes its window.
TEST_F(WindowPassTest, UnknownActionCountsAsExit) {
  WriteWindow("W.TQW", "W", {}, {Button("FLY,away")});
  gen_->state.window_work_set = {"W.TQW"};
  ASSERT_TRUE(RunWindowPass(gen_->ctx));
  EXPECT_EQ(ui_.Numbers(), (std::vector<int>{162}));
  EXPECT_EQ(ui_.Last()->text, "Invalid Action: FLY");
  EXPECT_NE(gentest::Made(gen_->outputs, "SHOP.in").find("BOOL Val_ID_W_BUTTON1(HWND hwnd, LPSTR )\r\n{\r\n    hwnd = hwnd;"
                                    "\r\n\t\tSendMessage( hwnd, WM_CLOSE, 0, 0);\r\n"),
            std::string::npos);
}

TEST(ItemIdentifier, IsUpperCaseAndFitsInSixtyThreeCharacters) {
  EXPECT_EQ(ItemIdentifier("customer", "FIELD", 3), "ID_CUSTOMER_FIELD3");
  EXPECT_EQ(ItemIdentifier("MY-WIN", "TABLE_LAST", 12), "ID_MY_WIN_TABLE_LAST12");
  const std::string id = ItemIdentifier(std::string(70, 'w'), "BUTTON", 7);
  EXPECT_EQ(id, "ID_" + std::string(60, 'W'));
}

}  // namespace
}  // namespace tq
