/*
 * Works out the windows of one data file: where labels, fields and buttons go, and how many
 * windows are needed. The buttons of the first window are measured first, which settles how many
 * rows of fields fit; the usable fields then fill columns, the columns fill windows, and a last
 * pass gives everything its rectangle. Measuring and placing must keep the same widths, gaps and
 * rules for breaking rows, or the buttons would outgrow the height kept for them.
 */
#include "scaffold/window_layout.h"

#include <algorithm>
#include <cctype>

#include "driverabi/field_descriptor.h"
#include "windowdesign/keywords.h"

namespace tq::scaffold {
namespace {

// Pixel measures of the design surface: rows 32 apart, a label 26 high two
// below its field's top, edits 30 high, an average character of the
// window's System font about 8 wide (7 for labels, which are mostly lower
// case).
constexpr int kMargin = 10;
constexpr int kTop = 12;
constexpr int kRowPitch = 32;
constexpr int kLabelHeight = 26;
constexpr int kEditHeight = 30;
// A memo takes three rows of 32, 96 in all, so its 70 leave 26 free above the next field.
constexpr int kMemoHeight = 70;
constexpr int kMemoRows = 3;
constexpr int kLabelGap = 10;
constexpr int kColumnGap = 20;
constexpr int kButtonHeight = 34;
constexpr int kButtonGap = 8;
// Caption bar and frame of the outer size.
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 40;
constexpr int kMinWidth = 320;

// Adds the remainder to the value: with a grid of 2, 15 becomes 16 and 16 stays.
int Even(int v) { return v + (v % kGrid); }

int LabelWidth(const std::string& text) {
  // A label of 8 characters asks for 8 * 7 + 8 = 64; one of 24 asks for 176 and is held at 160.
  return std::clamp(Even(static_cast<int>(text.size()) * 7 + 8), 60, 160);
}

int FieldWidth(const SourceField& f, const std::string& label) {
  switch (f.type) {
    case TQ_FT_LOGICAL:   // a check box shows the label beside its box
      return std::clamp(Even(static_cast<int>(label.size()) * 8 + 28), 40, 200);
    case TQ_FT_DATE: return 110;
    case TQ_FT_TIME: return 90;
    case TQ_FT_MEMO: return 300;
    // A width of 10 asks for 10 * 8 + 16 = 96 before rounding. The upper limit is lower than for
    // text, which may grow to 300.
    case TQ_FT_NUMERIC: return std::clamp(Even(f.width * 8 + 16), 40, 170);
    default: return std::clamp(Even(f.width * 8 + 16), 40, 300);
  }
}

// A run of fields placed one below the other. Both widths are the largest found in the column, so
// all its fields start at the same x. The pointers lead into the caller's SourceFile, which must
// outlive the column.
struct Column {
  std::vector<const SourceField*> fields;
  int rows = 0;
  int label_width = 0;
  int field_width = 0;
  int Width() const { return label_width + kLabelGap + field_width; }
};

int RowsOf(const SourceField& f) { return f.type == TQ_FT_MEMO ? kMemoRows : 1; }

int ButtonWidth(const std::string& caption) {
  int letters = 0;
  for (char c : caption)
    if (c != '&') ++letters;
  return std::max(80, Even(letters * 8 + 24));
}

// The name of the n-th window of a file: the base name, then the base name
// cut to leave room for the window's number (CLIENTS, CLIENTS2, ...).
std::string PageName(const std::string& base, int page) {
  if (page == 0) return base;
  const std::string number = std::to_string(page + 1);
  // Keeps the name within 8 characters: the second window of INVOICES is INVOICE2, and a tenth
  // would be INVOIC10.
  return base.substr(0, std::min(base.size(), 8 - number.size())) + number;
}

}  // namespace

// FIRST_NAME becomes First Name. Leading separators are dropped and a run of them gives one space;
// a name made only of separators comes back unchanged.
std::string TitleText(const std::string& name) {
  std::string out;
  bool start = true;
  for (char c : name) {
    if (c == '_' || c == ' ') {
      if (!out.empty() && out.back() != ' ') out += ' ';
      start = true;
      continue;
    }
    // toupper and tolower are undefined for negative values, which a plain char above 127 can
    // have.
    const unsigned char u = static_cast<unsigned char>(c);
    out += static_cast<char>(start ? std::toupper(u) : std::tolower(u));
    start = false;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out.empty() ? name : out;
}

std::vector<WindowPage> LayoutWindows(const SourceFile& file,
                                      const std::vector<std::string>& children) {
  const int max_content = kScreenWidth - kFrameWidth - 2 * kMargin;
  // The first window has the most buttons (links, More..., OK, Cancel);
  // rows of fields fit between the top margin and its button rows.
  int button_rows = 1, row_width = 0;
  std::vector<std::string> captions;
  for (const std::string& child : children) captions.push_back("&" + TitleText(child) + "...");
  // More... is counted even though a file that fits one window will not get it, because the number
  // of windows is not known yet.
  for (const char* c : {"&More...", "OK", "Cancel"}) captions.emplace_back(c);
  for (const std::string& c : captions) {
    const int w = ButtonWidth(c);
    // The first button of a row is accepted whatever its width, so a very long caption cannot open
    // an empty row.
    if (row_width > 0 && row_width + w > max_content) {
      ++button_rows;
      row_width = 0;
    }
    row_width += w + kButtonGap;
  }
  const int buttons_height = button_rows * kButtonHeight + (button_rows - 1) * kButtonGap;
  // With a screen height of 480 and one button row, 480 - 40 - 12 - 34 - 16 - 10 leaves 368, which
  // holds 11 rows of 32. The lower limit of 1 lets each column take at least a field. The same
  // limit serves the later windows, which have fewer buttons.
  const int max_rows = std::max(
      1, (kScreenHeight - kFrameHeight - kTop - buttons_height - 2 * kButtonGap - kMargin) /
             kRowPitch);

  // Fields into columns, in field order.
  std::vector<Column> columns;
  for (const SourceField& f : file.fields) {
    if (!f.usable) continue;
    // With 11 rows allowed, a column at 9 still takes an edit, but a memo would make 12 and opens
    // a new column. A memo is never split.
    if (columns.empty() || columns.back().rows + RowsOf(f) > max_rows) columns.emplace_back();
    Column& c = columns.back();
    const std::string label = TitleText(f.name);
    c.fields.push_back(&f);
    c.rows += RowsOf(f);
    c.label_width = std::max(c.label_width, LabelWidth(label));
    c.field_width = std::max(c.field_width, FieldWidth(f, label));
  }
  // Columns into windows, as many side by side as the screen holds.
  std::vector<std::vector<const Column*>> pages(1);
  int used = 0;
  for (const Column& c : columns) {
    const int need = (pages.back().empty() ? 0 : kColumnGap) + c.Width();
    // A column that is the first in its window is accepted without a test, so no window is left
    // empty by a break.
    if (!pages.back().empty() && used + need > max_content) {
      pages.emplace_back();
      used = 0;
    }
    used += pages.back().empty() ? c.Width() : kColumnGap + c.Width();
    pages.back().push_back(&c);
  }

  std::vector<WindowPage> out;
  const std::string title = TitleText(file.base);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    WindowPage page;
    page.name = PageName(file.base, static_cast<int>(p));
    page.caption = p == 0 ? title : title + " (" + std::to_string(p + 1) + ")";
    // right and bottom follow the furthest edges used; the buttons and the window's size are
    // derived from them.
    int x = kMargin, right = kMargin, bottom = kTop;
    for (const Column* c : pages[p]) {
      int y = kTop;
      for (const SourceField* f : c->fields) {
        PlacedField placed;
        placed.name = f->name;
        placed.label = TitleText(f->name);
        placed.control = f->type == TQ_FT_LOGICAL ? FieldControl::CheckBox
                         : f->type == TQ_FT_MEMO  ? FieldControl::MultiLine
                                                  : FieldControl::Edit;
        const int height = placed.control == FieldControl::MultiLine ? kMemoHeight
                           : placed.control == FieldControl::CheckBox ? kLabelHeight
                                                                      : kEditHeight;
        const int fx = x + c->label_width + kLabelGap;
        placed.label_rect = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y + 2),
                             static_cast<std::int16_t>(c->label_width), kLabelHeight};
        placed.field_rect = {static_cast<std::int16_t>(fx),
                             static_cast<std::int16_t>(placed.control == FieldControl::CheckBox
                                                           ? y + 2
                                                           : y),
                             static_cast<std::int16_t>(FieldWidth(*f, placed.label)),
                             static_cast<std::int16_t>(height)};
        page.fields.push_back(placed);
        // Uses the control's real height, while y moves on by whole rows.
        bottom = std::max(bottom, y + height);
        y += RowsOf(*f) * kRowPitch;
      }
      right = std::max(right, x + c->Width());
      x += c->Width() + kColumnGap;
    }

    // Buttons: links to the children (first window only), More..., OK, Cancel.
    std::vector<PlacedButton> buttons;
    if (p == 0)
      for (const std::string& child : children)
        buttons.push_back({"&" + TitleText(child) + "...", kKwWindow, child + ".TQW", false, {}});
    // Each window leads to the next one, and the last has no More... button. The name must come
    // from PageName, just as the target window's own name does.
    if (p + 1 < pages.size())
      buttons.push_back(
          {"&More...", kKwWindow, PageName(file.base, static_cast<int>(p + 1)) + ".TQW", false, {}});
    buttons.push_back({"OK", kKwDoOk, "", true, {}});
    buttons.push_back({"Cancel", kKwDoCancel, "", false, {}});
    int bx = kMargin;
    int by = bottom + 2 * kButtonGap;
    for (PlacedButton& b : buttons) {
      const int w = ButtonWidth(b.caption);
      // The same test as in the counting above, with bx - kMargin in the place of row_width.
      if (bx > kMargin && bx + w > kMargin + max_content) {
        bx = kMargin;
        by += kButtonHeight + kButtonGap;
      }
      b.rect = {static_cast<std::int16_t>(bx), static_cast<std::int16_t>(by),
                static_cast<std::int16_t>(w), kButtonHeight};
      right = std::max(right, bx + w);
      bx += w + kButtonGap;
    }
    page.buttons = std::move(buttons);
    // Adds the margins and the frame to get the outer size. With no fields and no children, OK and
    // Cancel end at 178, which makes 196 and is raised to 320; the height is 28 + 34 + 10 + 40 =
    // 112.
    page.width = std::max(kMinWidth, right + kMargin + kFrameWidth);
    page.height = by + kButtonHeight + kMargin + kFrameHeight;
    out.push_back(std::move(page));
  }
  return out;
}

}  // namespace tq::scaffold
