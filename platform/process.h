#pragma once
// Starting programs the way WinExec does, and learning when they end.
#include <cstdint>
#include <string>

namespace tq::platform {

struct StartedProgram {
  // WinExec-compatible: 32 and above is success; below 32 a failure code
  // (0 out of memory, 2 file not found, 3 path not found, 5 access denied,
  // 11 bad executable format, ...).
  unsigned result = 0;
  std::intptr_t id = 0;   // process identity, valid when result >= 32
};

// Starts `command` (program name, a blank, arguments; quotes group words).
// `show` is a Windows show command (1 = normal); ignored on POSIX.
// On POSIX a program name without a folder is looked for beside the running
// program, in the current directory and along PATH, each without regard to
// case; a name ending in ".exe" also finds the same name without it. A file
// that is neither a native executable nor a script gives 11, one that may not
// be executed 5.
StartedProgram StartProgram(const std::string& command, int show = 1);

// Answers true when the program has ended, with its exit code (on POSIX a
// program ended by a signal gives 128 plus the signal). With wait set, blocks
// until it ends. A program that was never started, or whose end cannot be
// learnt (under Wine, a Linux program: its handle cannot be waited on),
// counts as ended with exit code -1.
bool ProgramEnded(const StartedProgram& p, bool wait, int& exit_code);

// Waits at most `timeout_ms` for the program to end or, on Windows, for a
// message to arrive in the calling thread's queue, whichever comes first;
// the caller then asks ProgramEnded and handles its messages. A program
// whose end cannot be waited on returns at once. On POSIX, where a caller
// has no message queue, it waits for the end alone.
void AwaitProgramOrMessage(const StartedProgram& p, int timeout_ms);

}  // namespace tq::platform
