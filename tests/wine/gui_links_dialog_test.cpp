// The links dialog's view over the sample project's definitions and link
// file, driven by messages: what the lists show, rows marked together, and
// Delete Current Link stored by OK.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/ui.h"
#include "dataaccess/data_file.h"
#include "datadesign/links_dialog.h"
#include "datadesign/ui/links_dialog_view.h"
#include "generator/link_list.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Polls up to 500 times with 10 ms sleeps, so about five seconds at least, then checks once more
// so that a condition met during the last sleep still counts.
bool WaitFor(const std::function<bool()>& ready) {
  for (int i = 0; i < 500; ++i) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return ready();
}

// Carries the result out of the EnumWindows callback, which receives its address as the LPARAM.
struct Search {
  HWND found = nullptr;
};

// Returning FALSE stops the enumeration at the first match. The process id is compared as well as
// the caption, so a "File Links" window of another process is passed over.
BOOL CALLBACK MatchLinks(HWND window, LPARAM lparam) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  char text[64] = {};
  GetWindowTextA(window, text, sizeof text);
  if (pid == GetCurrentProcessId() && std::string(text) == "File Links") {
    reinterpret_cast<Search*>(lparam)->found = window;
    return FALSE;
  }
  return TRUE;
}

// LB_GETTEXT is given no buffer size, so the rows read here must stay under 128 characters with
// their terminator.
std::string ListText(HWND dialog, int id, int row) {
  char text[128] = {};
  SendDlgItemMessageA(dialog, id, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
  return text;
}

std::vector<std::string> Column(HWND dialog, int id) {
  std::vector<std::string> out;
  const int n = static_cast<int>(SendDlgItemMessageA(dialog, id, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) out.push_back(ListText(dialog, id, i));
  return out;
}

// LB_GETSEL answers LB_ERR, which is negative, for a bad row; comparing with > 0 keeps that from
// counting as selected.
bool Selected(HWND dialog, int id, int row) {
  return SendDlgItemMessageA(dialog, id, LB_GETSEL, static_cast<WPARAM>(row), 0) > 0;
}

// A list box sends no LBN_SELCHANGE when its selection is set by message, so the tests send it
// themselves. SendMessage returns only after the dialog has handled it, so results can be checked
// on the next line.
void Notify(HWND dialog, int id, int code) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

tq::FieldInfo Field(const char* name, std::int32_t type, int width) {
  tq::FieldInfo f;
  f.name = name;
  f.type = type;
  f.width = width;
  return f;
}

class LinksDialogView : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* data = std::getenv("TQ_TEST_DATA");
    // Checked first because a path must not be built from a null pointer.
    ASSERT_NE(data, nullptr);
    const fs::path examples = fs::path(data) / ".." / ".." / "examples";
    // The test deletes a link and stores it, so it works on copies and leaves the examples
    // unchanged.
    for (const char* name : {"CUSTOMER.ABF", "ORDERS.ABF", "ITEMS.AQB", "SALES.lnk"})
      fs::copy_file(examples / name, dir_.path() / name);
  }
  tq::test::TempDir dir_;
  tq::ScriptedUI ui_;
};

TEST_F(LinksDialogView, ShowsTheLinksMarksRowsTogetherAndStoresADeletedLinkOnOk) {
  const std::vector<tq::FieldInfo> fields = {Field("CUSTNO", TQ_FT_NUMERIC, 6),
                                             Field("NAME", TQ_FT_CHAR, 30),
                                             Field("CITY", TQ_FT_CHAR, 20)};
  std::atomic<bool> found{false};
  // The dialog occupies the test's thread until it is closed, so a second thread inspects it and
  // finally presses OK.
  std::thread driver([&] {
    Search s;
    if (!WaitFor([&] {
          EnumWindows(MatchLinks, reinterpret_cast<LPARAM>(&s));
          return s.found && IsWindowVisible(s.found);
        }))
      return;
    found = true;
    HWND d = s.found;
    char text[64] = {};
    GetDlgItemTextA(d, tq::kLinksParentNameId, text, sizeof text);
    EXPECT_STREQ(text, "CUSTOMER.DBF");
    EXPECT_EQ(Column(d, tq::kLinksParentFieldsId), (std::vector<std::string>{"CUSTNO", "NAME", "CITY"}));
    EXPECT_EQ(Column(d, tq::kLinksParentTypesId), (std::vector<std::string>{"numeric", "char", "char"}));
    EXPECT_EQ(Column(d, tq::kLinksParentSizesId), (std::vector<std::string>{"6", "30", "20"}));
    // The lists run in parallel, one row per field: only CUSTNO, row 0, is linked, so the other
    // rows hold empty strings.
    EXPECT_EQ(Column(d, tq::kLinksLinkedToId), (std::vector<std::string>{"CUSTNO", "", ""}));
    EXPECT_EQ(Column(d, tq::kLinksMarkerId), (std::vector<std::string>{"*", "", ""}));
    EXPECT_EQ(Column(d, tq::kLinksChildrenId), (std::vector<std::string>{"ORDERS.DBF"}));
    EXPECT_EQ(Column(d, tq::kLinksChildKeyId), (std::vector<std::string>{"ORDNO"}));
    EXPECT_EQ(Column(d, tq::kLinksChildKeySizeId), (std::vector<std::string>{"6"}));

    // A row marked in the size column is marked in all the parent's lists.
    SendDlgItemMessageA(d, tq::kLinksParentSizesId, LB_SETSEL, TRUE, 2);
    Notify(d, tq::kLinksParentSizesId, LBN_SELCHANGE);
    // Row 2 is CITY. Row 0 is checked too, to show that the mark did not spread to other rows.
    for (int id : {tq::kLinksParentFieldsId, tq::kLinksParentTypesId, tq::kLinksLinkedToId})
      EXPECT_TRUE(Selected(d, id, 2) && !Selected(d, id, 0)) << id;
    // Choosing the key's type chooses the key.
    SendDlgItemMessageA(d, tq::kLinksChildKeyTypeId, LB_SETCURSEL, 0, 0);
    Notify(d, tq::kLinksChildKeyTypeId, LBN_SELCHANGE);
    EXPECT_EQ(SendDlgItemMessageA(d, tq::kLinksChildKeyId, LB_GETCURSEL, 0, 0), 0);

    Notify(d, tq::kLinksDeleteCurrentId, BN_CLICKED);
    EXPECT_TRUE(Column(d, tq::kLinksChildrenId).empty());
    // The three rows remain, since the fields are still there; only the link text is gone.
    EXPECT_EQ(Column(d, tq::kLinksLinkedToId), (std::vector<std::string>{"", "", ""}));
    // Posted, not sent, so this thread does not wait on a dialog that is closing.
    PostMessageA(d, WM_COMMAND, IDOK, 0);
  });
  const bool ok = tq::ui::RunLinksDialog(nullptr, "CUSTOMER.DBF", "SALES.lnk", fields);
  // Joined before the assertion: a failing ASSERT returns from the test, and destroying a thread
  // that is still joinable ends the program.
  driver.join();
  ASSERT_TRUE(found) << "no dialog \"File Links\"";
  EXPECT_TRUE(ok);
  tq::LinkList links;
  // Read again from the file, so the checks see what OK stored; the link from ORDERS.DBF to
  // ITEMS.TQB must have survived the deletion.
  links.Load("SALES.lnk", true);
  EXPECT_TRUE(links.ChildrenOf("CUSTOMER.DBF").empty());
  EXPECT_EQ(links.ChildrenOf("ORDERS.DBF"), (std::vector<std::string>{"ITEMS.TQB"}));
  EXPECT_TRUE(ui_.messages.empty());
}

}  // namespace
