// A folder of dBASE files written by another program becomes a whole
// application in one step: scaffolded, generated, built with the "Other"
// compiler's command line and run, its parent window opening the child's
// window on the parent's records through the button of the guessed link.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "generator/tqgen_command.h"
#include "scaffold/scaffold_command.h"
#include "support/test_support.h"
#include "wine/gui_harness.h"
#include "wine/kit_project.h"

namespace {

namespace fs = std::filesystem;
using tq::gui::FindTopWindow;
using tq::gui::Program;
using tq::gui::TextOf;
using tq::gui::WaitFor;
using tq::kittest::ChildWithText;

constexpr int kFirstWindowCommand = 102;   // the first item of the menu: the first data file

HWND DataWindow(HWND frame, const char* caption) {
  HWND client = FindWindowExA(frame, nullptr, "MDICLIENT", nullptr);
  return client ? FindWindowExA(client, nullptr, "Database", caption) : nullptr;
}

TEST(KitScaffold, AFolderOfForeignFilesBecomesAProgramWhoseLinkButtonOpensTheChildRecords) {
  const char* data = std::getenv("TQ_TEST_DATA");
  ASSERT_NE(data, nullptr);
  tq::test::TempDir dir;
  const fs::path foreign = dir.path() / "old data";
  fs::copy(fs::path(data) / "foreign", foreign, fs::copy_options::recursive);
  const fs::path kit = tq::kittest::KitFolder();
  ASSERT_TRUE(fs::exists(kit / "TQWB.LIB")) << kit;
  const std::string ini = tq::kittest::WriteBuildIni(dir.path());

  ASSERT_EQ(tq::scaffold::RunScaffoldCommand({"--ini", ini, "--source", kit.string(), "--into",
                                              dir.path().string(), "--scaffold", foreign.string(),
                                              "Shop"}),
            0);
  const fs::path project = dir.path() / "SHOP";
  ASSERT_EQ(tq::RunTqgen({"--ini", ini, "--source", kit.string(), (project / "SHOP.TQN").string()}),
            0);
  tq::kittest::BuildWithMake(project, "SHOP");
  if (HasFatalFailure()) return;

  Program app;
  ASSERT_TRUE(app.Start((project / "SHOP.exe").string(), "", project.string()));
  HWND frame = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (frame = FindTopWindow(app.id(), "TarquilFrame", "Shop")) != nullptr; },
                      30000));

  // The first window of the menu shows the first client.
  PostMessageA(frame, WM_COMMAND, kFirstWindowCommand, 0);
  HWND clients = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    clients = DataWindow(frame, "Clients");
    return clients && ChildWithText(clients, "TarquilEDIT", "Avery Tools");
  })) << "no Clients window with the first client";
  EXPECT_NE(ChildWithText(clients, "TarquilCHECKBOX", "Active"), nullptr);

  // Its link button opens the invoices of that client.
  HWND button = ChildWithText(clients, "TarquilBUTTON", "&Invoices...");
  ASSERT_NE(button, nullptr);
  PostMessageA(button, BM_CLICK, 0, 0);
  HWND invoices = nullptr;
  EXPECT_TRUE(WaitFor([&] {
    invoices = DataWindow(frame, "Invoices");
    return invoices && ChildWithText(invoices, "TarquilEDIT", "101");
  })) << "no Invoices window on the client's first invoice";

  PostMessageA(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(app.WaitForExit(20000), 0u);
}

}  // namespace
