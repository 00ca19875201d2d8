#pragma once
// How the scaffold lays out the window of a data file, as a person would on
// the design surface: a right-aligned label before each field, rows top to
// bottom, a second column when the first is full, and further windows when
// the screen is full; the buttons along the bottom.
#include <cstdint>
#include <string>
#include <vector>

#include "scaffold/scaffold.h"
#include "windowdesign/window_item.h"

namespace tq::scaffold {

// The largest window the scaffold makes, outer size.
inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
// The design surface's grid: every position and size is a multiple of it.
inline constexpr int kGrid = 2;

enum class FieldControl { Edit, CheckBox, MultiLine };

struct PlacedField {
  std::string name;
  std::string label;
  FieldControl control = FieldControl::Edit;
  ItemRect label_rect;
  ItemRect field_rect;
};

struct PlacedButton {
  std::string caption;
  int action = 0;             // keyword index
  std::string parameter;
  bool is_default = false;
  ItemRect rect;
};

// One window of a data file.
struct WindowPage {
  std::string name;           // window name, at most 8 characters
  std::string caption;
  int width = 0;              // outer size
  int height = 0;
  std::vector<PlacedField> fields;   // in tab order: column by column, top to bottom
  std::vector<PlacedButton> buttons;
};

// "CLIENT_ID" -> "Client Id": the label and caption text of a name.
std::string TitleText(const std::string& name);

// The windows of one file: its usable fields in field order, the link
// buttons to its children's first windows (`children` holds their base
// names), "More..." from each window to the next, OK and Cancel.
std::vector<WindowPage> LayoutWindows(const SourceFile& file,
                                      const std::vector<std::string>& children);

}  // namespace tq::scaffold
