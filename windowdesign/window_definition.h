#pragma once
// A window definition: one data-entry window of the generated application,
// its caption, appearance and size, and the ordered list of its items. The
// window designer edits it, and it is stored in the file NAME.TQW:
//
//   CUSTOMER,Customers                  name and caption
//   WINDOW
//   CUSTOMER.DBF                        data files of the fields, each once
//   Font:... Color:... Security:...     the window's appearance lines
//   WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
//   10, 20, 500, 290                    screen position and outer size
//   (empty line)
//
// followed by one block per item in list order, each ended by an empty line:
//
//   NOTHING,Name:                       class word, text
//   NOTHING,                            kind word, kind data
//   Picture:#####.##                    picture
//   Font:... Color:... Security:...     the item's appearance lines
//   WS_CHILD | WS_VISIBLE | SS_LEFT | 0 style line
//   10, 20, 95, 33                      rectangle in the client area
//
// The list order is also the file order and the basis of the tab order.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/ui.h"
#include "windowdesign/appearance_lines.h"
#include "windowdesign/window_item.h"

namespace tq {

struct WindowFile;

inline constexpr std::size_t kWindowNameMax = 8;
inline constexpr std::size_t kWindowCaptionMax = 80;

class WindowDefinition {
 public:
  // A new window: "Your Window", 500 by 290 at 0, 70, default appearance.
  WindowDefinition();
  WindowDefinition(const WindowDefinition&) = delete;
  WindowDefinition& operator=(const WindowDefinition&) = delete;
  WindowDefinition(WindowDefinition&&) = default;
  WindowDefinition& operator=(WindowDefinition&&) = default;

  std::string name;                     // base name of the file, upper case
  std::string caption = "Your Window";  // at most 80 characters
  // Font, colours, background brush and its bitmap, security levels; every
  // item without a font of its own uses the window's font.
  AppearanceValues look;
  // The font differs from the default font; the view keeps a font handle.
  bool own_font = false;
  // Outer size; x and y are where the window under design stands (the
  // designer puts its screen position there before saving).
  ItemRect rect{0, 70, 500, 290};

  // --- the item list. Items keep their address while they are in the list,
  // whatever is added, moved or removed around them.
  std::size_t ItemCount() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  WindowItem& Item(std::size_t index) { return *items_[index]; }
  const WindowItem& Item(std::size_t index) const { return *items_[index]; }
  // The position of an item of this list, or -1.
  int IndexOf(const WindowItem* item) const;

  // A new item of the kind at the end of the list, or before `index`.
  WindowItem& Append(ItemKind kind);
  WindowItem& Insert(std::size_t index, ItemKind kind);
  // Removes an item of this list. A field's label goes with it; removing a
  // label clears its field's reference. Other pointers are not touched.
  void Remove(const WindowItem* item);
  // Removes every item, last first.
  void Clear();
  // Moves the item at `from` so that it ends at position `to`.
  void Move(std::size_t from, std::size_t to);
  // The item after (before) one of the list, wrapping from the last to the
  // first (the first to the last); null for an empty list or a stranger.
  WindowItem* Next(const WindowItem* item) const;
  WindowItem* Previous(const WindowItem* item) const;
  // Makes `label` (a text of this list) the label of `field` (a field of it).
  void AttachLabel(WindowItem& field, WindowItem& label);

  // --- tab order: the list restricted to items with a tab stop.
  // The 1-based position among them; 0 for an item without a tab stop.
  int OrderNumber(const WindowItem& item) const;
  // Gives the item a tab stop and moves it so that it becomes the n-th item
  // with a tab stop (n > 0): walking the list and counting tab-stop items,
  // itself included, it goes before the n-th one when it was not passed yet
  // and after it when it was; beyond the count it goes to the end.
  void MoveToOrder(WindowItem& item, int n);

  // --- the file.
  // "TABLE_FIRST", "TABLE" or "TABLE_LAST" for an in-table item of this list
  // from the in-table flags of its nearest field or calculated-text
  // neighbours before and after it; empty when it is not in a table or has
  // no in-table neighbour.
  std::string_view TableWord(const WindowItem& item) const;

  // Replaces the window and its items by the content of the file (the path
  // with its extension replaced by ".TQW"). The window's position becomes
  // 0, 70 (its place inside the designer); the size is taken from the file.
  // False, changing nothing, when the file cannot be opened.
  bool Load(const std::string& path, Owner owner = 0);
  // The same from the content of the window file of `path` as its reader
  // answered it, for a caller that reads the file for other uses too.
  void Load(const std::string& path, const WindowFile& file, Owner owner = 0);

  // Writes the whole file to a temporary file beside it, which replaces the
  // old file only when it is complete; a failure shows "Unable To Create
  // File: %s" and leaves the old file. Field blocks are written from the
  // fields' definitions in the auxiliary files of their data files (a field
  // with selections gains the combo-box style bits). On success every item's
  // current rectangle and text become its saved state. The name becomes the
  // path's base name in upper case.
  bool Save(const std::string& path, Owner owner = 0);

 private:
  std::vector<std::unique_ptr<WindowItem>> items_;
};

}  // namespace tq
