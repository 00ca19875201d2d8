/*
 * Drives a DesktopPanelModel through a temporary project folder and checks what it leaves behind:
 * its own fields and lists, the files on disk, the messages and dialogs recorded by the scripted
 * user interface, and the event log of FakeHost. A fixture test first puts files and settings in
 * place, since opening the panel reads them, then opens the panel, clears the logs with Forget,
 * scripts the answers and makes the call under test. Forget leaves scripted answers alone, so they
 * are set anew where a call needs them. The key test at the end needs no fixture, because the key
 * decision is a plain function of its arguments.
 */
#include "panel/desktop_panel.h"

#include <gtest/gtest.h>

#include <regex>

#include <filesystem>
#include <string>
#include <vector>

#include "common/settings.h"
#include "native/desktop/panel_test_support.h"
#include "platform/fs.h"
#include "platform/profile.h"

namespace tq::paneltest {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Expected as the last entry of each combo list, so a test can find its index as the size of the
// list less one.
const std::string kBrowse = "Browse ...";

// Reads the key from the file itself and not through the model, so a test sees what was really
// written. The fallback text keeps a missing key apart from an empty one: a test that expects ""
// also demands that the key exists.
std::string Stored(const std::string& file, const char* key) {
  return platform::ProfileString("Generic App", key, "<absent>", file);
}

TEST_F(PanelTest, InitialiseFillsFieldsCombosAndUsedLists) {
  CopyAllFixtures();
  WriteDesktop({"Title=Shop", "Icon=SHOP.ICO", "Menu=APP.TQM"});
  DesktopPanelModel& p = OpenPanel();

  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_TRUE(p.Ready());
  EXPECT_FALSE(p.Modified());
  EXPECT_EQ(p.Title(), "Shop");
  // No SHOP.ICO is in the folder, so the stored name is shown as it stands and does not join the
  // entries, which come from the directory.
  EXPECT_EQ(p.Combo(kIconCombo).text, "SHOP.ICO");
  EXPECT_EQ(p.Combo(kIconCombo).entries, (Strings{"Default.ICO", kBrowse}));
  EXPECT_EQ(p.Combo(kMenuCombo).text, "APP.TQM");
  // The directory's menus without the template of new menus.
  EXPECT_EQ(p.Combo(kMenuCombo).entries, (Strings{"APP.TQM", kBrowse}));
  // The fixtures hold no .FIL file, which leaves the browse entry alone.
  EXPECT_EQ(p.Combo(kFiltersCombo).entries, (Strings{kBrowse}));

  // The menu names CUSTOMER; its button opens ORDERS; LOOSE, which nobody
  // names, has a button that opens EXTRA.
  EXPECT_EQ(p.List(kWindowsList), (Strings{"CUSTOMER.TQW", "ORDERS.TQW", "EXTRA.TQW"}));
  EXPECT_EQ(p.Combo(kWindowsCombo).entries,
            (Strings{"CUSTOMER.TQW", "EXTRA.TQW", "LOOSE.TQW", "ORDERS.TQW", kBrowse}));
  // The desktop file stores no window, so the text is the first entry of the combo. The data file
  // combo below follows the same rule.
  EXPECT_EQ(p.Combo(kWindowsCombo).text, "CUSTOMER.TQW");
  // REPORT lines: SALES.REP is in the directory, STOCK.REP joins the combo.
  EXPECT_EQ(p.List(kReportsList), (Strings{"SALES.REP", "STOCK.REP"}));
  EXPECT_EQ(p.Combo(kReportsCombo).entries, (Strings{"SALES.REP", "STOCK.REP", kBrowse}));
  // Data files from the headers of the used windows only, each once.
  EXPECT_EQ(p.List(kDataFilesList), (Strings{"CUSTOMER.DBF", "ORDERS.DBF", "EXTRA.DBF"}));
  // The file found in the directory comes first. The names taken from the window headers follow in
  // the order of the used list, although no such files exist on disk.
  EXPECT_EQ(p.Combo(kDataFilesCombo).entries,
            (Strings{"STOCK.DBF", "CUSTOMER.DBF", "ORDERS.DBF", "EXTRA.DBF", kBrowse}));
  EXPECT_EQ(p.Combo(kDataFilesCombo).text, "STOCK.DBF");
}

// A refresh looks up the data file extensions of every registry entry: the
// settings file is read once for all of them, and the lists are those that
// every entry gives.
TEST_F(PanelTest, ARefreshReadsTheSettingsFileOnce) {
  CopyAllFixtures();
  // An empty file is enough, as the combo goes by the extension. It belongs to the second registry
  // entry and so shows that the search does not end with the first.
  test::WriteAll(dir_.file("PARTS.TQB"), "");
  WriteDesktop({"Title=Shop", "Menu=APP.TQM"});
  int index = 0;
  settings::ClearRegistry(index);
  settings::AddRegistryEntry(index, "XBASE", ".DBF", "QXB.DLL");
  settings::AddRegistryEntry(index, "TQC3", ".TQB", "TQC3.DLL");
  settings::AddRegistryEntry(index, "SQL", ".TQS", "TQSQL.DLL");
  DesktopPanelModel& p = OpenPanel();
  // Taken after the panel is open, so that reads made while opening do not count. The counter runs
  // on across tests, which is why the difference is compared and not the total.
  const std::size_t before = platform::ProfileFileReads();
  p.RefreshUsedLists();
  EXPECT_EQ(platform::ProfileFileReads() - before, 1u);
  // STOCK.DBF comes from the first registry entry and PARTS.TQB from the second. The third adds
  // nothing, as the folder has no .TQS file.
  EXPECT_EQ(p.Combo(kDataFilesCombo).entries,
            (Strings{"STOCK.DBF", "PARTS.TQB", "CUSTOMER.DBF", "ORDERS.DBF", "EXTRA.DBF", kBrowse}));
}

TEST_F(PanelTest, MenuThatCannotBeOpenedLeavesOnlyTheDirectory) {
  // LOOSE.TQW, whose button opens EXTRA, is left out on purpose. With it in the folder EXTRA would
  // count as used even without a menu.
  CopyFixtures({"EXTRA.TQW", "Default.tqm"});
  WriteDesktop({"Menu=GONE.TQM"});
  DesktopPanelModel& p = OpenPanel();
  // Not the template in its place: nothing is used.
  EXPECT_TRUE(p.List(kWindowsList).empty());
  EXPECT_TRUE(p.List(kReportsList).empty());
  EXPECT_EQ(p.Combo(kWindowsCombo).entries, (Strings{"EXTRA.TQW", kBrowse}));
}

TEST_F(PanelTest, FieldsAreStoredOnlyWhenReadyAndFollowTheModifiedState) {
  WriteDesktop({"Title=Shop"});
  const std::string before = test::ReadAll(dir_.file("APP.TQN"));
  // Constructed but not initialised, so it is not ready: the edit must leave APP.TQN unchanged to
  // the byte.
  DesktopPanelModel early("APP", host_);
  early.SetFieldText(kTitleEdit, "Too Early");
  EXPECT_EQ(test::ReadAll(dir_.file("APP.TQN")), before);

  DesktopPanelModel& p = OpenPanel();
  p.SetFieldText(kTitleEdit, "Corner Shop");
  EXPECT_EQ(Stored(dir_.file("APP.TQN"), "Title"), "Corner Shop");
  EXPECT_TRUE(p.Modified());
  // Two fields now differ from the opened state. Putting the title back leaves the menu changed,
  // so the panel stays modified until the menu is empty again. The four edits after opening thus
  // give two changes of state: 1 at the first and 0 at the last.
  p.SetFieldText(kMenuCombo, "APP.TQM");
  p.SetFieldText(kTitleEdit, "Shop");
  EXPECT_TRUE(p.Modified());
  p.SetFieldText(kMenuCombo, "");
  EXPECT_FALSE(p.Modified());
  // Told once per change of state.
  EXPECT_EQ(host_.Only("modified:"), (Strings{"modified:1", "modified:0"}));
}

// An edit goes straight into APP.TQN, while APP.TQO receives it on saving. Discard therefore has
// to rewrite APP.TQN, and checking the file as well as the modified flag catches a revert that
// happens in memory alone.
TEST_F(PanelTest, SaveCommitsDiscardRevertsSaveAsMovesToTheNewPair) {
  WriteDesktop({"Title=Shop"});
  DesktopPanelModel& p = OpenPanel();
  p.SetFieldText(kTitleEdit, "Changed");
  p.Discard();
  EXPECT_EQ(Stored(dir_.file("APP.TQN"), "Title"), "Shop");
  EXPECT_FALSE(p.Modified());

  p.SetFieldText(kTitleEdit, "Kept");
  p.Save();
  EXPECT_EQ(Stored(dir_.file("APP.TQO"), "Title"), "Kept");
  EXPECT_FALSE(p.Modified());

  p.SaveAs("SHOP.TQN");
  // The panel takes on the new name with its extension, just as it was passed.
  EXPECT_EQ(p.Name(), "SHOP.TQN");
  EXPECT_EQ(Stored(dir_.file("SHOP.TQN"), "Title"), "Kept");
}

TEST_F(PanelTest, MenuStepWithEmptyComboBrowsesAndCancelDoesNothingElse) {
  CopyAllFixtures();
  DesktopPanelModel& p = OpenPanel();
  Forget();
  // No file answer is scripted, so the dialog ends as cancelled. One dialog and no designer event
  // show that the step stopped there.
  EXPECT_EQ(p.Press(kMenuButton), FocusMove::None);
  ASSERT_EQ(ui_.file_dialogs.size(), 1u);
  EXPECT_EQ(ui_.file_dialogs[0].title, "Select Menu");
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_TRUE(host_.Only("designer:").empty());
  EXPECT_EQ(p.Combo(kMenuCombo).text, "");
  // Empty and not "<absent>": the key is in the file although this test wrote no desktop file of
  // its own.
  EXPECT_EQ(Stored(dir_.file("APP.TQN"), "Menu"), "");
  // The hook is off while a dialog is open. Giving up must put it back, or the panel's keys would
  // stay dead.
  EXPECT_EQ(host_.LastHook(), "hook+");
}

TEST_F(PanelTest, StepButtonEditsTheBrowsedFileWithoutAsking) {
  CopyAllFixtures();
  WriteDesktop({"Title=Corner Shop"});
  DesktopPanelModel& p = OpenPanel();
  Forget();
  // A file of the project folder is kept by its bare name.
  ui_.file_answers = {dir_.file("APP.TQM")};
  p.Press(kMenuButton);
  EXPECT_TRUE(ui_.messages.empty());
  // The event reads caption, file, title. The full path given to the dialog has become the bare
  // APP.TQM in both places, and the title comes from the panel's field.
  EXPECT_EQ(host_.Only("designer:"),
            (Strings{"designer:Menu Designer  --  APP.TQM|APP.TQM|Corner Shop"}));
  EXPECT_EQ(p.Combo(kMenuCombo).text, "APP.TQM");
  EXPECT_EQ(Stored(dir_.file("APP.TQN"), "Menu"), "APP.TQM");
  // The menu chosen feeds the used lists.
  EXPECT_EQ(p.List(kReportsList), (Strings{"SALES.REP", "STOCK.REP"}));
}

TEST_F(PanelTest, UpdateMenuEditsTheMenuDirectlyAndDoesNothingWithoutOne) {
  CopyAllFixtures();
  DesktopPanelModel& p = OpenPanel();
  Forget();
  EXPECT_EQ(p.Press(kUpdateMenuButton), FocusMove::None);
  // Not even a hook event is logged: without a menu the button returns before it touches the host.
  EXPECT_TRUE(host_.events.empty());
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_TRUE(ui_.file_dialogs.empty());

  // The typed name is completed before use: "app" becomes APP.TQM. The title is empty here, so the
  // expected event ends with a bare bar.
  p.SetFieldText(kMenuCombo, "app");
  p.Press(kUpdateMenuButton);
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_EQ(host_.Only("designer:"), (Strings{"designer:Menu Designer  --  APP.TQM|APP.TQM|"}));
}

// The edit action of each step, not in direct mode: what is asked, what is
// opened or started, and where the focus goes.
TEST_F(PanelTest, EditActionAsksAndOpensByStep) {
  CopyAllFixtures();
  // Lets the data file step make PARTS.DBF by copying this template, so the "parts" case expects
  // no question at all. The content is compared at the end of the test.
  test::WriteAll(dir_.file("PARTS.KBF"), "template");
  WriteDesktop({"Title=Shop"});
  DesktopPanelModel& p = OpenPanel();
  // One call of the edit action: the text typed, the answers given in turn, the message numbers
  // expected, the host events and the focus result. An empty answer list goes with cases where no
  // choice is offered.
  struct Case {
    const char* label;
    int step;
    const char* text;
    std::vector<int> answers;
    std::vector<int> shown;
    Strings opened;   // host events of designers and starts
    FocusMove move;
  };
  // Refusing to create a missing file holds the focus on the field, since the name leads nowhere.
  // Answering no for a file that exists lets the focus go, and cancel holds it. Names are
  // completed and put in upper case: "sales.txt" starts SALES.REP in the report step, whereas
  // "q.rep" is refused with 735 in the filter step. The cases share one folder and one panel, so
  // files made by earlier cases are still there for later ones.
  const std::vector<Case> cases = {
      {"icon missing, create", kIconCombo, "app", {kYes}, {212}, {"watch:Workshop APP.ICO"},
       FocusMove::None},
      {"icon missing, refused", kIconCombo, "other", {kNo}, {212}, {}, FocusMove::StayOnField},
      {"icon present, cancel", kIconCombo, "default", {kCancel}, {211}, {},
       FocusMove::StayOnField},
      {"icon present, no", kIconCombo, "default.ico", {kNo}, {211}, {}, FocusMove::None},
      {"menu present", kMenuCombo, "app.tqm", {kYes}, {216},
       {"designer:Menu Designer  --  APP.TQM|APP.TQM|Shop"}, FocusMove::None},
      {"menu missing, refused", kMenuCombo, "new", {kNo}, {215}, {}, FocusMove::StayOnField},
      {"menu name too long", kMenuCombo, "muchtoolong", {}, {732}, {}, FocusMove::StayOnField},
      {"report", kReportsCombo, "sales.txt", {kYes}, {231}, {"start:Report.exe SALES.REP@1"},
       FocusMove::None},
      {"filter", kFiltersCombo, "q", {kYes}, {232}, {"start:Filter.exe Q.FIL@1"},
       FocusMove::None},
      {"filter, wrong extension", kFiltersCombo, "q.rep", {}, {735}, {},
       FocusMove::StayOnField},
      {"data file from its template copy", kDataFilesCombo, "parts", {}, {},
       {"designer:Datafile  --  PARTS.DBF|PARTS.DBF"}, FocusMove::None},
      {"data file missing, refused", kDataFilesCombo, "nothing", {kNo}, {222}, {},
       FocusMove::StayOnField},
      {"data file present", kDataFilesCombo, "stock.dbf", {kYes}, {229},
       {"designer:Datafile  --  STOCK.DBF|STOCK.DBF"}, FocusMove::None},
      {"data file of no driver", kDataFilesCombo, "x.abc", {}, {597}, {},
       FocusMove::StayOnField},
      {"window missing, create", kWindowsCombo, "new", {kYes}, {224},
       {"designer:Window  --  NEW.TQW|NEW.TQW"}, FocusMove::None},
      {"window present, no", kWindowsCombo, "orders", {kNo}, {230}, {}, FocusMove::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Forget();
    p.SetFieldText(c.step, c.text);
    ui_.answers = c.answers;
    EXPECT_EQ(p.EditAction(c.step, false, false), c.move);
    EXPECT_EQ(ui_.Numbers(), c.shown);
    // Collected by kind and not by time: designers, then watched starts, then plain starts. No
    // case expects more than one event, so the grouping hides no order.
    Strings opened = host_.Only("designer:");
    for (const std::string& e : host_.Only("watch:")) opened.push_back(e);
    for (const std::string& e : host_.Only("start:")) opened.push_back(e);
    EXPECT_EQ(opened, c.opened);
    // The log was cleared before the call, so this demands that the action itself put the hook
    // back, including on the refused paths.
    EXPECT_EQ(host_.LastHook(), "hook+");
    EXPECT_FALSE(p.InAction());
  }
  // The icon was made from the default icon and watched as the icon editor.
  EXPECT_EQ(test::ReadAll(dir_.file("APP.ICO")), test::ReadAll(dir_.file("Default.ICO")));
  EXPECT_EQ(test::ReadAll(dir_.file("PARTS.DBF")), "template");
}

TEST_F(PanelTest, IconEditorIsWatchedAndItsEndFocusesTheIconButton) {
  CopyAllFixtures();
  // Replaces the icon program that the previous test sees as "Workshop". The watched command is
  // this name followed by the icon file.
  settings::SetIconEditor("PAINT.EXE");
  DesktopPanelModel& p = OpenPanel();
  p.SetFieldText(kIconCombo, "default");
  Forget();
  p.Press(kIconButton);   // direct: no question
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_EQ(host_.Only("mode:"), (Strings{"mode:3"}));
  EXPECT_EQ(host_.Only("watch:"), (Strings{"watch:PAINT.EXE DEFAULT.ICO"}));
  EXPECT_EQ(p.Combo(kIconCombo).text, "DEFAULT.ICO");

  // FakeHost starts nothing, so the test reports the end of the editor itself. The panel answers
  // with the control to focus, sets the watch mode back to 0 and restores the hook.
  EXPECT_EQ(p.OnJobEnded(kModeIconEditor, 0), FocusMove::IconButton);
  EXPECT_EQ(host_.LastMode(), "mode:0");
  EXPECT_EQ(host_.LastHook(), "hook+");
}

TEST_F(PanelTest, EnterRunsTheStepOrPressesTheFocusedButton) {
  CopyAllFixtures();
  DesktopPanelModel& p = OpenPanel();
  // Focusing a step's field makes it the current step, which a finished Enter sets back to 0. That
  // is why the field is focused again before the cancelled case below.
  EXPECT_EQ(p.FieldFocused(kWindowsCombo), 243);
  p.SetFieldText(kWindowsCombo, "orders.tqw");
  Forget();
  ui_.answers = {kYes};
  // The edit action alone gives None when it succeeds. Enter turns that into a move to the next
  // control, while a cancelled step still gives StayOnField.
  EXPECT_EQ(p.Enter(kWindowsCombo), FocusMove::NextControl);
  EXPECT_EQ(ui_.Numbers(), (std::vector<int>{230}));
  EXPECT_EQ(p.CurrentStep(), 0);

  // Cancelled: the focus stays and the step with it.
  EXPECT_EQ(p.FieldFocused(kWindowsCombo), 243);
  ui_.answers = {kCancel};
  EXPECT_EQ(p.Enter(kWindowsCombo), FocusMove::StayOnField);
  EXPECT_EQ(p.CurrentStep(), kWindowsCombo);

  // The title is a field without an edit action, so Enter shows no message and just moves on.
  EXPECT_EQ(p.FieldFocused(kTitleEdit), 240);
  Forget();
  EXPECT_EQ(p.Enter(kTitleEdit), FocusMove::NextControl);
  EXPECT_TRUE(ui_.messages.empty());

  Forget();
  // On a button Enter acts as a press: the program of the desktop is started, with 3 as the show
  // value.
  p.Enter(kRunButton);
  EXPECT_EQ(host_.Only("start:"), (Strings{"start:APP.exe@3"}));
}

TEST_F(PanelTest, IconFieldLosingTheFocusChecksItsName) {
  CopyAllFixtures();
  DesktopPanelModel& p = OpenPanel();
  struct Case {
    const char* text;
    std::vector<int> answers;
    std::vector<int> shown;
    Strings started;
    FocusMove move;
  };
  // The order of the last two cases matters. Refusing must leave no shop.ICO behind, or the second
  // "shop" would find the file and message 212 would not appear. An empty name and an existing
  // icon pass without a word.
  const std::vector<Case> cases = {
      {"", {}, {}, {}, FocusMove::None},
      {"Default.ICO", {}, {}, {}, FocusMove::None},
      {"two.dots.ico", {}, {737}, {}, FocusMove::StayOnField},
      {"shop.bmp", {}, {735}, {}, FocusMove::StayOnField},
      {"shop", {kNo}, {212}, {}, FocusMove::StayOnField},
      {"shop", {kYes}, {212}, {"start:Workshop shop.ICO@1"}, FocusMove::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Forget();
    // Needed in each round, because losing the focus has set the current step back to 0.
    p.FieldFocused(kIconCombo);
    p.SetFieldText(kIconCombo, c.text);
    ui_.answers = c.answers;
    EXPECT_EQ(p.FieldFocusLost(kIconCombo), c.move);
    EXPECT_EQ(ui_.Numbers(), c.shown);
    // Leaving the field starts the icon program unwatched and keeps the name as typed, shop.ICO.
    // The edit action instead starts it watched, with the name in upper case.
    EXPECT_EQ(host_.Only("start:"), c.started);
    // Cleared even when the focus is to stay on the field, unlike a cancelled Enter, which keeps
    // its step.
    EXPECT_EQ(p.CurrentStep(), 0);
  }
  EXPECT_TRUE(fs::exists(dir_.file("shop.ICO")));
}

TEST_F(PanelTest, BrowseOfEachStep) {
  CopyAllFixtures();
  // XBASE is registered first below, so the .TQB entry can lead the data file filter, and give the
  // initial pattern, only through this setting.
  settings::SetDefaultDLLExt(".TQB");
  int index = 0;
  settings::ClearRegistry(index);
  settings::AddRegistryEntry(index, "XBASE", ".DBF", "QXB.DLL");
  settings::AddRegistryEntry(index, "TQC3", ".TQB", "TQC3.DLL");
  DesktopPanelModel& p = OpenPanel();
  struct Case {
    int step;
    const char* title;
    const char* initial;
    // A std::string, because the filter has zero characters inside it. The icon filter is 19
    // characters long: 12 for the label, 5 for the pattern and a zero after each. As a plain C
    // string it would end after the label, and the comparison would miss the pattern.
    std::string filter;
  };
  using namespace std::string_literals;
  const std::vector<Case> cases = {
      {kIconCombo, "Select Icon", "*.ICO", "Icons (.ICO)\0*.ICO\0"s},
      {kMenuCombo, "Select Menu", "*.TQM", "Menus (.TQM)\0*.TQM\0"s},
      {kReportsCombo, "Select Report", "*.REP", "Reports (.REP)\0*.REP\0"s},
      {kFiltersCombo, "Select Filter", "*.FIL", "Filters (.FIL)\0*.FIL\0"s},
      {kWindowsCombo, "Select Window", "*.TQW", "Windows (.TQW)\0*.TQW\0"s},
      // The default extension's entry first.
      {kDataFilesCombo, "Select Datafile", "*.TQB",
       "TQC3 Files (.TQB)\0*.TQB\0XBASE Files (.DBF)\0*.DBF\0"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Forget();
    const std::string before = p.Combo(c.step).text;
    // The browse entry is the last one, so its index follows from the size, whatever files the
    // folder holds.
    const int browse = static_cast<int>(p.Combo(c.step).entries.size()) - 1;
    // No file answer is scripted, so the selection is given up: it returns false and the text
    // stays what it was.
    EXPECT_FALSE(p.ComboSelection(c.step, browse));
    ASSERT_EQ(ui_.file_dialogs.size(), 1u);
    EXPECT_EQ(ui_.file_dialogs[0].title, c.title);
    EXPECT_EQ(ui_.file_dialogs[0].initial, c.initial);
    EXPECT_EQ(ui_.file_dialogs[0].filter, c.filter);
    EXPECT_NE(ui_.file_dialogs[0].flags & 0x8u, 0u);   // the folder stays as it is
    EXPECT_EQ(p.Combo(c.step).text, before);
    // The hook must be off before the dialog opens, so its removal has to be the first event of
    // all.
    EXPECT_EQ(host_.events.front(), "hook-");
    EXPECT_EQ(host_.LastHook(), "hook+");
  }

  // A file of another folder keeps its path and goes to the top.
  Forget();
  fs::create_directory(dir_.path() / "elsewhere");
  const std::string far = (dir_.path() / "elsewhere" / "FAR.REP").string();
  ui_.file_answers = {far};
  // STOCK.REP is absent because no menu is chosen and so no REPORT line is read. Index 1 is
  // therefore the browse entry.
  ASSERT_EQ(p.Combo(kReportsCombo).entries, (Strings{"SALES.REP", kBrowse}));
  EXPECT_TRUE(p.ComboSelection(kReportsCombo, 1));
  EXPECT_EQ(p.Combo(kReportsCombo).text, far);
  EXPECT_EQ(p.Combo(kReportsCombo).entries, (Strings{far, "SALES.REP", kBrowse}));
  // An entry that is not "Browse ..." only goes into the edit field.
  Forget();
  // The same index as before now means SALES.REP, since the far file has moved the other entries
  // down by one.
  EXPECT_TRUE(p.ComboSelection(kReportsCombo, 1));
  EXPECT_EQ(p.Combo(kReportsCombo).text, "SALES.REP");
  EXPECT_TRUE(ui_.file_dialogs.empty());
}

TEST_F(PanelTest, MenuComboRefreshesTheUsedLists) {
  CopyAllFixtures();
  DesktopPanelModel& p = OpenPanel();
  EXPECT_TRUE(p.List(kReportsList).empty());
  // Index 0 is APP.TQM, the one menu the combo lists. Picking it stores the name and rebuilds the
  // used lists in the same call.
  EXPECT_TRUE(p.ComboSelection(kMenuCombo, 0));
  EXPECT_EQ(p.List(kReportsList), (Strings{"SALES.REP", "STOCK.REP"}));
  EXPECT_EQ(Stored(dir_.file("APP.TQN"), "Menu"), "APP.TQM");
  p.FieldFocused(kMenuCombo);
  p.SetFieldText(kMenuCombo, "");
  p.FieldFocusLost(kMenuCombo);
  // Reports came from the menu alone, so they go with it. CUSTOMER leaves the windows list too,
  // while ORDERS stays because CUSTOMER's button still opens it.
  EXPECT_TRUE(p.List(kReportsList).empty());
  // EXTRA stays used through LOOSE's button, menu or not.
  EXPECT_EQ(p.List(kWindowsList), (Strings{"ORDERS.TQW", "EXTRA.TQW"}));
}

// ---- Generate

TEST_F(PanelTest, GenerateChecksTitleBeforeTheMenuIsLookedAt) {
  CopyAllFixtures();
  // A menu whose reading shows a message: reading it would be seen.
  test::WriteAll(dir_.file("BAD.TQM"), "&File,00\r\nWINDOW,CUSTOMER.TQW\r\nLEVELX,ITEM_DISABLED\r\n"
                                       "NoHelp\r\n\r\n\r\n");
  WriteDesktop({"Menu=BAD.TQM"});
  DesktopPanelModel& p = OpenPanel();
  // Drops whatever opening the panel has shown, as that already reads the menu. Then 690 standing
  // alone shows that Generate stopped at the title.
  Forget();
  p.Press(kGenerateButton);
  EXPECT_EQ(ui_.Numbers(), (std::vector<int>{690}));
  EXPECT_EQ(host_.events.front(), "hook-");
  EXPECT_EQ(host_.LastHook(), "hook+");

  p.SetFieldText(kTitleEdit, "Shop");
  // With the title filled in, the check moves on to the missing menu and reports 691. Neither
  // attempt may write APP.DEF.
  p.SetFieldText(kMenuCombo, "");
  Forget();
  p.Generate();
  EXPECT_EQ(ui_.Numbers(), (std::vector<int>{691}));
  EXPECT_FALSE(fs::exists(dir_.file("APP.DEF")));
}

TEST_F(PanelTest, GenerateRequiresTheParentsOfUsedDataFiles) {
  CopyAllFixtures();
  // The layout that keeps its stored link types: no definitions are read.
  test::WriteAll(dir_.file("APP.lnk"), "[SUPPLIER.DBF SUPNO\r\nCUSTOMER.DBF SUPNO LT_ONEMANY\r\n");
  // The menu makes CUSTOMER.DBF a used data file. The link layout names SUPPLIER.DBF as its
  // parent, which no used window has, so generation stops with 155 and the message names the
  // parent.
  WriteDesktop({"Title=Shop", "Menu=APP.TQM"});
  DesktopPanelModel& p = OpenPanel();
  Forget();
  p.Generate();
  ASSERT_EQ(ui_.Numbers(), (std::vector<int>{155}));
  EXPECT_NE(ui_.Last()->text.find("SUPPLIER.DBF"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_.file("APP.DEF")));
}

TEST_F(PanelTest, CheckDesktopForGenerationMakesTheSameChecks) {
  CopyAllFixtures();
  struct Case {
    Strings keys;
    const char* links;
    std::vector<int> shown;
  };
  // In the third case LOOSE.DBF is a parent that is not used, although LOOSE.TQW lies in the
  // folder. In the fourth CUSTOMER.DBF and ORDERS.DBF are both used, so the link is accepted and
  // no message appears.
  const std::vector<Case> cases = {
      {{"Menu=APP.TQM"}, "", {690}},
      {{"Title=Shop"}, "", {691}},
      {{"Title=Shop", "Menu=APP.TQM"}, "[LOOSE.DBF X\r\nCUSTOMER.DBF X LT_ONEMANY\r\n", {155}},
      {{"Title=Shop", "Menu=APP.TQM"}, "[CUSTOMER.DBF X\r\nORDERS.DBF X LT_ONEMANY\r\n", {}},
  };
  for (const Case& c : cases) {
    Forget();
    WriteDesktop(c.keys);
    test::WriteAll(dir_.file("APP.lnk"), c.links);
    DesktopFile desktop;
    desktop.Open("APP", true);
    // The check works on a desktop file opened here, without a panel, and must return true exactly
    // when it has shown nothing.
    EXPECT_EQ(CheckDesktopForGeneration("APP", desktop), c.shown.empty());
    EXPECT_EQ(ui_.Numbers(), c.shown);
  }
}

TEST_F(PanelTest, GenerateCommitsAndWritesTheApplication) {
  CopyAllFixtures();
  // The kit has to be in place before Generate, which works from the source directory set here.
  UseKit();
  settings::SetCompiler(settings::kOtherCompiler);
  WriteDesktop({"Title=Shop", "Menu=APP.TQM"});
  DesktopPanelModel& p = OpenPanel();
  p.SetFieldText(kTitleEdit, "Corner Shop");
  Forget();
  p.Generate();
  // Number 146 reports a failed run, as the end of this test shows. Other messages are let
  // through, so the text of an unexpected failure gets printed.
  for (const auto& m : ui_.messages) EXPECT_NE(m.message.string_number, 146) << m.message.text;
  // Save was not called: Generate commits the edited title to APP.TQO itself, which also clears
  // the modified state.
  EXPECT_EQ(Stored(dir_.file("APP.TQO"), "Title"), "Corner Shop");
  EXPECT_FALSE(p.Modified());
  EXPECT_NE(test::ReadAll(dir_.file("APP.cpp")).find("Corner Shop"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir_.file("APP.MAK")));
  EXPECT_EQ(host_.LastHook(), "hook+");
  // The success is said in the status line: the application and the count
  // of files written (the count is the generator's own, tested there).
  const std::vector<std::string> notes = host_.Only("note:");
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0], "note:") << "the note of an earlier run goes first";
  // The pattern wants a count that does not start with 0, so a run that wrote nothing would not
  // pass as a success.
  EXPECT_TRUE(std::regex_match(notes[1], std::regex("note:APP: [1-9][0-9]* Files Written")))
      << notes[1];

  // A run that fails (the meter cancelled) is reported, and says no success.
  Forget();
  host_.events.clear();
  // Cancels at the first step of the meter. The note is still cleared at the start of the run, so
  // one empty note remains and no count follows.
  ui_.cancel_meter_at = 1;
  p.Generate();
  EXPECT_EQ(ui_.Numbers().back(), 146);
  EXPECT_EQ(host_.Only("note:"), std::vector<std::string>{"note:"});
}

// ---- Compile, completion, Run

TEST_F(PanelTest, CompileChecksTheLibraryOfTheCompiler) {
  WriteDesktop({"Title=Shop"});
  const std::string kit = dir_.file("SRC");
  fs::create_directory(kit);
  settings::SetTarquilSource(kit.c_str());
  struct Case {
    int compiler;
    const char* library;   // file put into the source directory, or none
    const char* command;   // watched start, or none when 778 is shown
  };
  // Borland and Turbo need TQWB.LIB, Microsoft and Visual need TQWM.LIB. The wrong library is as
  // bad as none: Microsoft with TQWB.LIB ends in 778. Watcom and the other compiler start with an
  // empty source directory.
  const std::vector<Case> cases = {
      {settings::kBorland, nullptr, nullptr},
      {settings::kBorland, "TQWB.LIB", "BCW APP.prj /m"},
      {settings::kTurbo, "TQWB.LIB", "TCW APP.prj /m"},
      {settings::kMicrosoft, "TQWB.LIB", nullptr},
      {settings::kMicrosoft, "TQWM.LIB", "NMAKE -f APP.mak /X APP.msg"},
      {settings::kVisual, "TQWM.LIB", "NMAKE -f APP.mak /X APP.msg"},
      {settings::kWatcom, nullptr, "WMAKE -f APP.mak>APP.msg"},
      {settings::kOtherCompiler, nullptr, "MAKE -f APP.mak>APP.msg"},
  };
  DesktopPanelModel& p = OpenPanel();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.compiler) + (c.library ? c.library : ""));
    // Emptied for each case, so that a library left by the case before cannot satisfy the check.
    fs::remove_all(kit);
    fs::create_directory(kit);
    if (c.library) test::WriteAll(dir_.file("SRC/" + std::string(c.library)), "lib");
    // A leftover of an earlier build. It must be gone once a new build starts, or its old errors
    // would be taken for those of the new one.
    test::WriteAll(dir_.file("APP.msg"), "old errors");
    settings::SetCompiler(c.compiler);
    Forget();
    p.Compile();
    EXPECT_EQ(host_.events.front(), "hook-");
    // Expected of a refused compile as well, so this check stands outside the two branches.
    EXPECT_EQ(host_.Only("mode:").front(), "mode:2");
    if (c.command) {
      EXPECT_TRUE(ui_.messages.empty());
      EXPECT_EQ(host_.Only("watch:"), (Strings{std::string("watch:") + c.command}));
      EXPECT_FALSE(fs::exists(dir_.file("APP.msg")));
      // The hook stays off until the build has ended.
      EXPECT_EQ(host_.LastHook(), "hook-");
      EXPECT_TRUE(p.HasJob());
    } else {
      EXPECT_EQ(ui_.Numbers(), (std::vector<int>{778}));
      EXPECT_TRUE(host_.Only("watch:").empty());
      EXPECT_EQ(host_.LastHook(), "hook+");
    }
  }
  // The source directory itself must exist for compilers without a library.
  settings::SetCompiler(settings::kOtherCompiler);
  // The same compiler passed with an existing but empty directory above, so the missing directory
  // alone brings 778 here.
  settings::SetTarquilSource(dir_.file("NOWHERE").c_str());
  Forget();
  p.Compile();
  EXPECT_EQ(ui_.Numbers(), (std::vector<int>{778}));
}

TEST_F(PanelTest, CompileThatDoesNotStartIsDropped) {
  WriteDesktop({"Title=Shop"});
  // Any existing directory satisfies the check for this compiler, so the project folder serves and
  // the kit is not needed.
  settings::SetTarquilSource(dir_.path().string().c_str());
  settings::SetCompiler(settings::kOtherCompiler);
  DesktopPanelModel& p = OpenPanel();
  // The host still logs the start but answers false. The panel must then drop the job, set the
  // mode to 0 and restore the hook, as no end of a job will follow to do it.
  host_.watched_starts = false;
  Forget();
  p.Compile();
  EXPECT_FALSE(p.HasJob());
  EXPECT_EQ(host_.LastHook(), "hook+");
  EXPECT_EQ(host_.LastMode(), "mode:0");
}

TEST_F(PanelTest, ARunningCompileTellsItsStepFromTheMessageFile) {
  WriteDesktop({"Title=Shop"});
  settings::SetTarquilSource(dir_.path().string().c_str());
  settings::SetCompiler(settings::kOtherCompiler);
  DesktopPanelModel& p = OpenPanel();
  EXPECT_EQ(p.CompileProgress(), "") << "no build runs";
  p.Compile();
  ASSERT_TRUE(p.HasJob());
  EXPECT_EQ(p.CompileProgress(), "Compiling APP") << "nothing written yet";
  // The progress text is taken from the message file while the build runs: the source file named
  // in this compiler line replaces the name of the application.
  test::WriteAll(dir_.file("APP.msg"), "i686-w64-mingw32-g++ -O2 -I. -c -o APPDD.o APPDD.cpp\n");
  EXPECT_EQ(p.CompileProgress(), "Compiling APPDD.cpp");
  test::WriteAll(dir_.file("APP.msg"), "");
  ui_.answers = {kNo};
  p.OnJobEnded(kModeCompile, 0);
  EXPECT_EQ(p.CompileProgress(), "") << "the build is over";
}

// The end of a compile: the message file decides whether the program runs.
TEST_F(PanelTest, CompileEndRunsTheProgramOnlyWithoutErrors) {
  WriteDesktop({"Title=Shop"});
  settings::SetTarquilSource(dir_.path().string().c_str());
  settings::SetCompiler(settings::kOtherCompiler);
  DesktopPanelModel& p = OpenPanel();
  struct Case {
    const char* messages;   // content of APP.msg; null: none written
    bool runs;
  };
  // The word is found in any case and place: "error:", "Error 1", "Fatal" and, further down,
  // "ERROR" each stop the run. A warning does not, nor does a missing message file.
  const std::vector<Case> cases = {
      {"APP.cpp:3: error: 'x' was not declared\r\n", false},
      {"make: *** [APP.o] Error 1\r\n", false},
      {"Fatal: cannot open\r\n", false},
      {"APP.cpp:9: warning: unused variable\r\n", true},
      {nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.messages ? c.messages : "no message file");
    p.Compile();
    ASSERT_TRUE(p.HasJob());
    // Written after Compile has been called, because starting a build deletes the message file.
    if (c.messages) test::WriteAll(dir_.file("APP.msg"), c.messages);
    Forget();
    ui_.answers = {kNo};   // do not view the errors
    // The second argument is 0 in each case, so the content of the message file alone decides
    // between 152 with a start and 153 without one.
    EXPECT_EQ(p.OnJobEnded(kModeCompile, 0), FocusMove::None);
    if (c.runs) {
      EXPECT_EQ(ui_.Numbers(), (std::vector<int>{152}));
      EXPECT_EQ(host_.Only("start:"), (Strings{"start:APP.exe@3"}));
    } else {
      EXPECT_EQ(ui_.Numbers(), (std::vector<int>{153}));
      EXPECT_TRUE(host_.Only("start:").empty());
    }
    EXPECT_FALSE(p.HasJob());
    EXPECT_EQ(host_.LastHook(), "hook+");
    EXPECT_EQ(host_.LastMode(), "mode:0");
  }
  // Viewing the errors opens the errors window on the message file.
  p.Compile();
  test::WriteAll(dir_.file("APP.msg"), "ERROR\r\n");
  Forget();
  ui_.answers = {kYes};
  p.OnJobEnded(kModeCompile, 0);
  EXPECT_EQ(host_.Only("errors:"), (Strings{"errors:APP.msg"}));
}

TEST_F(PanelTest, RunReportsAProgramThatDoesNotStart) {
  WriteDesktop({"Title=Shop"});
  DesktopPanelModel& p = OpenPanel();
  // FakeHost otherwise answers 33, which counts as started. As in the return values of WinExec, 2
  // stands for a file that was not found, and the message text says so.
  host_.start_result = 2;
  Forget();
  p.Press(kRunButton);
  EXPECT_EQ(host_.Only("start:"), (Strings{"start:APP.exe@3"}));
  ASSERT_EQ(ui_.Numbers(), (std::vector<int>{6002}));
  EXPECT_EQ(ui_.Last()->text, "APP.exe --  File Not Found");
  EXPECT_EQ(host_.LastHook(), "hook+");
}

// ---- Keys

TEST(PanelKeys, HookDecidesByKeyAndModifiers) {
  struct Case {
    int key;
    bool shift, alt, modal;
    KeyAction expected;
  };
  // A default KeyAction means that the hook leaves the key to normal handling.
  const KeyAction pass{};
  const auto press = [](int id) { return KeyAction{KeyAction::kPressButton, id}; };
  // Alt with a letter presses a button, whatever the letter's case and with Shift or without. U
  // and M share the menu button, and letters without a button, such as X, pass. Alt+Tab passes
  // too, so switching between windows keeps working, and M without Alt stays free for typing.
  // While a modal window is up even Tab and Alt+G pass, so the panel does not act behind it.
  const std::vector<Case> cases = {
      {0x09, false, false, false, {KeyAction::kNextControl, 0}},
      {0x09, true, false, false, {KeyAction::kPreviousControl, 0}},
      {0x09, false, true, false, pass},
      {0x0D, false, false, false, {KeyAction::kDefaultCommand, 0}},
      {'U', false, true, false, press(kMenuButton)},
      {'u', false, true, false, press(kMenuButton)},
      {'M', false, true, false, press(kMenuButton)},
      {'m', true, true, false, press(kMenuButton)},
      {'C', false, true, false, press(kCompileButton)},
      {'D', false, true, false, press(kDataFilesButton)},
      {'G', false, true, false, press(kGenerateButton)},
      {'I', false, true, false, press(kIconButton)},
      {'L', false, true, false, press(kFiltersButton)},
      {'N', false, true, false, press(kWindowsButton)},
      {'O', false, true, false, press(kOptionsButton)},
      {'P', false, true, false, press(kReportsButton)},
      {'R', false, true, false, press(kRunButton)},
      {'X', false, true, false, pass},
      {'1', false, true, false, pass},
      {'M', false, false, false, pass},
      {0x09, false, false, true, pass},
      {'G', false, true, true, pass},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(DecideKey(c.key, c.shift, c.alt, c.modal), c.expected);
  }
}

}  // namespace
}  // namespace tq::paneltest
