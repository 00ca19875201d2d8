#pragma once
// What a Windows program of the system knows of the machine it runs on:
// whether it runs under Wine, the Linux and Windows names of a file there,
// and whether the mingw-w64 compiler and make that build applications with
// the "Other" compiler are at hand. Used by Tarquil.exe and MAKE.EXE.
#include <windows.h>

#include <string>

#include "platform/tool_search.h"

namespace tq::platform::host {

inline bool UnderWine() {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

inline std::wstring Wide(const std::string& s) {
  const int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, nullptr, 0);
  std::wstring w(n > 0 ? static_cast<std::size_t>(n) : 1, L'\0');
  MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, w.data(), n);
  w.resize(w.size() - 1);
  return w;
}

// The Linux name of a Windows file name; the name itself when Wine does not
// know it (or the program does not run under Wine).
inline std::string UnixName(const std::string& dos) {
  using UnixNameFn = char*(CDECL*)(const WCHAR*);
  static const auto fn = reinterpret_cast<UnixNameFn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!fn) return dos;
  char* unix_name = fn(Wide(dos).c_str());
  if (!unix_name) return dos;
  std::string s = unix_name;
  HeapFree(GetProcessHeap(), 0, unix_name);
  return s;
}

// The Windows name of a Linux file name; empty when Wine gives none.
inline std::string DosName(const char* unix_name) {
  using DosNameFn = WCHAR*(CDECL*)(const char*);
  static const auto fn = reinterpret_cast<DosNameFn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_dos_file_name")));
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

// A Linux program in one of the usual program folders, seen through Wine.
inline bool LinuxProgramFound(const std::string& name) {
  for (const char* dir : {"/usr/local/bin/", "/usr/bin/", "/bin/"}) {
    const std::string dos = DosName((dir + name).c_str());
    if (!dos.empty() && GetFileAttributesA(dos.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  }
  return false;
}

inline std::string EnvironmentValue(const char* name) {
  const DWORD n = GetEnvironmentVariableA(name, nullptr, 0);
  if (n == 0) return {};
  std::string value(n, '\0');
  const DWORD got = GetEnvironmentVariableA(name, value.data(), n);
  value.resize(got < n ? got : 0);
  return value;
}

// Where the make program and the compiler are looked for on Windows: the
// TARQUIL_MAKE setting and PATH of this process; the program's own folder
// is MAKE.EXE's (they ship side by side).
inline tools::ToolSearch WindowsToolSearch() {
  char exe[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, exe, sizeof exe);
  std::string folder = exe;
  folder = folder.substr(0, folder.find_last_of("\\/") + 1);
  return {EnvironmentValue("TARQUIL_MAKE"), EnvironmentValue("PATH"), folder,
          [](const std::string& file) {
            const DWORD a = GetFileAttributesA(file.c_str());
            return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
          }};
}

// Whether applications can be built with the "Other" compiler here: under
// Wine the Linux cross compiler and make, on Windows mingw-w64's g++ and a
// make (tools::FindMake) as MAKE.EXE finds them.
inline bool MingwCompilerFound() {
  if (UnderWine()) return LinuxProgramFound("i686-w64-mingw32-g++") && LinuxProgramFound("make");
  return tools::MissingToolMessage(WindowsToolSearch()).empty();
}

}  // namespace tq::platform::host
