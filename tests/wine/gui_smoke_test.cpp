// Tarquil.exe under a real window system: its resources, its frame and
// menu 1, the status texts the frame shows while the menu is walked, and a
// clean end on WM_CLOSE.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <string>
#include <vector>

#include "gui_harness.h"
#include "support/test_support.h"

namespace {

using tq::gui::ModuleFile;
using tq::gui::TarquilTest;

// ---- menu 1 as it must be

struct Entry {
  // Compared whole, including the '&' of the mnemonic and the \t or \b before a key name.
  const char* text;
  UINT id;                          // 0 for the sub-popup
  const char* status;               // shown while the entry is highlighted
  // Points to a table that must outlive the entry; it is not owned. When it is set, ExpectItems
  // checks the popup behind the entry and ignores id.
  const std::vector<Entry>* sub = nullptr;
};

struct Popup {
  const char* text;
  // Shown while the popup's name on the bar is highlighted, as opposed to the status of its
  // entries.
  const char* status;
  bool right_aligned;
  std::vector<Entry> items;
};

// Order counts in these tables, because the menus are compared by position.
const std::vector<Entry> kToolbarPopup = {
    {"&None", 1601, "Remove Toolbar"},
    {"&Horzontal", 1602, "Make Toolbar Horizontal"},
    {"&Vertical", 1603, "Make Toolbar Vertical"},
};

// ExpectItems needs the same number of items in the same places, so even a separator added to the
// resource would fail the count. The keyboard walk uses the order too, one Down key per entry.
// Save all has an empty status, which means that the line must be blank while it is highlighted.
const std::vector<Popup> kMenu1 = {
    {"&File", "Open, Save, Exit", false,
     {{"&New  Desktop", 24329, "Open a New Desktop"},
      {"New Desktop From &Data Files...", 24341, "Make A New Desktop From Existing Data Files"},
      {"&Open Desktop...", 24330, "Open Existing Desktop"},
      {"Open &File...", 24332, "Open File For Editing"},
      {"&Save", 24333, "Save Current Window"},
      {"Save &as...", 24334, "Save Under New Name"},
      {"Save a&ll", 1599, ""},
      {"E&xit\tAlt+F4", 24340, "Exit Tarquil"}}},
    {"&Edit", "Editing Operations", false,
     {{"&Undo\bAlt+BkSp", 24325, "Undo Last Edit"},
      {"Cu&t\bShift+Del", 24320, "Cut To Clipboard"},
      {"&Copy\bCtrl+Ins", 24321, "Copy To Clipboard"},
      {"&Paste\bShift+Ins", 24322, "Insert From Clipboard"},
      {"&Delete\bDel", 24323, "Delete Selection"},
      {"C&lear\bCtrl+del", 24324, "Clear Clipboard"}}},
    {"&Settings", "Compiler/Toolbar Settings", false,
     {{"&BorlandC++", 1605, "Borland C++ Compiler"},
      {"&TurboC++", 1606, "Turbo C++ Compiler"},
      {"&MicrosoftC++", 1607, "Microsoft C++ Compiler"},
      {"Microsoft &Visual C++", 1608, "Microsoft Visual C++"},
      {"&Other (mingw-w64)", 1611, "Other Compiler (mingw-w64)"},
      {"&Directories...", 1612, "Library/Include Paths"},
      {"D&LL's...", 1613, "Data File DLL's"},
      {"&Icon Editor...", 1614, "Icon Editor"},
      {"&Custom Editor...", 1615, "File Editor"},
      {"ToolBa&r", 0, "Toolbar Appearance", &kToolbarPopup}}},
    {"&Windows", "Window Arrangement", false,
     {{"&Cascade", 24337, "Overlap Each Window"},
      {"&Tile", 24336, "Tile Windows"},
      {"Arrange &Icons", 24335, "Arrange Icons"},
      {"C&lose All", 24338, "Close All Windows"}}},
    {"&Help", "Help Options", true,
     {{"&Index\tShift+F1", 1616, "Index For Help"},
      {"&Topic Search\tCtrl+F1", 1617, "Help Topics"},
      {"&Using Help", 1618, "How To Use Help"},
      {"&About...", 1619, "About Tarquil"}}},
};

std::string ItemText(HMENU menu, int pos) {
  char text[128] = {};
  // Text beyond 127 characters is cut. If the call fails, the zeroed buffer gives an empty string,
  // which then fails the comparison in the caller.
  GetMenuStringA(menu, static_cast<UINT>(pos), text, sizeof text, MF_BYPOSITION);
  return text;
}

MENUITEMINFOA ItemInfo(HMENU menu, int pos) {
  MENUITEMINFOA mi{};
  // GetMenuItemInfoA relies on cbSize and fMask being filled in beforehand, and it sets only the
  // fields that the mask asks for. After a failure the caller gets the zeroed rest, so hSubMenu is
  // null.
  mi.cbSize = sizeof mi;
  mi.fMask = MIIM_ID | MIIM_FTYPE | MIIM_SUBMENU;
  EXPECT_TRUE(GetMenuItemInfoA(menu, static_cast<UINT>(pos), TRUE, &mi)) << "item " << pos;
  return mi;
}

void ExpectItems(HMENU menu, const std::vector<Entry>& items, const std::string& where) {
  // A fatal failure leaves only this call, not the test. It keeps the loop from reading items that
  // the menu or the table doesn't have.
  ASSERT_EQ(GetMenuItemCount(menu), static_cast<int>(items.size())) << where;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const Entry& e = items[i];
    const MENUITEMINFOA mi = ItemInfo(menu, i);
    EXPECT_EQ(ItemText(menu, i), e.text) << where << ", item " << i;
    if (e.sub) {
      ASSERT_NE(mi.hSubMenu, nullptr) << where << ", " << e.text;
      // The path grows with the depth, so a failure in the toolbar popup is reported under
      // "&Settings > ToolBa&r".
      ExpectItems(mi.hSubMenu, *e.sub, where + " > " + e.text);
    } else {
      EXPECT_EQ(mi.hSubMenu, nullptr) << where << ", " << e.text;
      EXPECT_EQ(mi.wID, e.id) << where << ", " << e.text;
    }
  }
}

void ExpectMenu1(HMENU bar) {
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(GetMenuItemCount(bar), static_cast<int>(kMenu1.size()));
  for (int i = 0; i < static_cast<int>(kMenu1.size()); ++i) {
    const Popup& p = kMenu1[i];
    const MENUITEMINFOA mi = ItemInfo(bar, i);
    EXPECT_EQ(ItemText(bar, i), p.text);
    // fType can hold other flags, so the one bit is masked out and turned into a bool before the
    // comparison.
    EXPECT_EQ((mi.fType & MFT_RIGHTJUSTIFY) != 0, p.right_aligned) << p.text;
    ASSERT_NE(mi.hSubMenu, nullptr) << p.text;
    ExpectItems(mi.hSubMenu, p.items, p.text);
  }
}

// ---- Tarquil.exe as a file

TEST(TarquilResources, Menu1) {
  ModuleFile exe(tq::gui::TarquilExe());
  ASSERT_NE(exe.get(), nullptr) << "no " << tq::gui::TarquilExe();
  HMENU menu = LoadMenuA(exe.get(), "TARQUIL");
  // A missing menu is reported in ExpectMenu1, so the handle needs no check of its own here.
  ExpectMenu1(menu);
  // A loaded menu that belongs to no window is not freed by the system, so the test destroys it.
  DestroyMenu(menu);
}

// Menus 2 and 3: the editor windows' command sets.
const std::vector<Entry> kEditorEdit = {
    {"&Undo\bAlt+BkSp", 24325, ""},   {"Cu&t\bShift+Del", 24320, ""},
    {"&Copy\bCtrl+Ins", 24321, ""},   {"&Paste\bShift+Ins", 24322, ""},
    {"&Delete\bDel", 24323, ""},      {"C&lear All", 24324, ""},
};
const std::vector<Entry> kEditorSearch = {
    {"&Find...", 24326, ""}, {"&Replace...", 24327, ""}, {"&Next\bF3", 24328, ""},
};
// ExpectItems does not look at the status texts, so the empty ones in the editor tables say
// nothing about what the program shows.
const std::vector<Entry> kEditorFile = {
    {"&New", 24329, ""}, {"&Open...", 24330, ""}, {"&Save", 24333, ""},
    {"Save &As...", 24334, ""}, {"E&xit", 24340, ""},
};

TEST(TarquilResources, EditorMenus) {
  ModuleFile exe(tq::gui::TarquilExe());
  ASSERT_NE(exe.get(), nullptr) << "no " << tq::gui::TarquilExe();
  struct Case {
    const char* name;
    // The popups are pointers to shared tables, so both menus are held to the same Edit and Search
    // entries.
    std::vector<std::pair<const char*, const std::vector<Entry>*>> popups;
  };
  const Case cases[] = {
      {"EDITCOMMANDS", {{"&Edit", &kEditorEdit}, {"&Search", &kEditorSearch}}},
      {"FILECOMMANDS", {{"&File", &kEditorFile}, {"&Edit", &kEditorEdit}, {"&Search", &kEditorSearch}}},
  };
  for (const Case& c : cases) {
    HMENU menu = LoadMenuA(exe.get(), c.name);
    ASSERT_NE(menu, nullptr) << c.name;
    ASSERT_EQ(GetMenuItemCount(menu), static_cast<int>(c.popups.size())) << c.name;
    for (int i = 0; i < static_cast<int>(c.popups.size()); ++i) {
      EXPECT_EQ(ItemText(menu, i), c.popups[i].first) << c.name;
      // If the item has no popup, GetSubMenu gives null, the item count becomes -1 and the size
      // check in ExpectItems fails.
      ExpectItems(GetSubMenu(menu, i), *c.popups[i].second, std::string(c.name) + " " + c.popups[i].first);
    }
    DestroyMenu(menu);
  }
}

TEST(TarquilResources, AcceleratorsIconsBitmapsDialogsAndVersion) {
  ModuleFile exe(tq::gui::TarquilExe());
  ASSERT_NE(exe.get(), nullptr) << "no " << tq::gui::TarquilExe();

  HACCEL accel = LoadAcceleratorsA(exe.get(), "FILECOMMANDS");
  ASSERT_NE(accel, nullptr);
  ACCEL got[16];
  // The return value is the number copied. A longer table would be cut at 16, which still differs
  // from the eight expected.
  const int n = CopyAcceleratorTableA(accel, got, 16);
  // The last two give the Help menu's keys their commands.
  const ACCEL expected[] = {
      {FVIRTKEY | FSHIFT, VK_DELETE, 24320},  {FVIRTKEY | FCONTROL, VK_INSERT, 24321},
      {FVIRTKEY | FSHIFT, VK_INSERT, 24322},  {FVIRTKEY | FCONTROL, VK_DELETE, 24324},
      {FVIRTKEY | FALT, VK_BACK, 24325},      {FVIRTKEY, VK_F3, 24328},
      {FVIRTKEY | FSHIFT, VK_F1, 1616},       {FVIRTKEY | FCONTROL, VK_F1, 1617},
  };
  ASSERT_EQ(n, static_cast<int>(std::size(expected)));
  // Only the key kind and the modifiers are compared. Shift+Del must give FVIRTKEY | FSHIFT, 1 + 4
  // = 5; with FNOINVERT also set the value would be 7, and the mask brings it back to 5.
  const BYTE modifiers = FVIRTKEY | FSHIFT | FCONTROL | FALT;
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(got[i].fVirt & modifiers, expected[i].fVirt) << "accelerator " << i;
    EXPECT_EQ(got[i].key, expected[i].key) << "accelerator " << i;
    EXPECT_EQ(got[i].cmd, expected[i].cmd) << "accelerator " << i;
  }
  DestroyAcceleratorTable(accel);

  // FindResourceA only looks up the name and type. These loops prove that the resources are there,
  // not what they contain.
  for (const char* icon : {"MORVALE", "DESKTOP_ICON", "WINDOWS_ICON", "MENU_ICON", "DATAFILE_ICON"})
    EXPECT_NE(FindResourceA(exe.get(), icon, MAKEINTRESOURCEA(14)), nullptr) << icon;  // RT_GROUP_ICON
  for (const char* bitmap : {"Q_HELPS", "Q_OPENS", "Q_WINDOWS", "Q_MENUS"})
    EXPECT_NE(FindResourceA(exe.get(), bitmap, MAKEINTRESOURCEA(2)), nullptr) << bitmap;  // RT_BITMAP
  for (const char* dialog : {"ABOUT_DIALOG", "INPUT_DIALOG", "METER_NM_DIALOG", "METER_DIALOG"})
    EXPECT_NE(FindResourceA(exe.get(), dialog, MAKEINTRESOURCEA(5)), nullptr) << dialog;  // RT_DIALOG
  // These dialogs have numbers for names, so the number itself goes through MAKEINTRESOURCEA.
  for (int dialog : {666, 1600, 2800, 2900, 3000})
    EXPECT_NE(FindResourceA(exe.get(), MAKEINTRESOURCEA(dialog), MAKEINTRESOURCEA(5)), nullptr) << dialog;
  EXPECT_NE(FindResourceA(exe.get(), MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16)), nullptr);  // RT_VERSION
}

// ---- the running program

std::string WindowText(HWND w) { return tq::gui::TextOf(w); }

// Waits until the window shows `expected` and answers what it shows then.
std::string WaitForText(HWND w, const std::string& expected) {
  std::string text;
  // Each try stores its reading in text, so after a timeout the caller's EXPECT_EQ still prints
  // what the window showed last.
  tq::gui::WaitFor([&] { return (text = WindowText(w)) == expected; }, 2000);
  return text;
}

void PostKey(HWND w, UINT vk) {
  // Posted rather than sent, because an open menu runs its own message loop and takes its keys
  // from the queue. The 1 is the repeat count.
  PostMessageA(w, WM_KEYDOWN, vk, 1);
  // The two top bits say that the key was down before and is now being released, as in a real
  // key-up.
  PostMessageA(w, WM_KEYUP, vk, 0xC0000001);
}

// The lower-case letter after the '&' of a menu text.
char Mnemonic(const std::string& text) {
  // "ToolBa&r" gives 'r'. Without an '&', npos + 1 wraps to 0 and the first character is used; an
  // empty text makes at() throw. The cast keeps negative char values away from tolower.
  return static_cast<char>(std::tolower(static_cast<unsigned char>(text.at(text.find('&') + 1))));
}

using TarquilExe = TarquilTest;

TEST_F(TarquilExe, ShowsTheFrameWithMenu1AndEndsOnClose) {
  Configure();
  ASSERT_TRUE(Start()) << "no frame \"Tarquil For Windows!\" of class OWLMDIFrame31";
  HWND frame = frame_;

  EXPECT_NE(FindWindowExA(frame, nullptr, "MDIClient", nullptr), nullptr);
  HWND status = FindWindowExA(frame, nullptr, "STATUSLINE", nullptr);
  ASSERT_NE(status, nullptr);
  // The line starts blank, so the texts seen later come from the menu walk.
  EXPECT_EQ(WindowText(status), "");

  HMENU bar = GetMenu(frame);
  ASSERT_NE(bar, nullptr);
  // Where menus can be read across processes, the live menu is checked item
  // by item; elsewhere the resource test above covers its content.
  if (GetMenuItemCount(bar) >= 0) ExpectMenu1(bar);

  // The frame's own menu, walked from the keyboard: each item shows its
  // status text, the string of the item's command number (the ToolBar popup
  // its own), and closing the menu clears it.
  for (const Popup& popup : kMenu1) {
    // SC_KEYMENU with a letter opens the popup with that mnemonic, as Alt and the letter would. It
    // is posted because a sent message would not return until the menu was closed.
    PostMessageA(frame, WM_SYSCOMMAND, SC_KEYMENU, Mnemonic(popup.text));
    for (size_t i = 0; i < popup.items.size(); ++i) {
      // Opening by keyboard already highlights the first entry, so the Down key is needed only
      // from the second one on.
      if (i > 0) PostKey(frame, VK_DOWN);
      // Waiting for each text before the next key keeps the walk in step with the program. The
      // ToolBar entry is only highlighted, so its own popup stays closed.
      EXPECT_EQ(WaitForText(status, popup.items[i].status), popup.items[i].status)
          << popup.text << " > " << popup.items[i].text;
    }
    // The first Escape closes the popup and leaves its name on the bar highlighted; the second
    // leaves the menu altogether.
    PostKey(frame, VK_ESCAPE);
    PostKey(frame, VK_ESCAPE);
    EXPECT_EQ(WaitForText(status, ""), "") << "menu closed after " << popup.text;
  }

  // The popups of the bar, as the frame hears of them with its own menu.
  for (size_t p = 0; p < kMenu1.size(); ++p) {
    // For a popup the low word is its position on the bar, not a command number, and lParam is the
    // menu that holds it. The message is sent, so the status can be read at once.
    SendMessageA(frame, WM_MENUSELECT, MAKEWPARAM(p, MF_POPUP | MF_HILITE),
                 reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(WindowText(status), kMenu1[p].status) << kMenu1[p].text;
  }
  // Flags of 0xFFFF with a null menu are the system's signal that the menu has been closed.
  SendMessageA(frame, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  EXPECT_EQ(WindowText(status), "") << "menu closed";

  EXPECT_EQ(End(), 0u) << "Tarquil did not end with exit code 0";
}

}  // namespace
