// Message boxes show their whole caption: a box with a short text is widened
// until the caption fits beside the close button, its contents stay
// centred, and a box that is wide enough already keeps the size the system
// gives it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "wine/gui_harness.h"
#include "winui/message_box.h"

namespace {

constexpr char kCaption[] = "Tarquil For Windows!";

struct Shown {
  RECT window{};
  RECT client{};
  RECT button{};  // the first button, in client coordinates
};

// Opens a box on a thread of its own, measures it once it shows and
// presses OK.
Shown Show(const std::string& text, UINT style, bool widened) {
  std::thread box([&] {
    if (widened) tq::win32::ShowMessageBox(nullptr, text.c_str(), kCaption, style | MB_TASKMODAL);
    else MessageBoxA(nullptr, text.c_str(), kCaption, style | MB_TASKMODAL);
  });
  HWND w = nullptr;
  const bool shown = tq::gui::WaitFor([&] {
    w = FindWindowA("#32770", kCaption);
    return w && IsWindowVisible(w);
  });
  Shown s;
  if (shown) {
    GetWindowRect(w, &s.window);
    GetClientRect(w, &s.client);
    // The first button the box shows: OK, or Yes.
    const int id = GetDlgItem(w, IDOK) && IsWindowVisible(GetDlgItem(w, IDOK)) ? IDOK : IDYES;
    GetWindowRect(GetDlgItem(w, id), &s.button);
    MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&s.button), 2);
    PostMessageA(w, WM_COMMAND, id, 0);
  }
  box.join();
  EXPECT_TRUE(shown) << text;
  return s;
}

int Width(const RECT& r) { return r.right - r.left; }

TEST(MessageBoxes, AShortTextGetsABoxAsWideAsItsCaption) {
  struct Case {
    const char* text;
    UINT style;
  };
  const Case cases[] = {
      {"Done", MB_OK},
      {"No Title Given", MB_YESNO | MB_ICONQUESTION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Shown plain = Show(c.text, c.style, false);
    const Shown s = Show(c.text, c.style, true);
    // What the caption needs, measured on a window of the same caption.
    HWND probe = CreateWindowA("STATIC", kCaption, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 10, 10,
                               nullptr, nullptr, nullptr, nullptr);
    const int needed = tq::win32::WidthForCaption(probe);
    DestroyWindow(probe);
    EXPECT_GE(Width(s.window), needed);
    EXPECT_GE(Width(s.window), Width(plain.window));
    // The buttons keep their place in the middle and stay inside.
    EXPECT_EQ(s.button.left - plain.button.left, (Width(s.client) - Width(plain.client)) / 2);
    EXPECT_GE(s.button.left, 0);
    EXPECT_LE(s.button.right, s.client.right);
  }
}

TEST(MessageBoxes, ABoxWideEnoughForItsCaptionKeepsItsSize) {
  const std::string text = "This text is longer than the caption of the box, so the box is wide enough";
  const Shown plain = Show(text, MB_OK | MB_ICONINFORMATION, false);
  const Shown s = Show(text, MB_OK | MB_ICONINFORMATION, true);
  EXPECT_EQ(Width(s.window), Width(plain.window));
  EXPECT_EQ(s.button.left, plain.button.left);
}

}  // namespace
