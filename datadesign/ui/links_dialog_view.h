#pragma once
// The Win32 view of the links dialog (1333) of the data file designer. The
// rules live in datadesign/links_dialog.h; the view copies the model's state
// into the lists and forwards clicks and double clicks.
#include <windows.h>

#include <string>
#include <vector>

#include "dataaccess/data_file.h"

namespace tq::ui {

// Runs the dialog modally over the links of `data_file` (the designer's
// data file, whose fields are `fields`) in the link file `link_file` (the
// desktop's .LNK file). True when it was closed with OK, which has stored
// the current child's links; links stored while switching children stay
// stored after Cancel too.
bool RunLinksDialog(HWND owner, const std::string& data_file, const std::string& link_file,
                    const std::vector<tq::FieldInfo>& fields);

}  // namespace tq::ui
