// tqdata: the CSV forms of records, and the tool's commands run as the
// program it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "dataaccess/index_handle.h"
#include "dataaccess/maintenance.h"
#include "dataaccess/maintenance_csv.h"
#include "datafile/aux_file.h"
#include "native/dataaccess/data_file_fixture.h"

namespace tq::datatest {
namespace {

// Checks the CSV line writer, the reader and the field conversion directly, then puts tqdata
// command lines through Run for the drivers of a parameterised suite. A typical tool test creates
// a table, writes a CSV file into the working folder, loads it, and reads the table back through
// DataFile or Records to compare it with what went in. Exit codes carry the verdict: 0 for done, 1
// for a command that was refused or failed, 2 for an unknown command or a create with nothing to
// make. Tests of refusals also compare the folder or the record count, since a correct exit code
// alone would not show leftovers.
TEST(Csv, LinesQuoteWhatNeedsIt) {
  struct Case {
    std::vector<std::string> fields;
    std::vector<bool> quoted;
    const char* line;
  } cases[] = {
      {{"a", "b c", ""}, {}, "a,b c,\r\n"},
      {{"1,5", "say \"hi\""}, {}, "\"1,5\",\"say \"\"hi\"\"\"\r\n"},
      {{"two\r\nlines"}, {}, "\"two\r\nlines\"\r\n"},
      {{"memo", ""}, {true, true}, "\"memo\",\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // An empty `quoted` list forces no quotes, so only a comma, a quote or a line break in the
    // text brings them. In the last case both fields are flagged, yet the empty one stays bare: a
    // flag acts only on a field with text.
    EXPECT_EQ(CsvLine(c.fields, c.quoted), c.line);
  }
}

TEST(Csv, ReaderTakesQuotesLineEndsAndEmptyLines) {
  std::istringstream in(
      "NAME,NOTE\r\n"
      "Ann,\"one, two\"\r\n"
      "\r\n"
      "\"Bob \"\"B\"\"\",\"first\r\nsecond\"\n"
      ",\n"
      "last,line");
  CsvReader reader(in);
  std::vector<std::string> row;
  const std::vector<std::pair<long, std::vector<std::string>>> want = {
      {1, {"NAME", "NOTE"}},
      {2, {"Ann", "one, two"}},
      {4, {"Bob \"B\"", "first\r\nsecond"}},
      {6, {"", ""}},
      {7, {"last", "line"}},
  };
  for (const auto& [line, fields] : want) {
    ASSERT_TRUE(reader.Next(row));
    EXPECT_EQ(reader.Line(), line);
    EXPECT_EQ(row, fields);
  }
  // Next returns false both at the end of the input and on a fault, so a caller has to look at
  // Error() to tell them apart. Here it is empty; the unclosed quote below gives the other
  // outcome.
  EXPECT_FALSE(reader.Next(row));
  EXPECT_TRUE(reader.Error().empty());

  std::istringstream open("a,\"never closed\r\nb,c\r\n");
  CsvReader broken(open);
  EXPECT_FALSE(broken.Next(row));
  EXPECT_FALSE(broken.Error().empty());
}

// Numbers come out right-aligned at full width with their decimals filled in: 12.5 in 8,2 becomes
// three blanks and 12.50. An empty number becomes eight blanks, while an empty date stays empty.
// 123 in 4,2 is refused because 123.00 takes six places. The memo's 12 characters pass although
// its width is 10, so that width does not limit the text.
TEST(Csv, ValuesAreCheckedAgainstTheirField) {
  struct Case {
    FieldInfo field;
    const char* text;
    const char* value;   // nullptr: refused
  } cases[] = {
      {Field("N", TQ_FT_NUMERIC, 8, 2), "12.5", "   12.50"},
      {Field("N", TQ_FT_NUMERIC, 8, 2), "", "        "},
      {Field("N", TQ_FT_NUMERIC, 4, 2), "123", nullptr},
      {Field("N", TQ_FT_NUMERIC, 8, 2), "1e3", nullptr},
      {Field("D", TQ_FT_DATE, 8), "20240229", "20240229"},
      {Field("D", TQ_FT_DATE, 8), "", ""},
      {Field("D", TQ_FT_DATE, 8), "20240230", nullptr},
      {Field("T", TQ_FT_TIME, 6), "120000", "120000"},
      {Field("T", TQ_FT_TIME, 6), "25", nullptr},
      {Field("L", TQ_FT_LOGICAL, 1), "y", "T"},
      {Field("L", TQ_FT_LOGICAL, 1), "F", "F"},
      {Field("L", TQ_FT_LOGICAL, 1), "X", nullptr},
      {Field("C", TQ_FT_CHAR, 3), "abc", "abc"},
      {Field("C", TQ_FT_CHAR, 3), "abcd", nullptr},
      {Field("M", TQ_FT_MEMO, 10), "a\r\nlong memo", "a\r\nlong memo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field.name + ": " + c.text);
    std::string value, why;
    EXPECT_EQ(ValueFromCsv(c.field, c.text, value, why), c.value != nullptr);
    // The converted value is compared only when the text was accepted; a refusal must instead give
    // a reason.
    if (c.value) {
      EXPECT_EQ(value, c.value);
    } else {
      EXPECT_FALSE(why.empty());
    }
  }
}

// The parameter is the driver's library name. Name() adds the extension that belongs to that
// driver, so the same test body works on a different file type for each parameter.
class ToolTest : public DataFileTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override { TQ_SKIP_WITHOUT_SERVER(GetParam()); }
  std::string lib() const { return GetParam(); }
  std::string Name(const std::string& base) const { return base + ExtensionOf(GetParam()); }
  // Only builds the command line; the table exists once a test hands the result to Run. NAME and
  // BORN carry the index mark, which is why later tests can order by them and expect two index
  // files.
  std::string Create(const std::string& file) {
    return "tqdata create " + file +
           " NAME:C:12:I QTY:N:7:2 OK:L:1 BORN:D:8:I AT:T:6 NOTE:M:10";
  }
};

INSTANTIATE_TEST_SUITE_P(Drivers, ToolTest, TQ_CONFORMANCE_DRIVERS,
                         [](const auto& param) {
                           // Google Test allows only letters, digits and underscores in these
                           // names, so the library name is cut at its dot: QXB.DLL gives QXB. Two
                           // libraries differing only after the dot would clash.
                           std::string n = param.param;
                           return n.substr(0, n.find('.'));
                         });

// The rows are deliberately in neither name nor date order, so a dump in file order cannot pass
// for an indexed one. The data also covers a line break and quotes inside a memo, a negative
// number, a time of four digits and empty values.
const char kCsv[] =
    "NAME,QTY,OK,BORN,AT,NOTE\r\n"
    "Zed,12.5,T,19991231,120000,\"Hello\r\nWorld, \"\"quoted\"\"\"\r\n"
    "Ann,-3,F,20240229,,\r\n"
    "Bob,,,,0930,\r\n";

TEST_P(ToolTest, CreateLoadAndDumpRoundTrip) {
  const std::string file = Name("CUST");
  ASSERT_EQ(Run(Create(file)), 0);
  {
    // The inner block ends the life of this handle before the tool loads into the same table.
    DataFile df(lib(), file, false);
    ASSERT_TRUE(df.Usable());
    EXPECT_EQ(df.FieldCount(), 6);
    for (const FieldInfo& f : df.Fields())
      if (f.indexed) {
        EXPECT_TRUE(platform::FileExists(df.IndexFileName(f))) << f.name;
      }
    FieldDefinition def;
    EXPECT_EQ(AuxFile::LookUpFieldDefinition(file, "BORN", def), AuxFile::Lookup::Found);
    EXPECT_TRUE(def.indexed);
  }
  test::WriteAll("IN.CSV", kCsv);
  ASSERT_EQ(Run("tqdata load " + file + " IN.CSV"), 0);
  ASSERT_EQ(Run("tqdata --ini " + ini_ + " dump " + file + " --out OUT.CSV"), 0);
  // The dump gives the stored form, not the text loaded: 12.5 returns as 12.50, -3 as -3.00 and
  // the time 0930 as 093000. Empty values stay empty, and the records keep their file order.
  EXPECT_EQ(test::ReadAll("OUT.CSV"),
            "NAME,QTY,OK,BORN,AT,NOTE\r\n"
            "Zed,12.50,T,19991231,120000,\"Hello\r\nWorld, \"\"quoted\"\"\"\r\n"
            "Ann,-3.00,F,20240229,,\r\n"
            "Bob,,,,093000,\r\n");
  ASSERT_EQ(Run("tqdata dump " + file + " --order BORN --out BYDATE.CSV"), 0);
  std::istringstream in(test::ReadAll("BYDATE.CSV"));
  CsvReader reader(in);
  std::vector<std::string> row;
  std::vector<std::string> names;
  // Steps over the header row, which would otherwise be collected as a name. Bob then comes first
  // because his blank date sorts before 1999 and 2024.
  reader.Next(row);
  while (reader.Next(row)) names.push_back(row[0]);
  EXPECT_EQ(names, (std::vector<std::string>{"Bob", "Zed", "Ann"}));
  EXPECT_EQ(Run("tqdata dump " + file + " --order QTY --out X.CSV"), 1) << "QTY has no index";
  EXPECT_EQ(Run("tqdata info " + file), 0);
}

TEST_P(ToolTest, LoadAppendsNothingFromAFaultyFile) {
  const std::string file = Name("CUST");
  ASSERT_EQ(Run(Create(file)), 0);
  const struct {
    const char* what;
    const char* csv;
  } cases[] = {
      {"unknown column", "NAME,COLOR\r\nAnn,red\r\n"},
      {"bad date on a later line", "NAME,BORN\r\nAnn,20240101\r\nBob,20241301\r\n"},
      {"too many values", "NAME\r\nAnn,1\r\n"},
      {"quote never closed", "NAME\r\n\"Ann\r\n"},
  };
  // The cases share one table, so a record left behind by one would also fail those after it. In
  // the date case Ann's line is good and only Bob's month 13 is wrong, yet Ann must not be stored
  // either.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteAll("BAD.CSV", c.csv);
    EXPECT_EQ(Run("tqdata load " + file + " BAD.CSV"), 1);
    DataFile df(lib(), file, false);
    EXPECT_EQ(df.RecordCount(), 0);
  }
}

// A load is checked as it goes: a fault after thousands of good records
// (with memos, written to the disk on the way) leaves the data, memo and
// index files byte for byte as they were, and the next load works.
TEST_P(ToolTest, AFaultLateInALoadLeavesEveryFileAsItWas) {
  const std::string file = Name("CUST");
  ASSERT_EQ(Run(Create(file)), 0);
  test::WriteAll("IN.CSV", kCsv);
  ASSERT_EQ(Run("tqdata load " + file + " IN.CSV"), 0);
  const struct {
    const char* what;
    const char* last_line;
  } cases[] = {
      {"bad date", "Last,1,T,20241301,,\r\n"},
      {"too few values", "Last,1\r\n"},
      {"quote never closed", "Last,1,T,,,\"open\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string csv = "NAME,QTY,OK,BORN,AT,NOTE\r\n";
    // Memo lengths run from 0 to 699 and start over, which makes 998,500 characters of memo text
    // in 3000 records. The faulty line comes last, so all of this has been read before the fault
    // is met.
    for (int i = 0; i < 3000; ++i)
      csv += "N" + std::to_string(i) + "," + std::to_string(i % 97) + ",T,20200101,120000,\"" +
             std::string(static_cast<std::size_t>(i % 700), 'm') + "\"\r\n";
    csv += c.last_line;
    test::WriteAll("BAD.CSV", csv);
    // The snapshot is taken after BAD.CSV is written; taken earlier, the new input file would
    // itself count as a change.
    const auto before = Folder();
    EXPECT_EQ(Run("tqdata load " + file + " BAD.CSV"), 1);
    EXPECT_EQ(Folder(), before);
  }
  // Each name appears twice: once from the load before the faults and once from this one. Anything
  // kept from the refused files would show up as an extra name.
  ASSERT_EQ(Run("tqdata load " + file + " IN.CSV"), 0);
  std::vector<std::string> names;
  for (const auto& r : Records(lib(), file, "NAME")) names.push_back(r[0]);
  EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Ann", "Bob", "Bob", "Zed", "Zed"}));
}

TEST_P(ToolTest, CreateRefusesWhatItCannotMakeAndLeavesNothing) {
  const std::string file = Name("CUST");
  // Among the less obvious refusals, N:5:4 leaves no place for a digit before the point, since
  // four decimals and the point fill all five. The last entry passes two fields whose names differ
  // only in case, which counts as a duplicate.
  const char* fields[] = {
      "NAME:C",         "NAME:X:10",   "NAME:C:0",  "QTY:N:5:4",  "NOTE:M:10:I",
      "BORN:D:6",       "NAME:C:10:2", "A:C:1 a:C:2",
  };
  for (const char* field : fields) {
    SCOPED_TRACE(field);
    EXPECT_EQ(Run("tqdata create " + file + " " + field), 1);
    EXPECT_EQ(FileNames(), std::vector<std::string>{"Tarquil.Ini"});
  }
  ASSERT_EQ(Run("tqdata create " + file + " NAME:C:10"), 0);
  const auto before = Folder();
  EXPECT_EQ(Run("tqdata create " + file + " OTHER:C:5"), 1) << "an existing file stays";
  EXPECT_EQ(Folder(), before);
  EXPECT_EQ(Run("tqdata create CUST.PDB NAME:C:5"), 1) << "no driver for the type";
  EXPECT_EQ(Run("tqdata info NOFILE" + ExtensionOf(lib())), 1);
  EXPECT_EQ(Run("tqdata frobnicate"), 2);
}

// Dates, times, logicals and memos have their type's width: it may be left
// out, also before the index mark.
TEST_P(ToolTest, CreateTakesTheFixedWidthsWhenTheyAreLeftOut) {
  const std::string file = Name("CUST");
  ASSERT_EQ(Run("tqdata create " + file + " DAY:D BORN:D:I AT:T OK:L NOTE:M SEEN:D::I"), 0);
  DataFile df(lib(), file, false);
  ASSERT_TRUE(df.Usable());
  const struct {
    const char* name;
    std::int32_t type;
    bool indexed;
  } want[] = {{"DAY", TQ_FT_DATE, false},  {"BORN", TQ_FT_DATE, true}, {"AT", TQ_FT_TIME, false},
              {"OK", TQ_FT_LOGICAL, false}, {"NOTE", TQ_FT_MEMO, false}, {"SEEN", TQ_FT_DATE, true}};
  const std::vector<FieldInfo> fields = df.Fields();
  // This has to stop the test on a mismatch, because the loop below uses the index of `fields` to
  // reach into `want`.
  ASSERT_EQ(fields.size(), std::size(want));
  const FileCaps& caps = df.Capabilities();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    SCOPED_TRACE(want[i].name);
    EXPECT_EQ(fields[i].name, want[i].name);
    EXPECT_EQ(fields[i].type, want[i].type);
    EXPECT_EQ(fields[i].indexed, want[i].indexed);
    // A driver that reports a width of 0 leaves it to the default: 8 for a date, 6 for a time, 1
    // for a logical. The memo reference has no such default, so the driver's own number is
    // expected as it is.
    const int fixed = want[i].type == TQ_FT_DATE      ? (caps.date_width ? caps.date_width : 8)
                      : want[i].type == TQ_FT_TIME    ? (caps.time_width ? caps.time_width : 6)
                      : want[i].type == TQ_FT_LOGICAL ? (caps.logical_width ? caps.logical_width : 1)
                                                      : caps.memo_ref_width;
    EXPECT_EQ(fields[i].width, fixed);
  }
  // A type without a fixed width still needs one.
  EXPECT_EQ(Run("tqdata create " + Name("OTHER") + " NAME:C"), 1);
  EXPECT_EQ(Run("tqdata create " + Name("OTHER") + " NAME:C:I"), 1);
}

// Without fields, a definition file beside the data file gives them: the
// same structure and indexes as before, the definitions untouched.
TEST_P(ToolTest, CreateWithoutFieldsMakesTheFileOfItsDefinitions) {
  const std::string file = Name("CUST");
  ASSERT_EQ(Run(Create(file)), 0);
  std::vector<FieldInfo> before;
  std::vector<std::string> index_files;
  {
    DataFile df(lib(), file, false);
    ASSERT_TRUE(df.Usable());
    before = df.Fields();
    for (const FieldInfo& f : before)
      if (f.indexed) index_files.push_back(df.IndexFileName(f));
  }
  ASSERT_EQ(index_files.size(), 2u);
  const std::string aux = AuxFile::AuxiliaryName(file);
  const std::string definitions = test::ReadAll(aux);
  ASSERT_FALSE(definitions.empty());
  // Run while the data file is still there, to show that the definitions alone do not let create
  // replace existing data.
  EXPECT_EQ(Run("tqdata create " + file), 1) << "the data file exists";
  // The data file and what goes with it are lost; the definitions stay.
  for (const std::string& name : FileNames())
    if (name != aux && name != "Tarquil.Ini") platform::RemoveFile(name);
  ASSERT_EQ(FileNames(), (std::vector<std::string>{aux, "Tarquil.Ini"}));

  ASSERT_EQ(Run("tqdata create " + file), 0);
  DataFile df(lib(), file, true);
  ASSERT_TRUE(df.Usable());
  EXPECT_TRUE(SameStructure(df.Fields(), before));
  for (const std::string& name : index_files) EXPECT_TRUE(platform::FileExists(name)) << name;
  EXPECT_EQ(test::ReadAll(aux), definitions);
  EXPECT_TRUE(platform::FileExists(TemplateFileName(file)));
  test::WriteAll("IN.CSV", kCsv);
  EXPECT_EQ(Run("tqdata load " + file + " IN.CSV"), 0);

  // No definitions and no fields: nothing to make.
  EXPECT_EQ(Run("tqdata create " + Name("NONE")), 2);
}

// An emptied index does not pass for the truth: the next open finds it
// stale, says so, and rebuilds it; an explicit re-index gives the same.
TEST_P(ToolTest, AnEmptiedIndexIsRebuiltBeforeItIsRead) {
  const std::string file = Name("CUST");
  ASSERT_EQ(Run(Create(file)), 0);
  test::WriteAll("IN.CSV", kCsv);
  ASSERT_EQ(Run("tqdata load " + file + " IN.CSV"), 0);
  {
    DataFile df(lib(), file, true);
    df.ClearIndexes();
  }
  EXPECT_TRUE(ui_.messages.empty());
  auto names = [&] {
    std::vector<std::string> out;
    for (const auto& r : Records(lib(), file, "NAME")) out.push_back(r[0]);
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"Ann", "Bob", "Zed"}));
  ASSERT_FALSE(ui_.messages.empty());
  EXPECT_NE(ui_.messages.front().message.text.find("Does Not Match Its Data File"),
            std::string::npos);
  // Messages are cleared so that the second reading is judged alone. It must give the same names
  // in silence, which shows that the first reading's rebuild was kept on disk.
  ui_.messages.clear();
  EXPECT_EQ(names(), (std::vector<std::string>{"Ann", "Bob", "Zed"}));
  EXPECT_TRUE(ui_.messages.empty()) << "rebuilt once, then true";
  ASSERT_EQ(Run("tqdata reindex " + file), 0);
  EXPECT_EQ(names(), (std::vector<std::string>{"Ann", "Bob", "Zed"}));
}

// Every record, deleted ones too, in record order: the mark and the values.
std::vector<std::string> EveryRecord(const std::string& library, const std::string& file) {
  // A record becomes its mark and then its values, each after a bar, so a deleted one starts like
  // "*|Gone". An unreadable record still takes its place in the list, which keeps later records
  // aligned when two tables are compared.
  DataFile df(library, file, false);
  std::vector<std::string> out;
  const std::int32_t count = df.RecordCount();
  for (std::int32_t r = 1; r <= count; ++r) {
    if (!df.ReadRecord(r)) {
      out.push_back("unreadable");
      continue;
    }
    std::string line = df.CurrentDeleted() ? "*" : " ";
    for (int i = 0; i < df.FieldCount(); ++i) line += "|" + df.Value(i);
    out.push_back(line);
  }
  return out;
}

TEST_P(ToolTest, CopyIntoAnotherTypeAndBackKeepsEveryValue) {
  const std::vector<FieldInfo> fields = {
      Field("NAME", TQ_FT_CHAR, 12, 0, true), Field("QTY", TQ_FT_NUMERIC, 7, 2),
      Field("OK", TQ_FT_LOGICAL, 1),          Field("BORN", TQ_FT_DATE, 8, 0, true),
      Field("AT", TQ_FT_TIME, 6),             Field("NOTE", TQ_FT_MEMO, 10)};
  // Bytes of the Windows code page above 0x7F, a deleted record, blanks.
  Make("QXB.DLL", "SRC.DBF", fields,
       {{"Jos\xE9 \x80\x9F\xFF", "12.5", "T", "19991231", "120000", "Hello\r\nWorld \xE9"},
        {"*", "Gone", "1", "F", "20000101", "000000", "x"},
        {"Ann", "-3", "", "", "", ""}});
  const std::string middle = Name("MID");
  ASSERT_EQ(Run("tqdata copy SRC.DBF " + middle), 0);
  ASSERT_EQ(Run("tqdata copy " + middle + " BACK.DBF"), 0);

  const std::vector<std::string> original = EveryRecord("QXB.DLL", "SRC.DBF");
  ASSERT_EQ(original.size(), 3u);
  // Confirms that the source really holds the deleted record in second place; without it the
  // comparisons below could agree and prove nothing about deletion marks.
  EXPECT_EQ(original[1].substr(0, 5), "*|Gon");
  EXPECT_EQ(EveryRecord(lib(), middle), original);
  EXPECT_EQ(EveryRecord("QXB.DLL", "BACK.DBF"), original);
  // Byte for byte, but for the date of the last change in the header.
  std::string before = test::ReadAll("SRC.DBF"), after = test::ReadAll("BACK.DBF");
  // replace() throws when its start lies beyond the end of the string. A too short source stops
  // the test here, and a too short copy is left as it is and fails the comparison instead.
  ASSERT_GT(before.size(), 4u);
  before.replace(1, 3, "YMD");
  if (after.size() > 4) after.replace(1, 3, "YMD");
  EXPECT_EQ(after, before);
  // The copy's indexes are filled.
  std::vector<std::string> names;
  for (const auto& r : Records(lib(), middle, "BORN")) names.push_back(r[0]);
  // Ann's blank date comes first. The deleted record, dated 20000101, would follow 19991231 if it
  // were listed.
  EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Jos\xE9 \x80\x9F\xFF"}));
  // A file that exists is not overwritten; a file that is not there is no source.
  EXPECT_EQ(Run("tqdata copy SRC.DBF BACK.DBF"), 1);
  EXPECT_EQ(Run("tqdata copy NONE.DBF " + Name("NEW")), 1);
  EXPECT_FALSE(platform::FileExists(Name("NEW")));
}

}  // namespace
}  // namespace tq::datatest

namespace tq::datatest {
namespace {

// What tqdata does with a damaged or unreachable index: a correct result
// (the index rebuilt) or a message and a non-zero exit, never success on a
// partial result.
TEST_P(ToolTest, DamagedIndexesEndWithTheTruthOrAnError) {
  if (drivertest::ServerDriver(lib())) GTEST_SKIP() << "the server keeps the index: no pages on disk";
  const std::string file = Name("CUST");
  ASSERT_EQ(Run(Create(file)), 0);
  test::WriteAll("IN.CSV", kCsv);
  ASSERT_EQ(Run("tqdata load " + file + " IN.CSV"), 0);
  std::string index;
  {
    DataFile df(lib(), file, true);
    index = df.Indexes()[0].file_name;
  }
  ASSERT_EQ(Run("tqdata dump " + file + " --order NAME --out GOOD.CSV"), 0);
  const std::string good = test::ReadAll("GOOD.CSV");
  // Makes sure the reference dump has records in it, so that two equally empty outputs cannot
  // count as a match.
  ASSERT_NE(good.find("Zed"), std::string::npos);
  const std::string bytes = test::ReadAll(index);

  // One byte of the first page flipped: found on open, rebuilt, the dump
  // is whole.
  std::string flipped = bytes;
  // XOR with a value other than zero changes the byte whatever it held. The offset is 4196, so the
  // index file must be longer than that.
  flipped[4096 + 100] = static_cast<char>(flipped[4096 + 100] ^ 0x5A);
  test::WriteAll(index, flipped);
  ASSERT_EQ(Run("tqdata dump " + file + " --order NAME --out OUT.CSV"), 0);
  EXPECT_EQ(test::ReadAll("OUT.CSV"), good);
  // The dump before this rebuilt the index, so the damage is put back for the load to meet it too.
  // Amy then makes four names, and their sorted order shows that the old records are in the index
  // along with the new one.
  test::WriteAll(index, flipped);
  test::WriteAll("MORE.CSV", "NAME\r\nAmy\r\n");
  EXPECT_EQ(Run("tqdata load " + file + " MORE.CSV"), 0);
  {
    std::vector<std::string> names;
    for (const auto& r : Records(lib(), file, "NAME")) names.push_back(r[0]);
    EXPECT_EQ(names.size(), 4u);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  }

  // An index whose name is taken by a folder: every command that needs it
  // says so and fails.
  ASSERT_TRUE(platform::RemoveFile(index));
  // With a folder under that name the index can be neither opened nor made anew, so rebuilding is
  // no way out, and reindex has to fail as well.
  ASSERT_TRUE(platform::MakeDirectory(index));
  EXPECT_EQ(Run("tqdata dump " + file + " --order NAME --out OUT2.CSV"), 1);
  EXPECT_EQ(Run("tqdata load " + file + " MORE.CSV"), 1);
  EXPECT_EQ(Run("tqdata reindex " + file), 1);
  EXPECT_EQ(Run("tqdata dump " + file + " --out OUT3.CSV"), 0) << "file order needs no index";
}

}  // namespace
}  // namespace tq::datatest
