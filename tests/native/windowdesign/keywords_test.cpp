// The keyword table: words to indices and back.
#include "windowdesign/keywords.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/ui.h"

namespace tq {
namespace {

// KeywordText and KeywordIndex must undo each other. The set counts distinct words: if two indices
// shared a word, it would end up smaller than kKeywordCount.
TEST(Keywords, EveryIndexHasAWordThatLeadsBackToIt) {
  ScriptedUI ui;
  std::set<std::string> words;
  for (int i = 0; i < kKeywordCount; ++i) {
    const std::string word = KeywordText(i);
    // Stops the test at an empty word, which KeywordIndex would answer with a message and kKwExit,
    // hiding the real cause.
    ASSERT_FALSE(word.empty()) << i;
    EXPECT_LE(word.size(), kKeywordTextMax);
    EXPECT_EQ(KeywordIndex(word), i) << word;
    words.insert(word);
  }
  EXPECT_EQ(words.size(), static_cast<std::size_t>(kKeywordCount));
  EXPECT_TRUE(ui.messages.empty());
}

TEST(Keywords, WordsStandAtTheirIndices) {
  struct Case {
    int index;
    const char* word;
  };
  const Case cases[] = {
      {kKwNothing, "NOTHING"},         {kKwExit, "EXIT"},
      {kKwImportExport, "IMPORT/EXPORT"}, {kKwDoFunction, "DO_FUNCTION"},
      {kKwWrlessRecv, "WRLESS_RECV"},  {kKwClear, "CLEAR"},
      {kKwPopup, "POPUP"},             {kKwToggle, "TOGGLE"},
      {kKwField, "FIELD"},             {kKwCombobox, "COMBOBOX"},
      {kKwTable, "TABLE"},             {kKwTableLast, "TABLE_LAST"},
      {kKwTableFirst, "TABLE_FIRST"},  {kKwCalc, "CALC"},
      {kKwButton, "BUTTON"},           {kKwTime, "TIME"},
      {kKwDoCancel, "DO_CANCEL"},      {kKwDoOk, "DO_OK"},
  };
  for (const Case& c : cases) EXPECT_EQ(KeywordText(c.index), c.word) << c.index;
}

TEST(Keywords, IndicesOutsideTheTableHaveNoWord) {
  // -1 and kKeywordCount are the nearest indices on either side of the valid range 0 to
  // kKeywordCount - 1.
  for (int i : {-1, kKeywordCount, 1000}) {
    EXPECT_EQ(KeywordText(i), "") << i;
    EXPECT_TRUE(KeywordView(i).empty()) << i;
  }
}

TEST(Keywords, UnlistedWordsShowInvalidActionAndGiveExit) {
  // The comparison is exact: other letter case, blanks or a prefix do not match.
  for (const char* word : {"nothing", "TABLE ", "TABL", "", "WINDOWS"}) {
    // A fresh ScriptedUI for this word, so that Numbers() holds its single message 162 and nothing
    // from the word before.
    ScriptedUI ui;
    EXPECT_EQ(KeywordIndex(word), kKwExit) << word;
    ASSERT_EQ(ui.Numbers(), std::vector<int>{162}) << word;
    EXPECT_EQ(ui.Last()->text, std::string("Invalid Action: ") + word);
    // -7 is no valid index, so finding it unchanged shows that a failed FindKeyword leaves its
    // output argument alone.
    int index = -7;
    EXPECT_FALSE(FindKeyword(word, index));
    EXPECT_EQ(index, -7);
  }
}

}  // namespace
}  // namespace tq
