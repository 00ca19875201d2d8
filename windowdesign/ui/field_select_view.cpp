// The field-selection dialog: the model's names copied into the list, OK
// and a double click handed back to it.
#include "windowdesign/ui/field_select_view.h"

#include "window_designer_ids.h"
#include "windowdesign/design_surface.h"
#include "winui/dialog_view.h"
#include "winui/win32_list.h"
#include "winui/win32_owner.h"

namespace tq::ui {
namespace {

using tq::win32::OwnerOf;

// The model is public because RunFieldSelect loads it before the dialog exists and reads the
// choice after it has closed.
class FieldSelectView : public tq::win32::DialogView<FieldSelectView> {
 public:
  tq::FieldSelectModel model;

 private:
  friend DialogView;

  void Init() {
    SetWindowTextA(dlg_, model.Caption().c_str());
    SetDlgItemTextA(dlg_, IDC_WD_FIELD_PATH, model.Path().c_str());
    tq::win32::FillList(GetDlgItem(dlg_, IDC_WD_FIELD_LIST), model.Names());
  }

  INT_PTR Handle(UINT msg, WPARAM wparam, LPARAM) {
    if (msg != WM_COMMAND) return FALSE;
    if (LOWORD(wparam) == IDOK ||
        (LOWORD(wparam) == IDC_WD_FIELD_LIST && HIWORD(wparam) == LBN_DBLCLK)) {
      // Without a selection LB_GETCURSEL gives LB_ERR, which is -1, the same value the model
      // starts with for "nothing chosen". Ok then answers false and the dialog stays open, since
      // End runs only on true.
      model.Choose(static_cast<int>(SendDlgItemMessageA(dlg_, IDC_WD_FIELD_LIST, LB_GETCURSEL, 0, 0)));
      if (model.Ok(OwnerOf(dlg_))) End(IDOK);
    } else if (LOWORD(wparam) == IDCANCEL) {
      End(IDCANCEL);
    }
    return TRUE;
  }
};

}  // namespace

bool RunFieldSelect(HWND owner, const std::string& data_file, std::string& field) {
  FieldSelectView view;
  // Loading comes first, so an unreadable definition ends here and no dialog appears.
  if (!view.model.Load(data_file, OwnerOf(owner))) return false;
  if (DialogBoxParamA(tq::win32::Instance(), MAKEINTRESOURCEA(IDD_WD_FIELD_SELECT), owner,
                      FieldSelectView::Proc, reinterpret_cast<LPARAM>(&view)) != IDOK)
    return false;
  // Written only after OK; on every false return the caller's string keeps its old value.
  field = view.model.Chosen();
  return true;
}

}  // namespace tq::ui
