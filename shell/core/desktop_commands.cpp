#include "shell/core/desktop_commands.h"

#include "common/filecopy.h"
#include "common/filenames.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/string_numbers.h"
#include "common/string_table.h"
#include "platform/fs.h"
#include "shell/core/frame_rules.h"

namespace tq::shell {
namespace {

constexpr std::size_t kNameMax = 129;

// The directory that holds `path`, "." when it names none.
std::string ParentOf(const std::string& path) {
  const std::size_t sep = path.find_last_of("\\/:");
  if (sep == std::string::npos) return ".";
  if (sep == 0 || path[sep] == ':') return path.substr(0, sep + 1);
  return path.substr(0, sep);
}

}  // namespace

void NewDesktop(DesktopHost& host) {
  std::string name;
  for (;;) {
    if (!UI().Input(0, "New Desktop", "Enter New Desktop Name (Truncated to 8 chars)",
                    name, kNameMax))
      return;
    name = ReduceDesktopName(name);
    // A name with nothing left of it cannot be a desktop: say why and ask again.
    if (const int rule = CheckFileName(name)) {
      MessageWarning(rule, name.c_str());
      continue;
    }
    if (!platform::FileExists(name)) break;
    MessageWarning(kStrFileExists, name.c_str());
  }
  if (CreateProjectDirectory(name) == kCancel) return;
  OpenDesktopWindow(host, name);
}

void OpenExistingDesktop(DesktopHost& host) {
  const std::string saved = platform::CurrentDirectory();
  FileDialogRequest r;
  r.filter = std::string(StringText(kStrDesktopFilter));
  r.title = std::string(StringText(kStrOpenDesktopTitle));
  r.initial = "*.TQN";
  r.default_ext = DefaultExtensionOfFilter(r.filter);
  std::string name = r.initial;
  if (!UI().FileDialog(r, name)) {
    platform::SetCurrentDirectory(saved);
    return;
  }
  if (const int rule = CheckFileNameExtension(name, ".TQN")) {
    MessageWarning(rule, name.c_str());
    return;
  }
  if (!platform::FileExists(name) && CreateProjectDirectory(name) == kCancel) return;
  OpenDesktopWindow(host, name);
}

int CreateProjectDirectory(std::string& file) {
  const std::string dir = PathWithoutExtension(file);
  const int answer = MessageQuestionCancel(kStrCreateProjectDir, dir.c_str());
  if (answer == kYes) {
    if (!platform::MakeDirectory(dir) || !platform::SetCurrentDirectory(dir)) {
      // A folder that cannot be made where its parent exists is taken (or
      // forbidden); one whose parent is missing has no valid path.
      MessageWarning(platform::DirectoryExists(ParentOf(dir)) ? kStrPathExists : kStrInvalidPath,
                     dir.c_str());
      return kCancel;
    }
    file = NameWithExtension(file);
  }
  if (answer != kCancel) CopyWithExpansion(settings::TarquilSource());
  return answer;
}

bool OpenDesktopWindow(DesktopHost& host, const std::string& file) {
  if (OpenDesktops() > 0) {
    host.CloseDesktopWindow();
    if (OpenDesktops() > 0) return false;
  }
  UI().WaitCursor(true);
  settings::SetLastDesktop(FullPath(file).c_str());
  host.CreateDesktopWindow(file);
  UI().WaitCursor(false);
  return true;
}

bool DesktopMayClose(bool modified, const std::string& file, Owner window,
                     const std::function<void()>& accept, const std::function<void()>& discard) {
  if (!modified) return true;
  switch (MessageQuestionCancel(kStrDesktopChanged, file.c_str(), window)) {
    case kYes:
      accept();
      return true;
    case kNo:
      discard();
      return true;
    default:
      return false;
  }
}

}  // namespace tq::shell
