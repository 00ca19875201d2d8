// The menu pass: menu resource, identifiers, dispatch cases, item list and
// help strings from a menu definition file.
#include "generator/menu_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/settings.h"
#include "common/ui.h"
#include "desktop/desktop_file.h"
#include "generator/app_generator.h"
#include "generator/file_header.h"
#include "generator/link_list.h"
#include "menudesign/menu_definition.h"
#include "native/generator/gen_test_support.h"
#include "platform/fs.h"
#include "support/test_support.h"

namespace tq {
namespace {

using gentest::ScopedEnv;
using test::DataFile;
using test::ReadAll;
using test::TempDir;
using test::WriteAll;

// One item of a menu file: its five lines.
struct Item {
  std::string head, action, security = "LEVEL0,ITEM_DISABLED", help = "NoHelp", options;
};

std::string MenuFile(const std::vector<Item>& items) {
  std::string s;
  for (const Item& i : items)
    s += i.head + "\r\n" + i.action + "\r\n" + i.security + "\r\n" + i.help + "\r\n" + i.options +
         "\r\n\r\n";
  return s;
}

// A window file with the caption and the rectangle line (empty: none).
std::string WindowFile(const std::string& caption, const std::string& rectangle) {
  std::string s = "W," + caption + "\r\nWINDOW\r\nW.DBF\r\nFont:13,0,0,0,0,0,0,0,0,0,0,0,0,System\r\n"
                  "Color:0,16777215,0,16777215,0,\r\nSecurity:0,0\r\n"
                  "WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME\r\n";
  if (!rectangle.empty()) s += rectangle + "\r\n\r\n";
  return s;
}

class MenuPassTest : public ::testing::Test {
 protected:
  MenuPassTest() {
    settings::SetUserName("Pat Developer");
    settings::SetCompanyName("Tarquil Test");
    gen::ProgramSession() = gen::GenerationSession{1, "03/07/25"};
  }
  ~MenuPassTest() override { gen::ProgramSession() = gen::GenerationSession{}; }

  // Runs the pass over `menu` (the text of APP.TQM) on a fresh generator;
  // the item list is kept in `item_list`.
  bool Run(const std::string& menu, const std::string& icon = "", std::int32_t max_users = 1) {
    WriteAll("APP.TQM", menu);
    return RunFile("APP.TQM", icon, max_users);
  }
  bool RunFile(const std::string& menu_file, const std::string& icon = "",
               std::int32_t max_users = 1) {
    generator_.emplace("APP", desktop_);
    const bool ok = RunMenuPass(generator_->ctx, menu_file, icon, max_users);
    generator_->outputs.Commit();
    item_list = generator_->state.item_list;
    return ok;
  }
  void CopyFixture(const std::string& name) {
    const std::string bytes = ReadAll(DataFile("golden/generator/menu_pass/" + name));
    ASSERT_FALSE(bytes.empty()) << name;
    WriteAll(name, bytes);
  }
  // The text of a file after its five header lines and the blank line.
  static std::string Body(const std::string& text) {
    std::size_t pos = 0;
    for (int i = 0; i < 6 && pos != std::string::npos; ++i) {
      pos = text.find("\r\n", pos);
      if (pos != std::string::npos) pos += 2;
    }
    return pos == std::string::npos ? std::string() : text.substr(pos);
  }

  TempDir dir_;
  ScopedEnv ini_{"TARQUIL_INI", dir_.file("Tarquil.Ini")};
  ScriptedUI ui_;
  DesktopFile desktop_;
  std::optional<gentest::PassRun> generator_;
  std::string item_list;
};

// A menu of every kind of item: pop-ups nested and side by side, windows
// found, missing and opened twice, programs, exit, a formula, fixed
// commands, options, separators, security levels that disable and hide,
// help texts and NoHelp, and a menu that ends two pop-ups deep.
TEST_F(MenuPassTest, SampleMenuGivesTheExpectedFiles) {
  CopyFixture("APP.TQM");
  CopyFixture("CUSTOMER.TQW");
  ASSERT_TRUE(RunFile("APP.TQM", "C:\\ICONS\\APP.ICO", 3));

  for (const char* name : {"APP.h", "APP.men", "APP.rc", "APP.stb"})
    test::ExpectGolden(ReadAll(name), std::string("golden/generator/menu_pass/") + name);
  test::ExpectGolden(item_list, "golden/generator/menu_pass/items.lst");

  // ORDERS.TQW is missing: its message and the open error text.
  EXPECT_EQ(ui_.Numbers(), (std::vector<int>{272, 2}));
  EXPECT_EQ(ui_.messages.at(0).message.text,
            "Window  ORDERS.TQW  Not Found ... Final App Will Not Work Properly");

  EXPECT_EQ(generator_->state.menu_security, 2 + 3 + 5 + 1);
  EXPECT_EQ(generator_->state.window_work_set,
            (std::set<std::string>{"CUSTOMER", "CUSTOMER.TQW", "ORDERS.TQW"}));
  EXPECT_EQ(generator_->state.window_numbers.Names(), std::vector<std::string>{"CUSTOMER"});
  EXPECT_EQ(gen::ProgramSession().next_popup, 7);   // six pop-ups
  for (const auto& entry : std::filesystem::directory_iterator("."))
    EXPECT_NE(entry.path().filename().string().substr(0, 3), "auc") << "the item list needs no file";
}

TEST(MenuCommandIdentifier, IsMadeOfTheTextAndTheItemNumber) {
  const struct {
    const char* text;
    int number;
    const char* id;
  } cases[] = {
      {"&Open File...", 3, "CM_OPEN_FILE___3"},
      {"&&Save", 5, "CM__SAVE5"},            // only the first "&" is dropped
      {"E&xit", 12, "CM_EXIT12"},
      {"caf\xe9 2", 1, "CM_CAF__21"},          // a non-ASCII letter is no letter here
      {"", 7, "CM_7"},
      {"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnop", 42,
       "CM_ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGH"},
  };
  for (const auto& c : cases) EXPECT_EQ(MenuCommandIdentifier(c.text, c.number), c.id) << c.text;
}

TEST(FixedMenuIdentifier, CoversReindexToAddRecordExceptTheFormula) {
  const struct {
    int action;
    const char* id;
  } cases[] = {
      {4, ""},  {5, "ID_MENUREINDEX"}, {13, "ID_MENU_IMPORT"}, {14, ""},
      {15, "ID_RESET_LOCKS"}, {21, "ID_WIRELESS_RECV"}, {27, "ID_CLEAR"}, {28, "IDADD"},
      {29, ""}, {-1, ""}, {47, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FixedMenuIdentifier(c.action), c.id) << c.action;
}

TEST(WindowInitialiserName, IsTheUpperCaseBaseNameAndAlwaysAnIdentifier) {
  EXPECT_EQ(WindowInitialiserName("customer.tqw"), "DLG_CUSTOMER");
  EXPECT_EQ(WindowInitialiserName("..\\FORMS\\ORDERS.TQW"), "DLG_ORDERS");
  EXPECT_EQ(WindowInitialiserName("MY-WIN.TQW"), "DLG_MY_WIN");
  EXPECT_EQ(WindowInitialiserName(std::string(70, 'a')).size(), 63u);
}

TEST_F(MenuPassTest, PopUpsOfASecondRunAreNumberedOn) {
  const std::string menu = MenuFile({{"&File,00", "POPUP,"},
                                     {"&New,01", "NOTHING,"},
                                     {"&Edit,00", "POPUP,"},
                                     {"&Undo,01", "UNDO,"}});
  ASSERT_TRUE(Run(menu));
  const std::string first = ReadAll("APP.h");
  EXPECT_NE(first.find("#define CM_FILE1\t\tIDS_FRAME + 1\r\n"), std::string::npos);
  EXPECT_NE(first.find("#define CM_EDIT3\t\tIDS_FRAME + 2\r\n"), std::string::npos);
  ASSERT_TRUE(Run(menu));
  const std::string second = ReadAll("APP.h");
  EXPECT_NE(second.find("#define CM_FILE1\t\tIDS_FRAME + 3\r\n"), std::string::npos);
  EXPECT_NE(second.find("#define CM_EDIT3\t\tIDS_FRAME + 4\r\n"), std::string::npos);

  // A run given a session of its own numbers on from that one and dates its
  // headers with it; the program's session is left as it was.
  gen::GenerationSession session{10, "12/31/99"};
  generator_.emplace("APP", desktop_, session);
  ASSERT_TRUE(RunMenuPass(generator_->ctx, "APP.TQM", "", 1));
  generator_->outputs.Commit();
  const std::string own = ReadAll("APP.h");
  EXPECT_NE(own.find("#define CM_FILE1\t\tIDS_FRAME + 10\r\n"), std::string::npos);
  EXPECT_NE(own.find("#define CM_EDIT3\t\tIDS_FRAME + 11\r\n"), std::string::npos);
  EXPECT_EQ(gentest::CrLfLines(own).at(1), "// 12/31/99");
  EXPECT_EQ(session.next_popup, 12);
  EXPECT_EQ(gen::ProgramSession().next_popup, 5);
  EXPECT_EQ(gen::ProgramSession().header_date, "03/07/25");
}

TEST_F(MenuPassTest, FailsWithoutAMenuOrWithoutItems) {
  EXPECT_FALSE(RunFile("NOPE.TQM"));
  EXPECT_EQ(ui_.Numbers(), (std::vector<int>{665, 2}));
  EXPECT_EQ(ui_.messages.at(0).message.text, "Unable To Open File: NOPE.TQM");

  ui_.messages.clear();
  EXPECT_FALSE(Run("\r\n\r\n\r\n"));
  EXPECT_TRUE(ui_.messages.empty());
  for (const char* name : {"APP.h", "APP.men", "APP.rc", "APP.stb"})
    EXPECT_FALSE(platform::FileExists(name)) << name;
}

// The headers of the outputs and the parts that depend on the desktop.
TEST_F(MenuPassTest, HeadsOfTheFilesFollowTheDesktop) {
  const std::string menu = MenuFile({{"E&xit,00", "EXIT,", "LEVEL0,ITEM_DISABLED", "Bye"}});
  const struct {
    const char* icon;
    std::int32_t users;
    const char* icon_line;
    const char* users_lines;
  } cases[] = {
      {"", 1, "AppIcon ICON \"Default.ico\"\r\n", "#define USERS_ALLOWED 1\r\n\r\n"},
      {"C:\\ICONS\\MY.ICO", 5, "AppIcon ICON \"C:\\\\ICONS\\\\MY.ICO\"\r\n",
       "#define USERS_ALLOWED 5\r\n\r\n#define MULTIUSER\r\n\r\n"},
      {"C:\\\\ICONS\\MY \"X\".ICO", 2, "AppIcon ICON \"C:\\\\ICONS\\\\MY \"\"X\"\".ICO\"\r\n",
       "#define USERS_ALLOWED 2\r\n\r\n#define MULTIUSER\r\n\r\n"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Run(menu, c.icon, c.users));
    EXPECT_EQ(Body(ReadAll("APP.h")),
              std::string("// This file contains ID's for the apps' menu items\r\n\r\n"
                          "#include \"Status.H\"\r\n\r\n") +
                  c.users_lines + "#define CM_EXIT1\t\t101\r\n")
        << c.icon;
    EXPECT_EQ(Body(ReadAll("APP.rc")),
              std::string("// This file defines the menu for the application\r\n\r\n"
                          "#include <WINDOWS.H>\r\n#include \"Generic.rc\"\r\n"
                          "#include \"APP.h\"\r\n#include \"APP.stb\"\r\n") +
                  c.icon_line +
                  "\r\nAppMenu MENU\r\nBEGIN\r\n\tMENUITEM \"E&xit\",\t\tCM_EXIT1\r\nEND\r\n")
        << c.icon;
  }
  EXPECT_EQ(ReadAll("APP.h").substr(0, 26), "// APP.h\r\n// 03/07/25\r\n// ");
  EXPECT_EQ(Body(ReadAll("APP.stb")),
            "// This File Contains a StringTable for Menu Help Messages\r\n\r\n"
            "STRINGTABLE\r\nBEGIN\r\n\tIDS_FRAME + 0,\t\t\"Move, Size, or Close\"\r\n"
            "\tCM_EXIT1,\t\t\"Bye\"\r\nEND\r\n\r\n");
  EXPECT_EQ(item_list, "const int iItemList[] = {\r\nCM_EXIT1, 0, 0,\r\n0\r\n};\r\n");
}

// Levels 08 and 09 are decimal numbers, and a menu that ends deep inside
// pop-ups closes every one of them with a single tab.
TEST_F(MenuPassTest, DeepLevelsAreReadAsDecimalAndClosedAtTheEnd) {
  std::vector<Item> items;
  for (int level = 0; level < 10; ++level)
    items.push_back({"P" + std::to_string(level) + ",0" + std::to_string(level), "POPUP,"});
  items.push_back({"Leaf,10", "NOTHING,"});
  ASSERT_TRUE(Run(MenuFile(items)));
  const std::string rc = ReadAll("APP.rc");
  EXPECT_NE(rc.find("\r\n" + std::string(9, '\t') + "\tPOPUP \"P9\"\t\t\r\n"), std::string::npos);
  EXPECT_NE(rc.find("\r\n" + std::string(10, '\t') + "\tMENUITEM \"Leaf\",\t\tCM_LEAF11\r\n"),
            std::string::npos);
  std::string tail;
  for (int i = 0; i < 10; ++i) tail += "\tEND\r\n";
  tail += "END\r\n";
  EXPECT_EQ(rc.substr(rc.size() - tail.size()), tail);
}

// A file whose levels jump (written by hand) still gives a menu whose
// BEGIN and END lines pair up.
TEST_F(MenuPassTest, LevelsThatJumpStillGiveABalancedMenu) {
  const std::vector<std::vector<Item>> menus = {
      {{"A,00", "NOTHING,"}, {"B,03", "NOTHING,"}, {"C,00", "NOTHING,"}},
      {{"P,00", "POPUP,"}, {"B,04", "NOTHING,"}, {"Q,00", "POPUP,"}, {"C,01", "NOTHING,"}},
      {{"A,02", "NOTHING,"}, {"P,01", "POPUP,"}, {"C,00", "NOTHING,"}},
      {{"P,00", "POPUP,"}, {"Q,05", "POPUP,"}, {"R,01", "POPUP,"}, {"C,-3", "NOTHING,"}},
  };
  for (const auto& items : menus) {
    ASSERT_TRUE(Run(MenuFile(items)));
    const std::string rc = ReadAll("APP.rc");
    int depth = 0, lowest = 0;
    std::size_t pos = rc.find("AppMenu MENU\r\n");
    ASSERT_NE(pos, std::string::npos);
    while ((pos = rc.find("\r\n", pos)) != std::string::npos) {
      pos += 2;
      std::size_t start = rc.find_first_not_of('\t', pos);
      if (start == std::string::npos) break;
      if (rc.compare(start, 7, "BEGIN\r\n") == 0) ++depth;
      if (rc.compare(start, 5, "END\r\n") == 0) lowest = std::min(lowest, --depth);
    }
    EXPECT_EQ(depth, 0) << items[1].head;
    EXPECT_EQ(lowest, 0) << items[1].head;
    EXPECT_EQ(rc.substr(rc.size() - 5), "END\r\n");
  }
}

// Texts of the definition files land in literals of the generated files
// escaped, and an options line that is not a list of option words cannot
// add statements to the menu.
TEST_F(MenuPassTest, TextsCannotBreakOutOfTheirLiterals) {
  WriteAll("HOSTILE.TQW", WindowFile("Say \"hi\"\\", "1, 2, 3, 4"));
  ASSERT_TRUE(Run(MenuFile({
      {"Say \"hi\"\\,00", "WINDOW,HOSTILE.TQW", "LEVEL0,ITEM_DISABLED", "a \"b\" \\c",
       ",CHECKED END POPUP \"x\""},
      {"Run,00", "EXE,x\");Evil(\".EXE"},
  })));
  const std::string rc = ReadAll("APP.rc");
  EXPECT_NE(rc.find("\tMENUITEM \"Say \"\"hi\"\"\\\\\",\t\tCM_SAY__HI__1 ,CHECKED\r\n"),
            std::string::npos);
  EXPECT_EQ(rc.find("POPUP \"x\""), std::string::npos);
  const std::string men = ReadAll("APP.men");
  EXPECT_NE(men.find("CreateMDIChild(\"Database\", \"Say \\\"hi\\\"\\\\\", 0,\r\n"),
            std::string::npos);
  EXPECT_NE(men.find("\t\tQ_WinExec(\"x\\\");Evil(\\\".EXE\", SW_SHOWNORMAL);\r\n"),
            std::string::npos);
  EXPECT_NE(ReadAll("APP.stb").find("\tCM_SAY__HI__1,\t\t\"a \"\"b\"\" \\\\c\"\r\n"),
            std::string::npos);
}

// Texts and numbers that make the same identifier: every command keeps its
// own in the header, the resource, the dispatch and the help strings.
TEST_F(MenuPassTest, ItemsWhoseIdentifiersMeetGetOnesOfTheirOwn) {
  std::vector<Item> items{{"Bar,00", "POPUP,"}, {"A1,01", "EXIT,"}, {"B_11,01", "EXIT,"}};
  for (int i = 4; i <= 11; ++i) items.push_back({"F,01", "EXIT,"});
  items.push_back({"A,01", "EXIT,", "LEVEL0,ITEM_DISABLED", "twelve"});   // CM_A12, as item 2
  items.push_back({"B-1,01", "EXIT,"});                                 // CM_B_113, as item 3
  ASSERT_TRUE(Run(MenuFile(items)));
  const std::string h = ReadAll("APP.h");
  EXPECT_NE(h.find("#define CM_A12\t\t102\r\n"), std::string::npos) << h;
  EXPECT_NE(h.find("#define CM_A12_2\t\t112\r\n"), std::string::npos) << h;
  const std::string rc = ReadAll("APP.rc");
  EXPECT_NE(rc.find("MENUITEM \"A1\",\t\tCM_A12\r\n"), std::string::npos) << rc;
  EXPECT_NE(rc.find("MENUITEM \"A\",\t\tCM_A12_2\r\n"), std::string::npos) << rc;
  EXPECT_NE(ReadAll("APP.men").find("case CM_A12_2:"), std::string::npos);
  EXPECT_NE(ReadAll("APP.stb").find("\tCM_A12_2,\t\t\"twelve\"\r\n"), std::string::npos);
  EXPECT_NE(h.find("#define CM_B_113\t\t103\r\n"), std::string::npos) << h;
  EXPECT_NE(h.find("#define CM_B_113_2\t\t113\r\n"), std::string::npos) << h;
  // No identifier is defined twice.
  std::set<std::string> defined;
  for (std::size_t at = h.find("#define CM_"); at != std::string::npos;
       at = h.find("#define CM_", at + 1)) {
    const std::size_t end = h.find('\t', at);
    EXPECT_TRUE(defined.insert(h.substr(at + 8, end - at - 8)).second) << h.substr(at, end - at);
  }
  EXPECT_EQ(defined.size(), items.size());
}

// The options line as it reaches the menu resource.
TEST_F(MenuPassTest, OptionsOfTheResourceMenu) {
  const struct {
    const char* action;
    const char* options;
    const char* lines;
  } cases[] = {
      {"NOTHING,", ",CHECKED,GRAYED", "\tMENUITEM \"X\",\t\tCM_X1 ,CHECKED,GRAYED\r\n"},
      {"NOTHING,", ",GRAYED,CHECKED", "\tMENUITEM \"X\",\t\tCM_X1 ,GRAYED,CHECKED\r\n"},
      {"NOTHING,", ",SEPARATOR,HELP,OWNERDRAW",
       "\tMENUITEM \"X\",\t\tCM_X1,HELP,OWNERDRAW\r\n\tMENUITEM SEPARATOR\r\n"},
      {"NOTHING,", ",SEPARATOR", "\tMENUITEM \"X\",\t\tCM_X1\r\n\tMENUITEM SEPARATOR\r\n"},
      {"NOTHING,", "GRAYED; CHECKED", "\tMENUITEM \"X\",\t\tCM_X1 ,CHECKED,GRAYED\r\n"},
      {"NOTHING,", "checked", "\tMENUITEM \"X\",\t\tCM_X1\r\n"},
      {"POPUP,", ",MENUBREAK", "\tPOPUP \"X\"\t\t ,MENUBREAK\r\n\tBEGIN\r\n"},
      {"POPUP,", ",SEPARATOR,CHECKED", "\tPOPUP \"X\"\t\t ,CHECKED\r\n\tBEGIN\r\n"},
      {"POPUP,", ",SEPARATOR", "\tPOPUP \"X\"\t\t\r\n\tBEGIN\r\n"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Run(MenuFile({{"X,00", c.action, "LEVEL0,ITEM_DISABLED", "NoHelp", c.options}})));
    const std::string rc = ReadAll("APP.rc");
    const std::size_t start = rc.find("AppMenu MENU\r\nBEGIN\r\n");
    ASSERT_NE(start, std::string::npos);
    EXPECT_EQ(rc.substr(start + 21, std::strlen(c.lines)), c.lines) << c.options;
  }
}

// The caption and the rectangle come from the window file; what cannot be
// read is 0. A window met again keeps its number.
TEST_F(MenuPassTest, WindowOpenerReadsTheWindowFile) {
  const struct {
    const char* name;
    std::string file;
    const char* caption;
    const char* rectangle;
  } cases[] = {
      {"FULL", WindowFile("Orders, all of them", "-5, 70, 500, 290"), "Orders, all of them",
       "-5, 70, 500, 290"},
      {"SHORT", WindowFile("Short", "10, 20"), "Short", "10, 20, 0, 0"},
      {"NORECT", WindowFile("No Rectangle", ""), "No Rectangle", "0, 0, 0, 0"},
      {"NOFONT", "W,Bare\r\nWINDOW\r\n1, 2, 3, 4\r\n", "Bare", "0, 0, 0, 0"},
      {"LONG", WindowFile(std::string(90, 'c'), "1, 2, 3, 4"), "", "1, 2, 3, 4"},
  };
  std::vector<Item> items;
  for (const auto& c : cases) {
    WriteAll(std::string(c.name) + ".TQW", c.file);
    items.push_back({std::string(c.name) + ",00", std::string("WINDOW,") + c.name + ".TQW"});
  }
  items.push_back({"Again,00", "WINDOW,full.xyz"});
  ASSERT_TRUE(Run(MenuFile(items)));
  const std::string men = ReadAll("APP.men");
  int number = 0;
  for (const auto& c : cases) {
    ++number;
    const std::string caption = *c.caption ? c.caption : std::string(80, 'c');
    const std::string opener =
        "\t\tcase CM_" + std::string(c.name) + std::to_string(number) +
        ":\r\n\t\t\tSetIgnore( TRUE );\r\n\t\t\tCreateMDIChild(\"Database\", \"" + caption +
        "\", 0,\r\n\t\t\t\t" + c.rectangle + ", _hWndMDIClient,\r\n\t\t\t\t _hInstance, (long)InitDLG_" +
        c.name + ", " + std::to_string(number) +
        ");\r\n\t\t\tif( hwFirst )\r\n\t\t\t\tSetFocus( hwFirst );\r\n\t\t\tSetIgnore( FALSE );\r\n"
        "\t\t\tbreak;\r\n";
    EXPECT_NE(men.find(opener), std::string::npos) << c.name;
  }
  // full.xyz is a new name for the numbering (names are kept as written),
  // and its window file FULL.TQW is the one opened.
  EXPECT_NE(men.find("(long)InitDLG_FULL, 6);"), std::string::npos);
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(MenuPassTest, FormulasAreTranslated) {
  // A whole run in its own order over the kit: the linked files are
  // declared before the menu pass asks for their numbers (CUST.DBF 0,
  // ORD.DBF 1); a file no link names is declared when the formula first
  // asks for it (OTHER.DBF 2). The second run must give the same numbers
  // and declare each file once, not go on from the first run's N.db.
  std::filesystem::copy(gentest::KitDir(), dir_.path() / "KIT",
                        std::filesystem::copy_options::recursive);
  WriteAll(dir_.file("Tarquil.Ini"), "[FileAccessDLLs]\r\nDLL1=XBASE .DBF QXB.DLL\r\n");
  // The definitions the link reader looks at: CUSTNO unique in the parent.
  const auto definition = [](const char* index) {
    return std::string("Names:CUSTNO,Number\r\nTypes:NUMERIC,6,0\r\nATypes:Numeric,6#\r\nIndex:") +
           index + ",6,None\r\n\r\n";
  };
  WriteAll("CUST.ABF", definition("Yes,Unique"));
  WriteAll("ORD.ABF", definition("Yes,No"));
  LinkList links;
  links.SetPath("APP.lnk");
  links.AddLink("CUST.DBF", "CUSTNO", "ORD.DBF", "CUSTNO", LT_ONEMANY);
  ASSERT_TRUE(links.Save());
  desktop_.Open("APP", true);
  desktop_.SetTitle("App");
  desktop_.SetMenu("APP.TQM");
  WriteAll("APP.TQM", MenuFile({{"&Root,00", "DO_FUNCTION,sqrt(FIELD(ORD.DBF,AMOUNT))"},
                                {"&Most,00", "DO_FUNCTION,max(FIELD(OTHER.DBF,QTY),2)"}}));
  GenerateOptions options;
  options.source_dir = "KIT";
  for (int run = 1; run <= 2; ++run) {
    ASSERT_TRUE(Generate("APP", desktop_, 0, options)) << run;
    for (const ScriptedUI::Shown& m : ui_.messages) ADD_FAILURE() << run << ": " << m.message.text;
    ui_.messages.clear();
    const std::string men = ReadAll("APP.men");
    EXPECT_NE(men.find("\t\tcase CM_ROOT1:\r\nsqrt(FIELD(1,\"AMOUNT\"));\r\n"), std::string::npos)
        << run << "\n" << men;
    EXPECT_NE(men.find("\t\tcase CM_MOST2:\r\nmax(FIELD(2,\"QTY\"),2);\r\n"), std::string::npos)
        << run << "\n" << men;
    const std::string db = ReadAll("APP.db");
    for (const char* file : {"CUST.DBF", "ORD.DBF", "OTHER.DBF"}) {
      const std::string call = std::string("AddFile(\"") + file + "\"";
      const std::size_t at = db.find(call);
      EXPECT_NE(at, std::string::npos) << run << " " << file;
      EXPECT_EQ(db.find(call, at + 1), std::string::npos) << run << " " << file << " twice";
    }
    // The frame, which holds the menu's formulas, includes what they call.
    EXPECT_NE(ReadAll("APPMM.cpp").find("\r\n#include <CCalc.Cpp>\r\n"), std::string::npos);
  }
}

// Item-list lines and help strings for every item; the level goes where
// the appearance word says.
TEST_F(MenuPassTest, SecurityLevelDisablesOrHides) {
  ASSERT_TRUE(Run(MenuFile({
      {"A,00", "NOTHING,", "LEVEL4,ITEM_DISABLED"},
      {"B,00", "NOTHING,", "LEVEL4,ITEM_INVISIBLE"},
      {"C,00", "NOTHING,", "LEVEL12,ITEM_DISABLED"},
      {"D,00", "NOTHING,", "Level3,ITEM_DISABLED"},
      {"E,00", "CUT,", "LEVEL9"},
  })));
  EXPECT_EQ(item_list,
            "const int iItemList[] = {\r\nCM_A1, 4, 0,\r\nCM_B2, 0, 4,\r\nCM_C3, 0, 0,\r\n"
            "CM_D4, 0, 0,\r\nID_CUT, 0, 9,\r\n0\r\n};\r\n");
  EXPECT_EQ(generator_->state.menu_security, 17);
}

// The designer and the generator read the same record through the one
// reader; the designer cuts the texts to what its dialogs hold, the
// generator writes them as they stand.
TEST_F(MenuPassTest, TheDesignerCutsTextsTheGeneratorKeepsThem) {
  const std::string text(40, 'T');
  const std::string parameter = "P" + std::string(100, 'p') + ".EXE";
  WriteAll("APP.TQM", MenuFile({{text + ",00", "EXE," + parameter, "LEVEL2,ITEM_DISABLED", "Help"}}));

  MenuDefinition designer;
  ASSERT_EQ(designer.Open("APP.TQM"), MenuDefinition::OpenResult::File);
  ASSERT_EQ(designer.Items().size(), 1u);
  const MenuItemDefinition& item = designer.Items().front();
  EXPECT_EQ(item.text, text.substr(0, 31));
  EXPECT_EQ(item.parameter, parameter.substr(0, item.parameter.size()));
  EXPECT_LT(item.parameter.size(), parameter.size());
  EXPECT_EQ(item.action, kKwExe);
  EXPECT_EQ(item.security, 2);

  ASSERT_TRUE(RunFile("APP.TQM"));
  EXPECT_NE(ReadAll("APP.rc").find("\tMENUITEM \"" + text + "\","), std::string::npos);
  EXPECT_NE(ReadAll("APP.men").find("Q_WinExec(\"" + parameter + "\""), std::string::npos);
  EXPECT_NE(item_list.find(", 2, 0,"), std::string::npos);
}

// Cancelling the meter between the creations of the outputs stops the
// pass at that check, and the run with it; the files of the run before stay
// as they were.
TEST_F(MenuPassTest, CancelledMeterStopsBetweenTheFilesAndWritesNothing) {
  desktop_.Open("APP", false);
  desktop_.SetMenu("APP.TQM");
  WriteAll("APP.TQM", MenuFile({{"E&xit,00", "EXIT,"}}));
  GenerationPasses passes;
  passes.menu = RunMenuPass;
  GenerateOptions options;
  options.source_dir = dir_.path().string();
  options.passes = &passes;
  for (const char* name : {"APP.men", "APP.h", "APP.rc", "APP.stb"}) WriteAll(name, "old");
  // The run checks the meter twice before the pass starts; the pass checks
  // after each of its first four files.
  for (const long cancel_at : {3, 4, 5, 6}) {
    SCOPED_TRACE(cancel_at);
    ui_.cancel_meter_at = cancel_at;
    EXPECT_FALSE(Generate("APP", desktop_, 0, options));
    EXPECT_EQ(ui_.meter_steps_taken, cancel_at) << "the pass stops at the check that saw it";
    for (const char* name : {"APP.men", "APP.h", "APP.rc", "APP.stb"})
      EXPECT_EQ(ReadAll(name), "old") << name;
  }
}

}  // namespace
}  // namespace tq
