#include "windowdesign/design_surface.h"

#include <algorithm>
#include <cstdlib>

#include "common/bitmap.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/string_numbers.h"
#include "common/string_table.h"
#include "datafile/aux_file.h"
#include "windowdesign/style_lines.h"

namespace tq {
namespace {

// The remainder of signed 16-bit division: its sign is the dividend's.
int Mod16(int v, int d) {
  const auto a = static_cast<std::int16_t>(v);
  const auto b = static_cast<std::int16_t>(d);
  // A zero divisor gives 0 instead of a division by zero. The remainder of -4 by 11 is -4, so with
  // grid 10 SnapDown brings -5 up to -1.
  return b == 0 ? 0 : static_cast<std::int16_t>(a % b);
}

// Holds a result at the 16-bit limits, where a plain cast would wrap to the other sign.
std::int16_t Clamp16(int v) {
  return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
}

bool Contains(std::string_view text, std::string_view piece) {
  return text.find(piece) != std::string_view::npos;
}

// A grid value typed into the Grid dialog: digits only, 1 to 100.
bool GridValue(const std::string& text, int& value) {
  // At most three digits keep atoi far from overflow. On refusal value is left untouched, which
  // ApplyGrid counts on.
  if (text.empty() || text.size() > 3) return false;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  const int v = std::atoi(text.c_str());
  if (v < kGridMin || v > kGridMax) return false;
  value = v;
  return true;
}

struct PlaceKind {
  const char* entry;
  const char* cursor;
  ItemKind kind;
  int width, height;
};

// The rows must stay in the order of the kPlace constants, because an entry number indexes this
// table directly. The sizes are those before snapping.
constexpr PlaceKind kPlaceKinds[] = {
    {"Date", "DATE_CURSOR", ItemKind::Date, 170, 33},
    {"Time", "TIME_CURSOR", ItemKind::Time, 100, 33},
    {"Icon", "ICON_CURSOR", ItemKind::Icon, 40, 40},
    {"Bitmap", "BITMAP_CURSOR", ItemKind::Bitmap, 40, 40},
    {"Text", "TEXT_CURSOR", ItemKind::Text, 100, 33},
    {"Push Button", "PUSH_CURSOR", ItemKind::PushButton, 80, 45},
    {"Add Button", "PUSH_CURSOR", ItemKind::PushButton, 80, 45},
    {"OK Button", "OKPUSH_CUR", ItemKind::PushButton, 80, 45},
    {"Cancel Button", "CANCELPUSH_CUR", ItemKind::PushButton, 80, 45},
    {"Field", "FIELD_CURSOR", ItemKind::Field, 150, 33},
};

const PlaceKind& KindOfEntry(int entry) {
  // Entries from 10 on are field names and share the Field row. A negative entry would read before
  // the table, so callers rule it out first.
  return kPlaceKinds[std::min(entry, kPlaceField)];
}

}  // namespace

// With grid 10 the results are -1, 10, 21, 32 and so on: for 37, 38 mod 11 is 5, which gives 32.
std::int16_t SnapDown(int v, int grid) {
  return Clamp16(v - Mod16(v + 1, grid + 1));
}

// The result is a multiple of grid + 1, one past the lines SnapDown finds. With grid 10, 80
// becomes 89 - 1 = 88, while 33 becomes 42 - 9 and stays 33.
std::int16_t SnapUp(int v, int grid) {
  const int up = static_cast<std::int16_t>(v + grid - 1);
  return Clamp16(up - Mod16(up, grid + 1));
}

std::vector<int> GridLines(int grid, int extent) {
  std::vector<int> lines;
  // A grid of -1 would make the step 0 and the loop endless. Grid 10 over an extent of 40 gives
  // 10, 21 and 32.
  if (grid < 1) return lines;
  for (int at = grid; at < extent; at += grid + 1) lines.push_back(at);
  return lines;
}

const std::vector<std::string>& FixedPlaceEntries() {
  static const std::vector<std::string> entries = [] {
    std::vector<std::string> e;
    for (const PlaceKind& k : kPlaceKinds) e.emplace_back(k.entry);
    return e;
  }();
  return entries;
}

const char* PlaceCursorName(int entry) {
  return entry < 0 ? "" : KindOfEntry(entry).cursor;
}

// ---- FieldSelectModel

bool FieldSelectModel::Load(const std::string& path, Owner owner) {
  path_ = path;
  // The old names and choice go before the file is read, so after a failed load the list is empty
  // and Ok refuses.
  names_.clear();
  selection_ = -1;
  chosen_.clear();
  AuxDocument doc;
  if (AuxFile::LoadDocument(path, doc) != AuxFile::Lookup::Found) {
    MessageWarning(kStrUnableToOpenFile, AuxFile::AuxiliaryName(path).c_str(), owner);
    return false;
  }
  for (const AuxBlock& block : doc.Blocks())
    if (!block.Name().empty()) names_.emplace_back(block.Name());
  return true;
}

std::string FieldSelectModel::Caption() const {
  return FormatText("%s  File", {NameWithExtension(path_)});
}

bool FieldSelectModel::Ok(Owner owner) {
  // Choose stores any index unchecked, so the range is tested here before it is used.
  if (selection_ < 0 || selection_ >= static_cast<int>(names_.size())) {
    MessageWarning(kStrNoFieldSelected, owner);
    return false;
  }
  chosen_ = names_[static_cast<std::size_t>(selection_)];
  return true;
}

// ---- DesignSurface: opening and saving

bool DesignSurface::Open(const std::string& path, Owner owner) {
  // Dropped first, because Clear would leave it pointing at an item that is gone.
  current_ = nullptr;
  window_.Clear();
  window_ = WindowDefinition();
  snap_on_create_ = false;
  const bool loaded = window_.Load(path, owner);
  // Taken even when the load failed, so that SetCaption compares with the caption the window
  // starts from.
  saved_caption_ = window_.caption;
  data_file_path_.clear();
  data_file_name_.clear();
  data_file_fields_.clear();
  snap_on_create_ = true;
  ReadGridSettings();
  Disarm();
  caption_changed_ = items_changed_ = false;
  return loaded;
}

bool DesignSurface::Save(const std::string& path, Owner owner) {
  // A failed save returns before anything else, so the window still counts as modified and the
  // grid settings are not stored.
  if (!window_.Save(path, owner)) return false;
  WriteGridSettings();
  saved_caption_ = window_.caption;
  caption_changed_ = items_changed_ = false;
  return true;
}

bool DesignSurface::SaveAt(const std::string& path, int screen_x, int screen_y, Owner owner) {
  ItemRect& rect = window_.rect;
  const ItemRect place = rect;
  rect.x = static_cast<std::int16_t>(screen_x);
  rect.y = static_cast<std::int16_t>(screen_y);
  const bool ok = Save(path, owner);
  rect.x = place.x;
  rect.y = place.y;
  return ok;
}

DesignSurface::CloseStep DesignSurface::AskToClose(const std::string& path, Owner owner) const {
  if (!Modified()) return CloseStep::Close;
  switch (MessageQuestionCancel(kStrWindowModified, NameWithExtension(path).c_str(), owner)) {
    case kCancel: return CloseStep::Stay;
    case kYes: return CloseStep::SaveThenClose;
    default: return CloseStep::Close;
  }
}

bool DesignSurface::BitmapFileChanged(WindowItem& item, const std::string& old_file) {
  if (item.Kind() != ItemKind::Bitmap || item.text == old_file) return false;
  const std::unique_ptr<DibBitmap> bmp = ReadBitmapFile(item.text);
  if (!bmp) return false;
  item.rect.width = static_cast<std::int16_t>(bmp->Width() + kItemFrame);
  item.rect.height = static_cast<std::int16_t>(bmp->Height() + kItemFrame);
  AfterMove(item);
  return true;
}

WindowDesignerKey DecideWindowDesignerKey(int key, bool alt, bool shift, bool has_current) {
  using K = WindowDesignerKey;
  if (alt) {
    switch (key) {
      case 'A': return {K::FocusControl, BarControl::Caption};
      case 'C': return {K::PressControl, BarControl::Cancel};
      case 'G': return {K::PressControl, BarControl::Grid};
      case 'O': return {K::PressControl, BarControl::Ok};
      case 'P': return {K::DropControl, BarControl::Place};
      default: return {};
    }
  }
  if (!has_current) {
    switch (key) {
      case kVkTab: return {K::NextBarControl, BarControl::None, shift};
      case kVkReturn: return {K::PressBarButton};
      default: return {};
    }
  }
  switch (key) {
    case kVkTab: return {K::SelectNextItem, BarControl::None, shift};
    case kVkLeft: return {K::MoveItem, BarControl::None, false, -1, 0};
    case kVkRight: return {K::MoveItem, BarControl::None, false, 1, 0};
    case kVkUp: return {K::MoveItem, BarControl::None, false, 0, -1};
    case kVkDown: return {K::MoveItem, BarControl::None, false, 0, 1};
    case kVkReturn: return {K::OpenSettings};
    case kVkDelete: return {K::DeleteItem};
    default: return {};
  }
}

void DesignSurface::ReadGridSettings() {
  // Stored settings may hold any number; the clamp keeps the step within what the Grid dialog
  // accepts.
  grid_width = std::clamp<int>(settings::GridWidth(), kGridMin, kGridMax);
  grid_height = std::clamp<int>(settings::GridHeight(), kGridMin, kGridMax);
  grid_shown = settings::GridOn();
}

void DesignSurface::WriteGridSettings() const {
  settings::SetGridWidth(static_cast<std::int16_t>(grid_width));
  settings::SetGridHeight(static_cast<std::int16_t>(grid_height));
  settings::SetGridOn(grid_shown);
}

void DesignSurface::ApplyGrid(const std::string& width, const std::string& height, bool show) {
  // The two values are judged separately: a bad width keeps the old width while a good height is
  // still taken.
  GridValue(width, grid_width);
  GridValue(height, grid_height);
  grid_shown = show;
}

// ---- arming and placing

std::vector<std::string> DesignSurface::PlaceEntries() const {
  std::vector<std::string> entries = FixedPlaceEntries();
  entries.insert(entries.end(), data_file_fields_.begin(), data_file_fields_.end());
  return entries;
}

void DesignSurface::Arm(int entry) {
  Deselect();
  const std::vector<std::string> entries = PlaceEntries();
  // The number of valid entries varies with the current data file, so the check is made against
  // the list as it is now.
  if (entry < 0 || entry >= static_cast<int>(entries.size())) {
    Disarm();
    return;
  }
  armed_ = entry;
  // Press needs this text for entries from 10 on, where it is the name of the field to place.
  armed_field_ = entries[static_cast<std::size_t>(entry)];
}

void DesignSurface::Disarm() {
  armed_ = kPlaceNothing;
  armed_field_.clear();
}

WindowItem* DesignSurface::Press(int x, int y, Owner owner) {
  if (armed_ == kPlaceNothing) {
    Deselect();
    return nullptr;
  }
  const int entry = armed_;
  const PlaceKind& kind = KindOfEntry(entry);
  int px = x, py = y, pw = kind.width, ph = kind.height;
  // With grid 10 a push button pressed at (37, 37) gets x and y 32, width 88 and height 44: the
  // position goes down to a line, the size to a multiple of 11.
  if (snap_on_create_) {
    px = SnapDown(px, grid_width);
    py = SnapDown(py, grid_height);
    pw = SnapUp(pw, grid_width);
    ph = SnapUp(ph, grid_height);
  }

  std::string file;
  // The file is asked for before the item is appended, so a cancelled dialog leaves the window
  // unchanged and only disarms.
  if (kind.kind == ItemKind::Icon || kind.kind == ItemKind::Bitmap) {
    const bool icon = kind.kind == ItemKind::Icon;
    FileDialogRequest r;
    r.owner = owner;
    r.filter = std::string(StringText(icon ? kStrIconFilter : kStrBitmapFilter));
    r.title = std::string(StringText(icon ? kStrSelectIcon : kStrSelectBitmap));
    r.default_ext = icon ? "ICO" : "BMP";
    if (!UI().FileDialog(r, file)) {
      Disarm();
      return nullptr;
    }
  }

  // The reference is used until the end, also after FinishField has inserted a label before it, so
  // the window must keep its items at fixed addresses.
  WindowItem& item = window_.Append(kind.kind);
  item.rect = {Clamp16(px), Clamp16(py), Clamp16(pw), Clamp16(ph)};
  item.look.font = window_.look.font;
  switch (entry) {
    case kPlaceText: item.text = "Text"; break;
    case kPlaceIcon:
    case kPlaceBitmap: item.text = file; break;
    case kPlacePushButton: item.action = kKwNothing; break;
    case kPlaceAddButton: item.text = "&Add"; item.action = kKwAddRecord; break;
    case kPlaceOkButton: item.text = "&OK"; item.action = kKwDoOk; break;
    case kPlaceCancelButton: item.text = "&Cancel"; item.action = kKwDoCancel; break;
    default: break;
  }

  WindowItem* placed = &item;
  if (kind.kind == ItemKind::Field) {
    placed = nullptr;
    bool ready = true;
    if (entry == kPlaceField) {
      item.text.clear();
      item.second_text.clear();
      armed_field_.clear();
      // The generic Field entry forgets the earlier data file before asking, so a cancelled choice
      // also takes its field names off the place list.
      data_file_path_.clear();
      data_file_name_.clear();
      data_file_fields_.clear();
      std::string path, field;
      // The field dialog opens only once a data file was chosen, since it needs the path.
      ready = host_.ChooseDataFile(path) && host_.ChooseField(path, field);
      if (ready) {
        item.text = field;
        data_file_path_ = path;
        data_file_name_ = NameWithExtension(path);
        item.second_text = data_file_name_;
        // Collects the file's field names as further place entries, so its other fields can be
        // placed without the dialogs. If the definition cannot be read the list stays empty.
        AuxDocument doc;
        if (AuxFile::LoadDocument(path, doc) == AuxFile::Lookup::Found)
          for (const AuxBlock& block : doc.Blocks())
            if (!block.Name().empty()) data_file_fields_.emplace_back(block.Name());
      }
    } else {
      item.text = armed_field_;
      item.second_text = data_file_name_;
    }
    if (!ready) {
      // The item was appended before the dialogs ran, so it has to be taken out again.
      window_.Remove(&item);
      Disarm();
      return nullptr;
    }
    // Leaves room for the label on the left. With grid 10 the offset 100 snaps to 99, so a press
    // snapped to 32 puts the field at 131.
    item.rect.x = Clamp16(px + SnapUp(kFieldOffset, grid_width));
    placed = FinishField(item);
  }
  items_changed_ = true;
  // Done once the item is complete, because AfterMove later compares with this state to detect a
  // change.
  item.MarkSaved();
  Disarm();
  return placed;
}

// The field's definition decides its look: a check box for a logical
// field, a multi-line box for a memo, colours and levels, and its label.
WindowItem* DesignSurface::FinishField(WindowItem& field) {
  FieldDefinition def;
  const bool found = AuxFile::LookUpFieldDefinition(data_file_path_, field.text, def) ==
                     AuxFile::Lookup::Found;
  // Without a definition the field's own name serves as the label, and the item keeps the colours
  // and levels it was created with.
  std::string label = found ? def.label.substr(0, kLabelTextMax) : field.text;
  // Tested before MEMO, so a type containing both words becomes a check box. Returning here skips
  // the colours, levels and separate label below.
  if (found && Contains(def.baseType, "LOGICAL")) {
    field.style = kStyleChild | kStyleVisible | kStyleTabStop | kStyleAutoCheckBox;
    field.rect.x = Clamp16(field.rect.x - kFieldOffset);
    return &field;
  }
  if (found && Contains(def.baseType, "MEMO")) {
    field.style &= ~kStyleAutoHScroll;
    field.style |= kStyleMultiLine | kStyleAutoVScroll;
  }
  if (found) {
    field.look.foreground = static_cast<Colour>(def.foreColor);
    field.look.background = static_cast<Colour>(def.backColor);
    // Text that does not start with a number gives level 0.
    field.look.edit_level = static_cast<std::int16_t>(std::atoi(def.editSecurity.c_str()));
    field.look.display_level = static_cast<std::int16_t>(std::atoi(def.displaySecurity.c_str()));
  }
  // Inserting at the field's own index puts the label directly before the field in the item list.
  const int at = window_.IndexOf(&field);
  WindowItem& text = window_.Insert(static_cast<std::size_t>(at), ItemKind::Text);
  text.text = label;
  text.look.font = window_.look.font;
  // Subtracts the same snapped offset that Press added, so the label lands on the press point: 131
  // - 99 = 32 with grid 10.
  text.rect = {Clamp16(field.rect.x - SnapUp(kFieldOffset, grid_width)), field.rect.y,
               static_cast<std::int16_t>(kLabelWidth), static_cast<std::int16_t>(kLabelHeight)};
  text.look.foreground = field.look.foreground;
  text.look.background = field.look.background;
  text.look.edit_level = field.look.edit_level;
  text.look.display_level = field.look.display_level;
  text.MarkSaved();
  // The link is made last, when both items exist in the window.
  window_.AttachLabel(field, text);
  return &field;
}

// ---- selecting and moving

void DesignSurface::Select(WindowItem* item) {
  current_ = item;
  dragging_ = false;
}

void DesignSurface::PressOnItem(WindowItem& item, int x, int y) {
  current_ = &item;
  // The press is given inside the item's frame; half the frame is added to measure it from the
  // rectangle's corner. A press at x 6 is kept as 10.
  grab_x_ = x + kItemFrame / 2;
  grab_y_ = y + kItemFrame / 2;
  dragging_ = true;
}

bool DesignSurface::DragTo(int x, int y) {
  // Open clears the current item without touching dragging_, so both are tested.
  if (!dragging_ || !current_) return false;
  // The mouse position less the grab offset is the item's new corner. With a grab of 10 and grid
  // 10, a mouse at 60 gives 50, snapped to 43.
  const std::int16_t nx = SnapDown(x - grab_x_, grid_width);
  const std::int16_t ny = SnapDown(y - grab_y_, grid_height);
  // Mouse moves within one grid cell give the same snapped corner and count as no move.
  if (nx == current_->rect.x && ny == current_->rect.y) return false;
  current_->rect.x = nx;
  current_->rect.y = ny;
  AfterMove(*current_);
  return true;
}

void DesignSurface::MoveCurrent(int columns, int rows) {
  if (!current_) return;
  // Adds the step without snapping: with grid 10, one column takes x from 32 to 42.
  current_->rect.x = Clamp16(current_->rect.x + columns * grid_width);
  current_->rect.y = Clamp16(current_->rect.y + rows * grid_height);
  AfterMove(*current_);
}

void DesignSurface::SelectNext(bool backward) {
  if (!current_) return;
  WindowItem* next = backward ? window_.Previous(current_) : window_.Next(current_);
  Select(next);
}

bool DesignSurface::DeleteCurrent() {
  if (!current_) return false;
  WindowItem* gone = current_;
  // Comes before Remove, so current_ does not point at a deleted item; gone keeps the address for
  // the call.
  Deselect();
  window_.Remove(gone);
  items_changed_ = true;
  return true;
}

void DesignSurface::AfterMove(WindowItem& item) {
  bool grew = false;
  if (item.rect.width < kItemMinSize) {
    item.rect.width = kItemMinSize;
    grew = true;
  }
  if (item.rect.height < kItemMinSize) {
    item.rect.height = kItemMinSize;
    grew = true;
  }
  // One beep, even when both width and height had to grow.
  if (grew) UI().Beep();
  // The flag is only set here: moving an item back to its saved place does not clear it.
  if (item.DiffersFromSaved()) items_changed_ = true;
}

void DesignSurface::WindowEdgeMoved(int dx, int dy) {
  // Snapping alone can shift an item, for SnapUp turns 32 into 33 with grid 10, so a call without
  // movement must not reach the loop.
  if (dx == 0 && dy == 0) return;
  for (std::size_t i = 0; i < window_.ItemCount(); ++i) {
    WindowItem& item = window_.Item(i);
    // Positions count from the window's corner, so the corner's shift is subtracted to keep items
    // near their place on the screen. At grid 10, x 43 and dx 10 give 33.
    item.rect.x = SnapUp(item.rect.x - dx, grid_width);
    item.rect.y = SnapUp(item.rect.y - dy, grid_height);
  }
  items_changed_ = true;
}

// ---- caption and status

void DesignSurface::SetCaption(const std::string& text) {
  // Cut before the comparison, so both sides are captions as stored. Typing the saved caption
  // again clears the flag.
  window_.caption = text.substr(0, kWindowCaptionMax);
  caption_changed_ = window_.caption != saved_caption_;
}

std::string DesignSurface::StatusText() const {
  if (!current_) return {};
  const ItemRect& r = current_->rect;
  std::string s = FormatText("x:%-4i  y:%-4i  w:%-4i  h:%-4i  ",
                             {r.x, r.y, r.width, r.height});
  // An order number of 0 means there is none, and the part is left out.
  if (const int order = window_.OrderNumber(*current_)) s += FormatText("Order:%-3i", {order});
  return s;
}

}  // namespace tq
