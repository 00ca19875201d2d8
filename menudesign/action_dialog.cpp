#include "menudesign/action_dialog.h"

#include "common/messages.h"
#include "common/paths.h"
#include "common/string_table.h"
#include "common/directory_list.h"
#include "formula/formula.h"
#include "windowdesign/brush.h"
#include "windowdesign/keywords.h"

namespace tq {
namespace {

// The three characters after the first dot of a filter's pattern ("*.EXE").
std::string DefaultExtension(std::string_view filter) {
  // Looking for the asterisk and dot together skips a dot in the description: "Programs (*.EXE)"
  // gives "EXE". Without a pattern the extension is empty.
  const std::size_t dot = filter.find("*.");
  return dot == std::string_view::npos ? std::string() : std::string(filter.substr(dot + 2, 3));
}

}  // namespace

// An action added here also needs a case in Refill, or its list stays empty.
bool ActionTakesParameter(int action) {
  return action == kKwReport || action == kKwWindow || action == kKwExe ||
         action == kKwDoFunction;
}

std::vector<std::string> DirectoryActionHost::Files(const std::string& suffix) {
  return ListDirectory(suffix);
}

bool DirectoryActionHost::BuildFormula(std::string& formula, Owner owner) {
  // Without a builder the answer is false, the same as a cancelled formula.
  return builder_ && builder_(formula, owner);
}

ActionDialogModel::ActionDialogModel(ActionDialogHost& host, bool button_mode,
                                     const std::string& item_text, int action,
                                     const std::string& parameter)
    : host_(host),
      button_mode_(button_mode),
      item_text_(item_text),
      start_action_(action),
      start_parameter_(parameter) {
  const int last = button_mode ? kLastButtonAction : kLastMenuAction;
  // The position in the list is the action's own number, which is why ChooseAction can store the
  // index as it is.
  for (int i = 0; i <= last; ++i) actions_.push_back(KeywordText(i));
  // An action outside the list becomes -1, no choice, which Ok refuses.
  action_ = action >= 0 && action <= last ? action : -1;
  // Has to come last, as it reads the action, the starting values and, through ParameterLimit, the
  // button mode.
  Refill();
}

std::string ActionDialogModel::Caption() const { return "Item Action  --  " + item_text_; }

void ActionDialogModel::ChooseAction(int index) {
  if (index < 0 || index >= static_cast<int>(actions_.size())) return;
  // Choosing the same action again must not run Refill, which would discard the parameter entered
  // so far.
  if (index == action_) return;
  action_ = index;
  Refill();
}

bool ActionDialogModel::ParameterEnabled() const { return ActionTakesParameter(action_); }

std::size_t ActionDialogModel::ParameterLimit() const {
  return button_mode_ ? kButtonActionParameterMax : kMenuActionParameterMax;
}

void ActionDialogModel::Refill() {
  entries_.clear();
  selection_ = -1;
  text_.clear();
  switch (action_) {
    case kKwReport:
    case kKwExe:
      entries_ = host_.Files(".EXE");
      entries_.emplace_back(kActionBrowseEntry);
      break;
    case kKwWindow:
      entries_ = host_.Files(".TQW");
      entries_.emplace_back(kActionBrowseEntry);
      break;
    case kKwDoFunction:
      entries_.emplace_back(kActionFormulaEntry);
      break;
    default:
      return;
  }
  // The parameter the dialog was opened with belongs to the action it was
  // opened with; another action starts without one, unless there is only
  // one thing it could name: a single file is chosen at once. The entry
  // that opens a dialog is no candidate, so DO_FUNCTION starts empty.
  if (action_ == start_action_ && !start_parameter_.empty()) {
    Select(AddEntry(start_parameter_.substr(0, ParameterLimit())));
  } else if (action_ != kKwDoFunction && entries_.size() == 2) {
    Select(0);
  }
}

// Returns the position of the entry, adding it only when no equal one exists. The comparison is
// exact, so names differing in case are two entries.
int ActionDialogModel::AddEntry(const std::string& entry) {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i] == entry) return static_cast<int>(i);
  // New entries go before the entry that opens a dialog, which stays last.
  const std::size_t at = entries_.empty() ? 0 : entries_.size() - 1;
  // With one file and the browse entry, the new name goes in at 1 and the browse entry moves to 2.
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), entry);
  return static_cast<int>(at);
}

// The index must be -1 or a valid position; -1 clears the text as well.
void ActionDialogModel::Select(int index) {
  selection_ = index;
  text_ = index >= 0 ? entries_[static_cast<std::size_t>(index)] : std::string();
}

// Takes typed text, which need not be in the list. It is cut to the limit first, so the selection
// is found for the text as it is kept.
void ActionDialogModel::SetParameterText(const std::string& text) {
  text_ = text.substr(0, ParameterLimit());
  selection_ = -1;
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i] == text_) selection_ = static_cast<int>(i);
}

void ActionDialogModel::ChooseParameter(int index, Owner owner) {
  if (!ParameterEnabled() || index < 0 || index >= static_cast<int>(entries_.size())) return;
  // This refers into the list itself. Browse and Formula may insert entries and so move it, and it
  // must not be used after either call.
  const std::string& entry = entries_[static_cast<std::size_t>(index)];
  if (entry == kActionBrowseEntry) {
    Browse(owner);
  } else if (entry == kActionFormulaEntry && action_ == kKwDoFunction) {
    Formula(owner);
  } else {
    Select(index);
  }
}

bool ActionDialogModel::Browse(Owner owner) {
  FileDialogRequest request;
  request.owner = owner;
  request.flags = kFileDialogKeepDirectory;
  switch (action_) {
    case kKwReport:
      request.filter = std::string(StringText(kStrProgramFilter));
      request.title = LoadString(kStrSelectReportFile);
      break;
    case kKwWindow:
      request.filter = std::string(StringText(kStrWindowFilter));
      request.title = LoadString(kStrSelectWindowFile);
      break;
    default:
      request.filter = std::string(StringText(kStrProgramFilter));
      request.title = LoadString(kStrSelectExeFile);
      break;
  }
  request.default_ext = DefaultExtension(request.filter);
  std::string chosen;
  // On Cancel the selection and text from before stay as they are.
  if (!UI().FileDialog(request, chosen) || chosen.empty()) return false;
  Select(AddEntry(chosen));
  return true;
}

bool ActionDialogModel::Formula(Owner owner) {
  // The builder works on a copy, so a cancelled formula leaves the parameter as it was.
  std::string formula = text_;
  if (!host_.BuildFormula(formula, owner)) return false;
  // The prefix is taken off before the cut, so it uses up none of the permitted length.
  const std::string result = StripFormulaPrefix(formula).substr(0, ParameterLimit());
  if (result.empty()) {
    // An emptied formula leaves nothing to select.
    Select(-1);
    return true;
  }
  Select(AddEntry(result));
  return true;
}

// The results are written only when all checks pass; after a false return they still hold their
// earlier values.
bool ActionDialogModel::Ok(Owner owner) {
  if (action_ < 0) {
    MessageWarning(kStrInvalidActionSelection, owner);
    return false;
  }
  std::string parameter;
  // An action without a parameter passes this by and stores an empty one.
  if (ActionTakesParameter(action_)) {
    if (text_.empty()) {
      MessageWarning(kStrParameterRequired, owner);
      return false;
    }
    // A formula is kept as written; the other parameters are file names and go through
    // NameWithExtension.
    parameter = action_ == kKwDoFunction ? text_ : NameWithExtension(text_);
  }
  result_action_ = action_;
  // The limit is applied here again, because a name from the file dialog was selected without
  // being cut.
  result_parameter_ = parameter.substr(0, ParameterLimit());
  return true;
}

}  // namespace tq
