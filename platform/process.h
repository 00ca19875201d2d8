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
StartedProgram StartProgram(const std::string& command, int show = 1);

// Answers true when the program has ended, with its exit code.
// With wait set, blocks until it ends.
bool ProgramEnded(const StartedProgram& p, bool wait, int& exit_code);

}  // namespace tq::platform
