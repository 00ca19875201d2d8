#pragma once
// The progress meter's dialog: the "MyMeter" control 200 of MyMeter.DLL,
// which takes the number of steps as its range (WM_USER) and the position
// (WM_USER+2), both in the long parameter; the hidden statics 201 and 202,
// through which the dialog finds its meter record (its address in two
// halves); and Cancel.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/ui.h"
#include "resources/resource.h"
#include "winui/win32_owner.h"

namespace tq::shell {

constexpr UINT kMeterSetRange = WM_USER;
constexpr UINT kMeterSetPosition = WM_USER + 2;
constexpr char kMeterLibrary[] = "MyMeter.DLL";

class MeterDialog : public tq::Meter {
 public:
  // What the meter needs of the program's message loop: Step dispatches
  // every waiting message, and the dialog is known to the loop as a
  // modeless one while it exists.
  struct Loop {
    void (*pump)();
    void (*created)(HWND);
    void (*gone)(HWND);
  };

  // Loads MyMeter.DLL, creates the dialog "METER_NM_DIALOG" (kind 0) or
  // "METER_DIALOG" (other kinds) from `resources`, shows it with `caption`
  // and gives the control its range and the position 0.
  MeterDialog(HINSTANCE resources, HWND owner, long steps, const std::string& caption, int kind,
              const Loop& loop)
      : loop_(loop), library_(LoadLibraryA(kMeterLibrary)) {
    const char* name = kind == 0 ? "METER_NM_DIALOG" : "METER_DIALOG";
    dialog_ = CreateDialogParamA(resources, name, owner, Proc, reinterpret_cast<LPARAM>(this));
    if (!dialog_) return;
    loop_.created(dialog_);
    SetWindowTextA(dialog_, caption.c_str());
    SendDlgItemMessageA(dialog_, ID_METER, kMeterSetRange, 0, steps);
    SendDlgItemMessageA(dialog_, ID_METER, kMeterSetPosition, 0, 0);
    ShowWindow(dialog_, SW_SHOW);
    UpdateWindow(dialog_);
  }
  // Destroys the dialog and frees the library.
  ~MeterDialog() override {
    if (dialog_) DestroyWindow(dialog_);
    if (library_) FreeLibrary(library_);
  }
  MeterDialog(const MeterDialog&) = delete;
  MeterDialog& operator=(const MeterDialog&) = delete;
  HWND dialog() const { return dialog_; }

  bool Step() override {
    ++position_;
    if (dialog_) SendDlgItemMessageA(dialog_, ID_METER, kMeterSetPosition, 0, position_);
    loop_.pump();
    return cancelled_;
  }
  void Cancel() override { cancelled_ = true; }
  bool Cancelled() const override { return cancelled_; }
  long Position() const override { return position_; }
  tq::Owner Window() const override { return tq::win32::OwnerOf(dialog_); }

 private:
  static void StoreRecord(HWND dlg, MeterDialog* self) {
    const auto address = reinterpret_cast<std::uintptr_t>(self);
    SetDlgItemTextA(dlg, ID_METER_LINK_LOW, std::to_string(address & 0xFFFF).c_str());
    SetDlgItemTextA(dlg, ID_METER_LINK_HIGH, std::to_string(address >> 16).c_str());
  }
  static MeterDialog* Record(HWND dlg) {
    char low[24] = {}, high[24] = {};
    GetDlgItemTextA(dlg, ID_METER_LINK_LOW, low, sizeof low);
    GetDlgItemTextA(dlg, ID_METER_LINK_HIGH, high, sizeof high);
    if (!low[0] || !high[0]) return nullptr;
    const std::uintptr_t address =
        (static_cast<std::uintptr_t>(std::strtoull(high, nullptr, 10)) << 16) |
        static_cast<std::uintptr_t>(std::strtoull(low, nullptr, 10));
    return reinterpret_cast<MeterDialog*>(address);
  }

  // Its own procedure, not the dialog-view base: the record is found through
  // the hidden statics 201 and 202 rather than DWLP_USER.
  static INT_PTR CALLBACK Proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_INITDIALOG) {
      StoreRecord(dlg, reinterpret_cast<MeterDialog*>(lparam));
      return TRUE;
    }
    MeterDialog* self = Record(dlg);
    if (!self) return FALSE;
    switch (msg) {
      case WM_COMMAND:
        if (LOWORD(wparam) == IDCANCEL) self->Cancel();
        return TRUE;
      case WM_DESTROY:
        self->loop_.gone(dlg);
        self->dialog_ = nullptr;
        return FALSE;
      default:
        return FALSE;
    }
  }

  Loop loop_;
  HMODULE library_;
  HWND dialog_ = nullptr;
  long position_ = 0;
  bool cancelled_ = false;
};

}  // namespace tq::shell
