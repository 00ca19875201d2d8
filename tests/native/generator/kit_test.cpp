// The run-time kit's files: readable by the line reader, the starter menu
// and icon sound, the project templates laid out as the generator expects,
// and the mingw makefile's handling of the source directory.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/settings.h"
#include "generator/makegen.h"
#include "menudesign/menu_definition.h"
#include "native/generator/gen_test_support.h"

namespace tq {
namespace {

// The build description written as a run writes it: into the run's
// files, then committed to disk.
bool Describe(const std::string& name, const OutputNames& names, bool regenerate,
              const BuildPlaces& places) {
  gen::OutputSet outputs;
  const bool made = WriteBuildDescription(outputs, name, names, regenerate, places);
  return outputs.Commit() && made;
}


namespace fs = std::filesystem;
using gentest::CrLfLines;
using gentest::KitDir;
using test::ReadAll;
using test::TempDir;
using test::WriteAll;

// Checks the kit's files as they lie in the source tree: Kit reads one whole into a string, and
// the tests look at those bytes or hand the file's path to the code that uses it. Text files, icon
// and project templates are only read, while the menu test writes a copy and the make test writes
// a makefile and runs make on it. Those two use bare file names, so each makes its TempDir before
// anything is written.
std::string Kit(const char* name) { return ReadAll((KitDir() / name).string()); }

TEST(Kit, TextFilesHaveCrLfLinesTheLineReaderTakesWhole) {
  struct Case {
    const char* file;
    int placeholders;   // -1: not a skeleton
  } cases[] = {
      {"Main.skm", 7},      {"Frame.skf", 8},     {"MDI.DEF", -1},      {"MAKEFILE.OTH", -1},
      {"MAKEFILE.MSC", -1}, {"MAKEFILE.WCM", -1}, {"MAKEFILE.ZTC", -1}, {"TQWM.SKL", -1},
      {"Default.tqm", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string text = Kit(c.file);
    ASSERT_FALSE(text.empty());
    // CrLfLines also returns an unterminated tail as a line, so the loop below could not tell that
    // the final CR LF is missing.
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << "a last line without line feed is lost";
    int placeholders = 0;
    for (const std::string& line : CrLfLines(text)) {
      // Pieces are cut at CR LF alone, so a lone line feed stays inside one and shows up here.
      EXPECT_EQ(line.find('\n'), std::string::npos) << "a bare line feed in: " << line;
      EXPECT_LT(line.size(), 162u) << line;
      if (!line.empty() && line[0] == '@') ++placeholders;
    }
    if (c.placeholders >= 0) {
      EXPECT_EQ(placeholders, c.placeholders);
    }
  }
}

TEST(Kit, StarterMenuReadsAndWritesBackUnchanged) {
  TempDir dir;
  ScriptedUI ui;
  MenuDefinition menu;
  ASSERT_EQ(menu.Open((KitDir() / "Default.tqm").string()), MenuDefinition::OpenResult::File);
  EXPECT_TRUE(ui.messages.empty()) << "every word of the starter menu is known";
  EXPECT_GE(menu.Items().size(), 3u);
  ASSERT_TRUE(menu.Write("COPY.TQM"));
  EXPECT_EQ(ReadAll("COPY.TQM"), Kit("Default.tqm"));
}

TEST(Kit, DefaultIconHoldsAThirtyTwoPixelImage) {
  const std::string ico = Kit("Default.ico");
  ASSERT_GE(ico.size(), 6u);
  // Reads two bytes, low byte first: 20 01 in hex gives 0x0120. The casts to unsigned char keep a
  // byte above 0x7F from being sign-extended where char is signed. The range is not checked here,
  // so the size is asserted before each use.
  const auto u16 = [&ico](std::size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(ico[at]) |
                                 static_cast<unsigned char>(ico[at + 1]) << 8);
  };
  const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
  EXPECT_EQ(u16(0), 0u);
  EXPECT_EQ(u16(2), 1u) << "type 1: an icon";
  const unsigned count = u16(4);
  ASSERT_GE(count, 1u);
  bool has32 = false;
  for (unsigned i = 0; i < count; ++i) {
    // The directory follows the 6-byte header with 16 bytes for each image, so entry 1 starts at
    // 22.
    const std::size_t e = 6 + 16 * i;
    ASSERT_LE(e + 16, ico.size());
    has32 |= ico[e] == 32 && ico[e + 1] == 32;
    // Offset 12 of an entry holds the image's place and offset 8 its length: 744 bytes at 22 need
    // a file of at least 766.
    EXPECT_LE(u32(e + 12) + u32(e + 8), ico.size()) << "the image lies inside the file";
  }
  EXPECT_TRUE(has32);
}

// The fields that the generator and the library rebuild overwrite hold a
// NUL-terminated text inside their size.
TEST(Kit, ProjectTemplatesKeepTheFieldOffsets) {
  const auto terminated = [](const std::string& b, std::size_t at, std::size_t size) {
    return at + size <= b.size() && b.substr(at, size).find('\0') != std::string::npos &&
           b[at] != '\0';
  };
  const std::string bcc = Kit("TARQUIL.BCC");
  ASSERT_GE(bcc.size(), static_cast<std::size_t>(kPrjFixedEnd));
  EXPECT_TRUE(terminated(bcc, kPrjIncludeOffset, kPrjIncludeSize));
  EXPECT_TRUE(terminated(bcc, kPrjLibraryOffset, kPrjLibrarySize));
  for (int i = 0; i < kPrjEntryCount; ++i)
    EXPECT_TRUE(terminated(bcc, kPrjEntriesOffset + i * kPrjEntrySize, kPrjEntryNameSize)) << i;
  EXPECT_TRUE(terminated(bcc, kPrjLibEntryOffset, kPrjLibEntryPathSize));

  const std::string lib = Kit("TQWB.PRJ");
  EXPECT_TRUE(terminated(lib, kPrjIncludeOffset, kPrjIncludeSize));
  EXPECT_TRUE(terminated(lib, kPrjLibraryOffset, kPrjLibrarySize));
  for (int i = 0; i < 28; ++i)
    EXPECT_TRUE(terminated(lib, kPrjEntriesOffset + i * kPrjEntrySize, 80)) << i;
}

#ifndef _WIN32
// What the makefile of the "Other" compiler runs, read from make -n.
std::string DryRun(const std::string& source_dir) {
  // The template is read from the source directory, and these runs name
  // directories that do not hold it: the makefile is written from a local
  // copy and its SD line then names the directory under test.
  fs::copy_file(KitDir() / "MAKEFILE.OTH", "MAKEFILE.OTH", fs::copy_options::overwrite_existing);
  BuildPlaces p;
  p.compiler = settings::kOtherCompiler;
  p.source_dir = ".";
  if (!Describe("APP", FormOutputNames("APP"), true, p)) return "not written";
  std::string mak = ReadAll("APP.MAK");
  const std::size_t sd = mak.find("SD = .\r\n");
  if (sd == std::string::npos) return "no SD line";
  mak.replace(sd, 8, "SD = " + source_dir + "\r\n");
  WriteAll("APP.MAK", mak);
  for (const char* f : {"APP.cpp", "APP.h", "APP.db", "APP.db0", "APPDD.cpp", "APPDD.hpp", "APP.in",
                        "APPMM.cpp", "APP.men", "APP.rc", "APP.stb"})
    WriteAll(f, "");
  if (std::system("make -n -f APP.MAK > make.out 2>&1") != 0) return "make failed: " + ReadAll("make.out");
  return ReadAll("make.out");
}

TEST(Kit, MingwMakefileTurnsTheWineDriveIntoTheLinuxRoot) {
  if (std::system("make --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no make here";
  TempDir dir;
  const std::string wine = DryRun("Z:\\work\\kit");
  EXPECT_NE(wine.find("i686-w64-mingw32-g++ -O2 -Wno-write-strings -I. -I\"/work/kit\" -c -o APP.o APP.cpp"),
            std::string::npos)
      << wine;
  EXPECT_NE(wine.find("i686-w64-mingw32-windres -I. -I\"/work/kit\" -o APP_res.o APP.rc"),
            std::string::npos);
  EXPECT_NE(wine.find("\"/work/kit/TQWB.LIB\""), std::string::npos);
  // A path without a drive must come through unchanged.
  const std::string linux_path = DryRun("/opt/tq/kit");
  EXPECT_NE(linux_path.find("-I\"/opt/tq/kit\""), std::string::npos) << linux_path;
}
#endif

}  // namespace
}  // namespace tq
