// Libraries on POSIX: a name written for Windows ("QXB.DLL") finds the
// shared library built from the same sources ("QXB.so" or "libQXB.so").
#include "platform/dynlib_system.h"

#include <dlfcn.h>

#include <vector>

#include "platform/fs.h"

namespace tq::platform {

namespace {

bool EndsWithDll(const std::string& s) {
  if (s.size() < 4) return false;
  const std::string tail = s.substr(s.size() - 4);
  return tail[0] == '.' && (tail[1] | 0x20) == 'd' && (tail[2] | 0x20) == 'l' &&
         (tail[3] | 0x20) == 'l';
}

// The file names tried for `name`, in order: the name itself, then with
// ".so" in place of ".DLL", then "lib" + base + ".so" (in the same folder).
std::vector<std::string> Candidates(const std::string& name) {
  std::vector<std::string> out{name};
  const std::size_t slash = name.find_last_of("/\\");
  const std::string dir = slash == std::string::npos ? "" : name.substr(0, slash + 1);
  std::string file = name.substr(dir.size());
  if (EndsWithDll(file)) file.resize(file.size() - 4);
  else if (const std::size_t dot = file.rfind('.'); dot != std::string::npos && dot > 0)
    file.resize(dot);
  out.push_back(dir + file + ".so");
  out.push_back(dir + "lib" + file + ".so");
  return out;
}

}  // namespace

namespace system_library {

void* Open(const std::string& name, std::string& error) {
  const std::vector<std::string> names = Candidates(name);
  const bool has_folder = name.find_first_of("/\\") != std::string::npos;

  std::vector<std::string> dirs;
  if (has_folder) {
    dirs.push_back("");
  } else {
    if (std::string d = ProgramDirectory(); !d.empty()) dirs.push_back(d);
    dirs.push_back(CurrentDirectory());
  }
  const std::string cwd = CurrentDirectory();
  for (const std::string& dir : dirs) {
    for (const std::string& n : names) {
      std::string path = NativePath(dir.empty() ? n : dir + "/" + n);
      if (!FileExists(path)) continue;
      // A name with a slash keeps the loader from searching its own paths.
      if (path[0] != '/') path = cwd + "/" + path;
      if (void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return handle;
      if (const char* e = ::dlerror()) error = e;
    }
  }
  // A bare name may still be a library of the system ("libc.so.6").
  if (!has_folder) {
    for (const std::string& n : names) {
      if (void* handle = ::dlopen(n.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        error.clear();
        return handle;
      }
    }
  }
  if (error.empty()) error = "cannot find the library " + name;
  return nullptr;
}

void* Symbol(void* handle, const char* entry) { return ::dlsym(handle, entry); }

void Close(void* handle) { ::dlclose(handle); }

}  // namespace system_library

}  // namespace tq::platform
