// The frame's toolbar: its buttons under the mouse and its placements.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "gui_harness.h"
#include "wine/browser_bridge.h"

namespace tq::gui {
namespace {

class GuiToolbar : public TarquilTest {
 protected:
  void Mouse(UINT msg, int x, int y) const {
    PostMessageA(frame_, msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
  }
  // The MDI client's rectangle in the frame's client coordinates.
  RECT ClientRect() const {
    RECT r;
    GetWindowRect(Client(), &r);
    MapWindowPoints(nullptr, frame_, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  // Waits until the frame has carried out what was posted before: a
  // harmless command posted after it shows up in the log.
  void Settle() const {
    Command(24337);
    WaitLog("command 24337");
  }
};

TEST_F(GuiToolbar, PressMoveOffReleasePostsNothingAndPressReleasePosts) {
  Configure();
  ASSERT_TRUE(Start());
  // The Open Desktop button is the second one: 37 to 73 across.
  Mouse(WM_LBUTTONDOWN, 50, 20);
  Mouse(WM_MOUSEMOVE, 300, 200);
  Mouse(WM_LBUTTONUP, 300, 200);
  Settle();
  EXPECT_FALSE(LogHas("command 24330"));

  Mouse(WM_LBUTTONDOWN, 50, 20);
  Mouse(WM_MOUSEMOVE, 60, 30);
  Mouse(WM_LBUTTONUP, 60, 30);
  EXPECT_TRUE(WaitLog("command 24330"));
  EXPECT_TRUE(WaitLog("file open Open Desktop File | *.TQN | TQN |"));

  // The help button opens the guide's contents; with no browser to show
  // them, a box says where they are.
  BridgeBrowsers browsers("/nonexistent/tarquil-test-browser");
  Mouse(WM_LBUTTONDOWN, 10, 10);
  Mouse(WM_LBUTTONUP, 10, 10);
  EXPECT_TRUE(WaitLog("command 1616"));
  EXPECT_TRUE(WaitLog(ExeFolder() + "guide\\index.html")) << Log();
  EXPECT_EQ(End(), 0u);
}

TEST_F(GuiToolbar, PlacementsMoveTheClientAndAreStored) {
  Configure();
  ASSERT_TRUE(Start());
  Settle();  // the frame appears before its start-up layout is done
  RECT r = ClientRect();
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 42);

  struct Case {
    int command;
    const char* word;
    LONG left, top;
  };
  const Case cases[] = {
      {1603, "Vertical", 38, 0},
      {1601, "None", 0, 0},
      {1602, "Horizontal", 0, 42},
      {1604, "Popup", 0, 0},
  };
  for (const Case& c : cases) {
    SendMessageA(frame_, WM_COMMAND, c.command, 0);
    r = ClientRect();
    EXPECT_EQ(r.left, c.left) << c.word;
    EXPECT_EQ(r.top, c.top) << c.word;
    EXPECT_EQ(Setting("Toolbar"), c.word);
  }
  EXPECT_EQ(End(), 0u);
}

}  // namespace
}  // namespace tq::gui
