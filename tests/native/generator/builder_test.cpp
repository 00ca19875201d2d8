// Builders: command lines, the message-file scan and what Finish asks.
#include "generator/builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/settings.h"
#include "common/ui.h"
#include "support/test_support.h"
#include "tools/make-launcher/launch_plan.h"

namespace tq {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WriteAll;

// Hooks that record what the builder asks for.
struct Recorder {
  // What each hook was handed, in call order: command lines in started and ran, message file names
  // in shown. Nothing is launched, so a test can compare whole command lines.
  std::vector<std::string> started, ran, shown;
  // The start hook reads this at each call, not when Hooks() is called, so a test can change the
  // outcome for a builder that already exists.
  bool start_ok = true;
  // The three lambdas hold this Recorder's address, so it must stay in place and outlive every
  // builder given its hooks. The tests below declare it before the builder for that reason.
  BuildHooks Hooks() {
    BuildHooks h;
    h.start = [this](const std::string& c) {
      started.push_back(c);
      return start_ok;
    };
    h.run = [this](const std::string& c) { ran.push_back(c); };
    h.show_errors = [this](const std::string& f) { shown.push_back(f); };
    return h;
  }
};

// The compiler number picks both the tool and the way messages are captured: the two IDE builds
// take a .prj and /m, NMAKE names the message file with /X, and the remaining makes redirect their
// output with ">".
TEST(Builder, CommandLinesByCompiler) {
  struct Case {
    int compiler;
    const char* start;
  } cases[] = {
      {settings::kBorland, "BCW APP.prj /m"},
      {settings::kTurbo, "TCW APP.prj /m"},
      {settings::kMicrosoft, "NMAKE -f APP.mak /X APP.msg"},
      {settings::kVisual, "NMAKE -f APP.mak /X APP.msg"},
      {settings::kWatcom, "WMAKE -f APP.mak>APP.msg"},
      {settings::kZortech, "MAKE -f APP.mak>APP.msg"},
      {settings::kOtherCompiler, "MAKE -f APP.mak>APP.msg"},
  };
  for (const Case& c : cases) {
    auto b = MakeBuilder(c.compiler, "APP", 0);
    ASSERT_NE(b, nullptr) << c.compiler;
    EXPECT_EQ(b->CommandLine(), c.start) << c.compiler;
    EXPECT_EQ(b->MessageFile(), "APP.msg");
  }
  // A number that stands for no compiler gives a null builder, not a default one.
  EXPECT_EQ(MakeBuilder(1604, "APP", 0), nullptr);
  // The library rebuild names the source directory's library as the base.
  EXPECT_EQ(IdeBuilder("BCW", "C:\\TQ4W\\SOURCE\\TQWB", 0, {}).CommandLine(),
            "BCW C:\\TQ4W\\SOURCE\\TQWB.prj /m");
  EXPECT_EQ(NmakeBuilder("C:\\TQ4W\\SOURCE\\TQWM", 0, {}).CommandLine(),
            "NMAKE -f C:\\TQ4W\\SOURCE\\TQWM.mak /X C:\\TQ4W\\SOURCE\\TQWM.msg");
}

// A base with blanks or a shell's characters in it reaches the make tool
// and the IDE as the one file name it is, read back as the make launcher
// and the program starters split a command line; what no file name can
// hold ('"', '<', '>', '|') is left out, so it cannot end a word or send
// the output elsewhere.
TEST(Builder, HostileBasesStayOneWordEach) {
  const struct {
    const char* base;
    // The base as it must come back after splitting. A blank survives, while a tab is dropped like
    // the characters named above: "TAB\tHERE" becomes "TABHERE".
    const char* kept;
  } cases[] = {
      {"C:\\Program Files\\TQ\\TQWB", "C:\\Program Files\\TQ\\TQWB"},
      {"A&B", "A&B"},
      {"50%OFF%", "50%OFF%"},
      {"$HOME", "$HOME"},
      {"it's;x", "it's;x"},
      {"Q\"T", "QT"},
      {"A>B|C<D", "ABCD"},
      {"TAB\tHERE", "TABHERE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base);
    const std::string kept = c.kept;
    // The plan is read back without the program name, so the arguments begin at -f, and the target
    // of ">" lands in output instead of among them. For "A>B|C<D" that means "ABCD.mak" as an
    // argument and "ABCD.msg" as the output.
    const make_launcher::LaunchPlan redirect = make_launcher::ParseCommandTail(
        make_launcher::CommandTail(RedirectBuilder("MAKE", c.base, 0, {}).CommandLine()));
    EXPECT_EQ(redirect.arguments, (std::vector<std::string>{"-f", kept + ".mak"}));
    EXPECT_EQ(redirect.output, kept + ".msg");
    const IdeBuilder ide("BCW", c.base, 0, {});
    EXPECT_EQ(make_launcher::SplitWords(ide.CommandLine()),
              (std::vector<std::string>{"BCW", kept + ".prj", "/m"}));
    // Opening the IDE uses the same project without /m, which belongs to the build command alone.
    EXPECT_EQ(make_launcher::SplitWords(ide.IdeCommandLine()),
              (std::vector<std::string>{"BCW", kept + ".prj"}));
    EXPECT_EQ(make_launcher::SplitWords(NmakeBuilder(c.base, 0, {}).CommandLine()),
              (std::vector<std::string>{"NMAKE", "-f", kept + ".mak", "/X", kept + ".msg"}));
    // This builder's IDE opens the makefile itself; there is no .prj for it.
    EXPECT_EQ(make_launcher::SplitWords(VisualBuilder(c.base, 0, {}).IdeCommandLine()),
              (std::vector<std::string>{"MSVC", kept + ".mak"}));
  }
}

TEST(Builder, StartDeletesTheOldMessagesAndStartsTheCommand) {
  TempDir dir;
  ScriptedUI ui;
  Recorder rec;
  // Finish judges a build by its message file, so one left over with "ERROR" in it would make the
  // next build look failed. Start has to remove it first.
  WriteAll("APP.msg", "ERROR from the last build");
  auto b = MakeBuilder(settings::kOtherCompiler, "APP", 0, rec.Hooks());
  EXPECT_TRUE(b->Start());
  EXPECT_FALSE(fs::exists("APP.msg"));
  EXPECT_EQ(rec.started, std::vector<std::string>{"MAKE -f APP.mak>APP.msg"});

  rec.start_ok = false;
  EXPECT_FALSE(b->Start());
  EXPECT_TRUE(ui.messages.empty()) << "the start hook shows its own failures";

  // A command line of more than 79 characters is not started at all.
  rec.started.clear();
  rec.start_ok = true;
  // Two copies of the base go into the line: 9 + 40 + 8 + 40 + 4 = 101 characters, well over the
  // limit.
  const std::string base(40, 'B');
  auto longer = MakeBuilder(settings::kMicrosoft, base, 0, rec.Hooks());
  EXPECT_GT(longer->CommandLine().size(), 79u);
  EXPECT_FALSE(longer->Start());
  EXPECT_TRUE(rec.started.empty());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].message.text, "NMAKE --  Undefined Error");
  // Exactly 79 is fine: "MAKE -f " + base + ".mak>" + base + ".msg" is 17 + 2 * 31.
  auto fits = MakeBuilder(settings::kOtherCompiler, std::string(31, 'C'), 0, rec.Hooks());
  EXPECT_EQ(fits->CommandLine().size(), 79u);
  EXPECT_TRUE(fits->Start());
  EXPECT_EQ(rec.started.size(), 1u);
}

// The scan looks for "error" or "fatal" as plain letters in any case, so part of a longer word
// counts too. It reads long lines in pieces of 99 characters: after 97 dots "ERROR" is cut into
// "ER" and "ROR" and missed, while two more characters put the whole word at the start of the
// second piece.
TEST(Builder, MessageFileScan) {
  TempDir dir;
  const std::string pad97(97, '.');
  struct Case {
    const char* name;
    std::string content;
    bool errors;
  } cases[] = {
      {"warnings only", "app.cpp(3): warning: unused x\r\nlinked\r\n", false},
      {"error in any case", "app.cpp(3): Error E2451: undefined\r\n", true},
      {"fatal", "fatal: cannot open APP.h\n", true},
      {"a name holding the letters", "compiling TERRORS.CPP\r\n", true},
      {"last line without line end", "ok\r\nlink error", true},
      {"word split at 99 characters", pad97 + "ERROR\r\n", false},
      {"word starting a second piece", pad97 + "xxERROR\r\n", true},
      {"empty file", "", false},
  };
  for (const Case& c : cases) {
    WriteAll("X.msg", c.content);
    EXPECT_EQ(MessageFileHasErrors("X.msg"), c.errors) << c.name;
  }
  EXPECT_FALSE(MessageFileHasErrors("NONE.msg")) << "no message file: a successful build";
}

// A later telling line replaces an earlier one, and lines that name no step are passed over. A
// compile or resource line gives its source file without the folder, as "/src/part.c" gives
// "part.c"; a link line, having no source, gives the program after -o.
TEST(Builder, BuildStepIsWhatTheLastTellingLineOfTheMessagesNames) {
  struct Case {
    const char* messages;
    const char* step;
  } cases[] = {
      {"", ""},
      {"make: Nothing to be done for 'SALES.exe'.\n", ""},
      {"i686-w64-mingw32-g++ -O2 -Wno-write-strings -I. -I\"/kit\" -c -o SALES.o SALES.cpp\n", "SALES.cpp"},
      {"g++ -c -o SALESDD.o SALESDD.cpp\r\ng++ -c -o SALESMM.o SALESMM.cpp\r\n", "SALESMM.cpp"},
      {"i686-w64-mingw32-windres -I. -o SALES_res.o SALES.rc\n", "SALES.rc"},
      {"gcc -c \"sub dir/x.C\"\n", ""},   // a quoted name with a blank is two words
      {"cc -c /src/part.c\n", "part.c"},
      {"g++ -mwindows -static -o SALES.exe SALES.o SALESDD.o -lgdi32\n", "SALES.exe"},
      // A copy after the link tells nothing; the link before it does.
      {"g++ -o SALES.exe SALES.o\ncp -f \"/kit/QXB.DLL\" .\n", "SALES.exe"},
      {"SALES.cpp:3:1: error: 'x' does not name a type\n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildStep(c.messages), c.step) << c.messages;
}

// With errors present the result is false whatever the user answers. Compilers with an IDE ask 154
// first, and only a No there leads on to 153, the offer to show the messages; the others go
// straight to 153.
TEST(Builder, FinishReportsOrAsksAboutTheErrors) {
  TempDir dir;
  struct Case {
    const char* name;
    int compiler;
    bool errors;
    // Answers are used up in the order the boxes appear, so {kNo, kYes} declines the IDE and then
    // accepts the view.
    std::vector<int> answers;
    std::vector<int> asked;
    std::vector<std::string> ran;
    bool shown;
    bool result;
  } cases[] = {
      {"success", settings::kOtherCompiler, false, {}, {152}, {}, false, true},
      {"view the errors", settings::kWatcom, true, {kYes}, {153}, {}, true, false},
      {"do not view them", settings::kMicrosoft, true, {kNo}, {153}, {}, false, false},
      {"run the IDE", settings::kBorland, true, {kYes}, {154}, {"BCW APP.prj"}, false, false},
      {"no IDE, view", settings::kTurbo, true, {kNo, kYes}, {154, 153}, {}, true, false},
      {"no IDE, no view", settings::kBorland, true, {kNo, kNo}, {154, 153}, {}, false, false},
      {"visual IDE", settings::kVisual, true, {kYes}, {154}, {"MSVC APP.mak"}, false, false},
      {"IDE build without messages", settings::kBorland, false, {}, {152}, {}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedUI ui;
    ui.answers = c.answers;
    Recorder rec;
    // The cases share one folder, and the last one expects success after several that left errors
    // behind.
    fs::remove("APP.msg");
    if (c.errors) WriteAll("APP.msg", "APP.CPP 12: error: x\r\n");
    // The owner 77 is an arbitrary mark that must turn up on every box, the second question
    // included. Start is not called here: Finish needs just the message file.
    auto b = MakeBuilder(c.compiler, "APP", 77, rec.Hooks());
    EXPECT_EQ(b->Finish(), c.result);
    EXPECT_EQ(ui.Numbers(), c.asked);
    for (const auto& shown : ui.messages) EXPECT_EQ(shown.message.owner, 77u);
    EXPECT_EQ(rec.ran, c.ran);
    EXPECT_EQ(rec.shown, c.shown ? std::vector<std::string>{"APP.msg"} : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace tq
