#pragma once
// The window pass: every window (data-entry form) of the generated
// application becomes one initialiser function, "Init" + "DLG_" + the
// window's name, that creates the window's controls at run time inside an
// MDI child. The pass writes
//   N6DD.cpp  the initialisers (the controls' code comes from control_emit)
//   N6DD.hpp  their prototypes
//   N.h       an identifier for every item
//   N.rc      the icons and bitmaps, each resource once per run
//   N.stb     one help string table per window
// and before the windows it starts the field function file N.in and writes
// the database declarations.
//
// The windows generated are those of the window work set after the menu
// pass, in waves: first the work set in byte order, then every window that a
// push button of the wave opens and that was not generated yet, and so on.
#include <string>
#include <string_view>

namespace tq {

struct PassContext;

// Item identifiers are the window's base number plus 2100 plus the item's
// index; the first window's base is 100 and each window adds 100.
inline constexpr int kFirstWindowBase = 100;
inline constexpr int kWindowBaseStep = 100;
inline constexpr int kItemIdentifierOffset = 2100;

// Writes all window code; false when the meter was cancelled. The data
// files declared are then in the run state's `declared`.
bool RunWindowPass(PassContext& ctx);

// "ID_" + window name + "_" + class word + item index, in upper case, at most
// 63 characters: the third item of window CUSTOMER, a field, is
// ID_CUSTOMER_FIELD3. Characters that a C++ name cannot hold become "_".
std::string ItemIdentifier(std::string_view window_name, std::string_view class_word,
                           int item_index);

}  // namespace tq
