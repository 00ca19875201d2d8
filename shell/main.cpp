// Tarquil.exe: program entry.
#include <windows.h>
#include <commctrl.h>

#include "shell/application.h"
#include "shell/win32_ui.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int show) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);

  tq::shell::Win32UI ui(instance);
  tq::SetUI(&ui);
  const int status = tq::shell::RunApplication(instance, command_line, show);
  tq::SetUI(nullptr);
  return status;
}
