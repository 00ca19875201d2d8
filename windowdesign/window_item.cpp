/*
 * Fills a new item with its kind's defaults, then snapshots rectangle and text as the baseline for
 * DiffersFromSaved.
 */
#include "windowdesign/window_item.h"

#include "windowdesign/style_lines.h"

namespace tq {

WindowItem::WindowItem(ItemKind kind) : kind_(kind) {
  switch (kind) {
    case ItemKind::Date:
      text = "TheMonth NN, NNNN";
      second_text = "Date";
      picture = "System Format";
      // IsCalculatedText stays false here, since it also requires kind Text.
      calculated = true;
      break;
    case ItemKind::Time:
      text = "nn:nn:nn pm";
      second_text = "Time";
      picture = "System Format";
      calculated = true;
      break;
    case ItemKind::PushButton:
      style |= kStyleTabStop;
      break;
    case ItemKind::Field:
      style |= kStyleBorder | kStyleTabStop | kStyleAutoHScroll;
      break;
    case ItemKind::Icon:
    case ItemKind::Bitmap:
    case ItemKind::Text:
      break;
  }
  // Must follow the switch: taken earlier, a new date would already differ from its saved state.
  MarkSaved();
}

void WindowItem::MarkSaved() {
  saved_rect_ = rect;
  saved_text_ = text;
}

}  // namespace tq
