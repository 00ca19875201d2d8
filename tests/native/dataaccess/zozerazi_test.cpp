// The import program: carrying records from the copy into the re-created
// file, the value conversions between field types, and the program itself.
#include <gtest/gtest.h>

#include "dataaccess/maintenance_import.h"
#include "native/dataaccess/data_file_fixture.h"

namespace tq::datatest {
namespace {

// Each row sends one value through ConvertValue. An empty result stands both for a blank and for
// text that does not fit the target type as a whole: "12 apples" gives "" rather than 12. CHAR to
// CHAR keeps its trailing blanks, while CHAR to MEMO drops them.
TEST(ImportConversion, ValuesChangeTypeWhereThatMakesSense) {
  struct Case {
    std::int32_t from;
    const char* value;
    std::int32_t to;
    const char* result;
  } cases[] = {
      {TQ_FT_CHAR, "Ann       ", TQ_FT_CHAR, "Ann       "},
      {TQ_FT_CHAR, "  12.50   ", TQ_FT_NUMERIC, "12.50"},
      {TQ_FT_CHAR, "+7", TQ_FT_NUMERIC, "7"},
      {TQ_FT_CHAR, "12 apples", TQ_FT_NUMERIC, ""},
      {TQ_FT_CHAR, "1,200", TQ_FT_NUMERIC, ""},
      {TQ_FT_NUMERIC, "   -3.00", TQ_FT_CHAR, "-3.00"},
      {TQ_FT_NUMERIC, "        ", TQ_FT_CHAR, ""},
      {TQ_FT_CHAR, "1999-12-31", TQ_FT_DATE, "19991231"},
      {TQ_FT_CHAR, "12/31/1999", TQ_FT_DATE, "19991231"},
      {TQ_FT_CHAR, "19990230", TQ_FT_DATE, ""},
      {TQ_FT_NUMERIC, "20240229", TQ_FT_DATE, "20240229"},
      {TQ_FT_NUMERIC, "  2024.5", TQ_FT_DATE, ""},
      {TQ_FT_DATE, "20240229", TQ_FT_CHAR, "20240229"},
      {TQ_FT_DATE, "20240229", TQ_FT_NUMERIC, ""},
      {TQ_FT_CHAR, "09:30", TQ_FT_TIME, "093000"},
      {TQ_FT_TIME, "235959", TQ_FT_CHAR, "235959"},
      {TQ_FT_CHAR, "yes", TQ_FT_LOGICAL, "T"},
      {TQ_FT_CHAR, "No", TQ_FT_LOGICAL, "F"},
      {TQ_FT_CHAR, "maybe", TQ_FT_LOGICAL, ""},
      {TQ_FT_LOGICAL, "T", TQ_FT_CHAR, "T"},
      {TQ_FT_LOGICAL, " ", TQ_FT_CHAR, ""},
      {TQ_FT_LOGICAL, "F", TQ_FT_NUMERIC, ""},
      {TQ_FT_MEMO, "line one\r\nline two", TQ_FT_CHAR, "line one\r\nline two"},
      {TQ_FT_CHAR, "a note    ", TQ_FT_MEMO, "a note"},
      {TQ_FT_MEMO, " 42 ", TQ_FT_NUMERIC, "42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " to type " + std::to_string(c.to));
    EXPECT_EQ(ConvertValue(c.from, c.value, c.to), c.result);
  }
}

// Every text goes to both parsers, and at most one may accept it. Without separators the length
// decides: "20240229" is a date, "235959" and "0930" are times, the last with its seconds filled
// in as 00. "20230229" fails because 2023 has no leap day.
TEST(ImportConversion, DatesAndTimesFromTheirWrittenForms) {
  struct Case {
    const char* text;
    const char* date;
    const char* time;
  } cases[] = {
      {"20240229", "20240229", ""},   {"20230229", "", ""},        {"2024-2-9", "20240209", ""},
      {"2024/12/01", "20241201", ""}, {"2024.12.01", "20241201", ""}, {"2/9/2024", "20240209", ""},
      {"13/01/2024", "", ""},         {"2024-13-01", "", ""},      {"", "", ""},
      {"235959", "", "235959"},       {"0930", "", "093000"},      {"9:30", "", "093000"},
      {"23:59:59", "", "235959"},     {"24:00", "", ""},           {"12:60", "", ""},
      {"12:30:1x", "", ""},           {"0001-1-1", "00010101", ""}, {"9999/12/31", "99991231", ""},
      {"1:2:3", "", "010203"},        {"00000101", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseDate(c.text), c.date);
    EXPECT_EQ(ParseTime(c.text), c.time);
  }
}

class ImportTest : public DataFileTest {};

// Rows follow the order of CustomerFields. A leading "*" marks the record as deleted and is no
// field value, so these four rows give the tests three records to carry.
const std::vector<std::vector<std::string>> kOld = {
    {"Zed", "12.5", "19991231", "memo of Zed"},
    {"*", "Gone", "1", "20000101", "deleted"},
    {"Ann", "-3", "20240229", "line one\r\nline two"},
    {"Bob", "", "", ""},
};

TEST_F(ImportTest, RecordsArriveByFieldNameAcrossTypesAndDriversWithTheirKeys) {
  Make("QXB.DLL", "OLD.DBF", CustomerFields(), kOld);
  // The new file: other order, other types, a field that is new.
  Make("TQC3.DLL", "NEW.TQB",
       {Field("Notes", TQ_FT_CHAR, 30), Field("EXTRA", TQ_FT_CHAR, 5, 0, true),
        Field("name", TQ_FT_CHAR, 10, 0, true), Field("AMOUNT", TQ_FT_NUMERIC, 6, 0),
        Field("BORN", TQ_FT_DATE, 8, 0, true, "8#")});
  CarryCounts counts;
  {
    // The enclosing block ends the life of both DataFile objects before Records opens the new file
    // again by name.
    DataFile from("QXB.DLL", "OLD.DBF", false);
    DataFile to("TQC3.DLL", "NEW.TQB", true);
    EXPECT_TRUE(CarryRecords(from, to, &counts));
  }
  EXPECT_EQ(counts.records, 3);
  EXPECT_EQ(counts.carried, 3);
  // These are the rows in "name" order, Ann, Bob, Zed, although the old file holds Zed first.
  // EXTRA has no counterpart in the old file and stays blank.
  const std::vector<std::vector<std::string>> want = {
      {"line one\r\nline two", "", "Ann", "-3", "20240229"},
      {"", "", "Bob", "", ""},
      {"memo of Zed", "", "Zed", "13", "19991231"},
  };
  EXPECT_EQ(Records("TQC3.DLL", "NEW.TQB", "name"), want);
  // Bob has no date, and a blank sorts before every date, so he leads the BORN key. Column 2 of
  // the new layout is the name.
  EXPECT_EQ(Records("TQC3.DLL", "NEW.TQB", "BORN").front()[2], "Bob");
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(ImportTest, AValueTheNewFieldCannotHoldFailsItsRecord) {
  Make("QXB.DLL", "OLD.DBF", CustomerFields(), kOld);
  Make("QXB.DLL", "NEW.DBF", {Field("NAME", TQ_FT_CHAR, 20), Field("AMOUNT", TQ_FT_NUMERIC, 4, 2)});
  CarryCounts counts;
  DataFile from("QXB.DLL", "OLD.DBF", false);
  DataFile to("QXB.DLL", "NEW.DBF", false);
  // One failing record does not end the run. Zed and Ann fail first, yet Bob, the last one, is
  // still carried, which makes 3 records and 1 carried.
  EXPECT_FALSE(CarryRecords(from, to, &counts));
  EXPECT_EQ(counts.records, 3);
  EXPECT_EQ(counts.carried, 1) << "12.50 and -3.00 do not fit N(4,2), a blank does";
}

TEST_F(ImportTest, ProgramExitsWithZeroOnlyWhenEveryRecordArrivedAndNeverChangesTheCopy) {
  Make("QXB.DLL", "COPYAB.DBF", CustomerFields(), kOld);
  Make("QXB.DLL", "CUST.DBF", CustomerFields());
  // The contents are taken before the first run, so the comparison at the end covers the failing
  // runs as well as the good one.
  const auto copy_before = Folder();
  struct Case {
    const char* what;
    std::string command;
    int exit_code;
  } cases[] = {
      {"wrong command line", "ZozErazi COPYAB.DBF", 2},
      {"missing copy", "ZozErazi NOCOPY.DBF CUST.DBF", 1},
      {"missing new file", "ZozErazi COPYAB.DBF NONEW.DBF", 1},
      {"a file onto itself", "ZozErazi COPYAB.DBF COPYAB.DBF", 1},
      {"a file onto itself by another name", "ZozErazi COPYAB.DBF ./copyab.dbf", 1},
      {"every record", "ZozErazi COPYAB.DBF CUST.DBF", 0},
  };
  // The successful case comes last. Had a failing run already put records into CUST.DBF, the final
  // comparison with the copy would find too many.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(c.command), c.exit_code);
  }
  EXPECT_FALSE(platform::FileExists("NOCOPY.DBF"));
  EXPECT_FALSE(platform::FileExists("NONEW.DBF"));
  // The prefix takes in all files that share the copy's stem, not just the DBF itself.
  for (const auto& [name, bytes] : copy_before)
    if (name.rfind("COPYAB", 0) == 0) {
      EXPECT_EQ(test::ReadAll(name), bytes) << name;
    }
  EXPECT_EQ(Records("QXB.DLL", "CUST.DBF", "NAME"), Records("QXB.DLL", "COPYAB.DBF", "NAME"));
}

}  // namespace
}  // namespace tq::datatest
