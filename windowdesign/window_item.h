#pragma once
// One item of a window definition: a field of a data file, a text (plain or
// calculated), a date, a time, an icon, a bitmap or a push button. Every
// kind has every field; the comments say which kinds use which.
#include <cstdint>
#include <string>

#include "windowdesign/appearance_lines.h"
#include "windowdesign/keywords.h"

namespace tq {

// The kind's value is the one the designer's "Place Item" list starts with
// (entries 6 to 8 there are ready-made push buttons, not kinds of their own).
enum class ItemKind : std::int16_t {
  Date = 0,
  Time = 1,
  Icon = 2,
  Bitmap = 3,
  Text = 4,
  PushButton = 5,
  Field = 9,
};

// The outer rectangle of an item relative to the window's client area, or
// of the window itself.
struct ItemRect {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t width = 0;
  std::int16_t height = 0;

  friend bool operator==(const ItemRect&, const ItemRect&) = default;
};

// Longest texts an item holds.
inline constexpr std::size_t kItemTextMax = 154;
inline constexpr std::size_t kItemSecondTextMax = 129;
inline constexpr std::size_t kItemPictureMax = 129;
inline constexpr std::size_t kItemParameterMax = 149;

// Every item starts as a visible child with a sizing frame.
inline constexpr std::uint32_t kItemBaseStyle = 0x50040000;

class WindowDefinition;

class WindowItem {
 public:
  // A new item of the kind with the defaults of its kind; its saved state is
  // its state now.
  explicit WindowItem(ItemKind kind);

  ItemKind Kind() const { return kind_; }
  bool IsField() const { return kind_ == ItemKind::Field; }
  bool IsCalculatedText() const { return kind_ == ItemKind::Text && calculated; }

  // Font, colours, brush with its bitmap (not edited for items, but carried
  // in the file), edit and display security levels.
  AppearanceValues look;
  // The item has a font of its own, one that differs from the window's; the
  // view keeps a font handle for it. Not stored.
  bool own_font = false;

  // Date, Time: the sample shown; Icon, Bitmap: the file name; Text: the
  // caption (for a calculated text the label shown in its settings only);
  // push button: the caption with & before the hot key; field: the field name.
  std::string text;
  // Date, Time: what the designer shows ("Date", "Time"); calculated text:
  // the formula; field: the data file name with extension, no directory.
  std::string second_text;
  std::string picture = "#####.##";
  bool caller_id = false;   // fields: the field receives caller identification
  bool in_table = false;    // fields and calculated texts: part of a table
  bool calculated = false;  // texts: the second text is a formula (set for dates and times)
  std::uint32_t style = kItemBaseStyle;
  ItemRect rect;
  int action = kKwNothing;  // push buttons: keyword index of the action
  std::string parameter;    // push buttons: the action's parameter

  // Fields: the text item made as the field's label when it was placed, or
  // none. The definition keeps this reference right when items go.
  WindowItem* Label() const { return label_; }

  // The rectangle and text at creation, load or the last save: a move or a
  // size that ends where it started changes nothing.
  const ItemRect& SavedRect() const { return saved_rect_; }
  const std::string& SavedText() const { return saved_text_; }
  void MarkSaved();
  bool DiffersFromSaved() const { return rect != saved_rect_ || text != saved_text_; }

 private:
  friend class WindowDefinition;
  ItemKind kind_;
  WindowItem* label_ = nullptr;
  ItemRect saved_rect_;
  std::string saved_text_;
};

}  // namespace tq
