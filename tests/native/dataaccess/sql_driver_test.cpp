// What only the SQL driver has: descriptor files that never hold a
// password, table names that stay names, and a table shared by users of
// other processes while one of them loads records.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "dataaccess/index_handle.h"
#include "dataaccess/strings_dataaccess.h"
#include "native/dataaccess/data_file_fixture.h"
#include "native/dataaccess/driver_test_util.h"
#include "native/dataaccess/server_sql.h"
#include "platform/plain_text.h"

namespace tq::datatest {
namespace {

class SqlDriver : public DataFileTest {
 protected:
  void SetUp() override {
    if (!drivertest::ServerConfigured()) GTEST_SKIP() << "no database server: TQSQL_CONNECT is not set";
    connect_ = std::getenv("TQSQL_CONNECT");
  }
  void TearDown() override {
    if (!connect_.empty()) SetEnv("TQSQL_CONNECT", connect_);
  }
  // A descriptor of the same table as `file` reached through a connection
  // of its own: another program, as far as the server can tell.
  static void OtherProgram(const std::string& file, const std::string& other_file) {
    std::string other = test::ReadAll(file);
    const std::size_t at = other.find("\r\n", other.find("CONNECT="));
    other.insert(at, ";");
    test::WriteAll(other_file, other);
  }
  // Changes the bytes of record `number` from `at` on, through the driver.
  static void Rewrite(DataFile& df, const std::string& file, std::int32_t number, std::size_t at,
                      const std::string& bytes) {
    DriverFile f;
    ASSERT_TRUE(f.Open(file, platform::File::ReadWrite));
    std::vector<char> buffer(4096);
    std::int32_t length = 0, count = 0, deleted = 0, n = number;
    void* header = nullptr;
    ASSERT_EQ(df.Driver().ReadRecord(f.get(), &n, buffer.data(), &length, &header, &count, &deleted), 0);
    std::copy(bytes.begin(), bytes.end(), buffer.begin() + static_cast<std::ptrdiff_t>(at));
    ASSERT_EQ(df.Driver().WriteRecord(f.get(), &n, buffer.data(), &length, &header, &count, &deleted), 0);
    std::free(header);
  }
  static std::string Descriptor(const std::string& connect, const std::string& table) {
    return "TQSQL DATA 1\r\nCONNECT=" + connect + "\r\nTABLE=" + table + "\r\nEND\r\n";
  }
  // SQLite through its ODBC driver, the second engine the tests run on.
  bool Sqlite() const {
    return platform::UpperCase(connect_).find("SQLITE") != std::string::npos;
  }
  std::string connect_;
};

TEST_F(SqlDriver, APasswordInADescriptorOrTheConnectionForNewFilesIsRefused) {
  // A descriptor naming a password is not a descriptor: nothing is read
  // through it, nothing written to it.
  for (const char* item : {";PWD=secret", "; pwd=secret", ";Password=secret"}) {
    SCOPED_TRACE(item);
    const std::string text = Descriptor(connect_ + item, "cust");
    test::WriteAll("HAND.TQS", text);
    {
      DataFile df("TQSQL.DLL", "HAND.TQS", false);
      EXPECT_FALSE(df.Usable());
    }
    EXPECT_EQ(test::ReadAll("HAND.TQS"), text);
    ui_.messages.clear();
  }
  // New files are not made on a connection text with a password, so it
  // cannot reach a file of the project.
  SetEnv("TQSQL_CONNECT", connect_ + ";PWD=secret");
  {
    DataFile df("TQSQL.DLL", "NEW.TQS", false);
    ASSERT_TRUE(df.Usable());
    ASSERT_TRUE(df.AppendField(Field("NAME", TQ_FT_CHAR, 10)));
    EXPECT_FALSE(df.WriteHeader());
    EXPECT_EQ(df.LastError(), TQ_ERR_ACCESS_DENIED);
  }
  EXPECT_EQ(test::ReadAll("NEW.TQS").find("secret"), std::string::npos);
  EXPECT_EQ(test::ReadAll("NEW.TQS"), "");
}

// A connection that cannot be made says what stands in the way: no
// connection named, a data source this machine's ODBC does not know, a
// server that does not answer.
TEST_F(SqlDriver, AConnectionThatCannotBeMadeSaysWhy) {
  struct Case {
    std::string connect;
    std::int32_t error;
    const char* text;
  };
  std::vector<Case> cases = {
      {"", TQ_ERR_NETWORK_NAME, "Network name not found"},
      {"DSN=tq_no_such_source", TQ_ERR_NETWORK_NAME, "Network name not found"},
  };
  // Nothing listens on port 1 of the server's machine.
  if (std::getenv("TQSQL_PORT"))
    cases.push_back({connect_ + ";Port=1", TQ_ERR_NOT_LISTENING, "Remote computer not listening"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.connect);
    SetEnv("TQSQL_CONNECT", c.connect);
    ui_.messages.clear();
    {
      DataFile df("TQSQL.DLL", "AWAY.TQS", false);
      ASSERT_TRUE(df.AppendField(Field("NAME", TQ_FT_CHAR, 10)));
      EXPECT_FALSE(df.WriteHeader());
      EXPECT_EQ(df.LastError(), c.error);
    }
    ASSERT_FALSE(ui_.messages.empty());
    EXPECT_NE(ui_.messages.back().message.text.find(c.text), std::string::npos)
        << ui_.messages.back().message.text;
    EXPECT_EQ(test::ReadAll("AWAY.TQS"), "");
  }
}

// A user who must give a password gives it through the environment; it is
// in no file the driver writes.
TEST_F(SqlDriver, APasswordComesFromTheEnvironmentAndStaysThere) {
  // Copies: setting a variable may move the others (the Windows run-time's do).
  const char* user_variable = std::getenv("TQSQL_TEST_USER");
  const char* password_variable = std::getenv("TQSQL_TEST_PASSWORD");
  if (!user_variable || !password_variable) GTEST_SKIP() << "the server has no user with a password";
  const std::string user = user_variable, password = password_variable;
  SetEnv("TQSQL_CONNECT", connect_ + ";UID=" + user);
  const std::vector<FieldInfo> fields = {Field("NAME", TQ_FT_CHAR, 10), Field("NOTE", TQ_FT_MEMO, 10)};
  auto make = [&](const std::string& file) {
    DataFile df("TQSQL.DLL", file, false);
    for (const FieldInfo& f : fields) df.AppendField(f);
    return df.WriteHeader();
  };
  SetEnv("TQSQL_PASSWORD", "");
  EXPECT_FALSE(make("NOPASS.TQS")) << "no password, no connection";
  ui_.messages.clear();
  SetEnv("TQSQL_PASSWORD", password);
  Make("TQSQL.DLL", "WITH.TQS", fields, {{"Mine", "a note"}});
  EXPECT_EQ(Records("TQSQL.DLL", "WITH.TQS"),
            (std::vector<std::vector<std::string>>{{"Mine", "a note"}}));
  SetEnv("TQSQL_PASSWORD", "");
  for (const std::string& name : FileNames()) {
    EXPECT_EQ(test::ReadAll(name).find(password), std::string::npos) << name;
  }
  EXPECT_NE(test::ReadAll("WITH.TQS").find("UID=" + user), std::string::npos);
}

// The program's password prompt, answering from a script and noting what
// it was asked.
struct PromptScript {
  std::vector<std::string> answers;   // front first; none left: the user cancels
  std::vector<std::pair<std::string, int>> asked;   // the connection, refused
};
PromptScript* g_prompt_script = nullptr;

std::int32_t TQ_DRIVER_CALL ScriptedPrompt(const char* connection, std::int32_t refused,
                                           char* password, std::int32_t size) {
  g_prompt_script->asked.emplace_back(connection, refused);
  if (g_prompt_script->answers.empty()) return 0;
  std::snprintf(password, static_cast<std::size_t>(size), "%s",
                g_prompt_script->answers.front().c_str());
  g_prompt_script->answers.erase(g_prompt_script->answers.begin());
  return 1;
}

// A server that wants a password the environment does not give: the
// program's prompt asks for it, again (saying it was refused) when it is
// wrong, three times at most; a refusal in the end is "Access denied"; the
// password is in no file and no message.
TEST_F(SqlDriver, APasswordTheServerWantsComesFromTheProgramsPrompt) {
  const char* user_variable = std::getenv("TQSQL_TEST_USER");
  const char* password_variable = std::getenv("TQSQL_TEST_PASSWORD");
  if (!user_variable || !password_variable) GTEST_SKIP() << "the server has no user with a password";
  const std::string user = user_variable, password = password_variable;
  ScopedEnv no_password("TQSQL_PASSWORD", "");
  // The log of failures is on: the refused connections are in it, the
  // passwords not (it is one of the files looked at below).
  ScopedEnv log("TQSQL_LOG", dir_.file("ODBC.LOG"));
  struct Case {
    const char* what;
    std::vector<std::string> answers;
    std::vector<int> refused;   // as each question said
    bool made;
  } cases[] = {
      {"cancelled", {}, {0}, false},
      {"wrong three times", {"wrong1", "wrong2", "wrong3", password}, {0, 1, 1}, false},
      {"wrong, then right", {"wrong1", password}, {0, 1}, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A connection text of its own for each case (the driver keeps its
    // connections): the items end with one more ';'.
    const std::string connect = connect_ + ";UID=" + user + std::string(static_cast<std::size_t>(++n), ';');
    SetEnv("TQSQL_CONNECT", connect);
    PromptScript script{c.answers, {}};
    g_prompt_script = &script;
    FileAccessDriver::SetPasswordPrompt(&ScriptedPrompt);
    const std::string file = "P" + std::to_string(n) + ".TQS";
    {
      DataFile df("TQSQL.DLL", file, false);
      ASSERT_TRUE(df.AppendField(Field("NAME", TQ_FT_CHAR, 10)));
      EXPECT_EQ(df.WriteHeader(), c.made);
      if (!c.made) {
        EXPECT_EQ(df.LastError(), TQ_ERR_ACCESS_DENIED);
      }
    }
    FileAccessDriver::SetPasswordPrompt(nullptr);
    ASSERT_EQ(script.asked.size(), c.refused.size());
    for (std::size_t i = 0; i < c.refused.size(); ++i) {
      EXPECT_EQ(script.asked[i].first, connect);
      EXPECT_EQ(script.asked[i].second, c.refused[i]) << i;
    }
    if (c.made) {
      // The password typed holds for the session: no second question.
      Make("TQSQL.DLL", "AGAIN.TQS", {Field("NAME", TQ_FT_CHAR, 10)}, {{"Kept"}});
      EXPECT_EQ(Records("TQSQL.DLL", "AGAIN.TQS"), (std::vector<std::vector<std::string>>{{"Kept"}}));
      EXPECT_EQ(script.asked.size(), c.refused.size());
    }
  }
  g_prompt_script = nullptr;
  std::string shown;
  for (const auto& m : ui_.messages) shown += m.message.caption + ": " + m.message.text + "\n";
  EXPECT_NE(shown.find("Access denied"), std::string::npos) << shown;
  const std::string logged = test::ReadAll("ODBC.LOG");
  EXPECT_NE(logged.find(": connect -- [08001 "), std::string::npos) << logged;
  EXPECT_EQ(logged.find(connect_), std::string::npos) << "no connection text: " << logged;
  for (const std::string& secret : {password, std::string("wrong1"), std::string("wrong2")}) {
    for (const std::string& name : FileNames())
      EXPECT_EQ(test::ReadAll(name).find(secret), std::string::npos) << name;
    EXPECT_EQ(shown.find(secret), std::string::npos) << shown;
  }
}

#ifndef _WIN32
// Programs that change tables on one server at the same moment: on a new
// database they all make the driver's own tables at once, then they write
// the header of one table again and again. Every write succeeds, and the
// headers read back as written.
TEST_F(SqlDriver, ProgramsWritingHeadersAtOnceAllSucceed) {
  // A new database: nothing of the driver's is in it yet.
  const std::string database =
      "tqfresh_" + std::to_string(std::hash<std::string>{}(dir_.path().string()) % 1000000007u);
  ASSERT_TRUE(drivertest::RunServerSql("DROP DATABASE IF EXISTS " + database));
  ASSERT_TRUE(drivertest::RunServerSql("CREATE DATABASE " + database));
  SetEnv("TQSQL_CONNECT", connect_ + ";Database=" + database);
  constexpr int kPrograms = 6, kRewrites = 10;
  // Runs work(i) in kPrograms processes released together (their pipe
  // closes); how many of them failed.
  auto together = [](int programs, const std::function<bool(int)>& work) {
    int go[2];
    if (pipe(go) != 0) return programs;
    std::vector<pid_t> pids;
    for (int i = 0; i < programs; ++i) {
      const pid_t pid = fork();
      if (pid == 0) {
        close(go[1]);
        char c;
        while (read(go[0], &c, 1) > 0) {
        }
        _exit(work(i) ? 0 : 1);
      }
      pids.push_back(pid);
    }
    close(go[0]);
    close(go[1]);
    int failed = 0;
    for (pid_t pid : pids) {
      int status = 0;
      if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        ++failed;
    }
    return failed;
  };
  const std::vector<FieldInfo> fields = {Field("NAME", TQ_FT_CHAR, 10), Field("QTY", TQ_FT_NUMERIC, 5)};
  auto make = [&](const std::string& file) {
    DataFile df("TQSQL.DLL", file, false);
    for (const FieldInfo& f : fields)
      if (!df.AppendField(f)) return false;
    return df.WriteHeader();
  };
  // The fields as written, NAME's picture aside.
  auto as_made = [&](const std::string& file, std::string& picture) {
    DataFile df("TQSQL.DLL", file, false);
    const std::vector<FieldInfo> got = df.Fields();
    if (!df.Usable() || got.size() != fields.size()) return false;
    for (std::size_t i = 0; i < got.size(); ++i) {
      if (got[i].name != fields[i].name || got[i].type != fields[i].type ||
          got[i].width != fields[i].width || (i > 0 && got[i].picture != fields[i].picture))
        return false;
    }
    picture = got[0].picture;
    return true;
  };
  // Each program makes a file of its own; the first one the shared one too.
  EXPECT_EQ(together(kPrograms, [&](int i) {
              const std::string file = "P" + std::to_string(i) + ".TQS";
              std::string picture;
              return make(file) && as_made(file, picture) && picture == fields[0].picture &&
                     (i > 0 || make("SHARED.TQS"));
            }),
            0);
  // Each program rewrites the shared header through a descriptor of its
  // own (as on machines of their own), a picture of its own each time.
  for (int i = 0; i < kPrograms; ++i)
    test::WriteAll("S" + std::to_string(i) + ".TQS", test::ReadAll("SHARED.TQS"));
  auto picture_of = [](int program, int round) {
    return std::to_string(program + 1) + "X" + std::to_string(round) + "X";
  };
  EXPECT_EQ(together(kPrograms, [&](int i) {
              for (int round = 0; round < kRewrites; ++round) {
                DataFile df("TQSQL.DLL", "S" + std::to_string(i) + ".TQS", false);
                FieldInfo name = df.Fields().empty() ? FieldInfo{} : df.Fields()[0];
                name.picture = picture_of(i, round);
                if (!df.Usable() || !df.ReplaceField(1, name) || !df.WriteHeader()) return false;
              }
              return true;
            }),
            0);
  // Read back by a program of its own: this one keeps no connection to
  // the database, which goes in the end.
  EXPECT_EQ(together(1, [&](int) {
              std::string picture;
              if (!as_made("SHARED.TQS", picture)) return false;
              for (int i = 0; i < kPrograms; ++i)
                if (picture == picture_of(i, kRewrites - 1)) return true;
              return false;   // a program's last picture is the one kept
            }),
            0);
  // The sessions of the programs may not have ended on the server yet.
  SetEnv("TQSQL_CONNECT", connect_);
  EXPECT_TRUE(drivertest::RunServerSql("DROP DATABASE " + database + " WITH (FORCE)"));
}
#endif

TEST_F(SqlDriver, FilesOfOneNameInTwoFoldersOrOfTwoKindsKeepTheirOwnTables) {
  const std::vector<FieldInfo> fields = {Field("NAME", TQ_FT_CHAR, 10)};
  Make("TQSQL.DLL", "CUST.TQS", fields, {{"Here"}});
  ASSERT_TRUE(platform::MakeDirectory("other"));
  Make("TQSQL.DLL", "other/CUST.TQS", fields, {{"There"}});
  // A new file of another kind and the same name beside it (a template,
  // say) is a table of its own too.
  {
    DataFile other_kind("TQSQL.DLL", "CUST.KTS", false);
    ASSERT_TRUE(other_kind.AppendField(fields[0]));
    ASSERT_TRUE(other_kind.WriteHeader());
  }
  EXPECT_EQ(Records("TQSQL.DLL", "CUST.TQS"), (std::vector<std::vector<std::string>>{{"Here"}}));
  EXPECT_EQ(Records("TQSQL.DLL", "other/CUST.TQS"),
            (std::vector<std::vector<std::string>>{{"There"}}));
  EXPECT_NE(test::ReadAll("CUST.TQS"), test::ReadAll("other/CUST.TQS"));
}

TEST(SqlDriverNames, ATableNameThatIsNoIdentifierStaysAName) {
  if (!drivertest::ServerConfigured()) GTEST_SKIP() << "no database server: TQSQL_CONNECT is not set";
  drivertest::DriverSession s("TQSQL.DLL");
  ASSERT_EQ(s.load_result(), 0);
  const std::vector<drivertest::Field> fields = {{"NAME", TQ_FT_CHAR, 10}};
  ASSERT_EQ(s.Create("VICTIM.TQS", fields), 0);
  ASSERT_EQ(s.Open("VICTIM.TQS"), 0);
  ASSERT_EQ(s.Append(s.Record({"Kept"})), 0);
  s.Close();
  const std::string victim = test::ReadAll("VICTIM.TQS");
  const std::size_t at = victim.find("TABLE=") + 6;
  const std::string table = victim.substr(at, victim.find('\r', at) - at);

  // A hand-written descriptor whose table name would end the statement.
  const std::string odd = "x\"; DROP TABLE \"" + table + "\"; --";
  test::WriteAll("ODD.TQS", "TQSQL DATA 1\r\nCONNECT=" + std::string(std::getenv("TQSQL_CONNECT")) +
                                "\r\nTABLE=" + odd + "\r\nEND\r\n");
  {
    DriverFile f;
    ASSERT_TRUE(f.Open("ODD.TQS", platform::File::ReadWrite));
    drivertest::FieldList list(fields);
    std::int32_t length = 0, count = 0;
    void* hd = nullptr;
    ASSERT_EQ(s.driver().WriteHeader(f.get(), "ODD.TQS", list.head(), &length, &hd, &count), 0);
  }
  ASSERT_EQ(s.Open("ODD.TQS"), 0);
  ASSERT_EQ(s.Append(s.Record({"Odd"})), 0);
  std::string record;
  ASSERT_EQ(s.Read(1, record), 0);
  EXPECT_EQ(s.Value(record, 0), "Odd       ");
  s.Close();
  // The other table is still there, with its record.
  ASSERT_EQ(s.Open("VICTIM.TQS"), 0);
  ASSERT_EQ(s.Read(1, record), 0);
  EXPECT_EQ(s.Value(record, 0), "Kept      ");
}

// Two programs (two connections) on one table: a record one of them locks
// is refused to the other until it is given back.
TEST_F(SqlDriver, ARecordLockedByOneProgramIsRefusedToAnother) {
  Make("TQSQL.DLL", "CUST.TQS", {Field("NAME", TQ_FT_CHAR, 10)}, {{"A"}, {"B"}});
  // The other program reaches the same table through a connection of its own.
  OtherProgram("CUST.TQS", "OTHER.TQS");
  DataFile df("TQSQL.DLL", "CUST.TQS", false);
  const FileAccessDriver& d = df.Driver();
  DriverFile mine, theirs;
  ASSERT_TRUE(mine.Open("CUST.TQS", platform::File::ReadWrite));
  ASSERT_TRUE(theirs.Open("OTHER.TQS", platform::File::ReadWrite));
  ASSERT_TRUE(d.HasRecordLocks());
  EXPECT_EQ(d.LockRecord(mine.get(), 1, true), 0);
  EXPECT_EQ(d.LockRecord(theirs.get(), 1, true), TQ_ERR_LOCKED);
  EXPECT_EQ(d.LockRecord(theirs.get(), 2, true), 0) << "another record is free";
  EXPECT_EQ(d.LockRecord(mine.get(), 1, false), 0);
  EXPECT_EQ(d.LockRecord(theirs.get(), 1, true), 0);
  EXPECT_EQ(d.LockRecord(mine.get(), 1, true), TQ_ERR_LOCKED);
  EXPECT_EQ(d.LockRecord(theirs.get(), 1, false), 0);
  EXPECT_EQ(d.LockRecord(theirs.get(), 2, false), 0);
  EXPECT_EQ(d.LockRecord(theirs.get(), 2, false), TQ_ERR_UNLOCK) << "not held";
}

// Records read ahead (a page of an index walk, a run of a scan) never hide
// a change: this program's own show at once, another program's once the
// record is locked to be changed.
TEST_F(SqlDriver, RecordsReadAheadNeverHideAChange) {
  // Names that run against the record numbers: the index order reads the
  // records backwards, across several pages of the walk and of a scan.
  const int records = 1200;
  std::vector<std::vector<std::string>> rows;
  for (int i = 1; i <= records; ++i) rows.push_back({"N" + std::to_string(10000 - i), "1"});
  Make("TQSQL.DLL", "CUST.TQS", {Field("NAME", TQ_FT_CHAR, 10, 0, true), Field("QTY", TQ_FT_NUMERIC, 5)},
       rows);
  OtherProgram("CUST.TQS", "OTHER.TQS");
  constexpr std::size_t kQty = 11;   // after the mark and NAME

  DataFile df("TQSQL.DLL", "CUST.TQS", true);
  ASSERT_TRUE(df.Usable());
  df.SetOrder(DataFile::kIndexOrder, df.IndexOf("NAME"));
  ASSERT_TRUE(df.First());
  EXPECT_EQ(df.CurrentRecord(), records);
  // This program changes the record the walk reaches next, and one far ahead.
  Rewrite(df, "CUST.TQS", records - 1, kQty, "    2");
  Rewrite(df, "CUST.TQS", 150, kQty, "    3");
  std::vector<std::int32_t> order;
  std::vector<std::string> quantities;
  for (bool more = true; more; more = df.Next()) {
    order.push_back(df.CurrentRecord());
    quantities.push_back(df.Value(1));
  }
  ASSERT_EQ(order.size(), static_cast<std::size_t>(records));
  for (int i = 0; i < records; ++i) {
    ASSERT_EQ(order[static_cast<std::size_t>(i)], records - i) << i;
    const std::int32_t n = records - i;
    EXPECT_EQ(quantities[static_cast<std::size_t>(i)], n == records - 1 ? "    2" : n == 150 ? "    3" : "    1")
        << n;
  }
  // A scan in natural order, changed on the way by this program.
  df.SetOrder(DataFile::kNaturalOrder);
  ASSERT_TRUE(df.First());
  Rewrite(df, "CUST.TQS", 2, kQty, "    4");
  ASSERT_TRUE(df.Next());
  EXPECT_EQ(df.Value(1), "    4");

  // Another program changes a record this one has read ahead: once this one
  // locks the record to change it, it reads what the other saved.
  ASSERT_TRUE(df.ReadRecord(10));
  ASSERT_TRUE(df.ReadRecord(11));   // a scan: 12 on are read ahead
  Rewrite(df, "OTHER.TQS", 12, kQty, "    5");
  DriverFile mine;
  ASSERT_TRUE(mine.Open("CUST.TQS", platform::File::ReadWrite));
  ASSERT_EQ(df.Driver().LockRecord(mine.get(), 12, true), 0);
  ASSERT_TRUE(df.ReadRecord(12));
  EXPECT_EQ(df.Value(1), "    5");
  EXPECT_EQ(df.Driver().LockRecord(mine.get(), 12, false), 0);
}

// The memos of records read ahead come with them, right for every record of
// every page; another program's change of a memo shows as a change of a
// record does, once the record is locked to be changed.
TEST_F(SqlDriver, MemosComeWithTheRecordsReadAheadAndNeverHideAChange) {
  const int records = 1300;   // pages of 100 and 1,000 entries, and more
  std::vector<std::vector<std::string>> rows;
  auto note = [](int i) { return i % 7 == 0 ? std::string() : "note of " + std::to_string(i); };
  for (int i = 1; i <= records; ++i) rows.push_back({"N" + std::to_string(10000 - i), note(i)});
  Make("TQSQL.DLL", "CUST.TQS",
       {Field("NAME", TQ_FT_CHAR, 10, 0, true), Field("NOTE", TQ_FT_MEMO, 10)}, rows);
  OtherProgram("CUST.TQS", "OTHER.TQS");
  OtherProgram("CUST.TQM", "OTHER.TQM");

  DataFile df("TQSQL.DLL", "CUST.TQS", true);
  ASSERT_TRUE(df.Usable());
  df.SetOrder(DataFile::kIndexOrder, df.IndexOf("NAME"));
  int seen = 0;
  for (bool more = df.First(); more; more = df.Next(), ++seen) {
    ASSERT_EQ(df.Value(1), note(df.CurrentRecord())) << df.CurrentRecord();
  }
  EXPECT_EQ(seen, records);

  // A scan reads 12 on ahead with their memos; the other program changes
  // the memo of 12 meanwhile.
  ASSERT_TRUE(df.ReadRecord(10));
  ASSERT_TRUE(df.ReadRecord(11));
  {
    DataFile other("TQSQL.DLL", "OTHER.TQS", false);
    DataRecord before, after;
    ASSERT_TRUE(other.Read(12, before));
    after = before;
    ASSERT_TRUE(other.SetValue(after, 1, "changed by the other"));
    ASSERT_TRUE(other.Rewrite(before, after));
  }
  DriverFile mine;
  ASSERT_TRUE(mine.Open("CUST.TQS", platform::File::ReadWrite));
  ASSERT_EQ(df.Driver().LockRecord(mine.get(), 12, true), 0);
  ASSERT_TRUE(df.ReadRecord(12));
  EXPECT_EQ(df.Value(1), "changed by the other");
  EXPECT_EQ(df.Driver().LockRecord(mine.get(), 12, false), 0);
  ASSERT_TRUE(df.ReadRecord(13));
  EXPECT_EQ(df.Value(1), note(13));
}

// With TQSQL_LOG set, a statement the server refuses is written to that
// file with the server's SQLSTATE and message: here another program's
// change that waited for a batch's lock in vain.
TEST_F(SqlDriver, AFailedStatementIsLoggedWithTheServersReason) {
  Make("TQSQL.DLL", "CUST.TQS", {Field("NAME", TQ_FT_CHAR, 10)}, {{"Ann"}});
  OtherProgram("CUST.TQS", "OTHER.TQS");
  ScopedEnv wait("TQSQL_LOCK_TIMEOUT", "200");   // for the other program's connection
  ScopedEnv log("TQSQL_LOG", dir_.file("ODBC.LOG"));
  DataFile loading("TQSQL.DLL", "CUST.TQS", false);
  ASSERT_TRUE(loading.BeginBatch(true));
  DriverFile theirs;
  ASSERT_TRUE(theirs.Open("OTHER.TQS", platform::File::ReadWrite));
  std::vector<char> buffer(64);
  std::int32_t length = 0, count = 0, deleted = 0, number = 1;
  void* header = nullptr;
  ASSERT_EQ(loading.Driver().ReadRecord(theirs.get(), &number, buffer.data(), &length, &header,
                                        &count, &deleted),
            0);
  EXPECT_EQ(loading.Driver().WriteRecord(theirs.get(), &number, buffer.data(), &length, &header,
                                         &count, &deleted),
            TQ_ERR_LOCKED);
  std::free(header);
  ASSERT_TRUE(loading.EndBatch());
  const std::string logged = test::ReadAll("ODBC.LOG");
  EXPECT_NE(logged.find("UPDATE \""), std::string::npos) << logged;
  EXPECT_NE(logged.find("WHERE tq_recno = ? -- [55P03 "), std::string::npos) << logged;
  EXPECT_NE(logged.find("lock timeout"), std::string::npos) << logged;
}

// An index the server fills from its field holds exactly the keys the
// program makes of the records: every character of the code page, blank and
// empty values, values cut or padded to the key's length, duplicates kept or
// refused (the first record kept), deleted records left out.
TEST_F(SqlDriver, KeysTheServerMakesAreTheKeysTheProgramMakes) {
  std::string all;
  for (int b = 0x20; b <= 0xFF; ++b) {
    if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D) all += static_cast<char>(b);
  }
  std::vector<std::vector<std::string>> rows = {
      {""}, {"   "}, {" lead"}, {"SAME"}, {"SAME"}, {"gone"}, {"Zz"}, {"abcdefghijkl"}, {"SAME"}};
  for (std::size_t at = 0; at < all.size(); at += 12) rows.push_back({all.substr(at, 12)});
  Make("TQSQL.DLL", "CUST.TQS", {Field("NAME", TQ_FT_CHAR, 12, 0, true)}, rows);
  DataFile df("TQSQL.DLL", "CUST.TQS", false);
  ASSERT_TRUE(df.Usable());
  DataRecord gone;
  ASSERT_TRUE(df.Read(6, gone));
  ASSERT_TRUE(df.Delete(gone));
  const std::string index_file = df.IndexFileName(df.Fields()[0]);
  const auto count = static_cast<std::int32_t>(rows.size());

  using Entries = std::vector<std::pair<std::string, std::int32_t>>;
  auto walk = [](IndexHandle& index) {
    Entries out;
    char key[TQ_MAX_KEY_LENGTH + 1];
    std::int32_t record = 0;
    for (bool more = index.FirstKey(key, record); more; more = index.NextKey(key, record))
      out.emplace_back(key, record);
    return out;
  };
  // The keys a re-index without the server's help adds: each record's
  // value, cut to the key's length.
  auto add_keys = [&](IndexHandle& index, int length) {
    for (std::int32_t n = 1; n <= count; ++n) {
      DataRecord r;
      ASSERT_TRUE(df.Read(n, r));
      if (r.deleted) continue;
      std::string key = df.Value(r, 0);
      key.resize(std::min<std::size_t>(key.size(), static_cast<std::size_t>(length)));
      index.AddKey(key.c_str(), n);
    }
  };
  for (const bool dupes : {true, false}) {
    for (const int length : {12, 5, 16}) {
      SCOPED_TRACE(std::string(dupes ? "duplicates, " : "unique, ") + std::to_string(length));
      // The server's keys.
      IndexHandle server(df.Driver());
      ASSERT_TRUE(server.Create(index_file, length, TQ_KEY_STRING, true));
      server.SetKeyDupes(dupes);
      ASSERT_EQ(server.ClearKeyFile(), 0);
      server.DeclareRecords(count);
      // (SQLite's dialect cannot make them: there the index is left cleared
      // and the program's keys go in, as a re-index does then.)
      const std::int32_t filled = server.FillFromField();
      EXPECT_EQ(filled == 0, !Sqlite());
      if (filled != 0) add_keys(server, length);
      const std::int32_t server_error = server.GetKeyError();
      const Entries made = walk(server);
      EXPECT_EQ(server.Check(count, false), 0);
      server.Delete();
      // The program's keys, as a re-index without the server makes them.
      IndexHandle program(df.Driver());
      ASSERT_TRUE(program.Create(index_file, length, TQ_KEY_STRING, true));
      program.SetKeyDupes(dupes);
      ASSERT_EQ(program.ClearKeyFile(), 0);
      add_keys(program, length);
      EXPECT_EQ(server_error, program.GetKeyError());
      EXPECT_EQ(server_error, dupes ? 0 : TQ_ERR_UNIQUE);
      const Entries expected = walk(program);
      EXPECT_EQ(made, expected);
      // One record deleted; without duplicates two more SAME and one of the
      // two blank keys go.
      EXPECT_EQ(made.size(), dupes ? rows.size() - 1 : rows.size() - 4);
    }
  }
}

// A table made and filled by plain SQL, with no layout of the driver's:
// its columns give the fields (types, widths, decimals), those no field can
// stand for are left as they are, and the rows get record numbers, the ones
// the other tool adds later too.
TEST_F(SqlDriver, ATableMadeByAnotherToolOpensWithFieldsFromItsColumns) {
  const std::string table = "plain_" + std::to_string(std::hash<std::string>{}(dir_.path().string()) % 1000000007u);
  ASSERT_TRUE(drivertest::RunServerSql("DROP TABLE IF EXISTS " + table));
  ASSERT_TRUE(drivertest::RunServerSql(
      "CREATE TABLE " + table +
      " (code varchar(8) PRIMARY KEY, price numeric(7,2), qty integer, added date, ok boolean,"
      " starts time, note text, \"Mixed\" integer, ratio double precision, big bigint)"));
  ASSERT_TRUE(drivertest::RunServerSql(
      "INSERT INTO " + table +
      " VALUES ('A1', 1.5, 3, '2024-02-29', true, '08:30:00', 'long text', 7, 0.5, 12),"
      " ('B2', -20, NULL, NULL, false, NULL, NULL, NULL, NULL, -4)"));
  test::WriteAll("PLAIN.TQS", Descriptor(connect_, table));
  {
    DataFile df("TQSQL.DLL", "PLAIN.TQS", false);
    ASSERT_TRUE(df.Usable());
    std::vector<std::tuple<std::string, std::int32_t, int, int>> fields;
    for (const FieldInfo& f : df.Fields()) fields.emplace_back(f.name, f.type, f.width, f.decimals);
    EXPECT_EQ(fields, (std::vector<std::tuple<std::string, std::int32_t, int, int>>{
                          {"CODE", TQ_FT_CHAR, 8, 0},
                          {"PRICE", TQ_FT_NUMERIC, 9, 2},
                          {"QTY", TQ_FT_NUMERIC, 11, 0},
                          {"ADDED", TQ_FT_DATE, 8, 0},
                          {"OK", TQ_FT_LOGICAL, 1, 0},
                          {"STARTS", TQ_FT_TIME, 6, 0},
                          {"BIG", TQ_FT_NUMERIC, 19, 0}}));
    df.BlankRecord();
    ASSERT_TRUE(df.SetValue(0, "C3"));
    ASSERT_TRUE(df.SetValue(1, "4.25"));
    ASSERT_TRUE(df.Append());
    EXPECT_EQ(df.CurrentRecord(), 3);
  }
  // Another row from the other tool; the columns of its own kept their values.
  ASSERT_TRUE(drivertest::RunServerSql("INSERT INTO " + table + " (code, note) VALUES ('D4', 'x')"));
  ASSERT_TRUE(drivertest::RunServerSql(
      "DELETE FROM " + table + " WHERE code = 'A1' AND note = 'long text' AND \"Mixed\" = 7 AND "
      "ratio = 0.5 AND tq_recno = 1"));
  EXPECT_EQ(Records("TQSQL.DLL", "PLAIN.TQS"),
            (std::vector<std::vector<std::string>>{{"B2", "-20.00", "", "", "F", "", "-4"},
                                                   {"C3", "4.25", "", "", "", "", ""},
                                                   {"D4", "", "", "", "", "", ""}}));
  {
    DataFile df("TQSQL.DLL", "PLAIN.TQS", false);
    ASSERT_TRUE(df.ReadRecord(4));
    EXPECT_EQ(df.Value(0), "D4      ");
  }
  ASSERT_TRUE(drivertest::RunServerSql("DROP TABLE " + table));
}

// Rights a server's users have or lack (SQLite has none to refuse: the
// suite is not run there).
class SqlRights : public SqlDriver {};

// Another tool's table that a user without the right to change it opens:
// the driver cannot add its record number and deleted mark, and says so;
// once its owner has opened it, that user reads and writes it.
TEST_F(SqlRights, ATableTheUserMayNotAlterIsRefusedWithTheReason) {
  const std::string table =
      "plainr_" + std::to_string(std::hash<std::string>{}(dir_.path().string()) % 1000000007u);
  const std::string role = "tq_noalter";
  ASSERT_TRUE(drivertest::RunServerSql(
      "DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '" + role +
      "') THEN CREATE ROLE " + role + " LOGIN; END IF; END$$"));
  ASSERT_TRUE(drivertest::RunServerSql("DROP TABLE IF EXISTS " + table));
  ASSERT_TRUE(drivertest::RunServerSql("CREATE TABLE " + table + " (code varchar(8))"));
  ASSERT_TRUE(drivertest::RunServerSql("INSERT INTO " + table + " VALUES ('A1')"));
  // The user may read and change the rows and the driver's own tables, not
  // the table's columns.
  ASSERT_TRUE(drivertest::RunServerSql("CREATE TABLE IF NOT EXISTS tq_layout (tbl varchar(128) NOT NULL, "
                                       "pos integer NOT NULL, name varchar(32) NOT NULL, type integer NOT NULL, "
                                       "width integer NOT NULL, decimals integer NOT NULL, indexed integer "
                                       "NOT NULL, picture varchar(254) NOT NULL, PRIMARY KEY (tbl, pos))"));
  ASSERT_TRUE(drivertest::RunServerSql("GRANT SELECT, INSERT, UPDATE, DELETE ON " + table +
                                       ", tq_layout TO " + role));
  test::WriteAll("LIMITED.TQS", Descriptor(connect_ + ";UID=" + role, table));
  {
    DataFile df("TQSQL.DLL", "LIMITED.TQS", false);
    EXPECT_FALSE(df.Usable());
  }
  std::string shown;
  for (const auto& m : ui_.messages) shown += m.message.text + "\n";
  EXPECT_NE(shown.find(ErrorText(TQ_ERR_NO_ALTER_RIGHT)), std::string::npos) << shown;
  // Its owner opens it once (the columns are added); then the user may.
  test::WriteAll("OWNER.TQS", Descriptor(connect_, table));
  {
    DataFile df("TQSQL.DLL", "OWNER.TQS", false);
    ASSERT_TRUE(df.Usable());
  }
  ui_.messages.clear();
  {
    DataFile df("TQSQL.DLL", "LIMITED.TQS", false);
    ASSERT_TRUE(df.Usable());
    ASSERT_TRUE(df.ReadRecord(1));
    EXPECT_EQ(df.Value(0), "A1      ");
  }
  EXPECT_TRUE(ui_.messages.empty());
  ASSERT_TRUE(drivertest::RunServerSql("DROP TABLE " + table));
}

TEST_F(SqlDriver, AnotherUserWaitsForALoadAndThenWrites) {
  const std::string file = "CUST.TQS";
  Make("TQSQL.DLL", file, {Field("NAME", TQ_FT_CHAR, 10)}, {{"First"}});
  test::WriteAll("IN.CSV", "NAME\r\nOther\r\n");
  SetEnv("TQSQL_LOCK_TIMEOUT", "300");   // for the other user's process
  {
    DataFile loading("TQSQL.DLL", file, false);
    ASSERT_TRUE(loading.BeginBatch(true));
    loading.BlankRecord();
    ASSERT_TRUE(loading.SetValue(0, "Loaded"));
    ASSERT_TRUE(loading.Append());
    // The other user (another process) is told the file is locked and
    // changes nothing.
    EXPECT_EQ(Run("tqdata load " + file + " IN.CSV"), 1);
    ASSERT_TRUE(loading.EndBatch());
  }
  EXPECT_EQ(Run("tqdata load " + file + " IN.CSV"), 0);
  EXPECT_EQ(Records("TQSQL.DLL", file),
            (std::vector<std::vector<std::string>>{{"First"}, {"Loaded"}, {"Other"}}));
}

}  // namespace
}  // namespace tq::datatest
