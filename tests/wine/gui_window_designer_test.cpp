// The window designer inside Tarquil.exe, over a copy of the sample
// project, opened from the desktop panel on the orders' window: a field
// placed through the data file and field dialogs (it comes with its label),
// a text placed, dragged and moved with an arrow key, and an item changed
// through its settings dialog, each saved with OK; the window file then
// holds what was done, and the generator still takes it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "generator/tqgen_command.h"
#include "gui_harness.h"
#include "wine/kit_project.h"
#include "windowdesign/window_definition.h"

namespace tq::gui {
namespace {

namespace fs = std::filesystem;
using tq::test::WriteAll;

constexpr int kWindowsCombo = 1080, kWindowsButton = 2530;
constexpr int kPlaceList = 102, kCaptionBox = 105, kFieldList = 120;
constexpr int kPlaceText = 4, kPlaceField = 9;
constexpr UINT kQueryModified = WM_USER + 1;   // to the status line
constexpr UINT kClientSave = 0x630D;           // to a designer: save

class GuiWindowDesigner : public TarquilTest {
 protected:
  void SetUpProject() {
    const char* data = std::getenv("TQ_TEST_DATA");
    ASSERT_NE(data, nullptr);
    project_ = dir_.path() / "proj";
    fs::copy(fs::path(data) / ".." / ".." / "examples", project_, fs::copy_options::recursive);
    kit_ = tq::kittest::KitFolder().string();
    WriteAll(Ini(), "[Tarquil]\r\nToolbar=Horizontal\r\nUserName=u\r\nCompanyName=c\r\n"
                    "Compiler=Other\r\nTarquilSource=" + kit_ +
                    "\r\nGridWidth=9\r\nGridHeight=9\r\nGridOn=TRUE\r\n"
                    "[FileAccessDLLs]\r\nDLL1=XBASE .DBF QXB.DLL\r\nDLL2=TQC3 .TQB TQC3.DLL\r\n");
  }
  std::string Project(const char* name) const { return (project_ / name).string(); }

  // Picks an entry of "Place Item" as a click in its list would.
  static void Arm(HWND bar, int entry) {
    HWND list = GetDlgItem(bar, kPlaceList);
    SendMessageA(list, CB_SETCURSEL, entry, 0);
    PostMessageA(bar, WM_COMMAND, MAKEWPARAM(kPlaceList, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
  }
  // The item window that shows at a point of the window under design.
  static HWND ItemAt(HWND design, int x, int y) {
    HWND w = ChildWindowFromPointEx(design, POINT{x, y}, CWP_SKIPINVISIBLE);
    return w && w != design && ClassOf(w) == "Q_Control" ? w : nullptr;
  }
  static int ItemWindows(HWND design) {
    int n = 0;
    for (HWND w = FindWindowExA(design, nullptr, "Q_Control", nullptr); w;
         w = FindWindowExA(design, w, "Q_Control", nullptr))
      ++n;
    return n;
  }

  // Starts Tarquil on the sample desktop and opens the designer on the
  // orders' window from the panel's window step.
  void OpenOrders() {
    HWND panel = OpenDesktopPanel(Project("SALES.TQN"), project_.string());
    ASSERT_NE(panel, nullptr);
    desktop_ = GetParent(panel);
    // The window step names the orders' window, as if typed.
    HWND combo = GetDlgItem(panel, kWindowsCombo);
    SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("ORDERS.TQW"));
    PostMessageA(panel, WM_COMMAND, MAKEWPARAM(kWindowsCombo, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(combo));
    Click(panel, kWindowsButton);
    child_ = WaitChild("WINDOW");
    ASSERT_NE(child_, nullptr) << Log();
    EXPECT_EQ(TextOf(child_), "Window  --  ORDERS.TQW");
    HWND client = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (client = FindWindowExA(child_, nullptr, "Q_WindowDesigner", nullptr)) != nullptr; })) << Log();
    bar_ = FindWindowExA(client, nullptr, "Q_TDialogWindow", nullptr);
    design_ = FindWindowExA(client, nullptr, "TChildWindow", nullptr);
    ASSERT_NE(bar_, nullptr);
    ASSERT_NE(design_, nullptr);
  }

  fs::path project_;
  std::string kit_;
  HWND desktop_ = nullptr, child_ = nullptr, bar_ = nullptr, design_ = nullptr;
};

TEST_F(GuiWindowDesigner, PlacedAndMovedItemsAreSavedIntoTheWindowFile) {
  SetUpProject();
  WindowDefinition before;
  ASSERT_TRUE(before.Load(Project("ORDERS.TQW")));
  // The data file dialog chooses the customers' file.
  Script("box yes\nfile " + Project("CUSTOMER.DBF") + "\n");
  OpenOrders();
  HWND desktop = desktop_, child = child_, bar = bar_, design = design_;
  EXPECT_EQ(TextOf(design), before.caption);
  EXPECT_EQ(ItemTextOf(bar, kCaptionBox), before.caption);
  const int items = ItemWindows(design);
  EXPECT_EQ(items, static_cast<int>(before.ItemCount()));

  // A field of the customers' file, with its label: the field dialog is the
  // designer's own.
  Arm(bar, kPlaceField);
  PostMessageA(design, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(25, 205));
  HWND fields = WaitDialog("CUSTOMER.DBF  File");
  ASSERT_NE(fields, nullptr) << Log();
  const LRESULT city = SendDlgItemMessageA(fields, kFieldList, LB_FINDSTRINGEXACT,
                                           static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("CITY"));
  ASSERT_GE(city, 0);
  SendDlgItemMessageA(fields, kFieldList, LB_SETCURSEL, static_cast<WPARAM>(city), 0);
  Click(fields, IDOK);
  ASSERT_TRUE(WaitFor([&] { return ItemWindows(design) == items + 2; })) << Log();

  // A text, then dragged by 40 pixels to the right and 20 down.
  Arm(bar, kPlaceText);
  PostMessageA(design, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 25));
  ASSERT_TRUE(WaitFor([&] { return ItemWindows(design) == items + 3; }));
  HWND text = ItemAt(design, 310, 30);
  ASSERT_NE(text, nullptr);
  PostMessageA(text, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(6, 6));
  ASSERT_TRUE(WaitFor([&] { return (GetWindowLongA(text, GWL_STYLE) & WS_THICKFRAME) != 0; }))
      << "the current item has a sizing frame";
  PostMessageA(design, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300 + 40, 25 + 20));
  PostMessageA(design, WM_LBUTTONUP, 0, MAKELPARAM(300 + 40, 25 + 20));
  // The arrow keys reach the designer through its keyboard hook: Right
  // moves the current item by the grid width.
  RECT placed{};
  ASSERT_TRUE(WaitFor([&] {
    GetWindowRect(text, &placed);
    MapWindowPoints(nullptr, design, reinterpret_cast<POINT*>(&placed), 2);
    return placed.left == 329;
  })) << placed.left;
  SetForegroundWindow(frame_);
  INPUT keys[2] = {};
  keys[0].type = keys[1].type = INPUT_KEYBOARD;
  keys[0].ki.wVk = keys[1].ki.wVk = VK_RIGHT;
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, keys, sizeof(INPUT));
  EXPECT_TRUE(WaitFor([&] {
    GetWindowRect(text, &placed);
    MapWindowPoints(nullptr, design, reinterpret_cast<POINT*>(&placed), 2);
    return placed.left == 338;
  })) << placed.left;

  Type(bar, kCaptionBox, "Orders Of A Customer");
  EXPECT_TRUE(WaitFor([&] { return TextOf(design) == "Orders Of A Customer"; }));
  Click(bar, IDOK);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(child); })) << Log();
  EXPECT_TRUE(WaitFor([&] { return !IsIconic(desktop) && !IsZoomed(desktop); }));
  EXPECT_EQ(End(), 0u) << Log();
  EXPECT_FALSE(LogHas("Unable To Load Cursor")) << Log();

  WindowDefinition after;
  ASSERT_TRUE(after.Load(Project("ORDERS.TQW")));
  EXPECT_EQ(after.caption, "Orders Of A Customer");
  ASSERT_EQ(after.ItemCount(), before.ItemCount() + 3);
  for (std::size_t i = 0; i < before.ItemCount(); ++i) {
    EXPECT_EQ(after.Item(i).text, before.Item(i).text) << i;
    EXPECT_EQ(after.Item(i).rect, before.Item(i).rect) << i;
  }
  const WindowItem& label = after.Item(before.ItemCount());
  const WindowItem& field = after.Item(before.ItemCount() + 1);
  const WindowItem& moved = after.Item(before.ItemCount() + 2);
  EXPECT_EQ(label.Kind(), ItemKind::Text);
  EXPECT_EQ(label.text, "City");
  EXPECT_EQ(label.rect, (ItemRect{19, 199, 95, 33}));
  EXPECT_EQ(field.Kind(), ItemKind::Field);
  EXPECT_EQ(field.text, "CITY");
  EXPECT_EQ(field.second_text, "CUSTOMER.DBF");
  EXPECT_EQ(field.rect, (ItemRect{119, 199, 150, 40}));
  EXPECT_EQ(moved.Kind(), ItemKind::Text);
  EXPECT_EQ(moved.text, "Text");
  // Placed at 299, 19; grabbed 10 from its corner and let go 40 right and
  // 20 down: 330, 35 snapped down; then one grid step to the right.
  EXPECT_EQ(moved.rect, (ItemRect{338, 29, 100, 40}));

  // The generator takes the window as it is now.
  EXPECT_EQ(tq::RunTqgen({"--ini", Ini(), "--source", kit_, Project("SALES.TQN")}), 0);
}

// While a menu of the frame is open, the arrow keys are the menu's: the
// current item stays where it is and the window is not marked modified.
TEST_F(GuiWindowDesigner, KeysGoToAnOpenMenuAndNotToTheCurrentItem) {
  SetUpProject();
  OpenOrders();
  const int items = ItemWindows(design_);
  Arm(bar_, kPlaceText);
  PostMessageA(design_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 25));
  ASSERT_TRUE(WaitFor([&] { return ItemWindows(design_) == items + 1; }));
  HWND text = ItemAt(design_, 310, 30);
  ASSERT_NE(text, nullptr);
  PostMessageA(text, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(6, 6));
  PostMessageA(design_, WM_LBUTTONUP, 0, MAKELPARAM(306, 31));
  ASSERT_TRUE(WaitFor([&] { return (GetWindowLongA(text, GWL_STYLE) & WS_THICKFRAME) != 0; }));
  // Saved, so that a change would show as the modified mark.
  const auto modified = [&] { return SendMessageA(StatusLine(), kQueryModified, 0, 0) != 0; };
  ASSERT_TRUE(Settled());
  ASSERT_TRUE(modified()) << "the new text made a change";
  SendMessageA(FindWindowExA(child_, nullptr, "Q_WindowDesigner", nullptr), kClientSave, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return !modified(); })) << Log();
  RECT before{};
  GetWindowRect(text, &before);

  SetForegroundWindow(frame_);
  const auto press = [](std::initializer_list<WORD> keys) {
    std::vector<INPUT> in;
    for (WORD k : keys) {
      INPUT i{};
      i.type = INPUT_KEYBOARD;
      i.ki.wVk = k;
      in.push_back(i);
    }
    for (auto k = keys.end(); k != keys.begin();) {
      INPUT i{};
      i.type = INPUT_KEYBOARD;
      i.ki.wVk = *--k;
      i.ki.dwFlags = KEYEVENTF_KEYUP;
      in.push_back(i);
    }
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
  };
  // Alt+F opens the File menu; the status line tells what is selected.
  press({VK_MENU, 'F'});
  std::string opened;
  ASSERT_TRUE(WaitFor([&] { return !(opened = TextOf(StatusLine())).empty(); })) << "no menu open";
  press({VK_DOWN});
  ASSERT_TRUE(WaitFor([&] { return TextOf(StatusLine()) != opened; })) << "Down reached the menu";
  press({VK_DOWN});
  press({VK_ESCAPE});
  press({VK_ESCAPE});
  ASSERT_TRUE(WaitFor([&] { return TextOf(StatusLine()).empty(); })) << TextOf(StatusLine());
  ASSERT_TRUE(Settled());
  RECT after{};
  GetWindowRect(text, &after);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  EXPECT_FALSE(modified());
  PostMessageA(child_, WM_CLOSE, 0, 0);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(child_); })) << Log();
  EXPECT_EQ(End(), 0u) << Log();
}

}  // namespace
}  // namespace tq::gui

namespace tq::gui {
namespace {

TEST_F(GuiWindowDesigner, AnItemsSettingsDialogChangesItsColoursAndSize) {
  SetUpProject();
  OpenOrders();
  // The first item of the list is the label "Order Number".
  HWND label = ItemAt(design_, 20, 20);
  ASSERT_NE(label, nullptr);
  PostMessageA(label, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(6, 6));
  HWND dlg = WaitDialog("TextSettings  -  Order Number");
  ASSERT_NE(dlg, nullptr) << Log();
  // The owner-drawn colour list is measured while the dialog is made.
  EXPECT_EQ(SendDlgItemMessageA(dlg, 1040, CB_GETITEMHEIGHT, 0, 0), 17);
  EXPECT_EQ(ItemTextOf(dlg, 1075), "Order Number");
  EXPECT_EQ(ItemTextOf(dlg, 1004), "130");
  EXPECT_EQ(IsDlgButtonChecked(dlg, 1009), BST_CHECKED) << "right-aligned";
  EXPECT_EQ(SendDlgItemMessageA(dlg, 2079, CB_GETCURSEL, 0, 0), 0) << "no tab stop: None";
  Type(dlg, 1004, "5");
  Type(dlg, 1075, "Order No.");
  HWND colours = GetDlgItem(dlg, 1040);
  SendMessageA(colours, CB_SETCURSEL, 6, 0);   // Gray
  PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(1040, CBN_SELCHANGE), reinterpret_cast<LPARAM>(colours));
  Click(dlg, IDOK);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dlg); }));
  // 5 is raised to 10 by the dialog and to 16, with a beep, by the designer.
  EXPECT_TRUE(WaitLog("beep")) << Log();
  Click(bar_, IDOK);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(child_); })) << Log();
  EXPECT_EQ(End(), 0u) << Log();

  WindowDefinition after;
  ASSERT_TRUE(after.Load(Project("ORDERS.TQW")));
  const WindowItem& changed = after.Item(0);
  EXPECT_EQ(changed.text, "Order No.");
  EXPECT_EQ(changed.rect.width, 16);
  EXPECT_EQ(changed.look.background, 0xC8C8C8u);
  EXPECT_EQ(changed.look.foreground, 0u);
  EXPECT_EQ(tq::RunTqgen({"--ini", Ini(), "--source", kit_, Project("SALES.TQN")}), 0);
}

}  // namespace
}  // namespace tq::gui

namespace tq::gui {
namespace {

// Reactivated, the designer gives the focus back to its control; closing
// the designer's window by its close box with unsaved changes asks
// as the bar's Cancel does: Cancel keeps the window, No closes it and the
// file stays as it was.
TEST_F(GuiWindowDesigner, ClosingWithChangesAsksFirstAndCancelKeepsTheWindow) {
  SetUpProject();
  const std::string before = tq::test::ReadAll(Project("ORDERS.TQW"));
  Script("box cancel\nbox no\n");
  OpenOrders();
  Type(bar_, kCaptionBox, "Changed But Not Saved");
  ASSERT_TRUE(WaitFor([&] { return TextOf(design_) == "Changed But Not Saved"; }));
  // Another window active and this one again: the caption box, where the
  // typing went, has the focus back.
  HWND mdi_client = GetParent(child_);
  PostMessageA(mdi_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(desktop_), 0);
  ASSERT_TRUE(WaitFor([&] {
    return reinterpret_cast<HWND>(SendMessageA(mdi_client, WM_MDIGETACTIVE, 0, 0)) == desktop_;
  }));
  PostMessageA(mdi_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child_), 0);
  EXPECT_TRUE(WaitFor([&] { return Focus() == GetDlgItem(bar_, kCaptionBox); }));
  PostMessageA(child_, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitLog("box 696")) << Log();
  ASSERT_TRUE(Settled()) << "the close has run to its end";
  EXPECT_TRUE(IsWindow(child_)) << "Cancel keeps the designer open";
  PostMessageA(child_, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(child_); })) << Log();
  EXPECT_EQ(End(), 0u) << Log();
  EXPECT_EQ(tq::test::ReadAll(Project("ORDERS.TQW")), before);
}

}  // namespace
}  // namespace tq::gui
