#pragma once
// Records as comma-separated text, the form tqdata dumps and loads: a first
// row with the field names, then one row per record; a value holding a
// comma, a double quote or a line end is quoted (a quote doubled), a memo
// always; dates YYYYMMDD, times HHMMSS, logicals T or F, numbers with a dot.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "table.h"

namespace tqkit {

std::string CsvRow(const std::vector<std::string>& values, const std::vector<bool>& quoted);
// Splits CSV text into rows (quoted values may hold line ends).
std::vector<std::vector<std::string>> CsvRows(std::string_view text);

// The live records of a table (in natural order) into a file; false when it
// cannot be written.
bool ExportCsv(Table& table, const std::string& path, std::int32_t& written);

struct ImportResult {
  std::int32_t added = 0;
  std::int32_t refused = 0;     // rows with a value that is no value of its field
  std::int32_t duplicates = 0;  // rows whose key a unique index holds already
  bool limit_reached = false;
  std::string error;            // the file could not be read, or has no field the table has
};
// Appends the rows of a file whose first row names fields of the table
// (other columns are left out); at most `limit` records in the file.
ImportResult ImportCsv(Table& table, const std::string& path, unsigned long limit);

}  // namespace tqkit
