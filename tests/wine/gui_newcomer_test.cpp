// A newcomer's first application, by keyboard, as the README tells it: a
// fresh Wine prefix without a settings file, the start command's way to the
// sample (a relative name, the copy in the projects folder), the first-run
// dialog answered with a name, a company and Enter, then Generate, Compile
// and Run from the desktop panel.
//
// tests/wine/newcomer-run.sh prepares all of it with the start command's own
// functions (scripts/tarquil-env.sh) and names the prepared desktop in
// TQ_NEWCOMER_DESKTOP; without it the test does not run.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "gui_harness.h"
#include "platform/profile.h"
#include "resource.h"

namespace tq::gui {
namespace {

namespace fs = std::filesystem;
using tq::test::ReadAll;

constexpr int kFirstRunOther = 2908;
constexpr DWORD kBuildMillis = 600000;   // a cold build of the sample under Wine

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string WindowsDirectoryFile(const char* name) {
  char dir[MAX_PATH] = {};
  GetWindowsDirectoryA(dir, sizeof dir);
  return std::string(dir) + "\\" + name;
}

// Key strokes as a user types them, into the window in front.
void Press(WORD key, bool alt = false) {
  std::vector<INPUT> in;
  auto add = [&](WORD vk, bool up) {
    INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = vk;
    i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    in.push_back(i);
  };
  if (alt) add(VK_MENU, false);
  add(key, false);
  add(key, true);
  if (alt) add(VK_MENU, true);
  SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

void TypeText(const std::string& text) {
  std::vector<INPUT> in;
  for (char c : text) {
    for (const bool up : {false, true}) {
      INPUT i{};
      i.type = INPUT_KEYBOARD;
      i.ki.wScan = static_cast<unsigned char>(c);
      i.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
      in.push_back(i);
    }
  }
  SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

// The first-run dialog answered as a user does: the name typed into the
// field that has the focus, Tab, the company, Enter.
void AnswerFirstRunByKeys(HWND dlg) {
  SetForegroundWindow(dlg);
  ASSERT_TRUE(WaitFor([&] {
    GUITHREADINFO info{sizeof info};
    GetGUIThreadInfo(GetWindowThreadProcessId(dlg, nullptr), &info);
    return info.hwndFocus == GetDlgItem(dlg, 2901);
  })) << "the user name has the focus";
  TypeText("Ann Newcomer");
  Press(VK_TAB);
  TypeText("Corner Shop Ltd");
  Press(VK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dlg); }));
}

class Newcomer : public TarquilTest {
 protected:
  void SetUp() override {
    desktop_ = Env("TQ_NEWCOMER_DESKTOP");
    if (desktop_.empty()) GTEST_SKIP() << "run through tests/wine/newcomer-run.sh";
    projects_ = Env("TARQUIL_PROJECTS");
    ASSERT_FALSE(projects_.empty());
  }
  std::string Status() const { return TextOf(StatusLine()); }
  std::string Setting(const char* section, const char* key) const {
    return tq::platform::ProfileString(section, key, "<absent>", ini_);
  }

  std::string desktop_, projects_;
  std::string ini_ = WindowsDirectoryFile("Tarquil.Ini");
};

TEST_F(Newcomer, FromAFreshPrefixToTheRunningSampleByKeyboard) {
  // Nothing set up: no settings file where the program keeps it.
  SetEnvironmentVariableA("TARQUIL_INI", nullptr);
  ASSERT_FALSE(fs::exists(ini_)) << ini_;
  ASSERT_TRUE(fs::exists(desktop_)) << desktop_;
  // The copy in the projects folder is what opens, never the repository's examples/.
  EXPECT_EQ(fs::path(desktop_).parent_path().parent_path(), fs::path(projects_)) << desktop_;

  // Started as the start command starts it: from bin/, with the desktop.
  Script("");
  ScopedEnv script("TARQUIL_SCRIPT", ScriptFile());
  ASSERT_TRUE(program_.Start(TarquilExe(), "\"" + desktop_ + "\"", ExeFolder()));

  // The first-run dialog, the compiler that works here chosen already.
  HWND dlg = WaitDialog("Tarquil Information", 30000);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(SendDlgItemMessageA(dlg, kFirstRunOther, BM_GETCHECK, 0, 0), BST_CHECKED)
      << "the mingw-w64 compiler and make are installed here";
  ASSERT_NO_FATAL_FAILURE(AnswerFirstRunByKeys(dlg));

  ASSERT_TRUE(WaitFor([&] { return (frame_ = FindTopWindow(program_.id(), "OWLMDIFrame31",
                                                           "Tarquil For Windows!")) != nullptr; }));
  ASSERT_TRUE(WaitFor([&] { return Setting("Tarquil", "Toolbar") == "Horizontal"; }, 30000));
  // The first run stores its settings one after another: they are read
  // once the program is done with them.
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Setting("Tarquil", "UserName"), "Ann Newcomer");
  EXPECT_EQ(Setting("Tarquil", "CompanyName"), "Corner Shop Ltd");
  EXPECT_EQ(Setting("Tarquil", "Compiler"), "Other");
  EXPECT_TRUE(fs::equivalent(Setting("Tarquil", "WorkingDir"), projects_))
      << "new desktops go into the projects folder";
  EXPECT_TRUE(fs::equivalent(Setting("Tarquil", "TarquilSource"), fs::path(ExeFolder()) / ".." / "SOURCE"));

  // The sample's desktop panel, ready for keys.
  HWND desktop = WaitChild("DESKTOP", 20000);
  ASSERT_NE(desktop, nullptr);
  HWND panel = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (panel = FindWindowExA(desktop, nullptr, "#32770", nullptr)) != nullptr; }));
  ASSERT_TRUE(WaitFor([&] { return Focus() == GetDlgItem(panel, 1010); }));
  // Both shipped drivers are registered: the sample uses both.
  EXPECT_EQ(Setting("FileAccessDLLs", "DLL1"), "XBASE .DBF QXB.DLL");
  EXPECT_EQ(Setting("FileAccessDLLs", "DLL2"), "TARQUIL .TQB TQC3.DLL") << ExeFolder();

  // Generate: no box at all, and the status line says what was written.
  SetForegroundWindow(frame_);
  Press('G', true);
  ASSERT_TRUE(WaitFor([&] { return std::regex_match(Status(), std::regex("SALES: [1-9][0-9]* Files Written")); },
                      60000))
      << Status() << "\n" << Log();
  EXPECT_EQ(Log().find("box "), std::string::npos) << Log();
  const fs::path project = fs::path(desktop_).parent_path();
  for (const char* file : {"SALES.MAK", "SALES.cpp", "SALES.db", "SALESDD.cpp"})
    EXPECT_TRUE(fs::exists(project / file)) << file;

  // Compile: the status line follows it, then "Compile Successful".
  Press('C', true);
  EXPECT_TRUE(WaitFor([&] { return Status().rfind("Compiling ", 0) == 0; }, 30000))
      << Status();
  ASSERT_TRUE(WaitLog("box 152 Plain 1: Compile Successful", kBuildMillis))
      << Log() << ReadAll((project / "SALES.msg").string());
  EXPECT_EQ(Log().find("box ", Log().find("box 152") + 1), std::string::npos) << Log();

  // Run follows the success: the generated program's frame.
  HWND app = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (app = FindAnyTopWindow("TarquilFrame", "Corner Shop Sales")) != nullptr; },
                      30000))
      << Log();
  ForeignProcess sales(app);
  PostMessageA(app, WM_CLOSE, 0, 0);
  EXPECT_TRUE(sales.Ended(20000)) << "the generated program ends when closed";
  EXPECT_EQ(End(), 0u) << Log();
}

// The same first application from the release archive: unpacked into an
// empty folder and started from its BIN folder, as a Windows user starts it
// from the Explorer. The first run finds the working folder (the unpacked
// folder) and the kit (its SOURCE folder) without a question, the sample
// opens through File > Open Desktop, and the build uses the archive's kit
// only. tests/wine/release-run.sh unpacks the archive and names the folder
// in TQ_RELEASE_DIR (and the build tree, which nothing may use, in
// TQ_BUILD_TREE); without it the test does not run.
class Release : public TarquilTest {
 protected:
  void SetUp() override {
    top_ = Env("TQ_RELEASE_DIR");
    if (top_.empty()) GTEST_SKIP() << "run through tests/wine/release-run.sh";
    build_tree_ = Env("TQ_BUILD_TREE");
    ASSERT_FALSE(build_tree_.empty());
  }
  std::string Status() const { return TextOf(StatusLine()); }
  std::string Setting(const char* section, const char* key) const {
    return tq::platform::ProfileString(section, key, "<absent>", ini_);
  }

  fs::path top_;
  std::string build_tree_;
  std::string ini_ = WindowsDirectoryFile("Tarquil.Ini");
};

TEST_F(Release, FromTheUnpackedArchiveToTheRunningSample) {
  SetEnvironmentVariableA("TARQUIL_INI", nullptr);
  SetEnvironmentVariableA("TARQUIL_PROJECTS", nullptr);
  ASSERT_FALSE(fs::exists(ini_)) << ini_;
  const fs::path bin = top_ / "BIN";
  for (const char* file : {"Tarquil.exe", "MyMeter.dll", "QXB.DLL", "TQC3.DLL", "TQSQL.DLL", "MAKE.exe",
                           "tqgen.exe", "tqdata.exe", "ZozErazi.exe", "guide/index.html"})
    EXPECT_TRUE(fs::exists(bin / file)) << file;
  for (const char* file : {"README.TXT", "SOURCE/TQWB.LIB", "SOURCE/Default.tqm", "SOURCE/MAKEFILE.OTH",
                           "SOURCE/QXB.DLL", "SALES/SALES.TQN", "LICENCES/GCC-RUNTIME.TXT",
                           "LICENCES/MINGW-W64-RUNTIME.TXT"})
    EXPECT_TRUE(fs::exists(top_ / file)) << file;

  // Started in its own folder, with nothing on the command line; the sample
  // is chosen in the Open Desktop dialog (which answers a full name).
  Script("file " + (top_ / "SALES" / "SALES.TQN").string() + "\n");
  ScopedEnv script("TARQUIL_SCRIPT", ScriptFile());
  ASSERT_TRUE(program_.Start((bin / "Tarquil.exe").string(), "", bin.string()));

  HWND dlg = WaitDialog("Tarquil Information", 30000);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(SendDlgItemMessageA(dlg, kFirstRunOther, BM_GETCHECK, 0, 0), BST_CHECKED);
  ASSERT_NO_FATAL_FAILURE(AnswerFirstRunByKeys(dlg));
  ASSERT_TRUE(WaitFor([&] { return (frame_ = FindTopWindow(program_.id(), "OWLMDIFrame31",
                                                           "Tarquil For Windows!")) != nullptr; }));
  ASSERT_TRUE(WaitFor([&] { return Setting("Tarquil", "Toolbar") == "Horizontal"; }, 30000));
  ASSERT_TRUE(Settled());
  EXPECT_TRUE(fs::equivalent(Setting("Tarquil", "WorkingDir"), top_)) << Setting("Tarquil", "WorkingDir");
  EXPECT_TRUE(fs::equivalent(Setting("Tarquil", "TarquilSource"), top_ / "SOURCE"));

  // The splash goes before anything is started (a meter under it can hang).
  ASSERT_TRUE(WaitFor([&] { return FindTopWindow(program_.id(), "#32770", "About Tarquil") == nullptr; }));
  Command(CM_OPENDESKTOP);
  HWND desktop = WaitChild("DESKTOP", 20000);
  ASSERT_NE(desktop, nullptr) << Log();
  HWND panel = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (panel = FindWindowExA(desktop, nullptr, "#32770", nullptr)) != nullptr; }));
  ASSERT_TRUE(WaitFor([&] { return Focus() == GetDlgItem(panel, 1010); }));
  EXPECT_FALSE(LogHas("box 704")) << "the source directory needs no question\n" << Log();
  // The drivers beside the program, registered when first wanted.
  EXPECT_EQ(Setting("FileAccessDLLs", "DLL1"), "XBASE .DBF QXB.DLL");
  EXPECT_EQ(Setting("FileAccessDLLs", "DLL2"), "TARQUIL .TQB TQC3.DLL");

  SetForegroundWindow(frame_);
  Press('G', true);
  ASSERT_TRUE(WaitFor([&] { return std::regex_match(Status(), std::regex("SALES: [1-9][0-9]* Files Written")); },
                      60000))
      << Status() << "\n" << Log();
  const fs::path project = top_ / "SALES";
  // The makefile builds against the archive's kit, never the build tree's.
  const std::string makefile = ReadAll((project / "SALES.MAK").string());
  EXPECT_NE(makefile.find((top_ / "SOURCE").string()), std::string::npos) << makefile;
  EXPECT_EQ(makefile.find(build_tree_), std::string::npos) << makefile;

  Press('C', true);
  ASSERT_TRUE(WaitLog("box 152 Plain 1: Compile Successful", kBuildMillis))
      << Log() << ReadAll((project / "SALES.msg").string());
  EXPECT_TRUE(fs::exists(project / "QXB.DLL")) << "the drivers come from the archive's kit";

  HWND app = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (app = FindAnyTopWindow("TarquilFrame", "Corner Shop Sales")) != nullptr; },
                      30000))
      << Log();
  ForeignProcess sales(app);
  PostMessageA(app, WM_CLOSE, 0, 0);
  EXPECT_TRUE(sales.Ended(20000));
  EXPECT_EQ(End(), 0u) << Log();
}

}  // namespace
}  // namespace tq::gui
