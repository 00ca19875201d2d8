/*
 * Holds a field's validation tests and messages while a dialog edits them. The constructor splits
 * the stored entries into two lists, marks decide what Delete and the edit operations work on, and
 * Entries joins the lists again for storing. Tests, messages and marks share one index, so
 * whatever adds or removes a position must do it in all three. The choices on offer carry separate
 * marks, which Add uses up.
 */
#include "datadesign/validation_dialog.h"

#include "common/messages.h"
#include "common/string_numbers.h"

namespace tq {

ValidationEntry SplitValidation(std::string_view entry) {
  // Only the first separator splits, so a message may hold one itself: "A  --  B  --  C" gives the
  // test "A" and the message "B  --  C".
  const std::size_t at = entry.find(kValidationSeparator);
  if (at == std::string_view::npos) return {std::string(entry), {}};
  return {std::string(entry.substr(0, at)),
          std::string(entry.substr(at + kValidationSeparator.size()))};
}

std::string JoinValidation(const ValidationEntry& entry) {
  if (entry.message.empty()) return entry.test;
  return entry.test + std::string(kValidationSeparator) + entry.message;
}

ValidationDialogModel::ValidationDialogModel(const std::vector<std::string>& entries,
                                             FormulaRunner formula)
    : formula_(std::move(formula)) {
  for (const std::string& e : entries) {
    ValidationEntry v = SplitValidation(e);
    Append(v.test, v.message);
  }
}

std::vector<std::string> ValidationDialogModel::Choices() {
  return {"Value > 0", "Not Empty", "Formula...", "Selections Only"};
}

void ValidationDialogModel::MarkChoice(int i, bool on) {
  if (i >= 0 && i < kChoiceCount) choice_marks_[i] = on;
}

bool ValidationDialogModel::Marked(int i) const {
  return i >= 0 && i < static_cast<int>(marks_.size()) && marks_[static_cast<std::size_t>(i)];
}

void ValidationDialogModel::Mark(int i, bool on) {
  if (i >= 0 && i < static_cast<int>(marks_.size())) marks_[static_cast<std::size_t>(i)] = on;
}

void ValidationDialogModel::Append(const std::string& test, const std::string& message) {
  tests_.push_back(test);
  messages_.push_back(message);
  marks_.push_back(false);
}

bool ValidationDialogModel::HasTest(std::string_view test) const {
  for (const std::string& t : tests_)
    if (t == test) return true;
  return false;
}

void ValidationDialogModel::Add(Owner) {
  static constexpr int kMessages[kChoiceCount] = {kStrGreaterThanZero, kStrMustBeEntered,
                                                  kStrBadData, kStrNotApplicable};
  const std::vector<std::string> choices = Choices();
  for (int i = 0; i < kChoiceCount; ++i) {
    if (!choice_marks_[i]) continue;
    if (i == kFormula) {
      if (!formula_) continue;
      const std::optional<std::string> result = formula_("");
      // An empty box is no test at all.
      if (result && !result->empty()) Append(*result, MessageText(kStrBadData));
      continue;
    }
    // A fixed choice goes in once; when its test is already listed, that entry stays and keeps its
    // message, edited or not. Formula results skip this check.
    if (!HasTest(choices[static_cast<std::size_t>(i)]))
      Append(choices[static_cast<std::size_t>(i)], MessageText(kMessages[i]));
  }
  for (bool& m : choice_marks_) m = false;
}

void ValidationDialogModel::Clear() {
  tests_.clear();
  messages_.clear();
  marks_.clear();
  top_ = 0;
}

void ValidationDialogModel::Delete() {
  // Runs backwards so that an erase shifts only positions already visited: with 1 and 3 marked, 3
  // goes first and 1 is still at 1. The test comes before the decrement, so the unsigned index
  // stops at 0 and an empty list is never entered.
  for (std::size_t i = marks_.size(); i-- > 0;) {
    if (!marks_[i]) continue;
    tests_.erase(tests_.begin() + static_cast<std::ptrdiff_t>(i));
    messages_.erase(messages_.begin() + static_cast<std::ptrdiff_t>(i));
    marks_.erase(marks_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

bool ValidationDialogModel::NeedMarks(Owner owner) {
  if (marks_.size() == 1) marks_[0] = true;
  for (bool m : marks_)
    if (m) return true;
  UI().Beep();
  MessageWarning(kStrNoSelectionMade, owner);
  return false;
}

void ValidationDialogModel::EditTests(Owner owner) {
  if (!NeedMarks(owner)) return;
  for (std::size_t i = 0; i < tests_.size(); ++i) {
    if (!marks_[i]) continue;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (tests_[i].rfind(kFormulaPrefix, 0) != 0) {
      MessageWarning(kStrOnlyFormulaeEdited, tests_[i].c_str(), owner);
      continue;
    }
    if (!formula_) continue;
    const std::optional<std::string> result = formula_(tests_[i]);
    if (result && !result->empty()) tests_[i] = *result;
  }
}

void ValidationDialogModel::EditMessages(Owner owner) {
  if (!NeedMarks(owner)) return;
  for (std::size_t i = 0; i < messages_.size(); ++i) {
    if (!marks_[i]) continue;
    // The box gets a copy, so the stored message changes only when Input answers true.
    std::string text = messages_[i];
    if (UI().Input(owner, MessageText(kStrEditErrorMessage), MessageText(kStrErrorMessagePrompt),
                   text, kMaxErrorMessage))
      messages_[i] = text.substr(0, kMaxErrorMessage);
  }
}

std::vector<std::string> ValidationDialogModel::Entries() const {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < tests_.size(); ++i) out.push_back(JoinValidation({tests_[i], messages_[i]}));
  return out;
}

}  // namespace tq
