/*
 * Converts between window files and a window with its ordered list of items, and keeps that list
 * consistent while items are added, moved, paired with labels or removed. Loading builds a
 * separate definition, turns each complete block into an item, and replaces the current content
 * only at the end. Saving walks the list in order, works out each item's table word from its
 * neighbours and writes a temporary file, which replaces the target after every line and the close
 * have succeeded. The list owns its items through pointers, so label references between items
 * survive reordering.
 */
#include "windowdesign/window_definition.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "common/linefile.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/string_numbers.h"
#include "common/text_rules.h"
#include "datafile/aux_file.h"
#include "platform/fs.h"
#include "windowdesign/keywords.h"
#include "windowdesign/style_lines.h"
#include "windowdesign/window_file.h"

namespace tq {
namespace {

constexpr std::string_view kWindowWord = "WINDOW";
constexpr std::string_view kPopupStyleLine = "WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME";
constexpr std::string_view kPicturePrefix = "Picture:";
constexpr std::string_view kSelectionsOnly = "Selections Only";
constexpr std::int16_t kDesignerX = 0;
constexpr std::int16_t kDesignerY = 70;

// The hourglass while a file is read or written.
class WaitCursor {
 public:
  // Tied to scope, so the early returns in Load and Save also end the wait cursor.
  WaitCursor() { UI().WaitCursor(true); }
  ~WaitCursor() { UI().WaitCursor(false); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

std::string Cut(std::string_view text, std::size_t max) { return std::string(text.substr(0, max)); }

std::string UpperName(const std::string& path) {
  return textrules::UpperCase(BareName(path).substr(0, kWindowNameMax));
}

// The directory part of a path, with its separator; empty for a bare name.
std::string DirectoryOf(const std::string& path) {
  // A colon counts as a separator, so "C:orders.tqw" gives "C:" and the temporary file lands in
  // that drive's current directory.
  const std::size_t sep = path.find_last_of("\\/:");
  return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

// The text before the first comma and the text after it (empty without one).
struct CommaSplit {
  std::string_view head;
  std::string_view rest;
};

CommaSplit SplitFirst(std::string_view line) {
  const std::size_t comma = line.find(',');
  if (comma == std::string_view::npos) return {line, {}};
  return {line.substr(0, comma), line.substr(comma + 1)};
}

// The comma-separated values of a line; empty values are kept.
std::vector<std::string_view> SplitAll(std::string_view line) {
  std::vector<std::string_view> parts;
  // A line without commas gives one value, even when it is empty, and "a,,b" gives three. The
  // views point into the caller's text, which must outlive them.
  for (;;) {
    const std::size_t comma = line.find(',');
    parts.push_back(line.substr(0, comma));
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  return parts;
}

std::string_view ValueAt(const std::vector<std::string_view>& parts, std::size_t i) {
  return i < parts.size() ? parts[i] : std::string_view();
}

void CopyRect(const WindowFileRect& from, ItemRect& r) {
  const std::int32_t v[4] = {from.x, from.y, from.width, from.height};
  std::int16_t* fields[] = {&r.x, &r.y, &r.width, &r.height};
  // Only the values the file really held are copied; the others keep what r had before, such as
  // the default 500 by 290 of a new window. Values are narrowed to 16 bits.
  for (int i = 0; i < from.count; ++i) *fields[i] = static_cast<std::int16_t>(v[i]);
}

std::string RectLine(const ItemRect& r) {
  return std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " +
         std::to_string(r.height);
}

bool IsTableWord(std::string_view word) {
  return word == KeywordView(kKwTable) || word == KeywordView(kKwTableLast) ||
         word == KeywordView(kKwTableFirst);
}

bool CountsAsTableNeighbour(const WindowItem& item) {
  return item.IsField() || item.IsCalculatedText();
}

// The item a block describes; null for a kind word that names no item.
std::unique_ptr<WindowItem> MakeItem(const WindowFileItem& b, const LogFont& window_font,
                                     Owner owner) {
  const CommaSplit first = SplitFirst(b.line1);
  const CommaSplit second = SplitFirst(b.line2);
  const std::string_view class_word = first.head;
  const int kind_word = KeywordIndex(second.head, owner);
  // The second line is split in two ways: at its first comma, where the remainder may itself
  // contain commas, and at every comma for kinds whose values have fixed positions.
  const std::vector<std::string_view> parts = SplitAll(b.line2);

  std::unique_ptr<WindowItem> item;
  bool field = false;
  // A button is told by its class word, because its second line starts with the action's keyword
  // where other blocks have their kind word.
  if (class_word == KeywordView(kKwButton)) {
    item = std::make_unique<WindowItem>(ItemKind::PushButton);
    item->text = Cut(first.rest, kItemTextMax);
    item->action = kind_word;
    item->parameter = Cut(second.rest, kItemParameterMax);
  } else {
    switch (kind_word) {
      case kKwIcon:
      case kKwBitmap:
        item =
            std::make_unique<WindowItem>(kind_word == kKwIcon ? ItemKind::Icon : ItemKind::Bitmap);
        item->text = Cut(first.rest, kItemTextMax);
        item->second_text = Cut(ValueAt(parts, 1), kItemSecondTextMax);
        break;
      case kKwField:
      case kKwCombobox:
      case kKwTable:
      case kKwTableLast:
      case kKwTableFirst: {
        // After the kind word come type, size, data file, field name and caller flag, so
        // "char,12,CUSTOMER.DBF,NAME,1" has the data file at index 3 and the name at index 4. Type
        // and size are not kept, since saving looks them up again.
        field = true;
        item = std::make_unique<WindowItem>(ItemKind::Field);
        item->in_table = kind_word != kKwField && kind_word != kKwCombobox;
        item->second_text = Cut(ValueAt(parts, 3), kItemSecondTextMax);
        item->text = Cut(ValueAt(parts, 4), kItemTextMax);
        // Starts at 0 for lines without a sixth value, such as those WriteFieldLines writes for a
        // field whose definition is not found.
        std::int32_t caller = 0;
        ScanNumbers(ValueAt(parts, 5), &caller, 1);
        item->caller_id = caller != 0;
        break;
      }
      case kKwCalc:
        item = std::make_unique<WindowItem>(ItemKind::Text);
        item->calculated = true;
        item->text = Cut(first.rest, kItemTextMax);
        // Takes everything after the first comma, so a calculation like "f(a,b)" stays whole;
        // ValueAt(parts, 1) would stop at "f(a".
        item->second_text = Cut(second.rest, kItemSecondTextMax);
        // A calculated text carries its table word on the first line, as WriteItemBlock puts it
        // there; its kind word on the second line is the same in or out of a table.
        item->in_table = IsTableWord(class_word);
        break;
      case kKwNothing:
        item = std::make_unique<WindowItem>(ItemKind::Text);
        item->text = Cut(first.rest, kItemTextMax);
        item->second_text = Cut(ValueAt(parts, 1), kItemSecondTextMax);
        break;
      case kKwDate:
      case kKwTime:
        item = std::make_unique<WindowItem>(kind_word == kKwDate ? ItemKind::Date : ItemKind::Time);
        item->text = Cut(first.rest, kItemTextMax);
        item->second_text = Cut(ValueAt(parts, 1), kItemSecondTextMax);
        break;
      default:
        // Load skips a block answered with null and goes on with the next one.
        return nullptr;
    }
  }

  std::string_view picture = b.line3;
  // The prefix is optional because WriteFieldLines writes the picture of a found definition
  // without it.
  if (picture.substr(0, kPicturePrefix.size()) == kPicturePrefix)
    picture.remove_prefix(kPicturePrefix.size());
  item->picture = Cut(picture, kItemPictureMax);

  // The field flag decides first, since a table word as class word can belong to either a field or
  // a calculated text.
  const StyleFamily family = field ? StyleFamily::Edit : FamilyOfClassWord(class_word);
  item->style = ParseStyleLine(family, b.style_line) | kStyleThickFrame;
  item->look = b.look;
  item->own_font = !(b.look.font == window_font);
  CopyRect(b.rect, item->rect);
  // Comes last, because the rectangle and text set above become the saved state.
  item->MarkSaved();
  return item;
}

// What a field's block in its data file's definition says for the window file.
struct FieldFacts {
  bool found = false;
  std::string type;
  long size = 0;
  std::string picture;
  bool has_selections = false;
  bool selections_only = false;
};

FieldFacts LookUpField(const WindowItem& field) {
  FieldFacts facts;
  FieldDefinition def;
  if (AuxFile::LookUpFieldDefinition(field.second_text, field.text, def) != AuxFile::Lookup::Found)
    return facts;
  facts.found = true;
  facts.type = def.baseType;
  facts.size = def.width;
  facts.picture = def.picture;
  facts.has_selections = !def.selections.empty();
  // One validation containing the phrase anywhere in its text is enough.
  facts.selections_only = std::any_of(
      def.validations.begin(), def.validations.end(),
      [](const std::string& v) { return v.find(kSelectionsOnly) != std::string::npos; });
  return facts;
}

// Collects the lines of the file, keeping track of write failures.
class FileLines {
 public:
  explicit FileLines(LineWriter& out) : out_(out) {}
  // The write stands before the &&, so later lines are still attempted after a failure while ok_
  // stays false. Save can therefore check once at the end.
  void Line(std::string_view text) { ok_ = out_.WriteLine(text) && ok_; }
  void Appearance(const AppearanceValues& look) { ok_ = WriteAppearanceLines(out_, look) && ok_; }
  bool Ok() const { return ok_; }

 private:
  LineWriter& out_;
  bool ok_ = true;
};

std::string Join(std::string_view a, std::string_view b) {
  std::string s(a);
  s += ',';
  s += SingleLine(b);
  return s;
}

}  // namespace

WindowDefinition::WindowDefinition() = default;

int WindowDefinition::IndexOf(const WindowItem* item) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == item) return static_cast<int>(i);
  return -1;
}

WindowItem& WindowDefinition::Append(ItemKind kind) { return Insert(items_.size(), kind); }

WindowItem& WindowDefinition::Insert(std::size_t index, ItemKind kind) {
  // An index past the end appends. The returned reference stays valid when the vector grows,
  // because only the pointers move.
  index = std::min(index, items_.size());
  auto it = items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index),
                          std::make_unique<WindowItem>(kind));
  return **it;
}

void WindowDefinition::Remove(const WindowItem* item) {
  const int index = IndexOf(item);
  if (index < 0) return;
  // Read before the erase below, which destroys the item together with its label reference.
  WindowItem* label = items_[static_cast<std::size_t>(index)]->label_;
  // Every reference to the item must be cleared before it is destroyed, or a field would keep a
  // dangling label pointer.
  for (auto& other : items_)
    if (other->label_ == item) other->label_ = nullptr;
  items_.erase(items_.begin() + index);
  // The recursive call searches for the label afresh, so the shift caused by the erase does not
  // matter, and it clears the reference of any other field sharing that label.
  if (label && label != item) Remove(label);
}

void WindowDefinition::Clear() {
  while (!items_.empty()) items_.pop_back();
}

void WindowDefinition::Move(std::size_t from, std::size_t to) {
  if (from >= items_.size()) return;
  // The target is the position after removal: in A, B, C, D, moving 0 to 2 gives B, C, A, D. The
  // last index stays valid for the insert, as it equals the size once the item is taken out.
  to = std::min(to, items_.size() - 1);
  std::unique_ptr<WindowItem> item = std::move(items_[from]);
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(from));
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(to), std::move(item));
}

WindowItem* WindowDefinition::Next(const WindowItem* item) const {
  const int i = IndexOf(item);
  if (i < 0) return nullptr;
  // An empty list never reaches the modulo, because IndexOf has already answered -1.
  return items_[(static_cast<std::size_t>(i) + 1) % items_.size()].get();
}

WindowItem* WindowDefinition::Previous(const WindowItem* item) const {
  const int i = IndexOf(item);
  if (i < 0) return nullptr;
  const std::size_t n = items_.size();
  // Adding n before subtracting 1 keeps the unsigned value from wrapping below zero: for the first
  // of three items, (0 + 3 - 1) % 3 is 2.
  return items_[(static_cast<std::size_t>(i) + n - 1) % n].get();
}

void WindowDefinition::AttachLabel(WindowItem& field, WindowItem& label) {
  // Both items must belong to this list, since Remove clears label references only within its own
  // list.
  if (&field == &label || IndexOf(&field) < 0 || IndexOf(&label) < 0) return;
  field.label_ = &label;
}

int WindowDefinition::OrderNumber(const WindowItem& item) const {
  if (!(item.style & kStyleTabStop)) return 0;
  int n = 0;
  for (const auto& p : items_) {
    if (p->style & kStyleTabStop) ++n;
    if (p.get() == &item) return n;
  }
  // Reached only for an item with a tab stop that is not in this list.
  return 0;
}

void WindowDefinition::MoveToOrder(WindowItem& item, int n) {
  const int from = IndexOf(&item);
  if (from < 0 || n <= 0) return;
  // Set before counting so that the item counts itself. With tab stops on A, B and C in the list
  // A, T, B, C, moving C to 2 finds B at index 2 and gives A, T, C, B; moving A to 3 finds C at
  // index 3 and gives T, B, C, A.
  item.style |= kStyleTabStop;
  int count = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const WindowItem* p = items_[i].get();
    // The count rises only for items with a tab stop, because the left side of the || skips the
    // others first.
    if (!(p->style & kStyleTabStop) || ++count != n) continue;
    // Placed before the n-th one when that comes first, after it when the
    // item comes first: either way the item ends at the n-th one's position.
    Move(static_cast<std::size_t>(from), i);
    return;
  }
  Move(static_cast<std::size_t>(from), items_.size() - 1);
}

std::string_view WindowDefinition::TableWord(const WindowItem& item) const {
  const int index = IndexOf(&item);
  if (index < 0 || !item.in_table) return {};
  bool before = false, after = false;
  // The nearest field or calculated text decides alone, so a button between two table columns does
  // not split the table but a field outside it does. Three columns in a row get the first, middle
  // and last words; a lone column gets none and is written as an ordinary item.
  for (int i = index - 1; i >= 0; --i) {
    const WindowItem& p = *items_[static_cast<std::size_t>(i)];
    if (!CountsAsTableNeighbour(p)) continue;
    before = p.in_table;
    break;
  }
  for (std::size_t i = static_cast<std::size_t>(index) + 1; i < items_.size(); ++i) {
    const WindowItem& p = *items_[i];
    if (!CountsAsTableNeighbour(p)) continue;
    after = p.in_table;
    break;
  }
  if (before && after) return KeywordView(kKwTable);
  if (before) return KeywordView(kKwTableLast);
  if (after) return KeywordView(kKwTableFirst);
  return {};
}

bool WindowDefinition::Load(const std::string& path, Owner owner) {
  WaitCursor wait;
  WindowFile file;
  if (!ReadWindowFile(PathWithoutExtension(path) + ".TQW", file)) return false;
  Load(path, file, owner);
  return true;
}

void WindowDefinition::Load(const std::string& path, const WindowFile& file, Owner owner) {
  // Filled separately, so the current window stays untouched until the replacement at the end.
  WindowDefinition loaded;
  loaded.name = UpperName(path);
  loaded.caption = file.header.caption;
  // The data-file lines are the generator's; the designer passes over them.
  loaded.look = file.header.look;
  loaded.own_font = !(loaded.look.font == DefaultFont());
  CopyRect(file.header.rect, loaded.rect);
  // Must follow CopyRect, which has just stored the file's own position.
  loaded.rect.x = kDesignerX;
  loaded.rect.y = kDesignerY;

  // A block cut short by the end of the file is not an item.
  for (const WindowFileItem& block : file.items) {
    if (!block.complete) break;
    // The window's font has to be loaded by now: MakeItem compares each item's font with it to
    // decide whether the item has its own.
    if (auto item = MakeItem(block, loaded.look.font, owner))
      loaded.items_.push_back(std::move(item));
  }

  // Destroys the old items last first before the new list moves in. Pointers to the old items are
  // invalid from here on, while labels among the loaded ones keep their addresses.
  Clear();
  *this = std::move(loaded);
}

namespace {

// The three lines that begin a field's block. A field whose definition is
// found is written from it, and one with selections gains the combo-box
// bits, which stay in the item.
void WriteFieldLines(FileLines& file, WindowItem& item, std::string_view table) {
  const FieldFacts facts = LookUpField(item);
  if (!facts.found) {
    const std::string_view f = KeywordView(kKwField);
    file.Line(Join(f, item.text));
    // Type and size are fixed fillers that keep the data file and field name at the positions
    // where MakeItem reads them.
    file.Line(Join(f, "char,12," + item.second_text + "," + item.text));
    file.Line(std::string(kPicturePrefix) + SingleLine(item.picture));
    return;
  }
  // Selections outrank the table word: a field that has them is written as a combo box even inside
  // a table.
  const std::string_view k = facts.has_selections ? KeywordView(kKwCombobox)
                             : table.empty()      ? KeywordView(kKwField)
                                                  : table;
  file.Line(Join(k, item.text));
  file.Line(Join(k, facts.type + "," + std::to_string(facts.size) + "," + item.second_text + "," +
                        item.text + "," + (item.caller_id ? "1" : "0")));
  file.Line(SingleLine(facts.picture));
  if (facts.has_selections) {
    // Set before WriteItemBlock formats the style line, so the bits already appear in the file
    // being written.
    item.style |= kStyleComboAutoHScroll | kStyleVScroll |
                  (facts.selections_only ? kStyleComboDropDownList : kStyleComboDropDown);
  }
}

// The kind word of a date, time, icon, bitmap or text.
int StaticKindWord(const WindowItem& item) {
  switch (item.Kind()) {
    case ItemKind::Date:
      return kKwDate;
    case ItemKind::Time:
      return kKwTime;
    case ItemKind::Icon:
      return kKwIcon;
    case ItemKind::Bitmap:
      return kKwBitmap;
    default:
      return item.calculated ? kKwCalc : kKwNothing;
  }
}

void WriteItemBlock(FileLines& file, WindowItem& item, std::string_view table) {
  StyleFamily family = StyleFamily::Static;
  if (item.IsField()) {
    family = StyleFamily::Edit;
    WriteFieldLines(file, item, table);
  } else if (item.Kind() == ItemKind::PushButton) {
    family = StyleFamily::Button;
    file.Line(Join(KeywordView(kKwButton), item.text));
    file.Line(Join(KeywordView(item.action), item.parameter));
    // The empty picture keeps the third line in place, as blocks are read by line position.
    file.Line(kPicturePrefix);
  } else {
    file.Line(Join(table.empty() ? KeywordView(kKwNothing) : table, item.text));
    file.Line(Join(KeywordView(StaticKindWord(item)), item.second_text));
    file.Line(std::string(kPicturePrefix) + SingleLine(item.picture));
  }
  file.Appearance(item.look);
  // Must come after WriteFieldLines, which may add style bits to the item.
  file.Line(FormatStyleLine(family, item.style));
  file.Line(RectLine(item.rect));
  file.Line("");
}

}  // namespace

bool WindowDefinition::Save(const std::string& path, Owner owner) {
  WaitCursor wait;
  // Set first because the file's opening line is built from it.
  name = UpperName(path);

  std::string temp;
  // Created in the target's directory, so that replacing the target does not have to cross
  // volumes.
  if (!platform::MakeTempName(DirectoryOf(path) + "TQWXXXXX", temp)) {
    MessageWarning(kStrUnableToCreateFile, path.c_str(), owner);
    return false;
  }
  bool written = false;
  {
    // The inner scope destroys the writer before the temporary file is renamed or removed.
    LineWriter out;
    if (out.Create(temp)) {
      FileLines file(out);
      file.Line(Join(name, caption.substr(0, kWindowCaptionMax)));
      file.Line(kWindowWord);
      // The data files of the fields, each once, in the order of first use.
      std::vector<std::string_view> data_files;
      for (const auto& item : items_) {
        if (!item->IsField() || item->second_text.empty()) continue;
        // Names are compared exactly, so two spellings differing in case are listed separately.
        // The views stay valid because nothing here changes the items' second_text.
        if (std::find(data_files.begin(), data_files.end(), item->second_text) != data_files.end())
          continue;
        data_files.push_back(item->second_text);
        file.Line(SingleLine(item->second_text));
      }
      file.Appearance(look);
      file.Line(kPopupStyleLine);
      file.Line(RectLine(rect));
      file.Line("");
      for (const auto& item : items_) WriteItemBlock(file, *item, TableWord(*item));
      // The close counts towards success, since buffered data may fail to reach the disk only
      // then.
      written = file.Ok() && out.Close();
    }
  }
  // The target is replaced only after a complete write; if either step fails, the temporary file
  // is removed and the items keep their earlier saved state.
  if (!written || !platform::ReplaceFile(temp, path)) {
    platform::RemoveFile(temp);
    MessageWarning(kStrUnableToCreateFile, path.c_str(), owner);
    return false;
  }
  for (auto& item : items_) item->MarkSaved();
  return true;
}

}  // namespace tq
