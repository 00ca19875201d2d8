// The data file designer's client: dialog 500, modeless inside the MDI
// child, over DataFileDesigner. Import Fields and Links open their own
// dialogs (import_fields_view.h, links_dialog_view.h).
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/paths.h"
#include "datadesign/designer.h"
#include "datadesign/ui/designer_views.h"
#include "datadesign/ui/import_fields_view.h"
#include "datadesign/ui/links_dialog_view.h"
#include "datafile_designer_ids.h"
#include "winui/designer_client.h"
#include "winui/dialog_view.h"
#include "winui/key_hook.h"
#include "winui/win32_list.h"
#include "winui/win32_owner.h"
#include "winui/win32_text.h"

namespace tq::ui {

static_assert(IDD_DF_DESIGNER == tq::kDesignerDialogId && IDC_DF_FIELDS == tq::kDesignerFieldsId);
static_assert(IDC_DF_EDIT_FIELD == tq::kDesignerEditFieldId &&
              IDC_DF_WIRELESS == tq::kDesignerWirelessId);

namespace {

using tq::win32::OwnerOf;

class DesignerView;
// The open designers; the keys are for the one that holds the focus.
std::vector<DesignerView*> g_views;

class DesignerView : public tq::win32::DialogView<DesignerView> {
 public:
  explicit DesignerView(HWND parent) : parent_(parent) {}

  HWND Create(const std::string& file, const tq::win32::DesignerContext& context) {
    const std::string desktop = context.desktop ? context.desktop->LivePath() : std::string();
    // The links live in the desktop's link file.
    if (!desktop.empty()) link_file_ = tq::PathWithoutExtension(desktop) + ".LNK";
    designer_.SetChangedListener([this](bool on) {
      if (parent_) SendMessageA(parent_, tq::win32::kChildSetModified, on ? 1 : 0, 0);
    });
    if (!designer_.Open(file, desktop, OwnerOf(parent_))) return nullptr;
    // The frame keeps answering while the import program carries records.
    designer_.Design().Options().pump = [] {
      MSG m;
      while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
      }
    };
    opened_ = true;
    dlg_ = CreateDialogParamA(tq::win32::Instance(), MAKEINTRESOURCEA(IDD_DF_DESIGNER), parent_,
                              Proc, reinterpret_cast<LPARAM>(this));
    return dlg_;
  }

  ~DesignerView() {
    g_views.erase(std::remove(g_views.begin(), g_views.end(), this), g_views.end());
    if (opened_) {
      // The MDI child is going: it hears no more of the changed mark.
      designer_.SetChangedListener(nullptr);
      // Closed without OK or Cancel: what was not accepted is given up,
      // so the auxiliary file does not describe fields the header lacks.
      if (designer_.Changed()) designer_.Cancel();
      designer_.Close();
    }
  }

 private:
  friend DialogView;
  void Init() {
    SendDlgItemMessageA(dlg_, IDC_DF_FIELDS, CB_LIMITTEXT, tq::kMaxFieldText, 0);
    // Links need the desktop's link file: without a desktop there is none.
    EnableWindow(GetDlgItem(dlg_, IDC_DF_LINKS), !link_file_.empty());
    ShowFields();
    CheckDlgButton(dlg_, IDC_DF_WIRELESS, designer_.Wireless() ? BST_CHECKED : BST_UNCHECKED);
    g_views.push_back(this);
    hook_ = std::make_unique<tq::win32::KeyHookEntry>([this](WPARAM k, LPARAM i) { return Key(k, i); });
  }

  void ShowFields() {
    syncing_ = true;
    HWND box = GetDlgItem(dlg_, IDC_DF_FIELDS);
    tq::win32::FillCombo(box, designer_.Fields(), designer_.Selection());
    SetWindowTextA(box, designer_.FieldText().c_str());
    ShowButtons();
    syncing_ = false;
  }

  void ShowButtons() {
    EnableWindow(GetDlgItem(dlg_, IDC_DF_EDIT_FIELD), designer_.EditEnabled());
    EnableWindow(GetDlgItem(dlg_, IDC_DF_DELETE_FIELD), designer_.DeleteEnabled());
  }

  void EditField() {
    modal_ = true;
    designer_.EditField([this](tq::FieldDialogModel& m) { return RunFieldDialog(dlg_, m); },
                        OwnerOf(dlg_));
    modal_ = false;
    ShowFields();
    FocusFields();
  }

  // A modal dialog or box gives the focus back to the frame; the keys
  // belong to the field list again.
  void FocusFields() {
    if (IsWindow(dlg_)) SetFocus(GetDlgItem(dlg_, IDC_DF_FIELDS));
  }

  // Accepts the design; the designer takes no input meanwhile (the import
  // program may run while messages are processed).
  bool Accept() {
    if (accepting_) return false;
    accepting_ = true;
    EnableWindow(dlg_, FALSE);
    const bool ok = designer_.Accept();
    EnableWindow(dlg_, TRUE);
    accepting_ = false;
    return ok;
  }

  // Closes the MDI child this designer fills.
  void CloseChild() {
    HWND mdi_client = GetParent(parent_);
    PostMessageA(mdi_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(parent_), 0);
  }

  INT_PTR Handle(UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_NCDESTROY) {   // the view goes with its window
      Release();
      delete this;
      return FALSE;
    }
    switch (msg) {
      case tq::win32::kClientSave:
        Accept();
        return TRUE;
      case tq::win32::kClientSaveAs:
        if (lparam) designer_.SetPath(reinterpret_cast<const char*>(lparam));
        return TRUE;
      case tq::win32::kClientQueryClose:
        // While the import program carries the records, the frame keeps
        // answering; closing it, or this window, then would take the
        // designer away under its own Accept.
        SetWindowLongPtrA(dlg_, DWLP_MSGRESULT, accepting_ ? 1 : 0);
        return TRUE;
      case WM_COMMAND:
        if (!syncing_) OnCommand(LOWORD(wparam), HIWORD(wparam));
        return TRUE;
      default:
        return FALSE;
    }
  }

  void OnCommand(int id, int code) {
    switch (id) {
      case IDC_DF_FIELDS:
        if (code == CBN_SELCHANGE) {
          const LRESULT sel = SendDlgItemMessageA(dlg_, id, CB_GETCURSEL, 0, 0);
          designer_.ChooseField(static_cast<int>(sel));
          ShowButtons();
        } else if (code == CBN_EDITCHANGE) {
          designer_.SetFieldText(tq::win32::ItemText(dlg_, id));
          ShowButtons();
        } else if (code == CBN_DBLCLK) {
          EditField();
        }
        return;
      case IDC_DF_EDIT_FIELD:
        EditField();
        return;
      case IDC_DF_DELETE_FIELD:
        designer_.DeleteField(OwnerOf(dlg_));
        ShowFields();
        FocusFields();
        return;
      case IDC_DF_WIRELESS:
        designer_.SetWireless(IsDlgButtonChecked(dlg_, id) == BST_CHECKED, OwnerOf(dlg_));
        CheckDlgButton(dlg_, id, designer_.Wireless() ? BST_CHECKED : BST_UNCHECKED);
        if (!designer_.Wireless()) FocusFields();
        return;
      case IDC_DF_IMPORT:
        modal_ = true;
        RunImportFields(dlg_, designer_);
        modal_ = false;
        ShowFields();
        FocusFields();
        return;
      case IDC_DF_LINKS:
        // The design is accepted first: the links dialog reads the fields
        // as they are written.
        if (link_file_.empty() || !Accept() || !designer_.File()) {
          FocusFields();
          return;
        }
        modal_ = true;
        RunLinksDialog(dlg_, designer_.OpenedPath(), link_file_, designer_.File()->Fields());
        modal_ = false;
        FocusFields();
        return;
      case IDOK:
        if (Accept())
          CloseChild();
        else
          FocusFields();
        return;
      case IDCANCEL:
        designer_.Cancel();
        CloseChild();
        return;
      default:
        return;
    }
  }

  // The view whose dialog holds the focus and whose window is the active
  // MDI child; null while one of its dialogs is open or OK runs.
  static DesignerView* Focused() {
    HWND focus = GetFocus();
    for (DesignerView* v : g_views) {
      if (!v->dlg_ || v->modal_ || v->accepting_) continue;
      if (focus == v->dlg_ || IsChild(v->dlg_, focus)) return v;
    }
    return nullptr;
  }

  // Tab and Shift+Tab move the focus, Enter presses the focused control
  // (Edit Field from the field list), Alt and a letter presses a control.
  bool Key(WPARAM wparam, LPARAM lparam) {
    DesignerView* v = Focused();
    if (v != this) return false;
    const bool alt = (lparam & (1 << 29)) != 0;
    HWND dlg = v->dlg_;
    int press = 0;
    if (!alt && wparam == VK_TAB) {
      PostMessageA(dlg, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, FALSE);
      return true;
    }
    if (!alt && wparam == VK_RETURN) {
      HWND focus = GetFocus();
      HWND fields = GetDlgItem(dlg, IDC_DF_FIELDS);
      if (focus == fields || IsChild(fields, focus))
        press = IDC_DF_EDIT_FIELD;
      else
        press = GetDlgCtrlID(focus);
    } else if (alt) {
      switch (wparam) {
        case 'C': press = IDCANCEL; break;
        case 'D': press = IDC_DF_DELETE_FIELD; break;
        case 'L': press = IDC_DF_LINKS; break;
        case 'O': press = IDOK; break;
        case 'P': press = IDC_DF_IMPORT; break;
        case 'T': press = IDC_DF_EDIT_FIELD; break;
        case 'I':
          PostMessageA(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dlg, IDC_DF_FIELDS)),
                       TRUE);
          return true;
        default: break;
      }
    }
    if (!press) return false;
    HWND control = GetDlgItem(dlg, press);
    if (control && IsWindowEnabled(control))
      PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(press, BN_CLICKED), reinterpret_cast<LPARAM>(control));
    return true;
  }

  HWND parent_;
  std::unique_ptr<tq::win32::KeyHookEntry> hook_;
  tq::DataFileDesigner designer_;
  bool opened_ = false;
  bool syncing_ = false;
  bool modal_ = false;
  std::string link_file_;
  bool accepting_ = false;
};

}  // namespace

HWND CreateDataFileDesignerClient(HWND parent, const std::string& file,
                                  const tq::win32::DesignerContext& context) {
  auto* view = new DesignerView(parent);
  HWND w = view->Create(file, context);
  if (!w) {
    // The dialog deletes its view when it goes; without one the view goes
    // here, and the window that cannot show a designer closes.
    delete view;
    if (parent) PostMessageA(GetParent(parent), WM_MDIDESTROY, reinterpret_cast<WPARAM>(parent), 0);
  }
  return w;
}

}  // namespace tq::ui
