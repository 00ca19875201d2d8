#include "common/filecopy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/ui.h"
#include "support/test_support.h"

namespace tq {
namespace {

using test::ReadAll;
using test::TempDir;
using test::WriteAll;

// Bytes of every value, CR LF and NUL among them, over several blocks of
// either size and not a multiple of them.
std::string BinaryContent(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>((i * 7 + i / 256) & 0xFF);
  return s;
}

TEST(FileCopy, CopiesBytesExactlyInEitherBlockSize) {
  using Copy = bool (*)(const std::string&, const std::string&);
  struct Case {
    const char* what;
    Copy copy;
  } cases[] = {{"2048-byte blocks", CopyFileOnto}, {"130-byte blocks", CopyFileOntoSmallBlocks}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string content = BinaryContent(5000);
    WriteAll("FROM.BIN", content);
    WriteAll("TO.BIN", std::string(9000, 'x'));   // a longer old file is truncated
    EXPECT_TRUE(c.copy("FROM.BIN", "TO.BIN"));
    EXPECT_EQ(ReadAll("TO.BIN"), content);

    EXPECT_FALSE(c.copy("MISSING.BIN", "OTHER.BIN"));
    EXPECT_FALSE(std::filesystem::exists("OTHER.BIN"));
    EXPECT_FALSE(c.copy("FROM.BIN", "NO_SUCH_DIR/TO.BIN"));
  }
}

// Records the wait cursor besides what the scripted interface records.
class CursorUI : public ScriptedUI {
 public:
  std::vector<bool> cursor;
  void WaitCursor(bool on) override { cursor.push_back(on); }
};

// A file as the Windows compression tool writes it: the SZDD header, then
// groups of a flag byte (one bit per item, low bit first, 1 for a literal)
// and the items; here only literals.
std::string Compressed(const std::string& text) {
  std::string s("SZDD\x88\xF0\x27\x33" "A" "o", 10);
  for (int i = 0; i < 4; ++i) s += static_cast<char>((text.size() >> (8 * i)) & 0xFF);
  for (std::size_t at = 0; at < text.size(); at += 8) {
    std::string group = text.substr(at, 8);
    s += static_cast<char>((1u << group.size()) - 1);
    s += group;
  }
  return s;
}

TEST(FileCopy, CopyWithExpansionTakesBothDefaultsFromTheSourceDirectory) {
  TempDir dir;
  CursorUI ui;
  std::filesystem::create_directory("KIT");
  const std::string icon = BinaryContent(766);
  const std::string menu = "POPUP,&File,0\r\nITEM,E&xit,1\r\n";
  WriteAll("KIT/Default.ico", icon);            // copied as it is
  WriteAll("KIT/Default.tqm", Compressed(menu));  // expanded
  ExpansionResult r = CopyWithExpansion((dir.path() / "KIT").string());
  EXPECT_TRUE(r.icon);
  EXPECT_TRUE(r.menu);
  EXPECT_EQ(ReadAll("Default.ico"), icon);
  EXPECT_EQ(ReadAll("Default.tqm"), menu);
  EXPECT_EQ(ui.cursor, (std::vector<bool>{true, false}));
}

TEST(FileCopy, CopyWithExpansionAnswersForEachFile) {
  TempDir dir;
  CursorUI ui;
  std::filesystem::create_directory("KIT");
  WriteAll("KIT/Default.tqm", "MENU\r\n");
  ExpansionResult r = CopyWithExpansion((dir.path() / "KIT").string());
  EXPECT_FALSE(r.icon);
  EXPECT_TRUE(r.menu);
  EXPECT_FALSE(std::filesystem::exists("Default.ico"));
  EXPECT_EQ(ui.cursor, (std::vector<bool>{true, false}));   // turned off after a failure too
}

}  // namespace
}  // namespace tq
