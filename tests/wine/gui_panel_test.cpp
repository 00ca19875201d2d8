// The desktop panel inside Tarquil.exe, over a copy of the sample project:
// the keyboard hook, the status line of its fields, Browse with the
// script's and with the real file dialog, the designers it opens, Generate,
// Compile through MAKE.EXE with a make that writes a prepared message file,
// and the options dialogs.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gui_harness.h"
#include "wine/kit_project.h"
#include "tools/make-launcher/launch_plan.h"

namespace tq::gui {
namespace {

namespace fs = std::filesystem;
using tq::test::ReadAll;
using tq::test::WriteAll;

constexpr int kTitle = 1010, kIconButton = 2510, kGenerate = 1150, kCompile = 1160,
              kOptions = 1140, kWindowsList = 2210;

std::vector<std::string> ListItems(HWND dlg, int id) { return ListRows(GetDlgItem(dlg, id)); }

class GuiPanel : public TarquilTest {
 protected:
  // The sample project in proj/, the kit of the build as the source
  // directory, the two drivers, and `compiler` (its settings word).
  void SetUpProject(const std::string& compiler, const std::string& more = "") {
    const char* data = std::getenv("TQ_TEST_DATA");
    ASSERT_NE(data, nullptr);
    fs::path examples = fs::path(data) / ".." / ".." / "examples";
    project_ = dir_.path() / "proj";
    fs::copy(examples, project_, fs::copy_options::recursive);
    const std::string kit = tq::kittest::KitFolder().string();
    WriteAll(Ini(), "[Tarquil]\r\nToolbar=Horizontal\r\nUserName=u\r\nCompanyName=c\r\n"
                    "Compiler=" + compiler + "\r\nTarquilSource=" + kit +
                    "\r\n" + more + "[FileAccessDLLs]\r\nDLL1=XBASE .DBF QXB.DLL\r\nDLL2=TQC3 .TQB TQC3.DLL\r\n");
  }
  std::string Desktop() const { return (project_ / "SALES.TQN").string(); }
  std::string DesktopKey(const char* key) const {
    return tq::platform::ProfileString("Generic App", key, "<absent>", Desktop());
  }
  // Starts Tarquil on the sample desktop and finds its panel.
  void OpenPanel() {
    ASSERT_TRUE(Start("\"" + Desktop() + "\"", project_.string()));
    FindPanel();
  }
  // The same without a script: boxes and file dialogs are the real ones.
  void OpenPanelUnscripted() {
    ScopedEnv ini("TARQUIL_INI", Ini());
    ScopedEnv script("TARQUIL_SCRIPT", "");
    ASSERT_TRUE(program_.Start(TarquilExe(), "\"" + Desktop() + "\"", project_.string()));
    ASSERT_TRUE(WaitFor([&] { return (frame_ = FindTopWindow(program_.id(), "OWLMDIFrame31",
                                                             "Tarquil For Windows!")) != nullptr; },
                        20000));
    FindPanel();
  }
  // The panel once it is ready: the tests type into its fields at once.
  void FindPanel() {
    panel_ = WaitReadyPanel();
    ASSERT_NE(panel_, nullptr);
    desktop_ = GetParent(panel_);
  }
  // Moves the focus to a control of the panel, as the dialog's own
  // keyboard handling would.
  void FocusOn(int id) const {
    PostMessageA(panel_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(panel_, id)), TRUE);
  }
  // Picks the last entry of a combo, "Browse ...", as a click in its list would.
  void PickBrowse(int id) const {
    HWND combo = GetDlgItem(panel_, id);
    const LRESULT n = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    SendMessageA(combo, CB_SETCURSEL, n - 1, 0);
    PostMessageA(panel_, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
  }
  // Real key strokes, so that they pass the panel's keyboard hook.
  void Keys(WORD key, bool alt = false, bool shift = false) const {
    SetForegroundWindow(frame_);
    std::vector<INPUT> in;
    auto add = [&](WORD vk, bool up) {
      INPUT i{};
      i.type = INPUT_KEYBOARD;
      i.ki.wVk = vk;
      i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
      in.push_back(i);
    };
    if (alt) add(VK_MENU, false);
    if (shift) add(VK_SHIFT, false);
    add(key, false);
    add(key, true);
    if (shift) add(VK_SHIFT, true);
    if (alt) add(VK_MENU, true);
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
  }

  fs::path project_;
  HWND desktop_ = nullptr;
  HWND panel_ = nullptr;
};

TEST_F(GuiPanel, TheHookMovesTheFocusAndAltUAndAltMOpenTheMenuDesigner) {
  SetUpProject("Other");
  OpenPanel();
  EXPECT_EQ(ItemTextOf(panel_, kTitle), "Corner Shop Sales");
  const std::vector<std::string> windows = ListItems(panel_, kWindowsList);
  for (const char* w : {"CUSTOMER.TQW", "ORDERS.TQW", "ABOUT.TQW"})
    EXPECT_NE(std::find(windows.begin(), windows.end(), w), windows.end()) << w;

  HWND title = GetDlgItem(panel_, kTitle);
  ASSERT_TRUE(WaitFor([&] { return Focus() == title; })) << "the title has the focus at first";
  Keys(VK_TAB);
  EXPECT_TRUE(WaitFor([&] { return Focus() == GetDlgItem(panel_, kIconButton); }));
  Keys(VK_TAB, false, true);
  EXPECT_TRUE(WaitFor([&] { return Focus() == title; }));

  for (WORD letter : {WORD('U'), WORD('M')}) {
    SCOPED_TRACE(std::string(1, static_cast<char>(letter)));
    Keys(letter, true);
    HWND menu = WaitChild("MENU");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(TextOf(menu), "Menu Designer  --  SALES.TQM");
    EXPECT_TRUE(IsZoomed(menu));
    EXPECT_TRUE(IsIconic(desktop_)) << "the desktop window makes room for the designer";
    SendMessageA(Client(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(menu), 0);
    EXPECT_TRUE(WaitFor([&] { return !IsIconic(desktop_) && !IsZoomed(desktop_); }))
        << "and comes back after it, at its normal size";
    SendMessageA(Client(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(desktop_), 0);
  }
  EXPECT_EQ(End(), 0u);
}

// Alt with a letter focuses its step button, which is then drawn as the
// default button; the button that had the focus before no longer is, nor
// is any once a field takes the focus.
TEST_F(GuiPanel, TheButtonDrawnAsTheDefaultFollowsTheFocus) {
  constexpr int kReportsButton = 2550, kFiltersButton = 2560;
  SetUpProject("Other");
  Script("file \nfile \n");  // both steps browse first; both are cancelled
  OpenPanel();
  const auto drawn_as_default = [&](int id) {
    return (GetWindowLongA(GetDlgItem(panel_, id), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  };
  Keys('P', true);
  ASSERT_TRUE(WaitLog("file open Select Report", 5000)) << Log();
  EXPECT_TRUE(WaitFor([&] { return Focus() == GetDlgItem(panel_, kReportsButton); }));
  EXPECT_TRUE(drawn_as_default(kReportsButton));
  Keys('L', true);
  ASSERT_TRUE(WaitLog("file open Select Filter", 5000)) << Log();
  EXPECT_TRUE(WaitFor([&] { return Focus() == GetDlgItem(panel_, kFiltersButton); }));
  EXPECT_TRUE(drawn_as_default(kFiltersButton));
  EXPECT_FALSE(drawn_as_default(kReportsButton));
  // A click into the title gives no button that look.
  HWND title = GetDlgItem(panel_, kTitle);
  RECT r;
  GetWindowRect(title, &r);
  SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  INPUT click[2] = {};
  click[0].type = click[1].type = INPUT_MOUSE;
  click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, click, sizeof(INPUT));
  EXPECT_TRUE(WaitFor([&] { return Focus() == title; }));
  EXPECT_TRUE(WaitFor([&] { return !drawn_as_default(kFiltersButton); }));
  EXPECT_EQ(End(), 0u) << Log();
}

TEST_F(GuiPanel, AFieldShowsItsStatusTextWhileItHasTheFocus) {
  SetUpProject("Other");
  OpenPanel();
  // The focus the panel gives its title once it is active comes first.
  ASSERT_TRUE(WaitFor([&] { return Focus() == GetDlgItem(panel_, kTitle); }));
  struct Case {
    int field;
    const char* text;
  };
  for (const Case& c : {Case{1010, "Title of App"}, Case{1020, "Icon For Minimized App"},
                        Case{1070, "DataFiles Used By App"}, Case{1080, "Windows Used By App"},
                        Case{1030, "Menu Used By App"}, Case{1040, "Reports Used By App"},
                        Case{1060, "Filter Used By App"}}) {
    SCOPED_TRACE(c.text);
    // A button has no text of its own: the line is cleared when a field
    // loses the focus to it.
    FocusOn(kOptions);
    EXPECT_TRUE(WaitFor([&] { return TextOf(StatusLine()).empty(); }, 5000)) << TextOf(StatusLine());
    FocusOn(c.field);
    EXPECT_TRUE(WaitFor([&] { return TextOf(StatusLine()) == c.text; }, 5000)) << TextOf(StatusLine());
  }
  EXPECT_FALSE(LogHas("box ")) << "moving between the sample's fields asks nothing\n" << Log();
  EXPECT_EQ(End(), 0u);
}

TEST_F(GuiPanel, BrowseOpensTheFileDialogOfTheStepAndTakesTheChosenFile) {
  SetUpProject("Other", "DefaultDLLExt=.TQB\r\n");
  fs::create_directory(dir_.path() / "elsewhere");
  const std::string outside = (dir_.path() / "elsewhere" / "SPARE.TQM").string();
  WriteAll(outside, "");
  struct Case {
    int combo;
    const char* dialog;   // title | initial name | default extension | filter
    std::string chosen;   // empty: cancelled
    std::string field;    // what the combo's field shows afterwards
  };
  const std::string proj = (dir_.path() / "proj").string() + "\\";
  const Case cases[] = {
      {1020, "Select Icon | *.ICO | ICO | Icons (.ICO)|*.ICO|", proj + "Default.ico", "Default.ico"},
      {1070, "Select Datafile | *.TQB | TQB | TQC3 Files (.TQB)|*.TQB|XBASE Files (.DBF)|*.DBF|",
       proj + "ITEMS.TQB", "ITEMS.TQB"},
      // Cancelled: the text from before comes back, not "Browse ...".
      {1080, "Select Window | *.TQW | TQW | Windows (.TQW)|*.TQW|", "", "ABOUT.TQW"},
      {1060, "Select Filter | *.FIL | FIL | Filters (.FIL)|*.FIL|", "", ""},
      {1040, "Select Report | *.REP | REP | Reports (.REP)|*.REP|", proj + "YEAR.REP", "YEAR.REP"},
      // A file of another folder keeps its path.
      {1030, "Select Menu | *.TQM | TQM | Menus (.TQM)|*.TQM|", outside, outside},
  };
  std::string script;
  for (const Case& c : cases) script += "file " + c.chosen + "\n";
  Script(script);
  OpenPanel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    PickBrowse(c.combo);
    const std::string line = std::string("file open ") + c.dialog + " -> " +
                             (c.chosen.empty() ? std::string("cancel") : c.chosen);
    ASSERT_TRUE(WaitLog(line, 5000)) << Log();
    EXPECT_TRUE(WaitFor([&] { return ItemTextOf(panel_, c.combo) == c.field; }, 5000))
        << ItemTextOf(panel_, c.combo);
    if (c.combo == 1040) {
      wchar_t first[64] = {};
      SendDlgItemMessageW(panel_, c.combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
      EXPECT_EQ(std::wstring(first), L"YEAR.REP") << "a new name goes to the top of the list";
    }
  }

  // The icon and the menu are stored in the desktop as they change.
  EXPECT_EQ(DesktopKey("Icon"), "Default.ico");
  EXPECT_EQ(DesktopKey("Menu"), outside);
  EXPECT_EQ(End(), 0u) << Log();
}

// The same Browse without the test's script: the real file dialog.
TEST_F(GuiPanel, BrowseShowsTheCommonFileDialogWithTheStepsTitleAndFilter) {
  SetUpProject("Other");
  OpenPanelUnscripted();
  PickBrowse(1080);
  HWND dialog = WaitDialog("Select Window", 20000);
  ASSERT_NE(dialog, nullptr);
  HWND types = GetDlgItem(dialog, 0x470);   // the file type list of the dialog
  ASSERT_NE(types, nullptr);
  EXPECT_EQ(SendMessageA(types, CB_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(TextOf(types), "Windows (.TQW)");
  HWND name = GetDlgItem(dialog, 0x480);
  if (!name) name = GetDlgItem(dialog, 0x47c);
  ASSERT_NE(name, nullptr);
  SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("ORDERS.TQW"));
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
  EXPECT_TRUE(WaitFor([&] { return ItemTextOf(panel_, 1080) == "ORDERS.TQW"; }))
      << ItemTextOf(panel_, 1080);
  EXPECT_EQ(End(), 0u);
}

TEST_F(GuiPanel, GenerateChecksTheTitleFirstAndThenWritesTheApplication) {
  SetUpProject("Other");
  OpenPanel();
  fs::remove(project_ / "SALES.mak");
  Type(panel_, kTitle, "");
  Click(panel_, kGenerate);
  ASSERT_TRUE(WaitLog("box 690"));
  EXPECT_FALSE(fs::exists(project_ / "SALES.mak"));
  EXPECT_EQ(DesktopKey("Title"), "") << "the panel stores the title as it is typed";

  Type(panel_, kTitle, "Corner Shop Sales");
  Click(panel_, kGenerate);
  EXPECT_TRUE(WaitFor([&] { return fs::exists(project_ / "SALES.mak"); }, 60000));
  // Closing while the generator runs is refused; once its meter has gone
  // the program ends normally.
  PostMessageA(frame_, WM_CLOSE, 0, 0);
  EXPECT_TRUE(WaitFor([&] { return !FindTopWindow(program_.id(), "#32770", ""); }, 60000));
  EXPECT_FALSE(LogHas("box 146")) << Log();
  EXPECT_EQ(End(), 0u) << Log();
}

TEST_F(GuiPanel, CompileRunsMakeAndReportsWhatTheMessageFileSays) {
  struct Case {
    const char* messages;
    bool clean;
  };
  for (const Case& c : {Case{"SALES.CPP 12: Warning: unused variable\n", true},
                        Case{"SALES.CPP 40: error: no such member\n", false},
                        Case{"linker: Fatal: cannot open TQWB.LIB\n", false}}) {
    SCOPED_TRACE(c.messages);
    SetUpProject("Other");
    // A make file of our own: the build's messages are the prepared ones.
    WriteAll((project_ / "prepared.txt").string(), c.messages);
    WriteAll((project_ / "SALES.mak").string(), "all:\n\t@cat prepared.txt\n");
    Script("box yes\n");
    OpenPanel();
    Click(panel_, kCompile);
    if (c.clean) {
      EXPECT_TRUE(WaitLog("Compile Successful", 60000)) << Log();
      // Run follows: the sample has not been built, so its start fails.
      EXPECT_TRUE(WaitLog("box 6002")) << Log();
    } else {
      EXPECT_TRUE(WaitLog("box 153", 60000)) << Log();
      HWND errors = WaitChild("EDITFILE");
      ASSERT_NE(errors, nullptr);
      EXPECT_EQ(TextOf(errors), "Compile Errors");
      EXPECT_FALSE(LogHas("box 6002")) << "no Run after errors";
    }
    EXPECT_EQ(ReadAll((project_ / "SALES.msg").string()), c.messages);
    EXPECT_EQ(End(), 0u);
    fs::remove_all(project_);
    fs::remove(ScriptFile() + ".log");
  }
}

TEST_F(GuiPanel, OptionsWriteOnOkOnlyAndRebuildWithWatcomDiscardsTheTyping) {
  SetUpProject("Watcom");
  OpenPanel();
  Click(panel_, kOptions);
  HWND options = WaitDialog("Options");
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(ItemTextOf(options, 1223), "10000");
  EXPECT_EQ(ItemTextOf(options, 1150), "Frame.skf");
  Type(options, 118, "abc");

  Click(options, 123);
  HWND includes = WaitDialog("Include Files");
  ASSERT_NE(includes, nullptr);
  // The sample's own helper is there already.
  ASSERT_EQ(ListItems(includes, 204), (std::vector<std::string>{"SHOP.H"}));
  std::size_t added = 1;
  for (const char* name : {"b.h", "a.h"}) {
    Type(includes, 203, name);
    Click(includes, 200);
    ASSERT_TRUE(WaitFor([&] { return ListItems(includes, 204).size() == added + 1; })) << name;
    ++added;
  }
  EXPECT_EQ(ListItems(includes, 204), (std::vector<std::string>{"a.h", "b.h", "SHOP.H"}));
  Click(includes, IDOK);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(includes); }));

  Click(options, 129);
  HWND wireless = WaitDialog("Wireless Options");
  ASSERT_NE(wireless, nullptr);
  EXPECT_EQ(SendDlgItemMessageA(wireless, 302, BM_GETCHECK, 0, 0), BST_CHECKED);
  SendDlgItemMessageA(wireless, 301, BM_CLICK, 0, 0);
  Click(wireless, IDOK);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(wireless); }));

  Click(options, IDOK);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(options); }));
  EXPECT_EQ(DesktopKey("MaxUsers"), "0") << "letters are no number";
  EXPECT_EQ(DesktopKey("Includes0"), "a.h");
  EXPECT_EQ(DesktopKey("Includes1"), "b.h");
  EXPECT_EQ(DesktopKey("Includes2"), "SHOP.H");
  EXPECT_EQ(DesktopKey("WirelessOption"), "1");

  Click(panel_, kOptions);
  options = WaitDialog("Options");
  ASSERT_NE(options, nullptr);
  Type(options, 118, "7");
  Click(options, 205);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(options); }));
  EXPECT_EQ(DesktopKey("MaxUsers"), "0");
  EXPECT_EQ(End(), 0u);
}

// MAKE.EXE's reading of its command line.
TEST(MakeLauncher, SplitsTheRedirectionFromTheMakeArguments) {
  using tq::make_launcher::ParseCommandTail;
  struct Case {
    const char* tail;
    std::vector<std::string> arguments;
    const char* output;
  };
  for (const Case& c : {
           Case{"-f SALES.mak>SALES.msg", {"-f", "SALES.mak"}, "SALES.msg"},
           Case{"-f SALES.mak > SALES.msg", {"-f", "SALES.mak"}, "SALES.msg"},
           Case{"-f \"my app.mak\">\"my app.msg\"", {"-f", "my app.mak"}, "my app.msg"},
           Case{"-f \"a>b.mak\"", {"-f", "a>b.mak"}, ""},
           Case{"-f X.mak>>X.msg", {"-f", "X.mak"}, "X.msg"},
       }) {
    SCOPED_TRACE(c.tail);
    const auto plan = ParseCommandTail(c.tail);
    EXPECT_EQ(plan.arguments, c.arguments);
    EXPECT_EQ(plan.output, c.output);
  }
  EXPECT_EQ(tq::make_launcher::CommandTail("\"C:\\x y\\MAKE.EXE\" -f A.mak>A.msg"), "-f A.mak>A.msg");
  const auto line = tq::make_launcher::ShellLine(ParseCommandTail("-f Z:\\p\\it's.mak>o.msg"),
                                                 "make", "/p", "/t/m",
                                                 [](const std::string&) { return std::string("/p/it's.mak"); });
  EXPECT_EQ(line, "cd '/p' && 'make' '-f' '/p/it'\\''s.mak' >'o.msg' 2>&1; echo $? >'/t/m.part' && "
                  "mv '/t/m.part' '/t/m'");
}

}  // namespace
}  // namespace tq::gui
