/*
 * Keeps the ordered list that maps file-name extensions to driver libraries, and answers which
 * driver a data file needs. Load passes the drivers found beside the program to the settings
 * reader and takes the list from its answer; Save writes the list back. Order matters: LookUp
 * takes the first entry that fits, and Add puts a new one in front, ahead of older entries for the
 * same extension. Added and removed entries stay in memory until Save is called.
 */
#include "dataaccess/registry.h"

#include <cctype>
#include <cstdlib>

#include "common/filenames.h"
#include "common/settings.h"
#include "common/text_rules.h"
#include "dataaccess/strings_dataaccess.h"
#include "platform/fs.h"

namespace tq {
namespace {

// An empty ending is no ending.
bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
  return !end.empty() && textrules::EndsWithNoCase(text, end);
}

// Empty texts are not the same extension.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && EndsWithIgnoringCase(a, b);
}

// The file-name part of a path: after the last backslash, slash or colon.
std::string_view FilePart(std::string_view name) {
  std::size_t cut = name.find_last_of("\\/:");
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The names under which the library loader looks for a library.
std::vector<std::string> LibraryCandidates(const std::string& name) {
  // The name as given comes first. Off Windows, drivers/TQC3.DLL is also tried as drivers/TQC3.so
  // and drivers/libTQC3.so, so one registry entry can keep the DLL name on both platforms.
  std::vector<std::string> names{name};
#ifndef _WIN32
  std::string_view part = FilePart(name);
  std::string dir = name.substr(0, name.size() - part.size());
  if (EndsWithIgnoringCase(part, ".DLL")) {
    std::string base(part.substr(0, part.size() - 4));
    names.push_back(dir + base + ".so");
    names.push_back(dir + "lib" + base + ".so");
  }
#endif
  return names;
}

#ifdef _WIN32
constexpr char kDirSeparator[] = "\\";
#else
constexpr char kDirSeparator[] = "/";
#endif

}  // namespace

// The directory serves only for the search: the entry returned names the bare TQC3.DLL, whichever
// candidate was found, and is added once at most.
std::vector<DriverEntry> ShippedDrivers(const std::string& program_dir) {
  static const DriverEntry kNative{"TARQUIL", ".TQB", "TQC3.DLL"};
  std::vector<DriverEntry> shipped;
  if (program_dir.empty()) return shipped;
  std::string dir = program_dir;
  if (dir.back() != '/' && dir.back() != '\\') dir += kDirSeparator;
  for (const std::string& name : LibraryCandidates(dir + kNative.library)) {
    if (platform::FileExists(name)) {
      shipped.push_back(kNative);
      break;
    }
  }
  return shipped;
}

void DriverRegistry::Load() {
  entries_.clear();
  std::vector<std::string> shipped;
  for (const DriverEntry& e : ShippedDrivers(platform::ProgramDirectory()))
    shipped.push_back(e.type + " " + e.extension + " " + e.library);
  for (settings::RegistryEntryWords& w : settings::ReadRegistry(shipped))
    entries_.push_back({std::move(w.type), std::move(w.ext), std::move(w.driver)});
}

void DriverRegistry::Save() const {
  int index = 0;
  settings::ClearRegistry(index);
  for (const DriverEntry& e : entries_)
    settings::AddRegistryEntry(index, e.type.c_str(), e.extension.c_str(), e.library.c_str());
}

std::optional<DriverEntry> DriverRegistry::LookUp(std::string_view file_name) const {
  for (const DriverEntry& e : entries_)
    if (EndsWithIgnoringCase(file_name, e.extension)) return e;
  return std::nullopt;
}

// Builds pairs of description and pattern, each closed by a NUL, such as TARQUIL Files (.TQB) and
// *.TQB. The string holds NULs inside, so its size, not strlen, gives its length; the NUL that
// c_str() has at the end makes the double NUL that closes a Windows file-dialog filter.
std::string DriverRegistry::FileFilter(std::string_view default_extension) const {
  std::string filter;
  const auto add = [&filter](const DriverEntry& e) {
    filter += e.type + " Files (" + e.extension + ")";
    filter += '\0';
    filter += "*" + e.extension;
    filter += '\0';
  };
  // Two passes put the entries of the default extension first and keep the list's order within
  // both groups.
  for (const DriverEntry& e : entries_)
    if (SameIgnoringCase(e.extension, default_extension)) add(e);
  for (const DriverEntry& e : entries_)
    if (!SameIgnoringCase(e.extension, default_extension)) add(e);
  return filter;
}

void DriverRegistry::Add(DriverEntry entry) { entries_.insert(entries_.begin(), std::move(entry)); }

// The type must match in letter case too, and only the first such entry goes; a second one needs
// another call.
bool DriverRegistry::Remove(std::string_view type) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->type == type) {
      entries_.erase(it);
      return true;
    }
  }
  return false;
}

int DriverRegistry::CheckDataFileName(std::string& name,
                                      std::string_view default_extension) const {
  if (int fault = CheckFileName(name)) return fault;
  // Only the last part of the path is searched for a dot, so data.old/ORDERS with the default .TQB
  // becomes data.old/ORDERS.TQB. An extension added here is not looked up.
  if (FilePart(name).find('.') == std::string_view::npos) {
    name += default_extension;
    return 0;
  }
  return LookUp(name) ? 0 : kStrNoDllEntry;
}

DriverRegistry LoadDriverRegistry() {
  DriverRegistry r;
  r.Load();
  return r;
}

std::string DefaultDriverExtension() { return settings::DefaultDLLExt(); }

std::optional<DriverEntry> DriverForFile(std::string_view file_name) {
  return LoadDriverRegistry().LookUp(file_name);
}

bool LibraryFileExists(const std::string& name) {
  if (name.empty()) return false;
  const std::vector<std::string> names = LibraryCandidates(name);
  // A name with a directory is looked for there and nowhere else.
  if (FilePart(name).size() != name.size()) {
    for (const std::string& n : names)
      if (platform::FileExists(n)) return true;
    return false;
  }
#ifdef _WIN32
  const char kPathSeparator = ';';
#else
  const char kPathSeparator = ':';
#endif
  const std::string sep = kDirSeparator;
  std::vector<std::string> dirs{platform::CurrentDirectory(), platform::ProgramDirectory()};
#ifdef _WIN32
  std::string windows = Env("WINDIR");
  if (windows.empty()) windows = Env("SystemRoot");
  if (!windows.empty()) {
    dirs.push_back(windows + "\\system32");
    dirs.push_back(windows + "\\system");
    dirs.push_back(windows);
  }
#endif
  const std::string path = Env("PATH");
  // Empty parts are skipped: /a::/b adds /a and /b. After the last part `start` is the size plus
  // one, which ends the loop.
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t end = path.find(kPathSeparator, start);
    if (end == std::string::npos) end = path.size();
    if (end > start) dirs.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  for (const std::string& dir : dirs) {
    if (dir.empty()) continue;
    for (const std::string& n : names)
      if (platform::FileExists(dir + sep + n)) return true;
  }
  return false;
}

}  // namespace tq
