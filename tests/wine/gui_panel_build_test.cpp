// The desktop panel's whole way from a desktop to a running program inside
// Tarquil.exe: Generate writes the sample application, Compile builds it
// with the "Other" compiler's command line (MAKE.EXE running the real make
// and the cross compiler against the build tree's kit), and a clean build
// is followed by Run, which starts the program. A build with errors offers
// the message file and starts nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "gui_harness.h"
#include "wine/kit_project.h"

namespace tq::gui {
namespace {

namespace fs = std::filesystem;
using tq::test::ReadAll;
using tq::test::WriteAll;

constexpr int kGenerate = 1150, kCompile = 1160;
// The panel answers nonzero to this while one of its actions runs.
constexpr UINT kPanelBusy = WM_APP + 31;
constexpr DWORD kBuildMillis = 600000;   // a cold build of the sample under Wine

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

class GuiPanelBuild : public TarquilTest {
 protected:
  // The sample project in proj/, the build tree's kit as the source
  // directory, the "Other" compiler and the two drivers.
  void SetUp() override {
    const char* data = std::getenv("TQ_TEST_DATA");
    ASSERT_NE(data, nullptr);
    project_ = dir_.path() / "proj";
    fs::copy(fs::path(data) / ".." / ".." / "examples", project_, fs::copy_options::recursive);
    kit_ = tq::kittest::KitFolder();
    ASSERT_TRUE(fs::exists(kit_ / "TQWB.LIB")) << kit_;
    WriteAll(Ini(), "[Tarquil]\r\nToolbar=Horizontal\r\nUserName=u\r\nCompanyName=c\r\n"
                    "Compiler=Other\r\nTarquilSource=" + kit_.string() +
                    "\r\n[FileAccessDLLs]\r\nDLL1=XBASE .DBF QXB.DLL\r\nDLL2=TQC3 .TQB TQC3.DLL\r\n");
  }

  std::string Desktop() const { return (project_ / "SALES.TQN").string(); }

  void OpenPanel() {
    ASSERT_TRUE(Start("\"" + Desktop() + "\"", project_.string()));
    HWND desktop = WaitChild("DESKTOP");
    ASSERT_NE(desktop, nullptr);
    ASSERT_TRUE(WaitFor([&] { return (panel_ = FindWindowExA(desktop, nullptr, "#32770", nullptr)) != nullptr; }));
  }

  // Presses a button of the panel and waits until its action is over: the
  // press is sent, so it returns once the panel has handled it.
  void Press(int id) const {
    DWORD_PTR result = 0;
    ASSERT_TRUE(SendMessageTimeoutA(panel_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                                    reinterpret_cast<LPARAM>(GetDlgItem(panel_, id)), SMTO_NORMAL,
                                    120000, &result));
    EXPECT_TRUE(Idle());
  }
  // True once the panel answers that none of its actions runs; the answer
  // comes only after the message it is handling now.
  bool Idle() const {
    DWORD_PTR busy = 1;
    return SendMessageTimeoutA(panel_, kPanelBusy, 0, 0, SMTO_NORMAL, 30000, &busy) && busy == 0;
  }

  void Generate() {
    Press(kGenerate);
    ASSERT_FALSE(LogHas("box 146")) << Log();
    for (const char* file : {"SALES.MAK", "SALES.cpp", "SALES.rc"})
      ASSERT_TRUE(fs::exists(project_ / file)) << file << "\n" << Log();
  }

  fs::path project_;
  fs::path kit_;
  HWND panel_ = nullptr;
};

TEST_F(GuiPanelBuild, GenerateCompileAndRunTakeTheSampleToARunningProgram) {
  OpenPanel();
  Generate();
  // The generated makefile builds against the configured kit.
  EXPECT_NE(ReadAll((project_ / "SALES.MAK").string()).find("SD = " + kit_.string()),
            std::string::npos);

  Press(kCompile);
  ASSERT_TRUE(WaitLog("box 152", kBuildMillis)) << Log() << ReadAll((project_ / "SALES.msg").string());
  const std::string messages = ReadAll((project_ / "SALES.msg").string());
  EXPECT_NE(messages.find("g++"), std::string::npos) << "the make's output is the message file";
  EXPECT_EQ(Upper(messages).find("ERROR"), std::string::npos) << messages;
  EXPECT_TRUE(LogHas("box 152 Plain 1: Compile Successful")) << Log();
  ASSERT_TRUE(fs::exists(project_ / "SALES.exe")) << messages;

  // Run follows the success: the program's frame, titled as the desktop.
  HWND app = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (app = FindAnyTopWindow("TarquilFrame", "Corner Shop Sales")) != nullptr; },
                      30000))
      << Log();
  ForeignProcess sales(app);
  EXPECT_FALSE(LogHas("box 60")) << "the start succeeded\n" << Log();
  EXPECT_TRUE(WaitFor([&] { return IsZoomed(app) != 0; })) << "Run shows the program maximised";
  PostMessageA(app, WM_CLOSE, 0, 0);
  EXPECT_TRUE(sales.Ended(20000));
  EXPECT_EQ(End(), 0u) << Log();
}

TEST_F(GuiPanelBuild, ACompileWithErrorsOffersTheMessagesAndRunsNothing) {
  Script("box yes\n");
  OpenPanel();
  Generate();
  {
    std::ofstream broken(project_ / "SALES.cpp", std::ios::binary | std::ios::app);
    broken << "\r\nthis line is no C++ at all;\r\n";
  }

  Press(kCompile);
  ASSERT_TRUE(WaitLog("box 153", kBuildMillis)) << Log();
  const std::string messages = ReadAll((project_ / "SALES.msg").string());
  EXPECT_NE(Upper(messages).find("ERROR"), std::string::npos) << messages;
  EXPECT_NE(messages.find("SALES.cpp"), std::string::npos) << messages;
  // Yes to "View Errors ?" shows the message file.
  HWND errors = WaitChild("EDITFILE");
  ASSERT_NE(errors, nullptr);
  EXPECT_EQ(TextOf(errors), "Compile Errors");
  // No success, and no Run: a Run of the unbuilt program would have shown
  // its start failure.
  ASSERT_TRUE(WaitFor([&] { return Idle(); }));
  EXPECT_FALSE(LogHas("box 152")) << Log();
  EXPECT_FALSE(LogHas("box 60")) << Log();
  EXPECT_FALSE(fs::exists(project_ / "SALES.exe"));
  EXPECT_EQ(FindAnyTopWindow("TarquilFrame", "Corner Shop Sales"), nullptr);
  EXPECT_EQ(End(), 0u) << Log();
}

}  // namespace
}  // namespace tq::gui
