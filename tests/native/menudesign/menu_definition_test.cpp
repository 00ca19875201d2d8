// The menu definition: its tree, its file and the word conversions.
#include "menudesign/menu_definition.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/ui.h"
#include "common/replacing_writer.h"
#include "support/test_support.h"

namespace tq {
namespace {

using test::ReadAll;
using test::TempDir;
using test::WriteAll;

// Checks that a menu tree survives the way to a menu file and back, that cut, damaged or wrong
// input still reads into a defined tree, and that word conversions and tree edits keep their
// rules. Item and SampleMenu build trees in code, and ReadText turns literal bytes into a tree by
// way of IN.TQM. The file tests make a TempDir before they use relative names and a ScriptedUI
// before the code can report, then compare the resulting tree and the messages collected there.
MenuItemDefinition Item(const char* text, int action = kKwNothing, const char* parameter = "") {
  MenuItemDefinition item;
  item.text = text;
  item.action = action;
  item.parameter = parameter;
  return item;
}

// Two top-level items, the first with two children: depths 00, 01, 01, 00.
MenuDefinition SampleMenu() {
  MenuDefinition menu;
  MenuItemDefinition file = Item("&File");
  file.help = "File commands";
  MenuItemDefinition customers = Item("&Customers", kKwWindow, "CUSTOMER.TQW");
  customers.security = 3;
  customers.appearance = MenuAppearance::Invisible;
  customers.help = "Opens the customer window";
  customers.options = kMenuSeparator | kMenuChecked;
  file.AddChild(customers);
  MenuItemDefinition total = Item("&Total", kKwDoFunction, "max(FIELD(A.DBF,X),1)");
  // The parameter has two commas of its own, so it comes back whole only if the action line is
  // split at its first comma alone.
  total.security = 9;
  file.AddChild(total);
  menu.Items().push_back(file);
  MenuItemDefinition help = Item("&Help");
  help.options = kMenuHelp | kMenuBarBreak;
  menu.Items().push_back(help);
  return menu;
}

MenuDefinition ReadText(const std::string& bytes) {
  WriteAll("IN.TQM", bytes);
  LineReader in;
  EXPECT_TRUE(in.Open("IN.TQM"));
  MenuDefinition menu;
  menu.Read(in);
  return menu;
}

TEST(MenuFile, WritesTheGoldenBytesAndReadsThemBackToTheSameTree) {
  TempDir dir;
  ScriptedUI ui;
  const MenuDefinition menu = SampleMenu();
  ASSERT_TRUE(menu.Write("APP.TQM"));
  test::ExpectGolden(ReadAll("APP.TQM"), "golden/menu/two_popups.tqm");
  // The reader gets the stored golden bytes and not the file just written, so a mistake shared by
  // writer and reader cannot cancel itself out.
  const std::string golden = ReadAll(test::DataFile("golden/menu/two_popups.tqm"));
  WriteAll("GOLDEN.TQM", golden);

  struct Seen {
    std::string text, parent;
    int depth;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  LineReader in;
  ASSERT_TRUE(in.Open("GOLDEN.TQM"));
  MenuDefinition back;
  // The callback gets the items in file order, each with its parent and depth. The parent is null
  // at the top level, which seen records as an empty name.
  back.Read(in, [&](MenuItemDefinition& item, MenuItemDefinition* parent, int depth) {
    seen.push_back({item.text, parent ? parent->text : "", depth});
  });
  EXPECT_EQ(back, menu);
  const std::vector<Seen> expected = {
      {"&File", "", 0}, {"&Customers", "&File", 1}, {"&Total", "&File", 1}, {"&Help", "", 0}};
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(ui.messages.empty());
}

TEST(MenuFile, AnEmptyMenuIsAnEmptyFileAndEmptyLinesReadAsEmpty) {
  TempDir dir;
  ScriptedUI ui;
  MenuDefinition empty;
  ASSERT_TRUE(empty.Write("EMPTY.TQM"));
  EXPECT_EQ(ReadAll("EMPTY.TQM"), "");
  EXPECT_TRUE(ReadText("\r\n\r\n\r\n\r\n").Empty());
  EXPECT_TRUE(ReadText("").Empty());
  EXPECT_TRUE(ui.messages.empty());
}

TEST(MenuFile, ReadCutsValuesToTheirLimits) {
  TempDir dir;
  ScriptedUI ui;
  // Text and parameter are 40 long and keep 31. The 70 x's put HELP at character 71, beyond the 63
  // that are looked at; words are found anywhere in the options line, so without that cut HELP
  // would set its flag.
  const std::string longText(40, 'T'), longParameter(40, 'P'), options(70, 'x');
  const MenuDefinition menu =
      ReadText(longText + ",00\r\nWINDOW," + longParameter +
               "\r\nLEVEL1,ITEM_INVISIBLE trailing\r\nHelp, with comma\r\n" + options +
               "HELP\r\n\r\n");
  ASSERT_EQ(menu.Items().size(), 1u);
  const MenuItemDefinition& item = menu.Items().front();
  EXPECT_EQ(item.text, longText.substr(0, 31));
  EXPECT_EQ(item.parameter, longParameter.substr(0, 31));
  EXPECT_EQ(item.security, 1);
  EXPECT_EQ(item.appearance, MenuAppearance::Invisible);
  EXPECT_EQ(item.help, "Help, with comma");
  EXPECT_EQ(item.options, 0u) << "HELP stands after the first 63 characters";
  EXPECT_TRUE(ui.messages.empty());
}

TEST(MenuFile, BadWordsShowTheirMessagesAndTakeDefaults) {
  TempDir dir;
  ScriptedUI ui;
  const MenuDefinition menu =
      ReadText("A,00\r\nOPEN_ALL,x\r\nLEVEL12,ITEM_HIDDEN\r\nNoHelp\r\n\r\n\r\n");
  ASSERT_EQ(menu.Items().size(), 1u);
  const MenuItemDefinition& item = menu.Items().front();
  EXPECT_EQ(item.action, kKwExit);
  EXPECT_EQ(item.security, 0);
  EXPECT_EQ(item.appearance, MenuAppearance::Disabled);
  // Messages come in the order of the lines: action, security, appearance. ASSERT stops the test
  // here because the next lines index three messages.
  ASSERT_EQ(ui.Numbers(), (std::vector<int>{162, 160, 161}));
  EXPECT_EQ(ui.messages[0].message.text, "Invalid Action: OPEN_ALL");
  EXPECT_EQ(ui.messages[1].message.text, "Invalid Security: LEVEL12");
  EXPECT_EQ(ui.messages[2].message.text, "Invalid Appearance: ITEM_HIDDEN");
}

TEST(MenuFile, DepthsWithoutAParentAttachToTheDeepestItemThere) {
  TempDir dir;
  ScriptedUI ui;
  // Of the two empty lines after NoHelp, the first is the record's options line and the second
  // separates it from the next record.
  auto record = [](const char* text, const char* depth) {
    return std::string(text) + "," + depth + "\r\nNOTHING,\r\nLEVEL0,ITEM_DISABLED\r\nNoHelp\r\n\r\n\r\n";
  };
  // B starts at depth 01 with nothing above it; D jumps from 00 to 02.
  const MenuDefinition menu =
      ReadText(record("B", "01") + record("C", "00") + record("D", "02") + record("E", "01"));
  ASSERT_EQ(menu.Items().size(), 2u);
  EXPECT_EQ(menu.Items().front().text, "B");
  const MenuItemDefinition& c = menu.Items().back();
  // D asks for depth 02, but the deepest item before it is C at 00, so D lands at depth 01. E at
  // 01 then becomes D's sibling, not its child.
  ASSERT_EQ(c.children.size(), 2u);
  EXPECT_EQ(c.children.front().text, "D");
  EXPECT_EQ(c.children.back().text, "E");
  EXPECT_EQ(c.action, kKwPopup) << "an item with children is a pop-up";
}

TEST(MenuFile, DamagedFilesReadWithoutHarm) {
  TempDir dir;
  static const char kJunk[] = "\x00\xff\x01,\x80\r\n\x7f\xfe\r";
  // The bytes start with a zero, so the length has to be given; sizeof also counts the closing
  // zero of the literal, hence the minus one.
  const std::string junk(kJunk, sizeof kJunk - 1);
  const struct {
    const char* name;
    std::string bytes;
    std::size_t items;
  } cases[] = {
      {"record cut after its action line", "A,00\r\nWINDOW,W.TQW\r\n", 1},
      {"last line without line feed", "A,00\r\nWINDOW,W.TQW\r\nLEVEL0,ITEM_DISABLED", 1},
      {"line 1 only, no comma", "Lonely\r\n", 1},
      {"overlong lines", std::string(500, 'L') + "\r\n" + std::string(300, ',') + "\r\n", 1},
      {"binary junk", junk + junk + junk, 1},
  };
  for (const auto& c : cases) {
    ScriptedUI ui;
    const MenuDefinition menu = ReadText(c.bytes);
    EXPECT_EQ(menu.Items().size(), c.items) << c.name;
    for (const MenuItemDefinition& item : menu.Items())
      EXPECT_LE(item.text.size(), kMenuTextMax) << c.name;
  }
}

TEST(MenuFile, OpenFallsBackToTheTemplateThenToAnEmptyMenu) {
  TempDir dir;
  ScriptedUI ui;
  MenuDefinition menu;
  menu.Items().push_back(Item("Old"));
  // Neither the file nor a template exists yet. Open must drop the item put in above rather than
  // leave the old tree standing.
  EXPECT_EQ(menu.Open("MISSING.TQM"), MenuDefinition::OpenResult::Empty);
  EXPECT_TRUE(menu.Empty());

  ASSERT_TRUE(SampleMenu().Write(kMenuTemplateFile));
  EXPECT_EQ(menu.Open("MISSING.TQM"), MenuDefinition::OpenResult::Template);
  EXPECT_EQ(menu, SampleMenu());

  MenuDefinition one;
  one.Items().push_back(Item("&Only", kKwExit));
  ASSERT_TRUE(one.Write("ONE.TQM"));
  EXPECT_EQ(menu.Open("ONE.TQM"), MenuDefinition::OpenResult::File);
  EXPECT_EQ(menu, one);
  EXPECT_TRUE(ui.messages.empty());
}

TEST(MenuFile, AWriteThatCannotCompleteKeepsTheOldFile) {
  TempDir dir;
  ScriptedUI ui;
  EXPECT_FALSE(SampleMenu().Write("NO_SUCH_DIR/APP.TQM"));
  ASSERT_EQ(ui.Numbers(), std::vector<int>{665});
  EXPECT_EQ(ui.Last()->text, "Unable To Open File: NO_SUCH_DIR/APP.TQM");

  // A directory in the file's place cannot be replaced: nothing is left behind.
  std::filesystem::create_directory("TAKEN.TQM");
  EXPECT_FALSE(SampleMenu().Write("TAKEN.TQM"));
  EXPECT_TRUE(std::filesystem::is_directory("TAKEN.TQM"));

  // A writer dropped before it commits leaves the old content and no
  // temporary file.
  WriteAll("APP.TQM", "old\r\n");
  {
    ReplacingLineWriter out;
    ASSERT_TRUE(out.Create("APP.TQM"));
    out.WriteLine("new");
  }
  EXPECT_EQ(ReadAll("APP.TQM"), "old\r\n");
  // Only regular files count, so the folder TAKEN.TQM does not. The one expected is APP.TQM; a
  // temporary file left here by a failed write would make it two.
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1u);
}

TEST(MenuWords, SecurityWordsRoundTripAndOthersAreRefused) {
  ScriptedUI ui;
  for (int level = 0; level <= 9; ++level) EXPECT_EQ(SecurityLevel(SecurityWord(level)), level);
  EXPECT_TRUE(ui.messages.empty());
  for (const char* word : {"LEVEL12", "LEVEL", "level3", "LEVEL3 ", ""}) {
    // A second ScriptedUI takes over from the outer one while it lives, and being new for each
    // word it holds just that word's message.
    ScriptedUI bad;
    // 0 is also the level of LEVEL0, so only the message tells a refused word from a real one.
    EXPECT_EQ(SecurityLevel(word), 0) << word;
    EXPECT_EQ(bad.Numbers(), std::vector<int>{160}) << word;
  }
}

TEST(MenuWords, AppearanceWords) {
  ScriptedUI ui;
  for (MenuAppearance a : {MenuAppearance::Disabled, MenuAppearance::Invisible})
    EXPECT_EQ(AppearanceValue(AppearanceWord(a)), a);
  EXPECT_EQ(AppearanceWord(MenuAppearance::Invisible), "ITEM_INVISIBLE");
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(AppearanceValue("item_invisible"), MenuAppearance::Disabled);
  EXPECT_EQ(ui.Numbers(), std::vector<int>{161});
}

TEST(MenuWords, OptionsLine) {
  const struct {
    unsigned flags;
    const char* line;
  } written[] = {
      {0, ""},
      {kMenuSeparator, ",SEPARATOR"},
      {kMenuHelp | kMenuBarBreak, ",HELP,MENUBARBREAK"},
      {kMenuOwnerDraw | kMenuGrayed | kMenuBreak, ",GRAYED,MENUBREAK,OWNERDRAW"},
  };
  for (const auto& c : written) {
    EXPECT_EQ(FormatOptions(c.flags), c.line);
    // Parsing looks for words anywhere in the line, so it matters that MENUBREAK is not contained
    // in MENUBARBREAK: the line with MENUBARBREAK must not also set kMenuBreak.
    EXPECT_EQ(ParseOptions(c.line), c.flags) << c.line;
  }
  EXPECT_EQ(ParseOptions(",CHECKED ,DISABLED"), kMenuChecked) << "read up to the first blank";
  EXPECT_EQ(ParseOptions("HELPCHECKED"), kMenuHelp | kMenuChecked) << "words found anywhere";
}

TEST(MenuTree, EditingKeepsPopupsConsistent) {
  MenuDefinition menu = SampleMenu();
  MenuItemDefinition& file = menu.Items().front();
  MenuItemDefinition& help = menu.Items().back();
  MenuItemDefinition& customers = file.children.front();

  EXPECT_EQ(menu.ParentOf(customers), &file);
  EXPECT_EQ(menu.ParentOf(help), nullptr);
  EXPECT_EQ(menu.SiblingsOf(customers), &file.children);

  // file and customers are references taken before this insertion and used after it, so the
  // containers of items must not move their elements when one is added.
  MenuItemDefinition* inserted = menu.InsertBefore(help, Item("&Edit"));
  ASSERT_NE(inserted, nullptr);
  ASSERT_EQ(menu.Items().size(), 3u);
  EXPECT_EQ(std::next(menu.Items().begin())->text, "&Edit");

  MenuItemDefinition& added = inserted->AddChild(Item("&Undo", kKwUndo), true);
  EXPECT_EQ(inserted->action, kKwPopup);
  // All levels count: File, Customers, Total, Edit, Undo and Help.
  EXPECT_EQ(menu.Count(), 6u);
  EXPECT_TRUE(menu.Remove(added));
  EXPECT_EQ(inserted->action, kKwNothing) << "a parent left without children";

  EXPECT_TRUE(menu.Remove(customers));
  EXPECT_EQ(file.action, kKwPopup) << "one child is left";
  const MenuItemDefinition stranger = Item("X");
  EXPECT_FALSE(menu.Remove(stranger));
  EXPECT_EQ(menu.InsertBefore(stranger, Item("Y")), nullptr);
  // Six less the two removed; the refused calls on an item outside the tree change nothing.
  EXPECT_EQ(menu.Count(), 4u);
}

}  // namespace
}  // namespace tq
