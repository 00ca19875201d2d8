// The generation driver: run order, meter, skeletons, module definition and
// lock files, over the real kit and over small fixtures.
#include "generator/app_generator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "common/messages.h"
#include "generator/database_pass.h"
#include "generator/file_header.h"
#include "generator/output_file.h"
#include "native/generator/gen_test_support.h"
#include "platform/fs.h"

namespace tq {
namespace {

namespace fs = std::filesystem;
using gentest::CrLfLines;
using gentest::GeneratorTest;
using gentest::TestData;
using test::ReadAll;
using test::WriteAll;

// With no hook set, a run skips the menu and window steps. Options hold the address of a
// GenerationPasses, and this one lives as long as the program.
const GenerationPasses kNoPasses{};

// Each test starts with its own kit copy and an open desktop file. Settings in desk_ carry over
// from one Run to the next within a test, so a later run sees every earlier change.
class GenerateTest : public GeneratorTest {
 protected:
  // The title ends up in SAMPLE.cpp, so changing it here breaks the comparison with the golden
  // files.
  GenerateTest() {
    CopyKit();
    desk_.Open("SAMPLE", true);
    desk_.SetTitle("Sample Orders");
    desk_.SetMenu("SAMPLE.TQM");
  }
  // Options keep a pointer to passes, not a copy. A temporary such as rec.Hooks() is still fine as
  // the argument, because it lives until the whole Run call has ended.
  bool Run(const GenerationPasses& passes = kNoPasses, const std::string& name = "SAMPLE") {
    GenerateOptions o;
    o.source_dir = "KIT";
    o.passes = &passes;
    return Generate(name, desk_, 0, o);
  }
  // The lines of an output file.
  static std::vector<std::string> Lines(const std::string& file) { return CrLfLines(ReadAll(file)); }
  // Reads back the body of the one string literal on a line "... = "...";".
  static std::string LiteralOf(const std::string& line) {
    // With no quote on the line, find gives npos and npos + 1 wraps to 0. The loop then scans the
    // whole line and ends in the failure below.
    const std::size_t open = line.find('"');
    std::string out;
    for (std::size_t i = open + 1; i < line.size(); ++i) {
      // The first unescaped quote must be the closing one. If a title's own quote were left bare,
      // the rest of the line would be more than "; and the check would fail.
      if (line[i] == '"') {
        EXPECT_EQ(line.substr(i), "\";") << "the literal ends where the line does: " << line;
        return out;
      }
      // Stepping over the backslash takes the next character as plain text, so an escaped quote
      // does not end the literal.
      if (line[i] == '\\') ++i;   // the texts of these tests use only \\ and \"
      out += line[i];
    }
    ADD_FAILURE() << "unterminated literal: " << line;
    return out;
  }

  DesktopFile desk_;
};

TEST(OutputNames, FollowTheApplicationNameAndItsFirstSixCharacters) {
  // Eight characters show the cut: the frame and dialog files keep ABCDEF and add two letters, the
  // others keep the full name.
  const OutputNames n = FormOutputNames("ABCDEFGH");
  // The order here must match that of the expected list below, since the two are compared place by
  // place.
  const std::vector<std::string> all = {n.frame, n.main, n.db, n.stb, n.dialog_h,
                                        n.dialog_hpp, n.dialog_cpp, n.id_header, n.app_hpp,
                                        n.men, n.lnk, n.dlg, n.rc, n.in, n.db0};
  const std::vector<std::string> expected = {
      "ABCDEFMM.cpp", "ABCDEFGH.cpp", "ABCDEFGH.db", "ABCDEFGH.stb", "ABCDEFDD.h",
      "ABCDEFDD.hpp", "ABCDEFDD.cpp", "ABCDEFGH.h", "ABCDEFGH.hpp", "ABCDEFGH.men",
      "ABCDEFGH.lnk", "ABCDEFGH.dlg", "ABCDEFGH.rc", "ABCDEFGH.in", "ABCDEFGH.db0"};
  EXPECT_EQ(all, expected);
  // A name shorter than six characters is used whole, without padding.
  EXPECT_EQ(FormOutputNames("APP").frame, "APPMM.cpp");
  // Twelve is eight characters, a dot and three for the extension.
  for (const std::string& name : all) EXPECT_LE(name.size(), 12u);
}

// The whole run over the kit: the files this driver writes, byte for byte.
// (After a change of the kit's skeletons or templates, TQ_UPDATE_GOLDENS=1
//  rewrites them; look the result over before committing it.)
TEST_F(GenerateTest, RunOverTheKitWritesTheGoldenFiles) {
  ASSERT_TRUE(Run());
  for (const char* file : {"SAMPLE.DEF", "SAMPLE.MAK", "SAMPLE.cpp", "SAMPLEMM.cpp"})
    test::ExpectGolden(ReadAll(file), std::string("golden/generator/") + file);
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_FALSE(platform::FileExists("Locks.NET"));
  EXPECT_FALSE(platform::FileExists("Users.LST"));
  ASSERT_EQ(ui_.meter_captions, std::vector<std::string>{"Generating Code"});
  EXPECT_EQ(ui_.meter_steps_total, 27);
  EXPECT_GT(ui_.meter_steps_taken, 0);
  EXPECT_LE(ui_.meter_steps_taken, 27);
}

TEST_F(GenerateTest, HostileTitleStaysInsideItsLiteral) {
  // The inner quotes would end a literal early if left bare, and the last backslash would swallow
  // the closing quote.
  const std::string title = "Say \"hi\"\\";
  desk_.SetTitle(title);
  ASSERT_TRUE(Run());
  const auto lines = Lines("SAMPLE.cpp");
  ASSERT_GE(lines.size(), 1u);
  // The title's backslash does no harm in the comment, as more text follows it on the line.
  EXPECT_EQ(lines[0], "// Say \"hi\"\\ Main Application File") << "the comment shows the title as it is";
  // Counting the matches keeps the test from passing when the loop finds no such line at all.
  int literals = 0;
  for (const std::string& line : lines) {
    if (line.rfind("LPCSTR _szAppName = ", 0) != 0) continue;
    ++literals;
    EXPECT_EQ(line, "LPCSTR _szAppName = \"Say \\\"hi\\\"\\\\\";");
    EXPECT_EQ(LiteralOf(line), title);
  }
  EXPECT_EQ(literals, 1);
}

// A pass that records what the driver gives it and leaves what a real pass
// leaves for the later steps.
struct RecordedPasses {
  // Hook names in the order the driver called them, added to over all runs that share this object.
  std::vector<std::string> calls;
  std::string menu_file, icon;
  std::int32_t max_users = 0;
  // What each hook returns; false makes the driver end the run.
  bool menu_ok = true, windows_ok = true;

  GenerationPasses Hooks() {
    GenerationPasses p;
    p.menu = [this](PassContext& g, const std::string& menu, const std::string& ico,
                    std::int32_t users) {
      calls.push_back("menu");
      menu_file = menu;
      icon = ico;
      max_users = users;
      g.state.menu_security += 3;
      gen::OutputFile rc;
      EXPECT_TRUE(rc.Create(g.outputs, g.options.names.rc));
      rc.Write("// rc\r\n");
      g.state.item_list = "const int iItemList[] = {\r\nCM_A101, 0, 3,\r\n0\r\n};\r\n";
      return menu_ok;
    };
    p.windows = [this](PassContext& g) {
      calls.push_back("windows");
      EXPECT_NE(g.outputs.Find(g.options.names.rc), nullptr) << "the window pass runs after the menu pass";
      g.state.caller_id_used = true;
      g.state.declared.Add({"CUST.DBF", "ROOT", "LT_ROOT", "", 0}, true);
      g.state.declared.Add({"PARTS.DBF", "ROOT", "LT_NONE", "", 1}, true);
      g.state.declared.Add({"ORDERS.DBF", "CUST.DBF", "LT_ONEMANY", "CUSTNO", 2}, false);
      return windows_ok;
    };
    return p;
  }
};

TEST_F(GenerateTest, PassesRunInOrderAndFeedTheMainAndFrameFiles) {
  desk_.SetMenu("MENUS\\APPMENU.MNU");
  desk_.SetIcon("APP.ICO");
  desk_.SetMaxUsers(3);
  RecordedPasses rec;
  ASSERT_TRUE(Run(rec.Hooks()));
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"menu", "windows"}));
  EXPECT_EQ(rec.menu_file, "MENUS\\APPMENU.TQM");
  EXPECT_EQ(rec.icon, "APP.ICO");
  EXPECT_EQ(rec.max_users, 3);

  const std::string main = ReadAll("SAMPLE.cpp");
  EXPECT_NE(main.find("\r\nstatic BOOL bUseSecurity = TRUE;\r\n"), std::string::npos);
  EXPECT_NE(main.find("\r\nstatic BOOL bUseCallerId = TRUE;\r\n"), std::string::npos);
  // The item list follows the identifier header at once, then the
  // placeholder's own line is left empty.
  EXPECT_NE(ReadAll("SAMPLEMM.cpp")
                .find("\r\n#include \"SAMPLE.h\"\r\nconst int iItemList[] = {\r\nCM_A101, 0, 3,\r\n"
                      "0\r\n};\r\n\r\n"),
            std::string::npos);
  // A multi-user application: one lock record per data file, a user count
  // word and one record per user.
  EXPECT_EQ(ReadAll("Locks.NET"), std::string(12, '\0'));
  EXPECT_EQ(ReadAll("Users.LST"), std::string(2 + 12, '\0'));
}

// The menu pass and the window pass each sum the security levels they
// meet; the main file uses security when the two sums together are not 0.
TEST_F(GenerateTest, SecurityIsUsedWhenTheMenuOrTheWindowsSetALevel) {
  const struct {
    std::int64_t menu, windows;
    const char* expected;
  } cases[] = {
      {0, 0, "FALSE"}, {3, 0, "TRUE"}, {0, 4, "TRUE"}, {2, 7, "TRUE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.menu << " + " << c.windows);
    GenerationPasses passes;
    passes.menu = [&](PassContext& g, const std::string&, const std::string&, std::int32_t) {
      g.state.menu_security += c.menu;
      return true;
    };
    passes.windows = [&](PassContext& g) {
      EXPECT_EQ(g.state.window_security, 0) << "the window pass starts its own sum";
      g.state.window_security += c.windows;
      return true;
    };
    ASSERT_TRUE(Run(passes));
    const std::string line = std::string("\r\nstatic BOOL bUseSecurity = ") + c.expected + ";\r\n";
    EXPECT_NE(ReadAll("SAMPLE.cpp").find(line), std::string::npos);
  }
}

// The same through the real passes: a menu item's level and either level of
// a window item each turn security on.
TEST_F(GenerateTest, SecurityLevelsOfMenuItemsAndWindowItemsTurnSecurityOn) {
  const struct {
    const char* menu_level;
    const char* item_levels;
    const char* expected;
  } cases[] = {
      {"LEVEL0", "0,0", "FALSE"},
      {"LEVEL3", "0,0", "TRUE"},
      {"LEVEL0", "2,0", "TRUE"},
      {"LEVEL0", "0,4", "TRUE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.menu_level << " " << c.item_levels);
    WriteAll("SAMPLE.TQM", std::string("&Open,00\r\nWINDOW,W.TQW\r\n") + c.menu_level +
                               ",ITEM_DISABLED\r\nNoHelp\r\n\r\n\r\n");
    WriteAll("W.TQW", std::string("W,Caption\r\nWINDOW\r\n"
                                  "Font:13,0,0,0,0,0,0,0,0,0,0,0,0,System\r\n"
                                  "Color:0,16777215,3,16777215,0,\r\nSecurity:0,0\r\n"
                                  "WS_POPUP | WS_CAPTION\r\n0, 100, 300, 200\r\n\r\n"
                                  "NOTHING,Text\r\nNOTHING,\r\nPicture:\r\n"
                                  "Font:13,0,0,0,0,0,0,0,0,0,0,0,0,System\r\n"
                                  "Color:0,16777215,0,16777215,0,\r\nSecurity:") +
                          c.item_levels + "\r\nWS_CHILD | WS_VISIBLE | 0\r\n10,10,100,20\r\n\r\n");
    ASSERT_TRUE(Run(StandardPasses()));
    EXPECT_NE(ReadAll("SAMPLEDD.cpp").find("void InitDLG_W("), std::string::npos);
    const std::string line = std::string("\r\nstatic BOOL bUseSecurity = ") + c.expected + ";\r\n";
    EXPECT_NE(ReadAll("SAMPLE.cpp").find(line), std::string::npos);
  }
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(GenerateTest, AFailingPassEndsTheRunAndWritesNothing) {
  for (const bool menu_fails : {true, false}) {
    SCOPED_TRACE(menu_fails ? "menu pass fails" : "window pass fails");
    RecordedPasses rec;
    rec.menu_ok = !menu_fails;
    rec.windows_ok = menu_fails;
    EXPECT_FALSE(Run(rec.Hooks()));
    EXPECT_EQ(rec.calls.size(), menu_fails ? 1u : 2u);
    for (const char* f : {"SAMPLE.DEF", "SAMPLE.MAK", "SAMPLE.rc", "SAMPLE.cpp", "SAMPLEMM.cpp"})
      EXPECT_FALSE(fs::exists(f)) << f << ": nothing of a failed run reaches the disk";
    EXPECT_EQ(ui_.meter_captions.size(), menu_fails ? 1u : 2u);
  }
}

TEST_F(GenerateTest, ACancelledMeterStopsAtTheNextCheck) {
  // The checks: before the build description (step 1), after it (step 2);
  // the main file only advances the meter (steps 3-9), whatever the user
  // did; the frame file checks after each placeholder (steps 10-17).
  struct Case {
    long cancel_at;
    long steps_taken;
  } cases[] = {
      {1, 1},
      {2, 2},
      {3, 10},    // the main file runs to its end, the frame's first check stops
      {12, 12},
      {17, 17},   // even at the frame's last placeholder
  };
  const std::string golden_frame = ReadAll(TestData("golden/generator/SAMPLEMM.cpp"));
  ASSERT_FALSE(golden_frame.empty());
  // The files of an earlier run, which a cancelled run leaves as they are.
  for (const char* f : {"SAMPLE.DEF", "SAMPLE.MAK", "SAMPLE.cpp", "SAMPLEMM.cpp"}) WriteAll(f, "old");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cancel_at);
    ui_.cancel_meter_at = c.cancel_at;
    EXPECT_FALSE(Run());
    EXPECT_EQ(ui_.meter_steps_taken, c.steps_taken);
    for (const char* f : {"SAMPLE.DEF", "SAMPLE.MAK", "SAMPLE.cpp", "SAMPLEMM.cpp"})
      EXPECT_EQ(ReadAll(f), "old") << f;
  }
  ui_.cancel_meter_at = -1;
  EXPECT_TRUE(Run());
  EXPECT_LT(ui_.meter_steps_taken, 27);
  EXPECT_EQ(ReadAll("SAMPLEMM.cpp"), golden_frame);
}

// There are seven texts, filled in by order and not by what follows the @, so @0 and @1 simply
// take the first two. An eighth @ line is copied as it stands.
TEST_F(GenerateTest, SkeletonPlaceholdersAreReplacedInOrderUntilUsedUp) {
  struct Case {
    const char* name;
    // Two inputs lose text: a last line without a line feed is dropped, and of the 170 x in the
    // long line the first 164 go, leaving 6 and END.
    std::string skeleton;
    std::string expected;
  } cases[] = {
      {"fewer placeholders", "A\r\n@0\r\nB\r\n@1\r\n", "A\r\n// T Main Application File\r\nB\r\n#include \"SAMPLE.h\"\r\n"},
      {"more placeholders", "@\r\n@\r\n@\r\n@\r\n@\r\n@\r\n@\r\n@ extra\r\n",
       "// T Main Application File\r\n#include \"SAMPLE.h\"\r\nLPCSTR _szAppName = \"T\";\r\n"
       "static BOOL bUseSecurity = FALSE;\r\nstatic BOOL bUseCallerId = FALSE;\r\n"
       "#include \"SAMPLE.db0\"\r\n#include \"SAMPLE.db\"\r\n@ extra\r\n"},
      {"last line without line feed", "@\r\nTAIL", "// T Main Application File\r\n"},
      {"@ only in the first column", " @x\r\n@\r\n", " @x\r\n// T Main Application File\r\n"},
      {"long line keeps its end", std::string(170, 'x') + "END\r\n", std::string(6, 'x') + "END\r\n"},
  };
  desk_.SetTitle("T");
  desk_.SetMain(".\\T.SKM");   // a name with a backslash is a path, not a kit file
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll("T.SKM", c.skeleton);
    // No passes run here, so both flags in the expected text are FALSE.
    ASSERT_TRUE(Run());
    EXPECT_EQ(ReadAll("SAMPLE.cpp"), c.expected);
  }
}

TEST_F(GenerateTest, FrameBitmapAndBrush) {
  RecordedPasses rec;   // it starts the resource script as the menu pass would
  // Without a bitmap: an empty name, nothing added to the resource script,
  // and the default colour halves give -1.
  ASSERT_TRUE(Run(rec.Hooks()));
  std::string frame = ReadAll("SAMPLEMM.cpp");
  EXPECT_NE(frame.find("\r\n\t\t\tlpcBitmap = \"\";\r\n"), std::string::npos);
  // With both colour halves at -1, all bits are set and the number is written as -1.
  EXPECT_NE(frame.find("\r\n\t\t\tlbBrush.lbStyle = 0;\r\n\t\t\tlbBrush.lbColor = -1L;\r\n"
                       "\t\t\tlbBrush.lbHatch = 0;\r\n"),
            std::string::npos);
  EXPECT_EQ(ReadAll("SAMPLE.rc"), "// rc\r\n");

  // The resource name comes from the file name alone: directory and extension go, letters become
  // capitals, the hyphen an underscore, and _BITMAP is added.
  desk_.SetMenuBitmap("..\\PICS\\back-1.bmp");
  LogBrush brush;
  brush.style = 3;
  brush.color = 0x00FFFFFF;   // white: halves -1 and 255
  brush.hatch = 2;
  desk_.SetMenuBrush(brush);
  // The menu hook writes the resource script anew, so nothing of the first run is left in it.
  ASSERT_TRUE(Run(rec.Hooks()));
  frame = ReadAll("SAMPLEMM.cpp");
  EXPECT_NE(frame.find("\r\n\t\t\tlpcBitmap = \"BACK_1_BITMAP\";\r\n"), std::string::npos);
  // The halves join as 255 * 65536 + 65535 = 16777215. The low half must count as 65535; adding it
  // as -1 would give 16711679.
  EXPECT_NE(frame.find("\r\n\t\t\tlbBrush.lbStyle = 3;\r\n\t\t\tlbBrush.lbColor = 16777215L;\r\n"
                       "\t\t\tlbBrush.lbHatch = 2;\r\n"),
            std::string::npos);
  // The path keeps its directory and the case of its name, while its backslashes are doubled and
  // the extension is replaced.
  EXPECT_EQ(ReadAll("SAMPLE.rc"), "// rc\r\nBACK_1_BITMAP BITMAP \"..\\\\PICS\\\\back-1.BMP\"\r\n\r\n");
}

TEST_F(GenerateTest, ResourcesAreWrittenOncePerName) {
  gentest::PassRun g("SAMPLE", desk_);
  const std::string name = ResourceName("C:\\ART\\logo.ico", "_ICON");
  EXPECT_EQ(name, "LOGO_ICON");
  EXPECT_FALSE(AddResourceOnce(g.options, g.state, g.outputs, name, "ICON", "C:\\ART\\logo.ico", ".ICO")) << "no script yet";
  EXPECT_EQ(ui_.Numbers(), (std::vector<int>{665, 2}));
  WriteAll("SAMPLE.rc", "");   // a script on disk is added to
  EXPECT_TRUE(AddResourceOnce(g.options, g.state, g.outputs, name, "ICON", "C:\\ART\\logo.ico", ".ICO"));
  EXPECT_TRUE(AddResourceOnce(g.options, g.state, g.outputs, name, "ICON", "C:\\OTHER\\logo.ico", ".ICO"));
  EXPECT_TRUE(AddResourceOnce(g.options, g.state, g.outputs, "", "BITMAP", "", ".BMP"));
  EXPECT_EQ(ReadAll("SAMPLE.rc"), "") << "until the commit";
  ASSERT_TRUE(g.outputs.Commit());
  EXPECT_EQ(ReadAll("SAMPLE.rc"), "LOGO_ICON ICON \"C:\\\\ART\\\\logo.ICO\"\r\n\r\n");
  EXPECT_EQ(ResourceName("", "_BITMAP"), "");
  // A name the script would read as a number.
  EXPECT_EQ(ResourceName("1$#%'&(!.BMP", "_BITMAP"), "_1________BITMAP");
}

TEST_F(GenerateTest, WindowNumbersAreGivenOncePerNameUpTo49) {
  WindowNumbers g;
  EXPECT_EQ(g.Number("CUST.TQW"), 1);
  EXPECT_EQ(g.Number("ORDERS.TQW"), 2);
  EXPECT_EQ(g.Number("CUST"), 1) << "the extension does not count";
  for (int i = 3; i <= 49; ++i) {
    std::string name = std::to_string(i);
    name += ".TQW";
    EXPECT_EQ(g.Number(name), i);
  }
  EXPECT_EQ(g.Number("ONEMORE.TQW"), 0);
  EXPECT_EQ(g.Number("ONEMORE.TQW"), 0);
  EXPECT_EQ(g.Number("ORDERS.TQW"), 2);
}

TEST_F(GenerateTest, WindowNamesThatMakeTheSameIdentifierGetOnesOfTheirOwn) {
  WindowNumbers g;
  EXPECT_EQ(g.Identifier("cust"), "CUST");
  EXPECT_EQ(g.Identifier("A-B"), "A_B");
  EXPECT_EQ(g.Identifier("A_B"), "A_B_2");
  EXPECT_EQ(g.Identifier("A$B"), "A_B_3");
  EXPECT_EQ(g.Identifier("A_B_2"), "A_B_2_2") << "a part given before is not given again";
  EXPECT_EQ(g.Identifier("a_b"), "A_B_2") << "the same name in other letters";
  EXPECT_EQ(g.Identifier("A-B"), "A_B");
  EXPECT_EQ(g.Identifier("CUST"), "CUST");
}

TEST_F(GenerateTest, AFileWithoutADriverIsReportedOnceInFrontOfTheMeterAndFailsTheRun) {
  ui_.meter_window = 0x4D45;
  GenerationPasses passes;
  std::vector<int> numbers;
  passes.windows = [&](PassContext& g) {
    // Two windows and a link all name the file; none has a driver for it.
    for (int use = 0; use < 3; ++use) numbers.push_back(FileNumber(g, "ITEMS.PDB"));
    MessagePlain(146);   // any box of the run, shown without an owner
    return true;
  };
  EXPECT_FALSE(Run(passes)) << "a data file that could not be declared fails the run";
  EXPECT_EQ(numbers, (std::vector<int>{-1, -1, -1}));
  ASSERT_EQ(ui_.Numbers(), (std::vector<int>{597, 146}));
  EXPECT_EQ(ui_.messages[0].message.text, "No DLL Entry For ... ITEMS.PDB");
  for (const auto& shown : ui_.messages)
    EXPECT_EQ(shown.message.owner, ui_.meter_window) << "owned by the meter: " << shown.message.text;
  EXPECT_FALSE(fs::exists("SAMPLEMM.cpp")) << "the run went on to its end and then wrote nothing";

  // After the run, boxes are owned as asked again.
  MessagePlain(152);
  EXPECT_EQ(ui_.messages.back().message.owner, 0u);
}

TEST_F(GenerateTest, ASuccessfulRunCountsTheFilesItWrote) {
  struct Case {
    std::int32_t users;
    std::size_t written;   // DEF, MAK, main and frame files (+ two lock files)
  } cases[] = {{1, 4}, {3, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.users);
    desk_.SetMaxUsers(c.users);
    std::size_t written = 0;
    GenerateOptions o;
    o.source_dir = "KIT";
    o.passes = &kNoPasses;
    o.files_written = &written;
    ASSERT_TRUE(Generate("SAMPLE", desk_, 0, o));
    EXPECT_EQ(written, c.written);
    // Again with nothing changed: only the lock files, made fresh each run.
    written = 99;
    ASSERT_TRUE(Generate("SAMPLE", desk_, 0, o));
    EXPECT_EQ(written, c.written - 4);
    for (const char* f : {"SAMPLE.DEF", "SAMPLE.MAK", "SAMPLE.cpp", "SAMPLEMM.cpp"}) fs::remove(f);
  }
}

// The files a directory holds, by name, with their bytes.
std::map<std::string, std::string> FolderContent() {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& e : fs::directory_iterator(fs::current_path()))
    if (e.is_regular_file()) files[e.path().filename().string()] = ReadAll(e.path().string());
  return files;
}

TEST_F(GenerateTest, AnOutputSetWritesOnlyWhatChangedAndOnlyOnCommit) {
  WriteAll("SAME.h", "same\r\n");
  WriteAll("OLD.h", "old\r\n");
  WriteAll("GROWN.h", "head\r\n");
  const auto same_time = fs::last_write_time("SAME.h");

  gen::OutputSet set;
  std::vector<gen::OutputFile> outs(40);
  for (std::size_t i = 0; i < outs.size(); ++i) {
    // Many files open at once: each writer's text stays where it is.
    ASSERT_TRUE(outs[i].Create(set, "F" + std::to_string(i) + ".cpp"));
  }
  for (std::size_t i = 0; i < outs.size(); ++i) outs[i].Print("// $i$\n", {gen::Emitter::Number("i", static_cast<std::int64_t>(i))});
  gen::OutputFile same, old, grown, missing;
  ASSERT_TRUE(same.Create(set, "SAME.h"));
  same.Write("same\r\n");
  ASSERT_TRUE(old.Create(set, "OLD.h"));
  old.Write("new\r\n");
  ASSERT_TRUE(grown.Append(set, "GROWN.h")) << "a file on disk is read in to be added to";
  grown.Write("tail\r\n");
  EXPECT_FALSE(missing.Append(set, "NONE.h"));
  EXPECT_EQ(*set.Find("GROWN.h"), "head\r\ntail\r\n");
  EXPECT_EQ(ReadAll("OLD.h"), "old\r\n") << "nothing reaches the disk before the commit";
  EXPECT_FALSE(fs::exists("F0.cpp"));
  const std::size_t files_before = FolderContent().size();

  ASSERT_TRUE(set.Commit());
  EXPECT_EQ(set.Written(), outs.size() + 2) << "SAME.h had the same bytes";
  EXPECT_EQ(fs::last_write_time("SAME.h"), same_time);
  EXPECT_EQ(ReadAll("OLD.h"), "new\r\n");
  EXPECT_EQ(ReadAll("GROWN.h"), "head\r\ntail\r\n");
  EXPECT_EQ(ReadAll("F39.cpp"), "// 39\r\n");
  EXPECT_EQ(FolderContent().size(), files_before + outs.size()) << "no temporary file is left";
  ASSERT_TRUE(set.Commit());
  EXPECT_EQ(set.Written(), 0u) << "a second commit finds everything in place";
}

TEST_F(GenerateTest, AnOutputThatCannotBeFileIsRefusedAndACommitFailureReported) {
  fs::create_directory("DIR.h");
  gen::OutputSet set;
  gen::OutputFile out;
  EXPECT_FALSE(gen::CreateOutput(out, set, "DIR.h"));
  EXPECT_EQ(ui_.Numbers(), (std::vector<int>{672, 5}));
  ui_.messages.clear();

  // A folder that stands in the way only at the commit: reported, and the
  // other files are still written.
  ASSERT_TRUE(gen::CreateOutput(out, set, "LATE.h"));
  out.Write("x");
  ASSERT_TRUE(gen::CreateOutput(out, set, "OK.h"));
  out.Write("y");
  fs::create_directory("LATE.h");
  EXPECT_FALSE(set.Commit());
  EXPECT_EQ(ui_.Numbers(), (std::vector<int>{672, 5}));
  EXPECT_EQ(ui_.messages[0].message.text, "Unable To Create File: LATE.h");
  EXPECT_EQ(ReadAll("OK.h"), "y");
  EXPECT_TRUE(fs::is_directory("LATE.h"));
}

TEST_F(GenerateTest, LockFilesFollowTheUserCount) {
  struct Case {
    // Only the count of 1 makes no files. A count of 0 makes both, with Users.LST holding just its
    // 2-byte word; 5 users give 2 + 5 * 4 = 22 bytes.
    std::int32_t users;
    bool files;
    std::size_t users_size;
  } cases[] = {{1, false, 0}, {0, true, 2}, {5, true, 2 + 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.users);
    fs::remove("Locks.NET");
    fs::remove("Users.LST");
    desk_.SetMaxUsers(c.users);
    ASSERT_TRUE(Run());
    EXPECT_EQ(fs::exists("Locks.NET"), c.files);
    EXPECT_EQ(fs::exists("Users.LST"), c.files);
    if (!c.files) continue;
    // Locks.NET is sized by the data files, so it is empty here whatever the user count.
    EXPECT_EQ(ReadAll("Locks.NET"), "") << "no data files were declared";
    EXPECT_EQ(ReadAll("Users.LST"), std::string(c.users_size, '\0'));
  }
}

TEST_F(GenerateTest, ALockFileThatCannotBeMadeIsReportedAndTheRunGoesOn) {
  desk_.SetMaxUsers(2);
  // A directory of that name makes creating the file fail.
  fs::create_directory("Locks.NET");
  ASSERT_TRUE(Run());
  ASSERT_EQ(ui_.messages.size(), 1u);
  const MessageRequest& m = ui_.messages[0].message;
  EXPECT_EQ(m.kind, BoxKind::Error);
  EXPECT_EQ(m.caption, "");
  EXPECT_EQ(m.string_number, 5);
  EXPECT_EQ(m.text, "Access denied");
  // The second lock file is still written after the first has failed: 2 + 2 * 4 = 10 bytes.
  EXPECT_EQ(ReadAll("Users.LST"), std::string(2 + 8, '\0'));
}

TEST_F(GenerateTest, MissingFilesAndUnwritableOutputs) {
  // No module definition template: reported, and the run goes on.
  fs::remove("KIT/MDI.DEF");
  ASSERT_TRUE(Run());
  // A failed open shows two messages: 665 with the file name, then the system's reason, where 2 is
  // file not found.
  EXPECT_EQ(ui_.Numbers(), (std::vector<int>{665, 2}));
  EXPECT_EQ(ui_.messages[0].message.text, "Unable To Open File: KIT\\MDI.DEF");
  EXPECT_FALSE(fs::exists("SAMPLE.DEF"));

  // No main skeleton: reported, and the run fails before the frame file.
  ui_.messages.clear();
  // Without a backslash the name is looked up in the kit directory, as the message text shows.
  desk_.SetMain("NOSUCH.SKM");
  // The run above made this file, so it must go before its absence can prove anything.
  fs::remove("SAMPLEMM.cpp");
  EXPECT_FALSE(Run());
  // The template is still missing, so its pair of messages comes first and the skeleton's starts
  // at index 2.
  EXPECT_EQ(ui_.Numbers(), (std::vector<int>{665, 2, 665, 2}));
  EXPECT_EQ(ui_.messages[2].message.text, "Unable To Open File: KIT\\NOSUCH.SKM");
  EXPECT_FALSE(fs::exists("SAMPLEMM.cpp"));

  // A frame file that cannot be created fails the run.
  ui_.messages.clear();
  desk_.SetMain("Main.skm");
  // This works because no frame file exists at this point: it was removed above and the failed run
  // made none.
  fs::create_directory("SAMPLEMM.cpp");
  EXPECT_FALSE(Run());
  // Failing to create a file has its own number, 672, followed by 5 for access denied.
  EXPECT_EQ(ui_.Numbers(), (std::vector<int>{665, 2, 672, 5}));
  EXPECT_EQ(ui_.messages[2].message.text, "Unable To Create File: SAMPLEMM.cpp");
}

TEST_F(GenerateTest, EightCharacterNamesAndAKeptMakefile) {
  desk_.SetReGenerate(false);
  WriteAll("ABCDEFGH.MAK", "mine\n");
  ASSERT_TRUE(Run(kNoPasses, "ABCDEFGH"));
  EXPECT_EQ(ReadAll("ABCDEFGH.MAK"), "mine\n") << "ReGenerate off keeps the makefile";
  EXPECT_TRUE(fs::exists("ABCDEFMM.cpp"));
  EXPECT_TRUE(fs::exists("ABCDEFGH.cpp"));
  // The module name keeps all eight characters, unlike the frame and dialog names in the makefile
  // below.
  EXPECT_EQ(Lines("ABCDEFGH.DEF").at(0), "NAME\t\t\t\tABCDEFGH");

  desk_.SetReGenerate(true);
  ASSERT_TRUE(Run(kNoPasses, "ABCDEFGH"));
  const auto mak = Lines("ABCDEFGH.MAK");
  ASSERT_GE(mak.size(), 6u);
  EXPECT_EQ(mak[1], "APPDLG = ABCDEFDD");
  EXPECT_EQ(mak[2], "APPM = ABCDEFMM");
}

// The module name is one bare word of the definition file: a ";" would
// start a comment there and a blank end the name early.
TEST_F(GenerateTest, TheModuleNameIsOneWord) {
  ASSERT_TRUE(Run(kNoPasses, "A;B C-D"));
  EXPECT_EQ(Lines("A;B C-D.DEF").at(0), "NAME\t\t\t\tA_B_C_D");
}

class FileHeaderTest : public GeneratorTest {};

TEST_F(FileHeaderTest, FiveLinesWithDateAuthorCompanyAndABlankLine) {
  gen::OutputSet set;
  {
    gen::OutputFile out;
    ASSERT_TRUE(out.Create(set, "X.h"));
    gen::WriteFileHeader(out, "X.h", gen::HeaderDate("03/07/25"));
    out.Write("body\r\n");
  }
  EXPECT_EQ(*set.Find("X.h"),
            "// X.h\r\n// 03/07/25\r\n// Author: Ann Author\r\n// Company: Tarquil Test\r\n"
            "// Revisions: \r\n\r\nbody\r\n");
  // A user name ending in a backslash would carry the comment on into the
  // next line.
  settings::SetUserName("DOMAIN\\");
  {
    gen::OutputFile out;
    ASSERT_TRUE(out.Create(set, "Y.h"));
    gen::WriteFileHeader(out, "Y.h", gen::HeaderDate("03/07/25"));
  }
  EXPECT_EQ(CrLfLines(*set.Find("Y.h")).at(2), "// Author: DOMAIN\\.");
  // Without a fixed date the headers show today.
  EXPECT_TRUE(std::regex_match(gen::HeaderDate(""), std::regex("(0[1-9]|1[0-2])/(0[1-9]|[12][0-9]|3[01])/[0-9]{2}")))
      << gen::HeaderDate("");
}

}  // namespace
}  // namespace tq
