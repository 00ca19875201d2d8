// The Import Fields dialog (1800): the source's name, its fields in a list
// where several can be marked, "<<  Import" (also a double click) and Done.
#include "datadesign/ui/import_fields_view.h"

#include <string>
#include <vector>

#include "datadesign/import_fields.h"
#include "import_fields_ids.h"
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
std::vector<int> MarkedRows(HWND dlg) {
  HWND list = GetDlgItem(dlg, IDC_IF_FIELDS);
  const LRESULT n = SendMessageA(list, LB_GETSELCOUNT, 0, 0);
  if (n <= 0) return {};
  std::vector<int> rows(static_cast<std::size_t>(n));
  const LRESULT got = SendMessageA(list, LB_GETSELITEMS, static_cast<WPARAM>(n),
                                   reinterpret_cast<LPARAM>(rows.data()));
  rows.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return rows;
}

void Fill(HWND dlg, const tq::ImportFields& import) {
  SetWindowTextA(dlg, import.Caption().c_str());
  SetDlgItemTextA(dlg, IDC_IF_SOURCE_NAME, import.SourceName().c_str());
  HWND list = GetDlgItem(dlg, IDC_IF_FIELDS);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (const std::string& name : import.SourceFields())
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

void Import(HWND dlg, tq::ImportFields& import) {
  import.MarkOnly(MarkedRows(dlg));
  import.Import(OwnerOf(dlg));
  // A message box took the focus; the list keeps it between imports.
  SetFocus(GetDlgItem(dlg, IDC_IF_FIELDS));
}

INT_PTR CALLBACK Proc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam) {
  auto* import = reinterpret_cast<tq::ImportFields*>(GetWindowLongPtrA(dlg, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dlg, DWLP_USER, lparam);
      Fill(dlg, *reinterpret_cast<tq::ImportFields*>(lparam));
      return TRUE;
    case WM_COMMAND:
      if (!import) return FALSE;
      switch (LOWORD(wparam)) {
        case IDC_IF_IMPORT:
          Import(dlg, *import);
          return TRUE;
        case IDC_IF_FIELDS:
          if (HIWORD(wparam) == LBN_DBLCLK) Import(dlg, *import);
          return TRUE;
        case IDCANCEL:
          EndDialog(dlg, IDCANCEL);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

}  // namespace

bool RunImportFields(HWND owner, tq::DataFileDesigner& designer) {
  return tq::RunImport(
      designer,
      [owner](tq::ImportFields& import) {
        DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_IMPORT_FIELDS), owner, Proc,
                        reinterpret_cast<LPARAM>(&import));
      },
      OwnerOf(owner));
}

}  // namespace tq::ui
