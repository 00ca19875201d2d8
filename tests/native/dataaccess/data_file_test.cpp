// DataFile over both drivers: the field list, the header, records and memos,
// indexes and re-indexing, re-creation, and the failures it reports.
#include <gtest/gtest.h>

#include <algorithm>

#include "dataaccess/index_handle.h"
#include "common/messages.h"
#include "dataaccess/strings_dataaccess.h"
#include "native/dataaccess/data_file_fixture.h"

namespace tq::datatest {
namespace {

// Runs each TEST_P below once per driver library, with the library's file name as the parameter.
// The base fixture supplies the folder, the registry and the scripted messages, so a test needs
// just lib() and Name() to work with whichever driver it is given.
class DataFileDrivers : public DataFileTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // The check sits in SetUp because googletest does not run the test body after a skip raised
  // there.
  void SetUp() override { TQ_SKIP_WITHOUT_SERVER(GetParam()); }
  std::string lib() const { return GetParam(); }
  // The extension follows the library, so "CUST" becomes CUST.DBF for QXB.DLL and CUST.TQS for
  // TQSQL.DLL, in line with the registry entries of the fixture.
  std::string Name(const std::string& base) const { return base + ExtensionOf(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(Drivers, DataFileDrivers, TQ_CONFORMANCE_DRIVERS,
                         [](const auto& param) {
                           // Googletest takes only letters, digits and underscores in a test name,
                           // so the library name is cut at its dot: "QXB.DLL" gives "QXB".
                           std::string n = param.param;
                           return n.substr(0, n.find('.'));
                         });

// Make numbers these in order: Zed is 1, Ann 2, Gone 3 and Bob 4. The "*" is no field value; it
// shifts the rest by one and has the record deleted after the batch. The tests below rely on these
// numbers.
const std::vector<std::vector<std::string>> kCustomers = {
    {"Zed", "12.5", "19991231", "first line\r\nsecond line"},
    {"Ann", "-3", "20240229", ""},
    {"*", "Gone", "1", "20000101", "deleted"},
    {"Bob", "", "", "x"},
};

TEST_P(DataFileDrivers, NewFileIsCreatedEmptyAndTakesTheHeaderOfItsFieldList) {
  const std::string path = Name("CUST");
  {
    // The inner block ends the first DataFile before the same path is opened again, so the second
    // one has to learn its fields from the file.
    DataFile df(lib(), path, false);
    ASSERT_TRUE(df.Usable());
    EXPECT_TRUE(platform::FileExists(path));
    // Opening makes the file, but no byte is in it until WriteHeader, which needs the complete
    // field list first.
    EXPECT_EQ(platform::FileSize(path), 0);
    EXPECT_EQ(df.FieldCount(), 0);
    for (const FieldInfo& f : CustomerFields()) ASSERT_TRUE(df.AppendField(f));
    ASSERT_TRUE(df.WriteHeader());
    EXPECT_TRUE(df.HasMemo());
    EXPECT_TRUE(platform::FileExists(df.MemoFileName())) << "the memo file comes with the header";
  }
  DataFile again(lib(), path, false);
  ASSERT_TRUE(again.Usable());
  const std::vector<FieldInfo> read = again.Fields();
  const std::vector<FieldInfo> want = CustomerFields();
  ASSERT_EQ(read.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(want[i].name);
    EXPECT_EQ(read[i].name, want[i].name);
    // Field() sets no number; AppendField gives them out from 1, so the field at position 0 reads
    // back as number 1.
    EXPECT_EQ(read[i].number, static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(read[i].type, want[i].type);
    EXPECT_EQ(read[i].width, want[i].width);
    EXPECT_EQ(read[i].decimals, want[i].decimals);
    EXPECT_EQ(read[i].picture, want[i].picture);
    EXPECT_EQ(read[i].indexed, want[i].indexed);
  }
  EXPECT_EQ(again.RecordCount(), 0);
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_P(DataFileDrivers, RecordsAndMemosRoundTripAndNaturalOrderSkipsDeleted) {
  const std::string path = Name("CUST");
  Make(lib(), path, CustomerFields(), kCustomers);
  DataFile df(lib(), path, false);
  ASSERT_TRUE(df.Usable());
  EXPECT_EQ(df.RecordCount(), 4) << "the deleted record still counts";
  const auto records = Records(df);
  // AMOUNT has two decimals, so "12.5" comes back as "12.50" and "-3" as "-3.00". Records() trims
  // the padding, which is why blank fields compare equal to "".
  const std::vector<std::vector<std::string>> want = {
      {"Zed", "12.50", "19991231", "first line\r\nsecond line"},
      {"Ann", "-3.00", "20240229", ""},
      {"Bob", "", "", "x"},
  };
  EXPECT_EQ(records, want);
  // Reading by number reaches a deleted record that First and Next pass over, so the caller has to
  // ask CurrentDeleted.
  ASSERT_TRUE(df.ReadRecord(3));
  EXPECT_TRUE(df.CurrentDeleted());
  EXPECT_FALSE(df.ReadRecord(5)) << "no record there";
  EXPECT_EQ(df.LastError(), 0) << "a missing record is no error";
}

// Records the caller holds (as the run-time library does): a rewrite moves
// only the keys that changed and keeps an unchanged memo, a delete takes the
// record's keys out and an undelete puts them back, a key is taken by every
// record but the one asked about, and a pack leaves the live records with
// their memos and true indexes.
TEST_P(DataFileDrivers, HeldRecordsAreRewrittenDeletedAndPackedWithTheirKeys) {
  const std::string path = Name("CUST");
  Make(lib(), path, CustomerFields(), kCustomers);
  {
    DataFile df(lib(), path, true);
    ASSERT_TRUE(df.Usable());
    const int name = df.IndexOf("NAME");
    DataRecord zed, bob;
    ASSERT_TRUE(df.Read(1, zed));
    ASSERT_TRUE(df.Read(4, bob));
    // Ada starts as a copy of the record just read, memo included, and only the name changes.
    // Rewrite is given both the old and the new record so that it can tell which keys differ.
    DataRecord ada = zed;
    ASSERT_TRUE(df.SetValue(ada, 0, "Ada"));
    ASSERT_TRUE(df.Rewrite(zed, ada));
    // The last argument is the record to leave out of the question. Record numbers start at 1, so
    // 0 leaves none out.
    EXPECT_FALSE(df.KeyTaken(name, df.Key(name, zed), 0)) << "the old key is gone";
    EXPECT_TRUE(df.KeyTaken(name, df.Key(name, ada), 0));
    EXPECT_FALSE(df.KeyTaken(name, df.Key(name, ada), 1)) << "only by the record itself";
    ASSERT_TRUE(df.Delete(bob));
    EXPECT_FALSE(df.KeyTaken(name, df.Key(name, bob), 0));
    ASSERT_TRUE(df.Undelete(bob));
    EXPECT_TRUE(df.KeyTaken(name, df.Key(name, bob), 0));
    // Bob is deleted again so that Pack has two records to drop, 3 from Make and 4 from here.
    ASSERT_TRUE(df.Delete(bob));
    // Walking the index from its end and back.
    std::string key;
    std::int32_t record = 0;
    ASSERT_TRUE(df.IndexEnd(name, true, key, record));
    EXPECT_EQ(record, 2) << "Ann is last of Ada and Ann";
    std::string before;
    std::int32_t before_record = 0;
    // The step starts from a key together with its record number, and false means backwards: from
    // Ann, record 2, to Ada, record 1. One more step back finds nothing and returns false.
    ASSERT_TRUE(df.IndexStep(name, key, record, false, before, before_record));
    EXPECT_EQ(before_record, 1);
    EXPECT_FALSE(df.IndexStep(name, before, before_record, false, key, record));
    ASSERT_TRUE(df.Pack());
    // Four records less Gone and Bob leave two.
    EXPECT_EQ(df.RecordCount(), 2);
  }
  const std::vector<std::vector<std::string>> want = {
      {"Ada", "12.50", "19991231", "first line\r\nsecond line"},
      {"Ann", "-3.00", "20240229", ""},
  };
  // Ada is record 1 and Ann record 2, so name order and natural order agree and one expected list
  // serves both.
  EXPECT_EQ(Records(lib(), path, "NAME"), want);
  EXPECT_EQ(Records(lib(), path), want);
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(ui_.messages.empty()) << ui_.messages.front().message.text;
}

TEST_P(DataFileDrivers, ABatchOfAppendsIsReadInTheBatchAndKeptAfterIt) {
  const std::string path = Name("CUST");
  // This record takes number 1, so the record appended in round i below gets number i + 2.
  Make(lib(), path, CustomerFields(), {{"First", "1", "20000101", "one"}});
  // More records than a server driver sends at once, deleted ones among them.
  const int appended = 2500;
  {
    DataFile df(lib(), path, true);
    ASSERT_TRUE(df.BeginBatch(true));
    for (int i = 0; i < appended; ++i) {
      df.BlankRecord();
      ASSERT_TRUE(df.SetValue(0, "N" + std::to_string(i)));
      ASSERT_TRUE(df.SetValue(3, i % 1000 == 0 ? "memo " + std::to_string(i) : ""));
      // The argument appends the record already marked deleted, here for i = 3, 10, 17 and so on.
      // The memo rounds 0, 1000 and 2000 leave remainders 0, 6 and 5, so those records stay live.
      ASSERT_TRUE(df.Append(i % 7 == 3));
      ASSERT_EQ(df.CurrentRecord(), i + 2);
    }
    // In the batch, the records so far are there to read.
    ASSERT_TRUE(df.ReadRecord(1001));
    // Record 1001 comes from i = 999. Value returns the field at its full width of 20, so four
    // characters are followed by sixteen blanks.
    EXPECT_EQ(df.Value(0), "N999                ");
    // The refused second batch must leave the first one open, since EndBatch still has to succeed
    // right after it.
    ASSERT_TRUE(df.BeginBatch(false) == false) << "one batch at a time";
    ASSERT_TRUE(df.EndBatch());
  }
  DataFile again(lib(), path, true);
  EXPECT_EQ(again.RecordCount(), appended + 1);
  ASSERT_TRUE(again.ReadRecord(appended + 1));
  // The last round is i = 2499; "N2499" has five characters, so fifteen blanks fill the field.
  EXPECT_EQ(again.Value(0), "N" + std::to_string(appended - 1) + std::string(15, ' '));
  ASSERT_TRUE(again.ReadRecord(1002));
  EXPECT_EQ(again.Value(3), "memo 1000");
  EXPECT_FALSE(again.CurrentDeleted());
  // Record 5 comes from i = 3, the first one appended as deleted.
  ASSERT_TRUE(again.ReadRecord(5));
  EXPECT_TRUE(again.CurrentDeleted());
  // The index has every record, the first name first.
  char key[TQ_MAX_KEY_LENGTH + 1];
  std::int32_t record = 0;
  ASSERT_TRUE(again.Indexes()[0].handle->FirstKey(key, record));
  EXPECT_EQ(record, 1);
  std::size_t keys = 1;
  while (again.Indexes()[0].handle->NextKey(key, record)) ++keys;
  // Records appended as deleted have keys too, 2501 in all. That differs from Delete, which takes
  // the keys out, so a walk in index order has to pass over deleted records itself.
  EXPECT_EQ(keys, static_cast<std::size_t>(appended + 1));

  // In index order, in a read batch (where the walk runs ahead of the reads)
  // and record by record outside one, the same records in key order, none
  // deleted.
  again.SetOrder(DataFile::kIndexOrder);
  // Collects name and record number of each record the walk gives, so two walks can be compared
  // for order as well as content.
  const auto walk = [&](bool batch) {
    std::vector<std::pair<std::string, std::int32_t>> seen;
    if (batch) {
      EXPECT_TRUE(again.BeginBatch(false));
    }
    for (bool more = again.First(); more; more = again.Next()) {
      EXPECT_FALSE(again.CurrentDeleted());
      seen.emplace_back(again.Value(0), again.CurrentRecord());
    }
    // Next returns false at the end, so the error code is checked to tell a finished walk from one
    // cut short by a failure.
    EXPECT_EQ(again.LastError(), 0);
    if (batch) {
      EXPECT_TRUE(again.EndBatch());
    }
    return seen;
  };
  const auto in_batch = walk(true);
  EXPECT_EQ(in_batch, walk(false));
  EXPECT_TRUE(std::is_sorted(in_batch.begin(), in_batch.end()));
  // Counts the i below 2500 with remainder 3: (2500 + 3) / 7 is 357 in whole numbers, for i = 3 up
  // to 2495. The walk must then give 2501 - 357 = 2144 records.
  const std::size_t deleted = (appended + 3) / 7;   // i % 7 == 3
  EXPECT_EQ(in_batch.size(), static_cast<std::size_t>(appended + 1) - deleted);
}

TEST_P(DataFileDrivers, FieldListIsWalkedFoundReplacedAndRemoved) {
  // No header is written in this test; the calls work on the field list held by the object.
  DataFile df(lib(), Name("LIST"), false);
  for (const FieldInfo& f : CustomerFields(false)) ASSERT_TRUE(df.AppendField(f));
  ASSERT_TRUE(df.FirstField());
  EXPECT_EQ(df.CurrentField().name, "NAME");
  ASSERT_TRUE(df.NextField());
  ASSERT_TRUE(df.NextField());
  EXPECT_EQ(df.CurrentField().name, "BORN");
  EXPECT_FALSE(df.NextField());
  EXPECT_EQ(df.CurrentField().name, "BORN") << "the last field stays current";

  // The search ignores case but wants the whole name, so "amount" is found and "AMOUN" is not.
  EXPECT_TRUE(df.FindField("amount"));
  EXPECT_EQ(df.CurrentField().number, 2);
  EXPECT_FALSE(df.FindField("AMOUN"));
  EXPECT_EQ(df.CurrentField().name, "AMOUNT") << "a failed search keeps the current field";

  ASSERT_TRUE(df.ReplaceField(2, Field("PRICE", TQ_FT_NUMERIC, 10, 2)));
  EXPECT_EQ(df.Fields()[1].name, "PRICE");
  EXPECT_EQ(df.Fields()[1].number, 2);
  // Field numbers run from 1 to 3 here, so 4 is refused and does not append.
  EXPECT_FALSE(df.ReplaceField(4, Field("X", TQ_FT_CHAR, 1)));

  ASSERT_TRUE(df.RemoveField("name"));
  EXPECT_FALSE(df.RemoveField("NAME"));
  // Removing NAME leaves PRICE and BORN; CITY goes in behind them and the three are numbered
  // afresh.
  ASSERT_TRUE(df.AppendField(Field("CITY", TQ_FT_CHAR, 15)));
  std::vector<std::int32_t> numbers;
  for (const FieldInfo& f : df.Fields()) numbers.push_back(f.number);
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{1, 2, 3})) << "appending renumbers 1..n";
  EXPECT_EQ(df.FieldCount(), 3);
}

TEST_P(DataFileDrivers, IndexesTakeKeyLengthAndKindFromTheirField) {
  const std::string path = Name("KEYS");
  // The key is as long as the field but at most 40 characters, so a width of 60 gives 40 and a
  // width of 3 gives 3. Numbers, dates and times get numeric keys, text and logical fields string
  // keys.
  struct Case {
    FieldInfo field;
    int key_length;
    int key_kind;
  } cases[] = {
      {Field("LONG", TQ_FT_CHAR, 60, 0, true), 40, TQ_KEY_STRING},
      {Field("EXACT", TQ_FT_CHAR, 40, 0, true), 40, TQ_KEY_STRING},
      {Field("SHORT", TQ_FT_CHAR, 3, 0, true), 3, TQ_KEY_STRING},
      {Field("FLAG", TQ_FT_LOGICAL, 1, 0, true, "X"), 1, TQ_KEY_STRING},
      {Field("QTY", TQ_FT_NUMERIC, 6, 0, true), 6, TQ_KEY_NUMERIC},
      {Field("DAY", TQ_FT_DATE, 8, 0, true, "8#"), 8, TQ_KEY_NUMERIC},
      {Field("AT", TQ_FT_TIME, 6, 0, true, "6#"), 6, TQ_KEY_NUMERIC},
  };
  std::vector<FieldInfo> fields;
  for (const Case& c : cases) fields.push_back(c.field);
  Make(lib(), path, fields);
  DataFile df(lib(), path, true);
  ASSERT_TRUE(df.Usable());
  ASSERT_EQ(df.Indexes().size(), std::size(cases));
  // A file opened with its indexes starts out in index order, with no call to SetOrder.
  EXPECT_EQ(df.CurrentOrder(), DataFile::kIndexOrder);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].field.name);
    const DataFileIndex& index = df.Indexes()[i];
    EXPECT_EQ(index.field_name, cases[i].field.name);
    EXPECT_EQ(index.key_length, cases[i].key_length);
    EXPECT_EQ(index.key_kind, cases[i].key_kind);
    EXPECT_TRUE(platform::FileExists(index.file_name));
  }
}

TEST_P(DataFileDrivers, IndexOrderWalksTheKeysAndKeepsEqualOnes) {
  const std::string path = Name("CUST");
  std::vector<std::vector<std::string>> records = kCustomers;
  // This second Ann is record 5 and shares a NAME key with record 2; neither may push the other
  // out of the index.
  records.push_back({"Ann", "7", "19500101", ""});
  Make(lib(), path, CustomerFields(), records);
  std::vector<std::string> names;
  for (const auto& r : Records(lib(), path, "NAME")) names.push_back(r[0]);
  EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Ann", "Bob", "Zed"}));
  std::vector<std::string> days;
  for (const auto& r : Records(lib(), path, "BORN")) days.push_back(r[2]);
  // Bob has no birthday, and his blank key sorts before the dates. Gone's 20000101 is missing
  // because that record is deleted.
  EXPECT_EQ(days, (std::vector<std::string>{"", "19500101", "19991231", "20240229"}));
}

TEST_P(DataFileDrivers, MissingAndForeignIndexFilesAreMadeAgainAndFilled) {
  const std::string path = Name("CUST");
  Make(lib(), path, CustomerFields(), kCustomers);
  std::string name_index, born_index;
  {
    DataFile df(lib(), path, true);
    name_index = df.Indexes()[0].file_name;
    born_index = df.Indexes()[1].file_name;
  }
  // One index goes, the other is replaced by an index of another key length.
  ASSERT_TRUE(platform::RemoveFile(name_index));
  ASSERT_TRUE(platform::RemoveFile(born_index));
  {
    // A driver of its own writes the foreign index, and the block ends both driver and handle
    // before the data file is opened again.
    FileAccessDriver driver;
    ASSERT_EQ(driver.Load(lib()), 0);
    IndexHandle other(driver);
    ASSERT_TRUE(other.Create(born_index, 5, TQ_KEY_STRING, true));
    // Record 99 does not exist in the data file, so a walk over this key would show that the
    // foreign index had been kept.
    ASSERT_EQ(other.AddKey("XXXXX", 99), 0);
  }
  ui_.messages.clear();
  DataFile df(lib(), path, true);
  ASSERT_TRUE(df.Usable());
  EXPECT_TRUE(df.IndexesFilledOnOpen());
  EXPECT_TRUE(ui_.messages.empty()) << "a wrong version is replaced without a word";
  std::vector<std::string> names;
  // Index 1 is BORN, the one that had been replaced: Bob's blank date comes first, then 1999 and
  // 2024.
  df.SetOrder(DataFile::kIndexOrder, 1);
  for (const auto& r : Records(df)) names.push_back(r[0]);
  EXPECT_EQ(names, (std::vector<std::string>{"Bob", "Zed", "Ann"}));
}

TEST_P(DataFileDrivers, CancellingTheReIndexMeterLeavesEveryIndexEmpty) {
  const std::string path = Name("CUST");
  Make(lib(), path, CustomerFields(), kCustomers);
  DataFile df(lib(), path, true);
  // The meter is cancelled at 2 of 4 steps, after the work has begun, so keys already added must
  // be gone as well.
  ui_.cancel_meter_at = 2;
  EXPECT_FALSE(df.ReIndex());
  ASSERT_FALSE(ui_.meter_captions.empty());
  EXPECT_EQ(ui_.meter_captions.back(), "Re-Indexing DataFile");
  // One step per record, the deleted one included.
  EXPECT_EQ(ui_.meter_steps_total, 4);
  for (const DataFileIndex& index : df.Indexes()) {
    char key[TQ_MAX_KEY_LENGTH + 1];
    std::int32_t record = 0;
    EXPECT_FALSE(index.handle->FirstKey(key, record)) << index.field_name;
  }
  // A value of -1 lets the meter run through; the second ReIndex then fills the indexes again from
  // the untouched records.
  ui_.cancel_meter_at = -1;
  EXPECT_TRUE(df.ReIndex());
  EXPECT_EQ(Records(df).size(), 3u);
}

TEST_P(DataFileDrivers, ReCreateEmptiesFileMemoAndIndexesAndKeepsTheFields) {
  const std::string path = Name("CUST");
  Make(lib(), path, CustomerFields(), kCustomers);
  DataFile df(lib(), path, true);
  // Builds a second file with the same fields and no records, to learn how large a fresh memo file
  // is for this driver.
  const std::int64_t empty_memo = [&] {
    DataFile probe(lib(), Name("PROBE"), false);
    for (const FieldInfo& f : CustomerFields()) probe.AppendField(f);
    probe.WriteHeader();
    return platform::FileSize(probe.MemoFileName());
  }();
  ASSERT_TRUE(df.ReCreate());
  EXPECT_EQ(df.RecordCount(), 0);
  // The first record's memo is no more; a file's memo file is as a new one
  // (a server's names a new table of memos).
  {
    DriverFile memo;
    ASSERT_TRUE(memo.Open(df.MemoFileName(), platform::File::ReadOnly));
    std::vector<char> text(TQ_MEMO_BUFFER_SIZE);
    // A memo is named by ten characters, the width of NOTES, with the number at the right; this
    // asks for memo 1.
    EXPECT_NE(df.Driver().ReadMemo(memo.get(), text.data(), "         1", 10), TQ_OK);
  }
  if (!drivertest::ServerDriver(lib())) {
    EXPECT_EQ(platform::FileSize(df.MemoFileName()), empty_memo);
  }
  char key[TQ_MAX_KEY_LENGTH + 1];
  std::int32_t record = 0;
  EXPECT_FALSE(df.Indexes()[0].handle->FirstKey(key, record));
  DataFile again(lib(), path, false);
  std::vector<std::string> names;
  for (const FieldInfo& f : again.Fields()) names.push_back(f.name);
  // Read through a new DataFile, so the names come from the header on disk and not from the list
  // df still holds.
  EXPECT_EQ(names, (std::vector<std::string>{"NAME", "AMOUNT", "BORN", "NOTES"}));
}

TEST_P(DataFileDrivers, ForeignDataFileIsReportedAndLeftAlone) {
  const std::string path = Name("JUNK");
  const std::string junk(300, 'j');
  test::WriteAll(path, junk);
  DataFile df(lib(), path, true);
  EXPECT_FALSE(df.Usable());
  // Exactly one message: after the failed header, the open must not go on to report trouble with
  // indexes or memos.
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].message.caption, "ReadHeader");
  EXPECT_EQ(ui_.messages[0].message.text, "ReadHeader - " + ErrorText(df.LastError()));
  EXPECT_EQ(ui_.messages[0].message.kind, BoxKind::SystemWarning);
  EXPECT_EQ(test::ReadAll(path), junk);
}

// Every message of data access and of indexes is a system-modal warning:
// exclamation icon, OK alone.
TEST(DataAccessMessages, AreSystemModalWarnings) {
  struct Case {
    const char* what;
    // The lambdas capture nothing, so they convert to plain function pointers and the table needs
    // no std::function.
    void (*show)();
    const char* caption;
    const char* text;
  } const cases[] = {
      {"driver error", [] { ShowDriverError("CreateFile", 2); }, "CreateFile",
       "CreateFile - File not found"},
      {"memo step", [] { ShowOperationFailed("CloseMemoFile"); }, kAppCaption, "CloseMemoFile"},
      {"index error", [] { ShowIndexError(2122); }, kAppCaption, "Error Reading Index"},
  };
  for (const Case& c : cases) {
    // Each case has its own scripted UI, so the count of one message is not upset by the case
    // before.
    ScriptedUI ui;
    c.show();
    ASSERT_EQ(ui.messages.size(), 1u) << c.what;
    const MessageRequest& m = ui.messages[0].message;
    EXPECT_EQ(m.kind, BoxKind::SystemWarning) << c.what;
    EXPECT_EQ(m.caption, c.caption) << c.what;
    EXPECT_EQ(m.text, c.text) << c.what;
    EXPECT_EQ(m.owner, 0u) << c.what;
  }
}

TEST_F(DataFileTest, DriverThatCannotBeLoadedGivesItsErrorPlus2080) {
  // The driver's load error is added to 2080: 2 for a file not found gives 2082, and 17 for a
  // wrong version gives 2097.
  struct Case {
    const char* library;
    std::int32_t error;
    const char* text;
  } cases[] = {
      {"NOSUCH.DLL", 2082, "NOSUCH.DLL - File Not Found"},
      {"TQOLD.DLL", 2097, "TQOLD.DLL - Wrong DLL Version"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.library);
    ui_.messages.clear();
    DataFile df(c.library, "X.DBF", false);
    EXPECT_EQ(df.LastError(), c.error);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].message.text, c.text);
    EXPECT_EQ(ui_.messages[0].message.caption, c.library);
    // The driver is loaded before the data file is touched, so a failed load leaves no empty file
    // behind.
    EXPECT_FALSE(platform::FileExists("X.DBF"));
  }
}

TEST_F(DataFileTest, NumbersAreWrittenWithTheFieldsDecimals) {
  // Halves round away from zero: 1.25 to one decimal gives 1.3, and -0.005 to two gives -0.01. The
  // width is tested after rounding, so 99.996 fits six places as 100.00 while 99.96 is refused in
  // four, as 100.0 needs five. A value that rounds to zero loses its minus sign, and empty text
  // becomes blanks.
  struct Case {
    const char* text;
    int width, decimals;
    const char* stored;   // nullptr: refused
  } cases[] = {
      {"12.5", 5, 1, " 12.5"},     {"-3", 5, 1, " -3.0"},      {"12", 6, 0, "    12"},
      {"0", 10, 2, "      0.00"},  {".5", 5, 2, " 0.50"},      {"+7", 3, 0, "  7"},
      {"2.345", 6, 2, "  2.35"},   {"-2.345", 6, 2, " -2.35"}, {"9.99", 4, 1, "10.0"},
      {"-0.001", 5, 2, " 0.00"},   {"", 4, 0, "    "},         {"  42  ", 4, 0, "  42"},
      {"123456", 5, 0, nullptr},   {"99.96", 4, 1, nullptr},   {"1,5", 5, 0, nullptr},
      {"1.2.3", 5, 0, nullptr},    {"-", 5, 0, nullptr},       {"12a", 5, 0, nullptr},
      // Rounding that carries into a new digit, and values that round to zero.
      {"99.996", 6, 2, "100.00"},  {".95", 4, 1, " 1.0"},      {".5", 3, 0, "  1"},
      {"-9.5", 3, 0, "-10"},       {"-9.5", 2, 0, nullptr},    {"-0.005", 5, 2, "-0.01"},
      {"-.4", 3, 0, "  0"},        {"-0", 2, 0, " 0"},         {"007.5", 3, 0, "  8"},
      {"0049", 4, 0, "  49"},      {"12.", 5, 1, " 12.0"},     {"1.25", 4, 1, " 1.3"},
      {"1.2", 3, 0, "  1"},        {"..", 5, 0, nullptr},      {"1e5", 5, 0, nullptr},
      {"5", 0, 0, nullptr},        {"5", 3, -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string out;
    // The return value alone tells a refusal; out is looked at only for accepted numbers.
    EXPECT_EQ(FormatNumber(c.text, c.width, c.decimals, out), c.stored != nullptr);
    if (c.stored) {
      EXPECT_EQ(out, c.stored);
    }
  }
}

TEST_F(DataFileTest, IndexNameWithoutTheDriversIsTheFieldNumber) {
  // The number takes the place of the last extension. A dot in the folder part does not count, so
  // "dir.x/CUST" has its number added, and "A.B.C" loses just the "C".
  EXPECT_EQ(NumberedIndexName("CUST.TQB", 3), "CUST.3");
  EXPECT_EQ(NumberedIndexName("dir.x/CUST", 12), "dir.x/CUST.12");
  EXPECT_EQ(NumberedIndexName("A.B.C", 1), "A.B.1");
}

}  // namespace
}  // namespace tq::datatest
