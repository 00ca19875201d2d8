// The sample with its customers in a database server: generated, built
// against the build tree's kit and run under Wine, two copies at once on
// the one table from two folders, as on two machines: only the server's
// record locks stand between them. Runs when a server is set up
// (TQSQL_CONNECT, and ODBCSYSINI naming the 32-bit client's settings), as
// the test command does.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/ui.h"
#include "dataaccess/data_file.h"
#include "generator/tqgen_command.h"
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
using tq::kittest::BoxText;
using tq::kittest::ChildWithText;

// Every file of the project that names the customers' xBase file names the
// server's file instead (a name of the same length).
void PointAtTheServer(const fs::path& project) {
  for (const fs::directory_entry& e : fs::directory_iterator(project)) {
    if (!e.is_regular_file()) continue;
    std::string bytes = tq::test::ReadAll(e.path().string());
    bool changed = false;
    for (std::size_t at = bytes.find("CUSTOMER.DBF"); at != std::string::npos;
         at = bytes.find("CUSTOMER.DBF", at + 1)) {
      bytes.replace(at, 12, "CUSTOMER.TQS");
      changed = true;
    }
    if (changed) tq::test::WriteAll(e.path().string(), bytes);
  }
}

class KitServerApp : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!std::getenv("TQSQL_CONNECT")) return;
    project_ = new fs::path(tq::kittest::CopySample("tqkit-server"));
    ASSERT_FALSE(project_->empty());
    const fs::path kit = tq::kittest::KitFolder();
    const std::string ini = tq::kittest::WriteBuildIni(*project_);
    WritePrivateProfileStringA("FileAccessDLLs", "DLL3", "SQL .TQS TQSQL.DLL", ini.c_str());
    // The customers move into the server, their definitions beside them.
    Program copy;
    ASSERT_TRUE(copy.Start(ExeFolder() + "tqdata.exe",
                           "--ini build.ini copy CUSTOMER.DBF CUSTOMER.TQS", project_->string()));
    ASSERT_EQ(copy.WaitForExit(120000), 0u);
    ASSERT_TRUE(fs::exists(*project_ / "CUSTOMER.TQS"));
    PointAtTheServer(*project_);
    const std::string desktop = (*project_ / "SALES.TQN").string();
    WritePrivateProfileStringA("Generic App", "MaxUsers", "2", desktop.c_str());
    ASSERT_EQ(tq::RunTqgen({"--ini", ini, "--source", kit.string(), desktop}), 0);
    // The program declares the customers as the server's file.
    std::string declarations;
    for (const fs::directory_entry& e : fs::directory_iterator(*project_))
      if (e.path().extension() == ".db") declarations += tq::test::ReadAll(e.path().string());
    ASSERT_NE(declarations.find("AddFile(\"CUSTOMER.TQS\", \"TQSQL.DLL\""), std::string::npos)
        << declarations;
    tq::kittest::BuildWithMake(*project_, "SALES");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(fs::exists(*project_ / "TQSQL.DLL"));
  }
  static void TearDownTestSuite() {
    if (!project_) return;
    std::error_code ec;
    fs::remove_all(*project_, ec);
    delete project_;
    project_ = nullptr;
  }

  void SetUp() override {
    if (!std::getenv("TQSQL_CONNECT")) GTEST_SKIP() << "no database server: TQSQL_CONNECT is not set";
    ASSERT_TRUE(project_ && fs::exists(*project_ / "SALES.exe")) << "the sample was not built";
    // The second machine: the program and its files in a folder of its own,
    // its lock and user files its own; the descriptors name the same table.
    fs::copy(*project_, dir_.path() / "second", fs::copy_options::recursive);
  }

  using Copy = tq::kittest::SampleCopy;
  static bool Start(Copy& c, const fs::path& folder) { return tq::kittest::StartSample(c, folder); }
  // The Customers window, showing the first customer read from the server.
  static bool OpenCustomers(Copy& c) { return tq::kittest::OpenCustomers(c); }
  static bool Close(Copy& c) { return tq::kittest::CloseSample(c); }
  std::string CustomerName(int record) {
    return tq::kittest::CustomerName("TQSQL.DLL", *project_ / "CUSTOMER.TQS", record);
  }

  static fs::path* project_;
  tq::test::TempDir dir_;
};

fs::path* KitServerApp::project_ = nullptr;

TEST_F(KitServerApp, TwoMachinesShareTheServersTableAndNeverEditOneRecordAtOnce) {
  Copy a, b;
  ASSERT_TRUE(Start(a, *project_));
  ASSERT_TRUE(Start(b, dir_.path() / "second"));
  ASSERT_TRUE(OpenCustomers(a));
  ASSERT_TRUE(OpenCustomers(b));

  // The first copy starts editing the record.
  HWND name_a = ChildWithText(a.window, "TarquilEDIT", "Abbott Hardware");
  SendMessageA(name_a, EM_SETSEL, 100, 100);
  SendMessageA(name_a, WM_CHAR, '!', 0);
  EXPECT_EQ(TextOf(name_a), "Abbott Hardware!");

  // The second copy is refused, with the lock message, and keeps the record.
  HWND name_b = ChildWithText(b.window, "TarquilEDIT", "Abbott Hardware");
  PostMessageA(name_b, WM_CHAR, '?', 0);
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = FindTopWindow(b.program.id(), "#32770", "Corner Shop Sales")) != nullptr; }));
  EXPECT_NE(BoxText(box).find("File is Locked by Another User"), std::string::npos) << BoxText(box);
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));
  EXPECT_EQ(TextOf(name_b), "Abbott Hardware");

  // The first copy saves into the server; nothing of it is lost, and once it
  // has ended the second copy may edit the record (read again: the first
  // copy's change is there) and save its own change over it.
  SendMessageA(ChildWithText(a.window, "TarquilBUTTON", "OK"), BM_CLICK, 0, 0);
  ASSERT_TRUE(Close(a));
  EXPECT_EQ(CustomerName(1), "Abbott Hardware!");
  PostMessageA(name_b, WM_CHAR, '?', 0);
  HWND again = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    const std::string t = TextOf(name_b);
    again = FindTopWindow(b.program.id(), "#32770", "Corner Shop Sales");
    return again || t.find('?') != std::string::npos;
  })) << TextOf(name_b);
  ASSERT_EQ(again, nullptr) << BoxText(again);
  const std::string saved_b = TextOf(name_b);
  EXPECT_NE(saved_b.find("Abbott Hardware!"), std::string::npos) << saved_b;
  EXPECT_EQ(FindTopWindow(b.program.id(), "#32770", "Corner Shop Sales"), nullptr);
  SendMessageA(ChildWithText(b.window, "TarquilBUTTON", "OK"), BM_CLICK, 0, 0);
  ASSERT_TRUE(Close(b));
  EXPECT_EQ(CustomerName(1), saved_b);
}

// The user limit (2) counts the copies of every machine on the server: a
// third, from a folder of its own, is refused while two work, and starts
// once one of them has ended.
TEST_F(KitServerApp, AThirdMachineWaitsWhileTheTwoUsersAllowedWork) {
  fs::copy(*project_, dir_.path() / "third", fs::copy_options::recursive);
  Copy a, b, c;
  ASSERT_TRUE(Start(a, *project_));
  ASSERT_TRUE(Start(b, dir_.path() / "second"));
  ASSERT_TRUE(c.program.Start((dir_.path() / "third" / "SALES.exe").string(), "",
                              (dir_.path() / "third").string()));
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = FindTopWindow(c.program.id(), "#32770", "Corner Shop Sales")) != nullptr; }, 30000));
  EXPECT_NE(BoxText(box).find("All 2 Users Allowed Are Working"), std::string::npos) << BoxText(box);
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(c.program.WaitForExit(20000), 1u);
  ASSERT_TRUE(Close(a));
  Copy again;
  ASSERT_TRUE(Start(again, dir_.path() / "third"));
  ASSERT_TRUE(Close(again));
  ASSERT_TRUE(Close(b));
}

}  // namespace
