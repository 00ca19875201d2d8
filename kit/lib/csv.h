#pragma once
// A table's records as comma-separated text, written and read exactly as
// tqdata dumps and loads them (dataaccess/maintenance_csv.h): a first row
// with the field names, then one row per record.
#include <cstdint>
#include <string>

#include "table.h"

namespace tqkit {

// The live records of a table (in natural order) into a file; false when it
// cannot be written.
bool ExportCsv(Table& table, const std::string& path, std::int32_t& written);

struct ImportResult {
  std::int32_t added = 0;
  std::int32_t refused = 0;     // rows with a value that is no value of its field
  std::int32_t duplicates = 0;  // rows whose key a unique index holds already
  bool limit_reached = false;
  // The file could not be read, has no field the table has, or is no CSV
  // (a quoted value never closed); then nothing is imported.
  std::string error;
};
// Appends the rows of a file whose first row names fields of the table
// (letter case ignored; other columns are left out); at most `limit`
// records in the file.
ImportResult ImportCsv(Table& table, const std::string& path, unsigned long limit);

}  // namespace tqkit
