#include "shell/options_view.h"

#include <string>
#include <vector>

#include "shell/core/frame_rules.h"
#include "winui/win32_list.h"
#include "winui/win32_text.h"

namespace tq::shell {
namespace {

using Options = ApplicationOptionsModel;
using Includes = IncludeFilesModel;
using Wireless = WirelessOptionsModel;

using tq::win32::ItemText;

using tq::win32::ComboText;
using tq::win32::FillCombo;
using tq::win32::FillList;

// ---- Include Files (4350)

void ShowIncludes(HWND dlg, const Includes& m) {
  FillList(GetDlgItem(dlg, Includes::kList), m.Entries());
}

INT_PTR CALLBACK IncludesProc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_INITDIALOG) {
    SetWindowLongPtrA(dlg, DWLP_USER, lparam);
    auto* m = reinterpret_cast<Includes*>(lparam);
    SendDlgItemMessageA(dlg, Includes::kNameEdit, EM_LIMITTEXT, Includes::kNameMax, 0);
    ShowIncludes(dlg, *m);
    return TRUE;
  }
  auto* m = reinterpret_cast<Includes*>(GetWindowLongPtrA(dlg, DWLP_USER));
  if (!m || msg != WM_COMMAND || HIWORD(wparam) != BN_CLICKED) return FALSE;
  switch (LOWORD(wparam)) {
    case Includes::kAddButton: {
      m->SetTypedName(ItemText(dlg, Includes::kNameEdit));
      m->Add();
      ShowIncludes(dlg, *m);
      HWND edit = GetDlgItem(dlg, Includes::kNameEdit);
      SendMessageA(edit, EM_SETSEL, 0, -1);
      SetFocus(edit);
      return TRUE;
    }
    case Includes::kBrowseButton:
      m->Browse();
      ShowIncludes(dlg, *m);
      return TRUE;
    case Includes::kClearButton:
      m->Clear();
      ShowIncludes(dlg, *m);
      return TRUE;
    case Includes::kDeleteButton: {
      HWND list = GetDlgItem(dlg, Includes::kList);
      const int n = static_cast<int>(SendMessageA(list, LB_GETSELCOUNT, 0, 0));
      std::vector<int> picked(n > 0 ? static_cast<std::size_t>(n) : 0);
      if (n > 0) SendMessageA(list, LB_GETSELITEMS, n, reinterpret_cast<LPARAM>(picked.data()));
      // The list box sorts; its positions are the model's, which sorts alike.
      std::vector<int> positions;
      for (int i : picked) {
        char text[256] = {};
        if (SendMessageA(list, LB_GETTEXTLEN, i, 0) >= static_cast<LRESULT>(sizeof text)) continue;
        SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        const auto& e = m->Entries();
        for (std::size_t k = 0; k < e.size(); ++k)
          if (e[k] == text) positions.push_back(static_cast<int>(k));
      }
      m->Delete(positions);
      ShowIncludes(dlg, *m);
      return TRUE;
    }
    case IDOK:
      EndDialog(dlg, IDOK);
      return TRUE;
    case IDCANCEL:
      EndDialog(dlg, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

// ---- Wireless Options (2315)

INT_PTR CALLBACK WirelessProc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_INITDIALOG) {
    SetWindowLongPtrA(dlg, DWLP_USER, lparam);
    auto* m = reinterpret_cast<Wireless*>(lparam);
    CheckRadioButton(dlg, Wireless::kSelectedFiles, Wireless::kNoFiles, m->Checked());
    return TRUE;
  }
  auto* m = reinterpret_cast<Wireless*>(GetWindowLongPtrA(dlg, DWLP_USER));
  if (!m || msg != WM_COMMAND) return FALSE;
  switch (LOWORD(wparam)) {
    case IDOK:
      for (int b = Wireless::kSelectedFiles; b <= Wireless::kNoFiles; ++b)
        if (IsDlgButtonChecked(dlg, b) == BST_CHECKED) m->Check(b);
      EndDialog(dlg, IDOK);
      return TRUE;
    case IDCANCEL:
      EndDialog(dlg, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

// ---- Options (8000)

void ShowIncludeList(HWND dlg, const Options& o) {
  FillCombo(GetDlgItem(dlg, Options::kIncludeList), o.Includes(), o.SelectedInclude());
}

void ShowOptions(HWND dlg, const Options& o) {
  CheckDlgButton(dlg, Options::kRegenerateCheck, o.regenerate ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemTextA(dlg, Options::kUsersEdit, o.users.c_str());
  SetDlgItemTextA(dlg, Options::kRecordsEdit, o.records.c_str());
  FillCombo(GetDlgItem(dlg, Options::kFrameCombo), o.frames, o.frame, ComboText::kTextOnly);
  FillCombo(GetDlgItem(dlg, Options::kMainCombo), o.mains, o.main, ComboText::kTextOnly);
  ShowIncludeList(dlg, o);
}

// What the user typed goes into the model before it acts.
void ReadOptions(HWND dlg, Options& o) {
  o.regenerate = IsDlgButtonChecked(dlg, Options::kRegenerateCheck) == BST_CHECKED;
  o.users = ItemText(dlg, Options::kUsersEdit);
  o.records = ItemText(dlg, Options::kRecordsEdit);
  o.frame = ItemText(dlg, Options::kFrameCombo);
  o.main = ItemText(dlg, Options::kMainCombo);
}

INT_PTR CALLBACK OptionsProc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_INITDIALOG) {
    SetWindowLongPtrA(dlg, DWLP_USER, lparam);
    ShowOptions(dlg, *reinterpret_cast<Options*>(lparam));
    return TRUE;
  }
  auto* o = reinterpret_cast<Options*>(GetWindowLongPtrA(dlg, DWLP_USER));
  if (!o) return FALSE;
  if (msg == WM_CLOSE) {
    EndDialog(dlg, IDCANCEL);
    return TRUE;
  }
  if (msg != WM_COMMAND || HIWORD(wparam) != BN_CLICKED) return FALSE;
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(dlg, GWLP_HINSTANCE));
  switch (LOWORD(wparam)) {
    case Options::kDefaultsButton:
      ReadOptions(dlg, *o);
      o->Defaults();
      SetDlgItemTextA(dlg, Options::kFrameCombo, o->frame.c_str());
      SetDlgItemTextA(dlg, Options::kMainCombo, o->main.c_str());
      return TRUE;
    case Options::kIncludeButton: {
      Includes includes = o->OpenIncludeFiles();
      if (DialogBoxParamA(instance, MAKEINTRESOURCEA(Includes::kDialogId), dlg, IncludesProc,
                          reinterpret_cast<LPARAM>(&includes)) == IDOK)
        o->IncludeFilesOk(includes);
      else
        o->IncludeFilesCancelled();
      ShowIncludeList(dlg, *o);
      return TRUE;
    }
    case Options::kWirelessButton: {
      Wireless wireless = o->OpenWireless();
      if (DialogBoxParamA(instance, MAKEINTRESOURCEA(Wireless::kDialogId), dlg, WirelessProc,
                          reinterpret_cast<LPARAM>(&wireless)) == IDOK)
        o->WirelessOk(wireless);
      return TRUE;
    }
    case Options::kRebuildButton:
      // The dialog ends as cancelled: nothing typed in it is written.
      PostMessageA(dlg, WM_CLOSE, 0, 0);
      o->RebuildLibrary();
      return TRUE;
    case IDOK:
      ReadOptions(dlg, *o);
      o->Ok();
      EndDialog(dlg, IDOK);
      return TRUE;
    case IDCANCEL:
      o->Cancel();
      EndDialog(dlg, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

bool RunOptionsDialog(HINSTANCE instance, HWND owner, ApplicationOptionsModel& options) {
  ModalCommand modal;
  return DialogBoxParamA(instance, MAKEINTRESOURCEA(Options::kDialogId), owner, OptionsProc,
                         reinterpret_cast<LPARAM>(&options)) == IDOK;
}

}  // namespace tq::shell
