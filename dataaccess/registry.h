#pragma once
// The driver registry: which file-access driver serves which data files. A
// data file's type is known by the end of its name (its extension); each
// entry names a file type, its extension with the dot and the driver library:
//
//   XBASE  .DBF  QXB.DLL
//   TQC3   .TQB  TQC3.DLL
//
// The registry lives in the settings file, section "FileAccessDLLs", keys
// DLL1, DLL2, ... without gaps; the default extension (the one file dialogs
// offer first and a name without extension receives) is the key
// "DefaultDLLExt" of the main section.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

struct DriverEntry {
  std::string type;        // one word: "XBASE"
  std::string extension;   // with its dot: ".DBF"
  std::string library;     // "QXB.DLL"
  bool operator==(const DriverEntry&) const = default;
};

class DriverRegistry {
 public:
  // Reads DLL1, DLL2, ... until one is missing, from one read of the
  // settings file; when DLL1 is missing the
  // default entry XBASE .DBF QXB.DLL is written first, followed by the
  // other drivers that ship beside the program (ShippedDrivers), and read.
  void Load();
  // Deletes the whole section and writes the entries as DLL1 onwards, in
  // list order.
  void Save() const;

  const std::vector<DriverEntry>& Entries() const { return entries_; }
  void SetEntries(std::vector<DriverEntry> entries) { entries_ = std::move(entries); }

  // The first entry whose extension ends the file name (letters compared
  // without regard to case); none when no entry matches.
  std::optional<DriverEntry> LookUp(std::string_view file_name) const;

  // The filter of the common file dialogs: first the entries whose extension
  // is the default extension, then the others, each as
  //   TYPE " Files (" .EXT ")" NUL "*" .EXT NUL
  std::string FileFilter(std::string_view default_extension) const;

  // Puts the entry at the front of the list.
  void Add(DriverEntry entry);
  // Removes the first entry with that type; false when there is none.
  bool Remove(std::string_view type);

  // 0, or the number of a message that takes the name as its argument: the
  // file-name rule first; a name without a dot then gets the default
  // extension appended; a name with an extension needs an entry whose
  // extension it ends with, else 597 "No DLL Entry For ... %s".
  int CheckDataFileName(std::string& name, std::string_view default_extension) const;

 private:
  std::vector<DriverEntry> entries_;
};

// The entries, besides the default XBASE one, that a registry made for the
// first time receives: one per driver shipped in `program_dir`, today
// TARQUIL .TQB TQC3.DLL when that library is there.
std::vector<DriverEntry> ShippedDrivers(const std::string& program_dir);

// The registry and the default extension as the settings file has them now.
DriverRegistry LoadDriverRegistry();
std::string DefaultDriverExtension();

// The entry that serves a data file, from the registry in the settings file.
std::optional<DriverEntry> DriverForFile(std::string_view file_name);

// Whether a library can be found the usual way for files: the current
// directory, the program's folder, the Windows directories and PATH. On
// POSIX the names the library loader tries for it count too ("QXB.DLL" is
// also found as "QXB.so" or "libQXB.so").
bool LibraryFileExists(const std::string& name);

}  // namespace tq
