// The journal of a restructure: whoever opens the data file after a kill
// puts the copies back, byte for byte, and says so once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataaccess/data_file.h"
#include "dataaccess/restructure_journal.h"
#include "native/dataaccess/data_file_fixture.h"

namespace tq::datatest {
namespace {

class JournalTest : public DataFileTest {
 protected:
  // The state a restructure killed after re-creating the file leaves: the
  // copies, the journal, a data file that is new and empty, a memo file it
  // added.
  void Interrupted() {
    Make("QXB.DLL", "CUST.DBF", CustomerFields(), {{"Ann", "1.00", "20200101", "a memo"},
                                                    {"Bob", "2.00", "", ""}});
    old_ = Folder();
    // Set aside as a restructure does it, each copy with its original's time.
    for (const auto& [name, bytes] : old_) ASSERT_TRUE(CopyWithItsTime(name, "COPY" + name));
    RestructureJournal j;
    j.copies = {{"CUST.DBT", "COPYCUST.DBT"}, {"CUST.DQX", "COPYCUST.DQX"},
                {"CUST.DBF", "COPYCUST.DBF"}};
    j.added = {"CUST.NEW"};
    ASSERT_TRUE(WriteJournal("CUST.DBF", j));
    test::WriteAll("CUST.DBF", "");
    test::WriteAll("CUST.NEW", "added by the new structure");
  }
  std::vector<std::pair<std::string, std::string>> old_;
};

TEST_F(JournalTest, TheNextOpenerPutsTheCopiesBackAndSaysSoOnce) {
  Interrupted();
  {
    DataFile df("QXB.DLL", "CUST.DBF", true);
    ASSERT_TRUE(df.Usable());
    EXPECT_EQ(df.RecordCount(), 2);
  }
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].message.text,
            "Restructure Of CUST.DBF Was Interrupted - Its Records Are Restored");
  for (const auto& [name, bytes] : old_)
    if (name != "CUST.DBF.TQJ" && name.find(".QXI") == std::string::npos) {
      EXPECT_EQ(test::ReadAll(name), bytes) << name;
    }
  EXPECT_FALSE(platform::FileExists("CUST.NEW"));
  EXPECT_FALSE(platform::FileExists(JournalName("CUST.DBF")));
  for (const char* copy : {"COPYCUST.DBF", "COPYCUST.DBT", "COPYCUST.DQX"})
    EXPECT_FALSE(platform::FileExists(copy)) << copy;
  ui_.messages.clear();
  std::vector<std::string> names;
  for (const auto& r : Records("QXB.DLL", "CUST.DBF", "NAME")) names.push_back(r[0]);
  EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Bob"}));
  EXPECT_TRUE(ui_.messages.empty());
}

// A restructure killed after it ended well but before it cleared away the
// old structure: the next opener keeps the new file as it stands, drops
// what only the copy names (through the driver's hook, the copy first) and
// removes the copies and the journal, saying nothing.
TEST_F(JournalTest, AFinishedRestructureIsKeptAndOnlyItsLeftoversGo) {
  Interrupted();
  RestructureJournal j;
  ASSERT_TRUE(ReadJournal("CUST.DBF", j));
  j.finished = true;
  ASSERT_TRUE(WriteJournal("CUST.DBF", j));
  RestructureJournal back;
  ASSERT_TRUE(ReadJournal("CUST.DBF", back));
  EXPECT_TRUE(back.finished);
  test::WriteAll("CUST.DBF", "the new structure");
  std::vector<std::pair<std::string, std::string>> dropped;
  const auto hook = [&](const std::string& made, const std::string& kept) {
    dropped.push_back({platform::FullPath(made), platform::FullPath(kept)});
  };
  EXPECT_EQ(RecoverRestructure("CUST.DBF", hook), Recovery::Finished);
  EXPECT_EQ(dropped, (std::vector<std::pair<std::string, std::string>>{
                         {platform::FullPath("COPYCUST.DBF"), platform::FullPath("CUST.DBF")}}));
  EXPECT_EQ(test::ReadAll("CUST.DBF"), "the new structure");
  EXPECT_EQ(test::ReadAll("CUST.NEW"), "added by the new structure");
  EXPECT_FALSE(platform::FileExists(JournalName("CUST.DBF")));
  for (const char* copy : {"COPYCUST.DBF", "COPYCUST.DBT", "COPYCUST.DQX"})
    EXPECT_FALSE(platform::FileExists(copy)) << copy;
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(JournalTest, ItsOwnRestructureIsLeftAlone) {
  Interrupted();
  {
    const RestructureUnderWay under_way("CUST.DBF");
    EXPECT_EQ(RecoverRestructure("./CUST.DBF"), Recovery::None);
  }
  EXPECT_TRUE(platform::FileExists(JournalName("CUST.DBF")));
  EXPECT_EQ(RecoverRestructure("CUST.DBF"), Recovery::Restored);
}

TEST_F(JournalTest, AJournalThatIsNotWholeRestoresNothing) {
  Interrupted();
  const std::string whole = test::ReadAll(JournalName("CUST.DBF"));
  const std::vector<std::string> broken = {whole.substr(0, whole.size() - 4), "TQJOURNAL 1\nend\n",
                                           "TQJOURNAL 1\nstray\tline\nend\n"};
  for (const std::string& cut : broken) {
    SCOPED_TRACE(cut);
    test::WriteAll(JournalName("CUST.DBF"), cut);
    RestructureJournal j;
    EXPECT_FALSE(ReadJournal("CUST.DBF", j));
    EXPECT_EQ(RecoverRestructure("CUST.DBF"), Recovery::Failed);
    EXPECT_EQ(test::ReadAll("CUST.DBF"), "") << "nothing put back on a journal's word it lacks";
  }
  // A copy that went missing: the journal stays, nothing is half restored.
  test::WriteAll(JournalName("CUST.DBF"), whole);
  ASSERT_TRUE(platform::RemoveFile("COPYCUST.DQX"));
  EXPECT_EQ(RecoverRestructure("CUST.DBF"), Recovery::Failed);
  EXPECT_EQ(test::ReadAll("CUST.DBF"), "");
  EXPECT_TRUE(platform::FileExists(JournalName("CUST.DBF")));
  DataFile df("QXB.DLL", "CUST.DBF", false);
  EXPECT_FALSE(df.Usable()) << "the file is not used as if it were empty";
}

}  // namespace
}  // namespace tq::datatest
