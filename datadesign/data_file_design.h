#pragma once
// A data file under design: opening it for the designer, writing accepted
// changes to the disk (the header alone, or a restructure that carries the
// records over), the template file, the wireless flag of the auxiliary file,
// and the backups that make Cancel possible.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ui.h"
#include "dataaccess/data_file.h"
#include "dataaccess/maintenance.h"
#include "dataaccess/registry.h"

namespace tq {

// The designer backs up the files it may put back on Cancel as copies in
// the current directory, named by this pattern (X: a letter or digit).
inline constexpr char kBackupPattern[] = "aucXXXXXXX";
// A name the pattern gives.
bool IsBackupName(const std::string& name);
// Removes the backups that an ended program left in the current directory
// (one killed while a designer was open), but only those whose bytes are
// the same as another file's of the directory: a backup is kept when it
// may hold the only copy of a file as it was (one killed while files were
// being put back). The backups of designs open in this program stay.
void RemoveLeftBackups();

// One data file under design, from opening the designer to closing it.
class DataFileDesign {
 public:
  DataFileDesign() = default;
  ~DataFileDesign();
  DataFileDesign(const DataFileDesign&) = delete;
  DataFileDesign& operator=(const DataFileDesign&) = delete;

  // Looks the file's type up ("No DLL Entry For ... %s" without an entry),
  // deletes an empty file and treats it as new, opens the DataFile without
  // indexes and backs up the auxiliary file and the desktop's link file
  // ("Temp File Not Created - Cancel Will Not Apply" when a backup cannot be
  // made). False: the designer closes.
  bool Open(const std::string& data_path, const std::string& desktop_path, Owner owner = 0);

  DataFile* File() { return file_.get(); }
  const DriverEntry& Driver() const { return driver_; }
  const std::string& Path() const { return path_; }
  bool IsNew() const { return new_; }
  bool DeleteOnClose() const { return delete_on_close_; }

  // The changed mark; the listener hears every change of it.
  bool Changed() const { return changed_; }
  void SetChanged(bool changed);
  void SetChangedListener(std::function<void(bool)> listener) { listener_ = std::move(listener); }

  RestructureOptions& Options() { return options_; }

  // OK (and the frame's Save): writes the header or restructures, re-creates
  // the template file and stores the wireless flag. False keeps the designer
  // open (the question answered No, or a failed restructure).
  bool Accept(int wireless_flag);
  // Save As, then OK: the accepted design goes under `new_path` (a data
  // file of the same type): the data file with its records, memo, companion
  // and index files, definitions and template, each named as the file's
  // own with the new base name in place of the old one. The files under the
  // opened name stay as they were before the design. Then the design goes
  // on with the new file. False as Accept, or when a file cannot be copied
  // (nothing is left under the new name then), or for another file type
  // ("No DLL Entry For ... %s").
  bool AcceptAs(const std::string& new_path, int wireless_flag);
  // Puts the backups back over the auxiliary file and the link file.
  void Cancel();
  // Deletes the backups, destroys the DataFile and deletes a new file that
  // was never written.
  void Close();

 private:
  struct Backup {
    std::string original;
    std::string copy;      // empty: no backup
    bool absent = false;   // the original did not exist
  };
  void MakeBackup(const std::string& original);
  bool StructureDiffers();
  // Every file that belongs to the data file under its current name and
  // exists: data, memo, companion and index files (of the fields on disk
  // and of the design), definitions, template.
  std::vector<std::string> OwnFiles();

  std::unique_ptr<DataFile> file_;
  DriverEntry driver_;
  std::string path_;
  std::string desktop_path_;
  Owner owner_ = 0;
  bool new_ = false;
  bool written_ = false;
  bool delete_on_close_ = false;
  bool changed_ = false;
  std::function<void(bool)> listener_;
  std::vector<Backup> backups_;
  RestructureOptions options_;
};

}  // namespace tq
