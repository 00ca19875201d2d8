#pragma once
// The dialog procedure of a view object. CreateDialogParam or
// DialogBoxParam passes the object as the init parameter; the procedure
// keeps it in DWLP_USER, gives it its window (dlg_) and calls Init() at
// WM_INITDIALOG, and hands every later message to Handle().
//
//   class FieldView : public tq::win32::DialogView<FieldView> {
//     friend DialogView;
//     void Init();                                   // fills the controls
//     INT_PTR Handle(UINT msg, WPARAM wparam, LPARAM lparam);
//   };
//   DialogBoxParamA(instance, name, owner, FieldView::Proc, LPARAM(&view));
//
// Init() may answer a bool: false when it has placed the focus itself (or
// wants none placed), as WM_INITDIALOG's FALSE tells the dialog manager.
//
// Owner-drawn controls send WM_MEASUREITEM while the dialog is being made,
// before WM_INITDIALOG, when the view is not known yet: a view with such
// controls declares
//     static INT_PTR BeforeInit(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam);
// which receives the messages that come while no view is attached: before
// WM_INITDIALOG (and after Release()).
#include <windows.h>

#include <type_traits>

namespace tq::win32 {

template <class View>
class DialogView {
 public:
  static INT_PTR CALLBACK Proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_INITDIALOG) {
      SetWindowLongPtrA(dlg, DWLP_USER, lparam);
      auto* view = reinterpret_cast<View*>(lparam);
      view->dlg_ = dlg;
      if constexpr (std::is_void_v<decltype(view->Init())>) {
        view->Init();
        return TRUE;   // the dialog manager gives the first control the focus
      } else {
        return view->Init() ? TRUE : FALSE;
      }
    }
    auto* view = reinterpret_cast<View*>(GetWindowLongPtrA(dlg, DWLP_USER));
    return view ? view->Handle(msg, wparam, lparam) : View::BeforeInit(dlg, msg, wparam, lparam);
  }

 protected:
  // Messages while no view is attached: none handled unless the view hides this.
  static INT_PTR BeforeInit(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

  // The window no longer leads to the view (it is about to go).
  void Release() { SetWindowLongPtrA(dlg_, DWLP_USER, 0); }

  // Ends a modal dialog with `result` (IDOK, IDCANCEL, ...); answers TRUE,
  // the dialog procedure's "handled", for a command case to return.
  INT_PTR End(int result) {
    EndDialog(dlg_, result);
    return TRUE;
  }

  // The last case of a command switch: OK and Cancel end the dialog with
  // their own result; any other command is not handled. A view whose OK or
  // Cancel does more has its own case for it before this one.
  INT_PTR EndOnOkCancel(int id) { return id == IDOK || id == IDCANCEL ? End(id) : FALSE; }

  HWND dlg_ = nullptr;
};

}  // namespace tq::win32
