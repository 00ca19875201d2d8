#pragma once
// tqgen --scaffold: a new desktop from existing data files on the command line.
#include <string>
#include <vector>

namespace tq::scaffold {

// True when the command line asks for a scaffold.
bool WantsScaffold(const std::vector<std::string>& args);

//   tqgen [--ini FILE] [--source DIR] [--into FOLDER] --scaffold DATA NAME
// DATA is a folder of data files (or one data file); the project goes to
// FOLDER/NAME (the current folder unless given). Every guessed link is taken
// and printed, with what was left out. Exit code 0 on success, 1 after a
// failure, 2 for a wrong command line.
int RunScaffoldCommand(const std::vector<std::string>& args);

}  // namespace tq::scaffold
