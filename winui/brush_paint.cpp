// Brush painting of a client area with GDI.
#include "winui/brush_paint.h"

#include "winui/win32_owner.h"

namespace tq::ui {
namespace {

void FillWith(HDC dc, const RECT& area, HBRUSH brush) {
  // A brush that could not be created leaves the area as it was.
  if (!brush) return;
  FillRect(dc, &area, brush);
}

void FillPattern(HDC dc, const RECT& area) {
  // The program's own bitmap; a module without it gets white.
  HBITMAP pattern = LoadBitmapA(tq::win32::Instance(), tq::kBuiltInBrushBitmap);
  if (!pattern) {
    FillWith(dc, area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    return;
  }
  // Deleting a pattern brush does not delete its bitmap, so each is released on its own below.
  HBRUSH brush = CreatePatternBrush(pattern);
  FillWith(dc, area, brush);
  if (brush) DeleteObject(brush);
  DeleteObject(pattern);
}

// Needs plan.bitmap to be set, which PaintPlan checks before the call. The picture is made into a
// device bitmap once and then copied for every tile; if it cannot be made, the built-in pattern is
// shown instead.
void Tile(HDC dc, const RECT& area, const tq::BrushPaintPlan& plan) {
  const tq::DibBitmap& dib = *plan.bitmap;
  const auto* info = reinterpret_cast<const BITMAPINFO*>(dib.Block());
  HBITMAP picture =
      CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT, dib.Bits(), info, DIB_RGB_COLORS);
  if (!picture) {
    FillPattern(dc, area);
    return;
  }
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, picture);
  const tq::TileGrid& grid = plan.tiles;
  for (int row = 0; row < grid.rows; ++row)
    for (int column = 0; column < grid.columns; ++column) {
      // Tile positions count from the area's corner: with area.left at 10, a tile at x 32 is drawn
      // at 42.
      const tq::TileGrid::Tile t = grid.At(column, row);
      BitBlt(dc, area.left + t.x, area.top + t.y, t.width, t.height, memory, 0, 0, SRCCOPY);
    }
  // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back first.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(picture);
}

}  // namespace

void PaintPlan(HDC dc, const RECT& area, const tq::BrushPaintPlan& plan) {
  switch (plan.kind) {
    case tq::BrushPaintPlan::FillBrush: {
      LOGBRUSH lb{};
      lb.lbStyle = static_cast<UINT>(plan.brush.style);
      lb.lbColor = plan.brush.color;
      lb.lbHatch = static_cast<ULONG_PTR>(plan.brush.hatch);
      HBRUSH brush = CreateBrushIndirect(&lb);
      FillWith(dc, area, brush);
      if (brush) DeleteObject(brush);
      break;
    }
    case tq::BrushPaintPlan::FillWhite:
      FillWith(dc, area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      break;
    case tq::BrushPaintPlan::TileBitmap:
      if (plan.bitmap)
        Tile(dc, area, plan);
      else
        FillPattern(dc, area);
      break;
    case tq::BrushPaintPlan::BuiltInPattern:
      FillPattern(dc, area);
      break;
  }
}

void PaintBrush(HWND window, HDC dc, const tq::LogBrush& brush, const std::string& bitmap) {
  RECT area{};
  GetClientRect(window, &area);
  const tq::BrushPaintPlan plan =
      tq::PlanBrushPaint(brush, bitmap, area.right - area.left, area.bottom - area.top);
  PaintPlan(dc, area, plan);
}

void BrushPainter::Reset() {
  // Without the key the next Paint plans afresh, even for the same brush and name.
  have_key_ = false;
  plan_.reset();
}

void BrushPainter::Paint(HWND window, HDC dc, const tq::LogBrush& brush,
                         const std::string& bitmap) {
  RECT area{};
  GetClientRect(window, &area);
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  if (!have_key_ || !(brush_ == brush) || bitmap_ != bitmap) {
    // The key is taken before the file is read: a repaint while the
    // reader's message box is up finds it and paints white meanwhile.
    brush_ = brush;
    bitmap_ = bitmap;
    have_key_ = true;
    // The old plan has to go before the read: a nested Paint finds the new key already set and
    // would otherwise draw the old brush for it.
    plan_.reset();
    tq::BrushPaintPlan plan = tq::PlanBrushPaint(brush, bitmap, width, height);
    // A newer brush may have come in through a repaint meanwhile.
    if (brush_ == brush && bitmap_ == bitmap) plan_ = std::move(plan);
  }
  // There is no plan while the read is still running further up the stack. If a nested Paint
  // brought a newer brush, plan_ holds that one, and it is what gets drawn here.
  if (!plan_) {
    FillWith(dc, area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    return;
  }
  // A new window size needs only a new grid; the bitmap in the plan is kept and the file is not
  // read again.
  if (plan_->kind == tq::BrushPaintPlan::TileBitmap && plan_->bitmap &&
      (plan_->tiles.area_width != width || plan_->tiles.area_height != height))
    plan_->tiles = tq::TilesCovering(plan_->bitmap->Width(), plan_->bitmap->Height(), width, height);
  PaintPlan(dc, area, *plan_);
}

}  // namespace tq::ui
