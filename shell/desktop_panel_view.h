#pragma once
// The desktop panel's window: dialog 3000 inside the desktop window, a view
// over DesktopPanelModel. It copies the model's fields, combos and lists
// into the controls, forwards edits, focus changes, selections, buttons and
// keys, and does for the model what only a window can: the keyboard hook,
// the designers' windows, the watched start of the build, the "Compile
// Errors" window.
#include <windows.h>

#include <memory>
#include <string>

#include "shell/desktop_window.h"

namespace tq::shell {

// The desktop window tells its panel of its activation with this message
// (word parameter 1 when activated, 0 when deactivated).
inline constexpr UINT kPanelActivated = WM_APP + 30;
// Answers nonzero while the panel is inside an action (Generate, say, whose
// meter lets messages through): the desktop window must not close then,
// or the action would go on over a destroyed panel.
inline constexpr UINT kPanelBusy = WM_APP + 31;
// The lists of used windows, reports and data files are read again (the
// menu designer has closed).
inline constexpr UINT kPanelRefreshLists = WM_APP + 33;

// Makes the full desktop panel; the factory of the desktop window.
std::unique_ptr<DesktopPanel> MakeDesktopPanel(HWND desktop_window, HINSTANCE instance,
                                               const std::string& base_name);

}  // namespace tq::shell
