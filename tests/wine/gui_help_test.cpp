// The help commands of Tarquil.exe open pages of the user guide through
// Wine's browser bridge. The test names a stand-in for the host's browser
// in the prefix's bridge settings (a shell script that writes down what it
// was asked to open) and checks which page of the guide beside the program
// it received: the contents for Help > Index, the toolbar's "?" and
// Shift+F1 in the frame, the window designer's page for F1 in the designer,
// the Directories topic for F1 and Shift+F1 in that dialog; and with no
// browser to start, the box that says where the guide is.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gui_harness.h"
#include "wine/browser_bridge.h"
#include "wine/kit_project.h"

namespace tq::gui {
namespace {

namespace fs = std::filesystem;
using tq::test::ReadAll;
using tq::test::WriteAll;

class GuiHelp : public TarquilTest {
 protected:
  // A browser that writes each address it is given on a line of asked.txt.
  std::string RecordingBrowser() {
    const std::string script = dir_.file("browser.sh");
    WriteAll(script, "printf '%s\\n' \"$1\" >> '" + UnixName(Asked()) + "'\n");
    // The bridge splits its list of browsers at blanks.
    const std::string name = UnixName(script);
    EXPECT_EQ(name.find(' '), std::string::npos) << name;
    return "/bin/sh " + name;
  }
  std::string Asked() const { return dir_.file("asked.txt"); }
  bool WaitAsked(const std::string& line) const {
    return WaitFor([&] { return ReadAll(Asked()).find(line + "\n") != std::string::npos; });
  }
  // Shift down, F1 down and up, Shift up, as the keyboard sends them.
  static void PressShiftF1() {
    INPUT keys[4] = {};
    const WORD codes[4] = {VK_SHIFT, VK_F1, VK_F1, VK_SHIFT};
    for (int i = 0; i < 4; ++i) {
      keys[i].type = INPUT_KEYBOARD;
      keys[i].ki.wVk = codes[i];
      keys[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    SendInput(4, keys, sizeof(INPUT));
  }
  // The address the bridge hands on for a page of the guide beside the program.
  static std::string PageAddress(const std::string& page) {
    return "file://" + UnixName(ExeFolder() + "guide\\" + page);
  }
};

TEST_F(GuiHelp, HelpIndexAndTheToolbarButtonAskTheBridgeForTheGuidesContents) {
  ASSERT_FALSE(UnixName(ExeFolder()).empty());
  BridgeBrowsers browsers(RecordingBrowser());
  Configure();
  ASSERT_TRUE(Start());
  Command(1616);
  ASSERT_TRUE(WaitAsked(PageAddress("index.html"))) << ReadAll(Asked()) << Log();
  EXPECT_TRUE(fs::exists(ExeFolder() + "guide\\index.html"));

  fs::remove(Asked());
  // The toolbar's first button is "?".
  PostMessageA(frame_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  PostMessageA(frame_, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_TRUE(WaitAsked(PageAddress("index.html"))) << ReadAll(Asked()) << Log();
  Command(1618);
  EXPECT_TRUE(WaitAsked(PageAddress("help.html"))) << ReadAll(Asked()) << Log();
  EXPECT_FALSE(LogHas("box ")) << Log();
  EXPECT_EQ(End(), 0u);
}

TEST_F(GuiHelp, F1InADialogOpensThatDialogsTopic) {
  BridgeBrowsers browsers(RecordingBrowser());
  Configure();
  ASSERT_TRUE(Start());
  Command(1612);   // Settings > Directories
  HWND dialog = WaitDialog("Directories");
  ASSERT_NE(dialog, nullptr) << Log();
  PostMessageA(GetDlgItem(dialog, 110), WM_KEYDOWN, VK_F1, 0);
  EXPECT_TRUE(WaitAsked(PageAddress("topics/directories.html"))) << ReadAll(Asked()) << Log();
  EXPECT_TRUE(IsWindow(dialog));

  // Shift+F1 typed on the keyboard, with the dialog in front.
  fs::remove(Asked());
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == dialog; })) << Log();
  PressShiftF1();
  EXPECT_TRUE(WaitAsked(PageAddress("topics/directories.html"))) << ReadAll(Asked()) << Log();
  Click(dialog, IDCANCEL);
  EXPECT_EQ(End(), 0u);
}

TEST_F(GuiHelp, F1InTheWindowDesignerOpensItsPage) {
  const fs::path project = tq::kittest::CopySample("tq-help");
  ASSERT_FALSE(project.empty());
  WriteAll(Ini(), "[Tarquil]\r\nToolbar=Horizontal\r\nUserName=u\r\nCompanyName=c\r\n"
                  "Compiler=Other\r\nTarquilSource=" + tq::kittest::KitFolder().string() +
                  "\r\n[FileAccessDLLs]\r\nDLL1=XBASE .DBF QXB.DLL\r\nDLL2=TQC3 .TQB TQC3.DLL\r\n");
  BridgeBrowsers browsers(RecordingBrowser());
  HWND panel = OpenDesktopPanel((project / "SALES.TQN").string(), project.string());
  ASSERT_NE(panel, nullptr) << Log();

  // F1 in the panel first: its own page.
  PostMessageA(GetDlgItem(panel, 1010), WM_KEYDOWN, VK_F1, 0);
  EXPECT_TRUE(WaitAsked(PageAddress("desktop-panel.html"))) << ReadAll(Asked()) << Log();

  constexpr int kWindowsCombo = 1080, kWindowsButton = 2530;
  HWND combo = GetDlgItem(panel, kWindowsCombo);
  SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("CUSTOMER.TQW"));
  PostMessageA(panel, WM_COMMAND, MAKEWPARAM(kWindowsCombo, CBN_EDITCHANGE),
               reinterpret_cast<LPARAM>(combo));
  Click(panel, kWindowsButton);
  HWND designer = WaitChild("WINDOW");
  ASSERT_NE(designer, nullptr) << Log();
  HWND client = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    return (client = FindWindowExA(designer, nullptr, "Q_WindowDesigner", nullptr)) != nullptr;
  })) << Log();
  // F1 on the designer bar's Place Item list.
  HWND bar = FindWindowExA(client, nullptr, "Q_TDialogWindow", nullptr);
  ASSERT_NE(bar, nullptr);
  PostMessageA(GetDlgItem(bar, 102), WM_KEYDOWN, VK_F1, 0);
  EXPECT_TRUE(WaitAsked(PageAddress("window-designer.html"))) << ReadAll(Asked()) << Log();

  // Shift+F1 typed in the designer is the Help menu's Index, as the menu says.
  fs::remove(Asked());
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == frame_; })) << Log();
  PressShiftF1();
  EXPECT_TRUE(WaitAsked(PageAddress("index.html"))) << ReadAll(Asked()) << Log();
  EXPECT_EQ(ReadAll(Asked()), PageAddress("index.html") + "\n");
  program_.Kill();
  std::error_code ec;
  fs::remove_all(project, ec);
}

TEST_F(GuiHelp, WithoutABrowserABoxSaysWhereTheGuideIs) {
  BridgeBrowsers browsers("/nonexistent/tarquil-test-browser");
  Configure();
  ASSERT_TRUE(Start());
  Command(1617);
  const std::string page = ExeFolder() + "guide\\topics.html";
  EXPECT_TRUE(WaitLog("No web browser could be started")) << Log();
  EXPECT_TRUE(WaitLog(page)) << Log();
  EXPECT_EQ(End(), 0u);
}

}  // namespace
}  // namespace tq::gui
