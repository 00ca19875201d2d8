#pragma once
// The user-interface service of Tarquil.exe: message boxes, the common file
// dialogs, the input dialog, the beep, the wait cursor and the progress meter.
#include <windows.h>

#include "common/ui.h"

namespace tq::shell {

class Win32UI : public tq::UserInterface {
 public:
  // `resources` holds the dialog templates "INPUT_DIALOG", "METER_NM_DIALOG"
  // and "METER_DIALOG".
  explicit Win32UI(HINSTANCE resources) : resources_(resources) {}

  int Show(const tq::MessageRequest& m) override;
  bool FileDialog(const tq::FileDialogRequest& r, std::string& name) override;
  bool Input(tq::Owner owner, const std::string& title, const std::string& prompt,
             std::string& text, std::size_t max_len) override;
  void Beep() override;
  std::unique_ptr<tq::Meter> OpenMeter(tq::Owner owner, long steps, const std::string& caption,
                                       int kind) override;
  void WaitCursor(bool on) override;
  // The input dialog with what is typed hidden (a password).
  bool MaskedInput(tq::Owner owner, const std::string& title, const std::string& prompt,
                   std::string& text, std::size_t max_len);
  // Makes the masked input of `ui` the prompt for a database server's
  // password of the drivers loaded from now on.
  static void InstallPasswordPrompt(Win32UI* ui);

 private:
  HINSTANCE resources_;
};

}  // namespace tq::shell
