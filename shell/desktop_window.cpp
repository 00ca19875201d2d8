#include "shell/desktop_window.h"

#include "common/paths.h"
#include "common/settings.h"
#include "desktop/desktop_file.h"
#include "resource.h"
#include "shell/core/desktop_commands.h"
#include "shell/core/frame_rules.h"
#include "shell/desktop_panel_view.h"
#include "winui/dialog_view.h"
#include "winui/win32_owner.h"

namespace tq::shell {
namespace {

class PlainDesktopPanel : public DesktopPanel,
                          public tq::win32::DialogView<PlainDesktopPanel> {
 public:
  bool Create(HWND desktop_window, HINSTANCE instance, const std::string& base_name) {
    desktop_.Open(base_name, true);
    CreateDialogParamA(instance, MAKEINTRESOURCEA(DLG_DESKTOP_PANEL), desktop_window, Proc,
                       reinterpret_cast<LPARAM>(this));
    return dlg_ != nullptr;
  }
  ~PlainDesktopPanel() override {
    if (dlg_) DestroyWindow(dlg_);
  }

  HWND hwnd() const override { return dlg_; }
  void Accept() override { desktop_.Commit(); }
  void Discard() override { desktop_.Revert(); }

 private:
  friend DialogView;

  bool Init() { return false; }

  // Tells the desktop window whether the desktop now differs from what
  // was accepted.
  void ReportModified() {
    SendMessageA(GetParent(dlg_), kChildSetModified, desktop_.IsModified(), 0);
  }

  INT_PTR Handle(UINT msg, WPARAM, LPARAM lparam) {
    switch (msg) {
      case kClientSave:
        if (desktop_.IsModified()) desktop_.Commit();
        ReportModified();
        return TRUE;
      case kClientSaveAs:
        if (lparam) desktop_.SaveAs(reinterpret_cast<const char*>(lparam));
        return TRUE;
      case WM_DESTROY:
        dlg_ = nullptr;
        return FALSE;
      default:
        return FALSE;
    }
  }

  DesktopFile desktop_;
};

DesktopPanelFactory g_factory = MakePlainDesktopPanel;

// The desktop window's outer size for a panel of `panel` pixels: the
// panel plus the window's frame and caption and room for scroll bars.
SIZE OuterSize(const RECT& panel, DWORD style) {
  RECT r = {0, 0, panel.right - panel.left, panel.bottom - panel.top};
  r.right += GetSystemMetrics(SM_CXVSCROLL);
  r.bottom += GetSystemMetrics(SM_CYHSCROLL);
  AdjustWindowRectEx(&r, style, FALSE, WS_EX_MDICHILD);
  return {r.right - r.left, r.bottom - r.top};
}

constexpr DWORD kDesktopStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

}  // namespace

void SetDesktopPanelFactory(DesktopPanelFactory factory) {
  g_factory = factory ? factory : MakePlainDesktopPanel;
}

std::unique_ptr<DesktopPanel> MakePlainDesktopPanel(HWND desktop_window, HINSTANCE instance,
                                                    const std::string& base_name) {
  auto panel = std::make_unique<PlainDesktopPanel>();
  if (!panel->Create(desktop_window, instance, base_name)) return nullptr;
  return panel;
}

DesktopWindow* DesktopWindow::Open(HWND mdi_client, HINSTANCE instance, const std::string& file) {
  auto* w = new DesktopWindow(file);
  if (!w->CreateKind(mdi_client, CW_USEDEFAULT, CW_USEDEFAULT, kDesktopStyle)) {
    // A window that was made is destroyed with its object; one that never
    // was leaves the object here.
    if (!w->hwnd_) delete w;
    return nullptr;
  }
  w->panel_ = g_factory(w->hwnd_, instance, BareName(file));
  if (w->panel_) {
    w->client_ = w->panel_->hwnd();
    RECT panel;
    GetWindowRect(w->client_, &panel);
    const SIZE outer = OuterSize(panel, kDesktopStyle);
    SetWindowPos(w->hwnd_, nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    MoveWindow(w->client_, 0, 0, panel.right - panel.left, panel.bottom - panel.top, TRUE);
    // The window was activated before its panel existed.
    if (reinterpret_cast<HWND>(SendMessageA(mdi_client, WM_MDIGETACTIVE, 0, 0)) == w->hwnd_)
      SendMessageA(w->client_, kPanelActivated, 1, 0);
  }
  return w;
}

bool DesktopWindow::MayClose() {
  if (panel_ && SendMessageA(panel_->hwnd(), kPanelBusy, 0, 0)) return false;
  return DesktopMayClose(
      Modified(), file(), tq::win32::OwnerOf(hwnd_),
      [this] { if (panel_) panel_->Accept(); },
      [this] { if (panel_) panel_->Discard(); });
}

LRESULT DesktopWindow::Handle(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_CREATE:
      SetOpenDesktops(1);
      break;
    case WM_MDIACTIVATE:
      // The panel's keyboard hook lives while this window is active.
      if (panel_)
        SendMessageA(panel_->hwnd(), kPanelActivated,
                     reinterpret_cast<HWND>(lparam) == hwnd_ ? 1 : 0, 0);
      break;
    case kChildDesignerClosed:
      // Back at its normal size, whatever the designer's maximised state
      // made of it; then the panel reads again what the application uses:
      // any designer may have made or changed a window, menu or data file.
      if (IsIconic(hwnd_) || IsZoomed(hwnd_))
        SendMessageA(GetParent(hwnd_), WM_MDIRESTORE, reinterpret_cast<WPARAM>(hwnd_), 0);
      if (panel_) SendMessageA(panel_->hwnd(), kPanelRefreshLists, 0, 0);
      return 0;
    case WM_CLOSE:
      // Closing the desktop window forgets it for the next start, even
      // when the question below keeps it open.
      settings::SetLastDesktop("");
      break;
    case WM_DESTROY:
      panel_.reset();
      client_ = nullptr;
      SetOpenDesktops(0);
      break;
    default:
      break;
  }
  return ChildWindow::Handle(msg, wparam, lparam);
}

}  // namespace tq::shell
