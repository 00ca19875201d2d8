#pragma once
// The dialog procedure of a view object. CreateDialogParam or
// DialogBoxParam passes the object as the init parameter; the procedure
// keeps it in DWLP_USER, gives it its window (dlg_) and calls Init() at
// WM_INITDIALOG, and hands every later message to Handle(). Messages before
// WM_INITDIALOG, and after Release(), go unhandled.
//
//   class FieldView : public tq::win32::DialogView<FieldView> {
//     friend DialogView;
//     void Init();                                   // fills the controls
//     INT_PTR Handle(UINT msg, WPARAM wparam, LPARAM lparam);
//   };
//   DialogBoxParamA(instance, name, owner, FieldView::Proc, LPARAM(&view));
#include <windows.h>

namespace tq::win32 {

template <class View>
class DialogView {
 public:
  static INT_PTR CALLBACK Proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam) {
    auto* view = reinterpret_cast<View*>(GetWindowLongPtrA(dlg, DWLP_USER));
    if (msg == WM_INITDIALOG) {
      SetWindowLongPtrA(dlg, DWLP_USER, lparam);
      view = reinterpret_cast<View*>(lparam);
      view->dlg_ = dlg;
      view->Init();
      return TRUE;   // the dialog manager gives the first control the focus
    }
    return view ? view->Handle(msg, wparam, lparam) : FALSE;
  }

 protected:
  // The window no longer leads to the view (it is about to go).
  void Release() { SetWindowLongPtrA(dlg_, DWLP_USER, 0); }

  HWND dlg_ = nullptr;
};

}  // namespace tq::win32
