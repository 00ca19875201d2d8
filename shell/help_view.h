#pragma once
// The help commands under Win32: the guide's pages opened in the user's
// browser, and F1 and Shift+F1 answered with the topic of the window under
// the keyboard. What is opened for what is decided in shell/core/help_guide.
#include <windows.h>

#include "shell/core/help_guide.h"

namespace tq::shell {

// Installs the thread's hooks: one remembers the caption of each dialog
// template as its dialog is made (the caption a dialog shows may change
// later), one answers F1 and Shift+F1 inside modal dialogs and message
// boxes with the topic of that dialog.
void InstallHelpHooks();
void RemoveHelpHooks();

// The topic of `window` and the windows it belongs to (see TopicOfWindows).
const HelpTopic& TopicOfWindow(HWND window);

// Opens the topic's page in the browser; when that is not possible, says
// where the page is, in a box owned by `owner`.
void OpenHelpTopic(HWND owner, const HelpTopic& topic);

// F1 in the program's own message loop: the topic of the window with the
// keyboard. True when the message was F1 and has been answered.
bool HandleHelpKey(const MSG& msg);

}  // namespace tq::shell
