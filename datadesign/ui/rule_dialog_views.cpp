// The Validation (2100), Selections (2000) and Segmented Key (4) dialogs,
// over their models.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "datadesign/selections_dialog.h"
#include "datadesign/ui/designer_views.h"
#include "datadesign/validation_dialog.h"
#include "datafile/keys.h"
#include "datafile_designer_ids.h"
#include "windowdesign/ui/field_select_view.h"
#include "winui/dialog_view.h"
#include "winui/win32_list.h"
#include "winui/win32_owner.h"
#include "winui/win32_text.h"

namespace tq::ui {

static_assert(IDD_DF_VALIDATION == tq::kValidationDialogId);
static_assert(IDC_VD_TESTS == tq::kValidationTestsId && IDC_VD_MESSAGES == tq::kValidationMessagesId);
static_assert(IDD_DF_SELECTIONS == tq::kSelectionsDialogId && IDC_SD_LIST == tq::kSelectionsListId);

namespace {

using tq::win32::FillCombo;
using tq::win32::FillList;
using tq::win32::ItemText;
using tq::win32::OwnerOf;

bool IsSelected(HWND dlg, int id, int i) {
  return SendDlgItemMessageA(dlg, id, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0;
}

void Select(HWND dlg, int id, int i, bool on) {
  SendDlgItemMessageA(dlg, id, LB_SETSEL, on ? TRUE : FALSE, static_cast<LPARAM>(i));
}

// ---- Validation

struct ValidationView : tq::win32::DialogView<ValidationView> {
  explicit ValidationView(tq::ValidationDialogModel m) : model(std::move(m)) {}
  void Init();
  INT_PTR Handle(UINT msg, WPARAM wparam, LPARAM lparam);
  HWND Dialog() const { return dlg_; }

  tq::ValidationDialogModel model;
  bool syncing = false;

  void Show(HWND dlg) {
    syncing = true;
    FillList(dlg, IDC_VD_TESTS, model.Tests());
    FillList(dlg, IDC_VD_MESSAGES, model.Messages());
    for (int i = 0; i < static_cast<int>(model.Tests().size()); ++i) {
      Select(dlg, IDC_VD_TESTS, i, model.Marked(i));
      Select(dlg, IDC_VD_MESSAGES, i, model.Marked(i));
    }
    for (int i = 0; i < tq::ValidationDialogModel::kChoiceCount; ++i)
      Select(dlg, IDC_VD_CHOICES, i, model.ChoiceMarked(i));
    SendDlgItemMessageA(dlg, IDC_VD_TESTS, LB_SETTOPINDEX, static_cast<WPARAM>(model.Top()), 0);
    SendDlgItemMessageA(dlg, IDC_VD_MESSAGES, LB_SETTOPINDEX, static_cast<WPARAM>(model.Top()), 0);
    syncing = false;
  }
  // The marks of one list go to the model and to the other list.
  void TakeMarks(HWND dlg, int from) {
    const int other = from == IDC_VD_TESTS ? IDC_VD_MESSAGES : IDC_VD_TESTS;
    syncing = true;
    for (int i = 0; i < static_cast<int>(model.Tests().size()); ++i) {
      const bool on = IsSelected(dlg, from, i);
      model.Mark(i, on);
      Select(dlg, other, i, on);
    }
    model.ScrollTo(static_cast<int>(SendDlgItemMessageA(dlg, from, LB_GETTOPINDEX, 0, 0)));
    SendDlgItemMessageA(dlg, other, LB_SETTOPINDEX, static_cast<WPARAM>(model.Top()), 0);
    syncing = false;
  }
  void TakeChoices(HWND dlg) {
    for (int i = 0; i < tq::ValidationDialogModel::kChoiceCount; ++i)
      model.MarkChoice(i, IsSelected(dlg, IDC_VD_CHOICES, i));
  }
};

// Tests and Messages scroll together: a list that scrolls by itself (its
// scroll bar, the wheel, the keys) puts its partner at the same top entry.
constexpr char kOldProc[] = "TarquilOldProc";

LRESULT CALLBACK ScrollTogether(HWND list, UINT msg, WPARAM wparam, LPARAM lparam) {
  const auto old = reinterpret_cast<WNDPROC>(GetPropA(list, kOldProc));
  const LRESULT result = CallWindowProcA(old, list, msg, wparam, lparam);
  switch (msg) {
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN: {
      HWND dlg = GetParent(list);
      const int other = GetDlgCtrlID(list) == IDC_VD_TESTS ? IDC_VD_MESSAGES : IDC_VD_TESTS;
      const LRESULT top = SendMessageA(list, LB_GETTOPINDEX, 0, 0);
      if (SendDlgItemMessageA(dlg, other, LB_GETTOPINDEX, 0, 0) != top)
        SendDlgItemMessageA(dlg, other, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
      break;
    }
    case WM_NCDESTROY:
      SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
      RemovePropA(list, kOldProc);
      break;
    default:
      break;
  }
  return result;
}

void ScrollWithPartner(HWND list) {
  const LONG_PTR old =
      SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ScrollTogether));
  SetPropA(list, kOldProc, reinterpret_cast<HANDLE>(old));
}

void ValidationView::Init() {
  FillList(dlg_, IDC_VD_CHOICES, tq::ValidationDialogModel::Choices());
  ScrollWithPartner(GetDlgItem(dlg_, IDC_VD_TESTS));
  ScrollWithPartner(GetDlgItem(dlg_, IDC_VD_MESSAGES));
  Show(dlg_);
}

INT_PTR ValidationView::Handle(UINT msg, WPARAM wparam, LPARAM) {
  if (msg != WM_COMMAND) return FALSE;
  if (syncing) return FALSE;
  const int id = LOWORD(wparam), code = HIWORD(wparam);
  switch (id) {
    case IDC_VD_CHOICES:
      if (code == LBN_DBLCLK) {
        TakeChoices(dlg_);
        model.Add(OwnerOf(dlg_));
        Show(dlg_);
      }
      return TRUE;
    case IDC_VD_TESTS:
    case IDC_VD_MESSAGES:
      if (code == LBN_SELCHANGE) TakeMarks(dlg_, id);
      if (code == LBN_DBLCLK) {
        TakeMarks(dlg_, id);
        if (id == IDC_VD_TESTS)
          model.EditTests(OwnerOf(dlg_));
        else
          model.EditMessages(OwnerOf(dlg_));
        Show(dlg_);
      }
      return TRUE;
    case IDC_VD_ADD:
      TakeChoices(dlg_);
      model.Add(OwnerOf(dlg_));
      Show(dlg_);
      return TRUE;
    case IDC_VD_CLEAR:
      model.Clear();
      Show(dlg_);
      return TRUE;
    case IDC_VD_DELETE:
      TakeMarks(dlg_, IDC_VD_TESTS);
      model.Delete();
      Show(dlg_);
      return TRUE;
    case IDC_VD_EDIT_TEST:
      TakeMarks(dlg_, IDC_VD_TESTS);
      model.EditTests(OwnerOf(dlg_));
      Show(dlg_);
      return TRUE;
    case IDC_VD_EDIT_MESSAGE:
      TakeMarks(dlg_, IDC_VD_MESSAGES);
      model.EditMessages(OwnerOf(dlg_));
      Show(dlg_);
      return TRUE;
    case IDC_VD_HELP:
      return TRUE;
    default:
      return EndOnOkCancel(id);
  }
}

// ---- Selections

struct SelectionsView : tq::win32::DialogView<SelectionsView> {
  explicit SelectionsView(tq::SelectionsDialogModel m) : model(std::move(m)) {}
  void Init();
  INT_PTR Handle(UINT msg, WPARAM wparam, LPARAM lparam);

  tq::SelectionsDialogModel model;
  bool syncing = false;

  void Show(HWND dlg) {
    syncing = true;
    FillList(dlg, IDC_SD_LIST, model.Entries());
    for (int i = 0; i < static_cast<int>(model.Entries().size()); ++i)
      Select(dlg, IDC_SD_LIST, i, model.Marked(i));
    syncing = false;
  }
  void TakeMarks(HWND dlg) {
    for (int i = 0; i < static_cast<int>(model.Entries().size()); ++i)
      model.Mark(i, IsSelected(dlg, IDC_SD_LIST, i));
  }
};

void SelectionsView::Init() {
  SendDlgItemMessageA(dlg_, IDC_SD_EDIT, EM_LIMITTEXT, tq::kSelectionEditLimit, 0);
  Show(dlg_);
}

INT_PTR SelectionsView::Handle(UINT msg, WPARAM wparam, LPARAM) {
  if (msg != WM_COMMAND) return FALSE;
  if (syncing) return FALSE;
  switch (LOWORD(wparam)) {
    case IDC_SD_ADD: {
      model.SetEditText(ItemText(dlg_, IDC_SD_EDIT));
      model.Add();
      Show(dlg_);
      HWND edit = GetDlgItem(dlg_, IDC_SD_EDIT);
      SetFocus(edit);
      if (model.EditTextSelected()) SendMessageA(edit, EM_SETSEL, 0, -1);
      return TRUE;
    }
    case IDC_SD_CLEAR:
      model.Clear();
      Show(dlg_);
      return TRUE;
    case IDC_SD_DELETE:
      TakeMarks(dlg_);
      model.Delete();
      Show(dlg_);
      return TRUE;
    case IDC_SD_CROSS_REF:
      model.CrossRef(OwnerOf(dlg_));
      Show(dlg_);
      return TRUE;
    default:
      return EndOnOkCancel(LOWORD(wparam));
  }
}

// ---- Segmented key

class SegmentedView : public tq::win32::DialogView<SegmentedView> {
 public:
  SegmentedView(std::string shown, const std::vector<std::pair<std::string, int>>& fields)
      : key(std::move(shown)), fields_(fields) {}

  std::string key;

 private:
  friend DialogView;

  void Init() {
    std::vector<std::string> names, sizes;
    for (const auto& [name, width] : fields_) {
      names.push_back(name);
      sizes.push_back(std::to_string(width));
    }
    FillList(dlg_, IDC_SK_FIELDS, names);
    FillList(dlg_, IDC_SK_SIZES, sizes);
    SendDlgItemMessageA(dlg_, IDC_SK_KEY, EM_LIMITTEXT, tq::kMaxSegmentedKeyText, 0);
    SetDlgItemTextA(dlg_, IDC_SK_KEY, tq::SegmentedKeyShown(key).c_str());
  }

  INT_PTR Handle(UINT msg, WPARAM wparam, LPARAM) {
    if (msg != WM_COMMAND) return FALSE;
    const int id = LOWORD(wparam), code = HIWORD(wparam);
    if ((id == IDC_SK_FIELDS || id == IDC_SK_SIZES) &&
        (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
      const LRESULT sel = SendDlgItemMessageA(dlg_, id, LB_GETCURSEL, 0, 0);
      SendDlgItemMessageA(dlg_, id == IDC_SK_FIELDS ? IDC_SK_SIZES : IDC_SK_FIELDS,
                          LB_SETCURSEL, static_cast<WPARAM>(sel), 0);
      if (code != LBN_DBLCLK) return TRUE;
    } else if (id != IDC_SK_ADD && id != IDOK && id != IDCANCEL) {
      return FALSE;
    }
    if (id == IDOK) {
      key = tq::SegmentedKeyStored(ItemText(dlg_, IDC_SK_KEY));
      return End(IDOK);
    }
    if (id == IDCANCEL) {
      return End(IDCANCEL);
    }
    // Add Field (or a double click).
    const LRESULT sel = SendDlgItemMessageA(dlg_, IDC_SK_FIELDS, LB_GETCURSEL, 0, 0);
    if (sel < 0 || sel >= static_cast<LRESULT>(fields_.size())) {
      MessageBeep(0);
      return TRUE;
    }
    const auto& [name, width] = fields_[static_cast<std::size_t>(sel)];
    const std::string text = tq::SegmentedKeyWithField(ItemText(dlg_, IDC_SK_KEY), name, width);
    SetDlgItemTextA(dlg_, IDC_SK_KEY, text.c_str());
    return TRUE;
  }

  const std::vector<std::pair<std::string, int>>& fields_;
};

using tq::win32::Instance;

}  // namespace

bool RunValidationDialog(HWND owner, std::vector<std::string>& entries,
                         const FormulaBuilderFor& formula) {
  // The model's builder asks the view for its dialog when it runs, once the
  // dialog is made.
  ValidationView view(tq::ValidationDialogModel(entries, [&view, &formula](const std::string& text) {
    return formula(view.Dialog())(text);
  }));
  if (DialogBoxParamA(Instance(), MAKEINTRESOURCEA(IDD_DF_VALIDATION), owner, ValidationView::Proc,
                      reinterpret_cast<LPARAM>(&view)) != IDOK)
    return false;
  entries = view.model.Entries();
  return true;
}

bool RunSelectionsDialog(HWND owner, std::vector<std::string>& entries) {
  SelectionsView view(tq::SelectionsDialogModel(
      entries, [](tq::Owner selections, const std::string& file, std::string& field) {
        return RunFieldSelect(tq::win32::WindowOf(selections), file, field);
      }));
  if (DialogBoxParamA(Instance(), MAKEINTRESOURCEA(IDD_DF_SELECTIONS), owner, SelectionsView::Proc,
                      reinterpret_cast<LPARAM>(&view)) != IDOK)
    return false;
  entries = view.model.Entries();
  return true;
}

bool RunSegmentedKeyDialog(HWND owner, std::string& key,
                           const std::vector<std::pair<std::string, int>>& fields) {
  SegmentedView view(key, fields);
  if (DialogBoxParamA(Instance(), MAKEINTRESOURCEA(IDD_DF_SEGMENTED_KEY), owner, SegmentedView::Proc,
                      reinterpret_cast<LPARAM>(&view)) != IDOK)
    return false;
  key = view.key;
  return true;
}

}  // namespace tq::ui
