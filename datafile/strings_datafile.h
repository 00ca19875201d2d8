#pragma once
// The numbered strings of the data file definitions: the state names, the key
// filter list with its key functions, and the messages of the definition and
// field rules, all in the program's string table.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/string_table.h"
#include "common/ui.h"

namespace tq {

// String numbers used by the data file definitions.
enum DatafileStringNumber : int {
  kStrStateNameFirst = 288,          // 288..351: the 64 state names
  kStrKeyFilterFirst = 1200,         // 1200..1209: key filter display names
  kStrKeyFunctionOffset = 16,        // key function = display name + 16
  kStrUnableToOpenFile = 665,        // "Unable To Open File: %s"
  kStrUnableToCreateFile = 672,      // "Unable To Create File: %s"
  kStrCannotFindField = 1097,        // "Cannot Find Field in Aux File: %s"
  kStrUnableToDeleteFile = 1240,     // "Unable To Delete File: %s"
  kStrUndefinedFieldType = 1241,     // "Undefined Field Type: %ld"
  kStrCharFieldTooLong = 1242,       // "Char Field Too Long, Max = %i"
  kStrNumericFieldTooLong = 1243,    // "Numeric Field Too Long, Max = %i"
  kStrAlreadyPrimary = 1244,         // "Field %s is already the Primary Key, ..."
  kStrNeedIndexedUnique = 1245,      // "At Least One Field Must Be Indexed And Unique"
};

// The string with number n.
inline std::string_view DatafileString(int n) { return StringText(n); }

// Message boxes with the fixed caption whose text is string n formatted with
// one argument.
void DatafileWarning(int n, Owner owner = 0);
void DatafileWarning(int n, const char* arg, Owner owner = 0);
void DatafileWarning(int n, std::int32_t arg, Owner owner = 0);
void DatafileInformation(int n, const char* arg, Owner owner = 0);

}  // namespace tq
