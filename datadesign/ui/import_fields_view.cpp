// The Import Fields dialog (1800): the source's name, its fields in a list
// where several can be marked, "<<  Import" (also a double click) and Done.
#include "datadesign/ui/import_fields_view.h"

#include <string>
#include <vector>

#include "datadesign/import_fields.h"
#include "import_fields_ids.h"
#include "winui/dialog_view.h"
#include "winui/win32_list.h"
#include "winui/win32_owner.h"

namespace tq::ui {

static_assert(IDD_IMPORT_FIELDS == tq::kImportDialogId);
static_assert(IDC_IF_SOURCE_NAME == tq::kImportSourceNameId &&
              IDC_IF_FIELDS == tq::kImportFieldsId);
static_assert(IDC_IF_IMPORT == tq::kImportButtonId && IDCANCEL == tq::kImportDoneId &&
              IDC_IF_HELP == tq::kImportHelpId);

namespace {

using tq::win32::OwnerOf;

// The rows marked in the list, in list order.
std::vector<int> MarkedRows(HWND dlg) { return tq::win32::SelectedRows(GetDlgItem(dlg, IDC_IF_FIELDS)); }

void Fill(HWND dlg, const tq::ImportFields& import) {
  SetWindowTextA(dlg, import.Caption().c_str());
  SetDlgItemTextA(dlg, IDC_IF_SOURCE_NAME, import.SourceName().c_str());
  tq::win32::FillList(GetDlgItem(dlg, IDC_IF_FIELDS), import.SourceFields());
}

void Import(HWND dlg, tq::ImportFields& import) {
  import.MarkOnly(MarkedRows(dlg));
  import.Import(OwnerOf(dlg));
  // A message box took the focus; the list keeps it between imports.
  SetFocus(GetDlgItem(dlg, IDC_IF_FIELDS));
}

class ImportView : public tq::win32::DialogView<ImportView> {
 public:
  explicit ImportView(tq::ImportFields& import) : import_(import) {}

 private:
  friend DialogView;

  void Init() { Fill(dlg_, import_); }

  INT_PTR Handle(UINT msg, WPARAM wparam, LPARAM) {
    if (msg != WM_COMMAND) return FALSE;
    switch (LOWORD(wparam)) {
      case IDC_IF_IMPORT:
        Import(dlg_, import_);
        return TRUE;
      case IDC_IF_FIELDS:
        if (HIWORD(wparam) == LBN_DBLCLK) Import(dlg_, import_);
        return TRUE;
      case IDCANCEL:
        return End(IDCANCEL);
      default:
        return FALSE;
    }
  }

  tq::ImportFields& import_;
};

}  // namespace

bool RunImportFields(HWND owner, tq::DataFileDesigner& designer) {
  return tq::RunImport(
      designer,
      [owner](tq::ImportFields& import) {
        ImportView view(import);
        DialogBoxParamA(tq::win32::Instance(), MAKEINTRESOURCEA(IDD_IMPORT_FIELDS), owner,
                        ImportView::Proc, reinterpret_cast<LPARAM>(&view));
      },
      OwnerOf(owner));
}

}  // namespace tq::ui
