#pragma once
// The links dialog of the data file designer (dialog 1333, "File Links"):
// it edits the links from one parent data file (the designer's) to its
// children in the desktop's link graph. The left half lists the parent's
// fields with their type, size and the child key linked to each; the right
// half lists the current children and shows the current child's key.
//
// A link ties a parent field to a child's primary field. The dialog keeps
// the Linked To column of the current child in memory and writes it into
// the link graph, and the graph to the link file, whenever another child
// becomes current and on OK ("storing the current child's links").
#include <string>
#include <vector>

#include "common/string_numbers.h"
#include "common/ui.h"
#include "dataaccess/data_file.h"
#include "datafile/aux_file.h"
#include "generator/link_list.h"

namespace tq {

enum LinksDialogControl : int {
  kLinksDialogId = 1333,
  kLinksParentNameId = 1420,
  kLinksParentFieldsId = 1410,
  kLinksMarkerId = 1411,
  kLinksParentTypesId = 1414,
  kLinksParentSizesId = 1415,
  kLinksLinkedToId = 1461,
  kLinksChildrenId = 1470,
  kLinksChildNameId = 1443,
  kLinksChildKeyId = 1432,
  kLinksChildKeyTypeId = 1412,
  kLinksChildKeySizeId = 1413,
  kLinksBrowseId = 1451,
  kLinksEstablishId = 1454,
  kLinksAutoLinkId = 1510,
  kLinksDeleteCurrentId = 1490,
  kLinksDeleteAllId = 1480,
  kLinksGraphId = 1520,
};

// The type every link made by the dialog is stored with; the link graph
// classifies links anew when it loads them.
inline constexpr int kDialogLinkType = 2;

// The text of the marker column for a parent field that fits the key.
inline constexpr const char* kLinkMarker = "*";

// One row of the parent's field list.
struct LinksParentRow {
  std::string field;     // as the data file holds it
  std::string type;      // "char", "numeric", ... as the field lists show types
  long size = 0;
  std::string linked_to; // the child key linked to this field, or empty
  bool marked = false;
};

class LinksDialogModel {
 public:
  // The parent: the designer's data file and its fields; the link file is
  // the desktop's (its path with the extension ".LNK").
  LinksDialogModel(std::string parent_path, const std::vector<FieldInfo>& parent_fields,
                   std::string link_file);

  // Loads the link graph and lists the parent's children; the first of them
  // becomes the current child.
  void Open(Owner owner = 0);

  // ---- Left half: the parent ----
  const std::string& ParentName() const { return parent_name_; }
  const std::vector<LinksParentRow>& Rows() const { return rows_; }
  int RowCount() const { return static_cast<int>(rows_.size()); }
  void Mark(int row, bool on);
  void ClearMarks();
  // The marker column: the field's type and size equal the current key's.
  bool FitsKey(int row) const;

  // ---- Right half: the child ----
  const std::vector<std::string>& Children() const { return children_; }
  bool HasCurrentChild() const { return !child_.empty(); }
  const std::string& CurrentChild() const { return child_; }   // name without directory
  // The current child's primary field; empty when it has none.
  bool HasKey() const { return !key_field_.empty(); }
  const std::string& KeyField() const { return key_field_; }
  const PrimaryKeySummary& Key() const { return key_; }
  // The key row (the one row of the key, type and size lists) is chosen.
  bool KeyChosen() const { return key_chosen_; }
  void ChooseKey(bool on) { key_chosen_ = on && HasKey(); }

  // Double click on a current child: stores the current child's links, then
  // makes the chosen one current.
  void ChooseChild(int index, Owner owner = 0);
  // Browse: a data file from the open-file dialog becomes the current child.
  void Browse(Owner owner = 0);
  // Makes a data file (a path) the current child, as Browse does after its
  // file dialog.
  bool BrowseTo(const std::string& path, Owner owner = 0);
  // Establish Link (also a double click on the key): links the first marked
  // parent field to the key.
  void EstablishLink(Owner owner = 0);
  // Auto-Link: links the key to the first field that fits it and whose link
  // would not be many-to-many.
  void AutoLink(Owner owner = 0);
  // Delete Current Link: the current child leaves the list; its links go
  // when its links are stored.
  void DeleteCurrentLink();
  // Delete Links With All Files, after the question.
  void DeleteAllLinks(Owner owner = 0);
  // OK: stores the current child's links; the dialog closes.
  void Ok(Owner owner = 0);

  // Replaces the links between the parent and the current child by the
  // filled rows of the Linked To column, saves the link file and lists the
  // children again. Nothing without a current child.
  void StoreCurrentLinks(Owner owner = 0);

  const LinkList& Links() const { return links_; }

 private:
  void MakeCurrent(const std::string& name, const std::string& path, bool tell_no_key,
                   Owner owner);
  void ClearLinkedTo();
  // A child's name resolved against the parent's folder.
  std::string ResolveInParentFolder(const std::string& name) const;
  bool Fits(const LinksParentRow& row) const;
  LinkType KindOf(const LinksParentRow& row, Owner owner) const;

  std::string parent_path_;
  std::string parent_name_;
  std::string link_file_;
  std::vector<LinksParentRow> rows_;
  LinkList links_;
  std::vector<std::string> children_;
  std::string child_;        // name without directory
  std::string child_path_;   // where its definition is read from
  std::string key_field_;
  PrimaryKeySummary key_;
  bool key_chosen_ = false;
};

}  // namespace tq
