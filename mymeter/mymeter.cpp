// MyMeter.DLL: the progress-meter control. Loading the library registers the
// window class "MyMeter" for every module of the process; freeing it
// unregisters the class again.
//
// Messages:
//   WM_USER     lParam: the range (the number of steps); answers the old range
//   WM_USER+1   answers the range
//   WM_USER+2   lParam: the position (32 bits); answers the old position
//   WM_USER+3   answers the position
// The control shows a bar filled in proportion to position / range with the
// percentage in its middle; its window text is that percentage ("40%").
#include <windows.h>

#include <cstdio>

namespace {

constexpr char kClassName[] = "MyMeter";

constexpr UINT kSetRange = WM_USER;
constexpr UINT kGetRange = WM_USER + 1;
constexpr UINT kSetPosition = WM_USER + 2;
constexpr UINT kGetPosition = WM_USER + 3;

// Window extra bytes: range, position, font.
constexpr int kRangeSlot = 0;
constexpr int kPositionSlot = static_cast<int>(sizeof(LONG_PTR));
constexpr int kFontSlot = 2 * static_cast<int>(sizeof(LONG_PTR));
constexpr int kExtraBytes = 3 * static_cast<int>(sizeof(LONG_PTR));

HINSTANCE g_module = nullptr;
bool g_registered = false;

LONG Range(HWND w) { return static_cast<LONG>(GetWindowLongPtrA(w, kRangeSlot)); }
LONG Position(HWND w) { return static_cast<LONG>(GetWindowLongPtrA(w, kPositionSlot)); }

// The filled share in per cent, 0 to 100; an empty range counts as nothing done.
int Percent(LONG range, LONG position) {
  if (range <= 0 || position <= 0) return 0;
  if (position >= range) return 100;
  return static_cast<int>(static_cast<long long>(position) * 100 / range);
}

void UpdateText(HWND w) {
  char text[8];
  std::snprintf(text, sizeof text, "%d%%", Percent(Range(w), Position(w)));
  char old[8] = {};
  GetWindowTextA(w, old, sizeof old);
  if (lstrcmpA(old, text) != 0) SetWindowTextA(w, text);
}

void Paint(HWND w, HDC dc) {
  RECT r;
  GetClientRect(w, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  if (width <= 0 || height <= 0) return;

  // Drawn off screen and copied in one go, so that a fast meter does not flicker.
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bits = CreateCompatibleBitmap(dc, width, height);
  HGDIOBJ old_bits = SelectObject(mem, bits);

  FillRect(mem, &r, GetSysColorBrush(COLOR_WINDOW));
  RECT inner = r;
  DrawEdge(mem, &inner, EDGE_SUNKEN, BF_RECT | BF_ADJUST);

  const int percent = Percent(Range(w), Position(w));
  RECT filled = inner;
  filled.right = inner.left + static_cast<int>(static_cast<long long>(inner.right - inner.left) * percent / 100);
  RECT rest = inner;
  rest.left = filled.right;
  FillRect(mem, &filled, GetSysColorBrush(COLOR_HIGHLIGHT));

  char text[8];
  const int n = std::snprintf(text, sizeof text, "%d%%", percent);
  auto font = reinterpret_cast<HFONT>(GetWindowLongPtrA(w, kFontSlot));
  HGDIOBJ old_font = SelectObject(mem, font ? font : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(mem, TRANSPARENT);
  const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  // The text takes the colour that stands out from what lies under it.
  HRGN clip = CreateRectRgnIndirect(&filled);
  SelectClipRgn(mem, clip);
  SetTextColor(mem, GetSysColor(COLOR_HIGHLIGHTTEXT));
  DrawTextA(mem, text, n, &inner, format);
  SetRectRgn(clip, rest.left, rest.top, rest.right, rest.bottom);
  SelectClipRgn(mem, clip);
  SetTextColor(mem, GetSysColor(COLOR_WINDOWTEXT));
  DrawTextA(mem, text, n, &inner, format);
  SelectClipRgn(mem, nullptr);
  DeleteObject(clip);

  BitBlt(dc, 0, 0, width, height, mem, 0, 0, SRCCOPY);
  SelectObject(mem, old_font);
  SelectObject(mem, old_bits);
  DeleteObject(bits);
  DeleteDC(mem);
}

// Repaints only when the drawing changes: a meter is stepped many times
// for every pixel the bar grows.
void SetValue(HWND w, int slot, LONG value) {
  const int before = Percent(Range(w), Position(w));
  SetWindowLongPtrA(w, slot, value);
  if (Percent(Range(w), Position(w)) != before) {
    UpdateText(w);
    InvalidateRect(w, nullptr, FALSE);
    UpdateWindow(w);
  }
}

LRESULT CALLBACK MeterProc(HWND w, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_CREATE:
      SetWindowLongPtrA(w, kRangeSlot, 100);
      SetWindowLongPtrA(w, kPositionSlot, 0);
      UpdateText(w);
      return 0;
    case kSetRange: {
      const LONG old = Range(w);
      SetValue(w, kRangeSlot, static_cast<LONG>(lparam));
      return old;
    }
    case kGetRange:
      return Range(w);
    case kSetPosition: {
      const LONG old = Position(w);
      SetValue(w, kPositionSlot, static_cast<LONG>(lparam));
      return old;
    }
    case kGetPosition:
      return Position(w);
    case WM_SETFONT:
      SetWindowLongPtrA(w, kFontSlot, static_cast<LONG_PTR>(wparam));
      if (LOWORD(lparam)) InvalidateRect(w, nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return GetWindowLongPtrA(w, kFontSlot);
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(w, &ps);
      Paint(w, dc);
      EndPaint(w, &ps);
      return 0;
    }
    default:
      return DefWindowProcA(w, msg, wparam, lparam);
  }
}

void Register() {
  WNDCLASSA wc{};
  wc.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = MeterProc;
  wc.cbWndExtra = kExtraBytes;
  wc.hInstance = g_module;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kClassName;
  g_registered = RegisterClassA(&wc) != 0;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_module = module;
    DisableThreadLibraryCalls(module);
    Register();
    return g_registered;
  }
  if (reason == DLL_PROCESS_DETACH && g_registered) UnregisterClassA(kClassName, g_module);
  return TRUE;
}
