// The data-entry windows: MDI children of the class "Database" whose
// controls a generated initialiser creates. The window binds the controls
// to the fields of its data file, shows the record of its view, passes
// what is typed through the fields' pictures, and carries out the record
// commands of the menu, its buttons, the keyboard and its scroll bar.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Combo.Hpp"
#include "kit/lib/csv.h"
#include "kit/lib/server_users.h"
#include "kit/lib/text_api.h"
#include "kit/lib/win32/kitwin.h"

namespace tqkit::win {

namespace {

std::string TextOf(HWND hwnd) {
  const int n = GetWindowTextLengthA(hwnd);
  // The length leaves out the terminator that GetWindowTextA writes, so the buffer has one byte
  // more, which the resize takes off again.
  std::string s(static_cast<std::size_t>(n) + 1, '\0');
  GetWindowTextA(hwnd, s.data(), n + 1);
  s.resize(static_cast<std::size_t>(n));
  return s;
}

std::string RightTrim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

// Gives an empty string when the clipboard cannot be opened or holds no text. The handle belongs
// to the clipboard: it is unlocked after the copy but must not be freed.
std::string ClipboardText(HWND owner) {
  std::string text;
  if (!OpenClipboard(owner)) return text;
  if (HANDLE h = GetClipboardData(CF_TEXT)) {
    if (const char* p = static_cast<const char*>(GlobalLock(h))) {
      text = p;
      GlobalUnlock(h);
    }
  }
  CloseClipboard();
  return text;
}

// Travels by pointer from TqCreateMDIChild through the lParam of the MDICREATESTRUCT to WM_CREATE,
// where it is read.
struct CreateParams {
  INITFUNC init;
  int number;
};

}  // namespace

// The object behind one window, made in WM_CREATE and deleted in WM_NCDESTROY. Input takes two
// steps: ControlMessage gets an edit control's message before the text changes and asks the view
// for leave to edit; the change then comes back to Proc as a notification, and FromControl hands
// the new value to the view. In the other direction the view calls on_show, and ShowValues writes
// the record into the controls with loading_ set, so that this is not taken for typing.
class DataWindow {
 public:
  DataWindow(HWND hwnd, INITFUNC init, int number)
      : hwnd_(hwnd), init_(init), number_(number), view_(TheCatalog()),
        dates_(SystemDateStyle()) {
    // These callbacks hold this, which is why the class cannot be copied: a copy's view would call
    // back into the first window.
    view_.on_show = [this] { ShowValues(); };
    view_.on_focus = [this](int vf) { FocusField(vf); };
    view_.ask = [](Box kind, const std::string& text) { return Show(kind, AppCaption(), text); };
  }
  // Runs from WM_NCDESTROY, when the child controls are already destroyed, so no control still
  // draws with the fonts deleted here.
  ~DataWindow() {
    if (timer_) KillTimer(hwnd_, timer_);
    for (HFONT f : fonts_) DeleteObject(f);
    if (back_) DeleteObject(back_);
    if (bitmap_) DeleteObject(bitmap_);
  }
  DataWindow(const DataWindow&) = delete;
  DataWindow& operator=(const DataWindow&) = delete;

  HWND hwnd() const { return hwnd_; }
  DataView& view() { return view_; }
  int number() const { return number_; }

  // Runs the initialiser, then binds what it made.
  void Create() {
    // The order matters: the initialiser creates the controls, Bind needs them registered to tie
    // them to fields, and Start comes last because the values it leads to are shown through those
    // bindings.
    if (init_) init_(hwnd_, &info_);
    Bind();
    if (view_.HasData()) {
      // The scroll bar browses the records; the client area keeps its
      // designed size beside it.
      RECT rc;
      GetWindowRect(hwnd_, &rc);
      POINT at{rc.left, rc.top};
      ScreenToClient(GetParent(hwnd_), &at);
      // GetWindowRect answers in screen coordinates while MoveWindow wants those of the parent,
      // hence the ScreenToClient above. The width grows by that of the scroll bar, so the bar
      // takes nothing from the client area.
      MoveWindow(hwnd_, at.x, at.y, rc.right - rc.left + GetSystemMetrics(SM_CXVSCROLL),
                 rc.bottom - rc.top, FALSE);
      // The thumb rests at 1 in a range of 0 to 2, so it can be dragged either way whatever the
      // record; WM_VSCROLL reads 0 as first and 2 as last.
      SetScrollRange(hwnd_, SB_VERT, 0, 2, FALSE);
      SetScrollPos(hwnd_, SB_VERT, 1, TRUE);
    } else {
      // TqCreateMDIChild gives each window WS_VSCROLL, before it is known whether there are
      // records to browse.
      ShowScrollBar(hwnd_, SB_VERT, FALSE);
    }
    if (std::any_of(controls_.begin(), controls_.end(),
                    [](const Control* c) { return c->kind == Kind::Time; }))
      timer_ = SetTimer(hwnd_, 1, 1000, nullptr);
    view_.Start();
  }

  void Register(Control* c) {
    controls_.push_back(c);
    if (c->info) {
      // With a level of 2, a control whose lSecurity is 3 is locked and one whose lSecurity is 2
      // is not. The flag takes effect where ShowValues and Recalc enable controls.
      c->security_locked = _iSecurityLevel < c->info->lSecurity;
      // Several controls may share one font. It is listed once, as the destructor deletes each
      // entry.
      if (c->info->bOwnsFont && c->info->lPaintInfo &&
          std::find(fonts_.begin(), fonts_.end(), c->info->lPaintInfo) == fonts_.end())
        fonts_.push_back(c->info->lPaintInfo);
    }
  }

  void Unregister(Control* c) {
    controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end());
    // WM_SETFOCUS hands the focus back to last_focus_, so a destroyed control must not stay there.
    if (last_focus_ == c->hwnd) last_focus_ = nullptr;
  }

  LRESULT Proc(UINT message, WPARAM wParam, LPARAM lParam);
  // Handles a message of a control before its own window procedure does. When done is set, the
  // message is dealt with and the return value is its result; otherwise done is left as it was and
  // the 0 returned means nothing.
  LRESULT ControlMessage(Control* c, UINT message, WPARAM wParam, LPARAM lParam, bool& done);
  void RecordCommand(int id);
  bool QueryClose() { return view_.CanClose(); }
  void FilesChanged();

 private:
  static bool Bound(const Control* c) {
    return c->kind == Kind::Edit || c->kind == Kind::Check || c->kind == Kind::Combo;
  }
  void Bind();
  void ShowValues();
  void ShowValue(Control* c);
  void FromControl(Control* c);
  void Recalc();
  void UpdateStatus();
  void FocusField(int vf);
  void FocusFirst();
  void FillCombo(Control* c);
  bool BeginEdit(Control* c);
  int ChooseIndex();
  void ImportExport();
  void Pack();
  void Paint(HDC dc);
  const std::string& MaskOf(const Control* c) const;
  bool Active() const {
    return reinterpret_cast<HWND>(SendMessageA(_hWndMDIClient, WM_MDIGETACTIVE, 0, 0)) == hwnd_;
  }

  HWND hwnd_;
  INITFUNC init_;
  int number_;
  TQWINDOWINFO info_;
  DataView view_;
  // In the order the controls registered. That order decides which field names the window's file
  // and which control FocusFirst tries first.
  std::vector<Control*> controls_;
  std::vector<HFONT> fonts_;
  // True while the window itself writes into controls. Setting an edit's text can raise EN_CHANGE
  // just as typing does, and without this flag FromControl would give the shown value back to the
  // view as a change.
  bool loading_ = false;
  HBRUSH back_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  pic::DateStyle dates_;
  std::string date_mask_ = pic::DateMask(pic::DateStyle{});
  HWND last_focus_ = nullptr;
  UINT_PTR timer_ = 0;
  // The change count of the file when FilesChanged last looked; an equal count means there is
  // nothing to reload.
  std::uint32_t seen_changes_ = 0;
};

// ---- Binding ------------------------------------------------------------------------

void DataWindow::Bind() {
  date_mask_ = pic::DateMask(dates_);
  // The window's file is that of its first field.
  for (const Control* c : controls_) {
    if (Bound(c) && c->info && c->info->lpszField) {
      view_.SetFile(c->info->iFile);
      break;
    }
  }
  for (Control* c : controls_) {
    if (!Bound(c) || !c->info || !c->info->lpszField) continue;
    const FIELDINFO* fi = c->info;
    ViewField f;
    f.file = fi->iFile;
    f.name = fi->lpszField;
    const bool bad = fi->sPicture && BadPicture(fi->sPicture);
    // A picture that did not expand has a buffer that must not be read, so BadPicture is asked
    // first and the control goes on with an empty mask.
    c->mask = fi->sPicture && !bad ? fi->sPicture : "";
    f.room = static_cast<int>(c->mask.size());
    // The function pointer is captured by value, so the callback does not depend on the info
    // structure later.
    if (DEFAULTFUNC d = fi->lpfnDefault) f.default_fn = [d](char* b, long n) { d(b, n); };
    if (VALIDFUNC v = fi->lpfnValid) {
      HWND owner = hwnd_;
      f.valid_fn = [v, owner](char* value) { return v(owner, value) != FALSE; };
    }
    if (const ADJUSTINFO* a = fi->lpaiAdjust) {
      f.adjust_file = a->iFile;
      f.adjust_field = a->field ? a->field : "";
      f.on_add = a->onAdd;
      f.on_delete = a->onDelete;
    }
    c->vf = view_.Bind(f);
    const ViewField& bound = view_.Bound(c->vf);
    // A field the view does not count as its own is shown but cannot be edited: edits become
    // read-only, check boxes and combos are disabled.
    c->read_only = !bound.own;
    Table* t = TheCatalog().At(f.file);
    const Field* field = t && bound.field >= 0 ? &t->Fields()[static_cast<std::size_t>(bound.field)]
                                               : nullptr;
    if (c->kind == Kind::Edit) {
      if (!field) {
        c->mode = Mode::Unbound;
      } else if (field->type == TQ_FT_NUMERIC) {
        c->mode = Mode::Number;
        if (c->mask.empty() || c->mask.find_first_of("#Zz9") == std::string::npos) {
          // Without a usable picture the digits come from the field's width. Width 10 with 2
          // decimals gives 10 - 3 - 1 = 6 whole digits, and the text limit below becomes 6 + 2 + 2
          // = 10.
          c->whole = field->width - (field->decimals ? field->decimals + 1 : 0) - 1;
          c->decimals = field->decimals;
        } else {
          pic::NumberRoom(c->mask, c->whole, c->decimals);
          // The picture may ask for more decimals than the field has; the smaller number counts,
          // so nothing is typed that the field has no place for.
          c->decimals = std::min(c->decimals, static_cast<int>(field->decimals));
        }
        SendMessageA(c->hwnd, EM_LIMITTEXT, static_cast<WPARAM>(c->whole + c->decimals + 2), 0);
      } else if (field->type == TQ_FT_DATE) {
        c->mode = Mode::Date;
        SendMessageA(c->hwnd, EM_LIMITTEXT, date_mask_.size(), 0);
      } else if (field->type == TQ_FT_TIME) {
        c->mode = Mode::Time;
        SendMessageA(c->hwnd, EM_LIMITTEXT, pic::kTimeMask.size(), 0);
      } else if (field->type == TQ_FT_MEMO) {
        c->mode = Mode::Memo;
        SendMessageA(c->hwnd, EM_LIMITTEXT, TQ_MEMO_BUFFER_SIZE - 1, 0);
      } else {
        // A mask longer than the field is cut to its width first, since both the choice between
        // Fixed and Free and the text limit depend on the final mask.
        if (c->mask.size() > static_cast<std::size_t>(field->width))
          c->mask.resize(static_cast<std::size_t>(field->width));
        c->mode = pic::IsFixedLayout(c->mask) ? Mode::Fixed : Mode::Free;
        SendMessageA(c->hwnd, EM_LIMITTEXT,
                     c->mask.empty() ? static_cast<WPARAM>(field->width) : c->mask.size(), 0);
      }
      if (c->read_only) SendMessageA(c->hwnd, EM_SETREADONLY, TRUE, 0);
    } else if (c->read_only) {
      EnableWindow(c->hwnd, FALSE);
    }
    if (c->kind == Kind::Combo) FillCombo(c);
  }
  // Combos without a field were passed over by the loop above but still need their list.
  for (Control* c : controls_)
    if (c->kind == Kind::Combo && c->vf < 0) FillCombo(c);
}

const std::string& DataWindow::MaskOf(const Control* c) const {
  static const std::string time_mask(pic::kTimeMask);
  if (c->mode == Mode::Date) return date_mask_;
  if (c->mode == Mode::Time) return time_mask;
  return c->mask;
}

// Builds the list anew, both at binding and on each drop-down, so that values taken from records
// are current. An entry that CrossRefValues accepts is replaced by the values it finds; another
// entry is added as it stands. The info of a combo must really be a FIELDCOMBOINFO, as the cast is
// not checked.
void DataWindow::FillCombo(Control* c) {
  const auto* info = static_cast<const FIELDCOMBOINFO*>(c->info);
  // Read before the reset empties the control; a combo without a field has no record to take its
  // selection from, so this text is selected again.
  const std::string current = TextOf(c->hwnd);
  loading_ = true;
  SendMessageA(c->hwnd, CB_RESETCONTENT, 0, 0);
  for (int i = 0; info && info->lplpszStrings && i < info->iStrings; ++i) {
    const char* s = info->lplpszStrings[i];
    if (!s) continue;
    std::vector<std::string> values;
    if (TheCatalog().CrossRefValues(s, values)) {
      for (const std::string& v : values)
        SendMessageA(c->hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(v.c_str()));
    } else {
      SendMessageA(c->hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    }
  }
  loading_ = false;
  if (c->vf >= 0)
    ShowValue(c);
  else
    SendMessageA(c->hwnd, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(current.c_str()));
}

// ---- Values shown ---------------------------------------------------------------------

void DataWindow::ShowValue(Control* c) {
  if (c->vf < 0) return;
  const std::string value = view_.Text(c->vf);
  // The old state is put back at the end instead of false, so a call made while loading_ is
  // already set does not clear it too early.
  const bool was = loading_;
  loading_ = true;
  switch (c->kind) {
    case Kind::Check:
      SendMessageA(c->hwnd, BM_SETCHECK, !value.empty() && value[0] == 'T' ? BST_CHECKED : BST_UNCHECKED, 0);
      break;
    case Kind::Combo: {
      const std::string v = Trim(value);
      LRESULT at = SendMessageA(c->hwnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                reinterpret_cast<LPARAM>(v.c_str()));
      // A stored value that is not in the list is added to it; otherwise the combo would look
      // empty although the record has a value.
      if (at == CB_ERR && !v.empty())
        at = SendMessageA(c->hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(v.c_str()));
      SendMessageA(c->hwnd, CB_SETCURSEL, v.empty() ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(at), 0);
      break;
    }
    case Kind::Edit: {
      std::string text;
      switch (c->mode) {
        case Mode::Number:
          // The focused control shows the plain number for editing, the others the number through
          // the picture. This is why ShowValue is called again when the focus comes and goes.
          text = GetFocus() == c->hwnd ? Trim(value) : pic::ShowNumber(c->mask, value);
          // If the picture yields nothing for a value that is there, the plain value is shown, so
          // it does not look like an empty field.
          if (text.empty() && !Trim(value).empty()) text = Trim(value);
          break;
        case Mode::Date: text = pic::ShowDate(dates_, value); break;
        case Mode::Time: text = pic::ShowTime(value); break;
        case Mode::Fixed: text = pic::Layout(c->mask, value); break;
        default: text = RightTrim(value); break;
      }
      // Setting the text puts the caret back at the start, so equal text is left alone.
      if (TextOf(c->hwnd) != text) SetWindowTextA(c->hwnd, text.c_str());
      break;
    }
    default:
      break;
  }
  loading_ = was;
}

void DataWindow::ShowValues() {
  for (Control* c : controls_) {
    ShowValue(c);
    // The link field takes its value from the parent's record; a window
    // that follows no parent record lets the user give it.
    if (c->vf >= 0 && view_.Bound(c->vf).link && !c->read_only) {
      const bool enable = !view_.Following() && !c->security_locked;
      // EnableWindow is called only on a real change, which spares needless repainting. Recalc
      // follows and may still disable the control through lpfnDisable.
      if ((IsWindowEnabled(c->hwnd) != FALSE) != enable) EnableWindow(c->hwnd, enable);
    }
  }
  Recalc();
  UpdateStatus();
}

void DataWindow::FromControl(Control* c) {
  // Three cases store nothing: the window is writing the control itself, the control has no field,
  // or the field is not the view's own.
  if (loading_ || c->vf < 0 || c->read_only) return;
  switch (c->kind) {
    case Kind::Check:
      view_.Set(c->vf, SendMessageA(c->hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED ? "T" : "F");
      break;
    case Kind::Combo: {
      const LRESULT at = SendMessageA(c->hwnd, CB_GETCURSEL, 0, 0);
      std::string text;
      if (at != CB_ERR) {
        const LRESULT n = SendMessageA(c->hwnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0);
        // CB_GETLBTEXT writes a terminator beyond the reported length, hence one byte more; the
        // resize then cuts the string at that terminator. With nothing selected the text stays
        // empty, and that is stored.
        text.assign(static_cast<std::size_t>(n > 0 ? n : 0) + 1, '\0');
        SendMessageA(c->hwnd, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text.data()));
        text.resize(std::strlen(text.c_str()));
      }
      view_.Set(c->vf, text);
      break;
    }
    case Kind::Edit: {
      const std::string text = TextOf(c->hwnd);
      std::string stored;
      switch (c->mode) {
        // Runs on each keystroke, so a half-typed date is normal here. What cannot be converted is
        // given to the view as an empty value together with a message naming the text.
        case Mode::Date:
          if (pic::ToDate(dates_, text, stored))
            view_.Set(c->vf, stored);
          else
            view_.Set(c->vf, "", "Invalid Date: " + text);
          break;
        case Mode::Time:
          if (pic::ToTime(text, stored))
            view_.Set(c->vf, stored);
          else
            view_.Set(c->vf, "", "Invalid Time: " + text);
          break;
        // The text is first laid out over the mask and then reduced to its stored form, so the
        // typed text need not match the mask exactly.
        case Mode::Fixed: view_.Set(c->vf, pic::Stored(c->mask, pic::Layout(c->mask, text))); break;
        case Mode::Unbound: break;
        default: view_.Set(c->vf, text); break;
      }
      break;
    }
    default:
      break;
  }
  Recalc();
  UpdateStatus();
}

void DataWindow::Recalc() {
  // The scope lasts to the end of the method, so the calculations and the lpfnDisable calls below
  // run inside it. Proc opens one in the same way around a button's function.
  SourceScope scope(&view_);
  char buffer[256];
  for (Control* c : controls_) {
    if (c->kind == Kind::Calc && c->info && c->info->lpfnCalc) {
      buffer[0] = '\0';
      LPCSTR result = c->info->lpfnCalc(hwnd_, buffer);
      // The result may point into buffer, which the next control uses again, so it is copied at
      // once. A null result counts as empty text.
      std::string text = result ? result : "";
      const std::string mask = c->info->sPicture && !BadPicture(c->info->sPicture) ? c->info->sPicture : "";
      // Only a mask with a # formats the result as a number, and when ShowNumber gives nothing the
      // calculated text stays.
      if (!mask.empty() && mask.find('#') != std::string::npos) {
        std::string shown = pic::ShowNumber(mask, text);
        if (!shown.empty()) text = shown;
      }
      if (TextOf(c->hwnd) != text) SetWindowTextA(c->hwnd, text.c_str());
    } else if (c->kind == Kind::Date || c->kind == Kind::Time) {
      char when[64] = {};
      if (c->kind == Kind::Date)
        GetDateFormatA(LOCALE_USER_DEFAULT, 0, nullptr, "MMMM dd, yyyy", when, sizeof when);
      else
        GetTimeFormatA(LOCALE_USER_DEFAULT, 0, nullptr, "hh':'mm':'ss tt", when, sizeof when);
      // The timer brings this up each second, mostly with an unchanged date; comparing first
      // avoids a repaint each time.
      if (TextOf(c->hwnd) != when) SetWindowTextA(c->hwnd, when);
    }
    if (c->info && c->info->lpfnDisable && Bound(c) && !c->read_only) {
      const bool disabled = c->info->lpfnDisable() != FALSE;
      const bool link = c->vf >= 0 && view_.Bound(c->vf).link && view_.Following();
      // All three reasons to disable are weighed together, because this line has the last word
      // after ShowValues: a field freed by lpfnDisable must still stay shut for a security level
      // or a followed parent record.
      const bool enable = !disabled && !c->security_locked && !link;
      if ((IsWindowEnabled(c->hwnd) != FALSE) != enable) EnableWindow(c->hwnd, enable);
    }
  }
}

void DataWindow::UpdateStatus() {
  // The windows share one status line, so only the active one may write to it. A window that
  // becomes active writes its own through kShowStatus.
  if (!Active()) return;
  if (!view_.HasData()) {
    SetStatusRecord("");
    return;
  }
  std::string text = view_.IsNew() ? "New Record" : "Record " + std::to_string(view_.Number());
  if (view_.Deleted()) text += " (Deleted)";
  if (view_.Modified()) text += ", Changed";
  Table* t = view_.table();
  text += view_.Order() >= 0 && t ? "  Index: " + t->IndexField(view_.Order()) : "  Natural Order";
  if (view_.ShowingDeleted()) text += "  Deleted Shown";
  SetStatusRecord(text);
}

void DataWindow::FocusField(int vf) {
  for (Control* c : controls_)
    if (c->vf == vf) {
      SetFocus(c->hwnd);
      return;
    }
}

void DataWindow::FocusFirst() {
  for (Control* c : controls_) {
    if (!Bound(c) || c->read_only || !IsWindowVisible(c->hwnd) || !IsWindowEnabled(c->hwnd))
      continue;
    SetFocus(c->hwnd);
    return;
  }
}

// Asked before a control's content may change. On false the callers drop the key or put the old
// value back.
bool DataWindow::BeginEdit(Control* c) {
  if (c->vf < 0 || c->read_only) return false;
  return view_.BeginEdit();
}

// ---- Typing -----------------------------------------------------------------------------

LRESULT DataWindow::ControlMessage(Control* c, UINT message, WPARAM wParam, LPARAM lParam,
                                   bool& done) {
  if (c->kind != Kind::Edit) {
    if (message == WM_SETFOCUS && c->info) {
      last_focus_ = c->hwnd;
      ShowHelpOf(c->info->Id);
    }
    return 0;
  }
  // In these three modes the text has fixed positions, so a deletion must go through the editing
  // rules: the control's own would pull the following characters out of place.
  const bool typed = c->mode == Mode::Fixed || c->mode == Mode::Date || c->mode == Mode::Time;
  const EditRules field{c->mode, typed ? std::string_view(MaskOf(c)) : std::string_view(c->mask),
                        c->whole, c->decimals};
  // A function and not a value, because the text and selection must be read after BeginEdit, which
  // may cause the view to show the record again.
  auto state = [&] {
    DWORD from = 0, to = 0;
    SendMessageA(c->hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    return EditState{TextOf(c->hwnd), static_cast<int>(from), static_cast<int>(to)};
  };
  // Carries out what the editing rules decided.
  auto apply = [&](const EditStep& step) -> LRESULT {
    switch (step.kind) {
      case EditStep::Pass:
        return CallWindowProcA(c->base, c->hwnd, message, wParam, lParam);
      case EditStep::PassChar:
        // Through unsigned char, since a letter above 127 in a signed char would otherwise reach
        // the control as a negative number.
        return CallWindowProcA(c->base, c->hwnd, message, static_cast<unsigned char>(step.ch), lParam);
      case EditStep::SetText:
        SetWindowTextA(c->hwnd, step.text.c_str());
        SendMessageA(c->hwnd, EM_SETSEL, static_cast<WPARAM>(step.caret), step.caret);
        return 0;
      case EditStep::ReplaceSelection:
        // TRUE keeps the replacement undoable for the control's own WM_UNDO.
        SendMessageA(c->hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(step.text.c_str()));
        return 0;
      case EditStep::Refuse:
        MessageBeep(0);
        return 0;
    }
    return 0;
  };
  switch (message) {
    case WM_CHAR: {
      const char ch = static_cast<char>(wParam);
      if (ch == 0x16 || ch == 0x18 || ch == 0x1A) {
        // Ctrl+V, Ctrl+X and Ctrl+Z take the way of the menu commands.
        SendMessageA(c->hwnd, ch == 0x16 ? WM_PASTE : ch == 0x18 ? WM_CUT : WM_UNDO, 0, 0);
        done = true;
        return 0;
      }
      // Backspace goes on to the editing rules; other control characters are left with done unset.
      // The cast keeps letters above 127, negative in a signed char, from counting as less than
      // 32.
      if (static_cast<unsigned char>(ch) < 32 && ch != '\b') return 0;
      done = true;
      if (c->mode == Mode::Unbound) return CallWindowProcA(c->base, c->hwnd, message, wParam, lParam);
      if (!BeginEdit(c)) return 0;
      return apply(TypeKey(field, state(), ch));
    }
    case WM_KEYDOWN:
      // Of the keys only Delete is taken here, as it produces no WM_CHAR; Backspace does and is
      // handled above.
      if (wParam != VK_DELETE || c->mode == Mode::Unbound) return 0;
      done = true;
      if (!BeginEdit(c)) return 0;
      return apply(DeleteKey(field, state()));
    case WM_PASTE: {
      if (c->mode == Mode::Unbound) return 0;
      done = true;
      if (!BeginEdit(c)) return 0;
      return apply(PasteText(field, state(), ClipboardText(c->hwnd)));
    }
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
      if (c->mode == Mode::Unbound) return 0;
      done = true;
      if (!BeginEdit(c)) return 0;
      if (typed && message != WM_UNDO) {
        // For a fixed layout, cutting is split in two: the control copies the selection itself,
        // then the editing rules clear it. Copying has to come first, while the text is still
        // there.
        if (message == WM_CUT) CallWindowProcA(c->base, c->hwnd, WM_COPY, 0, 0);
        return apply(ClearSelection(field, state()));
      }
      return CallWindowProcA(c->base, c->hwnd, message, wParam, lParam);
    case WM_SETFOCUS: {
      last_focus_ = c->hwnd;
      if (c->info) ShowHelpOf(c->info->Id);
      done = true;
      // The control's own handling comes first, since it may set the caret; the selection made
      // below has to follow it to last.
      const LRESULT r = CallWindowProcA(c->base, c->hwnd, message, wParam, lParam);
      if (c->mode == Mode::Number) {
        ShowValue(c);
        SendMessageA(c->hwnd, EM_SETSEL, 0, -1);
      } else if (typed) {
        SendMessageA(c->hwnd, EM_SETSEL, static_cast<WPARAM>(pic::NextSlot(MaskOf(c), 0)),
                     pic::NextSlot(MaskOf(c), 0));
      }
      return r;
    }
    case WM_KILLFOCUS: {
      done = true;
      const LRESULT r = CallWindowProcA(c->base, c->hwnd, message, wParam, lParam);
      // The focus has left by now, so ShowValue brings the number back in its picture.
      if (c->mode == Mode::Number) ShowValue(c);
      return r;
    }
    default:
      return 0;
  }
}

// ---- Commands -----------------------------------------------------------------------------

int DataWindow::ChooseIndex() {
  Table* t = view_.table();
  // A negative answer also covers a window without a table. The callers rely on this: ID_FIND uses
  // t without a check once the index is 0 or more.
  if (!t || t->IndexCount() == 0) return -1;
  // The index of the field being worked on, else the one in use, else the
  // first.
  if (Control* c = ControlOf(last_focus_)) {
    if (c->vf >= 0 && view_.Bound(c->vf).own) {
      const int i = t->IndexOfField(view_.Bound(c->vf).name);
      if (i >= 0) return i;
    }
  }
  return view_.Order() >= 0 ? view_.Order() : 0;
}

// The one place where record commands are carried out: the menu's kCommand, the buttons, Enter and
// Esc and the scroll bar all come here. The status line is written at the end, whatever the
// command did.
void DataWindow::RecordCommand(int id) {
  Table* t = view_.table();
  switch (id) {
    case IDOK:
      if (view_.Save(true)) SetStatusHelp("Record Saved");
      break;
    case IDCANCEL:
      view_.Cancel();
      break;
    case IDADD:
      if (view_.Add()) FocusFirst();
      break;
    case ID_DELETE:
      view_.DeleteOrUndelete();
      break;
    case kGoFirst:
    case kGoPrevious:
    case kGoNext:
    case kGoLast: {
      const DataView::Move move = id == kGoFirst      ? DataView::Move::First
                                  : id == kGoPrevious ? DataView::Move::Previous
                                  : id == kGoNext     ? DataView::Move::Next
                                                      : DataView::Move::Last;
      // With unsaved changes a failed move may mean that the record could not be left, so the
      // message about the end of the file is kept for an unmodified record.
      if (!view_.Go(move) && !view_.Modified()) {
        MessageBeep(0);
        SetStatusHelp(id == kGoNext || id == kGoLast ? "No More Records" : "No Records Before");
      }
      break;
    }
    case ID_NATURAL:
      view_.UseNatural();
      break;
    case ID_INDEX: {
      const int i = ChooseIndex();
      if (i < 0)
        Show(Box::Information, AppCaption(), "There Is No Index On " + (t ? t->Name() : std::string("This Window")));
      else
        view_.UseIndex(i);
      break;
    }
    case ID_FIND: {
      const int i = ChooseIndex();
      if (i < 0) {
        Show(Box::Information, AppCaption(), "There Is No Index On " + (t ? t->Name() : std::string("This Window")));
        break;
      }
      std::string value;
      if (!Input("Find", "Find " + t->IndexField(i) + ":", value, false)) break;
      if (!view_.Find(i, value)) Show(Box::Information, AppCaption(), "No Record Found For " + value);
      break;
    }
    case ID_DELETED:
      view_.ShowDeleted(!view_.ShowingDeleted());
      break;
    case ID_MENU_IMPORT:
      ImportExport();
      break;
    case ID_PACK_FILE:
      Pack();
      break;
    case ID_UNDO:
    case ID_CUT:
    case ID_COPY:
    case ID_PASTE:
    case ID_CLEAR: {
      HWND focus = GetFocus();
      // Only a control within this window gets the command. It is sent as an ordinary edit message
      // and so passes through ControlMessage, where the masks and BeginEdit apply as they do for
      // typing.
      if (!focus || !IsChild(hwnd_, focus)) break;
      const UINT m = id == ID_UNDO ? WM_UNDO : id == ID_CUT ? WM_CUT : id == ID_COPY ? WM_COPY
                     : id == ID_PASTE ? WM_PASTE : WM_CLEAR;
      SendMessageA(focus, m, 0, 0);
      break;
    }
    default:
      break;
  }
  UpdateStatus();
}

void DataWindow::ImportExport() {
  Table* t = view_.table();
  if (!t) return;
  const int reply = Show(Box::QuestionCancel, AppCaption(),
                        "Export The Records Of " + t->Name() +
                            " To A File?\r\n(No: Import Records From A File Into It)");
  if (reply != kReplyYes && reply != kReplyNo) return;
  // The record being edited is settled before either direction, so the file is not read or added
  // to beside a pending change.
  if (!view_.CanClose()) return;
  std::string name;
  if (reply == kReplyYes) {
    if (!FileName(true, "Export Records", name)) return;
    std::int32_t written = 0;
    if (ExportCsv(*t, name, written))
      Show(Box::Information, AppCaption(), std::to_string(written) + " Records Exported To " + name);
    else
      Show(Box::Warning, AppCaption(), "Unable To Create File: " + name);
    return;
  }
  if (!FileName(false, "Import Records", name)) return;
  const ImportResult r = ImportCsv(*t, name, TheCatalog().max_records);
  // With nothing added the error is the whole result; otherwise the counts are reported and the
  // view is refreshed.
  if (!r.error.empty() && r.added == 0) {
    Show(Box::Warning, AppCaption(), r.error);
    return;
  }
  std::string text = std::to_string(r.added) + " Records Imported";
  if (r.duplicates) text += "\r\n" + std::to_string(r.duplicates) + " Left Out: Their Key Exists";
  if (r.refused) text += "\r\n" + std::to_string(r.refused) + " Left Out: A Value Does Not Fit";
  if (r.limit_reached) text += "\r\n" + TheCatalog().max_records_message;
  Show(Box::Information, AppCaption(), text);
  TheCatalog().RecordChanged(view_.File(), 0, nullptr);
  view_.Refresh();
}

void DataWindow::Pack() {
  Table* t = view_.table();
  if (!t) return;
  // The count includes this copy, so more than 1 means that somebody else is working.
  if (TheCatalog().Locks().Shared() && UsersWorking(TheCatalog(), AppCaption()) > 1) {
    Show(Box::Warning, AppCaption(), "Other Users Are Working: " + t->Name() +
                                 " Can Only Be Packed When No One Else Uses The Application");
    return;
  }
  if (Show(Box::Question, AppCaption(), "Remove The Deleted Records Of " + t->Name() + " For Good?") !=
      kReplyYes)
    return;
  // Every window of the file gives up its record first: the records are
  // numbered anew.
  if (SendToDataWindows(kQueryClose, static_cast<WPARAM>(view_.File()), 1) == FALSE) return;
  HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  // Taken before packing, because the difference is the number removed: 120 before and 113 after
  // reports 7.
  const std::int32_t before = t->Count();
  const bool ok = t->Pack();
  SetCursor(old);
  // Sent whether or not the packing succeeded, so each window of the file starts its view again
  // and keeps no old record number.
  SendToDataWindows(kFileReplaced, static_cast<WPARAM>(view_.File()), 0);
  if (ok)
    Show(Box::Information, AppCaption(), t->Name() + " Packed: " + std::to_string(before - t->Count()) +
                                     " Deleted Records Removed");
}

void DataWindow::FilesChanged() {
  if (!view_.HasData() || !TheCatalog().Locks().Shared()) return;
  const std::uint32_t changes = TheCatalog().Locks().Changes(view_.File());
  if (changes == seen_changes_) return;
  seen_changes_ = changes;
  // A record being edited is not reloaded, as that would replace what the user has typed.
  if (!view_.Modified() && !view_.Editing()) view_.Refresh();
}

void DataWindow::Paint(HDC dc) {
  RECT rc;
  GetClientRect(hwnd_, &rc);
  const LOGBRUSH& b = info_.lbBrush;
  if (b.lbStyle == BS_PATTERN || b.lbStyle == BS_DIBPATTERN) {
    // Loaded at the first painting and kept for later ones; the destructor deletes it.
    if (!bitmap_ && info_.lpBitmap && *info_.lpBitmap)
      bitmap_ = static_cast<HBITMAP>(LoadImageA(_hInstance, info_.lpBitmap, IMAGE_BITMAP, 0, 0, 0));
    BITMAP bm{};
    if (bitmap_ && GetObjectA(bitmap_, sizeof bm, &bm) && bm.bmWidth > 0 && bm.bmHeight > 0) {
      // Tiled from the top left corner.
      HDC mem = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(mem, bitmap_);
      for (int y = 0; y < rc.bottom; y += bm.bmHeight)
        for (int x = 0; x < rc.right; x += bm.bmWidth)
          BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
      // A bitmap can be selected into only one device context at a time, so it is taken out again
      // before the next painting needs it.
      SelectObject(mem, old);
      DeleteDC(mem);
      return;
    }
    FillRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    return;
  }
  if (!back_) {
    LOGBRUSH lb = b;
    // Any style but a hatched one is made solid, so an empty brush also paints its colour and the
    // background does get erased.
    if (lb.lbStyle != BS_HATCHED) lb.lbStyle = BS_SOLID;
    back_ = CreateBrushIndirect(&lb);
  }
  FillRect(dc, &rc, back_ ? back_ : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

// A case that returns has settled the message; one that breaks goes on to DefMDIChildProcA at the
// end.
LRESULT DataWindow::Proc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      HWND from = reinterpret_cast<HWND>(lParam);
      Control* c = ControlOf(from);
      if (!from) {
        RecordCommand(id);   // Enter and Esc in a field
        return 0;
      }
      if (!c) break;
      // BeginEdit is not asked here: for typed changes ControlMessage did so before the text
      // changed, and for the window's own writing loading_ makes FromControl return.
      if (c->kind == Kind::Edit && code == EN_CHANGE) {
        FromControl(c);
      } else if (c->kind == Kind::Check && (code == BN_CLICKED || code == BN_DOUBLECLICKED)) {
        if (loading_) break;
        // FromControl reads the state the box has after the click. When editing is refused,
        // ShowValue therefore has to bring the record's value back.
        if (!BeginEdit(c))
          ShowValue(c);
        else
          FromControl(c);
      } else if (c->kind == Kind::Combo && code == CBN_DROPDOWN) {
        // The refill happens before the list opens, so values from other records added since then
        // are in it.
        FillCombo(c);
      } else if (c->kind == Kind::Combo && code == CBN_SELCHANGE) {
        if (loading_) break;
        if (!BeginEdit(c))
          ShowValue(c);
        else
          FromControl(c);
      } else if (c->kind == Kind::Combo && code == CBN_SETFOCUS) {
        last_focus_ = c->hwnd;
        if (c->info) ShowHelpOf(c->info->Id);
      } else if (c->kind == Kind::Button && code == BN_CLICKED) {
        if (id == IDOK || id == IDCANCEL || id == IDADD) {
          RecordCommand(id);
        } else if (c->info && c->info->lpfnValid) {
          // For a button lpfnValid is the action to run, with an empty buffer in place of a field
          // value; its result is not used.
          char buffer[256] = {};
          SourceScope scope(&view_);
          c->info->lpfnValid(hwnd_, buffer);
          if (IsWindow(hwnd_)) Recalc();
        }
      }
      return 0;
    }
    case kCommand:
      RecordCommand(static_cast<int>(wParam));
      return 0;
    // If the low word of lParam is set, wParam is the control to go to; otherwise wParam tells the
    // direction, with nonzero meaning backwards.
    case WM_NEXTDLGCTL: {
      // Tab and Shift+Tab, as in a dialog box.
      HWND next = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                 : GetNextDlgTabItem(hwnd_, GetFocus(), wParam != 0);
      if (next) {
        SetFocus(next);
        // Only controls that report DLGC_HASSETSEL know EM_SETSEL. For a masked edit this replaces
        // the caret position just set in WM_SETFOCUS with a selection of the whole text.
        if (SendMessageA(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
          SendMessageA(next, EM_SETSEL, 0, -1);
      }
      return 0;
    }
    case DM_GETDEFID:
      // Enter in a field saves the record, as OK does.
      return MAKELONG(IDOK, DC_HASDEFID);
    case kQueryClose:
      // lParam 1: only the windows of file wParam.
      if (lParam == 1 && view_.File() != static_cast<int>(wParam)) return TRUE;
      return QueryClose();
    case kFilesChanged:
      FilesChanged();
      return 0;
    case kFileReplaced:
      // Record numbers from before the packing no longer hold, so the view starts afresh instead
      // of refreshing.
      if (view_.File() == static_cast<int>(wParam)) view_.Start();
      return 0;
    case WM_VSCROLL: {
      int id = 0;
      switch (LOWORD(wParam)) {
        case SB_LINEUP:
        case SB_PAGEUP: id = kGoPrevious; break;
        case SB_LINEDOWN:
        case SB_PAGEDOWN: id = kGoNext; break;
        case SB_TOP: id = kGoFirst; break;
        case SB_BOTTOM: id = kGoLast; break;
        // Position 1 is the resting place and moves nothing; 0 goes to the first record, 2 to the
        // last.
        case SB_THUMBPOSITION: id = HIWORD(wParam) == 0 ? kGoFirst : HIWORD(wParam) >= 2 ? kGoLast : 0; break;
        default: break;
      }
      if (id) RecordCommand(id);
      // The thumb returns to the middle after each action, ready to be dragged either way again.
      SetScrollPos(hwnd_, SB_VERT, 1, TRUE);
      return 0;
    }
    case WM_TIMER:
      // The timer exists only if the window has a Time control, but its tick recalculates the Calc
      // controls too.
      Recalc();
      return 0;
    case WM_ERASEBKGND:
      Paint(reinterpret_cast<HDC>(wParam));
      // Nonzero tells Windows that the background is erased, so the class needs no brush of its
      // own.
      return 1;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX: {
      Control* c = ControlOf(reinterpret_cast<HWND>(lParam));
      if (!c || !c->info) break;
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, static_cast<COLORREF>(c->info->lColorFore) & 0xFFFFFF);
      SetBkColor(dc, static_cast<COLORREF>(c->info->lColorBack) & 0xFFFFFF);
      // Windows paints with the brush after this returns, so it is made once and kept with the
      // control instead of being deleted here. The mask leaves just the three colour bytes.
      if (!c->back) c->back = CreateSolidBrush(static_cast<COLORREF>(c->info->lColorBack) & 0xFFFFFF);
      return reinterpret_cast<LRESULT>(c->back);
    }
    case WM_MDIACTIVATE:
      if (reinterpret_cast<HWND>(lParam) == hwnd_) {
        // While the window is being made (SetIgnore) its record is fresh.
        if (!Ignoring()) FilesChanged();
        // Posted and not called directly, because UpdateStatus asks the MDI client which window is
        // active, and that should be answered after the activation is complete.
        PostMessageA(hwnd_, kShowStatus, 0, 0);
      } else if (reinterpret_cast<HWND>(lParam) == nullptr) {
        // No window takes over, so nobody else would clear the record text.
        SetStatusRecord("");
      }
      break;
    case kShowStatus:
      UpdateStatus();
      return 0;
    case WM_SETFOCUS: {
      // DefMDIChildProcA has to see this message, as it activates the child window; only then does
      // the focus move on to a control.
      const LRESULT r = DefMDIChildProcA(hwnd_, message, wParam, lParam);
      if (last_focus_ && IsWindow(last_focus_))
        SetFocus(last_focus_);
      else
        FocusFirst();
      return r;
    }
    case WM_CLOSE:
      // Returning without the default handling keeps the window open, since it is that handling
      // which destroys it.
      if (!QueryClose()) return 0;
      break;
    default:
      break;
  }
  return DefMDIChildProcA(hwnd_, message, wParam, lParam);
}

// ---- The window class ----------------------------------------------------------------------

namespace {

LRESULT CALLBACK DataWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  DataWindow* w = DataWindowOf(hwnd);
  if (message == WM_CREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    const auto* mdi = static_cast<const MDICREATESTRUCTA*>(cs->lpCreateParams);
    const auto* params = mdi ? reinterpret_cast<const CreateParams*>(mdi->lParam) : nullptr;
    w = new DataWindow(hwnd, params ? params->init : nullptr, params ? params->number : 0);
    // The pointer is stored before Create runs the initialiser: controls made there are registered
    // with their DataWindow, and ControlCreated does nothing when it is given none.
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(w));
    w->Create();
    return 0;
  }
  // Some messages arrive before WM_CREATE, when there is no object yet.
  if (!w) return DefMDIChildProcA(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    const LRESULT r = DefMDIChildProcA(hwnd, message, wParam, lParam);
    // WM_NCDESTROY is the last message of a window. The pointer is cleared before the object goes,
    // so DataWindowOf cannot hand out a deleted one.
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    delete w;
    return r;
  }
  return w->Proc(message, wParam, lParam);
}

}  // namespace

// The class name is checked because only windows of this class keep a DataWindow in their user
// data; another window's value there could be anything. Also null before WM_CREATE has stored the
// pointer.
DataWindow* DataWindowOf(HWND hwnd) {
  if (!hwnd) return nullptr;
  char name[32] = {};
  GetClassNameA(hwnd, name, sizeof name);
  if (lstrcmpiA(name, TQ_CLASS_DATABASE) != 0) return nullptr;
  return reinterpret_cast<DataWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

DataView* ViewOf(HWND hwnd) {
  DataWindow* w = DataWindowOf(hwnd);
  return w ? &w->view() : nullptr;
}

LRESULT ControlMessage(DataWindow* w, Control* c, UINT message, WPARAM wParam, LPARAM lParam,
                       bool& done) {
  return w ? w->ControlMessage(c, message, wParam, lParam, done) : 0;
}

void ControlCreated(DataWindow* w, Control* c) {
  if (w) w->Register(c);
}

void ControlDestroyed(DataWindow* w, Control* c) {
  if (w) w->Unregister(c);
}

bool RegisterDataWindowClass(HINSTANCE instance) {
  WNDCLASSA wc{};
  // A class that is already registered counts as success, so this may be called again.
  if (GetClassInfoA(instance, TQ_CLASS_DATABASE, &wc)) return true;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = DataWindowProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, "AppIcon");
  if (!wc.hIcon) wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = TQ_CLASS_DATABASE;
  return RegisterClassA(&wc) != 0;
}

LRESULT SendToDataWindows(UINT message, WPARAM wParam, LPARAM lParam) {
  // Answers FALSE when any window answered FALSE.
  LRESULT all = TRUE;
  // The handles are gathered first because a message may close windows or change their order,
  // which would upset a walk along the live chain; IsWindow then skips those that have gone. All
  // are asked even after a refusal. The answer means something for kQueryClose only, as Proc
  // returns 0 for the other two broadcasts.
  std::vector<HWND> windows;
  for (HWND child = GetWindow(_hWndMDIClient, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (DataWindowOf(child)) windows.push_back(child);
  for (HWND child : windows)
    if (IsWindow(child) && SendMessageA(child, message, wParam, lParam) == FALSE) all = FALSE;
  return all;
}

}  // namespace tqkit::win

HWND TqCreateMDIChild(LPCSTR lpszClass, LPCSTR lpszTitle, DWORD dwStyle, int x, int y, int cx,
                      int cy, HWND hwndClient, HINSTANCE hInstance, long lInit,
                      int iWindowNumber) {
  INITFUNC init = nullptr;
  // The initialiser comes as a long, so the code builds only where a function pointer has the same
  // size; the bytes are then copied over unchanged.
  static_assert(sizeof init == sizeof lInit);
  std::memcpy(&init, &lInit, sizeof init);
  tqkit::win::CreateParams params{init, iWindowNumber};
  MDICREATESTRUCTA mcs{};
  mcs.szClass = lpszClass && *lpszClass ? lpszClass : TQ_CLASS_DATABASE;
  mcs.szTitle = lpszTitle ? lpszTitle : "";
  mcs.hOwner = hInstance ? hInstance : _hInstance;
  mcs.x = x;
  mcs.y = y;
  mcs.cx = cx;
  mcs.cy = cy;
  // The scroll bar is asked for in any case; Create hides it when the window has no data.
  mcs.style = dwStyle | WS_VSCROLL;
  // Points to a local variable, which works because WM_MDICREATE is sent and not posted: WM_CREATE
  // has read it before SendMessageA returns.
  mcs.lParam = reinterpret_cast<LPARAM>(&params);
  HWND client = hwndClient ? hwndClient : _hWndMDIClient;
  return reinterpret_cast<HWND>(SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
}
