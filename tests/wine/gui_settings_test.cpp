// The Settings menu's dialogs of Tarquil.exe, worked like a person would.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui_harness.h"

namespace tq::gui {
namespace {

// These numbers must match the control ids in the program's dialogs. kDefault is the button
// clicked both in Directories and in Custom File Editor.
constexpr int kInclude = 110, kLibrary = 111, kDefault = 114, kSource = 1216, kHelp = 998;
constexpr int kField = 200, kLabel = 201, kBrowse = 138;
constexpr int kType = 667, kExtension = 668, kLibraryName = 669, kAdd = 671, kDefaultList = 673;

using GuiSettings = TarquilTest;

// The items of a list or combo box of another process. The wide forms of
// the messages are the ones whose text comes back whole across processes.
std::vector<std::string> Items(HWND dlg, int id, UINT count, UINT get) {
  std::vector<std::string> items;
  // The count is read once, before the loop, so the list must not change while its rows are being
  // fetched.
  const int n = static_cast<int>(SendDlgItemMessageW(dlg, id, count, 0, 0));
  for (int i = 0; i < n; ++i) {
    // Neither get message carries a buffer size, so a row must fit in 127 characters plus the
    // terminator. The zeroed buffer turns a row that can't be read into an empty string.
    wchar_t wide[128] = {};
    SendDlgItemMessageW(dlg, id, get, i, reinterpret_cast<LPARAM>(wide));
    char text[128] = {};
    // The length -1 converts the terminator too, so text ends properly. CP_ACP yields the narrow
    // form that the tests compare with their literals.
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    items.push_back(text);
  }
  return items;
}

// Combo boxes and list boxes use different message numbers for the same questions, so the count
// and get messages must come from the same family as the control.
std::vector<std::string> ComboItems(HWND dlg, int id) { return Items(dlg, id, CB_GETCOUNT, CB_GETLBTEXT); }
std::vector<std::string> ListItems(HWND dlg, int id) { return Items(dlg, id, LB_GETCOUNT, LB_GETTEXT); }

TEST_F(GuiSettings, DirectoriesShowDefaultAndStoreThePaths) {
  Configure("Compiler=Borlandc\r\n");
  ASSERT_TRUE(Start());
  Command(1612);
  HWND dlg = WaitDialog("Directories");
  ASSERT_NE(dlg, nullptr);
  // The default paths follow the Compiler setting: Borlandc gives C:\BORLANDC here, while MSC
  // gives C:\MSC in the next test.
  EXPECT_EQ(ItemTextOf(dlg, kInclude), "C:\\BORLANDC\\INCLUDE;");
  EXPECT_EQ(ItemTextOf(dlg, kLibrary), "C:\\BORLANDC\\LIB;");
  EXPECT_EQ(ItemTextOf(dlg, kSource), dir_.file("SOURCE"));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, kHelp)));

  // This path is typed only to be lost: its disappearance after Default shows that the button
  // overwrites fields that already hold something.
  Type(dlg, kLibrary, "L:\\MINE");
  Click(dlg, kDefault);
  // The source field is the one to wait on because Default changes its text. The include field
  // reads the same before and after, so it could not show that the click was handled.
  ASSERT_TRUE(WaitFor([&] { return ItemTextOf(dlg, kSource) == "C:\\TQ4W\\SOURCE"; }));
  EXPECT_EQ(ItemTextOf(dlg, kLibrary), "C:\\BORLANDC\\LIB;");
  // Typed after Default, so that OK has to store one edited path beside two default ones.
  Type(dlg, kInclude, "X:\\INC;Y:\\INC");
  Click(dlg, IDOK);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dlg); }));
  // The typed text is stored as it stands, with no semicolon added at its end.
  EXPECT_EQ(Setting("CompilerInclude"), "X:\\INC;Y:\\INC");
  EXPECT_EQ(Setting("CompilerLibrary"), "C:\\BORLANDC\\LIB;");
  EXPECT_EQ(Setting("TarquilSource"), "C:\\TQ4W\\SOURCE");
  EXPECT_EQ(End(), 0u);
}

TEST_F(GuiSettings, ChoosingACompilerStoresItAndConfirmsThePaths) {
  Configure();
  ASSERT_TRUE(Start());
  Command(1607);
  HWND dlg = WaitDialog("Directories");
  ASSERT_NE(dlg, nullptr);
  // The compiler is already stored while the dialog is still open, so the Cancel below can hold
  // back only the paths.
  EXPECT_EQ(Setting("Compiler"), "MSC");
  EXPECT_EQ(ItemTextOf(dlg, kInclude), "C:\\MSC\\INCLUDE;");
  Click(dlg, IDCANCEL);
  // The next dialog has the same title. Without this wait, WaitDialog could find the one that is
  // just closing.
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dlg); }));
  EXPECT_EQ(Setting("CompilerInclude"), "<absent>") << "Cancel writes nothing";

  Command(1611);  // "&Other (mingw-w64)"
  dlg = WaitDialog("Directories");
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(Setting("Compiler"), "Other");
  Click(dlg, IDCANCEL);
  EXPECT_EQ(End(), 0u);
}

TEST_F(GuiSettings, IconAndCustomEditorDialogs) {
  Configure();
  // The scripted path is what the Browse button's file dialog answers with, and it lands in the
  // field below.
  Script("file C:\\TOOLS\\PAINT.EXE\n");
  ASSERT_TRUE(Start());

  Command(1614);
  HWND dlg = WaitDialog("Icon Editor");
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(ItemTextOf(dlg, kLabel), "&Icon Editor");
  EXPECT_EQ(ItemTextOf(dlg, kField), "Workshop");
  Click(dlg, kBrowse);
  ASSERT_TRUE(WaitFor([&] { return ItemTextOf(dlg, kField) == "C:\\TOOLS\\PAINT.EXE"; }));
  // The logged request holds the title, the field's text at the time of the click, the default
  // extension and the filter pairs.
  EXPECT_TRUE(LogHas("file open Icon Editor Name | Workshop | EXE | Exe Files (.EXE)|*.EXE|Bat Files (.BAT)|*.BAT|"));
  Click(dlg, IDOK);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dlg); }));
  EXPECT_EQ(Setting("IconEditor"), "C:\\TOOLS\\PAINT.EXE");

  Command(1615);
  dlg = WaitDialog("Custom File Editor");
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(ItemTextOf(dlg, kLabel), "Custom &Editor");
  EXPECT_EQ(ItemTextOf(dlg, kField), "Default");
  Type(dlg, kField, "notepad.exe");
  Click(dlg, IDOK);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dlg); }));
  EXPECT_EQ(Setting("CustomEditor"), "notepad.exe");

  // Opened a third time with notepad.exe stored, so that Default has something to replace.
  Command(1615);
  dlg = WaitDialog("Custom File Editor");
  ASSERT_NE(dlg, nullptr);
  Click(dlg, kDefault);
  ASSERT_TRUE(WaitFor([&] { return ItemTextOf(dlg, kField) == "Default"; }));
  Click(dlg, IDOK);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dlg); }));
  EXPECT_EQ(Setting("CustomEditor"), "Default");
  EXPECT_EQ(End(), 0u);
}

TEST_F(GuiSettings, TheDriverRegistryDialogShowsAddsAndStores) {
  // The registry lines read type, extension, library. The default extension .TQB belongs to DLL2,
  // which is why TQC3 comes first in the lists below although it is the second line.
  Configure("DefaultDLLExt=.TQB\r\n[FileAccessDLLs]\r\nDLL1=XBASE .DBF QXB.DLL\r\nDLL2=TQC3 .TQB TQC3.DLL\r\n");
  Script("box yes\n");
  ASSERT_TRUE(Start());
  Command(1613);
  HWND dlg = WaitDialog("DLL's For DataBase Files");
  ASSERT_NE(dlg, nullptr);
  // The three combo boxes run in parallel: row 0 is TQC3, .TQB, TQC3.DLL and row 1 is XBASE, .DBF,
  // QXB.DLL.
  EXPECT_EQ(ComboItems(dlg, kType), (std::vector<std::string>{"TQC3", "XBASE"}));
  EXPECT_EQ(ComboItems(dlg, kExtension), (std::vector<std::string>{".TQB", ".DBF"}));
  EXPECT_EQ(ComboItems(dlg, kLibraryName), (std::vector<std::string>{"TQC3.DLL", "QXB.DLL"}));
  EXPECT_EQ(ListItems(dlg, kDefaultList), (std::vector<std::string>{"Default>", ""}));

  // A row chosen in one column is chosen in the others.
  SendDlgItemMessageA(dlg, kExtension, CB_SETCURSEL, 1, 0);
  // CB_SETCURSEL does not notify the parent, so the test sends the CBN_SELCHANGE that a user's
  // choice would cause.
  SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(kExtension, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(GetDlgItem(dlg, kExtension)));
  EXPECT_EQ(SendDlgItemMessageA(dlg, kType, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(SendDlgItemMessageA(dlg, kLibraryName, CB_GETCURSEL, 0, 0), 1);

  // Typed in lower case on purpose: the list and the settings file are expected to show the entry
  // in capitals.
  Type(dlg, kType, "paradox");
  Type(dlg, kExtension, ".pdb");
  Type(dlg, kLibraryName, "nope.dll");
  Click(dlg, kAdd);
  ASSERT_TRUE(WaitLog("Question 6: DLL  nope.dll  Not Found  ...  Add Anyway ?"));
  // The row is added only after the question is answered, so the log line alone does not mean that
  // the list has grown.
  ASSERT_TRUE(WaitFor([&] { return ComboItems(dlg, kType).size() == 3; }));
  EXPECT_EQ(ComboItems(dlg, kType)[1], "PARADOX") << "after the default entry";

  // Clicking a row of the Default list makes its extension the default.
  SendDlgItemMessageA(dlg, kDefaultList, LB_SETCURSEL, 2, 0);
  // LB_SETCURSEL is silent as well. Row 2 is XBASE by now, since PARADOX went in at row 1 and
  // pushed it down.
  SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(kDefaultList, LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(GetDlgItem(dlg, kDefaultList)));
  EXPECT_EQ(ComboItems(dlg, kType)[0], "XBASE");

  Click(dlg, IDOK);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dlg); }));
  // The added driver becomes DLL1 in the file. The section is named here because Setting takes
  // only a key.
  EXPECT_EQ(tq::platform::ProfileString("FileAccessDLLs", "DLL1", "", Ini()), "PARADOX .PDB NOPE.DLL");
  EXPECT_EQ(Setting("DefaultDLLExt"), ".DBF");
  EXPECT_EQ(End(), 0u);
}

TEST_F(GuiSettings, AboutBoxClosesWithOk) {
  Configure();
  ASSERT_TRUE(Start());
  // Once the splash (the same dialog) has gone.
  ASSERT_TRUE(WaitFor([&] { return !FindTopWindow(program_.id(), "#32770", "About Tarquil"); }));
  Command(1619);
  HWND about = WaitDialog("About Tarquil");
  ASSERT_NE(about, nullptr);
  // The splash hides its OK button, so a visible one tells the menu's box from it.
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(about, IDOK)));
  Click(about, IDOK);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(about); }));
  EXPECT_EQ(End(), 0u);
}

}  // namespace
}  // namespace tq::gui
