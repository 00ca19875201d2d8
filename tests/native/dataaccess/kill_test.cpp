// Kills at random moments of a load, a re-index, a restructure, and of a
// generated program's run-time library deleting, undeleting and changing
// keyed records: after each, every index order gives exactly the file's
// records (or the index is rebuilt first), and a restructure leaves the old
// records or the new structure with all of them, never fewer.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/string_numbers.h"
#include "dataaccess/data_file.h"
#include "dataaccess/maintenance.h"
#include "dataaccess/restructure_journal.h"
#include "kit/lib/table.h"
#include "native/dataaccess/data_file_fixture.h"
#include "native/dataaccess/server_sql.h"
#include "platform/process.h"

namespace tq::datatest {
namespace {

using Rows = std::vector<std::vector<std::string>>;
using Clock = std::chrono::steady_clock;

class KillTest : public DataFileTest, public ::testing::WithParamInterface<const char*> {
 protected:
  std::string lib() const { return GetParam(); }
  std::string file_ = std::string("CUST") + ExtensionOf(GetParam());

  static std::string Csv(int from, int count) {
    std::string csv = "NAME,CITY\r\n";
    for (int i = from; i < from + count; ++i)
      csv += "N" + std::to_string((i * 7919) % 10007) + ",C" + std::to_string(i % 37) + "\r\n";
    return csv;
  }

  void MakeTable(int records) {
    Make(lib(), file_, {Field("NAME", TQ_FT_CHAR, 10, 0, true), Field("CITY", TQ_FT_CHAR, 8, 0, true)});
    test::WriteAll("BASE.CSV", Csv(0, records));
    ASSERT_EQ(Run("tqdata load " + file_ + " BASE.CSV"), 0);
  }

  // Rule 1: each index order holds the natural order's records, in key
  // order. Answers the records in natural order.
  Rows CheckIndexes(const std::string& when) {
    DataFile df(lib(), file_, true);
    EXPECT_TRUE(df.Usable()) << when;
    df.SetOrder(DataFile::kNaturalOrder);
    Rows natural = Records(df);
    EXPECT_EQ(df.LastError(), 0) << when;
    for (std::size_t i = 0; i < df.Indexes().size(); ++i) {
      df.SetOrder(DataFile::kIndexOrder, static_cast<int>(i));
      Rows ordered = Records(df);
      EXPECT_EQ(df.LastError(), 0) << when;
      const std::size_t column = i;   // NAME, then CITY
      EXPECT_TRUE(std::is_sorted(ordered.begin(), ordered.end(),
                                 [&](const auto& a, const auto& b) { return a[column] < b[column]; }))
          << when << ": index " << i << " out of order";
      std::sort(ordered.begin(), ordered.end());
      Rows expected = natural;
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(ordered.size(), expected.size()) << when << ": index " << i;
      EXPECT_TRUE(ordered == expected) << when << ": index " << i << " disagrees with the file";
      // The walk skips deleted records: the index itself holds no entry
      // beyond those of the records it gave.
      IndexHandle& index = *df.Indexes()[i].handle;
      std::vector<char> key(static_cast<std::size_t>(df.Indexes()[i].key_length) + 1);
      std::int32_t record = 0;
      std::size_t entries = 0;
      for (bool more = index.FirstKey(key.data(), record); more;
           more = index.NextKey(key.data(), record))
        ++entries;
      EXPECT_EQ(entries, natural.size()) << when << ": entries of index " << i;
    }
    return natural;
  }

  // The time a command takes without a kill, to spread the kills over it.
  static long Duration(const std::string& command) {
    const auto start = Clock::now();
    EXPECT_EQ(Run(command), 0) << command;
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
  }

  // This process adopts what a killed program started (the import program
  // of a restructure), so that it can wait for their end: without that,
  // they pass to the system's first process, whose reaping nobody can wait
  // for, and a process that is gone cannot be told from one still ending.
  static void SetUpTestSuite() { ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0); }

  // Kills the program and what it started, which may be coming to life at
  // that moment, and waits until each of them has ended and let go of its
  // files and their locks.
  static void KillAfter(pid_t group, long micros) {
    std::this_thread::sleep_for(std::chrono::microseconds(micros));
    kill(-group, SIGKILL);
    while (waitpid(-group, nullptr, 0) > 0 || errno == EINTR) kill(-group, SIGKILL);
  }

  std::vector<std::pair<std::string, std::string>> Save() { return Folder(); }
  static void Restore(const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::current_path()))
      if (e.is_regular_file()) std::filesystem::remove(e.path());
    for (const auto& [name, bytes] : files) test::WriteAll(name, bytes);
  }

  // Starts a tool in a process group of its own.
  static pid_t Spawn(const std::vector<std::string>& args) {
    const pid_t pid = fork();
    if (pid == 0) {
      setpgid(0, 0);
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    setpgid(pid, pid);
    return pid;
  }
  static std::string Tool(const char* name) {
    return platform::ProgramDirectory() + "/" + name;
  }

  std::mt19937 random_{20270102};
};

TEST_P(KillTest, ALoadKilledAnywhereLeavesIndexesThatTellTheTruth) {
  MakeTable(100);
  test::WriteAll("MORE.CSV", Csv(100, 1500));
  const auto base = Save();
  const long full = Duration("tqdata load " + file_ + " MORE.CSV");
  for (int round = 0; round < 12; ++round) {
    Restore(base);
    const pid_t pid = Spawn({Tool("tqdata"), "load", file_, "MORE.CSV"});
    KillAfter(pid, static_cast<long>(random_() % static_cast<unsigned long>(full + 1)));
    const Rows rows = CheckIndexes("load round " + std::to_string(round));
    EXPECT_GE(rows.size(), 100u);
    EXPECT_LE(rows.size(), 1600u);
    // Three more records after the kill, and the indexes still agree.
    test::WriteAll("THREE.CSV", Csv(5000, 3));
    ASSERT_EQ(Run("tqdata load " + file_ + " THREE.CSV"), 0);
    EXPECT_EQ(CheckIndexes("after three more").size(), rows.size() + 3);
    if (HasFailure()) return;
  }
}

TEST_P(KillTest, AReindexKilledAnywhereLeavesIndexesThatTellTheTruth) {
  MakeTable(3000);
  const auto base = Save();
  const long full = Duration("tqdata reindex " + file_);
  for (int round = 0; round < 12; ++round) {
    Restore(base);
    const pid_t pid = Spawn({Tool("tqdata"), "reindex", file_});
    KillAfter(pid, static_cast<long>(random_() % static_cast<unsigned long>(full + 1)));
    EXPECT_EQ(CheckIndexes("reindex round " + std::to_string(round)).size(), 3000u);
    if (HasFailure()) return;
  }
}

TEST_P(KillTest, ARestructureKilledAnywhereLosesNoRecord) {
  MakeTable(1500);
  const Rows before = CheckIndexes("before");
  ASSERT_EQ(before.size(), 1500u);
  const auto base = Save();
  auto restructure = [&] {
    DataFile edited(lib(), file_, false);
    if (!edited.Usable()) return false;
    FieldInfo extra = Field("EXTRA", TQ_FT_CHAR, 5);
    return edited.AppendField(extra) && Restructure(edited);
  };
  long full = 0;
  {
    const auto start = Clock::now();
    ASSERT_TRUE(restructure());
    full = static_cast<long>(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
  }
  for (int round = 0; round < 12; ++round) {
    Restore(base);
    const pid_t pid = fork();
    if (pid == 0) {
      setpgid(0, 0);
      _exit(restructure() ? 0 : 1);
    }
    setpgid(pid, pid);
    KillAfter(pid, static_cast<long>(random_() % static_cast<unsigned long>(full + 1)));
    const std::string when = "restructure round " + std::to_string(round);
    ui_.messages.clear();
    const Rows rows = CheckIndexes(when);
    EXPECT_FALSE(platform::FileExists(JournalName(file_))) << when;
    ASSERT_EQ(rows.size(), before.size()) << when;
    // The old records with their old fields, or all of them with the new
    // field, blank.
    Rows names;
    for (const auto& r : rows) names.push_back({r[0], r[1]});
    Rows expected = before;
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(names == expected) << when;
    if (HasFailure()) return;
  }
}

// The run-time library changes keyed records one at a time: a record's
// write and its keys' removal or addition are two steps, and a kill between
// them must leave the index found stale, never an entry for a deleted
// record or under a key the record no longer has.
TEST_P(KillTest, ChangesOfKeyedRecordsKilledAnywhereLeaveIndexesThatTellTheTruth) {
  constexpr int kRecords = 100;
  MakeTable(kRecords);
  for (int round = 0; round < 30; ++round) {
    const unsigned seed = random_();
    const pid_t pid = fork();
    if (pid == 0) {
      setpgid(0, 0);
      tqkit::Table t(0, file_, lib(), "", "", "", 0, false);
      if (!t.Open(nullptr)) _exit(2);
      std::mt19937 pick(seed);
      const int name = t.FieldIndex("NAME"), city = t.FieldIndex("CITY");
      for (;;) {
        tqkit::Record r;
        if (!t.Read(1 + static_cast<std::int32_t>(pick() % kRecords), r)) _exit(3);
        if (r.deleted) {
          t.Undelete(r);
        } else if (pick() % 3 == 0) {
          t.Delete(r);
        } else {
          tqkit::Record after = r;
          t.SetValue(after, pick() % 2 ? name : city, "X" + std::to_string(pick() % 100000));
          t.Rewrite(r, after);
        }
      }
    }
    setpgid(pid, pid);
    KillAfter(pid, 2000 + static_cast<long>(random_() % 60000));
    const std::string when = "changes round " + std::to_string(round);
    const Rows rows = CheckIndexes(when);
    EXPECT_LE(rows.size(), static_cast<std::size_t>(kRecords)) << when;
    if (HasFailure()) return;
  }
}

// The tables of a database server are no files to put back: each round
// makes its table anew, and what a killed restructure made beside it must
// go when the old records are put back.
class ServerKillTest : public KillTest {
 protected:
  void SetUp() override {
    if (!drivertest::ServerConfigured()) GTEST_SKIP() << "no database server: TQSQL_CONNECT is not set";
    connect_ = std::getenv("TQSQL_CONNECT");
  }
  void TearDown() override {
    if (!connect_.empty()) SetEnv("TQSQL_CONNECT", connect_);
  }
  // A connection text of its own for each use (the items end with more ';'
  // each time): a program started by fork() must not talk to the server
  // through the connection it inherited from this one.
  std::string NewConnection() { return connect_ + std::string(static_cast<std::size_t>(++uses_), ';'); }
  // Every descriptor of the folder names `connect`.
  static void Reconnect(const std::string& connect) {
    for (const auto& [name, bytes] : Folder()) {
      if (bytes.rfind("TQSQL ", 0) != 0) continue;
      const std::size_t at = bytes.find("CONNECT=") + 8;
      test::WriteAll(name, bytes.substr(0, at) + connect + bytes.substr(bytes.find('\r', at)));
    }
  }
  // The folder as it was at the start, and this test's tables gone.
  void Clear() {
    Restore(start_);
    for (const std::string& table : drivertest::TablesNoFileNames())
      EXPECT_TRUE(drivertest::RunServerSql("DROP TABLE \"" + table + "\""));
  }
  const std::vector<std::pair<std::string, std::string>> start_ = Folder();
  std::string connect_;
  int uses_ = 0;
};

TEST_P(ServerKillTest, ARestructureKilledAnywhereLeavesNoTableBehind) {
  constexpr int kRecords = 300;
  auto restructure = [&] {
    DataFile edited(lib(), file_, false);
    if (!edited.Usable()) return false;
    return edited.AppendField(Field("EXTRA", TQ_FT_CHAR, 5)) && Restructure(edited);
  };
  long full = 0;
  {
    SetEnv("TQSQL_CONNECT", NewConnection());
    MakeTable(kRecords);
    const auto start = Clock::now();
    ASSERT_TRUE(restructure());
    full = static_cast<long>(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
    EXPECT_EQ(drivertest::TablesNoFileNames(), std::vector<std::string>{}) << "after a restructure";
  }
  int undone = 0;   // rounds whose restructure was cut short and undone
  for (int round = 0; round < 8; ++round) {
    const std::string when = "restructure round " + std::to_string(round);
    Clear();
    SetEnv("TQSQL_CONNECT", NewConnection());
    MakeTable(kRecords);
    const Rows before = CheckIndexes(when + ", before");
    const std::string theirs = NewConnection();
    Reconnect(theirs);
    // The kill is timed from the moment the child begins, not from the
    // fork: a fork of this process can take as long as a whole restructure,
    // and a kill timed from it would mostly land before anything began.
    int started[2];
    ASSERT_EQ(pipe(started), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      setpgid(0, 0);
      close(started[0]);
      SetEnv("TQSQL_CONNECT", theirs);
      const char go = 1;
      if (write(started[1], &go, 1) != 1) _exit(2);
      _exit(restructure() ? 0 : 1);
    }
    setpgid(pid, pid);
    close(started[1]);
    char go = 0;
    while (read(started[0], &go, 1) < 0 && errno == EINTR) {
    }
    close(started[0]);
    KillAfter(pid, static_cast<long>(random_() % static_cast<unsigned long>(full + 1)));
    ui_.messages.clear();
    // Opening the file undoes what was cut short.
    const Rows rows = CheckIndexes(when);
    const std::vector<int> shown = ui_.Numbers();
    undone += std::count(shown.begin(), shown.end(), kStrRestructureRestored) > 0 ? 1 : 0;
    EXPECT_FALSE(platform::FileExists(JournalName(file_))) << when;
    EXPECT_EQ(rows.size(), before.size()) << when;
    EXPECT_EQ(drivertest::TablesNoFileNames(), std::vector<std::string>{}) << when;
    if (HasFailure()) return;
  }
  EXPECT_GT(undone, 0) << "no kill came while a restructure ran";
  Clear();
}

INSTANTIATE_TEST_SUITE_P(Drivers, ServerKillTest, ::testing::Values("TQSQL.DLL"),
                         [](const auto& param) {
                           std::string n = param.param;
                           return n.substr(0, n.find('.'));
                         });

INSTANTIATE_TEST_SUITE_P(Drivers, KillTest, ::testing::Values("QXB.DLL", "TQC3.DLL"),
                         [](const auto& param) {
                           std::string n = param.param;
                           return n.substr(0, n.find('.'));
                         });

}  // namespace
}  // namespace tq::datatest
#endif
