// The action dialog of menu items and push buttons: the actions each mode
// offers, the parameter box, its file and formula choices, and OK's checks.
#include "menudesign/action_dialog.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/ui.h"
#include "windowdesign/keywords.h"

namespace tq {
namespace {

// Canned answers in place of the designer: a test sets the fields, then reads back what the dialog
// asked for. The file lists are keyed by suffix, dot included, and belong in place before a model
// is built, since its constructor may already choose from them.
struct FakeActionHost : ActionDialogHost {
  std::map<std::string, std::vector<std::string>> files = {
      {".EXE", {"CALC.EXE", "SALES.EXE"}}, {".TQW", {"CUSTOMER.TQW", "ORDERS.TQW"}}};
  std::vector<std::string> formulas_given;
  std::string formula_result;   // "\x18" cancels
  // A suffix without an entry gives an empty list, because operator[] inserts one; a test can
  // therefore name only the suffixes it cares about.
  std::vector<std::string> Files(const std::string& suffix) override { return files[suffix]; }
  bool BuildFormula(std::string& formula, Owner) override {
    // Recorded ahead of the cancel check, so a cancelled call is counted too. On cancel the
    // formula is left as it came in.
    formulas_given.push_back(formula);
    if (formula_result == "\x18") return false;
    formula = formula_result;
    return true;
  }
};

TEST(ActionDialog, EachModeOffersItsActionsAndButtonModeEndsWithWrlessRecv) {
  FakeActionHost host;
  ActionDialogModel menu(host, false, "&Orders", kKwWindow, "ORDERS.TQW");
  ASSERT_EQ(menu.Actions().size(), 28u);
  EXPECT_EQ(menu.Actions().back(), "CLEAR");
  EXPECT_EQ(menu.ActionSelection(), kKwWindow);
  EXPECT_EQ(menu.Caption(), "Item Action  --  &Orders");

  // The second argument picks button mode, which has its own list of actions. An action outside
  // that list leaves the selection at -1, whether it comes in at construction or through
  // ChooseAction.
  ActionDialogModel button(host, true, "Save", kKwCut, "");
  ASSERT_EQ(button.Actions().size(), 22u);
  EXPECT_EQ(button.Actions().back(), "WRLESS_RECV");
  EXPECT_EQ(button.ActionSelection(), -1) << "CUT is not a button's action";
  button.ChooseAction(kKwCut);
  EXPECT_EQ(button.ActionSelection(), -1);
  // The model is never handed this object, yet its messages arrive here, so it has to be alive
  // when Ok runs.
  ScriptedUI ui;
  EXPECT_FALSE(button.Ok());
  EXPECT_EQ(ui.Numbers(), (std::vector<int>{177}));
}

TEST(ActionDialog, TheParameterBoxListsWhatTheActionNames) {
  FakeActionHost host;
  struct Case {
    int action;
    bool enabled;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {kKwReport, true, {"CALC.EXE", "SALES.EXE", "Browse..."}},
      {kKwExe, true, {"CALC.EXE", "SALES.EXE", "Browse..."}},
      {kKwWindow, true, {"CUSTOMER.TQW", "ORDERS.TQW", "Browse..."}},
      {kKwDoFunction, true, {"Formula"}},
      {kKwExit, false, {}},
      {kKwTile, false, {}},
  };
  ActionDialogModel dialog(host, false, "&Item", kKwNothing, "");
  EXPECT_FALSE(dialog.ParameterEnabled());
  // One dialog goes through all the cases, so each action must replace the entries of the one
  // before: kKwExit follows kKwDoFunction and must not still show "Formula".
  for (const Case& c : cases) {
    dialog.ChooseAction(c.action);
    EXPECT_EQ(dialog.ParameterEnabled(), c.enabled) << c.action;
    EXPECT_EQ(dialog.ParameterEntries(), c.entries) << c.action;
    // Still -1 for the file actions, as the host has two files of either suffix and neither is
    // preferred.
    EXPECT_EQ(dialog.ParameterSelection(), -1);
  }
}

// An action with exactly one file to name has it chosen with the action,
// so that OK takes it at once; with none or several nothing is chosen.
TEST(ActionDialog, ASingleCandidateIsChosenWithTheAction) {
  struct Case {
    int action;
    std::vector<std::string> exes, windows;
    std::string chosen;   // empty: nothing chosen
  };
  // Both suffixes are mostly filled with different counts, so that counting the wrong list shows:
  // kKwExe with one .EXE and two .TQW files must still choose SALES.EXE.
  const Case cases[] = {
      {kKwWindow, {"CALC.EXE"}, {"ORDERS.TQW"}, "ORDERS.TQW"},
      {kKwWindow, {"CALC.EXE"}, {"CUSTOMER.TQW", "ORDERS.TQW"}, ""},
      {kKwWindow, {"CALC.EXE"}, {}, ""},
      {kKwExe, {"SALES.EXE"}, {"A.TQW", "B.TQW"}, "SALES.EXE"},
      {kKwReport, {"SALES.EXE"}, {}, "SALES.EXE"},
      {kKwExe, {"CALC.EXE", "SALES.EXE"}, {"ORDERS.TQW"}, ""},
      {kKwDoFunction, {"SALES.EXE"}, {"ORDERS.TQW"}, ""},   // "Formula" opens the builder
      {kKwExit, {"SALES.EXE"}, {"ORDERS.TQW"}, ""},
  };
  for (const Case& c : cases) {
    FakeActionHost host;
    host.files = {{".EXE", c.exes}, {".TQW", c.windows}};
    ScriptedUI ui;
    ActionDialogModel dialog(host, false, "&Item", kKwNothing, "");
    dialog.ChooseAction(c.action);
    EXPECT_EQ(dialog.ParameterText(), c.chosen) << c.action;
    if (c.chosen.empty()) {
      EXPECT_EQ(dialog.ParameterSelection(), -1) << c.action;
      continue;
    }
    EXPECT_EQ(dialog.ParameterSelection(), 0) << c.action;
    ASSERT_TRUE(dialog.Ok()) << c.action;
    EXPECT_EQ(dialog.ResultParameter(), c.chosen);
    EXPECT_TRUE(ui.messages.empty());
  }

  // Opened on an action with a parameter of its own, that parameter stays
  // chosen; opened on one without, the single file is.
  FakeActionHost one;
  one.files = {{".TQW", {"ORDERS.TQW"}}};
  // ITEMS.TQW is not among the host's files, and the lone ORDERS.TQW still must not displace it.
  ActionDialogModel kept(one, false, "&Item", kKwWindow, "ITEMS.TQW");
  EXPECT_EQ(kept.ParameterText(), "ITEMS.TQW");
  ActionDialogModel empty(one, true, "Go", kKwWindow, "");
  EXPECT_EQ(empty.ParameterText(), "ORDERS.TQW");
}

TEST(ActionDialog, TheCurrentParameterIsAddedAndSelected) {
  FakeActionHost host;
  ActionDialogModel dialog(host, false, "&Item", kKwWindow, "ITEMS.TQW");
  // The host does not list ITEMS.TQW, so it is put after the host's files and before "Browse...",
  // which gives it index 2.
  EXPECT_EQ(dialog.ParameterEntries(),
            (std::vector<std::string>{"CUSTOMER.TQW", "ORDERS.TQW", "ITEMS.TQW", "Browse..."}));
  EXPECT_EQ(dialog.ParameterSelection(), 2);
  EXPECT_EQ(dialog.ParameterText(), "ITEMS.TQW");
  dialog.ChooseAction(kKwReport);
  EXPECT_EQ(dialog.ParameterText(), "");
  dialog.ChooseAction(kKwWindow);
  EXPECT_EQ(dialog.ParameterText(), "ITEMS.TQW") << "its own action gets it back";
}

TEST(ActionDialog, BrowseAddsTheChosenFileAndOkKeepsItsNameAndExtension) {
  FakeActionHost host;
  ScriptedUI ui;
  // Used up one per dialog, front first; the empty string is a cancelled dialog.
  ui.file_answers = {"", "C:\\TOOLS\\RUN.BAT"};
  ActionDialogModel dialog(host, false, "&Run", kKwReport, "SALES.EXE");
  dialog.ChooseParameter(2);   // Browse..., cancelled
  EXPECT_EQ(dialog.ParameterSelection(), 1);
  EXPECT_EQ(dialog.ParameterText(), "SALES.EXE");
  // "Browse..." is still at 2 because the cancel added nothing. Now the chosen path is added, and
  // "Browse..." must remain the last entry.
  dialog.ChooseParameter(2);
  EXPECT_EQ(dialog.ParameterText(), "C:\\TOOLS\\RUN.BAT");
  EXPECT_EQ(dialog.ParameterEntries().back(), "Browse...");
  ASSERT_EQ(ui.file_dialogs.size(), 2u);
  EXPECT_EQ(ui.file_dialogs[0].title, "Select Report File");
  // The filter has NULs inside it, so the length is spelled out: 17 + 6 + 17 + 6 = 46 with each
  // part's NUL. Without it the string would end after "Exe Files (.EXE)".
  EXPECT_EQ(ui.file_dialogs[0].filter,
            std::string("Exe Files (.EXE)\0*.EXE\0Bat Files (.BAT)\0*.BAT\0", 46));
  ASSERT_TRUE(dialog.Ok());
  EXPECT_EQ(dialog.ResultAction(), kKwReport);
  EXPECT_EQ(dialog.ResultParameter(), "RUN.BAT");

  ui.file_answers = {"W.TQW"};
  dialog.ChooseAction(kKwWindow);
  // Index 2 means "Browse..." only while the list holds just the host's two files, so the path
  // added under the report action must not turn up under the other actions.
  dialog.ChooseParameter(2);
  EXPECT_EQ(ui.file_dialogs.back().title, "Select Window File");
  ui.file_answers = {"X.EXE"};
  dialog.ChooseAction(kKwExe);
  dialog.ChooseParameter(2);
  EXPECT_EQ(ui.file_dialogs.back().title, "Select Exe File");
}

TEST(ActionDialog, FormulaStoresTheBuildersResultWithoutItsPrefix) {
  FakeActionHost host;
  host.formula_result = "Formula:max(1,2)";
  ActionDialogModel dialog(host, false, "&Total", kKwNothing, "");
  dialog.ChooseAction(kKwDoFunction);
  // Text typed by hand is what the builder starts from when "Formula", the sole entry at index 0,
  // is chosen.
  dialog.SetParameterText("abs(3)");
  dialog.ChooseParameter(0);
  EXPECT_EQ(host.formulas_given, (std::vector<std::string>{"abs(3)"}));
  EXPECT_EQ(dialog.ParameterText(), "max(1,2)");
  host.formula_result = "\x18";
  dialog.ChooseParameter(0);
  EXPECT_EQ(dialog.ParameterText(), "max(1,2)") << "Cancel keeps the selection";
  ASSERT_TRUE(dialog.Ok());
  EXPECT_EQ(dialog.ResultParameter(), "max(1,2)");
}

TEST(ActionDialog, OkNeedsAParameterWhereTheActionTakesOneAndDropsItElsewhere) {
  FakeActionHost host;
  ScriptedUI ui;
  // With two .TQW files and no parameter given, nothing is chosen automatically, so OK has to
  // refuse.
  ActionDialogModel dialog(host, false, "&Orders", kKwWindow, "");
  EXPECT_FALSE(dialog.Ok());
  EXPECT_EQ(ui.Numbers(), (std::vector<int>{176}));
  EXPECT_EQ(ui.Last()->text, "Parameter Selection Required");
  dialog.SetParameterText(std::string(40, 'A'));
  EXPECT_EQ(dialog.ParameterText().size(), kMenuActionParameterMax);
  // The text set for the window action must not leak into the result of an action that takes no
  // parameter.
  dialog.ChooseAction(kKwExit);
  ASSERT_TRUE(dialog.Ok());
  EXPECT_EQ(dialog.ResultAction(), kKwExit);
  EXPECT_EQ(dialog.ResultParameter(), "");

  ActionDialogModel button(host, true, "Go", kKwDoFunction, std::string(60, 'x'));
  EXPECT_EQ(button.ParameterText().size(), 60u) << "a button keeps longer parameters";
}

}  // namespace
}  // namespace tq
