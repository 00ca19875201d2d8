#include "shell/win32_ui.h"

#include <commdlg.h>

#include <cctype>
#include <cstdint>
#include <string>

#include "common/messages.h"
#include "dataaccess/file_access_driver.h"
#include "common/string_numbers.h"
#include "resource.h"
#include "shell/application.h"
#include "shell/core/frame_rules.h"
#include "shell/meter_dialog.h"
#include "winui/dialog_view.h"
#include "winui/message_box.h"
#include "winui/win32_owner.h"
#include "winui/win32_text.h"

namespace tq::shell {
namespace {

// Longest path a file dialog takes in or gives back, not counting the NUL for which the buffer has
// one more byte.
constexpr std::size_t kFileNameMax = 155;

// Dialogs given no owner belong to the frame, so that it cannot be used
// behind them.
HWND DialogOwner(tq::Owner owner) { return owner ? tq::win32::WindowOf(owner) : MainWindow(); }

UINT BoxStyle(tq::BoxKind kind) {
  switch (kind) {
    case tq::BoxKind::Plain: return MB_OK;
    case tq::BoxKind::Error: return MB_OK | MB_ICONSTOP;
    case tq::BoxKind::Warning: return MB_OK | MB_ICONEXCLAMATION;
    case tq::BoxKind::Information: return MB_OK | MB_ICONINFORMATION;
    case tq::BoxKind::Question: return MB_YESNO | MB_ICONQUESTION;
    case tq::BoxKind::QuestionCancel: return MB_YESNOCANCEL | MB_ICONQUESTION;
    case tq::BoxKind::WarningCancel: return MB_YESNOCANCEL | MB_ICONEXCLAMATION;
    case tq::BoxKind::SystemError: return MB_OK | MB_SYSTEMMODAL;
    case tq::BoxKind::SystemWarning: return MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL;
    case tq::BoxKind::Assertion: return MB_OKCANCEL | MB_ICONSTOP;
  }
  return MB_OK;
}

// A default extension is only useful when it could be one: the filter of
// "All Files" would otherwise give "*)".
std::string UsableExtension(const std::string& ext) {
  if (ext.empty()) return ext;
  // The unsigned type keeps bytes above 127 from reaching isalnum as negative values, which it
  // does not accept. One unfit character drops the whole extension: "txt" stays, "c++" gives none.
  for (unsigned char c : ext)
    if (!std::isalnum(c)) return std::string();
  return ext;
}

// ---- input dialog

class InputView : public tq::win32::DialogView<InputView> {
 public:
  InputView(const std::string& title, const std::string& prompt, std::string& text,
            std::size_t max_len, bool masked = false)
      : title_(title), prompt_(prompt), text_(text), max_len_(max_len), masked_(masked) {}

 private:
  friend DialogView;

  // The whole text is selected in the box, which has the focus.
  bool Init() {
    SetWindowTextA(dlg_, title_.c_str());
    SetDlgItemTextA(dlg_, ID_INPUT_PROMPT, prompt_.c_str());
    HWND edit = GetDlgItem(dlg_, ID_INPUT_EDIT);
    SendMessageA(edit, EM_LIMITTEXT, max_len_, 0);
    if (masked_) SendMessageA(edit, EM_SETPASSWORDCHAR, '*', 0);
    SetWindowTextA(edit, text_.substr(0, max_len_).c_str());
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SetFocus(edit);
    return false;
  }

  INT_PTR Handle(UINT msg, WPARAM wparam, LPARAM) {
    if (msg != WM_COMMAND) return FALSE;
    switch (LOWORD(wparam)) {
      case IDOK:
        text_ = tq::win32::ItemText(dlg_, ID_INPUT_EDIT);
        return End(IDOK);
      default: return EndOnOkCancel(LOWORD(wparam));
    }
  }

  const std::string& title_;
  const std::string& prompt_;
  std::string& text_;
  std::size_t max_len_;
  bool masked_;
};

Win32UI* g_password_ui = nullptr;

std::int32_t TQ_DRIVER_CALL AskServerPassword(const char* /*connection*/, std::int32_t refused,
                                              char* password, std::int32_t size) {
  if (!g_password_ui) return 0;
  return tq::FileAccessDriver::AnswerPasswordPrompt(
      [](const std::string& prompt, std::string& typed) {
        return g_password_ui->MaskedInput(0, std::string(tq::kAppCaption) + " - Database Server",
                                          prompt, typed, 255);
      },
      refused, password, size);
}

}  // namespace

int Win32UI::Show(const tq::MessageRequest& m) {
  UINT style = BoxStyle(m.kind);
  if (!(style & MB_SYSTEMMODAL) && !m.owner) style |= MB_TASKMODAL;
  const char* caption = m.caption.empty() ? tq::kAppCaption : m.caption.c_str();
  return tq::win32::ShowMessageBox(tq::win32::WindowOf(m.owner), m.text.c_str(), caption, style);
}

bool Win32UI::FileDialog(const tq::FileDialogRequest& r, std::string& name) {
  // The filter's items are NUL-ended; the list ends with an empty item.
  std::string filter = r.filter;
  filter.append(2, '\0');
  char file[kFileNameMax + 1] = {};
  r.initial.copy(file, kFileNameMax);
  // The default extension is the three characters after the first dot of
  // the filter, unless the caller names one.
  const std::string ext =
      UsableExtension(r.default_ext.empty() ? DefaultExtensionOfFilter(r.filter) : r.default_ext);

  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = DialogOwner(r.owner);
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrTitle = r.title.empty() ? nullptr : r.title.c_str();
  ofn.lpstrDefExt = ext.empty() ? nullptr : ext.c_str();
  ofn.Flags = r.flags | (r.save ? OFN_OVERWRITEPROMPT | OFN_SHOWHELP
                                : OFN_PATHMUSTEXIST | OFN_HIDEREADONLY);
  const BOOL ok = r.save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
  if (!ok) {
    const DWORD error = CommDlgExtendedError();
    if (error && !r.silent)
      tq::MessageWarning(kStrCommonDialogError, static_cast<std::int32_t>(error), r.owner);
    return false;
  }
  name = file;
  // The chosen folder becomes current unless the caller keeps its own.
  if (!(r.flags & OFN_NOCHANGEDIR) && ofn.nFileOffset > 0) {
    const std::string folder = name.substr(0, ofn.nFileOffset);
    SetCurrentDirectoryA(folder.c_str());
  }
  return true;
}

bool Win32UI::Input(tq::Owner owner, const std::string& title, const std::string& prompt,
                    std::string& text, std::size_t max_len) {
  InputView view(title, prompt, text, max_len);
  return DialogBoxParamA(resources_, "INPUT_DIALOG", DialogOwner(owner), InputView::Proc,
                         reinterpret_cast<LPARAM>(&view)) == IDOK;
}

bool Win32UI::MaskedInput(tq::Owner owner, const std::string& title, const std::string& prompt,
                          std::string& text, std::size_t max_len) {
  InputView view(title, prompt, text, max_len, true);
  return DialogBoxParamA(resources_, "INPUT_DIALOG", DialogOwner(owner), InputView::Proc,
                         reinterpret_cast<LPARAM>(&view)) == IDOK;
}

void Win32UI::InstallPasswordPrompt(Win32UI* ui) {
  g_password_ui = ui;
  tq::FileAccessDriver::SetPasswordPrompt(ui ? &AskServerPassword : nullptr);
}

void Win32UI::Beep() { MessageBeep(0); }

std::unique_ptr<tq::Meter> Win32UI::OpenMeter(tq::Owner owner, long steps,
                                              const std::string& caption, int kind) {
  // Static, so that the table of callbacks stays valid after this call returns, while the caller
  // goes on using the meter it now owns.
  static constexpr MeterDialog::Loop loop{PumpWaitingMessages, ModelessDialogCreated,
                                          ModelessDialogGone};
  return std::make_unique<MeterDialog>(resources_, DialogOwner(owner), steps, caption, kind, loop);
}

// The shape lasts until a window answers the next WM_SETCURSOR, so dispatching messages during the
// work can replace it.
void Win32UI::WaitCursor(bool on) { SetCursor(LoadCursor(nullptr, on ? IDC_WAIT : IDC_ARROW)); }

}  // namespace tq::shell
