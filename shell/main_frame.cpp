#include "shell/main_frame.h"

#include <utility>
#include <vector>

#include "common/string_table.h"
#include "resource.h"
#include "shell/menu_status.h"

namespace tq::shell {
namespace {

constexpr char kFrameClass[] = "OWLMDIFrame31";
constexpr int kAppNameString = 658;   // "Tarquil For Windows!"
constexpr int kWindowsPopup = 3;      // position of the Windows popup on the bar
constexpr char kHelpFile[] = "TQ4WHELP.HLP";

// The MDI children of `client`; icon titles are owned windows and are skipped.
std::vector<HWND> Children(HWND client) {
  std::vector<HWND> children;
  for (HWND w = GetWindow(client, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
    if (!GetWindow(w, GW_OWNER)) children.push_back(w);
  return children;
}

// A child that may not close answers 0 to WM_QUERYENDSESSION; the default
// window procedure agrees.
bool ChildMayClose(HWND child) { return SendMessageA(child, WM_QUERYENDSESSION, 0, 0) != 0; }

}  // namespace

MainFrame::MainFrame(HINSTANCE instance, std::string command_line)
    : instance_(instance), command_line_(std::move(command_line)) {}

bool MainFrame::Create(int show) {
  WNDCLASSA wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance_;
  wc.hIcon = LoadIconA(instance_, "MORVALE");
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  wc.lpszMenuName = "TARQUIL";
  wc.lpszClassName = kFrameClass;
  if (!RegisterClassA(&wc)) return false;

  const std::string title(tq::StringText(kAppNameString));
  if (!CreateWindowA(kFrameClass, title.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                     nullptr, instance_, this))
    return false;
  ShowWindow(hwnd_, show);
  UpdateWindow(hwnd_);
  return true;
}

bool MainFrame::OnCreate() {
  CLIENTCREATESTRUCT ccs{};
  ccs.hWindowMenu = GetSubMenu(GetMenu(hwnd_), kWindowsPopup);
  ccs.idFirstChild = ID_FIRST_MDI_CHILD;
  client_ = CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                            WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE,
                            0, 0, 0, 0, hwnd_, nullptr, instance_, &ccs);
  return client_ && status_.Create(hwnd_, instance_);
}

// The MDI client fills the client area above the status line.
void MainFrame::Layout() {
  RECT r;
  GetClientRect(hwnd_, &r);
  const int band = status_.Height();
  const int client_height = r.bottom > band ? r.bottom - band : 0;
  MoveWindow(client_, 0, 0, r.right, client_height, TRUE);
  MoveWindow(status_.hwnd(), 0, client_height, r.right, band, TRUE);
}

bool MainFrame::ActiveChildMaximised() const {
  BOOL maximised = FALSE;
  SendMessageA(client_, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised));
  return maximised != FALSE;
}

void MainFrame::OnMenuSelect(WPARAM wparam, LPARAM lparam) {
  const UINT flags = HIWORD(wparam);
  const auto menu = reinterpret_cast<HMENU>(lparam);
  const HMENU bar = GetMenu(hwnd_);
  MenuSelection s;
  s.closed = flags == 0xFFFF && !menu;
  s.popup = (flags & MF_POPUP) != 0;
  s.system = (flags & MF_SYSMENU) != 0;
  s.on_menu_bar = menu && menu == bar;
  s.in_first_popup = menu && bar && menu == GetSubMenu(bar, 0);
  s.item = LOWORD(wparam);
  status_.SetText(MenuStatusNumber(s, ActiveChildMaximised()));
}

bool MainFrame::ChildrenMayClose() const {
  for (HWND child : Children(client_))
    if (!ChildMayClose(child)) return false;
  return true;
}

void MainFrame::CloseChildren() {
  for (HWND child : Children(client_))
    if (ChildMayClose(child)) SendMessageA(client_, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
}

bool MainFrame::OnCommand(int id) {
  // The Edit commands act on the control with the focus.
  auto to_focus = [](UINT msg) {
    if (HWND focus = GetFocus()) SendMessageA(focus, msg, 0, 0);
  };
  switch (id) {
    case CM_EXIT: SendMessageA(hwnd_, WM_CLOSE, 0, 0); return true;
    case CM_EDITUNDO: to_focus(WM_UNDO); return true;
    case CM_EDITCUT: to_focus(WM_CUT); return true;
    case CM_EDITCOPY: to_focus(WM_COPY); return true;
    case CM_EDITPASTE: to_focus(WM_PASTE); return true;
    case CM_EDITDELETE:
    case CM_EDITCLEAR: to_focus(WM_CLEAR); return true;
    case CM_CASCADE: SendMessageA(client_, WM_MDICASCADE, 0, 0); return true;
    case CM_TILE: SendMessageA(client_, WM_MDITILE, MDITILE_VERTICAL, 0); return true;
    case CM_ARRANGEICONS: SendMessageA(client_, WM_MDIICONARRANGE, 0, 0); return true;
    case CM_CLOSEALL: CloseChildren(); return true;
    default: return false;
  }
}

LRESULT MainFrame::Handle(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_CREATE:
      return OnCreate() ? 0 : -1;
    case WM_SIZE:
      Layout();
      return 0;
    case WM_MENUSELECT:
      OnMenuSelect(wparam, lparam);
      return 0;
    case WM_COMMAND:
      if (OnCommand(LOWORD(wparam))) return 0;
      break;
    case WM_CLOSE:
      if (!ChildrenMayClose()) return 0;
      WinHelpA(hwnd_, kHelpFile, HELP_QUIT, 0);
      DestroyWindow(hwnd_);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefFrameProcA(hwnd_, client_, msg, wparam, lparam);
}

LRESULT CALLBACK MainFrame::Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lparam);
    auto* self = static_cast<MainFrame*>(cs->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainFrame*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!self) return DefFrameProcA(hwnd, nullptr, msg, wparam, lparam);
  return self->Handle(msg, wparam, lparam);
}

}  // namespace tq::shell
