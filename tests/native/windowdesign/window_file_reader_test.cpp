// The one reader of window files: the header and the item blocks as plain
// data, however the file ends or however many empty lines stand between
// blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"
#include "windowdesign/window_file.h"

namespace tq {
namespace {

using test::TempDir;
using test::WriteAll;

// Builds window files from lists of lines, writes them into a temporary folder, reads them back
// with ReadWindowFile and compares the plain fields. The sample blocks are shared by the tests and
// each carries its own closing empty line, so Join can string them together and Crlf can turn the
// result into file bytes. The files are named without a folder, so each test creates its TempDir
// before it writes or reads.
std::string Crlf(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// The empty string between the two data files is part of the header and must not end it; the last
// one does end it. The tests compare these values literally, so a change here needs the same
// change there.
const std::vector<std::string> kHeader = {
    "ORDERS,Orders Of The Day",
    "WINDOW",
    "ORDERS.DBF",
    "",
    "CUSTOMER.DBF",
    "Font:13,0,0,0,700,0,0,0,0,0,0,0,0,Arial",
    "Color:0,16777215,0,0,0",
    "Security:2,3",
    "WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME",
    "10, 20, 500, 290",
    ""};

// Of the appearance lines this block has Security alone, without Font or Color, so its edit level
// 1 must be found without them.
const std::vector<std::string> kText = {"NOTHING,Name:", "NOTHING,",    "Picture:",
                                        "Security:1,0",  "SS_LEFT | 0", "1, 2, 95, 33", ""};
const std::vector<std::string> kButton = {"BUTTON,&OK", "EXIT,",   "Picture:", "BS_PUSHBUTTON | 0",
                                          "5, 6, 70, 30", ""};

// Adds no separators: a part that lacks its closing empty line would run into the next block.
std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(WindowFileReader, HeaderAndBlocksAsTheyStand) {
  TempDir dir;
  WriteAll("ORDERS.TQW", Crlf(Join({kHeader, kText, kButton})));
  WindowFile f;
  ASSERT_TRUE(ReadWindowFile("ORDERS.TQW", f));
  EXPECT_EQ(f.header.first_line, "ORDERS,Orders Of The Day");
  EXPECT_EQ(f.header.caption, "Orders Of The Day");
  EXPECT_EQ(f.header.data_file_lines, (std::vector<std::string>{"ORDERS.DBF", "", "CUSTOMER.DBF"}));
  // The raw lines keep the empty entry, DataFiles() drops it: three lines, two files.
  EXPECT_EQ(f.DataFiles(), (std::vector<std::string>{"ORDERS.DBF", "CUSTOMER.DBF"}));
  EXPECT_EQ(f.header.look.font.weight, 700);
  EXPECT_EQ(f.header.look.font.FaceName(), "Arial");
  EXPECT_EQ(f.header.look.edit_level, 2);
  EXPECT_EQ(f.header.style_line, "WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME");
  // The fifth value is how many numbers were read: 4 here, but 2 for the line "7, 8" below, whose
  // missing width and height stay 0.
  EXPECT_EQ(f.header.rect, (WindowFileRect{10, 20, 500, 290, 4}));

  ASSERT_EQ(f.items.size(), 2u);
  const WindowFileItem& text = f.items[0];
  EXPECT_EQ(text.line1, "NOTHING,Name:");
  EXPECT_EQ(text.line2, "NOTHING,");
  EXPECT_EQ(text.line3, "Picture:");
  EXPECT_EQ(text.look.edit_level, 1);
  EXPECT_EQ(text.style_line, "SS_LEFT | 0");
  EXPECT_EQ(text.rect_line, "1, 2, 95, 33");
  EXPECT_TRUE(text.complete);
  // A block without appearance lines: the style line follows the picture.
  const WindowFileItem& button = f.items[1];
  EXPECT_EQ(button.style_line, "BS_PUSHBUTTON | 0");
  EXPECT_EQ(button.rect, (WindowFileRect{5, 6, 70, 30, 4}));
  EXPECT_TRUE(button.complete);
}

TEST(WindowFileReader, DamagedAndUnusualFiles) {
  const struct {
    const char* what;
    std::vector<std::string> lines;
    // Runs parallel to complete: entry i of both describes the same block.
    std::vector<std::string> first_lines;   // line1 of each block read
    std::vector<bool> complete;
    std::string caption;
    WindowFileRect header_rect;
  } cases[] = {
      {"no blocks", kHeader, {}, {}, "Orders Of The Day", {10, 20, 500, 290, 4}},
      {"several empty lines between blocks", Join({kHeader, {"", ""}, kText, {"", "", ""}, kButton}),
       {"NOTHING,Name:", "BUTTON,&OK"}, {true, true}, "Orders Of The Day", {10, 20, 500, 290, 4}},
      {"a stray line after the rectangle belongs to its block",
       Join({kHeader, {"NOTHING,A", "NOTHING,", "Picture:", "SS_LEFT", "1, 1, 1, 1", "STRAY", ""},
             kButton}),
       {"NOTHING,A", "BUTTON,&OK"}, {true, true}, "Orders Of The Day", {10, 20, 500, 290, 4}},
      {"the file ends inside a block",
       Join({kHeader, kText, {"BUTTON,&OK", "EXIT,", "Picture:"}}),
       {"NOTHING,Name:", "BUTTON,&OK"}, {true, false}, "Orders Of The Day", {10, 20, 500, 290, 4}},
      {"a rectangle with two numbers",
       {"W,C", "WINDOW", "Font:13,0,0,0,0,0,0,0,0,0,0,0,0,System", "WS_POPUP", "7, 8", ""},
       {}, {}, "C", {7, 8, 0, 0, 2}},
      {"no comma in the first line", {"JUSTANAME", "WINDOW"}, {}, {}, "", {}},
      {"no appearance lines at all", {"W,Caption", "WINDOW", "A.DBF", "B.DBF"}, {}, {}, "Caption",
       {}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteAll("W.TQW", Crlf(c.lines));
    WindowFile f;
    // Damage is no reason to refuse a file. It shows in the data instead, as a block with complete
    // false or a rectangle with a lower count.
    ASSERT_TRUE(ReadWindowFile("W.TQW", f)) << c.what;
    EXPECT_EQ(f.header.caption, c.caption) << c.what;
    EXPECT_EQ(f.header.rect, c.header_rect) << c.what;
    // Must stop the test on a mismatch, because the loop uses the item index on the expected
    // lists.
    ASSERT_EQ(f.items.size(), c.first_lines.size()) << c.what;
    for (std::size_t i = 0; i < f.items.size(); ++i) {
      EXPECT_EQ(f.items[i].line1, c.first_lines[i]) << c.what;
      EXPECT_EQ(f.items[i].complete, c.complete[i]) << c.what;
    }
  }
}

TEST(WindowFileReader, AMissingFileIsRefusedAndLeavesNothing) {
  TempDir dir;
  WindowFile f;
  // Three items are put in beforehand, so the empty list afterwards proves that a refused read
  // clears its result.
  f.items.resize(3);
  EXPECT_FALSE(ReadWindowFile("NONE.TQW", f));
  EXPECT_TRUE(f.items.empty());
  EXPECT_TRUE(f.header.first_line.empty());
}

}  // namespace
}  // namespace tq
