// The run-time library's data files, through both drivers: records and
// their indexes with key filters, memos, packing, comma-separated exports.
#include "kit/lib/table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/lib/catalog.h"
#include "kit/lib/csv.h"
#include "kit/lib/notify.h"
#include "dataaccess/restructure_journal.h"
#include "platform/fs.h"
#include "native/kit/kit_test_support.h"

namespace tqkit {
namespace {

using test::Column;
using test::ExpectIndexRight;
using test::MakeDataFile;
using test::Recorder;
using tq::test::TempDir;
namespace fs = std::filesystem;

// One driver to run the suite with: the library that reads and writes the files, and the extension
// the test files get for it.
struct DriverCase {
  const char* library;
  const char* extension;
};

class KitTable : public ::testing::TestWithParam<DriverCase> {
 protected:
  KitTable() : name_(std::string("PEOPLE") + GetParam().extension) { Make(name_); }

  // Four of the six fields are indexed: ID, NAME, SINCE and BYID. The tests rely on that count and
  // on CITY and NOTES having no index.
  void Make(const std::string& name) {
    MakeDataFile(GetParam().library, name,
                 {{"ID", TQ_FT_NUMERIC, 6, 0, true},
                  {"NAME", TQ_FT_CHAR, 12, 0, true},
                  {"CITY", TQ_FT_CHAR, 10, 0, false},
                  {"SINCE", TQ_FT_DATE, 8, 0, true},
                  {"NOTES", TQ_FT_MEMO, 10, 0, false},
                  {"BYID", TQ_FT_CHAR, 12, 0, true}});
  }

  // Declares the file as a generated application does and opens it.
  Table& Open(Catalog& c, const std::string& file = "") {
    return test::DeclarePeople(c, file.empty() ? name_ : file, GetParam().library, true);
  }

  Record Person(Table& t, const char* id, const char* name, const char* since,
                const char* notes = "") {
    // CITY and BYID stay blank. BYID needs no value of its own, since its index key is put
    // together from ID and NAME.
    Record r = t.Blank();
    EXPECT_TRUE(t.SetValue(r, t.FieldIndex("ID"), id));
    EXPECT_TRUE(t.SetValue(r, t.FieldIndex("NAME"), name));
    EXPECT_TRUE(t.SetValue(r, t.FieldIndex("SINCE"), since));
    EXPECT_TRUE(t.SetValue(r, t.FieldIndex("NOTES"), notes));
    return r;
  }

  void ExpectAllIndexesRight(Table& t) {
    for (int i = 0; i < t.IndexCount(); ++i) ExpectIndexRight(t, i);
  }

  // Members are built in this order before the constructor's body runs, so the directory and the
  // recorder are there when Make writes the file.
  TempDir dir_;
  Recorder recorder_;
  std::string name_;
};

TEST_P(KitTable, IndexesHoldTheFilteredKeysOfTheLiveRecordsThroughEditsAndDeletes) {
  Catalog c;
  Table& t = Open(c);
  ASSERT_EQ(t.IndexCount(), 4);
  Record a = Person(t, "7", "smith", "20240105");
  Record b = Person(t, "3", "Abbott", "20231231");
  Record d = Person(t, "12", "baker", "20240105");
  // The loop goes through pointers so that Append works on a, b and d themselves; the later calls
  // need the record numbers it gives them.
  for (Record* r : {&a, &b, &d}) ASSERT_TRUE(t.Append(*r));
  ExpectAllIndexesRight(t);

  // An edit moves the record's keys; a delete takes them out, an undelete
  // brings them back.
  Record a2 = a;
  ASSERT_TRUE(t.SetValue(a2, t.FieldIndex("NAME"), "Zimmer"));
  ASSERT_TRUE(t.SetValue(a2, t.FieldIndex("ID"), "70"));
  // Rewrite takes the record as it was and as it shall be. The copy was made after Append and so
  // names the same record, while a still has the old keys that must leave the indexes.
  ASSERT_TRUE(t.Rewrite(a, a2));
  ASSERT_TRUE(t.Delete(b));
  ExpectAllIndexesRight(t);
  ASSERT_TRUE(t.Undelete(b));
  ExpectAllIndexesRight(t);
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(recorder_.shown.empty()) << recorder_.shown.front();
}

TEST_P(KitTable, KeyFiltersShapeKeysAndChooseTheBrowsingDirection) {
  Catalog c;
  Table& t = Open(c);
  Record r = Person(t, "7", "smith", "20240105");
  const int name = t.IndexOfField("NAME"), since = t.IndexOfField("SINCE"),
            byid = t.IndexOfField("BYID"), id = t.IndexOfField("ID");
  EXPECT_EQ(t.Key(name, r), "SMITH       ");
  // ID fills six places right-aligned and NAME six more. The name stays in lower case: the
  // upper-case filter belongs to the NAME index and does not reach the segments.
  EXPECT_EQ(t.Key(byid, r), "     7smith ") << "segments cut and padded to their sizes";
  // The date filter leaves the key as it is and turns the browsing direction instead.
  EXPECT_EQ(t.Key(since, r), "20240105");
  EXPECT_TRUE(t.IndexReverse(since));
  EXPECT_FALSE(t.IndexReverse(name));
  EXPECT_FALSE(t.IndexReverse(id));
  // The value goes into the first segment, aligned as ID is, and the NAME segment stays blank.
  EXPECT_EQ(t.KeyFor(byid, "7"), "     7      ") << "a value to find begins the key";
  EXPECT_EQ(t.KeyFor(name, "ab"), "AB          ");
}

TEST_P(KitTable, UniqueKeysAreKnownTakenExceptByTheRecordItself) {
  Catalog c;
  Table& t = Open(c);
  Record a = Person(t, "5", "One", "");
  ASSERT_TRUE(t.Append(a));
  const int id = t.IndexOfField("ID");
  EXPECT_TRUE(t.IndexUnique(id));
  // Record number 0 excludes no record, as for one not yet added. With a.number the record's own
  // key does not count, or saving it unchanged would be refused.
  EXPECT_TRUE(t.KeyTaken(id, t.KeyFor(id, "5"), 0));
  EXPECT_FALSE(t.KeyTaken(id, t.KeyFor(id, "5"), a.number));
  EXPECT_FALSE(t.KeyTaken(id, t.KeyFor(id, "50"), 0)) << "a longer number is another key";
}

TEST_P(KitTable, MemosSurviveRewritesAndPackingDropsDeletedRecords) {
  Catalog c;
  Table& t = Open(c);
  std::vector<Record> people = {Person(t, "1", "Ann", "20200101", "first note"),
                                Person(t, "2", "Bob", "20210101", ""),
                                Person(t, "3", "Cid", "20220101", "third\r\nnote")};
  for (Record& r : people) ASSERT_TRUE(t.Append(r));
  Record changed = people[0];
  ASSERT_TRUE(t.SetValue(changed, t.FieldIndex("CITY"), "Rome"));
  ASSERT_TRUE(t.Rewrite(people[0], changed));
  ASSERT_TRUE(t.Delete(people[1]));

  ASSERT_TRUE(t.Pack());
  EXPECT_EQ(t.Count(), 2);
  EXPECT_EQ(Column(t, "NAME"), (std::vector<std::string>{"Ann", "Cid"}));
  EXPECT_EQ(Column(t, "NOTES"), (std::vector<std::string>{"first note", "third\r\nnote"}));
  EXPECT_EQ(Column(t, "CITY"), (std::vector<std::string>{"Rome", ""}));
  ExpectAllIndexesRight(t);
  EXPECT_TRUE(recorder_.shown.empty()) << recorder_.shown.front();
  // Nothing of the packed copy is left beside the files (its memo file, the
  // driver's companion).
  for (const auto& entry : fs::directory_iterator(fs::current_path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_NE(name.substr(0, 4), "PACK") << name;
  }
}

// The table keeps its files open between calls: what another program
// (tqdata, another copy) writes meanwhile must show at the next call, not
// what the table read before: a record rewritten in place (same length, so
// nothing but its bytes tells), a record and a memo appended, and one
// deleted, each with its keys.
TEST_P(KitTable, AKeptOpenTableSeesWhatAnotherProgramWroteSinceItsLastCall) {
  Catalog c;
  Table& t = Open(c);
  Record a = Person(t, "1", "Ann", "20200101", "a note");
  Record b = Person(t, "2", "Bob", "20210101");
  ASSERT_TRUE(t.Append(a));
  ASSERT_TRUE(t.Append(b));
  Record seen;
  ASSERT_TRUE(t.Read(1, seen));   // its pages are in the table's cache now
  ASSERT_EQ(t.Count(), 2);
  {
    // Another program, through its own handles; the same key filters.
    tq::DataFile other(GetParam().library, name_, true, 0, nullptr);
    ASSERT_TRUE(other.Usable());
    tq::DataRecord before;
    ASSERT_TRUE(other.Read(1, before));
    tq::DataRecord after = before;
    ASSERT_TRUE(other.SetValue(after, other.FieldIndex("CITY"), "Oslo"));
    ASSERT_TRUE(other.Rewrite(before, after));
    tq::DataRecord d = other.Blank();
    ASSERT_TRUE(other.SetValue(d, other.FieldIndex("ID"), "3"));
    ASSERT_TRUE(other.SetValue(d, other.FieldIndex("NAME"), "Cid"));
    ASSERT_TRUE(other.SetValue(d, other.FieldIndex("NOTES"), "from elsewhere"));
    ASSERT_TRUE(other.Append(d));
    tq::DataRecord gone;
    ASSERT_TRUE(other.Read(2, gone));
    ASSERT_TRUE(other.Delete(gone));
  }
  EXPECT_EQ(t.Count(), 3);
  EXPECT_EQ(Column(t, "CITY"), (std::vector<std::string>{"Oslo", ""}));
  EXPECT_EQ(Column(t, "NOTES"), (std::vector<std::string>{"a note", "from elsewhere"}));
  std::int32_t record = 0;
  EXPECT_TRUE(t.IndexSeek(t.IndexOfField("ID"), t.KeyFor(t.IndexOfField("ID"), "3"), record));
  EXPECT_EQ(record, 3);
  // The table's own writes after that land beside them, not over them.
  Record e = Person(t, "4", "Dee", "20230101", "mine");
  ASSERT_TRUE(t.Append(e));
  EXPECT_EQ(e.number, 4);
  EXPECT_EQ(Column(t, "NOTES"), (std::vector<std::string>{"a note", "from elsewhere", "mine"}));
  EXPECT_TRUE(recorder_.shown.empty()) << recorder_.shown.front();
}

TEST_P(KitTable, ExportedRecordsImportIntoAnotherFileAndDuplicatesAreRefused) {
  Catalog c;
  Table& t = Open(c);
  // A comma, quotes and a line break inside values: each would split a field or a record if the
  // export did not quote it.
  std::vector<Record> people = {Person(t, "1", "Ann, Jr.", "20200101", "said \"hi\""),
                                Person(t, "2", "Bob", "", "two\r\nlines")};
  for (Record& r : people) ASSERT_TRUE(t.Append(r));
  std::int32_t written = 0;
  ASSERT_TRUE(ExportCsv(t, "people.csv", written));
  EXPECT_EQ(written, 2);

  // Reading the export back into its own file meets both IDs again, so nothing is added.
  ImportResult again = ImportCsv(t, "people.csv", 1000);
  EXPECT_EQ(again.added, 0);
  EXPECT_EQ(again.duplicates, 2) << "ID is unique";

  const std::string copy = std::string("COPY") + GetParam().extension;
  Make(copy);
  // The copy gets a catalog of its own, so both tables stay open and can be compared field by
  // field.
  Catalog other;
  Table& u = Open(other, copy);
  ImportResult in = ImportCsv(u, "people.csv", 1000);
  EXPECT_EQ(in.added, 2);
  EXPECT_TRUE(in.error.empty()) << in.error;
  EXPECT_EQ(Column(u, "NAME"), Column(t, "NAME"));
  EXPECT_EQ(Column(u, "NOTES"), Column(t, "NOTES"));
  EXPECT_EQ(Column(u, "SINCE"), Column(t, "SINCE"));
  // Both records are in u by now, and a limit of 2 leaves no room for more.
  ImportResult limited = ImportCsv(u, "people.csv", 2);
  EXPECT_TRUE(limited.limit_reached);
}

TEST_P(KitTable, ADamagedIndexFileIsMadeAgainFromTheRecords) {
  // Kept outside the block because the first catalog must be gone before its index file is
  // overwritten.
  std::string index_file;
  {
    Catalog c;
    Table& t = Open(c);
    Record a = Person(t, "4", "Dora", "20240101");
    Record b = Person(t, "2", "Abe", "20230101");
    ASSERT_TRUE(t.Append(a));
    ASSERT_TRUE(t.Append(b));
    index_file = t.IndexFile(t.IndexOfField("NAME"));
  }
  ASSERT_TRUE(fs::exists(index_file));
  tq::test::WriteAll(index_file, std::string(5000, 'x'));
  Catalog c;
  Table& t = Open(c);
  ASSERT_TRUE(t.IsOpen());
  const int name = t.IndexOfField("NAME");
  ExpectIndexRight(t, name);
  // ExpectIndexRight would also pass with no records and no entries; the count shows that both
  // records are still there.
  EXPECT_EQ(test::Entries(t, name).size(), 2u);
}

TEST_P(KitTable, AMissingDataFileIsMadeFromItsTemplate) {
  std::string model = name_;
  // The template's name has a K as the first letter of the extension: PEOPLE.DBF becomes
  // PEOPLE.KBF, PEOPLE.TQB becomes PEOPLE.KQB. After the rename no data file is left, so opening
  // has to make one.
  model[model.find('.') + 1] = 'K';
  fs::rename(name_, model);
  Catalog c;
  Table& t = Open(c);
  ASSERT_TRUE(t.IsOpen());
  EXPECT_TRUE(fs::exists(name_));
  EXPECT_EQ(t.Fields().size(), 6u);
  EXPECT_EQ(t.Count(), 0);
}

// A generated application that opens a file whose restructure was killed
// puts the old records back first, and says so.
TEST_P(KitTable, AnInterruptedRestructureIsUndoneByTheApplication) {
  {
    Catalog c;
    Table& t = Open(c);
    for (const char* id : {"1", "2", "3"}) {
      Record r = Person(t, id, "Ann", "20200101");
      ASSERT_TRUE(t.Append(r));
    }
  }
  // Set aside as a restructure does it, with the file's time.
  ASSERT_TRUE(tq::CopyWithItsTime(name_, "COPYP" + std::string(GetParam().extension)));
  // The file re-created empty for the new structure, then killed.
  ASSERT_TRUE(tq::platform::RemoveFile(name_));
  Make(name_);
  tq::RestructureJournal j;
  j.copies = {{name_, "COPYP" + std::string(GetParam().extension)}};
  ASSERT_TRUE(tq::WriteJournal(name_, j));
  recorder_.shown.clear();
  Catalog c;
  Table& t = Open(c);
  EXPECT_EQ(t.Count(), 3);
  ASSERT_EQ(recorder_.shown.size(), 1u);
  EXPECT_NE(recorder_.shown[0].find("Was Interrupted"), std::string::npos) << recorder_.shown[0];
  EXPECT_FALSE(tq::platform::FileExists(tq::JournalName(name_)));
  EXPECT_EQ(Column(t, "ID"), (std::vector<std::string>{"1", "2", "3"}));
  ExpectAllIndexesRight(t);
}

INSTANTIATE_TEST_SUITE_P(Drivers, KitTable,
                         ::testing::Values(DriverCase{"QXB.DLL", ".DBF"},
                                           DriverCase{"TQC3.DLL", ".TQB"}),
                         [](const ::testing::TestParamInfo<DriverCase>& p) {
                           // Test names may not contain a dot, so the first three letters serve:
                           // QXB and TQC.
                           return std::string(p.param.library).substr(0, 3);
                         });

// What the data-access layer has to say (here: a driver without the entry
// point asked for) reaches the user as the library's own message.
TEST(KitMessages, DataAccessMessagesAreShownAsTheLibrarysOwn) {
  Recorder recorder;
  RouteDataAccessMessages();
  tq::FileAccessDriver driver;
  EXPECT_EQ(driver.Bind("ReadHeader"), nullptr);
  tq::SetUI(nullptr);
  EXPECT_EQ(recorder.shown, (std::vector<std::string>{"Can't Find Function ReadHeader in DLL"}));
}

// A failed driver call shows the operation and the text Tarquil's string
// table has for the code, also for the operating system's codes; a driver
// that cannot be loaded is named with its load error.
TEST(KitMessages, DriverErrorsShowTheStringTablesTexts) {
  const struct {
    const char* operation;
    int code;
    const char* text;
  } cases[] = {
      {"ReOpenDataFile", 5, "ReOpenDataFile - Access denied"},
      {"PackFile", TQ_ERR_WRITE_FAULT, "PackFile - Write fault"},
      {"WriteRecord", TQ_ERR_LOCKED,
       "WriteRecord - File is Locked by Another User\r\n Please Try Again"},
      {"AddKey", 9999, "AddKey - Error 9999"},
  };
  for (const auto& c : cases) {
    Recorder recorder;
    ShowDriverError(c.operation, c.code);
    EXPECT_EQ(recorder.shown, (std::vector<std::string>{c.text}));
  }
  TempDir dir;
  MakeDataFile("QXB.DLL", "PEOPLE.DBF", {{"ID", TQ_FT_NUMERIC, 6, 0, true}});
  Recorder recorder;
  Catalog catalog;
  catalog.Add("PEOPLE.DBF", "NOSUCH.DLL", "", "ROOT", "", LT_ROOT, false);
  EXPECT_FALSE(catalog.OpenAll());
  EXPECT_EQ(recorder.shown, (std::vector<std::string>{"NOSUCH.DLL - File Not Found"}));
}

}  // namespace
}  // namespace tqkit
