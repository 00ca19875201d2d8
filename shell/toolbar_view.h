#pragma once
// Painting the toolbar that the frame carries: its band and its buttons,
// with the bitmaps the buttons name.
#include <windows.h>

#include <map>
#include <string>

#include "shell/core/toolbar.h"

namespace tq::shell {

class ToolbarView {
 public:
  ToolbarView() = default;
  ~ToolbarView() { FreeBitmaps(); }
  ToolbarView(const ToolbarView&) = delete;
  ToolbarView& operator=(const ToolbarView&) = delete;

  // Loads the bitmaps of the buttons (deleting those loaded before).
  void LoadBitmaps(HINSTANCE module, const Toolbar& toolbar);
  void FreeBitmaps();

  // The line along the band's inner edge.
  void PaintBand(HDC dc, const FrameLayout& layout, int placement, HPEN shadow) const;
  // One button: its ground or border, its bitmap, its bevel.
  void PaintButton(HDC dc, const ToolbarButton& b, HBRUSH brush, HPEN shadow) const;

 private:
  std::map<std::string, HBITMAP> bitmaps_;
};

RECT ToRect(const Rect& r);

}  // namespace tq::shell
