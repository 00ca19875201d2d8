// Programs sharing a data file take the same locks: a reader waits for a
// change under way, a writer that cannot get its lock says so and fails,
// and a restructure that is alive keeps its journal to itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataaccess/data_file.h"
#include "dataaccess/file_locks.h"
#include "dataaccess/restructure_journal.h"
#include "native/dataaccess/data_file_fixture.h"
#include "platform/process.h"

namespace tq::datatest {
namespace {

class FileSharing : public DataFileTest {
 protected:
  FileSharing() { DataFile::SetLockWait(50); }
  ~FileSharing() override { DataFile::SetLockWait(10000); }
  void MakeCustomers() {
    Make("QXB.DLL", "CUST.DBF", {Field("NAME", TQ_FT_CHAR, 10, 0, true)}, {{"Cid"}, {"Ann"}});
    ui_.messages.clear();
  }
  bool LockedMessageShown() const {
    for (const auto& m : ui_.messages)
      if (m.message.text.find("File is Locked by Another User") != std::string::npos) return true;
    return false;
  }
};

TEST_F(FileSharing, AnotherProgramsLockStopsWhatWouldConflict) {
  MakeCustomers();
  struct Case {
    const char* what;
    bool held_exclusive;   // what the other program holds
    bool read_works;
    bool append_works;
  };
  const Case cases[] = {
      {"another program reads", false, true, false},
      {"another program writes", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::RangeLock other;
    ASSERT_TRUE(other.Lock("CUST.DBF", kDataAccessLockByte, c.held_exclusive, 0));
    ui_.messages.clear();
    DataFile df("QXB.DLL", "CUST.DBF", false);
    ASSERT_TRUE(df.Usable());
    EXPECT_EQ(df.First(), c.read_works);
    df.BlankRecord();
    ASSERT_TRUE(df.SetValue(0, "Bob"));
    EXPECT_EQ(df.Append(), c.append_works);
    EXPECT_EQ(df.LastError(), TQ_ERR_LOCKED);
    EXPECT_TRUE(LockedMessageShown());
    // Indexes that tell the truth open beside a reader, not beside a writer.
    ui_.messages.clear();
    {
      DataFile indexed("QXB.DLL", "CUST.DBF", true);
      EXPECT_EQ(indexed.LastError(), c.read_works ? 0 : TQ_ERR_LOCKED);
      EXPECT_EQ(LockedMessageShown(), !c.read_works);
    }
    // One that must be rebuilt needs the file alone.
    const std::string index = "CUST_NAME.QXI";
    const std::string kept = test::ReadAll(index);
    ASSERT_FALSE(kept.empty());
    ASSERT_TRUE(platform::RemoveFile(index));
    ui_.messages.clear();
    DataFile rebuilt("QXB.DLL", "CUST.DBF", true);
    EXPECT_EQ(rebuilt.LastError(), TQ_ERR_LOCKED);
    EXPECT_TRUE(LockedMessageShown());
    test::WriteAll(index, kept);
  }
  ui_.messages.clear();
  DataFile df("QXB.DLL", "CUST.DBF", true);
  EXPECT_EQ(df.RecordCount(), 2) << "nothing was appended while the file was taken";
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(FileSharing, AJournalWhoseRestructureIsAliveIsLeftAlone) {
  MakeCustomers();
  const std::string before = test::ReadAll("CUST.DBF");
  ASSERT_TRUE(platform::CopyFileBytes("CUST.DBF", "COPYCUST.DBF"));
  RestructureJournal j;
  j.copies = {{"CUST.DBF", "COPYCUST.DBF"}};
  ASSERT_TRUE(WriteJournal("CUST.DBF", j));
  test::WriteAll("CUST.DBF", "");
  {
    platform::RangeLock alive;
    ASSERT_TRUE(alive.Lock(JournalName("CUST.DBF"), kJournalLockByte, true, 0));
    EXPECT_EQ(RecoverRestructure("CUST.DBF"), Recovery::Busy);
    DataFile df("QXB.DLL", "CUST.DBF", false);
    EXPECT_EQ(df.LastError(), TQ_ERR_LOCKED);
    EXPECT_EQ(test::ReadAll("CUST.DBF"), "");
  }
  EXPECT_EQ(RecoverRestructure("CUST.DBF"), Recovery::Restored);
  EXPECT_EQ(test::ReadAll("CUST.DBF"), before);
}

// A dump in index order while a re-index of the same file runs in another
// program gives every record, never an empty or partial export.
TEST_F(FileSharing, ADumpBesideAReindexGivesEveryRecord) {
  DataFile::SetLockWait(10000);
  std::vector<std::vector<std::string>> rows;
  for (int i = 0; i < 3000; ++i) rows.push_back({"N" + std::to_string((i * 7919) % 10007)});
  Make("QXB.DLL", "CUST.DBF", {Field("NAME", TQ_FT_CHAR, 10, 0, true)}, rows);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const platform::StartedProgram reindex = platform::StartProgram("tqdata reindex CUST.DBF", 1);
    ASSERT_GE(reindex.result, 32u);
    EXPECT_EQ(Run("tqdata dump CUST.DBF --order NAME --out OUT.CSV"), 0);
    int code = -1;
    platform::ProgramEnded(reindex, true, code);
    EXPECT_EQ(code, 0);
    const std::string out = test::ReadAll("OUT.CSV");
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 3001);
  }
}

}  // namespace
}  // namespace tq::datatest
