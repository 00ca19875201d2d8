// The New Desktop From Data Files dialog: copies the model's state into the
// controls and hands every change back to it.
#include "scaffold/ui/scaffold_dialog_view.h"

#include <shlobj.h>

#include <string>
#include <vector>

#include "scaffold/scaffold_dialog.h"
#include "scaffold_dialog_ids.h"
#include "winui/dialog_view.h"
#include "winui/win32_list.h"
#include "winui/win32_owner.h"
#include "winui/win32_text.h"

namespace tq::ui {
namespace {

using scaffold::ScaffoldDialog;

using tq::win32::ItemText;
using tq::win32::OwnerOf;
using tq::win32::SelectedRows;

// The rows of a multiple-selection list, those ticked in `selected` marked.
void FillTicked(HWND list, const std::vector<std::string>& rows, const std::vector<bool>& selected) {
  tq::win32::FillList(list, rows);
  // LB_SETSEL raises no LBN_SELCHANGE, so marking rows here does not come back through Handle as a
  // choice of the user.
  for (std::size_t i = 0; i < rows.size() && i < selected.size(); ++i)
    if (selected[i]) SendMessageA(list, LB_SETSEL, TRUE, static_cast<LPARAM>(i));
}

void ShowLinks(HWND dlg, const ScaffoldDialog& model) {
  FillTicked(GetDlgItem(dlg, IDC_SC_LINKS), model.LinkRows(), model.LinkTicks());
  std::string notes;
  // Windows edit controls break lines at the pair of carriage return and line feed.
  for (const std::string& n : model.Notes()) notes += n + "\r\n";
  SetDlgItemTextA(dlg, IDC_SC_NOTES, notes.c_str());
}

// The links are redrawn too, because a new file list has made the model forget them.
void ShowFiles(HWND dlg, const ScaffoldDialog& model) {
  FillTicked(GetDlgItem(dlg, IDC_SC_FILES), model.FileNames(), model.Chosen());
  ShowLinks(dlg, model);
}

void ShowProject(HWND dlg, const ScaffoldDialog& model) {
  SetDlgItemTextA(dlg, IDC_SC_PROJECT, model.ProjectFolder().c_str());
}

void Browse(HWND dlg, ScaffoldDialog& model) {
  char path[MAX_PATH] = {};
  BROWSEINFOA info = {};
  info.hwndOwner = dlg;
  info.pszDisplayName = path;
  info.lpszTitle = "The folder that holds the data files";
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  LPITEMIDLIST chosen = SHBrowseForFolderA(&info);
  if (!chosen) return;
  const bool ok = SHGetPathFromIDListA(chosen, path);
  // The item list belongs to the caller; freeing it before the test of ok covers both outcomes.
  CoTaskMemFree(chosen);
  if (!ok) return;
  SetDlgItemTextA(dlg, IDC_SC_FOLDER, path);
  // The text and the model now agree, so a later Collect sees no change of folder and keeps the
  // user's choice of files.
  model.SetFolder(path);
  ShowFiles(dlg, model);
}

// The controls into the model before it acts.
void Collect(HWND dlg, ScaffoldDialog& model) {
  const std::string folder = ItemText(dlg, IDC_SC_FOLDER);
  // SetFolder chooses all files again and forgets the links, so it runs only when the text really
  // differs.
  if (folder != model.Folder()) {
    model.SetFolder(folder);
    ShowFiles(dlg, model);
  }
  model.SetName(ItemText(dlg, IDC_SC_NAME));
  // Comes last because a changed folder or name drops the links; the ticks are read only while the
  // list still matches the plan.
  if (model.LinksFound()) model.TickOnly(SelectedRows(GetDlgItem(dlg, IDC_SC_LINKS)));
}

class ScaffoldView : public tq::win32::DialogView<ScaffoldView> {
 public:
  explicit ScaffoldView(ScaffoldDialog& model) : model_(model) {}

 private:
  friend DialogView;

  // Fills the controls from the model alone, so a dialog opened again on the same model shows the
  // earlier folder, name, choices and ticks.
  void Init() {
    SetDlgItemTextA(dlg_, IDC_SC_FOLDER, model_.Folder().c_str());
    SetDlgItemTextA(dlg_, IDC_SC_NAME, model_.Name().c_str());
    ShowFiles(dlg_, model_);
    ShowProject(dlg_, model_);
  }

  INT_PTR Handle(UINT msg, WPARAM wparam, LPARAM) {
    if (msg != WM_COMMAND) return FALSE;
    HWND dlg = dlg_;
    ScaffoldDialog& model = model_;
    switch (LOWORD(wparam)) {
      case IDC_SC_BROWSE:
        Browse(dlg, model);
        return TRUE;
      case IDC_SC_FOLDER:
        // The folder is read when the focus leaves the field, not at each keystroke, since
        // SetFolder lists the files of the folder.
        if (HIWORD(wparam) == EN_KILLFOCUS) Collect(dlg, model);
        return TRUE;
      case IDC_SC_NAME:
        if (HIWORD(wparam) == EN_CHANGE) {
          model.SetName(ItemText(dlg, IDC_SC_NAME));
          ShowProject(dlg, model);
          // A changed name has dropped the plan, so the list of links and the notes must be
          // emptied with it.
          ShowLinks(dlg, model);
        }
        return TRUE;
      case IDC_SC_FILES:
        if (HIWORD(wparam) == LBN_SELCHANGE) {
          model.ChooseOnly(SelectedRows(GetDlgItem(dlg, IDC_SC_FILES)));
          // Only the links are redrawn; refilling the file list would disturb the selection the
          // user is making in it.
          ShowLinks(dlg, model);
        }
        return TRUE;
      case IDC_SC_FIND:
        Collect(dlg, model);
        // A search starts a fresh plan, so ticks changed after an earlier search are not carried
        // over.
        model.FindLinks(OwnerOf(dlg));
        ShowLinks(dlg, model);
        return TRUE;
      case IDOK:
        // The project is made once the dialog is closed (its meters then
        // belong to the frame); a failure opens the dialog again.
        Collect(dlg, model);
        // Links already found are kept with the user's ticks; a search runs only when there are
        // none. If it fails, the dialog stays open and shows the notes.
        if (model.LinksFound() || model.FindLinks(OwnerOf(dlg))) EndDialog(dlg, IDOK);
        else ShowLinks(dlg, model);
        return TRUE;
      case IDCANCEL:
        // Esc and the close box arrive here as well, so the staged copies are given up on each of
        // these ways out.
        model.Cancel();
        EndDialog(dlg, IDCANCEL);
        return TRUE;
      default:
        return FALSE;
    }
  }

  ScaffoldDialog& model_;
};

}  // namespace

bool RunScaffoldDialog(HWND owner, scaffold::ScaffoldDialog& model) {
  // The view can live on the stack because DialogBoxParamA returns only after the dialog has
  // closed. A dialog that could not be created returns a value other than IDOK and so counts as
  // not confirmed. On true the caller still has to call Create on the model.
  ScaffoldView view(model);
  return DialogBoxParamA(tq::win32::Instance(), MAKEINTRESOURCEA(IDD_SCAFFOLD), owner,
                         ScaffoldView::Proc, reinterpret_cast<LPARAM>(&view)) == IDOK;
}

}  // namespace tq::ui
