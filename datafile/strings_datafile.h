#pragma once
// The numbered strings of the data file definitions: the state names, the key
// filter list with its key functions, and the messages of the definition and
// field rules, all in the program's string table.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/string_numbers.h"
#include "common/string_table.h"
#include "common/ui.h"

namespace tq {

// A key filter's key function is the string after its display name's by
// this offset (kStrKeyFilterFirst + i + 16).
inline constexpr int kStrKeyFunctionOffset = 16;

// The string with number n.
inline std::string_view DatafileString(int n) { return StringText(n); }

// Message boxes with the fixed caption whose text is string n formatted with
// one argument.
void DatafileWarning(int n, Owner owner = 0);
void DatafileWarning(int n, const char* arg, Owner owner = 0);
void DatafileWarning(int n, std::int32_t arg, Owner owner = 0);
void DatafileInformation(int n, const char* arg, Owner owner = 0);

}  // namespace tq
