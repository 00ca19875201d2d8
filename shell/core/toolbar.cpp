/*
 * Keeps a row, column or two-column grid of buttons and works out what mouse events do to them.
 * Build turns a placement into a layout and fills the list through ButtonRect. A press, the moves
 * after it and the release share the remembered button and the capture flag, and each returns a
 * ToolbarEffect for the caller to carry out. LayOutFrame divides the frame's area separately,
 * without looking at the buttons.
 */
#include "shell/core/toolbar.h"

#include <algorithm>
#include <cctype>

#include "common/messages.h"
#include "common/settings.h"
#include "common/text_rules.h"
#include "common/ui.h"

namespace tq::shell {
namespace {

// The frame's buttons: help index, open desktop, save.
struct FrameButton {
  std::uint16_t command;
  const char* bitmap;
};
constexpr FrameButton kFrameButtons[] = {
    {1616, "Q_HELPS"},
    {24330, "Q_OPENS"},
    {24333, "Q_WINDOWS"},
};

}  // namespace

bool ButtonRect(int layout, int x, int y, int w, int h, int i, Rect& out) {
  switch (layout) {
    case kLayoutHorizontal:
      // Neighbours share an edge without overlapping, as Contains leaves out the right side: with
      // x 1 and w 36, button 0 spans 1 to 37 and button 1 spans 37 to 73.
      out = {x + w * i, y, x + w * (i + 1), y + h};
      return true;
    case kLayoutVertical:
      out = {x, y + h * i, x + w, y + h * (i + 1)};
      return true;
    case kLayoutTwoColumns:
      // Fills row by row: button 2 is column 0, row 1, which at (1, 1) with 36 by 40 gives {1, 41,
      // 37, 81}.
      out = {x + w * (i % 2), y + h * (i / 2), x + w * (i % 2 + 1), y + h * (i / 2 + 1)};
      return true;
    default: {
      MessageRequest m;
      m.kind = BoxKind::Warning;
      m.text = "Invalid Toolbar Type";
      m.caption = "Toolbar Error";
      UI().Show(m);
      return false;
    }
  }
}

ToolbarButton MakeToolbarButton(std::uint16_t command, const std::string& kind,
                                const std::string& border, const std::string& bevel,
                                const Rect& rect, const std::string& up_bitmap,
                                const std::string& down_bitmap) {
  ToolbarButton b;
  b.command = command;
  b.push = textrules::EqualsNoCase(kind, "Button");
  b.bordered = border == "Y";
  b.bevelled = bevel == "Y";
  b.rect = rect;
  b.up_bitmap = up_bitmap;
  b.down_bitmap = down_bitmap;
  return b;
}

int BitmapOffset(const ToolbarButton& b) {
  // Only a bevelled button shifts when pressed: bevel alone goes from 1 to 2, border alone stays
  // at 1.
  return (b.bordered ? 1 : 0) + (b.bevelled ? 1 : 0) + (b.pressed && b.bevelled ? 1 : 0);
}

const std::string& BitmapShown(const ToolbarButton& b) {
  return b.pressed && !b.down_bitmap.empty() ? b.down_bitmap : b.up_bitmap;
}

void Toolbar::Clear() {
  buttons_.clear();
  remembered_ = -1;
  captured_ = false;
}

bool Toolbar::Build(int placement) {
  Clear();
  const int layout = LayoutOfPlacement(placement);
  // Returning here keeps a placement without a layout from reaching ButtonRect's message box.
  if (layout < 0) return false;
  int index = 0;
  for (const FrameButton& f : kFrameButtons) {
    Rect r;
    if (!ButtonRect(layout, kOriginX, kOriginY, kButtonWidth, kButtonHeight, index++, r)) {
      Clear();
      return false;
    }
    buttons_.push_back(MakeToolbarButton(f.command, "Button", "N", "Y", r, f.bitmap, ""));
  }
  return true;
}

ToolbarEffect Toolbar::ButtonDown(int x, int y) {
  ToolbarEffect e;
  remembered_ = -1;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    ToolbarButton& b = buttons_[i];
    if (!b.enabled || !b.rect.Contains(x, y)) continue;
    remembered_ = static_cast<int>(i);
    // A toggle: a button that is not a push button keeps its new state after the release, since
    // ButtonUp skips it.
    b.pressed = !b.pressed;
    e.redraw.push_back(remembered_);
    if (!b.push) e.post.push_back(b.command);
    break;
  }
  // Captured even when no button was hit; remembered_ is then -1, so moves do nothing until
  // ButtonUp releases.
  captured_ = true;
  e.capture = true;
  return e;
}

ToolbarEffect Toolbar::MouseMove(int x, int y) {
  ToolbarEffect e;
  if (!captured_ || remembered_ < 0) return e;
  ToolbarButton& b = buttons_[static_cast<std::size_t>(remembered_)];
  if (!b.push) return e;
  // Acts only when the pointer crosses the button's edge. Dragging off lifts the button, so a
  // release there posts nothing; dragging back presses it again.
  if (b.rect.Contains(x, y) != b.pressed) {
    b.pressed = !b.pressed;
    e.redraw.push_back(remembered_);
  }
  return e;
}

ToolbarEffect Toolbar::ButtonUp(int x, int y) {
  ToolbarEffect e;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    ToolbarButton& b = buttons_[i];
    if (!b.push || !b.pressed) continue;
    b.pressed = false;
    e.redraw.push_back(static_cast<int>(i));
    if (b.rect.Contains(x, y)) e.post.push_back(b.command);
  }
  remembered_ = -1;
  if (captured_) e.release = true;
  captured_ = false;
  return e;
}

int LayoutOfPlacement(int placement) {
  switch (placement) {
    case settings::kToolbarHorizontal: return kLayoutHorizontal;
    case settings::kToolbarVertical: return kLayoutVertical;
    case settings::kToolbarPopup: return kLayoutTwoColumns;
    default: return -1;
  }
}

FrameLayout LayOutFrame(int width, int height, int status_height, int placement) {
  FrameLayout f;
  width = std::max(width, 0);
  height = std::max(height, 0);
  // Clamped for frames shorter than the status line: height 10 with status_height 20 gives 0, so
  // the status line takes all 10 and the client is empty.
  const int status_top = std::max(height - status_height, 0);
  f.status = {0, status_top, width, height};
  f.client = {0, 0, width, status_top};
  if (placement == settings::kToolbarHorizontal) {
    f.band = {0, 0, width, std::min(kHorizontalBand, status_top)};
    f.client.top = f.band.bottom;
  } else if (placement == settings::kToolbarVertical) {
    f.band = {0, 0, std::min(kVerticalBand, width), status_top};
    f.client.left = f.band.right;
  }
  return f;
}

bool ApplyPlacement(Toolbar& toolbar, int placement) {
  // Stored before the check, so a placement without a layout is still saved while the toolbar
  // keeps its present buttons.
  settings::SetToolbar(placement);
  if (LayoutOfPlacement(placement) < 0) return false;
  toolbar.Build(placement);
  return true;
}

}  // namespace tq::shell
