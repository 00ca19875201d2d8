#pragma once
// The frame's desktop commands: New Desktop, Open Desktop, the creation of a
// new desktop's project directory, opening the desktop window and the
// question asked before a desktop window closes. The window work is left to
// a host (the frame), so that the decisions can be followed without one.
#include <functional>
#include <string>

#include "common/ui.h"

namespace tq::shell {

class DesktopHost {
 public:
  virtual ~DesktopHost() = default;
  // Sends WM_CLOSE to the open desktop's window, which may refuse.
  virtual void CloseDesktopWindow() = 0;
  // Creates the desktop child window for `file`, which creates its panel
  // and counts itself as the open desktop.
  virtual void CreateDesktopWindow(const std::string& file) = 0;
};

// New Desktop: asks for a name, reduces it (letters, digits, underscores, at
// most 8, ".TQN"), asks again while that file exists, then creates the
// project directory and, unless that is cancelled, opens the desktop.
void NewDesktop(DesktopHost& host);

// Open Desktop: the open dialog for desktop files, which makes the chosen
// folder current (a cancelled dialog restores the old one); the .TQN rule;
// a desktop that does not exist goes through the project directory first.
void OpenExistingDesktop(DesktopHost& host);

// Asks "Create Project Directory:  %s ?" with the name without extension.
// Yes creates that directory and makes it current (the file name then loses
// its directory); a failure shows "Invalid Path:  %s" or "Path Already
// Exists:  %s" and answers Cancel. Unless the answer is Cancel, the default
// icon and menu are copied from the source directory into the current one.
// Answers kYes, kNo or kCancel.
int CreateProjectDirectory(std::string& file);

// Closes an open desktop first (stopping when it stays open), then, with
// the wait cursor, writes LastDesktop (the full name) and creates the
// desktop window. Answers whether the window was created.
bool OpenDesktopWindow(DesktopHost& host, const std::string& file);

// Whether a desktop window may close: a modified desktop asks "DeskTop  %s
// Has Changed ... Update?"; Yes accepts, No discards, Cancel keeps it open.
bool DesktopMayClose(bool modified, const std::string& file, Owner window,
                     const std::function<void()>& accept, const std::function<void()>& discard);

}  // namespace tq::shell
