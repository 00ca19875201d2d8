#pragma once
// The Selections dialog (2000): the values the generated application offers
// for a field. A value is typed into the edit and added to a sorted list;
// Cross Ref adds a reference to another data file's field instead, whose
// values the application then offers.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ui.h"

namespace tq {

inline constexpr int kSelectionsDialogId = 2000;
inline constexpr int kSelectionsEditId = 1002;
inline constexpr int kSelectionsListId = 1000;
inline constexpr int kSelectionsAddId = 1001;
inline constexpr int kSelectionsClearId = 107;
inline constexpr int kSelectionsDeleteId = 1004;
inline constexpr int kSelectionsCrossRefId = 128;
// The edit takes 135 characters; Add keeps the first 133.
inline constexpr std::size_t kSelectionEditLimit = 135;
inline constexpr std::size_t kMaxSelection = 133;

// "CrossRef(FILE,FIELD)": the data file's name without its folder.
std::string CrossReferenceEntry(std::string_view data_file, std::string_view field);

// Inserts into a list kept in the order of a sorted Windows list box
// (letter case ignored, then the bytes).
void InsertSorted(std::vector<std::string>& list, std::string entry);

class SelectionsDialogModel {
 public:
  // The field-selection dialog on a data file, owned by `owner` (the
  // Selections dialog, which stays above it): false when cancelled.
  using FieldChooser =
      std::function<bool(Owner owner, const std::string& data_file, std::string& field)>;

  SelectionsDialogModel(const std::vector<std::string>& entries, FieldChooser choose_field);

  const std::vector<std::string>& Entries() const { return entries_; }
  bool Marked(int i) const;
  void Mark(int i, bool on);

  const std::string& EditText() const { return edit_; }
  void SetEditText(std::string text);
  // After Add the edit's text is selected and keeps the focus, so that
  // the next value is typed over it.
  bool EditTextSelected() const { return edit_selected_; }

  // Add >>: the edit's text (its first 133 characters) unless it is empty or
  // the list holds it already (letter case ignored).
  void Add();
  void Clear();
  void Delete();
  // Cross Ref: a data file from the open-file dialog ("Select Data File"),
  // its name checked, then one of its fields; adds the reference. Both
  // dialogs belong to `owner`.
  void CrossRef(Owner owner = 0);

 private:
  FieldChooser choose_field_;
  std::vector<std::string> entries_;
  std::vector<bool> marks_;
  std::string edit_;
  bool edit_selected_ = false;
};

}  // namespace tq
