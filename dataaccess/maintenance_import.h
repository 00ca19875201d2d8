#pragma once
// Carrying records from the old copy of a data file into the file re-created
// with a new structure: the work of the import program ("ZozErazi COPY NEW").
//
// Every record of the copy that is not deleted becomes a record of the new
// file. Fields are matched by name (letter case ignored); a field of the new
// file without a namesake stays blank. Values change type where that makes
// sense (text and numbers both ways, dates and times from their usual
// written forms, memos to and from text); where it does not, the value is
// left blank. A value the new field cannot hold at all (a number too wide
// for it) fails its record. The copy is only read.
#include <cstdint>
#include <string>
#include <string_view>

#include "dataaccess/data_file.h"

namespace tq {

// A value read from a field of type `from_type` (the program's form, as
// DataFile::Value gives it) in the form a field of type `to_type` takes it;
// empty when there is no sensible value.
std::string ConvertValue(std::int32_t from_type, std::string_view value, std::int32_t to_type);

struct CarryCounts {
  std::int32_t records = 0;   // records of the copy that are not deleted
  std::int32_t carried = 0;   // of those, the ones that arrived whole
};

// Carries the records of `from` into `to` (whose indexes are cleared first
// and filled on the way). True when every record arrived whole.
bool CarryRecords(DataFile& from, DataFile& to, CarryCounts* counts = nullptr);

// The import program: opens the copy and the new file with the drivers the
// registry names for them and carries the records. The exit code: 0 when
// every record arrived, 1 otherwise, 2 for a wrong command line.
int RunImportProgram(int argc, const char* const* argv);

}  // namespace tq
