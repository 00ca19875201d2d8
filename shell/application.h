#pragma once
// The application: creates the main frame and runs the one message loop.
// Every message goes first to the active modeless dialog (dialog-box
// keyboard handling), then to the accelerators "FILECOMMANDS", then to the
// MDI system accelerators.
#include <windows.h>

namespace tq::shell {

class MainFrame;
class ScriptFileUI;

// Creates the frame, runs the loop until the frame is gone and answers the
// exit status (the WM_QUIT code), or 1 when the frame could not be created.
// `script` (null unless a test drives the program) hears of every command.
int RunApplication(HINSTANCE instance, const char* command_line, int show, ScriptFileUI* script);

// The frame while it exists.
MainFrame* Frame();
// The frame window while it exists; owner of dialogs that are given none.
HWND MainWindow();

// Modeless dialogs are known to the loop from creation to destruction; the
// one that is active gets the dialog-box keyboard handling.
void ModelessDialogCreated(HWND dialog);
void ModelessDialogGone(HWND dialog);

// Dispatches every message waiting in the queue, with the loop's handling.
// A WM_QUIT found there is posted again for the main loop and ends the pump.
void PumpWaitingMessages();

}  // namespace tq::shell
