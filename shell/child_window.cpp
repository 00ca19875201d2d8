#include "shell/child_window.h"

#include "resource.h"
#include "shell/application.h"
#include "shell/main_frame.h"
#include "winui/win32_owner.h"

namespace tq::shell {
namespace {

constexpr char kObjectProperty[] = "TarquilChild";

}  // namespace

MdiChild* MdiChild::FromHwnd(HWND w) {
  return w ? static_cast<MdiChild*>(GetPropA(w, kObjectProperty)) : nullptr;
}

bool MdiChild::Command(int) { return false; }

bool MdiChild::RegisterChildClass(HINSTANCE instance, const char* name, HICON icon,
                                  HBRUSH background) {
  WNDCLASSA wc{};
  // A class that is already registered counts as success and keeps the icon and background it was
  // first given.
  if (GetClassInfoA(instance, name, &wc)) return true;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.hIcon = icon;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  return RegisterClassA(&wc) != 0;
}

bool MdiChild::CreateIn(HWND mdi_client, const char* class_name, const std::string& caption, int x,
                        int y, int width, int height, DWORD style) {
  MDICREATESTRUCTA mcs{};
  mcs.szClass = class_name;
  mcs.szTitle = caption.c_str();
  mcs.hOwner = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(mdi_client, GWLP_HINSTANCE));
  mcs.x = x;
  mcs.y = y;
  mcs.cx = width;
  mcs.cy = height;
  mcs.style = style;
  mcs.lParam = reinterpret_cast<LPARAM>(this);
  const auto w = reinterpret_cast<HWND>(
      SendMessageA(mdi_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
  // w is tested first for a reason: when creation fails after WM_NCCREATE, WM_NCDESTROY has
  // already deleted this object, and hwnd_ must not be read.
  return w != nullptr && hwnd_ == w;
}

LRESULT MdiChild::Default(UINT msg, WPARAM wparam, LPARAM lparam) {
  return DefMDIChildProcA(hwnd_, msg, wparam, lparam);
}

LRESULT MdiChild::Handle(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_MDIACTIVATE:
      // The child being activated tells the frame; so does the last one
      // when it goes and no other follows.
      if (MainFrame* frame = Frame()) {
        // lParam is the child being activated. On a switch from A to B both get the message with
        // lParam B: A does nothing, B reports itself.
        if (reinterpret_cast<HWND>(lparam) == hwnd_)
          frame->ChildActivated(this);
        else if (!lparam)
          frame->ChildActivated(nullptr);
      }
      break;
    case WM_CLOSE:
      // Returning here keeps the message from the default handling, which would destroy the
      // window.
      if (!MayClose()) return 0;
      break;
    default:
      break;
  }
  return Default(msg, wparam, lparam);
}

LRESULT CALLBACK MdiChild::Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<CREATESTRUCTA*>(lparam);
    // For an MDI child the create parameter is the MDICREATESTRUCTA that CreateIn filled, not the
    // object itself, hence the second step through its lParam.
    const auto* mcs = static_cast<const MDICREATESTRUCTA*>(cs->lpCreateParams);
    auto* self = reinterpret_cast<MdiChild*>(mcs->lParam);
    self->hwnd_ = hwnd;
    SetPropA(hwnd, kObjectProperty, self);
  }
  MdiChild* self = FromHwnd(hwnd);
  // Messages that arrive before WM_NCCREATE find no property yet and get the default handling.
  if (!self) return DefMDIChildProcA(hwnd, msg, wparam, lparam);
  if (msg == WM_NCDESTROY) {
    const LRESULT result = self->Handle(msg, wparam, lparam);
    RemovePropA(hwnd, kObjectProperty);
    delete self;
    return result;
  }
  return self->Handle(msg, wparam, lparam);
}

// ---- ChildWindow

bool ChildWindow::RegisterClasses(HINSTANCE instance) {
  bool ok = true;
  for (ChildKind k : {ChildKind::Desktop, ChildKind::WindowDesigner, ChildKind::MenuDesigner,
                      ChildKind::DataFileDesigner}) {
    const ChildKindInfo& info = KindInfo(k);
    // The call stands before "&& ok", so the remaining classes are still registered after one has
    // failed.
    ok = RegisterChildClass(instance, info.class_name, LoadIconA(instance, info.icon),
                            reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)) &&
         ok;
  }
  return ok;
}

bool ChildWindow::CreateKind(HWND mdi_client, int width, int height, DWORD style) {
  return CreateIn(mdi_client, KindInfo(kind_).class_name, ChildCaption(kind_, file_), CW_USEDEFAULT,
                  CW_USEDEFAULT, width, height, style);
}

bool ChildWindow::MayClose() {
  return !client_ || SendMessageA(client_, kClientQueryClose, 0, 0) == 0;
}

std::string ChildWindow::Readout() const {
  std::string text;
  if (client_) SendMessageA(client_, kClientReadout, 0, reinterpret_cast<LPARAM>(&text));
  return text;
}

bool ChildWindow::Command(int id) {
  switch (id) {
    case CM_SAVE:
      Save();
      return true;
    case CM_SAVEAS:
      SaveAs();
      return true;
    default:
      return false;
  }
}

void ChildWindow::PostSave() {
  if (client_) PostMessageA(client_, kClientSave, 0, 0);
}

void ChildWindow::Save() {
  if (client_) SendMessageA(client_, kClientSave, 0, 0);
}

void ChildWindow::SaveAs() {
  const std::string name = AskSaveAsName(kind_, tq::win32::OwnerOf(hwnd_), file_);
  if (name.empty()) return;
  if (client_) SendMessageA(client_, kClientSaveAs, 0, reinterpret_cast<LPARAM>(name.c_str()));
  Save();
  SetWindowTextA(hwnd_, ChildCaption(kind_, name).c_str());
  file_ = name;
}

LRESULT ChildWindow::Handle(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_MDIACTIVATE:
      // Posted: the activation has settled when the client takes the focus.
      if (client_ && kind_ != ChildKind::Desktop && reinterpret_cast<HWND>(lparam) == hwnd_)
        PostMessageA(client_, kClientActivated, 0, 0);
      break;
    case kChildSetModified:
      modified_ = wparam != 0;
      if (MainFrame* frame = Frame()) frame->ChildModifiedChanged(this);
      return 0;
    case kChildRepaintStatus:
      if (MainFrame* frame = Frame()) frame->RepaintStatus(this);
      return 0;
    case WM_SIZE:
      // The desktop panel keeps its own size; other clients fill the window.
      if (client_ && kind_ != ChildKind::Desktop) {
        RECT r;
        GetClientRect(hwnd_, &r);
        MoveWindow(client_, 0, 0, r.right, r.bottom, TRUE);
      }
      break;
    case WM_DESTROY:
      if (minimised_ && IsWindow(minimised_) && IsIconic(minimised_))
        SendMessageA(GetParent(hwnd_), WM_MDIRESTORE, reinterpret_cast<WPARAM>(minimised_), 0);
      // Told once this window is gone: while it is there, maximised, the
      // MDI client would maximise the window it brings back.
      if (minimised_ && IsWindow(minimised_))
        PostMessageA(minimised_, kChildDesignerClosed, static_cast<WPARAM>(kind_), 0);
      break;
    default:
      break;
  }
  return MdiChild::Handle(msg, wparam, lparam);
}

}  // namespace tq::shell
