#pragma once
// The dialog "DLL's For DataBase Files" (dialog 666) as a model: three combo
// boxes side by side, File Type (667), File Extension (668) and DLL Name
// (669), each one column of the registry's entries row by row, and the
// Default list (673) beside them. The view copies Rows() and DefaultColumn()
// into the controls, the typed texts out of the boxes, and forwards the
// buttons; every rule lives here.
#include <string>
#include <vector>

#include "common/ui.h"
#include "dataaccess/registry.h"

namespace tq {

class RegistryDialogModel {
 public:
  // Control identifiers of the dialog.
  enum Control : int {
    kDialogId = 666,
    kTypeBox = 667,
    kExtensionBox = 668,
    kLibraryBox = 669,
    kAddButton = 671,
    kDeleteButton = 672,
    kDefaultList = 673,
  };
  static constexpr std::size_t kMaxText = 79;   // each typed text

  // The model edits `registry` in place; Cancel puts back what it held when
  // the dialog opened.
  explicit RegistryDialogModel(DriverRegistry& registry, Owner owner = 0);

  // Reads the default extension, keeps a copy of the registry for Cancel and
  // fills the rows.
  void Open();

  // The rows as the three columns show them: the first entry whose extension
  // is the default extension first, then the others in registry order.
  const std::vector<DriverEntry>& Rows() const { return rows_; }
  // The Default list: "Default>" in the first row, an empty text in every
  // other one.
  std::vector<std::string> DefaultColumn() const;
  const std::string& DefaultExtension() const { return default_extension_; }

  // Choosing a row in any of the three columns chooses it in all three and
  // puts its texts into the boxes. -1: no row chosen.
  void ChooseRow(int row);
  int ChosenRow() const { return chosen_; }

  // Clicking a row of the Default list: that row's extension becomes the
  // default extension and the rows are rebuilt.
  void ChooseDefault(int row);

  // The texts typed into the three boxes.
  void SetTypedType(const std::string& text) { typed_type_ = text; }
  void SetTypedExtension(const std::string& text) { typed_extension_ = text; }
  void SetTypedLibrary(const std::string& text) { typed_library_ = text; }
  const std::string& TypedType() const { return typed_type_; }
  const std::string& TypedExtension() const { return typed_extension_; }
  const std::string& TypedLibrary() const { return typed_library_; }

  // Add: none of the three texts may be empty or hold a blank (the
  // registry stores each as one word); a library that cannot be
  // found asks "Add Anyway ?". The texts go in upper case to the front of
  // the registry. True when an entry was added.
  bool Add();
  // Delete: without a chosen row a beep; otherwise, after the question, the
  // first entry with the chosen row's type goes. True when one was removed.
  bool Delete();
  // OK: saves the registry and, when set, the default extension.
  void Ok();
  // Cancel: the registry as it was when the dialog opened; nothing written.
  void Cancel();
  // The dialog's Help button is disabled.
  static constexpr bool HelpEnabled() { return false; }

 private:
  void Rebuild();

  DriverRegistry& registry_;
  Owner owner_;
  DriverRegistry saved_;
  std::string default_extension_;
  std::vector<DriverEntry> rows_;
  int chosen_ = -1;
  std::string typed_type_, typed_extension_, typed_library_;
};

}  // namespace tq
