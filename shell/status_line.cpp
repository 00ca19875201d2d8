#include "shell/status_line.h"

#include <string>

#include "common/string_table.h"

namespace tq::shell {
namespace {

constexpr char kClassName[] = "STATUSLINE";
// Field positions along the band.
constexpr int kModifiedX = 10;
// Each separator stands 10 pixels before the text of its field, 75 before 85 and 275 before 285,
// so move them in pairs.
constexpr int kFirstSeparatorX = 75;
constexpr int kTextX = 85;
constexpr int kSecondSeparatorX = 275;
constexpr int kReadoutX = 285;

}  // namespace

bool StatusLine::Create(HWND frame, HINSTANCE instance) {
  WNDCLASSA wc{};
  // The class is registered once per instance; a further status line finds it here.
  if (!GetClassInfoA(instance, kClassName, &wc)) {
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    wc.lpszClassName = kClassName;
    if (!RegisterClassA(&wc)) return false;
  }
  // As high as a line of the frame's font plus one border.
  HDC dc = GetDC(frame);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  ReleaseDC(frame, dc);
  height_ = tm.tmHeight + GetSystemMetrics(SM_CYBORDER);

  // The window starts without width, so it must be sized and placed afterwards. Passing this ties
  // it to the object, whose address must not change while the window exists.
  hwnd_ = CreateWindowA(kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0,
                        height_, frame, nullptr, instance, this);
  return hwnd_ != nullptr;
}

void StatusLine::SetText(int number) {
  if (number == number_) return;
  number_ = number;
  if (number != 0) note_.clear();
  // The window text mirrors the field so that the status can be read from outside.
  const std::string text = number != 0 ? std::string(tq::StringText(number)) : note_;
  SetWindowTextA(hwnd_, text.c_str());
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void StatusLine::SetNote(const std::string& note) {
  note_ = note;
  if (number_ != 0) return;
  SetWindowTextA(hwnd_, note_.c_str());
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void StatusLine::SetModified(bool modified) {
  if (modified == modified_) return;
  modified_ = modified;
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void StatusLine::SetReadout(const std::string& readout) {
  if (readout == readout_) return;
  readout_ = readout;
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void StatusLine::Repaint() const { InvalidateRect(hwnd_, nullptr, TRUE); }

void StatusLine::Paint(HDC dc) const {
  RECT r;
  GetClientRect(hwnd_, &r);
  MoveToEx(dc, 0, 0, nullptr);
  LineTo(dc, r.right, 0);
  for (int x : {kFirstSeparatorX, kSecondSeparatorX}) {
    MoveToEx(dc, x, 0, nullptr);
    LineTo(dc, x, r.bottom);
  }
  SetBkMode(dc, TRANSPARENT);
  const int y = GetSystemMetrics(SM_CYBORDER);
  if (modified_) TextOutA(dc, kModifiedX, y, "Modified", 8);
  char text[200];
  const int n = GetWindowTextA(hwnd_, text, sizeof text);
  // The text stays inside its field, left of the second separator.
  RECT field{kTextX, 0, kSecondSeparatorX - 1, r.bottom};
  if (n > 0) ExtTextOutA(dc, kTextX, y, ETO_CLIPPED, &field, text, static_cast<UINT>(n), nullptr);
  if (!readout_.empty())
    TextOutA(dc, kReadoutX, y, readout_.c_str(), static_cast<int>(readout_.size()));
}

LRESULT CALLBACK StatusLine::Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lparam);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    // Set here and not only after CreateWindowA returns, so that messages handled during creation
    // find a valid handle.
    static_cast<StatusLine*>(cs->lpCreateParams)->hwnd_ = hwnd;
  }
  auto* self = reinterpret_cast<StatusLine*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (msg == kStatusQueryModified && self) return self->modified_ ? 1 : 0;
  if (msg == WM_PAINT && self) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    self->Paint(dc);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}

}  // namespace tq::shell
