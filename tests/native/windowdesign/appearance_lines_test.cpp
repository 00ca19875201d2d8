// The font, colour and security lines of window files: their exact text and
// the shared reader that the designer and the generator use.
#include "windowdesign/appearance_lines.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/linefile.h"
#include "support/test_support.h"

namespace tq {
namespace {

using test::TempDir;
using test::WriteAll;

// Ends the last line with CR LF too. LineReader does not deliver a line without its line feed.
std::string Crlf(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// Sets values that differ from the defaults in most fields, so a field lost on the way shows. The
// background keeps its default, 16777215 in the written line.
AppearanceValues Sample() {
  AppearanceValues a;
  LogFont& f = a.font;
  f.height = -13;
  f.weight = 700;
  f.italic = 1;
  f.char_set = 255;
  f.out_precision = 3;
  f.clip_precision = 2;
  f.quality = 1;
  f.pitch_and_family = 34;
  f.SetFaceName("MS Sans Serif");
  a.foreground = 0x000000FF;
  a.brush = {3, 0x00C8C8C8, 2};
  a.brush_bitmap = "BACK.BMP";
  a.edit_level = 3;
  a.display_level = 9;
  return a;
}

TEST(AppearanceLines, DefaultsOfANewWindowOrItem) {
  const LogFont f = DefaultFont();
  EXPECT_EQ(f.height, 13);
  EXPECT_EQ(f.FaceName(), "System");
  LogFont zero;
  zero.height = 13;
  // Copies 7 characters for a six-letter name so that the terminating zero goes along.
  std::copy_n("System", 7, zero.face_name);
  EXPECT_EQ(f, zero) << "all other numbers 0, face zero-filled";
  const AppearanceValues a;
  EXPECT_EQ(a.font, f);
  EXPECT_EQ(a.foreground, 0u);
  EXPECT_EQ(a.background, 0x00FFFFFFu);
  EXPECT_EQ(a.brush, (LogBrush{0, 0x00FFFFFF, 0}));
  EXPECT_EQ(a.brush_bitmap, "");
  EXPECT_EQ(a.edit_level, 0);
  EXPECT_EQ(a.display_level, 0);
}

TEST(AppearanceLines, TheThreeLinesAsWritten) {
  const AppearanceValues a = Sample();
  // The face name comes last, after thirteen numbers, so it can hold blanks.
  EXPECT_EQ(FontLine(a.font), "Font:-13,0,0,0,700,1,0,0,255,3,2,1,34,MS Sans Serif");
  // Colours are written as decimal numbers: 0x00C8C8C8 becomes 13158600.
  EXPECT_EQ(ColorLine(a), "Color:255,16777215,3,13158600,2,BACK.BMP");
  EXPECT_EQ(SecurityLine(a), "Security:3,9");
  const AppearanceValues d;
  EXPECT_EQ(FontLine(d.font), "Font:13,0,0,0,0,0,0,0,0,0,0,0,0,System");
  // The comma before the bitmap is written even when there is none, so the line ends in a comma.
  EXPECT_EQ(ColorLine(d), "Color:0,16777215,0,16777215,0,");
  AppearanceValues odd;
  odd.background = 0xFFFFFFFF;  // written as a signed 32-bit number
  odd.brush_bitmap = "A\r\nB";  // a line break would end the line early
  // CR and LF each become one blank, which leaves two between A and B.
  EXPECT_EQ(ColorLine(odd), "Color:0,-1,0,16777215,0,A  B");
}

TEST(AppearanceLines, FaceNamesAreCutAndZeroFilled) {
  LogFont a, b;
  a.SetFaceName("A very long face name that goes on and on");
  // The name is cut at 31 characters, in the middle of the sentence and without an error.
  EXPECT_EQ(a.FaceName(), "A very long face name that goes");
  EXPECT_EQ(a.FaceName().size(), LogFont::kFaceNameMax);
  a.SetFaceName("Arial");
  b.SetFaceName("Arial");
  // The comparison covers the whole face array, so leftovers behind the terminating zero would
  // make the fonts differ.
  EXPECT_EQ(a, b) << "no rest of the longer name is left behind";
}

TEST(AppearanceLines, WrittenLinesReadBackWhole) {
  TempDir dir;
  AppearanceValues a = Sample();
  // Written as -1, this value must come back with the same 32 bits.
  a.background = 0xFFFFFFFF;
  {
    LineWriter out;
    ASSERT_TRUE(out.Create("A.TXT"));
    ASSERT_TRUE(WriteAppearanceLines(out, a));
    // A line that is not an appearance line shows where the reader stops.
    ASSERT_TRUE(out.WriteLine("NEXT"));
    ASSERT_TRUE(out.Close());
  }
  LineReader reader;
  ASSERT_TRUE(reader.Open("A.TXT"));
  LineCursor in(reader);
  // The cursor must already stand on the first line, because ReadAppearanceLines begins with the
  // current one. It leaves the cursor on the first line it did not take.
  ASSERT_TRUE(in.Next());
  EXPECT_EQ(ReadAppearanceLines(in), a);
  EXPECT_EQ(in.Line(), "NEXT");
}

// Reads the lines (followed by "AFTER") and compares with the defaults
// changed by `expect`; `left` is the line the reader must stop on.
struct ReadCase {
  const char* what;
  std::vector<std::string> lines;
  std::function<void(AppearanceValues&)> expect;
  std::string left = "AFTER";
};

TEST(AppearanceLines, ReaderTakesWhatIsGivenAndKeepsTheDefaults) {
  const ReadCase cases[] = {
      {"prefixes ignore case",
       {"FONT:10,0,0,0,400,0,0,0,0,0,0,0,0,Arial", "color:1,2,0,3,0,", "SECURITY:4,5"},
       [](AppearanceValues& a) {
         a.font.height = 10;
         a.font.weight = 400;
         a.font.SetFaceName("Arial");
         a.foreground = 1;
         a.background = 2;
         a.brush.color = 3;
         a.edit_level = 4;
         a.display_level = 5;
       }},
      {"four colour values keep the default brush",
       {"Color:1,2,3,4"},
       [](AppearanceValues& a) {
         // 1 and 2 set the two colours. The brush needs three numbers of its own, so 3 and 4 are
         // dropped and the brush is not half set.
         a.foreground = 1;
         a.background = 2;
       }},
      {"five colour values set the brush, not the bitmap",
       {"Color:1,2,3,4,5"},
       [](AppearanceValues& a) {
         a.foreground = 1;
         a.background = 2;
         // The fifth number completes the brush. There is no comma after it, so the bitmap stays
         // empty.
         a.brush = {3, 4, 5};
       }},
      {"the bitmap is the rest of the line",
       {"Color:0,16777215,3,16777215,0,C:\\ART\\BACK, 2.BMP"},
       [](AppearanceValues& a) {
         // The text after the fifth comma is taken whole, so a comma and a blank inside the file
         // name survive.
         a.brush.style = 3;
         a.brush_bitmap = "C:\\ART\\BACK, 2.BMP";
       }},
      {"a short font line sets what it has",
       {"Font:20,5"},
       [](AppearanceValues& a) {
         // Unlike the brush, font fields are set one by one as far as the line goes; the rest, the
         // face included, keep their defaults.
         a.font.height = 20;
         a.font.width = 5;
       }},
      {"byte fields hold 0..255",
       {"Font:13,0,0,0,0,1,1,1,255,0,0,0,18,Courier New"},
       [](AppearanceValues& a) {
         a.font.italic = a.font.underline = a.font.strike_out = 1;
         a.font.char_set = 255;
         a.font.pitch_and_family = 18;
         a.font.SetFaceName("Courier New");
       }},
      {"an empty face keeps System",
       {"Font:8,0,0,0,0,0,0,0,0,0,0,0,0,"},
       [](AppearanceValues& a) { a.font.height = 8; }},
      {"security alone", {"Security:7"}, [](AppearanceValues& a) { a.edit_level = 7; }},
      {"lines out of order end the appearance lines",
       {"Security:1,2", "Font:9,0,0,0,0,0,0,0,0,0,0,0,0,Arial"},
       [](AppearanceValues& a) {
         // The lines are expected in the order font, colour, security. Once security has been
         // read, a font line is no longer taken and stays as the current line.
         a.edit_level = 1;
         a.display_level = 2;
       },
       "Font:9,0,0,0,0,0,0,0,0,0,0,0,0,Arial"},
      {"no appearance lines at all", {}, [](AppearanceValues&) {}},
      {"junk after a prefix reads nothing",
       {"Color:red,green", "Security:x"},
       [](AppearanceValues&) {}},
  };
  for (const ReadCase& c : cases) {
    // A new folder per case; A.TXT is a relative name and lands in it.
    TempDir dir;
    std::vector<std::string> lines = c.lines;
    lines.push_back("AFTER");
    WriteAll("A.TXT", Crlf(lines));
    LineReader reader;
    ASSERT_TRUE(reader.Open("A.TXT"));
    LineCursor in(reader);
    ASSERT_TRUE(in.Next());
    AppearanceValues expected;
    // `expected` starts out with the defaults, so a case names just the fields that its lines
    // change.
    c.expect(expected);
    EXPECT_EQ(ReadAppearanceLines(in), expected) << c.what;
    // In the junk case both lines are passed over although no value came from them, because their
    // prefixes match; the cursor still ends on "AFTER".
    EXPECT_EQ(in.Line(), c.left) << c.what;
  }
}

TEST(AppearanceLines, ReaderStopsAtTheEndOfTheFile) {
  TempDir dir;
  // The security line has no line feed, so the reader never sees it.
  WriteAll("A.TXT", "Font:11,0,0,0,0,0,0,0,0,0,0,0,0,Arial\r\nSecurity:3,3");
  LineReader reader;
  ASSERT_TRUE(reader.Open("A.TXT"));
  LineCursor in(reader);
  ASSERT_TRUE(in.Next());
  const AppearanceValues a = ReadAppearanceLines(in);
  EXPECT_EQ(a.font.height, 11);
  EXPECT_EQ(a.edit_level, 0);
  // Running out of lines is not an error: the values read so far are returned, and the cursor has
  // no line.
  EXPECT_FALSE(in.HasLine());
  EXPECT_EQ(in.Line(), "");
}

// The answer is the count of numbers read, plus 1 when a comma follows the last one asked for.
// "1,2," therefore gives 3 with an empty rest. Blanks before a number are skipped, but one before
// a comma ends the scan: "1 ,2" gives 1.
TEST(AppearanceLines, ScanNumbersCountsWhatItRead) {
  const struct {
    const char* text;
    int count;
    int answer;
    std::vector<std::int32_t> values;
    const char* rest;
  } cases[] = {
      {"1, 2, 3, 4", 4, 4, {1, 2, 3, 4}, ""},
      {" -5,+6", 2, 2, {-5, 6}, ""},
      {"1,2,rest, of it", 2, 3, {1, 2}, "rest, of it"},
      {"1,2,", 2, 3, {1, 2}, ""},
      {"1 ,2", 2, 1, {1}, ""},
      {"x", 2, 0, {}, ""},
      {"4294967297", 1, 1, {1}, ""},  // wraps at 32 bits
  };
  for (const auto& c : cases) {
    // Holds the largest `count` in the table. ScanNumbers is told the count and not the size, so a
    // longer case needs a larger array.
    std::int32_t v[4] = {};
    std::string_view rest;
    EXPECT_EQ(ScanNumbers(c.text, v, c.count, &rest), c.answer) << c.text;
    // Checks just the numbers that were read.
    for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(v[i], c.values[i]) << c.text;
    // The rest is filled in when the comma after the last number was reached. A scan that stops
    // early, as with "x", leaves it empty and does not return the unread text.
    EXPECT_EQ(rest, c.rest) << c.text;
  }
}

}  // namespace
}  // namespace tq
