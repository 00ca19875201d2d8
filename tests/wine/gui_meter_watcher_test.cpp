// The meter control of MyMeter.DLL, the meter dialog that holds it, and the
// task-exit watcher's Windows port, in this process.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "gui_harness.h"
#include "shell/meter_dialog.h"
#include "shell/win32_watcher.h"

namespace tq::gui {
namespace {

// Both set messages carry their value in lParam with wParam zero, and both get messages answer it
// as the result. WM_USER numbers belong to one window class, so these mean nothing to other
// windows.
constexpr UINT kSetRange = WM_USER, kGetRange = WM_USER + 1;
constexpr UINT kSetPosition = WM_USER + 2, kGetPosition = WM_USER + 3;

// Google Test builds a new fixture object for each test, so each one loads the library anew. A
// failed load leaves library_ null, which the destructor skips and the test has to check.
class MeterLibrary : public ::testing::Test {
 protected:
  MeterLibrary() : library_(LoadLibraryA((ExeFolder() + "MyMeter.DLL").c_str())) {}
  ~MeterLibrary() override {
    if (library_) FreeLibrary(library_);
  }
  HMODULE library_;
};

TEST_F(MeterLibrary, TheControlTakesRangeAndPositionAndShowsThePercentage) {
  ASSERT_NE(library_, nullptr);
  HWND meter = CreateWindowA("MyMeter", "", WS_POPUP, 0, 0, 200, 20, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(meter, nullptr) << "loading the library registers the class";
  EXPECT_EQ(TextOf(meter), "0%");
  struct Case {
    LPARAM range, position;
    const char* shown;
  };
  // The percentage is cut, not rounded: 199 of 200 is 99.5 and shows 99%. 500 of 200 shows 100%,
  // though the position reads back as 500. A zero range shows 0%. 100000 does not fit in 16 bits,
  // so that case needs the whole lParam.
  const Case cases[] = {
      {200, 50, "25%"}, {200, 199, "99%"}, {200, 500, "100%"}, {0, 5, "0%"}, {100000, 33333, "33%"},
  };
  for (const Case& c : cases) {
    SendMessageA(meter, kSetRange, 0, c.range);
    SendMessageA(meter, kSetPosition, 0, c.position);
    EXPECT_EQ(SendMessageA(meter, kGetRange, 0, 0), c.range);
    EXPECT_EQ(SendMessageA(meter, kGetPosition, 0, 0), c.position);
    EXPECT_EQ(TextOf(meter), c.shown) << c.range << " " << c.position;
  }
  EXPECT_EQ(SendMessageA(meter, kSetPosition, 0, 7), 33333) << "answers the old position";
  // The window goes before the library, because its class cannot be unregistered while a window of
  // it exists.
  DestroyWindow(meter);

  FreeLibrary(library_);
  // Null keeps the destructor from freeing the same handle twice.
  library_ = nullptr;
  WNDCLASSA wc;
  EXPECT_FALSE(GetClassInfoA(nullptr, "MyMeter", &wc)) << "freeing it unregisters the class";
}

// ---- the meter dialog

void PumpHere() {
  MSG msg;
  // Empties the queue and returns without waiting. The meter gets this function as a callback,
  // which lets a step dispatch a posted click.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}
HWND g_known_dialog = nullptr;
void DialogCreated(HWND w) { g_known_dialog = w; }
void DialogGone(HWND w) {
  // Only the remembered window clears the handle, so word of another dialog's end leaves it alone.
  if (g_known_dialog == w) g_known_dialog = nullptr;
}

TEST(MeterDialog, StepsShowOnTheControlAndCancelStopsThem) {
  ModuleFile exe(TarquilExe());
  ASSERT_NE(exe.get(), nullptr);
  {
    // The inner scope ends the meter before the checks that dialog and window class are gone. With
    // a range of 4, one step shows 25%.
    tq::shell::MeterDialog meter(exe.get(), nullptr, 4, "Generating Code", 0,
                                 {PumpHere, DialogCreated, DialogGone});
    HWND dlg = meter.dialog();
    ASSERT_NE(dlg, nullptr) << "the library is loaded by the meter itself";
    EXPECT_EQ(g_known_dialog, dlg);
    EXPECT_EQ(TextOf(dlg), "Generating Code");
    HWND control = GetDlgItem(dlg, 200);
    EXPECT_EQ(SendMessageA(control, kGetRange, 0, 0), 4);
    EXPECT_EQ(SendMessageA(control, kGetPosition, 0, 0), 0);

    EXPECT_FALSE(meter.Step());
    EXPECT_EQ(SendMessageA(control, kGetPosition, 0, 0), 1);
    EXPECT_EQ(TextOf(control), "25%");
    // A click on Cancel waits in the queue until the next step takes it.
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDCANCEL)));
    // Posting only queues the click, so nothing is cancelled yet. The step that takes it returns
    // true and still advances the position to 2.
    EXPECT_FALSE(meter.Cancelled());
    EXPECT_TRUE(meter.Step());
    EXPECT_EQ(meter.Position(), 2);
  }
  EXPECT_EQ(g_known_dialog, nullptr) << "the dialog is gone with the meter";
  WNDCLASSA wc;
  EXPECT_FALSE(GetClassInfoA(nullptr, "MyMeter", &wc)) << "and so is the library";

  tq::shell::MeterDialog other(exe.get(), nullptr, 10, "Re-Indexing", 1,
                               {PumpHere, DialogCreated, DialogGone});
  ASSERT_NE(other.dialog(), nullptr);
  EXPECT_EQ(ClassOf(GetDlgItem(other.dialog(), 200)), "MyMeter");
  EXPECT_EQ(ItemTextOf(other.dialog(), IDCANCEL), "&Cancel");
  for (int id : {201, 202})
    EXPECT_FALSE(GetWindowLongA(GetDlgItem(other.dialog(), id), GWL_STYLE) & WS_VISIBLE) << id;
}

// ---- the watcher

UINT g_ended_mode = 0;
// Listener runs on the thread that dispatches its messages, here the test's own, so these globals
// need no lock.
LPARAM g_ended_code = 0;
bool g_ended = false;

LRESULT CALLBACK Listener(HWND w, UINT msg, WPARAM wparam, LPARAM lparam) {
  // wParam brings the watch mode and lParam the program's exit code.
  if (msg == WM_USER + 12) {
    g_ended = true;
    g_ended_mode = static_cast<UINT>(wparam);
    g_ended_code = lparam;
    return 0;
  }
  return DefWindowProcA(w, msg, wparam, lparam);
}

TEST(WatcherPort, TheEndOfAStartedProgramIsPostedToTheWindow) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = Listener;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "TQWATCHLISTENER";
  RegisterClassA(&wc);
  HWND listener = CreateWindowA("TQWATCHLISTENER", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                wc.hInstance, nullptr);
  ASSERT_NE(listener, nullptr);

  tq::ScriptedUI ui;
  tq::shell::Win32WatcherPort port;
  tq::shell::TaskWatcher watcher(port);
  tq::shell::SetProgramWatcher(&watcher);
  watcher.SetMode(tq::shell::kWatchCompile);
  watcher.SetWindow(reinterpret_cast<tq::Owner>(listener));
  // Cleared before the start, so that only this program's end can stop the loop below.
  g_ended = false;
  ASSERT_TRUE(watcher.Start("cmd /c exit 4"));

  // The program's one thread goes on handling messages meanwhile.
  for (int i = 0; i < 400 && !g_ended; ++i) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    // 400 rounds of 25 ms give the program about ten seconds. The second look at g_ended saves a
    // sleep once the message has come.
    if (!g_ended) Sleep(25);
  }
  // The watcher is a local object, so its registration is withdrawn before it goes out of scope.
  // This comes ahead of the assertion, which leaves the test on failure.
  tq::shell::SetProgramWatcher(nullptr);
  DestroyWindow(listener);
  ASSERT_TRUE(g_ended);
  EXPECT_EQ(g_ended_mode, static_cast<UINT>(tq::shell::kWatchCompile));
  EXPECT_EQ(g_ended_code, 4);
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace tq::gui
