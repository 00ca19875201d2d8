// Tarquil.exe's start: the first-run dialog, the splash screen, the source
// directory check.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gui_harness.h"

namespace tq::gui {
namespace {

namespace fs = std::filesystem;

constexpr int kUser = 2901, kCompany = 2902, kBorland = 2903, kIntro = 2910, kLater = 2911;

class GuiStartup : public TarquilTest {
 protected:
  // Waits for the first-run dialog and answers it with a name and a company.
  void AnswerFirstRun() {
    // Call this after a Start without Configure, since the dialog appears only when the settings
    // are empty. No compiler is chosen. A failure here ends just the helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    HWND dlg = WaitDialog("Tarquil Information");
    ASSERT_NE(dlg, nullptr);
    Type(dlg, kUser, "Ann Smith");
    Type(dlg, kCompany, "Acme Ltd");
    Click(dlg, IDOK);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dlg); }));
  }
};

TEST_F(GuiStartup, FirstRunCancelEndsTheProgram) {
  ASSERT_TRUE(Start());
  HWND dlg = WaitDialog("Tarquil Information");
  ASSERT_NE(dlg, nullptr) << "an empty settings file shows the first-run dialog";
  Click(dlg, IDCANCEL);
  // Cancel ends the program by itself, so the test waits for the exit instead of asking for it
  // with End.
  EXPECT_EQ(program_.WaitForExit(10000), 0u);
  EXPECT_EQ(Setting("Toolbar"), "<absent>");
}

TEST_F(GuiStartup, FirstRunOkWritesTheSettingsAndTheNextStartAsksNothing) {
  // The program is started in bin, one level below the test folder, and is expected to store the
  // parent of that folder as WorkingDir and the SOURCE beside it.
  fs::create_directory(dir_.path() / "bin");
  const std::string bin = dir_.file("bin");
  ASSERT_TRUE(Start("", bin));
  HWND dlg = WaitDialog("Tarquil Information");
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(ItemTextOf(dlg, kIntro),
            "Please Enter the following information, It will be stored in a Tarquil.ini file in "
            "the Windows Directory.");
  EXPECT_EQ(ItemTextOf(dlg, kLater),
            "If you want to change this info later, you have 2 options:\n\n1. Delete the "
            "Tarquil.ini File.\n2. Update the Tarquil.ini file by hand.\nCompiler Type Can be "
            "Changed Inside Tarquil.");
  for (int id : {2903, 2904, 2907, 2909})
    EXPECT_EQ(SendDlgItemMessageA(dlg, id, BM_GETCHECK, 0, 0), BST_UNCHECKED) << id;

  // Both fields are empty, yet only the name is asked for. The company's warning comes once a name
  // is given.
  Click(dlg, IDOK);
  EXPECT_TRUE(WaitLog("box 261 Warning 1: Please Enter Your Name"));
  Type(dlg, kUser, "Ann Smith");
  Click(dlg, IDOK);
  EXPECT_TRUE(WaitLog("box 262 Warning 1: Please Enter Your Company Name or Address"));
  EXPECT_TRUE(IsWindow(dlg)) << "the dialog stays until both are given";
  Type(dlg, kCompany, "Acme Ltd");
  // Checking this button is what makes the stored Compiler read Borlandc.
  SendMessageA(GetDlgItem(dlg, kBorland), BM_CLICK, 0, 0);
  Click(dlg, IDOK);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dlg); }));

  // Toolbar appearing in the file is the sign that the settings are written; the others are then
  // read without waiting.
  ASSERT_TRUE(WaitFor([&] { return Setting("Toolbar") == "Horizontal"; }));
  EXPECT_EQ(Setting("UserName"), "Ann Smith");
  EXPECT_EQ(Setting("CompanyName"), "Acme Ltd");
  EXPECT_EQ(Setting("Compiler"), "Borlandc");
  // equivalent compares the folders themselves, so differences in case or slashes don't matter,
  // but both paths must exist.
  EXPECT_TRUE(fs::equivalent(Setting("WorkingDir"), dir_.path()));
  EXPECT_TRUE(fs::equivalent(Setting("TarquilSource"), dir_.path() / "SOURCE"));
  EXPECT_EQ(End(), 0u);

  ASSERT_TRUE(Start("", bin));
  // No dialog is the expected result, so this waits out its time limit.
  EXPECT_EQ(WaitDialog("Tarquil Information", 3000), nullptr);
  EXPECT_EQ(End(), 0u);
}

// Started from a folder with no kit beside it (a command prompt elsewhere),
// the first run takes the program's folder: its parent and the kit there.
TEST_F(GuiStartup, StartedElsewhereTheFirstRunFindsTheKitBesideTheProgram) {
  // Two levels are needed: the parent of the start folder is then a, which has no SOURCE, and not
  // the test folder.
  fs::create_directories(dir_.path() / "a" / "b");
  ASSERT_TRUE(Start("", dir_.file("a/b")));
  ASSERT_NO_FATAL_FAILURE(AnswerFirstRun());
  ASSERT_TRUE(WaitFor([&] { return Setting("Toolbar") == "Horizontal"; }));
  const fs::path program = fs::path(ExeFolder()).parent_path();
  EXPECT_TRUE(fs::equivalent(Setting("WorkingDir"), program.parent_path())) << Setting("WorkingDir");
  EXPECT_TRUE(fs::equivalent(Setting("TarquilSource"), program.parent_path() / "SOURCE"))
      << Setting("TarquilSource");
  EXPECT_EQ(End(), 0u);
  // The next start from there asks nothing and warns of nothing.
  ASSERT_TRUE(Start("", dir_.file("a/b")));
  EXPECT_EQ(WaitDialog("Tarquil Information", 3000), nullptr);
  // A missing log line proves something only after the start-up has run its course.
  ASSERT_TRUE(Settled());
  EXPECT_FALSE(LogHas("box 704")) << Log();
  EXPECT_EQ(End(), 0u);
}

// The first session already works in the folder the first run stored: a
// desktop made right after it goes there, not into the program's folder.
TEST_F(GuiStartup, ANewDesktopOfTheFirstSessionGoesIntoTheWorkingFolder) {
  fs::create_directory(dir_.path() / "bin");
  const std::string bin = dir_.file("bin");
  // The scripted input names the new desktop, so Budget is also the folder looked for below.
  Script("input Budget\nbox yes\n");
  ASSERT_TRUE(Start("", bin));
  ASSERT_NO_FATAL_FAILURE(AnswerFirstRun());
  Command(24329);
  ASSERT_NE(WaitChild("DESKTOP"), nullptr) << Log();
  EXPECT_TRUE(fs::exists(dir_.path() / "Budget" / "Default.tqm"));
  // The program was started in bin, so a folder here would mean that the stored working folder was
  // not yet in use.
  EXPECT_FALSE(fs::exists(dir_.path() / "bin" / "Budget"));
  EXPECT_EQ(End(), 0u);
}

TEST_F(GuiStartup, TheSplashIsTheAboutBoxWithoutOkForTwoSeconds) {
  Configure();
  ASSERT_TRUE(Start());
  HWND splash = WaitDialog("About Tarquil", 3000);
  ASSERT_NE(splash, nullptr);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(splash, IDOK)));
  RECT r;
  GetWindowRect(splash, &r);
  // Adding 4 before the division rounds the centred position to the nearest multiple of 8. On a
  // screen 1024 wide, a splash 300 wide gives 362 + 4 = 366, and 366 / 8 * 8 = 360.
  const int x = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2 + 4;
  EXPECT_EQ(r.left, x / 8 * 8);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(splash); }, 6000)) << "timer 111 removes it";
  EXPECT_TRUE(IsWindow(frame_));
  EXPECT_EQ(End(), 0u);
}

TEST_F(GuiStartup, AWrongSourceDirectoryBecomesTheKitBesideTheProgram) {
  fs::create_directory(dir_.path() / "bin");
  Configure();
  // Written after Configure and before Start, so the program finds the wrong folder when it reads
  // its settings.
  tq::platform::ProfileWriteString("Tarquil", "TarquilSource", "C:\\NOWHERE", Ini());
  ASSERT_TRUE(Start("", dir_.file("bin")));
  ASSERT_TRUE(WaitFor([&] { return Setting("TarquilSource") != "C:\\NOWHERE"; }));
  EXPECT_TRUE(fs::equivalent(Setting("TarquilSource"), dir_.path() / "SOURCE"));
  // The path was replaced without box 704 being shown.
  EXPECT_FALSE(LogHas("box 704"));
  EXPECT_EQ(End(), 0u);
}

}  // namespace
}  // namespace tq::gui
