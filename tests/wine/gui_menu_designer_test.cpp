// The menu designer inside Tarquil.exe, over a copy of the sample project:
// opened from the desktop panel, a new item with a child whose action is
// chosen in the action dialog, saved with OK; the menu file then holds the
// sample's items and the new ones, and the generator still takes it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/linefile.h"
#include "generator/tqgen_command.h"
#include "gui_harness.h"
#include "wine/kit_project.h"
#include "menudesign/menu_definition.h"

namespace tq::gui {
namespace {

namespace fs = std::filesystem;
using tq::test::WriteAll;

constexpr int kMenuButton = 2540;
constexpr int kActionList = 101, kParameterBox = 102;
constexpr int kUsedWindowsList = 2210;

class GuiMenuDesigner : public TarquilTest {
 protected:
  void SetUpProject() {
    const char* data = std::getenv("TQ_TEST_DATA");
    ASSERT_NE(data, nullptr);
    project_ = dir_.path() / "proj";
    fs::copy(fs::path(data) / ".." / ".." / "examples", project_, fs::copy_options::recursive);
    // A window that no menu item opens yet.
    fs::copy_file(project_ / "ABOUT.TQW", project_ / "EXTRA.TQW");
    kit_ = tq::kittest::KitFolder().string();
    WriteAll(Ini(), "[Tarquil]\r\nToolbar=Horizontal\r\nUserName=u\r\nCompanyName=c\r\n"
                    "Compiler=Other\r\nTarquilSource=" + kit_ +
                    "\r\n[FileAccessDLLs]\r\nDLL1=XBASE .DBF QXB.DLL\r\nDLL2=TQC3 .TQB TQC3.DLL\r\n");
  }
  std::string Project(const char* name) const { return (project_ / name).string(); }

  MenuDefinition ReadMenu() const {
    MenuDefinition menu;
    LineReader in;
    if (in.Open(Project("SALES.TQM"))) menu.Read(in);
    return menu;
  }

  // Starts Tarquil on the sample desktop and opens the menu designer from
  // the panel's menu step.
  void OpenDesigner() {
    ASSERT_TRUE(Start("\"" + Project("SALES.TQN") + "\"", project_.string()));
    desktop_ = WaitChild("DESKTOP");
    ASSERT_NE(desktop_, nullptr);
    ASSERT_TRUE(WaitFor([&] { return (panel_ = FindWindowExA(desktop_, nullptr, "#32770", nullptr)) != nullptr; }));
    Click(panel_, kMenuButton);
    child_ = WaitChild("MENU");
    ASSERT_NE(child_, nullptr) << Log();
    EXPECT_EQ(TextOf(child_), "Menu Designer  --  SALES.TQM");
    HWND client = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (client = FindWindowExA(child_, nullptr, "TQMENUDESIGNER", nullptr)) != nullptr; }));
    bar_ = FindWindowExA(client, nullptr, "#32770", nullptr);
    ASSERT_NE(bar_, nullptr);
    preview_ = WaitWindow("TQMENUPREVIEW", "Corner Shop Sales");
    ASSERT_NE(preview_, nullptr) << "the preview is captioned with the application's title";
  }

  fs::path project_;
  std::string kit_;
  HWND desktop_ = nullptr, panel_ = nullptr, child_ = nullptr, bar_ = nullptr, preview_ = nullptr;
};

TEST_F(GuiMenuDesigner, AnItemAddedWithItsActionIsSavedIntoTheMenuFile) {
  SetUpProject();
  const MenuDefinition before = ReadMenu();
  ASSERT_EQ(before.Count(), 30u);
  Script("input &Reports\ninput &Year\n");
  ASSERT_NO_FATAL_FAILURE(OpenDesigner());
  HWND desktop = desktop_, panel = panel_, child = child_, bar = bar_, preview = preview_;
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(bar, 168))) << "Insert waits for an item";

  // The 30 items of the sample have the command bases 16 to 496 (304 is
  // passed over: its Help command would be the bar's 310), so the new bar
  // item gets 512 and its child 528.
  PostMessageA(preview, WM_COMMAND, 320, 0);   // "<<A&dd"
  ASSERT_TRUE(WaitLog("input Add Menu Item | Enter Menu Item: (Put '&&' before Hot Key) |  -> &Reports"))
      << Log();
  PostMessageA(preview, WM_COMMAND, 512 + 1, 0);   // "&Add >>" of &Reports
  ASSERT_TRUE(WaitLog("-> &Year")) << Log();
  PostMessageA(preview, WM_COMMAND, 528 + 7, 0);   // "A&ction: NOTHING..." of &Year

  HWND action = WaitDialog("Item Action  --  &Year");
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(SendDlgItemMessageA(action, kActionList, LB_GETCOUNT, 0, 0), 28);
  EXPECT_EQ(SendDlgItemMessageA(action, kActionList, LB_GETCURSEL, 0, 0), 0);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(action, kParameterBox)));
  // OK without a parameter for WINDOW keeps the dialog open.
  SendDlgItemMessageA(action, kActionList, LB_SETCURSEL, 2, 0);
  PostMessageA(action, WM_COMMAND, MAKEWPARAM(kActionList, LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(GetDlgItem(action, kActionList)));
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(action, kParameterBox)) != FALSE; }));
  Click(action, IDOK);
  ASSERT_TRUE(WaitLog("box 176")) << Log();
  // The window files of the project and "Browse...": pick EXTRA.TQW.
  HWND box = GetDlgItem(action, kParameterBox);
  const LRESULT count = SendMessageA(box, CB_GETCOUNT, 0, 0);
  ASSERT_GE(count, 2);
  // The wide form of the message brings the text back whole across processes.
  wchar_t last[64] = {};
  SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(count - 1), reinterpret_cast<LPARAM>(last));
  EXPECT_EQ(std::wstring(last), L"Browse...");
  const LRESULT extra = SendMessageA(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>("EXTRA.TQW"));
  ASSERT_GE(extra, 0);
  SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(extra), 0);
  PostMessageA(action, WM_COMMAND, MAKEWPARAM(kParameterBox, CBN_SELENDOK), reinterpret_cast<LPARAM>(box));
  ASSERT_TRUE(WaitFor([&] { return TextOf(box) == "EXTRA.TQW"; })) << TextOf(box);
  Click(action, IDOK);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(action); }));

  // OK of the bar saves and closes the designer; the desktop comes back.
  Click(bar, IDOK);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(child); })) << Log();
  EXPECT_FALSE(IsWindow(preview));
  EXPECT_TRUE(WaitFor([&] { return !IsIconic(desktop) && !IsZoomed(desktop); }));
  // The panel has read the menu again: the window it opens now is used.
  HWND used = GetDlgItem(panel, kUsedWindowsList);
  EXPECT_TRUE(WaitFor([&] {
    return SendMessageA(used, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                        reinterpret_cast<LPARAM>("EXTRA.TQW")) >= 0;
  }));
  EXPECT_EQ(End(), 0u) << Log();

  const MenuDefinition after = ReadMenu();
  ASSERT_EQ(after.Items().size(), before.Items().size() + 1);
  auto same = after.Items().begin();
  for (const MenuItemDefinition& item : before.Items()) EXPECT_EQ(*same++, item) << item.text;
  const MenuItemDefinition& reports = after.Items().back();
  EXPECT_EQ(reports.text, "&Reports");
  EXPECT_EQ(reports.action, kKwPopup);
  ASSERT_EQ(reports.children.size(), 1u);
  EXPECT_EQ(reports.children.front().text, "&Year");
  EXPECT_EQ(reports.children.front().action, kKwWindow);
  EXPECT_EQ(reports.children.front().parameter, "EXTRA.TQW");
  // The brush went back into the desktop as it was.
  EXPECT_EQ(tq::platform::ProfileString("Generic App", "MenuBrushColor1", "", Project("SALES.TQN")), "-7984");

  // The generator takes the menu as it is now.
  EXPECT_EQ(tq::RunTqgen({"--ini", Ini(), "--source", kit_, Project("SALES.TQN")}), 0);
}

}  // namespace
}  // namespace tq::gui

namespace tq::gui {
namespace {

// An action with one file to name has it chosen at once: with a single
// program in the desktop's folder, choosing EXE fills the parameter box
// and OK takes it; WINDOW, with the sample's several windows, leaves the
// box empty.
TEST_F(GuiMenuDesigner, TheOnlyProgramIsChosenWithTheExeAction) {
  SetUpProject();
  WriteAll(Project("REPORTS.EXE"), "MZ");
  Script("input &Run\n");
  ASSERT_NO_FATAL_FAILURE(OpenDesigner());
  PostMessageA(preview_, WM_COMMAND, 320, 0);   // "<<A&dd": &Run gets the base 512
  ASSERT_TRUE(WaitLog("-> &Run")) << Log();
  PostMessageA(preview_, WM_COMMAND, 512 + 7, 0);
  HWND action = WaitDialog("Item Action  --  &Run");
  ASSERT_NE(action, nullptr);
  HWND list = GetDlgItem(action, kActionList);
  HWND box = GetDlgItem(action, kParameterBox);
  const auto choose = [&](int keyword) {
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(keyword), 0);
    PostMessageA(action, WM_COMMAND, MAKEWPARAM(kActionList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    return WaitFor([&] { return IsWindowEnabled(box) != FALSE; }) && Settled();
  };
  ASSERT_TRUE(choose(kKwWindow));
  EXPECT_EQ(TextOf(box), "");
  EXPECT_EQ(SendMessageA(box, CB_GETCURSEL, 0, 0), CB_ERR);
  ASSERT_TRUE(choose(kKwExe));
  EXPECT_TRUE(WaitFor([&] { return TextOf(box) == "REPORTS.EXE"; })) << TextOf(box);
  EXPECT_EQ(SendMessageA(box, CB_GETCURSEL, 0, 0), 0);
  Click(action, IDOK);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(action); })) << Log();
  EXPECT_FALSE(LogHas("box 176")) << Log();

  Click(bar_, IDOK);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(child_); })) << Log();
  EXPECT_EQ(End(), 0u) << Log();
  const MenuItemDefinition& run = ReadMenu().Items().back();
  EXPECT_EQ(run.text, "&Run");
  EXPECT_EQ(run.action, kKwExe);
  EXPECT_EQ(run.parameter, "REPORTS.EXE");
}

}  // namespace
}  // namespace tq::gui
