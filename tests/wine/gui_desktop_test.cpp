// Tarquil.exe's desktop commands: New Desktop, Open Desktop, Save As, the
// close question, and the last desktop kept for the next start.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gui_harness.h"

namespace tq::gui {
namespace {

namespace fs = std::filesystem;
using tq::test::WriteAll;

// Both messages have the same number without clashing: WM_USER values are private to the window
// class that receives them.
constexpr UINT kSetModified = WM_USER + 1;     // client to its child window
constexpr UINT kQueryModified = WM_USER + 1;   // to the status line

class GuiDesktops : public TarquilTest {
 protected:
  // An existing desktop NAME.TQN in the folder `folder` of the test.
  std::string MakeDesktop(const std::string& folder, const std::string& name) {
    // MakeDesktop("proj", "SHOP") writes SHOP.TQN under proj with Title=SHOP. The full path is
    // returned because captions and settings are compared with it.
    fs::create_directories(dir_.path() / folder);
    const std::string file = (dir_.path() / folder / (name + ".TQN")).string();
    WriteAll(file, "[Generic App]\r\nTitle=" + name + "\r\n");
    return file;
  }
  std::string Caption(HWND w) const { return TextOf(w); }
  bool ShowsModified() const { return SendMessageA(StatusLine(), kQueryModified, 0, 0) != 0; }
};

TEST_F(GuiDesktops, NewDesktopMakesTheProjectAndComesBackAtTheNextStart) {
  Configure();
  // The answers are laid down before Start: first the name typed, then Yes to creating the folder.
  // "My-Budget 94" loses its hyphen and is cut to 8 characters, giving MyBudget.
  Script("input My-Budget 94\nbox yes\n");
  ASSERT_TRUE(Start());
  Command(24329);
  HWND desktop = WaitChild("DESKTOP");
  ASSERT_NE(desktop, nullptr);
  EXPECT_EQ(Caption(desktop), "Tarquil Desktop  --  MyBudget.TQN");
  EXPECT_TRUE(LogHas("input New Desktop | Enter New Desktop Name (Truncated to 8 chars) |  -> My-Budget 94"));
  // The number after QuestionCancel is the button answered, here 6, IDYES.
  EXPECT_TRUE(LogHas("box 739 QuestionCancel 6: Create Project Directory:  MyBudget ?"));

  const fs::path project = dir_.path() / "MyBudget";
  for (const char* f : {"MyBudget.TQN", "MyBudget.TQO", "Default.tqm", "Default.ico"})
    EXPECT_TRUE(fs::exists(project / f)) << f;
  EXPECT_EQ(tq::test::ReadAll((project / "Default.tqm").string()), "default menu\r\n");
  // equivalent asks whether both paths lead to the same file, so a different spelling of the path
  // in the setting still passes.
  EXPECT_TRUE(fs::equivalent(Setting("LastDesktop"), project / "MyBudget.TQN"));
  // The window hosts the desktop panel, dialog 3000.
  HWND panel = FindWindowExA(desktop, nullptr, "#32770", nullptr);
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(GetDlgItem(panel, 1010), nullptr);
  EXPECT_NE(GetDlgItem(panel, 2540), nullptr);

  EXPECT_EQ(End(), 0u);
  EXPECT_TRUE(fs::equivalent(Setting("WorkingDir"), project));
  // Started without a file argument, so the desktop can only come from what the first run stored.
  ASSERT_TRUE(Start());
  HWND again = WaitChild("DESKTOP");
  ASSERT_NE(again, nullptr) << "ending with a desktop open reopens it";
  EXPECT_NE(Caption(again).find("MyBudget.TQN"), std::string::npos);
  EXPECT_EQ(End(), 0u);
}

TEST_F(GuiDesktops, ClosingTheDesktopWindowForgetsIt) {
  const std::string shop = MakeDesktop("proj", "SHOP");
  Configure();
  ASSERT_TRUE(Start("\"" + shop + "\""));
  HWND desktop = WaitChild("DESKTOP");
  ASSERT_NE(desktop, nullptr);
  EXPECT_EQ(Caption(desktop), "Tarquil Desktop  --  " + shop);
  EXPECT_EQ(Setting("LastDesktop"), shop);
  // SendMessage returns once the window has handled the close, so the checks below need no
  // waiting.
  SendMessageA(desktop, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(desktop));
  EXPECT_EQ(Setting("LastDesktop"), "");
  EXPECT_EQ(End(), 0u);

  ASSERT_TRUE(Start());
  // Null is the passing result here: the wait has to run out without a desktop window appearing.
  EXPECT_EQ(WaitChild("DESKTOP", 2500), nullptr);
  EXPECT_EQ(End(), 0u);
}

TEST_F(GuiDesktops, UnsavedChangesAskBeforeASecondDesktopOpens) {
  const std::string first = MakeDesktop("one", "FIRST");
  const std::string second = MakeDesktop("two", "SECOND");
  Configure();
  // Two rounds of answers, one for each Open Desktop command below: the second file is picked both
  // times, but the question about changes gets Cancel first and No the second time.
  Script("file " + second + "\nbox cancel\nfile " + second + "\nbox no\n");
  ASSERT_TRUE(Start("\"" + first + "\""));
  HWND desktop = WaitChild("DESKTOP");
  ASSERT_NE(desktop, nullptr);
  // Marks the desktop as changed directly, with no edit needed to bring up the question.
  SendMessageA(desktop, kSetModified, 1, 0);
  EXPECT_TRUE(ShowsModified());

  Command(24330);
  ASSERT_TRUE(WaitLog("box 208 QuestionCancel 2: DeskTop  " + first + "  Has Changed ... Update?"));
  // The log line shows only that the question was answered. Without this wait the next checks
  // could run before the command finished, and miss a window closed too late.
  ASSERT_TRUE(Settled()) << "the command has run to its end";
  EXPECT_TRUE(IsWindow(desktop)) << "Cancel keeps the first desktop";
  EXPECT_EQ(Caption(desktop), "Tarquil Desktop  --  " + first);

  Command(24330);
  // 7 is IDNO: the changes are dropped and the opening goes ahead. The first round logged 2,
  // IDCANCEL, so its line cannot satisfy this wait.
  ASSERT_TRUE(WaitLog("box 208 QuestionCancel 7:"));
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(desktop); }));
  HWND next = WaitChild("DESKTOP");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(Caption(next), "Tarquil Desktop  --  " + second);
  // The changed mark belonged to the first desktop and must not pass to the one that replaced it.
  EXPECT_FALSE(ShowsModified());
  EXPECT_EQ(Setting("LastDesktop"), second);
  EXPECT_EQ(End(), 0u);
}

TEST_F(GuiDesktops, SaveAsMovesTheDesktopToTheNewName) {
  const std::string shop = MakeDesktop("proj", "SHOP");
  const std::string copy = (dir_.path() / "proj" / "COPY.TQN").string();
  Configure();
  Script("file " + copy + "\n");
  ASSERT_TRUE(Start("\"" + shop + "\""));
  HWND desktop = WaitChild("DESKTOP");
  ASSERT_NE(desktop, nullptr);
  Command(24334);
  // The same window takes the new name, so its handle stays good. The caption is awaited before
  // the files are looked at.
  ASSERT_TRUE(WaitFor([&] { return Caption(desktop) == "Tarquil Desktop  --  " + copy; }));
  EXPECT_TRUE(LogHas("file save Save Desktop As: | SHOP.TQN | TQN |"));
  EXPECT_TRUE(fs::exists(dir_.path() / "proj" / "COPY.TQN"));
  EXPECT_TRUE(fs::exists(dir_.path() / "proj" / "COPY.TQO"));
  // Only the file name changes; the title written by MakeDesktop is carried into the copy.
  EXPECT_NE(tq::test::ReadAll(copy).find("Title=SHOP"), std::string::npos);
  EXPECT_EQ(End(), 0u);
}

}  // namespace
}  // namespace tq::gui
