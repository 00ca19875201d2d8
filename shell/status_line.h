#pragma once
// The status line: a band along the bottom of the frame's client area that
// shows "Modified" for the active child, the status text by its number and
// the window designer's read-out.
#include <windows.h>

#include <string>

namespace tq::shell {

// Sent to the status line's window, answers 1 while "Modified" is shown, so
// that the state can be read from outside the program as well.
inline constexpr UINT kStatusQueryModified = WM_USER + 1;

class StatusLine {
 public:
  // Creates the band as a child of `frame`; its height follows the frame's font.
  bool Create(HWND frame, HINSTANCE instance);
  HWND hwnd() const { return hwnd_; }
  int Height() const { return height_; }

  // The string number shown in the text field; 0 shows the note, if any.
  // A number other than 0 removes the note.
  void SetText(int number);
  // A note in the text field (what an action has done), shown while no
  // numbered text is; empty for none.
  void SetNote(const std::string& note);
  int Text() const { return number_; }
  void SetModified(bool modified);
  bool Modified() const { return modified_; }
  // The read-out shown at the right; empty for none.
  void SetReadout(const std::string& readout);
  // Repaints the whole line.
  void Repaint() const;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  void Paint(HDC dc) const;

  HWND hwnd_ = nullptr;
  int height_ = 0;
  int number_ = 0;
  std::string note_;
  bool modified_ = false;
  std::string readout_;
};

}  // namespace tq::shell
