#pragma once
// The link graph of an application: which data file is the child of which,
// through which fields, and of what kind. It lives in the link file beside
// the desktop (NAME.lnk), one link per line:
//   CUSTOMER.DBF CUSTNO ORDERS.DBF CUSTNO LT_ONEMANY
// (parent file, parent field, child file, child field, link type, separated
// by single blanks). An older layout groups the children under their parent:
//   [CUSTOMER.DBF CUSTNO
//   ORDERS.DBF CUSTNO LT_ONEMANY
// Types read from the current layout are classified anew from the key
// definitions; the older layout keeps its stored types.
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/string_numbers.h"
#include "common/ui.h"

namespace tq {

enum LinkType : int {
  LT_ROOT = 0,
  LT_ONEMANY = 1,
  LT_ONEONE = 2,
  LT_MANYONE = 3,
  LT_MANYMANY = 4,
  LT_NONE = 5,
};
inline constexpr int kLinkTypeCount = 6;

// String numbers of the link graph's messages.

// Limits of the link file: a line holds at most 250 characters, a word 79.
inline constexpr std::size_t kLinkLineMax = 250;
inline constexpr std::size_t kLinkWordMax = 79;

// "LT_ROOT" .. "LT_NONE"; a number outside 0..5 gives "LT_ROOT".
std::string_view LinkTypeName(int type);
// The number of an exact name; any other name counts as LT_ROOT.
int LinkTypeNumber(std::string_view name);

struct LinkRecord {
  std::string parent_file;
  std::string parent_field;
  std::string child_file;
  std::string child_field;
  std::string link_type;   // one of the names above

  friend bool operator==(const LinkRecord&, const LinkRecord&) = default;
};

class LinkList {
 public:
  using Records = std::list<LinkRecord>;

  // Remembers the path and replaces the list by the file's links; a file
  // that cannot be opened gives an empty list without a message. Links of
  // the current layout are classified (quiet: no many-to-many warning).
  void Load(const std::string& path, bool quiet, Owner owner = 0);
  // Whether a data file's field is indexed and unique, showing what the
  // question shows; a generation run answers it from the definitions it
  // has read already.
  using UniqueTest = std::function<bool(const std::string& file, const std::string& field)>;
  // Load, classifying through `unique`.
  void Load(const std::string& path, bool quiet, Owner owner, const UniqueTest& unique);
  // Puts the list in parent-first order and writes it to the remembered
  // path, replacing the old file only once the new one is complete. A file
  // that cannot be written shows "Unable To Create File: %s"; the list stays.
  bool Save(Owner owner = 0);
  // Parent-first order alone (what Save does before writing): links whose
  // parent is nobody's child first, then, pass by pass, the links whose
  // parent is a child of a link already placed; the rest (cycles) last, in
  // their order, after "Bad Links - No Root" when no link was placed.
  void OrderParentFirst(Owner owner = 0);

  // The kind of a link from its two sides: a side is unique when its field
  // is indexed and unique in its data file's definition. A many-to-many
  // link, unless quiet, shows the warning with both files.
  static LinkType Classify(const std::string& parent_file, const std::string& parent_field,
                           const std::string& child_file, const std::string& child_field,
                           bool quiet, Owner owner = 0);
  static LinkType Classify(const std::string& parent_file, const std::string& parent_field,
                           const std::string& child_file, const std::string& child_field,
                           bool quiet, Owner owner, const UniqueTest& unique);

  void AddLink(const std::string& parent_file, const std::string& parent_field,
               const std::string& child_file, const std::string& child_field, int type);
  // Removes the first link from the parent to the child; false when none.
  bool RemoveLink(std::string_view parent_file, std::string_view child_file);
  // The parent file of the n-th link (from 1) whose child is the file.
  bool NthParent(std::string_view child_file, int n, std::string& parent_file) const;
  // Removes the first link and hands it over; false when the list is empty.
  bool TakeFirst(LinkRecord& record);
  // The distinct children of the parent, in list order.
  std::vector<std::string> ChildrenOf(std::string_view parent_file) const;
  // (parent field, child field) of every link from the parent to the child.
  std::vector<std::pair<std::string, std::string>> FieldPairs(std::string_view parent_file,
                                                              std::string_view child_file) const;

  const Records& List() const { return records_; }
  bool Empty() const { return records_.empty(); }
  const std::string& Path() const { return path_; }
  void SetPath(const std::string& path) { path_ = path; }

 private:
  Records records_;
  std::string path_;
};

}  // namespace tq
