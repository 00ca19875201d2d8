/*
 * Starts a program and turns its end into one posted message. Start arms the watch; Poll asks the
 * platform whether the program has ended and passes the answer to Notify, which disarms the watch
 * and posts. Window and mode are read when the end is reported, so a change made after Start still
 * counts.
 */
#include "shell/core/task_watcher.h"

#include "common/messages.h"
#include "common/string_numbers.h"

namespace tq::shell {
namespace {

constexpr int kShowNormal = 1;

TaskWatcher* g_watcher = nullptr;

}  // namespace

bool TaskWatcher::Start(const std::string& command) {
  program_ = {};
  watching_ = false;
  if (!registered_) {
    if (!port_.Register()) {
      MessageWarning(kStrNotifyRegisterFailed);
      return false;
    }
    registered_ = true;
  }
  program_ = platform::StartProgram(command, kShowNormal);
  if (program_.result < 32) {
    port_.Unregister();
    registered_ = false;
    MessageStartFailure(program_.result + 6000, command);
    return false;
  }
  watching_ = true;
  return true;
}

int TaskWatcher::Notify(int notification, std::intptr_t program, std::uint32_t data) {
  if (notification != kNotifyTaskExit) return 0;
  if (!watching_ || program != program_.id) return 0;
  // Cleared before Post, so a second notification for the same program answers 0.
  watching_ = false;
  if (registered_) {
    port_.Unregister();
    registered_ = false;
  }
  port_.Post(window_, mode_, data);
  return 1;
}

void TaskWatcher::Poll() {
  if (!watching_) return;
  int exit_code = 0;
  if (platform::ProgramEnded(program_, false, exit_code))
    Notify(kNotifyTaskExit, program_.id, static_cast<std::uint32_t>(exit_code));
}

TaskWatcher* ProgramWatcher() { return g_watcher; }
void SetProgramWatcher(TaskWatcher* watcher) { g_watcher = watcher; }

}  // namespace tq::shell
