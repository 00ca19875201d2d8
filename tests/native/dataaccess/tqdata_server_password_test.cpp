// tqdata on a database server that wants a password nobody gave: asked at
// the terminal with the echo off, three times at most; without a terminal
// the server's refusal stands. The terminal is a pseudo-terminal here.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "native/dataaccess/driver_test_util.h"
#include "native/dataaccess/tqdata_input.h"
#include "platform/fs.h"
#include "support/test_support.h"

namespace tq {
namespace {

constexpr const char* kAsked = "Password:";

// What tqdata wrote to its terminal and how it ended.
struct Session {
  std::string screen;
  int exit_code = -1;
};

// Runs tqdata `args` on a pseudo-terminal and types each of `answers` (with
// a line end) once a password is asked for once more.
Session RunAtTerminal(const std::vector<std::string>& args, const std::vector<std::string>& answers) {
  Session s;
  int terminal = -1;
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (pid < 0) return s;
  if (pid == 0) {
    const std::string program = platform::ProgramDirectory() + "/tqdata";
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  std::size_t typed = 0, asked_seen = 0;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    pollfd p{terminal, POLLIN, 0};
    if (poll(&p, 1, 200) > 0) {
      char chunk[512];
      const ssize_t n = read(terminal, chunk, sizeof chunk);
      if (n <= 0) break;   // the program ended and the terminal closed
      s.screen.append(chunk, static_cast<std::size_t>(n));
    }
    std::size_t asked = 0;
    for (std::size_t at = s.screen.find(kAsked); at != std::string::npos;
         at = s.screen.find(kAsked, at + 1))
      ++asked;
    if (asked > asked_seen && typed < answers.size()) {
      asked_seen = asked;
      const std::string line = answers[typed++] + "\n";
      if (write(terminal, line.data(), line.size()) != static_cast<ssize_t>(line.size())) break;
    }
    if (std::chrono::steady_clock::now() > give_up) {
      kill(pid, SIGKILL);
      break;
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(terminal);
  s.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return s;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class TqdataServerPassword : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* user = std::getenv("TQSQL_TEST_USER");
    const char* password = std::getenv("TQSQL_TEST_PASSWORD");
    if (!drivertest::ServerConfigured() || !user || !password)
      GTEST_SKIP() << "the server has no user with a password";
    user_ = user;
    password_ = password;
    drivertest::UseOwnServerTables(dir_.path().string());
    test::WriteAll(ini_, "[FileAccessDLLs]\r\nDLL1=SQL .TQS TQSQL.DLL\r\n");
    ASSERT_EQ(test::RunTqdataWithInput("--ini " + ini_ + " create CUST.TQS NAME:C:10", ""), 0)
        << test::ReadAll("OUT.TXT");
    // The same table through the user who must give a password (and none
    // in the environment).
    std::string text = test::ReadAll("CUST.TQS");
    const std::size_t end = text.find("\r\n", text.find("CONNECT="));
    ASSERT_NE(end, std::string::npos) << text;
    text.insert(end, ";UID=" + user_);
    test::WriteAll("USER.TQS", text);
    unsetenv("TQSQL_PASSWORD");
  }

  test::TempDir dir_;
  std::string ini_ = "TQ.INI";
  std::string user_, password_;
};

TEST_F(TqdataServerPassword, AskedAtTheTerminalWithoutEchoThreeTimesAtMost) {
  struct Case {
    const char* what;
    std::vector<std::string> answers;
    std::size_t asked, refused;   // the questions, the ones saying a password was refused
    int exit_code;
  } cases[] = {
      {"right at once", {"{password}"}, 1, 0, 0},
      {"wrong, then right", {"wrong1", "{password}"}, 2, 1, 0},
      {"wrong three times", {"wrong1", "wrong2", "wrong3"}, 3, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> answers;
    for (const std::string& a : c.answers) answers.push_back(a == "{password}" ? password_ : a);
    const Session s = RunAtTerminal({"--ini", ini_, "info", "USER.TQS"}, answers);
    EXPECT_EQ(s.exit_code, c.exit_code) << s.screen;
    EXPECT_EQ(Count(s.screen, kAsked), c.asked) << s.screen;
    EXPECT_EQ(Count(s.screen, "Refused"), c.refused) << s.screen;
    // The terminal shows no answer typed: the echo was off.
    for (const std::string& a : answers) EXPECT_EQ(s.screen.find(a), std::string::npos) << s.screen;
    if (c.exit_code == 0) {
      EXPECT_NE(s.screen.find("NAME"), std::string::npos) << s.screen;
    } else {
      EXPECT_NE(s.screen.find("Access denied"), std::string::npos) << s.screen;
    }
  }
  // The password is in no file of the folder.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
    EXPECT_EQ(test::ReadAll(entry.path().string()).find(password_), std::string::npos)
        << entry.path();
}

TEST_F(TqdataServerPassword, WithoutATerminalNothingIsAsked) {
  // The password on standard input is not taken: input that is no terminal
  // could be anybody's.
  EXPECT_EQ(test::RunTqdataWithInput("--ini " + ini_ + " info USER.TQS", password_ + "\n"), 1);
  const std::string out = test::ReadAll("OUT.TXT");
  EXPECT_NE(out.find("Access denied"), std::string::npos) << out;
  EXPECT_EQ(out.find(kAsked), std::string::npos) << out;
}

}  // namespace
}  // namespace tq
#endif
