#pragma once
// The Win32 view of the action dialog ("ACTION_DIALOG"): the menu
// designer's item actions and the window designer's push buttons. The
// rules live in menudesign/action_dialog.h.
#include <windows.h>

#include <optional>
#include <string>
#include <utility>

#include "menudesign/action_dialog.h"

namespace tq::ui {

// Runs the dialog on an item's action and parameter; `button_mode` offers
// the push buttons' actions (NOTHING to WRLESS_RECV) instead of the menu
// items' (NOTHING to CLEAR). Answers the chosen action (a keyword index)
// and parameter, or nothing on Cancel. "Formula" opens the Formula Builder.
std::optional<std::pair<int, std::string>> RunActionDialog(HWND owner, bool button_mode,
                                                           const std::string& item_text,
                                                           int action,
                                                           const std::string& parameter);

// The same over a model the caller made (another host).
bool RunActionDialog(HWND owner, tq::ActionDialogModel& model);

}  // namespace tq::ui
