// The tqgen command: argument handling around Generate.
#include "generator/tqgen_command.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "common/filenames.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/string_numbers.h"
#include "desktop/desktop_file.h"
#include "generator/app_generator.h"
#include "generator/file_header.h"
#include "generator/used_files.h"
#include "platform/fs.h"

namespace tq {

namespace {

const char kUsage[] =
    "usage: tqgen [--ini FILE] [--source DIR] [--date MM/DD/YY] DESKTOP.TQN\n";

std::optional<std::string> GetEnv(const char* name) {
  const char* v = std::getenv(name);
  if (!v) return std::nullopt;
  return std::string(v);
}

void PutEnv(const char* name, const std::optional<std::string>& value) {
#ifdef _WIN32
  _putenv_s(name, value ? value->c_str() : "");
#else
  if (value)
    setenv(name, value->c_str(), 1);
  else
    unsetenv(name);
#endif
}

bool IsHeaderDate(const std::string& d) {
  if (d.size() != 8 || d[2] != '/' || d[5] != '/') return false;
  for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u})
    if (d[i] < '0' || d[i] > '9') return false;
  return true;
}

// The folder part of a path (up to its last separator), or empty.
std::string FolderPart(const std::string& path) {
  const std::size_t at = path.find_last_of("\\/");
  if (at == std::string::npos) return std::string();
  return at == 0 ? path.substr(0, 1) : path.substr(0, at);
}

// Puts back what a run changed in the process: the current directory, the
// settings file named by the environment, the header date.
struct Restore {
  std::string dir = platform::CurrentDirectory();
  std::optional<std::string> ini = GetEnv("TARQUIL_INI");
  bool ini_changed = false;
  std::string date = gen::ProgramSession().header_date;
  ~Restore() {
    platform::SetCurrentDirectory(dir);
    if (ini_changed) PutEnv("TARQUIL_INI", ini);
    gen::ProgramSession().header_date = date;
  }
};

// A path given on the command line, made absolute before the run changes
// the current directory.
std::string Absolute(const std::string& path) {
  if (path.empty()) return path;
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(path), ec);
  return ec ? path : p.string();
}

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int RunTqgen(const std::vector<std::string>& args) {
  std::string ini, source, date, desktop_path;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool has_value = i + 1 < args.size();
    if (a == "--ini" && has_value)
      ini = args[++i];
    else if (a == "--source" && has_value)
      source = args[++i];
    else if (a == "--date" && has_value)
      date = args[++i];
    else if (!a.empty() && a[0] == '-')
      return Usage();
    else if (desktop_path.empty())
      desktop_path = a;
    else
      return Usage();
  }
  if (desktop_path.empty()) return Usage();
  if (!date.empty() && !IsHeaderDate(date)) return Usage();

  Restore restore;
  source = Absolute(source);
  if (!ini.empty()) {
    PutEnv("TARQUIL_INI", Absolute(ini));
    restore.ini_changed = true;
  }
  if (!date.empty()) gen::ProgramSession().header_date = date;

  // Every way out but success ends with the panel's own failure message.
  const auto failed = [] {
    MessagePlain(kStrUnableToCreateApp);
    return 1;
  };
  if (!platform::FileExists(desktop_path)) {
    MessageWarning(kStrUnableToOpenFile, desktop_path.c_str());
    return failed();
  }
  const std::string folder = FolderPart(desktop_path);
  if (!folder.empty() && !platform::SetCurrentDirectory(folder)) {
    MessageWarning(kStrUnableToOpenFile, folder.c_str());
    return failed();
  }
  // The application takes the desktop's base name, which must be a file
  // name of at most eight characters.
  const std::string name = BareName(desktop_path);
  if (const int fault = CheckFileName(name + ".TQN")) {
    MessageWarning(fault, name.c_str());
    return failed();
  }

  DesktopFile desktop;
  desktop.Open(name, true);
  // The checks of the panel's Generate button: a title, a menu, and every
  // parent of a used data file used as well.
  if (!CheckDesktopForGeneration(name, desktop)) return failed();
  GenerateOptions options;
  options.source_dir = source;
  if (!Generate(name, desktop, 0, options)) return failed();
  return 0;
}

}  // namespace tq
