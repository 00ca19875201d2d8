#pragma once
// The menu designer's two item dialogs: "Menu-Item Options" (dialog 900)
// and "Security" (dialog 1500). Each starts from an item, is worked by its
// Win32 view, and on OK changes the item.
#include <string>

#include "menudesign/menu_definition.h"

namespace tq {

// Dialog 900 and its controls.
inline constexpr int kMenuOptionsDialogId = 900;
inline constexpr int kMenuOptionsMenuBarBreakId = 101;
inline constexpr int kMenuOptionsMenuBreakId = 102;
inline constexpr int kMenuOptionsHelpId = 103;
inline constexpr int kMenuOptionsNoBreakId = 105;
inline constexpr int kMenuOptionsSeparatorId = 106;

// Dialog 1500 and its controls: levels 9 (103) down to 0 (112).
inline constexpr int kMenuSecurityDialogId = 1500;
inline constexpr int kMenuSecurityLevel9Id = 103;
inline constexpr int kMenuSecurityLevel0Id = 112;
inline constexpr int kMenuSecurityDisabledId = 114;
inline constexpr int kMenuSecurityInvisibleId = 115;
inline constexpr int kMenuSecurityHelpId = 998;   // "&Help", always disabled

// The first 20 characters of the item's text and the dialog's own words.
std::string ItemDialogCaption(const std::string& item_text, const char* suffix);

class MenuOptionsModel {
 public:
  enum class Break { None, MenuBarBreak, MenuBreak, Help };

  // `in_drop_down`: the item sits in a drop-down, not on the bar.
  MenuOptionsModel(const MenuItemDefinition& item, bool in_drop_down);

  // The first 20 characters of the text and "  --  Set Options".
  const std::string& Caption() const { return caption_; }
  Break Chosen() const { return break_; }
  void Choose(Break b) { break_ = b; }
  // The radio button of a break choice.
  static int Control(Break b);
  bool Separator() const { return separator_; }
  void SetSeparator(bool on) { separator_ = on; }
  // "&Separator After" can be changed inside a drop-down, or when the item
  // already has the option.
  bool SeparatorEnabled() const { return separator_enabled_; }
  // The options OK gives: the break flag and the separator; others dropped.
  unsigned Result() const;

 private:
  std::string caption_;
  Break break_ = Break::None;
  bool separator_ = false;
  bool separator_enabled_ = false;
};

class MenuSecurityModel {
 public:
  explicit MenuSecurityModel(const MenuItemDefinition& item);

  // The first 20 characters of the text and "  --  Security Settings".
  const std::string& Caption() const { return caption_; }
  int Level() const { return level_; }
  void ChooseLevel(int level);
  MenuAppearance Appearance() const { return appearance_; }
  void ChooseAppearance(MenuAppearance a) { appearance_ = a; }
  // The radio button of a level, and the level of a radio button (-1 when
  // it is none of them).
  static int LevelControl(int level) { return kMenuSecurityLevel0Id - level; }
  static int ControlLevel(int id);
  // OK: the item takes the chosen level and appearance.
  void Ok(MenuItemDefinition& item) const;

 private:
  std::string caption_;
  int level_ = 0;
  MenuAppearance appearance_ = MenuAppearance::Disabled;
};

}  // namespace tq
