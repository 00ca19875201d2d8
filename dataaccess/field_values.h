#pragma once
// A field of a data file as the program sees it, and the rules for its
// values as text: how a number is stored in a field of a given width, how
// dates and times are read, the key kind of a field's index and the
// numbered index name. Shared by the data-file layer, the maintenance tools
// and the run-time library of generated programs, so that they agree.
#include <cstdint>
#include <string>
#include <string_view>

#include "dataaccess/driver_abi.h"

namespace tq {

// One field as the program sees it.
struct FieldInfo {
  std::string name;
  std::int32_t number = 0;    // 1-based position
  std::int32_t type = 0;      // TQ_FT_ code
  std::string picture;
  int width = 0;
  int decimals = 0;
  bool indexed = false;
  std::int32_t offset = 0;    // in the record buffer, from the driver
};

// ---- The field list as a driver hands it over ----

// A list longer than this is not a list but a driver's mistake (a cycle).
constexpr int kMaxFieldListLength = 65536;
// The allocator the drivers are given: every block is one calloc'ed block,
// so that a list is freed by walking it.
void* TQ_DRIVER_CALL AllocateForDriver(std::int32_t kind, std::uint32_t size);
// Frees one node with its descriptor, and a whole list (at most
// kMaxFieldListLength nodes).
void FreeFieldNode(FieldNode* node);
void FreeFieldNodes(FieldNode* list);
// A node of the list as the program sees it.
FieldInfo InfoOf(const FieldNode* node);

// ---- Values ----

// The index file of a field when the driver names none: the data file path
// with the extension replaced by the field's number ("CUST.DBF", 3:
// "CUST.3").
std::string NumberedIndexName(const std::string& data_path, int number);

// The key kind of a field type: 11 (numeric order) for numbers, dates and
// times, 10 otherwise.
int KeyKindOf(std::int32_t type);

// A number as a field of `width` characters with exactly `decimals` places
// stores it: right-aligned, rounded half away from zero, a leading 0 before
// the point. Blank text is an empty number (all blanks). False for text that
// is not a decimal number or does not fit.
bool FormatNumber(std::string_view text, int width, int decimals, std::string& out);

// A date written as YYYYMMDD, YYYY-MM-DD, YYYY/MM/DD, YYYY.MM.DD or MM/DD/YYYY
// as YYYYMMDD; empty when it is none of these or not a day of the calendar.
std::string ParseDate(std::string_view text);
// A time written as HHMMSS, HHMM, HH:MM:SS or HH:MM as HHMMSS; empty when it
// is none of these or not a time of day.
std::string ParseTime(std::string_view text);

}  // namespace tq
