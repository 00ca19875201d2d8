// The numbered strings of data access, in the same form as the program's
// string table: sorted by number, each number once.
//
// Ranges in use:
//   2100..2113  messages of data file maintenance and of the registry dialog
//   2124        the text of the index extension's "stale" code
// The error texts of the drivers' codes (1..88, 2075..7016) and 597 live in
// the program's table.
#include "dataaccess/strings_dataaccess.h"

#include <algorithm>
#include <string>

#include "common/messages.h"

namespace tq {
namespace {

using namespace std::string_view_literals;

constexpr StringEntry kDataAccessStrings[] = {
    {2100, "File   %s  Contains Data ... Are You Sure You Want To Change?"sv},
    {2101, "Unable To Reconfigure File"sv},
    {2102, "Re-Indexing DataFile"sv},
    {2103, "Temp File Not Created - Cancel Will Not Apply"sv},
    {2104, "DLL's For DataBase Files"sv},
    {2105, "No DLL Type Specified"sv},
    {2106, "No File Extension Specified"sv},
    {2107, "No DLL Name Specified"sv},
    {2108, "DLL  %s  Not Found  ...  Add Anyway ?"sv},
    {2109, "Delete Current DLL Entry ?"sv},
    {2110, "Default>"sv},
    {2111, "Index %s Does Not Match Its Data File - Rebuilding"sv},
    {2112, "Restructure Of %s Was Interrupted - Its Records Are Restored"sv},
    {2113, "The File Type, Extension And DLL Name May Not Contain Blanks"sv},
    {2124, "Index Out Of Date"sv},
};

const StringEntry* FindOwn(int n) {
  auto it = std::lower_bound(std::begin(kDataAccessStrings), std::end(kDataAccessStrings), n,
                             [](const StringEntry& e, int v) { return e.number < v; });
  return it != std::end(kDataAccessStrings) && it->number == n ? &*it : nullptr;
}

// The message text of string n: at most 99 characters.
std::string MessageOf(int n) { return std::string(DataAccessString(n).substr(0, kMessageTextMax)); }

int Show(BoxKind kind, int n, const std::string& text, Owner owner,
         const std::string& caption = kAppCaption) {
  MessageRequest m;
  m.kind = kind;
  m.string_number = n;
  m.text = text;
  m.caption = caption;
  m.owner = owner;
  return UI().Show(m);
}

}  // namespace

std::span<const StringEntry> DataAccessStringTable() { return kDataAccessStrings; }

std::string_view DataAccessString(int n) {
  const StringEntry* e = FindOwn(n);
  return e ? e->text : StringText(n);
}

std::string ErrorText(std::int32_t code) {
  std::string_view text = DataAccessString(code);
  if (code > 0 && !text.empty()) return std::string(text);
  return "Error " + std::to_string(code);
}

void DataAccessWarning(int n, Owner owner) { Show(BoxKind::Warning, n, MessageOf(n), owner); }

void DataAccessWarning(int n, const std::string& arg, Owner owner) {
  Show(BoxKind::Warning, n, FormatText(MessageOf(n), {arg}), owner);
}

int DataAccessQuestion(int n, Owner owner) {
  return Show(BoxKind::Question, n, MessageOf(n), owner) == kYes ? kYes : kNo;
}

int DataAccessQuestion(int n, const std::string& arg, Owner owner) {
  return Show(BoxKind::Question, n, FormatText(MessageOf(n), {arg}), owner) == kYes ? kYes : kNo;
}

void ShowDriverError(const char* operation, std::int32_t code) {
  MessageDriverError(operation, ErrorText(code).c_str());
}

void ShowOperationFailed(const char* operation) {
  Show(BoxKind::SystemWarning, 0, operation, 0);
}

void ShowIndexError(std::int32_t code) {
  Show(BoxKind::SystemWarning, code, ErrorText(code), 0);
}

}  // namespace tq
