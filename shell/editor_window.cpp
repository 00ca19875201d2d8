/*
 * Implements a text editor as an MDI child around a multiline edit control. The control holds the
 * text and, in its modify flag, whether there are unsaved changes; the object keeps the file name,
 * the font and the find dialog's data. Code that replaces the text or clears the flag tells the
 * main frame afterwards, since the control does not report such changes. New, opening another file
 * and closing first pass through SaveChangesFirst. Find and Replace run in a modeless dialog whose
 * messages lead back to their editor through EditorOfFindMessage and OnFindMessage.
 */
#include "shell/editor_window.h"

#include <vector>

#include "common/messages.h"
#include "common/paths.h"
#include "common/string_numbers.h"
#include "common/string_table.h"
#include "resource.h"
#include "shell/application.h"
#include "shell/main_frame.h"
#include "winui/win32_owner.h"

namespace tq::shell {
namespace {

constexpr char kClassName[] = "EDITFILE";
constexpr char kCaption[] = "Edit File";
// The same id is given to the control in WM_CREATE and tested in WM_COMMAND.
constexpr int kEditId = 1;
// The current directory is the open desktop's, so a file dialog must not change it.
constexpr unsigned kKeepFolder = OFN_NOCHANGEDIR;

// A box of the editor's own, with the program's caption.
int Tell(BoxKind kind, const std::string& text, HWND owner) {
  MessageRequest m;
  m.kind = kind;
  m.text = text;
  m.caption = kAppCaption;
  m.owner = tq::win32::OwnerOf(owner);
  return UI().Show(m);
}

std::string Shown(const std::string& file) { return file.empty() ? "the new text" : file; }

// A cleared FR_DOWN means a search upwards.
SearchOptions OptionsOf(const FINDREPLACEA& fr) {
  SearchOptions o;
  o.match_case = (fr.Flags & FR_MATCHCASE) != 0;
  o.whole_word = (fr.Flags & FR_WHOLEWORD) != 0;
  o.down = (fr.Flags & FR_DOWN) != 0;
  return o;
}

}  // namespace

bool EditorWindow::RegisterClass(HINSTANCE instance) {
  return RegisterChildClass(instance, kClassName, LoadIconA(instance, "MORVALE"),
                            reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
}

EditorWindow* EditorWindow::Open(HWND mdi_client, HINSTANCE, const std::string& file) {
  auto* w = new EditorWindow(file);
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | WS_MAXIMIZE;
  if (!w->CreateIn(mdi_client, kClassName, kCaption, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                   CW_USEDEFAULT, style)) {
    // If hwnd_ is set, the window was made and its destruction takes care of the object; deleting
    // it here would be a second delete.
    if (!w->hwnd_) delete w;
    return nullptr;
  }
  if (!file.empty() && !w->Load(file)) {
    // The window already exists when the file proves unreadable, so it is removed the MDI way,
    // through the client. The pointer must not be used after this.
    SendMessageA(mdi_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(w->hwnd_), 0);
    return nullptr;
  }
  return w;
}

EditorWindow::~EditorWindow() {
  if (find_dialog_) {
    // Whatever the dialog still reports no longer reaches this window.
    find_.lCustData = 0;
    ModelessDialogGone(find_dialog_);
    DestroyWindow(find_dialog_);
  }
  if (font_) DeleteObject(font_);
}

// Null once the editor has been destroyed, because the destructor clears lCustData; callers must
// test for it.
EditorWindow* EditorOfFindMessage(const FINDREPLACEA& fr) {
  return reinterpret_cast<EditorWindow*>(fr.lCustData);
}

std::string EditorWindow::Text() const {
  const int n = GetWindowTextLengthA(edit_);
  // One byte more than the length for the terminating zero; an empty control thus still has a
  // valid buffer.
  std::vector<char> buf(static_cast<std::size_t>(n) + 1);
  GetWindowTextA(edit_, buf.data(), n + 1);
  return std::string(buf.data());
}

bool EditorWindow::Modified() const { return edit_ && SendMessageA(edit_, EM_GETMODIFY, 0, 0) != 0; }

bool EditorWindow::Load(const std::string& file) {
  std::string bytes;
  // Read completely before the control is touched: on failure the old text, name and modify flag
  // remain.
  if (!ReadTextFile(file, bytes)) {
    Tell(BoxKind::Warning, "Unable To Read File: " + file, hwnd_);
    return false;
  }
  // The edit control breaks lines at CR LF pairs, hence the conversion.
  SetWindowTextA(edit_, WithCrLf(bytes).c_str());
  SendMessageA(edit_, EM_SETMODIFY, FALSE, 0);
  file_ = file;
  // A multiline edit control sends no EN_CHANGE when its text is set as a whole, so the frame is
  // told directly.
  if (MainFrame* frame = Frame()) frame->ChildModifiedChanged(this);
  return true;
}

bool EditorWindow::SaveTo(const std::string& file) {
  // The new name and the cleared flag follow a successful write. After a failure the text still
  // counts as changed, and false stops a pending close.
  if (!WriteTextFile(file, Text())) {
    Tell(BoxKind::Warning, "Unable To Write File: " + file, hwnd_);
    return false;
  }
  file_ = file;
  SendMessageA(edit_, EM_SETMODIFY, FALSE, 0);
  if (MainFrame* frame = Frame()) frame->ChildModifiedChanged(this);
  return true;
}

bool EditorWindow::Save() { return file_.empty() ? SaveAs() : SaveTo(file_); }

bool EditorWindow::SaveAs() {
  FileDialogRequest r;
  r.save = true;
  r.owner = tq::win32::OwnerOf(hwnd_);
  r.filter = std::string(StringText(kStrAllFilesFilter));
  r.title = "Save Text File As";
  r.initial = file_.empty() ? "" : NameWithExtension(file_);
  r.flags = kKeepFolder;
  // Holds the proposed name going in and the chosen one coming out. A successful save makes it the
  // editor's file, so the next Save goes there without asking.
  std::string name = r.initial;
  if (!UI().FileDialog(r, name)) return false;
  return SaveTo(name);
}

// True means that the caller may drop the text: nothing was changed, the user said No, or the save
// worked. With Yes, a cancelled Save As or a failed write returns false, so the text is not lost.
bool EditorWindow::SaveChangesFirst() {
  if (!Modified()) return true;
  switch (Tell(BoxKind::QuestionCancel, Shown(file_) + " Has Changed ... Save It?", hwnd_)) {
    case kYes: return Save();
    case kNo: return true;
    default: return false;
  }
}

void EditorWindow::New() {
  if (!SaveChangesFirst()) return;
  SetWindowTextA(edit_, "");
  SendMessageA(edit_, EM_SETMODIFY, FALSE, 0);
  file_.clear();
  if (MainFrame* frame = Frame()) frame->ChildModifiedChanged(this);
}

void EditorWindow::OpenAnother() {
  // Asked before the file dialog. Answering No and then cancelling that dialog leaves the text and
  // its modify flag as they were.
  if (!SaveChangesFirst()) return;
  FileDialogRequest r;
  r.owner = tq::win32::OwnerOf(hwnd_);
  r.filter = std::string(StringText(kStrAllFilesFilter));
  r.title = std::string(StringText(kStrOpenTextTitle));
  r.initial = "*.*";
  r.flags = kKeepFolder;
  std::string name = r.initial;
  if (UI().FileDialog(r, name)) Load(name);
}

HMENU EditorWindow::Menu() const {
  MainFrame* frame = Frame();
  return frame ? frame->EditorMenu() : nullptr;
}

bool EditorWindow::MayClose() { return SaveChangesFirst(); }

void EditorWindow::OpenFindDialog(bool replace) {
  // An editor has one dialog at a time: asking for Replace while Find is open brings Find forward.
  if (find_dialog_) {
    SetActiveWindow(find_dialog_);
    return;
  }
  // The structure and both buffers are members because the dialog uses them for as long as it is
  // open. The buffers are not cleared, so the last texts appear again.
  find_ = FINDREPLACEA{};
  find_.lStructSize = sizeof find_;
  // The owner receives the dialog's find messages, so it is the main window and not this child;
  // lCustData below names the editor they are meant for.
  find_.hwndOwner = MainWindow();
  find_.Flags = FR_DOWN;
  find_.lpstrFindWhat = find_what_;
  find_.wFindWhatLen = sizeof find_what_;
  find_.lpstrReplaceWith = replace_with_;
  find_.wReplaceWithLen = sizeof replace_with_;
  find_.lCustData = reinterpret_cast<LPARAM>(this);
  find_dialog_ = replace ? ReplaceTextA(&find_) : FindTextA(&find_);
  ModelessDialogCreated(find_dialog_);
}

bool EditorWindow::FindNext() {
  DWORD start = 0, end = 0;
  SendMessageA(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const SearchOptions o = OptionsOf(find_);
  const std::string what = find_what_;
  // Searching down starts behind the selection, so that the current match is not found again: with
  // 4 to 7 selected the search starts at 7, and upwards it starts from 4.
  const std::size_t at = FindInText(Text(), what, o.down ? end : start, o);
  if (at == std::string::npos) {
    Tell(BoxKind::Information, "Cannot Find: " + what, hwnd_);
    return false;
  }
  SendMessageA(edit_, EM_SETSEL, at, at + what.size());
  SendMessageA(edit_, EM_SCROLLCARET, 0, 0);
  return true;
}

void EditorWindow::ReplaceSelection() {
  DWORD start = 0, end = 0;
  SendMessageA(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const std::string what = find_what_;
  const std::string selected = Text().substr(start, end - start);
  SearchOptions o = OptionsOf(find_);
  // The direction is forced because the selection is searched from its beginning. Equal length and
  // a hit at 0 mean that the selection is the whole match: for "cat", a selected "cats" is left
  // alone.
  o.down = true;
  // TRUE lets the replacement be undone. The caret ends up behind the new text, where the FindNext
  // that follows a replace goes on.
  if (!what.empty() && selected.size() == what.size() && FindInText(selected, what, 0, o) == 0)
    SendMessageA(edit_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(replace_with_));
}

void EditorWindow::ReplaceAll() {
  std::string text = Text();
  if (ReplaceAllText(text, find_what_, replace_with_, OptionsOf(find_)) == 0) {
    Tell(BoxKind::Information, std::string("Cannot Find: ") + find_what_, hwnd_);
    return;
  }
  SetWindowTextA(edit_, text.c_str());
  // Set by hand so that the replaced text counts as unsaved and the close question is asked.
  SendMessageA(edit_, EM_SETMODIFY, TRUE, 0);
  if (MainFrame* frame = Frame()) frame->ChildModifiedChanged(this);
}

void EditorWindow::OnFindMessage(FINDREPLACEA& fr) {
  // Tested first: the dialog is already closing, so its handle is just forgotten, and a later Find
  // makes a new one.
  if (fr.Flags & FR_DIALOGTERM) {
    ModelessDialogGone(find_dialog_);
    find_dialog_ = nullptr;
    return;
  }
  if (fr.Flags & FR_REPLACEALL) {
    ReplaceAll();
  } else if (fr.Flags & FR_REPLACE) {
    // If the selection is no match, nothing is replaced and this press merely finds the first one.
    ReplaceSelection();
    FindNext();
  } else if (fr.Flags & FR_FINDNEXT) {
    FindNext();
  }
}

bool EditorWindow::Command(int id) {
  auto to_edit = [this](UINT msg) { SendMessageA(edit_, msg, 0, 0); };
  switch (id) {
    case CM_FILENEW: New(); return true;
    case CM_FILEOPEN: OpenAnother(); return true;
    case CM_SAVE: Save(); return true;
    case CM_SAVEAS: SaveAs(); return true;
    case CM_EXIT:
      // Only this window closes; the object may be gone afterwards.
      PostMessageA(hwnd_, WM_CLOSE, 0, 0);
      return true;
    case CM_EDITUNDO: to_edit(EM_UNDO); return true;
    case CM_EDITCUT: to_edit(WM_CUT); return true;
    case CM_EDITCOPY: to_edit(WM_COPY); return true;
    case CM_EDITPASTE: to_edit(WM_PASTE); return true;
    case CM_EDITDELETE: to_edit(WM_CLEAR); return true;
    case CM_EDITCLEAR:
      // 0 to -1 selects the whole text, which WM_CLEAR then deletes.
      SendMessageA(edit_, EM_SETSEL, 0, -1);
      to_edit(WM_CLEAR);
      return true;
    case CM_FIND: OpenFindDialog(false); return true;
    case CM_REPLACE: OpenFindDialog(true); return true;
    case CM_FINDNEXT:
      // With nothing searched for yet, the dialog is opened to ask for the text.
      if (find_what_[0])
        FindNext();
      else
        OpenFindDialog(false);
      return true;
    default:
      return false;
  }
}

LRESULT EditorWindow::Handle(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_CREATE: {
      // Created with no size; WM_SIZE fits it to the window. ES_AUTOHSCROLL keeps long lines
      // unwrapped, and ES_NOHIDESEL keeps a found match visible while the find dialog has the
      // focus.
      edit_ = CreateWindowExA(0, "EDIT", "",
                              WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                                  ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL,
                              0, 0, 0, 0, hwnd_, reinterpret_cast<HMENU>(kEditId),
                              reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(hwnd_, GWLP_HINSTANCE)),
                              nullptr);
      // -1 makes the creation of the window fail, and Open then returns null.
      if (!edit_) return -1;
      font_ = CreateFontA(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          FIXED_PITCH | FF_MODERN, "Courier New");
      SendMessageA(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
      // Zero raises the limit to the maximum; by default typing stops at about 32,000 characters.
      SendMessageA(edit_, EM_SETLIMITTEXT, 0, 0);
      break;
    }
    case WM_SIZE: {
      RECT r;
      GetClientRect(hwnd_, &r);
      MoveWindow(edit_, 0, 0, r.right, r.bottom, TRUE);
      // Passed on to the base class as well, since MDI children need the default handling of
      // WM_SIZE.
      break;
    }
    case WM_SETFOCUS:
      // The frame window takes no typing itself, so the focus goes on to the control.
      SetFocus(edit_);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wparam) == kEditId && HIWORD(wparam) == EN_CHANGE) {
        if (MainFrame* frame = Frame()) frame->ChildModifiedChanged(this);
        return 0;
      }
      break;
    default:
      break;
  }
  return MdiChild::Handle(msg, wparam, lparam);
}

}  // namespace tq::shell
