// MAKE.EXE: runs the real make for the "Other" compiler's command line
//   MAKE -f APP.mak>APP.msg
// with its output (and errors) going to the file named after ">".
//
// Under Wine the real make is the Linux one. Wine starts Linux programs but
// cannot wait for them, so the make runs through /bin/sh, which leaves
// make's exit status in a marker file that this program waits for. On
// Windows the mingw make is started with its output redirected and waited
// for. The environment variable TARQUIL_MAKE names another make program.
// The exit status is make's.
#include <windows.h>

#include <cstdio>
#include <string>

#include "launch_plan.h"

namespace {

using tq::make_launcher::CommandTail;
using tq::make_launcher::LaunchPlan;
using tq::make_launcher::ParseCommandTail;
using tq::make_launcher::ShellLine;

using UnixNameFn = char*(CDECL*)(const WCHAR*);
using DosNameFn = WCHAR*(CDECL*)(const char*);

bool UnderWine() {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

std::wstring Wide(const std::string& s) {
  const int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, nullptr, 0);
  std::wstring w(n > 0 ? static_cast<std::size_t>(n) : 1, L'\0');
  MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, w.data(), n);
  w.resize(w.size() - 1);
  return w;
}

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

// The Linux name of a Windows file name; the name itself when Wine does not
// know it.
std::string UnixName(const std::string& dos) {
  static const auto fn = reinterpret_cast<UnixNameFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!fn) return dos;
  char* unix_name = fn(Wide(dos).c_str());
  if (!unix_name) return dos;
  std::string s = unix_name;
  HeapFree(GetProcessHeap(), 0, unix_name);
  return s;
}

// The Windows name of a Linux file name; empty when Wine gives none.
std::string DosName(const char* unix_name) {
  static const auto fn = reinterpret_cast<DosNameFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_dos_file_name")));
  if (!fn) return {};
  WCHAR* dos = fn(unix_name);
  if (!dos) return {};
  const int n = WideCharToMultiByte(CP_ACP, 0, dos, -1, nullptr, 0, nullptr, nullptr);
  std::string s(n > 0 ? static_cast<std::size_t>(n) : 1, '\0');
  WideCharToMultiByte(CP_ACP, 0, dos, -1, s.data(), n, nullptr, nullptr);
  s.resize(s.size() - 1);
  HeapFree(GetProcessHeap(), 0, dos);
  return s;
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
  return CreateProcessA(nullptr, command.data(), nullptr, nullptr, output ? TRUE : FALSE, 0,
                        nullptr, nullptr, &si, &pi) != 0;
}

// The Linux make through the shell; waits for the marker.
int RunUnderWine(const LaunchPlan& plan) {
  const std::string sh = DosName("/bin/sh");
  if (sh.empty()) {
    std::fprintf(stderr, "MAKE: no shell to run make\n");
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
    std::fprintf(stderr, "MAKE: cannot start the shell (%lu)\n", GetLastError());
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
      std::fprintf(stderr, "MAKE: cannot write %s\n", plan.output.c_str());
      return 1;
    }
  }
  std::string command = "\"" + EnvOr("TARQUIL_MAKE", "mingw32-make") + "\"";
  for (const std::string& a : plan.arguments) command += " \"" + a + "\"";
  PROCESS_INFORMATION pi{};
  const bool started = Start(command, out, pi);
  if (out) CloseHandle(out);
  if (!started) {
    std::fprintf(stderr, "MAKE: cannot start the make program (%lu)\n", GetLastError());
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
