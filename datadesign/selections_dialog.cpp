/*
 * Keeps a field's selection values as a sorted list with one mark per entry, and builds entries
 * that refer to a field of another data file. Add and CrossRef insert through InsertSorted and
 * then reset the marks, because an insertion shifts the positions they belong to. Delete removes
 * an entry and its mark together, so both lists keep the same length.
 */
#include "datadesign/selections_dialog.h"

#include <algorithm>

#include "common/messages.h"
#include "common/string_numbers.h"
#include "common/text_rules.h"
#include "dataaccess/registry.h"

namespace tq {

std::string CrossReferenceEntry(std::string_view data_file, std::string_view field) {
  // The colon counts as a separator too: A:ORDERS.DAT with the field CODE gives
  // CrossRef(ORDERS.DAT,CODE), as C:\DATA\ORDERS.DAT does.
  const std::size_t slash = data_file.find_last_of("\\/:");
  const std::string_view name = slash == std::string_view::npos ? data_file : data_file.substr(slash + 1);
  return FormatText("%s(%s,%s)", {"CrossRef", name, field});
}

namespace {

bool SortsBefore(const std::string& a, const std::string& b) {
  const std::string la = textrules::UpperCase(a), lb = textrules::UpperCase(b);
  // The bytes decide between entries that differ in case alone, so ABC comes before abc whatever
  // the order of insertion.
  return la != lb ? la < lb : a < b;
}

}  // namespace

void InsertSorted(std::vector<std::string>& list, std::string entry) {
  const auto at = std::upper_bound(list.begin(), list.end(), entry, SortsBefore);
  list.insert(at, std::move(entry));
}

SelectionsDialogModel::SelectionsDialogModel(const std::vector<std::string>& entries,
                                             FieldChooser choose_field)
    : choose_field_(std::move(choose_field)) {
  // Duplicates among the given entries are kept; Add and CrossRef test just what they insert.
  for (const std::string& e : entries) InsertSorted(entries_, e);
  marks_.assign(entries_.size(), false);
}

bool SelectionsDialogModel::Marked(int i) const {
  return i >= 0 && i < static_cast<int>(marks_.size()) && marks_[static_cast<std::size_t>(i)];
}

void SelectionsDialogModel::Mark(int i, bool on) {
  if (i >= 0 && i < static_cast<int>(marks_.size())) marks_[static_cast<std::size_t>(i)] = on;
}

void SelectionsDialogModel::SetEditText(std::string text) {
  if (text.size() > kSelectionEditLimit) text.resize(kSelectionEditLimit);
  edit_ = std::move(text);
  edit_selected_ = false;
}

void SelectionsDialogModel::Add() {
  // Cut before the comparison, so texts that differ after character 133 count as the same value.
  const std::string value = edit_.substr(0, kMaxSelection);
  if (!value.empty() &&
      std::none_of(entries_.begin(), entries_.end(),
                   [&](const std::string& e) { return textrules::EqualsNoCase(e, value); })) {
    InsertSorted(entries_, value);
    marks_.assign(entries_.size(), false);
  }
  // Set even when nothing was added, so a refused value is typed over as well.
  edit_selected_ = true;
}

void SelectionsDialogModel::Clear() {
  entries_.clear();
  marks_.clear();
}

void SelectionsDialogModel::Delete() {
  // Runs from the end, because erasing shifts the later positions: with 1 and 3 marked, 3 goes
  // first and 1 still names the right entry.
  for (std::size_t i = marks_.size(); i-- > 0;) {
    if (!marks_[i]) continue;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    marks_.erase(marks_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void SelectionsDialogModel::CrossRef(Owner owner) {
  const DriverRegistry registry = LoadDriverRegistry();
  const std::string extension = DefaultDriverExtension();
  FileDialogRequest request;
  request.owner = owner;
  request.title = MessageText(kStrSelectDataFile);
  request.filter = registry.FileFilter(extension);
  request.default_ext = extension.size() > 1 ? extension.substr(1) : std::string();
  std::string path;
  if (!UI().FileDialog(request, path) || path.empty()) return;
  // A nonzero result is the number of the message to show.
  if (const int fault = registry.CheckDataFileName(path, extension)) {
    MessageWarning(fault, path.c_str(), owner);
    return;
  }
  std::string field;
  if (!choose_field_ || !choose_field_(owner, path, field) || field.empty()) return;
  const std::string entry = CrossReferenceEntry(path, field);
  // Compared byte for byte, unlike in Add.
  if (std::find(entries_.begin(), entries_.end(), entry) == entries_.end()) {
    InsertSorted(entries_, entry);
    marks_.assign(entries_.size(), false);
  }
}

}  // namespace tq
