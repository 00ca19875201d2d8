#pragma once
// Menu flag words: the flags of a menu item as they are written in menu
// files, a comma before each word ("SEPARATOR" and "CHECKED" give
// ",SEPARATOR,CHECKED"). The values are the Windows menu-item flags.
#include <string>
#include <string_view>

namespace tq {

constexpr unsigned kMenuGrayed = 0x0001;
constexpr unsigned kMenuDisabled = 0x0002;
constexpr unsigned kMenuChecked = 0x0008;
constexpr unsigned kMenuBarBreak = 0x0020;
constexpr unsigned kMenuBreak = 0x0040;
constexpr unsigned kMenuOwnerDraw = 0x0100;
constexpr unsigned kMenuSeparator = 0x0800;
constexpr unsigned kMenuHelp = 0x4000;

// Each word found anywhere in the text (letter case counts) adds its flag.
unsigned MenuFlagsFromText(std::string_view text);
// A comma and the word for each set flag, in the order SEPARATOR, CHECKED,
// DISABLED, GRAYED, HELP, MENUBARBREAK, MENUBREAK, OWNERDRAW. Other bits
// are not written.
std::string MenuFlagsToText(unsigned flags);

}  // namespace tq
