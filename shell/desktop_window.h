#pragma once
// The desktop window: the MDI child "DESKTOP" that holds the panel of the
// open desktop. It sizes itself to the panel, counts itself as the open
// desktop while it exists, and asks before it closes.
//
// The panel is made by a factory, so that the full desktop panel can take
// the place of the plain one that hosts dialog 3000 as it stands.
#include <windows.h>

#include <memory>
#include <string>

#include "shell/child_window.h"

namespace tq::shell {

class DesktopPanel {
 public:
  virtual ~DesktopPanel() = default;
  // The panel's dialog window, a child of the desktop window.
  virtual HWND hwnd() const = 0;
  // Accepts the changes (store fields, commit) or discards them (revert):
  // the answers to the close question.
  virtual void Accept() = 0;
  virtual void Discard() = 0;
};

// Makes the panel of the desktop `base_name` (the current directory is the
// desktop's) inside `desktop_window`; null when it cannot be made.
using DesktopPanelFactory = std::unique_ptr<DesktopPanel> (*)(HWND desktop_window,
                                                              HINSTANCE instance,
                                                              const std::string& base_name);
void SetDesktopPanelFactory(DesktopPanelFactory factory);

// The panel until the full one is installed: dialog 3000 with its
// controls and no behaviour of its own, over the open desktop file, which
// it saves (commits) on 0x630D and saves under a new name on 0x630E.
std::unique_ptr<DesktopPanel> MakePlainDesktopPanel(HWND desktop_window, HINSTANCE instance,
                                                    const std::string& base_name);

class DesktopWindow : public ChildWindow {
 public:
  // Creates the window captioned "Tarquil Desktop  --  " and `file`, with
  // its panel for the desktop's base name. Null when it cannot be made.
  static DesktopWindow* Open(HWND mdi_client, HINSTANCE instance, const std::string& file);

  bool MayClose() override;

 private:
  explicit DesktopWindow(std::string file) : ChildWindow(ChildKind::Desktop, std::move(file)) {}
  LRESULT Handle(UINT msg, WPARAM wparam, LPARAM lparam) override;

  std::unique_ptr<DesktopPanel> panel_;
};

}  // namespace tq::shell
