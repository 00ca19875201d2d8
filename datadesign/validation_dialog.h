#pragma once
// The Validation dialog (2100): the tests a field's value must pass while
// data is entered, each with the error message the application shows when
// it fails. Three lists side by side: the Choices on offer, the Tests the
// field carries and their Messages; a test and its message share a
// position, so marking one marks the other.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ui.h"

namespace tq {

inline constexpr int kValidationDialogId = 2100;
inline constexpr int kValidationChoicesId = 999;
inline constexpr int kValidationTestsId = 1000;
inline constexpr int kValidationMessagesId = 103;
inline constexpr int kValidationAddId = 1001;
inline constexpr int kValidationClearId = 107;
inline constexpr int kValidationDeleteId = 104;
inline constexpr int kValidationEditTestId = 1004;
inline constexpr int kValidationEditMessageId = 114;
inline constexpr int kValidationHelpId = 998;

// Between a test and its message in a stored validation entry.
inline constexpr std::string_view kValidationSeparator = "  --  ";
inline constexpr std::string_view kFormulaPrefix = "Formula:";
inline constexpr std::size_t kMaxErrorMessage = 80;

// The formula builder as the dialogs of a field use it: started on a text
// (with or without "Formula:"), it answers the OK result ("Formula:" and
// the text, or the empty text) or nothing on Cancel.
using FormulaRunner = std::function<std::optional<std::string>(const std::string& formula)>;

// A stored entry split at its first separator. An entry without one is all
// test and no message.
struct ValidationEntry {
  std::string test;
  std::string message;
};
ValidationEntry SplitValidation(std::string_view entry);
// The stored form: test, separator, message; a test without a message
// stands alone, as it was read.
std::string JoinValidation(const ValidationEntry& entry);

class ValidationDialogModel {
 public:
  enum Choice : int { kValueAboveZero = 0, kNotEmpty, kFormula, kSelectionsOnly, kChoiceCount };

  ValidationDialogModel(const std::vector<std::string>& entries, FormulaRunner formula);

  // "Value > 0", "Not Empty", "Formula...", "Selections Only".
  static std::vector<std::string> Choices();
  bool ChoiceMarked(int i) const { return i >= 0 && i < kChoiceCount && choice_marks_[i]; }
  void MarkChoice(int i, bool on);

  const std::vector<std::string>& Tests() const { return tests_; }
  const std::vector<std::string>& Messages() const { return messages_; }
  // Marks are shared by Tests and Messages.
  bool Marked(int i) const;
  void Mark(int i, bool on);
  // The first visible position, shared by both lists as well.
  int Top() const { return top_; }
  void ScrollTo(int top) { top_ = top < 0 ? 0 : top; }

  // Add >>: every marked choice in list order; then no choice is marked.
  void Add(Owner owner = 0);
  void Clear();
  // Removes every marked test and its message.
  void Delete();
  // Edit under Tests: a formula test is edited in the formula builder;
  // another test shows "%s  ...  Only Formulae Can Be Edited".
  void EditTests(Owner owner = 0);
  // Edit under Messages: each marked message in an input box.
  void EditMessages(Owner owner = 0);

  // What OK stores: one entry per position.
  std::vector<std::string> Entries() const;

 private:
  void Append(const std::string& test, const std::string& message);
  bool HasTest(std::string_view test) const;
  // The only entry is marked when nothing else could be; false (beep and
  // "No Selection Made") when nothing is marked.
  bool NeedMarks(Owner owner);

  FormulaRunner formula_;
  bool choice_marks_[kChoiceCount] = {};
  std::vector<std::string> tests_;
  std::vector<std::string> messages_;
  std::vector<bool> marks_;
  int top_ = 0;
};

}  // namespace tq
