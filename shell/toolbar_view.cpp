/*
 * Owns the button bitmaps, keyed by resource name, and draws the toolbar into a device context the
 * caller supplies. LoadBitmaps has to run before pictures can appear; a name that failed to load
 * leaves its button painted without one. Painting hands the device context back with its former
 * pen, brush and clipping.
 */
#include "shell/toolbar_view.h"

#include <algorithm>

#include "common/settings.h"

namespace tq::shell {

RECT ToRect(const Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

void ToolbarView::LoadBitmaps(HINSTANCE module, const Toolbar& toolbar) {
  FreeBitmaps();
  for (const ToolbarButton& b : toolbar.Buttons())
    for (const std::string* name : {&b.up_bitmap, &b.down_bitmap})
      if (!name->empty() && !bitmaps_.count(*name))
        if (HBITMAP bmp = LoadBitmapA(module, name->c_str())) bitmaps_[*name] = bmp;
}

void ToolbarView::FreeBitmaps() {
  // The map is cleared after the deletions, so that a later call, such as the destructor's, does
  // not delete the same handles again.
  for (auto& [name, bmp] : bitmaps_) DeleteObject(bmp);
  bitmaps_.clear();
}

void ToolbarView::PaintBand(HDC dc, const FrameLayout& layout, int placement, HPEN shadow) const {
  const RECT band = ToRect(layout.band);
  if (band.right <= band.left || band.bottom <= band.top) return;
  HGDIOBJ old = SelectObject(dc, shadow);
  // The right and bottom edges lie just outside the band, so one from 0 to 30 gets its line at 29.
  // Other placements get no line.
  if (placement == settings::kToolbarHorizontal) {
    MoveToEx(dc, band.left, band.bottom - 1, nullptr);
    LineTo(dc, band.right, band.bottom - 1);
  } else if (placement == settings::kToolbarVertical) {
    MoveToEx(dc, band.right - 1, band.top, nullptr);
    LineTo(dc, band.right - 1, band.bottom);
  }
  SelectObject(dc, old);
}

void ToolbarView::PaintButton(HDC dc, const ToolbarButton& b, HBRUSH brush, HPEN shadow) const {
  const RECT r = ToRect(b.rect);
  const int saved = SaveDC(dc);
  // Nothing of a button reaches beyond its rectangle.
  IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);

  if (b.bordered) {
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, brush);
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
  } else {
    FillRect(dc, &r, brush);
  }

  const std::string& name = BitmapShown(b);
  if (auto it = bitmaps_.find(name); !name.empty() && it != bitmaps_.end()) {
    const int offset = BitmapOffset(b);
    BITMAP info{};
    GetObjectA(it->second, sizeof info, &info);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old_bits = SelectObject(mem, it->second);
    // The bitmap is copied at the rectangle's size, as far as it reaches.
    const int w = std::min<int>(b.rect.Width(), info.bmWidth);
    const int h = std::min<int>(b.rect.Height(), info.bmHeight);
    if (b.enabled) {
      BitBlt(dc, r.left + offset, r.top + offset, w, h, mem, 0, 0, SRCCOPY);
    } else {
      // MERGECOPY ANDs the bitmap with the selected brush: white takes the brush's colour, black
      // stays black. A borderless button was only filled with the brush, so it is selected here.
      SelectObject(dc, brush);
      BitBlt(dc, r.left + offset, r.top + offset, w, h, mem, 0, 0, MERGECOPY);
    }
    // FreeBitmaps could not delete a bitmap that is still selected in a device context.
    SelectObject(mem, old_bits);
    DeleteDC(mem);
  }

  if (b.bevelled) {
    SelectObject(dc, b.pressed ? shadow : static_cast<HPEN>(GetStockObject(WHITE_PEN)));
    MoveToEx(dc, r.left, r.bottom - 1, nullptr);
    LineTo(dc, r.left, r.top);
    LineTo(dc, r.right, r.top);
    if (!b.pressed) {
      SelectObject(dc, shadow);
      // For a 20 by 20 button at 0,0 the first pass covers x=19 and y=19, the second x=18 from y=1
      // and y=18 back to x=1, as LineTo omits its end point. Drawn after the white lines, the
      // first pass takes over the corners they share.
      for (int i = 1; i <= 2; ++i) {
        MoveToEx(dc, r.right - i, r.top + i - 1, nullptr);
        LineTo(dc, r.right - i, r.bottom - i);
        LineTo(dc, r.left + i - 2, r.bottom - i);
      }
    }
  }
  RestoreDC(dc, saved);
}

}  // namespace tq::shell
