// tqdata fills the indexes of a data file with the key filters of its
// definition, entry for entry as the generated application's own re-index
// fills them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "datafile/aux_file.h"
#include "dataaccess/data_file.h"
#include "platform/fs.h"
#include "kit/lib/catalog.h"
#include "native/dataaccess/data_file_fixture.h"
#include "native/kit/kit_test_support.h"

namespace tqkit {
namespace {

using Entries = std::vector<std::pair<std::string, std::int32_t>>;

class TqdataReindex : public tq::datatest::DataFileTest,
                      public ::testing::WithParamInterface<const char*> {
 protected:
  std::string lib() const { return GetParam(); }
  std::string file_ = std::string("PEOPLE") + tq::datatest::ExtensionOf(GetParam());

  // The definition is read, given the filter and written back whole, so its other settings are
  // kept. The field must already be defined, which is why the test creates the file first.
  void SetKeyFilter(const std::string& field, const std::string& filter) {
    tq::FieldDefinition def;
    ASSERT_EQ(tq::AuxFile::LookUpFieldDefinition(file_, field, def),
              tq::AuxFile::Lookup::Found);
    def.keyFilter = filter;
    ASSERT_TRUE(tq::AuxFile::WriteFieldDefinition(file_, def, false));
  }

  // The file declared as the generator declares it from that definition.
  Table& Open(Catalog& c) { return test::DeclarePeople(c, file_, lib(), false); }

  // Every index as it stands in its file, and as the application's own
  // re-index makes it.
  void Compare(const char* after) {
    SCOPED_TRACE(after);
    // Declared before the catalog, so it is destroyed after it and also catches messages shown
    // while the file closes.
    test::Recorder recorder;
    Catalog c;
    Table& t = Open(c);
    ASSERT_EQ(t.IndexCount(), 4);
    std::vector<Entries> made;
    // The entries must be read before Reindex, which replaces what tqdata wrote.
    for (int i = 0; i < t.IndexCount(); ++i) made.push_back(test::Entries(t, i));
    ASSERT_TRUE(t.Reindex());
    for (int i = 0; i < t.IndexCount(); ++i) {
      SCOPED_TRACE(t.IndexField(i));
      EXPECT_EQ(made[static_cast<std::size_t>(i)], test::Entries(t, i));
    }
    std::vector<std::string> names;
    for (const auto& [key, record] : made[static_cast<std::size_t>(t.IndexOfField("NAME"))])
      names.push_back(key);
    // Two equally wrong indexes would still match each other, so the NAME keys are also checked
    // against fixed values: upper case, padded to 12.
    EXPECT_EQ(names, (std::vector<std::string>{"ABBOTT      ", "ADAMS       ", "BAKER       ",
                                               "SMITH       ", "ZIMMER      "}));
    EXPECT_TRUE(recorder.shown.empty()) << recorder.shown.front();
  }
};

INSTANTIATE_TEST_SUITE_P(Drivers, TqdataReindex, ::testing::Values("QXB.DLL", "TQC3.DLL"),
                         [](const auto& param) {
                           std::string n = param.param;
                           return n.substr(0, n.find('.'));
                         });

TEST_P(TqdataReindex, FilteredIndexesComeOutAsTheApplicationMakesThem) {
  ASSERT_EQ(Run("tqdata create " + file_ + " ID:N:6:I NAME:C:12:I SINCE:D:8:I BYID:C:12:I CITY:C:10"),
            0);
  SetKeyFilter("NAME", "UpperCase");
  SetKeyFilter("SINCE", "Date Reverse");
  SetKeyFilter("BYID", "Segmented Key(ID,6,NAME,6,");
  tq::test::WriteAll("IN.CSV",
                     "ID,NAME,SINCE,CITY\r\n"
                     "12,baker,20240105,Leeds\r\n"
                     "3,Abbott,20231231,York\r\n"
                     "7,smith,20240105,Hull\r\n"
                     "70,Zimmer,19991231,Ripon\r\n"
                     "5,adams,,Selby\r\n");
  ASSERT_EQ(Run("tqdata load " + file_ + " IN.CSV"), 0);
  Compare("load");

  {
    tq::DataFile df(lib(), file_, true);
    df.ClearIndexes();
  }
  ASSERT_EQ(Run("tqdata reindex " + file_), 0);
  Compare("reindex");
  // The application's emptied and rebuilt indexes are stamped as true: the
  // data file layer opens them without a word.
  {
    tq::DataFile df(lib(), file_, true);
    EXPECT_FALSE(df.IndexesFilledOnOpen());
  }

  // A dump in index order over a missing filtered index makes it as
  // declared, and lists the records in the filter's order.
  {
    tq::DataFile df(lib(), file_, false);
    const std::vector<tq::FieldInfo> fields = df.Fields();
    ASSERT_TRUE(tq::platform::RemoveFile(df.IndexFileName(fields[1])));
  }
  ASSERT_EQ(Run("tqdata dump " + file_ + " --order NAME --out OUT.CSV"), 0);
  const std::string out = tq::test::ReadAll("OUT.CSV");
  std::vector<std::size_t> at;
  for (const char* name : {"Abbott", "adams", "baker", "smith", "Zimmer"}) at.push_back(out.find(name));
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end()) && at.back() != std::string::npos) << out;
  Compare("dump");
  EXPECT_TRUE(ui_.messages.empty());
}

}  // namespace
}  // namespace tqkit
