#pragma once
// The menu designer's presentation model: the menu under design, the live
// preview's menus as the view must show them, the bar's commands, the
// item commands of the preview's drop-downs, the text boxes, the template
// box, the background brush kept in the desktop, saving and the modified
// state. The Win32 view (menudesign/ui/) builds real menus from Preview(),
// runs the dialogs the host is asked for, and forwards the user's moves.
//
// Every item has a command base, a multiple of 16; its drop-down holds
//   "&Add >>" (base+1), its children, "Ad&d <<" (base+2), a separator,
//   "A&ction: WORD..." (base+7), "&Options..." (base+5), "&Edit..."
//   (base+3), "&Help..." (base+6), "&Security..." (base+8), a separator,
//   "&Delete" (base+4).
// The bar holds "&Add>>" (310), the top-level items, "<<A&dd" (320). An
// item with the separator option is followed by a separator entry.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/appearance.h"
#include "common/string_numbers.h"
#include "common/ui.h"
#include "desktop/desktop_file.h"
#include "menudesign/menu_definition.h"
#include "menudesign/menu_item_dialogs.h"

namespace tq {

// The bar of buttons above the preview (dialog 200).
inline constexpr int kDesignerBarDialogId = 200;
inline constexpr int kDesignerTemplateId = 106;
inline constexpr int kDesignerClearId = 107;
inline constexpr int kDesignerInsertId = 168;
inline constexpr int kDesignerDeleteId = 169;
inline constexpr int kDesignerBrushId = 314;
inline constexpr int kDesignerOkId = 1;
inline constexpr int kDesignerCancelId = 2;

// The preview's bar commands (menu resource "MENU_DESIGNER").
inline constexpr char kDesignerMenuResource[] = "MENU_DESIGNER";
inline constexpr int kBarAddFirst = 310;   // "&Add>>"
inline constexpr int kBarAddLast = 320;    // "<<A&dd"

// An item's commands: its base plus these.
enum ItemCommand : int {
  kItemAddFirst = 1,
  kItemAddLast = 2,
  kItemEdit = 3,
  kItemDelete = 4,
  kItemOptions = 5,
  kItemHelp = 6,
  kItemAction = 7,
  kItemSecurity = 8,
};
inline constexpr int kFirstCommandBase = 16;
inline constexpr int kCommandBaseStep = 16;

inline constexpr char kTemplateBrowseEntry[] = "Browse...";
inline constexpr char kSelectMenuTemplate[] = "Select Menu Template";

// The longest text the input boxes accept.
inline constexpr std::size_t kAddInputMax = 164;
inline constexpr std::size_t kEditInputMax = 163;

// One entry of a preview menu.
struct PreviewEntry {
  enum Kind { Command, DropDown, Separator };
  Kind kind = Command;
  std::string text;
  int id = 0;            // Command: its number; DropDown: the item's command base
  bool grayed = false;
  unsigned flags = 0;    // DropDown: the item's options as the preview shows them
  friend bool operator==(const PreviewEntry&, const PreviewEntry&) = default;
};
using PreviewMenu = std::vector<PreviewEntry>;

// The options of an item that its preview entry takes: every one but those
// that would make the entry unusable or change what follows it.
unsigned PreviewFlags(unsigned options);
// "A&ction: WORD..." or, for POPUP, "A&ction: POPUP" (greyed).
std::string ActionEntryText(int action);
// An item text as the menu file can keep it: no comma, at most 31
// characters.
std::string MenuItemText(const std::string& typed);

// What the designer needs of its view: the modal dialogs.
class MenuDesignerHost {
 public:
  virtual ~MenuDesignerHost() = default;
  virtual bool RunOptions(MenuOptionsModel& dialog) = 0;
  virtual bool RunSecurity(MenuSecurityModel& dialog) = 0;
  // The action dialog in menu mode; the chosen action and parameter, or
  // none on Cancel.
  virtual std::optional<std::pair<int, std::string>> RunAction(const std::string& item_text,
                                                               int action,
                                                               const std::string& parameter) = 0;
  // The Window Brush dialog on the brush and its bitmap name; false on Cancel.
  virtual bool RunBrush(LogBrush& brush, std::string& bitmap) = 0;
};

class MenuDesignerModel {
 public:
  MenuDesignerModel(MenuDesignerHost& host, Owner owner = 0) : host_(host), owner_(owner) {}

  // Opening: the brush from the desktop (may be null), the menu file (the
  // path with its extension replaced by .TQM, or "Default.tqm" when it does
  // not exist), the preview built as the records are read, the template
  // box filled from the current directory.
  void Open(const std::string& path, DesktopFile* desktop);

  const MenuDefinition& Menu() const { return menu_; }
  const std::string& Path() const { return path_; }
  bool Modified() const { return modified_; }

  // The preview's menus: key 0 is the bar, an item's command base its
  // drop-down.
  const PreviewMenu& Preview(int key = 0) const;
  // The item of a command base; null when there is none.
  const MenuItemDefinition* ItemOf(int base) const;
  int BaseOf(const MenuItemDefinition& item) const;
  // Bumped whenever a preview menu changes, so the view knows to rebuild.
  unsigned PreviewVersion() const { return preview_version_; }

  // Highlighting in the preview: an item's drop-down entry, or a command.
  void HighlightDropDown(int base);
  void HighlightCommand(int command);
  int CurrentMenu() const { return current_menu_; }
  bool ItemCommandsEnabled() const { return item_commands_; }

  // A command of the preview's menus (bar or an item's drop-down); false
  // when the number is none of them.
  bool Command(int command);
  // "&Insert" (or Ins): a new item before the current one.
  void Insert();
  // "&Delete" of the bar (or Del): the current item, after the question.
  void DeleteCurrent();
  void Clear();

  // The Template box: the .TQM files of the current directory and
  // "Browse...".
  const std::vector<std::string>& TemplateEntries() const { return templates_; }
  int TemplateSelection() const { return template_selection_; }
  void ChooseTemplate(int index);

  const LogBrush& Brush() const { return brush_; }
  const std::string& BrushBitmap() const { return bitmap_; }
  void ChooseBrush();

  // Writes the brush into the desktop and the menu file; modified is
  // cleared. False, with the designer staying, when the file could not be
  // written.
  bool Save();
  // Later saves go to `name` (its extension replaced by .TQM).
  void SaveAs(const std::string& name);
  // OK: Save; true when the designer may close.
  bool Ok() { return Save(); }
  // Cancel: the changes are dropped.
  void Cancel() { modified_ = false; }

  // Set while an input box is open (the preview's Ins and Del are off),
  // and while any modal dialog of the designer is open (the keyboard
  // hooks are off).
  bool InputOpen() const { return input_open_; }
  bool DialogOpen() const { return dialog_open_; }

 private:
  struct ItemInfo {
    MenuItemDefinition* item = nullptr;
    int menu = 0;   // the preview menu the item's entry sits in
  };

  int NextBase();
  void Track(MenuItemDefinition& item, int menu);
  void PlaceEntry(int menu, std::size_t at, const MenuItemDefinition& item, int base);
  std::size_t EntryIndex(int menu, PreviewEntry::Kind kind, int id) const;
  void UpdateEntry(int base);
  void UpdateActionEntry(int base);
  void Forget(const MenuItemDefinition& item);
  void Touch() { ++preview_version_; }
  void SetModified() { modified_ = true; }
  void ResetPreview();
  void ReadInto(const std::string& file, bool use_template);
  bool AskText(const char* title, const char* prompt, std::string& text, std::size_t max);

  void Add(int command);
  void AddItem(int menu, MenuItemDefinition* parent, std::size_t entry_at, bool first_child,
               const MenuItemDefinition* before);
  void Delete(int base);
  void Edit(int base);
  void Help(int base);
  void Options(int base);
  void Security(int base);
  void Action(int base);

  MenuDesignerHost& host_;
  Owner owner_;
  DesktopFile* desktop_ = nullptr;
  MenuDefinition menu_;
  std::string path_;
  int next_base_ = kFirstCommandBase;
  std::map<int, ItemInfo> items_;
  std::map<int, PreviewMenu> menus_;
  unsigned preview_version_ = 0;
  int current_menu_ = 0;
  bool item_commands_ = false;
  bool input_open_ = false;
  bool dialog_open_ = false;
  bool modified_ = false;
  std::vector<std::string> templates_;
  int template_selection_ = -1;
  LogBrush brush_{0, 0xFFFFFF, 0};
  std::string bitmap_;
};

// The bar's and the preview's keyboard hooks: what a key press does.
struct DesignerKeyAction {
  enum Kind {
    Pass,          // the key goes on as usual
    Focus,         // `control` gets the focus
    FocusPreview,  // the preview window gets the focus
    Press,         // `control` gets the focus and is pressed
    Insert,        // as "&Insert"
    Delete,        // as "&Delete"
    Beep,          // the key is swallowed with a beep
    Swallow,       // the key is swallowed
  };
  Kind kind = Pass;
  int control = 0;
  friend bool operator==(const DesignerKeyAction&, const DesignerKeyAction&) = default;
};

// The bar's controls in their Tab order.
inline constexpr int kDesignerBarOrder[] = {kDesignerTemplateId, kDesignerClearId,
                                            kDesignerInsertId,   kDesignerDeleteId,
                                            kDesignerBrushId,    kDesignerOkId,
                                            kDesignerCancelId};

// A key press while the bar has the focus; `focused` is the bar control
// with the focus, `item_commands` whether "&Insert" and "&Delete" work.
DesignerKeyAction DecideBarKey(int key, bool shift, bool alt, int focused, bool item_commands,
                               bool dialog_open);
// A key press while the preview window is active.
DesignerKeyAction DecidePreviewKey(int key, bool shift, bool alt, bool item_commands,
                                   bool input_open, bool dialog_open);

}  // namespace tq
