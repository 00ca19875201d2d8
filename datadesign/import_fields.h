#pragma once
// Import Fields of the data file designer: field definitions copied from
// another data file of any registered type into the file under design. A
// field's descriptor joins the designer's DataFile, its block of the
// source's auxiliary file is appended to the designer's auxiliary file, and
// the source's primary key travels with its field. No records are copied.
//
// The designer's DataFile is written only when the design is accepted, and
// Cancel puts the auxiliary file's backup back, so an import is undone by
// the designer's Cancel like any other edit.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/string_numbers.h"
#include "common/ui.h"
#include "dataaccess/data_file.h"
#include "datadesign/designer.h"

namespace tq {

// The import dialog and its controls.
enum ImportFieldsControl : int {
  kImportDialogId = 1800,
  kImportSourceNameId = 155,
  kImportFieldsId = 106,
  kImportButtonId = 107,
  kImportDoneId = 2,
  kImportHelpId = 998,
};

// What follows the source's file type in the dialog's caption.
inline constexpr char kImportCaptionTail[] = " DataFile";

// One run of Import Fields on a designer: the source file, its field list
// with the marks, and the import of the marked fields.
class ImportFields {
 public:
  explicit ImportFields(DataFileDesigner& designer) : designer_(designer) {}
  ImportFields(const ImportFields&) = delete;
  ImportFields& operator=(const ImportFields&) = delete;

  // Asks for the source with the open dialog "Select Import File" over the
  // registry's file types (the current directory stays), then opens it as
  // OpenSource does. False when the dialog was cancelled or a message said
  // why not.
  bool ChooseSource(Owner owner = 0);
  // Opens a chosen file as the source: the file under design is refused,
  // the name must pass the data file name check, exist and have a driver,
  // and the DataFile must be usable (opened without indexes). False after
  // the message that says why.
  bool OpenSource(std::string chosen, Owner owner = 0);

  bool HasSource() const { return source_ != nullptr; }
  // The source's file type followed by " DataFile".
  std::string Caption() const;
  // The source's name without directory.
  std::string SourceName() const;
  // The path the source was opened with.
  const std::string& SourcePath() const { return source_path_; }
  // The source's field names in field order.
  const std::vector<std::string>& SourceFields() const { return names_; }

  // The marks of the list, one per source field.
  const std::vector<bool>& Marked() const { return marked_; }
  void SetMarked(int index, bool marked);
  // Exactly these rows marked (the list's selection as the view reads it).
  void MarkOnly(const std::vector<int>& rows);

  // Import: every marked field in list order. A name the designer already
  // has is only chosen there; any other field is added to the designer
  // (descriptor, primary key, auxiliary block) and chosen. False when a
  // field could not be found or stored, which ends the import.
  bool Import(Owner owner = 0);

  // The dialog has closed: the designer counts as changed and the source is
  // destroyed.
  void Close();

 private:
  bool ImportOne(const std::string& name, Owner owner);

  DataFileDesigner& designer_;
  std::unique_ptr<DataFile> source_;
  std::string source_path_;
  std::string source_type_;
  std::string source_primary_;
  std::vector<std::string> names_;
  std::vector<bool> marked_;
};

// The whole of Import Fields: chooses and opens the source, runs `dialog`
// on it until the developer is done, then closes it. False when no dialog
// ran (cancelled, or a message said why).
bool RunImport(DataFileDesigner& designer, const std::function<void(ImportFields&)>& dialog,
               Owner owner = 0);

}  // namespace tq
