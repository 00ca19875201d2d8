#pragma once
// The command-line generator:
//   tqgen [--ini FILE] [--source DIR] [--date MM/DD/YY] DESKTOP.TQN
// It makes the desktop's directory current, opens the desktop, makes the
// checks of the desktop panel's Generate button (a title, a menu, every
// parent data file among the used ones; the panel's own code), and runs the
// same generation with the desktop's base name as the application name.
// Messages go to the installed user interface (the console one: stderr).
//   --ini FILE     the settings file to use (as TARQUIL_INI would name it)
//   --source DIR   the source directory for this run instead of TarquilSource
//   --date D       the date of the file headers, for output that must not
//                  change from day to day
// Relative names of the command line are taken from the directory the
// command starts in. Exit code 0 on success; 1 after any failure, which ends
// with "Unable To Create Application"; 2 for a wrong command line (the usage
// text, nothing generated).
#include <string>
#include <vector>

namespace tq {

int RunTqgen(const std::vector<std::string>& args);

}  // namespace tq
