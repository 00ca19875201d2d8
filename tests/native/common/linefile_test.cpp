#include "common/linefile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace tq {
namespace {

using test::ReadAll;
using test::TempDir;
using test::WriteAll;

struct Read {
  bool more;
  std::string line;
  bool operator==(const Read&) const = default;
};

// Every read of the file until one answers false, that one included.
std::vector<Read> ReadEverything(const std::string& name) {
  LineReader r;
  EXPECT_TRUE(r.Open(name));
  std::vector<Read> reads;
  for (int guard = 0; guard < 10000; ++guard) {
    bool more = r.ReadLine();
    reads.push_back({more, std::string(r.LineView())});
    if (!more) break;
  }
  return reads;
}

void PrintTo(const Read& r, std::ostream* os) {
  *os << (r.more ? "line " : "end ") << '"' << r.line << '"';
}

TEST(LineReader, RemovesLineEndsAndHidesAnUnendedLastLine) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<Read> reads;
  } cases[] = {
      {"lines and an empty line", "ONE\r\n\r\nTWO\r\n",
       {{true, "ONE"}, {true, ""}, {true, "TWO"}, {false, ""}}},
      {"a last line without line feed is unseen", "ONE\r\nTWO",
       {{true, "ONE"}, {false, "T"}}},
      {"an empty file", "", {{false, ""}}},
      // Two bytes are always taken off a line, whatever they are.
      {"a line ended by a line feed alone", "AB\nC\r\n", {{true, "A"}, {true, "C"}, {false, ""}}},
      {"a lone line feed is too short to lose bytes", "\n", {{true, "\n"}, {false, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteAll("T.TXT", c.bytes);
    EXPECT_EQ(ReadEverything("T.TXT"), c.reads);
  }
}

TEST(LineReader, LongLinesWrapInTheLineBuffer) {
  // Characters numbered so that the kept part shows where it came from.
  auto line = [](std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('0' + i % 43);
    return s;
  };
  struct Case {
    std::size_t length;
    std::string kept;
  } cases[] = {
      {161, line(161)},                 // the longest line read whole
      {162, ""},                        // CR LF fill the buffer: the wrap leaves nothing
      {200, line(200).substr(164)},     // only the 36 characters after the wrap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    TempDir dir;
    WriteAll("T.TXT", line(c.length) + "\r\nNEXT\r\n");
    EXPECT_EQ(ReadEverything("T.TXT"),
              (std::vector<Read>{{true, c.kept}, {true, "NEXT"}, {false, ""}}));
  }
}

TEST(LineReader, MissingFileCannotBeOpenedOrRead) {
  TempDir dir;
  LineReader r;
  EXPECT_FALSE(r.Open("MISSING.TXT"));
  EXPECT_FALSE(r.ReadLine());
  EXPECT_STREQ(r.Line(), "");
}

TEST(LineWriter, WritesEachKindOfLineWithCrLf) {
  TempDir dir;
  LineWriter w;
  ASSERT_TRUE(w.Create("OUT.TXT"));
  EXPECT_TRUE(w.WriteLine("first"));
  EXPECT_TRUE(w.WriteLine(""));
  EXPECT_TRUE(w.WriteStringLine(1084));
  EXPECT_TRUE(w.WriteBlockLine("blockXXX", 5));
  EXPECT_TRUE(w.Close());
  EXPECT_EQ(ReadAll("OUT.TXT"),
            "first\r\n\r\nUnable To Open Bitmap File ... %s\r\nblock\r\n");
}

TEST(LineWriter, ManyLinesRoundTripAcrossBlocks) {
  // Far more than one block each way, with lines of varying length so that
  // line ends fall on block boundaries somewhere.
  TempDir dir;
  std::vector<std::string> lines;
  for (int i = 0; i < 3000; ++i) lines.push_back(std::string(i % 150, 'a' + i % 26) + std::to_string(i));
  {
    LineWriter w;
    ASSERT_TRUE(w.Create("BIG.TXT"));
    for (const std::string& l : lines) w.WriteLine(l);
  }  // the destructor flushes and closes
  LineReader r;
  ASSERT_TRUE(r.Open("BIG.TXT"));
  for (const std::string& l : lines) {
    ASSERT_TRUE(r.ReadLine());
    ASSERT_EQ(r.LineView(), l);
  }
  EXPECT_FALSE(r.ReadLine());
}

TEST(LineWriter, FailsWhenTheFileCannotBeCreated) {
  TempDir dir;
  LineWriter w;
  EXPECT_FALSE(w.Create("NO_SUCH_DIR/OUT.TXT"));
  EXPECT_FALSE(w.WriteLine("x"));
  EXPECT_FALSE(w.Close());
}

}  // namespace
}  // namespace tq
