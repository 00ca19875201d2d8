#pragma once
// The task-exit watcher: starts a program that must be waited for and tells
// a window when it has ended, by a posted WM_USER+12 whose word parameter is
// the watcher's mode and whose long parameter is the program's exit code.
//
// There is one set of watcher values: the window to notify, the mode and the
// started program. A second start before the first program ends replaces
// them, and only the second program's end is reported.
//
//   watcher.SetMode(kWatchCompile);
//   watcher.SetWindow(panel);
//   if (!watcher.Start("MAKE -f APP.MAK")) ...   // messages already shown
//
// How the end of a program is learnt and how the message reaches the window
// is the business of a Port that the program installs.
#include <cstdint>
#include <string>

#include "common/ui.h"
#include "platform/process.h"

namespace tq::shell {

// Modes: what the watched program was started for.
enum WatchMode : int {
  kWatchNone = 0,
  kWatchLibraryRebuild = 1,
  kWatchCompile = 2,
  kWatchIconEditor = 3,
};

inline constexpr unsigned kTaskEndedMessageOffset = 12;   // WM_USER + 12
inline constexpr int kNotifyTaskExit = 5;                 // the notification acted on

class TaskWatcher {
 public:
  class Port {
   public:
    virtual ~Port() = default;
    // Asks to be told of program ends (until Unregister); false when refused.
    virtual bool Register() = 0;
    virtual void Unregister() = 0;
    // Posts WM_USER+12 to `window`.
    virtual void Post(Owner window, int mode, std::uint32_t exit_code) = 0;
  };

  explicit TaskWatcher(Port& port) : port_(port) {}

  void SetMode(int mode) { mode_ = mode; }
  int Mode() const { return mode_; }
  void SetWindow(Owner window) { window_ = window; }
  Owner Window() const { return window_; }

  // Registers for the notifications ("Notify Register Failed" and false
  // when that is refused), starts `command` shown normally and records it.
  // A start result below 32 unregisters again and shows the start-failure
  // message (false).
  bool Start(const std::string& command);
  // The start result of the last Start (WinExec's form: 32 and above is a
  // success); 0 before any start or when registration failed.
  unsigned LastResult() const { return program_.result; }
  bool Watching() const { return watching_; }
  // The identity of the recorded program.
  std::intptr_t ProgramId() const { return program_.id; }

  // The notification callback: only a program end (notification 5) of the
  // recorded program counts: it unregisters, posts the completion message
  // with `data` (the exit code) and answers 1. Everything else answers 0.
  int Notify(int notification, std::intptr_t program, std::uint32_t data);

  // Learns whether the recorded program has ended and, if so, delivers the
  // notification. The port calls this while it is registered.
  void Poll();

 private:
  Port& port_;
  int mode_ = kWatchNone;
  Owner window_ = 0;
  platform::StartedProgram program_;
  bool watching_ = false;
  bool registered_ = false;
};

// The program-wide watcher, installed by the program at start.
TaskWatcher* ProgramWatcher();
void SetProgramWatcher(TaskWatcher* watcher);

}  // namespace tq::shell
