#pragma once
// The command-line generator:
//   tqgen [--ini FILE] [--source DIR] [--date MM/DD/YY] DESKTOP.TQN
// It makes the desktop's directory current, opens the desktop, and runs the
// same generation as the desktop panel's Generate with the desktop's base
// name as the application name. Messages go to the installed user interface
// (the console one: stderr).
//   --ini FILE     the settings file to use (as TARQUIL_INI would name it)
//   --source DIR   the source directory for this run instead of TarquilSource
//   --date D       the date of the file headers, for output that must not
//                  change from day to day
// Exit code 0 on success, 1 after "Unable To Create Application" or a
// desktop that cannot be used, 2 for a wrong command line.
#include <string>
#include <vector>

namespace tq {

int RunTqgen(const std::vector<std::string>& args);

}  // namespace tq
