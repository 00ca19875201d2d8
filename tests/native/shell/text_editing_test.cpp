/*
 * Covers the text helpers of the editor: finding, replacing, normalizing line ends, and reading
 * and writing whole files. The search and replace functions work on plain strings with the same
 * SearchOptions, and positions are byte offsets with npos for no match. The file tests run in a
 * temporary folder that is also the current one, so relative names lead into it.
 */
#include "shell/core/text_editing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace tq::shell {
namespace {

namespace fs = std::filesystem;
constexpr std::size_t npos = std::string::npos;

TEST(FindInTextTest, CaseWordsAndDirection) {
  // "order" in some spelling starts at 0, 6, 13 and 20; the last one lies inside "border". The
  // text is 25 characters long.
  const std::string text = "Order orders ORDER border";
  // A downward search may match at `from` itself, as the first row does. An upward one takes
  // matches that start before it, so from 20 it gives 13.
  struct Case {
    std::size_t from;
    bool match_case, whole_word, down;
    std::size_t found;
  };
  const Case cases[] = {
      {0, false, false, true, 0},
      {1, false, false, true, 6},
      {1, true, false, true, npos},     // "orders" holds "order", not "Order"
      {1, false, true, true, 13},       // "orders" is not the whole word
      {14, false, true, true, npos},    // "border" neither
      {14, false, false, true, 20},
      {25, false, false, false, 20},    // up from the end
      {20, false, false, false, 13},    // up: only what starts before `from`
      {13, true, false, false, 0},
      {0, false, false, false, npos},
  };
  for (const Case& c : cases) {
    SearchOptions o;
    o.match_case = c.match_case;
    o.whole_word = c.whole_word;
    o.down = c.down;
    EXPECT_EQ(FindInText(text, "Order", c.from, o), c.found)
        << "from " << c.from << " case " << c.match_case << " word " << c.whole_word << " down "
        << c.down;
  }
  // An empty search text, one longer than the text and a start beyond the end give npos instead of
  // an error.
  EXPECT_EQ(FindInText(text, "", 0, {}), npos);
  EXPECT_EQ(FindInText("ab", "abc", 0, {}), npos);
  EXPECT_EQ(FindInText(text, "order", 100, {}), npos);
}

TEST(ReplaceAllTextTest, ReplacesEachOccurrenceOnce) {
  std::string text = "aXa xa XA";
  // The search goes on after the inserted text. "xaxa" contains "xa", so searching it again would
  // never come to an end.
  EXPECT_EQ(ReplaceAllText(text, "xa", "xaxa", {}), 3u);
  EXPECT_EQ(text, "axaxa xaxa xaxa");
  SearchOptions words;
  words.whole_word = true;
  // "catalog" stays because "cat" is followed by a letter there.
  std::string t2 = "cat catalog cat";
  EXPECT_EQ(ReplaceAllText(t2, "cat", "dog", words), 2u);
  EXPECT_EQ(t2, "dog catalog dog");
}

TEST(WithCrLfTest, EveryLineEndBecomesCrLf) {
  // A lone CR and a lone LF both count as a line end, while an existing CR LF stays one and is not
  // doubled.
  EXPECT_EQ(WithCrLf("a\nb\r\nc\rd\n\n"), "a\r\nb\r\nc\r\nd\r\n\r\n");
  EXPECT_EQ(WithCrLf("no end"), "no end");
}

TEST(TextFiles, WritingReplacesTheFileWholeAndLeavesNothingBehind) {
  tq::test::TempDir dir;
  fs::create_directory("sub");
  const std::string name = dir.file("sub/NOTES.TXT");
  tq::test::WriteAll(name, "old text");
  ASSERT_TRUE(WriteTextFile(name, "new\r\ntext"));
  std::string back;
  ASSERT_TRUE(ReadTextFile(name, back));
  EXPECT_EQ(back, "new\r\ntext");
  // One entry in the folder means that no temporary file was left beside the finished one.
  EXPECT_EQ(std::distance(fs::directory_iterator("sub"), fs::directory_iterator()), 1);

  // A relative name in another folder goes through a temporary file there.
  ASSERT_TRUE(WriteTextFile("sub/SECOND.TXT", ""));
  EXPECT_TRUE(fs::exists("sub/SECOND.TXT"));
  // Empty text still creates the file, with a length of 0.
  EXPECT_EQ(fs::file_size("sub/SECOND.TXT"), 0u);
  EXPECT_EQ(std::distance(fs::directory_iterator("sub"), fs::directory_iterator()), 2);
  EXPECT_TRUE(fs::equivalent(fs::current_path(), dir.path()));

  // A missing folder is not created; the write fails.
  EXPECT_FALSE(WriteTextFile("nofolder/X.TXT", "x"));
  EXPECT_FALSE(ReadTextFile("nofolder/X.TXT", back));
}

}  // namespace
}  // namespace tq::shell
