// Boxes, the one-line input box and the status line of the frame.
#include <windows.h>
#include <commdlg.h>

#include <cstdio>

#include <cstring>
#include <string>
#include <vector>

#include "kit/lib/notify.h"
#include "kit/lib/server_password.h"
#include "kit/lib/win32/kitwin.h"

namespace tqkit::win {

namespace {

UINT StyleOf(Box kind) {
  switch (kind) {
    case Box::Error: return MB_OK | MB_ICONSTOP;
    case Box::Warning: return MB_OK | MB_ICONEXCLAMATION;
    case Box::Information: return MB_OK | MB_ICONINFORMATION;
    case Box::Question: return MB_YESNO | MB_ICONQUESTION;
    case Box::QuestionCancel: return MB_YESNOCANCEL | MB_ICONQUESTION;
  }
  return MB_OK;
}

// GetActiveWindow knows only the windows of the calling thread and gives null when none of them is
// active; the frame then owns the box.
HWND Owner() {
  HWND active = GetActiveWindow();
  return active ? active : _hWndFrame;
}

class BoxNotifier : public Notifier {
 public:
  // The answer is the button's system id, such as IDYES or IDCANCEL, or 0 when the box could not
  // be shown.
  int Show(Box kind, const std::string& caption, const std::string& text) override {
    return MessageBoxA(Owner(), text.c_str(), caption.c_str(), StyleOf(kind));
  }
  bool Input(const std::string& title, const std::string& prompt, std::string& text,
             bool password) override {
    return InputBox(Owner(), title, prompt, text, password);
  }
  // The name goes in as the suggestion and comes back as the choice; on Cancel or an error it
  // keeps its value.
  bool FileName(bool save, const std::string& title, std::string& name) override {
    char buffer[MAX_PATH] = {};
    std::snprintf(buffer, sizeof buffer, "%s", name.c_str());
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = Owner();
    // Descriptions and patterns alternate, each ended by a null. The literal's own terminator
    // supplies the second null that ends the list.
    ofn.lpstrFilter = "Comma Separated Values (*.CSV)\0*.CSV\0All Files (*.*)\0*.*\0";
    ofn.lpstrFile = buffer;
    ofn.nMaxFile = sizeof buffer;
    ofn.lpstrDefExt = "CSV";
    ofn.lpstrTitle = title.c_str();
    // OFN_NOCHANGEDIR keeps browsing from moving the current directory, on which relative file
    // names depend.
    ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR |
                (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    if (!(save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn))) return false;
    name = buffer;
    return true;
  }
};

}  // namespace

void InstallNotifier() {
  static BoxNotifier notifier;
  SetNotifier(&notifier);
  RouteDataAccessMessages();
  InstallServerPasswordPrompt();
}

// Each setting that the system can't supply keeps the default of DateStyle. An order other than
// "1" or "2" counts as 0, and only the first character of a longer separator is used.
pic::DateStyle SystemDateStyle() {
  pic::DateStyle style;
  char text[8] = {};
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IDATE, text, sizeof text) > 0)
    style.order = text[0] == '1' ? 1 : text[0] == '2' ? 2 : 0;
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDATE, text, sizeof text) > 0 && text[0])
    style.separator = text[0];
  return style;
}

// ---- The input box ------------------------------------------------------------------

namespace {

// A dialog template built in memory, so that the box needs no resource of
// the application.
class Template {
 public:
  // The low byte goes first, and Dword likewise puts the low word first, as Windows reads them:
  // 0x00010002 is stored as 02 00 01 00.
  void Word(WORD w) {
    bytes_.push_back(static_cast<BYTE>(w & 0xFF));
    bytes_.push_back(static_cast<BYTE>(w >> 8));
  }
  void Dword(DWORD d) {
    Word(static_cast<WORD>(d & 0xFFFF));
    Word(static_cast<WORD>(d >> 16));
  }
  void Text(const std::string& s) {
    // The template holds 16-bit characters. The cast to BYTE prevents sign extension, so that 0xE4
    // becomes 0x00E4 and not 0xFFE4.
    for (char c : s) Word(static_cast<BYTE>(c));
    Word(0);
  }
  void Align() {
    while (bytes_.size() % 4) bytes_.push_back(0);
  }
  // Writes one control in the order the system reads it: styles, position, size, id, class, text
  // and creation data. Each record has to start on a multiple of four bytes, hence the Align
  // before it.
  void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD cls,
            const std::string& text) {
    Align();
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    Word(static_cast<WORD>(x));
    Word(static_cast<WORD>(y));
    Word(static_cast<WORD>(cx));
    Word(static_cast<WORD>(cy));
    Word(id);
    // 0xFFFF says that a system class number follows in place of a class name.
    Word(0xFFFF);
    Word(cls);
    Text(text);
    Word(0);
  }
  std::vector<BYTE>& bytes() { return bytes_; }

 private:
  std::vector<BYTE> bytes_;
};

constexpr WORD kButton = 0x0080, kEdit = 0x0081, kStatic = 0x0082;
constexpr WORD kPromptId = 100, kTextId = 101;

// Lives on the stack of InputBox, which is enough because the dialog is modal and ends before that
// function returns.
struct InputState {
  std::string* text;
};

INT_PTR CALLBACK InputProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      // Kept with the dialog, since WM_COMMAND arrives without this pointer.
      SetWindowLongPtrA(dlg, DWLP_USER, lParam);
      const auto* state = reinterpret_cast<InputState*>(lParam);
      SetDlgItemTextA(dlg, kTextId, state->text->c_str());
      // 255 characters and the terminator fill the buffer of 256 that OK reads into.
      SendDlgItemMessageA(dlg, kTextId, EM_LIMITTEXT, 255, 0);
      SendDlgItemMessageA(dlg, kTextId, EM_SETSEL, 0, -1);
      SetFocus(GetDlgItem(dlg, kTextId));
      // FALSE tells the system that the focus is already set; with TRUE it would choose the
      // control itself.
      return FALSE;
    }
    case WM_COMMAND:
      // Esc and the close button arrive as IDCANCEL too, so they leave the caller's text alone
      // like the Cancel button.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        if (LOWORD(wParam) == IDOK) {
          auto* state = reinterpret_cast<InputState*>(GetWindowLongPtrA(dlg, DWLP_USER));
          char buffer[256] = {};
          GetDlgItemTextA(dlg, kTextId, buffer, sizeof buffer);
          *state->text = buffer;
        }
        EndDialog(dlg, LOWORD(wParam));
        return TRUE;
      }
      break;
    default:
      break;
  }
  return FALSE;
}

}  // namespace

// Builds the template in the fixed order of the system's dialog header, then its controls, and
// runs it modally. InputProc writes to text only on OK.
bool InputBox(HWND owner, const std::string& title, const std::string& prompt, std::string& text,
              bool password) {
  Template t;
  t.Dword(DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU);
  t.Dword(0);
  // Must equal the number of Item calls below, because the system reads that many records.
  t.Word(4);   // controls
  t.Word(0);
  t.Word(0);
  // Width and height are in dialog units, which scale with the font, and not in pixels.
  t.Word(200);
  t.Word(62);
  t.Word(0);   // no menu
  t.Word(0);   // the dialog class
  t.Text(title);
  // The point size and the face name are expected here only because the style has DS_SETFONT.
  t.Word(8);
  t.Text("MS Shell Dlg");
  t.Item(SS_LEFT, 7, 7, 186, 10, kPromptId, kStatic, prompt);
  t.Item(WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | (password ? ES_PASSWORD : 0), 7, 20, 186, 12,
         kTextId, kEdit, "");
  t.Item(WS_TABSTOP | BS_DEFPUSHBUTTON, 90, 40, 50, 14, IDOK, kButton, "OK");
  t.Item(WS_TABSTOP | BS_PUSHBUTTON, 143, 40, 50, 14, IDCANCEL, kButton, "Cancel");
  t.Align();
  InputState state{&text};
  const INT_PTR r = DialogBoxIndirectParamA(
      _hInstance ? _hInstance : GetModuleHandleA(nullptr),
      reinterpret_cast<LPCDLGTEMPLATEA>(t.bytes().data()), owner ? owner : Owner(), InputProc,
      reinterpret_cast<LPARAM>(&state));
  // A box that could not be made returns 0 or -1, which counts as Cancel.
  return r == IDOK;
}

// ---- The status line -------------------------------------------------------------------

namespace {

// Null before MakeStatusLine and again once the window is destroyed. The texts are kept apart from
// it, so they can be set earlier and appear at the first paint.
HWND g_status = nullptr;
std::string g_help, g_record;

LRESULT CALLBACK StatusProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT rc;
      GetClientRect(hwnd, &rc);
      FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
      DrawEdge(dc, &rc, BDR_SUNKENOUTER, BF_TOP);
      HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
      RECT left = rc, right = rc;
      left.left += 6;
      right.right -= 6;
      // The record gets the right 260 pixels and the help what is left of them. In a width of 800
      // the help runs from 6 to 532 and the record from 540 to 794.
      right.left = rc.right - 260;
      left.right = right.left - 8;
      DrawTextA(dc, g_help.c_str(), -1, &left, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
      DrawTextA(dc, g_record.c_str(), -1, &right, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
      SelectObject(dc, old);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_GETTEXT: {
      // The help text, for anyone who asks the window (tests, readers).
      const std::string text = g_help + "\t" + g_record;
      if (wParam == 0) return 0;
      // wParam counts the terminator, so a buffer of 10 takes 9 characters. The test for 0 above
      // keeps the subtraction from wrapping.
      const std::size_t n = std::min(text.size(), static_cast<std::size_t>(wParam - 1));
      std::memcpy(reinterpret_cast<char*>(lParam), text.data(), n);
      reinterpret_cast<char*>(lParam)[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      // The extra one is the tab between the two texts; the sum must match what WM_GETTEXT builds.
      return static_cast<LRESULT>(g_help.size() + 1 + g_record.size());
    case WM_DESTROY:
      if (g_status == hwnd) g_status = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

HWND MakeStatusLine(HWND frame, HINSTANCE instance) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = StatusProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = "TarquilStatusLine";
  // When the class is already registered this fails without harm, as the window below finds the
  // earlier one.
  RegisterClassA(&wc);
  // Created with no size; it shows nothing until it is moved into place.
  g_status = CreateWindowExA(0, "TarquilStatusLine", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, frame,
                             nullptr, instance, nullptr);
  return g_status;
}

// The height of the font that StatusProc draws with, plus 8 pixels: a font 13 high gives 21. It is
// measured on the screen's context, so the status line need not exist yet.
int StatusLineHeight() {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return tm.tmHeight + 8;
}

void SetStatusHelp(const std::string& text) {
  // An unchanged text causes no repaint, so this may be called often without flicker.
  if (text == g_help) return;
  g_help = text;
  if (g_status) InvalidateRect(g_status, nullptr, TRUE);
}

void SetStatusRecord(const std::string& text) {
  if (text == g_record) return;
  g_record = text;
  if (g_status) InvalidateRect(g_status, nullptr, TRUE);
}

void ShowHelpOf(int id) {
  char text[256] = {};
  // An id that isn't positive, or one without a string, clears the old help instead of leaving it
  // standing.
  if (id > 0 && LoadStringA(_hInstance, static_cast<UINT>(id), text, sizeof text) > 0)
    SetStatusHelp(text);
  else
    SetStatusHelp("");
}

}  // namespace tqkit::win
