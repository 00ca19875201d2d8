#pragma once
// The settings dialogs of the window designer: one family for the window
// under design (dialog 9000) and each kind of item (Text, Date and Time
// 3500, Field 2500, push button 3100, Icon and Bitmap 3200). The dialog
// works on copies of the style, colours, font and brush, which OK writes
// back and Cancel drops; the tab stop and the order take effect at once,
// and Cancel puts them back. In the Window Settings the font takes effect
// at once on the window and on the items that follow its font.
#include <cstdint>
#include <string>
#include <vector>

#include "windowdesign/colours.h"
#include "windowdesign/design_surface.h"

namespace tq {

enum class SettingsVariant { Window, Text, Field, Button, Icon, Bitmap };

// Dialog resources and the controls of the family.
inline constexpr int kDlgWindowSettings = 9000;
inline constexpr int kDlgTextSettings = 3500;
inline constexpr int kDlgFieldSettings = 2500;
inline constexpr int kDlgButtonSettings = 3100;
inline constexpr int kDlgControlSettings = 3200;

inline constexpr std::size_t kCaptionBoxMax = 134;
inline constexpr int kSettingsMinSize = 10;

enum class Justification { Left, Centered, Right };

class ItemSettingsModel {
 public:
  // The settings of `item`, an item of the surface's window; of the window
  // itself when `item` is null.
  ItemSettingsModel(DesignSurface& surface, WindowItem* item);

  SettingsVariant Variant() const { return variant_; }
  int DialogId() const;
  // The caption of the dialog; empty for the window (its resource's own).
  std::string Title() const;
  bool Has1017() const { return variant_ == SettingsVariant::Field; }

  // ---- position boxes (x, y, width, height) as texts.
  std::string x, y, width, height;

  // ---- tab stop and order: at once, on the item and the working copy.
  const std::vector<std::string>& OrderEntries() const { return order_entries_; }
  int OrderSelection() const { return order_selection_; }
  void SetTabStop(bool on);
  // Entry 0 is "None"; entry n > 0 the n-th tab stop.
  void ChooseOrder(int entry);

  // ---- check boxes and justification, from the working style at start.
  bool border = false, disabled = false, tab_stop = false, visible = false;
  bool multi_line = false, default_button = false;
  Justification justification = Justification::Left;

  // ---- the variant's boxes.
  std::string caption;       // 1075: caption, formula or file name
  std::string picture;       // 1212
  bool calculated = false;   // "Calc&ulation"
  bool in_table = false;     // "Tabl&e"
  bool caller_id = false;    // "Caller &Id"
  std::string field_name;    // 1030, read only
  std::string data_file;     // 1025, read only
  std::string action_word;   // 131
  std::string parameter;     // 132
  std::string display_level; // 1016
  std::string edit_level;    // 1017
  // "Calc&ulation" clicked: the caption box shows the formula or the text.
  void SetCalculated(bool on);
  // The label of the caption box: "Formul&a" or "C&aption".
  const char* CaptionLabel() const { return calculated ? "Formul&a" : "C&aption"; }
  // Action dialog's choice.
  void SetAction(int action, const std::string& param);

  // ---- colours, font and brush (the working copy).
  ColourPair pair;
  LogFont font;
  LogBrush brush;
  std::string brush_bitmap;
  bool ChooseColour(int entry, ColourChooser& chooser, Owner owner = 0);
  // The font dialog's choice (font and colour); in the Window Settings it
  // takes effect at once.
  void TakeFont(const LogFont& chosen, Colour colour);
  void ResetFont();
  std::string FaceName() const { return std::string(font.FaceName()); }

  // OK and Cancel. OK writes everything back and runs the designer's
  // after-move steps; Cancel restores the style and order.
  void Ok();
  void Cancel();
  // After OK of a bitmap item: the file name changed (the view then sizes
  // the item to the bitmap plus its frame).
  bool BitmapChanged() const { return bitmap_changed_; }

 private:
  void FillOrder();
  void ApplyFontToItems(const ColourPair& old_pair, Colour new_fore);
  std::uint32_t StyleFromBoxes(std::uint32_t style) const;

  DesignSurface& surface_;
  WindowItem* item_;
  SettingsVariant variant_;
  std::uint32_t style_ = 0;        // the working style
  std::uint32_t saved_style_ = 0;  // for Cancel
  int saved_order_ = 0;
  std::string text_, second_text_; // what the caption box swaps between
  std::vector<std::string> order_entries_;
  int order_selection_ = 0;
  bool bitmap_changed_ = false;
};

}  // namespace tq
