#pragma once
// The window designer as the client of its MDI child: the bar (dialog 600)
// across the top and, below it, the window under design ("TChildWindow")
// with one "Q_Control" window per item. Every rule lives in DesignSurface;
// this view turns mouse and keys into its calls and paints what it holds.
//
// Messages the client answers (shell/child_window.h): 0x630D save, 0x630E
// save under a new name. It sends WM_USER+1 to its parent when the
// modified state changes and WM_USER+2 when the status read-out changes.
#include <windows.h>

#include <string>

namespace tq::ui {

// Creates the designer on the window file `file` as a child filling
// `parent`; null when the windows cannot be made.
HWND CreateWindowDesignerClient(HWND parent, const std::string& file);

// The status read-out of the designer whose client is `client`
// ("x:... y:... w:... h:..." and the order of the current item; empty
// without one).
std::string WindowDesignerReadout(HWND client);

}  // namespace tq::ui
