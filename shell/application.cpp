#include "shell/application.h"

#include <algorithm>
#include <vector>

#include "shell/help_view.h"
#include "shell/main_frame.h"

namespace tq::shell {
namespace {

struct Loop {
  MainFrame* frame = nullptr;
  HACCEL accelerators = nullptr;
  std::vector<HWND> modeless;
};
Loop g_loop;

HWND ActiveModelessDialog() {
  HWND active = GetActiveWindow();
  if (!active) return nullptr;
  const auto& m = g_loop.modeless;
  return std::find(m.begin(), m.end(), active) != m.end() ? active : nullptr;
}

// True when one of the three handlers took the message.
bool PreTranslate(MSG& msg) {
  if (HandleHelpKey(msg)) return true;
  if (HWND dialog = ActiveModelessDialog(); dialog && IsDialogMessageA(dialog, &msg)) return true;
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

int RunApplication(HINSTANCE instance, const char* command_line, int show, ScriptFileUI* script) {
  MainFrame frame(instance, command_line ? command_line : "");
  frame.SetScript(script);
  g_loop.frame = &frame;
  g_loop.accelerators = LoadAcceleratorsA(instance, "FILECOMMANDS");
  InstallHelpHooks();
  if (!frame.Create(show)) {
    RemoveHelpHooks();
    g_loop = Loop{};
    return 1;
  }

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
  RemoveHelpHooks();
  g_loop = Loop{};
  return status;
}

MainFrame* Frame() { return g_loop.frame; }

HWND MainWindow() { return g_loop.frame ? g_loop.frame->hwnd() : nullptr; }

void ModelessDialogCreated(HWND dialog) {
  if (dialog) g_loop.modeless.push_back(dialog);
}

void ModelessDialogGone(HWND dialog) {
  auto& m = g_loop.modeless;
  m.erase(std::remove(m.begin(), m.end(), dialog), m.end());
}

void PumpWaitingMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // PeekMessageA has taken WM_QUIT off the queue. Unless it is posted again, GetMessageA in
      // the main loop would not return 0 and the exit code would be lost.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    Dispatch(msg);
  }
}

}  // namespace tq::shell
