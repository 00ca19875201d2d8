/*
 * Runs small real programs under a TaskWatcher and checks what it reports when they end. Start
 * registers with the port and then launches the program; Poll or Notify later detects the end,
 * posts window, mode and exit code through the port, and unregisters. FakePort stands in for the
 * real port and records these calls. Tests that need the program still running use the slow
 * command and send the notifications by hand.
 */
#include "shell/core/task_watcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/ui.h"
#include "support/test_support.h"

namespace tq::shell {
namespace {

#ifdef _WIN32
// Two different exit codes let a test tell which of two programs was reported.
const std::string kExit3 = "cmd /c exit 3";
const std::string kExit5 = "cmd /c exit 5";
// Runs for about a second, which leaves time to act while it is still alive.
const std::string kSlow = "cmd /c ping -n 2 127.0.0.1 >NUL";
#else
const std::string kExit3 = "/bin/sh -c \"exit 3\"";
const std::string kExit5 = "/bin/sh -c \"exit 5\"";
const std::string kSlow = "/bin/sh -c \"sleep 1\"";
#endif

struct Posted {
  Owner window;
  int mode;
  std::uint32_t exit_code;
};

// A non-zero `refuse` makes Register fail. `registrations` counts attempts, refused ones included,
// while `registered` shows the present state.
class FakePort : public TaskWatcher::Port {
 public:
  bool Register() override {
    ++registrations;
    registered = refuse == 0;
    return registered;
  }
  void Unregister() override { registered = false; }
  void Post(Owner window, int mode, std::uint32_t exit_code) override {
    posted.push_back({window, mode, exit_code});
  }
  int refuse = 0;
  int registrations = 0;
  bool registered = false;
  std::vector<Posted> posted;
};

// Polls, as the port's timer would, until something is posted.
bool PollUntilPosted(TaskWatcher& w, FakePort& port) {
  // Gives up after 400 rounds of 25 ms, about 10 seconds, so a program that never ends fails the
  // test instead of hanging it.
  for (int i = 0; i < 400 && port.posted.empty(); ++i) {
    w.Poll();
    if (port.posted.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return !port.posted.empty();
}

class TaskWatcherTest : public ::testing::Test {
 protected:
  tq::test::TempDir dir_;
  ScriptedUI ui_;
  FakePort port_;
  // Must stay below `port_`: the watcher takes the port when it is built and is destroyed before
  // it.
  TaskWatcher watcher_{port_};
};

TEST_F(TaskWatcherTest, TheEndOfTheProgramIsPostedWithModeAndExitCode) {
  watcher_.SetMode(kWatchCompile);
  watcher_.SetWindow(0x1234);
  ASSERT_TRUE(watcher_.Start(kExit3));
  // Results follow the WinExec convention: 32 and above mean started, smaller numbers are error
  // codes.
  EXPECT_GE(watcher_.LastResult(), 32u);
  EXPECT_TRUE(port_.registered);
  ASSERT_TRUE(PollUntilPosted(watcher_, port_));
  ASSERT_EQ(port_.posted.size(), 1u);
  EXPECT_EQ(port_.posted[0].window, 0x1234u);
  EXPECT_EQ(port_.posted[0].mode, kWatchCompile);
  EXPECT_EQ(port_.posted[0].exit_code, 3u);
  EXPECT_FALSE(port_.registered) << "the watch ends with the program";
  EXPECT_FALSE(watcher_.Watching());
  // Nothing more comes once it has been reported.
  watcher_.Poll();
  EXPECT_EQ(port_.posted.size(), 1u);
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(TaskWatcherTest, ARefusedRegistrationStartsNothing) {
  // Registration comes before the launch. LastResult stays 0 because no program was started.
  port_.refuse = 1;
  EXPECT_FALSE(watcher_.Start(kExit3));
  EXPECT_EQ(ui_.Numbers(), std::vector<int>{150});
  EXPECT_EQ(ui_.messages[0].message.text, "Notify Register Failed");
  EXPECT_EQ(watcher_.LastResult(), 0u);
  EXPECT_FALSE(watcher_.Watching());
}

TEST_F(TaskWatcherTest, AFailedStartUnregistersAndShowsTheStartFailure) {
  EXPECT_FALSE(watcher_.Start("NoSuchProgram.exe A.MAK"));
  // 2 is the code for a file not found. The registration made before the launch has to be undone,
  // or the port would go on watching for nothing.
  EXPECT_EQ(watcher_.LastResult(), 2u);
  EXPECT_FALSE(port_.registered);
  ASSERT_EQ(ui_.Numbers(), std::vector<int>{6002});
  // The message names the program alone, without its argument A.MAK.
  EXPECT_EQ(ui_.messages[0].message.text, "NoSuchProgram.exe --  File Not Found");
  watcher_.Poll();
  EXPECT_TRUE(port_.posted.empty());
}

TEST_F(TaskWatcherTest, ASecondStartReplacesTheFirst) {
  watcher_.SetMode(kWatchIconEditor);
  ASSERT_TRUE(watcher_.Start(kSlow));
  // Taken before the second Start, which replaces the id that ProgramId returns.
  const std::intptr_t first = watcher_.ProgramId();
  watcher_.SetMode(kWatchLibraryRebuild);
  ASSERT_TRUE(watcher_.Start(kExit5));
  // The watch is handed over without unregistering, so Register is called just once for two
  // programs.
  EXPECT_EQ(port_.registrations, 1) << "one registration serves both";
  // The first program's end is not the watched one's.
  EXPECT_EQ(watcher_.Notify(kNotifyTaskExit, first, 0), 0);
  ASSERT_TRUE(PollUntilPosted(watcher_, port_));
  ASSERT_EQ(port_.posted.size(), 1u);
  // Mode and exit code both belong to the second program; nothing of the first one is posted.
  EXPECT_EQ(port_.posted[0].mode, kWatchLibraryRebuild);
  EXPECT_EQ(port_.posted[0].exit_code, 5u);
}

TEST_F(TaskWatcherTest, OnlyTheEndNotificationOfTheWatchedProgramCounts) {
  ASSERT_TRUE(watcher_.Start(kSlow));
  // Notify posts when the code is the task exit and the id is the watched one. The first two calls
  // break one condition each and return 0.
  const std::intptr_t id = watcher_.ProgramId();
  EXPECT_EQ(watcher_.Notify(kNotifyTaskExit - 1, id, 7), 0);
  EXPECT_EQ(watcher_.Notify(kNotifyTaskExit, id + 1, 7), 0);
  EXPECT_TRUE(port_.posted.empty());
  EXPECT_EQ(watcher_.Notify(kNotifyTaskExit, id, 7), 1);
  ASSERT_EQ(port_.posted.size(), 1u);
  // The exit code is the one passed to Notify, since the program itself is still running.
  EXPECT_EQ(port_.posted[0].exit_code, 7u);
  EXPECT_EQ(watcher_.Notify(kNotifyTaskExit, id, 7), 0) << "reported once";
}

}  // namespace
}  // namespace tq::shell
