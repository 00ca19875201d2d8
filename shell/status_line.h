#pragma once
// The status line: a band along the bottom of the frame's client area that
// shows "Modified" for the active child and the status text by its number.
#include <windows.h>

namespace tq::shell {

class StatusLine {
 public:
  // Creates the band as a child of `frame`; its height follows the frame's font.
  bool Create(HWND frame, HINSTANCE instance);
  HWND hwnd() const { return hwnd_; }
  int Height() const { return height_; }

  // The string number shown in the text field; 0 shows nothing.
  void SetText(int number);
  int Text() const { return number_; }
  void SetModified(bool modified);

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  void Paint(HDC dc) const;

  HWND hwnd_ = nullptr;
  int height_ = 0;
  int number_ = 0;
  bool modified_ = false;
};

}  // namespace tq::shell
