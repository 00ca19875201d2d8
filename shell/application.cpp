#include "shell/application.h"

#include "shell/main_frame.h"

namespace tq::shell {
namespace {

struct Loop {
  MainFrame* frame = nullptr;
  HACCEL accelerators = nullptr;
  HWND active_dialog = nullptr;
};
Loop g_loop;

// True when one of the three handlers took the message.
bool PreTranslate(MSG& msg) {
  if (g_loop.active_dialog && IsDialogMessageA(g_loop.active_dialog, &msg)) return true;
  if (!g_loop.frame) return false;
  if (g_loop.accelerators && TranslateAcceleratorA(g_loop.frame->hwnd(), g_loop.accelerators, &msg))
    return true;
  return g_loop.frame->client() && TranslateMDISysAccel(g_loop.frame->client(), &msg);
}

void Dispatch(MSG& msg) {
  if (PreTranslate(msg)) return;
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
}

}  // namespace

int RunApplication(HINSTANCE instance, const char* command_line, int show) {
  MainFrame frame(instance, command_line);
  if (!frame.Create(show)) return 1;
  g_loop.frame = &frame;
  g_loop.accelerators = LoadAcceleratorsA(instance, "FILECOMMANDS");

  MSG msg{};
  int status = 0;
  for (;;) {
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {
      status = static_cast<int>(msg.wParam);
      break;
    }
    if (got == -1) {
      status = 1;
      break;
    }
    Dispatch(msg);
  }
  g_loop = Loop{};
  return status;
}

HWND MainWindow() { return g_loop.frame ? g_loop.frame->hwnd() : nullptr; }

void ModelessDialogActivated(HWND dialog, WPARAM activate_wparam) {
  if (LOWORD(activate_wparam) != WA_INACTIVE)
    g_loop.active_dialog = dialog;
  else if (g_loop.active_dialog == dialog)
    g_loop.active_dialog = nullptr;
}

void ModelessDialogGone(HWND dialog) {
  if (g_loop.active_dialog == dialog) g_loop.active_dialog = nullptr;
}

void PumpWaitingMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    Dispatch(msg);
  }
}

}  // namespace tq::shell
