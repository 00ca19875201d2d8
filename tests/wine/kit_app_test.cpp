// The sample project generated, built against the build tree's kit with the
// "Other" compiler's command line, and run: a data-entry program that
// writes what is typed into its data files, and whose copies share them
// without overwriting each other's records.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/ui.h"
#include "dataaccess/data_file.h"
#include "generator/tqgen_command.h"
#include "platform/profile.h"
#include "support/test_support.h"
#include "wine/gui_harness.h"
#include "wine/kit_project.h"

namespace {

namespace fs = std::filesystem;
using tq::gui::ExeFolder;
using tq::gui::FindTopWindow;
using tq::gui::Program;
using tq::gui::TextOf;
using tq::gui::WaitFor;

using tq::kittest::kCustomersCommand;
using tq::kittest::BoxText;
using tq::kittest::ChildWithText;

class KitApp : public ::testing::Test {
 protected:
  // Generates and builds the sample once, as a two-user application.
  static void SetUpTestSuite() {
    project_ = new fs::path(tq::kittest::CopySample("tqkit-app"));
    ASSERT_FALSE(project_->empty());
    const fs::path kit = tq::kittest::KitFolder();
    ASSERT_TRUE(fs::exists(kit / "TQWB.LIB")) << kit;
    const std::string ini = tq::kittest::WriteBuildIni(*project_);
    const std::string desktop = (*project_ / "SALES.TQN").string();
    WritePrivateProfileStringA("Generic App", "MaxUsers", "2", desktop.c_str());
    ASSERT_EQ(tq::RunTqgen({"--ini", ini, "--source", kit.string(), desktop}), 0);
    ASSERT_TRUE(fs::exists(*project_ / "Locks.NET"));
    tq::kittest::BuildWithMake(*project_, "SALES");
    if (HasFatalFailure()) return;
    const std::string messages = tq::test::ReadAll((*project_ / "SALES.msg").string());
    // The makefile put the drivers the application loads beside it.
    for (const char* dll : {"QXB.DLL", "TQC3.DLL"}) {
      ASSERT_TRUE(fs::exists(*project_ / dll)) << dll << "\n" << messages;
      EXPECT_EQ(fs::file_size(*project_ / dll), fs::file_size(kit / dll)) << dll;
    }
  }
  static void TearDownTestSuite() {
    if (!project_) return;
    std::error_code ec;
    fs::remove_all(*project_, ec);
    delete project_;
    project_ = nullptr;
  }

  // Each test works on its own copy of the built application.
  void SetUp() override {
    ASSERT_TRUE(project_ && fs::exists(*project_ / "SALES.exe")) << "the sample was not built";
    fs::copy(*project_, dir_.path() / "app", fs::copy_options::recursive);
    app_ = dir_.path() / "app";
  }

  using Copy = tq::kittest::SampleCopy;
  bool Start(Copy& c) { return tq::kittest::StartSample(c, app_); }
  static bool OpenCustomers(Copy& c) { return tq::kittest::OpenCustomers(c); }

  static HWND Name(const Copy& c) { return ChildWithText(c.window, "TarquilEDIT", "Abbott Hardware"); }

  static bool Close(Copy& c) { return tq::kittest::CloseSample(c); }
  std::string CustomerName(int record) {
    return tq::kittest::CustomerName("QXB.DLL", app_ / "CUSTOMER.DBF", record);
  }

  static fs::path* project_;
  tq::test::TempDir dir_;
  fs::path app_;
};

fs::path* KitApp::project_ = nullptr;

TEST_F(KitApp, TheSampleRunsAsADataEntryProgramThatWritesItsDataFile) {
  Copy a;
  ASSERT_TRUE(Start(a));
  // The status line shows the help text of the menu item being chosen (the
  // string table the generator wrote). Menus stay inside their process under
  // Wine, so the item is named by its command only.
  SendMessageA(a.frame, WM_MENUSELECT, MAKEWPARAM(kCustomersCommand, MF_STRING | MF_HILITE), 1);
  HWND status = FindWindowExA(a.frame, nullptr, "TarquilStatusLine", nullptr);
  EXPECT_EQ(TextOf(status).find("Look up, add and change customers"), 0u) << TextOf(status);
  ASSERT_TRUE(OpenCustomers(a));
  HWND name = Name(a);
  SendMessageA(name, EM_SETSEL, 100, 100);
  for (char k : std::string(" inc")) SendMessageA(name, WM_CHAR, static_cast<unsigned char>(k), 0);
  EXPECT_EQ(TextOf(name), "Abbott Hardware Inc") << "30S capitalises the word";
  HWND ok = ChildWithText(a.window, "TarquilBUTTON", "OK");
  ASSERT_NE(ok, nullptr);
  SendMessageA(ok, BM_CLICK, 0, 0);
  ASSERT_TRUE(Close(a));
  EXPECT_EQ(CustomerName(1), "Abbott Hardware Inc");
}

TEST_F(KitApp, TwoCopiesNeverEditOneRecordAtOnceAndAThirdCopyIsRefused) {
  // The limit is the application's own: a list of users with room for
  // five (left from another build, say) lets no third user in.
  tq::test::WriteAll((app_ / "Users.LST").string(), std::string(2 + 5 * 4, '\0'));
  Copy a, b;
  ASSERT_TRUE(Start(a));
  ASSERT_TRUE(Start(b));
  ASSERT_TRUE(OpenCustomers(a));
  ASSERT_TRUE(OpenCustomers(b));

  // The first copy starts editing the record.
  HWND name_a = Name(a);
  SendMessageA(name_a, EM_SETSEL, 100, 100);
  SendMessageA(name_a, WM_CHAR, '!', 0);
  EXPECT_EQ(TextOf(name_a), "Abbott Hardware!");

  // The second copy is refused, with the lock message, and keeps the record.
  HWND name_b = Name(b);
  PostMessageA(name_b, WM_CHAR, '?', 0);
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = FindTopWindow(b.program.id(), "#32770", "Corner Shop Sales")) != nullptr; }));
  EXPECT_NE(BoxText(box).find("File is Locked by Another User"), std::string::npos) << BoxText(box);
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));
  EXPECT_EQ(TextOf(name_b), "Abbott Hardware") << "the refused key is not taken";

  // Two users are allowed: a third copy says so and ends.
  Copy c;
  ASSERT_TRUE(c.program.Start((app_ / "SALES.exe").string(), "", app_.string()));
  HWND refused = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (refused = FindTopWindow(c.program.id(), "#32770", "Corner Shop Sales")) != nullptr; }, 30000));
  EXPECT_NE(BoxText(refused).find("All 2 Users Allowed Are Working"), std::string::npos)
      << BoxText(refused);
  PostMessageA(refused, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(c.program.WaitForExit(20000), 1u);

  // The first copy saves; nothing of it is lost.
  SendMessageA(ChildWithText(a.window, "TarquilBUTTON", "OK"), BM_CLICK, 0, 0);
  ASSERT_TRUE(Close(a));
  ASSERT_TRUE(Close(b));
  EXPECT_EQ(CustomerName(1), "Abbott Hardware!");
}

// A new library links the program again, and the drivers come back too.
TEST_F(KitApp, TheProgramIsLinkedAgainWhenTheLibraryChanges) {
  const fs::path kit = tq::kittest::KitFolder();
  const auto library = fs::last_write_time(kit / "TQWB.LIB");
  using std::chrono::hours;
  // Sources before objects before the program, all before the library.
  for (const fs::directory_entry& e : fs::directory_iterator(app_))
    if (e.is_regular_file()) fs::last_write_time(e.path(), library - hours(3));
  for (const char* object : {"SALES.o", "SALESDD.o", "SALESMM.o", "SALES_res.o"}) {
    ASSERT_TRUE(fs::exists(app_ / object)) << object;
    fs::last_write_time(app_ / object, library - hours(2));
  }
  fs::last_write_time(app_ / "SALES.exe", library - hours(1));
  fs::remove(app_ / "QXB.DLL");

  Program make;
  ASSERT_TRUE(make.Start(ExeFolder() + "MAKE.exe", "-f SALES.MAK>SALES.msg", app_.string()));
  const DWORD code = make.WaitForExit(600000);
  const std::string messages = tq::test::ReadAll((app_ / "SALES.msg").string());
  ASSERT_EQ(code, 0u) << messages;
  EXPECT_GT(fs::last_write_time(app_ / "SALES.exe"), library) << messages;
  EXPECT_NE(messages.find("TQWB.LIB"), std::string::npos) << messages;
  EXPECT_EQ(messages.find(" -c "), std::string::npos) << "nothing compiled: " << messages;
  EXPECT_TRUE(fs::exists(app_ / "QXB.DLL")) << messages;
}

}  // namespace
