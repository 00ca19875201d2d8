#pragma once
// The clients of the designer windows: the window inside a designer's MDI
// child that does the designer's work. The child window (child_window.h)
// keeps the file name, the modified flag, Save and Save As; its client
// draws, edits, and saves when told (kClientSave, kClientSaveAs), and
// reports changes with kChildSetModified.
#include <windows.h>

#include <string>

#include "shell/core/child_kinds.h"
#include "winui/designer_client.h"

namespace tq::shell {

using win32::DesignerContext;

// Creates the client of the designer of `kind` on `file`, a child filling
// `parent`; null when that kind's designer cannot be made (the caller then
// leaves the window empty).
HWND CreateDesignerClient(ChildKind kind, HWND parent, const std::string& file,
                          const DesignerContext& context);

}  // namespace tq::shell
