// The action dialog: the model's lists copied into the controls, every
// choice handed back to the model.
#include "menudesign/ui/action_dialog_view.h"

#include "formula/ui/formula_builder_view.h"
#include "menu_designer_ids.h"
#include "winui/dialog_view.h"
#include "winui/win32_list.h"
#include "winui/win32_owner.h"
#include "winui/win32_text.h"

namespace tq::ui {
namespace {

// Shows an ActionDialogModel in a modal dialog and keeps the two in step. A choice goes to the
// model first, and PushParameter then refills the parameter box from whatever the model made of
// it. The second RunActionDialog builds the model itself, with a host that opens the Formula
// Builder, and returns the model's results when the dialog ends with OK.
static_assert(IDC_AD_ACTION == tq::kActionListId);
static_assert(IDC_AD_PARAMETER == tq::kActionParameterId);

// Posted to carry out a choice in the parameter box once the box has
// finished its own notification (a choice may open a dialog).
constexpr UINT kChooseParameter = WM_APP + 1;

using tq::win32::OwnerOf;
using tq::win32::WindowText;

class ActionView : public tq::win32::DialogView<ActionView> {
 public:
  explicit ActionView(tq::ActionDialogModel& model) : model_(model) {}

 private:
  friend DialogView;

  void Init() {
    SetWindowTextA(dlg_, model_.Caption().c_str());
    HWND list = GetDlgItem(dlg_, IDC_AD_ACTION);
    tq::win32::FillList(list, model_.Actions());
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(model_.ActionSelection()), 0);
    PushParameter();
  }

  void PushParameter() {
    syncing_ = true;
    HWND box = GetDlgItem(dlg_, IDC_AD_PARAMETER);
    SendMessageA(box, CB_RESETCONTENT, 0, 0);
    for (const std::string& e : model_.ParameterEntries())
      SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.c_str()));
    SendMessageA(box, CB_LIMITTEXT, model_.ParameterLimit(), 0);
    SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(model_.ParameterSelection()), 0);
    if (WindowText(box) != model_.ParameterText()) SetWindowTextA(box, model_.ParameterText().c_str());
    EnableWindow(box, model_.ParameterEnabled());
    syncing_ = false;
  }

  // Carries out the choice made in the parameter box, if one is still
  // waiting: when the posted message comes, or earlier when OK is pressed
  // before it came, so OK always judges the parameter that was chosen.
  void ChoosePending() {
    if (pending_ < 0) return;
    const int sel = pending_;
    pending_ = -1;
    model_.ChooseParameter(sel, OwnerOf(dlg_));
    PushParameter();
  }

  INT_PTR Handle(UINT msg, WPARAM wparam, LPARAM) {
    if (msg == kChooseParameter) {
      ChoosePending();
      return TRUE;
    }
    if (msg != WM_COMMAND) return FALSE;
    const int id = LOWORD(wparam);
    const int code = HIWORD(wparam);
    if (id == IDC_AD_ACTION && code == LBN_SELCHANGE) {
      const auto sel = static_cast<int>(SendDlgItemMessageA(dlg_, id, LB_GETCURSEL, 0, 0));
      pending_ = -1;   // the parameter box is filled anew for the action
      model_.ChooseAction(sel);
      PushParameter();
      return TRUE;
    }
    if (id == IDC_AD_PARAMETER && !syncing_) {
      if (code == CBN_EDITCHANGE) {
        pending_ = -1;
        model_.SetParameterText(WindowText(GetDlgItem(dlg_, id)));
      } else if (code == CBN_SELENDOK) {
        pending_ = static_cast<int>(SendDlgItemMessageA(dlg_, id, CB_GETCURSEL, 0, 0));
        PostMessageA(dlg_, kChooseParameter, 0, 0);
      }
      return TRUE;
    }
    if (id == IDOK && code == BN_CLICKED) {
      ChoosePending();
      if (model_.Ok(OwnerOf(dlg_))) End(IDOK);
      return TRUE;
    }
    return id == IDCANCEL ? End(IDCANCEL) : FALSE;
  }

  tq::ActionDialogModel& model_;
  bool syncing_ = false;
  int pending_ = -1;   // a parameter entry chosen but not yet carried out
};

using tq::win32::Instance;

}  // namespace

bool RunActionDialog(HWND owner, tq::ActionDialogModel& model) {
  ActionView v(model);
  return DialogBoxParamA(Instance(), tq::kActionDialogResource, owner, ActionView::Proc,
                         reinterpret_cast<LPARAM>(&v)) == IDOK;
}

std::optional<std::pair<int, std::string>> RunActionDialog(HWND owner, bool button_mode,
                                                           const std::string& item_text,
                                                           int action,
                                                           const std::string& parameter) {
  tq::DirectoryActionHost host([](std::string& formula, tq::Owner dialog) {
    const std::optional<std::string> built =
        RunFormulaBuilder(reinterpret_cast<HWND>(dialog), formula, "", "");
    // A cancelled builder leaves the formula as it was.
    if (!built) return false;
    formula = *built;
    return true;
  });
  tq::ActionDialogModel model(host, button_mode, item_text, action, parameter);
  if (!RunActionDialog(owner, model)) return std::nullopt;
  return std::make_pair(model.ResultAction(), model.ResultParameter());
}

}  // namespace tq::ui
