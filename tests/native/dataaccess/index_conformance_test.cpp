// The index entry points of every driver, through IndexHandle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "dataaccess/index_handle.h"
#include "native/dataaccess/driver_test_util.h"
#include "platform/fs.h"

namespace tq::drivertest {
namespace {

using Entry = std::pair<std::string, std::int32_t>;   // key as stored, record

class IndexConformance : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    TQ_SKIP_WITHOUT_SERVER(GetParam());
    session_ = std::make_unique<DriverSession>(GetParam());
    ASSERT_EQ(session_->load_result(), 0);
  }
  std::unique_ptr<IndexHandle> Make(const std::string& name, int length, int kind, bool create) {
    auto index = std::make_unique<IndexHandle>(session_->driver());
    EXPECT_TRUE(index->Create(name, length, kind, create));
    return index;
  }
  static std::vector<Entry> Forward(IndexHandle& index) {
    std::vector<Entry> out;
    char key[TQ_MAX_KEY_LENGTH + 1];
    std::int32_t record = 0;
    for (bool more = index.FirstKey(key, record); more; more = index.NextKey(key, record)) {
      out.emplace_back(key, record);
    }
    return out;
  }
  static std::vector<Entry> Backward(IndexHandle& index) {
    std::vector<Entry> out;
    char key[TQ_MAX_KEY_LENGTH + 1];
    std::int32_t record = 0;
    for (bool more = index.LastKey(key, record); more; more = index.PreviousKey(key, record)) {
      out.emplace_back(key, record);
    }
    return out;
  }
  static std::string Padded(const std::string& key, std::size_t length) {
    std::string k = key.substr(0, length);
    k.resize(length, ' ');
    return k;
  }

  std::unique_ptr<DriverSession> session_;
};

// Random keys over a small alphabet, so that many keys repeat.
std::vector<std::string> RandomKeys(std::size_t n, std::size_t max_length, unsigned seed) {
  // The same seed gives the same keys, so a test can ask for a known list again and failures
  // repeat.
  std::mt19937 random(seed);
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < n; ++i) {
    std::string k;
    std::size_t length = 1 + random() % max_length;
    for (std::size_t c = 0; c < length; ++c) k += static_cast<char>('A' + random() % 6);
    keys.push_back(k);
  }
  return keys;
}

// Checks the order with 6000 entries, walked from both ends and once more after reopening the
// file.
TEST_P(IndexConformance, KeepsEntriesInKeyThenRecordOrderAcrossManyPages) {
  auto index = Make("NAMES.IDX", 12, TQ_KEY_STRING, true);
  index->SetKeyDupes(true);
  std::vector<std::string> keys = RandomKeys(6000, 12, 1);
  std::vector<Entry> expected;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // Records run from 6000 down to 1, so among equal keys the later ones have lower numbers. The
    // order by record must therefore come from the index, not from the order of adding.
    auto record = static_cast<std::int32_t>(keys.size() - i);   // records out of order too
    ASSERT_EQ(index->AddKey(keys[i].c_str(), record), 0);
    expected.emplace_back(Padded(keys[i], 12), record);
  }
  // Pairs compare by key first and then by record, which is the very order the index has to keep.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Forward(*index), expected);
  std::vector<Entry> reversed(expected.rbegin(), expected.rend());
  EXPECT_EQ(Backward(*index), reversed);
  EXPECT_EQ(index->GetKeyError(), 0);

  // The file holds it all: reopened, the same order.
  index->Delete();
  // Opening without create works here only because Delete ends the use of the handle and leaves
  // the file on disk.
  index = Make("NAMES.IDX", 12, TQ_KEY_STRING, false);
  EXPECT_EQ(index->GetKeyError(), 0);
  EXPECT_EQ(Forward(*index), expected);
}

TEST_P(IndexConformance, RemovingKeysKeepsTheRestInOrder) {
  auto index = Make("NAMES.IDX", 8, TQ_KEY_STRING, true);
  index->SetKeyDupes(true);
  std::vector<std::string> keys = RandomKeys(4000, 8, 2);
  // A map keyed by entry serves as a sorted set. Equal keys stay apart because each has its own
  // record number.
  std::map<Entry, bool> live;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    ASSERT_EQ(index->AddKey(keys[i].c_str(), static_cast<std::int32_t>(i + 1)), 0);
    live[{Padded(keys[i], 8), static_cast<std::int32_t>(i + 1)}] = true;
  }
  std::mt19937 random(3);
  // Take out every key below "D" and most others, so that whole pages empty
  // and the tree shrinks.
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // Keeps about one in ten of the keys from "D" on. For lower keys the test stops at the first
    // condition, so they are all removed.
    if (keys[i][0] >= 'D' && random() % 10 == 0) continue;
    ASSERT_EQ(index->RemoveKey(keys[i].c_str(), static_cast<std::int32_t>(i + 1)), 0);
    live.erase({Padded(keys[i], 8), static_cast<std::int32_t>(i + 1)});
  }
  std::vector<Entry> expected;
  // The map is already in entry order, so the list needs no sort.
  for (const auto& [entry, unused] : live) expected.push_back(entry);
  EXPECT_EQ(Forward(*index), expected);
  // An entry is removed by key and record together; no entry has this record number, so there is
  // nothing to remove.
  EXPECT_EQ(index->RemoveKey(keys[0].c_str(), 999999), TQ_NO_RECORD);

  // The keys below "D" again: they fill the pages given back, and the file
  // does not grow for them.
  const auto size = platform::FileSize("NAMES.IDX");
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i][0] >= 'D') continue;
    // Numbers from 100000 up cannot meet those of the entries that were kept, which end at 4000.
    auto record = static_cast<std::int32_t>(100000 + i);
    ASSERT_EQ(index->AddKey(keys[i].c_str(), record), 0);
    expected.emplace_back(Padded(keys[i], 8), record);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Forward(*index), expected);
  // Equal sizes show that the pages freed by the removals were used again rather than new ones
  // added at the end.
  EXPECT_EQ(platform::FileSize("NAMES.IDX"), size);

  // Empty, and usable again.
  for (const Entry& e : expected) ASSERT_EQ(index->RemoveKey(e.first.c_str(), e.second), 0);
  char key[TQ_MAX_KEY_LENGTH + 1];
  std::int32_t record = 0;
  // With every entry removed there is no first key, and the handle must take new keys without
  // being created again.
  EXPECT_FALSE(index->FirstKey(key, record));
  EXPECT_EQ(index->AddKey("AGAIN", 7), 0);
  EXPECT_EQ(Forward(*index), (std::vector<Entry>{{"AGAIN   ", 7}}));
}

TEST_P(IndexConformance, NumericKeysOrderByValue) {
  auto index = Make("QTY.IDX", 10, TQ_KEY_NUMERIC, true);
  index->SetKeyDupes(true);
  // The differing blanks, signs and decimals make the byte order differ from the order by value,
  // so a plain string comparison would fail here.
  const char* keys[] = {"    100", "  12.50", "     -3", "    0.5", "  -12.5", "      0",
                        "  -0.25", "      9", "       ", " 1e5"};
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(std::size(keys)); ++i) {
    ASSERT_EQ(index->AddKey(keys[i], i + 1), 0);
  }
  // Records stand for keys here: 9 is the blank key and 10 is " 1e5", which does not count as a
  // number. Then come -12.5, -3, -0.25, 0, 0.5, 9, 12.50 and 100, as records 5, 3, 7, 6, 4, 8, 2
  // and 1.
  std::vector<std::int32_t> order;
  for (const Entry& e : Forward(*index)) order.push_back(e.second);
  // Keys that spell no number first (in byte order), then by value.
  EXPECT_EQ(order, (std::vector<std::int32_t>{9, 10, 5, 3, 7, 6, 4, 8, 2, 1}));

  // 12.5 and 12.50 are one value: without duplicates the second is refused.
  auto unique = Make("VALUE.IDX", 8, TQ_KEY_NUMERIC, true);
  ASSERT_EQ(unique->AddKey("12.5", 1), 0);
  EXPECT_EQ(unique->AddKey("  12.50", 2), TQ_ERR_UNIQUE);
  std::int32_t record = 0;
  // A third spelling of the same value finds the entry, so searching compares by value just as
  // adding does.
  EXPECT_TRUE(unique->SearchKey("12.500", record));
  EXPECT_EQ(record, 1);
  // Dates and times are numbers too.
  auto dates = Make("DATES.IDX", 8, TQ_KEY_NUMERIC, true);
  ASSERT_EQ(dates->AddKey("20260101", 1), 0);
  ASSERT_EQ(dates->AddKey("19991231", 2), 0);
  EXPECT_EQ(Forward(*dates).front().second, 2);
}

// Numbers over many pages of a walk, both ways: each page starts after the
// last entry of the one before, in the order of values, not of bytes.
TEST_P(IndexConformance, NumericKeysKeepTheirOrderAcrossManyPages) {
  auto index = Make("AMOUNT.IDX", 10, TQ_KEY_NUMERIC, true);
  index->SetKeyDupes(true);
  std::mt19937 random(5);
  std::vector<std::pair<long, std::int32_t>> expected;   // cents, record
  std::map<std::int32_t, std::string> key_of;
  for (std::int32_t r = 1; r <= 3000; ++r) {
    const long cents = static_cast<long>(random() % 2000001) - 1000000;
    char key[16];
    std::snprintf(key, sizeof key, "%10.2f", static_cast<double>(cents) / 100);
    ASSERT_EQ(index->AddKey(key, r), 0);
    expected.emplace_back(cents, r);
    key_of[r] = key;
  }
  std::sort(expected.begin(), expected.end());
  std::vector<Entry> forward;
  for (const auto& [cents, r] : expected) forward.emplace_back(key_of[r], r);
  EXPECT_EQ(Forward(*index), forward);
  EXPECT_EQ(Backward(*index), std::vector<Entry>(forward.rbegin(), forward.rend()));
}

// A change of this program's during a walk shows in the rest of it, however
// far the walk has read ahead; so does a turn of the walk's direction.
TEST_P(IndexConformance, ChangesAndTurnsDuringAWalkShowInIt) {
  auto index = Make("NAMES.IDX", 8, TQ_KEY_STRING, true);
  index->SetKeyDupes(true);
  for (std::int32_t r = 1; r <= 2500; ++r) {
    char key[16];
    std::snprintf(key, sizeof key, "K%05d", r * 10);
    ASSERT_EQ(index->AddKey(key, r), 0);
  }
  char key[TQ_MAX_KEY_LENGTH + 1];
  std::int32_t record = 0;
  ASSERT_TRUE(index->FirstKey(key, record));
  for (int i = 1; i < 1500; ++i) ASSERT_TRUE(index->NextKey(key, record));
  ASSERT_EQ(record, 1500);   // K15000, well into the walk
  ASSERT_EQ(index->AddKey("K15005", 9001), 0);     // just ahead
  ASSERT_EQ(index->RemoveKey("K15010", 1501), 0);  // the next one
  ASSERT_TRUE(index->NextKey(key, record));
  EXPECT_EQ(record, 9001);
  ASSERT_TRUE(index->NextKey(key, record));
  EXPECT_EQ(record, 1502);
  // Back the way it came, then on again.
  ASSERT_TRUE(index->PreviousKey(key, record));
  EXPECT_EQ(record, 9001);
  ASSERT_TRUE(index->PreviousKey(key, record));
  EXPECT_EQ(record, 1500);
  ASSERT_TRUE(index->NextKey(key, record));
  EXPECT_EQ(record, 9001);
  int rest = 0;
  while (index->NextKey(key, record)) ++rest;
  EXPECT_EQ(rest, 2500 - 1501);
}

// No call to SetKeyDupes comes before the first adds, so this also shows that a new index starts
// out refusing duplicates.
TEST_P(IndexConformance, DuplicatesOnlyWhenAsked) {
  auto index = Make("CODE.IDX", 6, TQ_KEY_STRING, true);
  ASSERT_EQ(index->AddKey("AB", 1), 0);
  EXPECT_EQ(index->AddKey("AB", 2), TQ_ERR_UNIQUE);
  EXPECT_EQ(index->AddKey("AB    ", 3), TQ_ERR_UNIQUE);   // trailing blanks are padding
  EXPECT_EQ(index->AddKey("AB", 1), 0);                   // the same entry again changes nothing
  // The two refused adds were answered by AddKey itself and leave no error behind in the handle.
  EXPECT_EQ(index->GetKeyError(), 0);
  index->SetKeyDupes(true);
  ASSERT_EQ(index->AddKey("AB", 2), 0);
  EXPECT_EQ(Forward(*index), (std::vector<Entry>{{"AB    ", 1}, {"AB    ", 2}}));
  // A key longer than the key length is cut to it.
  ASSERT_EQ(index->AddKey("ABCDEFGHIJ", 4), 0);
  EXPECT_TRUE(index->SearchExactKey("ABCDEF", 4));
  // Reopened, duplicates are off again.
  index->Delete();
  index = Make("CODE.IDX", 6, TQ_KEY_STRING, false);
  EXPECT_EQ(index->AddKey("AB", 9), TQ_ERR_UNIQUE);
}

// Stored order is ANN 1, ANN 5, ANNA 2, BOB 3, and each search below sets the place from which
// NextKey and PreviousKey go on.
TEST_P(IndexConformance, SearchFindsPrefixesAndPositionsForTheWalk) {
  auto index = Make("NAMES.IDX", 10, TQ_KEY_STRING, true);
  index->SetKeyDupes(true);
  ASSERT_EQ(index->AddKey("BOB", 3), 0);
  ASSERT_EQ(index->AddKey("ANNA", 2), 0);
  ASSERT_EQ(index->AddKey("ANN", 1), 0);
  ASSERT_EQ(index->AddKey("ANN", 5), 0);
  char key[TQ_MAX_KEY_LENGTH + 1];
  std::int32_t record = 0;

  // "AN" is only the beginning of some keys, yet the search succeeds and stops at the first of
  // them, ANN with record 1.
  EXPECT_TRUE(index->SearchKey("AN", record));
  EXPECT_EQ(record, 1);
  ASSERT_TRUE(index->NextKey(key, record));
  EXPECT_EQ(record, 5);
  ASSERT_TRUE(index->NextKey(key, record));
  EXPECT_STREQ(key, "ANNA      ");

  // Not there: the next greater entry is current.
  EXPECT_FALSE(index->SearchKey("ANZ", record));
  // "ANZ" falls between ANNA and BOB, so the record given is that of BOB although the search
  // answered false.
  EXPECT_EQ(record, 3);
  ASSERT_TRUE(index->PreviousKey(key, record));
  EXPECT_EQ(record, 2);
  EXPECT_FALSE(index->SearchKey("ZED", record));
  // Nothing is greater than "ZED", so there is no record to give and the position is past the end.
  EXPECT_EQ(record, 0);
  EXPECT_FALSE(index->NextKey(key, record));
  ASSERT_TRUE(index->PreviousKey(key, record));   // from past the end: the last entry
  EXPECT_EQ(record, 3);

  // An exact search sets the position too: the entry after ANN 5 is ANNA with record 2.
  EXPECT_TRUE(index->SearchExactKey("ANN", 5));
  ASSERT_TRUE(index->NextKey(key, record));
  EXPECT_EQ(record, 2);
  // An exact search needs the whole key and the record to match. ANN has no record 4, and "AN" is
  // only a prefix.
  EXPECT_FALSE(index->SearchExactKey("ANN", 4));
  EXPECT_FALSE(index->SearchExactKey("AN", 1));

  // The walk stops at both ends.
  ASSERT_TRUE(index->FirstKey(key, record));
  EXPECT_FALSE(index->PreviousKey(key, record));
  ASSERT_TRUE(index->LastKey(key, record));
  EXPECT_FALSE(index->NextKey(key, record));
}

TEST_P(IndexConformance, ReindexAfterClearBuildsTheSameIndex) {
  // Enough keys for several sorted runs of the collection.
  std::vector<std::string> keys = RandomKeys(200000, 40, 4);
  auto bulk = Make("BULK.IDX", 40, TQ_KEY_STRING, true);
  bulk->SetKeyDupes(true);
  ASSERT_EQ(bulk->AddKey("OLD", 1), 0);
  ASSERT_EQ(bulk->ClearKeyFile(), 0);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    ASSERT_EQ(bulk->AddKey(keys[i].c_str(), static_cast<std::int32_t>(i + 1)), 0);
  }
  EXPECT_EQ(bulk->GetKeyError(), 0);
  std::vector<Entry> expected;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    expected.emplace_back(Padded(keys[i], 40), static_cast<std::int32_t>(i + 1));
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Forward(*bulk), expected);
  // Walks over more leaves than a walk keeps: back again, and forward once more.
  EXPECT_EQ(Backward(*bulk), std::vector<Entry>(expected.rbegin(), expected.rend()));
  EXPECT_EQ(Forward(*bulk), expected);
  // No temporary file is left behind.
  EXPECT_FALSE(platform::FileExists("BULK.IDX.$tq"));
  // A built index takes single changes like any other.
  ASSERT_EQ(bulk->RemoveKey(expected[100].first.c_str(), expected[100].second), 0);
  ASSERT_EQ(bulk->AddKey("A", 0), 0);
  std::int32_t record = -1;
  char key[TQ_MAX_KEY_LENGTH + 1];
  ASSERT_TRUE(bulk->FirstKey(key, record));
  EXPECT_EQ(record, 0);
}

// After ClearKeyFile a repeated key is not refused by AddKey, which answers 0 for all five. The
// repeat is reported by GetKeyError instead.
TEST_P(IndexConformance, ReindexWithoutDuplicatesKeepsTheFirstAndReportsIt) {
  auto index = Make("CODE.IDX", 4, TQ_KEY_STRING, true);
  ASSERT_EQ(index->ClearKeyFile(), 0);
  const char* keys[] = {"B", "A", "B", "C", "A"};
  for (std::int32_t i = 0; i < 5; ++i) ASSERT_EQ(index->AddKey(keys[i], i + 1), 0);
  EXPECT_EQ(index->GetKeyError(), TQ_ERR_UNIQUE);
  // Clears the reported error, so that the check at the end shows the walk raised no new one.
  index->SetKeyError(0);
  // Records 3 and 5 repeat "B" and "A" and are dropped; the first record of each key stays, giving
  // A 2, B 1 and C 4.
  EXPECT_EQ(Forward(*index), (std::vector<Entry>{{"A   ", 2}, {"B   ", 1}, {"C   ", 4}}));
  EXPECT_EQ(index->GetKeyError(), 0);
}

TEST_P(IndexConformance, FilesThatAreNotThisIndexAreRefused) {
  auto good = Make("GOOD.IDX", 10, TQ_KEY_STRING, true);
  ASSERT_EQ(good->AddKey("X", 1), 0);
  good->Delete();
  const std::string bytes = ReadAll("GOOD.IDX");
  std::string old = bytes;
  old[8] = 0;   // an earlier format version
  WriteAll("OLD.IDX", old);
  WriteAll("TEXT.IDX", std::string(9000, 'x'));
  WriteAll("EMPTY.IDX", "");
  WriteAll("SHORT.IDX", bytes.substr(0, bytes.size() * 3 / 4));
  struct Case {
    const char* file;
    int length, kind;
    std::int32_t error;
  } cases[] = {
      {"GOOD.IDX", 10, TQ_KEY_STRING, 0},
      {"GOOD.IDX", 12, TQ_KEY_STRING, TQ_ERR_INDEX_VERSION},
      {"GOOD.IDX", 10, TQ_KEY_NUMERIC, TQ_ERR_INDEX_VERSION},
      {"OLD.IDX", 10, TQ_KEY_STRING, TQ_ERR_INDEX_VERSION},
      {"TEXT.IDX", 10, TQ_KEY_STRING, TQ_ERR_INDEX_VERSION},
      {"EMPTY.IDX", 10, TQ_KEY_STRING, TQ_ERR_INDEX_VERSION},
      {"SHORT.IDX", 10, TQ_KEY_STRING, TQ_ERR_INDEX_VERSION},
      {"MISSING.IDX", 10, TQ_KEY_STRING, TQ_ERR_INDEX_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string before = ReadAll(c.file);
    auto index = Make(c.file, c.length, c.kind, false);
    EXPECT_EQ(index->GetKeyError(), c.error);
    if (c.error == 0) continue;
    // Nothing works on it, nothing is written to it.
    EXPECT_NE(index->AddKey("Y", 2), 0);
    EXPECT_NE(index->ClearKeyFile(), 0);
    char key[TQ_MAX_KEY_LENGTH + 1];
    std::int32_t record = 0;
    EXPECT_FALSE(index->FirstKey(key, record));
    index->Delete();
    EXPECT_EQ(ReadAll(c.file), before);
  }
  // Created anew over a foreign file, it is an index again.
  auto fresh = Make("TEXT.IDX", 10, TQ_KEY_STRING, true);
  EXPECT_EQ(fresh->GetKeyError(), 0);
  EXPECT_EQ(fresh->AddKey("Y", 2), 0);
}

TEST_P(IndexConformance, DamagedPagesAreReportedNotFollowed) {
  if (ServerDriver(GetParam())) GTEST_SKIP() << "the server keeps the index: no pages on disk";
  auto index = Make("DAMAGE.IDX", 10, TQ_KEY_STRING, true);
  index->SetKeyDupes(true);
  for (const std::string& k : RandomKeys(3000, 10, 5)) ASSERT_EQ(index->AddKey(k.c_str(), 1), 0);
  index->Delete();
  const std::string whole = ReadAll("DAMAGE.IDX");
  // One damaged byte in each page in turn (page 0 is the header).
  for (std::size_t page = 1; page * 4096 < whole.size(); page += 3) {
    SCOPED_TRACE(page);
    std::string bytes = whole;
    bytes[page * 4096 + 100] = static_cast<char>(bytes[page * 4096 + 100] ^ 0x5A);
    WriteAll("DAMAGE.IDX", bytes);
    auto damaged = Make("DAMAGE.IDX", 10, TQ_KEY_STRING, false);
    ASSERT_EQ(damaged->GetKeyError(), 0);
    damaged->SetKeyDupes(true);
    std::size_t walked = Forward(*damaged).size();
    for (const std::string& k : RandomKeys(50, 10, 6)) damaged->AddKey(k.c_str(), 2);
    EXPECT_LT(walked, 3000u);
    EXPECT_EQ(damaged->GetKeyError(), TQ_ERR_INDEX_READ);
    damaged->Delete();
  }
}

// Handle b is opened before any key is added, so it must notice what a writes later, and a must
// notice the removal made by b.
TEST_P(IndexConformance, TwoHandlesOnOneFileSeeEachOthersChanges) {
  auto a = Make("SHARED.IDX", 6, TQ_KEY_STRING, true);
  auto b = Make("SHARED.IDX", 6, TQ_KEY_STRING, false);
  a->SetKeyDupes(true);
  for (int i = 0; i < 500; ++i) {
    std::string key = "K";  // built in two steps: GCC 12 warns falsely on "K" + string
    key += std::to_string(i);
    ASSERT_EQ(a->AddKey(key.c_str(), i), 0);
  }
  EXPECT_EQ(Forward(*b).size(), 500u);
  ASSERT_EQ(b->RemoveKey("K1", 1), 0);
  std::int32_t record = 0;
  EXPECT_FALSE(a->SearchExactKey("K1", 1));
  // The search takes prefixes, and "K100" begins with "K10" too. The blank that fills "K10" sorts
  // before a digit, so record 10 comes first.
  EXPECT_TRUE(a->SearchKey("K10", record));
  EXPECT_EQ(record, 10);
}

// Keys added in a batch: the file stays as it was until the commit, a read
// on the same handle sees them, another handle sees them once committed, and
// the tree holds what adding them one at a time gives. Batches small against
// the tree go in key by key, large ones by a new bulk-built tree.
TEST_P(IndexConformance, BatchedKeysGoInAtTheCommit) {
  const std::vector<std::string> keys = RandomKeys(4000, 8, 11);
  struct Case {
    const char* what;
    std::size_t before, batch;   // keys added one by one, then in the batch
    bool read_in_between;
  } cases[] = {
      {"into an empty index", 0, 500, false},
      {"large against the tree", 1000, 1500, false},
      {"small against the tree", 3500, 120, false},
      {"read before the commit", 3500, 120, true},
  };
  {
    auto probe = Make("PROBE.IDX", 8, TQ_KEY_STRING, true);
    if (!probe->CanBatch()) GTEST_SKIP() << "the driver puts keys in one at a time";
    probe->Delete();
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto one = Make("ONE.IDX", 8, TQ_KEY_STRING, true);
    auto batched = Make("BATCH.IDX", 8, TQ_KEY_STRING, true);
    one->SetKeyDupes(true);
    batched->SetKeyDupes(true);
    for (std::size_t i = 0; i < c.before + c.batch; ++i)
      ASSERT_EQ(one->AddKey(keys[i].c_str(), static_cast<std::int32_t>(i + 1)), 0);
    for (std::size_t i = 0; i < c.before; ++i)
      ASSERT_EQ(batched->AddKey(keys[i].c_str(), static_cast<std::int32_t>(i + 1)), 0);
    const std::string file_before = ReadAll("BATCH.IDX");
    ASSERT_EQ(batched->Batch(true), 0);
    for (std::size_t i = c.before; i < c.before + c.batch; ++i)
      ASSERT_EQ(batched->AddKey(keys[i].c_str(), static_cast<std::int32_t>(i + 1)), 0);
    // The last key a second time: an entry is there once.
    ASSERT_EQ(batched->AddKey(keys[c.before + c.batch - 1].c_str(),
                              static_cast<std::int32_t>(c.before + c.batch)), 0);
    EXPECT_EQ(ReadAll("BATCH.IDX"), file_before) << "nothing written before the commit";
    {
      auto other = Make("BATCH.IDX", 8, TQ_KEY_STRING, false);
      EXPECT_EQ(Forward(*other).size(), c.before);
    }
    if (c.read_in_between) {
      EXPECT_EQ(Forward(*batched).size(), c.before + c.batch);
      ASSERT_EQ(batched->AddKey("ZZZZZZZZ", 99999), 0);   // still in the batch
      ASSERT_EQ(one->AddKey("ZZZZZZZZ", 99999), 0);
    }
    ASSERT_EQ(batched->Batch(false), 0);
    EXPECT_EQ(batched->GetKeyError(), 0);
    auto other = Make("BATCH.IDX", 8, TQ_KEY_STRING, false);
    EXPECT_EQ(Forward(*other), Forward(*one));
    EXPECT_EQ(Backward(*other), Backward(*one));
    std::int32_t record = 0;
    EXPECT_TRUE(other->SearchKey(keys[c.before].c_str(), record));
    EXPECT_EQ(keys[static_cast<std::size_t>(record) - 1].substr(0, keys[c.before].size()),
              keys[c.before]);
    batched->Delete();
    one->Delete();
    other->Delete();
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, IndexConformance, TQ_CONFORMANCE_DRIVERS,
                         DriverTestName);

}  // namespace
}  // namespace tq::drivertest
