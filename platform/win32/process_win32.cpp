// Starting programs on Windows. The process handle is kept, keyed by the
// process id, until the program's end has been learnt.
#include <windows.h>

#include "platform/fs.h"
#include "platform/process.h"

#include <map>
#include <mutex>
#include <vector>

namespace tq::platform {

namespace {

constexpr unsigned kStarted = 33;

unsigned FromError(DWORD e) {
  switch (e) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_NAME: return 2;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_DRIVE: return 3;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return 5;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return 8;
    case ERROR_BAD_FORMAT:
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_INVALID_EXE_SIGNATURE:
    case ERROR_EXE_MACHINE_TYPE_MISMATCH: return 11;
    default: return 0;
  }
}

// The program name of a command line: the first word, quotes grouping.
std::string FirstWord(const std::string& command) {
  std::string word;
  bool quoted = false;
  std::size_t i = command.find_first_not_of(" \t");
  for (; i < command.size(); ++i) {
    const char c = command[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      break;
    } else {
      word += c;
    }
  }
  return word;
}

// The system may report a missing folder as a missing file; a program
// name whose folder does not exist is a path not found.
unsigned Refine(unsigned result, const std::string& command) {
  if (result != 2) return result;
  const std::string word = FirstWord(command);
  const std::size_t slash = word.find_last_of("\\/");
  if (slash == std::string::npos || slash == 0) return result;
  if (slash == 2 && word[1] == ':') return result;  // a drive's root
  return DirectoryExists(word.substr(0, slash)) ? result : 3;
}

std::mutex table_lock;
std::map<std::intptr_t, HANDLE> running;  // started, end not yet learnt
std::map<std::intptr_t, int> ended;       // exit codes already learnt

}  // namespace

StartedProgram StartProgram(const std::string& command, int show) {
  StartedProgram out;
  std::vector<char> line(command.begin(), command.end());
  line.push_back('\0');
  STARTUPINFOA si;
  ZeroMemory(&si, sizeof si);
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = static_cast<WORD>(show);
  PROCESS_INFORMATION pi;
  ZeroMemory(&pi, sizeof pi);
  if (command.empty() ||
      !::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi)) {
    out.result = command.empty() ? 2 : Refine(FromError(::GetLastError()), command);
    return out;
  }
  ::CloseHandle(pi.hThread);
  out.result = kStarted;
  out.id = static_cast<std::intptr_t>(pi.dwProcessId);
  std::lock_guard<std::mutex> hold(table_lock);
  ended.erase(out.id);
  if (auto it = running.find(out.id); it != running.end()) ::CloseHandle(it->second);
  running[out.id] = pi.hProcess;
  return out;
}

bool ProgramEnded(const StartedProgram& p, bool wait, int& exit_code) {
  exit_code = -1;
  if (p.result < 32) return true;
  HANDLE h;
  {
    std::lock_guard<std::mutex> hold(table_lock);
    if (auto it = ended.find(p.id); it != ended.end()) {
      exit_code = it->second;
      return true;
    }
    auto it = running.find(p.id);
    if (it == running.end()) return true;
    h = it->second;
  }
  const DWORD w = ::WaitForSingleObject(h, wait ? INFINITE : 0);
  if (w == WAIT_TIMEOUT) return false;
  // A handle that cannot be waited on (a Linux program started under Wine)
  // counts as ended, its exit code unknown.
  DWORD code = 0;
  if (w == WAIT_OBJECT_0 && ::GetExitCodeProcess(h, &code)) exit_code = static_cast<int>(code);
  std::lock_guard<std::mutex> hold(table_lock);
  ::CloseHandle(h);
  running.erase(p.id);
  ended[p.id] = exit_code;
  return true;
}

void AwaitProgramOrMessage(const StartedProgram& p, int timeout_ms) {
  if (p.result < 32) return;
  HANDLE h;
  {
    std::lock_guard<std::mutex> hold(table_lock);
    auto it = running.find(p.id);
    if (it == running.end()) return;
    h = it->second;
  }
  // Should ProgramEnded close the handle meanwhile, the wait fails at once
  // and the caller learns the end from it.
  ::MsgWaitForMultipleObjects(1, &h, FALSE, static_cast<DWORD>(timeout_ms), QS_ALLINPUT);
}

}  // namespace tq::platform
