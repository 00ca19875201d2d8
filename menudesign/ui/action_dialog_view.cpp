// The action dialog: the model's lists copied into the controls, every
// choice handed back to the model.
#include "menudesign/ui/action_dialog_view.h"

#include "formula/ui/formula_builder_view.h"
#include "menu_designer_ids.h"
#include "winui/win32_owner.h"
#include "winui/win32_text.h"

namespace tq::ui {
namespace {

static_assert(IDC_AD_ACTION == tq::kActionListId);
static_assert(IDC_AD_PARAMETER == tq::kActionParameterId);

// Posted to carry out a choice in the parameter box once the box has
// finished its own notification (a choice may open a dialog).
constexpr UINT kChooseParameter = WM_APP + 1;

struct ActionView {
  tq::ActionDialogModel& model;
  bool syncing = false;
};

using tq::win32::WindowText;

void PushParameter(HWND dlg, ActionView& v) {
  v.syncing = true;
  HWND box = GetDlgItem(dlg, IDC_AD_PARAMETER);
  SendMessageA(box, CB_RESETCONTENT, 0, 0);
  for (const std::string& e : v.model.ParameterEntries())
    SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.c_str()));
  SendMessageA(box, CB_LIMITTEXT, v.model.ParameterLimit(), 0);
  SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(v.model.ParameterSelection()), 0);
  if (WindowText(box) != v.model.ParameterText()) SetWindowTextA(box, v.model.ParameterText().c_str());
  EnableWindow(box, v.model.ParameterEnabled());
  v.syncing = false;
}

void Initialise(HWND dlg, ActionView& v) {
  SetWindowTextA(dlg, v.model.Caption().c_str());
  HWND list = GetDlgItem(dlg, IDC_AD_ACTION);
  for (const std::string& a : v.model.Actions())
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(a.c_str()));
  SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(v.model.ActionSelection()), 0);
  PushParameter(dlg, v);
}

INT_PTR CALLBACK Proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_INITDIALOG) {
    SetWindowLongPtrA(dlg, DWLP_USER, lparam);
    Initialise(dlg, *reinterpret_cast<ActionView*>(lparam));
    return TRUE;
  }
  auto* v = reinterpret_cast<ActionView*>(GetWindowLongPtrA(dlg, DWLP_USER));
  if (!v) return FALSE;
  const auto owner = reinterpret_cast<tq::Owner>(dlg);
  switch (msg) {
    case kChooseParameter:
      v->model.ChooseParameter(static_cast<int>(wparam), owner);
      PushParameter(dlg, *v);
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wparam);
      const int code = HIWORD(wparam);
      if (id == IDC_AD_ACTION && code == LBN_SELCHANGE) {
        const auto sel = static_cast<int>(SendDlgItemMessageA(dlg, id, LB_GETCURSEL, 0, 0));
        v->model.ChooseAction(sel);
        PushParameter(dlg, *v);
        return TRUE;
      }
      if (id == IDC_AD_PARAMETER && !v->syncing) {
        if (code == CBN_EDITCHANGE) {
          v->model.SetParameterText(WindowText(GetDlgItem(dlg, id)));
        } else if (code == CBN_SELENDOK) {
          const auto sel = static_cast<int>(SendDlgItemMessageA(dlg, id, CB_GETCURSEL, 0, 0));
          PostMessageA(dlg, kChooseParameter, static_cast<WPARAM>(sel), 0);
        }
        return TRUE;
      }
      if (id == IDOK && code == BN_CLICKED) {
        if (v->model.Ok(owner)) EndDialog(dlg, IDOK);
        return TRUE;
      }
      if (id == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

using tq::win32::Instance;

}  // namespace

bool RunActionDialog(HWND owner, tq::ActionDialogModel& model) {
  ActionView v{model};
  return DialogBoxParamA(Instance(), tq::kActionDialogResource, owner, Proc,
                         reinterpret_cast<LPARAM>(&v)) == IDOK;
}

std::optional<std::pair<int, std::string>> RunActionDialog(HWND owner, bool button_mode,
                                                           const std::string& item_text,
                                                           int action,
                                                           const std::string& parameter) {
  tq::DirectoryActionHost host([](std::string& formula, tq::Owner dialog) {
    const std::optional<std::string> built =
        RunFormulaBuilder(reinterpret_cast<HWND>(dialog), formula, "", "");
    if (!built) return false;
    formula = *built;
    return true;
  });
  tq::ActionDialogModel model(host, button_mode, item_text, action, parameter);
  if (!RunActionDialog(owner, model)) return std::nullopt;
  return std::make_pair(model.ResultAction(), model.ResultParameter());
}

}  // namespace tq::ui
