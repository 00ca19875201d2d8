/*
 * Checks small frame rules one by one: desktop names, splash position, status texts, editor
 * choice, paths and menu status numbers. They are plain calls compared with expected values, many
 * of them in tables. Two depend on state outside their arguments: FullPath reads the current
 * directory, and ModalCommand changes a flag that outlives the test.
 */
#include "shell/core/frame_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fs.h"
#include "shell/core/menu_status.h"
#include "support/test_support.h"

namespace tq::shell {
namespace {

using namespace std::string_literals;

TEST(ReduceDesktopName, KeepsLettersDigitsUnderscoresUpToEight) {
  struct Case {
    const char* typed;
    const char* expected;
  };
  // A drive or folder is kept as typed and the last extension is replaced. Sales 1994 becomes
  // Sales1994 and is cut to Sales199. The dot in dir.x belongs to the folder, so it starts no
  // extension. A name with nothing left yields a bare .TQN, which callers have to recognise.
  const Case cases[] = {
      {"My-Budget 94", "MyBudget.TQN"},
      {"abc", "abc.TQN"},
      {"a_b.old", "a_b.TQN"},
      {"Sales 1994.TQN", "Sales199.TQN"},
      {"C:\\Work\\New Shop!", "C:\\Work\\NewShop.TQN"},
      {"D:pay-roll", "D:payroll.TQN"},
      {"dir.x/My Name", "dir.x/MyName.TQN"},
      {"---", ".TQN"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReduceDesktopName(c.typed), c.expected) << c.typed;
}

TEST(SplashPosition, LeftEdgeRoundedDownToEight) {
  struct Case {
    int screen, dialog, left;
  };
  // Half the spare width plus four is rounded down to a multiple of eight. Rounding goes towards
  // minus infinity: -6 becomes -8, where plain integer division would give 0.
  const Case cases[] = {
      {1024, 324, 352},   // 350 + 4 = 354
      {1024, 330, 344},   // 347 + 4 = 351
      {640, 636, 0},      // 2 + 4 = 6
      {640, 660, -8},     // a dialog wider than the screen: -10 + 4 = -6
  };
  for (const Case& c : cases) EXPECT_EQ(SplashLeft(c.screen, c.dialog), c.left) << c.dialog;
  // The top is simply half the spare height, (768 - 156) / 2, with no rounding to eight.
  EXPECT_EQ(SplashTop(768, 156), 306);
}

TEST(DesignerReadoutTest, FieldsArePaddedAndOrderIsOptional) {
  // Each of the first four fields fills eight characters, label included, so the columns stay put
  // as values change. The order number is padded to three places, but a longer one is shown whole.
  EXPECT_EQ(DesignerReadout(10, 200, 3, 45, std::nullopt), "x:10    y:200   w:3     h:45    ");
  EXPECT_EQ(DesignerReadout(1, 2, 3, 4, 7), "x:1     y:2     w:3     h:4     Order:7  ");
  EXPECT_EQ(DesignerReadout(-5, 12345, 0, 0, 1000), "x:-5    y:12345  w:0     h:0     Order:1000");
}

TEST(DefaultExtensionOfFilterTest, ThreeCharactersAfterTheFirstDot) {
  // The s suffix keeps the embedded NULs. Reading stops at the first of them, so fewer than three
  // characters may come back, and a closing bracket within reach is included.
  EXPECT_EQ(DefaultExtensionOfFilter("Desktop Files (.TQN)\0*.TQN\0"s), "TQN");
  EXPECT_EQ(DefaultExtensionOfFilter("C Def Files (.H)\0*.H\0"s), "H)");
  EXPECT_EQ(DefaultExtensionOfFilter("X (.A\0*.A\0"s), "A");
  EXPECT_EQ(DefaultExtensionOfFilter("no dot"), "");
}

TEST(OpenFileEditor, DefaultPrefixChoosesThePlainEditor) {
  // Case is ignored and anything may follow the prefix, but all seven letters must be there.
  EXPECT_TRUE(UsesPlainEditor("Default"));
  EXPECT_TRUE(UsesPlainEditor("DEFAULT.EXE"));
  EXPECT_FALSE(UsesPlainEditor("Defaul"));
  EXPECT_FALSE(UsesPlainEditor(""));
  EXPECT_FALSE(UsesPlainEditor("notepad"));
  EXPECT_EQ(CustomEditorCommand("notepad.exe", "A.TXT"), "notepad.exe A.TXT");
}

TEST(CommandLineDesktopTest, BlanksAndEnclosingQuotesGo) {
  // Outer blanks go first, then one pair of quotes; the blank inside the path stays. A lone quote
  // is no pair and is kept.
  EXPECT_EQ(CommandLineDesktop("  \"C:\\My Work\\A.TQN\"  "), "C:\\My Work\\A.TQN");
  EXPECT_EQ(CommandLineDesktop("A.TQN"), "A.TQN");
  EXPECT_EQ(CommandLineDesktop("   "), "");
  EXPECT_EQ(CommandLineDesktop("\""), "\"");
}

TEST(FullPathTest, RelativeNamesJoinTheCurrentDirectory) {
  tq::test::TempDir dir;
  const std::string full = FullPath("A.TQN");
  // Six characters are the separator and the five of A.TQN, so what remains must be the current
  // directory.
  EXPECT_EQ(full.substr(0, full.size() - 6), platform::CurrentDirectory());
  EXPECT_EQ(full.substr(full.size() - 5), "A.TQN");
  EXPECT_EQ(FullPath("C:\\X\\A.TQN"), "C:\\X\\A.TQN");
  EXPECT_EQ(FullPath("/x/A.TQN"), "/x/A.TQN");
  EXPECT_EQ(FullPath(""), "");
}

TEST(ModalCommandTest, SetForTheScopeOnly) {
  SetModalCommandFlag(0);
  {
    // The object needs a name: an unnamed temporary would end with its own statement and clear the
    // flag before the check.
    ModalCommand modal;
    EXPECT_NE(ModalCommandFlag(), 0);
  }
  EXPECT_EQ(ModalCommandFlag(), 0);
}

// ---- the status text while a menu is browsed

// System command numbers as the system menus send them.
constexpr unsigned kSize = 0xF000, kMove = 0xF010, kMinimize = 0xF020, kMaximize = 0xF030,
                   kNextWindow = 0xF040, kClose = 0xF060, kRestore = 0xF120, kTaskList = 0xF130;

TEST(MenuStatusNumber, FollowsTheMenuSelectRules) {
  // For a command the item is its number, while for a popup on the menu bar it is the position.
  auto command = [](unsigned id) { MenuSelection s; s.item = id; return s; };
  auto bar_popup = [](unsigned pos) {
    MenuSelection s; s.popup = true; s.on_menu_bar = true; s.item = pos; return s;
  };
  auto system_item = [](unsigned sc) { MenuSelection s; s.system = true; s.item = sc; return s; };
  auto first_popup_item = [](unsigned id) {
    MenuSelection s; s.in_first_popup = true; s.item = id; return s;
  };
  MenuSelection closed;
  closed.closed = true;
  MenuSelection inner_popup;
  inner_popup.popup = true;
  inner_popup.item = 8;
  MenuSelection system_popup;
  system_popup.popup = true;
  system_popup.system = true;

  struct Case {
    const char* what;
    MenuSelection s;
    bool maximised;
    int expected;
  };
  // Bar popups count up from 1665. A maximised child puts its system menu at position 0, so the
  // others move up by one and position 5 gives 1669 instead of 1670. System commands give 1632
  // plus their distance from 0xF000 divided by 16: Close is 0x60 / 16 = 6, hence 1638. With a
  // maximised child the first popup is that system menu, so its items follow the same sum.
  const Case cases[] = {
      {"menu closed", closed, false, 0},
      {"menu closed, child maximised", closed, true, 0},
      {"command", command(24329), false, 24329},
      {"command of the first popup", first_popup_item(24330), false, 24330},
      {"File popup", bar_popup(0), false, 1665},
      {"Help popup", bar_popup(4), false, 1669},
      {"child's system menu in front", bar_popup(0), true, 1664},
      {"File popup moved by one", bar_popup(1), true, 1665},
      {"Help popup moved by one", bar_popup(5), true, 1669},
      {"ToolBar popup", inner_popup, false, 1670},
      {"ToolBar popup, child maximised", inner_popup, true, 1670},
      {"system menu", system_popup, false, 1664},
      {"Size", system_item(kSize), false, 1632},
      {"Move", system_item(kMove), false, 1633},
      {"Minimize", system_item(kMinimize), false, 1634},
      {"Maximize", system_item(kMaximize), false, 1635},
      {"Next window", system_item(kNextWindow), false, 1636},
      {"Close", system_item(kClose), false, 1638},
      {"Restore", system_item(kRestore), false, 1650},
      {"Switch to", system_item(kTaskList), false, 1651},
      {"maximised child's Restore", first_popup_item(kRestore), true, 1650},
      {"maximised child's Close", first_popup_item(kClose), true, 1638},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MenuStatusNumber(c.s, c.maximised), c.expected) << c.what;
}

}  // namespace
}  // namespace tq::shell
