// The menu designer's model: the live preview's menus, the commands of the
// bar and of the items' drop-downs, the item dialogs, templates, the brush
// kept in the desktop, saving, and the keyboard hooks' decisions.
#include "menudesign/menu_designer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/ui.h"
#include "support/test_support.h"
#include "windowdesign/keywords.h"

namespace tq {
namespace {

using test::ReadAll;
using test::TempDir;
using test::WriteAll;

// A record of the menu file.
std::string Record(const std::string& text, int depth, const std::string& action = "NOTHING,",
                   const std::string& options = "") {
  // The depth is padded to two digits, so 1 becomes "01". An action is passed with its comma and
  // parameter, and options with their leading comma, because both go into the line unchanged.
  char d[8];
  std::snprintf(d, sizeof d, "%2.2i", depth);
  return text + "," + d + "\r\n" + action + "\r\nLEVEL0,ITEM_DISABLED\r\nNoHelp\r\n" + options +
         "\r\n\r\n";
}

// &File (Customers with a separator after it, Orders), &Help.
const std::string kSample = Record("&File", 0, "POPUP,") +
                            Record("&Customers", 1, "WINDOW,CUSTOMER.TQW", ",SEPARATOR") +
                            Record("&Orders", 1, "WINDOW,ORDERS.TQW") +
                            Record("&Help", 0, "WINDOW,ABOUT.TQW", ",CHECKED,HELP");

// Stands in for the dialogs. Unless a test sets something, each one acts as if cancelled, so a
// dialog opened by mistake changes nothing. The options and security functions get the dialog's
// model and return true for OK.
struct FakeHost : MenuDesignerHost {
  std::function<bool(MenuOptionsModel&)> options = [](MenuOptionsModel&) { return false; };
  std::function<bool(MenuSecurityModel&)> security = [](MenuSecurityModel&) { return false; };
  // No value means the action dialog was cancelled.
  std::optional<std::pair<int, std::string>> action;
  std::vector<std::string> actions_asked;
  bool brush_ok = false;
  LogBrush brush_result{2, 0x00FF00, 4};
  std::string bitmap_result;

  bool RunOptions(MenuOptionsModel& d) override { return options(d); }
  bool RunSecurity(MenuSecurityModel& d) override { return security(d); }
  std::optional<std::pair<int, std::string>> RunAction(const std::string& text, int a,
                                                       const std::string& p) override {
    // Logged before the answer is given, so a cancelled dialog still shows that it was asked, as
    // in "&Help|WINDOW|ABOUT.TQW".
    actions_asked.push_back(text + "|" + KeywordText(a) + "|" + p);
    return action;
  }
  bool RunBrush(LogBrush& brush, std::string& bitmap) override {
    // On cancel both arguments stay untouched; they are filled only together with a true result.
    if (!brush_ok) return false;
    brush = brush_result;
    bitmap = bitmap_result;
    return true;
  }
};

// The texts of a preview menu; separators as "-", greyed entries with "~".
std::vector<std::string> Texts(const PreviewMenu& m) {
  // Indexes into the result match those of the preview itself, because each entry yields one text,
  // separators included.
  std::vector<std::string> t;
  for (const PreviewEntry& e : m)
    t.push_back(e.kind == PreviewEntry::Separator ? "-" : (e.grayed ? "~" : "") + e.text);
  return t;
}

// Lists one level only; children need a call of their own.
std::vector<std::string> Names(const MenuDefinition::ItemList& items) {
  std::vector<std::string> t;
  for (const MenuItemDefinition& i : items) t.push_back(i.text);
  return t;
}

class MenuDesigner : public ::testing::Test {
 protected:
  // The model is given the desktop's name, APP.TQN, and finds the menu in APP.TQM beside it.
  // Opening again drops all changes and numbers the items afresh, which the tests that loop over
  // cases rely on.
  void OpenSample() {
    WriteAll("APP.TQM", kSample);
    model_.Open("APP.TQN", nullptr);
  }
  // The base of the top-level item at `i`.
  int Top(std::size_t i) const {
    // The items are reached by stepping from the front. The number returned is the base to which
    // the kItem... offsets are added to form a command.
    auto it = model_.Menu().Items().begin();
    std::advance(it, i);
    return model_.BaseOf(*it);
  }
  TempDir dir_;
  ScriptedUI ui_;
  FakeHost host_;
  // Declared last because it is built with host_; the directory and the script exist before it and
  // outlive it.
  MenuDesignerModel model_{host_};
};

TEST_F(MenuDesigner, OpeningBuildsThePreviewWithEveryItemAndItsCommands) {
  OpenSample();
  EXPECT_EQ(model_.Path(), "APP.TQM");
  EXPECT_FALSE(model_.Modified());
  EXPECT_FALSE(model_.ItemCommandsEnabled());
  // The bar is framed by its two add entries, so the first top-level item has index 1 in the
  // preview.
  EXPECT_EQ(Texts(model_.Preview()),
            (std::vector<std::string>{"&Add>>", "&File", "&Help", "<<A&dd"}));
  const int file = Top(0);
  // Bases go up by 16 in file order, children included: &File 16, &Customers 32, &Orders 48, &Help
  // 64.
  EXPECT_EQ(file, 16);
  // A drop-down shows the children between two add entries, then the commands for the item itself.
  // The first "-" belongs to &Customers and takes an index of its own, which puts &Orders at 3.
  EXPECT_EQ(Texts(model_.Preview(file)),
            (std::vector<std::string>{"&Add >>", "&Customers", "-", "&Orders", "Ad&d <<", "-",
                                      "~A&ction: POPUP", "&Options...", "&Edit...", "&Help...",
                                      "&Security...", "-", "&Delete"}));
  const int customers = model_.Preview(file)[1].id;
  EXPECT_EQ(customers, 32);
  // Without children the two add entries and the separator come first, so the action entry is at
  // index 3. Each child entry, and each separator of a child, moves it down by one.
  EXPECT_EQ(model_.Preview(customers)[3].text, "A&ction: WINDOW...");
  EXPECT_EQ(model_.Preview(customers)[3].id, customers + kItemAction);
  // The preview keeps CHECKED and HELP but never the separator flag itself.
  EXPECT_EQ(model_.Preview()[2].flags, kMenuChecked | kMenuHelp);
  EXPECT_EQ(model_.Preview(file)[1].flags, 0u);
  EXPECT_EQ(model_.TemplateEntries(), (std::vector<std::string>{"APP.TQM", "Browse..."}));
}

TEST_F(MenuDesigner, AMissingMenuFileReadsTheDefaultTemplate) {
  // The template's item differs from those of the sample, so its text proves where the menu came
  // from.
  WriteAll("Default.tqm", Record("&Window", 0));
  model_.Open("NEW.TQM", nullptr);
  EXPECT_EQ(Names(model_.Menu().Items()), (std::vector<std::string>{"&Window"}));
  // The path stays the one asked for, so a later save goes there and not into the template.
  EXPECT_EQ(model_.Path(), "NEW.TQM");
}

// Runs each way of adding on a fresh sample and compares both levels of the tree, so an item put
// in the wrong list shows up as well as one in the wrong place.
TEST_F(MenuDesigner, EachAddCommandPutsTheNewItemInItsPlace) {
  struct Case {
    const char* name;
    std::function<void(MenuDesignerModel&, int file)> act;
    std::vector<std::string> top, file_children;
  };
  const std::vector<Case> cases = {
      {"bar first", [](MenuDesignerModel& m, int) { m.Command(kBarAddFirst); },
       {"&New", "&File", "&Help"}, {"&Customers", "&Orders"}},
      {"bar last", [](MenuDesignerModel& m, int) { m.Command(kBarAddLast); },
       {"&File", "&Help", "&New"}, {"&Customers", "&Orders"}},
      {"first child", [](MenuDesignerModel& m, int f) { m.Command(f + kItemAddFirst); },
       {"&File", "&Help"}, {"&New", "&Customers", "&Orders"}},
      {"last child", [](MenuDesignerModel& m, int f) { m.Command(f + kItemAddLast); },
       {"&File", "&Help"}, {"&Customers", "&Orders", "&New"}},
      {"insert before the second top-level item",
       [](MenuDesignerModel& m, int) {
         // Insert works on the current menu, so the item it goes before has to be highlighted
         // first.
         m.HighlightDropDown(m.BaseOf(m.Menu().Items().back()));
         m.Insert();
       },
       {"&File", "&New", "&Help"}, {"&Customers", "&Orders"}},
      {"insert before a child",
       [](MenuDesignerModel& m, int f) {
         m.HighlightDropDown(m.Preview(f)[3].id);   // &Orders
         m.Insert();
       },
       {"&File", "&Help"}, {"&Customers", "&New", "&Orders"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without reopening, the item added by the previous case would still be there.
    OpenSample();
    const int file = Top(0);
    ui_.input_answers = {"&New"};
    c.act(model_, file);
    EXPECT_EQ(Names(model_.Menu().Items()), c.top);
    // The item is looked up again by its base, since reopening has replaced the tree; the base of
    // &File is 16 each time.
    EXPECT_EQ(Names(model_.ItemOf(file)->children), c.file_children);
    EXPECT_TRUE(model_.Modified());
    // The preview shows the same order as the tree.
    std::vector<std::string> bar = Texts(model_.Preview());
    // Drops the add entries at both ends and leaves the top-level items.
    EXPECT_EQ(std::vector<std::string>(bar.begin() + 1, bar.end() - 1), c.top);
    std::vector<std::string> drop;
    // Only children have the kind DropDown here; the add entries, the separators and the item's
    // own commands fall away.
    for (const PreviewEntry& e : model_.Preview(file))
      if (e.kind == PreviewEntry::DropDown) drop.push_back(e.text);
    EXPECT_EQ(drop, c.file_children);
  }
  EXPECT_EQ(ui_.inputs_asked.front(), "Enter Menu Item: (Put '&&' before Hot Key)");
}

TEST_F(MenuDesigner, ACancelledInputAddsNothingAndTheNewItemIsANothingItem) {
  OpenSample();
  // The first answer is what a cancelled input returns. The second has commas and is longer than
  // the 31 characters a text may have.
  ui_.input_answers = {"\x18", "Sal,es, and a text much longer than the file keeps"};
  model_.Command(kBarAddLast);
  // The four are those of the sample: File, Customers, Orders and Help.
  EXPECT_EQ(model_.Menu().Count(), 4u);
  EXPECT_FALSE(model_.Modified());
  model_.Command(kBarAddLast);
  const MenuItemDefinition& added = model_.Menu().Items().back();
  // A comma would end the text in the file and lose the item's depth.
  EXPECT_EQ(added.text, std::string("Sales and a text much longer than").substr(0, 31));
  EXPECT_EQ(added.action, kKwNothing);
  // The sample uses the bases 16 to 64, so the new item gets 80. The cancelled input before it
  // used up no base.
  EXPECT_EQ(model_.BaseOf(added), 5 * 16);
}

TEST_F(MenuDesigner, AChildTurnsAWindowItemIntoAPopupAndDeletingItMakesItNothing) {
  OpenSample();
  const int help = Top(1);
  ui_.input_answers = {"&About"};
  model_.Command(help + kItemAddFirst);
  // Held across the deletion below: removing its child leaves the item itself where it is.
  const MenuItemDefinition& item = model_.Menu().Items().back();
  EXPECT_EQ(item.action, kKwPopup);
  // With &About in the list the action entry moves from index 3 to 4 and is greyed, since a pop-up
  // has no action to choose.
  EXPECT_EQ(Texts(model_.Preview(help))[4], "~A&ction: POPUP");
  // The greyed action entry opens nothing.
  model_.Command(help + kItemAction);
  EXPECT_TRUE(host_.actions_asked.empty());

  const int about = model_.Preview(help)[1].id;
  // Two deletions follow, and each takes one answer: refused first, then confirmed.
  ui_.answers = {kNo, kYes};
  model_.Command(about + kItemDelete);
  EXPECT_EQ(item.children.size(), 1u) << "No keeps the item";
  model_.Command(about + kItemDelete);
  EXPECT_TRUE(item.children.empty());
  EXPECT_EQ(item.action, kKwNothing);
  // Back at index 3 and open for choice again, but as NOTHING: the WINDOW action from before the
  // child was added does not return.
  EXPECT_EQ(Texts(model_.Preview(help))[3], "A&ction: NOTHING...");
  // A base whose item is gone finds nothing, so commands that still carry it have no target.
  EXPECT_EQ(model_.ItemOf(about), nullptr);
  EXPECT_EQ(ui_.Numbers(), (std::vector<int>{179, 179}));
  EXPECT_EQ(ui_.messages[0].message.text, "Delete  &About ... Are You Sure?");
}

TEST_F(MenuDesigner, DeletingTheCurrentItemTakesItsChildrenAndLeavesItsSeparatorEntry) {
  OpenSample();
  const int file = Top(0);
  const int customers = model_.Preview(file)[1].id;
  // DeleteCurrent acts on the highlighted drop-down, and deletion leaves no current item behind,
  // which is why &File is highlighted anew further down.
  model_.HighlightDropDown(customers);
  ASSERT_TRUE(model_.ItemCommandsEnabled());
  ui_.answers = {kYes};
  model_.DeleteCurrent();
  EXPECT_EQ(Names(model_.Menu().Items().front().children), (std::vector<std::string>{"&Orders"}));
  // &Customers stood at index 1 with its separator at 2; only the entry of the item was taken out,
  // so the separator moved up.
  EXPECT_EQ(Texts(model_.Preview(file))[1], "-") << "stays until the menu is read again";
  EXPECT_FALSE(model_.ItemCommandsEnabled());

  model_.HighlightDropDown(file);
  ui_.answers = {kYes};
  model_.DeleteCurrent();
  EXPECT_EQ(Names(model_.Menu().Items()), (std::vector<std::string>{"&Help"}));
  EXPECT_EQ(model_.Preview(file).size(), 0u) << "the drop-down went with its item";
  // 48 is the base of &Orders, the third item read.
  EXPECT_EQ(model_.ItemOf(48), nullptr) << "&Orders went with its parent";
  EXPECT_TRUE(model_.Modified());
}

TEST_F(MenuDesigner, HighlightingDecidesTheCurrentMenuAndTheItemCommands) {
  OpenSample();
  const int file = Top(0);
  model_.HighlightDropDown(file);
  EXPECT_EQ(model_.CurrentMenu(), file);
  EXPECT_TRUE(model_.ItemCommandsEnabled());
  // Highlighting a command such as Options turns the item commands off but leaves the current menu
  // alone. The first add entry turns them on again.
  model_.HighlightCommand(file + kItemOptions);
  EXPECT_FALSE(model_.ItemCommandsEnabled());
  EXPECT_EQ(model_.CurrentMenu(), file);
  model_.HighlightCommand(file + kItemAddFirst);
  EXPECT_TRUE(model_.ItemCommandsEnabled());
  // A command of the bar makes the bar current, which is menu 0.
  model_.HighlightCommand(kBarAddLast);
  EXPECT_EQ(model_.CurrentMenu(), 0);
  EXPECT_FALSE(model_.ItemCommandsEnabled());
  // The same highlight turned the commands on above. It does not make &File current again, so with
  // the bar current they stay off.
  model_.HighlightCommand(file + kItemAddFirst);
  EXPECT_FALSE(model_.ItemCommandsEnabled()) << "the bar is no item";
  // An answer lies ready, so an Insert that did go through would add an item and the count would
  // be 5.
  ui_.input_answers = {"&X"};
  model_.Insert();
  EXPECT_EQ(model_.Menu().Count(), 4u) << "Insert does nothing while the commands are off";
}

TEST_F(MenuDesigner, EditAndHelpSetModifiedOnlyWhenTheTextChanged) {
  OpenSample();
  const int help = Top(1);
  // The answers are used in order by the edit, the help and the second edit. The comma in the last
  // one is dropped, so the text becomes "&Info".
  ui_.input_answers = {"&Help", "", "&Info,"};
  model_.Command(help + kItemEdit);
  EXPECT_FALSE(model_.Modified()) << "unchanged text";
  model_.Command(help + kItemHelp);
  EXPECT_FALSE(model_.Modified()) << "help was empty and stays empty";
  model_.Command(help + kItemEdit);
  EXPECT_TRUE(model_.Modified());
  EXPECT_EQ(model_.Menu().Items().back().text, "&Info");
  EXPECT_EQ(Texts(model_.Preview())[2], "&Info");
  ui_.input_answers = {"Shows who made it"};
  model_.Command(help + kItemHelp);
  EXPECT_EQ(model_.Menu().Items().back().help, "Shows who made it");
  // Index 0 is the first edit, 1 the first help input and 2 the second edit; the list keeps
  // growing although the answers are replaced.
  EXPECT_EQ(ui_.inputs_asked[1], "Help Text: (Will Appear in Status Bar)");
  EXPECT_EQ(ui_.inputs_asked[2], "Popup Selection: (Put '&&' before Hot Key)");
}

TEST_F(MenuDesigner, OptionsKeepOnlyTheBreakAndTheSeparatorAndMatchTheSeparatorEntry) {
  OpenSample();
  const int file = Top(0), help = Top(1);
  const int customers = model_.Preview(file)[1].id;
  // The checks run inside the dialog's place, on the model as the designer hands it over, and true
  // confirms it without any change.
  host_.options = [](MenuOptionsModel& d) {
    EXPECT_EQ(d.Chosen(), MenuOptionsModel::Break::Help);
    EXPECT_FALSE(d.SeparatorEnabled()) << "a top-level item without the option";
    EXPECT_EQ(d.Caption(), "&Help  --  Set Options");
    return true;
  };
  model_.Command(help + kItemOptions);
  // Confirming rebuilds the options from what the dialog offers, so CHECKED is lost even though
  // nothing was touched.
  EXPECT_EQ(model_.Menu().Items().back().options, kMenuHelp) << "CHECKED is dropped";
  EXPECT_TRUE(model_.Modified());

  host_.options = [](MenuOptionsModel& d) {
    // A child may have a separator after it, so the box is enabled here. Taking it off must also
    // remove the entry at index 2, which moves &Orders up into its place.
    EXPECT_TRUE(d.SeparatorEnabled());
    d.SetSeparator(false);
    d.Choose(MenuOptionsModel::Break::MenuBreak);
    return true;
  };
  model_.Command(customers + kItemOptions);
  EXPECT_EQ(model_.ItemOf(customers)->options, kMenuBreak);
  EXPECT_EQ(Texts(model_.Preview(file))[2], "&Orders") << "the separator entry went";
  EXPECT_EQ(model_.Preview(file)[1].flags, kMenuBreak);

  // Only the separator is set this time. The break chosen before comes from the item's own options
  // and survives.
  host_.options = [](MenuOptionsModel& d) {
    d.SetSeparator(true);
    return true;
  };
  model_.Command(customers + kItemOptions);
  EXPECT_EQ(Texts(model_.Preview(file))[2], "-");
  EXPECT_EQ(model_.ItemOf(customers)->options, kMenuBreak | kMenuSeparator);
}

TEST(MenuItemOptions, TheRadioButtonFollowsTheFlagsInTheirPrecedence) {
  struct Case {
    unsigned options;
    MenuOptionsModel::Break expected;
  };
  // Each row drops the flag that won in the row before: the bar break goes before the break, and
  // that before Help. CHECKED has no button and leaves None.
  for (const Case& c : {Case{kMenuBarBreak | kMenuBreak | kMenuHelp, MenuOptionsModel::Break::MenuBarBreak},
                        Case{kMenuBreak | kMenuHelp, MenuOptionsModel::Break::MenuBreak},
                        Case{kMenuHelp | kMenuChecked, MenuOptionsModel::Break::Help},
                        Case{kMenuChecked, MenuOptionsModel::Break::None}}) {
    MenuItemDefinition item;
    item.options = c.options;
    EXPECT_EQ(MenuOptionsModel(item, true).Chosen(), c.expected) << c.options;
  }
  // Even when false is passed, an item that already has the separator keeps the box enabled, so
  // that it can be switched off.
  MenuItemDefinition top;
  top.options = kMenuSeparator;
  EXPECT_TRUE(MenuOptionsModel(top, false).SeparatorEnabled()) << "the option is already set";
}

TEST_F(MenuDesigner, SecurityStoresTheChosenLevelAndAppearanceOnOkOnly) {
  OpenSample();
  const int help = Top(1);
  host_.security = [](MenuSecurityModel& d) {
    EXPECT_EQ(d.Caption(), "&Help  --  Security Settings");
    // The buttons are numbered downwards from 112 for level 0: level 7 is 112 - 7 = 105, and level
    // 9 is 103.
    d.ChooseLevel(MenuSecurityModel::ControlLevel(105));   // the button of level 7
    d.ChooseAppearance(MenuAppearance::Invisible);
    // The model has been changed by now, yet a cancelled dialog must leave the item as it was, so
    // the choices are stored only after OK.
    return false;
  };
  model_.Command(help + kItemSecurity);
  EXPECT_EQ(model_.Menu().Items().back().security, 0);
  EXPECT_FALSE(model_.Modified());
  host_.security = [](MenuSecurityModel& d) {
    d.ChooseLevel(MenuSecurityModel::ControlLevel(105));
    d.ChooseAppearance(MenuAppearance::Invisible);
    return true;
  };
  model_.Command(help + kItemSecurity);
  EXPECT_EQ(model_.Menu().Items().back().security, 7);
  EXPECT_EQ(model_.Menu().Items().back().appearance, MenuAppearance::Invisible);
  EXPECT_TRUE(model_.Modified());
  EXPECT_EQ(MenuSecurityModel::LevelControl(9), 103);
  EXPECT_EQ(MenuSecurityModel::LevelControl(0), 112);
}

TEST_F(MenuDesigner, TheActionDialogsChoiceChangesTheItemAndItsEntry) {
  OpenSample();
  const int help = Top(1);
  model_.Command(help + kItemAction);
  EXPECT_EQ(host_.actions_asked, (std::vector<std::string>{"&Help|WINDOW|ABOUT.TQW"}));
  EXPECT_FALSE(model_.Modified()) << "cancelled";
  // The braces give the pair a plain int as its first type, whatever type the keyword has.
  host_.action = std::make_pair(int{kKwExe}, std::string("CALC.EXE"));
  model_.Command(help + kItemAction);
  EXPECT_EQ(model_.Menu().Items().back().action, kKwExe);
  EXPECT_EQ(model_.Menu().Items().back().parameter, "CALC.EXE");
  EXPECT_EQ(Texts(model_.Preview(help))[3], "A&ction: EXE...");
  EXPECT_TRUE(model_.Modified());
}

TEST_F(MenuDesigner, SaveWritesTheMenuAndTheBrushIntoTheDesktop) {
  // The desktop names the menu file and holds a brush that differs from the one chosen below, so a
  // change can be seen.
  WriteAll("APP.TQN", "[Generic App]\r\nMenu=APP.TQM\r\nMenuBrushStyle=0\r\nMenuBrushColor1=-1\r\n"
                      "MenuBrushColor2=0\r\nMenuBrushHatch=0\r\n");
  WriteAll("APP.TQM", kSample);
  DesktopFile desktop;
  desktop.Open("APP", true);
  model_.Open("APP.TQN", &desktop);
  // The stored -1 comes out as 0xFFFF.
  EXPECT_EQ(model_.Brush().color, 0xFFFFu);
  host_.brush_ok = true;
  host_.bitmap_result = "LOGO.BMP";
  model_.ChooseBrush();
  // A new brush alone counts as a change, before the menu has been touched.
  EXPECT_TRUE(model_.Modified());
  ui_.input_answers = {"&Report"};
  model_.Command(Top(0) + kItemAddLast);
  // Ok saves the menu and hands the brush and the bitmap name to the desktop, after which nothing
  // is left to save.
  ASSERT_TRUE(model_.Ok());
  EXPECT_FALSE(model_.Modified());
  EXPECT_EQ(desktop.MenuBrush(), (LogBrush{2, 0x00FF00, 4}));
  EXPECT_EQ(desktop.MenuBitmap(), "LOGO.BMP");

  MenuDefinition back;
  // Read back by a separate definition, so the comparison covers what is in the file and not what
  // the model remembers.
  ASSERT_EQ(back.Open("APP.TQM"), MenuDefinition::OpenResult::File);
  EXPECT_EQ(back, model_.Menu());
  EXPECT_EQ(Names(back.Items().front().children),
            (std::vector<std::string>{"&Customers", "&Orders", "&Report"}));

  // SaveAs only sets the name and Save does the writing. The menu goes to OTHER.TQM although a
  // .TQN name was given.
  model_.SaveAs("OTHER.TQN");
  ASSERT_TRUE(model_.Save());
  EXPECT_EQ(ReadAll("OTHER.TQM"), ReadAll("APP.TQM"));
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(MenuDesigner, AFileThatCannotBeWrittenKeepsTheDesignerModified) {
  OpenSample();
  // Clearing marks the model as modified without any input, which is the state the failed save has
  // to keep.
  model_.Clear();
  // The folder "missing" does not exist, so the file cannot be created. SaveAs itself gives no
  // message; the single 665 comes from Save.
  model_.SaveAs((dir_.path() / "missing" / "APP.TQM").string());
  EXPECT_FALSE(model_.Save());
  EXPECT_TRUE(model_.Modified());
  EXPECT_EQ(ui_.Numbers(), (std::vector<int>{665}));
}

TEST_F(MenuDesigner, ClearAndTemplatesStartTheMenuAfreshWithCommandBase16) {
  // Lies in the directory when the designer opens, so the template box holds it at index 1, after
  // APP.TQM.
  WriteAll("SHORT.TQM", Record("&Only", 0));
  OpenSample();
  model_.Clear();
  EXPECT_TRUE(model_.Menu().Empty());
  EXPECT_EQ(Texts(model_.Preview()), (std::vector<std::string>{"&Add>>", "<<A&dd"}));
  EXPECT_TRUE(model_.Modified());

  // The template box: APP.TQM, SHORT.TQM, Browse...
  model_.ChooseTemplate(1);
  EXPECT_EQ(Names(model_.Menu().Items()), (std::vector<std::string>{"&Only"}));
  // Numbering starts over with each new menu; carrying on from the sample would give 80.
  EXPECT_EQ(Top(0), 16);
  EXPECT_EQ(model_.Path(), "APP.TQM") << "the menu file stays";

  // Browse: cancelled, then a file of the wrong type, then a good one.
  ui_.file_answers = {"", "NOTES.TXT", "SHORT.TQM"};
  model_.ChooseTemplate(2);
  // A cancelled Browse puts the selection back on the last template chosen.
  EXPECT_EQ(model_.TemplateSelection(), 1);
  model_.ChooseTemplate(2);
  EXPECT_EQ(ui_.Numbers(), (std::vector<int>{735}));
  EXPECT_EQ(Names(model_.Menu().Items()), (std::vector<std::string>{"&Only"})) << "the menu stays";
  // NOTES.TXT was refused as a menu but still entered the box at index 2, which moved Browse... to
  // 3.
  model_.ChooseTemplate(3);   // Browse... stays last
  ASSERT_EQ(ui_.file_dialogs.size(), 3u);
  EXPECT_EQ(model_.TemplateSelection(), 1) << "SHORT.TQM was in the box already";
  EXPECT_EQ(ui_.file_dialogs[0].title, "Select Menu Template");
  // The length is given because the filter has zeros inside: 12 characters and a zero, then 5 and
  // a zero, make 19. Without it the string would end after "Menus (.TQM)".
  EXPECT_EQ(ui_.file_dialogs[0].filter, std::string("Menus (.TQM)\0*.TQM\0", 19));
  EXPECT_EQ(model_.TemplateEntries(),
            (std::vector<std::string>{"APP.TQM", "SHORT.TQM", "NOTES.TXT", "Browse..."}));
}

TEST_F(MenuDesigner, CommandBasesPassOverTheBarsCommands) {
  // Neither this file nor a template exists, so the designer starts with an empty menu and
  // numbering at 16.
  model_.Open("NONE.TQM", nullptr);
  std::vector<std::string> answers(25, "&I");
  ui_.input_answers = answers;
  for (int i = 0; i < 25; ++i) model_.Command(kBarAddLast);
  std::vector<int> bases;
  for (const MenuItemDefinition& item : model_.Menu().Items()) bases.push_back(model_.BaseOf(item));
  // Index 17 has the regular 18 * 16 = 288. The next multiple, 304, is passed over because an item
  // command at offset 6 would be 310, a command of the bar, so index 18 gets 320.
  EXPECT_EQ(bases[17], 18 * 16);
  EXPECT_EQ(bases[18], 20 * 16) << "304 + 6 would be the bar's 310";
  // The bar's own commands still add to the bar.
  ui_.input_answers = {"&Last"};
  // With this many items a base that clashed with the bar's numbers would send this command to an
  // item instead.
  model_.Command(kBarAddFirst);
  EXPECT_EQ(model_.Menu().Items().front().text, "&Last");
}

TEST(MenuDesignerKeys, TheHooksDecideAsTheDesignerSays) {
  using K = DesignerKeyAction;
  constexpr int kTab = 9, kEnter = 13, kIns = 0x2D, kDel = 0x2E;
  struct Case {
    // The key is a Windows virtual-key code, focused is the control that has the focus, and
    // commands says whether the item commands are enabled.
    int key;
    bool shift, alt;
    int focused;
    bool commands;
    K expected;
  };
  // Tab runs through the bar and leaves it for the preview at either end: forwards from Cancel,
  // backwards from the template box. With the item commands off, Tab goes from Clear straight to
  // Brush, and Alt+D is swallowed rather than passed on like the unknown Alt+X.
  const Case bar[] = {
      {kTab, false, false, kDesignerTemplateId, true, {K::Focus, kDesignerClearId}},
      {kTab, false, false, kDesignerClearId, false, {K::Focus, kDesignerBrushId}},
      {kTab, false, false, kDesignerCancelId, true, {K::FocusPreview, 0}},
      {kTab, true, false, kDesignerTemplateId, true, {K::FocusPreview, 0}},
      {kTab, true, false, kDesignerOkId, true, {K::Focus, kDesignerBrushId}},
      {kEnter, false, false, kDesignerBrushId, true, {K::Press, kDesignerBrushId}},
      {'C', false, true, kDesignerTemplateId, true, {K::Press, kDesignerCancelId}},
      {'L', false, true, kDesignerTemplateId, true, {K::Press, kDesignerClearId}},
      {'O', false, true, kDesignerTemplateId, true, {K::Press, kDesignerOkId}},
      {'T', false, true, kDesignerOkId, true, {K::Press, kDesignerTemplateId}},
      {'I', false, true, kDesignerOkId, true, {K::Press, kDesignerInsertId}},
      {'D', false, true, kDesignerOkId, false, {K::Swallow, 0}},
      {'X', false, true, kDesignerOkId, true, {K::Pass, 0}},
  };
  for (const Case& c : bar)
    EXPECT_EQ(DecideBarKey(c.key, c.shift, c.alt, c.focused, c.commands, false), c.expected)
        << c.key << " shift " << c.shift << " alt " << c.alt << " on " << c.focused;
  // The last argument tells of an open input box; the same Tab that moves the focus above then
  // gives the default action.
  EXPECT_EQ(DecideBarKey(kTab, false, false, kDesignerOkId, true, true), K{});

  // The parentheses keep the comma inside the braces from splitting the macro's arguments. The
  // first true enables the item commands; with false, the Delete key below only beeps.
  EXPECT_EQ(DecidePreviewKey(kIns, false, false, true, false, false), (K{K::Insert, 0}));
  EXPECT_EQ(DecidePreviewKey(kDel, false, false, false, false, false), (K{K::Beep, 0}));
  EXPECT_EQ(DecidePreviewKey(kDel, false, false, true, true, true), K{}) << "an input box is open";
  EXPECT_EQ(DecidePreviewKey(kIns, false, true, true, false, false), K{}) << "with Alt";
  // Closes the ring with the bar: Tab enters it at the template box and Shift+Tab at Cancel, the
  // same ends from which the bar leads back to the preview.
  EXPECT_EQ(DecidePreviewKey(kTab, false, false, false, false, false), (K{K::Focus, kDesignerTemplateId}));
  EXPECT_EQ(DecidePreviewKey(kTab, true, false, false, false, false), (K{K::Focus, kDesignerCancelId}));
}

}  // namespace
}  // namespace tq
