// An index never passes for the truth about its data file when it is not:
// the header's dirty mark and record stamp, the structural check of its
// pages, and the re-index that replaces the file in one step.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dataaccess/data_file.h"
#include "dataaccess/index_handle.h"
#include "native/dataaccess/data_file_fixture.h"
#include "native/dataaccess/driver_test_util.h"
#include "platform/fs.h"

namespace tq::drivertest {
namespace {

constexpr std::size_t kPage = 4096;

// The checksum the index file's header and pages carry (CRC-32, reflected
// polynomial 0xEDB88320), computed here on its own as the test's oracle.
std::uint32_t Crc(const std::uint8_t* p, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return ~c;
}

std::uint32_t Get32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(s[at + i]);
  return v;
}

void Put32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

// Rewrites a file's header (bytes 0-63) or a page with a valid checksum.
void Reseal(std::string& file, std::size_t page) {
  auto* p = reinterpret_cast<std::uint8_t*>(file.data());
  if (page == 0) {
    Put32(file, 60, Crc(p, 60));
  } else {
    Put32(file, page * kPage, Crc(p + page * kPage + 4, kPage - 4));
  }
}

class IndexStamp : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    session_ = std::make_unique<DriverSession>(GetParam());
    ASSERT_EQ(session_->load_result(), 0);
  }
  std::unique_ptr<IndexHandle> Open(bool create) {
    auto index = std::make_unique<IndexHandle>(session_->driver());
    EXPECT_TRUE(index->Create(kName, 8, TQ_KEY_STRING, create));
    EXPECT_EQ(index->GetKeyError(), 0);
    index->SetKeyDupes(true);
    return index;
  }
  // An index of `records` keys, each added with the new count declared.
  void Make(int records) {
    auto index = Open(true);
    ASSERT_TRUE(index->CanCheck());
    for (int n = 1; n <= records; ++n) {
      index->DeclareRecords(n);
      ASSERT_EQ(index->AddKey(("K" + std::to_string(n % 97)).c_str(), n), 0);
    }
  }
  std::int32_t Check(std::int32_t records, bool deep = true) { return Open(false)->Check(records, deep); }

  static constexpr const char* kName = "T.IDX";
  std::unique_ptr<DriverSession> session_;
};

TEST_P(IndexStamp, TheVerdictOfOpenFollowsTheHeader) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> change;   // on the file's bytes
    std::int32_t records;
    std::int32_t expected;
  };
  const std::vector<Case> cases = {
      {"as written", [](std::string&) {}, 2000, TQ_OK},
      {"another record count", [](std::string&) {}, 2001, TQ_ERR_INDEX_STALE},
      {"fewer records than entries", [](std::string&) {}, 1999, TQ_ERR_INDEX_STALE},
      {"left in the middle of a change",
       [](std::string& f) {
         Put32(f, 40, Get32(f, 40) | 1);
         Reseal(f, 0);
       },
       2000, TQ_ERR_INDEX_STALE},
      {"written by an engine without the stamp",
       [](std::string& f) {
         Put32(f, 40, 0);
         Put32(f, 44, 0);
         Reseal(f, 0);
       },
       2000, TQ_ERR_INDEX_STALE},
      {"a header that claims more entries",
       [](std::string& f) {
         Put32(f, 28, Get32(f, 28) - 1);
         Reseal(f, 0);
       },
       2000, TQ_ERR_INDEX_READ},
      {"two entries of a leaf swapped, checksum valid",
       [](std::string& f) {
         // Key length 8 + record number 4: entries of 12 bytes from byte 16.
         const std::size_t leaf = 1 * kPage;
         std::string a = f.substr(leaf + 16, 12), b = f.substr(leaf + 28, 12);
         f.replace(leaf + 16, 12, b);
         f.replace(leaf + 28, 12, a);
         Reseal(f, 1);
       },
       2000, TQ_ERR_INDEX_READ},
      {"a leaf cut out of the chain, checksums valid",
       [](std::string& f) {
         // The first leaf links straight to the third: every page stays
         // sound on its own.
         std::uint32_t first = 0;
         for (std::size_t p = 1; p * kPage < f.size(); ++p) {
           if (f[p * kPage + 4] == 1 && Get32(f, p * kPage + 12) == 0) first = static_cast<std::uint32_t>(p);
         }
         ASSERT_NE(first, 0u);
         const std::uint32_t second = Get32(f, first * kPage + 8);
         const std::uint32_t third = Get32(f, second * kPage + 8);
         ASSERT_NE(third, 0u);
         Put32(f, first * kPage + 8, third);
         Reseal(f, first);
         Put32(f, third * kPage + 12, first);
         Reseal(f, third);
       },
       2000, TQ_ERR_INDEX_READ},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Make(2000);   // several leaves
    std::string bytes = ReadAll(kName);
    ASSERT_GT(bytes.size(), 4 * kPage);
    c.change(bytes);
    WriteAll(kName, bytes);
    EXPECT_EQ(Check(c.records), c.expected);
  }
}

TEST_P(IndexStamp, ChangesWithoutADeclarationLeaveTheStampUnknown) {
  Make(5);
  {
    auto index = Open(false);
    ASSERT_EQ(index->AddKey("NEW", 6), 0);   // no count declared for it
  }
  EXPECT_EQ(Check(6), TQ_ERR_INDEX_STALE);
  EXPECT_EQ(Check(5), TQ_ERR_INDEX_STALE);
  {
    auto index = Open(false);
    index->DeclareRecords(6);
    ASSERT_EQ(index->RemoveKey("NEW", 6), 0);
    ASSERT_EQ(index->AddKey("NEW", 6), 0);
  }
  EXPECT_EQ(Check(6), TQ_OK);
}

TEST_P(IndexStamp, DeclaringUnknownReachesTheFileAtOnce) {
  Make(5);
  auto writer = Open(false);
  writer->DeclareRecords(-1);   // a record is about to change its key
  EXPECT_EQ(Check(5), TQ_ERR_INDEX_STALE) << "seen by another handle before any commit";
  writer->DeclareRecords(5);
  ASSERT_EQ(writer->RemoveKey("K1", 1), 0);
  ASSERT_EQ(writer->AddKey("K1X", 1), 0);
  EXPECT_EQ(Check(5), TQ_OK);
}

TEST_P(IndexStamp, AReindexReplacesTheFileOnlyWhenTheNewTreeIsComplete) {
  Make(300);
  const std::string before = ReadAll(kName);
  {
    auto index = Open(false);
    ASSERT_EQ(index->ClearKeyFile(), 0);
    index->DeclareRecords(2);
    ASSERT_EQ(index->AddKey("B", 1), 0);
    ASSERT_EQ(index->AddKey("A", 2), 0);
    // Until the tree is built, the old file stands as it was, stamp and all.
    EXPECT_EQ(ReadAll(kName), before);
    EXPECT_EQ(Check(300), TQ_OK);
    char key[9];
    std::int32_t record = 0;
    ASSERT_TRUE(index->FirstKey(key, record));
    EXPECT_EQ(record, 2);
  }
  EXPECT_EQ(Check(2), TQ_OK);
  EXPECT_FALSE(platform::FileExists(std::string(kName) + ".$tn"));
}

TEST_P(IndexStamp, AReaderOfTheOldFileFollowsTheReplacement) {
  Make(3);
  auto reader = Open(false);
  char key[9];
  std::int32_t record = 0;
  ASSERT_TRUE(reader->FirstKey(key, record));
  {
    auto writer = Open(false);
    ASSERT_EQ(writer->ClearKeyFile(), 0);
    writer->DeclareRecords(1);
    ASSERT_EQ(writer->AddKey("ONLY", 1), 0);
  }
  ASSERT_TRUE(reader->FirstKey(key, record));
  EXPECT_STREQ(key, "ONLY    ");
  EXPECT_FALSE(reader->NextKey(key, record));
}

TEST_P(IndexStamp, AClearedIndexMatchesNoFileUntilDeclared) {
  Make(4);
  {
    auto index = Open(false);
    index->DeclareRecords(4);
    ASSERT_EQ(index->ClearKeyFile(), 0);   // forgets the declaration
  }
  EXPECT_EQ(Check(4), TQ_ERR_INDEX_STALE);
  EXPECT_EQ(Check(0), TQ_ERR_INDEX_STALE);
}

INSTANTIATE_TEST_SUITE_P(Drivers, IndexStamp, ::testing::Values("QXB.DLL", "TQC3.DLL"),
                         [](const auto& param) {
                           std::string n = param.param;
                           return n.substr(0, n.find('.'));
                         });

}  // namespace
}  // namespace tq::drivertest

namespace tq::datatest {
namespace {

class DataFileStamp : public DataFileTest, public ::testing::WithParamInterface<const char*> {
 protected:
  std::string lib() const { return GetParam(); }
  std::string file_ = std::string("CUST") + ExtensionOf(GetParam());
};

// Keys for records the data file never counted (a load killed before its
// count was written) do not show: the index is rebuilt, with a message.
TEST_P(DataFileStamp, KeysOfUncountedRecordsAreFoundAndDropped) {
  Make(lib(), file_, {Field("NAME", TQ_FT_CHAR, 10, 0, true)}, {{"Cid"}, {"Ann"}, {"Bob"}});
  std::string index_name;
  {
    DataFile df(lib(), file_, true);
    ASSERT_EQ(df.Indexes().size(), 1u);
    index_name = df.Indexes()[0].file_name;
  }
  {
    // What a killed load leaves: keys of records 4 and 5, the count at 3.
    DataFile df(lib(), file_, false);
    IndexHandle ix(df.Driver());
    ASSERT_TRUE(ix.Create(index_name, 10, TQ_KEY_STRING, false));
    ix.SetKeyDupes(true);
    ix.DeclareRecords(5);
    ASSERT_EQ(ix.AddKey("Aaron", 4), 0);
    ASSERT_EQ(ix.AddKey("Zed", 5), 0);
  }
  ui_.messages.clear();
  std::vector<std::string> names;
  for (const auto& r : Records(lib(), file_, "NAME")) names.push_back(r[0]);
  EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Bob", "Cid"}));
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_NE(ui_.messages[0].message.text.find(index_name), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Drivers, DataFileStamp, ::testing::Values("QXB.DLL", "TQC3.DLL"),
                         [](const auto& param) {
                           std::string n = param.param;
                           return n.substr(0, n.find('.'));
                         });

}  // namespace
}  // namespace tq::datatest
