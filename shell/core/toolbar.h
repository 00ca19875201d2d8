#pragma once
// The frame's toolbar as a model: the buttons, their rectangles for each
// placement, the band the frame reserves for them, and what the mouse does to
// them. The frame paints what this model says and posts the commands it
// answers; nothing here knows of windows.
#include <cstdint>
#include <string>
#include <vector>

namespace tq::shell {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool operator==(const Rect&) const = default;
};

// Layout types of the button rectangles.
enum ToolbarLayout : int { kLayoutHorizontal = 0, kLayoutVertical = 1, kLayoutTwoColumns = 2 };

// The rectangle of button `index` for layout `layout`, the first button at
// (x, y), every button w by h. An unknown layout shows "Invalid Toolbar Type"
// (caption "Toolbar Error", warning) and answers false.
bool ButtonRect(int layout, int x, int y, int w, int h, int index, Rect& out);

struct ToolbarButton {
  std::uint16_t command = 0;
  bool pressed = false;
  bool push = false;        // posts on release over the button; otherwise on press
  bool bordered = false;    // a black rectangle around it
  bool bevelled = false;    // a raised edge
  bool enabled = true;
  Rect rect;                // frame client coordinates
  std::string up_bitmap;    // bitmap resource names; empty for none
  std::string down_bitmap;
};

// A button as the frame describes one: `kind` "Button" (any case) makes it a
// push button; the options "Y" border and bevel it.
ToolbarButton MakeToolbarButton(std::uint16_t command, const std::string& kind,
                                const std::string& border, const std::string& bevel,
                                const Rect& rect, const std::string& up_bitmap,
                                const std::string& down_bitmap);

// Where the bitmap of a button goes: 1 for a border, 1 for a bevel, 1 more
// while a bevelled button is pressed.
int BitmapOffset(const ToolbarButton& b);
// The bitmap drawn: the down bitmap while pressed when there is one.
const std::string& BitmapShown(const ToolbarButton& b);

// What a mouse event did: buttons to redraw, commands to post (in order),
// and what happens to the mouse capture.
struct ToolbarEffect {
  std::vector<int> redraw;
  std::vector<std::uint16_t> post;
  bool capture = false;
  bool release = false;
};

class Toolbar {
 public:
  static constexpr int kButtonWidth = 36;
  static constexpr int kButtonHeight = 40;
  static constexpr int kOriginX = 1;
  static constexpr int kOriginY = 1;

  const std::vector<ToolbarButton>& Buttons() const { return buttons_; }
  void Clear();
  // Deletes the buttons and makes the frame's three (help index, open
  // desktop, save) for a placement code: horizontal 1602, vertical 1603,
  // popup 1604 in two columns. Other codes leave the list empty (false).
  bool Build(int placement);
  void Add(const ToolbarButton& button) { buttons_.push_back(button); }

  ToolbarEffect ButtonDown(int x, int y);
  ToolbarEffect MouseMove(int x, int y);
  ToolbarEffect ButtonUp(int x, int y);
  bool Captured() const { return captured_; }

 private:
  std::vector<ToolbarButton> buttons_;
  int remembered_ = -1;
  bool captured_ = false;
};

// The layout type of a placement code, -1 for none (1601) and unknown codes.
int LayoutOfPlacement(int placement);

// The parts of the frame's client area for a placement: the toolbar band
// (empty for none and popup), the MDI client and the status line at the
// bottom, `status_height` high.
struct FrameLayout {
  Rect band;
  Rect client;
  Rect status;
};
inline constexpr int kHorizontalBand = 42;
inline constexpr int kVerticalBand = 38;
FrameLayout LayOutFrame(int width, int height, int status_height, int placement);

// The placement commands: writes Toolbar and answers whether the toolbar
// must be rebuilt (every placement but none, which only lays out again).
bool ApplyPlacement(Toolbar& toolbar, int placement);

}  // namespace tq::shell
