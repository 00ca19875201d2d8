/*
 * Tests the toolbar without a window: where buttons go, which bitmap they show, how they react to
 * the mouse, and how the frame is divided around them. Build fills a Toolbar for a placement, and
 * the mouse methods then return a ToolbarEffect saying what to redraw, which commands to post and
 * whether to capture or release the mouse. Between press and release the Toolbar remembers the
 * button that was pressed, so the mouse tests depend on the order of their calls. ApplyPlacement
 * also stores the placement in the settings.
 */
#include "shell/core/toolbar.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/settings.h"
#include "shell_fixture.h"

namespace tq::shell {
namespace {

using test::ShellTest;

// Buttons are 36 by 40 and start at (1, 1). Horizontal button 2 has its left edge at 1 + 2 * 36 =
// 73. In two columns, button 3 is in column 3 % 2 = 1 and row 3 / 2 = 1, so it starts at (37, 41).
TEST(ToolbarRects, EachLayoutPlacesButtonsInItsPattern) {
  struct Case {
    int layout, index;
    Rect expected;
  };
  const Case cases[] = {
      {kLayoutHorizontal, 0, {1, 1, 37, 41}},
      {kLayoutHorizontal, 2, {73, 1, 109, 41}},
      {kLayoutVertical, 0, {1, 1, 37, 41}},
      {kLayoutVertical, 2, {1, 81, 37, 121}},
      {kLayoutTwoColumns, 1, {37, 1, 73, 41}},
      {kLayoutTwoColumns, 2, {1, 41, 37, 81}},
      {kLayoutTwoColumns, 3, {37, 41, 73, 81}},
  };
  for (const Case& c : cases) {
    Rect r;
    ASSERT_TRUE(ButtonRect(c.layout, 1, 1, 36, 40, c.index, r));
    EXPECT_EQ(r, c.expected) << "layout " << c.layout << ", button " << c.index;
  }
}

TEST(ToolbarRects, UnknownLayoutIsReported) {
  // Creating a ScriptedUI is enough to have messages arrive in it, so it must exist before
  // ButtonRect is called.
  ScriptedUI ui;
  Rect r;
  EXPECT_FALSE(ButtonRect(3, 1, 1, 36, 40, 0, r));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].message.text, "Invalid Toolbar Type");
  EXPECT_EQ(ui.messages[0].message.caption, "Toolbar Error");
  EXPECT_EQ(ui.messages[0].message.kind, BoxKind::Warning);
}

TEST(Toolbar, FrameButtonsForEachPlacement) {
  Toolbar t;
  ASSERT_TRUE(t.Build(settings::kToolbarVertical));
  const std::vector<ToolbarButton>& b = t.Buttons();
  ASSERT_EQ(b.size(), 3u);
  const std::uint16_t commands[] = {1616, 24330, 24333};
  const char* bitmaps[] = {"Q_HELPS", "Q_OPENS", "Q_WINDOWS"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(b[i].command, commands[i]);
    EXPECT_EQ(b[i].up_bitmap, bitmaps[i]);
    EXPECT_TRUE(b[i].down_bitmap.empty());
    // Frame buttons are push buttons with a bevel and no border, and they have no bitmap of their
    // own for the pressed state.
    EXPECT_TRUE(b[i].push && b[i].bevelled && b[i].enabled && !b[i].bordered) << i;
  }
  EXPECT_EQ(b[2].rect, (Rect{1, 81, 37, 121}));

  ASSERT_TRUE(t.Build(settings::kToolbarPopup));
  // The popup placement uses two columns, so the third button starts the second row instead of
  // lying at 81.
  EXPECT_EQ(t.Buttons()[2].rect, (Rect{1, 41, 37, 81}));
  // Building for no toolbar returns false and also clears the buttons of the earlier build.
  EXPECT_FALSE(t.Build(settings::kToolbarNone));
  EXPECT_TRUE(t.Buttons().empty());
}

TEST(Toolbar, ButtonKindAndOptions) {
  const Rect r{0, 0, 10, 10};
  // The kind is compared without regard to case but as a whole, so "Buttons" is not a push button.
  EXPECT_TRUE(MakeToolbarButton(1, "bUTTON", "N", "N", r, "", "").push);
  EXPECT_FALSE(MakeToolbarButton(1, "Buttons", "N", "N", r, "", "").push);
  // The options do depend on case: "Y" turns the border on, while "y" leaves the bevel off.
  const ToolbarButton b = MakeToolbarButton(1, "Toggle", "Y", "y", r, "UP", "DOWN");
  EXPECT_TRUE(b.bordered);
  EXPECT_FALSE(b.bevelled);
}

// A border adds 1 and a bevel adds 1, but the border counts only while pressed. Pressing a
// bevelled button adds 1 more, so border, bevel and press together give 3, and a plain button
// never shifts.
TEST(Toolbar, BitmapOffsetAndChoice) {
  struct Case {
    bool bordered, bevelled, pressed;
    int offset;
  };
  const Case cases[] = {
      {false, false, false, 0}, {false, false, true, 0}, {true, false, true, 1},
      {false, true, false, 1},  {false, true, true, 2},  {true, true, true, 3},
  };
  for (const Case& c : cases) {
    ToolbarButton b;
    b.bordered = c.bordered;
    b.bevelled = c.bevelled;
    b.pressed = c.pressed;
    EXPECT_EQ(BitmapOffset(b), c.offset) << c.bordered << c.bevelled << c.pressed;
  }
  ToolbarButton b;
  b.up_bitmap = "UP";
  b.pressed = true;
  // A pressed button without a down bitmap falls back to its up bitmap.
  EXPECT_EQ(BitmapShown(b), "UP");
  b.down_bitmap = "DOWN";
  EXPECT_EQ(BitmapShown(b), "DOWN");
  b.pressed = false;
  EXPECT_EQ(BitmapShown(b), "UP");
}

class ToolbarMouse : public ::testing::Test {
 protected:
  // In this layout the buttons span x from 1, 37 and 73, each 36 wide, and y from 1 to 41. The
  // points used below follow from that.
  ToolbarMouse() { t.Build(settings::kToolbarHorizontal); }
  bool Pressed(int i) const { return t.Buttons()[static_cast<std::size_t>(i)].pressed; }
  Toolbar t;
};

TEST_F(ToolbarMouse, PressMoveOffReleasePostsNothing) {
  // x = 50 lies in button 1. Capturing the mouse keeps the moves coming after the pointer has left
  // the toolbar.
  ToolbarEffect down = t.ButtonDown(50, 20);
  EXPECT_TRUE(down.capture);
  EXPECT_EQ(down.redraw, std::vector<int>{1});
  EXPECT_TRUE(down.post.empty());
  EXPECT_TRUE(Pressed(1));

  // Moving off shows the button as up again but does not end the press, so moving back could still
  // press it.
  ToolbarEffect off = t.MouseMove(200, 20);
  EXPECT_EQ(off.redraw, std::vector<int>{1});
  EXPECT_FALSE(Pressed(1));

  ToolbarEffect up = t.ButtonUp(200, 20);
  EXPECT_TRUE(up.post.empty());
  // The capture is given back even when the release posts nothing.
  EXPECT_TRUE(up.release);
  EXPECT_FALSE(Pressed(1));
}

TEST_F(ToolbarMouse, PressReleasePostsOnRelease) {
  EXPECT_TRUE(t.ButtonDown(10, 10).post.empty());
  // Moving about inside the button changes nothing.
  EXPECT_TRUE(t.MouseMove(30, 35).redraw.empty());
  ToolbarEffect up = t.ButtonUp(30, 35);
  // A push button posts its command on release over the same button, not on the press.
  EXPECT_EQ(up.post, std::vector<std::uint16_t>{1616});
  EXPECT_FALSE(Pressed(0));
}

TEST_F(ToolbarMouse, MovingBackOntoTheButtonPressesItAgain) {
  t.ButtonDown(80, 20);
  // y = 60 is below the row, which ends at 41, so the pointer is off the button although x still
  // fits.
  t.MouseMove(80, 60);
  EXPECT_FALSE(Pressed(2));
  EXPECT_EQ(t.MouseMove(80, 20).redraw, std::vector<int>{2});
  EXPECT_TRUE(Pressed(2));
  // Released over a neighbour: the pressed button is not under the point.
  EXPECT_TRUE(t.ButtonUp(50, 20).post.empty());
  EXPECT_FALSE(Pressed(2));
}

TEST_F(ToolbarMouse, PressOutsideEveryButtonCapturesButChangesNothing) {
  ToolbarEffect down = t.ButtonDown(500, 20);
  EXPECT_TRUE(down.capture);
  EXPECT_TRUE(down.redraw.empty());
  // No button was pressed at the start, so moving onto button 0 with the mouse held does not press
  // it, and releasing there posts nothing.
  EXPECT_TRUE(t.MouseMove(10, 10).redraw.empty());
  EXPECT_TRUE(t.ButtonUp(10, 10).post.empty());
}

TEST(ToolbarMouseKinds, OtherKindsPostOnPressAndDisabledButtonsIgnoreTheMouse) {
  Toolbar t;
  // Kinds other than "Button" post on the press and flip their state there; the release changes
  // nothing.
  t.Add(MakeToolbarButton(7, "Toggle", "N", "Y", {0, 0, 10, 10}, "", ""));
  ToolbarButton off = MakeToolbarButton(8, "Button", "N", "Y", {10, 0, 20, 10}, "", "");
  off.enabled = false;
  t.Add(off);

  EXPECT_EQ(t.ButtonDown(5, 5).post, std::vector<std::uint16_t>{7});
  EXPECT_TRUE(t.Buttons()[0].pressed);
  EXPECT_TRUE(t.ButtonUp(5, 5).post.empty());
  EXPECT_TRUE(t.Buttons()[0].pressed) << "a toggle stays down until pressed again";
  t.ButtonDown(5, 5);
  EXPECT_FALSE(t.Buttons()[0].pressed);
  t.ButtonUp(5, 5);

  // A disabled button takes neither the press nor the release, although the point lies inside it.
  EXPECT_TRUE(t.ButtonDown(15, 5).redraw.empty());
  EXPECT_TRUE(t.ButtonUp(15, 5).post.empty());
}

// The status line takes the lowest 20 of 480, so the other areas end at 460. A horizontal band is
// 42 high and a vertical one 38 wide, the button size of 40 or 36 plus 1 on either side. Popup and
// none take no band.
TEST(FrameLayoutTest, BandsAndClientForEachPlacement) {
  struct Case {
    int placement;
    Rect band, client;
  };
  const Case cases[] = {
      {settings::kToolbarHorizontal, {0, 0, 640, 42}, {0, 42, 640, 460}},
      {settings::kToolbarVertical, {0, 0, 38, 460}, {38, 0, 640, 460}},
      {settings::kToolbarPopup, {}, {0, 0, 640, 460}},
      {settings::kToolbarNone, {}, {0, 0, 640, 460}},
  };
  for (const Case& c : cases) {
    const FrameLayout f = LayOutFrame(640, 480, 20, c.placement);
    EXPECT_EQ(f.band, c.band) << c.placement;
    EXPECT_EQ(f.client, c.client) << c.placement;
    EXPECT_EQ(f.status, (Rect{0, 460, 640, 480})) << c.placement;
  }
  // A frame smaller than its bands leaves an empty client, never a negative one.
  const FrameLayout tiny = LayOutFrame(20, 10, 20, settings::kToolbarHorizontal);
  EXPECT_GE(tiny.client.Height(), 0);
  EXPECT_GE(tiny.client.Width(), 0);
}

using ToolbarPlacement = ShellTest;

TEST_F(ToolbarPlacement, PlacementsWriteTheSettingAndNoneKeepsTheButtons) {
  Toolbar t;
  ASSERT_TRUE(ApplyPlacement(t, settings::kToolbarVertical));
  EXPECT_EQ(settings::Toolbar(), settings::kToolbarVertical);
  EXPECT_EQ(t.Buttons()[1].rect, (Rect{1, 41, 37, 81}));

  // Differs from Build, which empties the buttons for this placement: here the setting is written
  // and false returned, but the three buttons stay.
  EXPECT_FALSE(ApplyPlacement(t, settings::kToolbarNone));
  EXPECT_EQ(settings::Toolbar(), settings::kToolbarNone);
  EXPECT_EQ(t.Buttons().size(), 3u);

  ASSERT_TRUE(ApplyPlacement(t, settings::kToolbarPopup));
  EXPECT_EQ(settings::Toolbar(), settings::kToolbarPopup);
  // The popup's two columns put button 1 to the right of button 0, at x = 1 + 36.
  EXPECT_EQ(t.Buttons()[1].rect, (Rect{37, 1, 73, 41}));
}

}  // namespace
}  // namespace tq::shell
