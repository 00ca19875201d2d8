#pragma once
// Finding the mingw-w64 tools that build a generated application on
// Windows: the make program MAKE.EXE runs and the C++ compiler the makefile
// calls. Both are looked up in the folders of PATH; the environment
// variable TARQUIL_MAKE may name the make program instead (a full path, or
// a name looked up on PATH). The rule is portable so that it is tested on
// any machine: the caller hands in PATH, the setting and the file test.
#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace tq::platform::tools {

struct ToolSearch {
  std::string setting;      // TARQUIL_MAKE; empty when not set
  std::string path;         // PATH: folders separated by ';'
  std::string own_folder;   // the folder of MAKE.EXE, whose make.exe is MAKE.EXE itself
  std::function<bool(const std::string&)> exists;
};

// The folders of a PATH value: split at ';', surrounding blanks and double
// quotes removed, empty entries skipped.
inline std::vector<std::string> PathFolders(const std::string& path) {
  std::vector<std::string> folders;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(';', start);
    if (end == std::string::npos) end = path.size();
    std::string folder = path.substr(start, end - start);
    std::string clean;
    for (char c : folder)
      if (c != '"') clean += c;
    const std::size_t first = clean.find_first_not_of(" \t");
    const std::size_t last = clean.find_last_not_of(" \t");
    if (first != std::string::npos) folders.push_back(clean.substr(first, last - first + 1));
    start = end + 1;
  }
  return folders;
}

inline std::string InFolder(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  const char last = folder.back();
  return last == '\\' || last == '/' ? folder + name : folder + "\\" + name;
}

// Two folder names for the same folder, as Windows compares them: case and
// the kind of separator do not matter, nor separators at the end.
inline bool SameFolder(const std::string& a, const std::string& b) {
  const auto norm = [](const std::string& s) {
    std::string n;
    for (char c : s) n += c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    while (n.size() > 1 && n.back() == '\\') n.pop_back();
    return n;
  };
  return norm(a) == norm(b);
}

inline bool HasFolderPart(const std::string& name) {
  return name.find_first_of("\\/:") != std::string::npos;
}

// `name` in the first folder of PATH that holds it; empty when none does.
// With `skip_own` the folder of MAKE.EXE is passed over.
inline std::string FindOnPath(const std::string& name, const ToolSearch& s, bool skip_own) {
  for (const std::string& folder : PathFolders(s.path)) {
    if (skip_own && !s.own_folder.empty() && SameFolder(folder, s.own_folder)) continue;
    const std::string file = InFolder(folder, name);
    if (s.exists(file)) return file;
  }
  return {};
}

inline std::string WithExe(const std::string& name) {
  const std::size_t dot = name.find_last_of('.');
  const std::size_t sep = name.find_last_of("\\/");
  const bool has_extension = dot != std::string::npos && (sep == std::string::npos || dot > sep);
  return has_extension ? name : name + ".exe";
}

// The make program to run: the one TARQUIL_MAKE names, else mingw-w64's
// mingw32-make.exe on PATH, else a make.exe on PATH that is not MAKE.EXE
// itself. Empty when there is none.
inline std::string FindMake(const ToolSearch& s) {
  if (!s.setting.empty()) {
    if (HasFolderPart(s.setting)) {
      const std::string file = WithExe(s.setting);
      return s.exists(file) ? file : std::string();
    }
    return FindOnPath(WithExe(s.setting), s, true);
  }
  if (std::string make = FindOnPath("mingw32-make.exe", s, false); !make.empty()) return make;
  return FindOnPath("make.exe", s, true);
}

// mingw-w64's C++ compiler, which the makefile calls as g++.
inline std::string FindCompiler(const ToolSearch& s) { return FindOnPath("g++.exe", s, false); }

inline constexpr char kInstallAdvice[] =
    "install mingw-w64 for 32-bit Windows (i686) with its make and put its bin folder on PATH";

// What is missing, as MAKE.EXE reports it; empty when both tools are found.
inline std::string MissingToolMessage(const ToolSearch& s) {
  if (FindMake(s).empty()) {
    if (!s.setting.empty())
      return "the make program TARQUIL_MAKE names (" + s.setting + ") not found: name an existing make, or " +
             kInstallAdvice;
    return "mingw-w64's make (mingw32-make.exe) not found on PATH: " + std::string(kInstallAdvice) +
           " (or name the make program in TARQUIL_MAKE)";
  }
  if (FindCompiler(s).empty())
    return "mingw-w64's C++ compiler (g++.exe) not found on PATH: " + std::string(kInstallAdvice);
  return {};
}

}  // namespace tq::platform::tools
