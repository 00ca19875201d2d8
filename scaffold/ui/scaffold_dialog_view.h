#pragma once
// The Win32 view of the New Desktop From Data Files dialog.
#include <windows.h>

#include "scaffold/scaffold_dialog.h"

namespace tq::ui {

// Runs the dialog on the model; true when it closed with Create, the
// chosen files read and their links found.
bool RunScaffoldDialog(HWND owner, scaffold::ScaffoldDialog& model);

}  // namespace tq::ui
