#pragma once
// The menu pass: the first pass of a generation run. It reads the menu
// definition file once, item by item, and writes at the same time
//   N.rc    the menu resource "AppMenu" (after the includes and the icon)
//   N.h     the command identifiers
//   N.men   the command dispatch cases that the frame file includes
//   the item list (a temporary file that the frame file embeds): every
//           command with the security level that disables or hides it
//   N.stb   the status-bar help strings of the menu
// and fills the window work set with every window a menu item opens.
#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

struct PassContext;

// Runs the pass. `menu_file` is the menu definition file (with its
// extension), `icon` the desktop's Icon, `max_users` its MaxUsers. False
// when the menu file cannot be opened ("Unable To Open File: %s"), holds no
// item, or the meter was cancelled between the creations of the outputs.
// An output that cannot be created is reported and left out; the pass goes
// on without it.
bool RunMenuPass(PassContext& ctx, const std::string& menu_file, const std::string& icon,
                 std::int32_t max_users);

// "CM_" + the item text (its first "&" dropped, every character other than
// a letter or digit made "_") + the item number, in upper case, at most 63
// characters: item 3 "&Open File..." gives CM_OPEN_FILE___3.
std::string MenuCommandIdentifier(std::string_view text, int item_number);

// The identifier that the run-time kit defines for the actions 5 (REINDEX)
// to 28 (ADD_RECORD); empty for every other action.
std::string_view FixedMenuIdentifier(int action);

// The name of the initialiser of a window: "DLG_" + the base name of the
// window file (no directory, no extension) in upper case, at most 63
// characters; the function is "Init" followed by it. Characters that a C++
// name cannot hold become "_", so the name always compiles.
std::string WindowInitialiserName(const std::string& window_file);

}  // namespace tq
