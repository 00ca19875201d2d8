#pragma once
// Drawing a bitmap read from a file (common/bitmap.h) on a device context:
// the bits at a point, at full size. The block of a DibBitmap is exactly
// what the device-independent drawing call takes.
#include <windows.h>

#include "common/bitmap.h"

namespace tq::shell {

// Draws `bitmap` with its top left corner at (x, y); false when nothing
// could be drawn.
inline bool DrawDibBitmap(HDC dc, const DibBitmap& bitmap, int x, int y) {
  const int rows = bitmap.Height();
  return SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(bitmap.Width()), static_cast<DWORD>(rows),
                           0, 0, 0, static_cast<UINT>(rows), bitmap.Bits(),
                           reinterpret_cast<const BITMAPINFO*>(bitmap.Block()),
                           DIB_RGB_COLORS) != 0;
}

}  // namespace tq::shell
