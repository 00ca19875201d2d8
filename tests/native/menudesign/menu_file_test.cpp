// The one reader of menu files: records of five lines, empty lines between
// them passed over, a record cut short by the end of the file the last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menudesign/menu_file.h"
#include "support/test_support.h"

namespace tq {
namespace {

using test::TempDir;
using test::WriteAll;

// Checks how a menu file is cut into raw records of five text lines and how one such line is cut
// in two. ReadMenuFile fills a vector of records with their lines and, in present, how many of
// these the file really held; the words in them are not interpreted. SplitMenuLine divides a
// single line into head and tail and reports whether a separator was there.
TEST(MenuFileReader, RecordsAsTheyStand) {
  const std::string file = "&File,00\r\nPOPUP,\r\nLEVEL0,ITEM_DISABLED\r\nNoHelp\r\n\r\n\r\n"
                           "&Open,01\r\nWINDOW,CUSTOMER.TQW\r\nLEVEL3,ITEM_INVISIBLE\r\n"
                           "Opens it\r\n,CHECKED\r\n\r\n";
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::vector<std::string>> records;
    std::vector<int> present;
  } cases[] = {
      {"empty file", "", {}, {}},
      {"only empty lines", "\r\n\r\n\r\n", {}, {}},
      {"two records",
       file,
       {{"&File,00", "POPUP,", "LEVEL0,ITEM_DISABLED", "NoHelp", ""},
        {"&Open,01", "WINDOW,CUSTOMER.TQW", "LEVEL3,ITEM_INVISIBLE", "Opens it", ",CHECKED"}},
       {5, 5}},
      {"empty lines before the first record and between records",
       "\r\n\r\n" + file.substr(0, file.find("&Open")) + "\r\n\r\n" + file.substr(file.find("&Open")),
       {{"&File,00", "POPUP,", "LEVEL0,ITEM_DISABLED", "NoHelp", ""},
        {"&Open,01", "WINDOW,CUSTOMER.TQW", "LEVEL3,ITEM_INVISIBLE", "Opens it", ",CHECKED"}},
       {5, 5}},
      {"cut inside the second record, what follows unread",
       file.substr(0, file.find("LEVEL3")),
       {{"&File,00", "POPUP,", "LEVEL0,ITEM_DISABLED", "NoHelp", ""},
        {"&Open,01", "WINDOW,CUSTOMER.TQW", "", "", ""}},
       {5, 2}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteAll("M.TQM", c.bytes);
    std::vector<MenuFileRecord> records;
    ASSERT_TRUE(ReadMenuFile("M.TQM", records)) << c.what;
    ASSERT_EQ(records.size(), c.records.size()) << c.what;
    for (std::size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(std::vector<std::string>(records[i].lines.begin(), records[i].lines.end()),
                c.records[i])
          << c.what << " record " << i;
      // present tells a missing line from an empty one: the cut record has 2 lines and three empty
      // strings in place of the rest, while the empty options line of &File counts among its 5.
      EXPECT_EQ(records[i].present, c.present[i]) << c.what << " record " << i;
    }
  }
}

TEST(MenuFileReader, AMissingFileIsRefused) {
  TempDir dir;
  // The vector starts with two records, so an empty result shows that a failed read clears what
  // the caller passed in.
  std::vector<MenuFileRecord> records(2);
  EXPECT_FALSE(ReadMenuFile("NONE.TQM", records));
  EXPECT_TRUE(records.empty());
}

TEST(MenuFileReader, LinesSplitAtTheFirstOfTheirEnds) {
  const struct {
    const char* line;
    const char* ends;
    const char* head;
    const char* tail;
    bool split;
  } cases[] = {
      {"&Open,01", ",", "&Open", "01", true},
      {"A,B,C", ",", "A", "B,C", true},            // only the first comma counts
      {"WINDOW ORDERS.TQW", ", ", "WINDOW", "ORDERS.TQW", true},
      {"WINDOW ORDERS.TQW", ",", "WINDOW ORDERS.TQW", "", false},
      {"EXIT,", ",", "EXIT", "", true},
      {"", ",", "", "", false},
  };
  for (const auto& c : cases) {
    // ends is a set of characters: with both comma and blank in it, WINDOW ORDERS.TQW splits at
    // the blank. An empty tail alone is ambiguous, since "EXIT," has one too; split settles it.
    const MenuLineParts parts = SplitMenuLine(c.line, c.ends);
    EXPECT_EQ(parts.head, c.head) << c.line;
    EXPECT_EQ(parts.tail, c.tail) << c.line;
    EXPECT_EQ(parts.split, c.split) << c.line;
  }
}

}  // namespace
}  // namespace tq
