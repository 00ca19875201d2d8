// The driver's record locks that the lock service takes with its own (a
// database server's, which programs on other machines respect).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kit/lib/locks.h"
#include "support/test_support.h"

namespace tqkit {
namespace {

using Call = std::pair<std::int32_t, bool>;   // record, lock

TEST(KitLocks, RecordLocksTakeTheDriversLockOnceAndGiveItBack) {
  tq::test::TempDir dir;
  tq::test::WriteAll(LockService::kLockFile, std::string(4, '\0'));
  LockService locks;
  ASSERT_EQ(locks.Begin(true, 1), LockService::Start::Shared);
  std::vector<Call> calls;
  bool refuse = true;
  locks.SetRecordGuard(0, [&](std::int32_t record, bool lock) {
    calls.emplace_back(record, lock);
    return !(lock && refuse);
  });
  const int window = 0, other_window = 0;

  // Refused by the driver: refused, and not held.
  EXPECT_EQ(locks.LockRecord(0, 5, &window), LockService::Grant::Refused);
  EXPECT_EQ(locks.Holder(0, 5), nullptr);
  refuse = false;
  EXPECT_EQ(locks.LockRecord(0, 5, &window), LockService::Grant::Granted);
  // The same window again, or another one of this copy: no second call.
  EXPECT_EQ(locks.LockRecord(0, 5, &window), LockService::Grant::Granted);
  EXPECT_EQ(locks.LockRecord(0, 5, &other_window), LockService::Grant::Refused);
  locks.UnlockRecord(0, 5, &window);
  EXPECT_EQ(calls, (std::vector<Call>{{5, true}, {5, true}, {5, false}}));

  // A write to a record (nested touches) takes it once; closing a window
  // gives back what it held.
  calls.clear();
  ASSERT_TRUE(locks.TouchRecord(0, 7));
  ASSERT_TRUE(locks.TouchRecord(0, 7));
  locks.UntouchRecord(0, 7);
  locks.UntouchRecord(0, 7);
  ASSERT_EQ(locks.LockRecord(0, 8, &window), LockService::Grant::Granted);
  locks.UnlockAll(&window);
  EXPECT_EQ(calls, (std::vector<Call>{{7, true}, {7, false}, {8, true}, {8, false}}));

  // A touch the driver refuses fails; another file has no guard.
  calls.clear();
  refuse = true;
  EXPECT_FALSE(locks.TouchRecord(0, 9));
  locks.SetRecordGuard(0, nullptr);
  EXPECT_TRUE(locks.TouchRecord(0, 9));
  locks.UntouchRecord(0, 9);
  EXPECT_EQ(calls, (std::vector<Call>{{9, true}}));
  locks.Stop();
}

}  // namespace
}  // namespace tqkit
