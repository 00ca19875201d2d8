#pragma once
// The Win32 view of the menu designer: the client window of a menu
// designer's MDI child, with the bar of buttons (dialog 200) on top and
// the live preview, a captioned, sizable window whose menu bar is the menu
// under design. The rules live in menudesign/menu_designer.h.
#include <windows.h>

#include <string>

#include "winui/designer_client.h"

namespace tq::ui {

// Creates the designer on `file` as a child filling `parent` (the MDI
// child). `context` gives the preview's caption (the application's title)
// and the desktop that keeps the background brush. Null when the window
// cannot be made.
HWND CreateMenuDesignerClient(HWND parent, const std::string& file,
                              const tq::win32::DesignerContext& context);

}  // namespace tq::ui
