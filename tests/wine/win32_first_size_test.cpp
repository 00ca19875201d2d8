// The frame's first size: at least 640 by 480, within the work area.
#include <windows.h>

#include <gtest/gtest.h>

#include "winui/first_size.h"

namespace {

TEST(FirstSize, AWindowGrowsToTheUsualSizeWithinTheWorkArea) {
  struct Case {
    const char* what;
    RECT window, work, expected;
  };
  const Case cases[] = {
      // Three quarters of an 800 by 600 screen grows to 640 by 480 where it stands.
      {"800 x 600", {0, 0, 600, 450}, {0, 0, 800, 600}, {0, 0, 640, 480}},
      // Moved back so that it ends on the screen.
      {"moved back", {300, 200, 900, 650}, {0, 0, 800, 600}, {160, 120, 800, 600}},
      // A 640 by 480 screen with a task bar: the whole work area, no more.
      {"640 x 480", {22, 22, 502, 382}, {0, 0, 640, 450}, {0, 0, 640, 450}},
      // Large enough already: unchanged.
      {"1024 x 768", {22, 22, 790, 598}, {0, 0, 1024, 768}, {22, 22, 790, 598}},
      // A work area that does not start at the corner.
      {"offset work area", {0, 0, 300, 200}, {100, 50, 1100, 850}, {100, 50, 740, 530}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RECT got = tq::win32::AtLeastUsualSize(c.window, c.work);
    EXPECT_EQ(got.left, c.expected.left);
    EXPECT_EQ(got.top, c.expected.top);
    EXPECT_EQ(got.right, c.expected.right);
    EXPECT_EQ(got.bottom, c.expected.bottom);
  }
}

}  // namespace
