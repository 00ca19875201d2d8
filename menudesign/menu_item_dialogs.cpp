/*
 * Turns a menu item into the editable state behind its two dialogs, and the chosen state back into
 * item values. The options model returns a new flag word from Result() and leaves storing it to
 * the caller, while the security model writes straight into the item in Ok().
 */
#include "menudesign/menu_item_dialogs.h"

#include <algorithm>

namespace tq {

std::string ItemDialogCaption(const std::string& item_text, const char* suffix) {
  return item_text.substr(0, 20) + suffix;
}

MenuOptionsModel::MenuOptionsModel(const MenuItemDefinition& item, bool in_drop_down)
    : caption_(ItemDialogCaption(item.text, "  --  Set Options")) {
  // The dialog holds one break choice, so when several flags are set the first one tested wins:
  // kMenuBarBreak together with kMenuHelp gives MenuBarBreak.
  if (item.options & kMenuBarBreak)
    break_ = Break::MenuBarBreak;
  else if (item.options & kMenuBreak)
    break_ = Break::MenuBreak;
  else if (item.options & kMenuHelp)
    break_ = Break::Help;
  separator_ = (item.options & kMenuSeparator) != 0;
  separator_enabled_ = in_drop_down || separator_;
}

int MenuOptionsModel::Control(Break b) {
  switch (b) {
    case Break::MenuBarBreak: return kMenuOptionsMenuBarBreakId;
    case Break::MenuBreak: return kMenuOptionsMenuBreakId;
    case Break::Help: return kMenuOptionsHelpId;
    case Break::None: break;
  }
  return kMenuOptionsNoBreakId;
}

unsigned MenuOptionsModel::Result() const {
  unsigned options = 0;
  switch (break_) {
    case Break::MenuBarBreak: options = kMenuBarBreak; break;
    case Break::MenuBreak: options = kMenuBreak; break;
    case Break::Help: options = kMenuHelp; break;
    case Break::None: break;
  }
  if (separator_) options |= kMenuSeparator;
  return options;
}

MenuSecurityModel::MenuSecurityModel(const MenuItemDefinition& item)
    : caption_(ItemDialogCaption(item.text, "  --  Security Settings")),
      level_(std::clamp(item.security, 0, kSecurityLevelMax)),
      appearance_(item.appearance) {}

void MenuSecurityModel::ChooseLevel(int level) {
  if (level >= 0 && level <= kSecurityLevelMax) level_ = level;
}

// The ids run against the levels: id 103 gives 112 - 103 = 9 and id 112 gives 0.
int MenuSecurityModel::ControlLevel(int id) {
  return id >= kMenuSecurityLevel9Id && id <= kMenuSecurityLevel0Id ? kMenuSecurityLevel0Id - id : -1;
}

void MenuSecurityModel::Ok(MenuItemDefinition& item) const {
  item.security = level_;
  item.appearance = appearance_;
}

}  // namespace tq
