#pragma once
// The texts of windows and dialog items, as the views read them.
#include <windows.h>

#include <string>

namespace tq::win32 {

inline std::string WindowText(HWND w) {
  const int n = w ? GetWindowTextLengthA(w) : 0;
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  const int got = n > 0 ? GetWindowTextA(w, text.data(), n + 1) : 0;
  text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  return text;
}

inline std::string ItemText(HWND dialog, int id) { return WindowText(GetDlgItem(dialog, id)); }

}  // namespace tq::win32
