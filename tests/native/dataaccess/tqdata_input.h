#pragma once
// Runs tqdata from beside the tests with given bytes on its standard input
// (written to IN.TXT in the current folder); what it writes goes to
// OUT.TXT. Its exit code.
#include <cstdlib>
#include <string>

#include "platform/fs.h"
#include "support/test_support.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace tq::test {

inline int RunTqdataWithInput(const std::string& args, const std::string& input) {
  WriteAll("IN.TXT", input);
#ifdef _WIN32
  const std::string program = platform::ProgramDirectory() + "\\tqdata.exe";
#else
  const std::string program = platform::ProgramDirectory() + "/tqdata";
#endif
  std::string command = "\"" + program + "\" " + args + " < IN.TXT > OUT.TXT 2>&1";
#ifdef _WIN32
  command = "\"" + command + "\"";   // the shell takes off the outer quotes
  return std::system(command.c_str());
#else
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

}  // namespace tq::test
