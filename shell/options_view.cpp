#include "shell/options_view.h"

#include <string>
#include <vector>

#include "shell/core/frame_rules.h"
#include "winui/dialog_view.h"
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

class IncludesView : public tq::win32::DialogView<IncludesView> {
 public:
  explicit IncludesView(Includes& model) : m_(model) {}

 private:
  friend DialogView;

  void Init() {
    SendDlgItemMessageA(dlg_, Includes::kNameEdit, EM_LIMITTEXT, Includes::kNameMax, 0);
    ShowIncludes(dlg_, m_);
  }

  INT_PTR Handle(UINT msg, WPARAM wparam, LPARAM) {
    if (msg != WM_COMMAND || HIWORD(wparam) != BN_CLICKED) return FALSE;
    switch (LOWORD(wparam)) {
      case Includes::kAddButton: {
        m_.SetTypedName(ItemText(dlg_, Includes::kNameEdit));
        m_.Add();
        ShowIncludes(dlg_, m_);
        HWND edit = GetDlgItem(dlg_, Includes::kNameEdit);
        SendMessageA(edit, EM_SETSEL, 0, -1);
        SetFocus(edit);
        return TRUE;
      }
      case Includes::kBrowseButton:
        m_.Browse();
        ShowIncludes(dlg_, m_);
        return TRUE;
      case Includes::kClearButton:
        m_.Clear();
        ShowIncludes(dlg_, m_);
        return TRUE;
      case Includes::kDeleteButton: {
        HWND list = GetDlgItem(dlg_, Includes::kList);
        const std::vector<int> picked = tq::win32::SelectedRows(list);
        // The list box sorts; its positions are the model's, which sorts alike.
        std::vector<int> positions;
        for (int i : picked) {
          char text[256] = {};
          if (SendMessageA(list, LB_GETTEXTLEN, i, 0) >= static_cast<LRESULT>(sizeof text)) continue;
          SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
          const auto& e = m_.Entries();
          for (std::size_t k = 0; k < e.size(); ++k)
            if (e[k] == text) positions.push_back(static_cast<int>(k));
        }
        m_.Delete(positions);
        ShowIncludes(dlg_, m_);
        return TRUE;
      }
      default:
        return EndOnOkCancel(LOWORD(wparam));
    }
  }

  Includes& m_;
};

// ---- Wireless Options (2315)

class WirelessView : public tq::win32::DialogView<WirelessView> {
 public:
  explicit WirelessView(Wireless& model) : m_(model) {}

 private:
  friend DialogView;

  void Init() {
    CheckRadioButton(dlg_, Wireless::kSelectedFiles, Wireless::kNoFiles, m_.Checked());
  }

  INT_PTR Handle(UINT msg, WPARAM wparam, LPARAM) {
    if (msg != WM_COMMAND) return FALSE;
    switch (LOWORD(wparam)) {
      case IDOK:
        for (int b = Wireless::kSelectedFiles; b <= Wireless::kNoFiles; ++b)
          if (IsDlgButtonChecked(dlg_, b) == BST_CHECKED) m_.Check(b);
        return End(IDOK);
      default: return EndOnOkCancel(LOWORD(wparam));
    }
  }

  Wireless& m_;
};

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

class OptionsView : public tq::win32::DialogView<OptionsView> {
 public:
  explicit OptionsView(Options& model) : o_(model) {}

 private:
  friend DialogView;

  void Init() {
    ShowOptions(dlg_, o_);
  }

  INT_PTR Handle(UINT msg, WPARAM wparam, LPARAM) {
    if (msg == WM_CLOSE) return End(IDCANCEL);
    if (msg != WM_COMMAND || HIWORD(wparam) != BN_CLICKED) return FALSE;
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(dlg_, GWLP_HINSTANCE));
    switch (LOWORD(wparam)) {
      case Options::kDefaultsButton:
        ReadOptions(dlg_, o_);
        o_.Defaults();
        SetDlgItemTextA(dlg_, Options::kFrameCombo, o_.frame.c_str());
        SetDlgItemTextA(dlg_, Options::kMainCombo, o_.main.c_str());
        return TRUE;
      case Options::kIncludeButton: {
        Includes includes = o_.OpenIncludeFiles();
        IncludesView view(includes);
        if (DialogBoxParamA(instance, MAKEINTRESOURCEA(Includes::kDialogId), dlg_, IncludesView::Proc,
                            reinterpret_cast<LPARAM>(&view)) == IDOK)
          o_.IncludeFilesOk(includes);
        else
          o_.IncludeFilesCancelled();
        ShowIncludeList(dlg_, o_);
        return TRUE;
      }
      case Options::kWirelessButton: {
        Wireless wireless = o_.OpenWireless();
        WirelessView view(wireless);
        if (DialogBoxParamA(instance, MAKEINTRESOURCEA(Wireless::kDialogId), dlg_, WirelessView::Proc,
                            reinterpret_cast<LPARAM>(&view)) == IDOK)
          o_.WirelessOk(wireless);
        return TRUE;
      }
      case Options::kRebuildButton:
        // The dialog ends as cancelled: nothing typed in it is written.
        PostMessageA(dlg_, WM_CLOSE, 0, 0);
        o_.RebuildLibrary();
        return TRUE;
      case IDOK:
        ReadOptions(dlg_, o_);
        o_.Ok();
        return End(IDOK);
      case IDCANCEL:
        o_.Cancel();
        return End(IDCANCEL);
      default:
        return FALSE;
    }
  }

  Options& o_;
};

}  // namespace

bool RunOptionsDialog(HINSTANCE instance, HWND owner, ApplicationOptionsModel& options) {
  ModalCommand modal;
  OptionsView view(options);
  return DialogBoxParamA(instance, MAKEINTRESOURCEA(Options::kDialogId), owner, OptionsView::Proc,
                         reinterpret_cast<LPARAM>(&view)) == IDOK;
}

}  // namespace tq::shell
