// The string table and the helpers that compare, find and copy its strings.
#include "common/string_table.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "common/strings.h"

namespace tq {
namespace {

using namespace std::string_view_literals;

// Pins down the numbered string table and the helpers built on it. The first tests walk the table
// and compare chosen entries byte for byte; the later ones hand a string number to a helper and
// check what comes back, so they depend on the exact texts stored. Two views of a text matter:
// StringText and LoadString give it whole, embedded NULs included, while StringCompare and
// LoadStringText stop at the first NUL. The tests share no state.
TEST(StringTable, SortedByNumberWithEachNumberOnceAndFoundByLookup) {
  auto table = StringTable();
  ASSERT_FALSE(table.empty());
  for (std::size_t i = 0; i < table.size(); ++i) {
    // Strictly less rules out duplicate numbers as well as disorder; entry 0 has no predecessor to
    // compare with.
    if (i > 0) {
      EXPECT_LT(table[i - 1].number, table[i].number) << "entry " << i;
    }
    // An unknown number is answered with an empty view, so a stored empty text could not be told
    // apart from a missing one.
    EXPECT_FALSE(table[i].text.empty()) << table[i].number;
    // The lookup reaches every entry, not just some of them.
    EXPECT_EQ(StringText(table[i].number).data(), table[i].text.data()) << table[i].number;
    EXPECT_TRUE(HasString(table[i].number));
  }
}

TEST(StringTable, TextsByteForByte) {
  const struct {
    int n;
    std::string_view text;
  } cases[] = {
      {1, "Invalid function"},
      {2, "File not found"},
      {5, "Access denied"},
      {88, "Net write fault"},
      {155, "Parent File  %s  Must Be In A Window \n\tCannot Generate Application"},
      {208, "DeskTop  %s  Has Changed ... Update?"},
      {235, "Window  --  "},
      {353, "// Revisions: \r\n\r\n"},
      {596, "QXB.DLL"},
      {626, "C:\\BORLANDC\\INCLUDE;"},
      {638, "C:\\MSVC\\LIB;"},
      {639, "C:\\MSVC\\INCLUDE;"},
      {658, "Tarquil For Windows!"},
      {672, "Unable To Create File: %s"},
      {698, "Tarquil Desktop  --  "},
      {732, "%s  Is Too Long"},
      {738, "%s  File Extension Too Long"},
      {739, "Create Project Directory:  %s ?"},
      {778, "The Library Needed for Compiling Does Not Exist.Run Rebuild Library from the Options."},
      {863, "LPSTR MaxRecordsMsg = strdup(\"Record Limit Reached, Unable To Add More Records\");\r\n\r\n"},
      {954, "Generic App"},
      {964, "Includes"},
      {972, "100000"},
      {987, "FALSE"},
      {1002, "Common Dialog Error# %ld"},
      {1084, "Unable To Open Bitmap File ... %s"},
      {1602, "Make Toolbar Horizontal"},
      {1638, "Quit Application; Prompt"},
      {1651, "Make Other Window Active"},
      {1665, "Open, Save, Exit"},
      {1669, "Help Options"},
      {6002, "%s File Not Found"},
      {6005, "%s Attempt To Dynamically"},
      {6009, "%s Undefined Error"},
      {6017, "%s Non-Sharable DLL Used"},
      {7014, "File is Locked by Another User\r\n Please Try Again"},
      {24328, "Find Next Occurance"},
      {24340, "Exit Tarquil"},
  };
  for (const auto& c : cases) EXPECT_EQ(StringText(c.n), c.text) << c.n;
}

TEST(StringTable, EveryErrorAndStartFailureTextIsThere) {
  for (int n = 1; n <= 88; ++n) EXPECT_TRUE(HasString(n)) << n;
  for (int n = 6001; n <= 6017; ++n) {
    EXPECT_EQ(StringText(n).substr(0, 3), "%s ") << n;
  }
  // These sit just outside the two runs checked above: 0 and 89 around 1 to 88, 6000 and 6018
  // around 6001 to 6017. The others are a gap in the middle, a negative number and one far too
  // large.
  for (int n : {0, 89, 245, 6000, 6018, -1, 99999}) {
    EXPECT_FALSE(HasString(n)) << n;
    EXPECT_TRUE(StringText(n).empty()) << n;
  }
}

TEST(StringTable, FiltersKeepTheirNulSeparatedItems) {
  // The sv suffix keeps the embedded NULs in the expected text; a plain literal would end at the
  // first one.
  EXPECT_EQ(StringText(678),
            "XBase Files (.DBF)\0*.DBF\0Tarquil Files (.TQB)\0*.TQB\0ParaDox Files (.PDB)\0*.PDB\0"sv);
  EXPECT_EQ(LoadString(685), "Exe Files (.EXE)\0*.EXE\0Bat Files (.BAT)\0*.BAT\0"sv);
  // Every filter alternates description and pattern, each item ended by NUL.
  for (int n : {273, 678, 679, 680, 682, 683, 684, 685, 689, 697, 989}) {
    std::string_view f = StringText(n);
    ASSERT_FALSE(f.empty()) << n;
    EXPECT_EQ(f.back(), '\0') << n;
    int items = 0;
    // Text 685 runs through this loop as follows: the NULs are at 16, 22, 39 and 45, so start goes
    // 0, 17, 23, 40 and then 46, which is the size, and items ends at 4. Without the closing NUL
    // the last find would fail.
    for (std::size_t start = 0; start < f.size(); ++items) {
      std::size_t end = f.find('\0', start);
      ASSERT_NE(end, f.npos) << n;
      std::string_view item = f.substr(start, end - start);
      if (items % 2 == 1) {
        EXPECT_EQ(item.substr(0, 1), "*") << n << " item " << items;
      } else {
        EXPECT_NE(item.find(" ("), item.npos) << n << " item " << items;
      }
      start = end + 1;
    }
    EXPECT_EQ(items % 2, 0) << n;
  }
}

TEST(StringTable, LoadStringCutsToTheBuffer) {
  // The limit counts characters delivered, with no place taken by a terminator: the expected text
  // is exactly 20 long.
  EXPECT_EQ(LoadString(778, 20), "The Library Needed f");
  EXPECT_EQ(LoadString(778), StringText(778));
  EXPECT_EQ(LoadString(0), "");
}

TEST(StringHelpers, Comparisons) {
  // 970 "TRUE", 973 "Frame.skf", 987 "FALSE".
  EXPECT_EQ(StringCompareNoCase(970, "true", 4), 0);
  // The count of 4 stops the comparison before the x.
  EXPECT_EQ(StringCompareNoCase(970, "tRUEx", 4), 0);
  EXPECT_NE(StringCompareNoCase(970, "trux", 4), 0);
  // "Frame.skf" has nine characters, so the tenth position sets its end against the x.
  EXPECT_LT(StringCompareNoCase(973, "frame.skfx", 10), 0);  // the loaded string ends first

  // Six characters cover "Frame."; the seventh sets s against S, and this helper minds case.
  EXPECT_EQ(StringCompareN(973, "Frame.SKF", 6), 0);
  EXPECT_NE(StringCompareN(973, "Frame.SKF", 7), 0);
  EXPECT_NE(StringCompareN(970, "true", 4), 0);

  EXPECT_EQ(StringCompare(987, "FALSE"), 0);
  EXPECT_GT(StringCompare(987, "FALS"), 0);
  EXPECT_LT(StringCompare(987, "FALSEX"), 0);
  EXPECT_LT(StringCompare(987, "false"), 0);  // upper case sorts first
  EXPECT_EQ(StringCompare(987, "FALSE\0X"sv), 0);  // the text ends at its NUL
  // A filter compares as its first item.
  EXPECT_EQ(StringCompare(689, "All Files (*.*)"), 0);
}

TEST(StringHelpers, FindAndCopy) {
  // The table string is the one searched for and the argument is the text searched, so the result
  // is a position in the argument.
  EXPECT_EQ(StringFind(964, "Includes12"), 0u);
  EXPECT_EQ(StringFind(964, "xIncludes"), 1u);
  EXPECT_EQ(StringFind(964, "includes"), std::string::npos);
  EXPECT_EQ(StringFind(0, "anything"), 0u);  // an empty string is found at the start

  std::string s = "old text";
  // The text is both returned and stored, replacing the old contents instead of being added to
  // them.
  EXPECT_EQ(StringCopy(959, s), "Main");
  EXPECT_EQ(s, "Main");
  EXPECT_EQ(LoadStringText(678), "XBase Files (.DBF)");
}

// Leading white space is skipped, one sign may follow, and digits are read up to the first other
// character. "- 5" gives 0 because a blank, not a digit, follows the sign. 4294967297 is 2^32 + 1,
// so 32 bits keep 1.
TEST(StringHelpers, ParseLongReadsLikeAtol) {
  const struct {
    std::string_view text;
    std::int32_t value;
  } cases[] = {
      {"123", 123},
      {"  -42x", -42},
      {"+7", 7},
      {"\t\n12", 12},
      {"12 34", 12},
      {"", 0},
      {"abc", 0},
      {"- 5", 0},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"4294967297", 1},  // 32-bit wrap-around
  };
  for (const auto& c : cases) EXPECT_EQ(ParseLong(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace tq
