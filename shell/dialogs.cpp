#include "shell/dialogs.h"

#include <string>
#include <vector>

#include "dataaccess/registry.h"
#include "dataaccess/registry_dialog.h"
#include "platform/win32/host_tools.h"
#include "resource.h"
#include "shell/application.h"
#include "shell/core/frame_rules.h"
#include "winui/win32_owner.h"
#include "winui/win32_text.h"

namespace tq::shell {
namespace {

using tq::win32::ItemText;

void SetItemText(HWND dlg, int id, const std::string& text) {
  SetDlgItemTextA(dlg, id, text.c_str());
}

void LimitText(HWND dlg, int id, std::size_t n) {
  SendDlgItemMessageA(dlg, id, EM_LIMITTEXT, n, 0);
}

// Each dialog keeps its state object in DWLP_USER from WM_INITDIALOG on.
template <class T>
T* State(HWND dlg, UINT msg, LPARAM lparam) {
  if (msg == WM_INITDIALOG) SetWindowLongPtrA(dlg, DWLP_USER, lparam);
  return reinterpret_cast<T*>(GetWindowLongPtrA(dlg, DWLP_USER));
}

using tq::win32::OwnerOf;

// ---- first run

INT_PTR CALLBACK FirstRunProc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam) {
  auto* model = State<FirstRunModel>(dlg, msg, lparam);
  switch (msg) {
    case WM_INITDIALOG:
      LimitText(dlg, ID_FIRST_USER, kSettingsFieldMax);
      LimitText(dlg, ID_FIRST_COMPANY, kSettingsFieldMax);
      if (const int button = FirstRunModel::ButtonOfCompiler(model->compiler))
        CheckRadioButton(dlg, ID_FIRST_BORLAND, ID_FIRST_VISUAL, button);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case IDOK:
          model->user_name = ItemText(dlg, ID_FIRST_USER);
          model->company_name = ItemText(dlg, ID_FIRST_COMPANY);
          model->compiler = 0;
          for (int id : {ID_FIRST_BORLAND, ID_FIRST_TURBO, ID_FIRST_MICROSOFT, ID_FIRST_VISUAL,
                         ID_FIRST_OTHER})
            if (IsDlgButtonChecked(dlg, id) == BST_CHECKED)
              model->compiler = FirstRunModel::CompilerOfButton(id);
          if (model->Ok(OwnerOf(dlg))) EndDialog(dlg, IDOK);
          return TRUE;
        case IDCANCEL:
          EndDialog(dlg, IDCANCEL);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

// ---- directories

void ShowDirectories(HWND dlg, const DirectoriesModel& m) {
  SetItemText(dlg, ID_DIR_INCLUDE, m.include);
  SetItemText(dlg, ID_DIR_LIBRARY, m.library);
  SetItemText(dlg, ID_DIR_SOURCE, m.source);
}

INT_PTR CALLBACK DirectoriesProc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam) {
  auto* model = State<DirectoriesModel>(dlg, msg, lparam);
  switch (msg) {
    case WM_INITDIALOG:
      for (int id : {ID_DIR_INCLUDE, ID_DIR_LIBRARY, ID_DIR_SOURCE}) LimitText(dlg, id, kSettingsFieldMax);
      model->Load();
      ShowDirectories(dlg, *model);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case ID_DIR_DEFAULT:
          model->Default();
          ShowDirectories(dlg, *model);
          return TRUE;
        case IDOK:
          model->include = ItemText(dlg, ID_DIR_INCLUDE);
          model->library = ItemText(dlg, ID_DIR_LIBRARY);
          model->source = ItemText(dlg, ID_DIR_SOURCE);
          model->Ok();
          EndDialog(dlg, IDOK);
          return TRUE;
        case IDCANCEL:
          EndDialog(dlg, IDCANCEL);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

// ---- icon editor and custom editor

INT_PTR CALLBACK EditorProgramProc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam) {
  auto* model = State<EditorDialogModel>(dlg, msg, lparam);
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowTextA(dlg, model->Caption());
      SetItemText(dlg, ID_EDITOR_LABEL, model->Label());
      LimitText(dlg, ID_EDITOR_FIELD, kSettingsFieldMax);
      model->Load();
      SetItemText(dlg, ID_EDITOR_FIELD, model->text);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case ID_EDITOR_BROWSE:
          model->text = ItemText(dlg, ID_EDITOR_FIELD);
          if (model->Browse(OwnerOf(dlg))) SetItemText(dlg, ID_EDITOR_FIELD, model->text);
          return TRUE;
        case ID_EDITOR_DEFAULT:
          model->Default();
          SetItemText(dlg, ID_EDITOR_FIELD, model->text);
          return TRUE;
        case IDOK:
          model->text = ItemText(dlg, ID_EDITOR_FIELD);
          model->Ok();
          EndDialog(dlg, IDOK);
          return TRUE;
        case IDCANCEL:
          EndDialog(dlg, IDCANCEL);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

// ---- driver registry

struct RegistryView {
  DriverRegistry registry = LoadDriverRegistry();
  RegistryDialogModel model{registry};

  // The three columns row by row and the default mark beside them.
  void Fill(HWND dlg) const {
    const int columns[] = {ID_REG_TYPE, ID_REG_EXTENSION, ID_REG_LIBRARY};
    for (int id : columns) SendDlgItemMessageA(dlg, id, CB_RESETCONTENT, 0, 0);
    for (const DriverEntry& e : model.Rows()) {
      const std::string* texts[] = {&e.type, &e.extension, &e.library};
      for (int c = 0; c < 3; ++c)
        SendDlgItemMessageA(dlg, columns[c], CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(texts[c]->c_str()));
    }
    SendDlgItemMessageA(dlg, ID_REG_DEFAULT, LB_RESETCONTENT, 0, 0);
    for (const std::string& mark : model.DefaultColumn())
      SendDlgItemMessageA(dlg, ID_REG_DEFAULT, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(mark.c_str()));
  }

  // A row chosen in one column is chosen in all three.
  void ChooseRow(HWND dlg, int row) {
    model.ChooseRow(row);
    for (int id : {ID_REG_TYPE, ID_REG_EXTENSION, ID_REG_LIBRARY})
      SendDlgItemMessageA(dlg, id, CB_SETCURSEL, static_cast<WPARAM>(model.ChosenRow()), 0);
  }

  void TakeTypedTexts(HWND dlg) {
    auto typed = [dlg](int id) { return ItemText(dlg, id).substr(0, RegistryDialogModel::kMaxText); };
    model.SetTypedType(typed(ID_REG_TYPE));
    model.SetTypedExtension(typed(ID_REG_EXTENSION));
    model.SetTypedLibrary(typed(ID_REG_LIBRARY));
  }
};

INT_PTR CALLBACK RegistryProc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam) {
  auto* view = State<RegistryView>(dlg, msg, lparam);
  switch (msg) {
    case WM_INITDIALOG:
      for (int id : {ID_REG_TYPE, ID_REG_EXTENSION, ID_REG_LIBRARY})
        SendDlgItemMessageA(dlg, id, CB_LIMITTEXT, RegistryDialogModel::kMaxText, 0);
      view->model.Open();
      view->Fill(dlg);
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wparam);
      const int code = HIWORD(wparam);
      switch (id) {
        case ID_REG_TYPE:
        case ID_REG_EXTENSION:
        case ID_REG_LIBRARY:
          if (code == CBN_SELCHANGE)
            view->ChooseRow(dlg, static_cast<int>(SendDlgItemMessageA(dlg, id, CB_GETCURSEL, 0, 0)));
          return TRUE;
        case ID_REG_DEFAULT:
          if (code == LBN_SELCHANGE) {
            view->model.ChooseDefault(
                static_cast<int>(SendDlgItemMessageA(dlg, id, LB_GETCURSEL, 0, 0)));
            view->Fill(dlg);
          }
          return TRUE;
        case ID_REG_ADD:
          view->TakeTypedTexts(dlg);
          if (view->model.Add()) view->Fill(dlg);
          return TRUE;
        case ID_REG_DELETE:
          if (view->model.Delete()) view->Fill(dlg);
          return TRUE;
        case IDOK:
          view->model.Ok();
          EndDialog(dlg, IDOK);
          return TRUE;
        case IDCANCEL:
          view->model.Cancel();
          EndDialog(dlg, IDCANCEL);
          return TRUE;
        default:
          return FALSE;
      }
    }
    default:
      return FALSE;
  }
}

// ---- about and splash

INT_PTR CALLBACK AboutProc(HWND dlg, UINT msg, WPARAM wparam, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_COMMAND && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
    EndDialog(dlg, IDOK);
    return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK SplashProc(HWND dlg, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_INITDIALOG) return FALSE;
  if (msg == WM_DESTROY) ModelessDialogGone(dlg);
  return FALSE;
}

}  // namespace

bool RunFirstRunDialog(HINSTANCE instance, HWND owner) {
  FirstRunModel model(platform::host::MingwCompilerFound());
  return DialogBoxParamA(instance, MAKEINTRESOURCEA(DLG_FIRST_RUN), owner, FirstRunProc,
                         reinterpret_cast<LPARAM>(&model)) == IDOK;
}

void RunDirectoriesDialog(HINSTANCE instance, HWND owner) {
  DirectoriesModel model;
  DialogBoxParamA(instance, MAKEINTRESOURCEA(DLG_DIRECTORIES), owner, DirectoriesProc,
                  reinterpret_cast<LPARAM>(&model));
}

void RunEditorProgramDialog(HINSTANCE instance, HWND owner, EditorDialogModel::Which which) {
  EditorDialogModel model(which);
  DialogBoxParamA(instance, MAKEINTRESOURCEA(DLG_EDITOR_PROGRAM), owner, EditorProgramProc,
                  reinterpret_cast<LPARAM>(&model));
}

void RunRegistryDialog(HINSTANCE instance, HWND owner) {
  RegistryView view;
  DialogBoxParamA(instance, MAKEINTRESOURCEA(DLG_DRIVER_REGISTRY), owner, RegistryProc,
                  reinterpret_cast<LPARAM>(&view));
}

void RunAboutDialog(HINSTANCE instance, HWND owner) {
  DialogBoxParamA(instance, "ABOUT_DIALOG", owner, AboutProc, 0);
}

HWND CreateSplash(HINSTANCE instance, HWND owner) {
  HWND splash = CreateDialogParamA(instance, "ABOUT_DIALOG", owner, SplashProc, 0);
  if (!splash) return nullptr;
  ShowWindow(GetDlgItem(splash, IDOK), SW_HIDE);
  RECT r;
  GetWindowRect(splash, &r);
  const int x = SplashLeft(GetSystemMetrics(SM_CXSCREEN), r.right - r.left);
  const int y = SplashTop(GetSystemMetrics(SM_CYSCREEN), r.bottom - r.top);
  SetWindowPos(splash, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ModelessDialogCreated(splash);
  ShowWindow(splash, SW_SHOWNOACTIVATE);
  UpdateWindow(splash);
  return splash;
}

}  // namespace tq::shell
