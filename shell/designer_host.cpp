/*
 * Opens a designer as an MDI child beside the desktop window. Create makes the child, then its
 * client, then sizes the client to fit; after that the desktop window is minimised and recorded in
 * the child, and the new child is maximised and activated.
 */
#include "shell/designer_host.h"

#include "shell/child_window.h"
#include "shell/designer_clients.h"

namespace tq::shell {
namespace {

// A designer's MDI child: its client is the designer of its kind, or blank
// when that designer cannot be made.
class DesignerWindow : public ChildWindow {
 public:
  DesignerWindow(ChildKind kind, std::string file) : ChildWindow(kind, std::move(file)) {}

  bool Create(HWND mdi_client, const std::string& caption, const DesignerContext& context) {
    const ChildKindInfo& info = KindInfo(kind());
    if (!CreateKind(mdi_client, info.width, info.height,
                    WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN))
      return false;
    SetWindowTextA(hwnd_, caption.c_str());
    client_ = CreateDesignerClient(kind(), hwnd_, file(), context);
    // A plain static control stands in as the blank client. If that fails too, `client_` stays
    // null and the window still opens.
    if (!client_)
      client_ = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, hwnd_, nullptr,
                              reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(hwnd_, GWLP_HINSTANCE)),
                              nullptr);
    RECT r;
    GetClientRect(hwnd_, &r);
    // The static control is created with no size, so this is what makes it fill the child.
    if (client_) MoveWindow(client_, 0, 0, r.right, r.bottom, TRUE);
    return true;
  }
};

}  // namespace

HWND OpenDesignerWindow(ChildKind kind, HWND desktop_window, const std::string& caption,
                        const std::string& file, const DesignerContext& context) {
  HWND mdi_client = GetParent(desktop_window);
  auto* w = new DesignerWindow(kind, file);
  if (!w->Create(mdi_client, caption, context)) {
    // A window that was made is destroyed with its object.
    if (!w->hwnd()) delete w;
    return nullptr;
  }
  HWND designer = w->hwnd();
  if (IsWindow(desktop_window)) {
    ShowWindow(desktop_window, SW_MINIMIZE);
    w->SetMinimisedWindow(desktop_window);
  }
  SendMessageA(mdi_client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(designer), 0);
  SendMessageA(mdi_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(designer), 0);
  return designer;
}

}  // namespace tq::shell
