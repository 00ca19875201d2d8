// The window designer's windows: the client that holds the bar and the
// window under design, the item windows, the keyboard hook, and the Grid
// and field-selection dialogs.
#include "windowdesign/ui/window_designer_view.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "common/bitmap.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/string_numbers.h"
#include "dataaccess/registry.h"
#include "window_designer_ids.h"
#include "windowdesign/design_surface.h"
#include "windowdesign/style_lines.h"
#include "windowdesign/ui/field_select_view.h"
#include "windowdesign/ui/item_settings_view.h"
#include "winui/brush_paint.h"
#include "winui/designer_client.h"
#include "winui/dialog_view.h"
#include "winui/key_hook.h"
#include "winui/win32_list.h"
#include "winui/win32_owner.h"
#include "winui/win32_text.h"

namespace tq::ui {
namespace {

// Posted to the client by the keyboard hook: open the settings of the
// current item (the hook itself must not run a dialog).
constexpr UINT kOpenSettings = WM_APP + 0x31;

// WindowDesignerReadout compares a window's class with this name before it reads the user data as
// a Designer, so no other window class may store something else under it.
constexpr char kClientClass[] = "Q_WindowDesigner";
constexpr char kDesignClass[] = "TChildWindow";
constexpr char kItemClass[] = "Q_Control";
constexpr char kBarClass[] = "Q_TDialogWindow";

using tq::win32::OwnerOf;
using tq::win32::Instance;

using tq::win32::ItemText;

// ---- the data file and field choices of a new field

class Win32DesignHost : public tq::DesignHost {
 public:
  // Set once by the Designer constructor to the window that holds the client. Both choices below
  // show their messages and dialogs over it.
  HWND owner = nullptr;

  // Answers true only when the user picked a name and the registry accepted it. On cancel or
  // refusal `path` keeps its old value, because it is assigned last.
  bool ChooseDataFile(std::string& path) override {
    const tq::DriverRegistry registry = tq::LoadDriverRegistry();
    const std::string ext = tq::DefaultDriverExtension();
    tq::FileDialogRequest r;
    r.owner = OwnerOf(owner);
    r.title = "Select DataFile";
    r.filter = registry.FileFilter(ext);
    r.initial = "*" + ext;
    // Drops the first character of the extension and keeps at most three after it: ".text" gives
    // "tex", while an empty or one-character extension gives an empty default.
    r.default_ext = ext.size() > 1 ? ext.substr(1, 3) : std::string();
    std::string name;
    if (!tq::UI().FileDialog(r, name)) return false;
    // Zero means the name is accepted. Any other value is the number of the message to show, with
    // the name filled in.
    if (const int message = registry.CheckDataFileName(name, ext)) {
      tq::MessageWarning(message, name.c_str(), OwnerOf(owner));
      return false;
    }
    path = name;
    return true;
  }

  bool ChooseField(const std::string& path, std::string& field) override;
};

// The driver is looked up first, so the selection dialog runs only for a file that some driver can
// handle. Without one the user gets a warning and `field` is left alone.
bool Win32DesignHost::ChooseField(const std::string& path, std::string& field) {
  if (!tq::DriverForFile(path)) {
    tq::MessageWarning(tq::kStrNoDllEntry, path.c_str(), OwnerOf(owner));
    return false;
  }
  return RunFieldSelect(owner, path, field);
}

// ---- the designer

class Designer;

// Keeps the model (`surface_`) and its windows in step. Input goes to the model first, then the
// windows are moved or rebuilt from it. The object belongs to its client window:
// CreateWindowDesignerClient allocates it and ClientProc deletes it on WM_NCDESTROY. It can't be
// copied, since window user data, `bar_view_` and `hook_` all hold its address.
class Designer {
 public:
  Designer(HWND parent, std::string file) : parent_(parent), file_(std::move(file)) {
    host_.owner = parent;
  }
  Designer(const Designer&) = delete;
  Designer& operator=(const Designer&) = delete;

  bool Create();
  LRESULT ClientMessage(HWND w, UINT msg, WPARAM wparam, LPARAM lparam);
  LRESULT DesignMessage(HWND w, UINT msg, WPARAM wparam, LPARAM lparam);
  LRESULT ItemMessage(HWND w, tq::WindowItem* item, UINT msg, WPARAM wparam, LPARAM lparam);
  INT_PTR BarMessage(UINT msg, WPARAM wparam, LPARAM lparam);
  bool Key(WPARAM key, LPARAM info);

  HWND client() const { return client_; }
  HWND design() const { return design_; }
  std::string Readout() const { return surface_.StatusText(); }

 private:
  bool Active() const;
  void BuildItems();
  void DestroyItems();
  HWND WindowOf(const tq::WindowItem* item) const;
  void PlaceItemWindow(const tq::WindowItem& item);
  void ShowSelection(tq::WindowItem* previous);
  void Changed();
  void PaintItem(HWND w, const tq::WindowItem& item, HDC dc);
  void PaintDesign(HWND w, HDC dc);
  void FillPlaceList();
  void ArmFromList();
  void Settings(tq::WindowItem* item);
  void GridDialog();
  bool Save();
  void Close();
  bool MayClose();
  HCURSOR ArmedCursor();

  // The bar's dialog procedure: its messages go to BarMessage.
  struct Bar : tq::win32::DialogView<Bar> {
    explicit Bar(Designer& designer) : view(designer) {}
    bool Init() { return false; }
    INT_PTR Handle(UINT msg, WPARAM wparam, LPARAM lparam) {
      return view.BarMessage(msg, wparam, lparam);
    }
    Designer& view;
  };

  HWND parent_;
  std::string file_;
  // Declared before `surface_`, which is constructed with it. Members are built in order of
  // declaration and destroyed in reverse, so the host exists for the whole life of the surface.
  Win32DesignHost host_;
  tq::DesignSurface surface_{host_};
  HWND client_ = nullptr, bar_ = nullptr, design_ = nullptr;
  // Its address goes to the bar as the creation parameter. The bar is a child of the client and so
  // is destroyed before the client's WM_NCDESTROY frees this object.
  Bar bar_view_{*this};
  // Keyed by the address of the item, so the map must be rebuilt with BuildItems whenever items
  // are added, removed or reordered. DestroyItems empties it.
  std::map<const tq::WindowItem*, HWND> windows_;
  // Bitmap files by name, read once (a file that cannot be read is kept as
  // none, so that its message is not shown on every repaint).
  std::map<std::string, std::unique_ptr<tq::DibBitmap>> bitmaps_;
  // The last known place, against which WM_WINDOWPOSCHANGED measures what the user did. Code that
  // moves the window with `positioning_` set must update this itself, as Settings does.
  RECT design_rect_{};       // the window under design, in the client
  bool positioning_ = false; // set while the view itself moves windows
  // The state last reported to the parent, not the state itself: that is surface_.Modified().
  // Changed compares the two to find a transition.
  bool modified_ = false;
  // Set around each modal dialog. While it is set Active() answers false, so the key hook leaves
  // the keys to the dialog, and activation does not pull the focus back to the bar.
  bool dialog_open_ = false;
  bool close_decided_ = false;   // OK or Cancel of the bar closes without asking again
  // Loaded by ArmFromList for the chosen entry. It may be null when the resource is missing, and
  // ArmedCursor then falls back to the arrow.
  HCURSOR cursor_ = nullptr;
  // Follows the focus notifications of the bar. It tells where to return the focus on activation
  // and which button PressBarButton clicks, even when the focus has since left the bar.
  HWND last_bar_focus_ = nullptr;
  // The keys while this designer is the active window.
  tq::win32::KeyHookEntry hook_{[this](WPARAM k, LPARAM i) { return Active() && Key(k, i); }};
};

// Works for the client and for the window under design, as both keep the Designer in their user
// data. It must not be used on an item window, whose user data is the WindowItem.
Designer* FromClient(HWND w) {
  return reinterpret_cast<Designer*>(GetWindowLongPtrA(w, GWLP_USERDATA));
}

LRESULT CALLBACK ClientProc(HWND w, UINT msg, WPARAM wparam, LPARAM lparam) {
  // The pointer is stored at the first chance. Messages that arrive even earlier, such as
  // WM_GETMINMAXINFO, find null and take the default path below.
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lparam);
    SetWindowLongPtrA(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  Designer* d = FromClient(w);
  if (!d) return DefWindowProcA(w, msg, wparam, lparam);
  // The last message a window gets, and its children are gone by then. The pointer is cleared
  // before the delete, so nothing can reach the freed object through this window.
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrA(w, GWLP_USERDATA, 0);
    delete d;
    return DefWindowProcA(w, msg, wparam, lparam);
  }
  return d->ClientMessage(w, msg, wparam, lparam);
}

// Only borrows the Designer: there is no delete here, since the client, which is the parent of
// this window, owns it.
LRESULT CALLBACK DesignProc(HWND w, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lparam);
    SetWindowLongPtrA(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  Designer* d = FromClient(w);
  return d ? d->DesignMessage(w, msg, wparam, lparam) : DefWindowProcA(w, msg, wparam, lparam);
}

LRESULT CALLBACK ItemProc(HWND w, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lparam);
    SetWindowLongPtrA(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  // The user data holds the item, so the designer is found through the parent, the window under
  // design. Item windows must therefore stay direct children of that window.
  auto* item = reinterpret_cast<tq::WindowItem*>(GetWindowLongPtrA(w, GWLP_USERDATA));
  Designer* d = item ? FromClient(GetParent(w)) : nullptr;
  return d ? d->ItemMessage(w, item, msg, wparam, lparam) : DefWindowProcA(w, msg, wparam, lparam);
}

bool RegisterClasses() {
  // Window classes are registered once per process, and registering the same name again fails. The
  // flag lets a second designer use the classes of the first.
  static bool done = false;
  if (done) return true;
  WNDCLASSA wc{};
  wc.hInstance = Instance();
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);

  wc.lpfnWndProc = ClientProc;
  // Windows takes a system colour in place of a brush only as its index plus one.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
  wc.lpszClassName = kClientClass;
  if (!RegisterClassA(&wc)) return false;

  // The window under design paints its own background from its brush.
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = DesignProc;
  wc.hbrBackground = nullptr;
  wc.lpszClassName = kDesignClass;
  if (!RegisterClassA(&wc)) return false;

  // The null background brush carries over from the class above, because the same structure is
  // reused. ItemMessage answers WM_ERASEBKGND itself, so no class brush is needed.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = ItemProc;
  wc.lpszClassName = kItemClass;
  if (!RegisterClassA(&wc)) return false;

  // The bar: a dialog of a class of its own.
  wc.style = 0;
  // A dialog template with its own class needs DefDlgProc as window procedure and DLGWINDOWEXTRA
  // spare bytes. The dialog manager keeps the dialog procedure and DWLP_MSGRESULT there.
  wc.lpfnWndProc = DefDlgProcA;
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kBarClass;
  if (!RegisterClassA(&wc)) return false;
  done = true;
  return true;
}

// ---- creation

bool Designer::Create() {
  RECT r;
  GetClientRect(parent_, &r);
  client_ = CreateWindowExA(0, kClientClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                            r.right, r.bottom, parent_, nullptr, Instance(), this);
  if (!client_) return false;
  // A bar that can't be created is tolerated: the designer goes on without it, which is why later
  // code tests `bar_` before using it.
  bar_ = CreateDialogParamA(Instance(), MAKEINTRESOURCEA(IDD_WD_BAR), client_, Bar::Proc,
                            reinterpret_cast<LPARAM>(&bar_view_));

  // A file that cannot be read leaves the new window "Your Window".
  surface_.Open(file_, OwnerOf(parent_));
  const tq::ItemRect& wr = surface_.Window().rect;
  // Filled from the model before the window exists, so that the first move by the user has
  // something to be compared with. `positioning_` keeps the creation itself from counting as such
  // a move.
  design_rect_ = {wr.x, wr.y, wr.x + wr.width, wr.y + wr.height};
  positioning_ = true;
  design_ = CreateWindowExA(0, kDesignClass, surface_.Window().caption.c_str(),
                            WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME | WS_CLIPCHILDREN |
                                WS_CLIPSIBLINGS,
                            wr.x, wr.y, wr.width, wr.height, client_, nullptr, Instance(), this);
  positioning_ = false;
  if (!design_) return false;
  BuildItems();

  if (bar_) {
    SendDlgItemMessageA(bar_, IDC_WD_CAPTION, EM_LIMITTEXT, tq::kWindowCaptionMax, 0);
    SetDlgItemTextA(bar_, IDC_WD_CAPTION, surface_.Window().caption.c_str());
    SetDlgItemTextA(bar_, IDC_WD_NAME, file_.c_str());
    FillPlaceList();
    last_bar_focus_ = GetDlgItem(bar_, IDC_WD_CAPTION);
  }
  // Putting the caption into its box is no change.
  surface_.SetCaption(surface_.Window().caption);
  modified_ = false;
  return true;
}

void Designer::DestroyItems() {
  // Windows that go are no moves of their items.
  positioning_ = true;
  // The map is only cleared after the loop, so it must not change while windows are being
  // destroyed. ItemMessage does not touch it on the messages a dying window receives.
  for (auto& [item, w] : windows_) DestroyWindow(w);
  positioning_ = false;
  windows_.clear();
}

// One window per item, in list order (which is also their z-order).
void Designer::BuildItems() {
  // Starts from nothing every time: all item windows are destroyed, then created again from the
  // list. Window handles kept from before the call are no longer valid after it.
  DestroyItems();
  tq::WindowDefinition& window = surface_.Window();
  positioning_ = true;
  for (std::size_t i = 0; i < window.ItemCount(); ++i) {
    tq::WindowItem& item = window.Item(i);
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    // The current item is created with its sizing frame already on, so a rebuild does not need
    // ShowSelection to make the selection visible.
    if (&item == surface_.Current()) style |= WS_THICKFRAME;
    HWND w = CreateWindowExA(0, kItemClass, "", style, item.rect.x, item.rect.y, item.rect.width,
                             item.rect.height, design_, nullptr, Instance(), &item);
    if (!w) continue;
    // Later items of the list lie over earlier ones.
    SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    windows_[&item] = w;
    // A name already in the map is not read again, so several items with the same file share one
    // picture, and it stays as first read for as long as the designer lives.
    if (item.Kind() == tq::ItemKind::Bitmap && !item.text.empty() && !bitmaps_.count(item.text))
      bitmaps_[item.text] = tq::ReadBitmapFile(item.text);
  }
  positioning_ = false;
}

// Answers null for an item without a window, and for null itself, which is never a key.
// ShowSelection relies on this when there was or is no selection.
HWND Designer::WindowOf(const tq::WindowItem* item) const {
  const auto it = windows_.find(item);
  return it == windows_.end() ? nullptr : it->second;
}

void Designer::PlaceItemWindow(const tq::WindowItem& item) {
  if (HWND w = WindowOf(&item)) {
    // MoveWindow sends WM_WINDOWPOSCHANGED before it returns. Without the flag ItemMessage would
    // take the move for one by the user, write the rectangle back and adjust it again.
    positioning_ = true;
    MoveWindow(w, item.rect.x, item.rect.y, item.rect.width, item.rect.height, TRUE);
    positioning_ = false;
  }
}

// The current item has a sizing frame; the one before loses it.
void Designer::ShowSelection(tq::WindowItem* previous) {
  tq::WindowItem* current = surface_.Current();
  positioning_ = true;
  // Either pointer may be null and both may be the same item; then the same style is simply set
  // twice. The outer rectangle stays that of the item, so the frame takes its room from the client
  // area, not from the neighbours.
  for (tq::WindowItem* item : {previous, current}) {
    HWND w = WindowOf(item);
    if (!w) continue;
    LONG_PTR style = GetWindowLongPtrA(w, GWL_STYLE);
    style = item == current ? (style | WS_THICKFRAME) : (style & ~WS_THICKFRAME);
    ShowWindow(w, SW_HIDE);
    SetWindowLongPtrA(w, GWL_STYLE, style);
    // A changed frame style takes effect only once SWP_FRAMECHANGED makes Windows work out the
    // client area again.
    SetWindowPos(w, nullptr, item->rect.x, item->rect.y, item->rect.width, item->rect.height,
                 SWP_NOZORDER | SWP_FRAMECHANGED);
    ShowWindow(w, SW_SHOW);
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
  }
  positioning_ = false;
  Changed();
}

// After any change: the modified state and the status line.
void Designer::Changed() {
  // The parent hears about the modified state only when it flips, but is asked to repaint the
  // status line every time, since position and size may differ even when the state does not.
  if (surface_.Modified() != modified_) {
    modified_ = surface_.Modified();
    SendMessageA(parent_, win32::kChildSetModified, modified_ ? 1 : 0, 0);
  }
  SendMessageA(parent_, win32::kChildRepaintStatus, 0, 0);
}

bool Designer::Active() const {
  // The parent is an MDI child, so its own parent is the MDI client, which knows the active child.
  // The frame must also be the active top-level window, or keys meant for another window would be
  // taken.
  HWND mdi = GetParent(parent_);
  if (dialog_open_ || !mdi) return false;
  if (reinterpret_cast<HWND>(SendMessageA(mdi, WM_MDIGETACTIVE, 0, 0)) != parent_) return false;
  return GetActiveWindow() == GetAncestor(client_, GA_ROOT);
}

// ---- the bar

void Designer::FillPlaceList() {
  tq::win32::FillComboEntries(GetDlgItem(bar_, IDC_WD_PLACE), surface_.PlaceEntries());
}

HCURSOR Designer::ArmedCursor() {
  if (surface_.Armed() == tq::kPlaceNothing) return LoadCursor(nullptr, IDC_ARROW);
  return cursor_ ? cursor_ : LoadCursor(nullptr, IDC_ARROW);
}

void Designer::ArmFromList() {
  HWND list = GetDlgItem(bar_, IDC_WD_PLACE);
  const int entry = static_cast<int>(SendMessageA(list, CB_GETCURSEL, 0, 0));
  // CB_GETCURSEL answers -1 when nothing is selected. The list is then opened for a choice and
  // nothing is armed.
  if (entry < 0) {
    SendMessageA(list, CB_SHOWDROPDOWN, TRUE, 0);
    return;
  }
  // Taken before Arm, so that ShowSelection can still remove the frame of the old item if arming
  // changes the selection.
  tq::WindowItem* previous = surface_.Current();
  surface_.Arm(entry);
  ShowSelection(previous);
  const char* name = tq::PlaceCursorName(entry);
  cursor_ = LoadCursorA(Instance(), name);
  // A missing cursor only brings a warning. The entry stays armed and can be placed with the
  // arrow.
  if (!cursor_) {
    tq::MessageRequest m;
    m.kind = tq::BoxKind::Warning;
    m.text = "Unable To Load Cursor";
    m.caption = name;
    m.owner = OwnerOf(parent_);
    tq::UI().Show(m);
  }
  SetCursor(ArmedCursor());
}

INT_PTR Designer::BarMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  (void)lparam;
  switch (msg) {
    case WM_SETCURSOR:
      if (surface_.Armed() != tq::kPlaceNothing) {
        SetCursor(ArmedCursor());
        // A dialog procedure's return value only says that the message was handled. The real
        // answer to WM_SETCURSOR goes through DWLP_MSGRESULT, and without it the arrow would come
        // back.
        SetWindowLongPtrA(bar_, DWLP_MSGRESULT, TRUE);
        return TRUE;
      }
      return FALSE;
    case WM_COMMAND: {
      const int id = LOWORD(wparam);
      const WORD code = HIWORD(wparam);
      if (code == EN_SETFOCUS || code == BN_SETFOCUS || code == CBN_SETFOCUS)
        last_bar_focus_ = GetDlgItem(bar_, id);
      switch (id) {
        case IDC_WD_CAPTION:
          // The edit box also sends EN_CHANGE when its text is set by code. The test of `design_`
          // skips any that arrive before the window under design exists.
          if (code == EN_CHANGE && design_) {
            const std::string text = ItemText(bar_, IDC_WD_CAPTION);
            surface_.SetCaption(text);
            SetWindowTextA(design_, text.c_str());
            Changed();
          }
          break;
        case IDC_WD_PLACE:
          if (code == CBN_SELCHANGE) ArmFromList();
          break;
        case IDC_WD_GRID:
          if (code == BN_CLICKED) GridDialog();
          break;
        case IDOK:
          // A failed save leaves the designer open. After a good one the decision is recorded
          // first, so the WM_CLOSE that follows does not ask about changes.
          if (code == BN_CLICKED && Save()) {
            close_decided_ = true;
            Close();
          }
          break;
        case IDCANCEL:
          if (code == BN_CLICKED) {
            // The cancel is applied to the model before MayClose puts its question. If the user
            // chooses to stay, the designer remains open in the state after CancelItems.
            surface_.CancelItems();
            Changed();
            if (!MayClose()) break;
            Close();
          }
          break;
        default:
          break;
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// Posted rather than sent, so the bar's message handler can return before its window and this
// object are destroyed.
void Designer::Close() { PostMessageA(parent_, WM_CLOSE, 0, 0); }

// Closing the window any other way (its close box, Close All, the frame's
// exit) asks about unsaved changes as the bar's Cancel does.
bool Designer::MayClose() {
  // Once the answer is yes it stays yes. Cancel asks here, then posts WM_CLOSE, and a query that
  // follows from it passes without a second question. A refusal or a failed save leaves the flag
  // unset.
  if (close_decided_) return true;
  const tq::DesignSurface::CloseStep step = surface_.AskToClose(file_, OwnerOf(parent_));
  if (step == tq::DesignSurface::CloseStep::Stay) return false;
  if (step == tq::DesignSurface::CloseStep::SaveThenClose && !Save()) return false;
  close_decided_ = true;
  return true;
}

bool Designer::Save() {
  // The generator places the window where it stands on the screen.
  RECT screen;
  GetWindowRect(design_, &screen);
  const bool ok = surface_.SaveAt(file_, screen.left, screen.top, OwnerOf(parent_));
  // Runs after a failure too; the parent is then told only if the model's state really changed.
  Changed();
  return ok;
}

// ---- the Grid dialog

class GridView : public tq::win32::DialogView<GridView> {
 public:
  explicit GridView(tq::DesignSurface& surface) : surface_(surface) {}

 private:
  // The base class calls the private Init and Handle of this class.
  friend DialogView;

  void Init() {
    SetDlgItemInt(dlg_, IDC_WD_GRID_WIDTH, static_cast<UINT>(surface_.grid_width), FALSE);
    SetDlgItemInt(dlg_, IDC_WD_GRID_HEIGHT, static_cast<UINT>(surface_.grid_height), FALSE);
    CheckDlgButton(dlg_, IDC_WD_GRID_SHOW, surface_.grid_shown ? BST_CHECKED : BST_UNCHECKED);
  }

  INT_PTR Handle(UINT msg, WPARAM wparam, LPARAM) {
    if (msg != WM_COMMAND) return FALSE;
    if (LOWORD(wparam) == IDOK) {
      // The texts are passed on as typed, so reading and limiting the numbers is left to
      // ApplyGrid. Cancel does not call it and leaves the grid as it was.
      surface_.ApplyGrid(ItemText(dlg_, IDC_WD_GRID_WIDTH), ItemText(dlg_, IDC_WD_GRID_HEIGHT),
                         IsDlgButtonChecked(dlg_, IDC_WD_GRID_SHOW) == BST_CHECKED);
      End(IDOK);
    } else if (LOWORD(wparam) == IDCANCEL) {
      End(IDCANCEL);
    }
    return TRUE;
  }

  tq::DesignSurface& surface_;
};

void Designer::GridDialog() {
  // The view can live on the stack because DialogBoxParam returns only after the dialog has ended.
  GridView view(surface_);
  dialog_open_ = true;
  DialogBoxParamA(Instance(), MAKEINTRESOURCEA(IDD_WD_GRID), parent_, GridView::Proc,
                  reinterpret_cast<LPARAM>(&view));
  dialog_open_ = false;
  InvalidateRect(design_, nullptr, TRUE);
}

// ---- settings

void Designer::Settings(tq::WindowItem* item) {
  // Copied before the dialog, which writes the new values into the item. BitmapFileChanged needs
  // both the old name and the new one.
  const std::string old_file = item ? item->text : std::string();
  dialog_open_ = true;
  const bool ok = RunItemSettings(parent_, surface_, item);
  dialog_open_ = false;
  if (!item) {
    if (ok) {
      const tq::ItemRect& r = surface_.Window().rect;
      positioning_ = true;
      MoveWindow(design_, r.x, r.y, r.width, r.height, TRUE);
      positioning_ = false;
      // The move above was made with `positioning_` set, so DesignMessage did not record it.
      // Without this update the next drag by the user would be measured from the old place, and
      // items could be shifted for an edge that did not move.
      GetWindowRect(design_, &design_rect_);
      MapWindowPoints(nullptr, client_, reinterpret_cast<POINT*>(&design_rect_), 2);
      surface_.SetItemsChanged();
    }
  } else if (ok) {
    surface_.BitmapFileChanged(*item, old_file);
  }
  if (ok && item) surface_.SetItemsChanged();
  // Remembered across the rebuild and selected again after it. This runs after a cancelled dialog
  // as well.
  tq::WindowItem* current = surface_.Current();
  BuildItems();   // the order, the look and the place may all have changed
  if (current) surface_.Select(current);
  InvalidateRect(design_, nullptr, TRUE);
  Changed();
}

// ---- the client

LRESULT Designer::ClientMessage(HWND w, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_SIZE:
      // The first WM_SIZE comes while the client is being created and there is no bar yet. Later
      // the bar follows the width of the client and keeps its own height.
      if (bar_) {
        RECT r;
        GetWindowRect(bar_, &r);
        MoveWindow(bar_, 0, 0, LOWORD(lparam), r.bottom - r.top, TRUE);
      }
      return 0;
    case win32::kClientSave:
      return Save() ? 1 : 0;
    case win32::kClientSaveAs:
      // Only takes over the new name, when one is given, and shows it in the bar. Writing the file
      // is a separate kClientSave.
      if (lparam) file_ = reinterpret_cast<const char*>(lparam);
      if (bar_) SetDlgItemTextA(bar_, IDC_WD_NAME, file_.c_str());
      return 1;
    case kOpenSettings:
      Settings(surface_.Current());
      return 0;
    case win32::kClientQueryClose:
      // The answer is reversed: 0 lets the window close and 1 keeps it open.
      return MayClose() ? 0 : 1;
    case win32::kClientReadout:
      if (lparam) *reinterpret_cast<std::string*>(lparam) = Readout();
      return 1;
    case win32::kClientActivated:
      // The bar's control that had the focus gets it back.
      if (last_bar_focus_ && IsWindow(last_bar_focus_) && !dialog_open_) SetFocus(last_bar_focus_);
      return 0;
    case WM_DESTROY:
      // A parent gets WM_DESTROY before its children do, so the item windows still exist here and
      // can be destroyed with `positioning_` set.
      DestroyItems();
      return 0;
    default:
      return DefWindowProcA(w, msg, wparam, lparam);
  }
}

// ---- the window under design

void Designer::PaintDesign(HWND w, HDC dc) {
  if (!surface_.grid_shown) return;
  RECT r;
  GetClientRect(w, &r);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
  HGDIOBJ old = SelectObject(dc, pen);
  const tq::ItemRect& wr = surface_.Window().rect;
  // The lines are worked out from the outer size in the model, which includes caption and frame.
  // Those beyond the client area are clipped.
  for (int x : tq::GridLines(surface_.grid_width, wr.width)) {
    MoveToEx(dc, x, 0, nullptr);
    LineTo(dc, x, r.bottom);
  }
  for (int y : tq::GridLines(surface_.grid_height, wr.height)) {
    MoveToEx(dc, 0, y, nullptr);
    LineTo(dc, r.right, y);
  }
  // The pen must leave the device context before it is deleted, as GDI does not delete a selected
  // object properly.
  SelectObject(dc, old);
  DeleteObject(pen);
}

LRESULT Designer::DesignMessage(HWND w, UINT msg, WPARAM wparam, LPARAM lparam) {
  // The cast to short keeps the sign. During a captured drag the mouse may be left of or above the
  // window, and x = -5 would otherwise read as 65531. Both values mean something only for the
  // mouse messages.
  const int x = static_cast<short>(LOWORD(lparam));
  const int y = static_cast<short>(HIWORD(lparam));
  switch (msg) {
    case WM_ERASEBKGND:
      PaintBrush(w, reinterpret_cast<HDC>(wparam), surface_.Window().look.brush,
                 surface_.Window().look.brush_bitmap);
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(w, &ps);
      PaintDesign(w, dc);
      EndPaint(w, &ps);
      return 0;
    }
    case WM_SETCURSOR:
      // Only the client area gets the placing cursor. Border and caption go to the default
      // handling, which shows the sizing arrows.
      if (LOWORD(lparam) == HTCLIENT) {
        SetCursor(ArmedCursor());
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN: {
      tq::WindowItem* previous = surface_.Current();
      // Read before Press, which may disarm. The item count is compared for a similar reason: a
      // placement can be given up, for instance in a file choice, and then no windows need
      // rebuilding.
      const bool armed = surface_.Armed() != tq::kPlaceNothing;
      const std::size_t before = surface_.Window().ItemCount();
      surface_.Press(x, y, OwnerOf(parent_));
      if (armed) {
        if (surface_.Window().ItemCount() != before) BuildItems();
        if (bar_) {
          FillPlaceList();
          SetFocus(GetDlgItem(bar_, IDC_WD_GRID));
        }
        InvalidateRect(w, nullptr, TRUE);
        Changed();
      } else {
        ShowSelection(previous);
      }
      SetCursor(ArmedCursor());
      return 0;
    }
    case WM_MOUSEMOVE:
      // Drags begin on an item window, but ItemMessage gives the capture to this window. The
      // coordinates are therefore already relative to it, as item rectangles are.
      if (surface_.Dragging() && GetCapture() == w && surface_.DragTo(x, y)) {
        PlaceItemWindow(*surface_.Current());
        Changed();
      }
      return 0;
    case WM_LBUTTONUP:
      if (surface_.Dragging()) {
        surface_.Release();
        ReleaseCapture();
      }
      return 0;
    case WM_LBUTTONDBLCLK:
      Settings(nullptr);
      return 0;
    case WM_NCLBUTTONDBLCLK:
      if (wparam == HTCAPTION) {
        Settings(nullptr);
        return 0;
      }
      break;
    case WM_WINDOWPOSCHANGED: {
      // Moves made by the view itself are ignored here; what follows handles only those by the
      // user.
      if (positioning_) break;
      RECT now;
      GetWindowRect(w, &now);
      MapWindowPoints(nullptr, client_, reinterpret_cast<POINT*>(&now), 2);
      // Tells sizing from moving. If the left edge goes from 100 to 90 while the right stays at
      // 400, the width grows from 300 to 310 and dx is -10, so the items are adjusted and placed
      // again. Dragging the right edge gives dx 0 and leaves them in place. A plain move changes
      // no size and skips this block.
      const bool sized = (now.right - now.left) != (design_rect_.right - design_rect_.left) ||
                         (now.bottom - now.top) != (design_rect_.bottom - design_rect_.top);
      tq::ItemRect& r = surface_.Window().rect;
      if (sized) {
        const int dx = now.left - design_rect_.left;
        const int dy = now.top - design_rect_.top;
        if (dx || dy) {
          surface_.WindowEdgeMoved(dx, dy);
          for (std::size_t i = 0; i < surface_.Window().ItemCount(); ++i)
            PlaceItemWindow(surface_.Window().Item(i));
        } else {
          surface_.SetItemsChanged();
        }
        InvalidateRect(w, nullptr, TRUE);
      }
      r = {static_cast<std::int16_t>(now.left), static_cast<std::int16_t>(now.top),
           static_cast<std::int16_t>(now.right - now.left),
           static_cast<std::int16_t>(now.bottom - now.top)};
      design_rect_ = now;
      Changed();
      // Goes on to DefWindowProc, which makes WM_SIZE and WM_MOVE out of this message.
      break;
    }
    default:
      break;
  }
  return DefWindowProcA(w, msg, wparam, lparam);
}

// ---- the items

void Designer::PaintItem(HWND w, const tq::WindowItem& item, HDC dc) {
  RECT r;
  GetClientRect(w, &r);
  if (!(GetWindowLongPtrA(w, GWL_STYLE) & WS_THICKFRAME))
    InflateRect(&r, -tq::kItemFrame / 2, -tq::kItemFrame / 2);
  const LOGFONTA lf = ToLogFontA(item.look.font);
  HFONT font = CreateFontIndirectA(&lf);
  HGDIOBJ old_font = SelectObject(dc, font);
  HGDIOBJ old_pen = SelectObject(dc, GetStockObject(BLACK_PEN));
  // Centred wins when both alignment bits are set; left is what remains when neither is.
  UINT align = (item.style & tq::kStyleCentered) ? DT_CENTER
               : (item.style & tq::kStyleRight)  ? DT_RIGHT
                                                 : DT_LEFT;
  SetTextColor(dc, item.look.foreground);
  SetBkColor(dc, item.look.background);

  // Both helpers work on `r`, so they cover the inset area of an unselected item. `frame` draws
  // with the selected black pen, and its null brush keeps what has already been filled.
  auto fill = [&](COLORREF colour) {
    HBRUSH b = CreateSolidBrush(colour);
    FillRect(dc, &r, b);
    DeleteObject(b);
  };
  auto frame = [&] {
    HGDIOBJ old = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, old);
  };

  switch (item.Kind()) {
    case tq::ItemKind::Date:
    case tq::ItemKind::Time:
    case tq::ItemKind::Text: {
      fill(item.look.background);
      if (item.style & tq::kStyleBorder) frame();
      // Date and Time items show `second_text`, and so does a calculated Text item; a plain Text
      // item shows `text`. Both choices are members of the item, so the reference stays valid
      // without a copy.
      const std::string& text =
          (item.calculated || item.Kind() != tq::ItemKind::Text) ? item.second_text : item.text;
      RECT t = r;
      SetBkMode(dc, TRANSPARENT);
      DrawTextA(dc, text.c_str(), -1, &t, DT_WORDBREAK | DT_EXPANDTABS | align);
      break;
    }
    case tq::ItemKind::Field: {
      fill(item.look.background);
      frame();
      // The field name is shown in angle brackets: an item with the text NAME appears as <NAME>.
      const std::string text = "<" + item.text + ">";
      RECT t = r;
      InflateRect(&t, -2, -1);
      SetBkMode(dc, TRANSPARENT);
      DrawTextA(dc, text.c_str(), -1, &t, DT_SINGLELINE | DT_VCENTER | align);
      break;
    }
    case tq::ItemKind::Icon:
      fill(RGB(128, 128, 128));
      frame();
      break;
    case tq::ItemKind::Bitmap: {
      const auto it = bitmaps_.find(item.text);
      // The entry may exist and still be null, after a file that could not be read. Both cases get
      // the grey box instead.
      if (it != bitmaps_.end() && it->second) {
        const tq::DibBitmap& bmp = *it->second;
        // Source and target sizes are the same, so the picture is drawn unscaled from the top left
        // corner, and the window cuts off what does not fit.
        StretchDIBits(dc, r.left, r.top, bmp.Width(), bmp.Height(), 0, 0, bmp.Width(), bmp.Height(),
                      bmp.Bits(), reinterpret_cast<const BITMAPINFO*>(bmp.Block()), DIB_RGB_COLORS,
                      SRCCOPY);
      } else {
        fill(RGB(192, 192, 192));
        frame();
      }
      break;
    }
    case tq::ItemKind::PushButton: {
      fill(RGB(192, 192, 192));
      frame();
      HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
      HPEN dark = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
      // Two nested bevels, white at left and top, dark at right and bottom. For a rectangle from
      // 0,0 to 60,20 the first pass runs from 1,18 up to 1,1 and right to 58,1 in white, then down
      // to 58,18 and back to 1,18 in dark. The second lies one pixel further in.
      for (int i = 1; i <= 2; ++i) {
        SelectObject(dc, white);
        MoveToEx(dc, r.left + i, r.bottom - 1 - i, nullptr);
        LineTo(dc, r.left + i, r.top + i);
        LineTo(dc, r.right - 1 - i, r.top + i);
        SelectObject(dc, dark);
        LineTo(dc, r.right - 1 - i, r.bottom - 1 - i);
        LineTo(dc, r.left + i, r.bottom - 1 - i);
      }
      SelectObject(dc, GetStockObject(BLACK_PEN));
      DeleteObject(white);
      DeleteObject(dark);
      SetBkMode(dc, TRANSPARENT);
      RECT t = r;
      DrawTextA(dc, item.text.c_str(), -1, &t, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
      break;
    }
  }
  SelectObject(dc, old_pen);
  SelectObject(dc, old_font);
  DeleteObject(font);
}

LRESULT Designer::ItemMessage(HWND w, tq::WindowItem* item, UINT msg, WPARAM wparam,
                              LPARAM lparam) {
  switch (msg) {
    case WM_ERASEBKGND: {
      // The room of the sizing frame around the item's drawing shows the
      // window's colour (white for a hatched or bitmap brush).
      RECT r;
      GetClientRect(w, &r);
      const tq::LogBrush& b = surface_.Window().look.brush;
      // Style 0 is BS_SOLID, the one style whose `color` alone describes the background.
      HBRUSH brush = CreateSolidBrush(b.style == 0 ? b.color : RGB(255, 255, 255));
      FillRect(reinterpret_cast<HDC>(wparam), &r, brush);
      DeleteObject(brush);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(w, &ps);
      PaintItem(w, *item, dc);
      EndPaint(w, &ps);
      return 0;
    }
    case WM_SETCURSOR:
      SetCursor(ArmedCursor());
      return TRUE;
    case WM_LBUTTONDOWN: {
      if (surface_.Armed() != tq::kPlaceNothing) {
        // A press on an item while armed places there as on the window.
        POINT p{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
        MapWindowPoints(w, design_, &p, 1);
        // The placement can rebuild all item windows, this one included. The result is therefore
        // returned at once, and neither `w` nor `item` is used after the call.
        return SendMessageA(design_, WM_LBUTTONDOWN, wparam, MAKELPARAM(p.x, p.y));
      }
      tq::WindowItem* previous = surface_.Current();
      surface_.PressOnItem(*item, static_cast<short>(LOWORD(lparam)),
                           static_cast<short>(HIWORD(lparam)));
      if (previous != item) ShowSelection(previous);
      // The capture goes to the window under design, not to this one, because DesignMessage
      // carries out the drag and ends it on button up.
      SetCapture(design_);
      Changed();
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      // The first click of the double click may have begun a drag. It is ended before the dialog
      // opens, or the item would follow the mouse afterwards. Settings then destroys this window,
      // so nothing may use it after that.
      surface_.Release();
      if (GetCapture() == design_) ReleaseCapture();
      Settings(item);
      return 0;
    case WM_WINDOWPOSCHANGED: {
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(lparam);
      // Changes of z-order or visibility alone, with neither a move nor a new size, leave the
      // item's rectangle as it is.
      if (positioning_ || ((pos->flags & SWP_NOSIZE) && (pos->flags & SWP_NOMOVE))) break;
      // Sized with the frame: not snapped.
      RECT now;
      GetWindowRect(w, &now);
      MapWindowPoints(nullptr, design_, reinterpret_cast<POINT*>(&now), 2);
      item->rect = {static_cast<std::int16_t>(now.left), static_cast<std::int16_t>(now.top),
                    static_cast<std::int16_t>(now.right - now.left),
                    static_cast<std::int16_t>(now.bottom - now.top)};
      // AfterMove may correct the rectangle. The window is moved again only if it did, and
      // PlaceItemWindow sets `positioning_`, so that second move does not come back here.
      const tq::ItemRect before = item->rect;
      surface_.AfterMove(*item);
      if (!(before == item->rect)) PlaceItemWindow(*item);
      InvalidateRect(w, nullptr, TRUE);
      Changed();
      break;
    }
    default:
      break;
  }
  return DefWindowProcA(w, msg, wparam, lparam);
}

// ---- keys

int BarId(tq::BarControl c) {
  switch (c) {
    case tq::BarControl::Caption: return IDC_WD_CAPTION;
    case tq::BarControl::Cancel: return IDCANCEL;
    case tq::BarControl::Grid: return IDC_WD_GRID;
    case tq::BarControl::Ok: return IDOK;
    case tq::BarControl::Place: return IDC_WD_PLACE;
    case tq::BarControl::None: break;
  }
  return 0;
}

bool Designer::Key(WPARAM key, LPARAM info) {
  using K = tq::WindowDesignerKey;
  tq::WindowItem* current = surface_.Current();
  // Bit 29 of the key information is set while Alt is down, and GetKeyState is negative while
  // Shift is down. The decision itself depends only on these values and on whether an item is
  // selected.
  const K a = tq::DecideWindowDesignerKey(static_cast<int>(key), (info & (1L << 29)) != 0,
                                          GetKeyState(VK_SHIFT) < 0, current != nullptr);
  switch (a.kind) {
    case K::Pass:
      return false;
    case K::FocusControl:
    case K::PressControl:
    case K::DropControl: {
      HWND control = GetDlgItem(bar_, BarId(a.control));
      SetFocus(control);
      // The focus is set at once, but opening the list or clicking is posted. The hook can then
      // return first, which matters because a click on Grid runs a modal dialog.
      if (a.kind == K::DropControl)
        PostMessageA(control, CB_SHOWDROPDOWN, TRUE, 0);
      else if (a.kind == K::PressControl)
        PostMessageA(control, BM_CLICK, 0, 0);
      return true;
    }
    case K::NextBarControl:
      // With FALSE as last argument the first one is a direction, 0 for the next control and 1 for
      // the previous, rather than a window handle.
      SendMessageA(bar_, WM_NEXTDLGCTL, a.backward ? 1 : 0, FALSE);
      return true;
    case K::PressBarButton: {
      HWND focus = last_bar_focus_;
      char cls[16] = {};
      if (focus) GetClassNameA(focus, cls, sizeof cls);
      // Only a control of class Button is clicked. With the focus on the caption or the list
      // nothing happens, yet the key still counts as handled.
      if (lstrcmpiA(cls, "Button") == 0) PostMessageA(focus, BM_CLICK, 0, 0);
      return true;
    }
    case K::SelectNextItem:
      surface_.SelectNext(a.backward);
      ShowSelection(current);
      return true;
    case K::MoveItem:
      surface_.MoveCurrent(a.dx, a.dy);
      // `current` is used without a test, so DecideWindowDesignerKey must give MoveItem only when
      // told that there is a selection.
      PlaceItemWindow(*current);
      Changed();
      return true;
    case K::OpenSettings:
      PostMessageA(client_, kOpenSettings, 0, 0);
      return true;
    case K::DeleteItem:
      surface_.DeleteCurrent();
      // Drops the window of the deleted item together with its map entry, whose key would
      // otherwise point to an item that is gone.
      BuildItems();
      InvalidateRect(design_, nullptr, TRUE);
      Changed();
      return true;
  }
  return false;
}


}  // namespace

// On success the returned window owns the designer, and destroying it frees everything. Null means
// that the classes, the client or the window under design could not be made.
HWND CreateWindowDesignerClient(HWND parent, const std::string& file) {
  if (!RegisterClasses()) return nullptr;
  auto* d = new Designer(parent, file);
  if (!d->Create()) {
    if (d->client())
      DestroyWindow(d->client());   // deletes the designer with it
    else
      delete d;
    return nullptr;
  }
  return d->client();
}

std::string WindowDesignerReadout(HWND client) {
  char cls[32] = {};
  GetClassNameA(client, cls, sizeof cls);
  // The user data of any other window would be misread as a Designer, so the class is checked
  // first. Other windows, and a client without a designer, give an empty text.
  if (lstrcmpA(cls, kClientClass) != 0) return {};
  Designer* d = FromClient(client);
  return d ? d->Readout() : std::string();
}

}  // namespace tq::ui
