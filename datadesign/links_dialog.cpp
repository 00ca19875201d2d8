/*
 * Edits, for one parent data file, which of its fields are linked to the primary field of a child
 * file. MakeCurrent loads a child's key and links into the rows, EstablishLink and AutoLink change
 * the rows, and StoreCurrentLinks writes them back to the link graph and its file. The rows hold
 * the links of one child at a time, so a change of child stores the old one before it loads the
 * new one. Open comes first, because it loads the graph that later saves write out.
 */
#include "datadesign/links_dialog.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "common/messages.h"
#include "common/paths.h"
#include "common/string_numbers.h"
#include "common/text_rules.h"
#include "dataaccess/registry.h"
#include "datafile/field_types.h"
#include "platform/fs.h"

namespace tq {
namespace {

// The open-file dialog keeps the current directory: the link file and the
// children are named relative to the project's folder.
constexpr unsigned kOfnNoChangeDir = 0x00000008;

}  // namespace

LinksDialogModel::LinksDialogModel(std::string parent_path,
                                   const std::vector<FieldInfo>& parent_fields,
                                   std::string link_file)
    : parent_path_(std::move(parent_path)),
      parent_name_(NameWithExtension(parent_path_)),
      link_file_(std::move(link_file)) {
  // The rows keep the order of the file's fields; EstablishLink and AutoLink depend on it when
  // they take the first row that qualifies.
  for (const FieldInfo& f : parent_fields)
    rows_.push_back({f.name, std::string(FieldTypeName(f.type)), f.width, {}, false});
}

void LinksDialogModel::Open(Owner owner) {
  links_.Load(link_file_, true, owner);
  children_ = links_.ChildrenOf(parent_name_);
  if (!children_.empty()) {
    const std::string first = children_.front();
    MakeCurrent(first, ResolveInParentFolder(first), false, owner);
  }
}

std::string LinksDialogModel::ResolveInParentFolder(const std::string& name) const {
  // Cuts the name off the end of the path, so the folder keeps its separator: C:\DATA\ORDERS.DAT
  // has 18 characters, its name 10, and the first 8, C:\DATA\, remain.
  return ResolveInDirectory(name, parent_path_.substr(0, parent_path_.size() - parent_name_.size()));
}

void LinksDialogModel::Mark(int row, bool on) {
  if (row >= 0 && row < RowCount()) rows_[static_cast<std::size_t>(row)].marked = on;
}

void LinksDialogModel::ClearMarks() {
  for (LinksParentRow& r : rows_) r.marked = false;
}

bool LinksDialogModel::Fits(const LinksParentRow& row) const {
  // The key's type is its stored keyword ("logical"), the row's the type's
  // name ("bool").
  return HasKey() && SameFieldType(row.type, key_.type) && row.size == key_.size;
}

bool LinksDialogModel::FitsKey(int row) const {
  return row >= 0 && row < RowCount() && Fits(rows_[static_cast<std::size_t>(row)]);
}

LinkType LinksDialogModel::KindOf(const LinksParentRow& row, Owner owner) const {
  // Quiet: the dialog asks its own question about a many-to-many link.
  return LinkList::Classify(parent_path_, row.field, child_path_, key_field_, true, owner);
}

void LinksDialogModel::ClearLinkedTo() {
  for (LinksParentRow& r : rows_) r.linked_to.clear();
}

void LinksDialogModel::MakeCurrent(const std::string& name, const std::string& path,
                                   bool tell_no_key, Owner owner) {
  child_ = name;
  child_path_ = path;
  key_ = {};
  // A choice made for the former child's key must not carry over: EstablishLink refuses until the
  // new key is chosen.
  key_chosen_ = false;
  key_field_ = AuxFile::PrimaryField(path, owner);
  if (key_field_.empty()) {
    if (tell_no_key) MessageInformation(kStrNoPrimaryKey, name.c_str(), owner);
  } else if (!AuxFile::KeySummary(path, key_, owner)) {
    // A primary field whose summary cannot be read counts as no key, so HasKey never stands for an
    // empty key_.
    key_field_.clear();
    key_ = {};
  }
  // Done even for a child without a key: its existing links then stand in the rows and are written
  // back when it is stored, instead of being lost.
  ClearLinkedTo();
  for (const auto& pair : links_.FieldPairs(parent_name_, child_)) {
    const auto& parent_field = pair.first;
    auto row = std::find_if(rows_.begin(), rows_.end(), [&](const LinksParentRow& r) {
      return textrules::EqualsNoCase(r.field, parent_field);
    });
    if (row != rows_.end()) row->linked_to = pair.second;
  }
}

void LinksDialogModel::StoreCurrentLinks(Owner owner) {
  if (!HasCurrentChild()) return;
  // Repeated until nothing is removed, since several fields may link the same two files.
  while (links_.RemoveLink(parent_name_, child_)) {
  }
  for (auto row = rows_.rbegin(); row != rows_.rend(); ++row)
    if (!row->linked_to.empty())
      links_.AddLink(parent_name_, row->field, child_, row->linked_to, kDialogLinkType);
  links_.Save(owner);
  // The graph decides who is a child: a file just browsed to appears here once it has a link.
  children_ = links_.ChildrenOf(parent_name_);
}

void LinksDialogModel::ChooseChild(int index, Owner owner) {
  if (index < 0 || index >= static_cast<int>(children_.size())) return;
  // A copy, because StoreCurrentLinks replaces children_, and the index counts in the list as it
  // was before.
  const std::string name = children_[static_cast<std::size_t>(index)];
  StoreCurrentLinks(owner);
  MakeCurrent(name, ResolveInParentFolder(name), false, owner);
}

void LinksDialogModel::Browse(Owner owner) {
  const DriverRegistry registry = LoadDriverRegistry();
  const std::string extension = DefaultDriverExtension();
  FileDialogRequest request;
  request.owner = owner;
  request.title = MessageText(kStrSelectLinkFile);
  request.filter = registry.FileFilter(extension);
  request.default_ext = extension.size() > 1 ? extension.substr(1) : std::string();
  request.flags = kOfnNoChangeDir;
  std::string path;
  if (!UI().FileDialog(request, path) || path.empty()) return;
  BrowseTo(path, owner);
}

bool LinksDialogModel::BrowseTo(const std::string& path, Owner owner) {
  const std::string name = NameWithExtension(path);
  // The graph knows files by name without folder, so a file of the same name in another folder is
  // refused too.
  if (textrules::EqualsNoCase(name, parent_name_)) {
    MessageWarning(kStrLinkWithItself, owner);
    return false;
  }
  const std::optional<DriverEntry> entry = DriverForFile(path);
  if (!entry) {
    MessageWarning(kStrNoDllEntry, path.c_str(), owner);
    return false;
  }
  // Opening a file that is not there would create it: it must exist.
  if (!platform::FileExists(path)) {
    MessageWarning(kStrUnableToOpenFile, path.c_str(), owner);
    return false;
  }
  {
    // The block ends this trial opening before MakeCurrent reads the key from the same path.
    DataFile child(entry->library, path, false, owner);
    if (!child.Usable()) {
      MessageWarning(kStrUnableToOpenFile, path.c_str(), owner);
      return false;
    }
  }
  // Every refusal above returns before this point, so the former child stays current with its
  // unsaved rows.
  StoreCurrentLinks(owner);
  MakeCurrent(name, path, true, owner);
  return true;
}

void LinksDialogModel::EstablishLink(Owner owner) {
  if (!HasKey() || !key_chosen_) {
    UI().Beep();
    return;
  }
  auto row = std::find_if(rows_.begin(), rows_.end(),
                          [](const LinksParentRow& r) { return r.marked; });
  if (row == rows_.end()) return;
  if (!Fits(*row)) {
    UI().Beep();
    MessageWarning(kStrFieldsIncompatible, owner);
    return;
  }
  // Yes means the developer wants to pick another field, so no link is made; another answer
  // accepts the many-to-many link.
  if (KindOf(*row, owner) == LT_MANYMANY && MessageQuestion(kStrManyToManyReselect, owner) == kYes)
    return;
  row->linked_to = key_field_;
}

void LinksDialogModel::AutoLink(Owner owner) {
  // Without a key there is nothing to link, and the column the developer
  // filled is kept.
  if (!HasKey()) {
    UI().Beep();
    return;
  }
  // The former links go before the search, so the column stays empty when no field qualifies.
  ClearLinkedTo();
  for (LinksParentRow& row : rows_) {
    if (!Fits(row) || KindOf(row, owner) == LT_MANYMANY) continue;
    row.linked_to = key_field_;
    ClearMarks();
    row.marked = true;
    return;
  }
}

void LinksDialogModel::DeleteCurrentLink() {
  if (!HasCurrentChild()) return;
  ClearLinkedTo();
  // child_ stays set on purpose: the next StoreCurrentLinks still removes this child's links from
  // the graph and, with the column empty, adds none.
  children_.erase(std::remove(children_.begin(), children_.end(), child_), children_.end());
}

void LinksDialogModel::DeleteAllLinks(Owner owner) {
  if (MessageQuestion(kStrDeleteAllLinks, owner) != kYes) return;
  // This changes the graph in memory; the link file follows at the next StoreCurrentLinks.
  for (const std::string& c : children_)
    while (links_.RemoveLink(parent_name_, c)) {
    }
  ClearLinkedTo();
  children_.clear();
}

void LinksDialogModel::Ok(Owner owner) { StoreCurrentLinks(owner); }

}  // namespace tq
