// The file entry points, the same expectations for every driver, through the
// loader.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "native/dataaccess/driver_test_util.h"
#include "platform/fs.h"

namespace tq::drivertest {
namespace {

// Holds each driver library named by the test parameter to one set of expectations, from
// capability bytes and headers through records, field conversions and memos to damaged files and
// file names. SetUp skips a server driver that has no connection configured and otherwise loads
// the library into a new DriverSession; a failed load stops the test before its body runs. Typical
// tests create a file through the session, open it so that the session holds the field list,
// record length and count, and then use the session's helpers or call the driver's entry points
// directly. Data and Memo build the file names, so the test bodies need not know a driver's
// extensions.
class DriverConformance : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    TQ_SKIP_WITHOUT_SERVER(GetParam());
    session_ = std::make_unique<DriverSession>(GetParam());
    ASSERT_EQ(session_->load_result(), 0);
  }
  DriverSession& s() { return *session_; }
  FileAccessDriver& d() { return session_->driver(); }
  std::string Data(const std::string& base) { return base + DataExtension(GetParam()); }
  // The driver replaces the name in place, so it gets a copy in a TQ_MAX_PATH buffer instead of
  // the string's own storage. The copy is unchecked: `data` must be shorter than TQ_MAX_PATH. The
  // check is an EXPECT because ASSERT returns without a value and would not compile here.
  std::string Memo(const std::string& data) {
    char name[TQ_MAX_PATH];
    std::strcpy(name, data.c_str());
    EXPECT_EQ(d().GetMemoFileName(name), 0);
    return name;
  }

  std::unique_ptr<DriverSession> session_;
};

// Every type the program stores, with a picture of its own on each field.
const std::vector<Field> kFields = {
    {"NAME", TQ_FT_CHAR, 20, 0, true, "20X"},
    {"QTY", TQ_FT_NUMERIC, 8, 2, false, "$##,###.##"},
    {"OK", TQ_FT_LOGICAL, 1, 0, false, "X"},
    {"BORN", TQ_FT_DATE, 8, 0, true, "8#"},
    {"AT", TQ_FT_TIME, 6, 0, true, "6#"},
    {"NOTES", TQ_FT_MEMO, 10, 0, false, "10X"},
    {"PHONE", TQ_FT_CHAR, 13, 0, false, "(###)###-####"},
};

TEST_P(DriverConformance, CapabilityBytesTheProgramReads) {
  struct Expected {
    const char* library;
    int name_length, numeric_width, char_width, memo_width;
  } expected[] = {{"QXB.DLL", 10, 19, 254, 10},
                  {"TQC3.DLL", 24, 19, 4000, 10},
                  {"TQSQL.DLL", 10, 19, 254, 10}};
  // The buffer is larger than what the driver may fill, and is preset to 0xEE so that bytes the
  // driver left alone can be told from bytes it wrote.
  std::uint8_t raw[64];
  std::memset(raw, 0xEE, sizeof raw);
  ASSERT_EQ(d().GetFileCaps(reinterpret_cast<FileCaps*>(raw)), 0);
  for (const Expected& e : expected) {
    // Only the row for the library under test counts. A driver without a row would still get the
    // overrun check below.
    if (std::string(e.library) != GetParam()) continue;
    EXPECT_EQ(raw[16], e.name_length);
    EXPECT_EQ(raw[30], e.numeric_width);
    // The character width is a 16-bit value, low byte first: 4000 is 0x0FA0, so raw[34] holds 0xA0
    // and raw[35] holds 0x0F.
    EXPECT_EQ(raw[34] | (raw[35] << 8), e.char_width);
    EXPECT_EQ(raw[40], e.memo_width);
  }
  // The driver may write bytes 0 to 44 at most. A longer structure would overwrite memory of a
  // caller that reserved only that much.
  for (std::size_t i = 45; i < sizeof raw; ++i) EXPECT_EQ(raw[i], 0xEE) << "byte " << i;
}

// Writes a header, reads it back through the logging allocator, and then accounts for each
// allocated block. The caller has to free these blocks itself, so both the field values and the
// ownership of the memory are part of the contract.
TEST_P(DriverConformance, HeaderRoundTripsThroughTheAllocator) {
  const std::string name = Data("ITEMS");
  {
    DriverFile f;
    ASSERT_TRUE(f.Create(name));
    FieldList list(kFields);
    std::int32_t length = 0, count = 0;
    void* hd = nullptr;
    ASSERT_EQ(d().WriteHeader(f.get(), name.c_str(), list.head(), &length, &hd, &count), 0);
    // One byte for the deletion mark in front, then the field widths: 67 in total, the record
    // length expected again after reading.
    EXPECT_EQ(length, 1 + 20 + 8 + 1 + 8 + 6 + 10 + 13);
    std::vector<std::int32_t> offsets;
    // FieldList starts the offsets at -1, so these values can only come from WriteHeader. Each is
    // the previous offset plus the previous width, from 1 on: 1 + 20 = 21, 21 + 8 = 29, 29 + 1 =
    // 30.
    for (std::size_t i = 0; i < kFields.size(); ++i) offsets.push_back(list.offset(i));
    EXPECT_EQ(offsets, (std::vector<std::int32_t>{1, 21, 29, 30, 38, 44, 54}));
  }
  ASSERT_EQ(s().Open(name, platform::File::ReadOnly), 0);
  EXPECT_EQ(s().record_length(), 67);
  EXPECT_EQ(s().count(), 0);
  std::vector<Field> read = FieldsOf(s().fields());
  ASSERT_EQ(read.size(), kFields.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    SCOPED_TRACE(kFields[i].name);
    EXPECT_EQ(read[i].name, kFields[i].name);
    EXPECT_EQ(read[i].type, kFields[i].type);
    EXPECT_EQ(read[i].width, kFields[i].width);
    EXPECT_EQ(read[i].decimals, kFields[i].decimals);
    EXPECT_EQ(read[i].indexed, kFields[i].indexed);
    EXPECT_EQ(read[i].picture, kFields[i].picture);
  }
  EXPECT_EQ(OffsetsOf(s().fields()), (std::vector<std::int32_t>{1, 21, 29, 30, 38, 44, 54}));

  // Numbers 1..n, links both ways, and every block from the allocator
  // reachable, of the kind the protocol names.
  int number = 1;
  FieldNode* prev = nullptr;
  // Blocks are sorted by the way the caller reaches them. The header data hangs on no node, so it
  // goes into the set of plain blocks at the start.
  std::set<void*> nodes, descriptors, blocks{*s().header_data()};
  for (FieldNode* n = s().fields(); n; prev = n, n = n->next, ++number) {
    EXPECT_EQ(n->field->number, number);
    EXPECT_EQ(n->prev, prev);
    nodes.insert(n);
    descriptors.insert(n->field);
    blocks.insert({n->field->name, n->field->picture});
  }
  // A block missing from the set of its kind is either a leak or was requested under the wrong
  // kind.
  for (const AllocationLog::Block& b : s().blocks()) {
    const std::set<void*>& of_kind = b.kind == TQ_ALLOC_NODE         ? nodes
                                     : b.kind == TQ_ALLOC_DESCRIPTOR ? descriptors
                                                                     : blocks;
    EXPECT_TRUE(of_kind.count(b.p)) << "kind " << b.kind << ": a block the caller cannot reach";
    if (b.p == *s().header_data()) {
      EXPECT_EQ(b.size, static_cast<std::uint32_t>(TQ_HEADER_DATA_SIZE));
    }
  }
  // Equal totals close the other direction: a name or picture that did not come from the
  // allocator, or one shared by two fields, would break the sum. With seven fields it is 7 nodes,
  // 7 descriptors, and 14 strings plus the header data, 29 blocks.
  EXPECT_EQ(s().blocks().size(), nodes.size() + descriptors.size() + blocks.size());
}

// Lets the allocator fail at the first request, then at the second, and so on until ReadHeader
// succeeds. After each failure, whatever was allocated must still hang on the returned list or
// header data, since the caller has no other way to free it.
TEST_P(DriverConformance, RunningOutOfMemoryLeavesAListTheCallerCanFree) {
  const std::string name = Data("ITEMS");
  ASSERT_EQ(s().Create(name, kFields), 0);
  DriverFile f;
  ASSERT_TRUE(f.Open(name, platform::File::ReadOnly));
  // A full read of this layout takes 29 blocks, so 0 to 28 fail and 29 is the first value to
  // succeed. The bound of 30 just reaches it.
  for (long fail_after = 0; fail_after < 30; ++fail_after) {
    SCOPED_TRACE(fail_after);
    // Free also resets fail_after to -1, so it has to come before the new limit is set. It empties
    // the log too, which restarts the count the limit is compared with.
    Allocations().Free();
    Allocations().fail_after = fail_after;
    FieldNode* fields = nullptr;
    void* hd = nullptr;
    std::int32_t length = 0, count = 0;
    std::int32_t rc = d().ReadHeader(f.get(), name.c_str(), &fields, &length, &hd, &count,
                                     &LoggingAllocator);
    if (rc == 0) break;
    EXPECT_EQ(rc, TQ_ERR_NOT_ENOUGH_MEMORY);
    std::set<void*> reached{hd};
    for (FieldNode* n = fields; n; n = n->next) {
      reached.insert(n);
      // A list cut short may end in a node without a descriptor, or a descriptor without name or
      // picture. Those pointers must be null: fresh blocks are filled with garbage, and a pointer
      // the driver left unset would be followed or counted here.
      if (n->field) reached.insert({n->field, n->field->name, n->field->picture});
    }
    // Null stands for a part that was never allocated, not for a block.
    reached.erase(nullptr);
    for (const AllocationLog::Block& b : Allocations().blocks) EXPECT_TRUE(reached.count(b.p));
  }
  // The log outlives the test, so a limit left in it would make later header reads fail.
  Allocations().Free();
}

// Takes one file through the life of its records. The steps build on each other: the rewrite, the
// deletion and the refused numbers all assume the three rows appended first.
TEST_P(DriverConformance, RecordsAppendReadRewriteDeleteAndUndelete) {
  const std::string name = Data("ITEMS");
  ASSERT_EQ(s().Create(name, kFields), 0);
  ASSERT_EQ(s().Open(name), 0);
  const std::vector<std::vector<std::string>> rows = {
      {"Ann", "12.50", "T", "19991231", "083000", "", "(555)123-4567"},
      {"Bob", "-3.00", "F", "", "235959", "", ""},
      {"Cy", "0.50", "", "20260101", "000000", "", "(555)000-0000"},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::int32_t number = 0;
    ASSERT_EQ(s().Append(s().Record(rows[i]), &number), 0);
    EXPECT_EQ(number, static_cast<std::int32_t>(i + 1));
  }
  EXPECT_EQ(s().count(), 3);
  // Preset to a value that cannot be a count, which shows that the call really sets it.
  std::int32_t count = -1;
  ASSERT_EQ(d().GetNumberofRecords(s().file(), &count), 0);
  EXPECT_EQ(count, 3);

  std::string record;
  std::int32_t deleted = -1;
  ASSERT_EQ(s().Read(2, record, &deleted), 0);
  EXPECT_EQ(deleted, 0);
  // Values come back padded to the field width: text on the right, numbers on the left, so -3.00
  // fills eight characters. The empty date reads as eight blanks.
  EXPECT_EQ(s().Value(record, 0), "Bob                 ");
  EXPECT_EQ(s().Value(record, 1), "   -3.00");
  EXPECT_EQ(s().Value(record, 2), "F");
  EXPECT_EQ(s().Value(record, 3), "        ");
  EXPECT_EQ(s().Value(record, 4), "235959");

  // Rewriting record 2 in place.
  std::string changed = s().Record({"Bea", "7.25", "T", "20000229", "120000", "", ""});
  std::vector<char> buffer(changed.begin(), changed.end());
  buffer.push_back('\0');
  // An existing number makes WriteRecord replace that record, so the count stays at 3. Append
  // passes 0 instead to get a new one.
  std::int32_t number = 2, flag = 0, length = 0;
  ASSERT_EQ(d().WriteRecord(s().file(), &number, buffer.data(), &length, s().header_data(), &count,
                            &flag),
            0);
  EXPECT_EQ(count, 3);
  ASSERT_EQ(s().Read(2, record), 0);
  EXPECT_EQ(record, changed);

  // Deleted records stay, flagged.
  number = 3;
  ASSERT_EQ(d().DeleteRecord(s().file(), &number, buffer.data(), &length, s().header_data(),
                             &count, &flag),
            0);
  EXPECT_EQ(flag, 1);
  // Reading a deleted record still succeeds. The deletion shows both in the flag and in the first
  // byte of the record.
  ASSERT_EQ(s().Read(3, record, &deleted), 0);
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(record[0], '*');
  ASSERT_EQ(d().UndeleteRecord(s().file(), &number, buffer.data(), &length, s().header_data(),
                               &count, &flag),
            0);
  ASSERT_EQ(s().Read(3, record, &deleted), 0);
  EXPECT_EQ(deleted, 0);
  // The buffer handed to the delete and undelete calls still holds Bea's record. Finding Cy here
  // proves that neither call stored that buffer over record 3.
  EXPECT_EQ(s().Value(record, 0), "Cy                  ");

  // No record there: 30004, not an error.
  EXPECT_EQ(s().Read(4, record), TQ_NO_RECORD);
  // Numbers start at 1, so 0 is as absent as 4, the number after the last record.
  EXPECT_EQ(s().Read(0, record), TQ_NO_RECORD);
  // A record number beyond the next one is refused.
  number = 5;
  // With three records, 4 would be the next to append; 5 would leave a gap.
  EXPECT_EQ(d().WriteRecord(s().file(), &number, buffer.data(), &length, s().header_data(),
                            &count, &flag),
            TQ_ERR_BAD_POINTER);

  // Without header data the driver reads the layout from the file.
  void* none = nullptr;
  number = 1;
  // One byte more than the record, for the terminating zero.
  std::vector<char> plain(static_cast<std::size_t>(s().record_length()) + 1);
  ASSERT_EQ(d().ReadRecord(s().file(), &number, plain.data(), &length, &none, &count, &flag), 0);
  // The first character is the blank deletion mark; the first field starts at offset 1.
  EXPECT_EQ(std::string(plain.data(), 4), " Ann");

  // Reopened, the count is the one written.
  s().Close();
  ASSERT_EQ(s().Open(name, platform::File::ReadOnly), 0);
  EXPECT_EQ(s().count(), 3);
}

// A session that is already open must notice records appended through another one. The count it
// remembers is therefore no reliable limit for reading.
TEST_P(DriverConformance, RecordsAddedByAnotherWriterAreSeen) {
  const std::string name = Data("ITEMS");
  ASSERT_EQ(s().Create(name, kFields), 0);
  ASSERT_EQ(s().Open(name), 0);
  ASSERT_EQ(s().Append(s().Record({"Ann"})), 0);
  {
    DriverSession other(GetParam());
    // The other session works in a folder of its own, so the file has to be named by its path in
    // the first session's folder.
    ASSERT_EQ(other.Open(s().dir().file(name)), 0);
    ASSERT_EQ(other.Append(other.Record({"Bob"})), 0);
  }
  std::string record;
  // This session appended only record 1. The read has to find record 2 and also bring the
  // session's count up to 2, which is checked below.
  ASSERT_EQ(s().Read(2, record), 0);
  EXPECT_EQ(s().Value(record, 0), "Bob                 ");
  EXPECT_EQ(s().count(), 2);
}

// Each case goes from program form to stored form and back in the same buffer. Numbers are trimmed
// and set to the right, so " -3.0 " becomes "  -3.0" in six characters. A time loses its colon and
// gains seconds, 13:45 becoming 134500, while an incomplete date such as 1999 turns blank.
TEST_P(DriverConformance, FieldValuesConvertBetweenProgramAndStoredForms) {
  struct Case {
    std::int32_t type;
    int width;
    const char* program;   // written
    const char* stored;
    const char* read;      // the stored form read back
  } cases[] = {
      {TQ_FT_CHAR, 10, "Ann", "Ann       ", "Ann       "},
      {TQ_FT_NUMERIC, 5, "12.5", " 12.5", " 12.5"},
      {TQ_FT_NUMERIC, 6, " -3.0 ", "  -3.0", "  -3.0"},
      {TQ_FT_NUMERIC, 5, "", "     ", "     "},
      {TQ_FT_LOGICAL, 1, "y", "T", "T"},
      {TQ_FT_LOGICAL, 1, "n", "F", "F"},
      {TQ_FT_LOGICAL, 1, "?", " ", " "},
      {TQ_FT_DATE, 8, "19991231", "19991231", "19991231"},
      {TQ_FT_DATE, 8, "00000000", "        ", "        "},
      {TQ_FT_DATE, 8, "1999", "        ", "        "},
      {TQ_FT_TIME, 6, "134510", "134510", "134510"},
      {TQ_FT_TIME, 6, "13:45", "134500", "134500"},
      {TQ_FT_TIME, 6, "1345", "134500", "134500"},
      {TQ_FT_TIME, 6, "000000", "000000", "000000"},
      {TQ_FT_MEMO, 10, "1", "         1", "         1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    // One zero byte follows the field. The checks below expect it to survive, so a conversion that
    // writes past the width is caught.
    std::vector<char> value(static_cast<std::size_t>(c.width) + 1, '\0');
    std::strncpy(value.data(), c.program, static_cast<std::size_t>(c.width));
    ASSERT_EQ(d().ProcessFieldWrite(value.data(), c.width, c.type), 0);
    EXPECT_EQ(std::string(value.data(), static_cast<std::size_t>(c.width)), c.stored);
    EXPECT_EQ(value[static_cast<std::size_t>(c.width)], '\0');
    ASSERT_EQ(d().ProcessFieldRead(value.data(), c.width, c.type), 0);
    EXPECT_STREQ(value.data(), c.read);
  }
  // Forms other writers leave in a file read as empty or normalised.
  struct Stored {
    std::int32_t type;
    const char* stored;
    const char* read;
  } foreign[] = {
      {TQ_FT_NUMERIC, "*****", "     "}, {TQ_FT_LOGICAL, "?", " "},  {TQ_FT_LOGICAL, "y", "T"},
      {TQ_FT_DATE, "00000000", "        "}, {TQ_FT_CHAR, "AB\0\0", "AB  "},
  };
  for (const Stored& c : foreign) {
    char value[16] = {};
    // The character case contains zero bytes, where strlen would stop at 2. Its width is given as
    // 4 so that the zeros reach the driver and come back as blanks.
    std::size_t width = c.type == TQ_FT_CHAR ? 4 : std::strlen(c.stored);
    std::memcpy(value, c.stored, width);
    ASSERT_EQ(d().ProcessFieldRead(value, static_cast<std::int32_t>(width), c.type), 0);
    EXPECT_STREQ(value, c.read);
  }
}

// Writes texts of several lengths first and reads them only afterwards, so a memo damaged by a
// later, longer one would be noticed.
TEST_P(DriverConformance, MemosRoundTrip) {
  const std::string memo_name = Memo(Data("NOTES"));
  DriverFile memo;
  ASSERT_TRUE(memo.Create(memo_name));
  ASSERT_EQ(d().MemoFileWriteHeader(memo.get(), memo_name.c_str()), 0);
  ASSERT_EQ(d().MemoFileReadHeader(memo.get(), memo_name.c_str()), 0);

  std::vector<std::string> texts = {"Hello\r\nWorld", std::string(509, 'a'), std::string(510, 'b'),
                                    std::string(511, 'c'), std::string(1100, 'd'),
                                    std::string(TQ_MEMO_BUFFER_SIZE - 1, 'e')};
  std::vector<std::string> references;
  for (const std::string& t : texts) {
    char reference[10];
    // A blank reference means there is no memo yet, so the driver has to make a new one and fill
    // in where it is.
    std::memset(reference, ' ', sizeof reference);
    ASSERT_EQ(d().WriteMemo(memo.get(), t.c_str(), reference, 10), 0);
    // The reference is ten characters without a terminator, so its length must be given.
    references.emplace_back(reference, 10);
  }
  // Two equal references would mean that one text had replaced another.
  EXPECT_EQ(std::set<std::string>(references.begin(), references.end()).size(), texts.size());
  std::vector<char> buffer(TQ_MEMO_BUFFER_SIZE);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(d().ReadMemo(memo.get(), buffer.data(), references[i].data(), 10), 0);
    EXPECT_EQ(std::string(buffer.data()), texts[i]);
  }

  // No text, no memo: a blank reference, which reads as an empty text.
  char reference[10];
  // Starts from a reference that is not blank, so the blanks expected afterwards must have been
  // written by the driver.
  std::memcpy(reference, "         1", 10);
  ASSERT_EQ(d().WriteMemo(memo.get(), "", reference, 10), 0);
  EXPECT_EQ(std::string(reference, 10), std::string(10, ' '));
  // Leaves something in the buffer that an empty text has to overwrite.
  buffer[0] = 'x';
  ASSERT_EQ(d().ReadMemo(memo.get(), buffer.data(), reference, 10), 0);
  EXPECT_STREQ(buffer.data(), "");
  std::memcpy(reference, references[0].data(), 10);
  ASSERT_EQ(d().RemoveMemo(memo.get(), reference, 10), 0);
  EXPECT_EQ(std::string(reference, 10), std::string(10, ' '));

  // References that point nowhere.
  for (const char* bad : {"       abc", "    999999", " 1 2      "}) {
    SCOPED_TRACE(bad);
    // The three are letters, a number far beyond the memos written, and digits with a blank
    // between them. None may be read as a number that happens to fit.
    EXPECT_EQ(d().ReadMemo(memo.get(), buffer.data(), bad, 10), TQ_ERR_BAD_MEMO_POINTER);
  }
}

TEST_P(DriverConformance, DamagedMemoFilesGiveTheirErrors) {
  const std::string memo_name = Memo(Data("NOTES"));
  std::string reference(10, ' ');
  {
    DriverFile memo;
    ASSERT_TRUE(memo.Create(memo_name));
    ASSERT_EQ(d().MemoFileWriteHeader(memo.get(), memo_name.c_str()), 0);
    // The text is long enough that cutting 1000 bytes off the file below ends it inside the memo
    // and not in front of it.
    ASSERT_EQ(d().WriteMemo(memo.get(), std::string(2000, 'x').c_str(), reference.data(), 10), 0);
  }
  const std::string whole = ReadAll(memo_name);

  // Cut inside the memo; a server's memo file is only its descriptor, cut
  // it is no memo file.
  const bool server = ServerDriver(GetParam());
  // The two cuts lead to different errors: a file-based driver still recognises the header and
  // finds the memo too short, while half a descriptor is not recognised at all.
  WriteAll(memo_name, whole.substr(0, server ? whole.size() / 2 : whole.size() - 1000));
  std::vector<char> buffer(TQ_MEMO_BUFFER_SIZE);
  {
    DriverFile memo;
    ASSERT_TRUE(memo.Open(memo_name, platform::File::ReadOnly));
    EXPECT_EQ(d().ReadMemo(memo.get(), buffer.data(), reference.data(), 10),
              server ? TQ_ERR_BAD_MEMO_FORMAT : TQ_ERR_MEMO_TOO_SHORT);
  }
  // Not a memo file: its header is refused and nothing is written to it.
  for (const std::string& junk : {std::string("short"), std::string(4096, '\x7f')}) {
    WriteAll(memo_name, junk);
    DriverFile memo;
    // Opened for writing on purpose, so that the refusal has to come from the driver and not from
    // the mode of the file.
    ASSERT_TRUE(memo.Open(memo_name, platform::File::ReadWrite));
    EXPECT_EQ(d().MemoFileReadHeader(memo.get(), memo_name.c_str()), TQ_ERR_BAD_MEMO_FORMAT);
    EXPECT_EQ(d().MemoFileWriteHeader(memo.get(), memo_name.c_str()), TQ_ERR_BAD_MEMO_FORMAT);
    EXPECT_EQ(d().WriteMemo(memo.get(), "text", reference.data(), 10), TQ_ERR_BAD_MEMO_FORMAT);
    memo.Close();
    // Compared only after closing, when nothing can be waiting to be written.
    EXPECT_EQ(ReadAll(memo_name), junk);
  }
}

// Each kind of unreadable content must make reading and writing fail, and the bytes must be the
// same afterwards. The last content is built with an explicit length because it contains zero
// bytes.
TEST_P(DriverConformance, ForeignAndTruncatedDataFilesAreRefusedUntouched) {
  const std::string name = Data("ITEMS");
  std::vector<std::string> foreign = {
      "", "hello", std::string(600, 'z'),
      std::string("\x03\x7e\x0c\x16\x00\x00\x00\x00", 8) + std::string(100, '\0'),
  };
  for (const std::string& bytes : foreign) {
    SCOPED_TRACE(bytes.size());
    WriteAll(name, bytes);
    if (bytes.empty()) {
      // An empty file has no header yet: reading fails, writing makes one.
      DriverFile f;
      ASSERT_TRUE(f.Open(name, platform::File::ReadOnly));
      FieldNode* fields = nullptr;
      void* hd = nullptr;
      std::int32_t length = 0, count = 0;
      EXPECT_NE(d().ReadHeader(f.get(), name.c_str(), &fields, &length, &hd, &count,
                               &LoggingAllocator),
                0);
      continue;
    }
    // A failed Open still leaves the file open in the session, which is why the calls below can
    // use s().file().
    EXPECT_NE(s().Open(name), 0);
    std::int32_t count = 0;
    EXPECT_NE(d().GetNumberofRecords(s().file(), &count), 0);
    FieldList list(kFields);
    std::int32_t length = 0, n = 0, number = 0, flag = 0;
    void* hd = nullptr;
    EXPECT_NE(d().WriteHeader(s().file(), name.c_str(), list.head(), &length, &hd, &n), 0);
    std::vector<char> buffer(200, ' ');
    EXPECT_NE(d().WriteRecord(s().file(), &number, buffer.data(), &length, &hd, &n, &flag), 0);
    s().Close();
    // Checks the refusals above by their effect: an error code alone would not show a write made
    // before the driver gave up.
    EXPECT_EQ(ReadAll(name), bytes) << "a file the driver cannot read was written to";
  }
}

// Cuts the file at each possible length. Either the header is refused, or the records that remain
// can be read without a surprise.
TEST_P(DriverConformance, EveryPrefixOfAFileIsReadSafely) {
  const std::string name = Data("ITEMS");
  ASSERT_EQ(s().Create(name, kFields), 0);
  ASSERT_EQ(s().Open(name), 0);
  for (const char* who : {"Ann", "Bob", "Cy"}) ASSERT_EQ(s().Append(s().Record({who, "1"})), 0);
  s().Close();
  const std::string whole = ReadAll(name);
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    SCOPED_TRACE(cut);
    WriteAll(name, whole.substr(0, cut));
    std::int32_t rc = s().Open(name, platform::File::ReadOnly);
    if (rc != 0) continue;
    // A cut file may report fewer records than were written, but never more than the three.
    EXPECT_LE(s().count(), 3);
    std::string record;
    // Goes one past the original three, so at least one number without a record is tried at each
    // length.
    for (std::int32_t r = 1; r <= 4; ++r) {
      std::int32_t got = s().Read(r, record);
      // A record damaged by the cut may report a checksum error, but only if its number is within
      // the count.
      EXPECT_TRUE(got == 0 || got == TQ_NO_RECORD || got == TQ_ERR_CRC) << got;
      if (r > s().count()) {
        EXPECT_EQ(got, TQ_NO_RECORD);
      }
    }
  }
}

TEST_P(DriverConformance, HeaderOverRecordsKeepsThemOrRefuses) {
  const std::string name = Data("ITEMS");
  ASSERT_EQ(s().Create(name, kFields), 0);
  ASSERT_EQ(s().Open(name), 0);
  ASSERT_EQ(s().Append(s().Record({"Ann", "1.00"})), 0);
  ASSERT_EQ(s().Append(s().Record({"Bob", "2.00"})), 0);
  const std::string before = ReadAll(name);

  // Another layout over records that would no longer fit it: refused.
  std::vector<Field> wider = kFields;
  // NAME grows from 20 to 30, which would make records 77 bytes long instead of 67 and move the
  // fields behind it. The two records already stored would be read at the wrong places.
  wider[0].width = 30;
  FieldList other(wider);
  std::int32_t length = 0, count = 2;
  EXPECT_EQ(d().WriteHeader(s().file(), name.c_str(), other.head(), &length, s().header_data(),
                            &count),
            TQ_ERR_INVALID_DATA);
  EXPECT_EQ(ReadAll(name), before);

  // The same layout with other pictures: written, the records kept.
  std::vector<Field> relabelled = kFields;
  relabelled[1].picture = "5#.2#";
  FieldList same(relabelled);
  // The header call is told how many records exist; the file must still report both after it is
  // reopened.
  count = 2;
  ASSERT_EQ(d().WriteHeader(s().file(), name.c_str(), same.head(), &length, s().header_data(),
                            &count),
            0);
  s().Close();
  ASSERT_EQ(s().Open(name, platform::File::ReadOnly), 0);
  EXPECT_EQ(s().count(), 2);
  EXPECT_EQ(FieldsOf(s().fields())[1].picture, "5#.2#");
  std::string record;
  ASSERT_EQ(s().Read(2, record), 0);
  EXPECT_EQ(s().Value(record, 0), "Bob                 ");
}

// Covers missing and repeated names, widths of zero, widths that do not suit the type, and a type
// the drivers do not store. A numeric field of 20 is above the 19 the capability bytes allow, and
// 5000 characters are above the largest limit there, 4000.
TEST_P(DriverConformance, FieldListsTheFormatCannotHoldAreRefused) {
  std::vector<std::vector<Field>> bad = {
      {{"", TQ_FT_CHAR, 10}},
      {{"A", TQ_FT_CHAR, 0}},
      {{"A", TQ_FT_CHAR, 10}, {"a", TQ_FT_CHAR, 5}},   // the same name twice
      {{"N", TQ_FT_NUMERIC, 20}},
      {{"N", TQ_FT_NUMERIC, 5, 4}},
      {{"D", TQ_FT_DATE, 6}},
      {{"M", TQ_FT_MEMO, 8}},
      {{"B", TQ_FT_BITMAP, 10}},
      {{"C", TQ_FT_CHAR, 5000}},
  };
  const std::string name = Data("BAD");
  for (const auto& fields : bad) {
    SCOPED_TRACE(fields.back().name);
    EXPECT_EQ(s().Create(name, fields), TQ_ERR_INVALID_DATA);
    // Create makes the file before it asks for the header, so the file exists. It must still be
    // empty, with no partial header left by the refusal.
    EXPECT_EQ(platform::FileSize(name), 0);
  }
}

// The driver derives both names from the data file's name, keeping the folder and the case of the
// extension: orders.dbf gives orders.dbt.
TEST_P(DriverConformance, NamesOfMemoAndIndexFiles) {
  struct Case {
    const char* library;
    const char* data;
    const char* memo;
  } memo_cases[] = {
      {"QXB.DLL", "CUSTOMER.DBF", "CUSTOMER.DBT"},
      {"QXB.DLL", "data/orders.dbf", "data/orders.dbt"},
      {"TQC3.DLL", "CUSTOMER.TQB", "CUSTOMER.MQB"},
      {"TQC3.DLL", "sub/orders.tqb", "sub/orders.mqb"},
      {"TQSQL.DLL", "CUSTOMER.TQS", "CUSTOMER.TQM"},
      {"TQSQL.DLL", "data/orders.tqs", "data/orders.tqm"},
  };
  for (const Case& c : memo_cases) {
    if (std::string(c.library) != GetParam()) continue;
    char name[TQ_MAX_PATH];
    std::strcpy(name, c.data);
    ASSERT_EQ(d().GetMemoFileName(name), 0);
    EXPECT_STREQ(name, c.memo);
  }
  // The index file names the drivers choose ("" leaves it to the program).
  struct Index {
    const char* library;
    const char* data;
    const char* index;
  } index_cases[] = {
      {"QXB.DLL", "CUSTOMER.DBF", "CUSTOMER_NAME.QXI"},
      {"TQC3.DLL", "CUSTOMER.TQB", ""},
      {"TQSQL.DLL", "CUSTOMER.TQS", "CUSTOMER_NAME.TQI"},
      {"TQSQL.DLL", "data/cust.tqs", "data/cust_NAME.tqi"},
  };
  for (const Index& c : index_cases) {
    if (std::string(c.library) != GetParam()) continue;
    SCOPED_TRACE(c.data);
    char index[TQ_MAX_INDEX_NAME] = "";
    std::int32_t set = d().GetIndexFileName(index, c.data, "NAME");
    // A result of 0 means the driver made no choice, which the table shows as an empty name.
    EXPECT_EQ(set != 0, *c.index != '\0');
    if (!set) continue;
    EXPECT_STREQ(index, c.index);
    // A name the program could not hold is left to the program.
    std::string longer(75, 'L');
    // For a driver that joins the parts this would be 75 letters, 10 for _FIELDNAME and 4 for an
    // extension, 89 characters. The driver has to answer 0 and not cut the name short.
    EXPECT_EQ(d().GetIndexFileName(index, (longer + DataExtension(GetParam())).c_str(),
                                   "FIELDNAME"),
              0);
  }
}

// Runs each test once per driver, with the driver's short name at the end, as in
// Drivers/DriverConformance.MemosRoundTrip/QXB.
INSTANTIATE_TEST_SUITE_P(Drivers, DriverConformance, TQ_CONFORMANCE_DRIVERS,
                         DriverTestName);

}  // namespace
}  // namespace tq::drivertest
