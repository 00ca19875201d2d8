#pragma once
// Maintenance of a data file under design: opening it for the designer,
// writing accepted changes to the disk (the header alone, or a restructure
// that carries the records over through the import program), the template
// file, and the backups that make Cancel possible.
//
// A restructure never leaves the developer without the records: the data
// file, its memo file and its companion files are copied first; the data
// file is re-created empty and the import program fills it from the copy;
// when that fails in any way, the copies go back over the originals, byte
// for byte. A copy is deleted only once its original is whole again.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/ui.h"
#include "dataaccess/data_file.h"
#include "dataaccess/registry.h"

namespace tq {

struct RestructureOptions {
  // The import program, started as "PROGRAM COPY NEW".
  std::string program = "ZozErazi";
  // Called again and again while the import program runs, so that the
  // program's messages keep being processed; without it the wait blocks.
  std::function<void()> pump;
};

// The files that a driver keeps beside a data file in its own format and
// that belong to it as much as the memo file: for TQC3.DLL the companion
// file (the name with ".Q3C", in the current directory), for QXB.DLL the
// file that records the program's field types ("CUST.DBF": "CUST.DQX").
std::vector<std::string> CompanionFileNames(const std::string& library,
                                            const std::string& data_path);

// Carries the records of the file on disk into the file re-created from the
// field list of `edited`. "Unable To Reconfigure File" when the copies cannot
// be made; false when the import program fails, in which case the data,
// memo and companion files are as they were.
bool Restructure(DataFile& edited, const RestructureOptions& options = {});

// The template file: the data file's header and no records, under the
// template name (the first letter of the extension replaced by K).
bool WriteTemplateFile(DataFile& file);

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

  std::unique_ptr<DataFile> file_;
  DriverEntry driver_;
  std::string path_;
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
