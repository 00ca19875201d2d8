#pragma once
// The action dialog ("ACTION_DIALOG", dialog 2 "Action Menu Item Performs"):
// the action a menu item or a window's push button performs and the
// action's parameter. The same model serves both: in menu mode the list
// offers the actions NOTHING to CLEAR, in button mode NOTHING to
// WRLESS_RECV. The Win32 view copies the state into the controls and
// forwards the notifications.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/string_numbers.h"
#include "common/ui.h"

namespace tq {

// Resource and control ids of the dialog.
inline constexpr char kActionDialogResource[] = "ACTION_DIALOG";
inline constexpr int kActionDialogId = 2;
inline constexpr int kActionListId = 101;
inline constexpr int kActionParameterId = 102;

// The last action each mode offers: CLEAR for menu items, WRLESS_RECV for
// push buttons.
inline constexpr int kLastMenuAction = 27;
inline constexpr int kLastButtonAction = 21;

// The parameter box's entries that open a dialog instead of naming a value.
inline constexpr char kActionBrowseEntry[] = "Browse...";
inline constexpr char kActionFormulaEntry[] = "Formula";

// The longest parameter each mode keeps: a menu file holds 31 characters,
// a push button's parameter 149.
inline constexpr std::size_t kMenuActionParameterMax = 31;
inline constexpr std::size_t kButtonActionParameterMax = 149;

// What the dialog asks of the world around it.
class ActionDialogHost {
 public:
  virtual ~ActionDialogHost() = default;
  // The names of the current directory's files that end in `suffix`
  // (".EXE"), sorted.
  virtual std::vector<std::string> Files(const std::string& suffix) = 0;
  // The Formula Builder on `formula`; on OK `formula` holds its result (with
  // the "Formula:" prefix, or empty). False when it was cancelled.
  virtual bool BuildFormula(std::string& formula, Owner owner) = 0;
};

// The host of the running program's core: the current directory, and a
// formula builder given by the caller (the view passes its dialog).
class DirectoryActionHost : public ActionDialogHost {
 public:
  using Builder = std::function<bool(std::string& formula, Owner owner)>;
  explicit DirectoryActionHost(Builder builder) : builder_(std::move(builder)) {}
  std::vector<std::string> Files(const std::string& suffix) override;
  bool BuildFormula(std::string& formula, Owner owner) override;

 private:
  Builder builder_;
};

class ActionDialogModel {
 public:
  ActionDialogModel(ActionDialogHost& host, bool button_mode, const std::string& item_text,
                    int action, const std::string& parameter);

  // "Item Action  --  " and the item's text.
  std::string Caption() const;
  bool ButtonMode() const { return button_mode_; }

  // The "&Action" list: the words of the mode's actions, index = keyword.
  const std::vector<std::string>& Actions() const { return actions_; }
  // The selected action; -1 for none.
  int ActionSelection() const { return action_; }
  // Selecting another action refills the parameter box; when the action
  // has exactly one file to name, that file is chosen.
  void ChooseAction(int index);

  // The "&Parameter" box: enabled only for REPORT, WINDOW, EXE and
  // DO_FUNCTION.
  bool ParameterEnabled() const;
  const std::vector<std::string>& ParameterEntries() const { return entries_; }
  int ParameterSelection() const { return selection_; }
  const std::string& ParameterText() const { return text_; }
  std::size_t ParameterLimit() const;
  // The user types into the box's edit field.
  void SetParameterText(const std::string& text);
  // The user picks an entry: "Browse..." opens the file dialog of the
  // action, "Formula" the Formula Builder; when they are cancelled the
  // previous selection comes back.
  void ChooseParameter(int index, Owner owner = 0);

  // OK: false, after message 177 or 176, when the dialog must stay open.
  bool Ok(Owner owner = 0);
  // The result after a successful Ok.
  int ResultAction() const { return result_action_; }
  const std::string& ResultParameter() const { return result_parameter_; }

 private:
  void Refill();
  int AddEntry(const std::string& entry);
  void Select(int index);
  bool Browse(Owner owner);
  bool Formula(Owner owner);

  ActionDialogHost& host_;
  bool button_mode_;
  std::string item_text_;
  int start_action_;
  std::string start_parameter_;
  std::vector<std::string> actions_;
  int action_ = -1;
  std::vector<std::string> entries_;
  int selection_ = -1;
  std::string text_;
  int result_action_ = 0;
  std::string result_parameter_;
};

// True for the actions whose parameter names something: REPORT, WINDOW,
// EXE and DO_FUNCTION.
bool ActionTakesParameter(int action);

}  // namespace tq
