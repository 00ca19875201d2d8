#include "winui/message_box.h"

#include <string>

#include "winui/win32_text.h"

namespace tq::win32 {
namespace {

// The hook that meets the box as it is made; one per thread, for the one
// box that thread is opening.
thread_local HHOOK t_hook = nullptr;
constexpr char kOriginalProc[] = "TqMessageBoxProc";

void WidenToCaption(HWND box) {
  RECT outer;
  if (!GetWindowRect(box, &outer)) return;
  const int width = outer.right - outer.left;
  const int delta = WidthForCaption(box) - width;
  if (delta <= 0) return;
  // The icon and the text keep their place at the left, as in any box
  // wider than its text; the buttons move by half the growth so that they
  // stay centred.
  const int shift = delta / 2;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char cls[16] = {};
    GetClassNameA(child, cls, sizeof cls);
    if (lstrcmpiA(cls, "Button") != 0) continue;
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
    SetWindowPos(child, nullptr, r.left + shift, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Widened about its middle, but kept on the work area.
  RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  int left = outer.left - shift;
  if (left + width + delta > work.right) left = work.right - width - delta;
  if (left < work.left) left = work.left;
  SetWindowPos(box, nullptr, left, outer.top, width + delta, outer.bottom - outer.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// The box's own procedure, in front of the system's until the box has laid
// itself out (WM_INITDIALOG): then the box is widened as it needs, before
// it shows, and the system's procedure is put back.
LRESULT CALLBACK BoxProc(HWND box, UINT msg, WPARAM wparam, LPARAM lparam) {
  const auto original = reinterpret_cast<WNDPROC>(GetPropA(box, kOriginalProc));
  const bool wide = IsWindowUnicode(box) != 0;
  const LRESULT result = wide ? CallWindowProcW(original, box, msg, wparam, lparam)
                              : CallWindowProcA(original, box, msg, wparam, lparam);
  if (msg == WM_INITDIALOG || msg == WM_NCDESTROY) {
    const auto proc = reinterpret_cast<LONG_PTR>(original);
    if (wide) SetWindowLongPtrW(box, GWLP_WNDPROC, proc);
    else SetWindowLongPtrA(box, GWLP_WNDPROC, proc);
    RemovePropA(box, kOriginalProc);
    if (msg == WM_INITDIALOG) WidenToCaption(box);
  }
  return result;
}

LRESULT CALLBACK WatchCreation(int code, WPARAM wparam, LPARAM lparam) {
  HHOOK hook = t_hook;
  if (code == HCBT_CREATEWND) {
    char cls[16] = {};
    HWND w = reinterpret_cast<HWND>(wparam);
    GetClassNameA(w, cls, sizeof cls);
    // The box is the first dialog made after the call.
    if (std::string(cls) == "#32770") {
      UnhookWindowsHookEx(hook);
      t_hook = nullptr;
      const auto proc = reinterpret_cast<LONG_PTR>(BoxProc);
      const LONG_PTR original = IsWindowUnicode(w) ? SetWindowLongPtrW(w, GWLP_WNDPROC, proc)
                                                   : SetWindowLongPtrA(w, GWLP_WNDPROC, proc);
      SetPropA(w, kOriginalProc, reinterpret_cast<HANDLE>(original));
    }
  }
  return CallNextHookEx(hook, code, wparam, lparam);
}

}  // namespace

int WidthForCaption(HWND window) {
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return 0;
  const std::string caption = WindowText(window);
  HDC dc = GetDC(window);
  HFONT font = CreateFontIndirectA(&metrics.lfCaptionFont);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE text{};
  GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(window, dc);
  // The frame on both sides, the close button and a button's width of room
  // between the text and the buttons.
  const int frame = GetSystemMetrics(SM_CXFIXEDFRAME) + GetSystemMetrics(SM_CXBORDER);
  return text.cx + 2 * frame + 2 * GetSystemMetrics(SM_CXSIZE) + 2 * GetSystemMetrics(SM_CXEDGE);
}

int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT style) {
  if (!t_hook)
    t_hook = SetWindowsHookExA(WH_CBT, WatchCreation, nullptr, GetCurrentThreadId());
  const int answer = MessageBoxA(owner, text, caption, style);
  // A call that made no box leaves the hook.
  if (t_hook) {
    UnhookWindowsHookEx(t_hook);
    t_hook = nullptr;
  }
  return answer;
}

}  // namespace tq::win32
