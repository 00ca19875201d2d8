/*
 * Settles the folders and the desktop the program starts with. Folders are often found by changing
 * the current directory and reading it back. KitBeside, RepairSourceDirectory and CompleteFirstRun
 * then return to where they began, while EnterWorkingDir and PrepareDesktopAtStart leave the new
 * directory in place on success. The order of calls therefore matters, since CompleteFirstRun
 * starts from whatever directory is current.
 */
#include "shell/core/startup.h"

#include <cstdlib>

#include "common/filecopy.h"
#include "common/filenames.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/string_numbers.h"
#include "platform/fs.h"
#include "shell/core/frame_rules.h"

namespace tq::shell {
namespace {

bool HasDefaultMenu(const std::string& dir) {
  return platform::FileExists(ResolveInDirectory(kDefaultMenuFile, dir));
}

// The directory part of a file name, without its last separator; empty when
// the name has none. A drive root keeps its separator ("C:\").
std::string DirectoryPart(const std::string& name) {
  const std::size_t sep = name.find_last_of("\\/:");
  if (sep == std::string::npos) return "";
  if (name[sep] == ':' || sep == 0 || (sep == 2 && name[1] == ':')) return name.substr(0, sep + 1);
  return name.substr(0, sep);
}

// Whether the first run's rule finds the kit from `dir`: its parent holds a
// SOURCE folder with "Default.tqm" in it.
bool KitBeside(const std::string& dir) {
  const std::string back = platform::CurrentDirectory();
  // The chain stops at the first step that fails, possibly halfway, so the old directory is
  // restored below in either case.
  const bool found = platform::SetCurrentDirectory(dir) && platform::SetCurrentDirectory("..") &&
                     platform::SetCurrentDirectory("SOURCE") && HasDefaultMenu(platform::CurrentDirectory());
  platform::SetCurrentDirectory(back);
  return found;
}

}  // namespace

std::string StartDirectory(const std::string& current, const std::string& program) {
  // The current directory wins when both have a kit, and it is also the answer when neither has
  // one.
  if (KitBeside(current) || program.empty() || !KitBeside(program)) return current;
  return program;
}

bool RepairSourceDirectory(const std::string& start_dir) {
  // A stored directory that holds the menu file is kept, and nothing is written.
  if (HasDefaultMenu(settings::TarquilSource())) return true;
  const std::string back = platform::CurrentDirectory();
  platform::SetCurrentDirectory(start_dir);
  platform::SetCurrentDirectory("..");
  platform::SetCurrentDirectory("SOURCE");
  const std::string source = platform::CurrentDirectory();
  platform::SetCurrentDirectory(back);
  settings::SetTarquilSource(source.c_str());
  if (HasDefaultMenu(source)) return true;
  MessageWarning(kStrSourceDirIncorrect, source.c_str());
  return false;
}

bool EnterWorkingDir() {
  const std::string dir = settings::WorkingDir();
  if (dir.empty() || !platform::DirectoryExists(dir)) return false;
  return platform::SetCurrentDirectory(dir);
}

void CompleteFirstRun(const std::string& projects_dir) {
  const std::string back = platform::CurrentDirectory();
  platform::SetCurrentDirectory("..");
  // Has to come after the change to the parent and before the one to SOURCE, because without a
  // projects folder the parent itself is to become WorkingDir.
  if (!projects_dir.empty() && platform::DirectoryExists(projects_dir))
    settings::SetWorkingDir(FullPath(projects_dir).c_str());
  else
    settings::SetWorkingDir();
  platform::SetCurrentDirectory("SOURCE");
  settings::SetTarquilSource(platform::CurrentDirectory().c_str());
  platform::SetCurrentDirectory(back);
  settings::SetToolbar(settings::kToolbarHorizontal);
}

std::string ProjectsFolderFromEnvironment() {
  const char* value = std::getenv("TARQUIL_PROJECTS");
  return value ? value : "";
}

std::string DesktopAtStart(const std::string& command_line) {
  const std::string named = CommandLineDesktop(command_line);
  return named.empty() ? std::string(settings::LastDesktop()) : named;
}

std::string PrepareDesktopAtStart(const std::string& name) {
  if (name.empty()) return "";
  std::string checked = name;
  // A nonzero result is the number of the string that explains the broken rule.
  if (const int rule = CheckFileNameExtension(checked, ".TQN")) {
    MessageWarning(rule, checked.c_str());
    return "";
  }
  // The name is made full first: changing to its directory would otherwise
  // lose a relative one.
  const std::string full = platform::FileExists(checked) ? FullPath(checked) : "";
  const std::string dir = DirectoryPart(checked);
  // Done even when the file was not found, so the directory can change although the answer is
  // empty.
  if (!dir.empty() && platform::DirectoryExists(dir)) platform::SetCurrentDirectory(dir);
  return full;
}

}  // namespace tq::shell
