// The xBase files as the tools users already have see them, both ways:
// another program's reader (Debian's python3-dbf) reads every value we
// write, and what that program changes in a file we indexed reads back
// true through DataFile and through "tqdata dump --order". (The other
// tool runs natively only; our own side of the check runs everywhere.)
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "dataaccess/data_file.h"
#include "dataaccess/maintenance.h"
#include "dataaccess/maintenance_csv.h"
#include "native/dataaccess/data_file_fixture.h"

namespace tq::datatest {
namespace {

class CustomerFile : public DataFileTest {
 protected:
  // A new folder holding CUST.DBF with every field type, a deleted
  // record, code page 1252 bytes (e acute, the euro sign at 0x80), a
  // negative number, one below 1, blank values; NAME and BORN indexed.
  void MakeCustomers(bool with_records) {
    for (const auto& [name, bytes] : Folder())
      if (name != "Tarquil.Ini") std::remove(name.c_str());
    std::vector<std::vector<std::string>> records;
    if (with_records) {
      records = {{"Zed", "12.5", "T", "19991231", "120000", "Hello\r\nWorld"},
                 {"Ann", "-3", "F", "20240229", "", ""},
                 {"*", "Old", "1", "T", "20000101", "", "gone"},
                 {"Caf\xe9 \x80", "0.5", "", "", "0930", ""}};
    }
    Make("QXB.DLL", "CUST.DBF",
         {Field("NAME", TQ_FT_CHAR, 12, 0, true), Field("QTY", TQ_FT_NUMERIC, 8, 2),
          Field("OK", TQ_FT_LOGICAL, 1), Field("BORN", TQ_FT_DATE, 8, 0, true),
          Field("AT", TQ_FT_TIME, 6), Field("NOTE", TQ_FT_MEMO, 10)},
         records);
  }
};


// Our own changes keep the indexes true, and opening the file again finds
// nothing to rebuild: also after an edit that moves no key, with the data
// file kept open or not, and after a header written (a label changed in
// the designer) through the file opened without its indexes.
TEST_F(CustomerFile, OurOwnEditsInPlaceRebuildNothing) {
  {
    MakeCustomers(true);
    // Made a while ago, so that a write now is plainly newer.
    for (const auto& [name, bytes] : Folder()) {
      std::error_code ec;
      const auto path = platform::NativePath(name);
      std::filesystem::last_write_time(
          path, std::filesystem::last_write_time(path, ec) - std::chrono::seconds(5), ec);
    }
    DataFile design("QXB.DLL", "CUST.DBF", false);
    ASSERT_TRUE(design.WriteHeader());
  }
  {
    ui_.messages.clear();
    DataFile again("QXB.DLL", "CUST.DBF", true);
    EXPECT_FALSE(again.IndexesFilledOnOpen()) << "after a header written";
  }
  for (const bool keep_open : {false, true}) {
    SCOPED_TRACE(keep_open ? "kept open" : "opened for each call");
    MakeCustomers(true);
    {
      DataFile df("QXB.DLL", "CUST.DBF", true);
      ASSERT_TRUE(df.Usable());
      df.KeepOpen(keep_open);
      DataRecord before, after;
      ASSERT_TRUE(df.Read(2, before));
      after = before;
      ASSERT_TRUE(df.SetValue(after, 1, "4.25"));
      ASSERT_TRUE(df.Rewrite(before, after));
    }
    ui_.messages.clear();
    DataFile again("QXB.DLL", "CUST.DBF", true);
    ASSERT_TRUE(again.Usable());
    EXPECT_FALSE(again.IndexesFilledOnOpen());
    EXPECT_TRUE(ui_.messages.empty()) << ui_.messages[0].message.text;
    DataRecord r;
    ASSERT_TRUE(again.Read(2, r));
    EXPECT_EQ(again.Value(r, 1), "    4.25");
  }
}

// A key changed in place by a program that knows nothing of the index
// files (the record count stays) is found on open, wherever this runs.
TEST_F(CustomerFile, AKeyEditedInPlaceElsewhereIsFoundOnOpen) {
  MakeCustomers(true);
  std::string bytes = test::ReadAll("CUST.DBF");
  const std::size_t first = static_cast<unsigned char>(bytes[8]) |
                            static_cast<unsigned char>(bytes[9]) << 8;
  ASSERT_EQ(bytes.substr(first + 1, 3), "Zed");
  bytes.replace(first + 1, 3, "Abe");
  test::WriteAll("CUST.DBF", bytes);
  // Written a moment after our last change, as such an edit is.
  std::error_code ec;
  const auto path = platform::NativePath("CUST.DBF");
  std::filesystem::last_write_time(
      path, std::filesystem::last_write_time(path, ec) + std::chrono::seconds(3), ec);
  ASSERT_FALSE(ec);
  ui_.messages.clear();
  DataFile df("QXB.DLL", "CUST.DBF", true);
  ASSERT_TRUE(df.Usable());
  EXPECT_TRUE(df.IndexesFilledOnOpen());
  ASSERT_FALSE(ui_.messages.empty());
  EXPECT_EQ(ui_.messages[0].message.text,
            "Index CUST_NAME.QXI Does Not Match Its Data File - Rebuilding");
  std::int32_t record = 0;
  ASSERT_TRUE(df.IndexSeek(df.IndexOf("NAME"), "Abe", record));
  EXPECT_EQ(record, 1);
}

#ifndef _WIN32

// Reads (no code) or changes (the code, run with `t` the open table) a
// table with python3-dbf, then prints its records: "*" before a deleted
// one, values joined by "|", text as its cp1252 bytes with CR and LF
// written as \r and \n, numbers with their field's decimals, blanks empty.
constexpr char kScript[] = R"(import sys, datetime, dbf
name, code = sys.argv[1], sys.argv[2]
t = dbf.Table(name, codepage='cp1252')
t.open(dbf.READ_WRITE if code else dbf.READ_ONLY)
if code:
    exec(code)
    t.close()
    t = dbf.Table(name, codepage='cp1252')
    t.open(dbf.READ_ONLY)
out = sys.stdout.buffer
out.write(('|'.join(f.upper() for f in t.field_names) + '\n').encode())
for r in t:
    values = []
    for f in t.field_names:
        kind, length, decimals = t.field_info(f)[:3]
        v = r[f]
        if v is None or (kind == ord('D') and not v):
            s = ''
        elif kind == ord('L'):
            s = 'T' if v else 'F'
        elif kind == ord('D'):
            s = v.strftime('%Y%m%d')
        elif kind == ord('N'):
            s = '%.*f' % (decimals, v)
        else:
            s = v.rstrip(' ').replace('\r', '\\r').replace('\n', '\\n')
        values.append(s)
    out.write((('*' if dbf.is_deleted(r) else '') + '|'.join(values) + '\n').encode('cp1252'))
t.close()
)";

bool PythonDbfPresent() {
  return std::system("/usr/bin/python3 -c 'import dbf' >/dev/null 2>&1") == 0;
}

// python3-dbf's view of a table, after running `code` on it.
std::string OtherTool(const std::string& table, const std::string& code = {}) {
  test::WriteAll("other.py", kScript);
  test::WriteAll("change.py", code);
  const std::string command =
      "/usr/bin/python3 other.py " + table + " \"$(cat change.py)\" 2>&1";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return "popen failed";
  std::string out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
  const int status = pclose(p);
  return status == 0 ? out : "python3-dbf failed:\n" + out;
}


class OtherDbfTool : public CustomerFile {
 protected:
  void SetUp() override {
    if (!PythonDbfPresent())
      GTEST_SKIP() << "python3-dbf is not installed (scripts/install-deps.sh installs it)";
  }
  // The names of the records in NAME order, through tqdata.
  std::string DumpByName() {
    if (Run("tqdata dump CUST.DBF --order NAME --out ORDER.CSV") != 0) return "dump failed";
    std::istringstream in(test::ReadAll("ORDER.CSV"));
    CsvReader reader(in);
    std::vector<std::string> row;
    std::string names;
    reader.Next(row);
    while (reader.Next(row)) names += row[0] + "|";
    return names;
  }
  // The names of the records in NAME order, through DataFile.
  std::string WalkByName() {
    std::string names;
    for (const auto& row : Records("QXB.DLL", "CUST.DBF", "NAME")) names += row[0] + "|";
    return names;
  }
};

constexpr char kHead[] = "NAME|QTY|OK|BORN|AT|NOTE\n";
constexpr char kRecords[] =
    "Zed|12.50|T|19991231|120000|Hello\\r\\nWorld\n"
    "Ann|-3.00|F|20240229||\n"
    "*Old|1.00|T|20000101||gone\n"
    "Caf\xe9 \x80|0.50|||093000|\n";

TEST_F(OtherDbfTool, ReadsEveryValueWeWrite) {
  MakeCustomers(true);
  EXPECT_EQ(OtherTool("CUST.DBF"), std::string(kHead) + kRecords);

  {
    DataFile df("QXB.DLL", "CUST.DBF", true);
    ASSERT_TRUE(df.Pack());
  }
  EXPECT_EQ(OtherTool("CUST.DBF"),
            std::string(kHead) +
                "Zed|12.50|T|19991231|120000|Hello\\r\\nWorld\n"
                "Ann|-3.00|F|20240229||\n"
                "Caf\xe9 \x80|0.50|||093000|\n")
      << "after a pack";

  {
    DataFile edited("QXB.DLL", "CUST.DBF", false);
    ASSERT_TRUE(edited.Usable());
    ASSERT_TRUE(edited.AppendField(Field("CITY", TQ_FT_CHAR, 8)));
    ASSERT_TRUE(tq::Restructure(edited));
  }
  EXPECT_EQ(OtherTool("CUST.DBF"),
            "NAME|QTY|OK|BORN|AT|NOTE|CITY\n"
            "Zed|12.50|T|19991231|120000|Hello\\r\\nWorld|\n"
            "Ann|-3.00|F|20240229|||\n"
            "Caf\xe9 \x80|0.50|||093000||\n")
      << "after a restructure";
}

TEST_F(OtherDbfTool, ReadsAFileWithoutRecords) {
  MakeCustomers(false);
  EXPECT_EQ(OtherTool("CUST.DBF"), kHead);
}

// What another program changes, without knowing our index files, reads
// back true, in natural order and in index order.
TEST_F(OtherDbfTool, ChangesMadeByItReadBackTrueThroughOurIndexes) {
  struct Case {
    const char* what;
    const char* code;          // python3-dbf, `t` the table
    const char* by_name;       // the live records' names in NAME order
  };
  const Case cases[] = {
      {"a record appended",
       "t.append({'name': 'Bob', 'qty': 7, 'born': datetime.date(2001, 5, 4)})",
       "Ann|Bob|Caf\xe9 \x80|Zed|"},
      {"a key edited in place", "dbf.write(t[0], name='Abe')", "Abe|Ann|Caf\xe9 \x80|"},
      {"a record deleted", "dbf.delete(t[1])", "Caf\xe9 \x80|Zed|"},
      {"a deleted record undeleted", "dbf.undelete(t[2])", "Ann|Caf\xe9 \x80|Old|Zed|"},
      {"a record packed away", "dbf.delete(t[1]); t.pack()", "Caf\xe9 \x80|Zed|"},
      {"a memo changed", "dbf.write(t[0], note='Longer text ' * 60)", "Ann|Caf\xe9 \x80|Zed|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The file as we made and indexed it, then changed by the other tool.
    const auto prepare = [&] {
      MakeCustomers(true);
      ui_.messages.clear();
      return OtherTool("CUST.DBF", c.code);
    };
    const std::string theirs = prepare();
    ASSERT_EQ(theirs.rfind(kHead, 0), 0u) << theirs;

    // Natural order through DataFile: the records python3-dbf sees live.
    std::string live;
    std::size_t at = theirs.find('\n') + 1;
    for (std::size_t end; (end = theirs.find('\n', at)) != std::string::npos; at = end + 1) {
      std::string line = theirs.substr(at, end - at);
      if (line[0] != '*') live += line.substr(0, line.find('|')) + "|";
    }
    std::string natural;
    std::string memo;
    for (const auto& row : Records("QXB.DLL", "CUST.DBF")) {
      natural += row[0] + "|";
      if (row[0] == "Zed" || row[0] == "Abe") memo = row[5];
    }
    EXPECT_EQ(natural, live);
    if (std::string(c.what) == "a memo changed") {
      std::string want;
      for (int i = 0; i < 60; ++i) want += "Longer text ";
      want.pop_back();   // the records' values come trimmed
      EXPECT_EQ(memo, want);
    }

    {
      DataFile df("QXB.DLL", "CUST.DBF", true);
      ASSERT_TRUE(df.Usable());
      bool told = false;
      for (const auto& m : ui_.messages)
        told = told || m.message.text.find("Does Not Match Its Data File") != std::string::npos;
      EXPECT_TRUE(told) << "the indexes are rebuilt, and the user is told";
      std::int32_t record = 0;
      const std::string first = std::string(c.by_name).substr(0, 3);
      ASSERT_TRUE(df.IndexSeek(df.IndexOf("NAME"), first, record));
      DataRecord r;
      ASSERT_TRUE(df.Read(record, r));
      EXPECT_EQ(df.Value(r, 0).substr(0, 3), first) << "find by key gives the record of that key";
    }
    EXPECT_EQ(WalkByName(), c.by_name) << "DataFile in index order";
    prepare();
    EXPECT_EQ(DumpByName(), c.by_name) << "tqdata dump --order";
  }
}

#endif

}  // namespace
}  // namespace tq::datatest
