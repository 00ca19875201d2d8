#pragma once
// Opening the designers from the desktop panel: each opens as a maximised
// MDI child of its kind (class, icon, caption), the desktop window is
// minimised meanwhile and restored to normal size when the designer's
// window is destroyed. Until a designer does its own work its window has
// an empty client.
#include <windows.h>

#include <string>

#include "desktop/desktop_file.h"
#include "shell/core/child_kinds.h"

namespace tq::shell {

// Opens a designer window of `kind` captioned `caption` on `file` in the
// MDI client of `desktop_window`, which is minimised; null when the
// window cannot be made.
HWND OpenDesignerWindow(ChildKind kind, HWND desktop_window, const std::string& caption,
                        const std::string& file);

// The designers of a panel: what the panel model's DesignerHost asks of
// the frame.
class Win32Designers {
 public:
  explicit Win32Designers(HWND desktop_window) : desktop_window_(desktop_window) {}
  HWND OpenDataFile(const std::string& caption, const std::string& file) {
    return OpenDesignerWindow(ChildKind::DataFileDesigner, desktop_window_, caption, file);
  }
  HWND OpenWindow(const std::string& caption, const std::string& file) {
    return OpenDesignerWindow(ChildKind::WindowDesigner, desktop_window_, caption, file);
  }
  // The menu designer also receives the application's title and the
  // desktop; the empty designer keeps neither.
  HWND OpenMenu(const std::string& caption, const std::string& file, const std::string& title,
                DesktopFile& desktop) {
    (void)title;
    (void)desktop;
    return OpenDesignerWindow(ChildKind::MenuDesigner, desktop_window_, caption, file);
  }

 private:
  HWND desktop_window_;
};

}  // namespace tq::shell
