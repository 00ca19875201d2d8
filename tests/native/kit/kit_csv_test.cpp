// A generated program's Import/Export and tqdata's dump/load are one CSV
// form: the same table comes out as the same bytes, each reads what the
// other wrote, and both read the awkward cases (empty memos, stray quotes,
// quotes never closed) the same way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/lib/catalog.h"
#include "kit/lib/csv.h"
#include "native/dataaccess/data_file_fixture.h"
#include "native/kit/kit_test_support.h"

namespace tqkit {
namespace {

class KitCsv : public tq::datatest::DataFileTest,
               public ::testing::WithParamInterface<const char*> {
 protected:
  std::string Name(const std::string& base) const {
    return base + tq::datatest::ExtensionOf(GetParam());
  }
  void Create(const std::string& file) {
    ASSERT_EQ(
        Run("tqdata create " + file + " NAME:C:12:I QTY:N:7:2 OK:L:1 BORN:D:8 AT:T:6 NOTE:M:10"),
        0);
  }
  Table& Open(Catalog& c, const std::string& file) {
    const int n = c.Add(file, GetParam(), "", "ROOT", "", LT_ROOT, false);
    EXPECT_TRUE(c.OpenAll());
    return *c.At(n);
  }
  // Every live record, field by field, as the program reads it.
  std::vector<std::vector<std::string>> Records(const std::string& file) {
    Catalog c;
    Table& t = Open(c, file);
    std::vector<std::vector<std::string>> out;
    for (const Field& f : t.Fields()) out.push_back(test::Column(t, f.name));
    return out;
  }
};

INSTANTIATE_TEST_SUITE_P(Drivers, KitCsv, ::testing::Values("QXB.DLL", "TQC3.DLL"),
                         [](const auto& param) {
                           std::string n = param.param;
                           return n.substr(0, n.find('.'));
                         });

TEST_P(KitCsv, ProgramExportIsTqdataDumpAndEachLoadsTheOther) {
  const std::string file = Name("CUST");
  Create(file);
  {
    Catalog c;
    Table& t = Open(c, file);
    const struct {
      const char *name, *qty, *ok, *born, *at, *note;
    } people[] = {
        {"Zed, Jr.", "12.5", "T", "19991231", "120000", "Hello\r\nWorld, \"quoted\""},
        {"ab\"c", "-3", "F", "20240229", "", ""},  // a quote inside, an empty memo
        {"Bob", "", "", "", "093000", "x"},
    };
    for (const auto& p : people) {
      Record r = t.Blank();
      const char* values[] = {p.name, p.qty, p.ok, p.born, p.at, p.note};
      for (int f = 0; f < 6; ++f) ASSERT_TRUE(t.SetValue(r, f, values[f])) << f;
      ASSERT_TRUE(t.Append(r));
    }
    std::int32_t written = 0;
    ASSERT_TRUE(ExportCsv(t, "PROGRAM.CSV", written));
    EXPECT_EQ(written, 3);
  }
  ASSERT_EQ(Run("tqdata dump " + file + " --out TOOL.CSV"), 0);
  const std::string program = tq::test::ReadAll("PROGRAM.CSV");
  EXPECT_EQ(program, tq::test::ReadAll("TOOL.CSV"));
  EXPECT_EQ(program,
            "NAME,QTY,OK,BORN,AT,NOTE\r\n"
            "\"Zed, Jr.\",12.50,T,19991231,120000,\"Hello\r\nWorld, \"\"quoted\"\"\"\r\n"
            "\"ab\"\"c\",-3.00,F,20240229,,\r\n"
            "Bob,,,,093000,\"x\"\r\n");

  // tqdata loads the program's export, the program imports tqdata's dump.
  const std::string by_tool = Name("BYTOOL"), by_program = Name("BYPROG");
  Create(by_tool);
  Create(by_program);
  ASSERT_EQ(Run("tqdata load " + by_tool + " PROGRAM.CSV"), 0);
  {
    Catalog c;
    const ImportResult r = ImportCsv(Open(c, by_program), "TOOL.CSV", 1000);
    EXPECT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.added, 3);
    EXPECT_EQ(r.refused, 0);
  }
  const auto original = Records(file);
  EXPECT_EQ(Records(by_tool), original);
  EXPECT_EQ(Records(by_program), original);
  EXPECT_TRUE(ui_.messages.empty());
}

// The same text read by tqdata load and by the program's import: the same
// records, or (for a broken file) none at all from either, with an error.
TEST_P(KitCsv, BothReadTheAwkwardCasesAlike) {
  const struct Case {
    const char* what;
    const char* csv;
    std::vector<std::string> names, notes;  // empty: the file is refused
  } cases[] = {
      {"empty memo, quoted or not", "NAME,NOTE\r\nA,\r\nB,\"\"\r\n", {"A", "B"}, {"", ""}},
      {"stray quote inside a value", "NAME,NOTE\r\nab\"c,d\r\n", {"ab\"c"}, {"d"}},
      {"quote after a quoted part", "NAME,NOTE\r\n\"ab\"c,d\r\n", {"abc"}, {"d"}},
      {"quote never closed", "NAME,NOTE\r\nA,x\r\nB,\"open\r\nC,y\r\n", {}, {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tq::test::WriteAll("IN.CSV", c.csv);
    const std::string by_tool = Name("T" + std::to_string(n));
    const std::string by_program = Name("P" + std::to_string(n));
    ++n;
    Create(by_tool);
    Create(by_program);
    const bool refused = c.names.empty();
    EXPECT_EQ(Run("tqdata load " + by_tool + " IN.CSV"), refused ? 1 : 0);
    {
      Catalog cat;
      const ImportResult r = ImportCsv(Open(cat, by_program), "IN.CSV", 1000);
      EXPECT_EQ(r.added, static_cast<std::int32_t>(c.names.size()));
      if (refused) {
        EXPECT_EQ(r.error, "Line 3 Of IN.CSV: A Quoted Value Is Never Closed");
      } else {
        EXPECT_TRUE(r.error.empty()) << r.error;
      }
    }
    for (const std::string& file : {by_tool, by_program}) {
      SCOPED_TRACE(file);
      const auto records = Records(file);
      EXPECT_EQ(records[0], c.names);
      EXPECT_EQ(records[5], c.notes);
    }
  }
}

}  // namespace
}  // namespace tqkit
