#pragma once
// The first size of a top-level window. Some window systems give a window
// made with the default size three quarters of the screen: on a 640 by 480
// or 800 by 600 screen that is too small for the desktop panel or a
// designer's bar, which would start cut off. Such a window is grown to at
// least 640 by 480, but never beyond the work area, and moved back onto it.
#include <windows.h>

#include <algorithm>

namespace tq::win32 {

inline constexpr int kUsualWidth = 640, kUsualHeight = 480;

inline RECT AtLeastUsualSize(const RECT& window, const RECT& work) {
  const int width = std::min<int>(std::max<int>(window.right - window.left, kUsualWidth),
                                  work.right - work.left);
  const int height = std::min<int>(std::max<int>(window.bottom - window.top, kUsualHeight),
                                   work.bottom - work.top);
  const int x = std::max<int>(work.left, std::min<int>(window.left, work.right - width));
  const int y = std::max<int>(work.top, std::min<int>(window.top, work.bottom - height));
  return RECT{x, y, x + width, y + height};
}

// Applies AtLeastUsualSize to a window on the work area of the screen.
inline void GrowToUsualSize(HWND window) {
  RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  RECT now;
  if (!GetWindowRect(window, &now)) return;
  const RECT want = AtLeastUsualSize(now, work);
  if (!EqualRect(&want, &now))
    SetWindowPos(window, nullptr, want.left, want.top, want.right - want.left,
                 want.bottom - want.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace tq::win32
