#pragma once
// The application: creates the main frame and runs the one message loop.
// Every message goes first to the active modeless dialog, then to the
// accelerators "FILECOMMANDS", then to the MDI system accelerators.
#include <windows.h>

namespace tq::shell {

// Creates the frame, runs the loop until the frame is gone and answers the
// exit status (the WM_QUIT code), or 1 when the frame could not be created.
int RunApplication(HINSTANCE instance, const char* command_line, int show);

// The frame window while it exists; owner of dialogs that are given none.
HWND MainWindow();

// Modeless dialogs report their activation (WM_ACTIVATE) so that the loop
// gives them dialog-box keyboard handling while they are active.
void ModelessDialogActivated(HWND dialog, WPARAM activate_wparam);
// A modeless dialog that is being destroyed stops receiving messages.
void ModelessDialogGone(HWND dialog);

// Dispatches every message waiting in the queue, with the loop's handling.
// A WM_QUIT found there is posted again for the main loop and ends the pump.
void PumpWaitingMessages();

}  // namespace tq::shell
