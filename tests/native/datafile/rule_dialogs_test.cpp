// The Validation and Selections dialogs of a field: what they open with,
// what each button does to their lists, and what OK hands back.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/settings.h"
#include "common/string_numbers.h"
#include "common/ui.h"
#include "datadesign/selections_dialog.h"
#include "datadesign/validation_dialog.h"
#include "native/dataaccess/data_file_fixture.h"

namespace tq {
namespace {

using Strings = std::vector<std::string>;

// A formula builder that answers from a queue and records what it was
// started on; an empty queue cancels.
struct ScriptedFormula {
  std::vector<std::optional<std::string>> answers;
  Strings started;
  FormulaRunner Runner() {
    return [this](const std::string& text) -> std::optional<std::string> {
      started.push_back(text);
      if (answers.empty()) return std::nullopt;
      std::optional<std::string> a = answers.front();
      answers.erase(answers.begin());
      return a;
    };
  }
};

TEST(ValidationDialog, StoredEntriesOpenSplitAndGoBackUnchanged) {
  const Strings stored = {"Not Empty  --  Data Must Be Entered",
                          "Formula:A  --  B  --  C",   // split at the first separator
                          "Value > 0"};                // no separator: all test
  ValidationDialogModel m(stored, nullptr);
  EXPECT_EQ(m.Tests(), (Strings{"Not Empty", "Formula:A", "Value > 0"}));
  EXPECT_EQ(m.Messages(), (Strings{"Data Must Be Entered", "B  --  C", ""}));
  EXPECT_EQ(m.Entries(), stored);
}

TEST(ValidationDialog, AddTakesTheMarkedChoicesInOrderEachTestOnce) {
  ScriptedUI ui;
  ScriptedFormula formula;
  formula.answers = {std::string("Formula:Value < 10"), std::nullopt};
  ValidationDialogModel m({"Value > 0  --  Mine"}, formula.Runner());
  for (int c : {ValidationDialogModel::kSelectionsOnly, ValidationDialogModel::kValueAboveZero,
                ValidationDialogModel::kFormula, ValidationDialogModel::kNotEmpty})
    m.MarkChoice(c, true);
  m.Add();
  EXPECT_EQ(m.Entries(), (Strings{"Value > 0  --  Mine", "Not Empty  --  Data Must Be Entered",
                                  "Formula:Value < 10  --  Bad Data",
                                  "Selections Only  --  NA"}));
  EXPECT_EQ(formula.started, Strings{""});
  for (int c = 0; c < ValidationDialogModel::kChoiceCount; ++c) EXPECT_FALSE(m.ChoiceMarked(c));

  // A cancelled formula and a test that is there already add nothing.
  m.MarkChoice(ValidationDialogModel::kFormula, true);
  m.MarkChoice(ValidationDialogModel::kNotEmpty, true);
  m.Add();
  EXPECT_EQ(m.Tests().size(), 4u);
}

TEST(ValidationDialog, DeleteRemovesMarkedPairsAndClearEmptiesBoth) {
  ValidationDialogModel m({"a  --  1", "b  --  2", "c  --  3"}, nullptr);
  m.Mark(0, true);
  m.Mark(2, true);
  m.Delete();
  EXPECT_EQ(m.Entries(), Strings{"b  --  2"});
  EXPECT_FALSE(m.Marked(0));
  m.Clear();
  EXPECT_TRUE(m.Tests().empty());
  EXPECT_TRUE(m.Messages().empty());
}

TEST(ValidationDialog, EditingTestsOnlyTouchesFormulae) {
  ScriptedUI ui;
  ScriptedFormula formula;
  formula.answers = {std::string("Formula:Value > 5")};
  ValidationDialogModel m({"Formula:Value > 1  --  Bad Data", "Not Empty  --  Data Must Be Entered"},
                          formula.Runner());
  m.EditTests();   // two entries, none marked
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(ui.Numbers(), std::vector<int>{kStrNoSelectionMade});

  m.Mark(0, true);
  m.Mark(1, true);
  m.EditTests();
  EXPECT_EQ(formula.started, Strings{"Formula:Value > 1"});
  EXPECT_EQ(m.Tests(), (Strings{"Formula:Value > 5", "Not Empty"}));
  ASSERT_EQ(ui.Numbers().back(), kStrOnlyFormulaeEdited);
  EXPECT_EQ(ui.Last()->text, "Not Empty  ...  Only Formulae Can Be Edited");
}

TEST(ValidationDialog, EditingAMessageKeepsItsTest) {
  ScriptedUI ui;
  ui.input_answers = {"Pick One Of The List"};
  ValidationDialogModel m({"Selections Only  --  NA"}, nullptr);
  m.EditMessages();   // the only entry is marked by itself
  EXPECT_EQ(ui.inputs_asked, Strings{"Error Message:  "});
  EXPECT_EQ(m.Entries(), Strings{"Selections Only  --  Pick One Of The List"});
  EXPECT_EQ(ui.beeps, 0);
}

TEST(SelectionsDialog, AddKeepsTheListSortedAndEachValueOnce) {
  SelectionsDialogModel m({"ABC", "zed"}, nullptr);
  struct Case {
    std::string typed;
    Strings after;
  };
  const Case cases[] = {
      {"AB", {"AB", "ABC", "zed"}},          // a prefix of a listed value is a value of its own
      {"abc", {"AB", "ABC", "zed"}},         // the same letters in another case are not
      {"", {"AB", "ABC", "zed"}},
      {"mid", {"AB", "ABC", "mid", "zed"}},  // sorted without regard to case
      {std::string(135, 'q'), {"AB", "ABC", "mid", std::string(133, 'q'), "zed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    m.SetEditText(c.typed);
    m.Add();
    EXPECT_EQ(m.Entries(), c.after);
    EXPECT_TRUE(m.EditTextSelected());
  }
  m.Mark(0, true);
  m.Mark(2, true);
  m.Delete();
  EXPECT_EQ(m.Entries(), (Strings{"ABC", std::string(133, 'q'), "zed"}));
  m.Clear();
  EXPECT_TRUE(m.Entries().empty());
}

class CrossRefTest : public datatest::DataFileTest {};

TEST_F(CrossRefTest, AddsTheFileWithoutItsFolderAndTheChosenField) {
  std::string asked;
  Owner asked_owner = 0;
  SelectionsDialogModel m({}, [&](Owner owner, const std::string& file, std::string& field) {
    asked_owner = owner;
    asked = file;
    field = "NAME";
    return true;
  });
  ui_.file_answers = {"C:\\DATA\\CUSTOMER.TQB", "A+B.TQB", "CUSTOMER.XYZ"};
  // The Selections dialog owns both the file dialog and the field choice,
  // so that it stays above the field choice and cannot be used behind it.
  const Owner selections = 2100;
  m.CrossRef(selections);
  EXPECT_EQ(m.Entries(), Strings{"CrossRef(CUSTOMER.TQB,NAME)"});
  EXPECT_EQ(asked, "C:\\DATA\\CUSTOMER.TQB");
  EXPECT_EQ(asked_owner, selections);
  ASSERT_FALSE(ui_.file_dialogs.empty());
  EXPECT_EQ(ui_.file_dialogs[0].title, "Select Data File");
  EXPECT_EQ(ui_.file_dialogs[0].owner, selections);

  // Names the file rules refuse never reach the field choice.
  asked.clear();
  m.CrossRef();
  m.CrossRef();
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(ui_.Numbers(), (std::vector<int>{734, 597}));
  EXPECT_EQ(m.Entries().size(), 1u);
}

TEST_F(CrossRefTest, CancellingTheFieldChoiceAddsNothing) {
  SelectionsDialogModel m({}, [](Owner, const std::string&, std::string&) { return false; });
  ui_.file_answers = {"CUSTOMER.TQB"};
  m.CrossRef();
  EXPECT_TRUE(m.Entries().empty());
}

}  // namespace
}  // namespace tq
