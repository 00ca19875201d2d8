// The records and helpers the generated code fills in and calls.
#include <windows.h>
#include <shellapi.h>

#include <cstring>
#include <string>

#include "generic.hpp"
#include "Combo.Hpp"
#include "DataBase.Hpp"
#include "EdtField.Hpp"
#include "FieldCls.Hpp"
#include "kit/lib/catalog.h"
#include "kit/lib/notify.h"
#include "kit/lib/picture.h"
#include "kit/lib/text_api.h"
#include "kit/lib/win32/kitwin.h"

HINSTANCE _hInstance = nullptr;
HWND _hWndFrame = nullptr;
HWND _hWndMDIClient = nullptr;
int _iSecurityLevel = 0;

// ---- Records ----------------------------------------------------------------------

ADJUSTINFO::ADJUSTINFO() : iFile(-1), field(nullptr), onAdd(adjNone), onDelete(adjNone) {}
// The record owns its field name, which must come from new char[], as Q_Strdup makes it.
ADJUSTINFO::~ADJUSTINFO() { delete[] field; }

FIELDINFO::FIELDINFO()
    : sPicture(nullptr), lpfnDefault(nullptr), lpfnValid(nullptr), lpfnDisable(nullptr),
      lpfnCalc(nullptr), lSecurity(0), lColorFore(0), lColorBack(0xFFFFFF), Id(0), iFile(0),
      lpszField(nullptr), lpaiAdjust(nullptr), lPaintInfo(nullptr), bOwnsFont(FALSE) {}

// The picture leaves the set of bad buffers before its memory goes; otherwise a new picture at the
// same address would be taken for a bad one. The font in lPaintInfo is not released here: the data
// window collects the owned fonts and deletes them once.
FIELDINFO::~FIELDINFO() {
  if (sPicture) tqkit::ForgetPicture(sPicture);
  delete[] sPicture;
  delete[] lpszField;
  delete lpaiAdjust;
}

FIELDCOMBOINFO::FIELDCOMBOINFO() : lplpszStrings(nullptr), iStrings(0) {}

// The strings go first, then the array that holds them, matching what CopyStringArray allocates.
// iStrings must be the count the array was made with.
FIELDCOMBOINFO::~FIELDCOMBOINFO() {
  for (int i = 0; lplpszStrings && i < iStrings; ++i) delete[] lplpszStrings[i];
  delete[] lplpszStrings;
}

// File numbers start at -1, as 0 is a possible file, and the background starts as solid white.
TQWINDOWINFO::TQWINDOWINFO()
    : iParentFile(-1), hCallerIdWnd(nullptr), iCallerFile(-1), lpszCallerFieldName(nullptr),
      lbBrush{BS_SOLID, 0xFFFFFF, 0}, lpBitmap(nullptr) {}

// Both names are released with delete[], so an initialiser has to store heap copies in them, not
// literals.
TQWINDOWINFO::~TQWINDOWINFO() {
  delete[] lpszCallerFieldName;
  delete[] lpBitmap;
}

// ---- Edit fields ------------------------------------------------------------------

EditField::EditField(EDITTYPE type) : pField(new FieldCls(this)), eType(type) {}

// The FieldCls made in the constructor belongs to the field and works on it through its owner
// pointer.
EditField::~EditField() { delete pField; }

// Takes ownership of the record. Handing in the one already held must do nothing, since the delete
// would free the very record about to be stored.
void EditField::SetAdjust(ADJUSTINFO* lpAdjust) {
  if (lpAdjust == lpaiAdjust) return;
  delete lpaiAdjust;
  lpaiAdjust = lpAdjust;
}

// The new field passes to the control when it is given as the last argument of CreateWindow, and
// the control deletes it.
LPEditField TqMakeEditField(EDITTYPE type) { return new EditField(type); }

void FieldCls::ExpandAndSetPicture(const char* lpszPicture) {
  std::string expanded;
  tqkit::pic::Expand(lpszPicture ? lpszPicture : "", expanded);
  if (lpOwner_->sPicture) tqkit::ForgetPicture(lpOwner_->sPicture);
  delete[] lpOwner_->sPicture;
  // The copy is sized to the expanded text, so this way needs no room prepared by the caller, as
  // expandpic does.
  lpOwner_->sPicture = Q_Strdup(expanded.c_str());
}

void FieldCls::SetField(const char* lpszField) {
  delete[] lpOwner_->lpszField;
  lpOwner_->lpszField = Q_Strdup(lpszField ? lpszField : "");
}

// ---- Helpers ----------------------------------------------------------------------

UINT Q_WinExec(LPCSTR lpszCommandLine, UINT uShow) {
  // The program and its arguments; documents and batch files start through
  // the shell as well.
  std::string line = lpszCommandLine ? lpszCommandLine : "";
  std::string program, arguments;
  std::size_t at = line.find_first_not_of(' ');
  // A blank command line ends here with 0, without a message.
  if (at == std::string::npos) return 0;
  // A quoted program may hold spaces: "C:\My Tools\edit.exe" a.txt gives C:\My Tools\edit.exe as
  // program and a.txt as arguments. Without quotes the first space ends the program; without a
  // closing quote the whole rest is the program.
  if (line[at] == '"') {
    const std::size_t end = line.find('"', at + 1);
    program = line.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
    at = end == std::string::npos ? line.size() : end + 1;
  } else {
    const std::size_t end = line.find(' ', at);
    program = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? line.size() : end;
  }
  const std::size_t rest = line.find_first_not_of(' ', at);
  if (rest != std::string::npos) arguments = line.substr(rest);
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteA(_hWndFrame, nullptr, program.c_str(), arguments.empty() ? nullptr : arguments.c_str(),
                    nullptr, static_cast<int>(uShow)));
  // ShellExecute reports success with a value above 32; values up to 32 are error codes, which are
  // put into words below and still returned to the caller.
  if (result > 32) return static_cast<UINT>(result);
  std::string why;
  switch (result) {
    case 0:
    case SE_ERR_OOM: why = "Not Enough Memory"; break;
    case ERROR_FILE_NOT_FOUND: why = "File Not Found"; break;
    case ERROR_PATH_NOT_FOUND: why = "Path Not Found"; break;
    case ERROR_BAD_FORMAT: why = "Not A Program"; break;
    case SE_ERR_ACCESSDENIED: why = "Access Denied"; break;
    case SE_ERR_NOASSOC: why = "No Program Is Set Up To Open It"; break;
    default: why = "Error " + std::to_string(result); break;
  }
  tqkit::Show(tqkit::Box::Warning, tqkit::AppCaption(),
              "Unable To Start " + program + ": " + why);
  return static_cast<UINT>(result);
}

// Adds the field's values to what the combo box already holds and returns how many it accepted. An
// unknown file or field gives -1, which tells it apart from a field without values.
int FillCrossRef(HWND hwndCombo, int iFile, LPCSTR lpszField) {
  tqkit::Catalog& catalog = tqkit::TheCatalog();
  const tqkit::Table* table = catalog.At(iFile);
  if (!table || !lpszField || table->FieldIndex(lpszField) < 0) return -1;
  int added = 0;
  for (const std::string& v : catalog.Values(iFile, lpszField))
    if (SendMessageA(hwndCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(v.c_str())) >= 0) ++added;
  return added;
}

namespace {
// While set, a data window that becomes active does not look for changes other users made.
bool g_ignore = false;
}

void SetIgnore(BOOL bIgnore) { g_ignore = bIgnore != FALSE; }

namespace tqkit::win {
bool Ignoring() { return g_ignore; }
}  // namespace tqkit::win
