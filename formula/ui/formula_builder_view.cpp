// The Formula Builder's dialog: controls filled from FormulaBuilderModel and
// every notification handed back to it.
#include "formula/ui/formula_builder_view.h"

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shared_dialogs_ids.h"
#include "winui/dialog_view.h"
#include "winui/win32_combo.h"
#include "winui/win32_owner.h"
#include "winui/win32_list.h"
#include "winui/win32_text.h"

namespace tq::ui {
namespace {

// The model knows the controls by plain numbers and the resource script by its own ids; a
// difference between them stops the build here.
static_assert(IDD_FORMULA_BUILDER == tq::kFormulaBuilderDialogId);
static_assert(IDC_FB_FORMULA == tq::kFormulaBoxId);
static_assert(IDC_FB_FILE == tq::kFormulaFileBoxId);
static_assert(IDC_FB_FIELDS == tq::kFormulaFieldsBoxId);
static_assert(IDC_FB_ENTERED_VALUE == tq::kFormulaEnteredValueId);
static_assert(IDC_FB_FUNCTIONS == tq::kFormulaFunctionsId);
static_assert(IDC_FB_OPERATORS == tq::kFormulaOperatorsId);
static_assert(IDC_FB_HELP == tq::kFormulaHelpId);

// Posted to drop the Fields box down once the File box has finished its own
// notification.
constexpr UINT kDropFields = WM_APP + 1;
// Posted to carry out a choice of the File (wParam 504) or Fields box.
constexpr UINT kChoose = WM_APP + 2;

// The state of one run of the dialog. The model is only referred to and must outlive the run;
// `result` is filled on OK alone.
struct Builder : tq::win32::DialogView<Builder> {
  explicit Builder(tq::FormulaBuilderModel& m) : model(m) {}
  void Init();
  INT_PTR Handle(UINT message, WPARAM wparam, LPARAM lparam);

  tq::FormulaBuilderModel& model;
  std::string result;
};

using tq::win32::OwnerOf;

using tq::win32::WindowText;

using tq::win32::FillCombo;
using tq::win32::FillList;

// The user's edits of the formula box go to the model before it inserts.
void PullFormula(HWND dialog, tq::FormulaBuilderModel& model) {
  HWND box = GetDlgItem(dialog, IDC_FB_FORMULA);
  // The text goes first because SetSelection clamps to the text the model holds: against an old
  // text "A", a caret at 3 would be cut to 1.
  model.SetText(WindowText(box));
  DWORD start = 0, end = 0;
  SendMessageA(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  model.SetSelection(start, end);
}

void PushFormula(HWND dialog, const tq::FormulaBuilderModel& model) {
  HWND box = GetDlgItem(dialog, IDC_FB_FORMULA);
  // Setting the text of an edit control resets its selection, so it is done only when the text
  // differs, and the selection is restored below in either case.
  if (WindowText(box) != model.Text()) SetWindowTextA(box, model.Text().c_str());
  // TRUE says that wParam is a window handle. Moving the focus this way selects the whole text of
  // an edit control, so EM_SETSEL has to come afterwards.
  if (model.FormulaFocused()) SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(box), TRUE);
  SendMessageA(box, EM_SETSEL, model.SelectionStart(), model.SelectionEnd());
  // EM_SETSEL does not scroll, so a caret outside the visible part would stay out of sight.
  SendMessageA(box, EM_SCROLLCARET, 0, 0);
}

// Refills both boxes, since one file choice can add a file and replace all the fields. After a
// cancelled "Browse..." it also puts the model's selection back in place of that entry.
void PushFiles(HWND dialog, Builder& b) {
  FillCombo(GetDlgItem(dialog, IDC_FB_FILE), b.model.Files(), b.model.FileSelection());
  FillCombo(GetDlgItem(dialog, IDC_FB_FIELDS), b.model.Fields(), b.model.FieldSelection());
  tq::win32::ResetComboChoice(GetDlgItem(dialog, IDC_FB_FILE));
  tq::win32::ResetComboChoice(GetDlgItem(dialog, IDC_FB_FIELDS));
}

void Fill(HWND dialog, Builder& b) {
  SetDlgItemTextA(dialog, IDC_FB_FORMULA, b.model.Text().c_str());
  FillList(GetDlgItem(dialog, IDC_FB_OPERATORS), b.model.Operators());
  FillList(GetDlgItem(dialog, IDC_FB_FUNCTIONS), b.model.Functions());
  PushFiles(dialog, b);
}

void ChooseFile(HWND dialog, Builder& b, int index) {
  b.model.ChooseFile(index, OwnerOf(dialog));
  PushFiles(dialog, b);
  // Posted after the refill, so that the list drops down with the new file's fields.
  if (b.model.FieldsDroppedDown()) PostMessageA(dialog, kDropFields, 0, 0);
}

void ChooseField(HWND dialog, Builder& b, int index) {
  // Without this the field would go in at an old caret, and PushFormula would overwrite what the
  // user has typed since.
  PullFormula(dialog, b.model);
  b.model.ChooseField(index);
  PushFormula(dialog, b.model);
}

// A drop-down list's choice: acted on when made in the closed box (arrow
// keys) or when the dropped list closes on a choice; moving through the
// dropped list chooses nothing yet. The choice is carried out through a
// posted message, after the box has finished closing, since choosing a file
// may open the file dialog.
void ComboCommand(HWND dialog, Builder& b, int id, WORD code) {
  HWND combo = GetDlgItem(dialog, id);
  if (code == CBN_SELENDCANCEL) {
    // Closed without a choice: show the model's again.
    SendMessageA(combo, CB_SETCURSEL,
                 static_cast<WPARAM>(id == IDC_FB_FILE ? b.model.FileSelection()
                                                       : b.model.FieldSelection()),
                 0);
  }
  // Takes back the drop request. Left set, it would make the next cancelled file choice drop the
  // list again.
  if (code == CBN_CLOSEUP && id == IDC_FB_FIELDS) b.model.FieldsClosedUp();
  tq::win32::ComboChoice(combo, code, [&](int index) {
    // The control id travels in wParam and the index in lParam, as Handle reads them under
    // kChoose.
    PostMessageA(dialog, kChoose, static_cast<WPARAM>(id), static_cast<LPARAM>(index));
    return true;
  });
}

void ListCommand(HWND dialog, Builder& b, int id) {
  const int index = static_cast<int>(SendDlgItemMessageA(dialog, id, LB_GETCURSEL, 0, 0));
  // LB_GETCURSEL answers LB_ERR, which is -1, when nothing is selected.
  if (index < 0) return;
  PullFormula(dialog, b.model);
  if (id == IDC_FB_OPERATORS)
    b.model.ChooseOperator(index);
  else
    b.model.ChooseFunction(index);
  PushFormula(dialog, b.model);
}

void Builder::Init() { Fill(dlg_, *this); }

// TRUE means the message was dealt with here; FALSE leaves it to the dialog's default handling.
INT_PTR Builder::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case kChoose:
      if (wparam == IDC_FB_FILE)
        ChooseFile(dlg_, *this, static_cast<int>(lparam));
      else
        ChooseField(dlg_, *this, static_cast<int>(lparam));
      return TRUE;
    case kDropFields:
      // The message was posted, so the flag is asked again: the box may have closed up in the
      // meantime.
      if (model.FieldsDroppedDown()) {
        HWND fields = GetDlgItem(dlg_, IDC_FB_FIELDS);
        SendMessageA(dlg_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(fields), TRUE);
        SendMessageA(fields, CB_SHOWDROPDOWN, TRUE, 0);
      }
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wparam);
      const WORD code = HIWORD(wparam);
      switch (id) {
        case IDOK:
          // Typing is not passed on as it happens, so the last edits exist only in the control and
          // must be fetched before the result is formed.
          PullFormula(dlg_, model);
          result = model.OkResult();
          return End(IDOK);
        case IDCANCEL:
          return End(IDCANCEL);
        case IDC_FB_ENTERED_VALUE:
          // Only a click inserts; other notifications of the button are taken without effect.
          if (code == BN_CLICKED) {
            PullFormula(dlg_, model);
            model.EnteredValue();
            PushFormula(dlg_, model);
          }
          return TRUE;
        case IDC_FB_OPERATORS:
        case IDC_FB_FUNCTIONS:
          if (code == LBN_SELCHANGE) ListCommand(dlg_, *this, id);
          return TRUE;
        case IDC_FB_FILE:
        case IDC_FB_FIELDS:
          ComboCommand(dlg_, *this, id, code);
          return TRUE;
      }
      return FALSE;
    }
  }
  return FALSE;
}

}  // namespace

// The call blocks until the dialog ends, so the builder can live on the stack and be passed by
// address.
std::optional<std::string> RunFormulaBuilder(HWND owner, tq::FormulaBuilderModel& model) {
  Builder b(model);
  const INT_PTR answer =
      DialogBoxParamA(tq::win32::Instance(), MAKEINTRESOURCEA(IDD_FORMULA_BUILDER), owner,
                      Builder::Proc, reinterpret_cast<LPARAM>(&b));
  // Covers a dialog that could not be created as well as Cancel. An empty box closed with OK gives
  // an empty string instead, which callers must tell apart from nullopt.
  if (answer != IDOK) return std::nullopt;
  return std::move(b.result);
}

std::optional<std::string> RunFormulaBuilder(HWND owner, const std::string& formula,
                                             const std::string& data_file,
                                             const std::string& field) {
  // Declared before the model, which keeps a reference to it; both last until the dialog has
  // closed.
  tq::SystemFormulaHost host;
  tq::FormulaBuilderModel model(host, formula, data_file, field);
  return RunFormulaBuilder(owner, model);
}

std::optional<std::string> RunFormulaBuilder(HWND owner, const std::string& formula,
                                             const std::string& data_file,
                                             const std::string& field,
                                             const std::vector<std::string>& field_names) {
  tq::SystemFormulaHost host;
  // Even an empty vector counts as given: the Fields box then stays empty for that file and its
  // definition is not read.
  tq::FormulaBuilderModel model(host, formula, data_file, field, field_names);
  return RunFormulaBuilder(owner, model);
}

}  // namespace tq::ui
