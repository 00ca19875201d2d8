#pragma once
// The field-selection dialog (1100) over FieldSelectModel: a data file's
// field names, one to choose. The window designer places a field with it;
// the data file designer's Selections dialog names a cross-reference's
// field with it.
#include <windows.h>

#include <string>

namespace tq::ui {

// Reads the field names of `data_file`'s definition and lets the user
// choose one; true with `field` chosen. False when cancelled, or when the
// definition cannot be read (the model's message is shown).
bool RunFieldSelect(HWND owner, const std::string& data_file, std::string& field);

}  // namespace tq::ui
