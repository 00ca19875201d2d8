/*
 * Turns keywords into numbers and back through one constant array, in which a word's position is
 * its number. FindKeyword scans the array from the front, and KeywordIndex adds the warning and
 * the fallback to that scan. In the other direction KeywordView checks the range, and KeywordText
 * cuts and copies what it returns.
 */
#include "windowdesign/keywords.h"

#include <array>
#include <string>

#include "common/messages.h"

namespace tq {
namespace {

using namespace std::string_view_literals;

// The order must match enum Keyword: "EXIT" stands at position 4, as kKwExit does. A missing entry
// would leave an empty view at the end, which an empty word would then match.
constexpr std::array<std::string_view, kKeywordCount> kKeywords = {
    "NOTHING"sv,      "REPORT"sv,       "WINDOW"sv,        "EXE"sv,
    "EXIT"sv,         "REINDEX"sv,      "TILE"sv,          "CASCADE"sv,
    "ARRANGE"sv,      "INDEX_ORDER"sv,  "NATURAL_ORDER"sv, "FIND_ORDER"sv,
    "DELETED_RECS"sv, "IMPORT/EXPORT"sv, "DO_FUNCTION"sv,  "RESET_LOCKS"sv,
    "RESET_USERS"sv,  "PACK_FILE"sv,    "CALL_ID_DIAL"sv,  "CALL_ID_RECV"sv,
    "WRLESS_SEND"sv,  "WRLESS_RECV"sv,  "UNDO"sv,          "CUT"sv,
    "COPY"sv,         "PASTE"sv,        "DELETE"sv,        "CLEAR"sv,
    "ADD_RECORD"sv,   "POPUP"sv,        "TOGGLE"sv,        "FIELD"sv,
    "ICON"sv,         "BITMAP"sv,       "TEXT"sv,          "LIST"sv,
    "COMBOBOX"sv,     "TABLE"sv,        "TABLE_LAST"sv,    "TABLE_FIRST"sv,
    "CALC"sv,         "STATIC"sv,       "BUTTON"sv,        "DATE"sv,
    "TIME"sv,         "DO_CANCEL"sv,    "DO_OK"sv,
};

}  // namespace

// Leaves index untouched when the word is not found.
bool FindKeyword(std::string_view word, int& index) {
  for (int i = 0; i < kKeywordCount; ++i) {
    if (kKeywords[static_cast<std::size_t>(i)] == word) {
      index = i;
      return true;
    }
  }
  return false;
}

int KeywordIndex(std::string_view word, Owner owner) {
  int index = 0;
  if (FindKeyword(word, index)) return index;
  // A view need not end in a null character, which %s needs.
  const std::string text(word);
  MessageWarning(kStrInvalidAction, text.c_str(), owner);
  return kKeywordUnknown;
}

std::string_view KeywordView(int index) {
  if (index < 0 || index >= kKeywordCount) return {};
  return kKeywords[static_cast<std::size_t>(index)];
}

std::string KeywordText(int index) {
  return std::string(KeywordView(index).substr(0, kKeywordTextMax));
}

}  // namespace tq
