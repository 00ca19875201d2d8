/*
 * Runs the frame's modal settings dialogs, the About box and the splash screen. A modal run builds
 * its view on the stack and passes the view's address as the dialog's init parameter; this works
 * because DialogBoxParamA returns after the dialog has ended, so the view outlives its window.
 * Init fills the controls from a model, and Handle moves the typed texts into the model before the
 * model acts on them. The splash is modeless and has no view, so its procedure has to report the
 * window's end itself.
 */
#include "shell/dialogs.h"

#include <string>
#include <vector>

#include "dataaccess/registry.h"
#include "dataaccess/registry_dialog.h"
#include "platform/win32/host_tools.h"
#include "resource.h"
#include "shell/application.h"
#include "shell/core/frame_rules.h"
#include "winui/dialog_view.h"
#include "winui/win32_list.h"
#include "winui/win32_owner.h"
#include "winui/win32_text.h"

namespace tq::shell {
namespace {

using tq::win32::FillComboEntries;
using tq::win32::FillList;
using tq::win32::ItemText;
using tq::win32::OwnerOf;

void SetItemText(HWND dlg, int id, const std::string& text) {
  SetDlgItemTextA(dlg, id, text.c_str());
}

// For edit controls. The combo boxes of the driver registry need CB_LIMITTEXT instead.
void LimitText(HWND dlg, int id, std::size_t n) {
  SendDlgItemMessageA(dlg, id, EM_LIMITTEXT, n, 0);
}

// ---- first run

class FirstRunView : public tq::win32::DialogView<FirstRunView> {
 public:
  // The model is held by reference and must outlive the view; RunFirstRunDialog keeps both on its
  // stack.
  explicit FirstRunView(FirstRunModel& model) : model_(model) {}

 private:
  friend DialogView;

  void Init() {
    LimitText(dlg_, ID_FIRST_USER, kSettingsFieldMax);
    LimitText(dlg_, ID_FIRST_COMPANY, kSettingsFieldMax);
    // A result of 0 means that no button belongs to the compiler, and then none is checked.
    if (const int button = FirstRunModel::ButtonOfCompiler(model_.compiler))
      CheckRadioButton(dlg_, ID_FIRST_BORLAND, ID_FIRST_VISUAL, button);
  }

  INT_PTR Handle(UINT msg, WPARAM wparam, LPARAM) {
    if (msg != WM_COMMAND) return FALSE;
    switch (LOWORD(wparam)) {
      case IDOK:
        model_.user_name = ItemText(dlg_, ID_FIRST_USER);
        model_.company_name = ItemText(dlg_, ID_FIRST_COMPANY);
        // Cleared first, so that a dialog with no button checked yields 0 and not the value from
        // before.
        model_.compiler = 0;
        for (int id : {ID_FIRST_BORLAND, ID_FIRST_TURBO, ID_FIRST_MICROSOFT, ID_FIRST_VISUAL,
                       ID_FIRST_OTHER})
          if (IsDlgButtonChecked(dlg_, id) == BST_CHECKED)
            model_.compiler = FirstRunModel::CompilerOfButton(id);
        // The model can refuse the entries; the dialog then stays open with the texts as typed. It
        // gets the dialog as owner for any box it shows.
        if (model_.Ok(OwnerOf(dlg_))) End(IDOK);
        return TRUE;
      default: return EndOnOkCancel(LOWORD(wparam));
    }
  }

  FirstRunModel& model_;
};

// ---- directories

class DirectoriesView : public tq::win32::DialogView<DirectoriesView> {
 private:
  friend DialogView;

  void Init() {
    for (int id : {ID_DIR_INCLUDE, ID_DIR_LIBRARY, ID_DIR_SOURCE}) LimitText(dlg_, id, kSettingsFieldMax);
    model_.Load();
    Show();
  }

  // Used after Load and after Default; it overwrites whatever was typed in the three fields.
  void Show() {
    SetItemText(dlg_, ID_DIR_INCLUDE, model_.include);
    SetItemText(dlg_, ID_DIR_LIBRARY, model_.library);
    SetItemText(dlg_, ID_DIR_SOURCE, model_.source);
  }

  INT_PTR Handle(UINT msg, WPARAM wparam, LPARAM) {
    if (msg != WM_COMMAND) return FALSE;
    switch (LOWORD(wparam)) {
      case ID_DIR_DEFAULT:
        model_.Default();
        Show();
        return TRUE;
      case IDOK:
        // All three fields are read before Ok, which takes no arguments and so works from the
        // model's own values. Cancel skips both steps, and the typed texts are dropped.
        model_.include = ItemText(dlg_, ID_DIR_INCLUDE);
        model_.library = ItemText(dlg_, ID_DIR_LIBRARY);
        model_.source = ItemText(dlg_, ID_DIR_SOURCE);
        model_.Ok();
        return End(IDOK);
      default: return EndOnOkCancel(LOWORD(wparam));
    }
  }

  DirectoriesModel model_;
};

// ---- icon editor and custom editor

class EditorProgramView : public tq::win32::DialogView<EditorProgramView> {
 public:
  explicit EditorProgramView(EditorDialogModel::Which which) : model_(which) {}

 private:
  friend DialogView;

  // One dialog template serves both editors: the caption and the label come from the model, which
  // was told at construction which of the two it stands for.
  void Init() {
    SetWindowTextA(dlg_, model_.Caption());
    SetItemText(dlg_, ID_EDITOR_LABEL, model_.Label());
    LimitText(dlg_, ID_EDITOR_FIELD, kSettingsFieldMax);
    model_.Load();
    SetItemText(dlg_, ID_EDITOR_FIELD, model_.text);
  }

  INT_PTR Handle(UINT msg, WPARAM wparam, LPARAM) {
    if (msg != WM_COMMAND) return FALSE;
    switch (LOWORD(wparam)) {
      case ID_EDITOR_BROWSE:
        // The typed text goes into the model first, so that Browse sees the field as it stands.
        // When Browse returns false the control is left untouched.
        model_.text = ItemText(dlg_, ID_EDITOR_FIELD);
        if (model_.Browse(OwnerOf(dlg_))) SetItemText(dlg_, ID_EDITOR_FIELD, model_.text);
        return TRUE;
      case ID_EDITOR_DEFAULT:
        model_.Default();
        SetItemText(dlg_, ID_EDITOR_FIELD, model_.text);
        return TRUE;
      case IDOK:
        model_.text = ItemText(dlg_, ID_EDITOR_FIELD);
        model_.Ok();
        return End(IDOK);
      default: return EndOnOkCancel(LOWORD(wparam));
    }
  }

  EditorDialogModel model_;
};

// ---- driver registry

class RegistryView : public tq::win32::DialogView<RegistryView> {
 private:
  friend DialogView;

  void Init() {
    // These are combo boxes, so the limit is set with CB_LIMITTEXT. It restrains typing, not text
    // that reaches the edit field from the list.
    for (int id : {ID_REG_TYPE, ID_REG_EXTENSION, ID_REG_LIBRARY})
      SendDlgItemMessageA(dlg_, id, CB_LIMITTEXT, RegistryDialogModel::kMaxText, 0);
    model_.Open();
    Fill();
  }

  // The three columns row by row and the default mark beside them.
  void Fill() const {
    // The order here must match the order of `texts`: index 0 is the type, 1 the extension, 2 the
    // library. An entry adds one string to each vector, so row 2 of all three belongs to the same
    // driver, which ChooseRow relies on.
    const int columns[] = {ID_REG_TYPE, ID_REG_EXTENSION, ID_REG_LIBRARY};
    std::vector<std::string> texts[3];
    for (const DriverEntry& e : model_.Rows()) {
      texts[0].push_back(e.type);
      texts[1].push_back(e.extension);
      texts[2].push_back(e.library);
    }
    for (int c = 0; c < 3; ++c) FillComboEntries(GetDlgItem(dlg_, columns[c]), texts[c]);
    FillList(GetDlgItem(dlg_, ID_REG_DEFAULT), model_.DefaultColumn());
  }

  // A row chosen in one column is chosen in all three.
  void ChooseRow(int row) {
    // The selection is read back from the model, which has the last word on the row. CB_SETCURSEL
    // sends no CBN_SELCHANGE, so setting the three combos does not lead back here.
    model_.ChooseRow(row);
    for (int id : {ID_REG_TYPE, ID_REG_EXTENSION, ID_REG_LIBRARY})
      SendDlgItemMessageA(dlg_, id, CB_SETCURSEL, static_cast<WPARAM>(model_.ChosenRow()), 0);
  }

  void TakeTypedTexts() {
    // Cut again in spite of the combo limit, since a text chosen from the list is not bound by it.
    // substr from 0 is valid for an empty field too.
    auto typed = [this](int id) { return ItemText(dlg_, id).substr(0, RegistryDialogModel::kMaxText); };
    model_.SetTypedType(typed(ID_REG_TYPE));
    model_.SetTypedExtension(typed(ID_REG_EXTENSION));
    model_.SetTypedLibrary(typed(ID_REG_LIBRARY));
  }

  INT_PTR Handle(UINT msg, WPARAM wparam, LPARAM) {
    if (msg != WM_COMMAND) return FALSE;
    const int id = LOWORD(wparam);
    const int code = HIWORD(wparam);
    switch (id) {
      case ID_REG_TYPE:
      case ID_REG_EXTENSION:
      case ID_REG_LIBRARY:
        // Other notifications, typing among them, are swallowed: typed text is fetched when Add is
        // pressed.
        if (code == CBN_SELCHANGE)
          ChooseRow(static_cast<int>(SendDlgItemMessageA(dlg_, id, CB_GETCURSEL, 0, 0)));
        return TRUE;
      case ID_REG_DEFAULT:
        if (code == LBN_SELCHANGE) {
          model_.ChooseDefault(static_cast<int>(SendDlgItemMessageA(dlg_, id, LB_GETCURSEL, 0, 0)));
          // The marks are drawn from DefaultColumn, so the list is rebuilt to show the model's new
          // state.
          Fill();
        }
        return TRUE;
      case ID_REG_ADD:
        TakeTypedTexts();
        if (model_.Add()) Fill();
        return TRUE;
      case ID_REG_DELETE:
        // Works from the model's state alone; the typed texts are not handed over as they are for
        // Add.
        if (model_.Delete()) Fill();
        return TRUE;
      case IDOK:
        model_.Ok();
        return End(IDOK);
      // Handled here and not by EndOnOkCancel, because the model has to be told of the cancel
      // before the dialog ends.
      case IDCANCEL:
        model_.Cancel();
        return End(IDCANCEL);
      default:
        return FALSE;
    }
  }

  // Must stay declared before model_: members are initialised in this order, and the model is
  // built from the loaded registry.
  DriverRegistry registry_ = LoadDriverRegistry();
  RegistryDialogModel model_{registry_};
};

// ---- about and splash

INT_PTR CALLBACK AboutProc(HWND dlg, UINT msg, WPARAM wparam, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  // IDCANCEL is what Esc and the close box send, so they end the box like the button does.
  if (msg == WM_COMMAND && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
    EndDialog(dlg, IDOK);
    return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK SplashProc(HWND dlg, UINT msg, WPARAM, LPARAM) {
  // FALSE keeps the dialog manager from setting the keyboard focus to a control of the splash.
  if (msg == WM_INITDIALOG) return FALSE;
  if (msg == WM_DESTROY) ModelessDialogGone(dlg);
  return FALSE;
}

}  // namespace

bool RunFirstRunDialog(HINSTANCE instance, HWND owner) {
  FirstRunModel model(platform::host::MingwCompilerFound());
  FirstRunView view(model);
  // Cancel and a dialog that could not be created (-1 or 0) both count as false.
  return DialogBoxParamA(instance, MAKEINTRESOURCEA(DLG_FIRST_RUN), owner, FirstRunView::Proc,
                         reinterpret_cast<LPARAM>(&view)) == IDOK;
}

void RunDirectoriesDialog(HINSTANCE instance, HWND owner) {
  DirectoriesView view;
  DialogBoxParamA(instance, MAKEINTRESOURCEA(DLG_DIRECTORIES), owner, DirectoriesView::Proc,
                  reinterpret_cast<LPARAM>(&view));
}

void RunEditorProgramDialog(HINSTANCE instance, HWND owner, EditorDialogModel::Which which) {
  EditorProgramView view(which);
  DialogBoxParamA(instance, MAKEINTRESOURCEA(DLG_EDITOR_PROGRAM), owner, EditorProgramView::Proc,
                  reinterpret_cast<LPARAM>(&view));
}

void RunRegistryDialog(HINSTANCE instance, HWND owner) {
  RegistryView view;
  DialogBoxParamA(instance, MAKEINTRESOURCEA(DLG_DRIVER_REGISTRY), owner, RegistryView::Proc,
                  reinterpret_cast<LPARAM>(&view));
}

void RunAboutDialog(HINSTANCE instance, HWND owner) {
  DialogBoxParamA(instance, "ABOUT_DIALOG", owner, AboutProc, 0);
}

// Nothing here closes the splash; the returned handle is the caller's means to do so. Null when
// the dialog cannot be made.
HWND CreateSplash(HINSTANCE instance, HWND owner) {
  HWND splash = CreateDialogParamA(instance, "ABOUT_DIALOG", owner, SplashProc, 0);
  if (!splash) return nullptr;
  ShowWindow(GetDlgItem(splash, IDOK), SW_HIDE);
  RECT r;
  GetWindowRect(splash, &r);
  const int x = SplashLeft(GetSystemMetrics(SM_CXSCREEN), r.right - r.left);
  const int y = SplashTop(GetSystemMetrics(SM_CYSCREEN), r.bottom - r.top);
  // The zero width and height are ignored because of SWP_NOSIZE. The move comes before the
  // showing, so that the splash does not jump.
  SetWindowPos(splash, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ModelessDialogCreated(splash);
  ShowWindow(splash, SW_SHOWNOACTIVATE);
  // Paints at once, without waiting for a message loop to deliver WM_PAINT.
  UpdateWindow(splash);
  return splash;
}

}  // namespace tq::shell
