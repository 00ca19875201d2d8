#pragma once
// Driving Tarquil.exe from a test: each test starts the program in a fresh
// folder with its own settings file and a script of answers for the boxes
// and file dialogs it will show (TARQUIL_SCRIPT), then works its windows
// with messages and reads back controls, settings and the script's log.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "support/test_support.h"

namespace tq::gui {

inline std::string ExeFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string s = path;
  return s.substr(0, s.find_last_of("\\/") + 1);
}

inline std::string TarquilExe() { return ExeFolder() + "Tarquil.exe"; }

// A module's file opened for its resources only.
class ModuleFile {
 public:
  explicit ModuleFile(const std::string& path)
      : module_(LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
  ~ModuleFile() {
    if (module_) FreeLibrary(module_);
  }
  ModuleFile(const ModuleFile&) = delete;
  ModuleFile& operator=(const ModuleFile&) = delete;
  HMODULE get() const { return module_; }

 private:
  HMODULE module_;
};

// Sets an environment variable for the programs started meanwhile.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    char old[MAX_PATH];
    const DWORD n = GetEnvironmentVariableA(name, old, sizeof old);
    had_ = n > 0 && n < sizeof old;
    if (had_) old_ = old;
    SetEnvironmentVariableA(name, value.c_str());
  }
  ~ScopedEnv() { SetEnvironmentVariableA(name_, had_ ? old_.c_str() : nullptr); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

// A started program that is ended by force if the test leaves it running.
class Program {
 public:
  Program() = default;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program() { Kill(); }

  bool Start(const std::string& exe, const std::string& args, const std::string& folder) {
    Kill();
    std::string command = "\"" + exe + "\"" + (args.empty() ? "" : " " + args);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    return CreateProcessA(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder.c_str(), &si, &pi_) != 0;
  }
  void Kill() {
    if (!pi_.hProcess) return;
    if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(pi_.hProcess, 99);
      WaitForSingleObject(pi_.hProcess, 5000);
    }
    CloseHandle(pi_.hThread);
    CloseHandle(pi_.hProcess);
    pi_ = {};
  }
  DWORD id() const { return pi_.dwProcessId; }
  // The exit code, or STILL_ACTIVE when it has not ended within `ms`.
  DWORD WaitForExit(DWORD ms) const {
    DWORD code = STILL_ACTIVE;
    if (pi_.hProcess && WaitForSingleObject(pi_.hProcess, ms) == WAIT_OBJECT_0)
      GetExitCodeProcess(pi_.hProcess, &code);
    return code;
  }

 private:
  PROCESS_INFORMATION pi_{};
};

inline std::string ClassOf(HWND w) {
  char cls[64] = {};
  GetClassNameA(w, cls, sizeof cls);
  return cls;
}

inline std::string TextOf(HWND w) {
  char text[512] = {};
  DWORD_PTR n = 0;
  if (!SendMessageTimeoutA(w, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                           SMTO_ABORTIFHUNG, 3000, &n))
    return "<no answer>";
  return text;
}

inline std::string ItemTextOf(HWND dlg, int id) { return TextOf(GetDlgItem(dlg, id)); }

// The rows of a list box of another process; the wide form of the message
// is the one whose text comes back whole across processes.
inline std::vector<std::string> ListRows(HWND list) {
  std::vector<std::string> rows;
  const LRESULT n = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    wchar_t wide[256] = {};
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(wide));
    char text[256] = {};
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    rows.emplace_back(text);
  }
  return rows;
}

// Waits for a condition, checking every 50 ms; false when `ms` pass first.
template <class F>
bool WaitFor(F done, DWORD ms = 10000) {
  for (DWORD waited = 0;; waited += 50) {
    if (done()) return true;
    if (waited >= ms) return false;
    Sleep(50);
  }
}

struct WindowSearch {
  DWORD process;
  const std::string* cls;
  const std::string* title;
  HWND found = nullptr;
};

inline BOOL CALLBACK MatchWindow(HWND w, LPARAM lp) {
  auto* s = reinterpret_cast<WindowSearch*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid != s->process || !IsWindowVisible(w) || ClassOf(w) != *s->cls) return TRUE;
  char text[256] = {};
  GetWindowTextA(w, text, sizeof text);
  if (!s->title->empty() && *s->title != text) return TRUE;
  s->found = w;
  return FALSE;
}

// A visible top-level window of `process` with that class and title (an
// empty title matches any).
inline HWND FindTopWindow(DWORD process, const std::string& cls, const std::string& title) {
  WindowSearch search{process, &cls, &title};
  EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

struct AnyWindowSearch {
  const char* cls;
  const char* title;
  HWND found = nullptr;
};

inline BOOL CALLBACK MatchAnyWindow(HWND w, LPARAM lp) {
  auto* s = reinterpret_cast<AnyWindowSearch*>(lp);
  if (!IsWindowVisible(w) || ClassOf(w) != s->cls) return TRUE;
  char text[256] = {};
  GetWindowTextA(w, text, sizeof text);
  if (std::string(text) != s->title) return TRUE;
  s->found = w;
  return FALSE;
}

// A visible top-level window of any process.
inline HWND FindAnyTopWindow(const char* cls, const char* title) {
  AnyWindowSearch search{cls, title};
  EnumWindows(MatchAnyWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The process of a window that the test did not start itself; ended by
// force if the test leaves it running.
class ForeignProcess {
 public:
  explicit ForeignProcess(HWND w) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    handle_ = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, pid);
  }
  ~ForeignProcess() {
    if (!handle_) return;
    if (WaitForSingleObject(handle_, 0) == WAIT_TIMEOUT) TerminateProcess(handle_, 99);
    CloseHandle(handle_);
  }
  ForeignProcess(const ForeignProcess&) = delete;
  ForeignProcess& operator=(const ForeignProcess&) = delete;
  bool Ended(DWORD ms) const { return handle_ && WaitForSingleObject(handle_, ms) == WAIT_OBJECT_0; }

 private:
  HANDLE handle_ = nullptr;
};

class TarquilTest : public ::testing::Test {
 protected:
  TarquilTest() {
    std::filesystem::create_directory(dir_.path() / "SOURCE");
    tq::test::WriteAll(dir_.file("SOURCE/Default.tqm"), "default menu\r\n");
    tq::test::WriteAll(dir_.file("SOURCE/Default.ico"), "default icon");
  }

  // A settings file of a program that has been through its first run.
  void Configure(const std::string& more = "") {
    tq::test::WriteAll(Ini(), "[Tarquil]\r\nToolbar=Horizontal\r\nTarquilSource=" +
                                  dir_.file("SOURCE") + "\r\n" + more);
  }
  void Script(const std::string& lines) { tq::test::WriteAll(ScriptFile(), lines); }

  std::string Ini() const { return dir_.file("Tarquil.Ini"); }
  std::string ScriptFile() const { return dir_.file("run.script"); }
  std::string Log() const { return tq::test::ReadAll(ScriptFile() + ".log"); }
  bool LogHas(const std::string& piece) const { return Log().find(piece) != std::string::npos; }
  bool WaitLog(const std::string& piece, DWORD ms = 10000) const {
    return WaitFor([&] { return LogHas(piece); }, ms);
  }
  std::string Setting(const char* key) const {
    return tq::platform::ProfileString("Tarquil", key, "<absent>", Ini());
  }

  // Starts Tarquil in `folder` (the test's folder when empty) and waits
  // for its frame.
  bool Start(const std::string& args = "", const std::string& folder = "") {
    frame_ = nullptr;
    if (!std::filesystem::exists(ScriptFile())) Script("");
    ScopedEnv ini("TARQUIL_INI", Ini());
    ScopedEnv script("TARQUIL_SCRIPT", ScriptFile());
    if (!program_.Start(TarquilExe(), args, folder.empty() ? dir_.path().string() : folder))
      return false;
    return WaitFor([&] { return (frame_ = FindTopWindow(program_.id(), "OWLMDIFrame31",
                                                        "Tarquil For Windows!")) != nullptr; },
                   20000);
  }
  // Waits for a visible top-level window of the program.
  HWND WaitWindow(const std::string& cls, const std::string& title, DWORD ms = 10000) const {
    HWND w = nullptr;
    WaitFor([&] { return (w = FindTopWindow(program_.id(), cls, title)) != nullptr; }, ms);
    return w;
  }
  HWND WaitDialog(const std::string& title, DWORD ms = 10000) const {
    return WaitWindow("#32770", title, ms);
  }
  HWND Client() const { return FindWindowExA(frame_, nullptr, "MDIClient", nullptr); }
  HWND StatusLine() const { return FindWindowExA(frame_, nullptr, "STATUSLINE", nullptr); }
  HWND WaitChild(const char* cls, DWORD ms = 10000) const {
    HWND w = nullptr;
    WaitFor([&] { return (w = FindWindowExA(Client(), nullptr, cls, nullptr)) != nullptr; }, ms);
    return w;
  }
  // The window with the keyboard focus in the program.
  HWND Focus() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(frame_, nullptr), &info);
    return info.hwndFocus;
  }
  // Starts Tarquil on the desktop `tqn` in `folder` and waits until its
  // panel is ready; the panel, or null.
  HWND OpenDesktopPanel(const std::string& tqn, const std::string& folder) {
    if (!Start("\"" + tqn + "\"", folder)) return nullptr;
    return WaitReadyPanel();
  }
  // Waits for the open desktop's panel to be ready: filled from the desktop
  // and its title box given the focus, which the panel does last. The
  // panel's window exists (and is found) while it is still being created,
  // before its controls are there or hold the desktop's texts; what is
  // typed into it then is lost or overwritten. The panel, or null.
  HWND WaitReadyPanel() const {
    constexpr int kPanelTitle = 1010;
    HWND desktop = WaitChild("DESKTOP");
    HWND panel = nullptr;
    if (!desktop ||
        !WaitFor([&] { return (panel = FindWindowExA(desktop, nullptr, "#32770", nullptr)) != nullptr; }) ||
        !WaitFor([&] { return Focus() == GetDlgItem(panel, kPanelTitle); }))
      return nullptr;
    return panel;
  }
  void Command(int id) const { PostMessageA(frame_, WM_COMMAND, id, 0); }
  // Waits until the program is back in its message loop, done with what
  // was posted to it before: a message sent now is answered only then.
  bool Settled(DWORD ms = 10000) const {
    DWORD_PTR answer = 0;
    return SendMessageTimeoutA(frame_, WM_NULL, 0, 0, SMTO_NORMAL, ms, &answer) != 0;
  }
  // Presses a button of a dialog (or of the frame's children).
  static void Click(HWND dlg, int id) {
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
  }
  static void Type(HWND dlg, int id, const std::string& text) {
    SendMessageA(GetDlgItem(dlg, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  // Asks the frame to close and answers the exit code.
  DWORD End() const {
    PostMessageA(frame_, WM_CLOSE, 0, 0);
    return program_.WaitForExit(10000);
  }

  tq::test::TempDir dir_;
  Program program_;
  HWND frame_ = nullptr;
};

}  // namespace tq::gui
