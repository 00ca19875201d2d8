#include "shell/main_frame.h"

#include <commdlg.h>
#include <windowsx.h>

#include <utility>
#include <vector>

#include "common/messages.h"
#include "common/settings.h"
#include "common/string_numbers.h"
#include "common/string_table.h"
#include "platform/fs.h"
#include "platform/process.h"
#include "resource.h"
#include "scaffold/scaffold_dialog.h"
#include "scaffold/ui/scaffold_dialog_view.h"
#include "shell/child_window.h"
#include "shell/core/frame_rules.h"
#include "shell/core/menu_status.h"
#include "shell/core/script_ui.h"
#include "shell/core/startup.h"
#include "shell/desktop_panel_view.h"
#include "shell/desktop_window.h"
#include "shell/dialogs.h"
#include "shell/editor_window.h"
#include "shell/help_view.h"
#include "winui/first_size.h"
#include "winui/win32_owner.h"

namespace tq::shell {
namespace {

constexpr char kFrameClass[] = "OWLMDIFrame31";
constexpr int kWindowsPopup = 3;         // position of the Windows popup on the bar
constexpr UINT_PTR kSplashTimer = 111;
constexpr UINT kSplashMillis = 2000;
constexpr UINT kSetUpMessage = WM_APP + 1;
constexpr UINT kDrawAgain = WM_APP + 2;

// The MDI client's own procedure, under the frame's.
WNDPROC g_client_proc = nullptr;

// A maximised designer's window is closed in steps: the MDI client gives it
// back its normal size, maximises the desktop window it brings back, changes
// the frame's menu bar for each of them, and then the desktop window goes
// back to its own size and its panel reads its lists again. Each step would
// repaint the frame; its drawing is held meanwhile and the frame is painted
// once when the messages those steps posted have been handled.
LRESULT CALLBACK ClientProc(HWND client, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg != WM_MDIDESTROY || !IsZoomed(reinterpret_cast<HWND>(wparam)))
    return CallWindowProcA(g_client_proc, client, msg, wparam, lparam);
  HWND frame = GetParent(client);
  SendMessageA(frame, WM_SETREDRAW, FALSE, 0);
  const LRESULT result = CallWindowProcA(g_client_proc, client, msg, wparam, lparam);
  PostMessageA(frame, kDrawAgain, 0, 0);
  return result;
}

// The MDI children of `client`; icon titles are owned windows and are skipped.
std::vector<HWND> Children(HWND client) {
  // The handles are collected before the caller acts on them, because closing or activating a
  // child changes the sibling chain that this loop walks.
  std::vector<HWND> children;
  for (HWND w = GetWindow(client, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
    if (!GetWindow(w, GW_OWNER)) children.push_back(w);
  return children;
}

}  // namespace

MainFrame::MainFrame(HINSTANCE instance, std::string command_line)
    : instance_(instance),
      command_line_(std::move(command_line)),
      start_dir_(StartDirectory(platform::CurrentDirectory(), platform::ProgramDirectory())) {}

MainFrame::~MainFrame() {
  if (editor_menu_ && GetMenu(hwnd_) != editor_menu_) DestroyMenu(editor_menu_);
  // Only the pen was created by this class. The grey brush is a stock object and is not deleted.
  if (shadow_pen_) DeleteObject(shadow_pen_);
}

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
  SetDesktopPanelFactory(MakeDesktopPanel);
  if (!ChildWindow::RegisterClasses(instance_) || !EditorWindow::RegisterClass(instance_))
    return false;

  grey_brush_ = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  shadow_pen_ = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  editor_menu_ = LoadMenuA(instance_, "FILECOMMANDS");
  find_message_ = RegisterWindowMessageA(FINDMSGSTRINGA);

  const std::string title(StringText(kStrAppNameString));
  if (!CreateWindowA(kFrameClass, title.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                     nullptr, instance_, this))
    return false;
  tq::win32::GrowToUsualSize(hwnd_);
  // The rest of the set-up is queued before the frame shows, so that it
  // comes before anything another program posts to the frame once it sees
  // it (a test's command, say).
  PostMessageA(hwnd_, kSetUpMessage, 0, 0);
  ShowWindow(hwnd_, show);
  UpdateWindow(hwnd_);
  return true;
}

// Steps 1 and 2: the splash screen, the MDI client, the toolbar.
bool MainFrame::OnCreate() {
  menu1_ = GetMenu(hwnd_);
  splash_ = CreateSplash(instance_, hwnd_);
  CLIENTCREATESTRUCT ccs{};
  ccs.hWindowMenu = GetSubMenu(menu1_, kWindowsPopup);
  ccs.idFirstChild = ID_FIRST_MDI_CHILD;
  client_ = CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                            WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE,
                            0, 0, 0, 0, hwnd_, nullptr, instance_, &ccs);
  if (!client_ || !status_.Create(hwnd_, instance_)) return false;
  g_client_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(client_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ClientProc)));
  BuildToolbar(settings::Toolbar());
  return true;
}

void MainFrame::FinishSetUp() {
  if (settings::IsConfigured()) RepairSourceDirectory(start_dir_);
  EnterWorkingDir();
  if (!settings::IsConfigured()) {
    bool ok;
    {
      ModalCommand modal;
      ok = RunFirstRunDialog(instance_, hwnd_);
    }
    if (!ok) {
      PostMessageA(hwnd_, WM_CLOSE, 0, 0);
      return;
    }
    platform::SetCurrentDirectory(start_dir_);
    CompleteFirstRun(ProjectsFolderFromEnvironment());
    // The first session works in the folder it has just stored, as every
    // later one does: new projects go there, not beside the program.
    EnterWorkingDir();
  }
  const std::string desktop = PrepareDesktopAtStart(DesktopAtStart(command_line_));
  if (!desktop.empty()) OpenDesktopWindow(*this, desktop);
  SetTimer(hwnd_, kSplashTimer, kSplashMillis, nullptr);
  if (script_)
    for (int command : script_->Commands()) PostMessageA(hwnd_, WM_COMMAND, command, 0);
}

FrameLayout MainFrame::CurrentLayout() const {
  RECT r;
  GetClientRect(hwnd_, &r);
  // The client rectangle starts at 0,0, so right and bottom are its width and height. The result
  // depends on placement_, which must be up to date before any layout or painting.
  return LayOutFrame(r.right, r.bottom, status_.Height(), placement_);
}

void MainFrame::Layout() {
  const FrameLayout f = CurrentLayout();
  MoveWindow(client_, f.client.left, f.client.top, f.client.Width(), f.client.Height(), TRUE);
  MoveWindow(status_.hwnd(), f.status.left, f.status.top, f.status.Width(), f.status.Height(), TRUE);
}

void MainFrame::BuildToolbar(int placement) {
  placement_ = placement;
  // A negative layout means this placement has no buttons to build; placement_ is still recorded
  // for the layout.
  if (LayoutOfPlacement(placement) >= 0) {
    toolbar_.Build(placement);
    toolbar_view_.LoadBitmaps(instance_, toolbar_);
  }
}

void MainFrame::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  toolbar_view_.PaintBand(dc, CurrentLayout(), placement_, shadow_pen_);
  for (const ToolbarButton& b : toolbar_.Buttons())
    toolbar_view_.PaintButton(dc, b, grey_brush_, shadow_pen_);
  EndPaint(hwnd_, &ps);
}

void MainFrame::OnMouse(UINT msg, int x, int y) {
  ToolbarEffect e;
  if (msg == WM_LBUTTONDOWN)
    e = toolbar_.ButtonDown(x, y);
  else if (msg == WM_MOUSEMOVE)
    e = toolbar_.MouseMove(x, y);
  else
    e = toolbar_.ButtonUp(x, y);
  // Buttons are redrawn at once, outside WM_PAINT, so a press shows immediately. Each entry is an
  // index into Buttons().
  if (!e.redraw.empty()) {
    HDC dc = GetDC(hwnd_);
    for (int i : e.redraw)
      toolbar_view_.PaintButton(dc, toolbar_.Buttons()[static_cast<std::size_t>(i)], grey_brush_,
                                shadow_pen_);
    ReleaseDC(hwnd_, dc);
  }
  if (e.capture) SetCapture(hwnd_);
  if (e.release) ReleaseCapture();
  // Posted with a zero long parameter, so Handle takes them for menu commands, and they run only
  // after this mouse message is finished and the capture released.
  for (std::uint16_t command : e.post) PostMessageA(hwnd_, WM_COMMAND, command, 0);
}

MdiChild* MainFrame::ActiveChild() const {
  return MdiChild::FromHwnd(reinterpret_cast<HWND>(SendMessageA(client_, WM_MDIGETACTIVE, 0, 0)));
}

bool MainFrame::ActiveChildMaximised() const {
  BOOL maximised = FALSE;
  SendMessageA(client_, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised));
  return maximised != FALSE;
}

void MainFrame::ChildActivated(MdiChild* child) {
  // A null child, or one without a menu of its own, brings back menu 1.
  HMENU wanted = child && child->Menu() ? child->Menu() : menu1_;
  if (GetMenu(hwnd_) != wanted) {
    // Only menu 1 has a Windows popup at that position, so another menu is set without naming a
    // window menu.
    const HMENU window_menu = wanted == menu1_ ? GetSubMenu(menu1_, kWindowsPopup) : nullptr;
    SendMessageA(client_, WM_MDISETMENU, reinterpret_cast<WPARAM>(wanted),
                 reinterpret_cast<LPARAM>(window_menu));
    // WM_MDISETMENU does not redraw the bar itself.
    DrawMenuBar(hwnd_);
  }
  status_.SetModified(child && child->Modified());
  status_.SetReadout(child ? child->Readout() : "");
}

void MainFrame::ChildModifiedChanged(MdiChild* child) {
  // Changes in a child that is not active are ignored here; ChildActivated reads its state when
  // its turn comes.
  if (child && child == ActiveChild()) status_.SetModified(child->Modified());
}

void MainFrame::RepaintStatus(MdiChild* child) {
  if (child && child == ActiveChild()) status_.SetReadout(child->Readout());
  status_.Repaint();
}

void MainFrame::SetStatusText(int number) { status_.SetText(number); }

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
  int number = MenuStatusNumber(s, ActiveChildMaximised());
  // The editor's menu has File, Edit and Search: the texts of the first
  // two popups fit, the third (Search) has none.
  if (bar == editor_menu_ && number == kStrStatusFirstBarPopup + 2) number = 0;
  status_.SetText(number);
  SetModalCommandFlag(number);
}

// The first time the menu opens, the stored toolbar and compiler get their
// check marks.
void MainFrame::OnFirstMenu() {
  if (menu_checked_) return;
  menu_checked_ = true;
  CheckToolbar(settings::Toolbar());
  CheckCompiler(settings::Compiler());
}

void MainFrame::CheckCompiler(int code) {
  // The compiler codes double as menu command ids: SelectCompiler gets the command id, stores it
  // and checks it here. The ids must therefore stay consecutive and equal to the codes. Menu 1 is
  // addressed directly, as the editor's menu may be on the bar.
  for (int id = settings::kBorland; id <= settings::kOtherCompiler; ++id)
    CheckMenuItem(menu1_, id, MF_BYCOMMAND | (id == code ? MF_CHECKED : MF_UNCHECKED));
}

void MainFrame::CheckToolbar(int code) {
  // As with the compilers, placement codes and menu ids are the same consecutive numbers.
  for (int id = settings::kToolbarNone; id <= settings::kToolbarPopup; ++id)
    CheckMenuItem(menu1_, id, MF_BYCOMMAND | (id == code ? MF_CHECKED : MF_UNCHECKED));
}

// A whole first application from existing data files: the project is made
// in a new folder beside the current one and its desktop opens at once.
void MainFrame::NewDesktopFromDataFiles() {
  scaffold::ScaffoldDialog model(
      scaffold::ProjectsFolderFor(platform::CurrentDirectory(), OpenDesktops() > 0),
      settings::TarquilSource());
  do {
    if (!ui::RunScaffoldDialog(hwnd_, model)) return;
  } while (!model.Create(tq::win32::OwnerOf(hwnd_)));
  const std::string desktop = model.Desktop();
  const std::size_t sep = desktop.find_last_of("\\/");
  if (sep == std::string::npos || !platform::SetCurrentDirectory(desktop.substr(0, sep))) return;
  OpenDesktopWindow(*this, desktop.substr(sep + 1));
}

void MainFrame::SelectCompiler(int code) {
  CheckCompiler(code);
  settings::SetCompiler(code);
  RunDirectoriesDialog(instance_, hwnd_);
}

void MainFrame::PlaceToolbar(int code) {
  CheckToolbar(code);
  // Set before Layout, which reads it through CurrentLayout. The whole frame is invalidated
  // because the old band and buttons may lie where nothing else paints.
  placement_ = code;
  if (ApplyPlacement(toolbar_, code)) toolbar_view_.LoadBitmaps(instance_, toolbar_);
  InvalidateRect(hwnd_, nullptr, TRUE);
  Layout();
}

void MainFrame::OpenFile() {
  FileDialogRequest r;
  r.filter = std::string(StringText(kStrAllFilesFilter));
  r.title = std::string(StringText(kStrOpenTextTitle));
  r.initial = "*.*";
  r.default_ext = DefaultExtensionOfFilter(r.filter);
  r.flags = OFN_NOCHANGEDIR;
  std::string name = r.initial;
  if (!UI().FileDialog(r, name)) return;
  const std::string editor = settings::CustomEditor();
  if (UsesPlainEditor(editor)) {
    EditorWindow::Open(client_, instance_, name);
    return;
  }
  const std::string command = CustomEditorCommand(editor, name);
  MessageStartFailure(platform::StartProgram(command, SW_SHOWNORMAL).result + 6000, command);
}

// The Help menu's commands open pages of the user guide.
void MainFrame::Help(int command) { OpenHelpTopic(hwnd_, TopicOfHelpCommand(command)); }

bool MainFrame::ChildrenMayClose() const {
  // Stops at the first refusal. Nothing is closed here, so a later refusal leaves the earlier
  // children open.
  for (HWND w : Children(client_))
    if (MdiChild* child = MdiChild::FromHwnd(w); child && !child->MayClose()) return false;
  return true;
}

// Close All: every child is closed as if by its own Close; each may refuse.
void MainFrame::CloseChildren() {
  for (HWND w : Children(client_))
    if (IsWindow(w)) SendMessageA(w, WM_CLOSE, 0, 0);
}

void MainFrame::SaveAll() {
  for (HWND w : Children(client_))
    if (MdiChild* child = MdiChild::FromHwnd(w)) child->PostSave();
}

void MainFrame::CloseDesktopWindow() {
  // The cast gives null for other kinds of children and for windows that are not MdiChild objects,
  // so only desktop windows are asked to close.
  for (HWND w : Children(client_))
    if (dynamic_cast<DesktopWindow*>(MdiChild::FromHwnd(w))) SendMessageA(w, WM_CLOSE, 0, 0);
}

void MainFrame::CreateDesktopWindow(const std::string& file) {
  DesktopWindow::Open(client_, instance_, file);
}

bool MainFrame::OnCommand(int id) {
  if (script_) script_->Note("command " + std::to_string(id));
  ModalCommand modal;
  if (MdiChild* child = ActiveChild(); child && child->Command(id)) return true;
  // The Edit commands act on the control with the focus.
  auto to_focus = [](UINT msg) {
    if (HWND focus = GetFocus()) SendMessageA(focus, msg, 0, 0);
  };
  switch (id) {
    case CM_NEWDESKTOP: NewDesktop(*this); return true;
    case CM_NEWFROMDATA: NewDesktopFromDataFiles(); return true;
    case CM_OPENDESKTOP: OpenExistingDesktop(*this); return true;
    case CM_OPENFILE: OpenFile(); return true;
    case CM_SAVE:
    case CM_SAVEAS: return true;   // answered by the active child; nothing without one
    case CM_SAVEALL: SaveAll(); return true;
    case CM_EXIT: PostMessageA(hwnd_, WM_CLOSE, 0, 0); return true;
    case CM_EDITUNDO: to_focus(WM_UNDO); return true;
    case CM_EDITCUT: to_focus(WM_CUT); return true;
    case CM_EDITCOPY: to_focus(WM_COPY); return true;
    case CM_EDITPASTE: to_focus(WM_PASTE); return true;
    case CM_EDITDELETE:
    case CM_EDITCLEAR: to_focus(WM_CLEAR); return true;
    case CM_BORLANDC:
    case CM_TURBOC:
    case CM_MICROSOFTC:
    case CM_VISUALC:
    case CM_WATCOMC:
    case CM_ZORTECHC:
    case CM_OTHERC: SelectCompiler(id); return true;
    case CM_DIRECTORIES: RunDirectoriesDialog(instance_, hwnd_); return true;
    case CM_DLLS: RunRegistryDialog(instance_, hwnd_); return true;
    case CM_ICONEDITOR: RunEditorProgramDialog(instance_, hwnd_, EditorDialogModel::kIconEditor); return true;
    case CM_CUSTOMEDITOR: RunEditorProgramDialog(instance_, hwnd_, EditorDialogModel::kCustomEditor); return true;
    case CM_TOOLBARNONE:
    case CM_TOOLBARHORIZONTAL:
    case CM_TOOLBARVERTICAL:
    case CM_TOOLBARPOPUP: PlaceToolbar(id); return true;
    case CM_CASCADE: SendMessageA(client_, WM_MDICASCADE, 0, 0); return true;
    case CM_TILE: SendMessageA(client_, WM_MDITILE, MDITILE_VERTICAL, 0); return true;
    case CM_ARRANGEICONS: SendMessageA(client_, WM_MDIICONARRANGE, 0, 0); return true;
    case CM_CLOSEALL: CloseChildren(); return true;
    case CM_HELPINDEX:
    case CM_HELPTOPICS:
    case CM_HELPUSING: Help(id); return true;
    case CM_ABOUT: RunAboutDialog(instance_, hwnd_); return true;
    default: return false;
  }
}

LRESULT MainFrame::Handle(UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == find_message_ && find_message_) {
    auto* fr = reinterpret_cast<FINDREPLACEA*>(lparam);
    if (EditorWindow* editor = fr ? EditorOfFindMessage(*fr) : nullptr) editor->OnFindMessage(*fr);
    return 0;
  }
  switch (msg) {
    case WM_CREATE:
      return OnCreate() ? 0 : -1;
    case kSetUpMessage:
      FinishSetUp();
      return 0;
    case kDrawAgain:
      // The frame's surface and menu bar are made again for its present
      // state, then the frame and its children are painted.
      SendMessageA(hwnd_, WM_SETREDRAW, TRUE, 0);
      SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
      RedrawWindow(hwnd_, nullptr, nullptr,
                   RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
      return 0;
    case WM_TIMER:
      if (wparam == kSplashTimer) {
        KillTimer(hwnd_, kSplashTimer);
        if (splash_) DestroyWindow(splash_);
        splash_ = nullptr;
        return 0;
      }
      break;
    case WM_SIZE:
      Layout();
      InvalidateRect(hwnd_, nullptr, TRUE);
      return 0;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      OnMouse(msg, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
      return 0;
    case WM_INITMENU:
      OnFirstMenu();
      break;
    case WM_MENUSELECT:
      OnMenuSelect(wparam, lparam);
      return 0;
    case WM_COMMAND:
      // Menu items and accelerators; notifications of controls are not commands.
      if (lparam == 0 && OnCommand(LOWORD(wparam))) return 0;
      break;
    case WM_QUERYENDSESSION:
      return ChildrenMayClose() ? TRUE : FALSE;
    case WM_CLOSE:
      if (!ChildrenMayClose()) return 0;
      DestroyWindow(hwnd_);
      return 0;
    case WM_DESTROY:
      // The children go while the MDI client is still whole: the client
      // frees its bookkeeping on its own WM_DESTROY, and a child destroyed
      // after that would refresh the Window menu from freed memory.
      if (client_)
        for (HWND w : Children(client_))
          SendMessageA(client_, WM_MDIDESTROY, reinterpret_cast<WPARAM>(w), 0);
      KillTimer(hwnd_, kSplashTimer);
      if (splash_) DestroyWindow(splash_);
      splash_ = nullptr;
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
    // Stored at the first message that carries the object, so hwnd_ is valid throughout OnCreate.
    self->hwnd_ = hwnd;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainFrame*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  // Some messages, such as WM_GETMINMAXINFO, arrive before WM_NCCREATE, when there is no object
  // and no client yet.
  if (!self) return DefFrameProcA(hwnd, nullptr, msg, wparam, lparam);
  return self->Handle(msg, wparam, lparam);
}

}  // namespace tq::shell
