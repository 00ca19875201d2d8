#pragma once
// The keyword table: 47 upper-case words that name item kinds in window
// files, actions of menu items and actions of push buttons. Files hold the
// words; memory holds their indices.
#include <string>
#include <string_view>

#include "common/string_numbers.h"
#include "common/ui.h"

namespace tq {

// Indices of the table. 0..30 and 45, 46 are actions; in window files
// 0, 31..33, 36..40 and 42..44 name item kinds.
enum Keyword : int {
  kKwNothing = 0,
  kKwReport = 1,
  kKwWindow = 2,
  kKwExe = 3,
  kKwExit = 4,
  kKwReindex = 5,
  kKwTile = 6,
  kKwCascade = 7,
  kKwArrange = 8,
  kKwIndexOrder = 9,
  kKwNaturalOrder = 10,
  kKwFindOrder = 11,
  kKwDeletedRecs = 12,
  kKwImportExport = 13,
  kKwDoFunction = 14,
  kKwResetLocks = 15,
  kKwResetUsers = 16,
  kKwPackFile = 17,
  kKwCallIdDial = 18,
  kKwCallIdRecv = 19,
  kKwWrlessSend = 20,
  kKwWrlessRecv = 21,
  kKwUndo = 22,
  kKwCut = 23,
  kKwCopy = 24,
  kKwPaste = 25,
  kKwDelete = 26,
  kKwClear = 27,
  kKwAddRecord = 28,
  kKwPopup = 29,
  kKwToggle = 30,
  kKwField = 31,
  kKwIcon = 32,
  kKwBitmap = 33,
  kKwText = 34,
  kKwList = 35,
  kKwCombobox = 36,
  kKwTable = 37,
  kKwTableLast = 38,
  kKwTableFirst = 39,
  kKwCalc = 40,
  kKwStatic = 41,
  kKwButton = 42,
  kKwDate = 43,
  kKwTime = 44,
  kKwDoCancel = 45,
  kKwDoOk = 46,
};

inline constexpr int kKeywordCount = 47;
// A converted word holds at most this many characters.
inline constexpr std::size_t kKeywordTextMax = 20;
// The index an unlisted word turns into.
inline constexpr int kKeywordUnknown = kKwExit;
// "Invalid Action: %s"

// The index of a word: the first entry equal to it (exact, case-sensitive).
// An unlisted word shows "Invalid Action: %s" with the word and gives 4.
int KeywordIndex(std::string_view word, Owner owner = 0);
// The same lookup without a message: false for an unlisted word.
bool FindKeyword(std::string_view word, int& index);
// The word of an index, at most 20 characters; empty outside 0..46.
std::string KeywordText(int index);
// The word as a view into the table; empty outside 0..46.
std::string_view KeywordView(int index);

}  // namespace tq
