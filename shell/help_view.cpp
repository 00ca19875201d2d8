/*
 * Finds the guide page for a window and opens it in a browser. Two hooks on the installing thread
 * feed this: one tags each new captioned dialog with an index into a shared caption list, the
 * other catches F1 while a modal dialog runs its own message loop. Both that hook and the main
 * loop's key handler walk from a window up through its parents, gather class names and tagged
 * captions, and open the topic chosen from them. Captions are only appended, so an index stays
 * valid; a dialog made before the hooks are installed has no tag and reports an empty caption.
 */
#include "shell/help_view.h"

#include <shellapi.h>

#include <string>
#include <vector>

#include "common/messages.h"
#include "common/ui.h"
#include "platform/fs.h"
#include "winui/win32_owner.h"

namespace tq::shell {
namespace {

constexpr char kCaptionProperty[] = "TqDialogCaption";

HHOOK g_cbt = nullptr;
HHOOK g_filter = nullptr;
// The template captions of the dialogs made so far; a dialog's property
// holds its index plus one (captions repeat: the same template serves
// many dialogs).
std::vector<std::string> g_captions;

bool IsDialogWindow(HWND w) {
  // A class name too long for the buffer is cut to 15 characters, which still cannot equal the
  // six-character dialog class name.
  char cls[16] = {};
  GetClassNameA(w, cls, sizeof cls);
  return std::string(cls) == "#32770";
}

LRESULT CALLBACK CbtProc(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_CREATEWND) {
    HWND w = reinterpret_cast<HWND>(wparam);
    const CREATESTRUCTA* cs = reinterpret_cast<CBT_CREATEWNDA*>(lparam)->lpcs;
    if (cs && cs->lpszName && *cs->lpszName && IsDialogWindow(w)) {
      std::size_t i = 0;
      while (i < g_captions.size() && g_captions[i] != cs->lpszName) ++i;
      if (i == g_captions.size()) g_captions.emplace_back(cs->lpszName);
      // The first caption has index 0 and is stored as 1, because GetPropA returns null, read back
      // as 0, for a window without the property.
      SetPropA(w, kCaptionProperty, reinterpret_cast<HANDLE>(i + 1));
    }
  } else if (code == HCBT_DESTROYWND) {
    RemovePropA(reinterpret_cast<HWND>(wparam), kCaptionProperty);
  }
  return CallNextHookEx(g_cbt, code, wparam, lparam);
}

bool IsF1(const MSG& msg) {
  // GetKeyState is negative while a key is down, so Ctrl+F1 is not matched. Shift is let through
  // here and tested by HandleHelpKey.
  return msg.message == WM_KEYDOWN && msg.wParam == VK_F1 && GetKeyState(VK_CONTROL) >= 0;
}

LRESULT CALLBACK FilterProc(int code, WPARAM wparam, LPARAM lparam) {
  const MSG* msg = reinterpret_cast<const MSG*>(lparam);
  if (code == MSGF_DIALOGBOX && msg && IsF1(*msg)) {
    HWND dialog = GetAncestor(msg->hwnd, GA_ROOT);
    OpenHelpTopic(dialog, TopicOfWindow(dialog));
    // A nonzero answer keeps the dialog from processing the key as well.
    return TRUE;
  }
  return CallNextHookEx(g_filter, code, wparam, lparam);
}

HelpWindow FactsOf(HWND w) {
  HelpWindow facts;
  const auto i = reinterpret_cast<std::size_t>(GetPropA(w, kCaptionProperty));
  if (i > 0 && i <= g_captions.size()) facts.dialog_caption = g_captions[i - 1];
  char cls[64] = {};
  GetClassNameA(w, cls, sizeof cls);
  facts.class_name = cls;
  return facts;
}

// Wine's browser bridge in the system folder; empty where there is none.
std::string WineBridge() {
  char dir[MAX_PATH] = {};
  const UINT n = GetSystemDirectoryA(dir, sizeof dir);
  // GetSystemDirectoryA returns 0 on failure and the needed size when the buffer is too small;
  // neither leaves a usable path.
  if (n == 0 || n >= sizeof dir) return "";
  const std::string bridge = std::string(dir) + "\\winebrowser.exe";
  return platform::FileExists(bridge) ? bridge : "";
}

void Say(HWND owner, const std::string& text) {
  MessageRequest m;
  m.kind = BoxKind::Warning;
  m.text = text;
  m.caption = kAppCaption;
  m.owner = tq::win32::OwnerOf(owner);
  UI().Show(m);
}

}  // namespace

void InstallHelpHooks() {
  const DWORD thread = GetCurrentThreadId();
  if (!g_cbt) g_cbt = SetWindowsHookExA(WH_CBT, CbtProc, nullptr, thread);
  if (!g_filter) g_filter = SetWindowsHookExA(WH_MSGFILTER, FilterProc, nullptr, thread);
}

void RemoveHelpHooks() {
  if (g_cbt) UnhookWindowsHookEx(g_cbt);
  if (g_filter) UnhookWindowsHookEx(g_filter);
  g_cbt = g_filter = nullptr;
}

// The window, then its parents and owners up to the frame.
const HelpTopic& TopicOfWindow(HWND window) {
  std::vector<HelpWindow> chain;
  // GetParent gives the owner of a popup window and null for an unowned top-level one, which ends
  // the walk.
  for (HWND w = window; w; w = GetParent(w)) chain.push_back(FactsOf(w));
  return TopicOfWindows(chain);
}

void OpenHelpTopic(HWND owner, const HelpTopic& topic) {
  const std::string file = GuideFile(platform::ProgramDirectory(), topic);
  if (!platform::FileExists(file)) {
    Say(owner, GuideMissingText(file));
    return;
  }
  char program[MAX_PATH] = {};
  // Results up to 32 are errors; the name is then emptied so that ChooseBrowser gets an empty
  // program.
  if (reinterpret_cast<INT_PTR>(FindExecutableA(file.c_str(), nullptr, program)) <= 32)
    program[0] = '\0';
  const BrowserChoice choice = ChooseBrowser(program, WineBridge());
  bool shown;
  if (choice.start == BrowserStart::Bridge) {
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    shown = RunBridge(choice.program, file);
    SetCursor(old);
  } else {
    shown = reinterpret_cast<INT_PTR>(ShellExecuteA(owner, "open", file.c_str(), nullptr,
                                                    nullptr, SW_SHOWNORMAL)) > 32;
  }
  if (!shown) Say(owner, NoBrowserText(file));
}

bool HandleHelpKey(const MSG& msg) {
  // Shift+F1 returns false here, leaving the message to the caller's loop.
  if (!IsF1(msg) || GetKeyState(VK_SHIFT) < 0) return false;
  OpenHelpTopic(GetAncestor(msg.hwnd, GA_ROOT), TopicOfWindow(msg.hwnd));
  return true;
}

}  // namespace tq::shell
