#pragma once
// The window designer's rules without a screen: the window under design and
// its items, the grid that catches positions, the "Place Item" list and the
// armed kind, placing, selecting, dragging, the arrow keys, deleting, the
// caption, and the two parts of the modified state. The Win32 view turns
// mouse and keyboard input into these calls and shows the result; dialogs
// that only the view can run (file and field choices) come in through
// DesignHost.
#include <cstdint>
#include <string>
#include <vector>

#include "common/ui.h"
#include "windowdesign/window_definition.h"

namespace tq {

// ---- the grid. G is the step; positions and sizes are caught on lines G,
// 2G + 1, 3G + 2, ... (one pixel of line between cells of G).
inline constexpr int kGridMin = 1;
inline constexpr int kGridMax = 100;

// v - ((v + 1) mod (G + 1)), with the remainder of signed 16-bit division.
std::int16_t SnapDown(int v, int grid);
// v + G - 1, then minus its remainder by G + 1.
std::int16_t SnapUp(int v, int grid);
// Where grid lines are drawn across an extent: G, 2G + 1, ... below it.
std::vector<int> GridLines(int grid, int extent);

// ---- the "Place Item" list (combo box 102 of the bar).
inline constexpr int kPlaceDate = 0;
inline constexpr int kPlaceTime = 1;
inline constexpr int kPlaceIcon = 2;
inline constexpr int kPlaceBitmap = 3;
inline constexpr int kPlaceText = 4;
inline constexpr int kPlacePushButton = 5;
inline constexpr int kPlaceAddButton = 6;
inline constexpr int kPlaceOkButton = 7;
inline constexpr int kPlaceCancelButton = 8;
inline constexpr int kPlaceField = 9;
inline constexpr int kPlaceFirstFieldName = 10;
inline constexpr int kPlaceNothing = -1;

// The entry texts 0 to 9.
const std::vector<std::string>& FixedPlaceEntries();
// The cursor resource shown while the entry is armed.
const char* PlaceCursorName(int entry);

// Smallest item the designer keeps, and the room of an item's sizing frame.
inline constexpr int kItemMinSize = 16;
inline constexpr int kItemFrame = 8;
inline constexpr int kFieldOffset = 100;   // a field sits this far right of its label
inline constexpr int kLabelWidth = 95;
inline constexpr int kLabelHeight = 33;
inline constexpr std::size_t kLabelTextMax = 100;

// ---- the keyboard of the designer (its hook sees every key-down while it
// is the active window).
inline constexpr int kVkTab = 0x09;
inline constexpr int kVkReturn = 0x0D;
inline constexpr int kVkLeft = 0x25;
inline constexpr int kVkUp = 0x26;
inline constexpr int kVkRight = 0x27;
inline constexpr int kVkDown = 0x28;
inline constexpr int kVkDelete = 0x2E;

// The controls of the bar that Alt keys reach.
enum class BarControl { None, Caption, Cancel, Grid, Ok, Place };

struct WindowDesignerKey {
  enum Kind {
    Pass,             // the key goes on as usual
    FocusControl,     // `control` gets the focus (the caption edit)
    PressControl,     // `control` gets the focus and is pressed
    DropControl,      // `control` gets the focus and drops its list ("Place Item")
    NextBarControl,   // the bar's next control (previous with `backward`)
    PressBarButton,   // the bar's button that had the focus last is pressed
    SelectNextItem,   // the next item (previous with `backward`)
    MoveItem,         // the current item moves by (dx, dy) grid steps
    OpenSettings,     // the current item's settings
    DeleteItem,       // the current item goes
  };
  Kind kind = Pass;
  BarControl control = BarControl::None;
  bool backward = false;
  int dx = 0, dy = 0;
  friend bool operator==(const WindowDesignerKey&, const WindowDesignerKey&) = default;
};

// A key-down: Alt+A, C, G, O, P reach the bar's controls; without a current
// item Tab walks the bar and Enter presses its button; with one, Tab walks
// the items, the arrows move it, Enter opens its settings and Del deletes it.
WindowDesignerKey DecideWindowDesignerKey(int key, bool alt, bool shift, bool has_current);

// What the designer asks of the program around it.
class DesignHost {
 public:
  virtual ~DesignHost() = default;
  // The open-file dialog over the registered data file types; a file of
  // another type is refused with its message. False when cancelled or
  // refused; `path` holds the chosen file.
  virtual bool ChooseDataFile(std::string& path) = 0;
  // The field-selection dialog on a data file; false when cancelled or
  // when the file's definition cannot be read.
  virtual bool ChooseField(const std::string& path, std::string& field) = 0;
};

// The field-selection dialog (1100): the data file's field names, one to
// choose. OK needs a choice.
class FieldSelectModel {
 public:
  // False when the definition cannot be read ("Unable To Open File: %s").
  bool Load(const std::string& path, Owner owner = 0);
  std::string Caption() const;   // "%s  File" with the file's name
  const std::string& Path() const { return path_; }
  const std::vector<std::string>& Names() const { return names_; }
  void Choose(int index) { selection_ = index; }
  // False with "No Field Selected" when nothing is chosen.
  bool Ok(Owner owner = 0);
  const std::string& Chosen() const { return chosen_; }

 private:
  std::string path_;
  std::vector<std::string> names_;
  int selection_ = -1;
  std::string chosen_;
};

class DesignSurface {
 public:
  explicit DesignSurface(DesignHost& host) : host_(host) {}

  WindowDefinition& Window() { return window_; }
  const WindowDefinition& Window() const { return window_; }

  // Opening on a window file: a new window "Your Window" at 0, 70 of
  // 500 by 290, then the file's content when it can be read (answers
  // whether it could). Grid values from the settings; nothing armed or
  // selected; not modified.
  bool Open(const std::string& path, Owner owner = 0);
  // Saves the file (the window's x and y being its place on the screen);
  // on success the grid values are stored and the modified state cleared.
  bool Save(const std::string& path, Owner owner = 0);
  // Save as the designer makes it: the file is written with the window at
  // its place on the screen (screen_x, screen_y), which is where the
  // generated program opens it; the window under design keeps its place.
  bool SaveAt(const std::string& path, int screen_x, int screen_y, Owner owner = 0);

  // Closing with unsaved changes asks "Window  %s  Modified ... Update?"
  // (696) with the file's name and extension: Yes saves first, No closes
  // without saving, Cancel keeps the designer open. Without changes it
  // closes at once.
  enum class CloseStep { Close, SaveThenClose, Stay };
  CloseStep AskToClose(const std::string& path, Owner owner = 0) const;

  // After the settings of a bitmap item were accepted: a new bitmap file
  // (its name differs from `old_file`) makes the item the bitmap's size
  // plus its sizing frame. A file that cannot be read changes nothing.
  // Answers whether the item was resized.
  bool BitmapFileChanged(WindowItem& item, const std::string& old_file);

  // ---- grid.
  int grid_width = 10;
  int grid_height = 10;
  bool grid_shown = false;
  void ReadGridSettings();
  void WriteGridSettings() const;
  // The Grid dialog's OK: a value is taken only when it is a number from
  // 1 to 100.
  void ApplyGrid(const std::string& width, const std::string& height, bool show);

  // ---- "Place Item".
  // Entries 0 to 9, then the field names of the current data file.
  std::vector<std::string> PlaceEntries() const;
  // Selecting an entry: deselects, remembers its text and arms its kind.
  void Arm(int entry);
  void Disarm();
  int Armed() const { return armed_; }
  const std::string& CurrentDataFile() const { return data_file_name_; }

  // A left button press at (x, y) of the window's client area: places the
  // armed kind, or deselects when nothing is armed. Answers the new item
  // (a field's label is made too), null when nothing was placed.
  WindowItem* Press(int x, int y, Owner owner = 0);

  // ---- selection and moving.
  WindowItem* Current() const { return current_; }
  // A press on an item at (x, y) of its client area (inside its frame).
  void PressOnItem(WindowItem& item, int x, int y);
  void Select(WindowItem* item);
  void Deselect() { current_ = nullptr; dragging_ = false; }
  bool Dragging() const { return dragging_; }
  // A mouse move to (x, y) of the window's client area while dragging.
  // Answers true when the item moved.
  bool DragTo(int x, int y);
  void Release() { dragging_ = false; }
  // The arrow keys: by the grid width or height per press.
  void MoveCurrent(int columns, int rows);
  // Tab and Shift+Tab: the next or previous item of the list, wrapping.
  void SelectNext(bool backward);
  // Del: destroys the current item (a field's label goes with it).
  bool DeleteCurrent();
  // After a move or size of the item: at least 16 by 16 (a beep when it had
  // to grow), then the change check against its saved state.
  void AfterMove(WindowItem& item);
  // The window under design was resized so that its left or top edge moved
  // by (dx, dy): the items move back, their positions snapped up.
  void WindowEdgeMoved(int dx, int dy);

  // ---- caption and the modified state.
  void SetCaption(const std::string& text);
  bool Modified() const { return caption_changed_ || items_changed_; }
  bool ItemsChanged() const { return items_changed_; }
  void SetItemsChanged() { items_changed_ = true; }
  // "&Cancel" of the bar: the item changes are dropped from the state.
  void CancelItems() { items_changed_ = false; }

  // "x:%-4i  y:%-4i  w:%-4i  h:%-4i  " and, with a tab stop, "Order:%-3i";
  // empty without a current item.
  std::string StatusText() const;

 private:
  WindowItem* FinishField(WindowItem& field);

  DesignHost& host_;
  WindowDefinition window_;
  WindowItem* current_ = nullptr;
  int armed_ = kPlaceNothing;
  std::string armed_field_;
  std::string data_file_path_;   // the current data file as chosen
  std::string data_file_name_;   // its name and extension
  std::vector<std::string> data_file_fields_;
  bool dragging_ = false;
  int grab_x_ = 0, grab_y_ = 0;
  bool snap_on_create_ = true;
  bool caption_changed_ = false;
  bool items_changed_ = false;
  std::string saved_caption_;
};

}  // namespace tq
