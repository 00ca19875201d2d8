#pragma once
// What an application uses and the checks of Generate. From the menu the
// application's windows and reports follow, from the windows the windows
// their push buttons open and the data files they show; the checks that
// Generate makes before it writes anything are made here too, for the
// panel's Generate button and for the command-line generator alike.
#include <string>
#include <vector>

#include "common/directory_list.h"
#include "common/ui.h"
#include "desktop/desktop_file.h"

namespace tq {

class DriverRegistry;

// The combos' lists (without "Browse ...") and the three lists of used
// files, as a refresh finds them in the current directory.
struct UsedFiles {
  std::vector<std::string> window_choices;     // combo 1080
  std::vector<std::string> report_choices;     // combo 1040
  std::vector<std::string> data_file_choices;  // combo 1070
  std::vector<std::string> windows;            // list 2210
  std::vector<std::string> reports;            // list 2220
  std::vector<std::string> data_files;         // list 2200
};

// The refresh of the used lists for the menu named `menu` (its extension
// is replaced by ".TQM"): the menu's WINDOW and REPORT items; then, for
// every window of the windows combo (the directory's and those added on the
// way), the windows that its WINDOW push buttons open; then the data-file
// lines of every used window's header. Names are added once (letters
// compared without regard to case). Files that cannot be opened add nothing.
UsedFiles FindUsedFiles(const std::string& menu, const DriverRegistry& registry, Owner owner = 0);

// The checks of Generate before the used lists are looked at: a title
// ("No Title Given", 690), then a menu ("No Menu Given", 691).
bool CheckTitleAndMenu(const std::string& title, const std::string& menu, Owner owner = 0);
// Every parent that the link graph NAME.lnk records for a used data file
// must be used too; the first that is not shows "Parent File  %s  Must Be
// In A Window ..." (155).
bool CheckParentsUsed(const std::string& name, const std::vector<std::string>& data_files,
                      Owner owner = 0);
// All checks of Generate for desktop `name` (its base name), as the panel
// makes them after storing its fields: the command-line generator calls
// this before Generate.
bool CheckDesktopForGeneration(const std::string& name, DesktopFile& desktop, Owner owner = 0);

}  // namespace tq
