// The links dialog over LinksDialogModel. The parent's five lists (marker,
// field, type, size, Linked To) show one row per field and move together:
// marking or scrolling one marks and scrolls the same rows in the others.
// The key's three one-row lists move together the same way.
#include <windows.h>

#include <string>
#include <vector>

#include "datadesign/links_dialog.h"
#include "datadesign/ui/links_dialog_view.h"
#include "links_dialog_ids.h"
#include "winui/dialog_view.h"
#include "winui/win32_list.h"
#include "winui/win32_owner.h"

namespace tq::ui {

static_assert(IDD_LINKS == tq::kLinksDialogId && IDC_LK_FIELDS == tq::kLinksParentFieldsId);
static_assert(IDC_LK_LINKED_TO == tq::kLinksLinkedToId && IDC_LK_KEY == tq::kLinksChildKeyId);
static_assert(IDC_LK_CHILDREN == tq::kLinksChildrenId && IDC_LK_AUTO_LINK == tq::kLinksAutoLinkId);
static_assert(IDC_LK_DELETE_ALL == tq::kLinksDeleteAllId &&
              IDC_LK_DELETE_CURRENT == tq::kLinksDeleteCurrentId);

namespace {

using tq::win32::FillList;

// Sent by a parent list to the dialog after it may have scrolled.
constexpr UINT kSyncScroll = WM_APP + 1;

constexpr int kParentLists[] = {IDC_LK_MARKER, IDC_LK_FIELDS, IDC_LK_TYPES, IDC_LK_SIZES,
                                IDC_LK_LINKED_TO};
constexpr int kKeyLists[] = {IDC_LK_KEY, IDC_LK_KEY_TYPE, IDC_LK_KEY_SIZE};

bool IsParentList(int id) {
  for (int l : kParentLists)
    if (l == id) return true;
  return false;
}

bool IsKeyList(int id) {
  for (int l : kKeyLists)
    if (l == id) return true;
  return false;
}

// The parent lists keep their original procedure in their user data and
// tell the dialog after anything that can scroll them.
LRESULT CALLBACK ParentListProc(HWND w, UINT msg, WPARAM wparam, LPARAM lparam) {
  auto old = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(w, GWLP_USERDATA));
  const LRESULT r = CallWindowProcA(old, w, msg, wparam, lparam);
  switch (msg) {
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
      SendMessageA(GetParent(w), kSyncScroll, static_cast<WPARAM>(GetDlgCtrlID(w)), 0);
      break;
    default:
      break;
  }
  return r;
}

class LinksView : public tq::win32::DialogView<LinksView> {
 public:
  explicit LinksView(tq::LinksDialogModel& model) : model_(model) {}

 private:
  friend DialogView;
  tq::Owner Owner() const { return tq::win32::OwnerOf(dlg_); }
  HWND Item(int id) const { return GetDlgItem(dlg_, id); }

  void Init() {
    for (int id : kParentLists) {
      HWND list = Item(id);
      SetWindowLongPtrA(list, GWLP_USERDATA, GetWindowLongPtrA(list, GWLP_WNDPROC));
      SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ParentListProc));
    }
    model_.Open(Owner());
    SetDlgItemTextA(dlg_, IDC_LK_PARENT_NAME, model_.ParentName().c_str());
    Show();
  }

  // Everything from the model; the parent lists keep their scroll position.
  void Show() {
    syncing_ = true;
    const LRESULT top = SendMessageA(Item(IDC_LK_FIELDS), LB_GETTOPINDEX, 0, 0);
    std::vector<std::string> marker, fields, types, sizes, linked;
    for (int i = 0; i < model_.RowCount(); ++i) {
      const tq::LinksParentRow& r = model_.Rows()[static_cast<std::size_t>(i)];
      marker.push_back(model_.FitsKey(i) ? tq::kLinkMarker : "");
      fields.push_back(r.field);
      types.push_back(r.type);
      sizes.push_back(std::to_string(r.size));
      linked.push_back(r.linked_to);
    }
    FillList(Item(IDC_LK_MARKER), marker);
    FillList(Item(IDC_LK_FIELDS), fields);
    FillList(Item(IDC_LK_TYPES), types);
    FillList(Item(IDC_LK_SIZES), sizes);
    FillList(Item(IDC_LK_LINKED_TO), linked);
    for (int id : kParentLists) {
      HWND list = Item(id);
      for (int i = 0; i < model_.RowCount(); ++i)
        SendMessageA(list, LB_SETSEL, model_.Rows()[static_cast<std::size_t>(i)].marked, i);
      SendMessageA(list, LB_SETTOPINDEX, static_cast<WPARAM>(top < 0 ? 0 : top), 0);
    }

    FillList(Item(IDC_LK_CHILDREN), model_.Children());
    SetDlgItemTextA(dlg_, IDC_LK_CHILD_NAME, model_.CurrentChild().c_str());
    const bool key = model_.HasKey();
    FillList(Item(IDC_LK_KEY), key ? std::vector<std::string>{model_.KeyField()}
                                   : std::vector<std::string>{});
    FillList(Item(IDC_LK_KEY_TYPE), key ? std::vector<std::string>{model_.Key().type}
                                        : std::vector<std::string>{});
    FillList(Item(IDC_LK_KEY_SIZE), key ? std::vector<std::string>{std::to_string(model_.Key().size)}
                                        : std::vector<std::string>{});
    ShowKeyChoice();
    syncing_ = false;
  }

  void ShowKeyChoice() {
    for (int id : kKeyLists)
      SendMessageA(Item(id), LB_SETCURSEL, model_.KeyChosen() ? 0 : static_cast<WPARAM>(-1), 0);
  }

  // The marks of one parent list become the model's and every list's.
  void TakeMarks(int from) {
    HWND source = Item(from);
    for (int i = 0; i < model_.RowCount(); ++i)
      model_.Mark(i, SendMessageA(source, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0);
    const LRESULT top = SendMessageA(source, LB_GETTOPINDEX, 0, 0);
    for (int id : kParentLists) {
      if (id == from) continue;
      HWND list = Item(id);
      for (int i = 0; i < model_.RowCount(); ++i)
        SendMessageA(list, LB_SETSEL, model_.Rows()[static_cast<std::size_t>(i)].marked, i);
      SendMessageA(list, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
    }
  }

  void SyncScroll(int from) {
    const LRESULT top = SendMessageA(Item(from), LB_GETTOPINDEX, 0, 0);
    for (int id : kParentLists) {
      if (id == from) continue;
      HWND list = Item(id);
      if (SendMessageA(list, LB_GETTOPINDEX, 0, 0) != top)
        SendMessageA(list, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
    }
  }

  INT_PTR Handle(UINT msg, WPARAM wparam, LPARAM) {
    switch (msg) {
      case kSyncScroll:
        if (!syncing_) SyncScroll(static_cast<int>(wparam));
        return TRUE;
      case WM_COMMAND:
        if (!syncing_) OnCommand(LOWORD(wparam), HIWORD(wparam));
        return TRUE;
      default:
        return FALSE;
    }
  }

  void OnCommand(int id, int code) {
    if (IsParentList(id)) {
      if (code == LBN_SELCHANGE) TakeMarks(id);
      return;
    }
    if (IsKeyList(id)) {
      if (code == LBN_SELCHANGE) {
        model_.ChooseKey(SendMessageA(Item(id), LB_GETCURSEL, 0, 0) == 0);
        ShowKeyChoice();
      } else if (code == LBN_DBLCLK) {
        Run([this] { model_.EstablishLink(Owner()); });
      }
      return;
    }
    switch (id) {
      case IDC_LK_CHILDREN:
        if (code == LBN_DBLCLK) {
          const LRESULT sel = SendMessageA(Item(id), LB_GETCURSEL, 0, 0);
          if (sel >= 0) Run([this, sel] { model_.ChooseChild(static_cast<int>(sel), Owner()); });
        }
        return;
      case IDC_LK_BROWSE:
        Run([this] { model_.Browse(Owner()); });
        return;
      case IDC_LK_ESTABLISH:
        Run([this] { model_.EstablishLink(Owner()); });
        return;
      case IDC_LK_AUTO_LINK:
        Run([this] { model_.AutoLink(Owner()); });
        return;
      case IDC_LK_DELETE_CURRENT:
        Run([this] { model_.DeleteCurrentLink(); });
        return;
      case IDC_LK_DELETE_ALL:
        Run([this] { model_.DeleteAllLinks(Owner()); });
        return;
      case IDOK:
        model_.Ok(Owner());
        End(IDOK);
        return;
      case IDCANCEL:
        End(IDCANCEL);
        return;
      default:
        return;
    }
  }

  template <class F>
  void Run(F&& action) {
    action();
    Show();
  }

  tq::LinksDialogModel& model_;
  bool syncing_ = false;
};

}  // namespace

bool RunLinksDialog(HWND owner, const std::string& data_file, const std::string& link_file,
                    const std::vector<tq::FieldInfo>& fields) {
  tq::LinksDialogModel model(data_file, fields, link_file);
  LinksView view(model);
  return DialogBoxParamA(tq::win32::Instance(), MAKEINTRESOURCEA(IDD_LINKS), owner,
                         LinksView::Proc, reinterpret_cast<LPARAM>(&view)) == IDOK;
}

}  // namespace tq::ui
