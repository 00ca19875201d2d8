#pragma once
// The task-exit watcher's port on Windows: while registered, a thread timer
// of the program's one thread asks the watcher every quarter second whether
// the started program has ended; the completion goes out as a posted
// WM_USER+12 (word parameter the mode, long parameter the exit code).
#include <windows.h>

#include "shell/core/task_watcher.h"

namespace tq::shell {

class Win32WatcherPort : public TaskWatcher::Port {
 public:
  static constexpr UINT kPollMillis = 250;

  ~Win32WatcherPort() override { Unregister(); }

  bool Register() override {
    if (!timer_) timer_ = SetTimer(nullptr, 0, kPollMillis, Tick);
    return timer_ != 0;
  }
  void Unregister() override {
    if (timer_) KillTimer(nullptr, timer_);
    timer_ = 0;
  }
  void Post(Owner window, int mode, std::uint32_t exit_code) override {
    PostMessageA(reinterpret_cast<HWND>(window), WM_USER + kTaskEndedMessageOffset,
                 static_cast<WPARAM>(mode), static_cast<LPARAM>(exit_code));
  }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (TaskWatcher* watcher = ProgramWatcher()) watcher->Poll();
  }

  UINT_PTR timer_ = 0;
};

}  // namespace tq::shell
