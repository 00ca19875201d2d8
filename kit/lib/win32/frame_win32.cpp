// The frame of a generated application: the MDI frame with the generated
// menu (items greyed or hidden by the user's security level, a help text
// for each in the status line), the background of its client area, the
// commands the library carries out itself, the user's sign-on and the
// message loop.
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "kit/lib/server_users.h"
#include "kit/lib/signon.h"
#include "kit/lib/win32/kitwin.h"

namespace tqkit::win {

namespace {

// State shared by the window procedures, which get no pointer of their own. MakeFrame fills
// `setup` before it creates the window, since WM_CREATE and the first paints already read it.
struct Frame {
  FrameSetup setup;
  HWND frame = nullptr;
  HWND client = nullptr;
  HWND status = nullptr;
  WNDPROC client_base = nullptr;
  // The brush and the bitmap are made at the first paint that needs them, kept for later paints
  // and freed in WM_DESTROY.
  HBRUSH back = nullptr;
  HBITMAP bitmap = nullptr;
  std::map<HMENU, int> popup_help;   // pop-up menu: its help string
};
Frame g_frame;

constexpr UINT_PTR kRefreshTimer = 1;

// The pop-up holding the window arrangement commands receives the list of
// open windows.
HMENU FindWindowMenu(HMENU menu) {
  const int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    HMENU sub = GetSubMenu(menu, i);
    if (!sub) continue;
    // GetMenuState answers -1 for an id the menu lacks. A plain enabled item answers 0, so the
    // test has to be against -1 and not against zero.
    for (UINT id : {ID_MENUWINDOWTILE, ID_MENUWINDOWCASCADE, ID_MENUWINDOWARRANGE})
      if (GetMenuState(sub, id, MF_BYCOMMAND) != static_cast<UINT>(-1)) return sub;
    if (HMENU deeper = FindWindowMenu(sub)) return deeper;
  }
  return nullptr;
}

// The pop-ups' help strings are IDS_FRAME plus numbers given in menu order
// from the first number the string table holds.
void NumberPopups(HMENU menu, int& next) {
  // `next` is passed by reference through the recursion, so a nested pop-up takes its number
  // before its parent's next sibling. Starting from 1, the first pop-up gets IDS_FRAME + 1, a
  // pop-up inside it + 2, and the second top-level pop-up + 3.
  const int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      g_frame.popup_help[sub] = IDS_FRAME + next++;
      NumberPopups(sub, next);
    }
  }
}

// The search starts at 1 because IDS_FRAME itself is the help shown for the system menu. The short
// buffer may cut a string off, which does no harm: the length just has to be above zero.
int FirstPopupString() {
  char text[8];
  for (int k = 1; k < 4096; ++k)
    if (LoadStringA(_hInstance, static_cast<UINT>(IDS_FRAME + k), text, sizeof text) > 0) return k;
  return 1;
}

// The list holds triples of command id, grey level and hide level, and a zero id ends it; a null
// list changes nothing. Hiding is tested first. With grey 5 and hide 3, level 2 loses the item,
// level 4 sees it greyed and level 5 can use it.
void ApplySecurity(HMENU menu, const int* list) {
  for (int i = 0; list && list[i] && i < 30000; i += 3) {
    const UINT id = static_cast<UINT>(list[i]);
    const int grey = list[i + 1], hide = list[i + 2];
    if (_iSecurityLevel < hide)
      DeleteMenu(menu, id, MF_BYCOMMAND);
    else if (_iSecurityLevel < grey)
      EnableMenuItem(menu, id, MF_BYCOMMAND | MF_GRAYED);
  }
}

// Gives nullptr before the MDI client exists and again after WM_DESTROY has cleared it, so callers
// must allow for no window.
HWND ActiveChild() {
  return g_frame.client
             ? reinterpret_cast<HWND>(SendMessageA(g_frame.client, WM_MDIGETACTIVE, 0, 0))
             : nullptr;
}

void PaintClient(HWND hwnd, HDC dc) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  const LOGBRUSH& b = g_frame.setup.background;
  // For a pattern style the handle in the LOGBRUSH is not used; the picture comes from the
  // program's resources by name. If it cannot be loaded the area is painted white, and the next
  // paint tries again.
  if ((b.lbStyle == BS_PATTERN || b.lbStyle == BS_DIBPATTERN)) {
    if (!g_frame.bitmap && !g_frame.setup.background_bitmap.empty())
      g_frame.bitmap = static_cast<HBITMAP>(LoadImageA(
          _hInstance, g_frame.setup.background_bitmap.c_str(), IMAGE_BITMAP, 0, 0, 0));
    BITMAP bm{};
    if (g_frame.bitmap && GetObjectA(g_frame.bitmap, sizeof bm, &bm) && bm.bmWidth > 0 &&
        bm.bmHeight > 0) {
      HDC mem = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(mem, g_frame.bitmap);
      // Tiles start at the top left corner and the last ones may run over the edge, where the
      // device context clips them. A bitmap 100 wide in an area 250 wide is drawn at x = 0, 100
      // and 200.
      for (int y = 0; y < rc.bottom; y += bm.bmHeight)
        for (int x = 0; x < rc.right; x += bm.bmWidth)
          BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
      // The bitmap has to leave the memory DC before that is deleted: it is kept for the next
      // paint, and DeleteObject fails on a bitmap still selected.
      SelectObject(mem, old);
      DeleteDC(mem);
      return;
    }
    FillRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    return;
  }
  if (!g_frame.back) {
    LOGBRUSH lb = b;
    // Styles other than hatched are painted as a solid brush of the same colour.
    if (lb.lbStyle != BS_HATCHED) lb.lbStyle = BS_SOLID;
    g_frame.back = CreateBrushIndirect(&lb);
  }
  FillRect(dc, &rc, g_frame.back);
}

LRESULT CALLBACK ClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A colour with bits above the 24 of RGB (the desktop's default -1) is
  // no colour: the system's workspace colour stays.
  if (message == WM_ERASEBKGND && (g_frame.setup.background.lbColor & 0xFF000000u) == 0) {
    PaintClient(hwnd, reinterpret_cast<HDC>(wParam));
    // A nonzero answer tells Windows the background is done; passing the message on would let the
    // class paint its own colour over it.
    return 1;
  }
  return CallWindowProcA(g_frame.client_base, hwnd, message, wParam, lParam);
}

void ReindexAll() {
  Catalog& c = TheCatalog();
  // With shared files a count of 1 still goes on; the refusal starts at 2.
  if (c.Locks().Shared() && UsersWorking(c, AppCaption()) > 1) {
    Show(Box::Warning, AppCaption(),
        "Other Users Are Working: The Files Can Only Be Re-Indexed When No One Else Uses The "
        "Application");
    return;
  }
  HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  bool ok = true;
  // Reindex() stands before `&& ok` so that one failure does not keep the remaining files from
  // being done. Files that are not open are passed over, and the closing message appears when no
  // call has failed.
  for (int i = 0; i < c.Count(); ++i)
    if (c.At(i)->IsOpen()) ok = c.At(i)->Reindex() && ok;
  SetCursor(old);
  if (ok) Show(Box::Information, AppCaption(), "The Indexes Of The Data Files Are Made Again");
}

bool IsRecordCommand(int id) {
  switch (id) {
    case ID_INDEX: case ID_NATURAL: case ID_FIND: case ID_DELETED: case ID_MENU_IMPORT:
    case ID_PACK_FILE: case ID_UNDO: case ID_CUT: case ID_COPY: case ID_PASTE: case ID_DELETE:
    case ID_CLEAR: case IDADD:
      return true;
    default:
      return false;
  }
}

// True means the command is finished. False lets FrameProc pass it to DefFrameProcA.
bool FixedCommand(int id) {
  switch (id) {
    case ID_MENUWINDOWTILE:
      SendMessageA(g_frame.client, WM_MDITILE, MDITILE_VERTICAL, 0);
      return true;
    case ID_MENUWINDOWCASCADE:
      SendMessageA(g_frame.client, WM_MDICASCADE, 0, 0);
      return true;
    case ID_MENUWINDOWARRANGE:
      SendMessageA(g_frame.client, WM_MDIICONARRANGE, 0, 0);
      return true;
    case ID_MENUREINDEX:
      ReindexAll();
      return true;
    case ID_RESET_LOCKS:
      if (Show(Box::Question, AppCaption(), "Reset The Record Locks Of All Data Files?") == kReplyYes) {
        TheCatalog().Locks().ResetLocks(TheCatalog().Count());
        Show(Box::Information, AppCaption(),
            TheCatalog().Locks().Shared()
                ? "The Locks Are Reset: Records Stay Locked Only While A User Edits Them"
                : "This Application Has One User: It Keeps No Locks");
      }
      return true;
    case ID_RESET_USERS:
      if (Show(Box::Question, AppCaption(), "Reset The List Of Users?") == kReplyYes) {
        TheCatalog().Locks().ResetUsers();
        Show(Box::Information, AppCaption(),
            std::to_string(TheCatalog().Locks().Users()) + " User(s) Working Now");
      }
      return true;
    case ID_CALLER_ID_DIAL:
    case ID_CALLER_ID_RECV:
      Show(Box::Information, AppCaption(),
          "No Caller Identification Device Is Installed: Calls Cannot Be Dialed Or Identified");
      return true;
    case ID_WIRELESS_SEND:
    case ID_WIRELESS_RECV:
      Show(Box::Information, AppCaption(),
          "No Wireless Device Is Installed: Records Cannot Be Sent Or Received");
      return true;
    default:
      break;
  }
  // A record command counts as handled even when the active child is missing or is no data window;
  // the user then gets a beep and a hint in the status line.
  if (!IsRecordCommand(id)) return false;
  HWND active = ActiveChild();
  if (active && DataWindowOf(active)) {
    SendMessageA(active, kCommand, static_cast<WPARAM>(id), 0);
  } else {
    MessageBeep(0);
    SetStatusHelp("Open A Data Window First");
  }
  return true;
}

LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Runs inside CreateWindowExA, so the handles are set before MakeFrame returns.
    case WM_CREATE: {
      g_frame.frame = hwnd;
      _hWndFrame = hwnd;
      g_frame.status = MakeStatusLine(hwnd, _hInstance);
      CLIENTCREATESTRUCT ccs{};
      // Windows appends the list of open windows to this pop-up. The menu has been through
      // ApplySecurity by now, so if the user's level removed all the arrangement commands there is
      // no such pop-up and no list.
      ccs.hWindowMenu = GetMenu(hwnd) ? FindWindowMenu(GetMenu(hwnd)) : nullptr;
      ccs.idFirstChild = ID_FIRSTCHILD;
      g_frame.client = CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                       WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL |
                                           WS_VISIBLE,
                                       0, 0, 0, 0, hwnd, reinterpret_cast<HMENU>(1), _hInstance,
                                       &ccs);
      _hWndMDIClient = g_frame.client;
      g_frame.client_base = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
          g_frame.client, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ClientProc)));
      // Answering -1 makes CreateWindowExA return null, which RunFrame takes as a failed start.
      return g_frame.client ? 0 : -1;
    }
    // Returns without DefFrameProcA, which would stretch the MDI client over the whole area and
    // cover the status line. With a height of 600 and a status line of 20, the client gets 580 and
    // the status line starts at y = 580. A frame lower than the status line gives the client
    // height 0.
    case WM_SIZE: {
      const int h = StatusLineHeight();
      const int cx = LOWORD(lParam), cy = HIWORD(lParam);
      MoveWindow(g_frame.status, 0, cy - h, cx, h, TRUE);
      MoveWindow(g_frame.client, 0, 0, cx, cy > h ? cy - h : 0, TRUE);
      return 0;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // The generated handler comes before the library's, so it can take over a library command by
      // returning nonzero.
      if (g_frame.setup.command) {
        // Formulas of the menu read the fields of the active window.
        SourceScope scope(ViewOf(ActiveChild()));
        if (g_frame.setup.command(hwnd, wParam)) return 0;
      }
      if (FixedCommand(id)) return 0;
      // DefFrameProcA must still see what is left: it acts on choices from the list of open
      // windows.
      break;
    }
    case WM_MENUSELECT: {
      const UINT flags = HIWORD(wParam);
      const HMENU menu = reinterpret_cast<HMENU>(lParam);
      // This pair means the menu was closed. It has to be tested first, because 0xFFFF also
      // contains the MF_SYSMENU and MF_POPUP bits.
      if (flags == 0xFFFF && !menu) {
        SetStatusHelp("");
      } else if (flags & MF_SYSMENU) {
        ShowHelpOf(IDS_FRAME);
      } else if (flags & MF_POPUP) {
        // For a pop-up the low word is a position, not an id. The search goes by menu handle
        // because positions shift, for instance when a maximized child puts its system menu on the
        // bar.
        auto it = g_frame.popup_help.find(GetSubMenu(menu, LOWORD(wParam)));
        ShowHelpOf(it == g_frame.popup_help.end() ? 0 : it->second);
      } else {
        ShowHelpOf(LOWORD(wParam));
      }
      break;
    }
    case WM_TIMER:
      if (wParam == kRefreshTimer) SendToDataWindows(kFilesChanged, 0, 0);
      return 0;
    case WM_QUERYENDSESSION:
      // The data windows' answer goes to Windows unchanged, and FALSE objects to ending the
      // session. WM_CLOSE asks the same question and leaves the frame standing on FALSE.
      return SendToDataWindows(kQueryClose, 0, 0);
    case WM_CLOSE:
      if (SendToDataWindows(kQueryClose, 0, 0) == FALSE) return 0;
      DestroyWindow(hwnd);
      return 0;
    // The frame gets this before its children are destroyed. `client_base` is therefore left set:
    // the MDI client still receives messages through ClientProc. The quit message ends the loop in
    // RunFrame, which then closes the files.
    case WM_DESTROY:
      KillTimer(hwnd, kRefreshTimer);
      if (g_frame.back) DeleteObject(g_frame.back);
      if (g_frame.bitmap) DeleteObject(g_frame.bitmap);
      g_frame.back = nullptr;
      g_frame.bitmap = nullptr;
      g_frame.frame = g_frame.client = g_frame.status = nullptr;
      _hWndFrame = _hWndMDIClient = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefFrameProcA(hwnd, g_frame.client, message, wParam, lParam);
}

}  // namespace

HWND MakeFrame(const FrameSetup& setup) {
  g_frame.setup = setup;
  g_frame.popup_help.clear();
  _hInstance = setup.instance;
  WNDCLASSA wc{};
  // A class can be registered once per process, so a second call of MakeFrame finds it and skips
  // this.
  if (!GetClassInfoA(setup.instance, "TarquilFrame", &wc)) {
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = setup.instance;
    wc.hIcon = LoadIconA(setup.instance, "AppIcon");
    if (!wc.hIcon) wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = "TarquilFrame";
    RegisterClassA(&wc);
  }
  RegisterControlClasses(setup.instance);
  RegisterDataWindowClass(setup.instance);
  if (setup.menu) {
    // The order matters: pop-ups are numbered on the full menu before ApplySecurity removes items,
    // so the help strings stay matched at any level. `_iSecurityLevel` must be set before this
    // point.
    int next = FirstPopupString();
    NumberPopups(setup.menu, next);
    ApplySecurity(setup.menu, setup.item_list);
  }
  return CreateWindowExA(0, "TarquilFrame", setup.title.c_str(),
                         WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, nullptr, setup.menu, setup.instance,
                         nullptr);
}

std::string SecurityFile() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string ini = path;
  const std::size_t dot = ini.find_last_of('.');
  const std::size_t cut = ini.find_last_of("\\/");
  // A dot counts as the start of an extension only after the last separator. C:\app\orders.exe
  // gives C:\app\orders.INI, while C:\app.v2\orders keeps its folder name and gives
  // C:\app.v2\orders.INI.
  if (dot != std::string::npos && (cut == std::string::npos || dot > cut)) ini.resize(dot);
  return ini + ".INI";
}

int SignOn(const std::string& ini, const std::string& title) {
  SecurityValues values;
  for (int level = 1; level <= 9; ++level) {
    char value[512] = {};
    GetPrivateProfileStringA("Security", ("Level" + std::to_string(level)).c_str(), "", value,
                             sizeof value, ini.c_str());
    // Level1 goes to slot 0 and Level9 to slot 8; a missing key leaves an empty entry.
    values[static_cast<std::size_t>(level - 1)] = value;
  }
  return SignOnLevel(values, title);
}

// The lock service stops after the files are closed, so it is still there while they close.
// RunFrame calls this on each way out once OpenAll has run.
void CloseFiles() {
  TheCatalog().CloseAll();
  TheCatalog().Locks().Stop();
}

int RunFrame(const FrameSetup& setup) {
  _hInstance = setup.instance;
  // The notifier and the caption are set first because the start-up messages below already use
  // them.
  InstallNotifier();
  SetAppCaption(setup.title.empty() ? "Application" : setup.title);
  Catalog& catalog = TheCatalog();
  const auto all_users_working = [&](int users) {
    Show(Box::Error, AppCaption(),
         "All " + std::to_string(users) + " Users Allowed Are Working: The Application Cannot Start Now");
  };
  // Comes before OpenAll, so a copy over the user limit leaves with no file opened and needs no
  // CloseFiles. A missing lock file gives a warning and the start goes on.
  switch (catalog.Locks().Begin(catalog.MultiUser(), catalog.Count())) {
    case LockService::Start::UserLimit:
      all_users_working(catalog.Locks().UserLimit());
      return 1;
    case LockService::Start::NoLockFile:
      Show(Box::Warning, AppCaption(),
           std::string("Unable To Open File: ") + LockService::kLockFile +
               "\r\nRecords Are Not Locked Against Other Users");
      break;
    default:
      break;
  }
  catalog.OpenAll();
  // Copies on other machines count too when the data is on a server.
  if (catalog.Locks().Shared()) {
    if (!TakeServerUserPlaces(CatalogFiles(catalog), catalog.Locks().UserLimit(), AppCaption())) {
      all_users_working(catalog.Locks().UserLimit());
      CloseFiles();
      return 1;
    }
  }
  // Must precede MakeFrame, which trims the menu by this level. Without security the user gets 9,
  // the highest level SignOn reads a key for.
  _iSecurityLevel = setup.use_security ? SignOn(SecurityFile(), AppCaption()) : 9;
  HWND frame = MakeFrame(setup);
  if (!frame) {
    CloseFiles();
    return 1;
  }
  ShowWindow(frame, setup.show);
  UpdateWindow(frame);
  // Every two seconds the data windows are told that files may have changed; without sharing no
  // timer is needed.
  if (catalog.Locks().Shared()) SetTimer(frame, kRefreshTimer, 2000, nullptr);
  MSG msg{};
  // GetMessageA gives 0 for WM_QUIT and -1 for an error, and the comparison ends the loop on both.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (FrameMessage(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  CloseFiles();
  return static_cast<int>(msg.wParam);
}

bool FrameMessage(MSG& msg) {
  HWND client = g_frame.client;
  if (client && TranslateMDISysAccel(client, &msg)) return true;
  HWND active = ActiveChild();
  // Keys for a window outside the active data window, such as a separate dialog, are left to the
  // normal dispatch.
  if (!active || !DataWindowOf(active) || (msg.hwnd != active && !IsChild(active, msg.hwnd)))
    return false;
  if (msg.message == WM_KEYDOWN) {
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    int id = 0;
    // Page Down and Page Up move by one record, with Ctrl to the last or first. They are taken
    // before the focused control sees them. Home and End count only with Ctrl, so alone they still
    // move the caret in a field.
    if (msg.wParam == VK_NEXT) id = ctrl ? kGoLast : kGoNext;
    if (msg.wParam == VK_PRIOR) id = ctrl ? kGoFirst : kGoPrevious;
    if (ctrl && msg.wParam == VK_HOME) id = kGoFirst;
    if (ctrl && msg.wParam == VK_END) id = kGoLast;
    if (id) {
      SendMessageA(active, kCommand, static_cast<WPARAM>(id), 0);
      return true;
    }
    // Enter and Escape while a list is dropped are the list's: it closes,
    // keeping the choice (or, for Escape, dropping it). Enter saves the
    // record only when no list is open.
    // (The key comes to the combo box or to the edit inside it.)
    if (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE) {
      // Climbs from the window with the focus to the data window. The key is dispatched here
      // because IsDialogMessageA below would treat Enter or Escape as a dialog command.
      for (HWND w = msg.hwnd; w && w != active; w = GetParent(w)) {
        if (!SendMessageA(w, CB_GETDROPPEDSTATE, 0, 0)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        return true;
      }
    }
  }
  // When this answers TRUE the message has already been processed, so the loop must not dispatch
  // it again.
  return IsDialogMessageA(active, &msg) != FALSE;
}

}  // namespace tqkit::win
