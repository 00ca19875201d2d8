#pragma once
// Opening the designers from the desktop panel: each opens as a maximised
// MDI child of its kind (class, icon, caption), the desktop window is
// minimised meanwhile and restored to normal size when the designer's
// window is destroyed. The designer itself is the window's client
// (designer_clients.h).
#include <windows.h>

#include <string>

#include "desktop/desktop_file.h"
#include "shell/core/child_kinds.h"
#include "shell/designer_clients.h"

namespace tq::shell {

// Opens a designer window of `kind` captioned `caption` on `file` in the
// MDI client of `desktop_window`, which is minimised; null when the
// window cannot be made.
HWND OpenDesignerWindow(ChildKind kind, HWND desktop_window, const std::string& caption,
                        const std::string& file, const DesignerContext& context = {});

// The designers of a panel: what the panel model's DesignerHost asks of
// the frame.
class Win32Designers {
 public:
  explicit Win32Designers(HWND desktop_window) : desktop_window_(desktop_window) {}
  HWND OpenDataFile(const std::string& caption, const std::string& file,
                    DesktopFile* desktop = nullptr) {
    return OpenDesignerWindow(ChildKind::DataFileDesigner, desktop_window_, caption, file,
                              DesignerContext{{}, desktop});
  }
  HWND OpenWindow(const std::string& caption, const std::string& file) {
    return OpenDesignerWindow(ChildKind::WindowDesigner, desktop_window_, caption, file);
  }
  // The menu designer also receives the application's title and the
  // desktop.
  HWND OpenMenu(const std::string& caption, const std::string& file, const std::string& title,
                DesktopFile& desktop) {
    return OpenDesignerWindow(ChildKind::MenuDesigner, desktop_window_, caption, file,
                              DesignerContext{title, &desktop});
  }

 private:
  HWND desktop_window_;
};

}  // namespace tq::shell
