/*
 * Holds what a settings dialog shows for one item, or for the window itself when the item is null,
 * and writes it back on OK. The constructor copies the values into the boxes, and colours, texts
 * and sizes stay there until Ok. Tab stop and order changes reach the item at once, because the
 * order list is built from the window's items; Cancel puts those back. A font taken or reset for
 * the window also spreads at once to the items that follow it.
 */
#include "windowdesign/item_dialogs.h"

#include <algorithm>

#include "common/messages.h"
#include "common/strings.h"
#include "windowdesign/keywords.h"
#include "windowdesign/style_lines.h"

namespace tq {
namespace {

// Date, Time and Text items share the Text variant; a null item stands for the window.
SettingsVariant VariantOf(const WindowItem* item) {
  if (!item) return SettingsVariant::Window;
  switch (item->Kind()) {
    case ItemKind::Field: return SettingsVariant::Field;
    case ItemKind::PushButton: return SettingsVariant::Button;
    case ItemKind::Icon: return SettingsVariant::Icon;
    case ItemKind::Bitmap: return SettingsVariant::Bitmap;
    case ItemKind::Date:
    case ItemKind::Time:
    case ItemKind::Text: break;
  }
  return SettingsVariant::Text;
}

std::string Cut(const std::string& text, std::size_t max) { return text.substr(0, max); }

std::int16_t Number16(const std::string& text) {
  // The parsed number is narrowed to 16 bits, so a value outside that range does not survive
  // unchanged.
  return static_cast<std::int16_t>(ParseLong(text));
}

std::int16_t Size16(const std::string& text) {
  // The minimum is applied after the narrowing, so a number that turns negative there also comes
  // out as kSettingsMinSize.
  return std::max<std::int16_t>(Number16(text), kSettingsMinSize);
}

std::uint32_t SetBits(std::uint32_t style, std::uint32_t bits, bool on) {
  return on ? (style | bits) : (style & ~bits);
}

}  // namespace

ItemSettingsModel::ItemSettingsModel(DesignSurface& surface, WindowItem* item)
    : surface_(surface), item_(item), variant_(VariantOf(item)) {
  WindowDefinition& window = surface_.Window();
  const ItemRect& r = item_ ? item_->rect : window.rect;
  x = std::to_string(r.x);
  y = std::to_string(r.y);
  width = std::to_string(r.width);
  height = std::to_string(r.height);

  const AppearanceValues& look = item_ ? item_->look : window.look;
  pair = {look.foreground, look.background};
  font = look.font;
  brush = look.brush;
  brush_bitmap = look.brush_bitmap;
  // The window has no style boxes, order or texts here, so the rest applies to items only.
  if (!item_) return;

  // Two copies: style_ follows the dialog, while saved_style_ stays as it was for Cancel. The
  // order is saved with it, before FillOrder or a choice can matter.
  style_ = saved_style_ = item_->style;
  saved_order_ = window.OrderNumber(*item_);
  FillOrder();

  border = style_ & kStyleBorder;
  disabled = style_ & kStyleDisabled;
  tab_stop = style_ & kStyleTabStop;
  visible = style_ & kStyleVisible;
  multi_line = style_ & kStyleMultiLine;
  default_button = style_ & kStyleDefPushButton;
  // The centred bit is tested first, so a style with both bits shows as Centered.
  justification = (style_ & kStyleCentered) ? Justification::Centered
                  : (style_ & kStyleRight)  ? Justification::Right
                                            : Justification::Left;
  display_level = std::to_string(look.display_level);
  edit_level = std::to_string(look.edit_level);
  text_ = item_->text;
  second_text_ = item_->second_text;
  caption = item_->text;

  switch (variant_) {
    case SettingsVariant::Text:
      // A calculated text shows its second text in the caption box. Both texts are kept in text_
      // and second_text_, so SetCalculated can switch between them.
      if (item_->calculated) {
        in_table = item_->in_table;
        calculated = true;
        caption = second_text_;
        picture = item_->picture;
      }
      break;
    case SettingsVariant::Field:
      in_table = item_->in_table;
      caller_id = item_->caller_id;
      field_name = item_->text;
      data_file = item_->second_text;
      break;
    case SettingsVariant::Button:
      action_word = KeywordText(item_->action);
      parameter = item_->parameter;
      break;
    case SettingsVariant::Icon:
    case SettingsVariant::Bitmap:
    case SettingsVariant::Window:
      break;
  }
}

int ItemSettingsModel::DialogId() const {
  switch (variant_) {
    case SettingsVariant::Window: return kDlgWindowSettings;
    case SettingsVariant::Text: return kDlgTextSettings;
    case SettingsVariant::Field: return kDlgFieldSettings;
    case SettingsVariant::Button: return kDlgButtonSettings;
    case SettingsVariant::Icon:
    case SettingsVariant::Bitmap: break;
  }
  return kDlgControlSettings;
}

std::string ItemSettingsModel::Title() const {
  const std::string text = item_ ? item_->text : std::string();
  switch (variant_) {
    case SettingsVariant::Window: return {};
    // Only the first 20 characters of the text go into the title. It is read from the item, so
    // typing in the caption box does not change it before OK.
    case SettingsVariant::Text: return FormatText("TextSettings  -  %.20s", {text});
    case SettingsVariant::Field: return FormatText("Field Settings  -  %.20s", {text});
    case SettingsVariant::Button: return FormatText("Button Settings  -  %.20s", {text});
    case SettingsVariant::Icon: return "Icon Settings";
    case SettingsVariant::Bitmap: break;
  }
  return "Bitmap Settings";
}

// ---- tab stop and order

void ItemSettingsModel::FillOrder() {
  // Entry 0 is "None", which makes the index of each later entry equal to its order number. With
  // three tab stops and this item second, the entries are None, 1, 2 and 3, and 2 is selected.
  order_entries_.assign(1, "None");
  const WindowDefinition& window = surface_.Window();
  int n = 0;
  for (std::size_t i = 0; i < window.ItemCount(); ++i) {
    const WindowItem& it = window.Item(i);
    if (!(it.style & kStyleTabStop)) continue;
    std::string entry = FormatText("%-3i  ", {++n});
    // The item's own entry shows only its number, which marks its place among the others.
    if (&it != item_) entry += it.text.substr(0, 20);
    order_entries_.push_back(entry);
  }
  // With no tab stops yet, a blank entry 1 gives ChooseOrder something to pick as the first place.
  if (n == 0) order_entries_.push_back("  ");
  order_selection_ = item_ ? window.OrderNumber(*item_) : 0;
}

void ItemSettingsModel::SetTabStop(bool on) {
  if (!item_) return;
  tab_stop = on;
  // The item itself must change before FillOrder runs, since that counts the tab stops in the
  // window. Only this bit is written; the other boxes wait for Ok.
  item_->style = SetBits(item_->style, kStyleTabStop, on);
  style_ = SetBits(style_, kStyleTabStop, on);
  FillOrder();
}

void ItemSettingsModel::ChooseOrder(int entry) {
  if (!item_) return;
  if (entry <= 0) {
    SetTabStop(false);
    return;
  }
  // The entry's index serves as the order number, as FillOrder arranged it. The dialog's own
  // copies are then brought in line, or Ok would write the old tab stop back.
  surface_.Window().MoveToOrder(*item_, entry);
  style_ |= kStyleTabStop;
  tab_stop = true;
  FillOrder();
}

// ---- the variant's boxes

void ItemSettingsModel::SetCalculated(bool on) {
  // A repeated call must not go on, since it would replace a typed picture with the item's stored
  // one.
  if (on == calculated) return;
  // What was typed so far stays with the text it belongs to.
  (calculated ? second_text_ : text_) = caption;
  calculated = on;
  if (on) {
    caption = second_text_;
    // Turning the box off clears the picture, so turning it on again starts from the item's stored
    // picture, not from what was typed.
    picture = item_ ? item_->picture : std::string();
  } else {
    caption = text_;
    picture.clear();
  }
}

void ItemSettingsModel::SetAction(int action, const std::string& param) {
  // Kept as a word while the dialog is open; Ok turns it back into a keyword number.
  action_word = KeywordText(action);
  parameter = param;
}

// ---- colours and font

bool ItemSettingsModel::ChooseColour(int entry, ColourChooser& chooser, Owner owner) {
  return ApplyColourEntry(entry, pair, chooser, owner);
}

void ItemSettingsModel::TakeFont(const LogFont& chosen, Colour colour) {
  // Kept from before the colour changes, because ApplyFontToItems recognises items that follow the
  // window by its old colours.
  const ColourPair old_pair = pair;
  font = chosen;
  pair.fore = colour;
  if (variant_ == SettingsVariant::Window) {
    WindowDefinition& window = surface_.Window();
    // Has to be set before ApplyFontToItems, which reads the font from the window. For an item the
    // font stays in the dialog until Ok.
    window.look.font = chosen;
    // For the window, own_font means that its font differs from the default one; for an item it
    // means differing from the window's.
    window.own_font = !(chosen == DefaultFont());
    ApplyFontToItems(old_pair, colour);
  }
}

void ItemSettingsModel::ResetFont() {
  font = DefaultFont();
  if (variant_ == SettingsVariant::Window) {
    WindowDefinition& window = surface_.Window();
    window.look.font = font;
    window.own_font = false;
    ApplyFontToItems(pair, kBlack);
  }
}

// Items that follow the window's font take the new one at once, and with it
// the new colour where they had the window's.
void ItemSettingsModel::ApplyFontToItems(const ColourPair& old_pair, Colour new_fore) {
  WindowDefinition& window = surface_.Window();
  for (std::size_t i = 0; i < window.ItemCount(); ++i) {
    WindowItem& it = window.Item(i);
    // An item with its own font is skipped entirely, colours included. For the others the two
    // colours are tested separately, so one may change while the other stays.
    if (it.own_font) continue;
    it.look.font = window.look.font;
    if (it.look.foreground == old_pair.fore) it.look.foreground = new_fore;
    if (it.look.background == old_pair.back) it.look.background = kWhite;
  }
}

// ---- OK and Cancel

std::uint32_t ItemSettingsModel::StyleFromBoxes(std::uint32_t style) const {
  // The cases fall through from the richest dialog to the plainest: a field sets multi-line,
  // justification and border, a text the last two, an icon or bitmap the border alone. Bits
  // without a box in the variant pass through unchanged.
  switch (variant_) {
    case SettingsVariant::Window:
      return style;
    case SettingsVariant::Button:
      style = SetBits(style, kStyleDefPushButton, default_button);
      break;
    case SettingsVariant::Field:
      style = SetBits(style, kStyleMultiLine, multi_line);
      [[fallthrough]];
    case SettingsVariant::Text:
      // Each bit is set or cleared by its own test, so at most one of them remains and Left clears
      // both.
      style = SetBits(style, kStyleCentered, justification == Justification::Centered);
      style = SetBits(style, kStyleRight, justification == Justification::Right);
      [[fallthrough]];
    case SettingsVariant::Icon:
    case SettingsVariant::Bitmap:
      style = SetBits(style, kStyleBorder, border);
      break;
  }
  style = SetBits(style, kStyleDisabled, disabled);
  style = SetBits(style, kStyleTabStop, tab_stop);
  style = SetBits(style, kStyleVisible, visible);
  return style;
}

void ItemSettingsModel::Ok() {
  WindowDefinition& window = surface_.Window();
  const ItemRect rect{Number16(x), Number16(y), Size16(width), Size16(height)};
  if (!item_) {
    window.look.foreground = pair.fore;
    window.look.background = pair.back;
    // Compared before the assignment, so own_font is worked out again only when the font really
    // changed.
    if (!(font == window.look.font)) {
      window.look.font = font;
      window.own_font = !(font == DefaultFont());
    }
    window.rect = rect;
    window.look.brush = brush;
    window.look.brush_bitmap = brush_bitmap;
    return;
  }

  WindowItem& item = *item_;
  switch (variant_) {
    case SettingsVariant::Text:
      item.calculated = calculated;
      // Only the text on show is written; the item's other text keeps its stored value, even if it
      // was edited before the box was switched.
      if (calculated) {
        item.second_text = Cut(caption, kItemSecondTextMax);
        item.picture = Cut(picture, kItemPictureMax);
      } else {
        item.text = Cut(caption, kItemTextMax);
      }
      item.in_table = in_table;
      break;
    case SettingsVariant::Field:
      item.text = field_name;
      item.second_text = data_file;
      item.in_table = in_table;
      item.caller_id = caller_id;
      break;
    case SettingsVariant::Button:
      item.text = Cut(caption, kItemTextMax);
      item.action = KeywordIndex(action_word);
      item.parameter = Cut(parameter, kItemParameterMax);
      break;
    case SettingsVariant::Icon:
    case SettingsVariant::Bitmap: {
      const std::string file = Cut(caption, kItemTextMax);
      // Must come before the text is overwritten, as the old file name is needed for the
      // comparison.
      bitmap_changed_ = variant_ == SettingsVariant::Bitmap && file != item.text;
      item.text = file;
      break;
    }
    case SettingsVariant::Window:
      break;
  }

  item.look.foreground = pair.fore;
  item.look.background = pair.back;
  if (!(font == item.look.font)) {
    item.look.font = font;
    // Choosing the window's font makes the item follow the window again, so later window font
    // changes reach it.
    item.own_font = !(font == window.look.font);
  }
  item.look.display_level = Number16(display_level);
  // When Has1017 answers false, the edit level is stored as 0 whatever the box holds.
  item.look.edit_level = Has1017() ? Number16(edit_level) : 0;
  item.rect = rect;
  // The rectangle must be in the item by now, because AfterMove raises a width or height below 16
  // in place, with a beep.
  surface_.AfterMove(item);
  // Built from the dialog's copy, which already carries the tab stop changes made while it was
  // open.
  item.style = StyleFromBoxes(style_);
  item.look.brush = brush;
  item.look.brush_bitmap = brush_bitmap;
}

void ItemSettingsModel::Cancel() {
  if (!item_) return;
  // The style goes back first, so the item has its tab stop again when it is moved. An item that
  // had none has no place to return to.
  item_->style = saved_style_;
  if (saved_style_ & kStyleTabStop) surface_.Window().MoveToOrder(*item_, saved_order_);
}

}  // namespace tq
