#pragma once
// The frame's dialogs: views over the models of shell/core and of the
// driver registry. Each copies the model's fields into its controls, the
// controls back into the model, and forwards the buttons.
#include <windows.h>

#include "shell/core/settings_dialogs.h"

namespace tq::shell {

// The first-run dialog "Tarquil Information"; true when it ended with OK.
bool RunFirstRunDialog(HINSTANCE instance, HWND owner);
// The Directories dialog.
void RunDirectoriesDialog(HINSTANCE instance, HWND owner);
// The Icon Editor or the Custom Editor dialog.
void RunEditorProgramDialog(HINSTANCE instance, HWND owner, EditorDialogModel::Which which);
// "DLL's For DataBase Files".
void RunRegistryDialog(HINSTANCE instance, HWND owner);
// The About box.
void RunAboutDialog(HINSTANCE instance, HWND owner);
// The splash screen: the About box without its OK button, modeless, shown
// in the middle of the screen.
HWND CreateSplash(HINSTANCE instance, HWND owner);

}  // namespace tq::shell
