// tq_e2e_probe: looks at the windows of a running program from beside it,
// for the end-to-end test of the sample project (run under Wine in the same
// prefix and on the same display as the program).
//
//   tq_e2e_probe wait TITLE SECONDS [MENU...]
//       waits for a visible top-level window whose caption begins with
//       TITLE; it must have a menu bar. With MENU texts the bar must hold
//       exactly those items, in that order, where the system lets another
//       program read them (Wine keeps a menu inside the program that made
//       it). Then watches for two seconds that no message box comes up and
//       that the window stays.
//   tq_e2e_probe command TITLE SECONDS ID CAPTION
//       sends that window the menu command ID and waits for a window with
//       the caption CAPTION inside it (an MDI child, say), without a message
//       box coming up.
//   tq_e2e_probe close TITLE SECONDS
//       asks that window to close (WM_CLOSE) and waits until it is gone.
//
// Exit code 0 when all holds, 1 otherwise (the reason on stdout), 2 for a
// wrong command line.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kUsage[] =
    "usage: tq_e2e_probe wait TITLE SECONDS [MENU...]\n"
    "       tq_e2e_probe command TITLE SECONDS ID CAPTION\n"
    "       tq_e2e_probe close TITLE SECONDS\n";

std::string Caption(HWND w) {
  char text[256] = {};
  GetWindowTextA(w, text, sizeof text);
  return text;
}

std::string ClassOf(HWND w) {
  char name[128] = {};
  GetClassNameA(w, name, sizeof name);
  return name;
}

struct Search {
  std::string title;
  HWND found = nullptr;
  std::vector<HWND> visible;   // every visible top-level window seen
};

BOOL CALLBACK Visit(HWND w, LPARAM data) {
  Search& s = *reinterpret_cast<Search*>(data);
  if (!IsWindowVisible(w)) return TRUE;
  s.visible.push_back(w);
  if (!s.found && Caption(w).rfind(s.title, 0) == 0) s.found = w;
  return TRUE;
}

Search Look(const std::string& title) {
  Search s;
  s.title = title;
  EnumWindows(Visit, reinterpret_cast<LPARAM>(&s));
  return s;
}

// Waits up to `seconds` for the window; null when it did not come.
HWND WaitFor(const std::string& title, double seconds) {
  const DWORD until = GetTickCount() + static_cast<DWORD>(seconds * 1000);
  for (;;) {
    Search s = Look(title);
    if (s.found) return s.found;
    if (static_cast<long>(GetTickCount() - until) >= 0) {
      std::printf("no window whose caption begins with \"%s\"; visible windows:\n", title.c_str());
      for (HWND w : s.visible)
        std::printf("  \"%s\" (%s)\n", Caption(w).c_str(), ClassOf(w).c_str());
      return nullptr;
    }
    Sleep(200);
  }
}

// Message boxes and other dialogs of the program that owns `w`.
std::vector<HWND> DialogsBeside(HWND w) {
  DWORD process = 0;
  GetWindowThreadProcessId(w, &process);
  std::vector<HWND> dialogs;
  for (HWND v : Look("").visible) {
    DWORD p = 0;
    GetWindowThreadProcessId(v, &p);
    if (p == process && v != w && ClassOf(v) == "#32770") dialogs.push_back(v);
  }
  return dialogs;
}

void PrintDialog(HWND d) {
  std::printf("a dialog is up: \"%s\"\n", Caption(d).c_str());
  for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (!Caption(c).empty()) std::printf("  %s: \"%s\"\n", ClassOf(c).c_str(), Caption(c).c_str());
}

int Wait(const std::string& title, double seconds, const std::vector<std::string>& menu) {
  HWND w = WaitFor(title, seconds);
  if (!w) return 1;
  RECT r{};
  GetWindowRect(w, &r);
  std::printf("window: \"%s\" class %s at %ld,%ld size %ldx%ld\n", Caption(w).c_str(),
              ClassOf(w).c_str(), r.left, r.top, r.right - r.left, r.bottom - r.top);
  bool ok = true;
  if (r.right - r.left < 100 || r.bottom - r.top < 100) {
    std::printf("the window is too small to be used\n");
    ok = false;
  }

  const HMENU m = GetMenu(w);
  const int count = m ? GetMenuItemCount(m) : 0;
  std::vector<std::string> bar;
  for (int i = 0; i < count; ++i) {
    char text[128] = {};
    GetMenuStringA(m, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    bar.push_back(text);
  }
  if (!m) {
    std::printf("the window has no menu bar\n");
    ok = false;
  } else if (count < 0) {
    std::printf("menu bar: present (its items cannot be read from another program here)\n");
  } else {
    std::printf("menu bar:");
    for (const std::string& t : bar) std::printf(" \"%s\"", t.c_str());
    std::printf("\n");
  }
  if (count >= 0 && !menu.empty() && bar != menu) {
    std::printf("the menu bar should be:");
    for (const std::string& t : menu) std::printf(" \"%s\"", t.c_str());
    std::printf("\n");
    ok = false;
  }

  // A program that shows an error box at start, or falls over, is not
  // running as it should even though its frame came up.
  for (int i = 0; i < 10; ++i) {
    Sleep(200);
    if (!IsWindow(w)) {
      std::printf("the window went away\n");
      return 1;
    }
  }
  for (HWND d : DialogsBeside(w)) {
    PrintDialog(d);
    ok = false;
  }
  return ok ? 0 : 1;
}

struct ChildSearch {
  std::string caption;
  HWND found = nullptr;
};

BOOL CALLBACK VisitChild(HWND w, LPARAM data) {
  ChildSearch& s = *reinterpret_cast<ChildSearch*>(data);
  if (IsWindowVisible(w) && Caption(w) == s.caption) {
    s.found = w;
    return FALSE;
  }
  return TRUE;
}

int Command(const std::string& title, double seconds, int id, const std::string& caption) {
  HWND w = WaitFor(title, 1);
  if (!w) return 1;
  PostMessageA(w, WM_COMMAND, static_cast<WPARAM>(id), 0);
  const DWORD until = GetTickCount() + static_cast<DWORD>(seconds * 1000);
  for (;;) {
    ChildSearch s;
    s.caption = caption;
    EnumChildWindows(w, VisitChild, reinterpret_cast<LPARAM>(&s));
    const std::vector<HWND> dialogs = DialogsBeside(w);
    for (HWND d : dialogs) PrintDialog(d);
    if (!dialogs.empty()) return 1;
    if (s.found) {
      RECT r{};
      GetWindowRect(s.found, &r);
      std::printf("command %d opened \"%s\" (%s) size %ldx%ld\n", id, caption.c_str(),
                  ClassOf(s.found).c_str(), r.right - r.left, r.bottom - r.top);
      return 0;
    }
    if (static_cast<long>(GetTickCount() - until) >= 0) {
      std::printf("command %d opened no window \"%s\"\n", id, caption.c_str());
      return 1;
    }
    Sleep(200);
  }
}

int Close(const std::string& title, double seconds) {
  HWND w = WaitFor(title, 1);
  if (!w) return 1;
  PostMessageA(w, WM_CLOSE, 0, 0);
  const DWORD until = GetTickCount() + static_cast<DWORD>(seconds * 1000);
  while (IsWindow(w)) {
    if (static_cast<long>(GetTickCount() - until) >= 0) {
      std::printf("the window did not close\n");
      for (HWND d : DialogsBeside(w)) PrintDialog(d);
      return 1;
    }
    Sleep(200);
  }
  std::printf("closed\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string command = argv[1];
  const std::string title = argv[2];
  const double seconds = std::atof(argv[3]);
  std::vector<std::string> menu(argv + 4, argv + argc);
  int rc = 2;
  if (command == "wait")
    rc = Wait(title, seconds, menu);
  else if (command == "command" && menu.size() == 2)
    rc = Command(title, seconds, std::atoi(menu[0].c_str()), menu[1]);
  else if (command == "close" && menu.empty())
    rc = Close(title, seconds);
  else
    std::fputs(kUsage, stderr);
  std::fflush(stdout);
  return rc;
}
