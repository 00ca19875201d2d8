#include "winui/key_hook.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "shell/core/frame_rules.h"

namespace tq::win32 {
namespace {

std::vector<KeyHookEntry*> g_entries;   // in the order of registration
HHOOK g_hook = nullptr;

}  // namespace

LRESULT CALLBACK SharedKeyHook(int code, WPARAM wparam, LPARAM lparam) {
  const bool key_down = code == HC_ACTION && (lparam & 0x80000000) == 0;
  if (key_down && shell::ModalCommandFlag() == 0) {
    // A handler may end a view (and its entry) while the others are asked.
    const std::vector<KeyHookEntry*> entries = g_entries;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      if (std::find(g_entries.begin(), g_entries.end(), *it) == g_entries.end()) continue;
      if ((*it)->handler_(wparam, lparam)) return 1;
    }
  }
  return CallNextHookEx(g_hook, code, wparam, lparam);
}

KeyHookEntry::KeyHookEntry(KeyHandler handler) : handler_(std::move(handler)) {
  g_entries.push_back(this);
  if (!g_hook) g_hook = SetWindowsHookExA(WH_KEYBOARD, SharedKeyHook, nullptr, GetCurrentThreadId());
}

KeyHookEntry::~KeyHookEntry() {
  std::erase(g_entries, this);
  if (g_entries.empty() && g_hook) {
    UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
  }
}

}  // namespace tq::win32
