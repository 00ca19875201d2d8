// The formula vocabulary, the "Formula:" marker and the builder's model.
#include "formula/formula_builder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/settings.h"
#include "common/ui.h"
#include "datafile/aux_file.h"
#include "formula/formula.h"
#include "support/test_support.h"

namespace tq {
namespace {

using test::TempDir;
using test::WriteAll;

// A host with files and definitions in memory.
class FakeHost : public FormulaBuilderHost {
 public:
  std::vector<std::string> files = {"CUST.DBF", "ORDERS.DBF"};
  // The keys are matched by exact spelling, so a test has to use the same letter case to get
  // fields.
  std::map<std::string, std::vector<std::string>> definitions = {
      {"CUST.DBF", {"CUSTNO", "NAME"}}, {"ORDERS.DBF", {"ORDNO", "CUSTNO"}},
      {"C:\\OTHER\\stock.dbf", {"ITEM"}}};
  // bad.xyz is present on purpose: browsing to it must fail for its type, not because the file is
  // missing.
  std::vector<std::string> existing = {"C:\\OTHER\\stock.dbf", "C:\\OTHER\\bad.xyz"};
  // The extension of the latest DataFiles call, kept so that tests can see what the model asked
  // for.
  std::string extension_asked;

  std::vector<std::string> DataFiles(const std::string& extension) override {
    extension_asked = extension;
    return files;
  }
  std::string DefaultExtension() override { return ".DBF"; }
  // Zero means the type is accepted; any other value is the number of the message to show. Only
  // names ending in ".xyz" are refused.
  int CheckDataFileType(const std::string& name) override {
    return name.size() > 4 && name.substr(name.size() - 4) == ".xyz" ? kStrNoDllEntry : 0;
  }
  std::string DataFileFilter() override { return "Data\0*.DBF\0"; }
  bool FileExists(const std::string& name) override {
    return std::find(existing.begin(), existing.end(), name) != existing.end();
  }
  // On false, `names` keeps what it held before.
  bool FieldNames(const std::string& file, std::vector<std::string>& names) override {
    auto it = definitions.find(file);
    if (it == definitions.end()) return false;
    names = it->second;
    return true;
  }
};

// The order is part of the contract, because ChooseOperator and ChooseFunction take positions in
// these lists: operator 8 is "<=" and function 15 is "sqrt".
TEST(FormulaVocabulary, OperatorsAndFunctionsInTheirOrder) {
  const std::vector<std::string_view> ops(FormulaOperators().begin(), FormulaOperators().end());
  const std::vector<std::string_view> expected_ops = {
      "(", ")", "+", "*", "-", "/", "%", "<", "<=", "!=", "==", ">", ">=", "&&", "!", "||", "^",
      "<<", ">>"};
  EXPECT_EQ(ops, expected_ops);
  const std::vector<std::string_view> functions(FormulaFunctions().begin(),
                                                FormulaFunctions().end());
  const std::vector<std::string_view> expected_functions = {
      "abs", "acos", "asin", "atan", "atan2", "cos", "exp", "log", "log10",
      "max", "min", "pow", "pow10", "rand", "sin", "sqrt", "tan"};
  EXPECT_EQ(functions, expected_functions);
}

// The marker counts in any letter case, but only at the very start and with its colon. Text
// without it comes back from stripping unchanged.
TEST(FormulaVocabulary, PrefixRules) {
  const struct {
    const char* text;
    bool has;
    const char* stripped;
  } cases[] = {
      {"Formula:a+1", true, "a+1"},
      {"FORMULA:a", true, "a"},
      {"formula:", true, ""},
      {"Formula", false, "Formula"},
      {" Formula:a", false, " Formula:a"},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HasFormulaPrefix(c.text), c.has) << c.text;
    EXPECT_EQ(StripFormulaPrefix(c.text), c.stripped) << c.text;
  }
  EXPECT_EQ(WithFormulaPrefix("a+1"), "Formula:a+1");
  // Empty text gets no marker, so an empty formula stays empty when stored.
  EXPECT_EQ(WithFormulaPrefix(""), "");
  // A reference drops the folder and puts both names in capitals.
  EXPECT_EQ(FieldReference("c:\\data\\cust.dbf", "name"), "FIELD(CUST.DBF,NAME)");
}

TEST(FormulaBuilder, StartShowsTheFormulaWithoutPrefixAndOkPutsItBack) {
  FakeHost host;
  const std::vector<std::string> given = {"CUSTNO", "NAME"};
  // The file and field name the starting selections, and the last argument is the field list for
  // that file. "name" finds NAME at position 1, so letter case does not matter.
  FormulaBuilderModel model(host, "formula:FIELD(CUST.DBF,NAME)+1", "CUST.DBF", "name", given);
  EXPECT_EQ(model.Text(), "FIELD(CUST.DBF,NAME)+1");
  EXPECT_EQ(model.OkResult(), "Formula:FIELD(CUST.DBF,NAME)+1");
  EXPECT_EQ(host.extension_asked, ".DBF");
  EXPECT_EQ(model.Files(), (std::vector<std::string>{"CUST.DBF", "ORDERS.DBF", "Browse..."}));
  EXPECT_EQ(model.FileSelection(), 0);
  EXPECT_EQ(model.Fields(), given);
  EXPECT_EQ(model.FieldSelection(), 1);
  EXPECT_EQ(model.Operators().size(), 19u);
  EXPECT_EQ(model.Functions().size(), 17u);

  model.SetText("");
  EXPECT_EQ(model.OkResult(), "") << "an empty box gives the empty text, not the prefix";
}

TEST(FormulaBuilder, StartWithoutExtensionAsksForTheDefaultOne) {
  FakeHost host;
  host.files = {};
  FormulaBuilderModel model(host, "", "NEWFILE", "");
  EXPECT_EQ(host.extension_asked, ".DBF");
  // The host lists no files here, yet the builder's own file is still offered, ahead of
  // "Browse...", and is selected.
  EXPECT_EQ(model.Files(), (std::vector<std::string>{"NEWFILE", "Browse..."}));
  EXPECT_EQ(model.FileSelection(), 0);
  EXPECT_TRUE(model.Fields().empty());

  FormulaBuilderModel none(host, "", "", "");
  // With no file name there is nothing to select, which shows as -1.
  EXPECT_EQ(none.FileSelection(), -1);
}

TEST(FormulaBuilder, InsertionsGoAfterTheSelectionWithTheCaretAfterThem) {
  FakeHost host;
  struct Case {
    const char* name;
    const char* text;
    std::size_t start, end;
    void (*act)(FormulaBuilderModel&);
    const char* result;
    std::size_t caret;
  };
  // Inserting never replaces the selection: the text goes in after its later end. The backward
  // selection 3 to 1 inserts at 3, and 9 to 9 in a one-letter text is cut back to 1. After a
  // function the caret stands between the parentheses: "a+sqrt()" has 8 characters and the caret
  // is at 7.
  const Case cases[] = {
      {"function at the end", "a+", 2, 2, [](FormulaBuilderModel& m) { m.ChooseFunction(15); },
       "a+sqrt()", 7},
      {"operator in the middle", "ab", 1, 1, [](FormulaBuilderModel& m) { m.ChooseOperator(8); },
       "a<=b", 3},
      {"EVAL after a whole selection", "x*2", 0, 3, [](FormulaBuilderModel& m) { m.EnteredValue(); },
       "x*2EVAL", 7},
      {"backward selection", "x*2", 3, 1, [](FormulaBuilderModel& m) { m.ChooseOperator(2); },
       "x*2+", 4},
      {"selection past the end", "x", 9, 9, [](FormulaBuilderModel& m) { m.ChooseOperator(0); },
       "x(", 2},
      {"unknown entries insert nothing", "x", 1, 1,
       [](FormulaBuilderModel& m) {
         // One past the last operator (0 to 18), a negative function, and a field of an empty
         // list.
         m.ChooseOperator(19);
         m.ChooseFunction(-1);
         m.ChooseField(5);
       },
       "x", 1},
  };
  for (const Case& c : cases) {
    FormulaBuilderModel model(host, c.text, "CUST.DBF", "");
    model.SetSelection(c.start, c.end);
    c.act(model);
    EXPECT_EQ(model.Text(), c.result) << c.name;
    EXPECT_EQ(model.SelectionStart(), c.caret) << c.name;
    EXPECT_EQ(model.SelectionEnd(), c.caret) << c.name;
  }
  FormulaBuilderModel model(host, "x", "CUST.DBF", "");
  EXPECT_FALSE(model.FormulaFocused());
  model.EnteredValue();
  EXPECT_TRUE(model.FormulaFocused());
}

TEST(FormulaBuilder, ChoosingAFileRefillsTheFieldsAndAFieldInsertsItsReference) {
  ScriptedUI ui;
  FakeHost host;
  // The definition differs from the given list, so the fields shown tell which of the two the
  // model used.
  host.definitions["CUST.DBF"] = {"FROM_DEFINITION"};
  const std::vector<std::string> given = {"CUSTNO", "NAME"};
  FormulaBuilderModel model(host, "", "cust.dbf", "", given);

  model.ChooseFile(1);
  EXPECT_EQ(model.Fields(), (std::vector<std::string>{"ORDNO", "CUSTNO"}));
  EXPECT_TRUE(model.FieldsDroppedDown());
  model.ChooseField(0);
  EXPECT_EQ(model.Text(), "FIELD(ORDERS.DBF,ORDNO)");

  model.ChooseFile(0);
  EXPECT_EQ(model.Fields(), given) << "the builder's own file takes the given list";

  // Browsing: the chosen file is added before "Browse..." and its fields offered.
  ui.file_answers = {"C:\\OTHER\\stock.dbf"};
  // With the caret at the start, the next reference lands before the one already there.
  model.SetSelection(0, 0);
  // Position 2 is "Browse..." while two files are listed. Adding the file moves it to 3, which the
  // second browse below uses.
  model.ChooseFile(2);
  ASSERT_EQ(ui.file_dialogs.size(), 1u);
  EXPECT_EQ(ui.file_dialogs[0].title, "Open Adjust File");
  EXPECT_EQ(model.Files().back(), "Browse...");
  ASSERT_EQ(model.FileSelection(), 2);
  EXPECT_EQ(model.Files()[2], "C:\\OTHER\\stock.dbf");
  model.ChooseField(0);
  EXPECT_EQ(model.Text(), "FIELD(STOCK.DBF,ITEM)FIELD(ORDERS.DBF,ORDNO)");
  EXPECT_TRUE(ui.messages.empty());

  // Browsing to the same file again does not add it twice.
  ui.file_answers = {"c:\\other\\STOCK.DBF"};
  // The fake host compares exact spelling, so this form must exist too, or the model would report
  // a missing file before it could notice the duplicate.
  host.existing.push_back("c:\\other\\STOCK.DBF");
  model.ChooseFile(3);
  EXPECT_EQ(model.Files().size(), 4u);
  EXPECT_EQ(model.FileSelection(), 2);
}

// The model starts with no fields when no list is given; they are read only once the file is
// chosen.
TEST(FormulaBuilder, WithoutAGivenListEvenTheOwnFileIsReadFromItsDefinition) {
  FakeHost host;
  FormulaBuilderModel model(host, "", "CUST.DBF", "NAME");
  EXPECT_TRUE(model.Fields().empty());
  model.ChooseFile(0);
  EXPECT_EQ(model.Fields(), (std::vector<std::string>{"CUSTNO", "NAME"}));
}

TEST(FormulaBuilder, BrowseFailuresChangeNothing) {
  FakeHost host;
  // The host lists this file but has no definition for it, which the last part of the test needs.
  host.files.push_back("NODEF.DBF");
  const struct {
    const char* name;
    std::string answer;
    std::vector<int> messages;
  } cases[] = {
      {"cancelled", "", {}},
      {"unregistered type", "C:\\OTHER\\bad.xyz", {597}},
      {"missing file", "C:\\OTHER\\gone.dbf", {221}},
  };
  for (const auto& c : cases) {
    // A new ScriptedUI for each case, so Numbers() holds the messages of that case alone.
    ScriptedUI ui;
    FormulaBuilderModel model(host, "a", "CUST.DBF", "", std::vector<std::string>{"CUSTNO"});
    ui.file_answers = {c.answer};
    const auto files = model.Files();
    // "Browse..." is the last entry, whatever the number of files before it.
    model.ChooseFile(static_cast<int>(files.size()) - 1);
    EXPECT_EQ(ui.Numbers(), c.messages) << c.name;
    // Cancelling shows no message, so there is no text to look at.
    if (!c.messages.empty()) {
      EXPECT_NE(ui.Last()->text.find(c.answer), std::string::npos) << c.name;
    }
    EXPECT_EQ(model.Files(), files) << c.name;
    EXPECT_EQ(model.FileSelection(), 0) << c.name;
    EXPECT_EQ(model.Fields(), std::vector<std::string>{"CUSTNO"}) << c.name;
    EXPECT_EQ(model.Text(), "a") << c.name;
  }
  // A file whose definition cannot be read.
  ScriptedUI ui;
  FormulaBuilderModel model(host, "", "CUST.DBF", "");
  // NODEF.DBF is third in the host's list. Its fields cannot be read, so the message names it and
  // the field list is empty.
  model.ChooseFile(2);
  EXPECT_EQ(ui.Numbers(), std::vector<int>{597});
  EXPECT_EQ(ui.Last()->text, "No DLL Entry For ... NODEF.DBF");
  EXPECT_TRUE(model.Fields().empty());
}

// The environment variable for the duration of a test.
class ScopedIni {
 public:
  explicit ScopedIni(const std::string& path) {
#ifdef _WIN32
    _putenv_s("TARQUIL_INI", path.c_str());
#else
    setenv("TARQUIL_INI", path.c_str(), 1);
#endif
  }
  // The variable is removed, not set back to an earlier value.
  ~ScopedIni() {
#ifdef _WIN32
    // On Windows an empty value removes the variable.
    _putenv_s("TARQUIL_INI", "");
#else
    unsetenv("TARQUIL_INI");
#endif
  }
};

TEST(FormulaBuilderHost, TheSystemHostReadsTheProjectFolder) {
  TempDir dir;
  // Declared after the folder, so the variable is gone before the folder object is destroyed.
  ScopedIni ini(dir.file("Tarquil.Ini"));
  WriteAll("B.DBF", "");
  WriteAll("a.dbf", "");
  WriteAll("C.TQB", "");
  ASSERT_TRUE(AuxFile::AppendDefaultBlock("B.DBF", "ONE", "char", 10, "10X", false));
  ASSERT_TRUE(AuxFile::AppendDefaultBlock("B.DBF", "TWO", "char", 10, "10X", false));

  SystemFormulaHost host;
  // Both the extension match and the sorting ignore letter case: a.dbf is found and comes before
  // B.DBF, while C.TQB is left out.
  EXPECT_EQ(host.DataFiles(".DBF"), (std::vector<std::string>{"a.dbf", "B.DBF"}));
  EXPECT_EQ(host.DefaultExtension(), ".DBF");
  std::vector<std::string> names;
  ASSERT_TRUE(host.FieldNames("B.DBF", names));
  EXPECT_EQ(names, (std::vector<std::string>{"ONE", "TWO"}));
  // The file exists, but no field definition was ever written for it.
  EXPECT_FALSE(host.FieldNames("a.dbf", names));
  EXPECT_TRUE(host.FileExists("C.TQB"));
  EXPECT_FALSE(host.FileExists("D.TQB"));

  // The registry holds only the xBase entry.
  int index = 0;
  settings::ClearRegistry(index);
  settings::AddRegistryEntry(index, "XBASE", ".DBF", "QXB.DLL");
  const struct {
    const char* name;
    int fault;
  } checks[] = {{"ORDERS.DBF", 0}, {"ORDERS", 0}, {"ORDERS.TQB", 597}, {"TOOLONGNAME.DBF", 732}};
  // A name without an extension passes as a .DBF file would. .TQB has no registry entry and gives
  // 597, and the 11-letter base name gives 732 although its extension is registered.
  for (const auto& c : checks) EXPECT_EQ(host.CheckDataFileType(c.name), c.fault) << c.name;
}

}  // namespace
}  // namespace tq
