#pragma once
// What MAKE.EXE makes of its command line: the make arguments and the file
// that ">" sends the output to, and, where the real make is a Linux program
// that cannot be waited on, the shell line that runs it and leaves its exit
// status in a marker file.
#include <functional>
#include <string>
#include <vector>

#include "platform/tool_search.h"

namespace tq::make_launcher {

struct LaunchPlan {
  std::vector<std::string> arguments;   // the make arguments, quotes removed
  std::string output;                   // empty: no redirection
};

// The words of `text`: split at blanks and tabs, double quotes group words
// and are removed.
inline std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, any = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

// `tail` is the command line after the program's name. The last ">" outside
// quotes starts the output file's name; a ">" directly after it (">>") is
// taken as part of the redirection.
inline LaunchPlan ParseCommandTail(const std::string& tail) {
  LaunchPlan plan;
  std::size_t redirect = std::string::npos;
  bool quoted = false;
  for (std::size_t i = 0; i < tail.size(); ++i) {
    if (tail[i] == '"') quoted = !quoted;
    else if (tail[i] == '>' && !quoted) {
      redirect = i;
      while (i + 1 < tail.size() && tail[i + 1] == '>') ++i;
    }
  }
  if (redirect == std::string::npos) {
    plan.arguments = SplitWords(tail);
    return plan;
  }
  // Back to the first ">" of a ">>".
  while (redirect > 0 && tail[redirect - 1] == '>') --redirect;
  plan.arguments = SplitWords(tail.substr(0, redirect));
  std::size_t name = redirect;
  while (name < tail.size() && tail[name] == '>') ++name;
  const std::vector<std::string> out = SplitWords(tail.substr(name));
  if (!out.empty()) plan.output = out.front();
  return plan;
}

// The command line after the program's name in a full command line (the
// name may be quoted).
inline std::string CommandTail(const std::string& command_line) {
  std::size_t i = command_line.find_first_not_of(" \t");
  if (i == std::string::npos) return {};
  bool quoted = false;
  for (; i < command_line.size(); ++i) {
    const char c = command_line[i];
    if (c == '"') quoted = !quoted;
    else if (!quoted && (c == ' ' || c == '\t')) break;
  }
  return i < command_line.size() ? command_line.substr(i + 1) : std::string();
}

// A word for the POSIX shell, in single quotes.
inline std::string ShellQuote(const std::string& word) {
  std::string q = "'";
  for (char c : word) {
    if (c == '\'') q += "'\\''";
    else q += c;
  }
  return q + "'";
}

// The shell line that runs `make` with the plan's arguments in `folder`,
// its output and errors into the plan's output file (made relative to
// `folder`), then leaves make's exit status in `marker`. `to_unix` turns
// a Windows file name into the Linux one; arguments that look like Windows
// paths (a drive letter or a backslash) go through it.
inline std::string ShellLine(const LaunchPlan& plan, const std::string& make,
                             const std::string& folder, const std::string& marker,
                             const std::function<std::string(const std::string&)>& to_unix) {
  const auto windows_path = [](const std::string& w) {
    return (w.size() > 1 && w[1] == ':') || w.find('\\') != std::string::npos;
  };
  std::string line = "cd " + ShellQuote(folder) + " && " + ShellQuote(make);
  for (const std::string& a : plan.arguments) line += " " + ShellQuote(windows_path(a) ? to_unix(a) : a);
  if (!plan.output.empty()) {
    const std::string out = windows_path(plan.output) ? to_unix(plan.output) : plan.output;
    line += " >" + ShellQuote(out) + " 2>&1";
  }
  // The status is written beside the marker and then renamed, so that the
  // marker appears only once it is complete.
  line += "; echo $? >" + ShellQuote(marker + ".part") + " && mv " + ShellQuote(marker + ".part") +
          " " + ShellQuote(marker);
  return line;
}

// On Windows: the command line that runs the make program `search` finds
// with the plan's arguments, each in double quotes; or, when the make or the
// compiler is missing, empty with `missing` saying what to install.
inline std::string WindowsCommand(const LaunchPlan& plan, const platform::tools::ToolSearch& search,
                                  std::string& missing) {
  missing = platform::tools::MissingToolMessage(search);
  if (!missing.empty()) return {};
  std::string command = "\"" + platform::tools::FindMake(search) + "\"";
  for (const std::string& a : plan.arguments) command += " \"" + a + "\"";
  return command;
}

}  // namespace tq::make_launcher
