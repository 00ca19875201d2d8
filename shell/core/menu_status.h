#pragma once
#include "common/string_numbers.h"
// Which status-line string describes the menu entry under the highlight.
// The frame turns the parameters of WM_MENUSELECT into a MenuSelection; the
// rule itself knows nothing of windows so that it can be checked on its own.

namespace tq::shell {

struct MenuSelection {
  bool closed = false;          // the menu closed: nothing is highlighted
  bool popup = false;           // the entry opens a popup; `item` is its position
  bool system = false;          // the entry belongs to a system menu
  bool on_menu_bar = false;     // the entry's menu is the frame's menu bar
  bool in_first_popup = false;  // the entry's menu is the bar's first popup
  unsigned item = 0;            // command number, or position of a popup
};

// The number of the string to show, 0 for none. While an MDI child is
// maximised its system menu occupies the bar's first position, so the bar's
// popups move one place to the right and the first popup holds system items.
constexpr int MenuStatusNumber(const MenuSelection& s, bool child_maximised) {
  if (s.closed) return 0;
  if (s.popup) {
    if (s.system) return kStrStatusSystemMenu;
    if (!s.on_menu_bar) return kStrStatusInnerPopup;
    if (!child_maximised) return kStrStatusFirstBarPopup + static_cast<int>(s.item);
    if (s.item == 0) return kStrStatusSystemMenu;
    return kStrStatusFirstBarPopup + static_cast<int>(s.item) - 1;
  }
  if (s.system || (child_maximised && s.in_first_popup))
    return kStrStatusSystemItems + static_cast<int>((s.item >> 4) & 0xFF);
  return static_cast<int>(s.item);
}

}  // namespace tq::shell
