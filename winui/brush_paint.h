#pragma once
// Painting a window's background from a brush and its bitmap name, as
// PlanBrushPaint (windowdesign/brush.h) decides: a filled rectangle, white,
// the bitmap tiled from the top-left corner, or the built-in pattern bitmap
// when the file cannot be read.
#include <windows.h>

#include <optional>
#include <string>

#include "common/appearance.h"
#include "windowdesign/brush.h"

namespace tq::ui {

// Fills the client rectangle of `window` on `dc`. A bitmap brush reads its
// file on every call, and an unreadable one shows the bitmap reader's
// message each time: windows that repaint should use a BrushPainter.
void PaintBrush(HWND window, HDC dc, const tq::LogBrush& brush, const std::string& bitmap);

// PaintBrush for a window that repaints (call from WM_ERASEBKGND with its
// wParam, or from WM_PAINT with the paint DC): the bitmap is read once for
// each brush and name, so an unreadable file is reported once, not on every
// repaint (nor again from the repaints its message box causes).
class BrushPainter {
 public:
  void Paint(HWND window, HDC dc, const tq::LogBrush& brush, const std::string& bitmap);
  // Forgets the bitmap read, so that the next Paint reads the file again.
  void Reset();

 private:
  tq::LogBrush brush_;
  std::string bitmap_;
  bool have_key_ = false;
  std::optional<tq::BrushPaintPlan> plan_;
};

// Draws a plan over the client rectangle `area` of a window on `dc`.
void PaintPlan(HDC dc, const RECT& area, const tq::BrushPaintPlan& plan);

}  // namespace tq::ui
