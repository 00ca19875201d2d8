#pragma once
// The application options: dialog 8000 "Options" with its two sub-dialogs
// "Include Files" (4350) and "Wireless Options" (2315), views over
// ApplicationOptionsModel and its parts.
#include <windows.h>

#include "desktop/app_options.h"

namespace tq::shell {

// Runs the options dialog over `options` (already opened on the desktop);
// true when it ended with OK.
bool RunOptionsDialog(HINSTANCE instance, HWND owner, ApplicationOptionsModel& options);

}  // namespace tq::shell
