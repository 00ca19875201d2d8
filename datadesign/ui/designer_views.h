#pragma once
// Win32 views of the data file designer: the designer's client window
// (dialog 500 inside the MDI child), the field definition dialog (400) and
// the dialogs it opens. The rules live in datadesign/designer.h,
// field_dialog.h, validation_dialog.h and selections_dialog.h; the views
// copy the models' state into the controls and forward notifications.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "datadesign/field_dialog.h"
#include "winui/designer_client.h"

namespace tq::ui {

// Creates the designer on the data file `file` as a child filling `parent`
// (the MDI child). Null when the file cannot be opened for design; the MDI
// child is then closed.
HWND CreateDataFileDesignerClient(HWND parent, const std::string& file,
                                  const tq::win32::DesignerContext& context);

// Dialog 400 over an opened model; true when OK stored the field.
bool RunFieldDialog(HWND owner, tq::FieldDialogModel& model);

// The field's formula builder, owned by the window given.
using FormulaBuilderFor = std::function<tq::FormulaRunner(HWND owner)>;

// Dialog 2100 on the validation entries; true on OK with `entries` replaced.
// Its formula builder is owned by the Validation dialog itself, which so
// stays above the builder and cannot be used behind it.
bool RunValidationDialog(HWND owner, std::vector<std::string>& entries,
                         const FormulaBuilderFor& formula);

// Dialog 2000 on the selection entries; true on OK with `entries` replaced.
bool RunSelectionsDialog(HWND owner, std::vector<std::string>& entries);

// Dialog 4 on a segmented key text (shown form) and the other fields with
// their widths; true on OK with `key` replaced.
bool RunSegmentedKeyDialog(HWND owner, std::string& key,
                           const std::vector<std::pair<std::string, int>>& fields);

}  // namespace tq::ui
