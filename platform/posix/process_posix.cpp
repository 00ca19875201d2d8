// Starting programs on POSIX with the results a Windows caller expects.
// What WinExec would report (file or path not found, not a program, access
// denied) is found out before the program is spawned, since a spawned child
// that fails to run can only tell through its exit status.
#include "platform/process.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/fs.h"

extern char** environ;

namespace tq::platform {

namespace {

constexpr unsigned kStarted = 33;

// Words separated by blanks or tabs; double quotes group words and are
// dropped. A backslash is an ordinary character (it separates folders).
std::vector<std::string> SplitCommand(const std::string& command) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false, quoted = false;
  for (char c : command) {
    if (c == '"') {
      quoted = !quoted;
      in_word = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

bool EndsWithExe(const std::string& s) {
  if (s.size() < 4) return false;
  return s[s.size() - 4] == '.' && (s[s.size() - 3] | 0x20) == 'e' &&
         (s[s.size() - 2] | 0x20) == 'x' && (s[s.size() - 1] | 0x20) == 'e';
}

// The names a program may have on disk: as written and, for "X.exe", "X".
std::vector<std::string> ProgramNames(const std::string& name) {
  std::vector<std::string> out{name};
  if (EndsWithExe(name) && name.size() > 4) out.push_back(name.substr(0, name.size() - 4));
  return out;
}

// Something the system can run: a native executable or a script.
bool LooksRunnable(const std::string& path, bool& readable) {
  File f;
  readable = f.Open(path, File::ReadOnly);
  if (!readable) return false;
  unsigned char head[4] = {};
  const long n = f.Read(head, sizeof head);
  if (n >= 4 && head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F') return true;
  return n >= 2 && head[0] == '#' && head[1] == '!';
}

unsigned FromErrno(int e) {
  switch (e) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EACCES:
    case EPERM: return 5;
    case ENOMEM: return 8;
    case ENOEXEC: return 11;
    default: return 0;
  }
}

// Finds the program's file: 0 with `path` set, or the failure code.
unsigned Resolve(const std::string& word, std::string& path) {
  if (word.empty()) return 2;
  std::vector<std::string> dirs;
  std::string file = word;
  const std::size_t slash = word.find_last_of("/\\");
  if (slash != std::string::npos) {
    const std::string dir = word.substr(0, slash + 1);
    if (!DirectoryExists(dir)) return 3;
    dirs.push_back(dir);
    file = word.substr(slash + 1);
  } else {
    if (std::string d = ProgramDirectory(); !d.empty()) dirs.push_back(d + "/");
    dirs.push_back("");
    if (const char* env = std::getenv("PATH")) {
      const std::string list = env;
      std::size_t i = 0;
      while (i <= list.size()) {
        std::size_t j = list.find(':', i);
        if (j == std::string::npos) j = list.size();
        const std::string d = list.substr(i, j - i);
        dirs.push_back(d.empty() ? "" : d + "/");
        i = j + 1;
      }
    }
  }
  bool found_other = false;  // a name that exists but is no regular file
  for (const std::string& dir : dirs) {
    for (const std::string& n : ProgramNames(file)) {
      const std::string p = NativePath(dir + n);
      if (FileExists(p)) {
        path = p;
        return 0;
      }
      if (DirectoryExists(p)) found_other = true;
    }
  }
  return found_other ? 5 : 2;
}

std::mutex table_lock;
std::map<pid_t, int> ended;  // exit codes of children already reaped

}  // namespace

StartedProgram StartProgram(const std::string& command, int show) {
  (void)show;
  StartedProgram out;
  const std::vector<std::string> words = SplitCommand(command);
  std::string path;
  if (const unsigned fail = Resolve(words.empty() ? std::string() : words[0], path)) {
    out.result = fail;
    return out;
  }
  bool readable = false;
  if (!LooksRunnable(path, readable)) {
    out.result = readable ? 11 : 5;
    return out;
  }
  if (::access(path.c_str(), X_OK) != 0) {
    out.result = 5;
    return out;
  }

  std::vector<std::string> args(words);
  args[0] = path;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int e = ::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
  if (e != 0) {
    out.result = FromErrno(e);
    return out;
  }
  {
    // A number that comes round again belongs to the new child.
    std::lock_guard<std::mutex> hold(table_lock);
    ended.erase(pid);
  }
  out.result = kStarted;
  out.id = static_cast<std::intptr_t>(pid);
  return out;
}

bool ProgramEnded(const StartedProgram& p, bool wait, int& exit_code) {
  exit_code = -1;
  if (p.result < 32 || p.id <= 0) return true;
  const pid_t pid = static_cast<pid_t>(p.id);
  {
    std::lock_guard<std::mutex> hold(table_lock);
    if (auto it = ended.find(pid); it != ended.end()) {
      exit_code = it->second;
      return true;
    }
  }
  int status = 0;
  pid_t r;
  do r = ::waitpid(pid, &status, wait ? 0 : WNOHANG);
  while (r < 0 && errno == EINTR);
  if (r == 0) return false;
  if (r < 0) return true;  // not our child (any more): its end cannot be learnt
  if (WIFEXITED(status))
    exit_code = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    exit_code = 128 + WTERMSIG(status);
  std::lock_guard<std::mutex> hold(table_lock);
  ended[pid] = exit_code;
  return true;
}

void AwaitProgramOrMessage(const StartedProgram& p, int timeout_ms) {
  // Without a handle to wait on, the end is looked for every 5 ms.
  int code = 0;
  for (int waited = 0; waited < timeout_ms && !ProgramEnded(p, false, code); waited += 5)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace tq::platform
