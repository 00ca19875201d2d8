// tqdata and the designer's maintenance beside a multi-user application:
// they take the application's lock files as its running copies do, so that a
// copy that reads or writes a file holds them off (they say so and fail,
// never report an empty result as done), a change of theirs is seen by the
// copies, and a rewrite of the file waits until no copy works.
#include <gtest/gtest.h>

#include <string>

#include "dataaccess/app_lock_files.h"
#include "dataaccess/data_file.h"
#include "dataaccess/maintenance.h"
#include "kit/lib/locks.h"
#include "native/dataaccess/data_file_fixture.h"
#include "platform/shared_file.h"

namespace tq::datatest {
namespace {

class ApplicationLockFiles : public DataFileTest {
 protected:
  ApplicationLockFiles() {
    DataFile::SetLockWait(50);
    DataFile::RespectApplicationLocks(true);
  }
  ~ApplicationLockFiles() override {
    DataFile::RespectApplicationLocks(false);
    DataFile::SetLockWait(10000);
  }
  void SetUp() override {
    Make("QXB.DLL", "CUST.DBF", {Field("NAME", TQ_FT_CHAR, 10, 0, true)}, {{"Cid"}, {"Ann"}});
    // As the generator writes them for an application of two files and
    // three users.
    test::WriteAll(kLockFileName, std::string(8, '\0'));
    test::WriteAll(kUserFileName, std::string(2 + 3 * 4, '\0'));
    test::WriteAll("ONE.CSV", "NAME\r\nBob\r\n");
    ui_.messages.clear();
  }
  bool LockedMessageShown() const {
    for (const auto& m : ui_.messages)
      if (m.message.text.find("File is Locked by Another User") != std::string::npos) return true;
    return false;
  }
  static std::size_t Count() { return Records("QXB.DLL", "CUST.DBF").size(); }
  bool Restructure() {
    DataFile edited("QXB.DLL", "CUST.DBF", false);
    return edited.Usable() && edited.AppendField(Field("CITY", TQ_FT_CHAR, 8)) &&
           tq::Restructure(edited);
  }
};

TEST_F(ApplicationLockFiles, ARunningCopyThatReadsOrWritesHoldsTheToolsOff) {
  struct Case {
    const char* what;
    bool copy_writes;   // the copy holds its file's lock exclusive, else shared
    bool dump_works;
  };
  const Case cases[] = {
      {"a copy reads the file", false, true},
      {"a copy writes the file", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tqkit::LockService copy;
    copy.SetUsersAllowed(3);
    ASSERT_EQ(copy.Begin(true, 2), tqkit::LockService::Start::Shared);
    ASSERT_TRUE(copy.LockFile(0, c.copy_writes));
    EXPECT_NE(Run("tqdata --wait 0 load CUST.DBF ONE.CSV"), 0);
    EXPECT_NE(Run("tqdata --wait 0 reindex CUST.DBF"), 0);
    EXPECT_EQ(Run("tqdata --wait 0 dump CUST.DBF --order NAME --out OUT.CSV") == 0, c.dump_works);
    // In the designer's maintenance: the message, and nothing written.
    ui_.messages.clear();
    {
      DataFile df("QXB.DLL", "CUST.DBF", false);
      df.BlankRecord();
      ASSERT_TRUE(df.SetValue(0, "Bob"));
      EXPECT_FALSE(df.Append());
      EXPECT_EQ(df.LastError(), TQ_ERR_LOCKED);
    }
    EXPECT_TRUE(LockedMessageShown());
    copy.UnlockFile(0, c.copy_writes);
    copy.Stop();
    EXPECT_EQ(Count(), 2u);
  }
}

TEST_F(ApplicationLockFiles, ACopyAtWorkSeesAChangeAndKeepsARewriteOff) {
  tqkit::LockService copy;
  copy.SetUsersAllowed(3);
  ASSERT_EQ(copy.Begin(true, 2), tqkit::LockService::Start::Shared);
  const std::uint32_t seen = copy.Changes(0);
  // Appending and re-indexing go on beside a copy that works elsewhere...
  EXPECT_EQ(Run("tqdata --wait 0 load CUST.DBF ONE.CSV"), 0);
  EXPECT_EQ(Run("tqdata --wait 0 reindex CUST.DBF"), 0);
  EXPECT_EQ(Count(), 3u);
  // ...and the copy learns that its file changed.
  EXPECT_GT(copy.Changes(0), seen);
  // While a tool writes, a copy cannot read the file.
  {
    DataFile df("QXB.DLL", "CUST.DBF", true);
    ASSERT_TRUE(df.BeginBatch(true));
    platform::SharedFile words;
    ASSERT_TRUE(words.Open(kLockFileName, false));
    EXPECT_FALSE(words.Lock(LockWordOffset(0), 4, false, 0));
    EXPECT_TRUE(df.EndBatch());
    EXPECT_TRUE(words.Lock(LockWordOffset(0), 4, false, 0));
  }
  // A restructure would change the file under the copy: refused, and the
  // file as it was.
  const std::string before = test::ReadAll("CUST.DBF");
  ui_.messages.clear();
  EXPECT_FALSE(Restructure());
  EXPECT_TRUE(LockedMessageShown());
  EXPECT_EQ(test::ReadAll("CUST.DBF"), before);
  // Once no copy works it goes ahead; afterwards a copy starts again.
  copy.Stop();
  EXPECT_TRUE(Restructure());
  EXPECT_EQ(Count(), 3u);
  EXPECT_EQ(copy.Begin(true, 2), tqkit::LockService::Start::Shared);
}

TEST_F(ApplicationLockFiles, ARewriteHoldsEveryUserSlotWhileItLasts) {
  std::shared_ptr<ApplicationLocks::NoUsers> hold =
      ApplicationLocks::WithoutUsers("CUST.DBF", 0);
  ASSERT_NE(hold, nullptr);
  // Asked again in the same program: the same hold.
  EXPECT_EQ(ApplicationLocks::WithoutUsers("CUST.DBF", 0), hold);
  tqkit::LockService copy;
  copy.SetUsersAllowed(3);
  EXPECT_EQ(copy.Begin(true, 2), tqkit::LockService::Start::UserLimit);
  hold.reset();
  EXPECT_EQ(copy.Begin(true, 2), tqkit::LockService::Start::Shared);
  EXPECT_EQ(ApplicationLocks::WithoutUsers("CUST.DBF", 0), nullptr);
}

}  // namespace
}  // namespace tq::datatest
