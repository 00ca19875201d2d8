// Starting programs with WinExec-style results and learning when they end.
#include "platform/process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace fs = std::filesystem;
using tq::platform::AwaitProgramOrMessage;
using tq::platform::ProgramEnded;
using tq::platform::StartedProgram;
using tq::platform::StartProgram;
using tq::test::TempDir;
using tq::test::WriteAll;

TEST(StartProgram, FailureResults) {
  TempDir t;
  WriteAll("data.exe", "this is text, not a program\r\n");
  fs::create_directory("folder");
  const struct {
    std::string command;
    unsigned result;
  } cases[] = {
      {"NoSuchProgram.exe arg", 2},
      {"nodir\\NoSuchProgram.exe", 3},
      {"folder\\NoSuchProgram.exe", 2},
      {"data.exe", 11},
      {"DATA.EXE with args", 11},
  };
  for (const auto& c : cases) {
    const StartedProgram p = StartProgram(c.command);
    EXPECT_EQ(p.result, c.result) << c.command;
    int code = 0;
    EXPECT_TRUE(ProgramEnded(p, false, code)) << c.command;  // never started: counts as ended
    EXPECT_EQ(code, -1) << c.command;
    AwaitProgramOrMessage(p, 3600 * 1000);  // nothing to wait for: returns at once
  }
}

TEST(StartProgram, ExitCodeOfAnEndedProgram) {
#ifdef _WIN32
  const char* command = "cmd /c exit 3";
#else
  const char* command = "/bin/sh -c \"exit 3\"";
#endif
  const StartedProgram p = StartProgram(command);
  ASSERT_GE(p.result, 32u);
  int code = -1;
  ASSERT_TRUE(ProgramEnded(p, true, code));
  EXPECT_EQ(code, 3);
  code = -1;
  EXPECT_TRUE(ProgramEnded(p, false, code));  // asked again: the same answer
  EXPECT_EQ(code, 3);
}

// The loop of a caller that keeps its window answering while a program
// runs: the awaits end with the program, whose exit code is then learnt.
TEST(StartProgram, AwaitedUntilItEnds) {
#ifdef _WIN32
  const char* command = "cmd /c exit 5";
#else
  const char* command = "/bin/sh -c \"sleep 0.1; exit 5\"";
#endif
  const StartedProgram p = StartProgram(command);
  ASSERT_GE(p.result, 32u);
  int code = -1;
  while (!ProgramEnded(p, false, code)) AwaitProgramOrMessage(p, 3600 * 1000);
  EXPECT_EQ(code, 5);
  AwaitProgramOrMessage(p, 3600 * 1000);  // ended: returns at once
}

#ifndef _WIN32
namespace {

// The first line lets the system run the text through the shell, and the default permissions
// supply the execute bit, without which a start is refused.
void Script(const std::string& name, const std::string& body, fs::perms perms = fs::perms::owner_all) {
  WriteAll(name, "#!/bin/sh\n" + body + "\n");
  fs::permissions(name, perms);
}

}  // namespace

TEST(StartProgram, FindsProgramAndSplitsWords) {
  // The expected codes come from the scripts themselves, so a wrong split of the words or a wrong
  // file gives a different number.
  TempDir t;
  // Exits with the number of its arguments when the second one is "two words".
  Script("Args.sh", "[ \"$2\" = \"two words\" ] && exit $#; exit 99");
  Script("tool", "exit 6");
  fs::create_directories("Bin/Sub");
  Script("Bin/Sub/deep.sh", "exit 8");
  const struct {
    std::string command;
    int code;
  } cases[] = {
      {"ARGS.SH one \"two words\" three", 3},  // found in the current directory, any case
      {"args.sh \"\" \"two words\"", 2},       // an empty quoted word is a word
      {"  args.sh\tone   \"two \"words", 2},    // quotes join with what touches them
      {"tool.exe", 6},                         // built without the Windows extension
      {"bin\\SUB\\Deep.sh", 8},
      {(t.path() / "TOOL").string(), 6},
  };
  for (const auto& c : cases) {
    const StartedProgram p = StartProgram(c.command);
    ASSERT_GE(p.result, 32u) << c.command;
    int code = -1;
    ASSERT_TRUE(ProgramEnded(p, true, code)) << c.command;
    EXPECT_EQ(code, c.code) << c.command;
  }
}

TEST(StartProgram, RefusesWhatCannotRun) {
  TempDir t;
  Script("locked.sh", "exit 0", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_directory("adir");
  // The file can be read and written but not executed, which gives access denied (5), not file not
  // found (2).
  EXPECT_EQ(StartProgram("locked.sh").result, 5u);
  EXPECT_EQ(StartProgram("adir").result, 5u);
  EXPECT_EQ(StartProgram("").result, 2u);
}

TEST(StartProgram, EndIsLearntWithoutWaiting) {
  TempDir t;
  // The program loops until a file named "go" exists, so it cannot have ended at the first
  // question, however slow the machine. It looks in the folder it inherits from the test.
  const StartedProgram p =
      StartProgram("/bin/sh -c \"while [ ! -f go ]; do sleep 0.02; done; exit 4\"");
  ASSERT_GE(p.result, 32u);
  int code = 0;
  EXPECT_FALSE(ProgramEnded(p, false, code));
  WriteAll("go", "");
  ASSERT_TRUE(ProgramEnded(p, true, code));
  EXPECT_EQ(code, 4);
}
#endif
