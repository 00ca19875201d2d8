#pragma once
// Win32 view of Import Fields (dialog 1800) over datadesign/import_fields.h.
#include <windows.h>

#include "datadesign/designer.h"

namespace tq::ui {

// Import Fields of the designer: asks for the source file, runs the import
// dialog on it, and answers true when the dialog ran (the designer is then
// marked changed and its field list and choice may have grown). False when
// the file dialog was cancelled or a message said why no dialog ran.
bool RunImportFields(HWND owner, tq::DataFileDesigner& designer);

}  // namespace tq::ui
