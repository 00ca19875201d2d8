// The menu designer's windows: the client with its bar, the preview whose
// menu is rebuilt from the model whenever the model's preview changes, the
// item dialogs, the keyboard hook and the close question of the designer's
// window.
#include "menudesign/ui/menu_designer_view.h"

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/messages.h"
#include "common/paths.h"
#include "common/string_numbers.h"
#include "menu_designer_ids.h"
#include "menudesign/menu_designer.h"
#include "menudesign/ui/action_dialog_view.h"
#include "winui/brush_paint.h"
#include "winui/colour_views.h"
#include "winui/designer_client.h"
#include "winui/dialog_view.h"
#include "winui/key_hook.h"
#include "winui/win32_list.h"
#include "winui/win32_owner.h"

namespace tq::ui {
namespace {

// Passes the user's clicks, menu picks and keys to one MenuDesignerModel and copies its state back
// into a bar dialog, a popup preview window and that window's menu. The client window owns the
// view: WM_CREATE initialises it and WM_NCDESTROY deletes it. Commands run inside Call(), which
// keeps depth_ raised meanwhile and then runs Sync(), where the model is compared with the shown_
// copies and just the differences reach the windows. Steps that would disturb an open menu, a
// combo box or the window itself are posted to the client and carried out from there.
static_assert(IDD_MENU_BAR == tq::kDesignerBarDialogId);
static_assert(IDC_MB_TEMPLATE == tq::kDesignerTemplateId);
static_assert(IDC_MB_CLEAR == tq::kDesignerClearId);
static_assert(IDC_MB_INSERT == tq::kDesignerInsertId);
static_assert(IDC_MB_DELETE == tq::kDesignerDeleteId);
static_assert(IDC_MB_BRUSH == tq::kDesignerBrushId);
static_assert(CM_MD_ADD_FIRST == tq::kBarAddFirst);
static_assert(CM_MD_ADD_LAST == tq::kBarAddLast);
static_assert(IDD_MENU_ITEM_OPTIONS == tq::kMenuOptionsDialogId);
static_assert(IDC_MO_NOBREAK == tq::kMenuOptionsNoBreakId);
static_assert(IDC_MO_SEPARATOR == tq::kMenuOptionsSeparatorId);
static_assert(IDD_MENU_SECURITY == tq::kMenuSecurityDialogId);
static_assert(IDC_MS_LEVEL9 == tq::kMenuSecurityLevel9Id);
static_assert(IDC_MS_LEVEL0 == tq::kMenuSecurityLevel0Id);
static_assert(IDC_MS_DISABLED == tq::kMenuSecurityDisabledId);
static_assert(IDC_MS_INVISIBLE == tq::kMenuSecurityInvisibleId);

constexpr char kClientClass[] = "TQMENUDESIGNER";
constexpr char kPreviewClass[] = "TQMENUPREVIEW";
constexpr char kViewProp[] = "TqMenuDesignerView";

constexpr UINT kChooseTemplate = WM_APP + 1;   // wParam: the entry
constexpr UINT kCloseDesigner = WM_APP + 2;
constexpr UINT kBarCommandAfterMenu = WM_APP + 3;   // wParam: the bar's button
constexpr UINT_PTR kVisibilityTimer = 1;
constexpr int kBarHeight = 40;

using tq::win32::Instance;


// ---- the item dialogs

class OptionsView : public tq::win32::DialogView<OptionsView> {
 public:
  explicit OptionsView(tq::MenuOptionsModel& model) : m_(model) {}

 private:
  friend DialogView;

  void Init() {
    SetWindowTextA(dlg_, m_.Caption().c_str());
    CheckRadioButton(dlg_, IDC_MO_MENUBARBREAK, IDC_MO_NOBREAK, tq::MenuOptionsModel::Control(m_.Chosen()));
    CheckDlgButton(dlg_, IDC_MO_SEPARATOR, m_.Separator() ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(GetDlgItem(dlg_, IDC_MO_SEPARATOR), m_.SeparatorEnabled());
  }

  INT_PTR Handle(UINT msg, WPARAM wparam, LPARAM) {
    if (msg != WM_COMMAND) return FALSE;
    switch (LOWORD(wparam)) {
      case IDOK: {
        using B = tq::MenuOptionsModel::Break;
        B chosen = B::None;
        for (B b : {B::MenuBarBreak, B::MenuBreak, B::Help})
          if (IsDlgButtonChecked(dlg_, tq::MenuOptionsModel::Control(b)) == BST_CHECKED) chosen = b;
        m_.Choose(chosen);
        m_.SetSeparator(IsDlgButtonChecked(dlg_, IDC_MO_SEPARATOR) == BST_CHECKED);
        return End(IDOK);
      }
      default: return EndOnOkCancel(LOWORD(wparam));
    }
  }

  tq::MenuOptionsModel& m_;
};

class SecurityView : public tq::win32::DialogView<SecurityView> {
 public:
  explicit SecurityView(tq::MenuSecurityModel& model) : m_(model) {}

 private:
  friend DialogView;

  void Init() {
    SetWindowTextA(dlg_, m_.Caption().c_str());
    CheckRadioButton(dlg_, IDC_MS_LEVEL9, IDC_MS_LEVEL0, tq::MenuSecurityModel::LevelControl(m_.Level()));
    CheckRadioButton(dlg_, IDC_MS_DISABLED, IDC_MS_INVISIBLE,
                     m_.Appearance() == tq::MenuAppearance::Invisible ? IDC_MS_INVISIBLE : IDC_MS_DISABLED);
  }

  INT_PTR Handle(UINT msg, WPARAM wparam, LPARAM) {
    if (msg != WM_COMMAND) return FALSE;
    switch (LOWORD(wparam)) {
      case IDOK:
        for (int id = IDC_MS_LEVEL9; id <= IDC_MS_LEVEL0; ++id)
          if (IsDlgButtonChecked(dlg_, id) == BST_CHECKED) m_.ChooseLevel(tq::MenuSecurityModel::ControlLevel(id));
        m_.ChooseAppearance(IsDlgButtonChecked(dlg_, IDC_MS_INVISIBLE) == BST_CHECKED
                                ? tq::MenuAppearance::Invisible
                                : tq::MenuAppearance::Disabled);
        return End(IDOK);
      default: return EndOnOkCancel(LOWORD(wparam));
    }
  }

  tq::MenuSecurityModel& m_;
};

// ---- the designer

class MenuDesignerView : public tq::MenuDesignerHost {
 public:
  MenuDesignerView(HWND parent, std::string file, tq::win32::DesignerContext context)
      : parent_(parent), file_(std::move(file)), context_(std::move(context)) {}

  // menu_ is still set here only if it did not go down with the preview. A menu attached to a
  // window is destroyed with that window, and WM_DESTROY clears the handle for that case.
  ~MenuDesignerView() override {
    RemoveHook();
    if (menu_) DestroyMenu(menu_);
  }

  static bool Register() {
    WNDCLASSA wc{};
    // A window class can be registered once per module, so a second designer finds the class and
    // skips this step. GetClassInfoA may write into wc, but on failure the fields needed are set
    // below.
    if (!GetClassInfoA(Instance(), kClientClass, &wc)) {
      wc.lpfnWndProc = ClientProc;
      wc.hInstance = Instance();
      wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
      wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
      wc.lpszClassName = kClientClass;
      if (!RegisterClassA(&wc)) return false;
    }
    WNDCLASSA pc{};
    // The preview class gets no background brush, because OnPreview paints the background itself
    // in WM_ERASEBKGND.
    if (!GetClassInfoA(Instance(), kPreviewClass, &pc)) {
      pc.style = CS_HREDRAW | CS_VREDRAW;
      pc.lpfnWndProc = PreviewProc;
      pc.hInstance = Instance();
      pc.hCursor = LoadCursor(nullptr, IDC_ARROW);
      pc.lpszClassName = kPreviewClass;
      if (!RegisterClassA(&pc)) return false;
    }
    return true;
  }

  HWND Create() {
    RECT r;
    GetClientRect(parent_, &r);
    // The view travels as the creation parameter. WM_CREATE arrives inside this call, so
    // Initialise has already run by the time the handle is returned.
    return CreateWindowExA(0, kClientClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                           r.right, r.bottom, parent_, nullptr, Instance(), this);
  }

  // MenuDesignerHost
  bool RunOptions(tq::MenuOptionsModel& dialog) override {
    OptionsView view(dialog);
    return DialogBoxParamA(Instance(), MAKEINTRESOURCEA(IDD_MENU_ITEM_OPTIONS), hwnd_, OptionsView::Proc,
                           reinterpret_cast<LPARAM>(&view)) == IDOK;
  }
  bool RunSecurity(tq::MenuSecurityModel& dialog) override {
    SecurityView view(dialog);
    return DialogBoxParamA(Instance(), MAKEINTRESOURCEA(IDD_MENU_SECURITY), hwnd_, SecurityView::Proc,
                           reinterpret_cast<LPARAM>(&view)) == IDOK;
  }
  std::optional<std::pair<int, std::string>> RunAction(const std::string& item_text, int action,
                                                       const std::string& parameter) override {
    return RunActionDialog(hwnd_, false, item_text, action, parameter);
  }
  bool RunBrush(tq::LogBrush& brush, std::string& bitmap) override {
    return RunWindowBrushDialog(hwnd_, brush, bitmap);
  }

 private:
  // ---- creation and layout

  void Initialise(HWND hwnd) {
    hwnd_ = hwnd;
    SetPropA(hwnd_, kViewProp, this);
    model_.emplace(*this, tq::win32::OwnerOf(hwnd_));
    bar_ = CreateDialogParamA(Instance(), MAKEINTRESOURCEA(IDD_MENU_BAR), hwnd_, Bar::Proc,
                              reinterpret_cast<LPARAM>(&bar_view_));
    CreatePreview();
    ++depth_;
    model_->Open(file_, context_.desktop);
    --depth_;
    Sync();
    shown_modified_ = false;
    SetTimer(hwnd_, kVisibilityTimer, 250, nullptr);
    InstallHook();
    if (bar_) SetFocus(GetDlgItem(bar_, IDC_MB_TEMPLATE));
  }

  // The preview's place: 40 pixels below the designer's top, indented by
  // 1/32 of its width, 7/8 of its width and height.
  RECT PreviewPlace() const {
    // The result is in screen coordinates, as a popup window needs. A client area of 1600 by 800
    // gives an indent of 1600 / 32 = 50, a width of 1400 and a height of 700, starting 40 pixels
    // below the client's top.
    RECT r;
    GetClientRect(hwnd_, &r);
    POINT origin{0, 0};
    ClientToScreen(hwnd_, &origin);
    const int w = r.right, h = r.bottom;
    return RECT{origin.x + w / 32, origin.y + kBarHeight, origin.x + w / 32 + w * 7 / 8,
                origin.y + kBarHeight + h * 7 / 8};
  }

  void CreatePreview() {
    const RECT p = PreviewPlace();
    // The owner is the top-level frame rather than the MDI child, because a popup is owned by a
    // top-level window. Its visibility therefore has to be tied to the child separately, in
    // UpdatePreviewVisibility.
    HWND top = GetAncestor(parent_, GA_ROOT);
    preview_ = CreateWindowExA(WS_EX_TOOLWINDOW, kPreviewClass, context_.title.c_str(),
                               WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_CLIPCHILDREN, p.left,
                               p.top, p.right - p.left, p.bottom - p.top, top, nullptr,
                               Instance(), this);
    if (preview_) SetPropA(preview_, kViewProp, this);
  }

  void Layout() {
    RECT r;
    GetClientRect(hwnd_, &r);
    if (bar_) MoveWindow(bar_, 0, 0, r.right, kBarHeight, TRUE);
    // The designer's window opens and is then maximised: the preview keeps
    // its place in it.
    if (preview_) {
      const RECT p = PreviewPlace();
      SetWindowPos(preview_, nullptr, p.left, p.top, p.right - p.left, p.bottom - p.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }

  // The preview shows while the designer's window is the active, open child.
  void UpdatePreviewVisibility() {
    if (!preview_) return;
    HWND mdi_client = GetParent(parent_);
    const auto active = reinterpret_cast<HWND>(SendMessageA(mdi_client, WM_MDIGETACTIVE, 0, 0));
    HWND top = GetAncestor(parent_, GA_ROOT);
    // The timer repeats this test four times a second, so activation changes and minimising are
    // picked up without a message for each of them. The frame is tested too, since a minimised
    // frame leaves its child's own state unchanged.
    const bool show = active == parent_ && !IsIconic(parent_) && !IsIconic(top) &&
                      IsWindowVisible(parent_);
    // ShowWindow is called only on a real change, which spares the window a call on every tick.
    // SW_SHOWNOACTIVATE leaves the focus in the bar.
    if (show != (IsWindowVisible(preview_) != FALSE))
      ShowWindow(preview_, show ? SW_SHOWNOACTIVATE : SW_HIDE);
    KeepPreviewAboveFrame();
  }

  // An owned window stays above its owner, but the frame can come up over
  // the preview when the bar is used. The preview is shown again on top of
  // it then; not while a dialog is open (the designer's or the frame's, which
  // disables the frame), which stays above both.
  void KeepPreviewAboveFrame() {
    if (!preview_ || !IsWindowVisible(preview_) || depth_ > 0) return;
    HWND top = GetAncestor(parent_, GA_ROOT);
    if (!IsWindowEnabled(top)) return;
    // GW_HWNDPREV walks upwards in the Z order from the preview. Meeting the frame on the way
    // means that the frame lies above it; otherwise the loop ends and nothing is moved.
    for (HWND w = GetWindow(preview_, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV)) {
      if (w != top) continue;
      SetWindowPos(preview_, HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_HIDEWINDOW);
      SetWindowPos(preview_, HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
      return;
    }
  }

  // ---- the model's state into the windows

  void Sync() {
    if (!model_) return;
    if (model_->PreviewVersion() != shown_version_ || !menu_) RebuildMenu();
    if (bar_) {
      EnableWindow(GetDlgItem(bar_, IDC_MB_INSERT), model_->ItemCommandsEnabled());
      EnableWindow(GetDlgItem(bar_, IDC_MB_DELETE), model_->ItemCommandsEnabled());
      HWND box = GetDlgItem(bar_, IDC_MB_TEMPLATE);
      if (shown_templates_ != model_->TemplateEntries()) {
        tq::win32::FillComboEntries(box, model_->TemplateEntries());
        shown_templates_ = model_->TemplateEntries();
      }
      SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(model_->TemplateSelection()), 0);
    }
    if (model_->Brush() != shown_brush_ || model_->BrushBitmap() != shown_bitmap_) {
      shown_brush_ = model_->Brush();
      shown_bitmap_ = model_->BrushBitmap();
      painter_.Reset();
      if (preview_) InvalidateRect(preview_, nullptr, TRUE);
    }
    if (model_->Modified() != shown_modified_) {
      shown_modified_ = model_->Modified();
      SendMessageA(parent_, tq::win32::kChildSetModified, shown_modified_ ? 1 : 0, 0);
    }
  }

  HMENU BuildDropDown(int key) {
    HMENU m = CreatePopupMenu();
    // WM_MENUSELECT identifies a drop-down by its handle alone, so each one is recorded with the
    // key of the preview menu it was built from. OnPreview uses this to find the item's command
    // base.
    keys_[m] = key;
    for (const tq::PreviewEntry& e : model_->Preview(key)) Append(m, e);
    return m;
  }

  void Append(HMENU m, const tq::PreviewEntry& e) {
    switch (e.kind) {
      case tq::PreviewEntry::Separator:
        AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
        break;
      case tq::PreviewEntry::Command:
        AppendMenuA(m, MF_STRING | (e.grayed ? MF_GRAYED : 0), static_cast<UINT_PTR>(e.id),
                    e.text.c_str());
        break;
      case tq::PreviewEntry::DropDown:
        // BuildDropDown calls Append in turn, so a nested drop-down is complete before it is
        // attached here. From then on the parent menu owns it and destroys it along with itself.
        AppendMenuA(m, MF_STRING | MF_POPUP | e.flags,
                    reinterpret_cast<UINT_PTR>(BuildDropDown(e.id)), e.text.c_str());
        break;
    }
  }

  // The preview's bar starts as "MENU_DESIGNER"; on every change of the
  // model's preview its entries between "&Add>>" and "<<A&dd" are made
  // anew in the same bar (the window keeps its menu, and so its place on
  // the screen).
  void RebuildMenu() {
    if (!menu_) {
      menu_ = LoadMenuA(Instance(), tq::kDesignerMenuResource);
      if (!menu_) {
        menu_ = CreateMenu();
        AppendMenuA(menu_, MF_STRING, tq::kBarAddFirst, "&Add>>");
        AppendMenuA(menu_, MF_STRING, tq::kBarAddLast, "<<A&dd");
      }
      if (preview_) SetMenu(preview_, menu_);
    }
    // Removing an entry of a drop-down destroys the drop-down with it.
    while (GetMenuItemCount(menu_) > 1) DeleteMenu(menu_, 1, MF_BYPOSITION);
    // The handles recorded earlier belong to menus that have just been destroyed. Windows can
    // reuse such values, so a stale entry could match a new menu and give the wrong item.
    keys_.clear();
    keys_[menu_] = 0;
    const tq::PreviewMenu& entries = model_->Preview(0);
    // The first and last entries are the two fixed Add commands and are skipped: five entries
    // append indexes 1, 2 and 3. Writing i + 1 < size() instead of i < size() - 1 also keeps an
    // empty menu from wrapping the unsigned size.
    for (std::size_t i = 1; i + 1 < entries.size(); ++i) Append(menu_, entries[i]);
    AppendMenuA(menu_, MF_STRING, tq::kBarAddLast, "<<A&dd");
    // The menu bar belongs to the window's frame, which does not repaint when entries change,
    // hence RDW_FRAME.
    if (preview_) RedrawWindow(preview_, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    shown_version_ = model_->PreviewVersion();
  }

  // Runs a model operation, then shows the model's state; a call made while
  // another is under way (a preview command during a dialog) is dropped.
  template <class F>
  void Call(F&& f) {
    if (depth_ > 0 || !model_) return;
    ++depth_;
    f();
    --depth_;
    Sync();
    KeepPreviewAboveFrame();
    // A dialog that closed hands the activation back to the frame, which
    // may rise over the preview only once the messages of that arrive:
    // look again after them, before the next command can open a dialog.
    PostMessageA(hwnd_, WM_TIMER, kVisibilityTimer, 0);
  }

  // ---- the bar

  // The bar's dialog procedure: its commands go to OnBar.
  struct Bar : tq::win32::DialogView<Bar> {
    explicit Bar(MenuDesignerView& designer) : view(designer) {}
    bool Init() { return false; }
    INT_PTR Handle(UINT msg, WPARAM wparam, LPARAM) {
      if (msg != WM_COMMAND) return FALSE;
      view.OnBar(dlg_, LOWORD(wparam), HIWORD(wparam));
      return TRUE;
    }
    MenuDesignerView& view;
  };

  // A command of the bar, which may come while the bar is being made.
  void OnBar(HWND bar, int id, int code) {
    if (!bar_) bar_ = bar;
    OnBar(id, code);
  }

  void OnBar(int id, int code) {
    switch (id) {
      case IDC_MB_TEMPLATE:
        if (code == CBN_SELENDOK) {
          const auto sel = static_cast<int>(SendDlgItemMessageA(bar_, id, CB_GETCURSEL, 0, 0));
          // Posted rather than run here, so the combo box finishes its own notification before the
          // model opens a dialog or Sync refills the list.
          PostMessageA(hwnd_, kChooseTemplate, static_cast<WPARAM>(sel), 0);
        }
        return;
      case IDC_MB_CLEAR: if (code == BN_CLICKED) Call([this] { model_->Clear(); }); return;
      case IDC_MB_INSERT: if (code == BN_CLICKED) Call([this] { model_->Insert(); }); return;
      case IDC_MB_DELETE: if (code == BN_CLICKED) Call([this] { model_->DeleteCurrent(); }); return;
      case IDC_MB_BRUSH: if (code == BN_CLICKED) Call([this] { model_->ChooseBrush(); }); return;
      case IDOK:
        if (code == BN_CLICKED) {
          bool close = false;
          Call([this, &close] { close = model_->Ok(); });
          // close stays false both when Ok fails and when Call drops the request, so the designer
          // remains open in either case. Closing is posted because it deletes this view, which
          // must not happen while the bar's button is still being handled.
          if (close) PostMessageA(hwnd_, kCloseDesigner, 0, 0);
        }
        return;
      case IDCANCEL:
        if (code == BN_CLICKED) {
          Call([this] { model_->Cancel(); });
          PostMessageA(hwnd_, kCloseDesigner, 0, 0);
        }
        return;
      default: return;
    }
  }

  void Press(int id) {
    HWND control = GetDlgItem(bar_, id);
    // A message posted to the bar would run the command even for a disabled button, so the state
    // is tested here first.
    if (!control || !IsWindowEnabled(control)) return;
    SetFocus(control);
    if (id == IDC_MB_TEMPLATE) {
      // Unlike PressFocused, which accepts the current selection, pressing the Template box just
      // opens its list.
      SendMessageA(control, CB_SHOWDROPDOWN, TRUE, 0);
      return;
    }
    PostMessageA(bar_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
  }

  // Enter on the Template box takes its selection.
  void PressFocused(int id) {
    if (id == IDC_MB_TEMPLATE) {
      const auto sel = static_cast<int>(SendDlgItemMessageA(bar_, id, CB_GETCURSEL, 0, 0));
      PostMessageA(hwnd_, kChooseTemplate, static_cast<WPARAM>(sel), 0);
      return;
    }
    HWND control = GetDlgItem(bar_, id);
    PostMessageA(bar_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
  }

  void CloseDesigner() {
    if (shown_modified_) SendMessageA(parent_, tq::win32::kChildSetModified, 0, 0);
    shown_modified_ = false;
    SendMessageA(GetParent(parent_), WM_MDIDESTROY, reinterpret_cast<WPARAM>(parent_), 0);
  }

  // ---- the keyboard hook

  void InstallHook() {
    if (!hook_) hook_ = std::make_unique<tq::win32::KeyHookEntry>([this](WPARAM k, LPARAM i) { return Key(k, i); });
  }
  void RemoveHook() { hook_.reset(); }

  // The bar control with the focus (the edit part of a combo counts as the
  // combo); 0 when the focus is not on the bar.
  int FocusedBarControl() const {
    HWND f = GetFocus();
    // IsChild also accepts deeper descendants, so from here the climb through GetParent is sure to
    // reach bar_ and end.
    if (!f || !bar_ || !IsChild(bar_, f)) return 0;
    while (GetParent(f) != bar_) f = GetParent(f);
    return GetDlgCtrlID(f);
  }

  bool Act(const tq::DesignerKeyAction& a) {
    using K = tq::DesignerKeyAction;
    switch (a.kind) {
      case K::Pass: return false;
      case K::Focus: SetFocus(GetDlgItem(bar_, a.control)); return true;
      case K::FocusPreview:
        if (preview_ && IsWindowVisible(preview_)) {
          SetActiveWindow(preview_);
          SetFocus(preview_);
        }
        return true;
      case K::Press: Press(a.control); return true;
      case K::Insert:
      case K::Delete:
        // Ins and Del may come while the preview's menu is open: the menu
        // closes first, as the command changes it.
        if (InMenuMode()) EndMenu();
        // The command goes through the client's queue because EndMenu does not unwind the menu
        // loop at once. Rebuilding the menu while that loop still runs would destroy drop-downs it
        // is using.
        PostMessageA(hwnd_, kBarCommandAfterMenu, a.kind == K::Insert ? IDC_MB_INSERT : IDC_MB_DELETE, 0);
        return true;
      case K::Beep: tq::UI().Beep(); return true;
      case K::Swallow: return true;
    }
    return false;
  }

  static bool InMenuMode() {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetCurrentThreadId(), &info) && (info.flags & GUI_INMENUMODE) != 0;
  }

  bool Key(WPARAM wparam, LPARAM lparam) {
    MenuDesignerView* self = this;
    if (!self->model_ || self->depth_ > 0) return false;
    const bool alt = (lparam & (1 << 29)) != 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const int key = static_cast<int>(wparam);
    tq::DesignerKeyAction a;
    if (const int focused = self->FocusedBarControl()) {
      a = tq::DecideBarKey(key, shift, alt, focused, self->model_->ItemCommandsEnabled(),
                           self->model_->DialogOpen());
      // An open Template list keeps its own Enter.
      if (focused == IDC_MB_TEMPLATE && key == VK_RETURN &&
          SendDlgItemMessageA(self->bar_, IDC_MB_TEMPLATE, CB_GETDROPPEDSTATE, 0, 0))
        a = {};
    } else if (self->preview_ && GetActiveWindow() == self->preview_) {
      a = tq::DecidePreviewKey(key, shift, alt, self->model_->ItemCommandsEnabled(),
                               self->model_->InputOpen(), self->model_->DialogOpen());
    }
    if (a.kind == tq::DesignerKeyAction::Press && !alt) {
      self->PressFocused(a.control);
      return true;
    }
    return self->Act(a);
  }

  // ---- window procedures

  LRESULT OnClient(UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
      case WM_SIZE: Layout(); return 0;
      case WM_TIMER:
        if (wparam == kVisibilityTimer) UpdatePreviewVisibility();
        return 0;
      case kChooseTemplate:
        Call([this, wparam] { model_->ChooseTemplate(static_cast<int>(wparam)); });
        return 0;
      case kCloseDesigner: CloseDesigner(); return 0;
      case kBarCommandAfterMenu:
        if (InMenuMode())
          PostMessageA(hwnd_, kBarCommandAfterMenu, wparam, 0);
        else
          OnBar(static_cast<int>(wparam), BN_CLICKED);
        return 0;
      case tq::win32::kClientSave: Call([this] { model_->Save(); }); return 0;
      // Before the designer's window closes: asks about unsaved changes.
      case tq::win32::kClientQueryClose: return OnParentClose() ? 0 : 1;
      case tq::win32::kClientSaveAs:
        if (lparam) {
          const std::string name = reinterpret_cast<const char*>(lparam);
          Call([this, &name] { model_->SaveAs(name); });
        }
        return 0;
      case WM_DESTROY:
        KillTimer(hwnd_, kVisibilityTimer);
        RemoveHook();
        if (preview_) {
          HWND p = preview_;
          preview_ = nullptr;
          DestroyWindow(p);
          menu_ = nullptr;   // destroyed with the preview
        }
        return 0;
      default: return DefWindowProcA(hwnd_, msg, wparam, lparam);
    }
  }

  LRESULT OnPreview(HWND w, UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
      case WM_MENUSELECT: {
        const UINT flags = HIWORD(wparam);
        auto menu = reinterpret_cast<HMENU>(lparam);
        // This pair of values marks the menu closing, not a selection. The model keeps its last
        // highlighted item, so the bar's Insert and Delete still have something to act on.
        if (flags == 0xFFFF && !menu) return 0;   // the menu closed
        if (!model_ || depth_ > 0) return 0;
        if (flags & MF_POPUP) {
          // For an entry that opens a drop-down the low word is its position in the menu, not an
          // id, so the handle has to be fetched first. For a plain command the low word is the
          // command number itself.
          HMENU sub = GetSubMenu(menu, LOWORD(wparam));
          const auto it = keys_.find(sub);
          if (it != keys_.end()) model_->HighlightDropDown(it->second);
        } else if (!(flags & MF_SEPARATOR)) {
          model_->HighlightCommand(LOWORD(wparam));
        }
        // Highlighting does not go through Call, so Sync is run here to enable or disable the
        // bar's Insert and Delete at once.
        Sync();
        return 0;
      }
      case WM_COMMAND:
        // A zero lparam means the command came from the menu and not from a control.
        if (lparam == 0) {
          const int id = LOWORD(wparam);
          Call([this, id] { model_->Command(id); });
        }
        return 0;
      case WM_ERASEBKGND:
        if (model_) painter_.Paint(w, reinterpret_cast<HDC>(wparam), model_->Brush(), model_->BrushBitmap());
        // Reports the background as erased, so default handling does not paint over the brush.
        return 1;
      case WM_CLOSE: return 0;   // the preview goes with its designer
      default: return DefWindowProcA(w, msg, wparam, lparam);
    }
  }

  // The designer's MDI child: a close with changes asks first.
  LRESULT OnParentClose() {
    if (!model_ || !model_->Modified()) return 1;
    const std::string name = tq::NameWithExtension(model_->Path());
    const int answer = tq::MessageQuestionCancel(kStrMenuModified, name.c_str(),
                                                 tq::win32::OwnerOf(parent_));
    if (answer == tq::kCancel) return 0;
    if (answer == tq::kYes) {
      bool saved = false;
      Call([this, &saved] { saved = model_->Save(); });
      if (!saved) return 0;
    } else {
      Call([this] { model_->Cancel(); });
    }
    return 1;
  }

  static LRESULT CALLBACK ClientProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_CREATE) {
      auto* self = static_cast<MenuDesignerView*>(reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams);
      self->Initialise(hwnd);
      return 0;
    }
    auto* self = static_cast<MenuDesignerView*>(GetPropA(hwnd, kViewProp));
    // Messages sent before WM_CREATE, such as WM_NCCREATE, find no property and take this path.
    if (!self) return DefWindowProcA(hwnd, msg, wparam, lparam);
    if (msg == WM_NCDESTROY) {
      RemovePropA(hwnd, kViewProp);
      // WM_NCDESTROY is the last message a window gets, so nothing can ask for the view after
      // this.
      delete self;
      return 0;
    }
    return self->OnClient(msg, wparam, lparam);
  }

  static LRESULT CALLBACK PreviewProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    auto* self = static_cast<MenuDesignerView*>(GetPropA(hwnd, kViewProp));
    if (msg == WM_NCDESTROY) RemovePropA(hwnd, kViewProp);
    if (!self) return DefWindowProcA(hwnd, msg, wparam, lparam);
    return self->OnPreview(hwnd, msg, wparam, lparam);
  }

  HWND parent_;
  std::string file_;
  tq::win32::DesignerContext context_;
  HWND hwnd_ = nullptr;
  HWND bar_ = nullptr;
  HWND preview_ = nullptr;
  HMENU menu_ = nullptr;
  std::unique_ptr<tq::win32::KeyHookEntry> hook_;
  std::optional<tq::MenuDesignerModel> model_;
  std::map<HMENU, int> keys_;
  unsigned shown_version_ = ~0u;
  std::vector<std::string> shown_templates_;
  tq::LogBrush shown_brush_;
  std::string shown_bitmap_;
  bool shown_modified_ = false;
  int depth_ = 0;
  BrushPainter painter_;
  Bar bar_view_{*this};
};

}  // namespace

HWND CreateMenuDesignerClient(HWND parent, const std::string& file,
                              const tq::win32::DesignerContext& context) {
  if (!MenuDesignerView::Register()) return nullptr;
  auto* view = new MenuDesignerView(parent, file, context);
  HWND w = view->Create();
  // A window that was made deletes its view when it goes.
  if (!w) delete view;
  return w;
}

}  // namespace tq::ui
