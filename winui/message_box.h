#pragma once
// Message boxes whose caption is never cut. The system sizes a message box
// to its text and buttons; some (Wine's) leave the caption out of that, so
// a short text under the program's caption gives a box that shows only the
// caption's beginning. ShowMessageBox widens such a box, before it shows,
// until the caption fits, and keeps its contents centred.
#include <windows.h>

namespace tq::win32 {

// MessageBoxA with the box widened when its caption needs it.
int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT style);

// The outer width a window needs for its caption text to show whole beside
// its caption buttons, with the system's caption font and frame.
int WidthForCaption(HWND window);

}  // namespace tq::win32
