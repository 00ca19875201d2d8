#pragma once
// The definition files of one generation run, each read once: a data file's
// field definitions (its auxiliary file) and window files. Every field item
// of every window asks for its field's definition, and several passes ask
// for the same window; reading each file once, and finding a field by name
// in a table, makes the cost of an item the same whatever the number of
// fields of its file. A file that could not be read stays unreadable for
// the rest of the run, with the reason it had.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "datafile/aux_file.h"
#include "datafile/aux_format.h"
#include "windowdesign/window_file.h"

namespace tq::gen {

class RunDefinitions {
 public:
  // Names that differ only in case are the same name.
  struct NoCaseHash {
    std::size_t operator()(std::string_view s) const;
  };
  struct NoCaseEqual {
    bool operator()(std::string_view a, std::string_view b) const;
  };

  // The field definitions of a data file: its bytes as read, and a view of
  // its lines and blocks. A field is parsed only when it is asked for, so
  // the fields a run does not use cost little more than their reading.
  struct DataFileDefinitions {
    DataFileDefinitions() = default;
    DataFileDefinitions(const DataFileDefinitions&) = delete;   // the view points into `bytes`
    DataFileDefinitions& operator=(const DataFileDefinitions&) = delete;

    AuxFile::Lookup result = AuxFile::Lookup::NoFile;   // Found, NoFile or Unreadable
    int open_error = 0;                                 // the system error of an unreadable file
    std::string bytes;
    AuxView view;
    // A name (without regard to case, a view of `bytes`): its first block;
    // made at the first field asked for.
    std::unordered_map<std::string_view, std::size_t, NoCaseHash, NoCaseEqual> blocks;
    bool blocks_made = false;
  };
  const DataFileDefinitions& DataFile(const std::string& data_file);

  // The definition of one field, answered as AuxFile::LookUpFieldDefinition
  // answers; `open_error` receives the system error of an unreadable file.
  AuxFile::Lookup Field(const std::string& data_file, std::string_view field,
                        FieldDefinition& out, int& open_error);

  // Whether the field is indexed and unique in the data file's definitions,
  // with the messages AuxFile::IsIndexedAndUnique shows.
  bool IndexedAndUnique(const std::string& data_file, std::string_view field, Owner owner);

  // A window file (the path as it is); null when it cannot be read, with
  // the system error in `open_error`.
  const WindowFile* Window(const std::string& path, int& open_error);

 private:
  struct WindowEntry {
    std::optional<WindowFile> file;
    int open_error = 0;
  };
  DataFileDefinitions& Load(const std::string& data_file);
  std::map<std::string, DataFileDefinitions> files_;   // nodes stay put: the views stay valid
  std::map<std::string, WindowEntry> windows_;
};

}  // namespace tq::gen
