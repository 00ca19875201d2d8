#include "shell/desktop_panel_view.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "panel/desktop_panel.h"
#include "resource.h"
#include "shell/application.h"
#include "shell/child_window.h"
#include "shell/core/frame_rules.h"
#include "shell/core/task_watcher.h"
#include "shell/designer_host.h"
#include "shell/editor_window.h"
#include "shell/main_frame.h"
#include "shell/options_view.h"
#include "winui/dialog_view.h"
#include "winui/key_hook.h"
#include "winui/win32_list.h"
#include "winui/win32_owner.h"
#include "winui/win32_text.h"

namespace tq::shell {
namespace {

constexpr UINT kTaskEnded = WM_USER + kTaskEndedMessageOffset;
constexpr char kCompileErrorsCaption[] = "Compile Errors";
constexpr UINT kInstallAfterActivation = WM_APP + 32;

constexpr int kCombos[] = {kIconCombo,     kMenuCombo,      kReportsCombo,
                           kFiltersCombo,  kDataFilesCombo, kWindowsCombo};
constexpr int kLists[] = {kDataFilesList, kWindowsList, kReportsList};

bool IsCombo(int id) {
  for (int c : kCombos)
    if (c == id) return true;
  return false;
}

// The field of a step button: where the focus stays when its action ends
// on a question answered No or Cancel.
int FieldOfButton(int id) {
  switch (id) {
    case kIconButton: return kIconCombo;
    case kDataFilesButton: return kDataFilesCombo;
    case kWindowsButton: return kWindowsCombo;
    case kMenuButton:
    case kUpdateMenuButton: return kMenuCombo;
    case kReportsButton: return kReportsCombo;
    case kFiltersButton: return kFiltersCombo;
    default: return 0;
  }
}

using tq::win32::FillComboEntries;
using tq::win32::FillList;
using tq::win32::OwnerOf;
using tq::win32::WindowText;

// The timer that shows a running compile's progress in the status line.
constexpr UINT_PTR kProgressTimer = 7;
constexpr UINT kProgressMillis = 500;

class PanelView : public DesktopPanel,
                  public PanelHost,
                  public tq::win32::DialogView<PanelView> {
 public:
  PanelView(HWND desktop_window, HINSTANCE instance, std::string base_name)
      : desktop_window_(desktop_window),
        instance_(instance),
        base_name_(std::move(base_name)),
        designers_(desktop_window) {}

  ~PanelView() override {
    RemoveHook();
    // The controls' last notices (the focus leaving them) find no model.
    closing_ = true;
    if (dlg_) DestroyWindow(dlg_);
  }

  bool Create() {
    CreateDialogParamA(instance_, MAKEINTRESOURCEA(DLG_DESKTOP_PANEL), desktop_window_, Proc,
                       reinterpret_cast<LPARAM>(this));
    // Proc stores the handle during WM_INITDIALOG, so a null `dlg_` means that the dialog was not
    // made.
    return dlg_ != nullptr;
  }

  // DesktopPanel
  HWND hwnd() const override { return dlg_; }
  void Accept() override { Call([this] { model_->Accept(); return FocusMove::None; }); }
  void Discard() override { Call([this] { model_->Discard(); return FocusMove::None; }); }

  // PanelHost
  void InstallHook() override {
    if (!active_ || !dlg_) return;
    if (!hook_) hook_ = std::make_unique<tq::win32::KeyHookEntry>([this](WPARAM k, LPARAM i) { return Key(k, i); });
    restore_focus_ = true;
    if (depth_ == 0) RestoreFocus();
  }
  void RemoveHook() override {
    if (!hook_) return;
    if (HWND f = GetFocus(); f && dlg_ && IsChild(dlg_, f)) focus_ = f;
    hook_.reset();
  }
  void ModifiedChanged(bool modified) override {
    SendMessageA(desktop_window_, kChildSetModified, modified ? 1 : 0, 0);
  }
  void SetWatchMode(int mode) override {
    if (TaskWatcher* w = ProgramWatcher()) w->SetMode(mode);
  }
  bool StartWatched(const std::string& command) override {
    TaskWatcher* w = ProgramWatcher();
    if (!w) return false;
    w->SetWindow(OwnerOf(dlg_));
    if (!w->Start(command)) return false;
    // The status line follows a build until its end is reported.
    if (model_->HasJob()) {
      ShowNote(model_->CompileProgress());
      SetTimer(dlg_, kProgressTimer, kProgressMillis, nullptr);
    }
    return true;
  }
  void ShowNote(const std::string& text) override {
    if (MainFrame* frame = Frame()) frame->SetStatusNote(text);
  }
  void ShowErrors(const std::string& message_file) override {
    MainFrame* frame = Frame();
    if (!frame) return;
    if (EditorWindow* e = EditorWindow::Open(frame->client(), instance_, message_file))
      SetWindowTextA(e->hwnd(), kCompileErrorsCaption);
  }
  void OpenDataFileDesigner(const std::string& caption, const std::string& file) override {
    // The data file designer backs up and restores the desktop's link file.
    designers_.OpenDataFile(caption, file, model_ ? &model_->Desktop() : nullptr);
  }
  void OpenWindowDesigner(const std::string& caption, const std::string& file) override {
    designers_.OpenWindow(caption, file);
  }
  void OpenMenuDesigner(const std::string& caption, const std::string& file,
                        const std::string& title, DesktopFile& desktop) override {
    designers_.OpenMenu(caption, file, title, desktop);
  }

 private:
  friend DialogView;

  // The panel places the focus itself (on the title, once it is active).
  bool Init() {
    model_.emplace(base_name_, *this, OwnerOf(dlg_));
    focus_ = GetDlgItem(dlg_, kTitleEdit);
    Call([this] { model_->Initialise(); return FocusMove::None; });
    SendDlgItemMessageA(dlg_, kTitleEdit, EM_LIMITTEXT, 255, 0);
    return false;
  }

  INT_PTR Handle(UINT msg, WPARAM wparam, LPARAM lparam) {
    if (closing_) return FALSE;
    switch (msg) {
      case WM_COMMAND:
        OnCommand(LOWORD(wparam), HIWORD(wparam));
        return TRUE;
      case kClientSave:
        Call([this] { model_->Save(); return FocusMove::None; });
        return TRUE;
      case kClientSaveAs:
        if (lparam) {
          const std::string name = reinterpret_cast<const char*>(lparam);
          Call([this, &name] { model_->SaveAs(name); return FocusMove::None; });
        }
        return TRUE;
      case WM_TIMER:
        if (wparam != kProgressTimer) return FALSE;
        if (model_->HasJob()) ShowNote(model_->CompileProgress());
        return TRUE;
      case kTaskEnded:
        KillTimer(dlg_, kProgressTimer);
        ShowNote("");
        Call([this, wparam, lparam] {
          return model_->OnJobEnded(static_cast<int>(wparam), static_cast<std::uint32_t>(lparam));
        });
        return TRUE;
      case kPanelBusy:
        SetWindowLongPtrA(dlg_, DWLP_MSGRESULT, depth_ > 0 ? 1 : 0);
        return TRUE;
      case kPanelRefreshLists:
        Call([this] { model_->RefreshUsedLists(); return FocusMove::None; });
        return TRUE;
      case kPanelActivated:
        active_ = wparam != 0;
        if (active_) {
          // Installed once the activation is over, as the focus moves then.
          PostMessageA(dlg_, kInstallAfterActivation, 0, 0);
        } else {
          RemoveHook();
        }
        return TRUE;
      case kInstallAfterActivation:
        // A compile keeps the hook off until its end is reported.
        if (active_ && !model_->HasJob()) InstallHook();
        return TRUE;
      case WM_DESTROY:
        RemoveHook();
        dlg_ = nullptr;
        return FALSE;
      default:
        return FALSE;
    }
  }

  void OnCommand(int id, int code) {
    if (id == kTitleEdit || IsCombo(id)) {
      OnFieldNotice(id, code);
      return;
    }
    if (code != BN_CLICKED) return;
    if (id == IDOK) {
      // Both are read before the operation runs, so that the field to stay on is the step in which
      // Enter was pressed.
      const int focused = FocusedControl();
      const int step = model_->CurrentStep();
      Call([this, focused] { return model_->Enter(focused); }, step);
    } else if (id == kOptionsButton) {
      Options();
    } else {
      Call([this, id] { return model_->Press(id); }, FieldOfButton(id));
    }
  }

  void OnFieldNotice(int id, int code) {
    switch (code) {
      case EN_CHANGE:
      case CBN_EDITCHANGE:
        if (syncing_) return;
        Call([this, id] {
          model_->SetFieldText(id, WindowText(GetDlgItem(dlg_, id)));
          return FocusMove::None;
        });
        return;
      case CBN_SELCHANGE: {
        const int index =
            static_cast<int>(SendDlgItemMessageA(dlg_, id, CB_GETCURSEL, 0, 0));
        Call([this, id, index] {
          model_->ComboSelection(id, index);
          return FocusMove::None;
        });
        return;
      }
      case EN_SETFOCUS:
      case CBN_SETFOCUS:
        // A field that takes the focus by a click leaves the step button
        // pressed last drawn as the default; Enter goes to the hidden
        // default button, so no button is drawn so.
        UndrawDefaultButtons();
        // Focus changes made by an action itself (boxes, dialogs) are not
        // the user's moves between steps.
        if (depth_ > 0) return;
        if (MainFrame* frame = Frame()) frame->SetStatusText(model_->FieldFocused(id));
        return;
      case EN_KILLFOCUS:
      case CBN_KILLFOCUS:
        // A panel being hidden for its end loses the focus too; that is no
        // move of the user's.
        if (depth_ > 0 || !IsWindowVisible(dlg_)) return;
        if (MainFrame* frame = Frame()) frame->SetStatusText(0);
        Call([this, id] { return model_->FieldFocusLost(id); }, id);
        return;
      default:
        return;
    }
  }

  void Options() {
    // Raised by hand over the whole exchange, so that the modal dialog's focus changes are ignored
    // and the controls are brought up to date only after OptionsClosed has answered.
    ++depth_;
    ApplicationOptionsModel options = model_->OpenOptions();
    const bool ok = RunOptionsDialog(instance_, dlg_, options);
    const FocusMove move = model_->OptionsClosed(ok);
    --depth_;
    AfterCall(move, 0);
  }

  // Runs a model operation, then shows the model's state and moves the
  // focus as it says; `field` is the field a StayOnField answer means.
  template <class F>
  void Call(F&& f, int field = 0) {
    ++depth_;
    const FocusMove move = f();
    --depth_;
    AfterCall(move, field);
  }

  void AfterCall(FocusMove move, int field) {
    if (depth_ > 0 || !dlg_) return;
    Sync();
    if (restore_focus_) RestoreFocus();
    switch (move) {
      case FocusMove::StayOnField:
        if (field) Focus(GetDlgItem(dlg_, field));
        break;
      case FocusMove::NextControl: PostMessageA(dlg_, WM_NEXTDLGCTL, 0, FALSE); break;
      case FocusMove::IconButton: Focus(GetDlgItem(dlg_, kIconButton)); break;
      case FocusMove::None: break;
    }
  }

  void RestoreFocus() {
    restore_focus_ = false;
    if (active_ && focus_ && IsWindow(focus_) && GetFocus() != focus_) Focus(focus_);
  }

  void UndrawDefaultButtons() {
    for (HWND c = GetWindow(dlg_, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      if (GetDlgCtrlID(c) == IDOK) continue;
      if (SendMessageA(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
        SendMessageA(c, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
  }

  // Gives a control the focus the way the dialog manager does, so that the
  // push button drawn as the default one follows the focus (a plain
  // SetFocus left the last pressed step button drawn as the default while
  // another control had the focus).
  void Focus(HWND control) {
    if (control) SendMessageA(dlg_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
  }

  // The control with the focus; the edit field of a combo counts as the combo.
  int FocusedControl() const {
    HWND f = GetFocus();
    if (!f || !IsChild(dlg_, f)) return 0;
    if (GetParent(f) != dlg_) f = GetParent(f);
    return GetDlgCtrlID(f);
  }

  // Copies the model's state into the controls, touching only what differs.
  void Sync() {
    syncing_ = true;
    HWND title = GetDlgItem(dlg_, kTitleEdit);
    if (WindowText(title) != model_->Title()) SetWindowTextA(title, model_->Title().c_str());
    for (std::size_t i = 0; i < std::size(kCombos); ++i) {
      const int id = kCombos[i];
      const PanelCombo& c = model_->Combo(id);
      HWND combo = GetDlgItem(dlg_, id);
      bool reset = false;
      if (shown_combos_[i] != c.entries) {
        FillComboEntries(combo, c.entries);
        shown_combos_[i] = c.entries;
        reset = true;
      }
      if (reset || WindowText(combo) != c.text) SetWindowTextA(combo, c.text.c_str());
    }
    for (std::size_t i = 0; i < std::size(kLists); ++i) {
      const std::vector<std::string>& l = model_->List(kLists[i]);
      if (shown_lists_[i] == l) continue;
      FillList(GetDlgItem(dlg_, kLists[i]), l);
      shown_lists_[i] = l;
    }
    syncing_ = false;
  }

  // The panel's keys: Tab, Shift+Tab, Enter and the Alt letters of the
  // steps and actions, unless a modal command of the frame runs.
  bool Key(WPARAM wparam, LPARAM lparam) {
    if (!dlg_) return false;
    const bool alt = (lparam & (1 << 29)) != 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const KeyAction a =
        DecideKey(static_cast<int>(wparam), shift, alt, ModalCommandFlag() != 0);
    switch (a.kind) {
      case KeyAction::kNextControl:
        PostMessageA(dlg_, WM_NEXTDLGCTL, 0, FALSE);
        return true;
      case KeyAction::kPreviousControl:
        PostMessageA(dlg_, WM_NEXTDLGCTL, 1, FALSE);
        return true;
      case KeyAction::kDefaultCommand:
        PostMessageA(dlg_, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dlg_, IDOK)));
        return true;
      case KeyAction::kPressButton: {
        HWND button = GetDlgItem(dlg_, a.button);
        Focus(button);
        PostMessageA(dlg_, WM_COMMAND, MAKEWPARAM(a.button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
        return true;
      }
      case KeyAction::kPass: break;
    }
    return false;
  }

  HWND desktop_window_;
  HINSTANCE instance_;
  std::string base_name_;
  Win32Designers designers_;
  std::optional<DesktopPanelModel> model_;
  std::unique_ptr<tq::win32::KeyHookEntry> hook_;
  // Last noted control in the panel, where RestoreFocus goes; the title field at first.
  HWND focus_ = nullptr;
  // A restore asked for during an operation, done when it ends.
  bool restore_focus_ = false;
  bool active_ = false;
  bool syncing_ = false;
  bool closing_ = false;
  // Count of running operations; kPanelBusy answers 1 while it is above 0.
  int depth_ = 0;
  // What Sync last sent to the controls, in the order of kCombos and kLists.
  std::vector<std::string> shown_combos_[std::size(kCombos)];
  std::vector<std::string> shown_lists_[std::size(kLists)];
};

}  // namespace

std::unique_ptr<DesktopPanel> MakeDesktopPanel(HWND desktop_window, HINSTANCE instance,
                                               const std::string& base_name) {
  auto panel = std::make_unique<PanelView>(desktop_window, instance, base_name);
  if (!panel->Create()) return nullptr;
  return panel;
}

}  // namespace tq::shell
