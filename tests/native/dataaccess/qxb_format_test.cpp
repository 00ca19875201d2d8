// The xBase driver's files are plain dBASE III PLUS tables and memo files,
// and tables other programs write open in it.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

#include "native/dataaccess/driver_test_util.h"
#include "platform/fs.h"

namespace tq::drivertest {
namespace {

// ---- A table built by hand, byte by byte -----------------------------------

std::string Descriptor(const std::string& name, char type, int length, int decimals = 0) {
  // Bytes that are not set below stay zero, as DbaseProblems demands of a plain table's reserved
  // descriptor bytes.
  std::string d(32, '\0');
  // As many bytes are replaced as are put in, so the descriptor stays 32 bytes long. An
  // 11-character name fills the whole name field and leaves no NUL before the type letter at byte
  // 11.
  d.replace(0, std::min<std::size_t>(name.size(), 11), name.substr(0, 11));
  d[11] = type;
  d[16] = static_cast<char>(length);
  d[17] = static_cast<char>(decimals);
  return d;
}

// Gives the low `bytes` bytes of v, least significant first, whatever the machine's own byte
// order: Le(193, 2) is C1 00. Higher bytes are dropped without notice.
std::string Le(std::uint32_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// The parts of a table file, from which Bytes() makes the image. The defaults give a well-formed
// table with a memo field, and a test changes one member to get one departure from it. Records are
// appended as they are, so each must already have the length its descriptors add up to.
struct Table {
  std::uint8_t version = 0x83;
  std::vector<std::string> descriptors;
  std::vector<std::string> records;   // deleted flag included
  long declared = -1;                 // the header's count; -1: the records' count
  std::string after_terminator;       // extra header bytes
  bool terminator = true;
  bool end_mark = true;
  char byte29 = 0;

  // Derives both lengths from the parts, so they agree unless a test alters the bytes afterwards.
  // For the five example fields the record length is 1 + 10 + 5 + 1 + 8 + 10 = 35 and the header
  // length 32 + 5 * 32 + 1 = 193; with two records and the end mark the file has 193 + 70 + 1 =
  // 264 bytes.
  std::string Bytes() const {
    std::uint32_t record_length = 1;
    // The sum starts at 1 for the deleted flag. The cast keeps a length above 127 from counting as
    // negative where char is signed.
    for (const std::string& d : descriptors) record_length += static_cast<std::uint8_t>(d[16]);
    std::string all_descriptors;
    for (const std::string& d : descriptors) all_descriptors += d;
    // The extra bytes count in the header length, so the records start after them; without a
    // terminator the example's header is 192 bytes.
    std::string tail = (terminator ? std::string("\x0D") : std::string()) + after_terminator;
    const auto header_length = static_cast<std::uint32_t>(32 + all_descriptors.size() + tail.size());
    std::string head(32, '\0');
    head[0] = static_cast<char>(version);
    head[1] = 95;   // 1995-07-26, a date some writers put there
    head[2] = 7;
    head[3] = 26;
    head.replace(4, 4, Le(declared < 0 ? records.size() : static_cast<std::uint32_t>(declared), 4));
    head.replace(8, 2, Le(header_length, 2));
    head.replace(10, 2, Le(record_length, 2));
    head[29] = byte29;
    std::string bytes = head + all_descriptors + tail;
    for (const std::string& r : records) bytes += r;
    if (end_mark) bytes += '\x1A';
    return bytes;
  }
};

// The worked example's fields: NAME C(10), QTY N(5,1), OK L, BORN D, NOTES M.
std::vector<std::string> ExampleDescriptors() {
  // Tests replace entries by position (0 is NAME, 1 QTY, 2 OK) and write their records as literals
  // for these widths, so a change of order or width must be carried through to them.
  return {Descriptor("NAME", 'C', 10), Descriptor("QTY", 'N', 5, 1), Descriptor("OK", 'L', 1),
          Descriptor("BORN", 'D', 8), Descriptor("NOTES", 'M', 10)};
}

// Memo blocks are 512 bytes, filled up with NULs. Longer content would be cut off at 512.
std::string Block(const std::string& content) {
  std::string b = content;
  b.resize(512, '\0');
  return b;
}

// ---- An independent reader: what makes a file a plain dBASE III PLUS table -

// The moment the running test began (set by the fixture).
std::time_t& TestBeganAt() {
  // Returned by reference so that the fixture can set it anew for each test; the initial value
  // serves only until then.
  static std::time_t began = std::time(nullptr);
  return began;
}
std::time_t TestBegan() { return TestBeganAt(); }

// Uses local time, because the update date is compared with the calendar day where the test runs.
std::tm LocalDay(std::time_t moment) {
  std::tm day{};
#ifdef _WIN32
  if (const std::tm* t = std::localtime(&moment)) day = *t;
#else
  localtime_r(&moment, &day);
#endif
  return day;
}

// Lists every departure from the strict layout, so an empty list means a plain table. It is meant
// for files our driver wrote: variants that the driver merely accepts on reading, such as extra
// header bytes or a missing end mark, count as problems here.
std::vector<std::string> DbaseProblems(const std::string& f) {
  std::vector<std::string> problems;
  // The casts matter where char is signed: without them a byte such as 0x83 would read as a
  // negative number and spoil the sums built from it.
  auto u8 = [&](std::size_t i) { return static_cast<std::uint8_t>(f[i]); };
  auto u16 = [&](std::size_t i) { return u8(i) | (u8(i + 1) << 8); };
  auto u32 = [&](std::size_t i) { return u16(i) | (static_cast<std::uint32_t>(u16(i + 2)) << 16); };
  // 33 bytes are the fixed first part and the terminator, the least a header can be; the fixed
  // offsets read below lie within them.
  if (f.size() < 33) return {"shorter than a header"};
  const std::size_t header = u16(8), record = u16(10);
  const std::uint32_t count = u32(4);
  // 32 bytes of fixed part, 32 for each field and 1 for the terminator: 193 gives (193 - 33) / 32
  // = 5 fields.
  if ((header - 33) % 32 != 0) problems.push_back("header length is not 32n + 33");
  const std::size_t n = (header - 33) / 32;
  // Gives up at once, with this problem alone, because the offsets of descriptors and records
  // below all rest on the header length.
  if (header > f.size() || u8(header - 1) != 0x0D) return {"no terminator at H - 1"};
  for (std::size_t i = 12; i < 32; ++i)
    if (f[i] != '\0') problems.push_back("header byte " + std::to_string(i) + " not zero");
  // The update date is the day the test wrote the file: the day it began
  // or, across midnight, the day it is now.
  bool dated = false;
  for (std::time_t moment : {TestBegan(), std::time(nullptr)}) {
    const std::tm day = LocalDay(moment);
    // tm_year counts from 1900, as the header's year byte does, so 2026 is 126; tm_mon counts from
    // 0 and the header's month from 1.
    dated = dated || (u8(1) == day.tm_year && u8(2) == day.tm_mon + 1 && u8(3) == day.tm_mday);
  }
  if (!dated) problems.push_back("the update date is not the day of the test");
  bool memo = false;
  // Starts at 1 for the deleted flag in front of each record's values.
  std::size_t sum = 1;
  std::vector<std::pair<char, std::size_t>> fields;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t d = 32 + 32 * k;
    std::string name(f.data() + d, 11);
    name = name.substr(0, name.find('\0'));
    if (name.empty() || name.size() > 10 || f[d + 10] != '\0') problems.push_back("bad name");
    for (char c : name)
      if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
        problems.push_back("name not upper case: " + name);
    // What follows the name's first NUL must be zero too, so that no remains of a longer name or
    // of old memory get into the file.
    for (std::size_t i = name.size(); i < 11; ++i)
      if (f[d + i] != '\0') problems.push_back("name not NUL-padded");
    const char type = f[d + 11];
    if (std::string("CNLDM").find(type) == std::string::npos) problems.push_back("type letter");
    // The bytes left out are the name and type (0 to 11), the length (16) and the decimals (17),
    // which have checks of their own.
    for (std::size_t i : {12, 13, 14, 15, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31})
      if (f[d + i] != '\0') problems.push_back("descriptor byte " + std::to_string(i) + " not zero");
    if (type != 'N' && f[d + 17] != '\0') problems.push_back("decimals on a non-numeric field");
    memo = memo || type == 'M';
    sum += u8(d + 16);
    fields.emplace_back(type, u8(d + 16));
  }
  // Can be judged only after the loop, when it is known whether there is a memo field: 0x83 with
  // one, 0x03 without.
  if (u8(0) != (memo ? 0x83 : 0x03)) problems.push_back("version byte");
  if (sum != record) problems.push_back("record length");
  if (f.size() != header + count * record + 1) problems.push_back("file size is not H + N*R + 1");
  if (f.back() != '\x1A') problems.push_back("no end-of-file mark");
  // The second condition keeps the walk inside the file when the header's count promises more
  // records than are there; the file size check above has then already reported it.
  for (std::uint32_t r = 0; r < count && header + (r + 1) * record <= f.size(); ++r) {
    const char* p = f.data() + header + r * record;
    if (*p != ' ' && *p != '*') problems.push_back("deleted flag");
    ++p;
    // Values have no separators: each starts where the widths of those before it end, in
    // descriptor order.
    for (auto [type, width] : fields) {
      std::string v(p, width);
      p += width;
      const std::size_t first = v.find_first_not_of(' ');
      const bool blank = first == std::string::npos;
      // Only leading blanks are removed, so a blank after the digits is caught by the checks
      // below: " 12.5" passes as a number and "12.5 " does not.
      const std::string digits = blank ? "" : v.substr(first);
      if (v.find('\0') != std::string::npos) problems.push_back("NUL in a value");
      if (type == 'N' && !blank && digits.find_first_not_of("-.0123456789") != std::string::npos)
        problems.push_back("number not right-aligned digits: " + v);
      // A field without a memo must be all blanks, not \"0\": block 0 is the memo file's header
      // and holds no memo.
      if (type == 'M' && !blank && (digits.find_first_not_of("0123456789") != std::string::npos ||
                                    digits == "0" || v.back() == ' '))
        problems.push_back("memo reference: " + v);
      // An empty date is written as blanks. Zeros are accepted when read from other programs'
      // files, but must not be written.
      if (type == 'D' && !blank && (v.find_first_not_of("0123456789") != std::string::npos || v == "00000000"))
        problems.push_back("date: " + v);
      if (type == 'L' && v != "T" && v != "F" && v != " ") problems.push_back("logical: " + v);
    }
  }
  return problems;
}

class QxbFormat : public ::testing::Test {
 protected:
  // Runs for each test before its body, so that the update dates of files the test writes are
  // compared with that test's own day.
  QxbFormat() { TestBeganAt() = std::time(nullptr); }
  DriverSession s{"QXB.DLL"};
  FileAccessDriver& d() { return s.driver(); }
  // The reference goes in as ten blanks and comes back as the block number of the text,
  // right-aligned. Callers store it in the record's memo field, so the memo has to be written
  // before the record.
  std::string WriteMemo(DriverFile& memo, const std::string& text) {
    char reference[11] = "          ";
    EXPECT_EQ(d().WriteMemo(memo.get(), text.c_str(), reference, 10), 0);
    return std::string(reference, 10);
  }
  // Without rc the read must succeed; with it the caller judges the result, and gets the text in
  // either case. The reference must have at least ten characters.
  std::string ReadMemo(DriverFile& memo, const std::string& reference, std::int32_t* rc = nullptr) {
    std::vector<char> buffer(TQ_MEMO_BUFFER_SIZE);
    std::int32_t got = d().ReadMemo(memo.get(), buffer.data(), reference.data(), 10);
    if (rc) *rc = got;
    else EXPECT_EQ(got, 0);
    return buffer.data();
  }
};

// The same fields as ExampleDescriptors, so that the driver's file can be compared with the one
// built by hand. None is indexed or a time field, and the test expects no EXAMPLE.DQX for them.
const std::vector<Field> kExample = {{"NAME", TQ_FT_CHAR, 10, 0, false, "10X"},
                                     {"QTY", TQ_FT_NUMERIC, 5, 1, false, "3#.1#"},
                                     {"OK", TQ_FT_LOGICAL, 1, 0, false, "X"},
                                     {"BORN", TQ_FT_DATE, 8, 0, false, "8#"},
                                     {"NOTES", TQ_FT_MEMO, 10, 0, false, "10X"}};

TEST_F(QxbFormat, WritesTheWorkedExampleByteForByte) {
  ASSERT_EQ(s.Create("EXAMPLE.DBF", kExample), 0);
  ASSERT_EQ(s.Open("EXAMPLE.DBF"), 0);
  DriverFile memo;
  ASSERT_TRUE(memo.Create("EXAMPLE.DBT"));
  ASSERT_EQ(d().MemoFileWriteHeader(memo.get(), "EXAMPLE.DBT"), 0);
  const std::string reference = WriteMemo(memo, "Hello\r\nWorld");
  ASSERT_EQ(s.Append(s.Record({"Ann", "12.5", "T", "19991231", reference})), 0);
  ASSERT_EQ(s.Append(s.Record({"Bob", "-3.0", "F", "", ""}, true)), 0);
  s.Close();
  memo.Close();

  Table expected;
  expected.descriptors = ExampleDescriptors();
  // Each literal is flag, name (10), number (5), logical (1), date (8) and memo reference (10), 35
  // bytes in all. Bob's date and memo are blanks.
  expected.records = {" Ann        12.5T19991231         1", "*Bob        -3.0F                  "};
  std::string want = expected.Bytes();
  std::string got = ReadAll("EXAMPLE.DBF");
  ASSERT_EQ(got.size(), 264u);
  // Checks the update date along with the rest, before that date is copied from the result into
  // the expected bytes and so drops out of the comparison.
  EXPECT_TRUE(DbaseProblems(got).empty());
  // All but the update date, which is today's.
  want.replace(1, 3, got.substr(1, 3));
  EXPECT_EQ(got, want);

  // The length 4 is given because the literal holds NULs, at which it would otherwise end. The
  // next free block is 2: block 0 is this header and block 1 the one memo.
  std::string header_block = Block(std::string("\x02\0\0\0", 4));
  header_block[16] = 0x03;
  EXPECT_EQ(ReadAll("EXAMPLE.DBT"), header_block + Block("Hello\r\nWorld\x1A\x1A"));
  // No file of ours beside a table that needs none.
  EXPECT_FALSE(platform::FileExists("EXAMPLE.DQX"));
}

TEST_F(QxbFormat, StaysAPlainTableThroughEveryChange) {
  // AT is the fifth field, so its descriptor begins at byte 32 * 5 = 160, after the header's first
  // part and four descriptors.
  const std::vector<Field> fields = {{"NAME", TQ_FT_CHAR, 20, 0, true, "20U"},
                                     {"PRICE", TQ_FT_NUMERIC, 10, 2, false, "$#,###.##"},
                                     {"PAID", TQ_FT_LOGICAL, 1, 0, false, "X"},
                                     {"DUE", TQ_FT_DATE, 8, 0, true, "8#"},
                                     {"AT", TQ_FT_TIME, 6, 0, false, "6#"},
                                     {"NOTE", TQ_FT_MEMO, 10, 0, false, "10X"}};
  ASSERT_EQ(s.Create("ORDERS.DBF", fields), 0);
  EXPECT_TRUE(DbaseProblems(ReadAll("ORDERS.DBF")).empty());
  // The time field is a C(6) to other programs.
  EXPECT_EQ(ReadAll("ORDERS.DBF").substr(32 * 5, 17), Descriptor("AT", 'C', 6).substr(0, 17));

  ASSERT_EQ(s.Open("ORDERS.DBF"), 0);
  DriverFile memo;
  ASSERT_TRUE(memo.Create("ORDERS.DBT"));
  ASSERT_EQ(d().MemoFileWriteHeader(memo.get(), "ORDERS.DBT"), 0);
  // The remainders leave memo, logical and date blank in different records, so the checks meet
  // blank and filled values together. Item 0 has no memo, which makes "note 1" the first one, in
  // block 1.
  for (int i = 0; i < 20; ++i) {
    std::string note = i % 3 ? WriteMemo(memo, "note " + std::to_string(i)) : "";
    ASSERT_EQ(s.Append(s.Record({"Item " + std::to_string(i), std::to_string(i) + ".25",
                                 i % 2 ? "T" : "", i % 4 ? "20260101" : "", "123000", note})),
              0);
  }
  // Compared with an empty list instead of asking empty(), so that a failure prints the problems
  // found.
  EXPECT_EQ(DbaseProblems(ReadAll("ORDERS.DBF")), std::vector<std::string>{});
  std::int32_t number = 7, length = 0, count = 0, flag = 0;
  std::vector<char> buffer(static_cast<std::size_t>(s.record_length()) + 1);
  ASSERT_EQ(d().DeleteRecord(s.file(), &number, buffer.data(), &length, s.header_data(), &count,
                             &flag),
            0);
  // Record 3 is item 2, which had a memo. Its new contents have a blank reference, and the table
  // must still be plain.
  std::string changed = s.Record({"Changed", "99999.99", "F", "19991231", "000000", ""});
  std::copy(changed.begin(), changed.end(), buffer.begin());
  number = 3;
  ASSERT_EQ(d().WriteRecord(s.file(), &number, buffer.data(), &length, s.header_data(), &count,
                            &flag),
            0);
  EXPECT_EQ(DbaseProblems(ReadAll("ORDERS.DBF")), std::vector<std::string>{});

  // The memo file keeps the dBASE III layout: next free block, 0x03, 1A 1A.
  const std::string dbt = ReadAll("ORDERS.DBT");
  EXPECT_EQ(dbt.size() % 512, 0u);
  EXPECT_EQ(dbt[16], '\x03');
  // The next free block must be the file's length in blocks. The 13 short memos and the header
  // make 14, so the two low bytes of the number are enough.
  EXPECT_EQ(static_cast<std::uint8_t>(dbt[0]) | (static_cast<std::uint8_t>(dbt[1]) << 8),
            dbt.size() / 512);
  // Block 1 starts at byte 512; the text's 6 characters and the two end marks make 8.
  EXPECT_EQ(dbt.substr(512, 8), std::string("note 1\x1A\x1A", 8));
}

// Each case departs from the same base table in one respect, and both records must read the same
// through all of them. The base records themselves hold the odd values other writers leave.
TEST_F(QxbFormat, ReadsTablesOtherProgramsWrite) {
  // The memo file: block 1 ends with a single 0x1A, block 2 is not padded.
  std::string dbt_head = Block(std::string("\x03\0\0\0", 4));
  WriteAll("OTHER.DBT", dbt_head + Block("first\x1A") + "second\x1A\x1A");

  // The logical is "?", the date all zeros and the memo reference padded with zeros instead of
  // blanks.
  const std::string ann = std::string(" Ann         1.5?") + "00000000" + "0000000001";
  const std::string bob = " Bob       *****y19991231         2";
  struct Case {
    const char* what;
    Table table;
    std::int32_t count;
  };
  auto base = [&] {
    Table t;
    t.descriptors = ExampleDescriptors();
    t.records = {ann, bob};
    return t;
  };
  std::vector<Case> cases;
  cases.push_back({"as dBASE III PLUS writes it", base(), 2});
  {
    Case c{"a zero byte after the terminator", base(), 2};
    c.table.after_terminator = std::string(1, '\0');
    cases.push_back(c);
  }
  {
    Case c{"a 263-byte backlink", base(), 2};
    // The header is 193 + 263 = 456 bytes long. Fields counted from that length would come to 13,
    // so the terminator has to end the list after 5.
    c.table.after_terminator = std::string(263, '\0');
    cases.push_back(c);
  }
  {
    Case c{"no terminator", base(), 2};
    // Here nothing but the header length, 192 = 32 + 5 * 32, tells where the fields end.
    c.table.terminator = false;
    cases.push_back(c);
  }
  {
    Case c{"no end-of-file mark", base(), 2};
    c.table.end_mark = false;
    cases.push_back(c);
  }
  {
    Case c{"a count beyond the records present", base(), 2};
    // The header claims 5 records and the file holds 2: what is present counts, and reading record
    // 3 gives TQ_NO_RECORD.
    c.table.declared = 5;
    cases.push_back(c);
  }
  {
    Case c{"a count below the records present", base(), 1};
    // The opposite case: the header's count holds, and the second record in the file is not
    // counted.
    c.table.declared = 1;
    cases.push_back(c);
  }
  {
    Case c{"version 0x03 with a memo field and a language driver byte", base(), 2};
    c.table.version = 0x03;
    c.table.byte29 = 0x57;
    cases.push_back(c);
  }
  {
    Case c{"lower-case and 11-character names", base(), 2};
    // The replacements keep type and width, so the records still fit. The names must come back as
    // they stand in the file, without a change of case.
    c.table.descriptors[0] = Descriptor("name", 'C', 10);
    c.table.descriptors[1] = Descriptor("QUANTITYNOW", 'N', 5, 1);
    cases.push_back(c);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll("OTHER.DBF", c.table.Bytes());
    ASSERT_EQ(s.Open("OTHER.DBF", platform::File::ReadOnly), 0);
    EXPECT_EQ(s.count(), c.count);
    std::vector<Field> f = FieldsOf(s.fields());
    ASSERT_EQ(f.size(), 5u);
    // The cut at 11 is needed for "QUANTITYNOW": its first NUL is at byte 12, after the type
    // letter, and the name would otherwise come out as "QUANTITYNOWN".
    auto name_of = [](const std::string& d) {
      return d.substr(0, std::min<std::size_t>(d.find('\0'), 11));
    };
    EXPECT_EQ(f[0].name, name_of(c.table.descriptors[0]));
    EXPECT_EQ(f[1].name, name_of(c.table.descriptors[1]));
    EXPECT_EQ(f[1].type, TQ_FT_NUMERIC);
    EXPECT_EQ(f[1].decimals, 1);
    EXPECT_EQ(f[4].type, TQ_FT_MEMO);
    EXPECT_EQ(f[1].picture, "3#.1#");   // the program's picture for an N(5,1)

    std::string record;
    ASSERT_EQ(s.Read(1, record), 0);
    EXPECT_EQ(s.Value(record, 0), "Ann       ");
    EXPECT_EQ(s.Value(record, 1), "  1.5");
    EXPECT_EQ(s.Value(record, 2), " ");          // "?": not set
    EXPECT_EQ(s.Value(record, 3), "        ");   // 00000000: empty
    DriverFile memo;
    ASSERT_TRUE(memo.Open("OTHER.DBT", platform::File::ReadOnly));
    ASSERT_EQ(d().MemoFileReadHeader(memo.get(), "OTHER.DBT"), 0);
    EXPECT_EQ(ReadMemo(memo, record.substr(static_cast<std::size_t>(s.fields()->next->next->next->next->offset), 10)),
              "first");
    // The case that declares one record has no second to read.
    if (c.count < 2) continue;
    ASSERT_EQ(s.Read(2, record), 0);
    EXPECT_EQ(s.Value(record, 1), "     ");   // all stars: empty
    EXPECT_EQ(s.Value(record, 2), "T");
    EXPECT_EQ(ReadMemo(memo, "         2"), "second");
    EXPECT_EQ(s.Read(3, record), TQ_NO_RECORD);
  }
}

// Each case spoils one thing in a table that is otherwise well formed, so the refusal can only
// come from that one thing.
TEST_F(QxbFormat, RefusesOtherDialectsAndBrokenHeaders) {
  auto base = [] {
    Table t;
    t.descriptors = ExampleDescriptors();
    t.records = {" Ann         1.5T19991231          "};
    return t;
  };
  std::vector<std::pair<const char*, std::string>> cases;
  for (std::uint8_t version : {0x02, 0x30, 0x8B, 0xF5, 0xFB}) {
    Table t = base();
    t.version = version;
    cases.emplace_back("another dialect", t.Bytes());
  }
  {
    Table t = base();
    t.descriptors[2] = Descriptor("OK", 'I', 1);
    cases.emplace_back("an unknown type", t.Bytes());
  }
  {
    std::string bytes = base().Bytes();
    // The fields add up to 35; the high byte of the length is already 0.
    bytes[10] = 34;
    cases.emplace_back("a record length that is not the fields' sum", bytes);
  }
  {
    Table t = base();
    t.descriptors[0] = Descriptor("", 'C', 10);
    cases.emplace_back("a field without a name", t.Bytes());
  }
  {
    std::string bytes = base().Bytes();
    // Together with the next byte this is 0x7FFF, or 32767, while the file has 193 + 35 + 1 = 229
    // bytes.
    bytes[8] = static_cast<char>(0xFF);
    bytes[9] = 0x7F;
    cases.emplace_back("a header longer than the file", bytes);
  }
  {
    std::string bytes = base().Bytes();
    bytes[8] = 20;
    bytes[9] = 0;
    cases.emplace_back("a header shorter than its first part", bytes);
  }
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    WriteAll("BAD.DBF", bytes);
    EXPECT_EQ(s.Open("BAD.DBF"), TQ_ERR_BAD_FORMAT);
    std::int32_t count = 0;
    // Asks the same file again after the failed Open: this call has to refuse the header too.
    EXPECT_EQ(d().GetNumberofRecords(s.file(), &count), TQ_ERR_BAD_FORMAT);
    s.Close();
  }
}

// T.DQX carries what the table's own header has no room for: the time type, the index flag and the
// picture. The test follows it through a change of structure, the return of the old table, and its
// own loss.
TEST_F(QxbFormat, TimeTypesIndexesAndPicturesLiveBesideTheTable) {
  const std::vector<Field> a = {{"CODE", TQ_FT_CHAR, 6, 0, true, "6U"},
                                {"AT", TQ_FT_TIME, 6, 0, false, "6#"}};
  const std::vector<Field> b = {{"CODE", TQ_FT_CHAR, 8, 0, false, "8X"}};
  ASSERT_EQ(s.Create("T.DBF", a), 0);
  EXPECT_TRUE(platform::FileExists("T.DQX"));
  ASSERT_EQ(s.Open("T.DBF"), 0);
  std::vector<Field> read = FieldsOf(s.fields());
  EXPECT_EQ(read[0].indexed, true);
  EXPECT_EQ(read[0].picture, "6U");
  EXPECT_EQ(read[1].type, TQ_FT_TIME);
  ASSERT_EQ(s.Append(s.Record({"ABC", "134500"})), 0);
  s.Close();

  // A copy of the table, then the table re-created with another structure,
  // then the copy put back (a restructure that failed): the copy's own types.
  const std::string copy = ReadAll("T.DBF");
  // Only the table is removed. T.DQX stays, so the new table is created beside what was kept for
  // the old one, and must not take over its "6U".
  platform::RemoveFile("T.DBF");
  ASSERT_EQ(s.Create("T.DBF", b), 0);
  ASSERT_EQ(s.Open("T.DBF"), 0);
  EXPECT_EQ(FieldsOf(s.fields())[0].picture, "8X");
  s.Close();
  WriteAll("T.DBF", copy);
  // The old table is back although T.DQX was last used for the other structure; its time type and
  // picture must be found again, or "134500" would turn into plain text.
  ASSERT_EQ(s.Open("T.DBF"), 0);
  read = FieldsOf(s.fields());
  EXPECT_EQ(read[1].type, TQ_FT_TIME);
  EXPECT_EQ(read[0].picture, "6U");
  std::string record;
  ASSERT_EQ(s.Read(1, record), 0);
  EXPECT_EQ(s.Value(record, 1), "134500");
  s.Close();

  // Without our file the table is what other programs see: a C(6).
  platform::RemoveFile("T.DQX");
  ASSERT_EQ(s.Open("T.DBF"), 0);
  read = FieldsOf(s.fields());
  EXPECT_EQ(read[1].type, TQ_FT_CHAR);
  EXPECT_EQ(read[1].width, 6);
  EXPECT_EQ(read[1].picture, "6X");
  EXPECT_FALSE(read[0].indexed);
}

TEST_F(QxbFormat, MemoReferencesAndFilesOfOtherWriters) {
  DriverFile memo;
  // Names block 2 as the next free one although "two" is written there below; a driver that
  // trusted it would overwrite that memo.
  std::string head = Block(std::string("\x02\0\0\0", 4));
  // A writer that ignores the next free block: the file is longer.
  WriteAll("M.DBT", head + Block("one\x1A\x1A") + Block("two\x1A\x1A"));
  ASSERT_TRUE(memo.Open("M.DBT", platform::File::ReadWrite));
  EXPECT_EQ(ReadMemo(memo, "0000000002"), "two");
  EXPECT_EQ(ReadMemo(memo, "2         "), "two");
  // A reference to block 0 means no memo: the read succeeds with an empty text.
  EXPECT_EQ(ReadMemo(memo, "         0"), "");
  // A new memo goes after everything in the file, never over it.
  const std::string reference = WriteMemo(memo, "three");
  // The file holds blocks 0 to 2, so its length gives block 3, not the header's 2.
  EXPECT_EQ(reference, "         3");
  EXPECT_EQ(ReadMemo(memo, "         2"), "two");
  memo.Close();
  const std::string dbt = ReadAll("M.DBT");
  EXPECT_EQ(dbt.size(), 4u * 512);
  // The write also corrects the next free block, from 2 to the file's real length of 4 blocks.
  EXPECT_EQ(dbt[0], 4);

  // A memo without terminator at the end of the file is reported, with its text.
  WriteAll("M.DBT", head + "cut off");
  ASSERT_TRUE(memo.Open("M.DBT", platform::File::ReadOnly));
  std::int32_t rc = 0;
  // Passes rc because this read is expected to return an error, which ReadMemo would otherwise
  // count as a failure.
  EXPECT_EQ(ReadMemo(memo, "         1", &rc), "cut off");
  EXPECT_EQ(rc, TQ_ERR_MEMO_TOO_SHORT);
}

}  // namespace
}  // namespace tq::drivertest
