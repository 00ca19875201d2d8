// Formulas in generated code: field references get their file numbers.
#include "generator/translate_formula.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dataaccess/registry.h"
#include "desktop/desktop_file.h"
#include "generator/app_generator.h"
#include "generator/database_pass.h"
#include "native/generator/gen_test_support.h"
#include "support/test_support.h"

namespace tq {
namespace {

class TranslateFormulaTest : public gentest::GeneratorTest {
 protected:
  TranslateFormulaTest() {
    DriverRegistry registry;
    registry.SetEntries({{"XBASE", ".DBF", "QXB.DLL"}, {"TQC3", ".TQB", "TQC3.DLL"}});
    registry.Save();
    desktop_.Open("APP", false);
    gen_ = std::make_unique<gentest::PassRun>("APP", desktop_);
    gen_->options.multi_user = "FALSE";
    // Three files declared through the links: CUST.TQB is file 2.
    test::WriteAll("APP.lnk",
                   "[HEAD.DBF ID\r\nSIDE.DBF ID LT_ONEMANY\r\nCUST.TQB ID LT_ONEMANY\r\n");
    EXPECT_TRUE(DeclareDatabases(gen_->ctx, 1));
  }

  DesktopFile desktop_;
  std::unique_ptr<gentest::PassRun> gen_;
};

TEST_F(TranslateFormulaTest, FieldReferencesBecomeFileNumbers) {
  const struct {
    const char* formula;
    const char* translated;
  } cases[] = {
      {"FIELD(CUST.TQB,NAME) + 1", "FIELD(2,\"NAME\") + 1"},
      {"max(FIELD(HEAD.DBF,A), FIELD(SIDE.DBF,B))", "max(FIELD(0,\"A\"), FIELD(1,\"B\"))"},
      {"FIELD( CUST.TQB , NAME )", "FIELD(2,\"NAME\")"},
      {"FIELD(CUST.TQB,NA\"ME)", "FIELD(2,\"NA\\\"ME\")"},
      {"FIELD(CUST.TQB,A,B)", "FIELD(2,\"A,B\")"},
      {"sqrt(EVAL) * 2", "sqrt(EVAL) * 2"},
      {"", ""},
      // A quoted text is text: "FIELD(" in it is no reference, and an
      // escaped quote or backslash does not end it.
      {"\"FIELD(CUST.TQB,NAME)\"", "\"FIELD(CUST.TQB,NAME)\""},
      {"\"a\\\"FIELD(X,Y)\\\\\" + FIELD(CUST.TQB,N) + 'FIELD(X,Y)'",
       "\"a\\\"FIELD(X,Y)\\\\\" + FIELD(2,\"N\") + 'FIELD(X,Y)'"},
  };
  for (const auto& c : cases) EXPECT_EQ(TranslateFormula(gen_->ctx, c.formula), c.translated) << c.formula;
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_EQ(gen_->state.declared.Count(), 3);
}

TEST_F(TranslateFormulaTest, AFileNotDeclaredYetIsDeclaredByTheReference) {
  EXPECT_EQ(TranslateFormula(gen_->ctx, "FIELD(NEW.DBF,X)==FIELD(NEW.DBF,Y)"),
            "FIELD(3,\"X\")==FIELD(3,\"Y\")");
  ASSERT_NE(gen_->state.declared.Find("NEW.DBF"), nullptr);
  EXPECT_EQ(gen_->state.declared.Find("NEW.DBF")->link_type, "LT_NONE");
  const std::string db = gentest::Made(gen_->outputs, "APP.db");
  EXPECT_TRUE(db.ends_with("\tDatabases.AddFile(\"NEW.DBF\", \"QXB.DLL\", \"\",\r\n"
                          "\t\t\"ROOT\", \"\", LT_NONE, FALSE);\r\n"))
      << db;

  // A file no driver serves keeps the reference readable with number -1.
  EXPECT_EQ(TranslateFormula(gen_->ctx, "FIELD(OLD.PDB,X)"), "FIELD(-1,\"X\")");
  EXPECT_EQ(ui_.Numbers(), std::vector<int>{597});
}

TEST_F(TranslateFormulaTest, MalformedReferencesWarnWithTheWholeFormula) {
  const struct {
    const char* formula;
    const char* translated;
  } cases[] = {
      // Not two values: the reference stays as written, the rest is translated.
      {"FIELD(CUST.TQB) + FIELD(CUST.TQB,N)", "FIELD(CUST.TQB) + FIELD(2,\"N\")"},
      {"FIELD(,N)", "FIELD(,N)"},
      {"FIELD(CUST.TQB,)", "FIELD(CUST.TQB,)"},
      // No ")" follows: the rest of the formula is dropped.
      {"1 + FIELD(CUST.TQB,NAME", "1 + FIELD("},
      {"FIELD(HEAD.DBF,A) * FIELD(", "FIELD(0,\"A\") * FIELD("},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    ui_.messages.clear();
    EXPECT_EQ(TranslateFormula(gen_->ctx, c.formula), c.translated);
    ASSERT_EQ(ui_.Numbers(), std::vector<int>{149});
    EXPECT_EQ(ui_.Last()->text, std::string("Invalid Field Expression: ") + c.formula);
    EXPECT_EQ(ui_.Last()->kind, BoxKind::Warning);
  }
  EXPECT_EQ(gen_->state.declared.Count(), 3);
}

}  // namespace
}  // namespace tq
