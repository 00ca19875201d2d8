#pragma once
// The menu definition: the tree of items that becomes the menu bar of the
// generated application, and its file (.TQM).
//
// The file has no header: it is the items' records in depth-first order, an
// item's record followed by its children's records before its next sibling.
// Each record is six lines ending in CR LF:
//   &File,00              text, comma, depth as two digits
//   WINDOW,CUSTOMER.TQW   action word, comma, parameter
//   LEVEL3,ITEM_DISABLED  security word, comma, appearance word
//   Opens the file        help text, or NoHelp
//   ,SEPARATOR,CHECKED    option words, each after a comma; may be empty
//   (empty line)
// An empty menu is an empty file.
#include <functional>
#include <list>
#include <string>
#include <string_view>

#include "common/linefile.h"
#include "common/menuflags.h"
#include "common/string_numbers.h"
#include "common/ui.h"
#include "windowdesign/keywords.h"

namespace tq {

// String numbers of the menu file's messages.

// Limits of the values as the reader keeps them.
inline constexpr std::size_t kMenuTextMax = 31;
inline constexpr std::size_t kMenuParameterMax = 31;
inline constexpr std::size_t kMenuHelpMax = 99;
inline constexpr std::size_t kMenuOptionsMax = 63;
inline constexpr int kMenuDepthMax = 99;
inline constexpr int kSecurityLevelMax = 9;

// The template read in place of a menu file that cannot be opened.
inline constexpr char kMenuTemplateFile[] = "Default.tqm";

// How the generated application shows an item to a user whose security level
// is below the item's: greyed or not at all.
enum class MenuAppearance { Disabled, Invisible };

struct MenuItemDefinition {
  std::string text;                 // caption, '&' before the hot key
  int action = kKwNothing;          // keyword index
  std::string parameter;            // the action's parameter, or empty
  int security = 0;                 // 0 none .. 9 highest
  MenuAppearance appearance = MenuAppearance::Disabled;
  std::string help;                 // status-bar text; empty means none
  unsigned options = 0;             // kMenu... flags
  std::list<MenuItemDefinition> children;

  // Adds a child at the front or the back; the item becomes a POPUP.
  MenuItemDefinition& AddChild(MenuItemDefinition child, bool first = false);
  friend bool operator==(const MenuItemDefinition&, const MenuItemDefinition&) = default;
};

// "LEVEL0" .. "LEVEL9"; a level outside 0..9 is written as the nearest one.
std::string SecurityWord(int level);
// The level of an exact security word; any other word shows
// "Invalid Security: %s" and gives 0.
int SecurityLevel(std::string_view word, Owner owner = 0);
// "ITEM_DISABLED" or "ITEM_INVISIBLE".
std::string_view AppearanceWord(MenuAppearance appearance);
// Any word but the two shows "Invalid Appearance: %s" and gives Disabled.
MenuAppearance AppearanceValue(std::string_view word, Owner owner = 0);
// The options line: a comma and the word of each set flag.
std::string FormatOptions(unsigned options);
// The flags named in the line up to its first blank (at most 63 characters).
unsigned ParseOptions(std::string_view line);

class MenuDefinition {
 public:
  using ItemList = std::list<MenuItemDefinition>;
  // Called for every record as it is read: the new item, the item it was
  // added to (none at the top level), and its depth in the tree.
  using ReadVisitor =
      std::function<void(MenuItemDefinition& item, MenuItemDefinition* parent, int depth)>;

  enum class OpenResult { File, Template, Empty };

  ItemList& Items() { return items_; }
  const ItemList& Items() const { return items_; }
  bool Empty() const { return items_.empty(); }
  void Clear() { items_.clear(); }

  // Writes every record, depth-first from depth 00, to `path` (created or
  // replaced). When the file cannot be written: "Unable To Open File: %s"
  // with the path, and the old file stays as it was.
  bool Write(const std::string& path, Owner owner = 0) const;
  // Appends the records of an open file to the menu, until its end.
  void Read(LineReader& in, const ReadVisitor& visit = {}, Owner owner = 0);
  // Clears the menu and reads `path`; when it cannot be opened, "Default.tqm"
  // of the current directory; when neither opens, the menu stays empty.
  OpenResult Open(const std::string& path, const ReadVisitor& visit = {}, Owner owner = 0);

  // The list that holds the item (the bar or a parent's children); none when
  // the item is not in this menu.
  ItemList* SiblingsOf(const MenuItemDefinition& item);
  // The item whose children hold the item; none at the top level or when the
  // item is not in this menu.
  MenuItemDefinition* ParentOf(const MenuItemDefinition& item);
  // A new item before `sibling`, among its siblings; none when `sibling` is
  // not in this menu.
  MenuItemDefinition* InsertBefore(const MenuItemDefinition& sibling, MenuItemDefinition item);
  // Removes the item with its children. A parent left without children gets
  // the action NOTHING again. False when the item is not in this menu.
  bool Remove(const MenuItemDefinition& item);
  // Every item of the tree, children included.
  std::size_t Count() const;

  friend bool operator==(const MenuDefinition&, const MenuDefinition&) = default;

 private:
  ItemList items_;
};

}  // namespace tq
