#include "menudesign/menu_designer.h"

#include <algorithm>

#include "common/filenames.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/string_table.h"
#include "common/directory_list.h"
#include "windowdesign/brush.h"
#include "windowdesign/keywords.h"

namespace tq {
namespace {

// Key codes as the keyboard hooks receive them.
constexpr int kKeyTab = 0x09;
constexpr int kKeyEnter = 0x0D;
constexpr int kKeyInsert = 0x2D;
constexpr int kKeyDelete = 0x2E;

// The offsets of an item's commands that may not collide with the bar's:
// a base whose command range holds 310 or 320 is passed over.
bool CollidesWithBar(int base) {
  for (int bar : {kBarAddFirst, kBarAddLast})
    if (bar > base && bar <= base + kItemSecurity) return true;
  return false;
}

PreviewEntry CommandEntry(std::string text, int id, bool grayed = false) {
  PreviewEntry e;
  e.kind = PreviewEntry::Command;
  e.text = std::move(text);
  e.id = id;
  e.grayed = grayed;
  return e;
}

PreviewEntry SeparatorEntry() {
  PreviewEntry e;
  e.kind = PreviewEntry::Separator;
  return e;
}

// Top-level items are placed between these two entries, which also serve as the marks for finding
// the place.
PreviewMenu FreshBar() {
  return {CommandEntry("&Add>>", kBarAddFirst), CommandEntry("<<A&dd", kBarAddLast)};
}

PreviewMenu FreshDropDown(int base, int action) {
  // Children go between the two add entries. With children A and B the drop-down reads "&Add >>",
  // A, B, "Ad&d <<", and then the item's own commands.
  return {CommandEntry("&Add >>", base + kItemAddFirst),
          CommandEntry("Ad&d <<", base + kItemAddLast),
          SeparatorEntry(),
          CommandEntry(ActionEntryText(action), base + kItemAction, action == kKwPopup),
          CommandEntry("&Options...", base + kItemOptions),
          CommandEntry("&Edit...", base + kItemEdit),
          CommandEntry("&Help...", base + kItemHelp),
          CommandEntry("&Security...", base + kItemSecurity),
          SeparatorEntry(),
          CommandEntry("&Delete", base + kItemDelete)};
}

}  // namespace

unsigned PreviewFlags(unsigned options) {
  // Takes out the options that would stop the user from opening the entry or seeing its text in
  // the designer. A separator is shown as an entry of its own, see PlaceEntry.
  return options & ~(kMenuGrayed | kMenuDisabled | kMenuOwnerDraw | kMenuSeparator);
}

std::string ActionEntryText(int action) {
  const std::string word = KeywordText(action);
  // The dots announce a dialog, and a POPUP item has none because its action follows from having
  // children.
  return action == kKwPopup ? "A&ction: " + word : "A&ction: " + word + "...";
}

std::string MenuItemText(const std::string& typed) {
  std::string text;
  for (char c : typed)
    if (c != ',' && c != '\r' && c != '\n') text += c;
  return text.substr(0, kMenuTextMax);
}

const PreviewMenu& MenuDesignerModel::Preview(int key) const {
  // Must be static because a reference to it is returned. Looking up with find keeps an unknown
  // key from creating an empty menu.
  static const PreviewMenu kNone;
  const auto it = menus_.find(key);
  return it == menus_.end() ? kNone : it->second;
}

const MenuItemDefinition* MenuDesignerModel::ItemOf(int base) const {
  const auto it = items_.find(base);
  return it == items_.end() ? nullptr : it->second.item;
}

int MenuDesignerModel::BaseOf(const MenuItemDefinition& item) const {
  // Searches all tracked items by address. The answer 0 for an unknown item is also the key of the
  // bar, so callers pass tracked items.
  for (const auto& [base, info] : items_)
    if (info.item == &item) return base;
  return 0;
}

// Bases only go up until ResetPreview, so the number of a deleted item isn't given to another one
// in the meantime.
int MenuDesignerModel::NextBase() {
  while (CollidesWithBar(next_base_)) next_base_ += kCommandBaseStep;
  const int base = next_base_;
  next_base_ += kCommandBaseStep;
  return base;
}

void MenuDesignerModel::ResetPreview() {
  items_.clear();
  menus_.clear();
  // ReadInto and PlaceEntry need the add entries to be there, so the bar is rebuilt before
  // anything is read.
  menus_[0] = FreshBar();
  next_base_ = kFirstCommandBase;
  current_menu_ = 0;
  item_commands_ = false;
  Touch();
}

// Gives a new item its base and drop-down; answers nothing, the base is
// found with BaseOf.
void MenuDesignerModel::Track(MenuItemDefinition& item, int menu) {
  const int base = NextBase();
  // The stored address stays valid because the items live in std::list nodes. `menu` is the key of
  // the menu that shows the item, not of its own drop-down.
  items_[base] = ItemInfo{&item, menu};
  menus_[base] = FreshDropDown(base, item.action);
}

void MenuDesignerModel::PlaceEntry(int menu, std::size_t at, const MenuItemDefinition& item,
                                   int base) {
  PreviewMenu& m = menus_[menu];
  PreviewEntry e;
  e.kind = PreviewEntry::DropDown;
  e.text = item.text;
  e.id = base;
  e.flags = PreviewFlags(item.options);
  // EntryIndex answers the size when it finds nothing, so a missing mark puts the entry at the
  // end.
  at = std::min(at, m.size());
  m.insert(m.begin() + static_cast<std::ptrdiff_t>(at), e);
  if (item.options & kMenuSeparator)
    m.insert(m.begin() + static_cast<std::ptrdiff_t>(at) + 1, SeparatorEntry());
  Touch();
}

// The kind is compared along with the id, so a drop-down and a command are never taken for each
// other. The menu's size means not found.
std::size_t MenuDesignerModel::EntryIndex(int menu, PreviewEntry::Kind kind, int id) const {
  const PreviewMenu& m = Preview(menu);
  for (std::size_t i = 0; i < m.size(); ++i)
    if (m[i].kind == kind && m[i].id == id) return i;
  return m.size();
}

void MenuDesignerModel::UpdateEntry(int base) {
  const auto it = items_.find(base);
  if (it == items_.end()) return;
  // The item's caption stands in the menu that holds it, while its action entry stands in its own
  // drop-down, menus_[base]. UpdateActionEntry therefore looks in a different menu.
  PreviewMenu& m = menus_[it->second.menu];
  const std::size_t i = EntryIndex(it->second.menu, PreviewEntry::DropDown, base);
  if (i == m.size()) return;
  m[i].text = it->second.item->text;
  m[i].flags = PreviewFlags(it->second.item->options);
  Touch();
}

void MenuDesignerModel::UpdateActionEntry(int base) {
  const MenuItemDefinition* item = ItemOf(base);
  if (!item) return;
  PreviewMenu& m = menus_[base];
  const std::size_t i = EntryIndex(base, PreviewEntry::Command, base + kItemAction);
  if (i == m.size()) return;
  m[i].text = ActionEntryText(item->action);
  m[i].grayed = item->action == kKwPopup;
  Touch();
}

// Goes through the children and compares addresses, so it must run while the item still exists. It
// drops the bookkeeping of the whole subtree but leaves the definition alone.
void MenuDesignerModel::Forget(const MenuItemDefinition& item) {
  for (const MenuItemDefinition& child : item.children) Forget(child);
  const int base = BaseOf(item);
  items_.erase(base);
  menus_.erase(base);
}

void MenuDesignerModel::ReadInto(const std::string& file, bool use_template) {
  const auto visit = [this](MenuItemDefinition& item, MenuItemDefinition* parent, int) {
    // A parent is visited before its children, so its base is already known here.
    const int menu = parent ? BaseOf(*parent) : 0;
    Track(item, menu);
    const int base = BaseOf(item);
    // Just before the menu's closing add entry ("Ad&d <<" or "<<A&dd").
    const int closing = menu == 0 ? kBarAddLast : menu + kItemAddLast;
    PlaceEntry(menu, EntryIndex(menu, PreviewEntry::Command, closing), item, base);
    // The parent's drop-down was built from the action in its own record; gaining a child has made
    // it a POPUP, and its action entry must now say so and be greyed.
    if (parent) UpdateActionEntry(menu);
  };
  // With the template, menu_.Open clears the menu and falls back to the default file. Without it,
  // a file that can't be opened just leaves the menu empty. Neither way clears the preview, so
  // ResetPreview must come first.
  if (use_template) {
    menu_.Open(file, visit, owner_);
  } else {
    menu_.Clear();
    LineReader in;
    if (in.Open(file)) menu_.Read(in, visit, owner_);
  }
  Touch();
}

void MenuDesignerModel::Open(const std::string& path, DesktopFile* desktop) {
  modified_ = false;
  desktop_ = desktop;
  // Without a desktop file the brush and bitmap keep the values they had.
  if (desktop_) {
    brush_ = desktop_->MenuBrush();
    bitmap_ = desktop_->MenuBitmap();
  }
  path_ = PathWithoutExtension(path) + ".TQM";
  ResetPreview();
  ReadInto(path_, true);
  templates_ = ListDirectory(".TQM");
  // Must stay the last entry: ChooseTemplate inserts a browsed file just before it.
  templates_.emplace_back(kTemplateBrowseEntry);
  template_selection_ = -1;
}

void MenuDesignerModel::HighlightDropDown(int base) {
  if (!ItemOf(base)) return;
  current_menu_ = base;
  item_commands_ = true;
}

void MenuDesignerModel::HighlightCommand(int command) {
  if (command == kBarAddFirst || command == kBarAddLast) {
    current_menu_ = 0;
    item_commands_ = false;
    return;
  }
  // The Insert and Delete commands apply to an item only while the highlight is on the first add
  // entry of its drop-down; moving on to another command turns them off.
  item_commands_ = command % kCommandBaseStep == kItemAddFirst && ItemOf(current_menu_) != nullptr;
}

bool MenuDesignerModel::AskText(const char* title, const char* prompt, std::string& text,
                                std::size_t max) {
  // Both flags are up exactly while the input box runs. The key functions below do nothing while a
  // dialog is open.
  input_open_ = dialog_open_ = true;
  const bool ok = UI().Input(owner_, title, prompt, text, max);
  input_open_ = dialog_open_ = false;
  return ok;
}

bool MenuDesignerModel::Command(int command) {
  if (command == kBarAddFirst || command == kBarAddLast) {
    Add(command);
    return true;
  }
  // Rounds down to the base, which works only if bases are multiples of kCommandBaseStep.
  const int base = command - command % kCommandBaseStep;
  // The methods called below use items_[base].item without a test, and the [] operator would add a
  // null item for an unknown base. This check is what protects them.
  if (!ItemOf(base)) return false;
  switch (command - base) {
    case kItemAddFirst:
    case kItemAddLast: Add(command); return true;
    case kItemEdit: Edit(base); return true;
    case kItemDelete: Delete(base); return true;
    case kItemOptions: Options(base); return true;
    case kItemHelp: Help(base); return true;
    case kItemAction: Action(base); return true;
    case kItemSecurity: Security(base); return true;
    default: return false;
  }
}

void MenuDesignerModel::Add(int command) {
  if (command == kBarAddFirst) {
    // Index 1 is the place right behind the "&Add>>" entry.
    AddItem(0, nullptr, 1, true, nullptr);
  } else if (command == kBarAddLast) {
    AddItem(0, nullptr, EntryIndex(0, PreviewEntry::Command, kBarAddLast), false, nullptr);
  } else {
    const int base = command - command % kCommandBaseStep;
    MenuItemDefinition* parent = items_[base].item;
    // The + 1 puts the new child behind the first add entry, while the other branch puts it in
    // front of the closing one.
    if (command - base == kItemAddFirst)
      AddItem(base, parent, EntryIndex(base, PreviewEntry::Command, base + kItemAddFirst) + 1,
              true, nullptr);
    else
      AddItem(base, parent, EntryIndex(base, PreviewEntry::Command, base + kItemAddLast), false,
              nullptr);
  }
}

void MenuDesignerModel::Insert() {
  if (!item_commands_) return;
  const MenuItemDefinition* current = ItemOf(current_menu_);
  if (!current) return;
  // The new item becomes a sibling of the current one, so the menu that holds the current item is
  // needed, not the current item's drop-down.
  const int menu = items_[current_menu_].menu;
  MenuItemDefinition* parent = menu == 0 ? nullptr : items_[menu].item;
  AddItem(menu, parent, EntryIndex(menu, PreviewEntry::DropDown, current_menu_), false, current);
}

void MenuDesignerModel::AddItem(int menu, MenuItemDefinition* parent, std::size_t entry_at,
                                bool first_child, const MenuItemDefinition* before) {
  std::string text;
  // Windows shows "&&" in a label as a single "&". Cancelling leaves the definition and the
  // preview untouched.
  if (!AskText("Add Menu Item", "Enter Menu Item: (Put '&&' before Hot Key)", text, kAddInputMax))
    return;
  MenuItemDefinition item;
  item.text = MenuItemText(text);
  MenuItemDefinition* added = nullptr;
  // A given sibling decides the place alone; `first_child` matters only without one.
  if (before) {
    added = menu_.InsertBefore(*before, std::move(item));
  } else if (parent) {
    added = &parent->AddChild(std::move(item), first_child);
  } else if (first_child) {
    menu_.Items().push_front(std::move(item));
    added = &menu_.Items().front();
  } else {
    menu_.Items().push_back(std::move(item));
    added = &menu_.Items().back();
  }
  if (!added) return;
  // Track comes first because BaseOf can answer the new item's base only after it has been
  // entered.
  Track(*added, menu);
  PlaceEntry(menu, entry_at, *added, BaseOf(*added));
  if (menu != 0) UpdateActionEntry(menu);
  SetModified();
}

void MenuDesignerModel::DeleteCurrent() {
  if (!item_commands_ || !ItemOf(current_menu_)) return;
  Delete(current_menu_);
}

void MenuDesignerModel::Delete(int base) {
  const MenuItemDefinition* item = ItemOf(base);
  if (!item) return;
  dialog_open_ = true;
  const int answer = MessageQuestion(kStrDeleteItem, item->text.c_str(), owner_);
  dialog_open_ = false;
  if (answer != kYes) return;
  // Read now, since Forget erases this record and the parent's menu is still needed afterwards.
  const int menu = items_[base].menu;
  // The item's entry goes; a separator entry after it stays until the menu
  // is read again.
  PreviewMenu& m = menus_[menu];
  const std::size_t i = EntryIndex(menu, PreviewEntry::DropDown, base);
  if (i < m.size()) m.erase(m.begin() + static_cast<std::ptrdiff_t>(i));
  // Forget needs the item alive and Remove destroys it, so this order must not be swapped.
  Forget(*item);
  menu_.Remove(*item);
  // Runs after Remove, which may have set a childless parent back to NOTHING; its action entry
  // then becomes selectable again.
  if (menu != 0) UpdateActionEntry(menu);
  // The highlighted drop-down may have belonged to a descendant of the deleted item, so it is
  // enough that its menu is gone.
  if (current_menu_ == base || !menus_.count(current_menu_)) current_menu_ = 0;
  item_commands_ = false;
  Touch();
  SetModified();
}

void MenuDesignerModel::Edit(int base) {
  MenuItemDefinition* item = items_[base].item;
  std::string text = item->text;
  if (!AskText("Edit Popup Selection", "Popup Selection: (Put '&&' before Hot Key)", text,
               kEditInputMax))
    return;
  // Brought into its stored form before comparing, so typing "Open," over "Open" changes nothing
  // and doesn't mark the menu modified.
  text = MenuItemText(text);
  if (text == item->text) return;
  item->text = text;
  UpdateEntry(base);
  SetModified();
}

void MenuDesignerModel::Help(int base) {
  MenuItemDefinition* item = items_[base].item;
  std::string text = item->help;
  if (!AskText("Edit Help Text", "Help Text: (Will Appear in Status Bar)", text, kMenuHelpMax))
    return;
  text = text.substr(0, kMenuHelpMax);
  if (text == item->help) return;
  item->help = text;
  SetModified();
}

void MenuDesignerModel::Options(int base) {
  MenuItemDefinition* item = items_[base].item;
  const int menu = items_[base].menu;
  // The second argument is true for an item inside a drop-down and false for one on the bar.
  MenuOptionsModel dialog(*item, menu != 0);
  dialog_open_ = true;
  const bool ok = host_.RunOptions(dialog);
  dialog_open_ = false;
  if (!ok) return;
  item->options = dialog.Result();
  UpdateEntry(base);
  // A separator entry follows the item exactly when it has the option.
  PreviewMenu& m = menus_[menu];
  const std::size_t i = EntryIndex(menu, PreviewEntry::DropDown, base);
  if (i < m.size()) {
    // The last item of a menu is followed by the closing add entry, so the drop-down's own
    // separators further down are not mistaken for the item's.
    const bool has = i + 1 < m.size() && m[i + 1].kind == PreviewEntry::Separator;
    const bool wants = (item->options & kMenuSeparator) != 0;
    if (wants && !has)
      m.insert(m.begin() + static_cast<std::ptrdiff_t>(i) + 1, SeparatorEntry());
    else if (!wants && has)
      m.erase(m.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  }
  Touch();
  SetModified();
}

void MenuDesignerModel::Security(int base) {
  MenuItemDefinition* item = items_[base].item;
  MenuSecurityModel dialog(*item);
  dialog_open_ = true;
  const bool ok = host_.RunSecurity(dialog);
  dialog_open_ = false;
  if (!ok) return;
  // The item is handed over only after the dialog was confirmed. The preview doesn't show the
  // security level, so no entry needs updating.
  dialog.Ok(*item);
  SetModified();
}

void MenuDesignerModel::Action(int base) {
  MenuItemDefinition* item = items_[base].item;
  // The action entry of a POPUP item is greyed.
  if (item->action == kKwPopup) return;
  dialog_open_ = true;
  const auto chosen = host_.RunAction(item->text, item->action, item->parameter);
  dialog_open_ = false;
  if (!chosen) return;
  item->action = chosen->first;
  // Cut to the length the menu file's reader keeps, so the parameter is the same after saving and
  // reading.
  item->parameter = chosen->second.substr(0, kMenuParameterMax);
  UpdateActionEntry(base);
  SetModified();
}

void MenuDesignerModel::Clear() {
  // The preview's table still points to the destroyed items until ResetPreview empties it, so
  // nothing may come between the two calls.
  menu_.Clear();
  ResetPreview();
  SetModified();
}

void MenuDesignerModel::ChooseTemplate(int index) {
  if (index < 0 || index >= static_cast<int>(templates_.size())) return;
  std::string name = templates_[static_cast<std::size_t>(index)];
  if (name == kTemplateBrowseEntry) {
    FileDialogRequest request;
    request.owner = owner_;
    request.filter = std::string(StringText(kStrMenuFilter));
    request.title = kSelectMenuTemplate;
    request.default_ext = "TQM";
    request.flags = kFileDialogKeepDirectory;
    std::string chosen;
    dialog_open_ = true;
    const bool ok = UI().FileDialog(request, chosen);
    dialog_open_ = false;
    // Cancelled: the selection from before comes back.
    if (!ok || chosen.empty()) return;
    auto at = std::find(templates_.begin(), templates_.end(), chosen);
    // A new name goes in front of "Browse...": with A, B, "Browse..." it gets index 2. A name
    // already in the list is selected where it stands.
    if (at == templates_.end()) at = templates_.insert(templates_.end() - 1, chosen);
    index = static_cast<int>(at - templates_.begin());
    name = chosen;
  }
  // Set before the name is checked, so a rejected name stays selected while the menu remains as it
  // was.
  template_selection_ = index;
  std::string checked = name;
  if (const int rule = CheckFileNameExtension(checked, ".TQM")) {
    dialog_open_ = true;
    MessageWarning(rule, name.c_str(), owner_);
    dialog_open_ = false;
    return;
  }
  // Clear also marks the menu modified, and ReadInto doesn't undo that: the loaded template counts
  // as an unsaved change to the current path.
  Clear();
  ReadInto(name, false);
}

void MenuDesignerModel::ChooseBrush() {
  // The dialog works on copies, so cancelling leaves the members as they were.
  LogBrush brush = brush_;
  std::string bitmap = bitmap_;
  dialog_open_ = true;
  const bool ok = host_.RunBrush(brush, bitmap);
  dialog_open_ = false;
  if (!ok) return;
  brush_ = brush;
  bitmap_ = bitmap;
  SetModified();
}

bool MenuDesignerModel::Save() {
  if (desktop_) {
    desktop_->SetMenuBrush(brush_);
    desktop_->SetMenuBitmap(bitmap_);
  }
  // Write can show a message box, so the dialog flag is up around it. When it fails, the menu
  // stays marked as modified.
  dialog_open_ = true;
  const bool written = menu_.Write(path_, owner_);
  dialog_open_ = false;
  if (!written) return false;
  modified_ = false;
  return true;
}

void MenuDesignerModel::SaveAs(const std::string& name) {
  // Only changes the path; the file is written by the next Save.
  path_ = PathWithoutExtension(name) + ".TQM";
}

DesignerKeyAction DecideBarKey(int key, bool shift, bool alt, int focused, bool item_commands,
                               bool dialog_open) {
  using K = DesignerKeyAction;
  // An empty answer leaves the key to its normal handling.
  if (dialog_open) return {};
  if (alt) {
    switch (key) {
      case 'C': return {K::Press, kDesignerCancelId};
      // Without an item to act on, the key is swallowed and not passed on.
      case 'D': return item_commands ? K{K::Press, kDesignerDeleteId} : K{K::Swallow, 0};
      case 'I': return item_commands ? K{K::Press, kDesignerInsertId} : K{K::Swallow, 0};
      case 'L': return {K::Press, kDesignerClearId};
      case 'O': return {K::Press, kDesignerOkId};
      case 'T': return {K::Press, kDesignerTemplateId};
      default: return {};
    }
  }
  // Enter presses the control that has the focus; with none (0) the key is left alone.
  if (key == kKeyEnter) return focused ? K{K::Press, focused} : K{};
  if (key != kKeyTab) return {};
  // The next (or previous) control that can take the focus; wrapping round
  // hands the focus to the preview instead.
  constexpr int n = static_cast<int>(std::size(kDesignerBarOrder));
  int at = 0;
  while (at < n && kDesignerBarOrder[at] != focused) ++at;
  // The focus is on none of the bar's controls, so Tab enters the bar at the template box.
  if (at == n) return {K::Focus, kDesignerTemplateId};
  const int step = shift ? -1 : 1;
  for (int i = at + step; i >= 0 && i < n; i += step) {
    const int id = kDesignerBarOrder[i];
    // Insert and Delete are passed over while there is no item for them, so Tab goes straight to
    // the next control in the same direction.
    if ((id == kDesignerInsertId || id == kDesignerDeleteId) && !item_commands) continue;
    return {K::Focus, id};
  }
  return {K::FocusPreview, 0};
}

DesignerKeyAction DecidePreviewKey(int key, bool shift, bool alt, bool item_commands,
                                   bool input_open, bool dialog_open) {
  using K = DesignerKeyAction;
  if (dialog_open || alt) return {};
  switch (key) {
    case kKeyInsert:
      if (input_open) return {};
      return item_commands ? K{K::Insert, 0} : K{K::Beep, 0};
    case kKeyDelete:
      if (input_open) return {};
      return item_commands ? K{K::Delete, 0} : K{K::Beep, 0};
    // The way back from the preview: Tab enters the bar at the template box, Shift+Tab at Cancel.
    case kKeyTab: return {K::Focus, shift ? kDesignerCancelId : kDesignerTemplateId};
    default: return {};
  }
}

}  // namespace tq
