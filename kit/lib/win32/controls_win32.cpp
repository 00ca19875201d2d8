// The window classes of the controls. Edit fields, check boxes, combo boxes,
// buttons and the static texts are the system's classes under the
// library's names: each keeps the record its initialiser filled in and
// hands what the user does to its data-entry window. Icons and pictures are
// drawn from the application's resources.
#include <windows.h>

#include <cstring>
#include <string>

#include "kit/lib/win32/kitwin.h"

namespace tqkit::win {

namespace {

// One row of the class table. The base procedure is filled in when the class is registered and
// stays null for the two classes drawn here, whose messages go to DefWindowProc instead.
struct ClassInfo {
  const char* name;
  const char* system;   // the class it is made from; nullptr for an own one
  Kind kind;
  WNDPROC base = nullptr;
};

// A row's position is also the number of its window procedure in kProcs, so rows and procedures
// must be added together.
ClassInfo g_classes[] = {
    {TQ_CLASS_EDIT, "EDIT", Kind::Edit},       {TQ_CLASS_CHECKBOX, "BUTTON", Kind::Check},
    {TQ_CLASS_COMBOBOX, "COMBOBOX", Kind::Combo}, {TQ_CLASS_STATIC, "STATIC", Kind::Static},
    {TQ_CLASS_CALC, "STATIC", Kind::Calc},     {TQ_CLASS_DATE, "STATIC", Kind::Date},
    {TQ_CLASS_TIME, "STATIC", Kind::Time},     {TQ_CLASS_BUTTON, "BUTTON", Kind::Button},
    {TQ_CLASS_ICON, nullptr, Kind::Icon},      {TQ_CLASS_BITMAP, nullptr, Kind::Bitmap},
};

// The string gets one byte beyond the text length for the terminator GetWindowTextA writes; the
// resize takes it off again.
std::string TextOf(HWND hwnd) {
  const int n = GetWindowTextLengthA(hwnd);
  std::string s(static_cast<std::size_t>(n) + 1, '\0');
  GetWindowTextA(hwnd, s.data(), n + 1);
  s.resize(static_cast<std::size_t>(n));
  return s;
}

void Paint(Control* c) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(c->hwnd, &ps);
  if (c->image && c->kind == Kind::Icon) {
    DrawIcon(dc, 0, 0, static_cast<HICON>(c->image));
  } else if (c->image && c->kind == Kind::Bitmap) {
    BITMAP bm{};
    GetObjectA(c->image, sizeof bm, &bm);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, c->image);
    BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    // The old bitmap goes back into the memory DC before that is deleted, so the control's picture
    // is not left selected in it.
    SelectObject(mem, old);
    DeleteDC(mem);
  }
  EndPaint(c->hwnd, &ps);
}

// Shared procedure of the control classes. WM_NCCREATE allocates the Control and WM_NCDESTROY
// deletes it; between them the data window is asked about a message first and the system's
// procedure gets what it leaves.
LRESULT ControlProc(const ClassInfo& cls, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Control* c = ControlOf(hwnd);
  if (message == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    // The creation argument is a bare pointer, so each kind casts it back to the record type it
    // was passed as before it is stored as the common base. Icons and bitmaps carry no record.
    c = new Control;
    c->kind = cls.kind;
    c->hwnd = hwnd;
    c->base = cls.base;
    // The record comes as the last argument of CreateWindow; the control
    // owns it from now on.
    if (cls.kind == Kind::Edit)
      c->info = static_cast<EditField*>(cs->lpCreateParams);
    else if (cls.kind == Kind::Combo)
      c->info = static_cast<FIELDCOMBOINFO*>(cs->lpCreateParams);
    else if (cls.kind != Kind::Icon && cls.kind != Kind::Bitmap)
      c->info = static_cast<FIELDINFO*>(cs->lpCreateParams);
    c->window = DataWindowOf(cs->hwndParent);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(c));
    // Fields are made with 0 as their identifier; theirs is in the record.
    if (c->info && c->info->Id) SetWindowLongPtrA(hwnd, GWLP_ID, c->info->Id);
    // A check box carries the style bits of an edit field, some of which
    // mean pictures on a button.
    if (cls.kind == Kind::Check)
      SetWindowLongPtrA(hwnd, GWL_STYLE,
                        (GetWindowLongPtrA(hwnd, GWL_STYLE) & ~(BS_BITMAP | BS_ICON | BS_TYPEMASK)) |
                            BS_AUTOCHECKBOX);
  }
  // Some messages reach a window before WM_NCCREATE, when there is no Control yet; they go
  // straight to the underlying procedure.
  if (!c) return cls.base ? CallWindowProcA(cls.base, hwnd, message, wParam, lParam)
                          : DefWindowProcA(hwnd, message, wParam, lParam);

  switch (message) {
    case WM_CREATE: {
      LRESULT r = cls.base ? CallWindowProcA(cls.base, hwnd, message, wParam, lParam) : 0;
      if (r == -1) return r;
      // The font has to be in place before the height of a text line is measured further down.
      if (c->info && c->info->lPaintInfo)
        SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(c->info->lPaintInfo), FALSE);
      const HINSTANCE instance = reinterpret_cast<const CREATESTRUCTA*>(lParam)->hInstance;
      // A static text has no data field; the field name in its record is the text it shows.
      if (c->kind == Kind::Static && c->info && c->info->lpszField)
        SetWindowTextA(hwnd, c->info->lpszField);
      if (c->kind == Kind::Static || c->kind == Kind::Calc || c->kind == Kind::Date ||
          c->kind == Kind::Time) {
        // A text one line high stays on one line: wrapped, its second line
        // would show cut in half.
        const LONG_PTR style = GetWindowLongPtrA(hwnd, GWL_STYLE);
        if ((style & SS_TYPEMASK) == SS_LEFT) {
          HDC dc = GetDC(hwnd);
          HGDIOBJ old = c->info && c->info->lPaintInfo ? SelectObject(dc, c->info->lPaintInfo) : nullptr;
          TEXTMETRICA tm{};
          GetTextMetricsA(dc, &tm);
          if (old) SelectObject(dc, old);
          ReleaseDC(hwnd, dc);
          RECT rc;
          GetClientRect(hwnd, &rc);
          // With a line height of 13 and no leading the limit is 26: a control 20 high gets the
          // style without wrapping, one 26 high has room for two lines and keeps its own.
          if (rc.bottom < 2 * (tm.tmHeight + tm.tmExternalLeading))
            SetWindowLongPtrA(hwnd, GWL_STYLE, (style & ~SS_TYPEMASK) | SS_LEFTNOWORDWRAP);
        }
      }
      // The window text of an icon or bitmap control is the name of its resource, not something to
      // display.
      if (c->kind == Kind::Icon) c->image = LoadIconA(instance, TextOf(hwnd).c_str());
      if (c->kind == Kind::Bitmap)
        c->image = LoadImageA(instance, TextOf(hwnd).c_str(), IMAGE_BITMAP, 0, 0, 0);
      // Announced last, when font, text and picture are ready, as the data window reads the record
      // right away.
      ControlCreated(c->window, c);
      return r;
    }
    case WM_PAINT:
      if (c->kind == Kind::Icon || c->kind == Kind::Bitmap) {
        Paint(c);
        return 0;
      }
      break;
    case WM_ERASEBKGND:
      if (c->kind == Kind::Icon || c->kind == Kind::Bitmap) {
        // The window's background shows around the picture.
        return 1;
      }
      break;
    case WM_SETTEXT:
      if (c->kind == Kind::Icon || c->kind == Kind::Bitmap) {
        DefWindowProcA(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
      }
      break;
    // The system's procedure runs first, while the Control still exists. Then the data window
    // drops its pointer, the window forgets the Control, and only after that is the memory freed.
    // An icon from LoadIcon is shared and is left alone; a bitmap from LoadImage belongs to the
    // control.
    case WM_NCDESTROY: {
      LRESULT r = cls.base ? CallWindowProcA(cls.base, hwnd, message, wParam, lParam)
                           : DefWindowProcA(hwnd, message, wParam, lParam);
      ControlDestroyed(c->window, c);
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
      delete c->info;
      if (c->back) DeleteObject(c->back);
      if (c->image && c->kind == Kind::Bitmap) DeleteObject(c->image);
      delete c;
      return r;
    }
    default:
      break;
  }
  // The data window sets done when it has dealt with the message itself, and its result is then
  // final.
  if (c->window && message != WM_NCCREATE) {
    bool done = false;
    const LRESULT r = ControlMessage(c->window, c, message, wParam, lParam, done);
    if (done) return r;
  }
  return cls.base ? CallWindowProcA(cls.base, hwnd, message, wParam, lParam)
                  : DefWindowProcA(hwnd, message, wParam, lParam);
}

// A window procedure is not told which class it serves, so each table row gets its own instance
// with the row number built in.
template <int N>
LRESULT CALLBACK ClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return ControlProc(g_classes[N], hwnd, message, wParam, lParam);
}

const WNDPROC kProcs[] = {ClassProc<0>, ClassProc<1>, ClassProc<2>, ClassProc<3>, ClassProc<4>,
                          ClassProc<5>, ClassProc<6>, ClassProc<7>, ClassProc<8>, ClassProc<9>};
static_assert(sizeof kProcs / sizeof kProcs[0] == sizeof g_classes / sizeof g_classes[0]);

}  // namespace

// The class name is checked before the user data is read, because another kind of window may keep
// something else there. The result can still be null while a control is being created or after it
// has gone.
Control* ControlOf(HWND hwnd) {
  if (!hwnd) return nullptr;
  char name[32] = {};
  GetClassNameA(hwnd, name, sizeof name);
  for (const ClassInfo& c : g_classes)
    if (lstrcmpiA(name, c.name) == 0)
      return reinterpret_cast<Control*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  return nullptr;
}

bool RegisterControlClasses(HINSTANCE instance) {
  bool ok = true;
  for (std::size_t i = 0; i < sizeof g_classes / sizeof g_classes[0]; ++i) {
    ClassInfo& cls = g_classes[i];
    WNDCLASSA wc{};
    // A class from an earlier call is left as it is, and its row keeps the base procedure stored
    // then.
    if (GetClassInfoA(instance, cls.name, &wc)) continue;   // made before
    if (cls.system) {
      // Starting from the system's own description keeps its extra window bytes and styles, which
      // its procedure relies on.
      if (!GetClassInfoA(nullptr, cls.system, &wc)) {
        ok = false;
        continue;
      }
      cls.base = wc.lpfnWndProc;
    } else {
      wc = WNDCLASSA{};
      wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    }
    wc.lpfnWndProc = kProcs[i];
    wc.hInstance = instance;
    wc.lpszClassName = cls.name;
    // The system's classes are global; the copy is to belong to this module alone.
    wc.style &= ~CS_GLOBALCLASS;
    // The registration stands left of the &&, so one failure does not stop the remaining classes
    // from being registered.
    ok = RegisterClassA(&wc) != 0 && ok;
  }
  return ok;
}

}  // namespace tqkit::win

// Both results are taken before they are joined, so the data window class is registered even if a
// control class failed.
BOOL RegisterKitClasses(HINSTANCE hInstance) {
  const bool controls = tqkit::win::RegisterControlClasses(hInstance);
  const bool windows = tqkit::win::RegisterDataWindowClass(hInstance);
  return controls && windows;
}
