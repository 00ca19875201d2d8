// The field definition dialog (400) over FieldDialogModel.
#include <windows.h>

#include <string>
#include <vector>

#include "datadesign/field_dialog.h"
#include "datafile/field_types.h"
#include "datafile/keys.h"
#include "datadesign/ui/designer_views.h"
#include "datafile_designer_ids.h"
#include "formula/ui/formula_builder_view.h"
#include "winui/colour_views.h"
#include "winui/dialog_view.h"
#include "winui/win32_combo.h"
#include "winui/win32_list.h"
#include "winui/win32_owner.h"
#include "winui/win32_text.h"

namespace tq::ui {

// The resource header and the models number the controls separately; a difference in one of these
// stops the build.
static_assert(IDD_DF_FIELD == tq::kFieldDialogId && IDC_FD_TYPE == tq::kFieldTypeId);
static_assert(IDC_FD_PICTURE_LIST == tq::kFieldPictureListId &&
              IDC_FD_PICTURE_COMBO == tq::kFieldPictureComboId &&
              IDC_FD_PICTURE_MEANING == tq::kFieldPictureMeaningId);
static_assert(IDC_FD_COLOUR == tq::kFieldColourId && IDC_FD_ON_DELETE == tq::kFieldOnDeleteId);

namespace {

using tq::win32::FillCombo;
using tq::win32::FillList;
using tq::win32::ItemText;
using tq::win32::OwnerOf;

// Shows a FieldDialogModel in the controls and passes the user's changes back to it; the rules
// stay in the model. After a change that can affect other controls, the handler fills those again
// from the model instead of working out the effect itself. Filling a control can raise the same
// notifications as typing, so syncing_ is set meanwhile and Handle ignores WM_COMMAND; without it,
// half-filled controls would be written back into the model.
class FieldDialogView : public tq::win32::DialogView<FieldDialogView> {
 public:
  explicit FieldDialogView(tq::FieldDialogModel& model) : model_(model) {}

 private:
  // Lets the base class reach the private members here, such as Init and Handle.
  friend DialogView;

  // The colour list is measured as the dialog is made, before WM_INITDIALOG.
  static INT_PTR BeforeInit(HWND, UINT msg, WPARAM, LPARAM lparam) {
    return msg == WM_MEASUREITEM && MeasureColourList(lparam, IDC_FD_COLOUR);
  }

  // The formula builder on this field, owned by `owner` (this dialog, or
  // one it opened).
  tq::FormulaRunner Formula(HWND owner) {
    // File and field name are copied into the runner, so it keeps the values of the moment it was
    // made and does not refer back to this view.
    const std::string file = model_.DataPath();
    const std::string field = model_.Name();
    return [owner, file, field](const std::string& text) {
      return RunFormulaBuilder(owner, text, file, field);
    };
  }
  tq::FormulaRunner Formula() { return Formula(dlg_); }

  void Init() {
    SetWindowTextA(dlg_, model_.Caption().c_str());
    SetDlgItemTextA(dlg_, IDC_FD_NAME, model_.Name().c_str());
    SetDlgItemTextA(dlg_, IDC_FD_POSITION, std::to_string(model_.DisplayPosition()).c_str());
    // The limits bind what the user types; they do not shorten text set by the program.
    SendDlgItemMessageA(dlg_, IDC_FD_LABEL, EM_LIMITTEXT, tq::kMaxLabel, 0);
    SendDlgItemMessageA(dlg_, IDC_FD_DEFAULT, CB_LIMITTEXT, tq::kMaxFormulaBox, 0);
    SendDlgItemMessageA(dlg_, IDC_FD_DISABLE, CB_LIMITTEXT, tq::kMaxFormulaBox, 0);
    std::vector<std::string> types;
    for (const tq::DesignerType& t : tq::DesignerTypes()) types.emplace_back(t.displayType);
    syncing_ = true;
    // These lists do not change while the dialog is open, so they are filled once with nothing
    // chosen; ShowAll then selects the model's entries by index.
    FillCombo(dlg_, IDC_FD_TYPE, types, "");
    FillCombo(dlg_, IDC_FD_EDIT_SECURITY, tq::SecurityLevels(), "");
    FillCombo(dlg_, IDC_FD_DISPLAY_SECURITY, tq::SecurityLevels(), "");
    FillCombo(dlg_, IDC_FD_ON_APPEND, tq::AdjustOperators(), "");
    FillCombo(dlg_, IDC_FD_ON_DELETE, tq::AdjustOperators(), "");
    FillColourList(dlg_, IDC_FD_COLOUR);
    // ShowAll leaves the label alone, so it is set here once, under syncing_, because setting it
    // raises EN_CHANGE.
    SetDlgItemTextA(dlg_, IDC_FD_LABEL, model_.Label().c_str());
    syncing_ = false;
    ShowAll();
  }

  // Copies every value of the model into the controls.
  void ShowAll() {
    // Cleared unconditionally at the end, so a caller with a guarded section of its own would lose
    // its guard here.
    syncing_ = true;
    SendDlgItemMessageA(dlg_, IDC_FD_TYPE, CB_SETCURSEL, static_cast<WPARAM>(model_.TypeIndex()), 0);
    ShowPicture();
    ShowIndex();
    FillCombo(dlg_, IDC_FD_KEY_FILTER, model_.KeyFilters(), model_.Index().keyFilter);
    FillCombo(dlg_, IDC_FD_DEFAULT, model_.Defaults(), model_.DefaultValue());
    FillCombo(dlg_, IDC_FD_DISABLE, model_.DisableFormulas(), model_.DisableWhen());
    ShowLists();
    SendDlgItemMessageA(dlg_, IDC_FD_COLOUR, CB_SETCURSEL, static_cast<WPARAM>(model_.ColourIndex()), 0);
    SendDlgItemMessageA(dlg_, IDC_FD_EDIT_SECURITY, CB_SETCURSEL,
                        static_cast<WPARAM>(model_.EditSecurity()), 0);
    SendDlgItemMessageA(dlg_, IDC_FD_DISPLAY_SECURITY, CB_SETCURSEL,
                        static_cast<WPARAM>(model_.DisplaySecurity()), 0);
    ShowAdjust();
    syncing_ = false;
  }

  void ShowPicture() {
    const bool typed = model_.PictureTyped();
    // Two controls share the picture's place: a combo when the picture may be typed, a list when
    // it is chosen. Just the visible one is filled; the other keeps its old contents, so the
    // picture must be read from the control that sent the notification.
    const int shown = typed ? IDC_FD_PICTURE_COMBO : IDC_FD_PICTURE_LIST;
    const int hidden = typed ? IDC_FD_PICTURE_LIST : IDC_FD_PICTURE_COMBO;
    ShowWindow(GetDlgItem(dlg_, hidden), SW_HIDE);
    ShowWindow(GetDlgItem(dlg_, shown), SW_SHOW);
    FillCombo(dlg_, shown, model_.Pictures(), model_.Picture());
    EnableWindow(GetDlgItem(dlg_, shown), model_.PictureEnabled());
    ShowPictureMeaning();
  }

  void ShowPictureMeaning() {
    SetDlgItemTextA(dlg_, IDC_FD_PICTURE_MEANING, model_.PictureMeaning().c_str());
  }

  void ShowIndex() {
    const tq::IndexOptionState& ix = model_.Index();
    // The former value is put back at the end instead of false, because ShowAll calls this in the
    // middle of its own guarded section and still has controls to fill.
    const bool was = syncing_;
    syncing_ = true;
    CheckDlgButton(dlg_, IDC_FD_INDEX, ix.indexed ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg_, IDC_FD_UNIQUE, ix.unique ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg_, IDC_FD_PRIMARY, ix.primary ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(GetDlgItem(dlg_, IDC_FD_INDEX), ix.indexEnabled);
    // These controls have a meaning only for an indexed field, so they are switched together by
    // one rule of the model.
    for (int id : {IDC_FD_UNIQUE, IDC_FD_PRIMARY, IDC_FD_KEY_SIZE, IDC_FD_KEY_SIZE_LABEL,
                   IDC_FD_KEY_FILTER, IDC_FD_KEY_FILTER_BTN})
      EnableWindow(GetDlgItem(dlg_, id), ix.DependentsEnabled());
    // Written only when it differs, because setting the text of an edit control moves its caret to
    // the start. The key filter below is treated the same way.
    if (ItemText(dlg_, IDC_FD_KEY_SIZE) != ix.keySize)
      SetDlgItemTextA(dlg_, IDC_FD_KEY_SIZE, ix.keySize.c_str());
    if (ItemText(dlg_, IDC_FD_KEY_FILTER) != ix.keyFilter)
      FillCombo(dlg_, IDC_FD_KEY_FILTER, model_.KeyFilters(), ix.keyFilter);
    syncing_ = was;
  }

  void ShowLists() {
    const std::vector<std::string>& sel = model_.Selections();
    // The list shows its first entry, or nothing when empty. It is for viewing: OnCommand takes no
    // choice from it, and changes go through the button's dialog.
    FillCombo(dlg_, IDC_FD_SELECTIONS, sel, sel.empty() ? std::string() : sel.front());
    const std::vector<std::string>& val = model_.Validations();
    FillCombo(dlg_, IDC_FD_VALIDATIONS, val, val.empty() ? std::string() : val.front());
  }

  void ShowAdjust() {
    FillCombo(dlg_, IDC_FD_ADJUST_FILE, model_.AdjustFiles(), model_.AdjustFile());
    FillCombo(dlg_, IDC_FD_ADJUST_FIELD, model_.AdjustFields(), model_.AdjustField());
    // The operators are passed as list positions, so the model's numbers must follow the order of
    // AdjustOperators, which filled both lists.
    SendDlgItemMessageA(dlg_, IDC_FD_ON_APPEND, CB_SETCURSEL, static_cast<WPARAM>(model_.OnAppend()), 0);
    SendDlgItemMessageA(dlg_, IDC_FD_ON_DELETE, CB_SETCURSEL, static_cast<WPARAM>(model_.OnDelete()), 0);
  }

  // Reads the chosen entry from the list, because at CBN_SELCHANGE the edit part of a combo still
  // holds the previous text. Without a selection the control's own text is taken.
  std::string ComboChoice(int id) {
    HWND w = GetDlgItem(dlg_, id);
    const LRESULT sel = SendMessageA(w, CB_GETCURSEL, 0, 0);
    if (sel < 0) return ItemText(dlg_, id);
    const LRESULT n = SendMessageA(w, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel), 0);
    // One character more than the length, since CB_GETLBTEXT also writes a closing null: "char"
    // gives n = 4, a buffer of 5, and the resize below cuts it back to 4. A failed length counts
    // as 0 and ends as an empty string.
    std::string text(static_cast<std::size_t>(n < 0 ? 0 : n) + 1, '\0');
    SendMessageA(w, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(n < 0 ? 0 : n));
    return text;
  }
  int ComboIndex(int id) {
    // Gives -1 (CB_ERR) when nothing is selected, and that value reaches the model as it is.
    return static_cast<int>(SendDlgItemMessageA(dlg_, id, CB_GETCURSEL, 0, 0));
  }

  void KeyFilterChosen(const std::string& text) {
    if (tq::IsSegmentedKey(text)) {
      // A field that already has a segmented key continues from that key; otherwise the dialog
      // starts from the chosen text.
      std::string key = model_.KeyFilterIsSegmented() ? model_.Index().keyFilter : text;
      if (RunSegmentedKeyDialog(dlg_, key, model_.SegmentFields())) {
        model_.SetSegmentedKey(key);
      } else {
        model_.SetKeyFilter(text);
      }
    } else {
      model_.SetKeyFilter(text);
    }
    // Filled again from the model, because the key made in the dialog can differ from the entry
    // that was picked.
    syncing_ = true;
    FillCombo(dlg_, IDC_FD_KEY_FILTER, model_.KeyFilters(), model_.Index().keyFilter);
    syncing_ = false;
  }

  void Ok() {
    if (!model_.Ok(OwnerOf(dlg_))) {
      // The model refused, so the dialog stays open and the focus goes to whichever picture
      // control is visible; the hidden one could not take input.
      SetFocus(GetDlgItem(dlg_, model_.PictureTyped() ? IDC_FD_PICTURE_COMBO : IDC_FD_PICTURE_LIST));
      return;
    }
    End(IDOK);
  }

  INT_PTR Handle(UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
      case WM_MEASUREITEM:
        return MeasureColourList(lparam, IDC_FD_COLOUR);
      case WM_DRAWITEM:
        if (wparam == IDC_FD_COLOUR) {
          // The entries are painted from the model's current colours, so a changed colour needs a
          // repaint and no refilling of the list.
          DrawColourEntry(reinterpret_cast<const DRAWITEMSTRUCT*>(lparam), model_.Colours());
          return TRUE;
        }
        return FALSE;
      case WM_CLOSE:
        // The system menu's Close asks when something changed.
        switch (model_.AskClose(OwnerOf(dlg_))) {
          // Ok may still refuse the field, and then the dialog stays open in spite of the close
          // request.
          case tq::FieldDialogModel::CloseAction::Store: Ok(); break;
          case tq::FieldDialogModel::CloseAction::Discard: End(IDCANCEL); break;
          case tq::FieldDialogModel::CloseAction::Stay: break;
        }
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
      case IDOK: Ok(); return;
      // Cancel ends at once, without the question that WM_CLOSE asks.
      case IDCANCEL: End(IDCANCEL); return;
      case IDC_FD_LABEL:
        if (code == EN_CHANGE) model_.SetLabel(ItemText(dlg_, id));
        return;
      case IDC_FD_TYPE:
        if (code == CBN_SELCHANGE) {
          model_.ChooseType(ComboIndex(id));
          // The type can change the pictures offered, the index options and the other lists, so
          // everything is shown again.
          ShowAll();
        }
        return;
      case IDC_FD_PICTURE_LIST:
      case IDC_FD_PICTURE_COMBO:
        if (code == CBN_SELCHANGE) {
          model_.SetPicture(ComboChoice(id));
          // A picture picked from the list may refresh everything. While one is being typed, the
          // branch below leaves the picture combo alone, because filling it again would disturb
          // the text under the caret.
          ShowAll();
        } else if (code == CBN_EDITCHANGE) {
          model_.SetPicture(ItemText(dlg_, id));
          ShowIndex();
          ShowPictureMeaning();
        }
        return;
      case IDC_FD_INDEX:
        model_.SetIndexed(IsDlgButtonChecked(dlg_, id) == BST_CHECKED);
        ShowIndex();
        return;
      case IDC_FD_UNIQUE:
        model_.SetUnique(IsDlgButtonChecked(dlg_, id) == BST_CHECKED);
        ShowIndex();
        return;
      case IDC_FD_PRIMARY:
        model_.SetPrimary(IsDlgButtonChecked(dlg_, id) == BST_CHECKED, OwnerOf(dlg_));
        // Shows what the model made of the click, which may differ from the state the box has just
        // taken.
        ShowIndex();
        return;
      case IDC_FD_KEY_SIZE:
        // Nothing is shown again here: the control already holds the text being typed.
        if (code == EN_CHANGE) model_.SetKeySize(ItemText(dlg_, id));
        return;
      case IDC_FD_KEY_FILTER:
        // A segmented key opens a dialog: the shared rule of drop-down lists.
        tq::win32::ComboChoice(GetDlgItem(dlg_, id), static_cast<WORD>(code), [&](int) {
          KeyFilterChosen(ComboChoice(id));
          return true;
        });
        // Typed text goes straight to the model, so no dialog opens in the middle of a word, even
        // if the text so far reads as a segmented key.
        if (code == CBN_EDITCHANGE) model_.SetKeyFilter(ItemText(dlg_, id));
        return;
      case IDC_FD_KEY_FILTER_BTN:
        // One button serves two editors: a segmented key opens its own dialog, any other filter
        // goes to the formula builder.
        if (model_.KeyFilterIsSegmented())
          KeyFilterChosen(model_.Index().keyFilter);
        else
          model_.KeyFilterButton(Formula());
        ShowIndex();
        return;
      case IDC_FD_DEFAULT:
        if (code == CBN_SELCHANGE) model_.SetDefaultValue(ComboChoice(id));
        if (code == CBN_EDITCHANGE) model_.SetDefaultValue(ItemText(dlg_, id));
        return;
      case IDC_FD_DEFAULT_BTN:
        model_.DefaultValueButton(Formula());
        // The builder may have changed the formula in the model, so the combo is filled again,
        // guarded so that this does not count as typing.
        syncing_ = true;
        FillCombo(dlg_, IDC_FD_DEFAULT, model_.Defaults(), model_.DefaultValue());
        syncing_ = false;
        return;
      case IDC_FD_DISABLE:
        if (code == CBN_SELCHANGE) model_.SetDisableWhen(ComboChoice(id));
        if (code == CBN_EDITCHANGE) model_.SetDisableWhen(ItemText(dlg_, id));
        return;
      case IDC_FD_DISABLE_BTN:
        model_.DisableWhenButton(Formula());
        syncing_ = true;
        FillCombo(dlg_, IDC_FD_DISABLE, model_.DisableFormulas(), model_.DisableWhen());
        syncing_ = false;
        return;
      case IDC_FD_SELECTIONS_BTN: {
        // The dialog edits a copy, so leaving it without OK keeps the model's entries.
        std::vector<std::string> entries = model_.Selections();
        if (RunSelectionsDialog(dlg_, entries)) model_.SetSelections(entries);
        syncing_ = true;
        ShowLists();
        syncing_ = false;
        return;
      }
      case IDC_FD_VALIDATION_BTN: {
        std::vector<std::string> entries = model_.Validations();
        // The function takes the owner as a parameter, because the window that must own the
        // builder, the Validation dialog, does not exist yet.
        if (RunValidationDialog(dlg_, entries, [this](HWND owner) { return Formula(owner); }))
          model_.SetValidations(entries);
        syncing_ = true;
        ShowLists();
        syncing_ = false;
        return;
      }
      case IDC_FD_HELP_TEXT:
        model_.HelpTextButton(OwnerOf(dlg_));
        return;
      case IDC_FD_COLOUR:
        // "Fore..." and "Back..." open the colour chooser.
        if (tq::win32::ComboChoice(GetDlgItem(dlg_, id), static_cast<WORD>(code), [&](int index) {
              model_.ChooseColour(index, chooser_, OwnerOf(dlg_));
              return true;
            }))
          InvalidateRect(GetDlgItem(dlg_, id), nullptr, TRUE);
        return;
      case IDC_FD_EDIT_SECURITY:
        if (code == CBN_SELCHANGE) model_.SetEditSecurity(ComboIndex(id));
        return;
      case IDC_FD_DISPLAY_SECURITY:
        if (code == CBN_SELCHANGE) model_.SetDisplaySecurity(ComboIndex(id));
        return;
      case IDC_FD_ADJUST_FILE:
        // "Browse ..." opens a file dialog: the shared rule of drop-down lists.
        tq::win32::ComboChoice(GetDlgItem(dlg_, id), static_cast<WORD>(code), [&](int index) {
          const bool drop = model_.ChooseAdjustFile(index, OwnerOf(dlg_));
          syncing_ = true;
          ShowAdjust();
          syncing_ = false;
          // Opened after ShowAdjust, so the list that drops down already holds the fields of the
          // newly chosen file.
          if (drop) SendDlgItemMessageA(dlg_, IDC_FD_ADJUST_FIELD, CB_SHOWDROPDOWN, TRUE, 0);
          return true;
        });
        return;
      case IDC_FD_ADJUST_FIELD:
        if (code == CBN_SELCHANGE) model_.SetAdjustField(ComboChoice(id));
        return;
      case IDC_FD_ON_APPEND:
        if (code == CBN_SELCHANGE) model_.SetOnAppend(ComboIndex(id));
        return;
      case IDC_FD_ON_DELETE:
        // The adjustment choices, like the security levels, touch no other control, so nothing is
        // shown again.
        if (code == CBN_SELCHANGE) model_.SetOnDelete(ComboIndex(id));
        return;
      default:
        return;
    }
  }

  // Held by reference: the changes go straight into the caller's model, which must outlive the
  // dialog.
  tq::FieldDialogModel& model_;
  Win32ColourChooser chooser_;
  bool syncing_ = false;
};

}  // namespace

bool RunFieldDialog(HWND owner, tq::FieldDialogModel& model) {
  // The view can live on the stack because DialogBoxParamA returns after the modal dialog has
  // ended. A result other than IDOK, including -1 when the dialog cannot be created, gives false.
  FieldDialogView view(model);
  return DialogBoxParamA(tq::win32::Instance(), MAKEINTRESOURCEA(IDD_DF_FIELD), owner,
                         FieldDialogView::Proc, reinterpret_cast<LPARAM>(&view)) == IDOK;
}

}  // namespace tq::ui
