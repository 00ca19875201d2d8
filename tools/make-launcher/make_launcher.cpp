// MAKE.EXE: runs the real make for the "Other" compiler's command line
//   MAKE -f APP.mak>APP.msg
// with its output (and errors) going to the file named after ">".
//
// Under Wine the real make is the Linux one. Wine starts Linux programs but
// cannot wait for them, so the make runs through /bin/sh, which leaves
// make's exit status in a marker file that this program waits for. On
// Windows the mingw make is started with its output redirected and waited
// for: mingw-w64's mingw32-make (or a make) on PATH, or the make program the
// environment variable TARQUIL_MAKE names; a missing make or compiler is
// reported by name in the output file. Under Wine TARQUIL_MAKE names the
// Linux make to use instead of "make".
// The exit status is make's. MAKE.EXE is a windowed program that shows no
// window, so that starting it opens no console; what it has to say goes
// into the output file.
#include <windows.h>

#include <cstdio>
#include <string>

#include "launch_plan.h"
#include "platform/win32/host_tools.h"

namespace {

using tq::make_launcher::CommandTail;
using tq::make_launcher::LaunchPlan;
using tq::make_launcher::ParseCommandTail;
using tq::make_launcher::ShellLine;
using tq::make_launcher::WindowsCommand;

using tq::platform::host::DosName;
using tq::platform::host::UnderWine;
using tq::platform::host::UnixName;

std::string EnvOr(const char* name, const char* fallback) {
  char value[MAX_PATH] = {};
  const DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
  return n > 0 && n < sizeof value ? std::string(value) : std::string(fallback);
}

std::string CurrentFolder() {
  char dir[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof dir, dir);
  return dir;
}

bool Exists(const std::string& file) {
  return GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A failure of the launcher itself: written to the output file, where the
// build's messages go (with "error", so that the scan counts the build as
// failed), else to the standard error.
void Fail(const LaunchPlan& plan, const std::string& text) {
  const std::string line = "MAKE: error: " + text + "\r\n";
  FILE* out = plan.output.empty() ? nullptr : std::fopen(plan.output.c_str(), "ab");
  std::fputs(line.c_str(), out ? out : stderr);
  if (out) std::fclose(out);
}

bool Start(std::string command, HANDLE output, PROCESS_INFORMATION& pi) {
  STARTUPINFOA si{};
  si.cb = sizeof si;
  if (output) {
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = output;
    si.hStdError = output;
  }
  // The make and the compilers it runs are console programs: without a
  // window of their own they print only into the output file.
  return CreateProcessA(nullptr, command.data(), nullptr, nullptr, output ? TRUE : FALSE,
                        CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi) != 0;
}

// The Linux make through the shell; waits for the marker.
int RunUnderWine(const LaunchPlan& plan) {
  const std::string sh = DosName("/bin/sh");
  if (sh.empty()) {
    Fail(plan, "no shell to run make");
    return 1;
  }
  char temp[MAX_PATH] = {};
  GetTempPathA(sizeof temp, temp);
  const std::string marker =
      std::string(temp) + "tqmake" + std::to_string(GetCurrentProcessId()) + ".don";
  DeleteFileA(marker.c_str());
  const std::string line =
      ShellLine(plan, EnvOr("TARQUIL_MAKE", "make"), UnixName(CurrentFolder()), UnixName(marker),
                UnixName);
  // The shell line holds no double quotes of its own; any from the
  // arguments are escaped for the command-line split.
  std::string escaped;
  for (char c : line) {
    if (c == '"') escaped += '\\';
    escaped += c;
  }
  PROCESS_INFORMATION pi{};
  if (!Start("\"" + sh + "\" -c \"" + escaped + "\"", nullptr, pi)) {
    Fail(plan, "cannot start the shell (" + std::to_string(GetLastError()) + ")");
    return 1;
  }
  if (pi.hThread) CloseHandle(pi.hThread);
  if (pi.hProcess) CloseHandle(pi.hProcess);
  while (!Exists(marker)) Sleep(100);
  int status = 1;
  if (FILE* f = std::fopen(marker.c_str(), "r")) {
    if (std::fscanf(f, "%d", &status) != 1) status = 1;
    std::fclose(f);
  }
  DeleteFileA(marker.c_str());
  return status;
}

// The mingw make with its output redirected; waits for it.
int RunOnWindows(const LaunchPlan& plan) {
  HANDLE out = nullptr;
  if (!plan.output.empty()) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    out = CreateFileA(plan.output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
      Fail({}, "cannot write " + plan.output);
      return 1;
    }
  }
  // mingw-w64's make and compiler, found as the first run found them; a
  // missing one is named with what to install, before anything starts.
  std::string missing;
  const std::string command = WindowsCommand(plan, tq::platform::host::WindowsToolSearch(), missing);
  if (command.empty()) {
    if (out) CloseHandle(out);
    Fail(plan, missing);
    return 1;
  }
  PROCESS_INFORMATION pi{};
  const bool started = Start(command, out, pi);
  if (out) CloseHandle(out);
  if (!started) {
    Fail(plan, "cannot start the make program (" + std::to_string(GetLastError()) + ")");
    return 1;
  }
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return static_cast<int>(code);
}

// The makefile named after -f as the file system spells it: the command line
// says APP.mak while the generator wrote APP.MAK, which a make on a
// case-sensitive file system would not find. The Windows file functions find
// it whatever the case and report its stored name.
void UseStoredMakefileName(LaunchPlan& plan) {
  for (std::size_t i = 0; i + 1 < plan.arguments.size(); ++i) {
    if (plan.arguments[i] != "-f") continue;
    std::string& name = plan.arguments[i + 1];
    const std::size_t slash = name.find_last_of("\\/");
    const std::string dir = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    const std::string base = name.substr(dir.size());
    // A listing of the folder, since a lookup of the exact name may hand
    // back the name as asked.
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((dir + "*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) continue;
    do {
      if (lstrcmpiA(found.cFileName, base.c_str()) == 0) {
        name = dir + found.cFileName;
        break;
      }
    } while (FindNextFileA(h, &found));
    FindClose(h);
  }
}

}  // namespace

int main() {
  LaunchPlan plan = ParseCommandTail(CommandTail(GetCommandLineA()));
  UseStoredMakefileName(plan);
  return UnderWine() ? RunUnderWine(plan) : RunOnWindows(plan);
}
