// The native driver's files: damage is recognised, the companion file sits
// in the current directory and stands in for a damaged header.
#include <gtest/gtest.h>

#include "native/dataaccess/driver_test_util.h"
#include "platform/fs.h"

namespace tq::drivertest {
namespace {

const std::vector<Field> kFields = {{"CODE", TQ_FT_CHAR, 6, 0, true, "6U"},
                                    {"QTY", TQ_FT_NUMERIC, 5, 0, false, "5#"}};

class Tqc3Format : public ::testing::Test {
 protected:
  DriverSession s{"TQC3.DLL"};

  void MakeTable(const std::string& name) {
    ASSERT_EQ(s.Create(name, kFields), 0);
    ASSERT_EQ(s.Open(name), 0);
    for (const char* code : {"A1", "B2", "C3"}) ASSERT_EQ(s.Append(s.Record({code, "7"})), 0);
    s.Close();
  }
  // The damage a read of the whole table meets: the first error code, or 0.
  std::int32_t ReadAllRecords(const std::string& name) {
    std::int32_t rc = s.Open(name, platform::File::ReadOnly);
    for (std::int32_t r = 1; rc == 0 && r <= s.count(); ++r) {
      std::string record;
      rc = s.Read(r, record);
    }
    s.Close();
    return rc;
  }
};

TEST_F(Tqc3Format, EveryDamagedByteIsRecognised) {
  MakeTable("ITEMS.TQB");
  platform::RemoveFile("ITEMS.Q3C");   // no spare header to recover from
  const std::string whole = ReadAll("ITEMS.TQB");
  ASSERT_EQ(ReadAllRecords("ITEMS.TQB"), 0);
  for (std::size_t at = 0; at < whole.size(); ++at) {
    SCOPED_TRACE(at);
    FlipByte("ITEMS.TQB", at);
    std::int32_t rc = ReadAllRecords("ITEMS.TQB");
    EXPECT_TRUE(rc == TQ_ERR_CRC || rc == TQ_ERR_BAD_FORMAT || rc == TQ_ERR_INVALID_DATA) << rc;
    WriteAll("ITEMS.TQB", whole);
  }
}

TEST_F(Tqc3Format, ATruncatedFileIsRecognised) {
  MakeTable("ITEMS.TQB");
  const std::string whole = ReadAll("ITEMS.TQB");
  WriteAll("ITEMS.TQB", whole.substr(0, whole.size() - 3));
  EXPECT_EQ(s.Open("ITEMS.TQB"), TQ_ERR_INVALID_DATA);
  // Nor does anything get written to it.
  std::int32_t number = 0, length = 0, count = 0, deleted = 0;
  std::vector<char> buffer(20, ' ');
  void* none = nullptr;
  EXPECT_NE(s.driver().WriteRecord(s.file(), &number, buffer.data(), &length, &none, &count,
                                   &deleted),
            0);
  s.Close();
  EXPECT_EQ(ReadAll("ITEMS.TQB"), whole.substr(0, whole.size() - 3));
}

TEST_F(Tqc3Format, TheCompanionIsInTheCurrentDirectory) {
  ASSERT_TRUE(platform::MakeDirectory("sub"));
  ASSERT_EQ(s.Create("sub/ITEMS.TQB", kFields), 0);
  EXPECT_TRUE(platform::FileExists("ITEMS.Q3C"));
  EXPECT_FALSE(platform::FileExists("sub/ITEMS.Q3C"));
}

TEST_F(Tqc3Format, ADamagedHeaderIsReadFromItsOwnCompanion) {
  MakeTable("ITEMS.TQB");
  const std::string whole = ReadAll("ITEMS.TQB");
  FlipByte("ITEMS.TQB", 64 + 2);   // a letter of the first field's name
  const std::string damaged = ReadAll("ITEMS.TQB");

  ASSERT_EQ(s.Open("ITEMS.TQB"), 0);
  EXPECT_EQ(s.count(), 3);
  std::vector<Field> fields = FieldsOf(s.fields());
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0].name, "CODE");
  std::string record;
  ASSERT_EQ(s.Read(3, record), 0);
  EXPECT_EQ(s.Value(record, 0), "C3    ");
  // Readable, but not written to: the header on disk is still damaged.
  EXPECT_EQ(s.Append(s.Record({"D4", "1"})), TQ_ERR_CRC);
  s.Close();
  EXPECT_EQ(ReadAll("ITEMS.TQB"), damaged);

  // The companion of another table of the same name is not this table's.
  ASSERT_TRUE(platform::MakeDirectory("other"));
  ASSERT_EQ(s.Create("other/ITEMS.TQB", kFields), 0);
  EXPECT_EQ(s.Open("ITEMS.TQB"), TQ_ERR_CRC);
  s.Close();
  WriteAll("ITEMS.TQB", whole);
  EXPECT_EQ(ReadAllRecords("ITEMS.TQB"), 0);
}

TEST_F(Tqc3Format, DamagedMemosAreRecognised) {
  DriverFile memo;
  ASSERT_TRUE(memo.Create("ITEMS.MQB"));
  ASSERT_EQ(s.driver().MemoFileWriteHeader(memo.get(), "ITEMS.MQB"), 0);
  char reference[10];
  ASSERT_EQ(s.driver().WriteMemo(memo.get(), "a memo of some length", reference, 10), 0);
  memo.Close();
  const std::string whole = ReadAll("ITEMS.MQB");
  std::vector<char> buffer(TQ_MEMO_BUFFER_SIZE);
  for (std::size_t at : {std::size_t{3}, std::size_t{64 + 5}, std::size_t{64 + 20}}) {
    SCOPED_TRACE(at);
    FlipByte("ITEMS.MQB", at);
    ASSERT_TRUE(memo.Open("ITEMS.MQB", platform::File::ReadOnly));
    std::int32_t header = s.driver().MemoFileReadHeader(memo.get(), "ITEMS.MQB");
    std::int32_t text = s.driver().ReadMemo(memo.get(), buffer.data(), reference, 10);
    EXPECT_TRUE(header != 0 || text != 0);
    memo.Close();
    WriteAll("ITEMS.MQB", whole);
  }
}

}  // namespace
}  // namespace tq::drivertest
