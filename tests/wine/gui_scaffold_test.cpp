// File > New Desktop From Data Files in Tarquil.exe: the dialog lists the
// folder's data files, finds the links between them, and Create opens the
// new desktop in its panel.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gui_harness.h"
#include "scaffold_dialog_ids.h"

namespace tq::gui {
namespace {

namespace fs = std::filesystem;

constexpr int kNewFromDataFiles = 24341;

class GuiScaffold : public TarquilTest {};

TEST_F(GuiScaffold, TheDialogFindsTheLinkAndCreateOpensTheNewDesktop) {
  const char* data = std::getenv("TQ_TEST_DATA");
  ASSERT_NE(data, nullptr);
  fs::copy(fs::path(data) / "foreign", dir_.path() / "old", fs::copy_options::recursive);
  Configure();
  ASSERT_TRUE(Start());
  ASSERT_TRUE(WaitFor([&] { return !FindTopWindow(program_.id(), "#32770", "About Tarquil"); }));
  Command(kNewFromDataFiles);
  HWND dlg = WaitDialog("New Desktop From Data Files");
  ASSERT_NE(dlg, nullptr);

  Type(dlg, IDC_SC_FOLDER, (dir_.path() / "old").string());
  Type(dlg, IDC_SC_NAME, "Shop");
  Click(dlg, IDC_SC_FIND);
  HWND links = GetDlgItem(dlg, IDC_SC_LINKS);
  ASSERT_TRUE(WaitFor([&] { return SendMessageA(links, LB_GETCOUNT, 0, 0) == 1; }))
      << "no link found; the log: " << Log();
  EXPECT_EQ(ListRows(links), (std::vector<std::string>{"CLIENTS.DBF CLIENTID -> INVOICES.DBF"}));
  EXPECT_GT(SendMessageA(links, LB_GETSEL, 0, 0), 0) << "the guess is taken unless unticked";
  EXPECT_EQ(ListRows(GetDlgItem(dlg, IDC_SC_FILES)),
            (std::vector<std::string>{"BROKEN.DBF", "CLIENTS.DBF", "INVOICES.DBF", "PRODUCTS.DBF"}));
  EXPECT_NE(ItemTextOf(dlg, IDC_SC_NOTES).find("BROKEN.DBF"), std::string::npos);
  // What the driver said of that file is in the note, not in a box.
  EXPECT_FALSE(LogHas("box ")) << Log();

  Click(dlg, IDOK);
  HWND desktop = WaitChild("DESKTOP");
  ASSERT_NE(desktop, nullptr) << Log() << fs::exists(dir_.path() / "SHOP") << fs::exists(dir_.path() / "SHOP.new");
  EXPECT_TRUE(WaitFor([&] { return TextOf(desktop).find("SHOP.TQN") != std::string::npos; }))
      << TextOf(desktop);
  EXPECT_TRUE(fs::exists(dir_.path() / "SHOP" / "CLIENTS.TQW"));
  EXPECT_TRUE(fs::exists(dir_.path() / "SHOP" / "SHOP.lnk"));
  EXPECT_EQ(End(), 0u);
}

}  // namespace
}  // namespace tq::gui
