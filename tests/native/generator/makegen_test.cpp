// Makefiles and project files.
#include "generator/makegen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/settings.h"
#include "native/generator/gen_test_support.h"

namespace tq {
namespace {

// The build description written as a run writes it: into the run's
// files, then committed to disk.
bool Describe(const std::string& name, const OutputNames& names, bool regenerate,
              const BuildPlaces& places) {
  gen::OutputSet outputs;
  const bool made = WriteBuildDescription(outputs, name, names, regenerate, places);
  // Commit stands first so that it runs even when the description failed; the other order would
  // skip it by short-circuit.
  return outputs.Commit() && made;
}


namespace fs = std::filesystem;
using gentest::GeneratorTest;
using test::ReadAll;
using test::WriteAll;

// The tests work in the current directory, with the templates in SRC and the outputs beside it.
// Each test writes the templates it needs, so a test that writes none exercises the
// missing-template path.
class MakegenTest : public GeneratorTest {
 protected:
  MakegenTest() { fs::create_directory("SRC"); }
  // The include and library paths end in a semicolon because the project file appends the source
  // directory to the include path as it stands, giving C:\INC;SRC; from these values.
  static BuildPlaces Places(int compiler) {
    BuildPlaces p;
    p.compiler = compiler;
    p.include_dir = "C:\\INC;";
    p.library_dir = "C:\\LIB;";
    p.source_dir = "SRC";
    return p;
  }
  static bool Write(int compiler, const std::string& name = "APP", bool regenerate = true) {
    return Describe(name, FormOutputNames(name), regenerate, Places(compiler));
  }
  // A template whose every byte is known and none is zero.
  static std::string PatternTemplate(std::size_t size) {
    std::string t(size, '\0');
    // The values run from 1 to 251, for example 1 at index 0 and 2 at index 36. Since none is
    // zero, a NUL in a project file must have been written by the generator, and since the pattern
    // repeats only after 251 bytes, a shifted copy is noticed.
    for (std::size_t i = 0; i < size; ++i) t[i] = static_cast<char>(1 + (i * 7) % 251);
    return t;
  }
};

TEST_F(MakegenTest, MakefileIsSixLinesThenTheTemplateUnchanged) {
  // The template keeps its own line ends, LF and CR LF alike.
  const std::string body = "all: $(APPNAME).exe\n\techo $(SD)\r\n# end";
  WriteAll("SRC/MAKEFILE.OTH", body);
  // An eight-letter name shows the shortening: the DD and MM names keep the first six letters and
  // add their two, so ABCDEFGH gives ABCDEFDD and ABCDEFMM.
  ASSERT_TRUE(Write(settings::kOtherCompiler, "ABCDEFGH"));
  EXPECT_EQ(ReadAll("ABCDEFGH.MAK"),
            "APPNAME = ABCDEFGH\r\nAPPDLG = ABCDEFDD\r\nAPPM = ABCDEFMM\r\nAPPDB = ABCDEFGH\r\n"
            "APPINI = ABCDEFGH\r\nSD = SRC\r\n" + body);
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(MakegenTest, EachCompilerHasItsTemplateAndTarget) {
  struct Case {
    int compiler;
    const char* templ;
    const char* target;
  } cases[] = {
      {settings::kBorland, "TARQUIL.BCC", "APP.prj"}, {settings::kTurbo, "TARQUIL.BCC", "APP.prj"},
      {settings::kMicrosoft, "MAKEFILE.MSC", "APP.MAK"}, {settings::kVisual, "MAKEFILE.MSC", "APP.MAK"},
      {settings::kWatcom, "MAKEFILE.WCM", "APP.MAK"}, {settings::kZortech, "MAKEFILE.ZTC", "APP.MAK"},
      {settings::kOtherCompiler, "MAKEFILE.OTH", "APP.MAK"},
  };
  for (const char* t : {"MAKEFILE.MSC", "MAKEFILE.WCM", "MAKEFILE.ZTC", "MAKEFILE.OTH"})
    WriteAll(std::string("SRC/") + t, std::string("# ") + t + "\r\n");
  // 6000 bytes reach past the last field the generator fills, which starts at 5147.
  WriteAll("SRC/TARQUIL.BCC", PatternTemplate(6000));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.compiler);
    // Both possible targets are removed before each case, so the sum of the two exists checks
    // below counts only what this compiler wrote.
    fs::remove("APP.prj");
    fs::remove("APP.MAK");
    EXPECT_STREQ(BuildTemplate(c.compiler), c.templ);
    ASSERT_TRUE(Write(c.compiler));
    EXPECT_TRUE(fs::exists(c.target));
    EXPECT_EQ(fs::exists("APP.prj") + fs::exists("APP.MAK"), 1);
    const std::string out = ReadAll(c.target);
    // Only makefiles end with the template text; a project file is a patched binary copy and is
    // compared byte by byte in the next test.
    if (std::string(c.target) == "APP.MAK") {
      const std::string tail = std::string("# ") + c.templ + "\r\n";
      EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
    }
  }
}

// The expected file is the template with the known fields overwritten at fixed offsets, so a stray
// write anywhere else also fails the comparison. The offsets are literal numbers here, which keeps
// the check independent of the constants in the header.
TEST_F(MakegenTest, ProjectFileReplacesItsFieldsAndCopiesEveryOtherByte) {
  const std::string t = PatternTemplate(6000);
  WriteAll("SRC/TARQUIL.BCC", t);
  ASSERT_TRUE(Write(settings::kBorland, "ABCDEFGH"));
  std::string expected = t;
  const auto put = [&expected](std::size_t at, const std::string& bytes) {
    expected.replace(at, bytes.size(), bytes);
  };
  put(904, std::string("C:\\INC;SRC;") + '\0');                 // the rest keeps the template
  // Seven characters of path and 121 zeros fill the whole 128-byte field, unlike the include
  // field, where the bytes after the NUL stay.
  put(1036, std::string("C:\\LIB;") + std::string(128 - 7, '\0'));  // zeros after the NUL
  const char* names[] = {"ABCDEFGH.CPP", "ABCDEFGH.RC", "ABCDEFDD.CPP", "ABCDEFMM.CPP", "ABCDEFGH.DEF"};
  for (int i = 0; i < 5; ++i) {
    std::string name(names[i]);
    // The longest of these names has 12 characters, so 13 bytes always leave room for the NUL;
    // ABCDEFGH.RC has 11 and gets two.
    name.resize(13, '\0');
    put(4607 + 108 * i, name);
  }
  // 5147 is 4607 + 108 * 5, the slot right after the five source entries.
  put(5147, std::string("SRC\\TQWB.LIB") + '\0');
  EXPECT_EQ(ReadAll("ABCDEFGH.prj"), expected);
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(MakegenTest, ShortTemplatesAndLongPaths) {
  // A template shorter than the layout gives a project file just as short.
  WriteAll("SRC/TARQUIL.BCC", PatternTemplate(1000));
  // With 1000 bytes the include field at 904 is present but cut off, and the library field at 1036
  // lies past the end. The path with its NUL takes 12 bytes and still fits.
  ASSERT_TRUE(Write(settings::kTurbo));
  std::string out = ReadAll("APP.prj");
  ASSERT_EQ(out.size(), 1000u);
  EXPECT_EQ(out.substr(904, 12), std::string("C:\\INC;SRC;") + '\0');

  // A path longer than its field is cut so that its NUL still fits.
  WriteAll("SRC/TARQUIL.BCC", PatternTemplate(6000));
  BuildPlaces p = Places(settings::kTurbo);
  // 200 characters meet a 128-byte field: 127 are kept and the NUL takes the last byte. The field
  // ends at 1032, and the four bytes up to the library field at 1036 must still be the template's.
  p.include_dir = std::string(200, 'I');
  ASSERT_TRUE(Describe("APP", FormOutputNames("APP"), true, p));
  out = ReadAll("APP.prj");
  ASSERT_EQ(out.size(), 6000u);
  EXPECT_EQ(out.substr(904, 128), std::string(127, 'I') + '\0');
  EXPECT_EQ(out.substr(1032, 4), PatternTemplate(6000).substr(1032, 4));
}

TEST_F(MakegenTest, RegenerationOffLeavesAnExistingFileAlone) {
  WriteAll("SRC/MAKEFILE.OTH", "new\r\n");
  WriteAll("SRC/TARQUIL.BCC", PatternTemplate(6000));
  // One compiler for each kind of output, a makefile and a project file, as both must respect the
  // flag. A file left alone is reported as false, just like a failure.
  for (const int compiler : {settings::kOtherCompiler, settings::kBorland}) {
    const std::string target = compiler == settings::kBorland ? "APP.prj" : "APP.MAK";
    WriteAll(target, "old");
    EXPECT_FALSE(Write(compiler, "APP", false));
    EXPECT_EQ(ReadAll(target), "old");
    fs::remove(target);
    EXPECT_TRUE(Write(compiler, "APP", false)) << "a missing file is written all the same";
    EXPECT_NE(ReadAll(target), "");
  }
}

TEST_F(MakegenTest, FailuresAreReportedAndWriteNothing) {
  // Missing templates.
  EXPECT_FALSE(Write(settings::kOtherCompiler));
  // A missing template gives one message for a makefile, but two for a project file, where 2
  // follows the 665.
  EXPECT_EQ(ui_.Numbers(), std::vector<int>{665});
  EXPECT_EQ(ui_.messages[0].message.text, "Unable To Open File: SRC\\MAKEFILE.OTH");
  ui_.messages.clear();
  EXPECT_FALSE(Write(settings::kBorland));
  EXPECT_EQ(ui_.Numbers(), (std::vector<int>{665, 2}));
  EXPECT_EQ(ui_.messages[0].message.text, "Unable To Open File: SRC\\TARQUIL.BCC");
  EXPECT_FALSE(fs::exists("APP.MAK"));
  EXPECT_FALSE(fs::exists("APP.prj"));

  // Targets that cannot be created.
  ui_.messages.clear();
  WriteAll("SRC/MAKEFILE.OTH", "x");
  WriteAll("SRC/TARQUIL.BCC", "x");
  // Directories with the target names block the creation although the templates now exist. The
  // makefile then reports 665 for its target, the project file 672 and 5.
  fs::create_directory("APP.MAK");
  fs::create_directory("APP.prj");
  EXPECT_FALSE(Write(settings::kOtherCompiler));
  EXPECT_FALSE(Write(settings::kBorland));
  EXPECT_EQ(ui_.Numbers(), (std::vector<int>{665, 672, 5}));
  EXPECT_EQ(ui_.messages[0].message.text, "Unable To Open File: APP.MAK");
  EXPECT_EQ(ui_.messages[1].message.text, "Unable To Create File: APP.prj");

  // A compiler code the settings never give.
  ui_.messages.clear();
  // The directory from the step before has to go, or the exists check at the end would find it
  // instead of a written makefile.
  fs::remove("APP.MAK");
  EXPECT_FALSE(Write(1604));
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].message.kind, BoxKind::Assertion);
  EXPECT_NE(ui_.messages[0].message.text.find("makegen"), std::string::npos);
  EXPECT_FALSE(fs::exists("APP.MAK"));
}

// A name that make or the shell would read as more than a name is refused:
// nothing is written and the name is shown.
TEST_F(MakegenTest, NamesThatMakeWouldExpandAreRefused) {
  // The template is present, so each refusal below comes from the name and not from a missing
  // file.
  WriteAll("SRC/MAKEFILE.OTH", "all: $(APPNAME).exe\n");
  for (const std::string name : {"A$(x)B", "A#B", "A;rm B", "A`id`", "A B", "A\"B", "A&B"}) {
    SCOPED_TRACE(name);
    ui_.messages.clear();
    EXPECT_FALSE(Write(settings::kOtherCompiler, name));
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].message.text, "Name " + name + " Cannot Be Written Into A Makefile");
    EXPECT_FALSE(fs::exists(name + ".MAK"));
  }
  ui_.messages.clear();
  // Hyphens, underscores and dots are accepted. Messages are not cleared again until the folder
  // with a blank has been tried, so the one empty check covers all of these runs.
  for (const std::string name : {"SALES", "My_App-2", "v1.0"}) {
    EXPECT_TRUE(Write(settings::kOtherCompiler, name)) << name;
  }
  // A source folder may hold blanks, not what make expands.
  BuildPlaces places = Places(settings::kOtherCompiler);
  fs::create_directory("SRC DIR");
  WriteAll("SRC DIR/MAKEFILE.OTH", "x\n");
  places.source_dir = "SRC DIR";
  EXPECT_TRUE(Describe("APP", FormOutputNames("APP"), true, places));
  EXPECT_TRUE(ui_.messages.empty());
  places.source_dir = "$(SHELL)";
  // A new name is needed because APP.MAK exists from the run before and would hide whether this
  // one wrote anything.
  EXPECT_FALSE(Describe("APP2", FormOutputNames("APP2"), true, places));
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_FALSE(fs::exists("APP2.MAK"));
}

// The include and library directories follow from the compiler chosen in the settings and already
// carry their closing semicolon. The source directory comes from its own setting unless the caller
// passes one, as KIT does in the last check.
TEST_F(MakegenTest, PlacesComeFromTheSettings) {
  settings::SetCompiler(settings::kWatcom);
  settings::SetTarquilSource("C:\\TQ\\SRC");
  BuildPlaces p = BuildPlacesFromSettings();
  EXPECT_EQ(p.compiler, settings::kWatcom);
  EXPECT_EQ(p.include_dir, "C:\\WATCOM\\INCLUDE;");
  EXPECT_EQ(p.library_dir, "C:\\WATCOM\\LIBRARY;");
  EXPECT_EQ(p.source_dir, "C:\\TQ\\SRC");
  EXPECT_EQ(BuildPlacesFromSettings("KIT").source_dir, "KIT");
}

}  // namespace
}  // namespace tq
